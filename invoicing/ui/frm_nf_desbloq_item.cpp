/*
 * Modal password prompt whose outcome is the liberado_ flag. The constructor builds the widgets
 * and wires the buttons; showEvent then calls FormShow, which starts the attempt with the flag
 * cleared. Confirm hands the typed text to a checker shared through instancia(), so the wait after
 * a refusal is not kept in the dialog. The flag turns true in one place, just before accept(), and
 * the other ways out leave it false.
 */
#include "invoicing/ui/frm_nf_desbloq_item.h"

#include "framework/core/messages.h"
#include "framework/ui/tarvo_application.h"
#include "invoicing/senha_item_saldo_negativo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::invoicing {

TfrmNF_DesbloqItem::TfrmNF_DesbloqItem(db::Database &db, int company, QWidget *parent)
    : QDialog(parent), db_(db), company_(company)
{
    setObjectName(QStringLiteral("frmNF_DesbloqItem"));
    setWindowTitle(QStringLiteral(":: Desbloquear Fat. de item negativo::"));
    setModal(true);

    lblMensagem = new QLabel(this);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setWordWrap(true);
    auto *lblSenha = new QLabel(QStringLiteral("Senha"), this);
    lblSenha->setObjectName(QStringLiteral("lblSenha"));
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setMaxLength(30);
    edtSenha->setEchoMode(QLineEdit::Password);
    lblSenha->setBuddy(edtSenha);
    btnConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    // With auto-default off, Enter on a focused button is not a click, so the key can reach
    // keyPressEvent and move the focus instead.
    btnConfirmar->setAutoDefault(false);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(false);

    auto *campos = new QGridLayout;
    campos->addWidget(lblMensagem, 0, 0, 1, 2);
    campos->addWidget(lblSenha, 1, 0);
    campos->addWidget(edtSenha, 1, 1);
    campos->setColumnStretch(1, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    resize(420, 140);

    connect(btnConfirmar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnConfirmarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmNF_DesbloqItem::btnCancelarClick);
}

void TfrmNF_DesbloqItem::FormShow()
{
    liberado_ = false;
    lblMensagem->setText(QStringLiteral("Informe a senha para faturar o item negativo ou zerado."));
    edtSenha->setFocus();
}

void TfrmNF_DesbloqItem::btnConfirmarClick()
{
    // Trimming serves this blank test alone: a text of spaces counts as blank, but Verifica gets
    // the text exactly as typed.
    if (edtSenha->text().trimmed().isEmpty()) {
        MensagemSistema(QStringLiteral("Informe a senha"), QStringLiteral("I"));
        edtSenha->setFocus();
        return;
    }
    if (!FaturamentoItemSaldoNegativoExigeSenha(db_, company_))
        return;
    switch (SenhaFatItemSaldoNegativo::instancia().Verifica(db_, company_, edtSenha->text())) {
    case ResultadoSenhaNf::Aguardando:
        // As at the login: Confirm does nothing until the wait after a refusal is over.
        return;
    case ResultadoSenhaNf::Concedida:
        liberado_ = true;
        accept();
        return;
    case ResultadoSenhaNf::Recusada:
        MensagemSistema(QStringLiteral("Senha inválida"), QStringLiteral("I"));
        edtSenha->clear();
        edtSenha->setFocus();
        return;
    }
}

void TfrmNF_DesbloqItem::btnCancelarClick()
{
    // Esc reaches QDialog::reject() without passing here; the flag is still false then, because
    // FormShow cleared it and nothing but a granted password sets it.
    liberado_ = false;
    reject();
}

void TfrmNF_DesbloqItem::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimised window;
    // running FormShow then would reset the focus in the middle of an attempt.
    if (!event->spontaneous())
        FormShow();
}

void TfrmNF_DesbloqItem::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tarvo::invoicing
