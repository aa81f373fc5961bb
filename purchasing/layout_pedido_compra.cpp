/*
 * Saves, loads and previews the purchase-order layout that a company designs for itself.
 * GravaLayoutPedidoCompra creates or edits the row, and GravaTemplateLayoutPedidoCompra then fills
 * in the template of that row, found by company and DESCRICAO. LayoutPadraoPedidoCompra builds the
 * starting design without any order's data. The preview loads the stored template, picks a sample
 * order and runs the template over rows built by LinhasLayoutPersonalizado, as the real print
 * does, so both offer the same fields.
 */
#include "purchasing/layout_pedido_compra.h"

#include "framework/app/ry_db_statements.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/highest_entry.h"
#include "framework/db/transaction.h"
#include "framework/report/band_report.h"
#include "purchasing/impressao_pedido_compra.h"

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

using report::Align;

QString comOriginal(const QString &texto, const std::exception &e)
{
    return texto + u"\nMsg.Original: "_s + errorMessage(e);
}

// Sets size and weight only; the typeface stays at the default of report::Font, while
// PedidoCompraPadrao uses report::fixedFont.
report::Font fonte(bool negrito = false, double tamanho = 8)
{
    report::Font f;
    f.pointSize = tamanho;
    f.bold = negrito;
    return f;
}

} // namespace

int QuantidadeLayoutsPedidoCompra(db::Database &db, int empresa)
{
    // Outside the lock taken by GravaLayoutPedidoCompra this is only a snapshot, as another user
    // may add a layout right after it.
    return db.scalar(u"SELECT COUNT(*) FROM CC_LAYOUT_PEDIDOS WHERE COD_EMP = ?"_s, {empresa})
        .toInt();
}

void GravaLayoutPedidoCompra(db::Database &db, db::Dataset &row, int empresa,
                             const QString &apelido)
{
    // Checked before the image is taken and the transaction opened, so this refusal leaves the row
    // and the database as they were.
    if (row.FieldByName(u"DESCRICAO"_s).AsString().trimmed().isEmpty())
        throw ErroLayoutPedidoCompra(u"Informe uma descrição para o layout!"_s);
    const bool inserindo = row.State() == db::DatasetState::Insert;
    // Taken before any field is stamped, so that the handler below can undo the code, company and
    // stamps as well as a failed Post.
    const auto imagem = row.TakeImage();
    try {
        // Declared inside the try block, so on an exception it is destroyed uncommitted before the
        // handler restores the row.
        db::Transaction tx(db);
        // One writer of a company's layout at a time: the company keeps one layout.
        db::lockCounter(db, u"CC_LAYOUT_PEDIDOS.COD_EMP"_s, QString::number(empresa));
        const QDateTime agora = db.serverDateTime();
        if (inserindo) {
            // Counted under the lock: of two users inserting at once, the second counts 1 and is
            // refused, whereas before the lock both could count 0. An edit skips this test,
            // because its own row would make the count 1.
            if (QuantidadeLayoutsPedidoCompra(db, empresa) > 0)
                throw ErroLayoutPedidoCompra(
                    u"A empresa já possui um layout de pedido de compra!"_s);
            row.FieldByName(u"CODIGO"_s)
                .SetValue(app::ProximoCodigo(db, u"CODIGO"_s, u"CC_LAYOUT_PEDIDOS"_s));
            row.FieldByName(u"COD_EMP"_s).SetValue(empresa);
            row.FieldByName(u"USUARIO_CAD"_s).SetValue(apelido);
            row.FieldByName(u"DATA_CAD"_s).SetValue(agora);
        } else {
            // An edit leaves the code, the company and the creation stamp alone.
            row.FieldByName(u"USUARIO_ALT"_s).SetValue(apelido);
            row.FieldByName(u"DATA_ALT"_s).SetValue(agora);
        }
        row.Post();
        tx.commit();
    } catch (...) {
        // Puts the row back as the user had it, then rethrows the same exception, so a refusal
        // raised above keeps its type and text.
        row.RestoreImage(*imagem);
        throw;
    }
}

std::optional<report::ReportTemplate> TemplateLayoutPedidoCompra(db::Database &db, int empresa,
                                                                 const QString &descricao)
{
    const QVariant v =
        db.scalar(u"SELECT TEMPLATE FROM CC_LAYOUT_PEDIDOS WHERE COD_EMP = ? AND DESCRICAO = ?"_s,
                  {empresa, descricao});
    const QString texto = v.isNull() ? QString() : QString::fromUtf8(v.toByteArray());
    // Null, empty and blank texts all mean that no template has been made yet. Text that is
    // present but does not parse throws instead; ExisteLayoutPersonalizado counts the same text as
    // no layout, so the print falls back to the standard one while the preview shows the error.
    if (texto.trimmed().isEmpty())
        return std::nullopt;
    try {
        return report::templateFromText(texto);
    } catch (const std::exception &e) {
        throw ErroLayoutPedidoCompra(
            u"Não foi possível carregar o layout do pedido de compra! Msg.Original: "_s +
            errorMessage(e));
    }
}

void GravaTemplateLayoutPedidoCompra(db::Database &db, int empresa, const QString &descricao,
                                     const report::ReportTemplate &modelo)
{
    db::Transaction tx(db);
    // An UPDATE that matches no row changes nothing and raises no error, so the row must already
    // be saved under this DESCRICAO.
    db.exec(u"UPDATE CC_LAYOUT_PEDIDOS SET TEMPLATE = ? WHERE COD_EMP = ? AND DESCRICAO = ?"_s,
            {report::templateToText(modelo).toUtf8(), empresa, descricao});
    tx.commit();
}

report::ReportTemplate LayoutPadraoPedidoCompra()
{
    const QString kQtd = u"#,0.000;-#,0.000"_s;
    // Used for a line's unit price and total, which PedidoCompraPadrao shows with two decimals.
    const QString kUnit = u"#,0.0000000000;-#,0.0000000000"_s;
    report::BandReport r(report::PageSetup::a4().margins(6.35, 6.35, 6.35, 6.35));
    const double w = r.setup().contentWidthMm();
    const report::Font f = fonte();
    const report::Font fb = fonte(true);
    report::Band &h = r.pageHeader();
    h.text(0, 0, u":: ERP - Tarvo ::"_s, fonte(true, 12))
        .text(150, 0, u"Página  :"_s, f)
        .pageNumber(170, 0, 25, u"%1"_s, Align::Left, f)
        .text(150, 4, u"Emissão :"_s, f)
        .line(0, 9, w, 9);
    // The order's values are fields here, filled when the template runs, because no order is known
    // yet. The positions are those PedidoCompraPadrao reaches by stepping y.
    const struct {
        const char *rotulo;
        const char *campo;
        double x, y;
    } campos[] = {
        {"Pedido de Compra :", "COD_PED", 0, 11},     {"Empresa          :", "RAZAO_SOCIAL", 0, 15},
        {"Fornecedor       :", "FANTASIA", 0, 19},    {"Comprador        :", "NOME", 0, 23},
        {"Observação       :", "OBS", 0, 27},         {"Vendedor      :", "VENDEDOR", 130, 15},
        {"Prev. Entrega :", "PREV_ENTREGA", 130, 19}, {"Cond.Pagto    :", "DESCR_CPG", 130, 23}};
    for (const auto &c : campos) {
        h.text(c.x, c.y, QString::fromUtf8(c.rotulo), fb);
        // The label's x tells the column: at 0 the value starts at 32 and is 95 wide; at 130 it
        // starts at 130 + 26 = 156 and is 40 wide.
        h.field(c.x + (c.x == 0 ? 32 : 26), c.y, c.x == 0 ? 95 : 40, QLatin1String(c.campo),
                QString(), Align::Left, f);
    }
    // These heights are fixed, unlike the computed ones of PedidoCompraPadrao, so another line
    // below 27 mm in the table above means moving each of them.
    h.line(0, 32, w, 32)
        .text(0, 33, u"Item"_s, fb, Align::Right, 20)
        .text(23, 33, u"Descrição"_s, fb)
        .text(110, 33, u"Unid."_s, fb)
        .text(122, 33, u"Compra"_s, fb, Align::Right, 22)
        .text(146, 33, u"Bonif."_s, fb, Align::Right, 14)
        .text(122, 37, u"Quantidade"_s, fb, Align::Right, 22)
        .text(162, 37, u"Vr. Unit."_s, fb, Align::Right, 16)
        .text(180, 37, u"Vr. Total"_s, fb, Align::Right, 17)
        .line(0, 41.5, w, 41.5)
        .height(42.5);
    r.detail()
        .height(4.2)
        .field(0, 0.3, 20, u"COD_PROD_EXIB"_s, QString(), Align::Right, f)
        .field(23, 0.3, 86, u"DESCRICAO"_s, QString(), Align::Left, f)
        .field(110, 0.3, 11, u"UNID"_s, QString(), Align::Left, f)
        .field(122, 0.3, 22, u"QTD"_s, kQtd, Align::Right, f)
        .field(146, 0.3, 14, u"QTD_BONIF"_s, kQtd, Align::Right, f)
        .field(162, 0.3, 16, u"VR_UNIT"_s, kUnit, Align::Right, f)
        .field(180, 0.3, 17, u"VR_TOTAL"_s, kUnit, Align::Right, f);
    // The item count is the sum of REGISTROS, which is 1 on each row. The total adds up VR_TOTAL,
    // while PedidoCompraPadrao prints the order's VALOR, so the two differ whenever VALOR is not
    // the plain sum of the lines.
    r.summary()
        .height(10)
        .line(0, 0.5, w, 0.5)
        .text(0, 2, u"Qtde. Itens:"_s, fb)
        .sum(22, 2, 20, u"REGISTROS"_s, u"0"_s, f)
        .text(130, 2, u"Total do Pedido :"_s, fb)
        .sum(162, 2, 35, u"VR_TOTAL"_s, u"#,0.00;-#,0.00"_s, fb);
    return report::ReportTemplate::fromReport(r);
}

int PedidoAmostraLayout(db::Database &db, int empresa)
{
    // The company's top entry of CC_PEDIDO_NAO_CANCELADO: one entry however many cancelled
    // orders lie above the sample, where down the key each of them took a read of its own.
    const db::HighestEntryRead amostra =
        db::highestEntry(db, {.column = u"COD_PED"_s,
                              .table = u"CC_PEDIDO"_s,
                              .terms = u"COALESCE(SITUACAO, '') <> 'C'"_s,
                              .company = empresa});
    // With orders 7, 8 and 9 and only 9 cancelled, the sample is 8. The COALESCE in the terms
    // keeps orders with a null SITUACAO, which a bare comparison would drop. The fallback 1 need
    // not exist as an order; the item query then simply returns no rows.
    const QVariant v = db.scalar(amostra.sql, amostra.values);
    return v.isNull() ? 1 : v.toInt();
}

std::vector<report::Row> LinhasLayoutPedidoCompra(db::Database &db, int empresa, int pedido)
{
    db::RowSet itens, parcelas;
    try {
        itens = PRC_ERP_CONS_IMPRESSAO_PEDIDO_COMPRA(db, empresa, pedido);
    } catch (const std::exception &e) {
        throw ErroLayoutPedidoCompra(
            comOriginal(u"ERRO ao pesquisar detalhes do pedido de compra!"_s, e));
    }
    try {
        parcelas = PRC_ERP_CONS_IMPRESSAO_PEDIDO_COMPRA_PARCELAS(db, empresa, pedido);
    } catch (const std::exception &e) {
        throw ErroLayoutPedidoCompra(
            comOriginal(u"ERRO ao pesquisar detalhes do financeiro do pedido de compra!"_s, e));
    }
    return LinhasLayoutPersonalizado(itens, parcelas);
}

report::Document PreviewLayoutPedidoCompra(db::Database &db, int empresa, const QString &descricao)
{
    // The template comes first, so a layout not yet designed is refused before any order is
    // searched.
    const std::optional<report::ReportTemplate> modelo =
        TemplateLayoutPedidoCompra(db, empresa, descricao);
    if (!modelo)
        throw ErroLayoutPedidoCompra(u"É necessário a criação do layout antes de seu preview!"_s);
    int pedido = 1;
    try {
        pedido = PedidoAmostraLayout(db, empresa);
    } catch (const std::exception &e) {
        throw ErroLayoutPedidoCompra(
            comOriginal(u"ERRO ao pesquisar um pedido de compra para exibição do preview!"_s, e));
    }
    // LinhasLayoutPedidoCompra already words its own query failures, so they are not wrapped a
    // second time here.
    return report::runTemplate(*modelo, LinhasLayoutPedidoCompra(db, empresa, pedido));
}

} // namespace tarvo::purchasing
