/*
 * Lays out the purchase suggestion as a landscape A4 list. One column table drives the headings,
 * the detail fields and the values put into each row, so the three stay aligned. Values come from
 * SugestaoComprasModel::valorDe, the same source the grid uses. The bands are filled first, and
 * then a ReportRun adds the rows in the order received.
 */
#include "purchasing/ui/sugestao_compras_impressao.h"

#include "framework/report/band_report.h"
#include "purchasing/ui/sugestao_compras_model.h"
#include "stock/grouped_report_drawing.h"

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

using report::Align;
namespace d = stock::desenho;

// One printed column: the field name, up to two heading lines, and position and width in
// millimetres. `numero` decides both the right alignment and whether a number mask is used.
struct ColunaImpressa {
    QString campo, linha1, linha2;
    double x, largura;
    bool numero;
};

// Positions are set by hand and must fit the content width: the last column ends at 260 + 22 = 282
// mm, within the 297 - 2 x 6.35 = 284.3 mm of the page. Each `campo` must be a name valorDe knows,
// or the column prints without values.
const QList<ColunaImpressa> &colunasImpressas()
{
    static const QList<ColunaImpressa> c{
        {u"COD_FIL"_s, u"Fil."_s, QString(), 0, 7, false},
        {u"COD_PROD_EXIB"_s, u"Código"_s, QString(), 8, 18, false},
        {u"DESCRICAO"_s, u"Descrição"_s, QString(), 27, 58, false},
        {u"EST_MIN"_s, u"Estoque"_s, u"Mínimo"_s, 86, 19, true},
        {u"EST_MAX"_s, u"Estoque"_s, u"Máximo"_s, 106, 19, true},
        {u"ESTOQUE"_s, u"Estoque"_s, u"Atual"_s, 126, 19, true},
        {u"PED_VENDA_EM_ABERTO"_s, u"Qtd.Venda"_s, u"Abertos"_s, 146, 19, true},
        {u"ESTOQUE_R"_s, u"Estoq.-Qtd."_s, u"em Aberto"_s, 166, 19, true},
        {u"PED_COMPRA_EM_ABERTO"_s, u"Qtd.Compra"_s, u"Abertos"_s, 186, 19, true},
        {u"CONSUMO_NO_PERIODO"_s, u"Consumo no"_s, u"Período"_s, 206, 19, true},
        {u"UNID_DESTAQUE"_s, u"Unid."_s, QString(), 228, 9, false},
        {u"QTD_COMPRA"_s, u"Quantidade"_s, u"p/ Compra"_s, 238, 20, true},
        {u"VR_UNIT_COMPRA"_s, u"Vr.Unit."_s, u"p/ Compra"_s, 260, 22, true},
    };
    return c;
}

} // namespace

// The row pointers are read during this call and must not be null. `unidade` affects the values
// only through valorDe.
report::Document ImprimeSugestaoCompras(const std::vector<SugestaoCompra *> &rows,
                                        UnidadeDestaque unidade, const CabecalhoSugestao &c)
{
    const QString kQtd = u"#,0.000;-#,0.000"_s;
    const QString kValor = u"#,0.0000;-#,0.0000"_s; // as the grid shows it
    report::BandReport r(
        report::PageSetup::a4(report::Orientation::Landscape).margins(6.35, 6.35, 6.35, 6.35));
    const double w = r.setup().contentWidthMm();
    report::Band &header = r.pageHeader().height(40);
    d::cabecalhoComum(header, w, u":: Sugestão/Necessidade de Compras ::"_s, c.emissao);
    const QString periodo = c.inicio.toString(u"dd/MM/yyyy"_s) + u" à "_s +
                            c.fim.toString(u"dd/MM/yyyy"_s);
    header.text(0, 11, u"Período   : "_s + periodo, d::fonte())
        .text(0, 15, u"Filial    : "_s + c.filiais, d::fonte())
        .text(0, 19, u"Mercadoria : "_s + c.mercadorias, d::fonte())
        .text(140, 11, u"Fabricante : "_s + c.fabricantes, d::fonte())
        .text(140, 15, u"Classe     : "_s + c.classes, d::fonte());
    // Label and value are written together, so a blank supplier leaves no lone label in the
    // header.
    if (!c.fornecedor.trimmed().isEmpty())
        header.text(140, 19, u"Fornecedor: "_s + c.fornecedor, d::fonte());
    header.line(0, 28, w, 28);
    report::Band &detail = r.detail().height(4);
    for (const ColunaImpressa &col : colunasImpressas()) {
        // Heading and field share alignment, position and width, which keeps the titles over their
        // values.
        const Align a = col.numero ? Align::Right : Align::Left;
        header.text(col.x, 29, col.linha1, d::fonte(true), a, col.largura);
        if (!col.linha2.isEmpty())
            header.text(col.x, 32.5, col.linha2, d::fonte(true), a, col.largura);
        // Text columns get no mask, the unit price gets four decimals and the other numbers get
        // three.
        const QString mask = !col.numero ? QString()
                             : col.campo == u"VR_UNIT_COMPRA"_s ? kValor
                                                                : kQtd;
        detail.field(col.x, 0.3, col.largura, col.campo, mask, a, d::fonte());
    }
    header.line(0, 37, w, 37);

    report::ReportRun run(r);
    for (const SugestaoCompra *row : rows) {
        report::Row linha;
        for (const ColunaImpressa &col : colunasImpressas())
            linha.insert(col.campo, SugestaoComprasModel::valorDe(*row, col.campo, unidade));
        // Replaces the full description just inserted by the loop: a text of 50 characters prints
        // its first 38, in a column 58 mm wide.
        linha.insert(u"DESCRICAO"_s, row->descricao.left(38));
        run.addRow(linha);
    }
    return run.finish();
}

} // namespace tarvo::purchasing
