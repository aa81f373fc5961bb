#include "framework/ui/frm_temp_rel.h"

#include "framework/core/errors.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/band_report.h"
#include "framework/report/pdf_output.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/period_validation.h"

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
    const auto columns = std::max<qsizetype>(1, relatorio.colunas.size());
    const double columnWidth = width / static_cast<double>(columns);
    report::Font bold;
    bold.bold = true;

    report::Band &header = r.pageHeader();
    header.height(27)
        .text(0, 0, QStringLiteral(":: ERP - Corvane ::"), bold)
        .text(0, 0,
              QStringLiteral("Emissão : ") +
                  emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
              report::Font(), Align::Right, width)
        .text(0, 5, empresa)
        .pageNumber(0, 5, width, QStringLiteral("Página : %1"))
        .text(0, 10, relatorio.titulo, report::Font(), Align::Center, width)
        .text(0, 15, relatorio.titulo2, report::Font(), Align::Center, width);
    report::Band &detail = r.detail();
    detail.height(5);
    for (qsizetype c = 0; c < relatorio.colunas.size(); ++c) {
        const double x = static_cast<double>(c) * columnWidth;
        header.text(x, 21, relatorio.colunas[c], bold, Align::Left, columnWidth);
        detail.field(x, 0.5, columnWidth, QStringLiteral("C%1").arg(c));
    }
    header.line(0, 26, width, 26);
    r.pageFooter()
        .height(6)
        .line(0, 1, width, 1)
        .pageNumber(0, 1.5, width, QStringLiteral("Página : %1"));

    report::ReportRun run(r);
    for (const QStringList &linha : relatorio.linhas) {
        report::Row row;
        for (qsizetype c = 0; c < linha.size() && c < relatorio.colunas.size(); ++c)
            row.insert(QStringLiteral("C%1").arg(c), linha[c]);
        run.addRow(row);
    }
    return run.finish();
}

int GeraRelatorioPdf(const QString &fileName, const TRelatorioModelo &relatorio)
{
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
    ckbSYSPerObrigatorio->hide();
    layout->addWidget(ckbSYSPerObrigatorio);
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("pnlCorpo"));
    layout->addWidget(body_, 1);
    tblBottom = new QToolBar(this);
    tblBottom->setObjectName(QStringLiteral("tblBottom"));
    tblBottom->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tblBottom->addAction(actImprimir);
    tblBottom->addAction(actAjuda);
    tblBottom->addAction(actFechar);
    layout->addWidget(tblBottom);
    stbPrincipal = new QStatusBar(this);
    stbPrincipal->setObjectName(QStringLiteral("stbPrincipal"));
    stbPainel0 = criaPainelStatus(stbPrincipal, 300);
    stbPainel1 = criaPainelStatus(stbPrincipal, 50);
    layout->addWidget(stbPrincipal);
}

TfrmTempRel::~TfrmTempRel() = default;

void TfrmTempRel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    stbPainel1->setText(
        QString::fromLatin1(metaObject()->className()).section(QStringLiteral("::"), -1));
}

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
