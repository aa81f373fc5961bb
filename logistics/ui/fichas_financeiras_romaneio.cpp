#include "logistics/ui/fichas_financeiras_romaneio.h"

#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

#include <vector>

namespace tarvo::logistics {

namespace {

using namespace Qt::StringLiterals;

QString valor(double v)
{
    return formatFloat(u"#,##0.00"_s, ArredondaValor(v, 2));
}

QString dataTexto(const QVariant &v)
{
    return v.isNull() ? QString() : db::toDate(v).toString(u"dd/MM/yyyy"_s);
}

report::BandReport relatorio(double margem)
{
    return report::BandReport(report::PageSetup::a4().margins(margem, margem, margem, margem));
}

// The page header of the three sheets; the height used.
double cabecalhoFicha(report::Band &b, double largura, const QString &titulo,
                      const RotulosFichaRomaneio &r)
{
    const report::Font negrito = report::reportFont(9, true);
    b.text(0, 0.8, u":: ERP - Tarvo ::"_s, negrito);
    b.text(0, 5.0, titulo, negrito);
    b.text(0, 9.5, u"Romaneio: "_s + QString::number(r.romId), negrito);
    b.text(0, 14.0, u"Usuário : "_s + r.usuario, negrito);
    const double x = largura - 40;
    b.pageNumber(x, 2.1, 40, u"Pág. %1"_s, report::Align::Left, negrito);
    b.text(x, 8.5, u"Data: "_s + r.data.toString(u"dd/MM/yyyy"_s), negrito);
    b.text(x, 14.0, u"Hora: "_s + r.hora.toString(u"HH:mm:ss"_s), negrito);
    b.line(0, 19.0, largura, 19.0);
    return 19.3;
}

// Captions right-aligned ending at `fim`, amounts at `x`.
void totais(report::Band &resumo, double fim, double x,
            const QList<std::pair<QString, double>> &linhas)
{
    const report::Font negrito = report::reportFont(9, true);
    const report::Font normal = report::reportFont(10);
    double y = 0.5;
    for (const auto &linha : linhas) {
        resumo.text(fim - 60, y, linha.first, negrito, report::Align::Right, 60);
        resumo.text(x, y, valor(linha.second), normal, report::Align::Right, 25.7);
        y += 4.3;
    }
    resumo.height(y + 2);
}

struct Coluna {
    const char16_t *titulo;
    const char16_t *campo;
    double largura;
    enum Tipo { Texto, Data, Valor } tipo;
};

std::vector<Coluna> colunasAnaliticas(bool segunda)
{
    std::vector<Coluna> c = {{u"Titulo", u"TITULO", 13, Coluna::Texto},
                             {u"Parc.", u"PARCELA", 10, Coluna::Texto},
                             {u"Tipo", u"TIPO", 9, Coluna::Texto},
                             {segunda ? u"Dt Pagto" : u"Data Pagamento", u"DATA_PAGTO",
                              segunda ? 20.0 : 27.0, Coluna::Data}};
    if (segunda)
        c.push_back({u"Dt Emissão", u"DATA", 20, Coluna::Data});
    for (const Coluna &x : std::initializer_list<Coluna>{
             {u"Vlr.Docto", u"VR_PAR", 20, Coluna::Valor},
             {u"Descto", u"DESCONTO", 15, Coluna::Valor},
             {u"Juros", u"JUROS", 14, Coluna::Valor},
             {u"Vlr.Recebido", u"VALOR_PAGO", 24, Coluna::Valor},
             {u"Saldo", u"VR_SALDO", 16, Coluna::Valor},
             {u"Vecto Sld", u"DT_VENCTO_TRANSP", 19, Coluna::Data},
             {u"Pc.Sld", u"PARC_TRANSP", 10, Coluna::Texto}})
        c.push_back(x);
    return c;
}

// A sub-report of the map, laid in the summary from `y`: title, column titles, its rows and
// its total. The height used.
double subRelatorio(report::Band &b, double largura, double y, const QString &titulo,
                    const QString &primeira, const db::RowSet &rows, const QString &campo,
                    const QString &qtd, const QString &total)
{
    const report::Font negrito = report::reportFont(9, true);
    const report::Font normal = report::reportFont(9);
    b.line(0, y + 0.3, largura, y + 0.3);
    b.text(1.6, y + 1.1, titulo, negrito);
    b.text(51.6, y + 6.3, primeira, negrito);
    b.text(82.9, y + 6.3, u"Qtd."_s, negrito, report::Align::Right, 20);
    b.text(106.6, y + 6.3, u"Vr.Total"_s, negrito, report::Align::Right, 21.5);
    y += 10.1;
    double soma = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        b.text(51.6, y, rows.value(i, campo).toString().trimmed(), normal, report::Align::Left,
               41.5);
        b.text(95.3, y, rows.value(i, qtd).toString(), normal, report::Align::Right, 7.7);
        const double v = rows.value(i, total).toDouble();
        b.text(106.6, y, valor(v), normal, report::Align::Right, 21.4);
        soma += v;
        y += 3.7;
    }
    b.line(106.6, y + 0.2, 128.0, y + 0.2);
    b.text(80, y + 0.5, u"Total :"_s, negrito, report::Align::Right, 25);
    b.text(106.6, y + 0.5, valor(soma), negrito, report::Align::Right, 21.4);
    b.line(0, y + 5.6, largura, y + 5.6);
    return y + 7.1;
}

} // namespace

report::Document Tqrp_Ficha_Financ_Roma(const FichaFinanceiraRomaneio &ficha,
                                        const RotulosFichaRomaneio &r)
{
    report::BandReport rep = relatorio(10);
    const double largura = rep.setup().contentWidthMm();
    const report::Font negrito = report::reportFont(9, true);
    const report::Font normal = report::reportFont(9);
    report::Band &cab = rep.pageHeader();
    const double y = cabecalhoFicha(cab, largura, u"Ficha Financeira Romaneio"_s, r);
    cab.text(0, y + 0.5, u"Forma de Pagamento:"_s, negrito);
    cab.text(74.1, y + 0.5, u"Valor Recebido"_s, negrito, report::Align::Right, 25.7);
    cab.text(120.7, y + 0.5, u"Data Pagto"_s, negrito);
    cab.height(y + 6.4);
    report::Band &det = rep.detail();
    det.height(5.3);
    det.field(0, 0.5, 72, u"DESCRICAO"_s, QString(), report::Align::Left, normal);
    det.field(74.1, 0.5, 25.7, u"TOTAL"_s, QString(), report::Align::Right, normal);
    det.field(120.7, 0.5, 30, u"DATA_PAGTO"_s, QString(), report::Align::Left, normal);
    report::ReportRun run(rep);
    for (const receivables::LinhaFichaFinanceira &l : ficha.linhas) {
        report::Row row;
        row.insert(u"DESCRICAO"_s, l.descricao);
        row.insert(u"TOTAL"_s, valor(l.total));
        row.insert(u"DATA_PAGTO"_s, l.dataPagto.isValid() ? l.dataPagto.toString(u"dd/MM/yyyy"_s)
                                                          : QString());
        run.addRow(row);
    }
    totais(rep.summary(), 69.6, 74.1,
           {{u"Total Geral Recebido:"_s, ficha.recebido},
            {u"Total Geral Titulos:"_s, ficha.totalTitulos},
            {u"Diferença:"_s, ficha.diferenca}});
    return run.finish();
}

report::Document Tqrp_Ficha_Financ_RomaSint(const db::RowSet &linhas, bool segunda,
                                            const RotulosFichaRomaneio &r)
{
    const std::vector<Coluna> colunas = colunasAnaliticas(segunda);
    report::BandReport rep = relatorio(10);
    const double largura = rep.setup().contentWidthMm();
    const report::Font negrito = report::reportFont(8, true);
    const report::Font normal = report::reportFont(8);
    report::Band &cab = rep.pageHeader();
    const double y = cabecalhoFicha(cab, largura, u"Ficha Financeira Analítica"_s, r);
    // Sheet II names the customer first; sheet I the title first.
    const double yCliente = segunda ? 0.3 : 4.8, yTitulo = segunda ? 4.8 : 0.3;
    cab.text(0, y + yCliente, u"Cliente"_s, negrito);
    cab.text(segunda ? 122.2 : 128.3, y + yCliente, u"Vendedor"_s, negrito);
    report::Band &det = rep.detail();
    det.height(segunda ? 11.6 : 10.3);
    det.field(0, yCliente, 15, u"COD_CLI"_s, QString(), report::Align::Left, normal);
    det.field(15.6, yCliente, 104, u"NOME_FANTASIA"_s, QString(), report::Align::Left, normal);
    det.field(segunda ? 122.0 : 135.7, yCliente, 55, u"NOME"_s, QString(), report::Align::Left,
              normal);
    double x = 0;
    bool aposValor = false;
    for (const Coluna &c : colunas) {
        const bool v = c.tipo == Coluna::Valor;
        const auto alinha = v ? report::Align::Right : report::Align::Left;
        // A left-aligned column keeps clear of the amount before it.
        const double recuo = !v && aposValor ? 2 : 0;
        cab.text(x + recuo, y + yTitulo, QString::fromUtf16(c.titulo), negrito, alinha,
                 c.largura - 1 - recuo);
        det.field(x + recuo, yTitulo, c.largura - 1 - recuo, QString::fromUtf16(c.campo),
                  QString(), alinha, normal);
        x += c.largura;
        aposValor = v;
    }
    cab.height(y + 10.3);
    if (segunda)
        det.text(0, 9.3, QString(90, u'-'), report::reportFont(10));

    double recebido = 0, titulos = 0, juros = 0, desconto = 0;
    report::ReportRun run(rep);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        report::Row row;
        for (const Coluna &c : colunas) {
            const QString campo = QString::fromUtf16(c.campo);
            const QVariant v = linhas.value(i, campo);
            if (c.tipo == Coluna::Valor)
                row.insert(campo, v.isNull() ? QString() : valor(v.toDouble()));
            else if (c.tipo == Coluna::Data)
                row.insert(campo, dataTexto(v));
            else
                row.insert(campo, v.toString().trimmed());
        }
        for (const char16_t *campo : {u"COD_CLI", u"NOME_FANTASIA", u"NOME"})
            row.insert(QString::fromUtf16(campo),
                       linhas.value(i, QString::fromUtf16(campo)).toString().trimmed());
        recebido += linhas.value(i, u"VALOR_PAGO"_s).toDouble();
        titulos += linhas.value(i, u"VR_PAR"_s).toDouble();
        juros += linhas.value(i, u"JUROS"_s).toDouble();
        desconto += linhas.value(i, u"DESCONTO"_s).toDouble();
        run.addRow(row);
    }
    totais(rep.summary(), 69.6, 72.0,
           {{u"Total Geral Recebido:"_s, recebido},
            {u"Total Geral Titulos:"_s, titulos},
            {u"Diferença:"_s, ArredondaValor(recebido, 2) - ArredondaValor(titulos, 2)},
            {u"Total Juros :"_s, juros},
            {u"Total Descontos:"_s, desconto}});
    return run.finish();
}

report::Document MapaRecebimentoRomaneio(const MapaRecebimento &mapa, int romId,
                                         const QString &usuario, const QDateTime &emissao)
{
    report::BandReport rep = relatorio(6.35);
    const double largura = rep.setup().contentWidthMm();
    const report::Font negrito = report::reportFont(9, true);
    const report::Font normal = report::reportFont(8);
    const db::RowSet &l = mapa.linhas;
    report::Band &cab = rep.pageHeader();
    cab.text(1.6, 1.1, u":: ERP - Tarvo ::"_s, negrito);
    cab.text(1.6, 5.0, u"Mapa para Recebimento"_s, negrito);
    cab.text(1.6, 9.0, u"Romaneio  :"_s, negrito);
    cab.text(23.0, 9.0, QString::number(romId), negrito);
    cab.text(1.6, 13.0, u"Motorista :"_s, negrito);
    cab.text(23.0, 13.2, l.value(0, u"MOTORISTA"_s).toString(), negrito);
    cab.text(1.6, 16.9, u"Ajudante  :"_s, negrito);
    cab.text(23.0, 17.2, l.value(0, u"AJUDANTE"_s).toString(), negrito);
    const QDateTime dataRom = db::toDateTime(l.value(0, u"DATA"_s));
    const std::pair<const char16_t *, QString> direita[] = {
        {u"Emissão :", emissao.toString(u"dd/MM/yyyy HH:mm:ss"_s)},
        {u"Usuário :", usuario},
        {u"Página  :", QString()},
        {u"Veículo :", l.value(0, u"VEICULO"_s).toString()},
        {u"Dt.Emi.Rom.:", dataRom.isValid() ? dataRom.toString(u"dd/MM/yyyy"_s) : QString()},
        {u"Dt.Saída Rom.:", l.value(0, u"DATA_SAIDA"_s).toString()}};
    const double tops[] = {1.1, 5.0, 9.0, 13.0, 16.9, 20.9};
    for (int i = 0; i < 6; ++i) {
        cab.text(116.4, tops[i], QString::fromUtf16(direita[i].first), negrito,
                 report::Align::Right, 40);
        if (i == 2)
            cab.pageNumber(157.2, tops[i], 30, u"%1"_s, report::Align::Left, negrito);
        else
            cab.text(157.2, tops[i], direita[i].second, negrito, report::Align::Left,
                     largura - 157.2);
    }
    cab.line(0, 25.1, largura, 25.1);
    const std::pair<double, const char16_t *> titulos[] = {
        {1.6, u"NF"},         {15.6, u"Pedido"},      {29.6, u"Mov."},
        {40.5, u"Cliente"},   {78.6, u"Vendedor"},    {104.2, u"Cond.Pagto."},
        {131.8, u"Cidade"},   {159.8, u"Dt.Vecto"}};
    for (const auto &t : titulos)
        cab.text(t.first, 26.2, QString::fromUtf16(t.second), negrito);
    cab.text(179.4, 26.2, u"Vr.Total"_s, negrito, report::Align::Right, largura - 179.4);
    cab.line(0, 30.7, largura, 30.7);
    cab.height(31.8);

    report::Band &det = rep.detail();
    det.height(3.4);
    const struct {
        double x, largura;
        const char16_t *campo;
    } campos[] = {{1.6, 13.5, u"NF"},         {15.6, 13.5, u"COD_PED"},
                  {29.9, 9.3, u"MOVTO"},      {40.5, 37.3, u"CLIENTE"},
                  {78.6, 24.9, u"VENDEDOR"},  {104.2, 26.7, u"COD_PAGTO_DESC"},
                  {131.8, 27.0, u"CIDADE"},   {159.8, 19.0, u"VECTO"}};
    for (const auto &c : campos)
        det.field(c.x, 0, c.largura, QString::fromUtf16(c.campo), QString(), report::Align::Left,
                  normal);
    det.field(179.4, 0, largura - 179.4, u"VR_TOTAL"_s, QString(), report::Align::Right, normal);
    report::ReportRun run(rep);
    double total = 0;
    for (qsizetype i = 0; i < l.size(); ++i) {
        report::Row row;
        for (const auto &c : campos) {
            const QString campo = QString::fromUtf16(c.campo);
            if (campo != u"VECTO"_s)
                row.insert(campo, l.value(i, campo).toString().trimmed());
        }
        const bool financeiro = l.value(i, u"HAB_FINANCEIRO"_s).toString().trimmed() == u"S"_s;
        row.insert(u"VECTO"_s, financeiro ? dataTexto(l.value(i, u"DT_VECTO"_s)) : QString());
        const double v = l.value(i, u"VR_TOTAL"_s).toDouble();
        row.insert(u"VR_TOTAL"_s, formatFloat(u"#,0.00;(#,0.00)"_s, v));
        total += v;
        run.addRow(row);
    }
    report::Band &resumo = rep.summary();
    resumo.line(0, 1.9, largura, 1.9);
    resumo.text(137.0, 3.2, u"Total :"_s, negrito, report::Align::Right, 40);
    resumo.text(177.5, 3.2, formatFloat(u"#,0.00;(#,0.00)"_s, total), negrito,
                report::Align::Right, largura - 177.5);
    double y = subRelatorio(resumo, largura, 12.7, u"Resumo por Condição de Pagamento"_s,
                            u"Condição"_s, mapa.condicoes, u"CONDICAO"_s, u"QTD"_s,
                            u"VR_TOTAL"_s);
    if (!mapa.formas.isEmpty())
        y = subRelatorio(resumo, largura, y, u"Total Recebido por Forma de Recebimento"_s,
                         u"Forma de Pagamento"_s, mapa.formas, u"DESCRICAO"_s,
                         u"QTD_TITULO"_s, u"TOTAL"_s);
    if (!mapa.ocorrencias.isEmpty())
        y = subRelatorio(resumo, largura, y, u"Total Recebido por Ocorrência"_s,
                         u"Ocorrência"_s, mapa.ocorrencias, u"DESCRICAO"_s, u"QTD_TITULO"_s,
                         u"TOTAL"_s);
    resumo.height(y);
    return run.finish();
}

} // namespace tarvo::logistics
