/*
 * Runs the login dialog from the company list to the loaded user context. The constructor fills
 * the companies, the first show restores the remembered choice, and picking a company reloads its
 * users. OK goes through ValidaAcesso, which either loads the context and opens the tables or
 * returns a message and starts the wait timer. Both combos carry the codes as item data, and those
 * codes, not the shown names, are what gets checked and remembered.
 */
#include "shell/ui/frm_acesso.h"

#include "framework/app/senha_usuario.h"
#include "framework/core/environment.h"
#include "framework/core/messages.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"
#include "framework/ui/ry_splash_screen.h"
#include "shell/tdm_kelm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::shell {

TfrmAcesso::TfrmAcesso(Tdm_kelm &dm, QWidget *parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("frmAcesso"));
    setWindowTitle(QStringLiteral(":: Tarvo ERP - Login de Acesso ::"));

    cbxEmpresa_ = new QComboBox(this);
    cbxEmpresa_->setObjectName(QStringLiteral("cbxEmpresa"));
    cbxUsuario_ = new QComboBox(this);
    cbxUsuario_->setObjectName(QStringLiteral("cbxUsuario"));
    edtSenha_ = new QLineEdit(this);
    edtSenha_->setObjectName(QStringLiteral("edtSenha"));
    edtSenha_->setEchoMode(QLineEdit::Password);
    btnOk_ = new QPushButton(QStringLiteral("&OK"), this);
    btnOk_->setObjectName(QStringLiteral("btnOk"));
    btnOk_->setDefault(true);
    btnCancel_ = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Empresa"), cbxEmpresa_);
    form->addRow(QStringLiteral("Usuário"), cbxUsuario_);
    form->addRow(QStringLiteral("Senha"), edtSenha_);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnCancel_);
    auto *layout = new QVBoxLayout(this);
    auto *logo = new QLabel(QStringLiteral("Tarvo"), this);
    logo->setObjectName(QStringLiteral("imgLogo"));
    QFont big = logo->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    logo->setFont(big);
    logo->setAlignment(Qt::AlignCenter);
    layout->addWidget(logo);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(380, 200);

    waitTimer_ = new QTimer(this);
    waitTimer_->setSingleShot(true);
    // The only place that enables OK again after a refusal; Waiting() turns false when the same
    // timer runs out.
    connect(waitTimer_, &QTimer::timeout, this, [this] { btnOk_->setEnabled(true); });
    connect(btnOk_, &QPushButton::clicked, this, &TfrmAcesso::btnOkClick);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    // The activated signal comes from the user's choice only, not from setCurrentIndex, which is
    // why FormShow calls cbxEmpresaClick itself.
    connect(cbxEmpresa_, &QComboBox::activated, this, &TfrmAcesso::cbxEmpresaClick);

    QSqlQuery q = dm_.Connection().exec(
        QStringLiteral("SELECT COD_EMP, FANTASIA, RAZAO_SOCIAL FROM TEMPRESA ORDER BY COD_EMP"));
    while (q.next()) {
        // A company without a trade name is listed under its legal name.
        const QString name =
            q.value(1).toString().isEmpty() ? q.value(2).toString() : q.value(1).toString();
        cbxEmpresa_->addItem(name, q.value(0).toInt());
    }
}

bool TfrmAcesso::ExecutaLogin(Tdm_kelm &dm)
{
    TfrmAcesso form(dm);
    TRySplashScreen::HideSplash();
    const bool accepted = form.exec() == QDialog::Accepted;
    if (accepted)
        TRySplashScreen::ShowSplash();
    return accepted;
}

void TfrmAcesso::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can receive more than one show event; without the flag a later one would put the
    // remembered company and user back over what was chosen.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TfrmAcesso::selectCode(QComboBox *combo, int code)
{
    // An unknown code gives findData -1, which leaves the combo with nothing selected.
    combo->setCurrentIndex(combo->findData(code));
}

int TfrmAcesso::selectedCode(const QComboBox *combo) const
{
    // -1 stands for no selection; without the test, the empty data would convert to 0 and pass for
    // a code.
    return combo->currentIndex() < 0 ? -1 : combo->currentData().toInt();
}

void TfrmAcesso::FormShow()
{
    const int remembered = LeCodEmpresaRegistro();
    if (remembered > 0 && cbxEmpresa_->findData(remembered) >= 0)
        selectCode(cbxEmpresa_, remembered);
    else if (cbxEmpresa_->count() > 0)
        cbxEmpresa_->setCurrentIndex(0);
    cbxEmpresaClick();
    // Must follow cbxEmpresaClick, which rebuilds the user list and ends with no user selected.
    // When the remembered user is not among the active ones, the focus goes to the user combo
    // instead of the password.
    selectCode(cbxUsuario_, LeCodUsuarioRegistro());
    if (cbxUsuario_->currentIndex() >= 0)
        edtSenha_->setFocus();
    else
        cbxUsuario_->setFocus();
}

void TfrmAcesso::cbxEmpresaClick()
{
    const int company = selectedCode(cbxEmpresa_);
    if (company < 0)
        return;
    cbxUsuario_->clear();
    QSqlQuery q = dm_.Connection().exec(
        QStringLiteral("SELECT COD_USER, APELIDO FROM TUSUARIOS WHERE COD_EMPRESA = ? "
                       "AND ATIVO = 'S' ORDER BY APELIDO") +
            db::textCollationClause(dm_.Connection().engine()),
        {company});
    while (q.next())
        cbxUsuario_->addItem(q.value(1).toString(), q.value(0).toInt());
    // Qt selects the first item added to an empty combo; undoing that makes the user pick a name
    // rather than log in as the first in the list.
    cbxUsuario_->setCurrentIndex(-1);
}

int TfrmAcesso::FailureDelayMs(int failures)
{
    return passwordFailureDelayMs(failures);
}

bool TfrmAcesso::Waiting() const
{
    return waitTimer_->isActive();
}

bool TfrmAcesso::ValidaAcesso(QString &message, QWidget *&control)
{
    message.clear();
    control = nullptr;
    const int company = selectedCode(cbxEmpresa_);
    const int user = selectedCode(cbxUsuario_);
    // One message covers a missing company and a missing user, and the focus goes to the user
    // combo in either case.
    if (user < 0 || company < 0 || cbxUsuario_->currentText().trimmed().isEmpty()) {
        message = QStringLiteral("Usuário não foi selecionado!");
        control = cbxUsuario_;
        return false;
    }
    // The password exactly as typed: blanks and letter case are part of it.
    const QString password = edtSenha_->text();
    if (password.isEmpty()) {
        message = QStringLiteral("A senha está em branco!");
        control = edtSenha_;
        return false;
    }

    if (!app::ConfereSenhaAcesso(dm_.Connection(), company, user, password)) {
        // Counted before the delay is worked out, so the first refusal passes 1 and the second 2.
        // A blank password or missing user returns earlier and adds neither a failure nor a wait.
        ++failures_;
        message = QStringLiteral("Senha incorreta");
        btnOk_->setEnabled(false);
        waitTimer_->start(FailureDelayMs(failures_));
        return false;
    }
    failures_ = 0;
    db::TRyApplicationContext::LoadContext(company, user, false);
    dm_.AbreTabelas(true);
    return true;
}

void TfrmAcesso::btnOkClick()
{
    // Disabling the button does not stop a direct call to this public method, so the wait is
    // tested here too.
    if (Waiting())
        return;
    QString message;
    QWidget *control = nullptr;
    if (ValidaAcesso(message, control)) {
        accept();
        return;
    }
    TRyMessage::ShowError(message);
    if (control && control->isEnabled() && control->isVisible())
        control->setFocus();
}

void TfrmAcesso::done(int result)
{
    // Both accept() and reject() end here; a cancelled login leaves the remembered codes as they
    // were.
    if (result == QDialog::Accepted) {
        GravaCodEmpresaRegistro(selectedCode(cbxEmpresa_));
        GravaCodUsuarioRegistro(selectedCode(cbxUsuario_));
    }
    QDialog::done(result);
}

} // namespace tarvo::shell
