/*
 * Builds the printed sheets of a collection route as report documents. Both builders follow one
 * path: set the page, fill the header band through cabecalhoFicha, place the detail fields, feed
 * rows to a ReportRun while adding up the totals, then write the summary with totais and finish
 * the run. Rows reach the report as ready-made text, so amounts and dates are formatted in this
 * code and the fields get an empty format. Measures are millimetres, and the height that
 * cabecalhoFicha returns is where the column titles start.
 */
#include "collection/ui/fichas_financeiras_roma_cob.h"

#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

namespace tarvo::collection {

namespace {

using namespace Qt::StringLiterals;

const QString kValor = u"#,##0.00"_s;

QString valor(double v)
{
    // Rounds before formatting, so that the printed figure is the one ArredondaValor gives and the
    // formatter has no third decimal left to decide on.
    return formatFloat(kValor, ArredondaValor(v, 2));
}

// A null date gives an empty text, so the cell stays blank.
QString dataFicha(const QVariant &v)
{
    return v.isNull() ? QString() : db::toDate(v).toString(u"dd/MM/yyyy"_s);
}

// The page header of the three sheets; the height used.
double cabecalhoFicha(report::Band &b, double largura, const QString &titulo,
                      const RotulosFichaFinanceira &r)
{
    // The right-hand block is 40 wide and starts 40 before the edge. The closing rule lies at 21
    // and 22 is returned, so what the caller adds at that height starts just under it; making the
    // header taller means changing both numbers.
    const report::Font negrito = report::reportFont(8, true);
    const report::Font normal = report::reportFont(9);
    b.text(0, 0, u":: ERP - Tarvo ::"_s, negrito);
    b.text(0, 0, titulo, report::reportFont(12, true), report::Align::Center, largura);
    b.pageNumber(largura - 40, 0, 40, u"Página: %1"_s, report::Align::Right, negrito);
    b.text(largura - 40, 4.5, u"Data: "_s + r.data.toString(u"dd/MM/yyyy"_s), negrito,
           report::Align::Right, 40);
    b.text(largura - 40, 9, u"Hora: "_s + r.hora.toString(u"HH:mm:ss"_s), negrito,
           report::Align::Right, 40);
    b.text(0, 7, u"Cobrança: "_s + QString::number(r.romId), normal);
    b.text(0, 11.5, u"Vendedor: "_s + r.vendedor, normal);
    b.text(0, 16, u"Usuário : "_s + r.usuario, normal);
    b.line(0, 21, largura, 21);
    return 22;
}

// Label and amount lines of a summary, right-aligned under the amounts column.
void totais(report::Band &resumo, double x, const QList<std::pair<QString, double>> &linhas)
{
    // Labels end 2 before x and amounts take 28 from x on. Lines are 5 apart: five of them sit at
    // 2, 7, 12, 17 and 22, y ends at 27 and the band is 29 high.
    const report::Font negrito = report::reportFont(9, true);
    double y = 2;
    for (const auto &[rotulo, v] : linhas) {
        resumo.text(x - 60, y, rotulo, negrito, report::Align::Right, 58);
        resumo.text(x, y, valor(v), negrito, report::Align::Right, 28);
        y += 5;
    }
    resumo.height(y + 2);
}

// One column of the analytic sheet. The same entry places the title and the field, so both stay
// aligned. The pointers refer to string literals, which live as long as the program.
struct ColunaAnalitica {
    const char16_t *titulo;
    const char16_t *campo;
    double largura;
    enum Tipo { Texto, Data, Valor } tipo;
};

} // namespace

report::Document Tqrp_Ficha_Financ_RomaCob(const QList<receivables::LinhaFichaFinanceira> &linhas,
                                           double totalTitulos, const RotulosFichaFinanceira &r)
{
    report::BandReport rep(report::PageSetup::a4().margins(6.35, 6.35, 6.35, 6.35));
    const double largura = rep.setup().contentWidthMm();
    const report::Font negrito = report::reportFont(9, true);
    const report::Font normal = report::reportFont(9);
    report::Band &cab = rep.pageHeader();
    const double y = cabecalhoFicha(cab, largura, u"Ficha Financeira Cobrança"_s, r);
    cab.text(0, y, u"Forma de Pagamento:"_s, negrito);
    cab.text(90, y, u"Valor"_s, negrito, report::Align::Right, 28);
    cab.text(130, y, u"Data Pagto"_s, negrito);
    cab.line(0, y + 5, largura, y + 5);
    cab.height(y + 6);
    report::Band &det = rep.detail();
    det.height(5);
    det.field(0, 0.5, 88, u"DESCRICAO"_s, QString(), report::Align::Left, normal);
    det.field(90, 0.5, 28, u"TOTAL"_s, QString(), report::Align::Right, normal);
    det.field(130, 0.5, 30, u"DATA_PAGTO"_s, QString(), report::Align::Left, normal);
    double recebido = 0;
    report::ReportRun run(rep);
    for (const receivables::LinhaFichaFinanceira &l : linhas) {
        // The raw amounts are added up; rounding waits until the total is printed.
        recebido += l.total;
        report::Row row;
        row.insert(u"DESCRICAO"_s, l.descricao);
        row.insert(u"TOTAL"_s, valor(l.total));
        row.insert(u"DATA_PAGTO"_s, l.dataPagto.isValid() ? l.dataPagto.toString(u"dd/MM/yyyy"_s)
                                                          : QString());
        run.addRow(row);
    }
    // The summary is filled here because the sum is known only after the loop, and it must be done
    // before finish(). The difference subtracts the rounded totals so that it agrees with the two
    // lines above it: 10.004 against 9.996 prints 10.00, 10.00 and 0.00, while the raw difference
    // of 0.008 would print as 0.01.
    rep.summary().line(0, 0.5, largura, 0.5);
    totais(rep.summary(), 90,
           {{u"Total Geral Recebido:"_s, recebido},
            {u"Total Geral Titulos:"_s, totalTitulos},
            {u"Diferença:"_s, ArredondaValor(recebido, 2) - ArredondaValor(totalTitulos, 2)}});
    return run.finish();
}

report::Document Tqrp_Ficha_Financ_RomaCobSint(const db::RowSet &linhas, bool segunda,
                                               const RotulosFichaFinanceira &r)
{
    using C = ColunaAnalitica;
    std::vector<C> colunas = {{u"Titulo", u"TITULO", 16, C::Texto},
                              {u"Parc.", u"PARCELA", 9, C::Texto},
                              {u"Tipo", u"TIPO", 9, C::Texto},
                              {segunda ? u"Dt Pagto" : u"Data Pagamento", u"DATA_PAGTO",
                               segunda ? 17.0 : 24.0, C::Data}};
    if (segunda)
        colunas.push_back({u"Dt Emissao", u"DATA", 17, C::Data});
    for (const C &c : std::initializer_list<C>{
             {u"Vlr.Docto", u"VR_PAR", 19, C::Valor},
             {u"Descto", u"DESCONTO", 16, C::Valor},
             {u"Juros", u"JUROS", 17, C::Valor},
             {segunda ? u"Vlr.Recebido" : u"Vlr.Receb.", u"VALOR_PAGO", 23, C::Valor},
             {u"Saldo", u"VR_SALDO", 18, C::Valor},
             {u"Vecto Sld", u"DT_VENCTO_TRANSP", 19, C::Data},
             {u"Pc.Sld", u"PARC_TRANSP", 10, C::Texto}})
        colunas.push_back(c);

    report::BandReport rep(report::PageSetup::a4().margins(6.35, 6.35, 6.35, 6.35));
    const double largura = rep.setup().contentWidthMm();
    const report::Font negrito = report::reportFont(8, true);
    const report::Font normal = report::reportFont(8);
    report::Band &cab = rep.pageHeader();
    const double y = cabecalhoFicha(cab, largura, u"Ficha Financeira Analítica"_s, r);
    // The titles name the customer first; the rows of sheet I show the title first.
    cab.text(0, y + 0.5, u"Cliente"_s, negrito);
    cab.text(120, y + 0.5, u"Vendedor"_s, negrito);
    const double yCliente = segunda ? 0.5 : 4.5, yTitulo = segunda ? 4.5 : 0.5;
    report::Band &det = rep.detail();
    // Sheet II gets half a millimetre more, below the dashed rule drawn at 9.3.
    det.height(segunda ? 10 : 9.5);
    det.field(0, yCliente, 18, u"COD_CLI"_s, QString(), report::Align::Left, normal);
    det.field(19, yCliente, 100, u"NOME_FANTASIA"_s, QString(), report::Align::Left, normal);
    det.field(120, yCliente, 76, u"NOME"_s, QString(), report::Align::Left, normal);
    double x = 0;
    bool aposValor = false;
    for (const C &c : colunas) {
        const bool v = c.tipo == C::Valor;
        const auto alinha = v ? report::Align::Right : report::Align::Left;
        // A left-aligned column keeps clear of the amount before it.
        const double recuo = !v && aposValor ? 2 : 0;
        // Example: the balance's due date is 19 wide and follows an amount, so it starts 2 further
        // right and is 19 - 1 - 2 = 16 wide. The free 1 keeps neighbours apart, and x still
        // advances by the full 19.
        cab.text(x + recuo, y + 4.5, QString::fromUtf16(c.titulo), negrito, alinha,
                 c.largura - 1 - recuo);
        det.field(x + recuo, yTitulo, c.largura - 1 - recuo, QString::fromUtf16(c.campo),
                  QString(), alinha, normal);
        x += c.largura;
        aposValor = v;
    }
    cab.line(0, y + 9, largura, y + 9);
    cab.height(y + 10);
    if (segunda) {
        // Dashes of 1.5 with gaps of 1.5; std::min cuts the last one at the content width.
        for (double d = 0; d < largura; d += 3)
            det.line(d, 9.3, std::min(d + 1.5, largura), 9.3, 0.1);
    }

    double recebido = 0, titulos = 0, juros = 0, desconto = 0;
    report::ReportRun run(rep);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        report::Row row;
        for (const C &c : colunas) {
            const QString campo = QString::fromUtf16(c.campo);
            const QVariant v = linhas.value(i, campo);
            // A null amount prints blank and a stored zero as 0.00; in the totals below both count
            // as 0.
            if (c.tipo == C::Valor)
                row.insert(campo, v.isNull() ? QString() : valor(v.toDouble()));
            else if (c.tipo == C::Data)
                row.insert(campo, dataFicha(v));
            else
                row.insert(campo, v.toString().trimmed());
        }
        // These belong to the customer line and are not in colunas, so the loop above does not
        // bring them.
        for (const char16_t *campo : {u"COD_CLI", u"NOME_FANTASIA", u"NOME"})
            row.insert(QString::fromUtf16(campo),
                       linhas.value(i, QString::fromUtf16(campo)).toString().trimmed());
        recebido += linhas.value(i, u"VALOR_PAGO"_s).toDouble();
        titulos += linhas.value(i, u"VR_PAR"_s).toDouble();
        juros += linhas.value(i, u"JUROS"_s).toDouble();
        desconto += linhas.value(i, u"DESCONTO"_s).toDouble();
        run.addRow(row);
    }
    rep.summary().line(0, 0.5, largura, 0.5);
    totais(rep.summary(), 150,
           {{u"Total Geral Recebido:"_s, recebido},
            {u"Total Geral Titulos:"_s, titulos},
            {u"Diferença:"_s, ArredondaValor(recebido, 2) - ArredondaValor(titulos, 2)},
            {u"Total Juros:"_s, juros},
            {u"Total Desconto:"_s, desconto}});
    return run.finish();
}

} // namespace tarvo::collection
