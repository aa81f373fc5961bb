/*
 * Builds the list of one creditor's payables, grouped by COD_FORN, with a subtotal per group and
 * totals at the end. The table in colunas() positions the headings, the detail fields and the
 * group sums, so a column is moved in one place. The bands are laid out first; then each source
 * row is copied, given the two extra fields UM and CREDOR that the layout refers to, and added to
 * the run.
 */
#include "payables/ui/relatorio_titulos_credor.h"

#include "framework/db/row_set.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

namespace tarvo::payables {

using namespace Qt::StringLiterals;
using report::Align;

namespace {

const QString kValor = u"#,##0.00"_s;
const QString kData = u"dd/MM/yyyy"_s;

// Any value other than 1 or 2 falls to the open-titles heading.
QString tituloPorTipo(int tipo)
{
    switch (tipo) {
    case 1:
        return u"[ Contas a Pagar - Títulos por Pagamento ]"_s;
    case 2:
        return u"[ Contas a Pagar - Títulos por Pagamento e em Aberto]"_s;
    default:
        return u"[ Contas a Pagar - Títulos em Aberto ]"_s;
    }
}

// A column with an absolute position in millimetres, so moving one does not shift the rest. An
// empty mask leaves the value unformatted. Titles contain accents and are decoded as UTF-8, while
// field names are plain ASCII and are read as Latin-1.
struct Coluna {
    const char *titulo;
    const char *campo;
    double x;
    double largura;
    QString mascara;
    Align alinhamento;
};

// Built on the first call and then shared by reference. The last column ends at 195 mm, inside the
// 197.3 mm content width, so there is little room to widen anything.
const QList<Coluna> &colunas()
{
    static const QList<Coluna> c{{"Filial", "COD_DIV", 0, 10, {}, Align::Right},
                                 {"Título", "TITULO", 11, 16, {}, Align::Right},
                                 {"", "TIPO_TITULO", 28, 7, {}, Align::Left},
                                 {"Documento", "DOC", 36, 18, {}, Align::Right},
                                 {"Dt.Emissão", "DT_EMISSAO", 56, 18, kData, Align::Left},
                                 {"Valor", "VR_PARCELA", 74, 22, kValor, Align::Right},
                                 {"Dt.Vencto", "DT_VENCTO", 98, 18, kData, Align::Left},
                                 {"Dt.Pagto", "DT_PAGTO", 117, 18, kData, Align::Left},
                                 {"Vr.Pago", "VLR_PAGO", 135, 20, kValor, Align::Right},
                                 {"Juros", "JUROS", 156, 18, kValor, Align::Right},
                                 {"Desconto", "DESCONTOS", 175, 20, kValor, Align::Right}};
    return c;
}

void cabecalho(report::BandReport &r, const CabecalhoTitulosCredor &c, double largura)
{
    const auto f = report::reportFont(8);
    const auto b = report::reportFont(8, true);
    report::Band &ph = r.pageHeader();
    ph.text(0, 0, u":: ERP - Tarvo ::"_s, b)
        .text(140, 0, u"Emissão:"_s, f)
        .text(158, 0, c.emissao.toString(kData), f)
        .pageNumber(140, 4, largura - 140, u"Página: %1"_s, Align::Left, f)
        .text(0, 8, tituloPorTipo(c.tipoPesquisa), report::reportFont(10, true), Align::Center,
              largura)
        .text(0, 14, u"Período de:"_s, b)
        .text(20, 14, c.inicio.toString(kData) + u" à "_s + c.fim.toString(kData), f)
        .text(70, 14, u"Origem:"_s, b)
        .text(84, 14, c.despesa ? u"Despesa"_s : u"Fornecedor"_s, f)
        .text(120, 14, u"Tipo Documento:"_s, b)
        .text(148, 14, u"Todos"_s, f);
    // Headings reuse each field's x, width and alignment, which keeps them over their values.
    for (const Coluna &col : colunas())
        ph.text(col.x, 19, QString::fromUtf8(col.titulo), b, col.alinhamento, col.largura);
    ph.line(0, 23, largura, 23).height(24);
}

} // namespace

report::Document ImprimeTitulosCredor(const db::RowSet &linhas, const CabecalhoTitulosCredor &c)
{
    report::PageSetup pagina = report::PageSetup::a4();
    // Margins have to be set before the width is read and the page is handed to the report,
    // because rules, centring and the creditor line all use that width.
    pagina.margins(6.35, 6.35, 6.35, 6.35);
    const double largura = pagina.contentWidthMm();
    report::BandReport r(pagina);
    cabecalho(r, c, largura);
    const auto f = report::reportFont(7.5);
    const auto b = report::reportFont(7.5, true);
    r.setGroup(u"COD_FORN"_s);
    r.groupHeader().height(5).field(0, 0.5, largura, u"CREDOR"_s, QString(), Align::Left, b);
    report::Band &d = r.detail();
    // Two lines per title: the columns at 0 and the note at 3.8, which ends at 195 like the last
    // column.
    d.height(7.6);
    for (const Coluna &col : colunas())
        d.field(col.x, 0, col.largura, QLatin1String(col.campo), col.mascara, col.alinhamento, f);
    d.text(11, 3.8, u"Obs:"_s, f).field(19, 3.8, 176, u"OBS"_s, QString(), Align::Left, f);
    report::Band &gf = r.groupFooter();
    gf.height(5).line(74, 0.5, largura, 0.5, 0.1);
    // Looks each summed field up in the column table to borrow its position, so the subtotal falls
    // under its column. A name missing from the table would simply print no sum.
    for (const char *campo : {"VR_PARCELA", "VLR_PAGO", "JUROS", "DESCONTOS"})
        for (const Coluna &col : colunas())
            if (QLatin1String(col.campo) == QLatin1String(campo))
                gf.sum(col.x, 1, col.largura, QLatin1String(campo), kValor, b);
    report::Band &s = r.summary();
    s.height(22).line(0, 1, largura, 1);
    const QList<std::pair<QString, QString>> totais{{u"Total de Registros:"_s, u"UM"_s},
                                                    {u"Valor Total:"_s, u"VR_PARCELA"_s},
                                                    {u"Total de Juros:"_s, u"JUROS"_s},
                                                    {u"Total de Descontos:"_s, u"DESCONTOS"_s},
                                                    {u"Valor Total Pago:"_s, u"VLR_PAGO"_s}};
    double y = 2.5;
    for (const auto &[rotulo, campo] : totais) {
        // UM counts rows and so gets a mask without decimals. ReportSum is requested explicitly so
        // that these figures cover the whole report and not one group.
        s.text(0, y, rotulo, b)
            .sum(40, y, 30, campo, campo == u"UM"_s ? u"0"_s : u"#,##0.00"_s, b,
                 report::TextSource::ReportSum);
        y += 3.8;
    }
    const QString prefixo = c.despesa ? u"Despesa: "_s : u"Fornecedor: "_s;
    report::ReportRun run(r);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        report::Row row;
        for (qsizetype k = 0; k < linhas.columns.size(); ++k)
            row.insert(linhas.columns.at(k), linhas.rows.at(i).value(k));
        // A 1 in every row makes the sum of UM the number of titles.
        row.insert(u"UM"_s, 1);
        // The group header prints this field, so it must be in the row before addRow. The code
        // comes from the row and the name from the header data, giving for code 12 "Fornecedor:
        // 12-" followed by the name.
        row.insert(u"CREDOR"_s,
                   prefixo + row.value(u"COD_FORN"_s).toString() + u"-"_s + c.nomeCredor);
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::payables
