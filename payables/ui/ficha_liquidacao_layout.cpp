/*
 * Lays out a settlement sheet from a column table given by the caller, so the same code prints
 * sheets with different columns. One pass over the columns places title, detail field and total at
 * the same x, then each title row is converted to the value its column expects. The field name
 * links the two passes: the detail bands look up what the rows insert under it. The payments are
 * drawn directly into the summary, whose height grows with their number.
 */
#include "payables/ui/ficha_liquidacao_layout.h"

#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

namespace tarvo::payables {

namespace {

using namespace Qt::StringLiterals;

// The part after the semicolon formats negative amounts, with a leading minus.
const QString kValor = u"#,0.00;-#,0.00"_s;

// A null date prints as blank text.
QString dataCurta(const QVariant &v)
{
    return v.isNull() ? QString() : db::toDate(v).toString(u"dd/MM/yy"_s);
}

QString dataLonga(const QVariant &v)
{
    return v.isNull() ? QString() : db::toDate(v).toString(u"dd/MM/yyyy"_s);
}

// The payments under "Pagamentos", one line each.
void pagamentosNoResumo(report::Band &resumo, const db::RowSet &pagamentos, double y)
{
    const report::Font negrito = report::reportFont(8, true);
    const report::Font normal = report::reportFont(8);
    resumo.text(0, y, u"Pagamentos"_s, report::reportFont(9, true));
    y += 5;
    const double xs[] = {0, 60, 90, 115, 140};
    const QString titulos[] = {u"Forma Pagto"_s, u"Vlr.Recebido"_s, u"Data Pagto"_s,
                               u"Data Movto"_s, u"CMC7"_s};
    // The amount is right-aligned in a box 28 wide from x 60, so it ends at 88, clear of the date
    // at 90.
    for (int i = 0; i < 5; ++i)
        resumo.text(xs[i], y, titulos[i], negrito,
                    i == 1 ? report::Align::Right : report::Align::Left, i == 1 ? 28 : 0);
    y += 4.5;
    for (qsizetype r = 0; r < pagamentos.size(); ++r, y += 4.5) {
        const auto v = [&](const char16_t *c) {
            return pagamentos.value(r, QString::fromUtf16(c));
        };
        resumo.text(xs[0], y, v(u"DESCRICAO").toString().trimmed(), normal);
        resumo.text(xs[1], y, formatFloat(kValor, v(u"VALOR_PAGO").toDouble()), normal,
                    report::Align::Right, 28);
        resumo.text(xs[2], y, dataLonga(v(u"DATA_PAGTO")), normal);
        resumo.text(xs[3], y, dataLonga(v(u"DATA_MOVTO")), normal);
        resumo.text(xs[4], y, v(u"CMC7").toString().trimmed(), normal);
    }
    // The height follows the last line drawn. Starting at y 10 with two payments, the titles stand
    // at 15, the payments at 19.5 and 24, and the band closes at 30.5.
    resumo.height(y + 2);
}

} // namespace

// f.colunas is a view that owns nothing, so the array behind it must live until this returns.
report::Document MontaFichaLiquidacao(const FichaLiquidacao &f, const db::RowSet &titulos,
                                      const db::RowSet &pagamentos)
{
    report::BandReport r(report::PageSetup::a4().margins(6.35, 6.35, 6.35, 6.35));
    const double largura = r.setup().contentWidthMm();
    const report::Font negrito = report::reportFont(8, true);
    const report::Font normal = report::reportFont(8);
    report::Band &cabecalho = r.pageHeader();
    const double y =
        report::putStandardHeader(cabecalho, largura, {f.empresa, f.titulo, QString(), f.emissao}) +
        1;
    report::Band &detalhe = r.detail();
    detalhe.height(4.5);
    report::Band &resumo = r.summary();
    double x = 0;
    // Each column starts where the one before ends: widths 20 and 30 put them at 0 and 20. Cells
    // are one unit narrower than the column, which leaves a gap between neighbours.
    for (const ColunaFichaLiquidacao &c : f.colunas) {
        const QString campo = QString::fromUtf16(c.campo);
        const auto alinha = c.valor ? report::Align::Right : report::Align::Left;
        cabecalho.text(x, y, QString::fromUtf16(c.titulo), negrito, alinha, c.largura - 1);
        detalhe.field(x, 0.5, c.largura - 1, campo, c.valor ? kValor : QString(), alinha, normal);
        if (c.valor)
            resumo.sum(x, 2, c.largura - 1, campo, kValor, negrito);
        x += c.largura;
    }
    cabecalho.line(0, y + 4.5, largura, y + 4.5);
    cabecalho.height(y + 5.5);
    resumo.line(0, 1, largura, 1);
    resumo.text(0, 2, u"Total Registros:"_s, negrito);
    resumo.text(26, 2, QString::number(titulos.size()), negrito);
    // Starts below the totals, which sit at y 2 in the same band.
    pagamentosNoResumo(resumo, pagamentos, 10);
    r.pageFooter()
        .height(6)
        .line(0, 1, largura, 1)
        .pageNumber(0, 1.5, largura, report::pageOfPagesPattern());

    report::ReportRun run(r);
    for (qsizetype i = 0; i < titulos.size(); ++i) {
        report::Row row;
        // The order of the cases matters: money first, then the blank trade name, then dates, then
        // plain text.
        for (const ColunaFichaLiquidacao &c : f.colunas) {
            const QString campo = QString::fromUtf16(c.campo);
            const QVariant v = titulos.value(i, campo);
            // Inserted as a number, because the detail format and the sum work on this value; a
            // null amount counts as 0.
            if (c.valor)
                row.insert(campo, v.toDouble());
            else if (campo == u"NOME_FANTASIA"_s && !f.reservaNome.isEmpty() &&
                     v.toString().trimmed().isEmpty())
                row.insert(campo, titulos.value(i, f.reservaNome).toString().trimmed());
            else if (campo == u"DATA"_s || campo.startsWith(u"DT_"_s))
                row.insert(campo, dataCurta(v));
            else
                row.insert(campo, v.toString().trimmed());
        }
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::payables
