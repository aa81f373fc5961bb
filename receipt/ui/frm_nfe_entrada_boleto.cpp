// "Boleto Anexo" of the incoming NF-e window: the digitable line of a boleto that came with the
// goods, typed digits only into its four groups of eleven; the save copies it to the entry and
// its instalments.

#include "receipt/ui/frm_nfe_entrada.h"

#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "receipt/entrada/financeiro_entrada.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvo::receipt {

QWidget *TfrmNFeEntrada::montaBoleto(QWidget *pai)
{
    pnlBoleto = new QFrame(pai);
    pnlBoleto->setObjectName(QStringLiteral("pnlBoleto"));
    pnlBoleto->setFrameShape(QFrame::StyledPanel);
    auto *l = new QHBoxLayout(pnlBoleto);
    edtCodBarras = new QLineEdit(pnlBoleto);
    edtCodBarras->setObjectName(QStringLiteral("edtCodBarras"));
    // Digits only, 44 of them in groups of eleven: 48 characters with the separators.
    edtCodBarras->setInputMask(
        QStringLiteral("00000000000 00000000000 00000000000  00000000000;_"));
    cxbtnConfPedVenda = new QPushButton(QStringLiteral("Confirmar"), pnlBoleto);
    cxbtnConfPedVenda->setObjectName(QStringLiteral("cxbtnConfPedVenda"));
    cxbtnConfPedVenda->setToolTip(QStringLiteral("Confirmar linha digitável do boleto vinculado"));
    cxbtnFecharPainel = new QPushButton(QStringLiteral("Fechar"), pnlBoleto);
    cxbtnFecharPainel->setObjectName(QStringLiteral("cxbtnFecharPainel"));
    cxbtnFecharPainel->setToolTip(QStringLiteral("Fechar o painel"));
    l->addWidget(new QLabel(QStringLiteral("Linha Digitável:"), pnlBoleto));
    l->addWidget(edtCodBarras, 1);
    l->addWidget(cxbtnConfPedVenda);
    l->addWidget(cxbtnFecharPainel);
    pnlBoleto->hide();
    return pnlBoleto;
}

void TfrmNFeEntrada::ligaBoleto()
{
    connect(chbxBoleto, &QCheckBox::toggled, this, [this](bool marcado) {
        pnlBoleto->setVisible(marcado);
        if (marcado)
            edtCodBarras->setFocus();
    });
    connect(cxbtnConfPedVenda, &QPushButton::clicked, this,
            &TfrmNFeEntrada::confirmaLinhaDigitavel);
    connect(cxbtnFecharPainel, &QPushButton::clicked, this, &TfrmNFeEntrada::fechaPainelBoleto);
}

void TfrmNFeEntrada::confirmaLinhaDigitavel()
{
    const QString linha = edtCodBarras->text();
    if (!LinhaDigitavelCompleta(linha)) {
        db::TRyApplicationContextUserData usuario;
        db::TRyApplicationContext::GetUserData(usuario);
        MensagemSistema(usuario.name +
                            QStringLiteral(", a quantidade de caracteres é inválida para a Linha "
                                           "Digitável do boleto!\rPor favor, digite um código "
                                           "válido."),
                        QStringLiteral("I"));
        edtCodBarras->setFocus();
        return;
    }
    recebimento_->LinhaDigitavelBoleto = linha;
    fechaPainelBoleto();
}

void TfrmNFeEntrada::fechaPainelBoleto()
{
    pnlBoleto->hide();
    (chbxIntegraWMS->isVisible() ? chbxIntegraWMS : chbxApenasEstoqueNF)->setFocus();
}

} // namespace tarvo::receipt
