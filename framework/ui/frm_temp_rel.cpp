#include "framework/ui/frm_temp_rel.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/period_validation.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo {

int GeraRelatorioPdf(const QString &fileName, const TRelatorioModelo &relatorio)
{
    QPdfWriter writer(fileName);
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer))
        return 0;

    QString empresa = relatorio.empresa;
    if (empresa.isEmpty()) {
        db::TRyApplicationContextCompanyData company;
        db::TRyApplicationContext::GetCompanyData(company);
        empresa = company.corporateName;
    }
    const QDateTime emissao =
        relatorio.emissao.isValid() ? relatorio.emissao : QDateTime::currentDateTime();
    const QRect page = painter.viewport();
    const int width = page.width();
    const int line = painter.fontMetrics().height() * 3 / 2;
    const int columns = std::max<int>(1, int(relatorio.colunas.size()));
    const int columnWidth = width / columns;
    int pageNumber = 0;
    int y = 0;

    auto header = [&] {
        ++pageNumber;
        y = 0;
        QFont bold = painter.font();
        bold.setBold(true);
        painter.save();
        painter.setFont(bold);
        painter.drawText(QRect(0, y, width, line), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral(":: ERP - Corvane ::"));
        painter.restore();
        painter.drawText(QRect(0, y, width, line), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Emissão : ") +
                             emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
        y += line;
        painter.drawText(QRect(0, y, width, line), Qt::AlignLeft | Qt::AlignVCenter, empresa);
        painter.drawText(QRect(0, y, width, line), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Página : ") + QString::number(pageNumber));
        y += line;
        painter.drawText(QRect(0, y, width, line), Qt::AlignCenter, relatorio.titulo);
        y += line;
        painter.drawText(QRect(0, y, width, line), Qt::AlignCenter, relatorio.titulo2);
        y += line;
        for (int c = 0; c < columns && c < relatorio.colunas.size(); ++c)
            painter.drawText(QRect(c * columnWidth, y, columnWidth, line),
                             Qt::AlignLeft | Qt::AlignVCenter, relatorio.colunas[c]);
        y += line;
        painter.drawLine(0, y, width, y);
    };
    auto footer = [&] {
        const int bottom = page.height() - line;
        painter.drawLine(0, bottom, width, bottom);
        painter.drawText(QRect(0, bottom, width, line), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Página : ") + QString::number(pageNumber));
    };

    header();
    for (const QStringList &row : relatorio.linhas) {
        if (y + 2 * line > page.height() - line) {
            footer();
            writer.newPage();
            header();
        }
        for (int c = 0; c < columns && c < row.size(); ++c)
            painter.drawText(QRect(c * columnWidth, y, columnWidth, line),
                             Qt::AlignLeft | Qt::AlignVCenter, row[c]);
        y += line;
    }
    footer();
    painter.end();
    return pageNumber;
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
