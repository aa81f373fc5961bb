/*
 * Loads, checks and saves one company's row of order-reading settings. A single ordered column
 * list drives both the SELECT and the UPDATE, so the reader and the value list must follow it
 * position by position. Reading can create a starting row when none exists; saving only updates,
 * so that row has to be there first. The checks run before anything is written and stop at the
 * first failure, which saving turns into an exception. Text is trimmed on the way in and again on
 * the way out.
 */
#include "integrations/parametros_neogrid.h"

#include "framework/app/stored_code_lists.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QDir>
#include <QSqlQuery>
#include <QStringList>

namespace tarvo::integrations {

namespace {

using namespace Qt::StringLiterals;

// Matched by index with kUnidadesNeoGrid, so both arrays must change together. The text completes
// the message for an empty unit and goes through fromUtf8 because of the accented letters.
const std::array<const char *, 11> kDescricoesUnidades = {
    "EA - Unidade!",         "GRM - Grama!",        "KGM - Kilograma!", "LTR - Litro!",
    "MTR - Metro!",          "MTK - Metro Quadrado!", "MTQ - Metro Cúbico", "MGM - Miligrama!",
    "MLT - Mililitro!",      "TNE - Tonelada",      "PCE - Peça!"};

// This order is the contract for valores() and LeParametrosNeoGrid: 7 fixed columns, 7 order
// types, 11 units and 3 last ones, 28 in all. A column added here needs its value at the same
// position in both.
QStringList colunas()
{
    QStringList c{u"PATH_LEITURA_ARQ"_s, u"PDR_BUSCA_ARQ"_s,     u"PDR_BUSCA_ARQ_EXTENSAO"_s,
                  u"PARAM_TIPO_COD_VEND"_s, u"COD_VEND_PDR"_s,   u"PARAM_TIPO_LSTPRC_PDR"_s,
                  u"COD_LSTPRC_PDR"_s};
    // Gives TIPO_MOVTO_PD000 to TIPO_MOVTO_PD006; the fixed "00" holds only while the index has
    // one digit.
    for (int i = 0; i < 7; ++i)
        c << u"TIPO_MOVTO_PD00%1"_s.arg(i);
    for (const char *u : kUnidadesNeoGrid)
        c << u"UNID_"_s + QLatin1StringView(u);
    c << u"COD_CFOP_BONIF"_s << u"PARAM_INT_CLI"_s << u"PARAM_EST_NFPD"_s;
    return c;
}

// Keeps NULL apart from a stored 0: the checks ask only whether a value is present, so 0 counts as
// filled.
std::optional<int> inteiro(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

// An empty optional becomes a null of integer type, so the column is bound as NULL and not as 0.
QVariant valor(const std::optional<int> &v)
{
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Int));
}

QVariantList valores(const ParametrosNeoGrid &p)
{
    // Trimmed first, then every dot is removed, so " .txt " is stored as "txt".
    QString extensao = p.PDR_BUSCA_ARQ_EXTENSAO.trimmed();
    extensao.remove(u'.');
    QVariantList v{p.PATH_LEITURA_ARQ.trimmed(), p.PDR_BUSCA_ARQ.trimmed(), extensao,
                   p.PARAM_TIPO_COD_VEND,        valor(p.COD_VEND_PDR),    p.PARAM_TIPO_LSTPRC_PDR,
                   p.COD_LSTPRC_PDR.trimmed()};
    for (const auto &t : p.TIPO_MOVTO_PD)
        v << valor(t);
    for (const QString &u : p.UNID)
        v << u.trimmed();
    v << p.COD_CFOP_BONIF.trimmed() << p.PARAM_INT_CLI << p.PARAM_EST_NFPD;
    return v;
}

FalhaParametrosNeoGrid falha(const QString &mensagem, int aba, const QString &campo)
{
    return FalhaParametrosNeoGrid{mensagem, aba, campo};
}

} // namespace

std::optional<ParametrosNeoGrid> LeParametrosNeoGrid(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(u"SELECT "_s + colunas().join(u", "_s) +
                              u" FROM TCONFIG_NEOGRID WHERE COD_EMP = ?"_s,
                          {empresa});
    if (!q.next())
        return std::nullopt;
    ParametrosNeoGrid p;
    // One running index serves both texto() and the integer reads, so the statements below must
    // stay in the order of colunas(). Trimming matters for the '0'/'1' rules, which the checks
    // compare without trimming.
    int c = 0;
    const auto texto = [&] { return q.value(c++).toString().trimmed(); };
    p.PATH_LEITURA_ARQ = texto();
    p.PDR_BUSCA_ARQ = texto();
    p.PDR_BUSCA_ARQ_EXTENSAO = texto();
    p.PARAM_TIPO_COD_VEND = texto();
    p.COD_VEND_PDR = inteiro(q.value(c++));
    p.PARAM_TIPO_LSTPRC_PDR = texto();
    p.COD_LSTPRC_PDR = texto();
    for (auto &t : p.TIPO_MOVTO_PD)
        t = inteiro(q.value(c++));
    for (QString &u : p.UNID)
        u = texto();
    p.COD_CFOP_BONIF = texto();
    p.PARAM_INT_CLI = texto();
    p.PARAM_EST_NFPD = texto();
    return p;
}

ParametrosNeoGrid GaranteParametrosNeoGrid(db::Database &db, int empresa)
{
    if (auto p = LeParametrosNeoGrid(db, empresa))
        return *p;
    // The count is repeated inside the transaction because another session may have created the
    // row since the first read.
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        if (db.scalar(u"SELECT COUNT(*) FROM TCONFIG_NEOGRID WHERE COD_EMP = ?"_s, {empresa})
                .toInt() == 0)
            db.exec(u"INSERT INTO TCONFIG_NEOGRID (COD_EMP, PARAM_TIPO_COD_VEND,"
                    " PARAM_TIPO_LSTPRC_PDR, PARAM_INT_CLI, PARAM_EST_NFPD)"
                    " VALUES (?, '0', '0', '0', '0')"_s,
                    {empresa});
        tx.commit();
    });
    // Read back from the table, so the columns the INSERT doesn't name come with whatever the
    // database gave them.
    return *LeParametrosNeoGrid(db, empresa);
}

std::optional<FalhaParametrosNeoGrid> ConfereParametrosNeoGrid(const ParametrosNeoGrid &p)
{
    const QString pasta = p.PATH_LEITURA_ARQ.trimmed();
    // Tested before the folder's existence because QDir takes an empty path as the current
    // directory, which would pass as existing.
    if (pasta.isEmpty())
        return falha(u"Informe o diretório para leitura dos arquivos de Pedido!"_s, 1,
                     u"PATH_LEITURA_ARQ"_s);
    if (!QDir(pasta).exists())
        return falha(u"Informe um diretório válido para leitura dos arquivos de Pedido!"_s, 1,
                     u"PATH_LEITURA_ARQ"_s);
    if (p.PDR_BUSCA_ARQ.trimmed().isEmpty())
        return falha(u"Informe o Nome Padrão dos arquivos para leitura de Pedido!"_s, 1,
                     u"PDR_BUSCA_ARQ"_s);
    // Dots go before the emptiness test, as they do when saving: "." alone is refused, since it
    // would be stored as an empty extension.
    if (QString(p.PDR_BUSCA_ARQ_EXTENSAO).remove(u'.').trimmed().isEmpty())
        return falha(u"Informe a extensão dos arquivos para leitura de Pedido!"_s, 1,
                     u"PDR_BUSCA_ARQ_EXTENSAO"_s);
    const auto regra = [](const QString &v) { return v == u"0" || v == u"1"; };
    if (!regra(p.PARAM_TIPO_COD_VEND))
        return falha(u"Valor Incorreto para \"Vendedor no Pedido após Integração\""_s, 1,
                     u"PARAM_TIPO_COD_VEND"_s);
    // The default seller is required only under rule '1'; under '0' it may stay empty. The price
    // list below follows the same pattern.
    if (p.PARAM_TIPO_COD_VEND == u"1" && !p.COD_VEND_PDR)
        return falha(u"Informe o Vendedor padrão do Pedido!"_s, 1, u"COD_VEND_PDR"_s);
    if (!regra(p.PARAM_TIPO_LSTPRC_PDR))
        return falha(u"Valor Incorreto para \"Lista de Preço no Pedido após Integração\""_s, 1,
                     u"PARAM_TIPO_LSTPRC_PDR"_s);
    if (p.PARAM_TIPO_LSTPRC_PDR == u"1" && p.COD_LSTPRC_PDR.trimmed().isEmpty())
        return falha(u"Informe a Lista de Preços padrão do Pedido!"_s, 1, u"COD_LSTPRC_PDR"_s);
    // The index builds both the message and the column name: i = 3 reports order type 003 and
    // points to TIPO_MOVTO_PD003.
    for (int i = 0; i < 7; ++i)
        if (!p.TIPO_MOVTO_PD[i])
            return falha(u"Informe o tipo de movimento para o Tipo de Pedido 00%1"_s.arg(i), 2,
                         u"TIPO_MOVTO_PD00%1"_s.arg(i));
    for (size_t i = 0; i < kUnidadesNeoGrid.size(); ++i)
        if (p.UNID[i].trimmed().isEmpty())
            return falha(u"Informe a Unidade para "_s + QString::fromUtf8(kDescricoesUnidades[i]),
                         3, u"UNID_"_s + QLatin1StringView(kUnidadesNeoGrid[i]));
    if (!app::ListaCodigosValida(p.COD_CFOP_BONIF))
        return falha(u"Informe os códigos de CFOP de Bonificação separados por vírgula,"
                     " ex: 1,4,5,7"_s,
                     4, u"COD_CFOP_BONIF"_s);
    return std::nullopt;
}

// Runs the checks itself, so callers needn't, but the exception carries only the message; a caller
// that wants the tab and column calls ConfereParametrosNeoGrid first. The UPDATE inserts nothing,
// so a company without a row would have nothing saved.
void GravaParametrosNeoGrid(db::Database &db, int empresa, const ParametrosNeoGrid &p)
{
    if (const auto f = ConfereParametrosNeoGrid(p))
        throw Error(f->mensagem);
    QStringList sets;
    for (const QString &c : colunas())
        sets << c + u" = ?"_s;
    QVariantList v = valores(p);
    // The company is bound last, after the 28 column values, to match the WHERE placeholder at the
    // end.
    v << empresa;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        db.exec(u"UPDATE TCONFIG_NEOGRID SET "_s + sets.join(u", "_s) + u" WHERE COD_EMP = ?"_s,
                v);
        tx.commit();
    });
}

} // namespace tarvo::integrations
