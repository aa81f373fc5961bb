#include "framework/ui/frm_modelo_form_padrao.h"

#include "framework/ui/child_signals.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo {

TfrmModeloFormPadrao::TfrmModeloFormPadrao(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmModeloFormPadrao"));
    setWindowTitle(QString::fromUtf8(":: Formulário Padrão ::"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("pnlCorpo"));
    layout->addWidget(body_, 1);

    auto *rodape = new QHBoxLayout;
    rodape->setContentsMargins(6, 4, 6, 4);
    rodape->addStretch(1);
    btnFechar = new QPushButton(QStringLiteral("Fecha&r"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    rodape->addWidget(btnFechar);
    layout->addLayout(rodape);

    stbModeloFormPadrao = new QStatusBar(this);
    stbModeloFormPadrao->setObjectName(QStringLiteral("stbModeloFormPadrao"));
    stbModeloFormPadrao->setSizeGripEnabled(false);
    stbPainel0 = new QLabel(stbModeloFormPadrao);
    stbPainel0->setObjectName(QStringLiteral("stbPainel0"));
    stbPainel0->setFixedWidth(350);
    stbModeloFormPadrao->addWidget(stbPainel0);
    stbPainel1 = new QLabel(stbModeloFormPadrao);
    stbPainel1->setObjectName(QStringLiteral("stbPainel1"));
    stbModeloFormPadrao->addWidget(stbPainel1, 1);
    layout->addWidget(stbModeloFormPadrao);
}

TfrmModeloFormPadrao::~TfrmModeloFormPadrao()
{
    // The descendants' last signals must not reach the windows built on this one.
    ui::cutChildSignals(this);
}

void TfrmModeloFormPadrao::larguraPainelMensagens(int largura)
{
    stbPainel0->setFixedWidth(largura);
}

} // namespace tarvo
