/*
 * Compares what a seller's delivered-in-period items were sold for with what a chosen price list
 * would have charged, per product, and prints the result. The query sums both amounts in the
 * database, and the loop over its result computes the difference and builds a row set with named
 * columns. The drawing reads those columns by name, prints one line per product and adds up the
 * three amounts for a closing totals line.
 */
#include "reports/price_difference.h"

#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "reports/report_forms.h"
#include "reports/report_sheet.h"

#include <QSqlQuery>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

// The period's orders by the delivery-date index, then each one's items, product and list
// price by key.
db::RowSet ConsultaDiferencaVendaLista(db::Database &db, const ParametrosDiferencaVendaLista &p)
{
    const LimitesPeriodo periodo = Limites(p.dtIni, p.dtFim);
    const QString codigo = db.dialect().integerCode(u"I.COD_PROD"_s);
    // Both amounts use the same quantity, so their difference comes from price alone; a null
    // quantity or price counts as 0. The list price is joined without LEFT, so a product absent
    // from the chosen list drops out of both sums instead of showing a list value of 0.
    QString sql =
        u"SELECT LST.COD_PROD, FN_CODIGO_PRODUTO(LST.COD_EMP, LST.COD_PROD), P.DESCRICAO,"
        " SUM(COALESCE(I.QTD, 0)), SUM(COALESCE(I.QTD, 0) * COALESCE(I.VR_UNIT, 0)),"
        " SUM(COALESCE(I.QTD, 0) * COALESCE(LST.VR_VENDA, 0))"
        " FROM PV_PEDIDO PD CROSS JOIN PV_PED_ITEM I CROSS JOIN CE_PRODUTOS P"
        " CROSS JOIN VD_LISTAPRECO_ITEM LST"
        " WHERE PD.COD_EMP = ? AND PD.COD_DIV = ? AND PD.COD_VEND = ?"
        " AND PD.DT_ENTREGA >= ? AND PD.DT_ENTREGA < ? AND COALESCE(PD.SITUACAO, '') <> 'C'"
        " AND COALESCE(PD.AUTORIZACAO, '') <> 'SEMGERVDA'"
        " AND I.COD_EMP = PD.COD_EMP AND I.COD_PED = PD.COD_PED"
        " AND COALESCE(I.CANCELADO, 'N') = 'N'"
        " AND P.COD_EMP = I.COD_EMP AND P.COD_PROD = "_s +
        codigo +
        u" AND LST.COD_EMP = P.COD_EMP AND LST.COD_PROD = P.COD_PROD AND LST.COD_LSTPRC = ?"_s;
    // Without this filter, items sold under other lists are also measured against the chosen one.
    // The condition compares two columns and so adds no bound value.
    if (p.listaFaturadaNoItem)
        sql += u" AND I.COD_LSTPRC = LST.COD_LSTPRC"_s;
    sql += u" GROUP BY LST.COD_PROD, LST.COD_EMP, P.DESCRICAO ORDER BY LST.COD_PROD"_s;
    QSqlQuery q = db.exec(sql, {p.COD_EMP, p.COD_DIV, p.COD_VEND, periodo.inicio,
                                periodo.fimAberto, p.COD_LSTPRC});
    db::RowSet out;
    // The names must keep the order of the values appended below, because nothing else ties a
    // value to its column.
    out.columns = {u"COD_PROD"_s, u"COD_PROD_EXIBE"_s, u"DESCRICAO"_s,   u"QTD"_s,
                   u"VR_PRATICADO"_s, u"VR_LISTA"_s,   u"VR_DIFERENCA"_s};
    while (q.next()) {
        // The difference is taken from the unrounded sums and rounded once. Ten units sold at 4.50
        // against a list price of 5.00 give 45, 50 and -5: a negative value means sold below the
        // list.
        const double praticado = q.value(4).toDouble();
        const double lista = q.value(5).toDouble();
        out.rows << QVariantList{q.value(0).toInt(),
                                 q.value(1).toString(),
                                 q.value(2).toString(),
                                 ArredondaValor(q.value(3).toDouble(), 3),
                                 ArredondaValor(praticado, 5),
                                 ArredondaValor(lista, 5),
                                 ArredondaValor(praticado - lista, 5)};
    }
    return out;
}

namespace {

// Opens the page and resets the position, leaving it at 32 for the first row. It runs again at
// each page break, so every page carries the column headings.
void cabecalhoDiferenca(FolhaRelatorio &f, const CabecalhoDiferencaVendaLista &cab)
{
    f.canvas.newPage();
    f.y = 10;
    f.negrito(10, u"Relatório: Diferença Venda x Lista de Preço"_s);
    f.direita(200, 40, u"Página : "_s + QString::number(f.canvas.pageNumber()));
    f.y += 5;
    f.texto(10, cab.vendedor);
    f.texto(110, cab.lista);
    f.y += 5;
    f.texto(10, cab.periodo);
    f.y += 6;
    f.texto(10, u"Cód."_s);
    f.texto(32, u"Produto"_s);
    f.direita(122, 18, u"Qtd."_s);
    f.direita(148, 25, u"Vr. Praticado"_s);
    f.direita(173, 24, u"Vr.Lista"_s);
    f.direita(200, 26, u"Vr. Diferença"_s);
    f.canvas.line(10, f.y + 4, 200, f.y + 4);
    f.y += 6;
}

// Shared by the product rows and the totals, so both line up under the headings' right edges at
// 148, 173 and 200. It does not move the position; the caller does.
void valoresDiferenca(FolhaRelatorio &f, double praticado, double lista, double diferenca)
{
    f.direita(148, 25, formatFloat(u"0.00"_s, praticado));
    f.direita(173, 24, formatFloat(u"0.00"_s, lista));
    f.direita(200, 26, formatFloat(u"0.00"_s, diferenca));
}

} // namespace

report::Document DesenhaDiferencaVendaLista(const db::RowSet &rows,
                                            const CabecalhoDiferencaVendaLista &cab)
{
    FolhaRelatorio f(report::Orientation::Portrait, 8);
    cabecalhoDiferenca(f, cab);
    double praticado = 0, lista = 0, diferenca = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Checked before each row, so the last row starts at 280 at the latest and the totals text
        // after it lies at 285.5 at most, on the same page.
        if (f.y > 280)
            cabecalhoDiferenca(f, cab);
        f.texto(10, rows.value(i, u"COD_PROD_EXIBE"_s).toString());
        f.texto(32, rows.value(i, u"DESCRICAO"_s).toString().left(40));
        f.direita(122, 18, formatFloat(u"0.000"_s, rows.value(i, u"QTD"_s).toDouble()));
        const double vp = rows.value(i, u"VR_PRATICADO"_s).toDouble();
        const double vl = rows.value(i, u"VR_LISTA"_s).toDouble();
        const double vd = rows.value(i, u"VR_DIFERENCA"_s).toDouble();
        valoresDiferenca(f, vp, vl, vd);
        // The sums take the stored five-decimal amounts, not the two decimals printed. Three rows
        // of 0.004 each show 0.00, yet their total shows 0.01.
        praticado += vp;
        lista += vl;
        diferenca += vd;
        f.y += 4.5;
    }
    // Drawn even without rows, when the report is one page with headings and zero totals. Quantity
    // gets no total.
    f.canvas.line(100, f.y, 200, f.y);
    f.y += 1;
    f.negrito(100, u"Totais:"_s);
    valoresDiferenca(f, ArredondaValor(praticado, 5), ArredondaValor(lista, 5),
                     ArredondaValor(diferenca, 5));
    return f.canvas.takeDocument();
}

} // namespace tarvo::reports
