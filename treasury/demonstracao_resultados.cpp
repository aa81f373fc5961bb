/*
 * Builds the income statement from SQL sums over payable titles, exit invoices and stock closings.
 * LinhasDemonstracao supplies the expense lines, and a line's codDesp or codConta is what
 * SP_ERP_CONSTOTALDESPESA needs to total that line for a period. The footer function totals sales,
 * cost and expenses itself and derives the profits from them. Line and footer expenses share
 * despesasDoPeriodo, so both follow the same date, branch and title rules. The SQL helpers append
 * bound values to a shared params list, so text and values must be added in the same order.
 */
#include "treasury/demonstracao_resultados.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"

#include <QSqlQuery>

#include <algorithm>
#include <tuple>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// " IN (?,?)" of the codes, or nothing for every one.
QString emLista(const QString &coluna, const QList<int> &codigos, QVariantList &params)
{
    // An empty list means no restriction, so neither text nor values are added. Codes 3 and 7 on
    // T.COD_CUSTOS give " AND T.COD_CUSTOS IN (?,?)" and append 3 and 7 to params.
    if (codigos.isEmpty())
        return {};
    QStringList marcas;
    for (int c : codigos) {
        marcas << u"?"_s;
        params << c;
    }
    return u" AND %1 IN (%2)"_s.arg(coluna, marcas.join(u','));
}

// The payable instalments of the company's titles in the period, by the date asked. CROSS
// JOIN keeps SQLite on the side the date bounds (the instalments for payment and due dates,
// the titles for the issue date), then the other side by its key.
QString despesasDoPeriodo(int tipoData, const QDate &ini, const QDate &fim, int empresa,
                          int filial, QVariantList &params)
{
    // Only type 0 sums what was paid; types 1 and 2 sum the instalment amount, whether or not it
    // has been paid.
    const QString valor = tipoData == 0 ? u"P.VR_PAGO"_s : u"P.VR_PARCELA"_s;
    const QString data = tipoData == 0   ? u"P.DT_PAGTO"_s
                         : tipoData == 1 ? u"P.DT_VENCTO"_s
                                         : u"T.DT_EMISSAO"_s;
    const QString tabelas = tipoData == 2 ? u"CP_TITULOS T CROSS JOIN CP_PARCELAS P"_s
                                          : u"CP_PARCELAS P CROSS JOIN CP_TITULOS T"_s;
    // The values follow the order of the question marks: company, start, end, then the branch
    // twice, once for the 0 test and once for the comparison. The end is the following day under
    // "<", so a time on the last day still counts. Callers add their own conditions and values
    // after these.
    params << empresa << ini << fim.addDays(1) << filial << filial;
    return u"SELECT COALESCE(SUM(%1), 0) FROM %3 WHERE P.COD_EMPR = ? AND %2 >= ? AND %2 < ?"
           " AND T.COD_EMP = P.COD_EMPR AND T.COD_FORN = P.COD_FORN AND T.TITULO = P.COD_TITULO"
           " AND T.TIPO_TITULO = P.TIPO AND (? = 0 OR T.COD_DIV = ?)"_s.arg(valor, data, tabelas);
}

// Rounds once, on the finished sum, so the cents of single rows are not lost. The callers'
// COALESCE turns a period without rows into 0.
double soma(db::Database &db, const QString &sql, const QVariantList &params)
{
    return ArredondaValor(db.scalar(sql, params).toDouble(), 2);
}

} // namespace

QList<LinhaDemonstracao> LinhasDemonstracao(db::Database &db, int codEmp, int visualizacao,
                                            bool apenasComGrupo)
{
    QList<LinhaDemonstracao> linhas;
    if (visualizacao == 0) {
        QSqlQuery q = db.exec(
            u"SELECT COALESCE(C.COD_GRUPO, 0), G.NOME, C.DESCRICAO, C.COD_CONTA FROM CP_CONTASDESP C"
            " LEFT JOIN CP_GRUPO_CTADESP G ON G.COD_EMP = C.COD_EMP AND G.COD_GRUPO = C.COD_GRUPO"
            " WHERE C.COD_EMP = ?"_s +
                (apenasComGrupo ? u" AND COALESCE(C.COD_GRUPO, 0) <> 0"_s : QString()),
            {codEmp});
        while (q.next()) {
            // The name is null for an account without a group and also for a group code that has
            // no group row. The second case keeps its own code in codGrupo, so it stays a separate
            // group under the same caption.
            const QString nome = q.value(1).isNull() ? u"NÃO ESPECIFICADOS"_s
                                                     : q.value(1).toString().trimmed();
            linhas.append({QString::number(q.value(0).toInt()), nome.left(20),
                           q.value(2).toString().trimmed().left(20), q.value(3).toInt(), {}});
        }
    } else {
        QSqlQuery q = db.exec(
            u"SELECT A.COD_CONTA, A.DESCRICAO, P.COD_CONTA, P.DESCRICAO FROM TS_CONTARESULTADO A"
            " LEFT JOIN TS_CONTARESULTADO P ON P.COD_CONTA = SUBSTR(A.COD_CONTA, 1, CASE"
            " LENGTH(A.COD_CONTA) WHEN 13 THEN 8 WHEN 8 THEN 5 WHEN 5 THEN 3 ELSE 0 END)"
            " WHERE A.COD_EMP = ? AND A.FLAG_SINTANALIT = 'A' AND A.NAT_CONTAS = '04'"_s,
            {codEmp});
        while (q.next())
            linhas.append({q.value(2).toString().trimmed(),
                           q.value(3).toString().trimmed().left(20),
                           q.value(1).toString().trimmed().left(20), 0,
                           q.value(0).toString().trimmed()});
    }
    // Neither query has an ORDER BY, so the order is set here and does not depend on the
    // database's collation. The group code comes second because two groups can share a name after
    // the cut to 20 characters; without it their lines would mix and the report would break
    // repeatedly. Codes compare as text, so "10" precedes "9".
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const LinhaDemonstracao &a, const LinhaDemonstracao &b) {
                         return std::tie(a.grupo, a.codGrupo, a.conta) <
                                std::tie(b.grupo, b.codGrupo, b.conta);
                     });
    return linhas;
}

SP_ERP_CONSTOTALDESPESA_Result SP_ERP_CONSTOTALDESPESA(db::Database &db,
                                                       const SP_ERP_CONSTOTALDESPESA_Args &a)
{
    QVariantList params;
    QString sql = despesasDoPeriodo(a.PTIPO_DATA, a.DATAINI, a.DATAFIN, a.COD_EMP, a.COD_FIL,
                                    params);
    if (a.PVISUALIZ == 0) {
        // The account on the instalments too: their key leads with the creditor.
        sql += u" AND T.FLAG = 'D' AND P.COD_FORN = ?"_s;
        params << a.COD_DESP;
    } else {
        // The title stores the reduced code while the line carries the full one, hence the lookup.
        // A code that is not found yields null, which matches no title, and the total is 0.
        sql += u" AND T.CONTA_RESULTADO_RED = (SELECT R.COD_REDUZIDO FROM TS_CONTARESULTADO R"
               " WHERE R.COD_CONTA = ?)"_s;
        params << a.COD_CONTA_RESULT.trimmed();
    }
    // Must come after the view's condition, because its values are appended after that condition's
    // value.
    sql += emLista(u"T.COD_CUSTOS"_s, a.PCOD_CUSTO, params);
    return {soma(db, sql, params)};
}

namespace {

// The company's exit invoices of the period, not cancelled, of the supervisors asked.
QString vendasDoPeriodo(const SP_ERP_ConsRodapeRelDemoResult_Args &a, QVariantList &params)
{
    // These five values belong to the WHERE text below. A caller with question marks earlier in
    // its statement must put their values in params before calling.
    params << a.pEmpresa << a.pFilial << a.pFilial << a.pDataIni.startOfDay()
           << a.pDataFin.addDays(1).startOfDay();
    QString sql = u" WHERE L.COD_EMP = ? AND (? = 0 OR L.COD_DIV = ?) AND L.DT_EMISSAO >= ? AND"
                  " L.DT_EMISSAO < ? AND COALESCE(L.FLAG, '') <> 'C' AND SUBSTR(L.CFOP, 1, 1) IN"
                  " ('5', '6', '7')"_s;
    const bool visivel = a.PHAB_VIS_SUP.trimmed() == u"S"_s;
    // Without a supervisor restriction the order tables are left out, so invoices that have no
    // order count too. With one, an invoice needs at least one matching order.
    if (a.PCOD_SUPERVISOR.isEmpty() && !visivel)
        return sql;
    // EXISTS rather than a join: an invoice made from several orders still gives one row, and its
    // VR_NF is summed once. The parenthesis stays open for the visibility condition and is closed
    // at the return.
    sql += u" AND EXISTS (SELECT 1 FROM NF_PEDIDO NP JOIN PV_PEDIDO PD ON PD.COD_EMP = NP.COD_EMP"
           " AND PD.COD_PED = NP.COD_PED JOIN VD_VENDEDOR V ON V.COD_EMP = PD.COD_EMP AND"
           " V.COD_VEND = PD.COD_VEND WHERE NP.COD_EMP = L.COD_EMP AND NP.COD_DIV = L.COD_DIV AND"
           " NP.COD_LANC = L.COD_LANC"_s +
           emLista(u"V.COD_SUP_VDA"_s, a.PCOD_SUPERVISOR, params);
    // Added to the list of supervisors asked, not put in its place: the same seller's supervisor
    // must satisfy both.
    if (visivel) {
        sql += u" AND V.COD_SUP_VDA IN (SELECT S.COD_SUPVDA FROM TUSUARIOS_VISSUPER S"
               " WHERE S.COD_EMP = ? AND S.COD_USER = ?)"_s;
        params << a.pEmpresa << a.PCOD_USER;
    }
    return sql + u")"_s;
}

// Selects the same accounts as LinhasDemonstracao does for the view, including the group
// restriction, so that the footer's expenses cover the lines shown. EXISTS tests the account
// without multiplying instalments.
double totalDespesas(db::Database &db, const SP_ERP_ConsRodapeRelDemoResult_Args &a)
{
    QVariantList params;
    QString sql = despesasDoPeriodo(a.PTIPO_DATA, a.pDataIni, a.pDataFin, a.pEmpresa, a.pFilial,
                                    params);
    if (a.PTIPO_EXIBICAO == 0)
        sql += u" AND T.FLAG = 'D' AND EXISTS (SELECT 1 FROM CP_CONTASDESP C WHERE"
               " C.COD_EMP = T.COD_EMP AND C.COD_CONTA = T.COD_FORN"_s +
               (a.pContasDespComGruposVinc ? u" AND COALESCE(C.COD_GRUPO, 0) <> 0)"_s
                                           : u")"_s);
    else
        sql += u" AND EXISTS (SELECT 1 FROM TS_CONTARESULTADO R WHERE R.COD_EMP = T.COD_EMP AND"
               " R.COD_REDUZIDO = T.CONTA_RESULTADO_RED AND R.FLAG_SINTANALIT = 'A' AND"
               " R.NAT_CONTAS = '04')"_s;
    sql += emLista(u"T.COD_CUSTOS"_s, a.PCOD_CUSTO, params);
    return soma(db, sql, params);
}

double percentual(double lucro, double custo)
{
    // A zero cost gives 0 instead of a division by zero.
    return custo == 0 ? 0 : ArredondaValor(lucro / custo * 100.0, 2);
}

} // namespace

SP_ERP_ConsRodapeRelDemoResult_Result
SP_ERP_ConsRodapeRelDemoResult(db::Database &db, const SP_ERP_ConsRodapeRelDemoResult_Args &a)
{
    SP_ERP_ConsRodapeRelDemoResult_Result r;
    {
        QVariantList params;
        const QString onde = vendasDoPeriodo(a, params);
        r.ValorVendas = soma(db, u"SELECT COALESCE(SUM(L.VR_NF), 0) FROM NF_LANC L"_s + onde,
                             params);
    }
    {
        // The closing used is that of the month before the start, written as month and year: a
        // start in January looks up December of the previous year.
        const QDate anterior = a.pDataIni.addMonths(-1);
        // The average-cost flag and the month go in first, because their question marks stand in
        // the join, ahead of the WHERE that vendasDoPeriodo fills. With a flag other than 1 the
        // closing join matches nothing, and COALESCE falls back to the purchase price, then to 0.
        // The same happens for a product without a closing.
        QVariantList params{a.pCustoMedio, anterior.toString(u"MM/yyyy"_s)};
        const QString onde = vendasDoPeriodo(a, params);
        r.CustoVendas = soma(
            db,
            u"SELECT COALESCE(SUM(I.QTD * COALESCE(F.CUSTO_MEDIO, P.VR_COMPRA, 0)), 0)"
            " FROM NF_LANC L JOIN NF_LANC_ITEM I ON I.COD_EMP = L.COD_EMP AND"
            " I.COD_DIV = L.COD_DIV AND I.COD_LANC = L.COD_LANC LEFT JOIN CE_PRODUTOS P ON"
            " P.COD_EMP = I.COD_EMP AND P.COD_PROD = "_s +
                db.dialect().integerCode(u"I.PRODUTO"_s) +
                u" LEFT JOIN CE_FECHTO_ESTOQUE F ON ? = 1 AND F.COD_EMP = I.COD_EMP AND"
                " F.COD_FIL = L.COD_DIV AND F.COD_PROD = P.COD_PROD AND F.MES_ANO = ?"_s +
                onde + u" AND I.QTD > 0"_s,
            params);
    }
    r.TotalDespesas = totalDespesas(db, a);
    // The order matters, as each figure uses the one before. Sales 1000, cost 600 and expenses 150
    // give a gross profit of 400 and a net profit of 250, which are 66.67 and 41.67 per cent of
    // the cost.
    r.LucroBruto = ArredondaValor(r.ValorVendas - r.CustoVendas, 2);
    r.LucroLiquido = ArredondaValor(r.LucroBruto - r.TotalDespesas, 2);
    r.LucroBruto_Custo = percentual(r.LucroBruto, r.CustoVendas);
    r.LucroLiquido_Custo = percentual(r.LucroLiquido, r.CustoVendas);
    return r;
}

} // namespace tarvo::treasury

namespace tarvo::treasury {

// Unlike the statement above, the branch is compared directly, so 0 does not stand for every
// branch. Accounts with no instalment paid in the period give no row.
db::RowSet PRC_ERP_CONS_DRE_DESPESAS(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                     const QDate &PDATA_INI, const QDate &PDATA_FIM)
{
    QSqlQuery q = db.exec(
        u"SELECT C.COD_CONTA, C.DESCRICAO, SUM(P.VR_PAGO) FROM CP_PARCELAS P CROSS JOIN"
        " CP_TITULOS T CROSS JOIN CP_CONTASDESP C WHERE P.COD_EMPR = ? AND P.DT_PAGTO >= ? AND"
        " P.DT_PAGTO < ? AND T.COD_EMP = P.COD_EMPR AND T.COD_FORN = P.COD_FORN AND"
        " T.TITULO = P.COD_TITULO AND T.TIPO_TITULO = P.TIPO AND T.COD_DIV = ? AND T.FLAG = 'D'"
        " AND C.COD_EMP = T.COD_EMP AND C.COD_CONTA = T.COD_FORN"
        " GROUP BY C.COD_CONTA, C.DESCRICAO ORDER BY C.COD_CONTA"_s,
        {PCOD_EMP, PDATA_INI, PDATA_FIM.addDays(1), PCOD_DIV});
    QList<std::tuple<int, QString, double>> contas;
    double total = 0;
    while (q.next()) {
        // The total adds the rounded amounts, so it agrees with the sum of the rows displayed.
        const double pago = ArredondaValor(q.value(2).toDouble(), 2);
        contas.append({q.value(0).toInt(), q.value(1).toString().trimmed(), pago});
        total += pago;
    }
    total = ArredondaValor(total, 2);
    db::RowSet r;
    r.columns = {u"COD_CONTA"_s, u"DESCRICAO"_s, u"VR_PAGO"_s, u"REPRESENTATIVIDADE"_s,
                 u"TOTAL_PAGO"_s};
    // A second pass, since the shares need the finished total. Payments of 300 and 100 give shares
    // of 75 and 25, and -400 on both rows; a zero total gives shares of 0.
    for (const auto &[conta, descricao, pago] : contas)
        r.rows.append({conta, descricao, pago,
                       total == 0 ? 0.0 : ArredondaValor(pago / total * 100.0, 2), -total});
    return r;
}

} // namespace tarvo::treasury
