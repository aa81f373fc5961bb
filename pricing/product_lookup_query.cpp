#include "pricing/product_lookup_query.h"

#include "framework/app/menu_catalogue.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/like_pattern.h"
#include "framework/db/schema.h"
#include "framework/db/server_functions.h"
#include "framework/db/text_collation.h"
#include "framework/db/trigram_index.h"

namespace tarvo::pricing {

namespace {

// The result columns after the display code and before the stock (in the order callers read).
const char *const kColunasAntesEstoque =
    "PRD.TIPO, PRD.DESCRICAO, PRD.COD_TIPO, PRD.UNID, PRD.GRUPO, PRD.MARCA, PRD.CLASSE, "
    "PRD.FABRICANTE, PRD.DT_CADASTRO, PRD.DT_ALTERA, PRD.DT_COMPRA, PRD.VR_COMPRA, PRD.LUCRO, "
    "PRD.VR_VENDA";
const char *const kColunasAposEstoque =
    "PRD.EST_MIN, PRD.EST_MAX, PRD.PESO_LIQ, PRD.PESO_BRUTO, PRD.COMISSAO, PRD.LOCALIZA, "
    "PRD.ICMS, PRD.BASEICMS, PRD.CLASSFISCAL, PRD.SITTRIBUT, PRD.DESC1AV, PRD.DESC2AV, "
    "PRD.DESCONTARAV, PRD.DESCADCAV, PRD.DESC1AP, PRD.DESC2AP, PRD.DESCONTARAP, PRD.DESCADCAP, "
    "PRD.FOTO, PRD.OBS, PRD.INC_IPI, PRD.INC_ICM, PRD.COD_FISCAL, PRD.USUARIO, PRD.FATOR, "
    "PRD.FATORUN, PRD.PROD_MESTRE, PRD.ABREV, PRD.TMP_VIDA, PRD.PROCODBAR, PRD.COD_EMB, "
    "PRD.COD_SET, PRD.DATA_ULT_INV, PRD.PE_UNID, PRD.PE_QTD, PRD.EST_FISCAL, PRD.QT_PEDIDO, "
    "PRD.DT_DESATIVACAO, PRD.ORIG_MERC, PRD.IPI, PRD.FAT_OBRGMULTUNDSAUX, "
    "PRD.PERC_TOLERANCIA_FC, PRD.PROCODBARPE, PRD.COD_FIL_PRODMESTRE, PRD.TIPO_INF_FISC, "
    "PRD.COD_AUX, PRD.COD_AUX_RED, PRD.UNID_PDR_PDA, PRD.VR_COMPRA_ANTERIOR, PRD.NBM, "
    "PRD.TIPO_MERC_ST, PRD.IVA_ST, PRD.ALIQ_PIS, PRD.CST_PIS, PRD.ALIQ_COFINS, PRD.CST_COFINS, "
    "PRD.VR_MEDIO_ST, PRD.USUARIO_ULT_INV, PRD.USUARIO_CADASTRO, PRD.VR_ST_CUSTO, PRD.COD_FORN, "
    "PRD.CST_IPI, PRD.PERC_PMC, PRD.TRIB_LEI_TRANSP_NFE, PRD.TRIB_LEI_TRANSP_ECF, "
    "PRD.PESO_EMBALAGEM, PRD.COD_PROD_STRING, PRD.USUARIO_INATIVACAO, PRD.VR_MEDIO_BASE_ST, "
    "PRD.COD_ENQUAD_IPI, PRD.TEXTO_AUX1, PRD.TEXTO_AUX2, PRD.PERC_TOLERANCIA_MAX, "
    "PRD.INTEGRADO_ECOMM, PRD.ULT_INT_ECOMM, PRD.VR_MEDIO_ICMS, PRD.COMPRIMENTO_PCUBADO, "
    "PRD.LARGURA_PCUBADO, PRD.ALTURA_PCUBADO, PRD.FATOR_PCUBADO, PRD.PESO_CUBADO";

// The situation of the product: its branch row's when a branch is set and the row has one.
QString situacao(bool comFilial)
{
    return comFilial ? QStringLiteral("COALESCE(PROFIL.SITUACAO, PRD.INC_ICM)")
                     : QStringLiteral("PRD.INC_ICM");
}

// Which column of a matched product a criterion compares.
enum class Alvo { Descricao, CodigoExibicao, CodigoInterno, CodigoBarrasPrincipal, CodigoBarras };

class Montador {
public:
    Montador(const db::Dialect &dialect, const EntradaPesquisa &e) : dialect_(dialect), e_(e)
    {
        padrao_ = QStringLiteral("%") + e.texto + QStringLiteral("%");
    }

    ComandoSql monta();

private:
    enum Adicao : unsigned {
        E = 1,  // the caller's options
        S = 2,  // the sales situation rule
        P = 4,  // the purchasing rule (replaces E S)
        T = 8,  // production item types
        L = 16, // the price-list window's filters
    };

    void selecao(const QString &juncao, const QString &criterio, const QVariantList &valores,
                 unsigned adicoes);
    void criterio(QString &sql, QVariantList &valores, Alvo alvo, const QString &alias,
                  bool semelhanca) const;
    QString estoque(QVariantList &valores) const;
    void adiciona(QString &sql, QVariantList &valores, unsigned adicoes) const;
    unsigned adicoesPrincipal() const;
    unsigned vendaOuCompra() const { return e_.pedidoCompraAberto ? P : E | S; }
    void similares(Alvo alvo, bool semelhanca, unsigned adicoes);
    void similaresPorCodigosBarras(bool semelhanca, unsigned adicoes);

    const db::Dialect &dialect_;
    const EntradaPesquisa &e_;
    QString padrao_;
    QStringList selecoes_;
    QVariantList valores_;
};

void Montador::criterio(QString &sql, QVariantList &valores, Alvo alvo, const QString &alias,
                        bool semelhanca) const
{
    const QString texto = semelhanca ? padrao_ : e_.texto;
    const QString comparacao = semelhanca ? QStringLiteral(" LIKE ") : QStringLiteral(" = ");
    switch (alvo) {
    case Alvo::Descricao: {
        // Case and accents do not matter, as on the program's first server. A text anywhere in
        // the description is found through the description's trigram index, as in the stock
        // lookup, instead of folding every product's description.
        if (semelhanca) {
            sql += db::trigramLike(dialect_, QStringLiteral("PRODUTOS_DESCRICAO_TRGM"), alias,
                                   QStringLiteral("DESCRICAO"),
                                   {QStringLiteral("COD_EMP"), QStringLiteral("COD_PROD")}, texto,
                                   valores);
            return;
        }
        const QString coluna = alias + QStringLiteral(".DESCRICAO");
        sql += QStringLiteral("UPPER(") + coluna + QStringLiteral(") LIKE ? AND ") +
               dialect_.foldExpression(coluna) + comparacao +
               dialect_.foldExpression(QStringLiteral("?"));
        valores << db::likeSkeleton(texto) << texto;
        return;
    }
    case Alvo::CodigoExibicao:
        sql += QStringLiteral("UPPER(") + codigoExibicao(alias) + QStringLiteral(")") + comparacao +
               QStringLiteral("?");
        valores << texto.toUpper();
        return;
    case Alvo::CodigoInterno:
        sql += QStringLiteral("CAST(") + alias + QStringLiteral(".COD_PROD AS TEXT)") + comparacao +
               QStringLiteral("?");
        valores << texto.trimmed();
        return;
    case Alvo::CodigoBarrasPrincipal:
        sql += alias + QStringLiteral(".PROCODBAR") + comparacao + QStringLiteral("?");
        valores << texto;
        return;
    case Alvo::CodigoBarras:
        sql += alias + QStringLiteral(".COD_BARRAS") + comparacao + QStringLiteral("?");
        valores << texto;
        return;
    }
}

QString Montador::estoque(QVariantList &valores) const
{
    static const QString visiveis =
        QStringLiteral(" AND %1.COD_FIL IN (SELECT VIS.COD_DIV FROM TUSUARIOS_VISFILIAL VIS "
                       "WHERE VIS.COD_EMP = ? AND VIS.COD_USER = ?)");
    switch (e_.estoque) {
    case EstoqueExibido::Produto:
        return QStringLiteral("PRD.ESTOQUE");
    case EstoqueExibido::FiscalTodas:
    case EstoqueExibido::FiscalFiliaisVisiveis: {
        // The rows FN_ERP_ESTOQUE_EMPENHO_FISCAL gives, read through its view.
        QString sql = QStringLiteral("CAST(COALESCE((SELECT SUM(EMP.ESTOQUE_REAL) FROM "
                                     "VW_ERP_ESTOQUE_EMPENHO_FISCAL EMP WHERE EMP.COD_EMP = "
                                     "PRD.COD_EMP AND EMP.COD_PROD = PRD.COD_PROD");
        if (e_.estoque == EstoqueExibido::FiscalFiliaisVisiveis) {
            sql += visiveis.arg(QStringLiteral("EMP"));
            valores << e_.company << e_.user;
        }
        return sql + QStringLiteral("), 0) AS NUMERIC(15,3))");
    }
    case EstoqueExibido::FiliaisVisiveis: {
        valores << e_.company << e_.user;
        return QStringLiteral("CAST(COALESCE((SELECT SUM(EF.ESTOQUE) FROM CE_ESTOQUEFILIAL EF "
                              "WHERE EF.COD_EMP = PRD.COD_EMP AND EF.COD_PROD = PRD.COD_PROD") +
               visiveis.arg(QStringLiteral("EF")) + QStringLiteral("), 0) AS NUMERIC(15,3))");
    }
    }
    return QStringLiteral("PRD.ESTOQUE");
}

void Montador::adiciona(QString &sql, QVariantList &valores, unsigned adicoes) const
{
    const bool comFilial = e_.codFilial > 0;
    if (adicoes & E) {
        if (e_.opcoes.clienteVinculado > 0) {
            sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM VD_CLIENTEXPRODUTO CLI WHERE "
                                  "CLI.COD_EMP = PRD.COD_EMP AND CLI.COD_PROD = PRD.COD_PROD "
                                  "AND CLI.COD_CLI = ?)");
            valores << e_.opcoes.clienteVinculado;
        }
        if (e_.opcoes.somenteComArvore)
            sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM CE_ARVOREPRODUTOS ARV WHERE "
                                  "ARV.COD_EMP = PRD.COD_EMP AND ARV.COD_PROD = PRD.COD_PROD)");
    }
    if ((adicoes & S) && e_.somenteAtivos)
        sql += QStringLiteral(" AND ") + situacao(comFilial) + QStringLiteral(" = 'S'");
    if (adicoes & P) {
        const QString sit = e_.situacaoCompra.trimmed().toUpper();
        if (sit == QLatin1String("A"))
            sql += QStringLiteral(" AND ") + situacao(comFilial) + QStringLiteral(" = 'S'");
        else if (sit == QLatin1String("I"))
            sql += QStringLiteral(" AND ") + situacao(comFilial) + QStringLiteral(" = 'N'");
    }
    if ((adicoes & T) && e_.pcp)
        sql += QStringLiteral(
            " AND PRD.TIPO_ITEM IN ('00', '01', '02', '03', '04', '05', '06', '10')");
    if ((adicoes & L) && e_.contexto == ContextoPesquisa::ListaPreco) {
        const std::pair<const std::optional<int> *, const char *> filtros[] = {
            {&e_.classe, " AND PRD.CLASSE = ?"},
            {&e_.grupo, " AND PRD.GRUPO = ?"},
            {&e_.fabricante, " AND PRD.FABRICANTE = ?"}};
        for (const auto &[valor, fragmento] : filtros)
            if (valor->has_value()) {
                sql += QLatin1String(fragmento);
                valores << **valor;
            }
    }
    if (e_.mix) {
        // The chosen ideal mix narrows every selection.
        QVariantList codigos;
        for (int code : *e_.mix)
            codigos << code;
        if (codigos.isEmpty()) {
            sql += QStringLiteral(" AND 1 = 0");
        } else {
            QStringList marks(codigos.size(), QStringLiteral("?"));
            sql += QStringLiteral(" AND PRD.COD_PROD IN (") + marks.join(QLatin1Char(',')) +
                   QLatin1Char(')');
            valores << codigos;
        }
    }
}

void Montador::selecao(const QString &juncao, const QString &criterioSql,
                       const QVariantList &valoresCriterio, unsigned adicoes)
{
    QVariantList valores;
    // The display code inline as FN_CODIGO_PRODUTO defines it: the function runs a query of its
    // own per row, which doubled the cost of a broad search.
    QString sql = QStringLiteral("SELECT PRD.COD_EMP, PRD.COD_PROD, ") +
                  codigoExibicao(QStringLiteral("PRD")) + QStringLiteral(" AS CODBARRAS, ") +
                  QLatin1String(kColunasAntesEstoque) + QStringLiteral(", ") + estoque(valores) +
                  QStringLiteral(" AS ESTOQUE, ") + QLatin1String(kColunasAposEstoque) +
                  QStringLiteral(" FROM CE_PRODUTOS PRD") + juncao;
    if (e_.codFilial > 0) {
        sql += QStringLiteral(" LEFT JOIN CE_PRODUTOS_FILIAL PROFIL ON PROFIL.COD_EMP = "
                              "PRD.COD_EMP AND PROFIL.COD_PROD = PRD.COD_PROD AND "
                              "PROFIL.COD_FIL = ?");
        valores << e_.codFilial;
    }
    sql += QStringLiteral(" WHERE PRD.COD_EMP = ? AND ") + criterioSql;
    valores << e_.company << valoresCriterio;
    adiciona(sql, valores, adicoes);
    selecoes_ << sql;
    valores_ << valores;
}

unsigned Montador::adicoesPrincipal() const
{
    switch (e_.contexto) {
    case ContextoPesquisa::Pedido:
        return E | S | T;
    case ContextoPesquisa::ListaPreco:
        return e_.semelhanca ? E | S | T | L : E | S | L;
    case ContextoPesquisa::Outro:
        return e_.modo == ModoPesquisa::Descricao ? vendaOuCompra() | T : E | S | T;
    }
    return E | S | T;
}

// Products of the similarity groups of the products that meet the criterion.
void Montador::similares(Alvo alvo, bool semelhanca, unsigned adicoes)
{
    QString sql = QStringLiteral("SIM.COD_SIMIL IN (SELECT SI.COD_SIMIL FROM "
                                 "CE_SIMILARIDADE_ITEM SI JOIN CE_PRODUTOS P2 ON P2.COD_EMP = "
                                 "SI.COD_EMP AND P2.COD_PROD = SI.COD_PROD WHERE SI.COD_EMP = ? "
                                 "AND ");
    QVariantList valores{e_.company};
    criterio(sql, valores, alvo, QStringLiteral("P2"), semelhanca);
    sql += QLatin1Char(')');
    selecao(QStringLiteral(" JOIN CE_SIMILARIDADE_ITEM SIM ON SIM.COD_EMP = PRD.COD_EMP AND "
                           "SIM.COD_PROD = PRD.COD_PROD"),
            sql, valores, adicoes);
}

void Montador::similaresPorCodigosBarras(bool semelhanca, unsigned adicoes)
{
    const QString juncao = QStringLiteral(" JOIN CE_SIMILARIDADE_ITEM SIM ON SIM.COD_EMP = "
                                          "PRD.COD_EMP AND SIM.COD_PROD = PRD.COD_PROD");
    QString porBarras = QStringLiteral("SIM.COD_SIMIL IN (SELECT SI.COD_SIMIL FROM "
                                       "CE_SIMILARIDADE_ITEM SI JOIN CE_PRODUTOS_COD_BARRAS B2 ON "
                                       "B2.COD_EMP = SI.COD_EMP AND B2.COD_PROD = SI.COD_PROD "
                                       "WHERE SI.COD_EMP = ? AND ");
    QVariantList valores{e_.company};
    criterio(porBarras, valores, Alvo::CodigoBarras, QStringLiteral("B2"), semelhanca);
    porBarras += QLatin1Char(')');
    selecao(juncao, porBarras, valores, adicoes);
    similares(Alvo::CodigoBarrasPrincipal, semelhanca, adicoes);
}

ComandoSql Montador::monta()
{
    const bool pedido = e_.contexto == ContextoPesquisa::Pedido;
    const bool lista = e_.contexto == ContextoPesquisa::ListaPreco;
    const unsigned listaL = lista ? unsigned(L) : 0u;

    const Alvo alvoPrincipal = e_.modo == ModoPesquisa::Descricao ? Alvo::Descricao
                               : e_.modo == ModoPesquisa::Codigo  ? Alvo::CodigoExibicao
                                                                  : Alvo::CodigoBarrasPrincipal;
    {
        QString sql;
        QVariantList valores;
        criterio(sql, valores, alvoPrincipal, QStringLiteral("PRD"), e_.semelhanca);
        selecao(QString(), sql, valores, adicoesPrincipal());
    }
    if (e_.modo == ModoPesquisa::CodigoBarras) {
        // Further bar codes: while the order-entry window is open a code containing the text
        // is enough.
        QString sql;
        QVariantList valores;
        criterio(sql, valores, Alvo::CodigoBarras, QStringLiteral("BAR"), e_.semelhanca || pedido);
        // Production callers never see other item types, whatever the selection.
        selecao(QStringLiteral(" JOIN CE_PRODUTOS_COD_BARRAS BAR ON BAR.COD_EMP = PRD.COD_EMP "
                               "AND BAR.COD_PROD = PRD.COD_PROD"),
                sql, valores, E | S | T | listaL);
    }
    if (e_.similaridade) {
        const unsigned porProduto = lista ? unsigned(L) | T : vendaOuCompra() | T;
        const unsigned porBarras = E | S | T | listaL;
        switch (e_.modo) {
        case ModoPesquisa::Descricao:
            similares(Alvo::Descricao, e_.semelhanca, porProduto);
            break;
        case ModoPesquisa::Codigo:
            similares(Alvo::CodigoInterno, e_.semelhanca, porProduto);
            break;
        case ModoPesquisa::CodigoBarras:
            if (!e_.semelhanca && pedido)
                similares(Alvo::CodigoBarrasPrincipal, false, porProduto);
            else
                similaresPorCodigosBarras(e_.semelhanca, porBarras);
            break;
        }
    }
    ComandoSql c;
    c.sql = selecoes_.join(QStringLiteral(" UNION "));
    // PostgreSQL orders a UNION only by its bare column names: the collated order goes outside.
    c.sql = e_.modo == ModoPesquisa::Codigo ? c.sql + QStringLiteral(" ORDER BY CODBARRAS")
                                            : QStringLiteral("SELECT * FROM (") + c.sql +
                                                  QStringLiteral(") U ORDER BY DESCRICAO") +
                                                  db::textCollationClause(dialect_.engine());
    c.params = valores_;
    return c;
}

QString flag(const QVariant &value)
{
    return value.toString().trimmed().toUpper();
}

// A parameter column that may not exist in this database's schemas (the lookup serves windows
// of areas whose tables are not always present): empty then.
QString parametro(db::Database &db, const QString &table, const QString &column,
                  const QString &where = QString(), const QVariantList &values = {})
{
    if (!db::hasColumn(table, column))
        return QString();
    // Table and column are fixed names of the callers below.
    return flag(db.scalar(QStringLiteral("SELECT %1 FROM %2%3").arg(column, table, where), values));
}

} // namespace

ComandoSql MontaPesquisaProdutos(const db::Dialect &dialect, const EntradaPesquisa &entrada)
{
    return Montador(dialect, entrada).monta();
}

bool TemDireitoItem(db::Database &db, int company, int user, const QString &system, int menu,
                    int item)
{
    if (company <= 0 || user <= 0)
        return false;
    return !db.scalar(QStringLiteral("SELECT 1 FROM TUSUARIOS_MENU WHERE COD_EMPRESA = ? AND "
                                     "COD_USER = ? AND ") +
                          app::sameTextCondition(QStringLiteral("SISTEMA")) +
                          QStringLiteral(" AND MENU = ? AND ITEM = ?"),
                      {company, user, system, menu, item})
                .isNull();
}

ParametrosPesquisa LeParametrosPesquisa(db::Database &db, int company, int user)
{
    ParametrosPesquisa p;
    const QString empresa = QStringLiteral(" WHERE COD_EMP = ?");
    p.tresDigitos =
        parametro(db, QStringLiteral("TPARAMETROS"), QStringLiteral("PESQ_TRES_DIGITOS"), empresa,
                  {company}) == QLatin1String("S");
    p.somenteAtivos = parametro(db, QStringLiteral("VD_PARAMETRO"),
                                QStringLiteral("PROD_ATI_INA_PED_VEN")) == QLatin1String("N");
    p.listasPreco = parametro(db, QStringLiteral("VD_PARAMETRO"),
                              QStringLiteral("EXIBE_LSTPRECO_CONSPROD")) == QLatin1String("S");
    p.situacaoCompra = parametro(db, QStringLiteral("CC_PARAMETROS"),
                                 QStringLiteral("SIT_IT_PED_COMPRA"), empresa, {company});
    p.empenho = parametro(db, QStringLiteral("CE_PARAMETRO"), QStringLiteral("HAB_EMPENHO")) ==
                QLatin1String("S");
    p.custoPorFilial = parametro(db, QStringLiteral("CE_PARAMETRO"),
                                 QStringLiteral("HAB_CUSTOPORFILIAL")) == QLatin1String("S");
    p.codigoAlfanumerico =
        parametro(db, QStringLiteral("CE_PARAMETRO"),
                  QStringLiteral("EXIBE_COD_PROD_ALFANUMERICO")) != QLatin1String("N");
    p.filiaisVisiveis = parametro(db, QStringLiteral("TUSUARIOS"), QStringLiteral("HABVISFIL"),
                                  QStringLiteral(" WHERE COD_EMPRESA = ? AND COD_USER = ?"),
                                  {company, user}) == QLatin1String("S");
    p.semelhancaPadrao = TemDireitoItem(db, company, user, QStringLiteral("VENDAS"), 1, 7);
    p.veCusto = TemDireitoItem(db, company, user, QStringLiteral("ESTOQUES"), 1, 15);
    return p;
}

EstoqueExibido estoqueExibido(bool digitaNfAberto, bool filiaisVisiveis)
{
    if (digitaNfAberto)
        return filiaisVisiveis ? EstoqueExibido::FiscalFiliaisVisiveis
                               : EstoqueExibido::FiscalTodas;
    return filiaisVisiveis ? EstoqueExibido::FiliaisVisiveis : EstoqueExibido::Produto;
}

bool DisparaPesquisa(int key, const QString &texto, ModoPesquisa modo, bool tresDigitos)
{
    // Enter confirms rather than searches; the stock rule already leaves it out.
    return stock::DisparaPesquisaProduto(key, texto,
                                         modo == ModoPesquisa::Descricao
                                             ? stock::TipoConsulta::Descricao
                                             : stock::TipoConsulta::Codigo,
                                         tresDigitos);
}

} // namespace tarvo::pricing
