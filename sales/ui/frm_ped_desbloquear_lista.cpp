/*
 * Takes a typed token and turns the answer of VerificaSenhaLiberacao into the caller's flag.
 * PreparaConferenciaSenha has to run before the user confirms, since it gives the customer and the
 * two price lists compared first. A grant sets the flag and accepts; a refusal or Cancel clears it
 * and rejects; an empty edit or a running wait leaves the dialog open.
 */
#include "sales/ui/frm_ped_desbloquear_lista.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "sales/liberacao_desconto_lista.h"
#include "sales/ui/moldura_liberacao.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvo::sales {

// liberado is kept as a reference and written until the dialog closes, so the caller's variable
// must outlive it.
Tfrm_Ped_Desbloquear_Lista::Tfrm_Ped_Desbloquear_Lista(db::Database &db, bool &liberado,
                                                       QWidget *parent)
    : QDialog(parent), db_(db), liberado_(liberado)
{
    setObjectName(QStringLiteral("frm_Ped_Desbloquear_Lista"));
    setWindowTitle(QStringLiteral(":: Desbloquear preço abaixo da lista ::"));
    setModal(true);
    const MolduraLiberacao moldura =
        CriaMolduraLiberacao(*this, QStringLiteral("Digite a senha de liberação de desconto"),
                             QStringLiteral("UF_frm_Ped_Desbloquear_Lista"));
    lblMotivo = moldura.lblMotivo;
    btnCancelar = moldura.btnCancelar;
    btnConfirmar = moldura.btnConfirmar;
    stbStatus = moldura.stbStatus;
    btnConfirmar->setToolTip(QStringLiteral("Confirmar"));
    btnCancelar->setToolTip(QStringLiteral("Cancelar"));
    auto *lblSenha = new QLabel(QStringLiteral("Senha"), this);
    lblSenha->setObjectName(QStringLiteral("lblSenha"));
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setMaxLength(30);
    edtSenha->setEchoMode(QLineEdit::Password);
    lblSenha->setBuddy(edtSenha);
    // The edit types upper case.
    connect(edtSenha, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper()) {
            // setText() moves the cursor to the end, so the position is put back for typing in the
            // middle of the token. It emits textChanged, not textEdited, so this handler does not
            // call itself.
            const int pos = edtSenha->cursorPosition();
            edtSenha->setText(t.toUpper());
            edtSenha->setCursorPosition(pos);
        }
    });

    auto *campos = new QGridLayout;
    campos->addWidget(lblMotivo, 0, 1, 1, 2);
    campos->addWidget(lblSenha, 1, 1);
    campos->addWidget(edtSenha, 1, 2);
    campos->setColumnStretch(2, 1);
    MontaDialogoLiberacao(*this, moldura, campos, 2, 460);

    connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
}

void Tfrm_Ped_Desbloquear_Lista::PreparaConferenciaSenha(int customer, const QString &priceList,
                                                         const QString &releasePriceList)
{
    // Without this call both lists stay empty and btnConfirmarClick refuses whatever is typed.
    // Trimming lets "12 " match "12".
    customer_ = customer;
    priceList_ = priceList.trimmed();
    releasePriceList_ = releasePriceList.trimmed();
}

void Tfrm_Ped_Desbloquear_Lista::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimising, and
    // must leave the flag alone.
    if (!event->spontaneous())
        liberado_ = false;
}

void Tfrm_Ped_Desbloquear_Lista::keyPressEvent(QKeyEvent *event)
{
    // Without this, QDialog would press its default button on Enter; here Enter moves to the next
    // control.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tfrm_Ped_Desbloquear_Lista::btnConfirmarClick()
{
    // Blanks alone count as empty. The dialog stays open and the flag is untouched.
    if (edtSenha->text().trimmed().isEmpty()) {
        MensagemSistema(QStringLiteral("Senha não preenchida"), QStringLiteral("I"));
        edtSenha->setFocus();
        return;
    }
    // Starts as refused, so lists that differ, such as "12" and "15", or that are empty end in
    // "Senha Inválida" without the token being checked.
    app::ResultadoLiberacao resultado = app::ResultadoLiberacao::Recusada;
    // The wizard's list must be the release's list; the customer and the expiry are the
    // pending release's own.
    if (!priceList_.isEmpty() && priceList_ == releasePriceList_) {
        try {
            // Upper-cased again because textEdited fires only on user edits, not on text set by
            // code.
            resultado = VerificaSenhaLiberacao(db_, db::currentCompany(), customer_, priceList_,
                                               edtSenha->text().toUpper());
        } catch (const std::exception &e) {
            // An error while checking counts as a refusal: its own message comes first, then the
            // one below, and the dialog closes.
            MensagemSistema(errorMessage(e), QStringLiteral("E"));
            resultado = app::ResultadoLiberacao::Recusada;
        }
    }
    if (resultado == app::ResultadoLiberacao::Aguardando)
        return; // as at the login: nothing until the wait after a refusal is over
    if (resultado == app::ResultadoLiberacao::Concedida) {
        // The flag is set before accept(), so the caller finds it ready when the modal call
        // returns.
        liberado_ = true;
        accept();
        return;
    }
    MensagemSistema(QStringLiteral("Senha Inválida"), QStringLiteral("I"));
    liberado_ = false;
    reject();
}

void Tfrm_Ped_Desbloquear_Lista::btnCancelarClick()
{
    edtSenha->clear();
    liberado_ = false;
    reject();
}

} // namespace tarvo::sales
