#include "pricing/ui/frm_duas_listas.h"

#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/tarvo_application.h"
#include "sales/tdm_venda.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::pricing {

TfrmDuasListas::TfrmDuasListas(sales::Tdm_venda *venda, QWidget *parent)
    : QWidget(parent), proprio_(venda ? nullptr
                                      : std::make_unique<sales::Tdm_venda>(
                                            db::TRyApplicationContext::ADOConnection())),
      venda_(venda ? venda : proprio_.get())
{
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    tlbPrincipal = new QToolBar(this);
    tlbPrincipal->setObjectName(QStringLiteral("tlbPrincipal"));
    tlbPrincipal->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    actAjuda = new QAction(QStringLiteral("Ajuda"), this);
    actAjuda->setObjectName(QStringLiteral("actAjuda"));
    actAjuda->setShortcut(QKeySequence(Qt::Key_F1));
    actAjuda->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actAjuda);
    connect(actAjuda, &QAction::triggered, this,
            [this] { ui::guarded([this] { TfrmTemplateAjuda::ShowHelp(this); }); });
    actFechar = new QAction(QStringLiteral("Fechar"), this);
    actFechar->setObjectName(QStringLiteral("actFechar"));
    actFechar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    actFechar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actFechar);
    connect(actFechar, &QAction::triggered, this, &QWidget::close);
    tlbPrincipal->addAction(actAjuda);
    tlbPrincipal->addAction(actFechar);
    layout->addWidget(tlbPrincipal);

    const auto combo = [this](const char *name) {
        auto *box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        box->setMinimumWidth(360);
        return box;
    };
    lblOrigem = new QLabel(this);
    lblOrigem->setObjectName(QStringLiteral("lblOrigem"));
    dblcbOrigem = combo("dblcbOrigem");
    lblDestino = new QLabel(this);
    lblDestino->setObjectName(QStringLiteral("lblDestino"));
    dblcbDestino = combo("dblcbDestino");
    layout->addWidget(lblOrigem);
    layout->addWidget(dblcbOrigem);
    layout->addSpacing(6);
    layout->addWidget(lblDestino);
    layout->addWidget(dblcbDestino);
    layout->addStretch(1);

    stbPrincipal = new QStatusBar(this);
    stbPrincipal->setObjectName(QStringLiteral("stbPrincipal"));
    stbPrincipal->setSizeGripEnabled(false);
    stbPainel0 = new QLabel(stbPrincipal);
    stbPainel0->setObjectName(QStringLiteral("stbPainel0"));
    stbPrincipal->addWidget(stbPainel0, 1);
    layout->addWidget(stbPrincipal);
    setFixedSize(460, 230);
}

TfrmDuasListas::~TfrmDuasListas() = default;

void TfrmDuasListas::adicionaAcao(QAction *action)
{
    addAction(action);
    tlbPrincipal->insertAction(actAjuda, action);
}

int TfrmDuasListas::empresa() const
{
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    return company.companyCode;
}

void TfrmDuasListas::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!mostrado_) {
        mostrado_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

void TfrmDuasListas::FormShow()
{
    venda_->AbreListasPreco();
    db::Dataset &listas = venda_->adoqryLckListaPreco;
    for (QComboBox *box : {dblcbOrigem, dblcbDestino}) {
        box->clear();
        for (listas.First(); !listas.Eof(); listas.Next())
            box->addItem(listas.FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                         listas.FieldByName(QStringLiteral("COD_LSTPRC")).AsString().trimmed());
        box->setCurrentIndex(-1);
    }
}

QString TfrmDuasListas::origem() const
{
    return dblcbOrigem->currentIndex() < 0 ? QString() : dblcbOrigem->currentData().toString();
}

QString TfrmDuasListas::destino() const
{
    return dblcbDestino->currentIndex() < 0 ? QString() : dblcbDestino->currentData().toString();
}

void TfrmDuasListas::escolhe(QComboBox *box, const QString &codigo)
{
    box->setCurrentIndex(box->findData(codigo.trimmed()));
}

QString TfrmDuasListas::statusText() const
{
    return stbPainel0->text();
}

void TfrmDuasListas::setStatus(const QString &text)
{
    stbPainel0->setText(text);
    repaint();
}

CursorEspera::CursorEspera()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CursorEspera::~CursorEspera()
{
    QApplication::restoreOverrideCursor();
}

} // namespace tarvo::pricing
