/*
 * Builds the weight label of one order item and sends it to a printer or to a PDF file.
 * ImprimeEtiquetaPesoItem drives the work: it has MontaEtiqueta read the item and fill the layout
 * of modeloEtiquetaPeso, then chooses the output by whether the user has a label printer. Failures
 * to find the item or an unknown destination are thrown as Error before anything is printed.
 */
#include "sales/ui/frm_layout_etiq_peso_item_sep_aut.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/band_report.h"
#include "framework/report/pdf_output.h"
#include "framework/report/ui/report_printer.h"
#include "sales/volumes_pedido.h"

#include <QDir>
#include <QSqlQuery>
#include <QStandardPaths>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// The margins of 3 leave 94 x 44 of the 100 x 50 page, and the fields use it fully: 14 + 80 and 60
// + 34 both end at 94. The field names must match the keys of the row added in MontaEtiqueta.
report::BandReport modeloEtiquetaPeso()
{
    report::BandReport r(report::PageSetup::custom(100, 50).margins(3, 3, 3, 3));
    report::Font rotulo;
    rotulo.pointSize = 8;
    report::Font destaque;
    destaque.pointSize = 11;
    destaque.bold = true;
    // Copied after destaque is made bold, so the weight is bold too and differs in size alone.
    report::Font peso = destaque;
    peso.pointSize = 16;
    r.detail()
        .height(44)
        .text(0, 0, u"Pedido:"_s, rotulo)
        .field(14, 0, 30, u"COD_PED"_s, {}, report::Align::Left, destaque)
        .text(50, 0, u"Item:"_s, rotulo)
        .field(60, 0, 34, u"ITEM"_s, {}, report::Align::Left, destaque)
        .text(0, 7, u"Produto:"_s, rotulo)
        .field(14, 7, 80, u"COD_PROD"_s, {}, report::Align::Left, destaque)
        .field(0, 13, 94, u"DESCRICAO"_s, {}, report::Align::Left, rotulo)
        .text(0, 22, u"Peso:"_s, rotulo)
        .field(14, 20, 80, u"PESO"_s, {}, report::Align::Left, peso)
        .barcodeField(7, 30, 80, 13, report::BarcodeType::Code128, u"CODIGO_BARRAS"_s);
    return r;
}

} // namespace

TfrmLayoutEtiqPesoItemSepAut::TfrmLayoutEtiqPesoItemSepAut(db::Database &db, QString pastaPdf)
    : db_(db), pastaPdf_(std::move(pastaPdf))
{
}

report::Document TfrmLayoutEtiqPesoItemSepAut::MontaEtiqueta(int filial, int pedido,
                                                             const QString &peso, int item)
{
    // The join to the order serves to check the branch. The product join is a left one, so an item
    // whose product is not registered still gets a label, with an empty description. The values
    // are bound in the order of the question marks: company, order, item, branch.
    QSqlQuery q =
        db_.exec(u"SELECT I.COD_PROD, R.DESCRICAO FROM PV_PED_ITEM I"
                 " JOIN PV_PEDIDO P ON (P.COD_EMP = I.COD_EMP AND P.COD_PED = I.COD_PED)"
                 " LEFT JOIN CE_PRODUTOS R ON (R.COD_EMP = I.COD_EMP"
                 " AND R.COD_PROD = "_s +
                     db_.dialect().integerCode(u"I.COD_PROD"_s) +
                     u")"
                     " WHERE I.COD_EMP = ? AND I.COD_PED = ? AND I.ITEM = ? AND P.COD_DIV = ?"_s,
                 {db::currentCompany(), pedido, item, filial});
    // An item that exists in another branch ends here as well.
    if (!q.next())
        throw Error(u"Item %1 do pedido %2 não encontrado!"_s.arg(item).arg(pedido));
    const QString produto = q.value(0).toString();
    const report::BandReport modelo = modeloEtiquetaPeso();
    report::ReportRun run(modelo);
    // The barcode is the order padded to 9 digits and the item to 3: order 1234, item 5 gives
    // "000001234005". The widths are minimums, so a longer number is not cut but lengthens the
    // code.
    run.addRow(
        {{u"COD_PED"_s, QString::number(pedido)},
         {u"ITEM"_s, QString::number(item)},
         {u"COD_PROD"_s, produto},
         {u"DESCRICAO"_s, q.value(1).toString().trimmed()},
         {u"PESO"_s, peso},
         {u"CODIGO_BARRAS"_s,
          u"%1%2"_s.arg(pedido, 9, 10, QLatin1Char('0')).arg(item, 3, 10, QLatin1Char('0'))}});
    return run.finish();
}

void TfrmLayoutEtiqPesoItemSepAut::ImprimeEtiquetaPesoItem(int filial, int pedido, int,
                                                           const QString &destino,
                                                           const QString &peso, int item)
{
    // Checked before the database is read; spaces around the letter are tolerated, a lower-case
    // "i" is not.
    if (destino.trimmed() != u"I"_s)
        throw Error(u"Destino de impressão da etiqueta inválido: "_s + destino);
    const report::Document etiqueta = MontaEtiqueta(filial, pedido, peso, item);
    const QString impressora = UsuarioEtiquetaVolume::atual(db_).impressora;
    if (!impressora.isEmpty()) {
        report::printDocument(etiqueta, impressora);
        // Recorded after the print call, so an exception there leaves the previous destination in
        // place.
        ultimoDestino_ = impressora;
        return;
    }
    const QString pasta = pastaPdf_.isEmpty()
                              ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                              : pastaPdf_;
    // Creates the folder with its missing parents; an existing one is fine.
    QDir().mkpath(pasta);
    // Order 1234, item 5 gives "etiqueta-peso-1234-5.pdf", so another label of the same item has
    // the same path.
    ultimoDestino_ = QDir(pasta).filePath(u"etiqueta-peso-%1-%2.pdf"_s.arg(pedido).arg(item));
    report::writePdf(etiqueta, ultimoDestino_, u"Etiqueta de peso"_s);
}

bool AbreLayoutEtiquetaPeso(db::Database &db, int filial)
{
    // COUNT(*) yields a row even when nothing matches, so no layouts reads as 0 and gives false.
    return db.scalar(u"SELECT COUNT(*) FROM VD_LAYOUT_ETIQUETAS WHERE COD_EMP = ? AND COD_DIV = ?"
                     " AND TIPO_ETIQUETA = 0"_s,
                     {db::currentCompany(), filial})
               .toInt() > 0;
}

} // namespace tarvo::sales
