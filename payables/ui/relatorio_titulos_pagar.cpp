#include "payables/ui/relatorio_titulos_pagar.h"

#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

namespace tarvo::payables {

using namespace Qt::StringLiterals;
using report::Align;
using report::Band;
using report::BandReport;
using report::TextSource;

namespace {

const QString kValor = u"#,0.00;-#,0.00"_s;
const QString kData = u"dd/MM/yy"_s;

report::Row linhaDe(const db::RowSet &linhas, qsizetype i)
{
    report::Row r;
    for (qsizetype c = 0; c < linhas.columns.size(); ++c) {
        const QString &coluna = linhas.columns[c];
        const QVariant &v = linhas.rows[i][c];
        // SQLite hands dates back as text; the masks print dates.
        r.insert(coluna, coluna.startsWith(u"DT_"_s) && !v.isNull() ? QVariant(db::toDate(v)) : v);
    }
    return r;
}

// The filter lines under the titles; returns the height they take.
double linhasFiltro(Band &b, double y, double largura, const ImpressaoTitulosPagar &p,
                    const QString &data)
{
    const report::Font f = report::reportFont(8);
    b.text(0, y, u"Filial: "_s + p.filtros.filial, f)
        .text(largura / 2, y, data, f)
        .text(0, y + 4, u"Origem: "_s + p.filtros.origem, f)
        .text(largura / 2, y + 4, u"Tipo do Documento: "_s + p.filtros.tipoDocumento, f);
    double h = 8;
    if (!p.filtros.centroCusto.isEmpty()) {
        b.text(0, y + h, p.filtros.centroCusto, f);
        h += 4;
    }
    if (!p.filtros.contaResultado.isEmpty()) {
        b.text(0, y + h, u"Conta de Resultado: "_s + p.filtros.contaResultado, f);
        h += 4;
    }
    return h;
}

struct Coluna {
    double x;
    double largura;
    QString titulo;
    QString campo;
    QString mascara;
    Align alinha = Align::Left;
};

void colunas(Band &cab, double y, const std::vector<Coluna> &cols, double largura)
{
    const report::Font f = report::reportFont(8, true);
    for (const Coluna &c : cols)
        cab.text(c.x, y, c.titulo, f, c.alinha, c.largura);
    cab.line(0, y + 4.5, largura, y + 4.5);
}

// The detail line and its observation line, tall or short by the chosen observation.
void detalhe(BandReport &r, const std::vector<Coluna> &cols, bool daParcela, double alto,
             double baixo)
{
    Band &d = r.detail();
    const report::Font f = report::reportFont(8);
    d.height(alto);
    for (const Coluna &c : cols)
        d.field(c.x, 0.5, c.largura, c.campo, c.mascara, c.alinha, f);
    d.text(20, 4, u"Obs.:"_s, f).named(u"lblObs"_s);
    d.field(32, 4, 150, u"TIT_OBS"_s, QString(), Align::Left, f).named(u"TIT_OBS"_s);
    d.field(32, 4, 150, u"PAR_OBS"_s, QString(), Align::Left, f).named(u"PAR_OBS"_s);
    d.beforePrint([daParcela, alto, baixo](Band &b, const report::Row &row) {
        const bool tem =
            !ObservacaoDaLinha(row.value(u"TIT_OBS"_s), row.value(u"PAR_OBS"_s), daParcela)
                 .isEmpty();
        b.height(tem ? alto : baixo);
        b.show(u"lblObs"_s, tem);
        b.show(u"TIT_OBS"_s, tem && !daParcela);
        b.show(u"PAR_OBS"_s, tem && daParcela);
    });
}

// The sum lands under the value column (x, width).
void rodape(Band &b, double largura, const QString &registros, const QString &total,
            double valorX, double valorLargura)
{
    const report::Font f = report::reportFont(8, true);
    b.height(6)
        .line(0, 0.5, largura, 0.5)
        .text(0, 1.5, registros, f)
        .aggregate(35, 1.5, 15, TextSource::Count, u"TITULO"_s, u"0"_s, f)
        .text(valorX - 26, 1.5, total, f)
        .sum(valorX, 1.5, valorLargura, u"VR_PARCELA"_s, kValor, f);
}

report::Document roda(const BandReport &r, const db::RowSet &linhas)
{
    report::ReportRun run(r);
    for (qsizetype i = 0; i < linhas.size(); ++i)
        run.addRow(linhaDe(linhas, i));
    return run.finish();
}

} // namespace

report::Document ImprimeTitulosAbertosPagar(const db::RowSet &linhas,
                                            const ImpressaoTitulosPagar &p, LeiauteAbertos leiaute,
                                            const QDate &de, const QDate &ate, int tipoData)
{
    BandReport r(report::PageSetup::a4());
    const double w = r.setup().contentWidthMm();
    Band &cab = r.pageHeader();
    double y = report::putStandardHeader(
        cab, w, {p.empresa, u"Contas a Pagar - Títulos em Aberto"_s, QString(), p.emissao});
    const QString periodo = u"Período: "_s + de.toString(u"dd/MM/yyyy"_s) + u" Até "_s +
                            ate.toString(u"dd/MM/yyyy"_s) +
                            (tipoData == 1 ? u" por Vencimento"_s : u" por Emissão"_s);
    y += linhasFiltro(cab, y, w, p, periodo);
    const std::vector<Coluna> cols{
        {0, 16, u"Título"_s, u"TITULO"_s, QString(), Align::Right},
        {18, 8, QString(), u"TIPO_TITULO"_s, QString()},
        {28, 20, u"Dt.Emissão"_s, u"DT_EMISSAO"_s, kData},
        {50, 20, u"Dt.Vencto"_s, u"DT_VENCTO"_s, kData},
        {72, 28, u"Valor"_s, u"VR_PARCELA"_s, kValor, Align::Right},
        {104, 22, u"Dias em Atraso"_s, u"DIAS_ATRASO"_s, u"0"_s, Align::Right},
        {130, 14, u"OP."_s, u"OPERACAO"_s, QString()},
        {146, 44, u"Documento"_s, u"DOC"_s, QString()}};
    colunas(cab, y + 1, cols, w);
    cab.height(y + 6);
    detalhe(r, cols, p.observacaoDaParcela, kAbertoAltoMm, kAbertoBaixoMm);
    const report::Font fg = report::reportFont(9, true);
    switch (leiaute) {
    case LeiauteAbertos::Fornecedor:
        r.setGroup(u"FANTASIA"_s);
        r.groupHeader().height(6).text(0, 1, u"Fornecedor:"_s, fg).field(25, 1, 110, u"FANTASIA"_s, {}, Align::Left, fg).field(140, 1, 20, u"COD_FORN"_s, {}, Align::Left, fg);
        break;
    case LeiauteAbertos::Despesa:
        r.setGroup(u"DESCRICAO"_s);
        r.groupHeader().height(6).text(0, 1, u"Despesa:"_s, fg).field(25, 1, 110, u"DESCRICAO"_s, {}, Align::Left, fg).field(140, 1, 20, u"COD_CONTA"_s, {}, Align::Left, fg);
        break;
    case LeiauteAbertos::Geral:
        r.setGroup(u"QUEBRA"_s).keepTogether = true;
        r.groupHeader().height(6).field(0, 1, 160, u"QUEBRA"_s, {}, Align::Left, fg);
        break;
    }
    rodape(r.groupFooter(), w, u"Registros:"_s, u"Total:"_s, 72, 28);
    rodape(r.summary(), w, u"Total de Registros:"_s, u"Valor Total:"_s, 72, 28);
    return roda(r, linhas);
}

report::Document ImprimeTitulosAtrasoPagar(const db::RowSet &linhas,
                                           const ImpressaoTitulosPagar &p, int origem,
                                           const QDate &base)
{
    BandReport r(report::PageSetup::a4());
    const double w = r.setup().contentWidthMm();
    Band &cab = r.pageHeader();
    double y = report::putStandardHeader(cab, w,
                                         {p.empresa, u"Títulos em Atraso"_s, QString(), p.emissao});
    y += linhasFiltro(cab, y, w, p, u"Data Base : "_s + base.toString(u"dd/MM/yyyy"_s));
    const QString nome = origem == 1   ? u"Fornecedor"_s
                         : origem == 2 ? u"Despesa"_s
                                       : u"Fornecedor / Despesa"_s;
    const std::vector<Coluna> cols{
        {0, 16, u"Titulo"_s, u"TITULO"_s, QString(), Align::Right},
        {18, 8, QString(), u"TIPO_TITULO"_s, QString()},
        {28, 18, u"Emissão"_s, u"DT_EMISSAO"_s, kData},
        {48, 62, nome, u"DESCRICAO"_s, QString()},
        {112, 18, u"Vencimento"_s, u"DT_VENCTO"_s, kData},
        {131, 26, u"Valor"_s, u"VR_PARCELA"_s, kValor, Align::Right},
        {159, 10, u"OP."_s, u"OPERACAO"_s, QString()},
        {170, 20, u"Documento"_s, u"DOC"_s, QString()}};
    colunas(cab, y + 1, cols, w);
    cab.height(y + 6);
    detalhe(r, cols, p.observacaoDaParcela, kAtrasoAltoMm, kAtrasoBaixoMm);
    rodape(r.summary(), w, u"Total de Registros:"_s, u"Valor Total:"_s, 131, 26);
    return roda(r, linhas);
}

} // namespace tarvo::payables
