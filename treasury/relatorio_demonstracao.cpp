/*
 * Computes a month-by-month statement of expense lines with a sales and profit footer, and lays it
 * out as a landscape A4 report. CalculaDemonstracao does the database work and fills a
 * Demonstracao; RelatorioDemonstracao then prints it without touching the database. The two share
 * the month count: entries below d.meses are filled, later ones stay empty, and the layout must
 * not read the footer beyond that count. The twelve-month limit checked at the start is what keeps
 * the monthly slots and the page's twelve columns sufficient.
 */
#include "treasury/relatorio_demonstracao.h"

#include "framework/app/job_runner.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/locale_brasil.h"
#include "framework/core/rounding.h"
#include "framework/report/band_report.h"

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

// The length is judged on whole months, since the calculation widens both dates to them. From
// 15/01/2024 to 10/12/2024 becomes 01/01 to 31/12/2024; twelve months after the start is
// 01/01/2025, not before the end, so it passes. An end in January 2025 becomes 31/01/2025 and is
// refused.
QString RecusaPeriodoDemonstracao(const QDate &de, const QDate &ate)
{
    const QDate inicio(de.year(), de.month(), 1);
    const QDate fim(ate.year(), ate.month(), ate.daysInMonth());
    if (de > ate)
        return u"A data inicial não pode ser maior que a final!"_s;
    if (inicio.addMonths(12) < fim)
        return u"Período não pode ultrapassar 12 meses"_s;
    return {};
}

// Throws Error for a refused period or when there are no lines. It makes one query per line and
// month, plus one footer query per month and one for the period: 40 lines over 12 months take 480
// + 13 calls. controle may be null, which means no progress and no cancelling.
Demonstracao CalculaDemonstracao(db::Database &db, const FiltroDemonstracao &f,
                                 jobs::JobControl *controle)
{
    if (const QString r = RecusaPeriodoDemonstracao(f.de, f.ate); !r.isEmpty())
        throw Error(r);
    Demonstracao d;
    // Starting on day 1 keeps the later addMonths steps exact; a start on the 31st would be
    // clamped in shorter months.
    d.inicio = QDate(f.de.year(), f.de.month(), 1);
    d.fim = QDate(f.ate.year(), f.ate.month(), f.ate.daysInMonth());
    // Both end months count: November 2023 to February 2024 gives 12 + 2 - 11 + 1 = 4.
    d.meses = (d.fim.year() - d.inicio.year()) * 12 + d.fim.month() - d.inicio.month() + 1;
    const QList<LinhaDemonstracao> linhas =
        LinhasDemonstracao(db, f.codEmp, f.visualizacao, f.apenasComGrupo);
    if (linhas.isEmpty())
        throw Error(u"Não exitem contas cadastradas para esta Empresa"_s);
    // One step for each line and a last one for all the footers together.
    if (controle)
        controle->setMaximum(int(linhas.size()) + 1);
    for (const LinhaDemonstracao &l : linhas) {
        // Cancelling is looked at once per line, so a request waits until the months of the
        // current line are done.
        if (controle)
            controle->checkCancel();
        // The month slots start empty rather than zero, which keeps a month outside the period
        // apart from a month with no expense.
        LinhaValoresDemonstracao v{l, {}, 0};
        for (int k = 0; k < d.meses; ++k) {
            const QDate mes = d.inicio.addMonths(k);
            v.meses[k] = SP_ERP_CONSTOTALDESPESA(
                             db, {.DATAINI = mes,
                                  .DATAFIN = QDate(mes.year(), mes.month(), mes.daysInMonth()),
                                  .COD_EMP = f.codEmp,
                                  .COD_FIL = f.codFil,
                                  .COD_DESP = l.codDesp,
                                  .CONTASDESPCOMGRUPOSVINC = f.apenasComGrupo ? 1 : 0,
                                  .COD_CONTA_RESULT = l.codConta,
                                  .PVISUALIZ = f.visualizacao,
                                  .PTIPO_DATA = f.tipoData,
                                  .PCOD_CUSTO = f.centros})
                             .VR_PARCELA;
            v.total += *v.meses[k];
        }
        // Rounded once, after the sum, so that binary residue from adding up to twelve doubles
        // does not stay in the total.
        v.total = ArredondaValor(v.total, 2);
        d.linhas.append(v);
        if (controle)
            controle->advance();
    }
    // Shared by the monthly and whole-period calls, so both use identical filters and differ only
    // in their dates.
    const auto rodape = [&](const QDate &ini, const QDate &fim) {
        return SP_ERP_ConsRodapeRelDemoResult(db, {.pDataIni = ini,
                                                   .pDataFin = fim,
                                                   .pEmpresa = f.codEmp,
                                                   .pFilial = f.codFil,
                                                   .pContasDespComGruposVinc =
                                                       f.apenasComGrupo ? 1 : 0,
                                                   .pCustoMedio = f.custoMedio ? 1 : 0,
                                                   .pTipoCalcVenda = 0,
                                                   .PTIPO_EXIBICAO = f.visualizacao,
                                                   .PTIPO_DATA = f.tipoData,
                                                   .PCOD_SUPERVISOR = f.supervisores,
                                                   .PCOD_CUSTO = f.centros,
                                                   .PHAB_VIS_SUP = f.habVisSup,
                                                   .PCOD_USER = f.codUser});
    };
    for (int k = 0; k < d.meses; ++k) {
        const QDate mes = d.inicio.addMonths(k);
        d.rodape[k] = rodape(mes, QDate(mes.year(), mes.month(), mes.daysInMonth()));
    }
    // The period's footer is one call over the whole period, not the months' sum.
    d.total = rodape(d.inicio, d.fim);
    if (controle)
        controle->advance();
    return d;
}

namespace {

// Positions and sizes on the page. The columns must fit its width: 31 for the description, 12 * 18
// for the months and 21 for the total make 268, against the 297 mm of landscape A4.
constexpr double kDescricao = 31, kMes = 18, kTotal = 21, kAltura = 3.6;
const QString kMascara = u"#,##0.00"_s;

// Left edge of month column k, counted from 0: xMes(0) is 31 and xMes(1) is 49. xMes(12) is 247,
// just past the last month, and serves as the left edge of the total column.
double xMes(int k)
{
    return kDescricao + k * kMes;
}

report::Font fonte(double pontos, bool negrito = false)
{
    report::Font f;
    f.pointSize = pontos;
    f.bold = negrito;
    return f;
}

// For values printed as plain text in the summary, which do not go through kMascara; two decimals
// keep them in line with the masked columns.
QString valor(double v)
{
    return localeBrasil().toString(v, 'f', 2);
}

// The period printed is the one widened to whole months, not the dates the user typed, because
// that is what the figures cover.
void cabecalho(report::BandReport &r, const Demonstracao &d, const CabecalhoDemonstracao &c)
{
    report::Band &h = r.pageHeader();
    h.height(30);
    h.text(0, 0, u":: ERP TARVO ::"_s, fonte(7));
    h.text(0, 4, u"RELATÓRIO DE RESULTADOS - CONSOLIDADO"_s, fonte(11, true));
    h.text(0, 10, c.empresa, fonte(8, true));
    const double dx = 185;
    h.text(dx, 0, u"Período : "_s + d.inicio.toString(u"dd/MM/yyyy"_s) + u" à "_s +
                      d.fim.toString(u"dd/MM/yyyy"_s),
           fonte(7));
    h.text(dx, 4, u"Emitido em : "_s + c.emitidoEm.toString(u"dd/MM/yyyy hh:mm:ss"_s), fonte(7));
    h.text(dx, 8, u"Tipo de Data (Despesas) : "_s + c.tipoData, fonte(7));
    h.pageNumber(dx, 12, 92, u"Página %1 de %2"_s, report::Align::Right, fonte(7));
    h.text(0, 15, u"Centro de Custo     :    "_s + c.centros, fonte(7));
    h.text(0, 18.5, u"Supervisor de Vendas: "_s + c.supervisores, fonte(7));
    h.line(0, 22, xMes(12) + kTotal, 22);
    h.text(0, 23, u"DESCRIÇÃO"_s, fonte(6, true));
    // All twelve titles are printed even for a shorter period; a four-month report shows titles
    // over eight blank columns.
    for (int k = 0; k < 12; ++k) {
        h.text(xMes(k), 22.5, MesAnoAbreviado(d.inicio.addMonths(k)), fonte(6, true),
               report::Align::Right, kMes);
        h.text(xMes(k), 25.5, u"VALOR R$"_s, fonte(5), report::Align::Right, kMes);
    }
    h.text(xMes(12), 22.5, u"TOTAL"_s, fonte(6, true), report::Align::Right, kTotal);
    h.text(xMes(12), 25.5, u"VALOR R$"_s, fonte(5), report::Align::Right, kTotal);
    h.line(0, 29, xMes(12) + kTotal, 29);
}

// The twelve month fields and the total of a band, as fields or as sums.
// Months after the period print nothing, not even a zero sum.
void colunas(report::Band &b, int meses, bool somas, const report::Font &f, double y = 0,
             report::TextSource fonteSoma = report::TextSource::Sum)
{
    for (int k = 0; k < meses; ++k) {
        // Field names count from 1 while k counts from 0, and they must match the keys
        // RelatorioDemonstracao puts in each row.
        const QString campo = u"VR_MES%1"_s.arg(k + 1);
        if (somas)
            b.sum(xMes(k), y, kMes, campo, kMascara, f, fonteSoma);
        else
            b.field(xMes(k), y, kMes, campo, kMascara, report::Align::Right, f);
    }
    if (somas)
        b.sum(xMes(12), y, kTotal, u"VR_TOT"_s, kMascara, f, fonteSoma);
    else
        b.field(xMes(12), y, kTotal, u"VR_TOT"_s, kMascara, report::Align::Right, f);
}

// The summary's lines after "TOTAL DESPESAS": one family of the footer a line.
void resumo(report::Band &s, const Demonstracao &d)
{
    using Campo = double SP_ERP_ConsRodapeRelDemoResult_Result::*;
    // Pointers to members let one loop print each footer figure for the months and for the period.
    // A new summary line needs only an entry here, as the height below follows from the number of
    // lines.
    const struct {
        const char16_t *titulo;
        Campo campo;
    } linhas[] = {{u"VENDAS DO MÊS", &SP_ERP_ConsRodapeRelDemoResult_Result::ValorVendas},
                  {u"CUSTO DAS VENDAS", &SP_ERP_ConsRodapeRelDemoResult_Result::CustoVendas},
                  {u"LUCRO BRUTO (LB)", &SP_ERP_ConsRodapeRelDemoResult_Result::LucroBruto},
                  {u"LUCRO LÍQUIDO (LL)", &SP_ERP_ConsRodapeRelDemoResult_Result::LucroLiquido},
                  {u"RENTÁBIL(LB/CUSTO)", &SP_ERP_ConsRodapeRelDemoResult_Result::LucroBruto_Custo},
                  {u"RENTÁBIL(LL/CUSTO)",
                   &SP_ERP_ConsRodapeRelDemoResult_Result::LucroLiquido_Custo}};
    // Starts below the "TOTAL DESPESAS" row, at 3.6 + 1.5 = 5.1. Six lines of 3.6 end at 26.7, so
    // the band becomes 27.7 high.
    double y = kAltura + 1.5;
    for (const auto &l : linhas) {
        s.text(0, y, QString::fromUtf16(l.titulo), fonte(6, true), report::Align::Left, kDescricao);
        // The bound is d.meses and not 12 because the footer of a later month is empty and must
        // not be dereferenced.
        for (int k = 0; k < d.meses; ++k)
            s.text(xMes(k), y, valor((*d.rodape[k]).*l.campo), fonte(6), report::Align::Right,
                   kMes);
        s.text(xMes(12), y, valor(d.total.*l.campo), fonte(6, true), report::Align::Right, kTotal);
        y += kAltura;
    }
    s.height(y + 1);
}

} // namespace

// Every band is laid out before the run is created and fed. Fields and sums name their data by
// key, so a key renamed in the rows must be renamed in the bands too.
report::Document RelatorioDemonstracao(const Demonstracao &d, const CabecalhoDemonstracao &c)
{
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    cabecalho(r, d, c);
    // The break is on the group's code, not its printed name, so two groups with the same name
    // stay apart.
    r.setGroup(u"COD_GRUPO"_s).keepTogether = true;
    r.groupHeader().height(kAltura + 0.5).field(0, 0.5, 120, u"GRUPO"_s, {}, report::Align::Left,
                                                fonte(6.5, true));
    report::Band &detalhe = r.detail();
    detalhe.height(kAltura);
    detalhe.field(2, 0, kDescricao - 2, u"CONTA"_s, {}, report::Align::Left,
                  fonte(c.tamanhoFonte));
    colunas(detalhe, d.meses, false, fonte(6));
    report::Band &rodapeGrupo = r.groupFooter();
    rodapeGrupo.height(kAltura + 1.5).line(0, 0.2, xMes(12) + kTotal, 0.2);
    rodapeGrupo.text(2, 0.5, u"TOTAL"_s, fonte(6, true));
    colunas(rodapeGrupo, d.meses, true, fonte(6, true), 0.5);
    report::Band &s = r.summary();
    s.line(0, 0.5, xMes(12) + kTotal, 0.5);
    s.text(0, 1, u"TOTAL DESPESAS"_s, fonte(6, true), report::Align::Left, kDescricao);
    // Asks for ReportSum, since this band closes the whole report, while the group footer keeps
    // the default Sum.
    colunas(s, d.meses, true, fonte(6, true), 1, report::TextSource::ReportSum);
    resumo(s, d);
    report::ReportRun run(r);
    // Rows go in exactly as d.linhas orders them; nothing is sorted here.
    for (const LinhaValoresDemonstracao &l : d.linhas) {
        report::Row row{{u"COD_GRUPO"_s, l.linha.codGrupo},
                        {u"GRUPO"_s, l.linha.grupo},
                        {u"CONTA"_s, l.linha.conta},
                        {u"VR_TOT"_s, l.total}};
        // Each row carries all twelve month keys. Months outside the period go in as null instead
        // of 0, though no column is placed for them.
        for (int k = 0; k < 12; ++k)
            row.insert(u"VR_MES%1"_s.arg(k + 1), l.meses[k] ? QVariant(*l.meses[k]) : QVariant());
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::treasury
