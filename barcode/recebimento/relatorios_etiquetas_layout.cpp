/*
 * Turns the rows of the label and inventory queries into printable documents. Each builder
 * describes its bands (page header, groups, detail, summary) on a local BandReport and ends in
 * corre, which feeds the rows one at a time and returns the finished document. Nothing here sorts,
 * so the rows must arrive with those of each group together, in the order of the nesting. The
 * portrait builders draw the top of the page through cabecalho; the landscape one by UA draws its
 * own. Titles, detail fields and sums are tied only by equal x positions, so moving a column means
 * changing it in each band that uses it.
 */
#include "barcode/recebimento/relatorios_etiquetas_layout.h"

#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

#include <cmath>
#include <map>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;
using report::Align;
using report::Band;
using report::BandReport;

namespace {

// Three decimals for quantities and weights, the same precision that MontaRelEtiquetasPesoConf
// rounds its difference to.
const QString kQtd = u"#,##0.000"_s;
const QString kData = u"dd/MM/yyyy"_s;
// The right edge of the portrait layouts: the rule and the centred title span it, and the last
// columns stop at it, as in the inventory, where 170 + 20 = 190.
constexpr double kLargura = 190;

report::Font fonte(bool negrito = false)
{
    return report::reportFont(8, negrito);
}

// The page header the ZodeZev reports share; returns where the column titles go.
double cabecalho(Band &b, const QString &titulo, const QString &linha2, const QDateTime &emissao)
{
    // The page number and the emission date share the box from 160 to 190, so both align to the
    // right edge. The rule at 19.5 closes the header.
    b.text(0, 0, u":: ERP - Tarvo ::"_s, fonte(true))
        .text(140, 0, u"Página :"_s, fonte())
        .pageNumber(160, 0, 30, u"%1"_s, Align::Right, fonte())
        .text(140, 4, u"Emissão :"_s, fonte())
        .text(160, 4, emissao.toString(u"dd/MM/yyyy"_s), fonte(), Align::Right, 30)
        .text(0, 4, u":: ZodeZev ::"_s, fonte(true))
        .text(0, 9, titulo, report::reportFont(11, true), Align::Center, kLargura)
        .text(0, 15, linha2, fonte())
        .line(0, 19.5, kLargura, 19.5);
    // Half a unit below the rule. A builder with column titles adds 5 to this for the band's
    // height, so its titles stand at 20 and the body starts at 25.
    return 20;
}

QString periodo(const CabecalhoRelCodeBar &c)
{
    return u"Período : "_s + c.de.toString(kData) + u" à "_s + c.ate.toString(kData);
}

// Runs the layout over the rows in the order they came. Each row becomes a map from column name to
// value, which is how fields, sums and group keys find their data by name; a column missing from
// the layout's row set has no value to print. `completa`, when given, may add computed columns to
// the row.
report::Document corre(const BandReport &r, const db::RowSet &rows,
                       const std::function<void(report::Row &)> &completa = {})
{
    report::ReportRun run(r);
    for (const QVariantList &linha : rows.rows) {
        report::Row row;
        // The column list drives the loop: a row shorter than it yields invalid variants for the
        // tail instead of reading past its end.
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            row.insert(rows.columns.at(c), linha.value(c));
        // This has to run before addRow, or the bands would be filled without the computed column.
        // An empty function is skipped, as for the reports that print only what the query
        // returned.
        if (completa)
            completa(row);
        run.addRow(row);
    }
    return run.finish();
}

} // namespace

// Builds one of three shapes. By validity there is a single group with its own columns, and the
// function returns early; by supplier or by product the code below shares one product level, which
// differs only in whether it is nested and whether the labels are listed.
report::Document MontaRelEtiquetasValidade(const db::RowSet &rows, const CabecalhoRelCodeBar &c, int agrupamento,
                                           bool analitico)
{
    BandReport r;
    const bool porData = agrupamento == 2;
    // The validity grouping lists its rows whatever `analitico` says, so only the other two
    // groupings have a summary form.
    const bool detalhe = porData || analitico;
    const double y = cabecalho(r.pageHeader(), c.titulo, periodo(c), c.emissao);
    Band &h = r.pageHeader();
    // The title row takes room only when there is a detail to head: 20 + 5 = 25 with it, 20
    // without.
    h.height(y + (detalhe ? 5 : 0));
    if (porData)
        h.text(0, y, u"Código"_s, fonte(true)).text(15, y, u"Produto"_s, fonte(true)).text(75, y, u"Unid."_s, fonte(true))
            .text(90, y, u"Qtd."_s, fonte(true), Align::Right, 25).text(120, y, u"Peso Bruto"_s, fonte(true), Align::Right, 25);
    if (detalhe && !porData)
        h.text(0, y, u"Fabricação"_s, fonte(true)).text(20, y, u"Lote"_s, fonte(true))
            .text(40, y, u"Validade"_s, fonte(true)).text(60, y, u"Seq."_s, fonte(true))
            .text(70, y, u"Qtd."_s, fonte(true), Align::Right, 25).text(100, y, u"Peso Bruto"_s, fonte(true), Align::Right, 25)
            .text(130, y, u"Tempo de vida (dias)"_s, fonte(true)).text(162, y, u"Tempo de Vida %"_s, fonte(true));
    if (porData) {
        r.setGroup(u"DT_VALIDADE"_s);
        r.groupFooter().height(5).field(0, 0.5, 60, u"DT_VALIDADE"_s, kData, Align::Left, fonte(true));
        // The pattern goes on the element added last, so this must stay between the date field
        // above and the sums below; after them it would land on the weight's sum. A group of
        // 31/12/2025 then closes with "Total - 31/12/2025".
        r.groupFooter().elements().back().pattern = u"Total - %1"_s;
        r.groupFooter().sum(90, 0.5, 25, u"QTD"_s, kQtd, fonte(true)).sum(120, 0.5, 25, u"PESO"_s, kQtd, fonte(true));
        r.detail().height(4)
            .field(0, 0, 15, u"COD_PROD"_s).field(15, 0, 60, u"PRODUTO"_s).field(75, 0, 10, u"UNID"_s)
            .field(90, 0, 25, u"QTD"_s, kQtd, Align::Right).field(120, 0, 25, u"PESO"_s, kQtd, Align::Right);
        return corre(r, rows);
    }
    // The supplier is the outer level here and has to be set before the product level is added
    // inside it. Its sums stand at 70 and 100, under the same columns as the product's.
    if (agrupamento == 0) {
        r.setGroup(u"FORNECEDOR"_s);
        r.groupHeader().height(5).field(0, 0.5, 150, u"FORNECEDOR"_s, {}, Align::Left, fonte(true));
        r.groupFooter().height(5).text(0, 0.5, u"Total Fornecedor..."_s, fonte(true))
            .sum(70, 0.5, 25, u"QTD"_s, kQtd, fonte(true)).sum(100, 0.5, 25, u"PESO"_s, kQtd, fonte(true));
    }
    // Under a supplier the product is a second, inner level; alone it is level 0, whose key is set
    // just below. From here on both cases fill the same `produto`.
    report::GroupLevel &produto = agrupamento == 0 ? r.addGroup(u"PRODUTO"_s) : r.group(0);
    if (agrupamento == 1)
        r.setGroup(u"PRODUTO"_s);
    // With the labels listed, the product is named in the header and the footer only totals. In
    // the summary the detail band gets no fields, so the footer has to name the product itself;
    // the name is cut to 45 wide because the unit starts at 60 and the sum at 70.
    if (analitico) {
        produto.header.height(5).field(0, 0.5, 15, u"COD_PROD"_s, {}, Align::Left, fonte(true))
            .field(15, 0.5, 90, u"PRODUTO"_s, {}, Align::Left, fonte(true)).field(110, 0.5, 15, u"UNID"_s);
        produto.footer.height(5).text(0, 0.5, u"Total..."_s, fonte(true));
        r.detail().height(4)
            .field(0, 0, 20, u"DT_FABRIC"_s, kData).field(20, 0, 20, u"COD_LOTE"_s)
            .field(40, 0, 20, u"DT_VALIDADE"_s, kData).field(60, 0, 10, u"SEQ"_s)
            .field(70, 0, 25, u"QTD"_s, kQtd, Align::Right).field(100, 0, 25, u"PESO"_s, kQtd, Align::Right)
            .field(130, 0, 25, u"TEMPO_VIDA"_s, u"0"_s, Align::Right).field(162, 0, 25, u"PERCENTUAL_VIDA"_s, u"0.00"_s, Align::Right);
    } else {
        produto.footer.height(5).field(0, 0.5, 15, u"COD_PROD"_s).field(15, 0.5, 45, u"PRODUTO"_s)
            .field(60, 0.5, 10, u"UNID"_s);
    }
    // Common to both forms: the detail rows are fed even when they print nothing, so the summary
    // totals the same labels as the full listing.
    produto.footer.sum(70, 0.5, 25, u"QTD"_s, kQtd, fonte(true)).sum(100, 0.5, 25, u"PESO"_s, kQtd, fonte(true));
    return corre(r, rows);
}

// Nests customer, order and product, adding the levels from the outside in. The order and product
// headers print with or without `detalha`; the flag adds only the label lines and their titles.
report::Document MontaRelEtiquetasCliente(const db::RowSet &rows, const CabecalhoRelCodeBar &c, bool detalha)
{
    BandReport r;
    const double y = cabecalho(r.pageHeader(), c.titulo, periodo(c), c.emissao);
    r.pageHeader().height(y + 5);
    r.pageHeader().text(120, y, u"Faturada"_s, fonte(true));
    if (detalha)
        r.pageHeader().text(10, y, u"Lote"_s, fonte(true)).text(30, y, u"Item"_s, fonte(true))
            .text(42, y, u"Seq."_s, fonte(true)).text(52, y, u"Quantidade"_s, fonte(true))
            .text(75, y, u"Peso Bruto"_s, fonte(true)).text(150, y, u"Lote Fornecedor"_s, fonte(true))
            .text(175, y, u"Documento"_s, fonte(true));
    r.setGroup(u"COD_CLI"_s);
    r.groupHeader().height(5).field(0, 0.5, 15, u"COD_CLI"_s, {}, Align::Left, fonte(true))
        .field(15, 0.5, 120, u"RAZAO_SOCIAL"_s, {}, Align::Left, fonte(true));
    report::GroupLevel &ped = r.addGroup(u"COD_PED"_s);
    ped.header.height(5).text(5, 0.5, u"Pedido :"_s, fonte(true)).field(20, 0.5, 20, u"COD_PED"_s)
        .text(45, 0.5, u"Romaneio :"_s, fonte(true)).field(62, 0.5, 20, u"ROMANEIO"_s);
    report::GroupLevel &prod = r.addGroup(u"COD_PROD"_s);
    // QTD_FAT and PESO_FAT belong to the order's item and are repeated on each of its label rows,
    // so they print as plain fields in the header. Summed, an item of 20 with three labels would
    // show 60.
    prod.header.height(5).field(5, 0.5, 15, u"COD_PROD"_s).field(20, 0.5, 80, u"PRODUTO"_s)
        .field(100, 0.5, 25, u"QTD_FAT"_s, kQtd, Align::Right).field(127, 0.5, 25, u"PESO_FAT"_s, kQtd, Align::Right)
        .field(155, 0.5, 10, u"UNID"_s);
    if (detalha)
        r.detail().height(4).field(10, 0, 20, u"COD_LOTE"_s).field(30, 0, 10, u"IT_LOTE"_s).field(42, 0, 10, u"SEQ"_s)
            .field(52, 0, 20, u"QTD_ETIQ"_s, kQtd, Align::Right).field(75, 0, 20, u"PESO_ETIQ"_s, kQtd, Align::Right)
            .field(150, 0, 25, u"LOTE_FORN"_s).field(175, 0, 15, u"NF"_s);
    return corre(r, rows);
}

// Works in two passes: the first totals the labels of each item, the second feeds the rows with
// the difference already filled in. `analise` picks the figures compared and the footer's wording;
// it filters nothing, as the rows come already selected.
report::Document MontaRelEtiquetasPesoConf(const db::RowSet &rows, const CabecalhoRelCodeBar &c, int analise)
{
    BandReport r;
    const double y = cabecalho(r.pageHeader(), c.titulo, periodo(c), c.emissao);
    r.pageHeader().height(y + 5)
        .text(0, y, u"Etiqueta"_s, fonte(true)).text(50, y, u"Quantidade"_s, fonte(true), Align::Right, 25)
        .text(77, y, u"Peso Bruto"_s, fonte(true), Align::Right, 25).text(105, y, u"Lote do Fornecedor"_s, fonte(true))
        .text(132, y, u"Usuário"_s, fonte(true)).text(153, y, u"Data/Hora"_s, fonte(true))
        .text(179, y, u"Endereço"_s, fonte(true));
    r.setGroup(u"COD_LOTE"_s);
    r.groupHeader().height(5).text(0, 0.5, u"Lote :"_s, fonte(true)).field(12, 0.5, 30, u"COD_LOTE"_s, {}, Align::Left, fonte(true));
    report::GroupLevel &item = r.addGroup(u"ITEM_LOTE"_s);
    // The ordered and conferred figures are the item's own and repeat on its rows, so they print
    // once here as fields, while the footer sums the labels' quantities and weights.
    item.header.height(9)
        .field(0, 0.5, 15, u"COD_PROD"_s, {}, Align::Left, fonte(true)).field(15, 0.5, 90, u"PRODUTO"_s, {}, Align::Left, fonte(true))
        .field(110, 0.5, 10, u"UNID"_s)
        .text(0, 4.5, u"Ped.Compra"_s).field(18, 4.5, 22, u"QTD_PED_COMP"_s, kQtd, Align::Right)
        .text(45, 4.5, u"Conferida"_s).field(60, 4.5, 22, u"QTD_ITEM"_s, kQtd, Align::Right)
        .text(90, 4.5, u"Conferido"_s).field(105, 4.5, 22, u"PESO_ITEM"_s, kQtd, Align::Right);
    r.detail().height(4).field(0, 0, 15, u"SEQ"_s).field(50, 0, 25, u"QTD_ETIQ"_s, kQtd, Align::Right)
        .field(77, 0, 25, u"PESO_ETIQ"_s, kQtd, Align::Right).field(105, 0, 26, u"LOTE_FORN"_s)
        .field(132, 0, 20, u"USUARIO_CAD"_s).field(153, 0, 25, u"DT_HR_CAD"_s, u"dd/MM/yyyy hh:mm"_s)
        .field(179, 0, 11, u"ENDERECO"_s);
    // Analyses 0 and 1 share the last case, labels against the conferred quantity. These three
    // choices must agree with `etiq` and `base` below, which select the columns subtracted.
    const QString titulo = analise == 2   ? u"PESO Etiqueta - PESO Conferida..."_s
                           : analise == 3 ? u"QTD Etiqueta - QTD Compra..."_s
                                          : u"QTD Etiqueta - QTD Conferida..."_s;
    // The difference sits under the column it was computed from: at 77 under the weight for
    // analysis 2, at 50 under the quantity otherwise.
    item.footer.height(9)
        .text(0, 0.5, u"Total Etiquetas Emitidas...."_s, fonte(true))
        .sum(50, 0.5, 25, u"QTD_ETIQ"_s, kQtd, fonte(true)).sum(77, 0.5, 25, u"PESO_ETIQ"_s, kQtd, fonte(true))
        .text(0, 4.5, titulo, fonte(true))
        .field(analise == 2 ? 77 : 50, 4.5, 25, u"DIFERENCA"_s, kQtd, Align::Right, fonte(true));
    // The item's difference: its labels' sum less the item's (or the order's) single figure.
    const qsizetype cLote = rows.columnIndex(u"COD_LOTE"_s), cItem = rows.columnIndex(u"ITEM_LOTE"_s);
    const QString etiq = analise == 2 ? u"PESO_ETIQ"_s : u"QTD_ETIQ"_s;
    const QString base = analise == 2 ? u"PESO_ITEM"_s : analise == 3 ? u"QTD_PED_COMP"_s : u"QTD_ITEM"_s;
    // Keyed by lot and item together, since item numbers start again in each lot: item 1 of two
    // lots must not share a total.
    std::map<std::pair<QString, int>, double> somas;
    for (const QVariantList &l : rows.rows)
        somas[{l.value(cLote).toString(), l.value(cItem).toInt()}] += l.value(rows.columnIndex(etiq)).toDouble();
    // The total comes from the finished first pass, so each row of an item carries the same
    // difference and the footer does not depend on which row it reads. Labels of 10 and 12 against
    // a conferred 20 give 2.000 on both rows.
    return corre(r, rows, [&](report::Row &row) {
        const double soma = somas[{row.value(u"COD_LOTE"_s).toString(), row.value(u"ITEM_LOTE"_s).toInt()}];
        // Rounding to thousandths drops the residue of binary sums: 0.1 + 0.2 - 0.3 leaves about
        // 5.6E-17, which becomes 0. A null base counts as 0, so the whole label total shows as the
        // difference.
        row.insert(u"DIFERENCA"_s, std::round((soma - row.value(base).toDouble()) * 1000.0) / 1000.0);
    });
}

// A flat list without groups. It ignores the height cabecalho returns and places its own block of
// inventory data from 21 to 34, then the column titles at 36, inside a header 42 high.
report::Document MontaRelInventarioCodeBar(const db::RowSet &rows, const CabecalhoInventario &c)
{
    BandReport r;
    Band &h = r.pageHeader();
    cabecalho(h, u":: ZodeZev - Inventário ::"_s, QString(), c.emissao);
    h.height(42)
        .text(0, 21, u"Inventário  :"_s, fonte(true)).text(22, 21, QString::number(c.codigo) + u" - "_s + c.nome, fonte())
        .text(0, 25, u"Filial      :"_s, fonte(true)).text(22, 25, c.filial, fonte())
        .text(110, 25, u"Situação :"_s, fonte(true)).text(128, 25, c.situacao, fonte())
        .text(0, 29, u"Responsável :"_s, fonte(true)).text(22, 29, c.responsavel, fonte())
        .text(110, 29, u"Usuário :"_s, fonte(true)).text(128, 29, c.usuario, fonte())
        .line(0, 34, kLargura, 34)
        .text(0, 36, u"Produto"_s, fonte(true)).text(95, 36, u"Unid."_s, fonte(true))
        .text(105, 36, u"Saldo Ant."_s, fonte(true), Align::Right, 25)
        .text(132, 36, u"Saldo Inv."_s, fonte(true), Align::Right, 25)
        .text(160, 36, u"Vol."_s, fonte(true)).text(170, 36, u"Dt.Proc.Inv"_s, fonte(true));
    // The second section gives negative balances an explicit minus, as a stock balance can fall
    // below zero.
    const QString mascara = u"#,0.000;-#,0.000"_s;
    r.detail().height(4).field(0, 0, 15, u"COD_PROD"_s).field(15, 0, 78, u"DESCRICAO"_s).field(95, 0, 10, u"UNID"_s)
        .field(105, 0, 25, u"SALDO_ANT"_s, mascara, Align::Right).field(132, 0, 25, u"SALDO_INV"_s, mascara, Align::Right)
        .field(160, 0, 10, u"VOLUMES"_s).field(170, 0, 20, u"DT_HR_PROC"_s, u"dd/MM/yyyy hh:mm"_s);
    // Counts the rows received, so an empty inventory reports 0.
    r.summary().height(6).text(0, 1, u"Quantidade de Registros...: "_s + QString::number(rows.size()), fonte(true));
    return corre(r, rows);
}

} // namespace tarvo::barcode

namespace tarvo::barcode {

// Lays out the wider landscape page with the same row feeding as the others. The column titles
// repeat in the header of the outer group, not in the page header, and the product is either that
// outer group or a level inside it.
report::Document MontaRelEtiquetasPorUA(const db::RowSet &rows, const QDateTime &emissao, int agrupamento)
{
    constexpr double largura = 277;
    const QString titulo = agrupamento == 1   ? u":: Etiquetas Emitidas Por UA - Agrupado Por Produto ::"_s
                           : agrupamento == 2 ? u":: Etiquetas Emitidas Por UA - Agrupado Por NF ::"_s
                                              : u":: Etiquetas Emitidas Por UA - Agrupado Por Lote ::"_s;
    BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    r.pageHeader()
        .height(21)
        .text(0, 0, u":: ERP - Tarvo ::"_s, fonte(true))
        .text(225, 0, u"Página :"_s, fonte())
        .pageNumber(247, 0, 30, u"%1"_s, Align::Right, fonte())
        .text(225, 4, u"Emissão :"_s, fonte())
        .text(237, 4, emissao.toString(u"dd/MM/yyyy hh:mm"_s), fonte(), Align::Right, 40)
        .text(0, 4, u":: ZodeZev ::"_s, fonte(true))
        .text(0, 10, titulo, report::reportFont(11, true), Align::Center, largura)
        .line(0, 19.5, largura, 19.5);
    // By lot, the group header already shows the lot; the other groupings can mix lots in one
    // group, so they get a lot column on each line.
    const bool comLote = agrupamento != 0;
    // The column titles, under the header of the group that holds them.
    auto titulos = [&](Band &b, double y) {
        b.text(0, y, u"Lote Forn."_s, fonte(true)).text(42, y, u"Fornecedor"_s, fonte(true))
            .text(102, y, u"Dt. Fab."_s, fonte(true)).text(120, y, u"Dt. Venc."_s, fonte(true))
            .text(138, y, u"UA"_s, fonte(true)).text(200, y, u"Qtd."_s, fonte(true), Align::Right, 22)
            .text(225, y, u"Unid."_s, fonte(true)).text(237, y, u"Peso Bruto"_s, fonte(true), Align::Right, 22);
        if (comLote)
            b.text(262, y, u"Lote"_s, fonte(true));
    };
    // Sets the band's height to 5, enough for the product's line alone. A caller that puts more in
    // the band must set the height again afterwards.
    auto produto = [&](Band &b) {
        b.height(5).text(0, 0.5, u"Produto:"_s, fonte(true)).field(16, 0.5, 18, u"COD_PROD"_s, {}, Align::Left, fonte(true))
            .field(35, 0.5, 120, u"PRODUTO"_s, {}, Align::Left, fonte(true));
    };
    if (agrupamento == 1) {
        // The product is the outer group here, so its header also holds the titles: the name on
        // the first 5 units, the titles from 5.5, and the height raised to 10 after `produto` has
        // set it to 5.
        r.setGroup(u"COD_PROD"_s).keepTogether = true;
        produto(r.groupHeader());
        r.groupHeader().height(10);
        titulos(r.groupHeader(), 5.5);
    } else {
        r.setGroup(agrupamento == 2 ? u"NF"_s : u"COD_LOTE"_s).keepTogether = true;
        Band &h = r.groupHeader();
        if (agrupamento == 2)
            h.text(0, 0.5, u"NF"_s, fonte(true)).field(8, 0.5, 25, u"NF"_s, {}, Align::Left, fonte(true))
                .text(40, 0.5, u"Série:"_s, fonte(true)).field(52, 0.5, 10, u"SERIE"_s, {}, Align::Left, fonte(true));
        else
            h.text(0, 0.5, u"Lote:"_s, fonte(true)).field(12, 0.5, 30, u"COD_LOTE"_s, {}, Align::Left, fonte(true));
        h.height(10);
        titulos(h, 5.5);
        // The product goes inside the lot or invoice, so the titles print above the product's line
        // and serve all the products of the group.
        produto(r.addGroup(u"COD_PROD"_s).header);
    }
    const QString dataCurta = agrupamento == 1 ? u"dd/MM/yyyy"_s : u"dd/MM/yy"_s;
    Band &d = r.detail();
    // These x positions repeat those in `titulos`, and the two lists must change together.
    d.height(4).field(0, 0, 40, u"LOTE_FORN"_s).field(42, 0, 58, u"FORNECEDOR"_s)
        .field(102, 0, 17, u"DT_FABRIC"_s, dataCurta).field(120, 0, 17, u"DT_VALIDADE"_s, dataCurta)
        .field(138, 0, 62, u"COD_ETIQUETA"_s).field(200, 0, 22, u"QTD_ETIQ"_s, kQtd, Align::Right)
        .field(225, 0, 10, u"UNID"_s).field(237, 0, 22, u"PESO_ETIQ"_s, kQtd, Align::Right);
    // Takes the last strip of the page, 262 + 15 = 277, the full width of the rule.
    if (comLote)
        d.field(262, 0, 15, u"COD_LOTE"_s);
    return corre(r, rows);
}

} // namespace tarvo::barcode
