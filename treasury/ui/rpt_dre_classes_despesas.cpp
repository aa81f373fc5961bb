/*
 * Builds the income statement by product class, followed by the expenses and the net profit, and
 * runs the window that asks for it. The window checks the dates, fills one DadosDreClasses through
 * three reads in a job, adds the average-cost status of two months and sends the result to the
 * preview. The report side works from that structure alone, without database or widgets: the bands
 * and totals are laid out first, then the class rows and the expense rows are fed in. Column names
 * tie the two sides together, so a column renamed in a query must be renamed in the layout.
 */
#include "treasury/ui/rpt_dre_classes_despesas.h"

#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/core/locale_brasil.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/band_report.h"
#include "framework/report/ui/report_preview.h"
#include "treasury/demonstracao_resultados.h"
#include "treasury/dre_classes.h"
#include "treasury/ui/registros_caixa_ui.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <functional>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

report::Font fonte(double pontos, bool negrito = false)
{
    report::Font f;
    f.pointSize = pontos;
    f.bold = negrito;
    return f;
}

QString dinheiro(double v)
{
    return localeBrasil().toString(v, 'f', 2);
}

// Beginnings of the result's column names, completed with a measure: "ENTRADAS" and "_PESO" give
// ENTRADAS_PESO. kTitulos holds the captions in the same order, and both are read with the same
// index.
const char16_t *const kGrupos[] = {u"ESTOQUE_INICIAL", u"ENTRADAS", u"SAIDAS", u"ESTOQUE_FINAL"};
const char16_t *const kTitulos[] = {u"Estoque Inicial", u"Entradas", u"Saídas", u"Estoque Final"};
// Widths in mm: 45 for the class and four groups of 58 make 277, the length of the horizontal
// rules. Each group is split into three equal columns of about 19.33.
constexpr double kClasse = 45, kGrupo = 58, kColuna = kGrupo / 3;

// Top part shared by the two page headers. It ends with the rule at 29 mm but reserves 44 mm, and
// the caller places its own column captions in the space between.
void cabecalho(report::Band &h, const DadosDreClasses &d)
{
    h.height(44);
    h.text(0, 0, u":: ERP - Tarvo ::"_s, fonte(8, true));
    h.pageNumber(215, 0, 60, u"Página       : %1"_s, report::Align::Left, fonte(8));
    h.text(215, 4, u"Emissão      : "_s + QDate::currentDate().toString(u"dd/MM/yyyy"_s), fonte(8));
    h.text(0, 8, u":: DRE Classe de Produtos e Despesas ::"_s, fonte(12, true));
    h.text(0, 15, u"Filial: "_s + d.filial, fonte(8));
    h.text(0, 19, u"Período      : "_s + d.inicio.toString(u"dd/MM/yyyy"_s) + u" à "_s +
                      d.fim.toString(u"dd/MM/yyyy"_s),
           fonte(8));
    h.text(0, 23, u"Tipo da Data : "_s + d.tipoData, fonte(8));
    h.text(120, 19, u"Custo Médio - Período Anterior : "_s + d.custoAnterior, fonte(7));
    h.text(120, 23, u"Custo Médio - Período Atual    : "_s + d.custoAtual, fonte(7));
    h.line(0, 29, 277, 29);
}

report::BandReport desenho(const DadosDreClasses &d)
{
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    report::Band &h = r.pageHeader();
    cabecalho(h, d);
    h.text(0, 35, u"Classes"_s, fonte(7, true));
    report::Band &det = r.detail();
    det.height(4).shade(0, 0, 277, 4, true);
    det.field(0, 0.3, kClasse, u"CLASSE"_s, {}, report::Align::Left, fonte(6.5));
    const char16_t *const medidas[] = {u"_UNIDADE", u"_PESO", u"_VALOR"};
    const char16_t *const titulos[] = {u"Qtd", u"Peso", u"R$"};
    for (int g = 0; g < 4; ++g) {
        // Captions and fields use the same x, which keeps them aligned. For g = 1 and m = 2 the
        // group starts at 45 + 58 = 103, the column at about 141.67, and the field is
        // ENTRADAS_VALOR.
        const double x = kClasse + g * kGrupo;
        h.text(x, 31, QString::fromUtf16(kTitulos[g]), fonte(7, true), report::Align::Center, kGrupo);
        for (int m = 0; m < 3; ++m) {
            const QString campo = QString::fromUtf16(kGrupos[g]) + QString::fromUtf16(medidas[m]);
            // Money is printed in whole reais to fit the narrow column, quantity and weight with
            // three decimals.
            const QString mascara = m == 2 ? u"#,0;-#,0"_s : u"#,0.000;-#,0.000"_s;
            h.text(x + m * kColuna, 35, QString::fromUtf16(titulos[m]), fonte(6.5, true),
                   report::Align::Right, kColuna);
            det.field(x + m * kColuna, 0.3, kColuna, campo, mascara, report::Align::Right,
                      fonte(6.5));
        }
    }
    h.line(0, 40, 277, 40);
    // A second header with the same top but the captions of the expense list. Its positions 0, 20,
    // 120 and 170 repeat those of the list's fields in resumo(), so both must be moved together.
    report::Band &d2 = r.pageHeaderAfterRows();
    cabecalho(d2, d);
    d2.text(0, 31, u"DESPESAS"_s, fonte(8, true));
    d2.text(0, 35, u"Código"_s, fonte(7, true));
    d2.text(20, 35, u"Descrição"_s, fonte(7, true));
    d2.text(120, 35, u"Valor Pago R$"_s, fonte(7, true), report::Align::Right, 40);
    d2.text(170, 35, u"Representatividade %"_s, fonte(7, true), report::Align::Right, 40);
    d2.line(0, 40, 277, 40);
    return r;
}

// The totals, the gross profit, discounts and interest, then (after the list) the net profit.
void resumo(report::BandReport &r, const DadosDreClasses &d)
{
    // Adds the unrounded values of a column and rounds once at the end, so row roundings do not
    // pile up. A null counts as 0, and so does the sum of an empty result.
    const auto soma = [&](const QString &campo) {
        double t = 0;
        for (int i = 0; i < d.classes.rows.size(); ++i)
            t += d.classes.value(i, campo).toDouble();
        return ArredondaValor(t, 2);
    };
    report::Band &s = r.summary();
    s.line(0, 0.5, 277, 0.5).text(0, 1, u"Total Geral :"_s, fonte(7, true));
    // The totals repeat the positions and masks of the detail columns, so each one stands under
    // its own column.
    for (int g = 0; g < 4; ++g)
        for (const auto &[m, medida] : {std::pair{0, u"_UNIDADE"}, {1, u"_PESO"}, {2, u"_VALOR"}})
            s.sum(kClasse + g * kGrupo + m * kColuna, 1, kColuna,
                  QString::fromUtf16(kGrupos[g]) + QString::fromUtf16(medida),
                  m == 2 ? u"#,0;-#,0"_s : u"#,0.000;-#,0.000"_s, fonte(7, true),
                  report::TextSource::ReportSum);
    // Gross profit is the final stock less the stock that would be expected: initial plus entries
    // minus exits. With 1000 initial, 500 in, 700 out and 900 final, 900 - (1000 + 500 - 700)
    // gives 100. It uses the sums with cents, so it may differ slightly from a check made with the
    // whole-real totals printed above it.
    const double bruto = ArredondaValor(
        soma(u"ESTOQUE_FINAL_VALOR"_s) - (soma(u"ESTOQUE_INICIAL_VALOR"_s) +
                                          soma(u"ENTRADAS_VALOR"_s) - soma(u"SAIDAS_VALOR"_s)),
        2);
    double y = 7;
    // Prints one caption with its amount and moves y down. Five calls take y from 7 to 29.5, and
    // the band's height is then set to 31.5, so it must be set after the last call.
    const auto linha = [&](const QString &texto, double v) {
        s.text(0, y, texto, fonte(7.5, true));
        s.text(120, y, dinheiro(v), fonte(7.5, true), report::Align::Right, 40);
        y += 4.5;
    };
    linha(u"Lucro Bruto :"_s, bruto);
    const db::RowSet &j = d.jurosDescontos;
    // The signs in these captions are text only. The four amounts are printed as they come and are
    // not added up here; their effect on the net profit comes from the SALDO column of the same
    // row.
    linha(u"descontos concedidos à clientes......................... ( - )"_s,
          j.value(0, u"DESCONTO_CLIENTE"_s).toDouble());
    linha(u"juros cobrados de clientes...............................( + )"_s,
          j.value(0, u"JUROS_CLIENTE"_s).toDouble());
    linha(u"descontos obtidos de fornecedores........................( + )"_s,
          j.value(0, u"DESCONTO_FORNECEDOR"_s).toDouble());
    linha(u"juros pagos à fornecedores...............................( - )"_s,
          j.value(0, u"JUROS_FORNECEDOR"_s).toDouble());
    s.height(y + 2);
    report::SummaryList &l = r.addSummaryList();
    // The net profit stands in this list's footer, so the list has to print even for a period
    // without expenses.
    l.printWhenEmpty = true;
    l.header.height(6).text(0, 1, u"DESPESAS"_s, fonte(8, true));
    l.detail.height(4);
    l.detail.field(0, 0, 18, u"COD_CONTA"_s, {}, report::Align::Left, fonte(7));
    l.detail.field(20, 0, 95, u"DESCRICAO"_s, {}, report::Align::Left, fonte(7));
    l.detail.field(120, 0, 40, u"VR_PAGO"_s, u"#,0.00;-#,0.00"_s, report::Align::Right, fonte(7));
    l.detail.field(170, 0, 40, u"REPRESENTATIVIDADE"_s, u"#,0.00;-#,0.00"_s,
                   report::Align::Right, fonte(7));
    l.detail.text(211, 0, u"%"_s, fonte(7));
    // TOTAL_PAGO is taken from the first expense row as a total already worked out by the query.
    // The check for an empty result gives 0 when there is no row to read it from.
    const double totalPago = d.despesas.rows.isEmpty()
                                 ? 0
                                 : d.despesas.value(0, u"TOTAL_PAGO"_s).toDouble();
    // Subtracting the negated total amounts to adding it, so expenses lower the profit when
    // TOTAL_PAGO is negative. With a gross profit of 100, a total of -30 and a SALDO of 5, the
    // result is 100 - 30 + 5 = 75.
    const double liquido = ArredondaValor(
        bruto - (totalPago * -1) + j.value(0, u"SALDO"_s).toDouble(), 2);
    l.footer.height(12).line(120, 0.5, 210, 0.5);
    l.footer.text(80, 1, u"Total :"_s, fonte(7.5, true));
    l.footer.text(120, 1, dinheiro(totalPago), fonte(7.5, true), report::Align::Right, 40);
    l.footer.text(0, 6, u"Lucro Líquido no Período :"_s, fonte(8, true));
    l.footer.text(120, 6, dinheiro(liquido), fonte(8, true), report::Align::Right, 40);
}

} // namespace

// Completes the layout, including the summary, before the run starts. resumo() reads the totals
// straight from d, so it does not depend on the rows having been added.
report::Document RelatorioDreClasses(const DadosDreClasses &d)
{
    report::BandReport r = desenho(d);
    resumo(r, d);
    report::ReportRun run(r);
    for (int i = 0; i < d.classes.rows.size(); ++i) {
        report::Row row;
        // Every column is copied under its own name, which is how the bands find their values.
        // Names and cells are matched by position, so each row needs as many cells as there are
        // columns.
        for (int c = 0; c < d.classes.columns.size(); ++c)
            row.insert(d.classes.columns[c], d.classes.rows[i][c]);
        run.addRow(row);
    }
    for (int i = 0; i < d.despesas.rows.size(); ++i) {
        report::Row row;
        for (int c = 0; c < d.despesas.columns.size(); ++c)
            row.insert(d.despesas.columns[c], d.despesas.rows[i][c]);
        // The 0 selects the first summary list, the one resumo() adds. Another list added before
        // it would shift this index.
        run.addListRow(0, row);
    }
    return run.finish();
}

TrptrelDREClassesDespesas::TrptrelDREClassesDespesas(QWidget *parent)
    : TrptrelDREClassesDespesas(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TrptrelDREClassesDespesas::TrptrelDREClassesDespesas(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(u"rptrelDREClassesDespesas"_s);
    // Closing the window deletes it, so it must be created with new and not used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    cbbFilial = new QComboBox(this);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(320);
    wwdtpIni = new QDateEdit(QDate::currentDate(), this);
    wwdtpFim = new QDateEdit(QDate::currentDate(), this);
    wwdtpIni->setObjectName(u"wwdtpIni"_s);
    wwdtpFim->setObjectName(u"wwdtpFim"_s);
    auto *periodo = new QHBoxLayout;
    for (QDateEdit *e : {wwdtpIni, wwdtpFim}) {
        e->setDisplayFormat(u"dd/MM/yyyy"_s);
        e->setCalendarPopup(true);
        periodo->addWidget(e);
    }
    periodo->addStretch();
    form->addRow(u"Filial"_s, cbbFilial);
    form->addRow(u"Período"_s, periodo);
    layout->addLayout(form);
    auto *caixa = new QGroupBox(u"Tipo da Data"_s, this);
    auto *opcoes = new QVBoxLayout(caixa);
    wwrdgTipoData = new QButtonGroup(caixa);
    // The ids go to the product query as PTIPO_DATA_SAIDA, so each must stay with its caption
    // whatever the order on screen. The second option is the one ticked at the start.
    for (const auto &[id, texto] : {std::pair{0, u"Data do Pedido"}, {1, u"Data de Entrega"}}) {
        auto *r = new QRadioButton(QString::fromUtf16(texto), caixa);
        opcoes->addWidget(r);
        wwrdgTipoData->addButton(r, id);
    }
    wwrdgTipoData->button(1)->setChecked(true);
    layout->addWidget(caixa);
    layout->addStretch();
    auto *botoes = new QHBoxLayout;
    btnImprimir = new QPushButton(u"Imprimir"_s, this);
    btnImprimir->setObjectName(u"btnImprimir"_s);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    stbStatus = new QStatusBar(this);
    layout->addWidget(stbStatus);
    connect(btnImprimir, &QPushButton::clicked, this, [this] { actImprimirExecute(); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    resize(560, 300);
}

QString TrptrelDREClassesDespesas::Caption()
{
    return u":: DRE por Classe de Produtos e Despesas ::"_s;
}

void TrptrelDREClassesDespesas::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The branches are loaded on the first show only, so showing the window again keeps the chosen
    // one. No signal blocking is needed, since nothing here listens to the branch box.
    if (mostrado_)
        return;
    mostrado_ = true;
    PreencheFiliaisCaixa(db_, cbbFilial);
    cbbFilial->setCurrentIndex(0);
}

// Returns true once the report has gone to the preview; wrong dates, a failed read or a cancel
// give false. The waiting text is cleared on each way out after it was set.
bool TrptrelDREClassesDespesas::actImprimirExecute()
{
    // Equal dates pass, giving a period of one day.
    if (wwdtpIni->date() > wwdtpFim->date()) {
        MensagemSistema(u"Data inicial não pode ser maior que a data final!"_s, u"I"_s);
        wwdtpIni->setFocus();
        return false;
    }
    stbStatus->showMessage(u"AGUARDE, ESTA PESQUISA PODE DEMORAR ALGUNS MINUTOS..."_s);
    const int emp = db::currentCompany();
    const int fil = cbbFilial->currentData().toInt();
    DadosDreClasses d;
    // The dates must be set before the job runs: the steps below hold d by reference and read its
    // period when they are executed.
    d.inicio = wwdtpIni->date();
    d.fim = wwdtpFim->date();
    d.filial = cbbFilial->currentText();
    d.tipoData = wwrdgTipoData->checkedButton()->text();
    // Each step pairs a read with the heading shown if it fails. The array order is the order of
    // execution, and each result goes into its own member of d.
    const struct {
        const char16_t *erro;
        std::function<void()> passo;
    } passos[] = {
        {u"ERRO ao realizar pesquisa DRE - Classe de Produtos!",
         [&] {
             d.classes = PRC_ERP_CONS_DRE_PRODUTOS(db_, {.PCOD_EMP = emp,
                                                         .PCOD_DIV = fil,
                                                         .PDATA_INI = d.inicio,
                                                         .PDATA_FIM = d.fim,
                                                         .PTIPO = 0,
                                                         .PTIPO_DATA_SAIDA =
                                                             wwrdgTipoData->checkedId()});
         }},
        {u"ERRO ao realizar pesquisa DRE - Juros e Descontos!",
         [&] { d.jurosDescontos = PRC_ERP_CONS_DRE_JUROS_DESCONTOS(db_, emp, fil, d.inicio, d.fim); }},
        {u"ERRO ao realizar pesquisa DRE - Despesas!",
         [&] { d.despesas = PRC_ERP_CONS_DRE_DESPESAS(db_, emp, fil, d.inicio, d.fim); }}};
    // The three reads as a job (progress, cancel); a failing one names its step after it.
    QString falha;
    const jobs::JobOutcome fim = jobs::runJob(
        {.titulo = Caption(),
         .trabalho =
             [&](db::Database &, jobs::JobControl &c) {
                 // The maximum is the number of steps in passos, so a step added there needs a
                 // higher figure here.
                 c.setMaximum(3);
                 for (const auto &p : passos) {
                     // The cancel check stands outside the try, so a cancel is not recorded in
                     // falha as the failure of a step.
                     c.checkCancel();
                     try {
                         p.passo();
                     } catch (const Error &e) {
                         // The error is kept and the work function returns normally, so the job's
                         // outcome alone does not reveal it. This is why falha is tested together
                         // with falhou() below, and why its text, which names the step, is
                         // preferred over the job's own message.
                         falha = QString::fromUtf16(p.erro) + u"\rMsg.Original: "_s + e.message();
                         return;
                     }
                     c.advance();
                 }
             },
         .banco = &db_});
    if (!falha.isEmpty() || fim.falhou()) {
        stbStatus->clearMessage();
        MensagemSistema(falha.isEmpty() ? fim.mensagem : falha, u"E"_s);
        return false;
    }
    // Without this exit a cancelled job would go on to print a report with some of its parts
    // empty. No message is shown, as the user asked for the stop.
    if (fim.cancelado()) {
        stbStatus->clearMessage();
        return false;
    }
    // The previous period is the month of the day before the start.
    const QDate anterior = d.inicio.addDays(-1);
    // Going back one day also crosses the year: a start on 01/01/2024 gives 31/12/2023, so
    // December 2023 is looked up. The current cost uses the month of the end date, even when the
    // period covers several months.
    d.custoAnterior = StatusCustoMedio(db_, emp, fil, anterior.month(), anterior.year());
    d.custoAtual = StatusCustoMedio(db_, emp, fil, d.fim.month(), d.fim.year());
    stbStatus->clearMessage();
    report::ShowPreview(RelatorioDreClasses(d), Caption(), this);
    return true;
}

} // namespace tarvo::treasury
