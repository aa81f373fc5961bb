/*
 * Lays out the commission report and its receipts as one document. ImprimeComissaoIII sets up the
 * header, the grouped bands and the summary, feeds each row through linhaRelatorio, and then
 * appends a receipt page for sellers with settled orders. The bands name their columns as text, so
 * a field works only if the row set or linhaRelatorio supplies that column. Rows are item lines on
 * which order-level values repeat, and those values must not be added line by line.
 * ImprimeSupervisorIII appends the supervisor's pages to a document already built, so it runs
 * after ImprimeComissaoIII.
 */
#include "commissions/relatorio_comissao_iii.h"

#include "framework/core/dates.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/core/valor_extenso.h"
#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "framework/report/canvas.h"
#include "framework/report/standard_header.h"

#include <QSet>

namespace tarvo::commissions {

using namespace Qt::StringLiterals;
using report::Align;

namespace {

// Format for values bound to report fields; text drawn directly goes through valor() instead,
// which uses the same pattern.
const QString kMoeda = u"#,##0.00"_s;

report::Font fonte(double pontos = 7, bool negrito = false)
{
    return report::reportFont(pontos, negrito);
}

// An invalid date gives an empty text, so the line then shows its label alone.
QString dataCurta(const QDate &d)
{
    return d.toString(u"dd/MM/yyyy"_s);
}

QString valor(double v)
{
    return formatFloat(u"#,##0.00"_s, v);
}

// Draws the page header for both layouts. The detailed one keeps the title and filter lines but
// takes a shorter band without column titles, as its titles are repeated in each order's group
// header.
void cabecalho(report::BandReport &r, const ImpressaoComissaoIII &p)
{
    report::Band &h = r.pageHeader();
    h.height(46);
    h.text(0, 0, u":: ERP - Tarvo ::"_s, fonte(9, true));
    h.pageNumber(150, 0, 40, u"Página  : %1"_s, Align::Right, fonte());
    h.text(150, 4, u"Emissão : "_s + p.emissao.toString(u"dd/MM/yyyy hh:mm:ss"_s), fonte(),
           Align::Right, 40);
    h.text(0, 6,
           p.analitico ? u"Comissão III (Liqüidação) - Analítico (destaca produtos)"_s
                       : u"Comissão III (Liqüidação) - Sintético (por percentual)"_s,
           fonte(10, true));
    const QStringList linhas{
        u"Período : "_s + dataCurta(p.inicio) + u" à "_s + dataCurta(p.fim),
        u"Filial  : "_s + p.filial, u"Tipo de Consulta  : "_s + p.tipoConsulta,
        u"Supervisor : "_s + p.supervisor, u"Vendedor   : "_s + p.vendedor,
        u"Ordenação  : "_s + p.ordenacao, u"Tipo de Documento : "_s + p.tipoDocumento};
    // The first three lines go down the left column and the other four down the right one, 4
    // apart: i = 1 lands at (0, 16), i = 4 at (95, 16) and i = 6 at (95, 24).
    for (int i = 0; i < linhas.size(); ++i)
        h.text(i < 3 ? 0 : 95, 12 + (i < 3 ? i : i - 3) * 4, linhas[i], fonte());
    const QStringList nota{u"Se Base Calc. e % estiverem"_s, u"em branco, a comissão é"_s,
                           u"diferenciada por vendedor e"_s, u"ou por produto"_s};
    for (int i = 0; i < nota.size(); ++i)
        h.text(155, 12 + i * 3, nota[i], fonte(6));
    struct Coluna {
        double x, largura;
        QString titulo;
        Align a;
    };
    // Positions and widths repeat those of the fields in grupos(), so a column moved here has to
    // be moved there too. The same holds for p.porEntrega, which picks the date title here and the
    // date field there.
    const Coluna colunas[] = {{0, 12, u"Pedido"_s, Align::Left},
                              {13, 40, u"Cliente"_s, Align::Left},
                              {54, 12, u"NF"_s, Align::Right},
                              {68, 14, p.porEntrega ? u"Dt. Ent."_s : u"Dt. Ped."_s, Align::Left},
                              {83, 14, u"Dt. Pagto"_s, Align::Left},
                              {98, 14, u"Dt. Baixa"_s, Align::Left},
                              {112, 18, u"Vlr.Bruto"_s, Align::Right},
                              {131, 16, u"R$ Com.Liq."_s, Align::Right},
                              {148, 16, u"Base Calc."_s, Align::Right},
                              {165, 8, u"%"_s, Align::Right},
                              {174, 16, u"R$ Com.It.Br"_s, Align::Right}};
    // Replaces the height of 46 set above and returns before the titles are drawn, with the rule
    // moved up to 37 to close the shorter band.
    if (p.analitico) {
        h.height(38);
        h.line(0, 37, 190, 37);
        return;
    }
    for (const Coluna &c : colunas)
        h.text(c.x, 41, c.titulo, fonte(7, true), c.a, c.largura);
    h.line(0, 45, 190, 45);
}

// The detailed layout's order group and product lines.
void gruposAnalitico(report::BandReport &r, const ImpressaoComissaoIII &p)
{
    // This local format string hides the function valor(double) for the rest of this function.
    const QString valor = u"#,0.00;-#,0.00"_s;
    // Will point at the order level wherever it ends up: below the seller level when sellers are
    // grouped, else as the first level. The order's bands are then laid out once for both cases.
    report::GroupLevel *pedido = nullptr;
    if (p.agruparVendedores) {
        report::Grouping &g = r.setGroup(u"COD_VEND"_s);
        g.keepTogether = true;
        r.groupHeader().height(5).field(0, 0.5, 120, u"VENDEDOR"_s, {}, Align::Left,
                                         fonte(8, true));
        report::Band &f = r.groupFooter();
        f.height(6).line(0, 0.5, 190, 0.5);
        f.text(0, 1.5, u"Qtd. Registros: "_s, fonte(7, true));
        // COUNT_PED is printed as the row carries it; only the two amounts beside it are summed by
        // the report.
        f.field(25, 1.5, 12, u"COUNT_PED"_s, {}, Align::Left, fonte(7, true));
        f.text(100, 1.5, u"SubTotais: "_s, fonte(7, true));
        f.sum(130, 1.5, 18, u"BASECALC_COMISSAO_ITEM"_s, valor, fonte(7, true));
        f.sum(172, 1.5, 18, u"VLR_COMISSAO_ITEM"_s, valor, fonte(7, true));
        pedido = &r.addGroup(u"COD_PED"_s);
    } else {
        r.setGroup(u"COD_PED"_s);
        pedido = &r.group(0);
    }
    pedido->grouping.keepTogether = true;
    report::Band &h = pedido->header;
    h.height(9);
    h.text(0, 0.5, u"Pedido: "_s, fonte(7, true));
    h.field(12, 0.5, 14, u"COD_PED"_s, {}, Align::Left, fonte());
    h.text(28, 0.5, u"Cliente: "_s, fonte(7, true));
    h.field(40, 0.5, 50, u"NOME_FANTASIA"_s, {}, Align::Left, fonte());
    h.text(92, 0.5, u"NF: "_s, fonte(7, true));
    h.field(98, 0.5, 14, u"NF"_s, {}, Align::Left, fonte());
    h.text(114, 0.5, u"Dt. Ped.: "_s, fonte(7, true));
    h.field(128, 0.5, 16, u"DT_PEDIDO"_s, u"dd/MM/yy"_s, Align::Left, fonte());
    h.text(146, 0.5, u"Dt. Pgto.: "_s, fonte(7, true));
    h.field(162, 0.5, 16, u"DT_PG"_s, u"dd/MM/yy"_s, Align::Left, fonte());
    // These titles stand above the detail fields set at the end of this function and share their
    // left edges, so both have to move together.
    const QList<std::tuple<double, double, QString, Align>> titulos{
        {0, 25, u"Código"_s, Align::Left},          {26, 60, u"Produto"_s, Align::Left},
        {90, 20, u"Valor Item"_s, Align::Right},    {112, 36, u"Base de Calc."_s, Align::Right},
        {150, 20, u"Comissão (%)"_s, Align::Right}, {170, 20, u"Total Comissão"_s, Align::Right}};
    for (const auto &[x, largura, t, a] : titulos)
        h.text(x, 5, t, fonte(7, true), a, largura);
    // The totals and the average read the raw item columns, not the display columns of the detail
    // lines, in which linhaRelatorio turns zeros into nulls.
    report::Band &f = pedido->footer;
    f.height(9).line(90, 0.3, 190, 0.3);
    f.text(90, 1, u"Totais: "_s, fonte(7, true));
    f.sum(112, 1, 36, u"BASECALC_COMISSAO_ITEM"_s, valor, fonte(7, true));
    f.sum(170, 1, 20, u"VLR_COMISSAO_ITEM"_s, valor, fonte(7, true));
    f.text(112, 5, u"% médio de Comissão:"_s, fonte(7, true));
    f.aggregate(150, 5, 20, report::TextSource::Average, u"PERC_COMISSAO_ITEM"_s, valor,
                fonte(7, true));
    report::Band &d = r.detail();
    d.height(3.5);
    d.field(0, 0, 25, u"CODIGO_PRODUTO_EXIBE"_s, {}, Align::Left, fonte());
    d.field(26, 0, 62, u"PRODUTO"_s, {}, Align::Left, fonte());
    d.field(90, 0, 20, u"PROD_VR"_s, valor, Align::Right, fonte());
    d.field(112, 0, 36, u"BASE_EXIBE"_s, valor, Align::Right, fonte());
    d.field(150, 0, 20, u"PERC_EXIBE"_s, valor, Align::Right, fonte());
    d.field(170, 0, 20, u"COM_IT"_s, valor, Align::Right, fonte());
}

// The summary layout: the order's own values print once, in its group header, and the detail lines
// carry only base, percentage and commission. An order with two item lines thus shows its client,
// dates and amounts once and two lines of figures under them.
void grupos(report::BandReport &r, const ImpressaoComissaoIII &p)
{
    report::GroupLevel *pedido = nullptr;
    if (p.agruparVendedores) {
        report::Grouping &g = r.setGroup(u"COD_VEND"_s);
        g.keepTogether = true;
        report::Band &h = r.groupHeader();
        h.height(5).field(0, 0.5, 120, u"VENDEDOR"_s, {}, Align::Left, fonte(8, true));
        report::Band &f = r.groupFooter();
        f.height(6).line(0, 0.5, 190, 0.5);
        f.text(0, 1.5, u"Qtd. de Registros: "_s, fonte(7, true));
        f.field(28, 1.5, 12, u"COUNT_PED"_s, {}, Align::Left, fonte(7, true));
        f.text(60, 1.5, u"SubTotais: "_s, fonte(7, true));
        // VR_TOT_PED and VR_TOT_COM_LIQ are printed as they stand in the row, unlike the base and
        // the item commission, which are summed over the lines. Turning them into sums would add
        // the same figure once per line.
        f.field(112, 1.5, 18, u"VR_TOT_PED"_s, kMoeda, Align::Right, fonte(7, true));
        f.field(131, 1.5, 16, u"VR_TOT_COM_LIQ"_s, kMoeda, Align::Right, fonte(7, true));
        f.sum(148, 1.5, 16, u"BASECALC_COMISSAO_ITEM"_s, kMoeda, fonte(7, true));
        f.sum(174, 1.5, 16, u"COM_IT"_s, kMoeda, fonte(7, true));
        pedido = &r.addGroup(u"COD_PED"_s);
    } else {
        r.setGroup(u"COD_PED"_s);
        pedido = &r.group(0);
    }
    pedido->grouping.keepTogether = true;
    report::Band &h = pedido->header;
    h.height(4);
    h.field(0, 0.3, 12, u"COD_PED"_s, {}, Align::Left, fonte());
    h.field(13, 0.3, 40, u"NOME_FANTASIA"_s, {}, Align::Left, fonte());
    h.field(54, 0.3, 12, u"NF"_s, {}, Align::Right, fonte());
    h.field(68, 0.3, 14, p.porEntrega ? u"DT_ENTREGA"_s : u"DT_PEDIDO"_s, u"dd/MM/yy"_s,
            Align::Left, fonte());
    h.field(83, 0.3, 14, u"DT_PG"_s, u"dd/MM/yy"_s, Align::Left, fonte());
    h.field(98, 0.3, 14, u"DT_BX"_s, u"dd/MM/yy"_s, Align::Left, fonte());
    h.field(112, 0.3, 18, u"VR_PEDIDO"_s, kMoeda, Align::Right, fonte());
    h.field(131, 0.3, 16, u"VR_COMISSAO"_s, kMoeda, Align::Right, fonte());
    // The detail fields start at 148, just right of where the order header's last field ends (131
    // + 16 = 147), under the three titles on the right of the page.
    report::Band &d = r.detail();
    d.height(3.5);
    d.field(148, 0, 16, u"BASE_EXIBE"_s, kMoeda, Align::Right, fonte());
    d.field(165, 0, 8, u"PERC_EXIBE"_s, u"#,0.0"_s, Align::Right, fonte());
    d.field(174, 0, 16, u"COM_IT"_s, kMoeda, Align::Right, fonte());
}

// The figures are fixed text computed beforehand from the whole row set, so they do not depend on
// the grouping chosen. The five lines run from y = 3 to y = 19, inside the band's height of 26.
void resumo(report::BandReport &r, const TotaisComissao &t)
{
    report::Band &s = r.summary();
    s.height(26).line(0, 1, 190, 1);
    const QList<std::pair<QString, QString>> linhas{
        {u"Qtd.Registros"_s, QString::number(t.pedidos)},
        {u"Total Pedidos Bruto"_s, valor(t.bruto)},
        {u"Total Pedidos Liquido"_s, valor(t.liquido)},
        {u"Total Comissão Liquida"_s, valor(t.comissaoLiquida)},
        {u"Total Comissão Bruta"_s, valor(t.comissaoBruta)}};
    for (int i = 0; i < linhas.size(); ++i) {
        s.text(100, 3 + i * 4, linhas[i].first, fonte(8, true));
        s.text(150, 3 + i * 4, linhas[i].second, fonte(8, true), Align::Right, 40);
    }
    s.text(0, 3, u"Líquido = Bruto - Desconto Financeiro"_s, fonte());
    s.text(0, 7, u"Valores expressos em R$"_s, fonte());
}

// Copies row i under its column names and adds the columns the layouts print but the row set
// lacks. Originals stay in place beside the display columns, as the group totals still read them;
// only NF is overwritten.
report::Row linhaRelatorio(const db::RowSet &rows, qsizetype i)
{
    report::Row row;
    for (qsizetype c = 0; c < rows.columns.size(); ++c)
        row.insert(rows.columns[c], rows.rows[i][c]);
    // A null, zero or non-numeric NF reads as 0 here and becomes null, so no number 0 is printed
    // for an order without one.
    if (row.value(u"NF"_s).toInt() == 0)
        row.insert(u"NF"_s, QVariant());
    const double dif = row.value(u"COMISSAO_DIFERENCIADA"_s).toDouble();
    // A differentiated commission replaces the item's own when it is not zero: 12.50 against 10.00
    // gives 12.50, and 0 or null against 10.00 gives 10.00.
    row.insert(u"COM_IT"_s, dif != 0 ? dif : row.value(u"VLR_COMISSAO_ITEM"_s).toDouble());
    const double base = row.value(u"BASECALC_COMISSAO_ITEM"_s).toDouble();
    // Zero base and percentage become null so they print blank, which is the case the note in the
    // page header explains.
    row.insert(u"BASE_EXIBE"_s, base != 0 ? QVariant(base) : QVariant());
    const double perc = row.value(u"PERC_COMISSAO_ITEM"_s).toDouble();
    row.insert(u"PERC_EXIBE"_s, perc != 0 ? QVariant(perc) : QVariant());
    return row;
}

// Draws one receipt on a new page of the given canvas, for a seller or for the supervisor; the
// caller moves the page into the document. Coordinates are offsets from the page margins.
void recibo(report::Canvas &c, const ImpressaoComissaoIII &p, const QString &nome,
            double valorRecibo)
{
    c.newPage();
    const double x = c.setup().leftMm, y = c.setup().topMm;
    c.box(x, y, 190, 100);
    c.text(x + 5, y + 5, u"Recibo"_s, fonte(14, true));
    c.text(x + 130, y + 5, valor(valorRecibo), fonte(14, true), Align::Right, 55);
    c.text(x + 5, y + 20, u"Recebi(emos) de:"_s, fonte(9, true));
    c.text(x + 40, y + 20, p.empresa, fonte(9));
    c.text(x + 5, y + 28, u"O valor de.....:"_s, fonte(9, true));
    // ImprimeSupervisorIII finds this element again by comparing its text with ValorPorExtenso's
    // result, so the words must stay in an element of their own, without a label or other text
    // joined to them.
    c.text(x + 40, y + 28, ValorPorExtenso(valorRecibo), fonte(9), Align::Left, 145);
    c.text(x + 5, y + 40, u"Referente ao período :"_s, fonte(9, true));
    c.text(x + 45, y + 40, u" Títulos liquidados de "_s + dataCurta(p.inicio) + u" a "_s +
                       dataCurta(p.fim),
           fonte(9));
    c.text(x + 5, y + 48, u"Relatório baixado em :"_s, fonte(9, true));
    c.text(x + 45, y + 48, dataCurta(p.emissao.date()), fonte(9));
    const QDate d = p.emissao.date();
    c.text(x + 0, y + 60,
           p.cidade + u", "_s + d.toString(u"dd"_s) + u" de "_s +
               NomeMes(d.toString(u"MM"_s)) + u" de "_s + d.toString(u"yyyy"_s),
           fonte(9), Align::Center, 190);
    c.text(x + 5, y + 80, u"Assinatura :"_s, fonte(9, true));
    c.line(x + 40, y + 84, x + 150, y + 84);
    c.text(x + 40, y + 86, nome, fonte(9), Align::Center, 110);
}

} // namespace

// Both texts are trimmed; an unknown company gives two empty strings rather than an error.
std::pair<QString, QString> EmpresaCidadeRecibo(db::Database &db, int company)
{
    QSqlQuery q = db.exec(u"SELECT RAZAO_SOCIAL, CIDADE FROM TEMPRESA WHERE COD_EMP = ?"_s, {company});
    if (!q.next())
        return {};
    return {q.value(0).toString().trimmed(), q.value(1).toString().trimmed()};
}

// Adds VR_COMISSAO once for each settled order of the seller. With order 10 on three lines of
// 30.00 and order 11 on one line of 12.50, both settled, the result is 42.50 and not 102.50.
double ComissaoQuitadaVendedor(const db::RowSet &rows, const QList<int> &quitados, int vendedor)
{
    const QSet<int> marcados(quitados.begin(), quitados.end());
    // Orders already counted; the first line of an order supplies its commission and the later
    // ones are passed over.
    QSet<int> vistos;
    double total = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int pedido = rows.value(i, u"COD_PED"_s).toInt();
        if (rows.value(i, u"COD_VEND"_s).toInt() != vendedor || !marcados.contains(pedido) ||
            vistos.contains(pedido))
            continue;
        vistos.insert(pedido);
        // Rounding at each step keeps binary fractions from building up, so the total compares
        // exactly with 0 in ImprimeComissaoIII.
        total = ArredondaValor(total + rows.value(i, u"VR_COMISSAO"_s).toDouble(), 2);
    }
    return total;
}

report::Document ImprimeComissaoIII(const db::RowSet &rows, const ImpressaoComissaoIII &p)
{
    report::BandReport r(report::PageSetup::a4());
    cabecalho(r, p);
    if (p.analitico)
        gruposAnalitico(r, p);
    else
        grupos(r, p);
    resumo(r, TotalizaComissao(rows));
    report::ReportRun run(r);
    for (qsizetype i = 0; i < rows.size(); ++i)
        run.addRow(linhaRelatorio(rows, i));
    report::Document doc = run.finish();
    // Without a settlement, or with an empty one, the document ends with the report itself.
    if (!p.quitados || p.quitados->isEmpty())
        return doc;
    // One receipt per seller with settled orders, for what this settlement marked.
    report::Canvas recibos(doc.setup);
    // Sellers who already have a receipt. Receipts therefore follow the order in which sellers
    // qualify in the rows, and no seller gets two.
    QList<int> vendedores;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int v = rows.value(i, u"COD_VEND"_s).toInt();
        if (vendedores.contains(v))
            continue;
        const double total = ComissaoQuitadaVendedor(rows, *p.quitados, v);
        // A zero total alone does not rule the seller out. If order 10 is unsettled and order 11
        // is settled with commission 0, the line of order 10 is skipped without recording the
        // seller, and the line of order 11 then produces a receipt for 0.00.
        if (total == 0 && !p.quitados->contains(rows.value(i, u"COD_PED"_s).toInt()))
            continue;
        vendedores << v;
        recibo(recibos, p, rows.value(i, u"NOME_VEND"_s).toString(), total);
    }
    for (report::Page &page : recibos.document().pages)
        doc.pages.push_back(std::move(page));
    return doc;
}

// Adds a page with the supervisor's commission and, in a settlement, a receipt for it. The
// document is left untouched when there is no supervisor code, no row or no positive percentage.
void ImprimeSupervisorIII(report::Document &doc, const db::RowSet &rows,
                          const ImpressaoComissaoIII &p)
{
    // The percentage comes from the first row alone and is applied to the net total of all rows.
    const double perc = rows.isEmpty() ? 0 : rows.value(0, u"PERC_COM_SUP"_s).toDouble();
    if (p.supervisorCodigo == 0 || perc <= 0)
        return;
    const double base = TotalizaComissao(rows).liquido;
    // A base of 10,000.00 at 1.5% gives 150.00. The rounded value goes to both the page and the
    // receipt, so the two agree.
    const double comissao = ArredondaValor(base * perc / 100.0, 2);
    report::Canvas c(doc.setup);
    c.newPage();
    const double x = c.setup().leftMm, y = c.setup().topMm;
    c.text(x, y, u":: ERP - Tarvo ::"_s, fonte(9, true));
    c.text(x + 150, y, u"Emissão : "_s + p.emissao.toString(u"dd/MM/yyyy hh:mm:ss"_s), fonte(),
           Align::Right, 40);
    c.text(x, y + 6, u"Informações do Supervisor de Vendas"_s, fonte(10, true));
    c.text(x, y + 12, u"Período : "_s + dataCurta(p.inicio) + u" à "_s + dataCurta(p.fim), fonte());
    c.text(x, y + 16, u"Filial  : "_s + p.filial, fonte());
    c.text(x, y + 20, u"Supervisor : "_s + p.supervisor, fonte());
    // Skips the first four characters of p.supervisor, so the name has to start at the fifth; a
    // shorter text gives an empty name.
    const QString nome = p.supervisor.mid(4).trimmed();
    const QList<std::pair<double, QString>> titulos{{0, u"Cód."_s}, {15, u"Supervisor"_s},
                                                    {90, u"% de Supervisão"_s},
                                                    {125, u"Base Calc."_s},
                                                    {160, u"Comissão Total"_s}};
    for (const auto &[dx, t] : titulos)
        c.text(x + dx, y + 28, t, fonte(7, true));
    c.line(x, y + 32, x + 190, y + 32);
    c.text(x, y + 34, QString::number(p.supervisorCodigo), fonte());
    c.text(x + 15, y + 34, nome, fonte());
    c.text(x + 90, y + 34, formatFloat(u"0.00"_s, perc) + u" %"_s, fonte());
    c.text(x + 125, y + 34, u"R$ "_s + valor(base), fonte());
    c.text(x + 160, y + 34, u"$"_s + valor(comissao), fonte());
    for (report::Page &page : c.document().pages)
        doc.pages.push_back(std::move(page));
    // A settlement being present is enough here, even with an empty list, whereas the sellers'
    // receipts also need settled orders.
    if (!p.quitados)
        return;
    // The pages of the first canvas have been moved out, so the receipt gets its own, and the
    // search for the amount in words touches only the receipt.
    report::Canvas r(doc.setup);
    recibo(r, p, nome, comissao);
    const QString extenso = ValorPorExtenso(comissao);
    for (report::Page &page : r.document().pages) {
        // The supervisor's amount in words is printed in capitals.
        for (report::Element &e : page.elements)
            if (e.text == extenso)
                e.text = extenso.toUpper();
        doc.pages.push_back(std::move(page));
    }
}

} // namespace tarvo::commissions
