/*
 * Runs four label reports: remaining shelf life, labels shipped to customers, labels checked
 * against their receipt items, and storage-unit labels. Each one gathers its optional conditions
 * and their values in a Filtros, puts them after a fixed SELECT and turns the result into a RowSet
 * with clean dates. Since placeholders are positional, the company goes in first, as its mark
 * comes first in each WHERE, and conditions and values then grow side by side. The shelf-life
 * report also computes columns, and the receipt check makes a second pass in memory to keep only
 * the items that differ.
 */
#include "barcode/recebimento/relatorios_etiquetas.h"

#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/server_clock.h"

#include <QSqlQuery>

#include <cmath>
#include <map>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

// The filters of a selection: each condition only when its filter is given, its value bound.
struct Filtros {
    // Starts with " AND " at each condition, so it can only follow a WHERE that already has one.
    QString sql;
    QVariantList valores;
    // Adds exactly one value per condition, so the text passed must hold exactly one placeholder;
    // a second one would shift all the values after it.
    void se(bool dado, const QString &condicao, const QVariant &valor)
    {
        if (!dado)
            return;
        sql += u" AND "_s + condicao;
        valores << valor;
    }
    // Applied without a test, so every report is bounded by a period. The end is exclusive at the
    // midnight after the last day: 1 to 31 March becomes >= 1 March 00:00 and < 1 April 00:00,
    // which keeps a label made on the 31st at 18:30. The same day given twice covers that whole
    // day.
    void periodo(const QString &coluna, const QDate &ini, const QDate &fim)
    {
        sql += u" AND "_s + coluna + u" >= ? AND "_s + coluna + u" < ?"_s;
        valores << QDateTime(ini, QTime(0, 0)) << QDateTime(fim.addDays(1), QTime(0, 0));
    }
};

// Labels with a blank or null type count as unit labels, and a null state counts as 'A', so
// neither drops out of the reports. The text relies on the label table having the alias E.
const QString kUfNaoCancelada = u"COALESCE(NULLIF(TRIM(E.TIPO_ETIQUETA), ''), 'UF') = 'UF'"
                                " AND COALESCE(E.SITUACAO, 'A') <> 'C'"_s;

qint64 milesimos(double v)
{
    return std::llround(v * 1000.0);
}

} // namespace

db::RowSet PRC_ERP_CODEBAR_REL_ETIQUETA_DT_VAL(db::Database &db, const PRC_ERP_CODEBAR_REL_ETIQUETA_DT_VAL_Args &a)
{
    Filtros f;
    // The company's mark is the first in the statement, so its value has to be in the list before
    // any filter adds its own.
    f.valores << a.PCOD_EMP;
    f.periodo(u"E.DT_HR_CAD"_s, a.PDT_INI, a.PDT_FIM);
    f.se(a.PCOD_DIV != 0, u"E.COD_DIV = ?"_s, a.PCOD_DIV);
    f.se(!a.PCOD_LOTE.trimmed().isEmpty(), u"E.COD_LOTE = ?"_s, a.PCOD_LOTE.trimmed());
    f.se(a.PCOD_PROD != 0, u"E.COD_PROD = ?"_s, a.PCOD_PROD);
    // The supplier is the lot's own and, failing that, the one of the received item. The SELECT
    // and the join to TFORNECEDOR use the same expression; all three must agree, or the filter
    // would choose by a supplier other than the one shown.
    f.se(a.PCOD_FORN != 0, u"COALESCE(L.COD_FORN_LOTE, RI.COD_FORN) = ?"_s, a.PCOD_FORN);
    // Chosen among fixed texts, never built from input. Any value other than 0 and 1 sorts by
    // expiry date first. FORNECEDOR and PRODUTO are aliases of the SELECT below.
    const QString ordem = a.PORDEM == 0   ? u"FORNECEDOR, PRODUTO, E.DT_VALIDADE, E.COD_LOTE, E.SEQ"_s
                          : a.PORDEM == 1 ? u"PRODUTO, E.DT_VALIDADE, E.COD_LOTE, E.SEQ"_s
                                          : u"E.DT_VALIDADE, PRODUTO, E.COD_LOTE, E.SEQ"_s;
    // All the joins are LEFT, so a label without lot, receipt item, supplier or product still
    // appears with those columns blank. Columns are read by position further down, so a change in
    // the SELECT list has to be carried to the q.value numbers.
    QSqlQuery q = db.exec(
        u"SELECT COALESCE(L.COD_FORN_LOTE, RI.COD_FORN) AS COD_FORN, F.RAZAO_SOCIAL AS FORNECEDOR, E.COD_PROD,"
        " P.DESCRICAO AS PRODUTO, E.COD_LOTE, E.DT_HR_CAD, E.DT_VALIDADE, E.SEQ, E.UNID, E.QTD, E.PESO, E.DT_FABRIC"
        " FROM LG_CODEBAR_ETIQUETA E"
        " LEFT JOIN LG_CODEBAR_LOTE L ON (L.COD_EMP = E.COD_EMP AND L.COD_DIV = E.COD_DIV AND L.COD_LOTE = E.COD_LOTE)"
        " LEFT JOIN LG_CODEBAR_RECEB_ITEM RI ON (RI.COD_EMP = E.COD_EMP AND RI.COD_DIV = E.COD_DIV"
        " AND RI.COD_LOTE = E.COD_LOTE AND RI.ITEM = E.ITEM)"
        " LEFT JOIN TFORNECEDOR F ON (F.COD_EMP = E.COD_EMP AND F.COD_FORN = COALESCE(L.COD_FORN_LOTE, RI.COD_FORN))"
        " LEFT JOIN CE_PRODUTOS P ON (P.COD_EMP = E.COD_EMP AND P.COD_PROD = E.COD_PROD)"
        " WHERE E.COD_EMP = ? AND "_s +
            kUfNaoCancelada + f.sql + u" ORDER BY "_s + ordem,
        f.valores);
    // Taken once from the server, so all rows are measured against the same day whatever the
    // workstation's clock says.
    const QDate hoje = db::DataHoraServidor(db).date();
    db::RowSet rows;
    // Must keep the order of the values appended in the loop, which is not that of the SELECT: the
    // two computed columns come before DT_FABRIC.
    rows.columns = {u"COD_FORN"_s,    u"FORNECEDOR"_s, u"COD_PROD"_s,   u"PRODUTO"_s,
                    u"COD_LOTE"_s,    u"DATA"_s,       u"DT_VALIDADE"_s, u"SEQ"_s,
                    u"UNID"_s,        u"QTD"_s,        u"PESO"_s,        u"TEMPO_VIDA"_s,
                    u"PERCENTUAL_VIDA"_s, u"DT_FABRIC"_s};
    while (q.next()) {
        const QDate validade = db::toDate(q.value(6));
        const QDate fabric = db::toDate(q.value(11));
        // Days left until expiry, negative once expired. A label without an expiry date gets 0,
        // the same as one that expires today.
        const int vida = validade.isValid() ? int(hoje.daysTo(validade)) : 0;
        const qint64 total = fabric.isValid() && validade.isValid() ? fabric.daysTo(validade) : 0;
        // Share of the shelf life still left, in percent with two decimals: 7 days left of 90
        // gives 70000 / 90 = 777.8, rounded to 778, so 7.78. A missing date, or an expiry not
        // after the manufacture, gives 0 and avoids dividing by zero. Expired labels come out
        // negative.
        const double perc = total > 0 ? std::round(vida * 10000.0 / double(total)) / 100.0 : 0;
        rows.rows << QVariantList{q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toInt(),
                                  q.value(3).toString().trimmed(), q.value(4).toString(),
                                  db::toDate(q.value(5)), validade, q.value(7).toInt(),
                                  q.value(8).toString().trimmed(), q.value(9).toDouble(), q.value(10).toDouble(),
                                  vida, perc, fabric};
    }
    return rows;
}

db::RowSet PRC_ERP_CODEBAR_REL_ETIQ_CLI(db::Database &db, const PRC_ERP_CODEBAR_REL_ETIQ_CLI_Args &a)
{
    Filtros f;
    f.valores << a.PCOD_EMP;
    // Type 1 applies the period to the delivery date; any other value applies it to the order's
    // DATA.
    f.periodo(a.PTIPO_DATA == 1 ? u"PE.DT_ENTREGA"_s : u"PE.DATA"_s, a.PDT_INI, a.PDT_FIM);
    f.se(a.PCOD_DIV != 0, u"PE.COD_DIV = ?"_s, a.PCOD_DIV);
    f.se(a.PCOD_CLI != 0, u"PE.COD_CLI = ?"_s, a.PCOD_CLI);
    f.se(!a.PCOD_LOTE.trimmed().isEmpty(), u"E.COD_LOTE = ?"_s, a.PCOD_LOTE.trimmed());
    f.se(a.PCOD_PROD != 0, u"E.COD_PROD = ?"_s, a.PCOD_PROD);
    f.se(a.PCOD_PED != 0, u"PE.COD_PED = ?"_s, a.PCOD_PED);
    f.se(!a.PCOD_ETIQUETA.trimmed().isEmpty(), u"E.COD_ETIQUETA = ?"_s, a.PCOD_ETIQUETA.trimmed());
    f.se(!a.PLOTE_FORN.trimmed().isEmpty(), u"E.LOTE_FORN = ?"_s, a.PLOTE_FORN.trimmed());
    // An EXISTS rather than a join, so an order listed several times under the ROMID does not
    // repeat its labels.
    f.se(a.PROMANEIO != 0,
         u"EXISTS (SELECT 1 FROM LG_ROMANEIO_ITENS R WHERE R.COD_EMP = PE.COD_EMP AND R.COD_PED = PE.COD_PED"
         " AND R.ROMID = ?)"_s,
         a.PROMANEIO);
    // Starts from the volumes of the order items, and the inner join leaves out volumes with no
    // matching label. PESO_FAT adds up all the volumes of the order item and QTD_FAT is the item's
    // quantity, so both repeat on each of its labels and must not be totalled row by row. MIN
    // keeps ROMANEIO to one value when the order is in several.
    QSqlQuery q = db.exec(
        u"SELECT PE.COD_CLI, C.RAZAO_SOCIAL, PE.COD_PED, PE.DATA, PE.DT_ENTREGA, E.COD_PROD, P.DESCRICAO AS PRODUTO,"
        " IT.UNID, IT.QTD AS QTD_FAT, IT.QTD_SOLIC, E.COD_LOTE, E.ITEM AS IT_LOTE, E.SEQ, E.QTD AS QTD_ETIQ,"
        " E.PESO AS PESO_ETIQ, E.COD_ETIQUETA,"
        " (SELECT SUM(V2.PESO_CX) FROM PV_PED_ITEM_VOLUMES V2 WHERE V2.COD_EMP = V.COD_EMP AND V2.COD_PED = V.COD_PED"
        " AND V2.ITEM = V.ITEM) AS PESO_FAT, PE.COD_LOTE AS LOTE_CARREGAMENTO,"
        " (SELECT MIN(R.ROMID) FROM LG_ROMANEIO_ITENS R WHERE R.COD_EMP = PE.COD_EMP AND R.COD_PED = PE.COD_PED)"
        " AS ROMANEIO, V.NUM_CAIXA, E.LOTE_FORN, PE.NF"
        " FROM PV_PED_ITEM_VOLUMES V"
        " INNER JOIN PV_PEDIDO PE ON (PE.COD_EMP = V.COD_EMP AND PE.COD_PED = V.COD_PED)"
        " INNER JOIN PV_PED_ITEM IT ON (IT.COD_EMP = V.COD_EMP AND IT.COD_PED = V.COD_PED AND IT.ITEM = V.ITEM)"
        " INNER JOIN LG_CODEBAR_ETIQUETA E ON (E.COD_EMP = V.COD_EMP AND E.COD_ETIQUETA = V.COD_ETIQUETA)"
        " LEFT JOIN TCLIENTES C ON (C.COD_EMP = PE.COD_EMP AND C.COD_CLI = PE.COD_CLI)"
        " LEFT JOIN CE_PRODUTOS P ON (P.COD_EMP = E.COD_EMP AND P.COD_PROD = E.COD_PROD)"
        " WHERE V.COD_EMP = ? AND COALESCE(E.SITUACAO, 'A') <> 'C'"_s +
            f.sql + u" ORDER BY PE.COD_CLI, PE.COD_PED, E.COD_PROD, E.COD_ETIQUETA"_s,
        f.valores);
    db::RowSet rows = db::RowSet::fromQuery(q);
    // The positions are looked up once by alias, so renaming a column in the SELECT requires the
    // same change here.
    const qsizetype data = rows.columnIndex(u"DATA"_s);
    const qsizetype entrega = rows.columnIndex(u"DT_ENTREGA"_s);
    for (QVariantList &r : rows.rows) {
        r[data] = db::toDate(r[data]);
        r[entrega] = db::toDate(r[entrega]);
    }
    return rows;
}

db::RowSet PRC_ERP_CODEBAR_REL_ETIQ_EMIT_PESO_CONF(db::Database &db,
                                                   const PRC_ERP_CODEBAR_REL_ETIQ_EMIT_PESO_CONF_Args &a)
{
    Filtros f;
    f.valores << a.PCOD_EMP;
    // The period is on the lot's date, not on the label's creation. With the inner join to the lot
    // below, labels whose lot is not found stay out.
    f.periodo(u"L.DATA"_s, a.PDT_INI, a.PDT_FIM);
    f.se(a.PCOD_DIV != 0, u"E.COD_DIV = ?"_s, a.PCOD_DIV);
    f.se(!a.PCOD_LOTE.trimmed().isEmpty(), u"E.COD_LOTE = ?"_s, a.PCOD_LOTE.trimmed());
    f.se(a.PCOD_PROD != 0, u"E.COD_PROD = ?"_s, a.PCOD_PROD);
    f.se(a.PCOD_FORN != 0, u"COALESCE(L.COD_FORN_LOTE, RI.COD_FORN) = ?"_s, a.PCOD_FORN);
    f.se(!a.PLOTE_FORN.trimmed().isEmpty(), u"E.LOTE_FORN = ?"_s, a.PLOTE_FORN.trimmed());
    // These conditions hold no placeholder, so they go straight into the text without a value. A
    // null state counts as open, and any other option value leaves lots of both states in.
    if (a.PSIT_LOTE == 1)
        f.sql += u" AND L.SITUACAO = 'F'"_s;
    else if (a.PSIT_LOTE == 2)
        f.sql += u" AND COALESCE(L.SITUACAO, 'A') = 'A'"_s;
    QSqlQuery q = db.exec(
        u"SELECT COALESCE(L.COD_FORN_LOTE, RI.COD_FORN) AS COD_FORN, F.RAZAO_SOCIAL AS FORNECEDOR, E.ITEM AS ITEM_LOTE,"
        " E.COD_PROD, P.DESCRICAO AS PRODUTO, E.COD_LOTE, L.DATA, E.DT_VALIDADE, E.UNID, E.SEQ, E.QTD AS QTD_ETIQ,"
        " E.PESO AS PESO_ETIQ, RI.QTD_ACUM AS QTD_ITEM, RI.PESO_ACUM AS PESO_ITEM, RI.QTD_PED_COMP, E.LOTE_FORN,"
        " E.USUARIO_CAD, E.DT_HR_CAD, E.ENDERECO"
        " FROM LG_CODEBAR_ETIQUETA E"
        " INNER JOIN LG_CODEBAR_LOTE L ON (L.COD_EMP = E.COD_EMP AND L.COD_DIV = E.COD_DIV AND L.COD_LOTE = E.COD_LOTE)"
        " LEFT JOIN LG_CODEBAR_RECEB_ITEM RI ON (RI.COD_EMP = E.COD_EMP AND RI.COD_DIV = E.COD_DIV"
        " AND RI.COD_LOTE = E.COD_LOTE AND RI.ITEM = E.ITEM)"
        " LEFT JOIN TFORNECEDOR F ON (F.COD_EMP = E.COD_EMP AND F.COD_FORN = COALESCE(L.COD_FORN_LOTE, RI.COD_FORN))"
        " LEFT JOIN CE_PRODUTOS P ON (P.COD_EMP = E.COD_EMP AND P.COD_PROD = E.COD_PROD)"
        " WHERE E.COD_EMP = ? AND "_s +
            kUfNaoCancelada + f.sql + u" ORDER BY E.COD_LOTE, E.ITEM, E.SEQ"_s,
        f.valores);
    db::RowSet todas = db::RowSet::fromQuery(q);
    const qsizetype cLote = todas.columnIndex(u"COD_LOTE"_s), cItem = todas.columnIndex(u"ITEM_LOTE"_s),
                    cQtd = todas.columnIndex(u"QTD_ETIQ"_s), cPeso = todas.columnIndex(u"PESO_ETIQ"_s),
                    cQtdItem = todas.columnIndex(u"QTD_ITEM"_s), cPesoItem = todas.columnIndex(u"PESO_ITEM"_s),
                    cPed = todas.columnIndex(u"QTD_PED_COMP"_s), cData = todas.columnIndex(u"DATA"_s),
                    cCad = todas.columnIndex(u"DT_HR_CAD"_s), cVal = todas.columnIndex(u"DT_VALIDADE"_s);
    // Converted before the analysis, so both ways out return dates in the same form.
    for (QVariantList &r : todas.rows) {
        r[cData] = db::toDate(r[cData]);
        r[cVal] = db::toDate(r[cVal]);
        r[cCad] = db::toDateTime(r[cCad]);
    }
    if (a.PANALISE == 0)
        return todas;
    // The items whose labels differ from what the analysis compares them with.
    std::map<std::pair<QString, int>, std::pair<double, double>> somas;
    // First pass: per lot and item, the sum of label quantities and the sum of label weights. The
    // totals must be complete before any row can be judged, hence the two loops.
    for (const QVariantList &r : todas.rows) {
        auto &s = somas[{r[cLote].toString(), r[cItem].toInt()}];
        s.first += r[cQtd].toDouble();
        s.second += r[cPeso].toDouble();
    }
    db::RowSet rows;
    rows.columns = todas.columns;
    for (const QVariantList &r : todas.rows) {
        const auto &s = somas[{r[cLote].toString(), r[cItem].toInt()}];
        // Analysis 1 compares quantity with the item's received quantity, 2 weight with its
        // received weight, and any other value quantity with the purchase order's. Labels of 10
        // and 5.5 against a QTD_ITEM of 16 give 15500 and 16000, so both rows are kept: an item
        // stays or goes as a whole. A label without a receipt item is compared with 0.
        const bool difere = a.PANALISE == 1   ? milesimos(s.first) != milesimos(r[cQtdItem].toDouble())
                            : a.PANALISE == 2 ? milesimos(s.second) != milesimos(r[cPesoItem].toDouble())
                                              : milesimos(s.first) != milesimos(r[cPed].toDouble());
        if (difere)
            rows.rows << r;
    }
    return rows;
}

} // namespace tarvo::barcode

namespace tarvo::barcode {

db::RowSet PRC_ERP_CODEBAR_REL_ETIQ_POR_UA(db::Database &db, const PRC_ERP_CODEBAR_REL_ETIQ_POR_UA_Args &a)
{
    Filtros f;
    f.valores << a.PCOD_EMP;
    f.periodo(u"L.DATA"_s, a.PDT_INI, a.PDT_FIM);
    f.se(a.PCOD_DIV != 0, u"E.COD_DIV = ?"_s, a.PCOD_DIV);
    f.se(!a.PCOD_LOTE.trimmed().isEmpty(), u"E.COD_LOTE = ?"_s, a.PCOD_LOTE.trimmed());
    f.se(a.PCOD_PROD != 0, u"E.COD_PROD = ?"_s, a.PCOD_PROD);
    f.se(a.PCOD_FORN != 0, u"COALESCE(L.COD_FORN_LOTE, RI.COD_FORN) = ?"_s, a.PCOD_FORN);
    f.se(!a.PLOTE_FORN.trimmed().isEmpty(), u"E.LOTE_FORN = ?"_s, a.PLOTE_FORN.trimmed());
    if (a.PSIT_LOTE == 1)
        f.sql += u" AND L.SITUACAO = 'F'"_s;
    else if (a.PSIT_LOTE == 2)
        f.sql += u" AND COALESCE(L.SITUACAO, 'A') = 'A'"_s;
    // Rows of one group have to come out next to each other, so the sort begins with the grouping
    // key: product for 1, invoice and series for 2, lot for anything else.
    const QString ordem = a.PAGRUPAMENTO == 1   ? u"E.COD_PROD, E.COD_LOTE, E.ITEM, E.SEQ"_s
                          : a.PAGRUPAMENTO == 2 ? u"RI.NF, RI.SERIE, E.COD_PROD, E.COD_LOTE, E.ITEM, E.SEQ"_s
                                                : u"E.COD_LOTE, E.COD_PROD, E.ITEM, E.SEQ"_s;
    // The type is compared directly with 'UA', with no fallback for blanks, since a blank type
    // means a unit label elsewhere in these reports. The supplier shown is FANTASIA here, not
    // RAZAO_SOCIAL. QTD_ITEM, QTD_PED_COMP and PESO_ITEM belong to the receipt item and repeat on
    // each of its labels.
    QSqlQuery q = db.exec(
        u"SELECT COALESCE(L.COD_FORN_LOTE, RI.COD_FORN) AS COD_FORN, F.FANTASIA AS FORNECEDOR, E.ITEM AS ITEM_LOTE,"
        " E.COD_PROD, P.DESCRICAO AS PRODUTO, E.COD_LOTE, L.DATA, E.DT_FABRIC, E.DT_VALIDADE, E.UNID, E.SEQ,"
        " E.QTD AS QTD_ETIQ, E.PESO AS PESO_ETIQ, RI.QTD_ACUM AS QTD_ITEM, RI.QTD_PED_COMP, RI.PESO_ACUM AS PESO_ITEM,"
        " E.LOTE_FORN, E.USUARIO_CAD, E.DT_HR_CAD, E.ENDERECO, RI.NF, RI.SERIE, E.COD_ETIQUETA"
        " FROM LG_CODEBAR_ETIQUETA E"
        " INNER JOIN LG_CODEBAR_LOTE L ON (L.COD_EMP = E.COD_EMP AND L.COD_DIV = E.COD_DIV AND L.COD_LOTE = E.COD_LOTE)"
        " LEFT JOIN LG_CODEBAR_RECEB_ITEM RI ON (RI.COD_EMP = E.COD_EMP AND RI.COD_DIV = E.COD_DIV"
        " AND RI.COD_LOTE = E.COD_LOTE AND RI.ITEM = E.ITEM)"
        " LEFT JOIN TFORNECEDOR F ON (F.COD_EMP = E.COD_EMP AND F.COD_FORN = COALESCE(L.COD_FORN_LOTE, RI.COD_FORN))"
        " LEFT JOIN CE_PRODUTOS P ON (P.COD_EMP = E.COD_EMP AND P.COD_PROD = E.COD_PROD)"
        " WHERE E.COD_EMP = ? AND E.TIPO_ETIQUETA = 'UA' AND COALESCE(E.SITUACAO, 'A') <> 'C'"_s +
            f.sql + u" ORDER BY "_s + ordem,
        f.valores);
    db::RowSet rows = db::RowSet::fromQuery(q);
    const qsizetype cData = rows.columnIndex(u"DATA"_s), cFab = rows.columnIndex(u"DT_FABRIC"_s),
                    cVal = rows.columnIndex(u"DT_VALIDADE"_s), cCad = rows.columnIndex(u"DT_HR_CAD"_s);
    // DT_HR_CAD keeps its time of day, while the other three are reduced to plain dates.
    for (QVariantList &r : rows.rows) {
        r[cData] = db::toDate(r[cData]);
        r[cFab] = db::toDate(r[cFab]);
        r[cVal] = db::toDate(r[cVal]);
        r[cCad] = db::toDateTime(r[cCad]);
    }
    return rows;
}

} // namespace tarvo::barcode
