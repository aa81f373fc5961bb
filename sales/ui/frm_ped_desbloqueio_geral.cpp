/*
 * Asks for a password and hands it back as text, without judging it. PedeSenhaDesbloqueioGeral
 * goes to an installed answerer if there is one, else it runs the dialog modally and takes the
 * result out. Confirming moves the text from the edit to senha_, rejecting empties both, and
 * RetiraSenha empties senha_ as it returns it.
 */
#include "sales/ui/frm_ped_desbloqueio_geral.h"

#include "framework/core/messages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// Shared by the whole program and not owned: an installed answerer must stay alive until it is
// replaced or nullptr is installed.
ApresentadorDesbloqueioGeral *apresentadorInstalado = nullptr;

} // namespace

TfrmPedDesbloqueioGeral::TfrmPedDesbloqueioGeral(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"TfrmPedDesbloqueioGeral"_s);
    setWindowTitle(u":: Desbloquear ::"_s);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    lblMotivo = new QLabel(u"Motivo do Bloqueio"_s, this);
    lblMotivo->setObjectName(u"lblMotivo"_s);
    lblMotivo->setWordWrap(true);
    lblMotivo->setMinimumWidth(320);
    layout->addWidget(lblMotivo);
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(u"Senha"_s, this));
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(u"edtSenha"_s);
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->setMaxLength(30);
    // Guarded passwords are stored and compared in upper case.
    connect(edtSenha, &QLineEdit::textEdited, edtSenha, [this](const QString &t) {
        const QString maiusculas = t.toUpper();
        if (maiusculas != t) {
            // The cursor is saved because setText() sends it to the end, which would upset typing
            // in the middle of the text.
            const int cursor = edtSenha->cursorPosition();
            edtSenha->setText(maiusculas);
            edtSenha->setCursorPosition(cursor);
        }
    });
    linha->addWidget(edtSenha, 1);
    layout->addLayout(linha);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnConfirmar = new QPushButton(u"C&onfirmar"_s, this);
    btnConfirmar->setObjectName(u"btnConfirmar"_s);
    btnConfirmar->setAutoDefault(true);
    btnCancelar = new QPushButton(u"&Cancelar"_s, this);
    btnCancelar->setObjectName(u"btnCancelar"_s);
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
}

void TfrmPedDesbloqueioGeral::keyPressEvent(QKeyEvent *event)
{
    // Enter moves on, so Enter in the box reaches "C&onfirmar" instead of closing.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !qobject_cast<QPushButton *>(focusWidget())) {
        focusNextChild();
        return;
    }
    // Esc arrives here too, and QDialog answers it by calling the reject() overridden below.
    QDialog::keyPressEvent(event);
}

void TfrmPedDesbloqueioGeral::DefineMotivo(const QString &motivo)
{
    lblMotivo->setText(motivo);
}

void TfrmPedDesbloqueioGeral::btnConfirmarClick()
{
    // The trimmed text is both tested and handed back: " ABC " gives "ABC", and blanks alone are
    // refused as empty.
    const QString digitada = edtSenha->text().trimmed();
    if (digitada.isEmpty()) {
        MensagemSistema(u"Informe a senha!"_s, u"I"_s);
        edtSenha->setFocus();
        return;
    }
    // Stored before accept() ends exec(), after which the caller collects it.
    senha_ = digitada;
    edtSenha->clear();
    accept();
}

void TfrmPedDesbloqueioGeral::btnCancelarClick()
{
    reject();
}

void TfrmPedDesbloqueioGeral::reject()
{
    // Cancel, Esc and the window's close button all pass through here, so each of them leaves an
    // empty result.
    senha_.clear();
    edtSenha->clear();
    QDialog::reject();
}

QString TfrmPedDesbloqueioGeral::RetiraSenha()
{
    QString s;
    // The swap leaves senha_ empty, so a second call returns an empty text.
    s.swap(senha_);
    return s;
}

void instalaApresentadorDesbloqueioGeral(ApresentadorDesbloqueioGeral *apresentador)
{
    apresentadorInstalado = apresentador;
}

QString PedeSenhaDesbloqueioGeral(const QString &caption, const QString &motivo, QWidget *parent)
{
    if (apresentadorInstalado)
        return apresentadorInstalado->pede(caption, motivo, parent);
    TfrmPedDesbloqueioGeral dialogo(parent);
    // An empty caption or reason keeps the constructor's default text.
    if (!caption.isEmpty())
        dialogo.setWindowTitle(caption);
    if (!motivo.isEmpty())
        dialogo.DefineMotivo(motivo);
    // The result code is not needed: a confirmed password is never empty, so an empty text can
    // only mean that the user cancelled.
    dialogo.exec();
    return dialogo.RetiraSenha();
}

} // namespace tarvo::sales
