#include "sales/consulta_pedidos.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/schema.h"
#include "framework/db/text_collation.h"
#include "sales/parametros_venda.h"

#include <QSqlQuery>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

QString ClausulaOrdemPedidos(const QString &colunaOrdem, int lote, const QString &collate)
{
    // Names are read in alphabetical order: the text order of the engine (`collate`) applies.
    static const struct {
        const char *coluna;
        const char *nome;
    } porColuna[] = {
        {"NOME_VEND", "VND.NOME"},         {"APELIDO_TIPO_MOVTO", "MOV.APELIDO"},
        {"NOME_CLI", "CLI.NOME_FANTASIA"}, {"BAIRRO", "CLI.BAIRRO"},
        {"CIDADE", "CID.DESCRICAO"},
    };
    const QString coluna = colunaOrdem.trimmed();
    for (const auto &c : porColuna)
        if (coluna == QLatin1String(c.coluna))
            return u" ORDER BY "_s + QLatin1String(c.nome) + collate +
                   u", PED.COD_EMP, PED.COD_PED"_s;
    if (lote > 0)
        return u" ORDER BY PED.SEQ_ENTREGA"_s;
    // The unary "+" keeps the key out of the order: SQLite would otherwise walk every order of
    // the company along the key to save a sort, and only then drop the closed ones; it reads
    // the open ones through the situation index and sorts those few instead.
    return u" ORDER BY PED.COD_EMP, +PED.COD_PED"_s;
}

namespace {

// `coluna` equal to the company in `da`. On PostgreSQL as a list of one value, or of the same
// value twice (`duasVezes`). As a plain equality every joined table's company becomes one with
// the order's and the company asked, and a database never analysed, taking the company for a
// row, reads a table's rows of the company for each order through an index led by it, or one
// table's for each row of another. As a list the condition stays on its own join, still
// estimated from the columns' statistics; given twice, each index led by the company is searched
// twice, dearer than the table's whole key or its code's own index where a narrower index led by
// the company would tie with the key. SQLite plans by the columns its indexes match: there it
// is the plain equality.
QString mesmaEmpresa(const db::Dialect &dialect, const QString &coluna, const QString &da,
                     bool duasVezes = false)
{
    if (dialect.engine() != db::Engine::Postgres)
        return coluna + u" = "_s + da;
    return coluna + u" = ANY (ARRAY["_s + da + (duasVezes ? u", "_s + da : QString()) + u"])"_s;
}

// The weight of one order's items by one product column, for each row the list keeps.
QString somaPeso(const db::Dialect &dialect, const char *coluna, const char *nome)
{
    // Item product codes are text; the product's key is reached by the code they hold.
    return u", CAST((SELECT SUM(I.QTD * PRO.%1) FROM PV_PED_ITEM I INNER JOIN CE_PRODUTOS PRO"
           " ON %4 AND PRO.COD_PROD = %3"
           " WHERE I.COD_EMP = PED.COD_EMP AND I.COD_PED = PED.COD_PED) AS NUMERIC(12,3)) AS %2"_s
               .arg(QLatin1String(coluna), QLatin1String(nome),
                    dialect.integerCode(u"I.COD_PROD"_s),
                    mesmaEmpresa(dialect, u"PRO.COD_EMP"_s, u"I.COD_EMP"_s, true));
}

// The orders the situations, dates and lot admit (the other filters only drop rows the join
// then leaves unused), with their conditions; its values go first.
QString pedidosPesados(int company, const FiltroPedidos &filtro, CondicoesSql &valores)
{
    FiltroPedidos situacoes;
    situacoes.situacaoUnica = filtro.situacaoUnica;
    situacoes.entregaDe = filtro.entregaDe;
    situacoes.entregaAte = filtro.entregaAte;
    situacoes.lote = filtro.lote;
    CondicoesSql pesos;
    pesos.add(QString(), {company});
    CondicoesSituacaoDataLote(situacoes, pesos);
    valores.valores += pesos.valores;
    return pesos.sql;
}

// Both weights in one pass over the items of the listed orders.
QString juncaoPesos(const db::Dialect &dialect, int company, const FiltroPedidos &filtro,
                    CondicoesSql &valores)
{
    const QString condicoes = pedidosPesados(company, filtro, valores);
    // The listed orders first, then their items: CROSS JOIN keeps that order on SQLite, whose
    // planner would otherwise start from every item of the company (the inner join it is).
    // Grouped by the items' copy of the order key, the same groups: grouped by the order's own
    // key, SQLite walks every order of the company along it to save the grouping's sort.
    return u" LEFT JOIN (SELECT I.COD_EMP, I.COD_PED, SUM(I.QTD * PRO.PESO_BRUTO) AS "
           u"PESO_BRUTO,"
           " SUM(I.QTD * PRO.PESO_LIQ) AS PESO_LIQ FROM PV_PEDIDO PED"
           " CROSS JOIN PV_PED_ITEM I"
           " INNER JOIN CE_PRODUTOS PRO ON PRO.COD_EMP = I.COD_EMP"
           " AND PRO.COD_PROD = "_s +
           dialect.integerCode(u"I.COD_PROD"_s) +
           u" WHERE PED.COD_EMP = ? AND I.COD_EMP = PED.COD_EMP AND I.COD_PED = PED.COD_PED"_s +
           condicoes +
           u" GROUP BY I.COD_EMP, I.COD_PED) PES ON PES.COD_EMP = PED.COD_EMP"
           " AND PES.COD_PED = PED.COD_PED"_s;
}

// PostgreSQL: the listed orders with both weights, built once and read first, every order
// among them (its weights null without items or products). Joined to the list, a database never
// analysed takes both sides for a row and computes the weights again for each order; leading
// it, each order is then read by its key.
QString pesosMaterializados(const db::Dialect &dialect, int company, const FiltroPedidos &filtro,
                            CondicoesSql &valores)
{
    const QString condicoes = pedidosPesados(company, filtro, valores);
    return u"WITH PES AS MATERIALIZED (SELECT PED.COD_EMP, PED.COD_PED,"
           " SUM(I.QTD * PRO.PESO_BRUTO) AS PESO_BRUTO, SUM(I.QTD * PRO.PESO_LIQ) AS PESO_LIQ"
           " FROM PV_PEDIDO PED LEFT JOIN PV_PED_ITEM I ON "_s +
           mesmaEmpresa(dialect, u"I.COD_EMP"_s, u"PED.COD_EMP"_s) +
           u" AND I.COD_PED = PED.COD_PED LEFT JOIN CE_PRODUTOS PRO ON "_s +
           mesmaEmpresa(dialect, u"PRO.COD_EMP"_s, u"I.COD_EMP"_s, true) +
           u" AND PRO.COD_PROD = "_s + dialect.integerCode(u"I.COD_PROD"_s) +
           u" WHERE PED.COD_EMP = ?"_s + condicoes + u" GROUP BY PED.COD_EMP, PED.COD_PED) "_s;
}

// The list's joins, each table by its key from the order's or the customer's row.
QString juncoesLista(const db::Dialect &dialect, bool infracommerce)
{
    const auto empresa = [&](const char *coluna, const char *da, bool duasVezes = false) {
        return mesmaEmpresa(dialect, QLatin1String(coluna), QLatin1String(da), duasVezes);
    };
    QString sql =
        u" INNER JOIN TCLIENTES CLI ON "_s + empresa("CLI.COD_EMP", "PED.COD_EMP", true) +
        u" AND CLI.COD_CLI = PED.COD_CLI INNER JOIN VD_VENDEDOR VND ON "_s +
        empresa("VND.COD_EMP", "PED.COD_EMP") +
        u" AND VND.COD_VEND = PED.COD_VEND INNER JOIN TCIDADES CID ON "_s +
        empresa("CID.COD_EMP", "CLI.COD_EMP") +
        u" AND CID.COD_CID = CLI.CIDADE INNER JOIN VD_TIPOMOVTO MOV ON "_s +
        empresa("MOV.COD_EMP", "PED.COD_EMP") +
        u" AND MOV.COD_TIPO_OP = PED.TIPO_MOVTO"
        " INNER JOIN PV_PEDIDO_ENDERECO ENDE ON "_s +
        empresa("ENDE.COD_EMP", "PED.COD_EMP") +
        u" AND ENDE.COD_PED = PED.COD_PED"
        " LEFT JOIN LG_ITINERARIO IT ON IT.COD_EMP = CLI.COD_EMP AND IT.ITNCOD = CLI.ITNCOD"_s;
    if (infracommerce)
        sql += u" LEFT JOIN INFRACOMMERCE_PEDIDO INF ON "_s +
               empresa("INF.COD_EMP", "PED.COD_EMP") + u" AND INF.COD_PED = PED.COD_PED"_s;
    return sql;
}

} // namespace

ConsultaSql MontaConsultaPedidos(const db::Dialect &dialect, int company,
                                 const FiltroPedidos &filtro, const QString &colunaOrdem,
                                 bool razaoSocial)
{
    // The credit rule keeps few orders: their weights are read one by one. Otherwise nearly
    // every open order is listed, and both weights come from one pass over their items.
    const bool pesoPorPedido = filtro.bloqueadoCredito;
    const bool infracommerce = db::findTable(u"INFRACOMMERCE_PEDIDO"_s) != nullptr;
    QString sql =
        u"SELECT PED.COD_PED, PED.DATA, PED.COD_CLI, %1 AS NOME_CLI,"
        " CASE PED.SITUACAO WHEN 'A' THEN 'ABERTO' WHEN 'S' THEN 'P/SEPARACAO'"
        " WHEN 'P' THEN 'EM PROCESSO' WHEN 'F' THEN 'CONCLUÍDO' WHEN 'C' THEN 'CANCELADO'"
        " END AS DESC_SIT,"
        " PED.DT_ENTREGA, VND.NOME AS NOME_VEND, CLI.BAIRRO, CID.DESCRICAO AS CIDADE,"
        " MOV.APELIDO AS APELIDO_TIPO_MOVTO, PED.DATA_HORA_CADASTRO, PED.DT_CADASTRO_PDA,"
        " PED.DT_SINCRONIZACAO_PDA, PED.ID_PDA, PED.COD_PEDIDO_PDA, PED.PED_BLOQUEADO_TPMOVTO,"
        " PED.SITUACAO, PED.SP_PED_CPLT, PED.STATUS_PED, PED.OBS, IT.ITNDES AS ItnDes,"
        " PED.VR_PEDIDO"_s.arg(razaoSocial ? u"CLI.RAZAO_SOCIAL"_s : u"CLI.NOME_FANTASIA"_s);
    if (pesoPorPedido) {
        sql += somaPeso(dialect, "PESO_BRUTO", "PESO_BRUTO_TOT");
        sql += somaPeso(dialect, "PESO_LIQ", "PESO_LIQ_TOT");
    } else {
        sql += u", CAST(PES.PESO_BRUTO AS NUMERIC(12,3)) AS PESO_BRUTO_TOT,"
               " CAST(PES.PESO_LIQ AS NUMERIC(12,3)) AS PESO_LIQ_TOT"_s;
    }
    if (infracommerce)
        sql += u", CASE WHEN INF.COD_PED IS NULL THEN 'N' ELSE 'S' END AS PED_INFRACOMMERCE,"
               " CASE WHEN INF.COD_PED IS NULL THEN ''"
               " WHEN COALESCE(INF.TIPO_PGTO, '') LIKE '%CRL%' THEN ''"
               " ELSE COALESCE(INF.STATUSPGTO, 'PE') END AS PGTO_INFRACOMMERCE"_s;
    else
        sql += u", 'N' AS PED_INFRACOMMERCE, '' AS PGTO_INFRACOMMERCE"_s;
    CondicoesSql c;
    // On PostgreSQL the weighed orders lead, each order read by its key (see
    // pesosMaterializados): only they hold the company, situations, dates and lot.
    const bool conduzidaPelosPesos = !pesoPorPedido && dialect.engine() == db::Engine::Postgres;
    QString inicio;
    if (conduzidaPelosPesos) {
        inicio = pesosMaterializados(dialect, company, filtro, c);
        sql += u" FROM PES CROSS JOIN PV_PEDIDO PED"_s + juncoesLista(dialect, infracommerce);
        c.add(u" WHERE "_s +
                  mesmaEmpresa(dialect, u"PED.COD_EMP"_s, u"CAST(? AS INTEGER)"_s, true) +
                  u" AND PED.COD_PED = PES.COD_PED"_s,
              {company, company});
    } else {
        sql += u" FROM PV_PEDIDO PED"_s + juncoesLista(dialect, infracommerce);
        if (!pesoPorPedido)
            sql += juncaoPesos(dialect, company, filtro, c);
        c.add(u" WHERE PED.COD_EMP = ?"_s, {company});
        CondicoesSituacaoDataLote(filtro, c);
    }
    FiltrosInsSQL(dialect, filtro, c);
    QString ordem =
        ClausulaOrdemPedidos(colunaOrdem, filtro.lote, db::textCollationClause(dialect.engine()));
    // Every row is of the company asked: once its equality is no plain one, PostgreSQL no longer
    // drops it from the sort by itself, and sorting by it first costs a second key on each row.
    if (conduzidaPelosPesos)
        ordem.replace(u"PED.COD_EMP, "_s, QString());
    return {inicio + sql + c.sql + ordem, c.valores};
}

namespace {

// Columns whose names the tables also use with another type (CIDADE is a city code there), and
// the computed ones: declared, so that they keep their own type.
void declaraCampos(db::Dataset &lista)
{
    if (lista.FindField(u"CIDADE"_s))
        return;
    const struct {
        const char *nome;
        db::FieldType tipo;
        int tamanho;
        int escala;
    } campos[] = {
        {"NOME_CLI", db::FieldType::String, 100, -1},
        {"DESC_SIT", db::FieldType::String, 11, -1},
        {"NOME_VEND", db::FieldType::String, 100, -1},
        {"CIDADE", db::FieldType::String, 100, -1},
        {"APELIDO_TIPO_MOVTO", db::FieldType::String, 50, -1},
        {"ItnDes", db::FieldType::String, 50, -1},
        {"PESO_BRUTO_TOT", db::FieldType::Numeric, 0, 3},
        {"PESO_LIQ_TOT", db::FieldType::Numeric, 0, 3},
        {"PED_INFRACOMMERCE", db::FieldType::String, 1, -1},
        {"PGTO_INFRACOMMERCE", db::FieldType::String, 2, -1},
    };
    for (const auto &c : campos)
        lista.addField(QLatin1String(c.nome), c.tipo, db::FieldKind::Data, c.tamanho, c.escala);
}

} // namespace

void ReabreListaPedidos(db::Dataset &lista, const ConsultaSql &consulta)
{
    QVariant pedido;
    int linha = 0;
    int linhas = 0;
    if (lista.Active() && !lista.IsEmpty()) {
        pedido = lista.FieldByName(u"COD_PED"_s).Value();
        linha = lista.RecNo();
        linhas = lista.RecordCount();
    }
    lista.Close();
    declaraCampos(lista);
    lista.setSql(consulta.sql);
    lista.setParams(consulta.valores);
    lista.Open();
    if (pedido.isNull() || lista.IsEmpty())
        return;
    // By the order, so that F12 or a print never lands on another order after a refresh.
    if (lista.Locate(u"COD_PED"_s, pedido))
        return;
    if (linha > 0 && lista.RecordCount() == linhas)
        lista.SetRecNo(linha);
}

namespace {

struct TabelaBusca {
    const char *tabela;
    const char *codigo;
    const char *nome;
    const char *naoEncontrado;
    const char *falha;
};

const TabelaBusca &tabelaDe(BuscaFiltro filtro)
{
    static const TabelaBusca tabelas[] = {
        {"TDIVISAO", "COD_DIV", "RAZAO_SOCIAL", "Filial não encontrada.",
         "Erro ao realizar busca pela filial selecionada! Msg. Original: "},
        {"LG_ITINERARIO", "ITNCOD", "ITNDES", "Itinerário não encontrado.",
         "Erro ao realizar busca pelo itinerário selecionado! Msg. Original: "},
        {"TCIDADES", "COD_CID", "DESCRICAO", "Cidade não encontrada.",
         "Erro ao realizar busca pela cidade selecionada! Msg. Original: "},
        {"VD_VENDEDOR", "COD_VEND", "NOME", "Vendedor não encontrado.",
         "Erro ao realizar busca pelo vendedor selecionado! Msg. Original: "},
        {"VD_TIPOMOVTO", "COD_TIPO_OP", "APELIDO", "Tipo de Movimento não encontrado.",
         "Erro ao realizar busca pelo Tipo de Movimento selecionado! Msg. Original: "},
        {"TCPG", "COD_PAGTO", "DESCRICAO", "Condição de Pagamento não encontrada.",
         "Erro ao realizar busca pela condição de pagamento selecionada! Msg. Original: "},
        {"TCLIENTES", "COD_CLI", "NOME_FANTASIA", "Cliente não encontrado.",
         "Erro ao realizar busca pelo cliente selecionado! Msg. Original: "},
        {"TCLIENTES", "COD_CLI", "RAZAO_SOCIAL", "Cliente não encontrado.",
         "Erro ao realizar busca pelo cliente selecionado! Msg. Original: "},
        {"CE_PRODUTOS", "COD_PROD", "DESCRICAO", "Produto não encontrado.",
         "Erro ao realizar busca pelo produto selecionado! Msg. Original: "},
    };
    return tabelas[int(filtro)];
}

std::optional<ItemBusca> busca(db::Database &db, BuscaFiltro filtro, bool porNome,
                               const QVariant &valor)
{
    const TabelaBusca &t = tabelaDe(filtro);
    try {
        // Table and column names come from the fixed table above.
        const QString sql =
            u"SELECT %1, %2 FROM %3 WHERE COD_EMP = ? AND "_s.arg(
                QLatin1String(t.codigo), QLatin1String(t.nome), QLatin1String(t.tabela)) +
            (porNome ? QLatin1String(t.nome) + db::likeOperator()
                     : QLatin1String(t.codigo) + u" = ?"_s) +
            u" ORDER BY %1"_s.arg(QLatin1String(t.codigo));
        QSqlQuery q = db.exec(sql, {db::currentCompany(), valor});
        if (!q.next()) {
            MensagemSistema(QString::fromUtf8(t.naoEncontrado), u"I"_s);
            return std::nullopt;
        }
        return ItemBusca{q.value(0).toInt(), q.value(1).toString().trimmed()};
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(t.falha) + errorMessage(e), u"E"_s);
        return std::nullopt;
    }
}

} // namespace

std::optional<ItemBusca> BuscaPorCodigo(db::Database &db, BuscaFiltro filtro, int codigo)
{
    return busca(db, filtro, false, codigo);
}

std::optional<ItemBusca> BuscaPorNome(db::Database &db, BuscaFiltro filtro, const QString &texto)
{
    return busca(db, filtro, true, db::likeContains(texto.trimmed()));
}

std::optional<ClienteBusca> CarregaCliente(db::Database &db, int codigo)
{
    const std::optional<app::NomesCadastro> nomes =
        app::NomesCliente(db, db::currentCompany(), codigo);
    if (!nomes)
        return std::nullopt;
    return ClienteBusca{codigo, nomes->fantasia.trimmed(), nomes->razaoSocial.trimmed()};
}

std::optional<ItemBusca> CarregaProduto(db::Database &db, int codigo)
{
    const std::optional<QString> descricao =
        app::DescricaoProduto(db, db::currentCompany(), codigo);
    if (!descricao)
        return std::nullopt;
    return ItemBusca{codigo, descricao->trimmed()};
}

QList<ItemVendedor> ItensComboVendedores(db::Database &db, int company, int vendedorUsuario)
{
    QList<ItemVendedor> itens;
    QString sql = u"SELECT COD_VEND, NOME FROM VD_VENDEDOR WHERE COD_EMP = ? AND ATIVO = 'S'"_s;
    QVariantList valores{company};
    if (vendedorUsuario > 0) {
        sql += u" AND COD_VEND = ?"_s;
        valores << vendedorUsuario;
    } else {
        itens.append({std::nullopt, u"TODOS"_s});
    }
    QSqlQuery q =
        db.exec(sql + u" ORDER BY NOME"_s + db::textCollationClause(db.engine()), valores);
    while (q.next())
        itens.append({q.value(0).toInt(), q.value(0).toString().leftJustified(5, u' ') + u"-"_s +
                                              q.value(1).toString().trimmed()});
    return itens;
}

bool VerificaAcessoRotina(db::Database &db, int company, int user, const QString &sistema,
                          int produto, int menu, int item)
{
    return app::UsuarioTemAcessoItemMenu(db, company, user, produto, menu, item, sistema, u"S"_s);
}

QSet<int> DireitosPaginaPedidos(db::Database &db, int company, int user)
{
    QSet<int> itens;
    for (int item :
         {int(RomaneioI), int(RomaneioII), int(RomaneioIII), int(RomaneioIV), int(RomaneioV),
          int(RomaneioVI), int(RomaneioVII), int(Situacoes), int(Desbloquear), int(EtiquetaGS1)})
        if (VerificaAcessoRotina(db, company, user, u"Vendas"_s, 1, 2, item))
            itens.insert(item);
    return itens;
}

bool VerificaUsoCapturaPda(db::Database &db, int company, int user)
{
    // The handheld capture routine of the main tree; the web service is not asked here.
    return app::UsuarioTemAcessoItemMenu(db, company, user, 1, 9, 2, u"Principal"_s, u"S"_s);
}

namespace {

QString texto(db::Database &db, const QString &sql, const QVariantList &valores = {})
{
    return db.scalar(sql, valores).toString().trimmed();
}

} // namespace

bool ColunasB2BAtivas(db::Database &db, int company)
{
    if (!db::findTable(u"INFRACOMMERCE_PARAM_UNILEVER"_s))
        return false;
    return texto(db,
                 u"SELECT INTEGRACAO_ATIVA FROM INFRACOMMERCE_PARAM_UNILEVER WHERE COD_EMP = ?"_s,
                 {company}) == u"S"_s;
}

ParametrosListaPedidos LeParametrosListaPedidos(db::Database &db)
{
    ParametrosListaPedidos p;
    p.habPda = texto(db, u"SELECT HAB_PDA FROM TPARAMETROS WHERE COD_EMP = ?"_s,
                     {db::currentCompany()}) == u"S"_s;
    const ParametrosVenda v = ParametrosVenda::le(db);
    // Without a row the digitation batches stay on, as with a row that says nothing.
    p.loteDigitacao = v.HABLOTDIG != u"N"_s;
    const bool separacao = v.HAB_SEPARAUTOMAT == u"S"_s;
    p.etiquetasVolume = separacao && v.HAB_ETIQUETAS_VOLUME == u"S"_s;
    p.marcaSeparacaoCompleta = separacao && v.SP_HABMARCPEDCPT == u"S"_s;
    p.novoComVolume = v.HAB_PESO_POR_VOLUME == u"S"_s && v.TIPOFORMPED.trimmed() == u"4"_s;
    return p;
}

UsuarioListaPedidos LeUsuarioListaPedidos(db::Database &db, int user)
{
    UsuarioListaPedidos u;
    QSqlQuery q = db.exec(u"SELECT COD_VEND, TIPO_EXIBICAO, HAB_LIB_FAT_TP_MOVTO FROM TUSUARIOS"
                          " WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                          {db::currentCompany(), user});
    if (q.next()) {
        u.vendedor = q.value(0).toInt();
        u.razaoSocial = q.value(1).toInt() == 1;
        u.liberaTpMovto = q.value(2).toString().trimmed() == u"S"_s;
    }
    return u;
}

} // namespace tarvo::sales
