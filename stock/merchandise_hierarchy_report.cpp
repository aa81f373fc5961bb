/*
 * Builds the printed list of one hierarchy level and runs it over the rows given. One table of
 * columns drives both the headings in the page header and the values in the detail band, which
 * keeps them aligned. The layout is made first, for a level and an issue time, and the rows are
 * then fed to it by column name.
 */
#include "stock/merchandise_hierarchy_report.h"

namespace tarvo::stock {

namespace {

using report::Align;
using report::Font;

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

Font fonte(double pointSize, bool bold = false)
{
    Font f;
    f.family = QStringLiteral("Arial");
    f.pointSize = pointSize;
    f.bold = bold;
    return f;
}

struct Coluna {
    const char *titulo;
    const char *campo;
    double largura;
    bool numero;
};

// The widths of each level add up to 190 mm, within the 197.3 mm that A4 leaves between the
// margins (210 - 2 x 6.35), so widening one column by more than 7.3 mm means narrowing another.
// Any level but department and section gets the last set.
QList<Coluna> colunas(NivelHierarquia nivel)
{
    if (nivel == NivelHierarquia::Departamento)
        return {{"ID Depto.", "ID_DEPTO", 20, true},  {"Cód. Depto.", "COD_DEPTO", 20, true},
                {"Filial", "COD_DIV", 15, true},      {"Descrição", "DESCRICAO", 110, false},
                {"Abreviação", "ABREV", 25, false}};
    if (nivel == NivelHierarquia::Secao)
        return {{"ID Seção", "ID_SECAO", 20, true},    {"Cód. Depto.", "COD_DEPTO", 20, true},
                {"Filial", "COD_DIV", 15, true},       {"Cód. Seção", "COD_SECAO", 20, true},
                {"Descrição", "DESCRICAO", 90, false}, {"Abreviação", "ABREV", 25, false}};
    return {{"ID Local", "ID_LOCAL", 18, true},    {"Filial", "COD_DIV", 14, true},
            {"Cód. Depto", "COD_DEPTO", 18, true}, {"Cód. Seção", "COD_SECAO", 18, true},
            {"Cód. Local", "COD_LOCAL", 18, true}, {"Descrição", "DESCRICAO", 82, false},
            {"Abreviação", "ABREV", 22, false}};
}

constexpr double kMargem = 6.35;

} // namespace

QString TituloListaHierarquia(NivelHierarquia nivel)
{
    if (nivel == NivelHierarquia::Departamento)
        return S(":: Departamentos ::");
    return nivel == NivelHierarquia::Secao ? S(":: Seção ::") : S(":: Local ::");
}

report::BandReport LayoutListaHierarquia(NivelHierarquia nivel, const QDateTime &emissao)
{
    report::BandReport r(report::PageSetup::a4().margins(kMargem, kMargem, kMargem, kMargem));
    const double largura = r.setup().contentWidthMm();
    report::Band &cabecalho = r.pageHeader();
    cabecalho.height(24)
        .text(0, 0, S(":: ERP - Tarvo ::"), fonte(12, true), Align::Center, largura)
        .text(0, 7, S("Emissão: ") + emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
              fonte(8))
        .pageNumber(largura - 40, 7, 40, S("Página : %1"), Align::Right, fonte(8))
        .text(0, 12, TituloListaHierarquia(nivel), fonte(10, true), Align::Center, largura)
        .line(0, 18, largura, 18);
    // Each column starts where the one before it ends: for departments at 0, 20, 40, 55 and 165
    // mm. The text is 2 mm narrower than its column, which keeps a right-aligned number off the
    // text that follows.
    double x = 0;
    for (const Coluna &c : colunas(nivel)) {
        cabecalho.text(x, 19, S(c.titulo), fonte(8, true), c.numero ? Align::Right : Align::Left,
                       c.largura - 2);
        x += c.largura;
    }
    cabecalho.line(0, 23.5, largura, 23.5);

    const QString chave = nivel == NivelHierarquia::Departamento ? QStringLiteral("COD_DEPTO")
                          : nivel == NivelHierarquia::Secao      ? QStringLiteral("ID_SECAO")
                                                                 : QStringLiteral("ID_LOCAL");
    r.setGroup(chave).keepTogether = true;
    report::Band &linha = r.detail();
    linha.height(5);
    x = 0;
    // Must step x exactly as the heading loop does, or values drift from their titles.
    for (const Coluna &c : colunas(nivel)) {
        linha.field(x, 0.5, c.largura - 2, QLatin1String(c.campo), QString(),
                    c.numero ? Align::Right : Align::Left, fonte(8));
        x += c.largura;
    }
    return r;
}

report::Document ImprimeListaHierarquia(NivelHierarquia nivel, const db::RowSet &rows,
                                        const QDateTime &emissao)
{
    const report::BandReport layout = LayoutListaHierarquia(nivel, emissao);
    report::ReportRun run(layout);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Keyed by column name to match the detail fields and the group key. A row shorter than
        // the column list yields null values, as value() does not fail past the end.
        report::Row row;
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            row.insert(rows.columns.at(c), rows.rows.at(i).value(c));
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::stock
