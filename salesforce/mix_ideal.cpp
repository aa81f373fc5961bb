/*
 * Keeps three kinds of product mix, by activity, by customer and free, with one set of functions.
 * VarianteMix supplies the table and column names of a kind, from which most of the SQL and the
 * register descriptions are built. A save passes the right, ValidaMixIdeal and then one
 * transaction for header, items and, for a change, the log; a delete logs items and header before
 * removing them. The editing helpers change just a product list in memory, which reaches the
 * database with GravaMixIdeal.
 */
#include "salesforce/mix_ideal.h"

#include "framework/app/audit_log.h"
#include "framework/app/lookup_lists.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "invoicing/register_rows.h"
#include "salesforce/pdas_config.h"

#include <QSqlQuery>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

// The variants are static, so the references callers hold stay valid. The free mix has an empty
// chave: SQL or maps that use chave are for the other two kinds only.
const VarianteMixIdeal &VarianteMix(TipoMixIdeal tipo)
{
    static const VarianteMixIdeal atividade{
        u"VD_MIXIDEAL_ATIVIDADE"_s,   u"VD_MIXIDEAL_ATIVIDADE_ITENS"_s,
        u"COD_MIX_ATIVIDADE"_s,       u"COD_ATIV"_s,
        u"UF_frmMixIdealAtividade"_s, u"Por segmento (atividade)"_s};
    static const VarianteMixIdeal cliente{
        u"VD_MIXIDEAL_CLIENTE"_s,   u"VD_MIXIDEAL_CLIENTE_ITENS"_s,
        u"COD_MIX_CLIENTE"_s,       u"COD_CLI"_s,
        u"UF_frmMixIdealCliente"_s, u"Por cliente"_s};
    static const VarianteMixIdeal livre{u"VD_MIXIDEAL_LIVREPROMOCIONAL"_s,
                                        u"VD_MIXIDEAL_LIVREPROMOCIONAL_ITENS"_s,
                                        u"COD_MIX_LIVRE"_s,
                                        QString(),
                                        u"UF_frmMixIdealLivre"_s,
                                        u"Livre promocional"_s};
    switch (tipo) {
    case TipoMixIdeal::Atividade:
        return atividade;
    case TipoMixIdeal::Cliente:
        return cliente;
    case TipoMixIdeal::Livre:
        break;
    }
    return livre;
}

// Mind the direction: 0 is active and 1 inactive, the reverse of what the column name suggests.
// Null and other numbers give an empty text.
QString TextoSituacaoMix(const QVariant &mixAtivo)
{
    if (mixAtivo.isNull() || !mixAtivo.isValid())
        return {};
    const int v = mixAtivo.toInt();
    return v == 0 ? u"Ativo"_s : v == 1 ? u"Inativo"_s : QString();
}

namespace {

struct Contexto {
    int empresa = 0;
    int usuario = 0;
    QString nome;
};

Contexto contexto()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return {db::currentCompany(), u.userCode, u.name};
}

void exigeDireitoMix(db::Database &db, TipoMixIdeal tipo, app::Direito direito)
{
    const Contexto c = contexto();
    app::exigeDireitoRotina(db, c.empresa, c.usuario, SistemaAdmAfv(), VarianteMix(tipo).rotina,
                            direito);
}

// Describes the header to the register functions: table, key and columns. The free mix has a
// description and validity dates where the others have their key column and MIX_ATIVO. The names
// must match those linhaCabecalho and gravaNaTransacao insert, down to the spelling of
// DATA_HORA_MANUPULACAO.
invoicing::TabelaRegistro tabelaCabecalho(TipoMixIdeal tipo)
{
    const VarianteMixIdeal &v = VarianteMix(tipo);
    QStringList colunas{v.codigo, u"COD_EMP"_s};
    if (tipo == TipoMixIdeal::Livre)
        colunas << u"DESCRICAO_MIX_LIVRE"_s << u"DATA_INI_VIGENCIA"_s << u"DATA_FIM_VIGENCIA"_s;
    else
        colunas << v.chave << u"MIX_ATIVO"_s;
    colunas << u"USUARIO_CRIACAO"_s << u"DATA_HORA_CRIACAO"_s << u"USUARIO_MANIPULACAO"_s
            << u"DATA_HORA_MANUPULACAO"_s;
    return {v.cabecalho, {u"COD_EMP"_s, v.codigo}, colunas};
}

invoicing::TabelaRegistro tabelaItens(TipoMixIdeal tipo)
{
    const VarianteMixIdeal &v = VarianteMix(tipo);
    return {
        v.itens, {u"COD_EMP"_s, v.codigo, u"COD_PROD"_s}, {u"COD_EMP"_s, v.codigo, u"COD_PROD"_s}};
}

// Only for the two keyed kinds: anything but Atividade gets the customer's text.
RecusaComercial recusaDuplicada(TipoMixIdeal tipo)
{
    return tipo == TipoMixIdeal::Atividade
               ? RecusaComercial{u"A atividade já possui um mix criado."_s, u"COD_ATIV"_s}
               : RecusaComercial{u"O cliente já possui um mix criado."_s, u"COD_CLI"_s};
}

// Leaving out the mix's own code lets it be saved again without meeting itself: mix 7 of activity
// 3 finds no other, whereas a new mix (code 0) for activity 3 finds mix 7.
bool duplicada(db::Database &db, TipoMixIdeal tipo, const MixIdeal &mix)
{
    const VarianteMixIdeal &v = VarianteMix(tipo);
    try {
        return db.scalar(u"SELECT COUNT(*) FROM %1 WHERE COD_EMP = ? AND %2 = ? AND %3 <> ?"_s.arg(
                             v.cabecalho, v.chave, v.codigo),
                         {db::currentCompany(), mix.chave, mix.codigo})
                   .toInt() > 0;
    } catch (const std::exception &e) {
        throw Error(u"ERRO ao verificar duplicidade do mix! Msg.Original:"_s +
                    QString::fromUtf8(e.what()));
    }
}

std::optional<RecusaComercial> validaLivre(const MixIdeal &mix)
{
    if (mix.DESCRICAO_MIX_LIVRE.trimmed().isEmpty())
        return RecusaComercial{u"ERRO! Descrição deve ser informada!"_s, u"DESCRICAO_MIX_LIVRE"_s,
                               u"E"_s};
    if (mix.produtos.isEmpty())
        return RecusaComercial{u"ERRO! O mix ideal deve ter ao menos um produto."_s, QString(),
                               u"E"_s};
    return std::nullopt;
}

RecusaComercial semProdutos()
{
    return {u"O mix ideal deve ter ao menos um produto."_s, QString()};
}

RecusaComercial semSituacao()
{
    return {u"Informe a situação do mix."_s, u"MIX_ATIVO"_s};
}

} // namespace

// The order of the checks differs: an activity is tested for a duplicate before its products, a
// customer after them, so with both wrong the first message differs. The free mix ends in
// validaLivre and needs no MIX_ATIVO.
std::optional<RecusaComercial> ValidaMixIdeal(db::Database &db, TipoMixIdeal tipo,
                                              const MixIdeal &mix)
{
    switch (tipo) {
    case TipoMixIdeal::Livre:
        return validaLivre(mix);
    case TipoMixIdeal::Atividade:
        if (mix.chave <= 0)
            return RecusaComercial{u"Informe a atividade."_s, u"COD_ATIV"_s};
        if (duplicada(db, tipo, mix))
            return recusaDuplicada(tipo);
        if (mix.produtos.isEmpty())
            return semProdutos();
        break;
    case TipoMixIdeal::Cliente:
        if (mix.chave <= 0)
            return RecusaComercial{u"Informe o cliente."_s, u"COD_CLI"_s};
        if (mix.produtos.isEmpty())
            return semProdutos();
        if (duplicada(db, tipo, mix))
            return recusaDuplicada(tipo);
        break;
    }
    // linhaCabecalho dereferences MIX_ATIVO without a test and relies on this check.
    if (!mix.MIX_ATIVO || (*mix.MIX_ATIVO != 0 && *mix.MIX_ATIVO != 1))
        return semSituacao();
    return std::nullopt;
}

namespace {

// Fills the columns the user edits; gravaNaTransacao adds the creation and change stamps.
// mix.codigo is still 0 for a new mix and is replaced there.
QVariantMap linhaCabecalho(TipoMixIdeal tipo, const MixIdeal &mix, int empresa)
{
    const VarianteMixIdeal &v = VarianteMix(tipo);
    QVariantMap m{{v.codigo, mix.codigo}, {u"COD_EMP"_s, empresa}};
    if (tipo == TipoMixIdeal::Livre) {
        m.insert(u"DESCRICAO_MIX_LIVRE"_s,
                 textoDaColuna(mix.DESCRICAO_MIX_LIVRE.toUpper(), "DESCRICAO_MIX_LIVRE", 60));
        m.insert(u"DATA_INI_VIGENCIA"_s, mix.DATA_INI_VIGENCIA);
        m.insert(u"DATA_FIM_VIGENCIA"_s, mix.DATA_FIM_VIGENCIA);
    } else {
        m.insert(v.chave, mix.chave);
        m.insert(u"MIX_ATIVO"_s, *mix.MIX_ATIVO);
    }
    return m;
}

// Replaces the whole item list: stored 10 and 20, given 20 and 30, leaves 20 and 30. Between the
// delete and the last insert the mix is incomplete, so it must run inside the caller's
// transaction. The product is part of the item key, so the list should hold each one once, as
// AdicionaProdutoMix keeps it.
void gravaItens(db::Database &db, TipoMixIdeal tipo, int empresa, int codigo,
                const QList<int> &produtos)
{
    const VarianteMixIdeal &v = VarianteMix(tipo);
    db.exec(u"DELETE FROM %1 WHERE COD_EMP = ? AND %2 = ?"_s.arg(v.itens, v.codigo),
            {empresa, codigo});
    for (int produto : produtos)
        db.exec(u"INSERT INTO %1 (COD_EMP, %2, COD_PROD) VALUES (?, ?, ?)"_s.arg(v.itens, v.codigo),
                {empresa, codigo, produto});
}

// One attempt of the save; returns the mix's code. Leaving by an exception skips the commit, so
// header, items and log stand or fall together.
int gravaNaTransacao(db::Database &db, TipoMixIdeal tipo, const MixIdeal &mix)
{
    const Contexto c = contexto();
    const VarianteMixIdeal &v = VarianteMix(tipo);
    const invoicing::TabelaRegistro tabela = tabelaCabecalho(tipo);
    db::Transaction tx(db);
    const QDateTime agora = db::DataHoraServidor(db);
    QVariantMap linha = linhaCabecalho(tipo, mix, c.empresa);
    if (mix.codigo == 0) {
        // Taken inside the transaction that inserts the header, so a retry asks for a new code
        // instead of reusing one lost to another save.
        const int codigo = app::ProximoCodigoEmpresa(db, v.codigo, v.cabecalho, c.empresa);
        linha.insert(v.codigo, codigo);
        linha.insert(u"USUARIO_CRIACAO"_s, textoDaColuna(c.nome, "USUARIO_CRIACAO", 30));
        linha.insert(u"DATA_HORA_CRIACAO"_s, agora);
        invoicing::insereRegistro(db, tabela, linha);
        gravaItens(db, tipo, c.empresa, codigo, mix.produtos);
        tx.commit();
        return codigo;
    }
    // Keyed by company too, so a code of another company is not found and the save throws.
    const QVariantMap antes =
        invoicing::leRegistro(db, tabela, {{u"COD_EMP"_s, c.empresa}, {v.codigo, mix.codigo}});
    if (antes.isEmpty())
        throw Error(u"ERRO ao gravar mix! Msg.Original: mix %1 não encontrado."_s.arg(mix.codigo));
    // linhaCabecalho does not set these two; copied from the stored row, they pass through the
    // change and its log image as they were.
    for (const QString &col : {u"USUARIO_CRIACAO"_s, u"DATA_HORA_CRIACAO"_s})
        linha.insert(col, antes.value(col));
    linha.insert(u"USUARIO_MANIPULACAO"_s, textoDaColuna(c.nome, "USUARIO_MANIPULACAO", 30));
    linha.insert(u"DATA_HORA_MANUPULACAO"_s, agora);
    invoicing::atualizaRegistro(db, tabela, linha);
    gravaItens(db, tipo, c.empresa, mix.codigo, mix.produtos);
    app::GravaLogTabela(db, v.unidade, v.cabecalho, c.nome, u"SALVAR"_s, agora,
                        invoicing::imagemRegistro(tabela, linha, antes),
                        invoicing::imagemRegistro(tabela, linha));
    tx.commit();
    return mix.codigo;
}

} // namespace

ResultadoGravaMix GravaMixIdeal(db::Database &db, TipoMixIdeal tipo, const MixIdeal &mix)
{
    exigeDireitoMix(db, tipo, mix.codigo == 0 ? app::Direito::Incluir : app::Direito::Alterar);
    if (auto recusa = ValidaMixIdeal(db, tipo, mix))
        return {std::move(recusa)};
    int codigo = 0;
    try {
        db::runWithRetries(db, [&] { codigo = gravaNaTransacao(db, tipo, mix); });
    } catch (const std::exception &e) {
        // Another workstation saved a mix of the same activity or customer meanwhile.
        if (tipo != TipoMixIdeal::Livre && db::isUniqueViolation(e))
            return {recusaDuplicada(tipo)};
        // Other failures, and those of a free mix, which has no duplicate refusal to show, go on
        // to the caller.
        throw;
    }
    return {std::nullopt, codigo};
}

// Returns false when the company has no such mix, with nothing logged or deleted.
bool ExcluiMixIdeal(db::Database &db, TipoMixIdeal tipo, int codigo)
{
    exigeDireitoMix(db, tipo, app::Direito::Excluir);
    const Contexto c = contexto();
    const VarianteMixIdeal &v = VarianteMix(tipo);
    const invoicing::TabelaRegistro cabecalho = tabelaCabecalho(tipo);
    const invoicing::TabelaRegistro itens = tabelaItens(tipo);
    bool excluido = false;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        const QVariantMap chave{{u"COD_EMP"_s, c.empresa}, {v.codigo, codigo}};
        const QVariantMap antes = invoicing::leRegistro(db, cabecalho, chave);
        // Assigned on each attempt, so a retry that finds the mix already gone returns false.
        excluido = !antes.isEmpty();
        if (!excluido)
            return;
        const QDateTime agora = db::DataHoraServidor(db);
        // The products have to be read and logged before the deletes below, since the log images
        // are built from them.
        for (int produto : LeMixIdeal(db, tipo, codigo).produtos) {
            QVariantMap item = chave;
            item.insert(u"COD_PROD"_s, produto);
            app::GravaLogTabelaObrigatorio(db, v.unidade, v.itens, c.nome, u"EXCLUIR"_s, agora,
                                           QString(), invoicing::imagemRegistro(itens, item));
        }
        app::GravaLogTabelaObrigatorio(db, v.unidade, v.cabecalho, c.nome, u"EXCLUIR"_s, agora,
                                       QString(), invoicing::imagemRegistro(cabecalho, antes));
        // Items go before the header so that no item is left pointing at a missing header, which a
        // foreign key would reject.
        db.exec(u"DELETE FROM %1 WHERE COD_EMP = ? AND %2 = ?"_s.arg(v.itens, v.codigo),
                {c.empresa, codigo});
        db.exec(u"DELETE FROM %1 WHERE COD_EMP = ? AND %2 = ?"_s.arg(v.cabecalho, v.codigo),
                {c.empresa, codigo});
        tx.commit();
    });
    return excluido;
}

// A mix that isn't found comes back as a default MixIdeal, without reading any items.
MixIdeal LeMixIdeal(db::Database &db, TipoMixIdeal tipo, int codigo)
{
    const VarianteMixIdeal &v = VarianteMix(tipo);
    const int empresa = db::currentCompany();
    const QVariantMap linha = invoicing::leRegistro(db, tabelaCabecalho(tipo),
                                                    {{u"COD_EMP"_s, empresa}, {v.codigo, codigo}});
    MixIdeal mix;
    if (linha.isEmpty())
        return mix;
    mix.codigo = codigo;
    if (tipo == TipoMixIdeal::Livre) {
        mix.DESCRICAO_MIX_LIVRE = linha.value(u"DESCRICAO_MIX_LIVRE"_s).toString().trimmed();
        mix.DATA_INI_VIGENCIA = linha.value(u"DATA_INI_VIGENCIA"_s).toDate();
        mix.DATA_FIM_VIGENCIA = linha.value(u"DATA_FIM_VIGENCIA"_s).toDate();
    } else {
        mix.chave = linha.value(v.chave).toInt();
        // A null status leaves MIX_ATIVO unset instead of turning it into 0, which would read as
        // active; the next save then asks for it.
        const QVariant situacao = linha.value(u"MIX_ATIVO"_s);
        if (!situacao.isNull())
            mix.MIX_ATIVO = situacao.toInt();
    }
    // The free mix lists only the products still in the catalogue.
    const QString sql =
        tipo == TipoMixIdeal::Livre
            ? u"SELECT I.COD_PROD FROM %1 I JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND"
              " P.COD_PROD = I.COD_PROD WHERE I.COD_EMP = ? AND I.%2 = ? ORDER BY I.COD_PROD"_s
            : u"SELECT I.COD_PROD FROM %1 I WHERE I.COD_EMP = ? AND I.%2 = ?"
              " ORDER BY I.COD_PROD"_s;
    QSqlQuery q = db.exec(sql.arg(v.itens, v.codigo), {empresa, codigo});
    while (q.next())
        mix.produtos.append(q.value(0).toInt());
    return mix;
}

std::optional<QString> AdicionaProdutoMix(QList<int> &produtos, int produto)
{
    if (produtos.contains(produto))
        return u"Produto já adicionado ao mix!"_s;
    produtos.append(produto);
    return std::nullopt;
}

std::optional<QString> DescricaoProdutoEmpresa(db::Database &db, int produto)
{
    const auto descricao = app::DescricaoProduto(db, db::currentCompany(), produto);
    if (!descricao)
        return std::nullopt;
    return descricao->trimmed();
}

namespace {

// One grouped read: the period's order lines of the company, by the customer's condition.
db::RowSet produtosVendidos(db::Database &db, const QString &condicaoCliente, int PCOD_EMP,
                            int chave, const QString &PDATA_INI, const QString &PDATA_FIM)
{
    // Both ends must be written as yyyy-MM-dd; other text gives an invalid date and is refused
    // before the query.
    const QDate ini = QDate::fromString(PDATA_INI, u"yyyy-MM-dd"_s);
    const QDate fim = QDate::fromString(PDATA_FIM, u"yyyy-MM-dd"_s);
    // The last day counts in full: the query runs to the midnight after it, so a period ending on
    // the 31st takes orders up to, but not at, 00:00 of the 1st. Orders with a null SITUACAO count
    // too, since COALESCE makes them differ from 'C'. chave is bound last because condicaoCliente,
    // with its single placeholder, closes the inner WHERE.
    if (!ini.isValid() || !fim.isValid())
        throw Error(u"Período inválido: %1 a %2."_s.arg(PDATA_INI, PDATA_FIM));
    // The period's orders first, then their items by key: the items table is the largest. The
    // grouping is on the trimmed code so that no engine walks the product index of every item.
    QSqlQuery q = db.exec(u"SELECT TRIM(I.COD_PROD) AS COD_PROD FROM PV_PED_ITEM I WHERE I.COD_EMP "
                          u"= ? AND I.COD_PED IN"
                          " (SELECT P.COD_PED FROM PV_PEDIDO P WHERE P.COD_EMP = ? AND P.DATA >= ?"
                          " AND P.DATA < ? AND COALESCE(P.SITUACAO, '') <> 'C' AND "_s +
                              condicaoCliente + u") GROUP BY TRIM(I.COD_PROD) ORDER BY 1"_s,
                          {PCOD_EMP, PCOD_EMP, QDateTime(ini, QTime(0, 0)),
                           QDateTime(fim.addDays(1), QTime(0, 0)), chave});
    return db::RowSet::fromQuery(q);
}

} // namespace

// Matches the activity the customer has now in TCLIENTES, so a customer who changed activity
// brings all the period's orders along to the new one.
db::RowSet PRC_ERP_MIX_SUGHIST_ATIV(db::Database &db, int PCOD_EMP, int PCOD_ATIV,
                                    const QString &PDATA_INI, const QString &PDATA_FIM)
{
    return produtosVendidos(db,
                            u"EXISTS (SELECT 1 FROM TCLIENTES C WHERE C.COD_EMP = P.COD_EMP"
                            " AND C.COD_CLI = P.COD_CLI AND C.ATIVIDADE = ?)"_s,
                            PCOD_EMP, PCOD_ATIV, PDATA_INI, PDATA_FIM);
}

db::RowSet PRC_ERP_MIX_SUGHIST_CLI(db::Database &db, int PCOD_EMP, int PCOD_CLI,
                                   const QString &PDATA_INI, const QString &PDATA_FIM)
{
    return produtosVendidos(db, u"P.COD_CLI = ?"_s, PCOD_EMP, PCOD_CLI, PDATA_INI, PDATA_FIM);
}

// Merges the sold products into the list: with 10 and 20 chosen and 20 and 30 sold, it becomes 10,
// 20, 30. The message comes when nothing was sold, leaving the list as it was; sales that add
// nothing new give no message.
std::optional<QString> AplicaSugestaoHistorica(QList<int> &produtos, const db::RowSet &vendas)
{
    if (vendas.isEmpty())
        return u"Não há movimentação no período."_s;
    const qsizetype coluna = vendas.requireColumn(u"COD_PROD"_s);
    for (const QVariantList &linha : vendas.rows) {
        // The code arrives as text. One that is no number, such as 'A12', leaves ok false and is
        // passed over instead of becoming product 0.
        bool ok = false;
        const int produto = linha.value(coluna).toString().trimmed().toInt(&ok);
        if (ok && !produtos.contains(produto))
            produtos.append(produto);
    }
    return std::nullopt;
}

// Declares the columns that PesquisaMixIdeal selects, under the same names, which is why its
// queries alias their text to DESCRICAO; a column changed in one has to change in the other.
// MIX_ATIVO is loaded but not shown.
void DeclaraListaMixIdeal(db::Dataset &lista, TipoMixIdeal tipo)
{
    using T = db::FieldType;
    const VarianteMixIdeal &v = VarianteMix(tipo);
    lista.setName(u"adodtsMix"_s);
    if (tipo == TipoMixIdeal::Livre) {
        lista.addField(v.codigo, T::Integer).SetDisplayLabel(u"Cód."_s);
        lista.addField(u"DESCRICAO"_s, T::String, db::FieldKind::Data, 60)
            .SetDisplayLabel(u"Descrição"_s);
        return;
    }
    lista.addField(v.codigo, T::Integer).SetDisplayLabel(u"Cód. Mix"_s);
    lista.addField(v.chave, T::Integer)
        .SetDisplayLabel(tipo == TipoMixIdeal::Atividade ? u"Cód. Ativ"_s : u"Cód. Cli"_s);
    lista.addField(u"DESCRICAO"_s, T::String, db::FieldKind::Data, 60)
        .SetDisplayLabel(tipo == TipoMixIdeal::Atividade ? u"Descrição"_s : u"Cliente"_s);
    lista.addField(u"MIX_ATIVO"_s, T::Integer).SetVisible(false);
}

void PesquisaMixIdeal(db::Dataset &lista, TipoMixIdeal tipo, const PesquisaComercial &p)
{
    const VarianteMixIdeal &v = VarianteMix(tipo);
    QString sql;
    QString texto;
    if (tipo == TipoMixIdeal::Livre) {
        sql = u"SELECT M.COD_MIX_LIVRE, M.DESCRICAO_MIX_LIVRE AS DESCRICAO"
              " FROM VD_MIXIDEAL_LIVREPROMOCIONAL M WHERE M.COD_EMP = ?"_s;
        texto = u"M.DESCRICAO_MIX_LIVRE"_s;
    } else if (tipo == TipoMixIdeal::Atividade) {
        sql = u"SELECT M.COD_MIX_ATIVIDADE, M.COD_ATIV, A.DESCRICAO, M.MIX_ATIVO"
              " FROM VD_MIXIDEAL_ATIVIDADE M LEFT JOIN TATIVIDADES A ON A.COD_EMP = M.COD_EMP"
              " AND A.COD_ATIV = M.COD_ATIV WHERE M.COD_EMP = ?"_s;
        // The LEFT JOIN keeps a mix whose activity is gone; its null description counts as empty
        // text in the search.
        texto = u"COALESCE(A.DESCRICAO, '')"_s;
    } else {
        sql = u"SELECT M.COD_MIX_CLIENTE, M.COD_CLI, C.NOME_FANTASIA AS DESCRICAO, M.MIX_ATIVO"
              " FROM VD_MIXIDEAL_CLIENTE M LEFT JOIN TCLIENTES C ON C.COD_EMP = M.COD_EMP"
              " AND C.COD_CLI = M.COD_CLI WHERE M.COD_EMP = ?"_s;
        texto = u"COALESCE(C.NOME_FANTASIA, '')"_s;
    }
    // The company's value comes first; conditions added below append theirs in the order of their
    // placeholders.
    QVariantList params{db::currentCompany()};
    // The number of the code option depends on the kind: 2 for the free mix, 1 for the others. Any
    // other option searches by text.
    const bool porCodigo = tipo == TipoMixIdeal::Livre ? p.opcao == 2 : p.opcao == 1;
    if (!p.todos && !p.texto.trimmed().isEmpty()) {
        if (porCodigo) {
            sql += u" AND M.%1 = ?"_s.arg(v.codigo);
            params << p.texto.trimmed().toInt();
        } else {
            // p is constant, so a copy gets semelhanca set; the text search therefore ignores the
            // caller's choice of it.
            PesquisaComercial q = p;
            q.semelhanca = true;
            sql += condicaoPesquisa(texto, q, params);
        }
    }
    sql += u" ORDER BY M.%1"_s.arg(v.codigo);
    lista.Close();
    lista.setSql(sql);
    lista.setParams(params);
    lista.Open();
}

} // namespace tarvo::salesforce
