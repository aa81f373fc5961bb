/*
 * Asks for the logged-in user's password and hands back the answer through DesbloqueioConfirmado
 * rather than the dialog's result code. PedeDesbloqueioCarteira is the way in: it checks the
 * user's right, sets the texts and the starting grant, runs the dialog modally and reads the flag
 * afterwards. Confirming calls DesbloqueiaCarteira, and a failed try keeps the dialog open for
 * another.
 */
#include "collection/ui/frm_desblq_alt_cart_cobr.h"

#include "collection/carteira_cobranca.h"
#include "collection/ui/janela_cobranca.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvo::collection {

using namespace Qt::StringLiterals;

TfrmDesblqAltCartCobr::TfrmDesblqAltCartCobr(QWidget *parent)
    : TfrmDesblqAltCartCobr(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The database is held by reference, so it must outlive the dialog.
TfrmDesblqAltCartCobr::TfrmDesblqAltCartCobr(db::Database &db, QWidget *parent)
    : QDialog(parent), db_(db)
{
    setObjectName(u"frmDesblqAltCartCobr"_s);
    setWindowTitle(u":: Desbloquear alteração ::"_s);
    setModal(true);
    auto *layout = new QGridLayout(this);
    lblMotivo = new QLabel(u"Motivo do Bloqueio"_s, this);
    lblMotivo->setObjectName(u"lblMotivo"_s);
    lblMotivo->setWordWrap(true);
    lblSenha = new QLabel(u"Senha"_s, this);
    lblSenha->setObjectName(u"lblSenha"_s);
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(u"edtSenha"_s);
    edtSenha->setEchoMode(QLineEdit::Password);
    // The user's own password is checked as typed, as at the login: no upper-casing.
    edtSenha->setMaxLength(30);
    btnConfirmar = botaoJanela(this, u"btnConfirmar"_s, u"C&onfirmar"_s);
    btnCancelar = botaoJanela(this, u"btnCancelar"_s, u"&Cancelar"_s);
    layout->addWidget(lblMotivo, 0, 0, 1, 2);
    layout->addWidget(lblSenha, 1, 0);
    layout->addWidget(edtSenha, 1, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes, 2, 0, 1, 2);
    resize(380, 140);
    connect(btnConfirmar, &QPushButton::clicked, this, &TfrmDesblqAltCartCobr::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmDesblqAltCartCobr::btnCancelarClick);
}

void TfrmDesblqAltCartCobr::btnConfirmarClick()
{
    // An empty field is answered here without calling DesbloqueiaCarteira, and the flag keeps its
    // value.
    if (edtSenha->text().isEmpty()) {
        MensagemSistema(u"Informe a senha !"_s, u"I"_s);
        edtSenha->setFocus();
        return;
    }
    const ResultadoDesbloqueio r =
        DesbloqueiaCarteira(db_, db::currentCompany(), usuarioAtual(), edtSenha->text());
    switch (r) {
    case ResultadoDesbloqueio::Concedido:
        DesbloqueioConfirmado = true;
        edtSenha->clear();
        accept();
        return;
    // Both refusals share one message, so the user is not told whether the password or the right
    // was lacking.
    case ResultadoDesbloqueio::SenhaInvalida:
    case ResultadoDesbloqueio::SemDireito:
        break;
    }
    MensagemSistema(u"Senha inválida !"_s, u"I"_s);
    // A failed try also withdraws a grant that was passed in as already given.
    DesbloqueioConfirmado = false;
    edtSenha->clear();
    edtSenha->setFocus();
}

// Cancelling withdraws an earlier grant, whereas Escape goes through QDialog and leaves the flag
// untouched.
void TfrmDesblqAltCartCobr::btnCancelarClick()
{
    edtSenha->clear();
    DesbloqueioConfirmado = false;
    reject();
}

// Enter in the password field only moves to the confirm button, and a second Enter there confirms.
// Returning early keeps QDialog from pressing its default button on the same key.
void TfrmDesblqAltCartCobr::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (focusWidget() == edtSenha)
            btnConfirmar->setFocus();
        else if (focusWidget() == btnConfirmar)
            btnConfirmarClick();
        else
            focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool PedeDesbloqueioCarteira(db::Database &db, QWidget *parent, const QString &caption,
                             const QString &motivo, bool concedido)
{
    if (!UsuarioDesbloqueiaCarteira(db, db::currentCompany(), usuarioAtual()))
        return false;
    TfrmDesblqAltCartCobr dialogo(db, parent);
    dialogo.setWindowTitle(caption);
    dialogo.lblMotivo->setText(motivo);
    // Set before exec, since this is the value returned if the user leaves with Escape.
    dialogo.DesbloqueioConfirmado = concedido;
    dialogo.exec();
    return dialogo.DesbloqueioConfirmado;
}

} // namespace tarvo::collection
