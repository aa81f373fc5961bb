/*
 * Counts orders per seller in the database and prints the counts on portrait pages. The drawing
 * routine walks the query's rows once, moving a vertical position kept in the sheet object down
 * the page. The page header opens a page and resets that position, and the footer closes it with
 * the total so far, so the two must alternate.
 */
#include "reports/handheld_orders.h"

#include "framework/db/database.h"
#include "framework/db/text_collation.h"
#include "reports/report_forms.h"
#include "reports/report_sheet.h"

#include <QSqlQuery>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

// The period read along the orders' date index.
db::RowSet SP_ERP_CONS_VENDAS_POR_VENDEDOR_PDA(db::Database &db,
                                               const SP_ERP_CONS_VENDAS_POR_VENDEDOR_PDA_Args &a)
{
    const LimitesPeriodo l = Limites(a.PDT_INI, a.PDT_FIM);
    // COALESCE keeps orders whose SITUACAO is null, which a bare comparison would drop. The left
    // join keeps orders without a matching seller record; their name is null.
    QString sql = u"SELECT V.NOME, COUNT(*) AS QTD_PED FROM PV_PEDIDO PD"
                  " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = PD.COD_EMP AND V.COD_VEND = PD.COD_VEND"
                  " WHERE PD.COD_EMP = ? AND PD.DATA >= ? AND PD.DATA < ?"
                  " AND COALESCE(PD.ID_PDA, '') <> '' AND COALESCE(PD.SITUACAO, '') <> 'C'"_s;
    // Values bind by position, so each optional filter must append its text and its value
    // together.
    QVariantList values{a.PCOD_EMP, l.inicio, l.fimAberto};
    if (a.PCOD_VEND != 0) {
        sql += u" AND PD.COD_VEND = ?"_s;
        values << a.PCOD_VEND;
    }
    if (a.PTIPO_MOVTO != 0) {
        sql += u" AND PD.TIPO_MOVTO = ?"_s;
        values << a.PTIPO_MOVTO;
    }
    // Grouping by code keeps two sellers of the same name apart, and the code then settles their
    // order.
    sql += u" GROUP BY PD.COD_VEND, V.NOME ORDER BY COALESCE(V.NOME, '')"_s +
           db::textCollationClause(db.engine()) + u", PD.COD_VEND"_s;
    QSqlQuery q = db.exec(sql, values);
    return db::RowSet::fromQuery(q);
}

namespace {

constexpr double kRodapePda = 280;

void cabecalhoPda(FolhaRelatorio &f, const CabecalhoPedidosPda &cab)
{
    f.canvas.newPage();
    f.y = 10;
    f.texto(10, u":: ERP - Tarvo ::"_s);
    f.direita(200, 60, u"Emissão : "_s + cab.emissao.toString(u"dd/MM/yyyy hh:mm"_s));
    f.y += 5;
    f.negrito(55, u"Acompanhamento de Pedidos PDA por Vendedor"_s);
    f.direita(200, 40, u"Página  : "_s + QString::number(f.canvas.pageNumber()));
    f.y += 6;
    f.texto(10, u"Vendedor: "_s + cab.vendedor);
    f.texto(110, u"Período: "_s + cab.dataInicial + u" à "_s + cab.dataFinal);
    f.y += 5;
    f.texto(10, u"Tipo de Movimento: "_s + cab.tipoMovimento);
    f.canvas.line(10, f.y + 4, 200, f.y + 4);
    f.y += 6;
    f.negrito(10, u"Vendedor"_s);
    // The font setting persists between calls, so bold is cleared again before the rows are drawn.
    f.fonte.bold = true;
    f.direita(200, 40, u"Qtd.Pedidos"_s);
    f.fonte.bold = false;
    f.y += 6;
}

void rodapePda(FolhaRelatorio &f, qlonglong total)
{
    f.y = kRodapePda;
    f.canvas.line(10, f.y - 1, 200, f.y - 1);
    f.texto(10, u"Total de Pedidos: "_s + QString::number(total));
}

} // namespace

report::Document DesenhaPedidosPdaPorVendedor(const db::RowSet &rows,
                                              const CabecalhoPedidosPda &cab)
{
    FolhaRelatorio f(report::Orientation::Portrait, 8);
    cabecalhoPda(f, cab);
    qlonglong total = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The header leaves y at 38 and a row takes 5, so rows from 38 to 273 fit, 48 to a page.
        // Testing before drawing means the footer's total covers just the rows already printed.
        if (f.y + 5 > kRodapePda - 2) {
            rodapePda(f, total);
            cabecalhoPda(f, cab);
        }
        f.texto(10, rows.value(i, u"NOME"_s).toString());
        f.direita(200, 40, rows.value(i, u"QTD_PED"_s).toString());
        total += rows.value(i, u"QTD_PED"_s).toLongLong();
        f.y += 5;
    }
    // Also reached without rows, which gives a single page with a total of 0.
    rodapePda(f, total);
    return f.canvas.takeDocument();
}

} // namespace tarvo::reports
