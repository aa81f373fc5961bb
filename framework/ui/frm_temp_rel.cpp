/*
 * Lays out a column report as paged bands, writes it to PDF, and supplies the base window that
 * asks for a date period before printing. GeraRelatorioPdf gets its document from
 * MontaRelatorioModelo, then writes it and turns the outcome into a page count. The window is
 * independent of both functions: its print action only checks the period and announces the search,
 * and the returned bool tells a descendant whether to go on. The constructor builds the widgets
 * and connects print, help and close to virtual methods, so overrides take effect.
 */
#include "framework/ui/frm_temp_rel.h"

#include "framework/core/errors.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/band_report.h"
#include "framework/report/pdf_output.h"
#include "framework/report/standard_header.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/period_validation.h"
#include "framework/ui/window_frame.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo {

report::Document MontaRelatorioModelo(const TRelatorioModelo &relatorio)
{
    using report::Align;
    // The company data is looked up only when the caller left the name empty; a report that brings
    // its own name skips the lookup.
    QString empresa = relatorio.empresa;
    if (empresa.isEmpty()) {
        db::TRyApplicationContextCompanyData company;
        db::TRyApplicationContext::GetCompanyData(company);
        empresa = company.corporateName;
    }
    const QDateTime emissao =
        relatorio.emissao.isValid() ? relatorio.emissao : QDateTime::currentDateTime();

    report::BandReport r(report::PageSetup::a4().margins(6.35, 6.35, 6.35, 6.35));
    const double width = r.setup().contentWidthMm();
    // At least one column is assumed so that an empty title list does not divide by zero. The
    // columns share the width equally: 197.3 mm over two columns gives 98.65 mm each.
    const auto columns = std::max<qsizetype>(1, relatorio.colunas.size());
    const double columnWidth = width / static_cast<double>(columns);
    const report::Font bold = report::reportFont(9, true);

    report::Band &header = r.pageHeader();
    const double titlesMm = report::putStandardHeader(
        header, width, {empresa, relatorio.titulo, relatorio.titulo2, emissao});
    // The column titles hang from the height the standard header reports, so they move down with
    // it. If that height is 20 mm, the titles start at 21, the rule below them is drawn at 26 and
    // the band ends at 27.
    const double columnsMm = titlesMm + 1;
    header.height(columnsMm + 6);
    report::Band &detail = r.detail();
    detail.height(5);
    for (qsizetype c = 0; c < relatorio.colunas.size(); ++c) {
        const double x = static_cast<double>(c) * columnWidth;
        header.text(x, columnsMm, relatorio.colunas[c], bold, Align::Left, columnWidth);
        // The field name ties the detail band to the rows added below: both sides must build it
        // the same way, "C0" for the first column, "C1" for the second.
        detail.field(x, 0.5, columnWidth, QStringLiteral("C%1").arg(c));
    }
    header.line(0, columnsMm + 5, width, columnsMm + 5);
    r.pageFooter()
        .height(6)
        .line(0, 1, width, 1)
        .pageNumber(0, 1.5, width, report::pageOfPagesPattern());

    report::ReportRun run(r);
    for (const QStringList &linha : relatorio.linhas) {
        report::Row row;
        // Stops at the shorter of the two lists: texts beyond the last titled column are dropped,
        // and a short line simply inserts no value for the columns it lacks.
        for (qsizetype c = 0; c < linha.size() && c < relatorio.colunas.size(); ++c)
            row.insert(QStringLiteral("C%1").arg(c), linha[c]);
        run.addRow(row);
    }
    return run.finish();
}

int GeraRelatorioPdf(const QString &fileName, const TRelatorioModelo &relatorio)
{
    // Laid out before the try block, so an error raised while building the report reaches the
    // caller; only an Error from writing the PDF becomes 0.
    const report::Document document = MontaRelatorioModelo(relatorio);
    try {
        report::writePdf(document, fileName, relatorio.titulo);
    } catch (const Error &) {
        return 0;
    }
    return static_cast<int>(document.pages.size());
}

TfrmTempRel::TfrmTempRel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmTempRel"));
    // Closing the window also deletes it, so it must be created with new, and a pointer kept
    // elsewhere is no longer valid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(":: Nome do Relatório ::"));

    actNovo = criaAcaoTemplate(this, QStringLiteral("actNovo"), QStringLiteral("actNovo"), {},
                               QKeySequence(Qt::CTRL | Qt::Key_N));
    actAlterar = criaAcaoTemplate(this, QStringLiteral("actAlterar"), QStringLiteral("actAlterar"),
                                  {}, QKeySequence(Qt::CTRL | Qt::Key_A));
    actSalvar = criaAcaoTemplate(this, QStringLiteral("actSalvar"), QStringLiteral("actSalvar"), {},
                                 QKeySequence(Qt::CTRL | Qt::Key_S));
    actCancelar =
        criaAcaoTemplate(this, QStringLiteral("actCancelar"), QStringLiteral("actCancelar"), {},
                         QKeySequence(Qt::CTRL | Qt::Key_C));
    actExcluir = criaAcaoTemplate(this, QStringLiteral("actExcluir"), QStringLiteral("actExcluir"),
                                  {}, QKeySequence(Qt::CTRL | Qt::Key_E));
    actPesquisar =
        criaAcaoTemplate(this, QStringLiteral("actPesquisar"), QStringLiteral("actPesquisar"), {},
                         QKeySequence(Qt::CTRL | Qt::Key_P));
    actGrid = criaAcaoTemplate(this, QStringLiteral("actGrid"), QStringLiteral("actGrid"),
                               QStringLiteral("Opções de Exibição (Grid)"));
    actLocalizar =
        criaAcaoTemplate(this, QStringLiteral("actLocalizar"), QStringLiteral("actLocalizar"), {},
                         QKeySequence(Qt::CTRL | Qt::Key_L));
    actImprimir = criaAcaoTemplate(this, QStringLiteral("actImprimir"), QStringLiteral("Imprimir"),
                                   QStringLiteral("Imprimir"), QKeySequence(Qt::CTRL | Qt::Key_I));
    actAjuda = criaAcaoTemplate(this, QStringLiteral("actAjuda"), QStringLiteral("Ajuda"),
                                QStringLiteral("Ajuda do sistema"), QKeySequence(Qt::Key_F1));
    actFechar = criaAcaoTemplate(this, QStringLiteral("actFechar"), QStringLiteral("Fechar"),
                                 QStringLiteral("Fechar"), QKeySequence(Qt::CTRL | Qt::Key_F));
    // The lambdas call virtual methods, so a descendant's override runs without connecting again.
    // The bool returned by the print method is dropped here; it serves an override that calls this
    // base version first.
    connect(actImprimir, &QAction::triggered, this, [this] { actImprimirExecute(); });
    connect(actAjuda, &QAction::triggered, this, [this] { actAjudaExecute(); });
    connect(actFechar, &QAction::triggered, this, [this] { actFecharExecute(); });

    auto *layout = new QVBoxLayout(this);
    auto *period = new QGridLayout;
    lblDtIni = new QLabel(QStringLiteral("Data Inicial"), this);
    lblDtIni->setObjectName(QStringLiteral("lblDtIni"));
    lblDtFim = new QLabel(QStringLiteral("Data Final"), this);
    lblDtFim->setObjectName(QStringLiteral("lblDtFim"));
    mskDtIni = criaEditData(this, QStringLiteral("mskDtIni"));
    mskDtFim = criaEditData(this, QStringLiteral("mskDtFim"));
    period->addWidget(lblDtIni, 0, 0);
    period->addWidget(lblDtFim, 0, 1);
    period->addWidget(mskDtIni, 1, 0);
    period->addWidget(mskDtFim, 1, 1);
    layout->addLayout(period);
    ckbSYSPerObrigatorio = new QCheckBox(QStringLiteral("[SYS] Período Obrigatório"), this);
    ckbSYSPerObrigatorio->setObjectName(QStringLiteral("ckbSYSPerObrigatorio"));
    ckbSYSPerObrigatorio->setChecked(true);
    // Never shown to the user: the box is a setting that descendants change in code, read when
    // printing. Checked, the default, makes the period mandatory.
    ckbSYSPerObrigatorio->hide();
    layout->addWidget(ckbSYSPerObrigatorio);
    // The empty area between the period and the buttons, reached by descendants through body().
    // Its stretch of 1 gives it the spare height.
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("pnlCorpo"));
    layout->addWidget(body_, 1);
    tblBottom = new QToolBar(this);
    tblBottom->setObjectName(QStringLiteral("tblBottom"));
    tblBottom->addAction(actImprimir);
    tblBottom->addAction(actAjuda);
    tblBottom->addAction(actFechar);
    ui::addButtonRow(layout, tblBottom);
    stbPrincipal = new QStatusBar(this);
    stbPrincipal->setObjectName(QStringLiteral("stbPrincipal"));
    stbPrincipal->setSizeGripEnabled(false);
    stbPainel0 = criaPainelStatus(stbPrincipal, 300);
    // The panel's width limits are lifted, then it is taken out and added again with a stretch of
    // 1 so that it fills the bar. removeWidget hides the widget, hence the show() afterwards.
    stbPainel0->setMinimumWidth(0);
    stbPainel0->setMaximumWidth(QWIDGETSIZE_MAX);
    stbPrincipal->removeWidget(stbPainel0);
    stbPrincipal->addWidget(stbPainel0, 1);
    stbPainel0->show();
    stbPainel1 = criaPainelStatus(stbPrincipal, 50);
    ui::hideInternalNamePanel(stbPainel1);
    ui::addUserPanel(stbPrincipal);
    layout->addWidget(stbPrincipal);
}

// When this body runs the descendant's own part is already destroyed, but the child widgets live
// on until the QWidget destructor deletes them. The signals have to be cut in between.
TfrmTempRel::~TfrmTempRel()
{
    // The descendants' last signals must not reach the windows built on this one.
    ui::cutChildSignals(this);
}

void TfrmTempRel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ui::applyStandardIcons(this);
    // Read here and not in the constructor, where metaObject() would still answer for this base
    // class. The namespace is cut off: "tarvo::TfrmTempRel" becomes "TfrmTempRel".
    stbPainel1->setText(
        QString::fromLatin1(metaObject()->className()).section(QStringLiteral("::"), -1));
}

// Returns false only when the period check fails; with either date field hidden there is no period
// to check and the method goes straight on.
bool TfrmTempRel::actImprimirExecute()
{
    // "Visible" as the window sets it, whether or not the window is on screen yet.
    if (!mskDtIni->isHidden() && !mskDtFim->isHidden()) {
        const QString required =
            ckbSYSPerObrigatorio->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
        if (!ValidaPeriodo(mskDtIni, mskDtFim, required))
            return false;
    }
    stbPainel0->setText(QStringLiteral("Aguarde pesquisando ..."));
    // Painted at once, because a long search run by the caller right after this would keep the
    // event loop from showing the text.
    stbPrincipal->repaint();
    return true;
}

void TfrmTempRel::actAjudaExecute()
{
    AbreAjudaAntiga(this);
}

void TfrmTempRel::actFecharExecute()
{
    close();
}

} // namespace tarvo
