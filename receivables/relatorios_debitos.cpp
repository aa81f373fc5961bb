/*
 * Runs three receivables searches (largest debtors, open loads and collection routes, instalments
 * by payment date) and lays their rows out as landscape A4 reports. The search half and the print
 * half meet only in a db::RowSet, whose columns the bands look up by name, so renaming a SELECT
 * alias means changing the matching field or sum too. The grouped reports depend on the ORDER BY
 * of their search, as rows of one group must arrive together. Values no query returns, such as the
 * row counter UM and VR_DEVIDO, are added to each row at print time.
 */
#include "receivables/relatorios_debitos.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "receivables/relatorios_comum.h"

#include <QSqlQuery>

#include <map>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;
using report::Align;
using report::Band;

namespace {

// Shared by the debtors and the paid-instalments queries, which rely on its aliases P, T and C. It
// opens with a space and ends on a join, with no WHERE, so that a caller can append further joins,
// as titulosPagos does. These are inner joins: an instalment whose title or customer record is
// absent is left out of both results.
const QString kParcelaTitulo = u" FROM CR_PARCELAS P"
                               " JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND"
                               " T.COD_DIV = P.COD_DIV AND T.TITULO = P.TITULO AND"
                               " T.TIPO = P.TIPO AND T.SERIE = P.SERIE"
                               " JOIN TCLIENTES C ON C.COD_EMP = T.COD_EMP AND"
                               " C.COD_CLI = T.COD_CLI"_s;

// Midnight at the start of the day. The searches compare with "on or after the first day" and
// "before the day after the last", so a row stamped at any hour of the last day still counts.
QDateTime dia(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

} // namespace

// Selection rule of SP_ERP_CONS_CURVAABCMAIORESDEVEDORES: per customer, the instalments of
// titles issued up to the base date and not paid by then (of the branch and of the
// customer's seller unless 0): the open total, the first due date, the largest value and the
// number of those already due before the base date. Largest debtors first, then by code.
db::RowSet SP_ERP_CONS_CURVAABCMAIORESDEVEDORES(db::Database &db, int PCOD_EMP,
                                                const QDate &PDT_BASE, int PCOD_VEND,
                                                int PCOD_FIL)
{
    EstatisticasDosClientes(db);
    const int empresa = PCOD_EMP;
    // The one bound serves two tests. With a base date of 10 March it is 11 March 00:00: a title
    // issued on the 10th at 18:00 is included, and an instalment paid on the 11th still counts as
    // open, because it was unpaid at the base date.
    const QDateTime depoisBase = dia(PDT_BASE.addDays(1));
    // Overdue is tested strictly before this midnight, so an instalment due on the base date
    // itself is open but not overdue.
    const QDateTime base = dia(PDT_BASE);
    // The CASE inside MAX has no ELSE, so instalments not yet due yield null and are ignored. A
    // customer with nothing overdue would get null for the whole MAX, which COALESCE turns into 0.
    // Open instalments of 500 due later and 200 and 300 already due give a total of 1000, a
    // largest overdue of 300 and a count of 2.
    QString sql = u"SELECT T.COD_CLI, C.NOME_FANTASIA, SUM(P.VR_PAR) AS VR_TOTAL_ABERTO,"
                  " MIN(P.DT_VECTO) AS PRIMEIRO_VECTO,"
                  " COALESCE(MAX(CASE WHEN P.DT_VECTO < ? THEN P.VR_PAR END), 0)"
                  " AS MAIOR_VR_VENCIDO,"
                  " SUM(CASE WHEN P.DT_VECTO < ? THEN 1 ELSE 0 END) AS QTD_TITULOS_VENCIDOS"_s +
                  kParcelaTitulo +
                  u" WHERE P.COD_EMP = ? AND T.DATA < ? AND"
                  " (P.DT_PAGTO IS NULL OR P.DT_PAGTO >= ?)"_s;
    // Values bind by position, in the order the question marks appear in the text: the two in the
    // SELECT list come before those of the WHERE. Each optional filter below adds its text and its
    // value together to keep the two in step.
    QVariantList params{base, base, empresa, depoisBase, depoisBase};
    if (const int vendedor = PCOD_VEND) {
        sql += u" AND C.VENDEDOR = ?"_s;
        params << vendedor;
    }
    if (const int filial = PCOD_FIL) {
        sql += u" AND P.COD_DIV = ?"_s;
        params << filial;
    }
    // The 3 and the 1 are positions in the SELECT list, the open total and the customer code.
    // Inserting a column ahead of them would silently change the sort.
    sql += u" GROUP BY T.COD_CLI, C.NOME_FANTASIA ORDER BY 3 DESC, 1"_s;
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

namespace {

// One part of the open-loads routine: the loads or routes not yet settled ('3') of the
// period, with the value of the instalments they carry and what was paid of it. The users'
// columns have no record in the load tables and come back empty.
QString partesRomaneio(bool carga)
{
    // An unlisted status code is shown as it is stored.
    const QString situacao = u"CASE R.SITUACAO WHEN '0' THEN 'Aberto' WHEN '1' THEN"
                             " 'Em andamento' WHEN '2' THEN 'Fechado' ELSE R.SITUACAO END"_s;
    const QString comum = u"R.ROMID, R.DATA, "_s;
    // The nulls are cast so that both halves of the UNION ALL have the same number of columns with
    // compatible types. The report prints these columns by name, so they must exist even when
    // empty.
    const QString vazios = u", CAST(NULL AS VARCHAR(30)) AS USUARIO,"
                           " CAST(NULL AS VARCHAR(30)) AS USUA_INCALT,"
                           " CAST(NULL AS TIMESTAMP) AS DT_INCALT, "_s +
                           situacao +
                           u" AS DESC_SIT, COALESCE(S.VR_TOTAL, 0) AS VR_TOTAL,"
                           " COALESCE(S.VR_PAGO, 0) AS VR_PAGO"_s;
    // The values are summed per load in a subquery, and the outer LEFT JOIN keeps a load without
    // instalments, at 0. Items match on branch, title and series only, so all instalments of a
    // title count: a title with three instalments of 100 adds 300 to its load. The placeholders
    // are the company twice, then the start and the end of the period; a null status is treated as
    // '0' by the filter.
    if (carga)
        return u"SELECT 'Carga' AS TIPO, "_s + comum +
               u"V.MODELO AS MODELO, I.ITNDES AS ITNDES"_s + vazios +
               u" FROM LG_ROMANEIO R"
               " LEFT JOIN LG_VEICULO V ON V.COD_EMP = R.COD_EMP AND V.COD_VEI = R.COD_VEI"
               " LEFT JOIN LG_ITINERARIO I ON I.COD_EMP = R.COD_EMP AND I.ITNCOD = R.ITNCOD"
               " LEFT JOIN (SELECT L.ROMID, SUM(P.VR_PAR) AS VR_TOTAL,"
               " SUM(COALESCE(P.VR_PAGO, 0)) AS VR_PAGO FROM LG_ROMANEIO_ITENS L"
               " JOIN CR_PARCELAS P ON P.COD_EMP = L.COD_EMP AND P.COD_DIV = L.COD_FIL AND"
               " P.TITULO = L.COD_PED AND P.SERIE = L.SERIE"
               " WHERE L.COD_EMP = ? GROUP BY L.ROMID) S ON S.ROMID = R.ROMID"
               " WHERE R.COD_EMP = ? AND COALESCE(R.SITUACAO, '0') <> '3' AND"
               " R.DATA >= ? AND R.DATA < ?"_s;
    // Same column order and same four placeholders as the load half, but here an item also matches
    // on document type and instalment, so a route listing only instalment 2 of a title adds just
    // that one. The aliases are repeated because this SELECT can run alone and must then name the
    // columns itself.
    return u"SELECT 'Cobrança' AS TIPO, "_s + comum +
           u"VD.NOME AS MODELO, CAST(NULL AS VARCHAR(50)) AS ITNDES"_s + vazios +
           u" FROM CR_ROMANEIO R"
           " LEFT JOIN VD_VENDEDOR VD ON VD.COD_EMP = R.COD_EMP AND VD.COD_VEND = R.COD_VEND"
           " LEFT JOIN (SELECT L.ROMID, SUM(P.VR_PAR) AS VR_TOTAL,"
           " SUM(COALESCE(P.VR_PAGO, 0)) AS VR_PAGO FROM CR_ROMANEIO_ITENS L"
           " JOIN CR_PARCELAS P ON P.COD_EMP = L.COD_EMP AND P.COD_DIV = L.COD_FIL AND"
           " P.TITULO = L.COD_PED AND P.TIPO = L.TIPO_DOCTO AND P.SERIE = L.SERIE AND"
           " P.PARCELA = L.PARCELA WHERE L.COD_EMP = ? GROUP BY L.ROMID) S ON S.ROMID = R.ROMID"
           " WHERE R.COD_EMP = ? AND COALESCE(R.SITUACAO, '0') <> '3' AND"
           " R.DATA >= ? AND R.DATA < ?"_s;
}

} // namespace

// Selection rule of SP_ERP_CONS_ROM_EM_ABERTO: PTIPO 1 the delivery loads, 2 the collection
// routes, 0 both (loads first), by number.
db::RowSet SP_ERP_CONS_ROM_EM_ABERTO(db::Database &db, int PCOD_EMP, const QDate &PDT_INI,
                                     const QDate &PDT_FIM, int PTIPO)
{
    const int empresa = PCOD_EMP;
    const QDateTime ini = dia(PDT_INI);
    // Exclusive end: the midnight after the last day, so loads dated at any time on that day are
    // included.
    const QDateTime fim = dia(PDT_FIM.addDays(1));
    const int tipo = PTIPO;
    QStringList partes;
    QVariantList params;
    // With tipo 1 the comparison (tipo == 1) is true and matches only the load pass; with 2 it is
    // false and matches only the route pass; 0 takes both. At least one part is therefore always
    // chosen, and the joined SQL is never empty.
    for (const bool carga : {true, false}) {
        if (tipo == 0 || (tipo == 1) == carga) {
            partes << partesRomaneio(carga);
            // Four values for the four placeholders of the part just added, in the same pass, so
            // the values stay aligned when both parts are joined.
            params << empresa << empresa << ini << fim;
        }
    }
    // The ordering applies to the whole union, by position: TIPO, then ROMID. It keeps the rows of
    // one kind together, which the grouping in ImprimeRomEmAberto needs.
    QSqlQuery q =
        db.exec(partes.join(u" UNION ALL "_s) + u" ORDER BY 1, 2"_s, params);
    return db::RowSet::fromQuery(q);
}

namespace {

// Selection rule of PRC_ERP_CONSTITPAGTO_ANALITICO: the company's instalments paid in the
// period (DT_PAGTO), of the branch and document type unless 0, of customers whose seller is in
// the list unless it holds the all-item, with boleto (1) or without (2) or both (0), and only
// the supervisors' sellers' customers for a user with HABVISSUPER "S"; by payment date, title
// and instalment, the payment date without its time.
db::RowSet titulosPagos(db::Database &db, const PRC_ERP_CONSTITPAGTO_ANALITICO_Args &args)
{
    EstatisticasDosClientes(db);
    const int empresa = args.PCOD_EMP;
    const db::ListParameter vendedores =
        db::parseListParameter(args.PVENDEDOR, db::ListKind::Integers);
    // The boleto is a LEFT JOIN, so instalments without one stay in the result with a null
    // SEUNUMERO. SN_BOLID is derived from the instalment's own BOLID and says "S" even where no
    // boleto record matches.
    QString sql = u"SELECT P.DT_PAGTO, T.OPERACAO, P.COD_DIV, P.TITULO, P.TIPO, P.PARCELA,"
                  " P.SERIE, T.DATA, P.DT_VECTO, P.VR_PAR, P.VR_PAGO, P.JUROS, P.DESCONTO,"
                  " C.NOME_FANTASIA, CASE WHEN P.BOLID IS NULL THEN 'N' ELSE 'S' END AS SN_BOLID,"
                  " P.BOLID, B.SEUNUMERO, P.VR_ABATIMENTO"_s +
                  kParcelaTitulo +
                  u" LEFT JOIN CB_BOLETOCOBRANCA B ON B.COD_EMP = P.COD_EMP AND"
                  " B.NOSSONUMERO = P.BOLID"
                  " WHERE P.COD_EMP = ? AND P.DT_PAGTO >= ? AND P.DT_PAGTO < ?"_s;
    QVariantList params{empresa, dia(args.PDATA_INI), dia(args.PDATA_FIM.addDays(1))};
    if (const int filial = args.PCOD_DIV) {
        sql += u" AND P.COD_DIV = ?"_s;
        params << filial;
    }
    // An empty list means no seller filter, the same as a list holding the all-item. The list's
    // SQL and its values must be appended together, before those of the filters that follow.
    if (!vendedores.isEmpty() && !vendedores.holdsAll()) {
        sql += u" AND C.VENDEDOR IN "_s + vendedores.sql;
        params += vendedores.values;
    }
    // The type is text, so "no filter" is recognised as blank or made up only of zeros, whatever
    // the length: "0" and "00" select every type, while "01" filters on "01".
    const QString tipo = args.PTIPODOCTO.trimmed();
    if (!tipo.isEmpty() && tipo != QString(tipo.size(), u'0')) {
        sql += u" AND P.TIPO = ?"_s;
        params << tipo;
    }
    // Values other than 1 and 2 add no condition, so instalments with and without a boleto both
    // come through.
    const int bol = args.PBOL;
    if (bol == 1)
        sql += u" AND P.BOLID IS NOT NULL"_s;
    else if (bol == 2)
        sql += u" AND P.BOLID IS NULL"_s;
    // The visibility condition is built against the customer's seller column and brings its own
    // values, which go last because its text does.
    const CondicaoSql visivel = CondicaoVisibilidadeSupervisor(
        u"C.VENDEDOR"_s, empresa, args.PCOD_USER,
        args.PHAB_VIS_SUP);
    sql += visivel.sql;
    params += visivel.values;
    sql += u" ORDER BY P.DT_PAGTO, P.TITULO, P.PARCELA"_s;
    QSqlQuery q = db.exec(sql, params);
    db::RowSet rows = db::RowSet::fromQuery(q);
    // The time of day is dropped after the query. Both the per-date totals and the report's
    // DT_PAGTO group compare this value, so payments at 09:10 and 14:30 would otherwise fall under
    // separate headings.
    const qsizetype pagto = rows.columnIndex(u"DT_PAGTO"_s);
    for (QVariantList &row : rows.rows)
        row[pagto] = row.at(pagto).toDate();
    return rows;
}

} // namespace

// One row per instalment, the detail that PRC_ERP_CONSTITPAGTO_SINTETICO adds up; both share one
// selection, so their totals cover the same instalments.
db::RowSet PRC_ERP_CONSTITPAGTO_ANALITICO(db::Database &db,
                                          const PRC_ERP_CONSTITPAGTO_ANALITICO_Args &args)
{
    return titulosPagos(db, args);
}

// PRC_ERP_CONSTITPAGTO_SINTETICO: the same instalments, summed per payment date.
db::RowSet PRC_ERP_CONSTITPAGTO_SINTETICO(db::Database &db,
                                          const PRC_ERP_CONSTITPAGTO_SINTETICO_Args &args)
{
    // The arguments are handed to a function declared for the analytic type, so the two argument
    // types must stay compatible.
    const db::RowSet itens = titulosPagos(db, args);
    // This order fixes both the slots of each running total and the output columns after DT_PAGTO.
    // The names match the detail query, so the report can use the same field names for either
    // form.
    const QStringList somas{u"VR_PAR"_s, u"VR_PAGO"_s, u"JUROS"_s, u"DESCONTO"_s,
                            u"VR_ABATIMENTO"_s};
    // The map keeps its keys sorted, so the output comes out in ascending payment date without a
    // further sort.
    std::map<QDate, QList<double>> porData;
    for (qsizetype i = 0; i < itens.size(); ++i) {
        QList<double> &s = porData[itens.value(i, u"DT_PAGTO"_s).toDate()];
        // The first row of a date finds an empty list, which grows to five zeros here; for later
        // rows of that date the size is already right and the sums are kept. A null amount
        // converts to 0.
        s.resize(somas.size());
        for (qsizetype c = 0; c < somas.size(); ++c)
            s[c] += itens.value(i, somas.at(c)).toDouble();
    }
    db::RowSet out;
    out.columns = QStringList{u"DT_PAGTO"_s} + somas;
    for (const auto &[data, s] : porData) {
        QVariantList row{data};
        // Rounding happens once, on the finished sum, and clears the residue of binary addition:
        // 0.1 + 0.2 becomes 0.30 rather than 0.30000000000000004.
        for (const double v : s)
            row << ArredondaValor(v, 2);
        out.rows << row;
    }
    return out;
}

namespace {

// Width given to the standard header and right end of the full-width rules. The widest layout, the
// analytic payment report, ends exactly here: its last column starts at 246 and is 31 wide.
constexpr double kLandscape = 277.0;
const QString kMoney = u"#,0.00;-#,0.00"_s;

// Draws the common heading and returns the vertical position where the caller's own header lines
// begin. Callers keep advancing that y and set the band height from it at the end.
double cabecalhoPadrao(Band &ph, const QString &empresa, const QString &titulo,
                       const QDateTime &emissao)
{
    return report::putStandardHeader(ph, kLandscape, {empresa, titulo, QString(), emissao});
}

} // namespace

// Expects the columns and the order of SP_ERP_CONS_CURVAABCMAIORESDEVEDORES; nothing is sorted
// here. The header titles and the detail fields repeat the same x positions by hand, so a column
// has to be moved in both places.
report::Document ImprimeCurvaABCDevedores(const db::RowSet &rows, const CabecalhoCurvaABC &cab)
{
    const auto f = report::fixedFont(8);
    const auto b = report::fixedFont(8, true);
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    Band &ph = r.pageHeader();
    double y = cabecalhoPadrao(ph, cab.empresa, u"Curva ABC dos Devedores"_s, cab.emissao);
    ph.text(0, y, u"Filial   :"_s, b).text(22, y, cab.filial, f);
    ph.text(120, y, u"Data Base:"_s, b).text(142, y, cab.dataBase, f);
    y += 4;
    ph.text(0, y, u"Vendedor :"_s, b).text(22, y, cab.vendedor, f);
    y += 5;
    ph.text(0, y, u"Cliente"_s, b)
        .text(100, y, u"Vr.Tot.Aberto"_s, b, Align::Right, 30)
        .text(140, y, u"Primeiro Vencto."_s, b)
        .text(175, y, u"Maior Vr.Vencido"_s, b, Align::Right, 32)
        .text(215, y, u"Qtde.Tit.Vencidos"_s, b, Align::Right, 34);
    y += 4;
    ph.line(0, y, kLandscape, y).height(y + 1);
    r.detail()
        .height(4)
        .field(0, 0, 14, u"COD_CLI"_s, {}, Align::Right, f)
        .field(16, 0, 80, u"NOME_FANTASIA"_s, {}, Align::Left, f)
        .field(100, 0, 30, u"VR_TOTAL_ABERTO"_s, kMoney, Align::Right, f)
        .field(140, 0, 30, u"PRIMEIRO_VECTO"_s, u"dd/MM/yy"_s, Align::Left, f)
        .field(175, 0, 32, u"MAIOR_VR_VENCIDO"_s, kMoney, Align::Right, f)
        .field(215, 0, 34, u"QTD_TITULOS_VENCIDOS"_s, {}, Align::Right, f);
    // The record count is a sum over UM, which the callback below sets to 1 on each row: 37 rows
    // add up to 37.
    r.summary()
        .height(8)
        .line(0, 1, kLandscape, 1)
        .text(0, 2.5, u"Total de Registros :"_s, b)
        .sum(44, 2.5, 16, u"UM"_s, u"0"_s, b, report::TextSource::ReportSum);
    return RodaRelatorio(r, rows, [](report::Row &row) { row.insert(u"UM"_s, 1); });
}

// Each load or route takes two printed lines, and the header mirrors them with two lines of
// titles. VR_DEVIDO, printed and totalled here, comes from the callback at the end rather than
// from the search.
report::Document ImprimeRomEmAberto(const db::RowSet &rows, const CabecalhoRomEmAberto &cab)
{
    const auto f = report::fixedFont(8);
    const auto b = report::fixedFont(8, true);
    const QString money = u"#,##0.00"_s;
    // The MODELO column holds the vehicle's model for a load and the seller's name for a
    // collection route, so its title follows the kind of report requested.
    const QString coluna = cab.tipo == TipoRomaneio::Carga      ? u"Veículo"_s
                           : cab.tipo == TipoRomaneio::Cobranca ? u"Vendedor"_s
                                                                : u"Veic.(Carga) / Vend.(Cob)"_s;
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    Band &ph = r.pageHeader();
    double y = cabecalhoPadrao(ph, cab.empresa, u"Romaneios em Aberto"_s, cab.emissao);
    ph.text(0, y, u"Período de:"_s, b).text(24, y, cab.periodoIni + u" à "_s + cab.periodoFim, f);
    y += 5;
    ph.text(0, y, u"Cód. Rom."_s, b).text(22, y, u"Data"_s, b).text(44, y, u"Usuário Inclusão"_s, b);
    // Collection routes have no itinerary, so its title is left out when only they are listed.
    // When both kinds are listed, a note under the title says that it concerns the loads.
    if (cab.tipo != TipoRomaneio::Cobranca)
        ph.text(90, y, u"Itinerário"_s, b);
    if (cab.tipo == TipoRomaneio::Ambos)
        ph.text(90, y + 3.5, u"(Rom. Carga)"_s, f);
    ph.text(160, y, coluna, b);
    y += 7;
    ph.text(0, y, u"Situação"_s, b)
        .text(44, y, u"Usuário Alteração"_s, b)
        .text(90, y, u"Dt / Hr de Alteração"_s, b)
        .text(150, y, u"Vr.Devido"_s, b, Align::Right, 30)
        .text(185, y, u"Vr.Pago"_s, b, Align::Right, 30)
        .text(220, y, u"Vr.Total"_s, b, Align::Right, 30);
    y += 4;
    ph.line(0, y, kLandscape, y).height(y + 1);
    // A new group starts when TIPO changes, so the rows must arrive sorted by it, as the search
    // delivers them.
    r.setGroup(u"TIPO"_s);
    r.groupHeader().height(6).text(0, 1, u"Romaneio de:"_s, b).field(26, 1, 60, u"TIPO"_s, {},
                                                                       Align::Left, b);
    r.detail()
        .height(9)
        .field(0, 0, 20, u"ROMID"_s, {}, Align::Right, f)
        .field(22, 0, 20, u"DATA"_s, u"dd/MM/yy"_s, Align::Left, f)
        .field(44, 0, 44, u"USUARIO"_s, {}, Align::Left, f)
        .field(90, 0, 68, u"ITNDES"_s, {}, Align::Left, f)
        .field(160, 0, 100, u"MODELO"_s, {}, Align::Left, f)
        .field(0, 4.5, 42, u"DESC_SIT"_s, {}, Align::Left, f)
        .field(44, 4.5, 44, u"USUA_INCALT"_s, {}, Align::Left, f)
        .field(90, 4.5, 50, u"DT_INCALT"_s, u"dd/MM/yyyy hh:mm:ss"_s, Align::Left, f)
        .field(150, 4.5, 30, u"VR_DEVIDO"_s, money, Align::Right, f)
        .field(185, 4.5, 30, u"VR_PAGO"_s, money, Align::Right, f)
        .field(220, 4.5, 30, u"VR_TOTAL"_s, money, Align::Right, f);
    // Draws the same block of totals for a group and for the whole report; the source passed in
    // decides whether the sums cover the group or all rows. It captures the fonts and the mask by
    // reference and is used only within this function.
    const auto totais = [&](Band &band, const QString &countLabel,
                            report::TextSource source) -> Band & {
        return band.height(10)
            .line(0, 0.5, kLandscape, 0.5)
            .text(0, 1.5, countLabel, b)
            .sum(26, 1.5, 16, u"UM"_s, u"0"_s, b, source)
            .text(60, 1.5, u"Valor Total:"_s, b)
            .sum(90, 1.5, 30, u"VR_TOTAL"_s, money, b, source)
            .text(130, 1.5, u"Total Pago:"_s, b)
            .sum(155, 1.5, 30, u"VR_PAGO"_s, money, b, source)
            .text(130, 5.5, u"Total Devido:"_s, b)
            .sum(155, 5.5, 30, u"VR_DEVIDO"_s, money, b, source);
    };
    totais(r.groupFooter(), u"Total:"_s, report::TextSource::Sum);
    // Only both kinds together print a grand total.
    if (cab.tipo == TipoRomaneio::Ambos)
        totais(r.summary(), u"Total Geral:"_s, report::TextSource::ReportSum);
    // The due of a group is its total less its paid, rounded, so the grand due is the sum of
    // the groups' dues.
    return RodaRelatorio(r, rows, [](report::Row &row) {
        row.insert(u"UM"_s, 1);
        // Worked out per row and stored under the name the detail and the totals look up. A load
        // of 1000.00 with 350.25 paid gives 649.75 due.
        row.insert(u"VR_DEVIDO"_s, ArredondaValor(row.value(u"VR_TOTAL"_s).toDouble() -
                                                      row.value(u"VR_PAGO"_s).toDouble(),
                                                  2));
    });
}

// One function prints both forms, and cab.sintetico must agree with the rows passed in: the summed
// rows lack the title and customer columns of the analytic layout. The summed form is a flat list
// by date; the analytic one is grouped by payment date, with subtotals.
report::Document ImprimeTitPorPagto(const db::RowSet &rows, const CabecalhoTitPorPagto &cab)
{
    const auto f = report::fixedFont(7.5);
    const auto b = report::fixedFont(7.5, true);
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    Band &ph = r.pageHeader();
    double y = cabecalhoPadrao(ph, cab.empresa,
                               cab.sintetico ? u"Títulos por Pagamento - Sintético"_s
                                             : u"Títulos por Pagamento - Analítico"_s,
                               cab.emissao);
    ph.text(0, y, u"Filial  :"_s, b).text(20, y, cab.filial, f);
    ph.text(140, y, u"Período:"_s, b).text(158, y, cab.periodoIni + u" à "_s + cab.periodoFim, f);
    y += 4;
    ph.text(0, y, u"Vendedor:"_s, b).text(20, y, cab.vendedor, f, Align::Left, 115);
    ph.text(140, y, u"Tipo Docto:"_s, b).text(162, y, cab.tipoDocto, f);
    y += 5;
    struct Col {
        // Titles contain accented letters and are read as UTF-8, while the field names below are
        // plain ASCII and are read as Latin-1.
        const char *titulo;
        const char *campo;
        double x;
        double w;
        QString mask;
        Align align;
    };
    // This table drives both the column titles and the detail fields, so those two cannot drift
    // apart. The totals further down keep their own copy of the x positions.
    const QList<Col> cols =
        cab.sintetico
            ? QList<Col>{{"Dt.Pagto", "DT_PAGTO", 0, 22, u"dd/MM/yy"_s, Align::Left},
                         {"Valor", "VR_PAR", 30, 30, kMoney, Align::Right},
                         {"Vr.Pago", "VR_PAGO", 65, 30, kMoney, Align::Right},
                         {"Juros", "JUROS", 100, 30, kMoney, Align::Right},
                         {"Desconto", "DESCONTO", 135, 30, kMoney, Align::Right},
                         {"Vr.Abatimento", "VR_ABATIMENTO", 170, 30, kMoney, Align::Right}}
            : QList<Col>{{"Op", "OPERACAO", 0, 5, {}, Align::Left},
                         {"F", "COD_DIV", 6, 6, {}, Align::Right},
                         {"Título", "TITULO", 13, 17, {}, Align::Right},
                         {"Tp", "TIPO", 31, 8, {}, Align::Left},
                         {"S", "SERIE", 40, 6, {}, Align::Left},
                         {"P", "PARCELA", 47, 6, {}, Align::Right},
                         {"Data", "DATA", 55, 15, u"dd/MM/yy"_s, Align::Left},
                         {"Vencto", "DT_VECTO", 71, 15, u"dd/MM/yy"_s, Align::Left},
                         {"Valor", "VR_PAR", 87, 21, kMoney, Align::Right},
                         {"Vr.Pago", "VR_PAGO", 109, 21, kMoney, Align::Right},
                         {"Juros", "JUROS", 131, 17, kMoney, Align::Right},
                         {"Desc.", "DESCONTO", 149, 17, kMoney, Align::Right},
                         {"Vr.Abt.", "VR_ABATIMENTO", 167, 17, kMoney, Align::Right},
                         {"Cliente", "NOME_FANTASIA", 186, 52, {}, Align::Left},
                         {"BO", "SN_BOLID", 239, 6, {}, Align::Center},
                         {"Num.", "SEUNUMERO", 246, 31, {}, Align::Left}};
    // The summed form has its titles in the page header. The analytic form repeats them in each
    // date's group header, at 5.0, between the date at 0.5 and the rule at 9.
    Band &titulos = cab.sintetico ? ph : r.groupHeader();
    const double ty = cab.sintetico ? y : 5.0;
    for (const Col &c : cols)
        titulos.text(c.x, ty, QString::fromUtf8(c.titulo), b, c.align, c.w);
    if (cab.sintetico) {
        y += 4;
        ph.line(0, y, kLandscape, y).height(y + 1);
    } else {
        ph.line(0, y, kLandscape, y).height(y + 1);
        // The grouping relies on titulosPagos having sorted the rows by payment date and removed
        // the time.
        r.setGroup(u"DT_PAGTO"_s);
        r.groupHeader()
            .height(9.5)
            .text(0, 0.5, u"Data Pagto:"_s, b)
            .field(22, 0.5, 20, u"DT_PAGTO"_s, u"dd/MM/yy"_s, Align::Left, b)
            .line(0, 9, kLandscape, 9, 0.1);
    }
    Band &d = r.detail();
    d.height(3.8);
    for (const Col &c : cols)
        d.field(c.x, 0, c.w, QLatin1String(c.campo), c.mask, c.align, f);
    // The positions repeat those of the amount columns in cols. Moving an amount column means
    // changing it here as well, or its totals no longer stand under it.
    const QList<std::pair<const char *, double>> somas =
        cab.sintetico ? QList<std::pair<const char *, double>>{{"VR_PAR", 30},
                                                              {"VR_PAGO", 65},
                                                              {"JUROS", 100},
                                                              {"DESCONTO", 135},
                                                              {"VR_ABATIMENTO", 170}}
                      : QList<std::pair<const char *, double>>{{"VR_PAR", 87},
                                                              {"VR_PAGO", 109},
                                                              {"JUROS", 131},
                                                              {"DESCONTO", 149},
                                                              {"VR_ABATIMENTO", 167}};
    const double w = cab.sintetico ? 30 : 17;
    if (!cab.sintetico) {
        Band &gf = r.groupFooter();
        gf.height(5).line(87, 0.5, 185, 0.5, 0.1);
        // In the analytic layout the two columns left of 110, VR_PAR at 87 and VR_PAGO at 109, are
        // 21 wide and the others 17. The right-hand edges of the sums then match the detail: 109 +
        // 21 = 130, 131 + 17 = 148.
        for (const auto &[campo, x] : somas)
            gf.sum(x, 1, x < 110 ? 21 : w, QLatin1String(campo), kMoney, b);
    }
    Band &s = r.summary();
    // The analytic summary stacks six lines of 3.8 starting at 2.5, which ends at 25.3 and so fits
    // in 26. Adding a line there requires a taller band.
    s.height(cab.sintetico ? 7 : 26).line(0, 1, kLandscape, 1);
    if (cab.sintetico) {
        s.text(0, 2.5, u"Total Geral:"_s, b);
        for (const auto &[campo, x] : somas)
            s.sum(x, 2.5, w, QLatin1String(campo), kMoney, b, report::TextSource::ReportSum);
    } else {
        const QList<std::pair<QString, QString>> linhas{
            {u"Total de Registros:"_s, u"UM"_s},   {u"Valor Total:"_s, u"VR_PAR"_s},
            {u"Total Pago:"_s, u"VR_PAGO"_s},      {u"Total de Juros:"_s, u"JUROS"_s},
            {u"Total de Desconto:"_s, u"DESCONTO"_s},
            {u"Total de Abatimento:"_s, u"VR_ABATIMENTO"_s}};
        double ly = 2.5;
        for (const auto &[rotulo, campo] : linhas) {
            // UM is a count and prints without decimals; the other sums are amounts and use the
            // money mask.
            s.text(0, ly, rotulo, b)
                .sum(40, ly, 30, campo, campo == u"UM"_s ? u"0"_s : kMoney, b,
                     report::TextSource::ReportSum);
            ly += 3.8;
        }
    }
    return RodaRelatorio(r, rows, [](report::Row &row) { row.insert(u"UM"_s, 1); });
}

} // namespace tarvo::receivables
