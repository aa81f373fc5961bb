/*
 * Lays out three printed documents for picking: the A4 list of orders, the A4 list of products and
 * an 80 x 105 mm slip. Orders, products and weights arrive ready from the caller; the code filters
 * the items by sector flag, places the texts and sums the net weight of a product group. The A4
 * lists draw through a cursor that opens pages, writes the page header and tells the room left;
 * the slip has a smaller cursor of its own. Blocks are measured before they are drawn, so heights
 * and drawing positions must change together. A page has to be opened before anything is placed on
 * it.
 */
#include "sales/romaneio_separacao_impressao.h"

#include "framework/core/format_float.h"
#include "framework/report/canvas.h"
#include "sales/lote_digitacao.h"

#include <cmath>

namespace tarvo::sales {

using namespace Qt::StringLiterals;
using report::Align;
using report::Canvas;
using report::Font;

namespace {

constexpr double margem = 6.35;
constexpr double linha = 5.08; // one line of Courier New 10
// Lowest y that content may reach: 297 - 6.35 = 290.65 mm.
constexpr double fimPagina = 297.0 - margem;
// Must equal the 19 mm that novaPagina leaves between the top margin and the cursor. util()
// subtracts it to get the room of a fresh page, 297 - 2 × 6.35 - 19 = 265.3 mm; if the two differ,
// the test that keeps an order on one page goes wrong.
constexpr double alturaCabecalho = 19.0;
// Each blank is ten characters wide, so nine take 90 characters, 190.5 mm in Courier 10, inside
// the 195 mm that item() gives them. A tenth would need 211.7 mm, more than the sheet.
constexpr int caixasPorLinha = 9;

Font courier(double pontos = 10, bool negrito = false)
{
    return FonteRomaneio(pontos, negrito);
}

QString quantidade(double v) { return QuantidadeImpressa(v); }

// The lists print in Courier, whose characters all take 0.6 of the size: a text cut to the
// characters that fit `larguraMm`, so that it never runs into the next column or off the page.
QString cabeNaColuna(const QString &texto, double pontos, double larguraMm)
{
    // Character width in mm, from points at 72 to the inch: 10 points give 2.117 mm, so a 92.6 mm
    // column holds 43 characters. `pontos` must be the size the text is then drawn with, or the
    // cut falls in the wrong place.
    const double caractere = 0.6 * pontos * 25.4 / 72.0;
    return texto.left(static_cast<qsizetype>(larguraMm / caractere));
}

// Zero shows as a blank.
QString inteiroOuBranco(double v)
{
    return v == 0 ? QString() : formatFloat(u"#,0.##"_s, v);
}

// Whatever is not 'S' after trimming prints as in process, an empty situation included.
QString situacaoTexto(const QString &s)
{
    return u"Situação: "_s + (s.trimmed() == u"S"_s ? u"P/ Separação"_s : u"Em Processo"_s);
}

// A flowing A4 report: a page header on every page and a cursor that moves down.
class Fluxo {
public:
    Fluxo(const CabecalhoRomaneio &cabecalho, QString titulo) : cab_(cabecalho),
                                                                titulo_(std::move(titulo))
    {
        c_.document().setup = report::PageSetup::a4().margins(margem, margem, margem, margem);
    }

    Canvas &canvas() { return c_; }

    // The document, each page numbered "n de N".
    report::Document conclui()
    {
        const QString total = QString::number(c_.pageNumber());
        for (std::size_t p = 0; p < numeros_.size(); ++p)
            c_.document().pages[p].elements[numeros_[p]].text =
                QString::number(p + 1) + u" de "_s + total;
        return c_.takeDocument();
    }
    double y() const { return y_; }
    void desce(double mm) { y_ += mm; }
    double livre() const { return fimPagina - y_; }
    // Tells whether the cursor is still where novaPagina left it. The 0.01 mm absorbs rounding in
    // the sums of heights.
    bool paginaVazia() const { return y_ <= topoConteudo_ + 0.01; }
    static double util() { return fimPagina - margem - alturaCabecalho; }

    // Closes the current page simply by opening the next and puts the cursor under the header.
    // Callers that need column titles or an order header on the new page draw them afterwards.
    void novaPagina()
    {
        c_.newPage();
        const double t = margem;
        c_.text(margem, t, u":: ERP - Tarvo ::"_s, courier(10, true));
        c_.text(0, t, titulo_, courier(12, true), Align::Center, 210.0);
        c_.text(150, t, u"Emissão :"_s, courier(9));
        c_.text(170, t, cab_.emissao.toString(u"dd/MM/yyyy HH:mm"_s), courier(9));
        c_.text(150, t + 4.5, u"Página :"_s, courier(9));
        c_.text(170, t + 4.5, QString::number(c_.pageNumber()), courier(9));
        // Must directly follow the text with the page number: it keeps the index of the last
        // element added. With another text in between, conclui would overwrite that text instead.
        numeros_.push_back(c_.document().pages.back().elements.size() - 1);
        c_.text(150, t + 9, situacaoTexto(cab_.situacao), courier(9));
        c_.text(margem, t + 9, cabeNaColuna(u"Usuário: "_s + cab_.usuario.trimmed(), 9, 138), courier(9));
        // The lot line lies inside the fixed 19 mm of the header, so content starts at the same
        // height with or without it.
        if (!cab_.lote.isEmpty())
            c_.text(margem, t + 13.5, cab_.lote, courier(9));
        c_.line(margem, t + 19, 210 - margem, t + 19, 0.3);
        // The first block's rule falls on the header's.
        y_ = t + 19;
        topoConteudo_ = y_;
    }

    // Starts a new page when `altura` does not fit below the cursor.
    void garante(double altura)
    {
        if (c_.pageNumber() == 0 || altura > livre())
            novaPagina();
    }

private:
    Canvas c_;
    CabecalhoRomaneio cab_;
    QString titulo_;
    double y_ = 0;
    double topoConteudo_ = 0;
    std::vector<std::size_t> numeros_; // each page's page-number element
};

// A time counts as empty when it is blank or holds just the colon of an unfilled time mask.
bool janelaVazia(const QString &h)
{
    return h.trimmed().isEmpty() || h == u"  :  "_s || h.trimmed() == u":"_s;
}

// The order header; returns its height.
double cabecalhoPedido(Canvas &c, double y, const PedidoRomaneio &p, bool desenha, bool comPreco)
{
    const double x = margem;
    // The delivery window row is there when the list shows prices, even with no times, or when
    // either end of the first window is filled. It pushes the date row from 18.52 to 23.55 mm and
    // the column titles by the same 5.03 mm, so the header is 38.58 mm high instead of 33.55.
    const bool intervalo =
        comPreco || !(janelaVazia(p.HORARIO_ENTREGA_1) && janelaVazia(p.HORARIO_ENTREGA_2));
    const double linhaData = intervalo ? 23.55 : 18.52;
    const double titulos = intervalo ? 28.58 : 23.55;
    const double altura = titulos + 10.0;
    // Measuring pass: MontaRomaneioPedidos asks for the height before it decides on a page break,
    // and nothing must reach the canvas then.
    if (!desenha)
        return altura;
    c.line(x, y, 210 - margem, y, 0.3);
    const double b = y + 1.5;
    c.text(x + 2.4, b, u"Número:"_s, courier(10, true));
    c.text(x + 20, b, QString::number(p.COD_PED), courier(10, true));
    c.text(x + 40, b, u"Cliente:"_s, courier(10, true));
    c.text(x + 58, b,
           cabeNaColuna(QString::number(p.COD_CLI) + u" "_s + (comPreco ? p.NOME_FANTASIA : p.cliente()),
                10, 139),
           courier(10), Align::Left, 139);
    c.text(x + 2.4, b + linha, u"Bairro/Cidade:"_s, courier());
    c.text(x + 36, b + linha, cabeNaColuna(p.bairroCidade(u"/"_s), 10, 100), courier(), Align::Left, 100);
    c.text(x + 138, b + linha, u"CXA/PAL:"_s, courier());
    c.text(x + 157, b + linha, cabeNaColuna(p.CXAPAL, 10, 40), courier(), Align::Left, 40);
    // With prices the note is not in the header; MontaRomaneioPedidos prints it after the items.
    if (!comPreco) {
        c.text(x + 2.4, b + 2 * linha, u"Obs:"_s, courier());
        c.text(x + 14, b + 2 * linha, cabeNaColuna(p.OBS, 9, 183), courier(9), Align::Left, 183);
    }
    if (intervalo) {
        QString janelas = p.HORARIO_ENTREGA_1 + u" até "_s + p.HORARIO_ENTREGA_2;
        if (!(janelaVazia(p.HORARIO_ENTREGA_3) && janelaVazia(p.HORARIO_ENTREGA_4)))
            janelas += u" ; "_s + p.HORARIO_ENTREGA_3 + u" até "_s + p.HORARIO_ENTREGA_4;
        c.text(x + 2.4, y + 18.52, u"Intervalos de entrega:"_s, courier());
        c.text(x + 52, y + 18.52, janelas, courier());
    }
    const double d = y + linhaData;
    c.text(x + 2.4, d, u"Dt.Entrega:"_s, courier());
    // An invalid date gives an empty string, so an order without a delivery date leaves this
    // blank.
    c.text(x + 27, d, p.DT_ENTREGA.toString(u"dd/MM/yy"_s), courier());
    c.text(x + 47, d, u"Dt.Emissão:"_s, courier());
    c.text(x + 71.5, d, p.DATA.toString(u"dd/MM/yy"_s), courier());
    c.text(x + 91, d, u"Tipo Movto:"_s, courier());
    c.text(x + 115.5, d, cabeNaColuna(p.APELIDO_TIPO_MOVTO, 10, 40), courier(), Align::Left, 40);
    c.text(x + 157, d, u"Vend:"_s, courier());
    c.text(x + 168.5, d, cabeNaColuna(p.VENDEDOR, 9, 29), courier(9), Align::Left, 29);
    const double t = y + titulos;
    if (comPreco) {
        c.text(x + 2.4, t, u"Produto"_s, courier(10, true));
        c.text(x + 124.0, t, u"Quantidade"_s, courier(10, true), Align::Right, 24.4);
        c.text(x + 158.0, t, u"Preço"_s, courier(10, true), Align::Right, 20);
    } else {
        c.text(x + 2.4, t, u"Produtos"_s, courier(10, true));
        c.text(x + 108.0, t, u"Encaix."_s, courier(10, true), Align::Center, 20);
        c.text(x + 128.6, t, u"Fator"_s, courier(10, true), Align::Center, 20);
        c.text(x + 148.7, t, u"Quantidade"_s, courier(10, true), Align::Right, 22.7);
    }
    c.text(x + 182.0, t, u"Check"_s, courier(10, true));
    c.text(x + 2.4, t + 4.2, u"Observação"_s, courier(9));
    c.line(x, t + 8.8, 210 - margem, t + 8.8);
    return altura;
}

// Height that item() takes, kept in step with the positions used there: 5.08 mm for a plain row,
// otherwise 6.35 mm down to the first row of box blanks plus 5.08 for each row. With 20 boxes
// there are three rows: 6.35 + 3 × 5.08 = 21.59 mm.
double alturaItem(const ItemRomaneio &i, bool marcacao)
{
    const QStringList marcas = MarcadoresCaixas(i.PE_QTD, marcacao);
    return marcas.isEmpty() ? linha : 6.35 + marcas.size() * linha;
}

// Draws one item at `y` without moving the cursor; the caller goes down by alturaItem. The list
// with prices leaves out the box and pack columns, but the box blanks are still drawn when marking
// is on.
void item(Canvas &c, double y, const ItemRomaneio &i, bool marcacao, bool comPreco)
{
    const double x = margem;
    c.text(x + 2.4, y, i.COD_PROD, courier(9));
    if (comPreco) {
        c.text(x + 14.3, y, cabeNaColuna(i.DESCRICAO, 10, 108), courier(), Align::Left, 108);
        // The quantity ends a blank before its unit: "10,000 FD".
        c.text(x + 124.0, y, quantidade(i.QTD), courier(), Align::Right, 24.4);
        c.text(x + 150.5, y, i.UNID, courier());
        c.text(x + 158.0, y, ValorImpresso(i.VR_UNIT), courier(), Align::Right, 20);
    } else {
        c.text(x + 14.3, y, cabeNaColuna(i.DESCRICAO, 10, 92.6), courier(), Align::Left, 92.6);
        c.text(x + 108.0, y, inteiroOuBranco(i.PE_QTD), courier(), Align::Center, 12.1);
        // The unit is hidden along with a zero count, so no unit stands alone in the column.
        c.text(x + 120.4, y, i.PE_QTD == 0 ? QString() : i.PE_UND, courier());
        c.text(x + 128.6, y, inteiroOuBranco(i.FATOR_QTD), courier(), Align::Center, 11.4);
        c.text(x + 140.2, y, i.FATOR_QTD == 0 ? QString() : i.FATOR_UND, courier());
        c.text(x + 148.7, y, quantidade(i.QTD), courier(), Align::Right, 22.7);
        c.text(x + 173.3, y, i.UNID, courier());
    }
    c.line(x + 182.0, y + 4.0, x + 197.6, y + 4.0);
    const QStringList marcas = MarcadoresCaixas(i.PE_QTD, marcacao);
    for (int n = 0; n < marcas.size(); ++n)
        c.text(x + 2.1, y + 6.35 + n * linha, marcas[n], courier(), Align::Left, 195);
}

// A long text broken at blanks into lines of the page's width in Courier 9.
QStringList quebraLinhas(const QString &texto)
{
    constexpr int largura = 100;
    QStringList linhas;
    QString atual;
    for (const QString &palavra : texto.split(u' ')) {
        if (!atual.isEmpty() && atual.size() + 1 + palavra.size() > largura) {
            linhas << atual;
            atual.clear();
        }
        atual += (atual.isEmpty() ? QString() : u" "_s) + palavra;
    }
    if (!atual.isEmpty())
        linhas << atual;
    return linhas;
}

} // namespace

Font FonteRomaneio(double pontos, bool negrito)
{
    Font f;
    // cabeNaColuna takes each character as 0.6 of the size, which holds for this family. A
    // proportional font here would make the column cuts and the underline of the group names
    // wrong.
    f.family = u"Courier New"_s;
    f.pointSize = pontos;
    f.bold = negrito;
    return f;
}

QString LinhaLoteRomaneio(const LoteDigitacao &lote)
{
    return u"Lote: "_s + QString::number(lote.COD_LOTE) + u" | Itinerário - "_s + lote.ITNDES +
           u" | Veículo - "_s + lote.MODELO + u" | Data do Lote: "_s +
           lote.DATA.toString(u"dd/MM/yyyy"_s);
}

QStringList MarcadoresCaixas(double caixas, bool marcacao)
{
    QStringList linhas;
    // The fraction is dropped, so 2.7 boxes give two blanks and 0.6 gives none; zero and negative
    // counts give an empty list, which alturaItem reads as a plain row.
    const int n = caixas > 0 ? int(caixas) : 0;
    if (!marcacao || n <= 0)
        return linhas;
    // Full rows first, then the remainder: 20 boxes make rows of 9, 9 and 2.
    for (int feitas = 0; feitas < n; feitas += caixasPorLinha)
        linhas << u"________  "_s.repeated(std::min(caixasPorLinha, n - feitas));
    return linhas;
}

report::Document MontaRomaneioPedidos(const QList<PedidoRomaneio> &pedidos,
                                      const CabecalhoRomaneio &cabecalho, bool marcacaoCaixas,
                                      const PesosRomaneio &pesos, bool cxaPal, bool comPreco)
{
    Fluxo f(cabecalho, u"Pedidos Para Separação"_s);
    // Opened before the loop, so an empty list still prints a page with the header and the
    // signature block.
    f.novaPagina();
    for (const PedidoRomaneio &p : pedidos) {
        // With `cxaPal` the items of other sectors are dropped here, before measuring, so that
        // height and drawing use the same items. An order left with none still prints its header.
        QList<ItemRomaneio> itens;
        for (const ItemRomaneio &i : p.itens)
            if (!cxaPal || i.setorCxaPal)
                itens << i;
        const double cab = cabecalhoPedido(f.canvas(), 0, p, false, comPreco);
        const double obs = comPreco ? linha : 0;
        // Whole height of the order: header, items, the note row of the price list and the 2 mm
        // gap after it. An order that fits in 265.3 mm moves to a new page when the room left is
        // too short. A longer one also starts on a new page, unless the current page is still
        // empty, where a break would leave a blank sheet.
        double total = cab + 2 + obs;
        for (const ItemRomaneio &i : itens)
            total += alturaItem(i, marcacaoCaixas);
        // An order is kept on one page when it fits on one.
        if (total > f.livre() && (total <= Fluxo::util() || !f.paginaVazia()))
            f.novaPagina();
        f.desce(cabecalhoPedido(f.canvas(), f.y(), p, true, comPreco));
        for (const ItemRomaneio &i : itens) {
            const double h = alturaItem(i, marcacaoCaixas);
            // Reached by orders longer than a page: the header is repeated so that the
            // continuation sheet still names its order.
            if (h > f.livre()) {
                f.novaPagina();
                f.desce(cabecalhoPedido(f.canvas(), f.y(), p, true, comPreco));
            }
            item(f.canvas(), f.y(), i, marcacaoCaixas, comPreco);
            f.desce(h);
        }
        if (comPreco) {
            if (obs > f.livre())
                f.novaPagina();
            f.canvas().text(margem + 2.4, f.y() + 0.5, u"Obs:"_s, courier());
            f.canvas().text(margem + 14, f.y() + 0.5, p.OBS, courier(9), Align::Left, 183);
            f.desce(obs);
        }
        f.desce(2);
    }
    // The closing block starts 4 mm below the cursor and its last text another 13 mm down; 22 mm
    // keeps it on one page.
    f.garante(22);
    Canvas &c = f.canvas();
    const double y = f.y() + 4;
    c.line(margem, y, 210 - margem, y, 0.3);
    c.text(margem + 2.4, y + 5, u"Nome:"_s, courier());
    c.line(margem + 15, y + 9, margem + 80, y + 9);
    c.text(margem + 84, y + 5, u"Ini:"_s, courier());
    c.line(margem + 94, y + 9, margem + 120, y + 9);
    c.text(margem + 124, y + 5, u"Fim:"_s, courier());
    c.line(margem + 134, y + 9, margem + 160, y + 9);
    c.text(margem + 2.4, y + 13, u"Peso Total:"_s, courier(10, true));
    c.text(margem + 30, y + 13, quantidade(pesos.PESO_BRUTO), courier(10, true), Align::Right,
           30);
    return f.conclui();
}

// Groups are found by comparing each row with the one before, so `produtos` must come sorted by
// the same `agrupamento`; a group name that returns later opens a second heading. ClasseSetor puts
// the class outside and the sector inside; the other groupings do the reverse.
report::Document MontaRomaneioProdutos(const QList<ProdutoRomaneio> &produtos,
                                       const CabecalhoRomaneio &cabecalho,
                                       AgrupamentoProdutos agrupamento, bool quebraPagina,
                                       const PesosRomaneio &pesos,
                                       const QList<int> &pedidosNoTopo)
{
    Fluxo f(cabecalho, u"Produtos Para Separação"_s);
    Canvas &c = f.canvas();
    const double x = margem;
    QStringList numeros;
    for (int n : pedidosNoTopo)
        numeros << QString::number(n);
    const QStringList linhasPedidos =
        numeros.isEmpty() ? QStringList() : quebraLinhas(u"Pedidos: "_s + numeros.join(u" | "_s));
    const auto titulos = [&] {
        c.text(x + 14.6, f.y(), u"Descrição"_s, courier(10, true));
        c.text(x + 129.6, f.y(), u"Quantidade"_s, courier(10, true), Align::Right, 21.7);
        c.text(x + 161.9, f.y(), u"Encaix."_s, courier(10, true));
        c.text(x + 179.9, f.y(), u"Fator"_s, courier(10, true));
        c.line(x, f.y() + 4.8, 210 - margem, f.y() + 4.8);
        f.desce(6);
    };
    // Every page of this list must be opened through here rather than by novaPagina directly, or
    // it would lack the column titles. The order numbers go on the first page alone. Group names
    // are not repeated when a group runs on to another page.
    const auto pagina = [&] {
        f.novaPagina();
        if (f.canvas().pageNumber() == 1)
            for (const QString &l : linhasPedidos) {
                c.text(x + 2, f.y() + 0.5, l, courier(9));
                f.desce(4.5);
            }
        titulos();
    };
    const bool classeSetor = agrupamento == AgrupamentoProdutos::ClasseSetor;
    const auto grupo1 = [&](const ProdutoRomaneio &p) { return classeSetor ? p.DESC_CL : p.SETOR; };
    const auto grupo2 = [&](const ProdutoRomaneio &p) { return classeSetor ? p.SETOR : p.DESC_CL; };
    double pesoGrupo = 0;
    // Signature row with the group's net weight, printed only when each outer group has pages of
    // its own. It reads pesoGrupo, so it has to run before the sum is cleared for the next group.
    const auto rodape = [&] {
        if (!quebraPagina)
            return;
        if (f.livre() < 14)
            pagina();
        const double y = f.y() + 2;
        c.text(x + 2, y, u"Nome :"_s, courier());
        c.line(x + 16, y + 4, x + 80, y + 4);
        c.text(x + 84, y, u"Ini :"_s, courier());
        c.line(x + 96, y + 4, x + 118, y + 4);
        c.text(x + 122, y, u"Fim :"_s, courier());
        c.line(x + 134, y + 4, x + 156, y + 4);
        c.text(x + 160, y, u"Peso :"_s, courier());
        c.text(x + 172, y, quantidade(pesoGrupo), courier(), Align::Right, 25);
        f.desce(10);
    };
    pagina();
    QString atual1, atual2;
    // Needed because an empty QString equals an empty group name: without it, a first product with
    // no sector would open no heading.
    bool primeiro = true;
    int linhaDetalhe = 0;
    for (const ProdutoRomaneio &p : produtos) {
        const bool novo1 = primeiro || grupo1(p) != atual1;
        if (novo1) {
            if (!primeiro) {
                rodape();
                if (quebraPagina)
                    pagina();
            }
            pesoGrupo = 0;
            // Room for both headings and one row, 5.08 + 5.08 + 4.5 = 14.66 mm out of 15.24, so
            // that a heading is not left alone at the foot of a page.
            if (f.livre() < 3 * linha)
                pagina();
            c.text(x + 2, f.y(), grupo1(p), courier(10, true));
            // Underline of 2.12 mm per character, the width of Courier 10: a name of five letters
            // gets 10.6 mm. An empty name still gets the length of one character.
            c.line(x + 2, f.y() + 4.3, x + 2 + 2.12 * std::max<qsizetype>(grupo1(p).size(), 1),
                   f.y() + 4.3, 0.2);
            f.desce(linha);
            atual1 = grupo1(p);
        }
        // A new outer group reopens the inner heading even when the inner name is the same as
        // before.
        if (novo1 || grupo2(p) != atual2) {
            if (f.livre() < 2 * linha)
                pagina();
            c.text(x + 6, f.y(), grupo2(p), courier(10, true));
            f.desce(linha);
            atual2 = grupo2(p);
            // Shading starts again with each inner group, so its first row is always a shaded one.
            linhaDetalhe = 0;
        }
        primeiro = false;
        if (f.livre() < 4.5)
            pagina();
        const double y = f.y();
        if (linhaDetalhe++ % 2 == 0)
            c.shade(x, y - 0.4, 210 - 2 * margem, 4.5, QColor(234, 234, 234));
        c.text(x + 1.6, y, QString::number(p.COD_PROD), courier(9), Align::Center, 12.2);
        c.text(x + 14.6, y, cabeNaColuna(p.DESCR, 10, 113.8), courier(), Align::Left, 113.8);
        c.text(x + 129.6, y, quantidade(p.QT), courier(), Align::Right, 21.7);
        c.text(x + 153.2, y, p.UNID, courier());
        c.text(x + 161.9, y, inteiroOuBranco(p.PEQT), courier(), Align::Center, 9.4);
        c.text(x + 171.5, y, p.PEQT == 0 ? QString() : p.PE_UNID, courier());
        c.text(x + 179.9, y, inteiroOuBranco(p.FCQT), courier(), Align::Center, 9.9);
        c.text(x + 190.0, y, p.FCQT == 0 ? QString() : p.FATORUN, courier());
        pesoGrupo += p.PESO_LIQ;
        f.desce(4.5);
    }
    // The loop prints a group's footer when the next group starts, so the last one is closed here.
    // With no products there is no group to close, and just the titles and the totals are printed.
    if (!produtos.isEmpty())
        rodape();
    if (f.livre() < 12)
        pagina();
    const double y = f.y() + 3;
    c.line(x, y, 210 - margem, y, 0.3);
    c.text(x + 2, y + 2, u"Peso Bruto:"_s, courier(10, true));
    c.text(x + 30, y + 2, quantidade(pesos.PESO_BRUTO), courier(10, true), Align::Right, 30);
    c.text(x + 70, y + 2, u"Peso Líquido:"_s, courier(10, true));
    c.text(x + 100, y + 2, quantidade(pesos.PESO_LIQ), courier(10, true), Align::Right, 30);
    return f.conclui();
}

namespace {

constexpr double fichaLargura = 80.0;
constexpr double fichaAltura = 105.0;
constexpr double fichaMargem = 3.0;
constexpr double fichaFim = fichaAltura - fichaMargem;

Font arial(double pontos = 8, bool negrito = false)
{
    Font f;
    f.family = u"Arial"_s;
    f.pointSize = pontos;
    f.bold = negrito;
    return f;
}

// Cursor for the slip. `y` is public because the drawing functions below move it themselves.
// pagina() must run before the first draw and sets it to 27.5, which leaves 102 - 27.5 = 74.5 mm
// for content.
class Ficha {
public:
    explicit Ficha(const QDateTime &emissao) : emissao_(emissao)
    {
        c_.document().setup = report::PageSetup::custom(fichaLargura, fichaAltura)
                                  .margins(fichaMargem, fichaMargem, fichaMargem, fichaMargem);
    }
    Canvas &c() { return c_; }
    double y = 0;
    double livre() const { return fichaFim - y; }

    void pagina()
    {
        const double x = fichaMargem;
        c_.newPage();
        c_.text(x, 3, u"FICHA DE SEPARAÇÃO"_s, arial(16, true), Align::Center,
                fichaLargura - 2 * x);
        c_.text(x, 11, u"Dt.Emissão:"_s, arial());
        c_.text(x + 18, 11, emissao_.toString(u"dd/MM/yyyy HH:mm"_s), arial());
        c_.text(x, 16, u"SEPARADOR   :"_s, arial());
        c_.line(x + 22, 19.5, fichaLargura - x, 19.5);
        c_.text(x, 21, u"CONFERENTE :"_s, arial());
        c_.line(x + 22, 24.5, fichaLargura - x, 24.5);
        c_.line(x, 26.5, fichaLargura - x, 26.5, 0.3);
        y = 27.5;
    }

    // Column titles of the items; moves down 8 mm. Called by the order header and again on each
    // page on which an order's items continue.
    void titulosItens()
    {
        const double x = fichaMargem;
        c_.text(x, y, u"PRODUTO"_s, arial(7, true));
        c_.text(x, y + 3.5, u"EAN"_s, arial(7, true));
        c_.text(x + 23, y + 3.5, u"Fator"_s, arial(7, true));
        c_.text(x + 35, y + 3.5, u"Encaix"_s, arial(7, true));
        c_.text(x + 47, y + 3.5, u"Qtd."_s, arial(7, true), Align::Right, 12);
        c_.text(x + 66, y + 3.5, u"Check"_s, arial(7, true));
        c_.line(x, y + 7.2, fichaLargura - x, y + 7.2);
        y += 8;
    }

private:
    Canvas c_;
    QDateTime emissao_;
};

// The first window is always written; the second is added when either of its ends is filled.
QString janelas(const PedidoRomaneio &p)
{
    QString t = p.HORARIO_ENTREGA_1 + u" às "_s + p.HORARIO_ENTREGA_2;
    if (!(janelaVazia(p.HORARIO_ENTREGA_3) && janelaVazia(p.HORARIO_ENTREGA_4)))
        t += u" ; "_s + p.HORARIO_ENTREGA_3 + u" às "_s + p.HORARIO_ENTREGA_4;
    return t;
}

// Taken together with the titles: cabecalhoFicha goes down 28 - 2 = 26 mm and titulosItens 8 more,
// 34 in all. That is the alturaCabecalhoFicha + 6 that MontaFichaSeparacao tests for, so these
// numbers must change together.
constexpr double alturaCabecalhoFicha = 28.0;

void cabecalhoFicha(Ficha &f, const PedidoRomaneio &p)
{
    Canvas &c = f.c();
    const double x = fichaMargem;
    const double y = f.y;
    const double w = fichaLargura - 2 * x;
    c.text(x, y, u"Pedido:"_s, arial(9, true));
    c.text(x + 15, y, QString::number(p.COD_PED), arial(9, true));
    c.text(x + 44, y, u"Vend.:"_s, arial());
    c.text(x + 54, y, QString::number(p.COD_VEND), arial());
    c.text(x, y + 4, u"Cliente:"_s, arial());
    c.text(x + 13, y + 4, p.NOME_FANTASIA, arial(8, true), Align::Left, w - 13);
    c.text(x + 13, y + 7.5, p.RAZAO_SOCIAL, arial(7), Align::Left, w - 13);
    c.text(x, y + 11, u"Bairro/Cidade:"_s, arial());
    c.text(x + 21, y + 11, p.bairroCidade(u"-"_s), arial(7), Align::Left, w - 21);
    c.text(x, y + 14.5, u"Hr.entrega"_s, arial());
    c.text(x + 16, y + 14.5, janelas(p), arial(), Align::Left, w - 16);
    c.text(x, y + 18, u"Itinerário:"_s, arial());
    c.text(x + 16, y + 18, p.ITNDES, arial(), Align::Left, w - 16);
    c.text(x, y + 21.5, u"Dt.Entrega:"_s, arial());
    c.text(x + 17, y + 21.5, p.DT_ENTREGA.toString(u"dd/MM/yyyy"_s), arial());
    c.text(x + 36, y + 21.5, u"Tipo Movto.:"_s, arial());
    c.text(x + 54, y + 21.5, p.APELIDO_TIPO_MOVTO, arial(7), Align::Left, w - 54);
    c.line(x, y + 25.3, fichaLargura - x, y + 25.3);
    f.y += alturaCabecalhoFicha - 2;
    f.titulosItens();
}

// The first line holds 35 characters; from 36 on the description takes a second line of 4.49 mm,
// 9.00 + 4.49 = 13.49. itemFicha uses the same limit, and the two must agree.
double alturaItemFicha(const ItemRomaneio &i)
{
    return i.DESCRICAO.size() >= 36 ? 13.49 : 9.00;
}

void itemFicha(Ficha &f, const ItemRomaneio &i)
{
    Canvas &c = f.c();
    const double x = fichaMargem;
    const double y = f.y;
    c.text(x, y, i.DESCRICAO.left(35), arial(8, true));
    double v = y + 4.2;
    if (i.DESCRICAO.size() >= 36) {
        // Characters 36 to 60; anything beyond is not printed. `v` then moves down so that the bar
        // code and quantities stay below the description.
        c.text(x, v, i.DESCRICAO.mid(35, 25), arial(8, true));
        v += 4.49;
    }
    c.text(x, v, i.PROCODBAR, arial(7));
    if (i.FATOR_QTD != 0)
        c.text(x + 23, v, formatFloat(u"0.##"_s, i.FATOR_QTD) + u" "_s + i.FATOR_UND, arial(7));
    if (i.PE_QTD != 0)
        c.text(x + 35, v, formatFloat(u"0.##"_s, i.PE_QTD) + u" "_s + i.PE_UND, arial(7));
    c.text(x + 47, v, formatFloat(u"#,0.00;(#,0.00)"_s, i.QTD), arial(8, true), Align::Right, 12);
    c.text(x + 60.5, v, i.UNID, arial(7));
    c.text(x + 66, v, u"______"_s, arial());
    f.y += alturaItemFicha(i);
}

} // namespace

report::Document MontaFichaSeparacao(const QList<PedidoRomaneio> &pedidos,
                                     const QDateTime &emissao, bool cxaPal)
{
    Ficha f(emissao);
    f.pagina();
    const double x = fichaMargem;
    for (const PedidoRomaneio &p : pedidos) {
        QList<ItemRomaneio> itens;
        for (const ItemRomaneio &i : p.itens)
            if (!cxaPal || i.setorCxaPal)
                itens << i;
        // The header goes with its first item.
        const double primeiro = itens.isEmpty() ? 0 : alturaItemFicha(itens.first());
        // A short description needs 34 + 9 = 43 mm and a long one 47.49, both within the 74.5 mm
        // of a fresh page, so one break is always enough.
        if (alturaCabecalhoFicha + 6 + primeiro > f.livre())
            f.pagina();
        cabecalhoFicha(f, p);
        for (const ItemRomaneio &i : itens) {
            // Unlike the A4 list, a continuation page repeats only the column titles, not the
            // order's header.
            if (alturaItemFicha(i) > f.livre()) {
                f.pagina();
                f.titulosItens();
            }
            itemFicha(f, i);
        }
        // The two note rows need less than 8 mm; the cursor goes down 9 to leave a gap. It may
        // pass the page end by up to 1 mm, and then the next room test opens a page.
        if (8 > f.livre())
            f.pagina();
        f.c().text(x, f.y, u"OBS.:"_s, arial(8, true));
        f.c().text(x + 10, f.y, p.OBS, arial(7), Align::Left, fichaLargura - 2 * x - 10);
        f.c().text(x, f.y + 3.5, u"CXA/PAL:"_s, arial(8, true));
        f.c().text(x + 16, f.y + 3.5, p.CXAPAL, arial(7), Align::Left, fichaLargura - 2 * x - 16);
        f.y += 9;
    }
    // The closing rows for start and end times appear once, after the last order, not once per
    // order.
    if (10 > f.livre())
        f.pagina();
    Canvas &c = f.c();
    c.text(x, f.y, QString(60, u'-'), arial(7), Align::Left, fichaLargura - 2 * x);
    c.text(x, f.y + 4, u"INICIO:"_s, arial());
    c.line(x + 11, f.y + 7.5, x + 35, f.y + 7.5);
    c.text(x + 38, f.y + 4, u"FIM:"_s, arial());
    c.line(x + 45, f.y + 7.5, fichaLargura - x, f.y + 7.5);
    return c.takeDocument();
}

} // namespace tarvo::sales
