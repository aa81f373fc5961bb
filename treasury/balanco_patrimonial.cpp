#include "treasury/balanco_patrimonial.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "treasury/dre_classes.h"

#include <QSqlQuery>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

void linha(db::RowSet &r, const QString &tipo, int ordem, int codigo, const QString &descricao,
           double valor)
{
    r.rows.append({tipo, ordem, codigo, descricao, ArredondaValor(valor, 2), 0.0});
}

double soma(db::Database &db, const QString &sql, const QVariantList &valores)
{
    QSqlQuery q = db.exec(sql, valores);
    return q.next() ? q.value(0).toDouble() : 0;
}

// The instalments unpaid at the end: the unpaid ones and those paid after it, each read by the
// company's payment-date index rather than over the company's whole history of instalments.
// %1 the instalment's value, %2 its tables up to the company's condition, %3 the payment date,
// %4 the branch's and issue's conditions; bound: company, branch, the day after the end, then
// company, that day, branch, that day.
const QString kAbertas = u"SELECT %1 AS V FROM %2 AND %3 IS NULL AND %4 UNION ALL"
                         " SELECT %1 AS V FROM %2 AND %3 >= ? AND %4"_s;

struct Parcelas {
    const char16_t *valor, *tabelas, *pagamento, *emissao;
};
// The branch is no key of the search (+ 0), so that the instalments are found by their
// payment date and each title by its whole key, not the branch's rows of either primary key.
const Parcelas kReceber{u"P.VR_PAR",
                        u"CR_PARCELAS P JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND T.COD_DIV ="
                        " P.COD_DIV AND T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE ="
                        " P.SERIE WHERE P.COD_EMP = ?",
                        u"P.DT_PAGTO", u"P.COD_DIV + 0 = ? AND T.DATA < ?"};
const Parcelas kPagar{u"P.VR_PARCELA",
                      u"CP_PARCELAS P JOIN CP_TITULOS T ON T.COD_EMP = P.COD_EMPR AND T.COD_FORN"
                      " = P.COD_FORN AND T.TITULO = P.COD_TITULO AND T.TIPO_TITULO = P.TIPO WHERE"
                      " P.COD_EMPR = ?",
                      u"P.DT_PAGTO", u"T.COD_DIV = ? AND T.DT_EMISSAO < ?"};

QString abertas(const Parcelas &p)
{
    return kAbertas.arg(QString::fromUtf16(p.valor), QString::fromUtf16(p.tabelas),
                        QString::fromUtf16(p.pagamento), QString::fromUtf16(p.emissao));
}

} // namespace

db::RowSet PRC_ERP_BALANCO_PATRIMONIAL(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                       const QDate &PDATA_INI, const QDate &PDATA_FIM)
{
    db::RowSet r;
    r.columns = {u"TIPO"_s, u"ORDEM"_s, u"CODIGO"_s, u"DESCRICAO"_s, u"VALOR"_s, u"LUCRO"_s};
    // Timestamps for the cash and the receivables, dates for the payables.
    const QDate diaSeguinte = PDATA_FIM.addDays(1);
    const QDateTime depois = diaSeguinte.startOfDay();
    QSqlQuery caixa = db.exec(
        u"SELECT M.COD_PORT, MAX(P.DESCRICAO), SUM(CASE WHEN M.DEB_CRED = 'D' THEN -M.VR_MOVIM"
        " ELSE M.VR_MOVIM END) FROM CX_MOVIMENTO M LEFT JOIN CX_PORTADOR P ON P.COD_EMP ="
        " M.COD_EMP AND P.COD_FIL = M.COD_FIL AND P.COD_PORT = M.COD_PORT WHERE M.COD_EMP = ?"
        " AND M.COD_FIL = ? AND M.DATA < ? GROUP BY M.COD_PORT ORDER BY M.COD_PORT"_s,
        {PCOD_EMP, PCOD_DIV, depois});
    while (caixa.next())
        linha(r, u"ATIVO"_s, 1, caixa.value(0).toInt(), caixa.value(1).toString().trimmed(),
              caixa.value(2).toDouble());
    linha(r, u"ATIVO"_s, 2, 0, u"CONTAS A RECEBER"_s,
          soma(db, u"SELECT COALESCE(SUM(X.V), 0) FROM ("_s + abertas(kReceber) + u") X"_s,
               {PCOD_EMP, PCOD_DIV, depois, PCOD_EMP, depois, PCOD_DIV, depois}));
    const db::RowSet estoque = PRC_ERP_CONS_DRE_PRODUTOS(db, {.PCOD_EMP = PCOD_EMP,
                                                              .PCOD_DIV = PCOD_DIV,
                                                              .PDATA_INI = PDATA_INI,
                                                              .PDATA_FIM = PDATA_FIM,
                                                              .PTIPO = 1,
                                                              .PTIPO_DATA_SAIDA = 1});
    linha(r, u"ATIVO"_s, 3, 0, u"ESTOQUE"_s, estoque.value(0, u"ESTOQUE_FINAL_VALOR"_s).toDouble());
    linha(r, u"PASSIVO"_s, 1, 0, u"CONTAS A PAGAR"_s,
          soma(db, u"SELECT COALESCE(SUM(X.V), 0) FROM ("_s + abertas(kPagar) + u") X"_s,
               {PCOD_EMP, PCOD_DIV, diaSeguinte, PCOD_EMP, diaSeguinte, PCOD_DIV, diaSeguinte}));
    double lucro = 0;
    for (const QVariantList &l : std::as_const(r.rows))
        lucro += l[0].toString() == u"ATIVO"_s ? l[4].toDouble() : -l[4].toDouble();
    lucro = ArredondaValor(lucro, 2);
    for (QVariantList &l : r.rows)
        l[5] = lucro;
    return r;
}

} // namespace tarvo::treasury
