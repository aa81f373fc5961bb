/*
 * Keeps a notice label and the charts' widget in one stack, so one of them shows at a time. It
 * starts on the loading notice; a derived class fills the charts' widget and then calls
 * exibePainel.
 */
#include "framework/ui/painel_dashboard.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tarvo::ui {

using namespace Qt::StringLiterals;

PainelDashboard::PainelDashboard(QWidget *parent) : QWidget(parent)
{
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    pilha_ = new QStackedWidget(this);
    raiz->addWidget(pilha_);
    aviso_ = new QLabel(this);
    aviso_->setAlignment(Qt::AlignCenter);
    pilha_->addWidget(aviso_);
    painel_ = new QWidget(this);
    pilha_->addWidget(painel_);
    ExibeDashCarregando();
}

void PainelDashboard::ExibeDashCarregando()
{
    aviso_->setText(u"Carregando..."_s);
    pilha_->setCurrentWidget(aviso_);
}

void PainelDashboard::ExibeDashErro()
{
    aviso_->setText(u"Não foi possível exibir os gráficos."_s);
    pilha_->setCurrentWidget(aviso_);
}

bool PainelDashboard::Carregado() const
{
    // The stack's current page is the only record of the state, so there is no flag to keep in
    // step.
    return pilha_->currentWidget() == painel_;
}

void PainelDashboard::exibePainel()
{
    pilha_->setCurrentWidget(painel_);
}

} // namespace tarvo::ui
