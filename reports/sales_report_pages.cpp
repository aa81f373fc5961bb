/*
 * Draws the rows of a sales query as A4 pages, either as an order listing with date subtotals and
 * closing statistics or as a summary with one line per row. DesenhaVendas chooses between the two,
 * and both draw through a Folha, whose canvas and current font are shared by everything on the
 * page. A line counter decides when the next header is drawn and starts high enough to force the
 * first one. Amounts are added as integers and turned back into decimals only for printing and for
 * the averages.
 */
#include "reports/sales_report.h"

#include "framework/core/fixed_width.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/report/canvas.h"
#include "framework/report/standard_header.h"
#include "reports/report_forms.h"

#include <QLocale>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// Sums in ten-thousandths, as the report keeps them.
qint64 fixo(const QVariant &v)
{
    return qRound64(v.toDouble() * 10000.0);
}
double real(qint64 v)
{
    return static_cast<double>(v) / 10000.0;
}

QString valor(double v)
{
    return formatFloat(u"###,##0.00"_s, v);
}

QString dataCurta(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDate().toString(u"dd/MM/yyyy"_s);
}

// Draws at millimetres with the current font; right-aligned texts end at x.
struct Folha {
    report::Canvas canvas{report::PageSetup::a4()};
    // Every text uses this font as it stands at that moment, so code that changes the size or
    // weight must restore it before drawing ordinary lines.
    report::Font fonte = report::fixedFont(10);
    void esquerda(double x, double y, const QString &t) { canvas.text(x, y, t, fonte); }
    void direita(double x, double y, const QString &t)
    {
        // The text is aligned right in a box 80 mm wide that ends at x; for x 200 the box runs
        // from 120 to 200.
        canvas.text(x - 80.0, y, t, fonte, report::Align::Right, 80.0);
    }
    void regua(double y) { canvas.line(5.0, y, 200.0, y); }
};

// --- Order layout.

struct DesenhoPedidos {
    // Held by reference, so the header data must outlive this object.
    const CabecalhoVendas &cab;
    Folha f{};
    // Starts above the limit of 60, so the first row opens a page.
    int contador = 65;
    double y = 0;
    void cabecalho()
    {
        f.canvas.newPage();
        const QString agora = cab.agora.toString(u"dd/MM/yy HH:mm"_s);
        f.esquerda(5, 6, u":: ERP Tarvo :: - Filial : "_s + cab.filial + u" - Tipo Movto: "_s +
                             cab.tipoMovimento);
        const QString titulo = cab.atendInterno ? u"Rel.Vendas (Pedidos-Atend.Interno) : "_s
                                                : u"Rel.Vendas (Pedidos) : "_s;
        f.esquerda(5, 10, titulo + TextoPeriodo(cab.dtIni, cab.dtFim));
        f.direita(200, 10, u"Data: "_s + agora);
        f.esquerda(5, 14, u"Vendedor :"_s + cab.vendedores);
        f.direita(200, 14, u"Pagina : "_s + QString::number(f.canvas.pageNumber()));
        const QList<std::pair<double, QString>> titulos = {
            {5, u"TITULO"_s}, {22, u"DATA"_s},  {50, u"VENCTO"_s},      {80, u"DIA"_s},
            {104, u"VALOR"_s}, {120, u"NOME"_s}, {180, u"TIPO PESSOA"_s}};
        for (const auto &[x, t] : titulos)
            f.esquerda(x, 18, t);
        f.regua(22);
        // Counter and height move together, 4 mm per line from 1 at y 20. The next row lands at
        // 24, or at 32 when it opens a date group.
        contador = 1;
        y = 20;
    }
    // Drawn one line below the last row without moving y or the counter; the 12 mm step that opens
    // the next group leaves the room for it.
    void subtotal(qint64 soma)
    {
        f.fonte.bold = true;
        f.direita(115, y + 4, valor(real(soma)));
        f.fonte.bold = false;
    }
};

report::Document desenhaPedidos(const db::RowSet &rows, const CabecalhoVendas &cab)
{
    DesenhoPedidos d{cab};
    // Must follow the same porEntrega choice as the query, so that groups use the date that the
    // period was filtered by.
    const QString colunaGrupo = cab.porEntrega ? u"DT_ENTREGA"_s : u"DATA"_s;
    qint64 total = 0, grupo = 0, pesoDias = 0, itens = 0;
    QVariant dataGrupo;
    // Keeps a subtotal from being drawn before the first group, and opens that group even if its
    // date is null and so equals the empty dataGrupo.
    bool primeiro = true;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Tested before the row is drawn. A row that starts with the counter at 59 and opens a
        // group ends at 62, which is y 264, leaving space below for a subtotal and the closing
        // lines.
        if (d.contador >= 60)
            d.cabecalho();
        const QVariant data = rows.value(i, colunaGrupo);
        // A group is a run of consecutive rows with the same date. When the date changes just
        // after a page break, the previous subtotal is printed at the top of the new page, at y
        // 24, and the row follows at 32.
        if (primeiro || data.toDate() != dataGrupo.toDate()) {
            if (!primeiro)
                d.subtotal(grupo);
            d.y += 12;
            // Together with the increment below this makes 3 lines, matching the 12 mm step.
            d.contador += 2;
            grupo = 0;
            dataGrupo = data;
            primeiro = false;
        } else {
            d.y += 4;
        }
        d.contador += 1;
        const qint64 vr = fixo(rows.value(i, u"VR_PEDIDO"_s));
        total += vr;
        grupo += vr;
        itens += rows.value(i, u"QTD_ITENS"_s).toLongLong();
        const QVariant vecto = rows.value(i, u"DT_VECTO"_s);
        d.f.esquerda(5, d.y, rows.value(i, u"COD_PED"_s).toString());
        d.f.esquerda(22, d.y, dataCurta(data));
        d.f.direita(115, d.y, valor(real(vr)));
        d.f.esquerda(50, d.y, dataCurta(vecto));
        if (!vecto.isNull() && !rows.value(i, u"DT_ENTREGA"_s).isNull()) {
            const qint64 dias = data.toDate().daysTo(vecto.toDate());
            // Weights the days by the order's value for the average term. The amount stays in
            // ten-thousandths, so the sum has the same scale as total.
            pesoDias += vr * dias;
            d.f.direita(85, d.y, QString::number(dias));
        }
        d.f.esquerda(120, d.y, CompletaEspacos(rows.value(i, u"CLIENTE"_s), 27, u"D"_s));
        d.f.esquerda(180, d.y, rows.value(i, u"TIPO_PESSOA"_s).toString());
    }
    // The last group has no later date change to close it. Without rows, grupo is 0 and nothing is
    // drawn.
    if (grupo > 0)
        d.subtotal(grupo);
    // The divisor is 1 for an empty result, which avoids dividing by zero in the averages.
    const double n = rows.isEmpty() ? 1.0 : static_cast<double>(rows.size());
    // Average term weighted by value: 100.00 at 30 days and 300.00 at 10 days give (3000 + 3000) /
    // 400 = 15 days. A zero total gives 0 instead of a division.
    const double prazo = total == 0 ? 0.0 : real(pesoDias) / real(total);
    d.f.fonte.pointSize = 12;
    const QStringList fim = {
        u"Total de Registros "_s + QString::number(rows.size()) + u" Valor total R$"_s +
            valor(real(total)),
        u"Prazo médio de venda : "_s + formatFloat(prazo, 2).rightJustified(12),
        u"Ticket médio: R$"_s + valor(ArredondaValor(real(total) / n, 2)),
        u"Média de itens por pedido: "_s +
            floatToText(ArredondaValor(static_cast<double>(itens) / n, 2))};
    for (qsizetype k = 0; k < fim.size(); ++k)
        d.f.esquerda(40, d.y + 10 + 4.0 * k, fim.at(k));
    return d.f.canvas.takeDocument();
}

// --- Summary layouts.

struct Resumo {
    double x0;
    QString titulo;
    QList<std::pair<double, QString>> colunas; // captions, left at x
    QString primeira;                          // the first column's field
    double xValor;                             // VR right at
};

// Holds what differs between the summaries, so one drawing loop serves them all. The field in
// primeira must be a column of the matching query.
Resumo resumoDe(ExibicaoVendas exibicao, bool porEntrega)
{
    switch (exibicao) {
    case ExibicaoVendas::Cliente:
        return {10, u"Vendas Por Cliente - De "_s, {{10, u"CLIENTE"_s}, {185, u"VR.TOTAL"_s}},
                u"CLIENTE"_s, 200};
    case ExibicaoVendas::Vendedor:
        return {10, u"Vendas Por Vendedor - De "_s,
                {{10, u"VENDEDOR"_s}, {150, u"VR.TOTAL"_s}}, u"NOME"_s, 160};
    case ExibicaoVendas::Data:
        return {20, u"Vendas Por Data - De "_s,
                {{20, porEntrega ? u"dt_entrega"_s : u"DATA"_s}, {155, u"VR.TOTAL"_s}},
                u"DATA"_s, 170};
    default:
        return {20, u"Vendas Por Tipo de Movimento - De "_s,
                {{20, u"TIPO DE MOVIMENTO"_s}, {155, u"VR.TOTAL"_s}}, u"DESCRICAO"_s, 170};
    }
}

void cabecalhoResumo(Folha &f, const Resumo &r, const CabecalhoVendas &cab, bool vendedor)
{
    f.canvas.newPage();
    f.fonte.pointSize = 12;
    f.esquerda(r.x0, 10, u"Filial: "_s + cab.filial + u" "_s + r.titulo +
                             TextoPeriodo(cab.dtIni, cab.dtFim));
    f.direita(200, 10, u"Pagina : "_s + QString::number(f.canvas.pageNumber()));
    // Back to size 10 for the captions and the rows that follow, which do not set a size
    // themselves.
    f.fonte.pointSize = 10;
    f.esquerda(r.x0, 15, u"Tipo de Movimento: "_s + cab.tipoMovimento);
    f.direita(200, 15, u"Data: "_s + cab.agora.toString(u"dd/MM/yy HH:mm"_s));
    for (const auto &[x, t] : r.colunas)
        f.esquerda(x, 22, t);
    if (vendedor)
        f.direita(200, 22, u"VR.COMISSAO"_s);
    f.regua(25);
}

report::Document desenhaResumo(ExibicaoVendas exibicao, const db::RowSet &rows,
                               const CabecalhoVendas &cab)
{
    const Resumo r = resumoDe(exibicao, cab.porEntrega);
    const bool vendedor = exibicao == ExibicaoVendas::Vendedor;
    Folha f;
    // Above the limit, so the first row draws a header.
    int contador = 60;
    double y = 0;
    qint64 total = 0, comissao = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The counter equals y divided by 5: it restarts at 5 with y 25, and the last row allowed
        // is 55 at y 275. That makes 50 rows per page, and the totals line still fits at 285.
        if (contador + 1 > 55) {
            cabecalhoResumo(f, r, cab, vendedor);
            contador = 5;
            y = 25;
        }
        ++contador;
        y += 5;
        const QVariant primeira = rows.value(i, r.primeira);
        f.esquerda(r.x0, y, exibicao == ExibicaoVendas::Data ? dataCurta(primeira)
                                                             : primeira.toString());
        const qint64 vr = fixo(rows.value(i, u"VR"_s));
        total += vr;
        f.direita(r.xValor, y, valor(real(vr)));
        if (vendedor) {
            const qint64 c = fixo(rows.value(i, u"COMISSAO"_s));
            comissao += c;
            f.direita(200, y, valor(real(c)));
        }
    }
    y += 10;
    const QString registros = QString::number(rows.size());
    if (vendedor) {
        f.esquerda(20, y, u"Total de Registros: "_s + CompletaEspacos(registros, 6, u"D"_s) +
                              u" Valor Total: "_s +
                              formatFloat(u"#,###,##0.00"_s, real(total)));
        // The label ends at 170 and the amount starts at 171, so they read as one text whatever
        // the length of the amount.
        f.direita(170, y, u"Valor Total da Comissao "_s);
        f.esquerda(171, y, formatFloat(u"#,##0.00"_s, real(comissao)));
    } else {
        f.esquerda(40, y, u"Total de Registros "_s + registros + u"       Valor Total "_s +
                              formatFloat(u"#,###,##0.00"_s, real(total)));
    }
    return f.canvas.takeDocument();
}

} // namespace

// The layout must be the one the rows were queried for, because the columns are read by name.
report::Document DesenhaVendas(ExibicaoVendas exibicao, const db::RowSet &rows,
                               const CabecalhoVendas &cab)
{
    if (exibicao == ExibicaoVendas::Pedido)
        return desenhaPedidos(rows, cab);
    return desenhaResumo(exibicao, rows, cab);
}

} // namespace tarvo::reports
