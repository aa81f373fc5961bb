#include "receivables/ui/relatorio_titulos_vencimento.h"

#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "receivables/relatorios_comum.h"

namespace tarvo::receivables {

using namespace Qt::StringLiterals;
using report::Align;
using report::Band;
using report::BandReport;

namespace {

const QString kValor = u"#,###,##0.00"_s;
const QString kData = u"dd/MM/yyyy"_s;

struct Coluna {
    double x;
    double largura;
    QString titulo;
    QString campo;
    QString mascara;
    Align alinha = Align::Left;
};

// The header block: the title, the period and the four filter lines; `extra` a fifth line.
double cabecalho(BandReport &r, const CabecalhoTitVenc &c, const QString &titulo,
                 const QString &extra)
{
    Band &cab = r.pageHeader();
    const double w = r.setup().contentWidthMm();
    double y = report::putStandardHeader(cab, w, {c.empresa, titulo, QString(), c.emissao});
    const report::Font f = report::reportFont(8);
    cab.text(0, y, u"Período : "_s + c.periodo, f);
    y += 4;
    for (const auto &[rotulo, valor] :
         {std::pair{u"Filial    : "_s, c.filial}, std::pair{u"Vendedor  : "_s, c.vendedores},
          std::pair{u"Cidade    : "_s, c.cidades}, std::pair{u"Itinerário: "_s, c.itinerarios}}) {
        cab.text(0, y, rotulo + valor, f);
        y += 4;
    }
    if (!extra.isEmpty()) {
        cab.text(0, y, extra, f);
        y += 4;
    }
    return y;
}

void colunas(BandReport &r, double y, const std::vector<Coluna> &cols)
{
    Band &cab = r.pageHeader();
    const double w = r.setup().contentWidthMm();
    const report::Font f = report::reportFont(8, true);
    cab.line(0, y + 0.5, w, y + 0.5);
    for (const Coluna &c : cols)
        cab.text(c.x, y + 1, c.titulo, f, c.alinha, c.largura);
    cab.line(0, y + 5.5, w, y + 5.5);
    cab.height(y + 7);
}

void detalhe(Band &d, const std::vector<Coluna> &cols)
{
    const report::Font f = report::reportFont(8);
    d.height(4.5);
    for (const Coluna &c : cols)
        if (!c.campo.isEmpty())
            d.field(c.x, 0.5, c.largura, c.campo, c.mascara, c.alinha, f).named(c.campo);
}

} // namespace

report::Document ImprimeTitVencData(const db::RowSet &linhas, const CabecalhoTitVenc &c)
{
    BandReport r(report::PageSetup::a4());
    const double y = cabecalho(r, c, u"[ Título por Vencimento ] - "_s + c.situacao, QString());
    const std::vector<Coluna> cols{{0, 18, u"Vencto"_s, QString(), QString()},
                                   {19, 6, u"OP."_s, u"OPERACAO"_s, QString()},
                                   {26, 8, u"Fil."_s, u"COD_DIV"_s, QString()},
                                   {34, 14, u"Titulo"_s, u"TITULO"_s, QString(), Align::Right},
                                   {50, 8, u"TP"_s, u"TIPO"_s, QString()},
                                   {59, 7, u"Par."_s, u"PARCELA"_s, QString()},
                                   {67, 9, u"Serie"_s, u"SERIE"_s, QString()},
                                   {77, 17, u"Data"_s, u"DATA"_s, kData},
                                   {95, 22, u"Valor"_s, u"VR_PAR"_s, kValor, Align::Right},
                                   {119, 44, u"Cliente"_s, u"NOME_FANTASIA"_s, QString()},
                                   {164, 7, u"Bol."_s, u"BOLETO"_s, QString()},
                                   {171, 19, u"Num"_s, u"SEUNUMERO"_s, QString(), Align::Right}};
    colunas(r, y, cols);
    r.setGroup(u"DT_VECTO"_s).keepTogether = true;
    const report::Font fb = report::reportFont(8, true);
    r.groupHeader().height(5).field(0, 0.5, 18, u"DT_VECTO"_s, kData, Align::Left, fb);
    detalhe(r.detail(), cols);
    for (const auto &[banda, rotulo] :
         {std::pair{&r.groupFooter(), u"Sub Total:"_s}, std::pair{&r.summary(), u"Valor Total:"_s}})
        banda->height(6)
            .line(95, 0.5, 117, 0.5)
            .text(60, 1.2, rotulo, fb, Align::Right, 34)
            .sum(95, 1.2, 22, u"VR_PAR"_s, kValor, fb);
    return RodaRelatorio(r, linhas);
}

report::Document ImprimeTitVencVendedor(const db::RowSet &linhas, const CabecalhoTitVenc &c,
                                        bool pagamentos)
{
    BandReport r(report::PageSetup::a4());
    const double y = cabecalho(r, c, u"[ Título por Vencimento ]"_s, u"Situação: "_s + c.situacao);
    std::vector<Coluna> cols{{0, 16, u"Título"_s, u"TITULO"_s, QString(), Align::Right},
                             {18, 8, u"Par."_s, u"PARCELA"_s, QString()},
                             {28, 62, u"Cliente"_s, u"CLIENTE"_s, QString()},
                             {91, 19, u"Emissão"_s, u"DATA"_s, kData},
                             {111, 19, u"Vencimento"_s, u"DT_VECTO"_s, kData}};
    if (pagamentos) {
        cols.push_back({131, 19, u"Pagamento"_s, u"DT_PAGTO"_s, kData});
        cols.push_back({150, 19, u"Vr.Pago"_s, u"VR_PAGO"_s, kValor, Align::Right});
    }
    cols.push_back({170, 20, u"Vr.Par"_s, u"VR_PAR"_s, kValor, Align::Right});
    colunas(r, y, cols);
    r.setGroup(u"COD_VEND"_s).keepTogether = true;
    const report::Font fb = report::reportFont(8, true);
    r.groupHeader().height(5).field(0, 0.5, 120, u"VENDEDOR"_s, QString(), Align::Left, fb);
    detalhe(r.detail(), cols);
    for (Band *banda : {&r.groupFooter(), &r.summary()}) {
        banda->height(6)
            .line(0, 0.5, r.setup().contentWidthMm(), 0.5)
            .text(0, 1.2, u"Abertos:"_s, fb)
            .sum(14, 1.2, 24, u"VR_TOT_ABERTO"_s, kValor, fb);
        if (pagamentos)
            banda->text(44, 1.2, u"Pagos:"_s, fb).sum(56, 1.2, 24, u"VR_PAGO"_s, kValor, fb);
        banda->text(130, 1.2, u"Total Geral:"_s, fb, Align::Right, 38)
            .sum(170, 1.2, 20, u"VR_PAR"_s, kValor, fb);
    }
    return RodaRelatorio(r, linhas, [](report::Row &row) {
        row.insert(u"CLIENTE"_s, row.value(u"COD_CLI"_s).toString() + u" - "_s +
                                     row.value(u"NOME_FANTASIA"_s).toString());
        row.insert(u"VENDEDOR"_s,
                   u"%1 - %2"_s.arg(row.value(u"COD_VEND"_s).toInt(), 3, 10, QLatin1Char('0'))
                       .arg(row.value(u"NOME"_s).toString()));
    });
}

} // namespace tarvo::receivables
