#include "invoicing/canhotos_layout.h"

#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

namespace tarvo::invoicing {

namespace {

using report::Align;

report::Font fonte(double points = 7, bool bold = false)
{
    return report::reportFont(points, bold);
}

// The survey under a stub: three marks of 0 to 5 and a box for comments.
void pesquisa(report::Band &band, double y)
{
    band.text(0, y, QStringLiteral("AVALIE NOSSOS SERVIÇOS - DE 0 A 5"), fonte(7, true));
    const char *const marks[] = {"VENDEDOR", "MOTORISTA/AJUDANTE", "QUALIDADE NA ENTREGA"};
    for (int i = 0; i < 3; ++i) {
        const double x = i * 45.0;
        band.box(x, y + 4, 43, 9)
            .text(x + 1, y + 5, QString::fromUtf8(marks[i]), fonte(6, true))
            .text(x + 1, y + 9, QStringLiteral("0  1  2  3  4  5"), fonte(7));
    }
    band.box(136, y + 4, 54, 9).text(137, y + 5, QStringLiteral("COMENTE:"), fonte(6, true));
}

} // namespace

bool ImprimePesquisaSatisfacao(db::Database &db, int company)
{
    const QVariant flag =
        db.scalar(QStringLiteral("SELECT IMP_PESQ_SATISFACAO FROM NF_PARAMETROS WHERE COD_EMP = ?"),
                  {company});
    return flag.toString().trimmed() != QLatin1String("N");
}

report::Document ImprimeCanhotos(const db::RowSet &rows, bool comPesquisa,
                                 const EmissaoFiscal &emissao)
{
    report::BandReport r(report::PageSetup::a4());
    const double width = r.setup().contentWidthMm();
    const double h = report::putStandardHeader(
        r.pageHeader(), width,
        {emissao.empresa, QStringLiteral("Relação de Canhotos Fiscais"), {}, emissao.quando});
    r.pageHeader().height(h + 2);

    report::Band &d = r.detail();
    d.box(0, 1, width, 24)
        .field(2, 2, 150, QStringLiteral("MSG"), QString(), Align::Left, fonte(7, true))
        .field(2, 6, 150, QStringLiteral("CLIENTE"), QString(), Align::Left, fonte(7))
        .line(155, 1, 155, 13)
        .text(157, 2, QStringLiteral("NF-e"), fonte(9, true))
        .text(157, 6.5, QStringLiteral("N°"), fonte(7, true))
        .field(163, 6.5, 25, QStringLiteral("NF"), QString(), Align::Left, fonte(8, true))
        .text(157, 10, QStringLiteral("SÉRIE:"), fonte(7, true))
        .field(168, 10, 20, QStringLiteral("SERIE"), QString(), Align::Left, fonte(7))
        .line(0, 13, width, 13)
        .box(0, 13, 45, 12)
        .text(1, 14, QStringLiteral("DATA DE RECEBIMENTO"), fonte(6, true))
        .text(46, 14, QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEPTOR"), fonte(6, true));
    double y = 27;
    if (comPesquisa) {
        pesquisa(d, y);
        y += 15;
    }
    d.height(y + 2);

    r.summary()
        .height(7)
        .text(0, 1, QStringLiteral("Total de Registros: "), fonte(8, true))
        .sum(30, 1, 15, QStringLiteral("__UM"), QStringLiteral("0"), fonte(8, true),
             report::TextSource::ReportSum);

    report::ReportRun run(r);
    for (const QVariantList &values : rows.rows) {
        report::Row row;
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            row.insert(rows.columns.at(c), values.value(c));
        row.insert(QStringLiteral("__UM"), 1);
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::invoicing
