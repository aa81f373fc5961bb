/*
 * Lays out the settlement sheet by writing text at millimetre positions on a canvas and hands back
 * the finished document. Two cursors move together: y_ is the height of the next line, and
 * contador_ is the line count that decides when a page is full. The document rows come first
 * because printing each one also adds its amounts to the batch totals, which are printed last. A
 * Ficha serves one printing, since its page number and totals are never reset.
 */
#include "treasury/ficha_liquidacao.h"

#include "framework/core/fixed_width.h"
#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/report/canvas.h"
#include "framework/report/standard_header.h"

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

constexpr double kLinha = 4;
// A page is full once contador_ passes this. A header leaves the counter at 5, so 61 document rows
// fit, the last one on the first page at 40 + 60 × 4 = 280 mm.
constexpr int kCheia = 65;

// The width of one character of the fixed face at `pontos`.
double larguraCaracter(double pontos)
{
    // A character advances 0.6 of the type size, and 25.4 / 72 turns points into millimetres: 8
    // points give about 1.69 mm.
    return 0.6 * pontos * 25.4 / 72.0;
}

class Ficha {
public:
    // Keeps a reference, so the data must outlive the printing.
    explicit Ficha(const FichaLiquidacao &f) : f_(f) {}

    report::Document imprime()
    {
        for (qsizetype r = 0; r < f_.documentos.size(); ++r) {
            if (cheia())
                cabecalho();
            documento(r);
        }
        // Counts the lines that open the payments. A batch without documents still has the initial
        // full counter, so it takes the other branch and gets its first header there.
        if (!cheia()) {
            contador_ += 2;
        } else {
            cabecalho();
            // The 5 of a fresh header plus the same 2.
            contador_ = 7;
        }
        separador();
        cabecalhoPagamentos();
        for (qsizetype r = 0; r < f_.pagamentos.size(); ++r) {
            if (cheia())
                cabecalho();
            pagamento(r);
        }
        if (!cheia()) {
            ++contador_;
        } else {
            cabecalho();
        }
        separador();
        if (cheia())
            cabecalho();
        totais();
        return canvas_.takeDocument();
    }

private:
    bool cheia() const { return contador_ > kCheia; }

    void texto(double x, const QString &t, double pontos, bool negrito = false)
    {
        canvas_.text(x, y_, t, report::fixedFont(pontos, negrito));
    }

    // Right-aligned in `largura` characters from x; a longer amount keeps the right edge.
    void direita(double x, int largura, const QString &t, double pontos)
    {
        // Two characters too many at 8 points move the start 2 × 1.69 = 3.39 mm to the left, so a
        // text meant for 145 starts at 141.61.
        const qsizetype sobra = t.size() - largura;
        texto(x - (sobra > 0 ? sobra * larguraCaracter(pontos) : 0),
              sobra > 0 ? t : CompletaEspacos(t, largura, u"E"_s), pontos);
    }

    void cabecalho()
    {
        // The first page is written without asking for one, so newPage() is called from the second
        // on.
        if (pagina_ > 0)
            canvas_.newPage();
        ++pagina_;
        y_ = 20;
        texto(10, f_.nomeFantasia, 10);
        texto(161, u"Pagina: "_s + QString::number(pagina_), 10);
        y_ = 24;
        texto(10,
              f_.tipo == TipoFichaLiquidacao::Receber ? u"Ficha de Liquidação (Contas a Receber)"_s
                                                      : u"Ficha de Liquidação (Contas a Pagar)"_s,
              10);
        texto(153, u"Emitido em: "_s + f_.emissao.toString(u"dd/MM/yyyy"_s), 10);
        y_ = 32;
        texto(10, u"Titulos"_s, 10, true);
        y_ = 36;
        contador_ = 5;
        // Later pages carry no column headings, so their rows start at 36 mm instead of 40.
        if (pagina_ > 1)
            return;
        const struct {
            double x;
            const char16_t *t;
        } colunas[] = {{10, u"Fl."},      {16, u"Titulo"},    {28, u"Tipo"},   {37, u"Num. Doc."},
                       {55, nullptr},     {82, u"Emissão"},   {102, u"Vecto"}, {122, u"Pagto"},
                       {145, u"Vlr.Tit"}, {165, u"Vlr.Pago"}, {182, u"Juros"}, {195, u"Desc."}};
        for (const auto &c : colunas)
            texto(c.x,
                  c.t ? QString::fromUtf16(c.t)
                      : (f_.tipo == TipoFichaLiquidacao::Receber ? u"Cliente"_s : u"Fornec."_s),
                  8);
        y_ += kLinha;
    }

    QString valor(const db::RowSet &rs, qsizetype r, const QString &campo, double &total)
    {
        // A null amount reads as 0. The total grows as a side effect of formatting, so this must
        // run once per row and column.
        const double v = rs.value(r, campo).toDouble();
        total += v;
        return formatFloat(u"#,##0.00"_s, v);
    }

    QString data(const db::RowSet &rs, qsizetype r, const QString &campo)
    {
        const QVariant v = rs.value(r, campo);
        return v.isNull() ? QString() : db::toDateTime(v).date().toString(u"dd/MM/yyyy"_s);
    }

    void documento(qsizetype r)
    {
        const db::RowSet &d = f_.documentos;
        texto(10, d.value(r, u"COD_DIV"_s).toString().trimmed(), 8);
        direita(11, 9, d.value(r, u"TITULO"_s).toString().trimmed(), 8);
        texto(28, d.value(r, u"TIPO"_s).toString().trimmed(), 8);
        // A null prints nothing, which lets the two names of a payable share the column at 55 mm.
        const auto nome = [&](const QString &campo) {
            const QVariant v = d.value(r, campo);
            if (!v.isNull())
                texto(55, CompletaEspacos(v.toString().trimmed(), 15, u"D"_s), 8);
        };
        nome(u"NOME_FANTASIA"_s);
        if (f_.tipo == TipoFichaLiquidacao::Pagar) {
            texto(33, d.value(r, u"FLAG"_s).toString().trimmed(), 8);
            texto(37, d.value(r, u"DOC"_s).toString().trimmed(), 8);
            nome(u"DESCRICAO"_s);
        }
        texto(82, data(d, r, u"DATA"_s), 8);
        texto(102, data(d, r, u"DT_VECTO"_s), 8);
        texto(122, data(d, r, u"DT_PAGTO"_s), 8);
        direita(145, 8, valor(d, r, u"VR_PAR"_s, parcelas_), 8);
        direita(165, 8, valor(d, r, u"VR_PAGO"_s, pagos_), 8);
        direita(182, 5, valor(d, r, u"JUROS"_s, juros_), 8);
        direita(195, 5, valor(d, r, u"DESCONTO"_s, descontos_), 8);
        y_ += kLinha;
        ++contador_;
    }

    void separador()
    {
        // 91 characters at 10 points cover about 192.6 mm, from 10 to 202.6.
        texto(10, QString(91, u'-'), 10);
        y_ += kLinha;
    }

    void cabecalhoPagamentos()
    {
        texto(10, u"Pagamentos"_s, 10, true);
        y_ += kLinha;
        texto(10, u"Forma Pagto"_s, 8);
        texto(37, u"Vlr Recebido"_s, 8);
        texto(66, u"Data Pagto"_s, 8);
        texto(89, u"Data Movto"_s, 8);
        texto(112, u"CMC7"_s, 8);
        y_ += kLinha;
    }

    void pagamento(qsizetype r)
    {
        const db::RowSet &p = f_.pagamentos;
        // Payments stay out of the batch totals; the sum that valor() asks for is dropped.
        double ignorado = 0;
        texto(10, p.value(r, u"DESCRICAO"_s).toString().trimmed(), 8);
        direita(37, 12, valor(p, r, u"VALOR_PAGO"_s, ignorado), 8);
        texto(66, data(p, r, u"DATA_PAGTO"_s), 8);
        texto(89, data(p, r, u"DATA_MOVTO"_s), 8);
        texto(112, p.value(r, u"CMC7"_s).toString().trimmed(), 8);
        y_ += kLinha;
        ++contador_;
    }

    void totais()
    {
        const auto dinheiro = [](double v) { return formatFloat(u"#,##0.00"_s, v); };
        texto(10, u"Valor Total Doctos:"_s + dinheiro(parcelas_), 10, true);
        texto(100, u"Total Juros:"_s + dinheiro(juros_), 10, true);
        texto(150, u"Total Desc.:"_s + dinheiro(descontos_), 10, true);
        y_ += kLinha;
        // The received total is the sum of the documents' VR_PAGO, not of the payments listed
        // above.
        texto(10, u"Valor Total Receb.:"_s + dinheiro(pagos_), 10, true);
    }

    const FichaLiquidacao &f_;
    report::Canvas canvas_{report::PageSetup::a4(report::Orientation::Portrait)};
    int pagina_ = 0;
    int contador_ = kCheia + 1; // the first document starts a page
    double y_ = 0;
    double parcelas_ = 0;
    double pagos_ = 0;
    double juros_ = 0;
    double descontos_ = 0;
};

} // namespace

report::Document ImprimeTotaisBaixa(const FichaLiquidacao &ficha)
{
    return Ficha(ficha).imprime();
}

} // namespace tarvo::treasury
