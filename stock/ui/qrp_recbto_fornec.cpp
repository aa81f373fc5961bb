#include "stock/ui/qrp_recbto_fornec.h"
#include "framework/report/standard_header.h"

#include <QDateTime>

namespace tarvo::stock {

namespace {

using report::Align;
using report::Band;
using report::Font;

const QString kMaskQtd = QStringLiteral("#,###0.000");
const QString kMaskValor = QStringLiteral("#,##0.00");
const QString kMaskPeso = QStringLiteral("#,##0.000");

// Columns in mm from the left margin (190 mm wide).
struct Column {
    double x;
    double width;
};
constexpr Column kLanc{0, 15};
constexpr Column kData{18, 20};
constexpr Column kTipo{40, 7};
constexpr Column kDoc{47, 18};
constexpr Column kQtd{67, 25};
constexpr Column kUnid{95, 10};
constexpr Column kVrUnit{106, 25};
constexpr Column kVrTotal{133, 27};
constexpr Column kPeso{162, 28};

void sums(Band &band, double y, const Font &font)
{
    band.sum(kQtd.x, y, kQtd.width, QStringLiteral("QTD"), kMaskQtd, font)
        .sum(kVrTotal.x, y, kVrTotal.width, QStringLiteral("VR_TOTAL"), kMaskValor, font)
        .sum(kPeso.x, y, kPeso.width, QStringLiteral("PESO_BRUTO"), kMaskPeso, font);
}

// Rows of one product; the average of their unit values goes into each, for the footer.
void addGroup(report::ReportRun &run, std::vector<report::Row> &group)
{
    if (group.empty())
        return;
    double total = 0.0;
    for (const report::Row &row : group)
        total += row.value(QStringLiteral("VRUNIT")).toDouble();
    const double average = total / double(group.size());
    for (report::Row &row : group) {
        row.insert(QStringLiteral("VR_MED"), average);
        run.addRow(row);
    }
    group.clear();
}

} // namespace

QString RecbtoFornecTitulo()
{
    return QStringLiteral(":: Recebimento por Fornecedor ::");
}

report::BandReport TqrpRecbtoFornec(const RecbtoFornecLabels &labels)
{
    report::BandReport r(report::PageSetup::a4());
    const Font small = report::reportFont(8);

    // Page header with the column header under it.
    r.pageHeader()
        .height(26)
        .text(0, 0, QStringLiteral(":: Recebimentos por Fornecedor - Período ::"),
              report::reportFont(11, true), Align::Center, 190)
        .text(0, 7, labels.empresa, report::reportFont(9, true))
        .text(120, 7,
              QStringLiteral("Emissão : ") +
                  labels.impressao.toString(QStringLiteral("dd/MM/yyyy")),
              small)
        .pageNumber(160, 7, 30, report::pageOfPagesPattern(), Align::Right, small)
        .text(0, 12, QStringLiteral("Fornecedor:"), report::reportFont(8, true))
        .text(20, 12, labels.fornecedor, small)
        .text(120, 12, QStringLiteral("Período :"), report::reportFont(8, true))
        .text(136, 12, labels.periodo, small)
        .line(0, 17, 190, 17)
        .text(kLanc.x, 19, QStringLiteral("Lancto"), report::reportFont(8, true), Align::Right,
              kLanc.width)
        .text(kData.x, 19, QStringLiteral("Dt.Entr."), report::reportFont(8, true))
        .text(kDoc.x, 19, QStringLiteral("Docto."), report::reportFont(8, true), Align::Right,
              kDoc.width)
        .text(kQtd.x, 19, QStringLiteral("Qtd.Entr."), report::reportFont(8, true), Align::Right,
              kQtd.width)
        .text(kUnid.x, 19, QStringLiteral("Und."), report::reportFont(8, true))
        .text(kVrUnit.x, 19, QStringLiteral("Vr.Unit."), report::reportFont(8, true), Align::Right,
              kVrUnit.width)
        .text(kVrTotal.x, 19, QStringLiteral("Vr.Total"), report::reportFont(8, true), Align::Right,
              kVrTotal.width)
        .text(kPeso.x, 19, QStringLiteral("Peso Bruto"), report::reportFont(8, true), Align::Right,
              kPeso.width)
        .line(0, 24, 190, 24);

    r.setGroup(QStringLiteral("COD_PROD"));
    r.groupHeader()
        .height(6)
        .text(0, 1, QStringLiteral("Produto : "), report::reportFont(8, true))
        .field(16, 1, 14, QStringLiteral("COD_PROD"), QString(), Align::Left,
               report::reportFont(8, true))
        .field(31, 1, 120, QStringLiteral("DESCRICAO"), QString(), Align::Left,
               report::reportFont(8, true));

    r.detail()
        .height(4.5)
        .field(kLanc.x, 0.5, kLanc.width, QStringLiteral("LANC"), QString(), Align::Right, small)
        .field(kData.x, 0.5, kData.width, QStringLiteral("DATA"), QString(), Align::Left, small)
        .field(kTipo.x, 0.5, kTipo.width, QStringLiteral("TIPO"), QString(), Align::Left, small)
        .field(kDoc.x, 0.5, kDoc.width, QStringLiteral("DOC"), QString(), Align::Right, small)
        .field(kQtd.x, 0.5, kQtd.width, QStringLiteral("QTD"), kMaskQtd, Align::Right, small)
        .field(kUnid.x, 0.5, kUnid.width, QStringLiteral("UNID"), QString(), Align::Left, small)
        .field(kVrUnit.x, 0.5, kVrUnit.width, QStringLiteral("VRUNIT"), kMaskValor, Align::Right,
               small)
        .field(kVrTotal.x, 0.5, kVrTotal.width, QStringLiteral("VR_TOTAL"), kMaskValor,
               Align::Right, small)
        .field(kPeso.x, 0.5, kPeso.width, QStringLiteral("PESO_BRUTO"), kMaskPeso, Align::Right,
               small);

    Band &footer = r.groupFooter();
    footer.height(7)
        .line(kQtd.x, 0.5, 190, 0.5)
        .text(kUnid.x, 1.5, QStringLiteral("Vr.Med."), report::reportFont(8, true))
        .field(kVrUnit.x, 1.5, kVrUnit.width, QStringLiteral("VR_MED"), kMaskValor, Align::Right,
               report::reportFont(8, true));
    sums(footer, 1.5, report::reportFont(8, true));

    Band &summary = r.summary();
    summary.height(8)
        .line(0, 1, 190, 1)
        .text(0, 2.5, QStringLiteral("Total Geral"), report::reportFont(9, true));
    sums(summary, 2.5, report::reportFont(8, true));
    return r;
}

report::Document ImprimeRecbtoFornec(const db::RowSet &rows, const RecbtoFornecLabels &labels)
{
    const report::BandReport layout = TqrpRecbtoFornec(labels);
    report::ReportRun run(layout);
    std::vector<report::Row> group;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row;
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            row.insert(rows.columns.at(c), rows.rows.at(i).value(c));
        // The entry date prints as a date.
        const QVariant date = row.value(QStringLiteral("DATA"));
        if (date.typeId() == QMetaType::QDateTime)
            row.insert(QStringLiteral("DATA"), date.toDateTime().date());
        if (!group.empty() && group.front().value(QStringLiteral("COD_PROD")) !=
                                  row.value(QStringLiteral("COD_PROD")))
            addGroup(run, group);
        group.push_back(std::move(row));
    }
    addGroup(run, group);
    return run.finish();
}

} // namespace tarvo::stock
