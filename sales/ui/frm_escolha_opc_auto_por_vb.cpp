/*
 * Asks whether a changed unit price is an authorised price or a commercial allowance. Each showing
 * starts at the allowance, and every way of cancelling returns to it, so Escolhida gives
 * VerbaComercial after a cancel. The caller tells confirming from cancelling by the dialog's
 * result.
 */
#include "sales/ui/frm_escolha_opc_auto_por_vb.h"

#include "framework/core/messages.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

TfrmEscolhaOpcAutoPorVb::TfrmEscolhaOpcAutoPorVb(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"TfrmEscolhaOpcAutoPorVb"_s);
    setWindowTitle(u":: Escolha a Opção ::"_s);
    auto *layout = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(u"Preço Autorizado ou Verba Comercial"_s, this);
    grupo->setObjectName(u"rgOpcao"_s);
    auto *opcoes = new QVBoxLayout(grupo);
    rbPrecoAutorizado = new QRadioButton(u"Preço Autorizado"_s, grupo);
    rbPrecoAutorizado->setObjectName(u"rbPrecoAutorizado"_s);
    rbVerbaComercial = new QRadioButton(u"Verba Comercial"_s, grupo);
    rbVerbaComercial->setObjectName(u"rbVerbaComercial"_s);
    opcoes->addWidget(rbPrecoAutorizado);
    opcoes->addWidget(rbVerbaComercial);
    layout->addWidget(grupo);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnConfirmar = new QPushButton(u"Confirmar"_s, this);
    btnConfirmar->setObjectName(u"btnConfirmar"_s);
    btnCancelar = new QPushButton(u"Cancelar"_s, this);
    btnCancelar->setObjectName(u"btnCancelar"_s);
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
}

// Runs at each showing, so a choice made in an earlier one does not carry over.
void TfrmEscolhaOpcAutoPorVb::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    rbVerbaComercial->setChecked(true);
}

// Neither button is checked by the constructor, so Nenhuma is the answer until the dialog is first
// shown.
TfrmEscolhaOpcAutoPorVb::Opcao TfrmEscolhaOpcAutoPorVb::Escolhida() const
{
    if (rbPrecoAutorizado->isChecked())
        return Opcao::PrecoAutorizado;
    if (rbVerbaComercial->isChecked())
        return Opcao::VerbaComercial;
    return Opcao::Nenhuma;
}

void TfrmEscolhaOpcAutoPorVb::btnConfirmarClick()
{
    // Keeps the dialog open when neither option is checked.
    if (Escolhida() == Opcao::Nenhuma) {
        MensagemSistema(u"Escolha uma opção"_s, u"I"_s);
        return;
    }
    accept();
}

void TfrmEscolhaOpcAutoPorVb::btnCancelarClick()
{
    // Must come before closing, so that a caller reading Escolhida does not find an authorised
    // price that was cancelled.
    rbVerbaComercial->setChecked(true);
    // The base version is named on purpose: the reject of this class calls this method, and a
    // plain call would recurse without end.
    QDialog::reject();
}

// Esc or the close box answer as Cancel: the original price stays.
void TfrmEscolhaOpcAutoPorVb::reject()
{
    btnCancelarClick();
}

} // namespace tarvo::sales
