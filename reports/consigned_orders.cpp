/*
 * Reads the consigned orders of a period as one flat row per item and prints those rows as a paged
 * report. PRC_VD_REL_CONSIGNADO fills the row set; DesenhaConsignados walks it once and finds its
 * groups by comparing neighbouring rows, so it depends on the query's ordering. The drawing
 * helpers share one FolhaRelatorio: the page heading sets its y afresh, and the customer and order
 * headings continue from wherever y stands. Pages are numbered last, once the document is
 * complete.
 */
#include "reports/consigned_orders.h"

#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "reports/report_forms.h"
#include "reports/report_sheet.h"

#include <QDateTime>
#include <QSqlQuery>

#include <cmath>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

// The period's orders by the date index, kept when their movement type consigns; then each
// one's items, product, origin order and settlement by key.
db::RowSet PRC_VD_REL_CONSIGNADO(db::Database &db, const PRC_VD_REL_CONSIGNADO_Args &a)
{
    const LimitesPeriodo periodo = Limites(a.PDT_INI, a.PDT_FIM);
    const QString data = a.PTIPO_DATA == 0 ? u"PD.DT_ENTREGA"_s : u"PD.DATA"_s;
    // Used both as a column and in the PDEVOLVIDO filter, since a WHERE clause cannot count on a
    // select alias. An order with no settlement row has a NULL BAIXADO and falls to 'N'.
    const QString retornado =
        u"CASE WHEN B.BAIXADO = 'S' THEN 'S' ELSE 'N' END"_s;
    // The CROSS JOIN is tied by the I.COD_EMP and I.COD_PED conditions in the WHERE; without them
    // every order would pair with every item. The movement type is tested with EXISTS so that it
    // cannot multiply rows.
    QString sql =
        u"SELECT COALESCE(PD.COD_PED_ORIGEM, PD.COD_PED) AS COD_PED_ORIGINAL,"
        " COALESCE(O.DT_ENTREGA, O.DATA, PD.DATA) AS DATA_PED_ORIGINAL,"
        " PD.COD_PED AS COD_PED_RETORNO, PD.COD_DIV, PD.DATA AS DATA_PED_RETORNO, PD.DT_ENTREGA, "_s +
        retornado +
        u" AS RETORNADO, P.COD_PROD, P.DESCRICAO, I.QTD, PD.COD_CLI, C.NOME_FANTASIA,"
        " C.RAZAO_SOCIAL, C.CNPJ, C.ENDERECO, C.NUMERO, C.BAIRRO, CI.DESCRICAO AS CIDADE,"
        " COALESCE(C.UF, CI.UF) AS UF, PD.VR_PEDIDO, I.VR_UNIT, I.VR_TOTAL"
        " FROM PV_PEDIDO PD CROSS JOIN PV_PED_ITEM I"
        " LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND P.COD_PROD = "_s +
        db.dialect().integerCode(u"I.COD_PROD"_s) +
        u" LEFT JOIN PV_PEDIDO O ON O.COD_EMP = PD.COD_EMP AND O.COD_PED = PD.COD_PED_ORIGEM"
        " LEFT JOIN VD_PEDIDO_CONSIG_BAIXA B ON B.COD_EMP = PD.COD_EMP AND B.COD_PED = PD.COD_PED"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = PD.COD_EMP AND C.COD_CLI = PD.COD_CLI"
        " LEFT JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP AND CI.COD_CID = C.CIDADE"
        " WHERE PD.COD_EMP = ? AND "_s +
        data + u" >= ? AND "_s + data +
        u" < ? AND COALESCE(PD.SITUACAO, '') <> 'C'"
        " AND EXISTS (SELECT 1 FROM VD_TIPOMOVTO T WHERE T.COD_EMP = PD.COD_EMP"
        " AND T.COD_TIPO_OP = PD.TIPO_MOVTO AND T.CONSIGNACAO = 'S')"
        " AND I.COD_EMP = PD.COD_EMP AND I.COD_PED = PD.COD_PED"
        " AND COALESCE(I.CANCELADO, 'N') = 'N'"_s;
    // Values bind by position: an optional filter must append its text and its value together,
    // after these three.
    QVariantList values{a.PCOD_EMP, periodo.inicio, periodo.fimAberto};
    if (a.PCOD_DIV != 0) {
        sql += u" AND PD.COD_DIV = ?"_s;
        values << a.PCOD_DIV;
    }
    if (a.PCOD_CLIENTE != 0) {
        sql += u" AND PD.COD_CLI = ?"_s;
        values << a.PCOD_CLIENTE;
    }
    // Anything but S or N after trimming adds no filter, so both kinds are listed.
    const QString devolvido = a.PDEVOLVIDO.trimmed();
    if (devolvido == u"S"_s || devolvido == u"N"_s) {
        sql += u" AND "_s + retornado + u" = ?"_s;
        values << devolvido;
    }
    // COD_CLI follows the name so that two customers sharing a name do not interleave;
    // DesenhaConsignados would otherwise repeat their headings.
    sql += u" ORDER BY COALESCE(C.NOME_FANTASIA, ''), PD.COD_CLI, PD.COD_PED, I.ITEM"_s;
    QSqlQuery q = db.exec(sql, values);
    return db::RowSet::fromQuery(q);
}

namespace {

QString moeda(double v)
{
    // The sign goes before the symbol, hence the absolute value: -5 starts with "-R$", not "R$-".
    return (v < 0 ? u"-R$"_s : u"R$"_s) + formatFloat(u"#,0.00"_s, std::abs(v));
}

void cabecalhoConsignados(FolhaRelatorio &f)
{
    // y restarts at 10 and leaves at 22 (5 + 4 + 3 further down), whatever the previous page held.
    f.canvas.newPage();
    f.y = 10;
    f.texto(10, u":: ERP - Tarvo ::"_s);
    f.direita(200, 60,
              u"Emissão: "_s + QDateTime::currentDateTime().toString(u"dd/MM/yyyy hh:mm"_s));
    f.y += 5;
    f.negrito(80, u":: Produtos Consignados ::"_s);
    f.y += 4;
    f.canvas.line(10, f.y, 200, f.y);
    f.y += 3;
}

void clienteConsignados(FolhaRelatorio &f, const db::RowSet &rows, qsizetype i)
{
    const auto v = [&](const QString &c) { return rows.value(i, c).toString(); };
    f.negrito(10, u"Cliente: "_s + v(u"NOME_FANTASIA"_s));
    f.y += 4;
    f.texto(10, u"Endereço: "_s + v(u"ENDERECO"_s).left(50));
    f.texto(120, u"Número: "_s + v(u"NUMERO"_s));
    f.texto(150, u"Bairro: "_s + v(u"BAIRRO"_s).left(20));
    f.y += 4;
    f.texto(10, u"Cidade: "_s + v(u"CIDADE"_s).left(50));
    f.texto(120, u"UF: "_s + v(u"UF"_s));
    f.y += 5;
}

void pedidoConsignados(FolhaRelatorio &f, const db::RowSet &rows, qsizetype i)
{
    // The frame is drawn after its texts because its height comes from y: from 1 above the start
    // to 13 below it, 14 in all. The item lines then begin 14 below the start.
    const double topo = f.y - 1;
    f.texto(12, u"Cód. Ped. Original: "_s + rows.value(i, u"COD_PED_ORIGINAL"_s).toString());
    f.texto(75, u"Cód. Ped. Retorno: "_s + rows.value(i, u"COD_PED_RETORNO"_s).toString());
    f.texto(140, u"Vlr. Ped.: "_s + moeda(rows.value(i, u"VR_PEDIDO"_s).toDouble()));
    f.y += 4;
    f.texto(12, u"Data Entrega Ped. Original: "_s +
                    DiaRelatorio(rows.value(i, u"DATA_PED_ORIGINAL"_s)));
    f.texto(100, u"Data Devolução Ped. Consignado: "_s +
                     DiaRelatorio(rows.value(i, u"DT_ENTREGA"_s)));
    f.y += 5;
    f.texto(12, u"Cód. Produto"_s);
    f.texto(35, u"Descrição"_s);
    f.direita(140, 25, u"Quantidade"_s);
    f.direita(168, 25, u"Vlr. Unit."_s);
    f.direita(196, 25, u"Vlr. Total"_s);
    f.canvas.box(10, topo, 190, f.y + 4 - topo);
    f.y += 5;
}

} // namespace

report::Document DesenhaConsignados(const db::RowSet &rows)
{
    FolhaRelatorio f(report::Orientation::Portrait, 8);
    cabecalhoConsignados(f);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The page limits follow from the heights used: a customer heading takes 13, an order
        // heading 14 and an item 4.5. A customer starting at 255 thus ends its first item at
        // 286.5, an order at 265 ends it at 283.5, and a plain item at 282 ends at 286.5.
        const bool cliente = i == 0 || rows.value(i, u"COD_CLI"_s) != rows.value(i - 1, u"COD_CLI"_s);
        const bool pedido =
            cliente || rows.value(i, u"COD_PED_RETORNO"_s) != rows.value(i - 1, u"COD_PED_RETORNO"_s);
        // A customer or an order starts a page when its heading and first line do not fit.
        if (f.y > (cliente ? 255 : pedido ? 265 : 282)) {
            // A break inside an order also repeats both headings, so each page names the customer
            // and order of its first item.
            cabecalhoConsignados(f);
            clienteConsignados(f, rows, i);
            pedidoConsignados(f, rows, i);
        } else {
            if (cliente)
                clienteConsignados(f, rows, i);
            if (pedido)
                pedidoConsignados(f, rows, i);
        }
        f.texto(12, rows.value(i, u"COD_PROD"_s).toString());
        f.texto(35, rows.value(i, u"DESCRICAO"_s).toString().left(45));
        f.direita(140, 25, formatFloat(u"#,0.000"_s, rows.value(i, u"QTD"_s).toDouble()));
        f.direita(168, 25, moeda(rows.value(i, u"VR_UNIT"_s).toDouble()));
        f.direita(196, 25, moeda(rows.value(i, u"VR_TOTAL"_s).toDouble()));
        f.y += 4.5;
        if (i + 1 == rows.size() ||
            rows.value(i + 1, u"COD_PED_RETORNO"_s) != rows.value(i, u"COD_PED_RETORNO"_s))
            f.y += 3;
    }
    // With no rows the document still has the one headed page. Numbering needs the total, so it
    // waits until no page can be added.
    report::Document doc = f.canvas.takeDocument();
    NumeraPaginas(doc, 200, 15, f.fonte);
    return doc;
}

} // namespace tarvo::reports
