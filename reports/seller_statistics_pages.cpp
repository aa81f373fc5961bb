/*
 * Draws the statistics as a grouped A4 listing: seller, class, then one line per activity or
 * product. leiauteDe gives the positions for the ordering, and Desenho holds the canvas, the
 * height y and a line counter that the drawing functions share. The main loop compares each row
 * with the one before to open and close groups, so the rows must come sorted by seller and class.
 * detalhe adds the figures to the seller's and the grand sums while it prints them.
 */
#include "reports/seller_statistics.h"

#include "framework/core/format_float.h"
#include "framework/report/canvas.h"
#include "framework/report/standard_header.h"

#include <QList>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// Positions and captions of one ordering; the borda values are right edges. contadorCabecalho is
// what a page header counts for in Desenho's line counter.
struct Leiaute {
    QList<std::pair<double, QString>> titulos;
    QString tituloContinuacao; // the third caption on continuation pages
    double xClasse, xDescr, bordaPos, bordaQtd, bordaVr;
    int contadorCabecalho;
    bool porProduto;
};

Leiaute leiauteDe(OrdenacaoEstatistica ordem)
{
    if (ordem == OrdenacaoEstatistica::PorAtividade)
        return {{{10, u"VENDEDOR"_s}, {40, u"CLASSE"_s}, {65, u"ATIVIDADE"_s},
                 {132, u"POSITIV."_s}, {150, u"QTD"_s}, {170, u"VALOR"_s}},
                u"ATIVIDADE"_s, 40, 65, 145, 165, 185, 13, false};
    return {{{10, u"VENDEDOR"_s}, {35, u"CLASSE"_s}, {50, u"PRODUTOS"_s}, {137, u"POSITIV."_s},
             {155, u"QTD"_s}, {175, u"VALOR"_s}},
            u"PRODUTO"_s, 35, 45, 150, 170, 190, 15, true};
}

double pct(double parte, double todo)
{
    return todo == 0 ? 0.0 : parte / todo * 100.0;
}

// Keeps cab by reference, so the caller's header must outlive it. contador, not y, decides the
// page breaks.
struct Desenho {
    const Leiaute l;
    const CabecalhoEstatistica &cab;
    report::Canvas canvas{report::PageSetup::a4()};
    report::Font fonte = report::fixedFont(10);
    int contador = 0;
    double y = 0;

    void esq(double x, const QString &t) { canvas.text(x, y, t, fonte); }
    void dir(double x, const QString &t)
    {
        // x is the right edge of a box 80 wide: 145 fills 65 to 145.
        canvas.text(x - 80.0, y, t, fonte, report::Align::Right, 80.0);
    }
    void linha() { y += 5; }
    // Leaves y at 25, so the first linha lands on 30, and the font at 10 for the rows.
    void cabecalho(bool continuacao)
    {
        canvas.newPage();
        y = 10;
        fonte.pointSize = 12;
        esq(10, cab.empresa);
        esq(60, u"Estatistica de Vendas por Vendedor"_s);
        dir(200, u"Pagina : "_s + QString::number(canvas.pageNumber()));
        fonte.pointSize = 10;
        y = 15;
        esq(10, u"Período de "_s + cab.dtIni.toString(u"dd/MM/yyyy"_s) + u" até "_s +
                    cab.dtFim.toString(u"dd/MM/yyyy"_s));
        y = 20;
        for (qsizetype i = 0; i < l.titulos.size(); ++i)
            esq(l.titulos.at(i).first,
                continuacao && i == 2 ? l.tituloContinuacao : l.titulos.at(i).second);
        canvas.line(10, 25, 200, 25);
        y = 25;
        contador = l.contadorCabecalho;
    }
};

struct Somas {
    int registros = 0;
    double qtd = 0;
    double vr = 0;
};

// Measures the same value twice: 250 against orders of 1000 gives 25.00, and against a company
// total of 5000 gives 5.00. A class filter can lower the first share, as totalPedidos still covers
// the orders in full.
void totalVendedor(Desenho &d, const Somas &s, const VendedorEstatistica &v, double empresa)
{
    d.linha();
    d.canvas.line(132, d.y, 200, d.y);
    d.linha();
    d.esq(20, u"Total "_s + QString::number(s.registros) + u" Registros "_s);
    d.dir(d.l.bordaPos, formatFloat(u"#,###,##0"_s, v.positivacao));
    d.dir(d.l.bordaQtd, formatFloat(u"#,###,##0.000"_s, s.qtd));
    d.dir(d.l.bordaVr, formatFloat(u"#,###,##0.00"_s, s.vr));
    d.linha();
    d.esq(20, u"Representatividade "_s);
    d.dir(185, u"Vendedor : "_s + formatFloat(u"##0.00"_s, pct(s.vr, v.totalPedidos)));
    d.linha();
    d.dir(185, u"Total : "_s + formatFloat(u"##0.00"_s, pct(s.vr, empresa)));
    if (d.l.porProduto)
        d.contador += 3;
}

// Zero figures stay blank. A negative quantity depends on the layout: -2 is printed and summed by
// product, but left blank and out of the sums by activity; a negative value counts in both. The
// row counts as a record in any case.
void detalhe(Desenho &d, const db::RowSet &rows, qsizetype i, Somas &vendedor, Somas &geral)
{
    const int qtc = rows.value(i, u"QTC"_s).toInt();
    const double qtd = rows.value(i, u"QTD"_s).toDouble();
    const double vr = rows.value(i, u"VR"_s).toDouble();
    d.esq(d.l.xDescr, rows.value(i, u"DESCR"_s).toString());
    if (d.l.porProduto ? qtc != 0 : qtc > 0)
        d.dir(d.l.bordaPos, formatFloat(u"##,##0"_s, qtc));
    if (d.l.porProduto ? qtd != 0 : qtd > 0) {
        d.dir(d.l.bordaQtd, formatFloat(u"##,##0.000"_s, qtd));
        vendedor.qtd += qtd;
        geral.qtd += qtd;
    }
    if (vr != 0) {
        d.dir(d.l.bordaVr, formatFloat(u"##,##0.00"_s, vr));
        vendedor.vr += vr;
        geral.vr += vr;
    }
    ++vendedor.registros;
    ++geral.registros;
}

} // namespace

report::Document DesenhaEstatisticaVendas(OrdenacaoEstatistica ordem,
                                          const DadosEstatisticaVendas &dados,
                                          const CabecalhoEstatistica &cab)
{
    Desenho d{leiauteDe(ordem), cab};
    d.cabecalho(false);
    const db::RowSet &rows = dados.linhas;
    Somas geral, vendedor;
    // Empty until the first row; an empty optional differs from any code, so even a seller 0 opens
    // a group.
    std::optional<int> codVend;
    QString classe;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int cod = rows.value(i, u"COD_VEND"_s).toInt();
        const QString nome = rows.value(i, u"NOME"_s).toString();
        const QString cls = rows.value(i, u"CLASSE"_s).toString();
        if (codVend != cod) {
            // The previous seller is closed before the reset below, which would wipe his sums.
            if (codVend)
                totalVendedor(d, vendedor, dados.vendedores.value(*codVend), dados.totalEmpresa);
            vendedor = {};
            codVend = cod;
            d.linha();
            d.esq(10, nome + u" Total de clientes : "_s +
                          QString::number(dados.vendedores.value(cod).clientesAtivos));
            ++d.contador;
            classe = QString();
            // Printed without a comparison, as a seller's first class may equal the last class of
            // the seller before.
            d.linha();
            d.esq(d.l.xClasse, cls);
            ++d.contador;
            classe = cls;
        } else if (cls != classe) {
            d.linha();
            d.esq(d.l.xClasse, cls);
            ++d.contador;
            classe = cls;
        }
        // Tested after the headings and before the row. By activity the header counts 13 and the
        // first two headings bring 15, so with one seller and one class the 47th row goes to a new
        // page.
        if (d.contador > 60) {
            d.cabecalho(true);
            d.linha();
            d.esq(10, nome + u" (cont.)"_s);
            d.linha();
            d.esq(d.l.xClasse, cls + u" (cont.)"_s);
        }
        d.linha();
        ++d.contador;
        detalhe(d, rows, i, vendedor, geral);
    }
    // The last seller has no following row to close him.
    if (codVend)
        totalVendedor(d, vendedor, dados.vendedores.value(*codVend), dados.totalEmpresa);
    // By activity with one chosen seller the grand total is left out; his own total holds the same
    // sums.
    if (d.l.porProduto || !cab.vendedorSelecionado) {
        d.y += 10;
        d.esq(40, u"Total "_s + QString::number(geral.registros) + u" Registros "_s);
        d.dir(d.l.bordaQtd, formatFloat(u"#,###,##0.000"_s, geral.qtd));
        d.dir(d.l.bordaVr, formatFloat(u"#,###,##0.00"_s, geral.vr));
    }
    return d.canvas.takeDocument();
}

} // namespace tarvo::reports
