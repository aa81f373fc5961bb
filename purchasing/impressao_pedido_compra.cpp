/*
 * Reads one purchase order and lays it out as a document, either through the company's stored
 * template or through a layout drawn here in code. ImprimePedidoCompra drives it: it refuses a
 * cancelled order, asks whether a usable template exists, and then reads the rows for the branch
 * taken. Both branches use the same item rows, which become report rows keyed by column name, so
 * the names in the SELECT are also the field names that bands and templates refer to. Renaming a
 * column therefore breaks the layouts that name it. The order's header values repeat on each item
 * row.
 */
#include "purchasing/impressao_pedido_compra.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "framework/report/report_template.h"
#include "framework/report/standard_header.h"
#include "purchasing/leitura_por_chaves.h"

#include <QSqlQuery>

namespace tarvo::purchasing {

namespace {

using namespace Qt::StringLiterals;
using report::Align;

// The section before the semicolon formats positive values and the one after it negatives; the 0
// before the point keeps a leading zero, so a half shows as 0 and two decimals.
const QString kMoeda = u"#,0.00;-#,0.00"_s;
const QString kQtd = u"#,0.000;-#,0.000"_s;

// Takes std::exception, so the handlers that catch that type and the one that catches Error can
// both use it.
QString linhaOriginal(const QString &texto, const std::exception &e)
{
    return texto + u"\nMsg.Original: "_s + errorMessage(e);
}

// The report's row: dates as dates (SQLite hands back text), the rest as read.
report::Row linhaRelatorio(const db::RowSet &rs, qsizetype i)
{
    report::Row row;
    for (qsizetype c = 0; c < rs.columns.size(); ++c) {
        const QString &nome = rs.columns.at(c);
        // Date columns are recognised by name, so a new date column in either query must be added
        // here to be converted. DT_VENCTO comes from the instalments, the others from the items. A
        // null skips the conversion and stays null.
        QVariant v = rs.rows.at(i).value(c);
        if (!v.isNull() &&
            (nome == u"DATA"_s || nome == u"PREV_ENTREGA"_s || nome == u"DT_VENCTO"_s))
            v = db::toDate(v);
        else if (!v.isNull() && nome == u"DT_HORA_AUT"_s)
            v = db::toDateTime(v);
        row.insert(nome, v);
    }
    return row;
}

// The standard header draws finished text instead of fields, so the date is formatted here: 5
// March 2024 gives 05/03/2024, and a null gives a blank.
QString textoData(const QVariant &v)
{
    return v.isNull() ? QString() : db::toDate(v).toString(u"dd/MM/yyyy"_s);
}

} // namespace

db::RowSet PRC_ERP_CONS_IMPRESSAO_PEDIDO_COMPRA(db::Database &db, int empresa, int pedido)
{
    // The left joins keep an item whose product, supplier, buyer or term is not found.
    // COD_PROD_EXIB is the product's trimmed text code; a blank one becomes null through NULLIF
    // and falls back to the item's own code. Items hold the product code as text, hence
    // integerCode in the join. FornecedorDaLinha writes its condition with the alias F, so
    // TFORNECEDOR must keep that alias.
    QSqlQuery q =
        db.exec(u"SELECT P.COD_EMP, P.COD_PED, P.DATA, P.PREV_ENTREGA, P.VALOR, P.VENDEDOR, P.OBS, "
                "P.SITUACAO, P.AUTORIZADOR, P.DT_HORA_AUT, P.COD_FORN, E.RAZAO_SOCIAL, F.FANTASIA, "
                "C.NOME, G.DESCRICAO AS DESCR_CPG, I.ITEM, I.COD_PROD, "
                "COALESCE(NULLIF(TRIM(PR.COD_PROD_STRING), ''), I.COD_PROD) AS COD_PROD_EXIB, "
                "I.DESCRICAO, I.UNID, I.QTD, I.QTD_BONIF, I.VR_UNIT, I.VR_TOTAL "
                "FROM CC_PEDIDO P "
                "JOIN CC_PED_ITEM I ON I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED "
                "LEFT JOIN CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP "
                "AND PR.COD_PROD = "_s +
                    db.dialect().integerCode(u"I.COD_PROD"_s) +
                    u" "
                    "LEFT JOIN TEMPRESA E ON E.COD_EMP = P.COD_EMP "
                    // The supplier by its code's index (FornecedorDaLinha).
                    "LEFT JOIN TFORNECEDOR F ON "_s +
                    FornecedorDaLinha(db, u"P"_s) +
                    u" "
                    "LEFT JOIN CC_COMPRADOR C ON C.COD_EMP = P.COD_EMP AND C.COD_COMPRADOR = "
                    "P.COD_COMPRADOR "
                    "LEFT JOIN TCPG G ON G.COD_EMP = P.COD_EMP AND G.COD_PAGTO = P.COD_CPG "
                    "WHERE P.COD_EMP = ? AND P.COD_PED = ? ORDER BY I.ITEM"_s,
                {empresa, pedido});
    return db::RowSet::fromQuery(q);
}

db::RowSet PRC_ERP_CONS_IMPRESSAO_PEDIDO_COMPRA_PARCELAS(db::Database &db, int empresa, int pedido)
{
    // COD_TITULO is matched with the order's number. The sort matters beyond looks:
    // LinhasLayoutPersonalizado takes only the first row, so it decides which instalment a custom
    // layout shows.
    QSqlQuery q = db.exec(u"SELECT PARCELA, DT_VENCTO, VR_PARCELA FROM CC_PARCELAS "
                          "WHERE COD_EMP = ? AND COD_TITULO = ? ORDER BY DT_VENCTO, PARCELA"_s,
                          {empresa, pedido});
    return db::RowSet::fromQuery(q);
}

PesosPedido SP_ERP_CONSPESOLIQUIDOPESOBRUTO_POR_PEDIDO_DE_COMPRA(db::Database &db, int empresa,
                                                                 int pedido)
{
    // The inner COALESCE counts a missing product or weight as 0, and the outer one turns the null
    // sum of an order without items into 0. Three units at 2.5 plus four of a product without
    // weight give 7.5.
    QSqlQuery q = db.exec(u"SELECT COALESCE(SUM(I.QTD * COALESCE(PR.PESO_LIQ, 0)), 0), "
                          "COALESCE(SUM(I.QTD * COALESCE(PR.PESO_BRUTO, 0)), 0) "
                          "FROM CC_PED_ITEM I LEFT JOIN CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP "
                          "AND PR.COD_PROD = "_s +
                              db.dialect().integerCode(u"I.COD_PROD"_s) +
                              u" WHERE I.COD_EMP = ? AND I.COD_PED = ?"_s,
                          {empresa, pedido});
    PesosPedido p;
    if (q.next()) {
        p.pesoLiquido = q.value(0).toDouble();
        p.pesoBruto = q.value(1).toDouble();
    }
    return p;
}

namespace {

// The first layout row's template text; empty when its TEMPLATE is null.
QString primeiroTemplate(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(u"SELECT TEMPLATE FROM CC_LAYOUT_PEDIDOS WHERE COD_EMP = ? "
                          "ORDER BY CODIGO"_s,
                          {empresa});
    // Only the first row is looked at: when its TEMPLATE is null, a later row holding one is not
    // tried.
    if (!q.next() || q.value(0).isNull())
        return {};
    // The text is stored as UTF-8 bytes, as GravaTemplateLayoutPedidoCompra writes it.
    return QString::fromUtf8(q.value(0).toByteArray());
}

} // namespace

bool ExisteLayoutPersonalizado(db::Database &db, int empresa)
{
    const QString texto = primeiroTemplate(db, empresa);
    if (texto.trimmed().isEmpty())
        return false;
    // The parse is done just to see whether it succeeds, and its result is dropped;
    // ImprimePedidoCompra reads and parses the text again. Only an Error counts as an unreadable
    // template, and other exceptions reach the caller.
    try {
        report::templateFromText(texto);
        return true;
    } catch (const Error &) {
        return false;
    }
}

report::Document PedidoCompraPadrao(const db::RowSet &itens, const PesosPedido &pesos,
                                    const QDateTime &emissao)
{
    report::BandReport r(report::PageSetup::a4().margins(6.35, 6.35, 6.35, 6.35));
    const double largura = r.setup().contentWidthMm();
    const report::Font titulo = report::fixedFont(12, true);
    const report::Font f = report::fixedFont(8);
    const report::Font fb = report::fixedFont(8, true);
    // Header values are taken from row 0, since the joins repeat them on every item row.
    const auto v = [&](const char *coluna) { return itens.value(0, QLatin1String(coluna)); };
    report::Band &h = r.pageHeader();
    h.text(0, 0, u":: ERP - Tarvo ::"_s, titulo);
    h.text(150, 0, u"Página  :"_s, f);
    h.pageNumber(170, 0, 25, u"%1"_s, Align::Left, f);
    h.text(150, 4, u"Emissão :"_s, f);
    h.text(170, 4, emissao.toString(u"dd/MM/yyyy hh:mm:ss"_s), f);
    h.line(0, 9, largura, 9);
    const QList<QPair<QString, QString>> esquerda{
        {u"Pedido de Compra :"_s, v("COD_PED").toString()},
        {u"Empresa          :"_s, v("RAZAO_SOCIAL").toString().trimmed()},
        {u"Comprador        :"_s, v("NOME").toString().trimmed()},
        {u"Fornecedor       :"_s, v("FANTASIA").toString().trimmed()},
        {u"Observação       :"_s, v("OBS").toString().trimmed()}};
    // Five lines of 4 mm run from 11 to 27 and leave y at 31. The steps below then put the rule at
    // 32, the headings at 33 and 37, the second rule at 41.5 and the band's height at 42.5.
    // Another line on the left moves all of these down by itself.
    double y = 11;
    for (const auto &[rotulo, valor] : esquerda) {
        h.text(0, y, rotulo, fb);
        // The value ends at 32 + 95 = 127 mm, just before the right-hand column that starts at
        // 130.
        h.text(32, y, valor, f, Align::Left, 95);
        y += 4;
    }
    const QList<QPair<QString, QString>> direita{
        {u"Vendedor      :"_s, v("VENDEDOR").toString().trimmed()},
        {u"Prev. Entrega :"_s, textoData(v("PREV_ENTREGA"))},
        {u"Cond.Pagto    :"_s, v("DESCR_CPG").toString().trimmed()}};
    // Starts one line lower than the left block, so its lines at 15, 19 and 23 sit level with the
    // company, buyer and supplier, and adding to it does not move the rules below.
    double yd = 15;
    for (const auto &[rotulo, valor] : direita) {
        h.text(130, yd, rotulo, fb);
        h.text(156, yd, valor, f, Align::Left, 40);
        yd += 4;
    }
    y += 1;
    h.line(0, y, largura, y);
    y += 1;
    h.text(0, y, u"Item"_s, fb, Align::Right, 20);
    h.text(23, y, u"Descrição"_s, fb);
    h.text(110, y, u"Unid."_s, fb);
    h.text(122, y, u"Compra"_s, fb, Align::Right, 22);
    h.text(146, y, u"Bonif."_s, fb, Align::Right, 14);
    h.text(162, y + 4, u"Vr. Unit."_s, fb, Align::Right, 16);
    h.text(180, y + 4, u"Vr. Total"_s, fb, Align::Right, 17);
    h.text(122, y + 4, u"Quantidade"_s, fb, Align::Right, 22);
    y += 8.5;
    h.line(0, y, largura, y);
    h.height(y + 1);

    // Positions and widths repeat those of the headings above, so a column must be moved in both
    // places. The last one ends at 180 + 17 = 197 mm, within the 197.3 left on A4 by the two side
    // margins of 6.35.
    report::Band &d = r.detail();
    d.height(4.2);
    d.field(0, 0.3, 20, u"COD_PROD_EXIB"_s, QString(), Align::Right, f);
    d.field(23, 0.3, 86, u"DESCRICAO"_s, QString(), Align::Left, f);
    d.field(110, 0.3, 11, u"UNID"_s, QString(), Align::Left, f);
    d.field(122, 0.3, 22, u"QTD"_s, kQtd, Align::Right, f);
    d.field(146, 0.3, 14, u"QTD_BONIF"_s, kQtd, Align::Right, f);
    d.field(162, 0.3, 16, u"VR_UNIT"_s, kMoeda, Align::Right, f);
    d.field(180, 0.3, 17, u"VR_TOTAL"_s, kMoeda, Align::Right, f);

    report::Band &s = r.summary();
    s.height(10);
    s.line(0, 0.5, largura, 0.5);
    s.text(0, 2, u"Qtde. Itens:"_s, fb);
    // The number of item lines, not the sum of their quantities.
    s.text(22, 2, QString::number(itens.size()), f);
    s.text(50, 2, u"Peso. Bruto:"_s, fb);
    s.text(72, 2, formatFloat(kMoeda, pesos.pesoBruto), f);
    s.text(130, 2, u"Total do Pedido :"_s, fb);
    // The total is the order's own VALOR, not a sum of the lines printed above it.
    s.text(162, 2, formatFloat(kMoeda, v("VALOR").toDouble()), fb, Align::Right, 35);

    report::ReportRun run(r);
    for (qsizetype i = 0; i < itens.size(); ++i)
        run.addRow(linhaRelatorio(itens, i));
    return run.finish();
}

std::vector<report::Row> LinhasLayoutPersonalizado(const db::RowSet &itens,
                                                   const db::RowSet &parcelas)
{
    std::vector<report::Row> linhas;
    // An order without instalments gives an empty row here, and the item rows then lack PARCELA,
    // DT_VENCTO and VR_PARCELA altogether.
    const report::Row primeira = parcelas.isEmpty() ? report::Row() : linhaRelatorio(parcelas, 0);
    for (qsizetype i = 0; i < itens.size(); ++i) {
        report::Row row = linhaRelatorio(itens, i);
        // Inserting replaces a value of the same name, so the instalment query must not gain a
        // column that the items also have.
        for (auto it = primeira.cbegin(); it != primeira.cend(); ++it)
            row.insert(it.key(), it.value());
        // Summing this field counts the items: three rows give 3. The summary of
        // LayoutPadraoPedidoCompra relies on it.
        row.insert(u"REGISTROS"_s, 1);
        linhas.push_back(row);
    }
    return linhas;
}

report::Document ImprimePedidoCompra(db::Database &db, int empresa, int pedido)
{
    // Checked before the layout is chosen, so the refusal holds for both. The trim lets a
    // blank-padded C count as cancelled, and a null status does not.
    const QVariant situacao = db.scalar(
        u"SELECT SITUACAO FROM CC_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"_s, {empresa, pedido});
    if (situacao.toString().trimmed() == u"C"_s)
        throw ErroImpressaoPedidoCompra(
            u"Não é possível fazer a impressão de um pedido de compras cancelado!"_s);
    if (ExisteLayoutPersonalizado(db, empresa)) {
        db::RowSet itens, parcelas;
        // Each step has its own try block so that the message shown names the step that failed.
        try {
            itens = PRC_ERP_CONS_IMPRESSAO_PEDIDO_COMPRA(db, empresa, pedido);
        } catch (const std::exception &e) {
            throw ErroImpressaoPedidoCompra(
                linhaOriginal(u"ERRO ao pesquisar detalhes para impressão "
                              "personalizável do pedido de compra!"_s,
                              e));
        }
        try {
            parcelas = PRC_ERP_CONS_IMPRESSAO_PEDIDO_COMPRA_PARCELAS(db, empresa, pedido);
        } catch (const std::exception &e) {
            throw ErroImpressaoPedidoCompra(linhaOriginal(
                u"ERRO ao pesquisar detalhes do financeiro do pedido de compra!"_s, e));
        }
        report::ReportTemplate modelo;
        // ExisteLayoutPersonalizado has already parsed this template, but the text is read from
        // the database again here and may have changed since.
        try {
            modelo = report::templateFromText(primeiroTemplate(db, empresa));
        } catch (const std::exception &e) {
            throw ErroImpressaoPedidoCompra(
                u"Não foi possível carregar o layout do pedido de compra! Msg.Original: "_s +
                errorMessage(e));
        }
        return report::runTemplate(modelo, LinhasLayoutPersonalizado(itens, parcelas));
    }
    // Weights, item rows and the server's time share one message when they fail. The emission time
    // printed is the database server's, not this machine's.
    try {
        const PesosPedido pesos =
            SP_ERP_CONSPESOLIQUIDOPESOBRUTO_POR_PEDIDO_DE_COMPRA(db, empresa, pedido);
        return PedidoCompraPadrao(PRC_ERP_CONS_IMPRESSAO_PEDIDO_COMPRA(db, empresa, pedido), pesos,
                                  db.serverDateTime());
    } catch (const Error &e) {
        throw ErroImpressaoPedidoCompra(
            linhaOriginal(u"ERRO ao pesquisar detalhes para impressão do pedido de compra!"_s, e));
    }
}

} // namespace tarvo::purchasing
