/*
 * Password-protected release dialogs that share one Confirm sequence. The base class builds the
 * form and runs the checks; each derived dialog only answers, through virtual methods, whether a
 * release is allowed, which password applies and which flags are touched. Control goes from the
 * button to the blank check, then Habilitado, Senha and SenhasLiberacao, and only a granted result
 * writes a flag. The flags live in the EstadoPedido held by reference, so that object and the
 * database must outlive the dialog.
 */
#include "sales/ui/frm_desbloquear_estoq_zer.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/ui/tarvo_application.h"
#include "sales/parametros_venda.h"
#include "sales/pedido_estado.h"
#include "sales/ui/moldura_liberacao.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

namespace tarvo::sales {

DialogoSenhaLiberacao::DialogoSenhaLiberacao(db::Database &db, EstadoPedido &estado,
                                             const QString &caption, const QString &motivo,
                                             const QString &status, QWidget *parent)
    : QDialog(parent), db_(db), estado_(estado)
{
    setWindowTitle(caption);
    setModal(true);

    // The frame must be created first, because its reason label goes into the grid below and its
    // buttons are connected at the end. MontaDialogoLiberacao comes once the grid is filled.
    const MolduraLiberacao moldura = CriaMolduraLiberacao(*this, motivo, status);
    lblMotivo = moldura.lblMotivo;
    imgBloqueio = moldura.imgBloqueio;
    btnCancelar = moldura.btnCancelar;
    btnConfirmar = moldura.btnConfirmar;
    stbStatus = moldura.stbStatus;
    auto *lblSenha = new QLabel(QStringLiteral("Senha"), this);
    lblSenha->setObjectName(QStringLiteral("lblSenha"));
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    // Input stops at 30 characters, so a longer release password could not be entered in full.
    edtSenha->setMaxLength(30);
    edtSenha->setEchoMode(QLineEdit::Password);
    lblSenha->setBuddy(edtSenha);

    auto *campos = new QGridLayout;
    campos->addWidget(lblMotivo, 0, 1, 1, 2);
    campos->addWidget(lblSenha, 1, 1);
    campos->addWidget(edtSenha, 1, 2);
    campos->setColumnStretch(2, 1);
    MontaDialogoLiberacao(*this, moldura, campos, 2, 460);

    // Confirm reaches the database through Habilitado and Verifica, so it runs inside ui::guarded.
    // Cancel only changes the edit and a flag in memory and is connected directly.
    connect(btnConfirmar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnConfirmarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &DialogoSenhaLiberacao::btnCancelarClick);
}

// The checks run from cheapest to dearest, and a blank edit or a disallowed release returns before
// Verifica is called. Every outcome but Concedida leaves the dialog open and the flags as they
// were.
void DialogoSenhaLiberacao::btnConfirmarClick()
{
    // Trimming serves the blank test only: Verifica receives the text as typed, so leading and
    // trailing spaces are part of what it checks.
    if (edtSenha->text().trimmed().isEmpty()) {
        MensagemSistema(QStringLiteral("Informe a senha"), QStringLiteral("I"));
        edtSenha->setFocus();
        return;
    }
    // Asked at each Confirm rather than when the dialog opens. A false answer gives no message, so
    // the user sees the dialog simply stay open.
    if (!Habilitado())
        return;
    const std::optional<SenhaLiberacao> senha = Senha();
    if (!senha)
        return;
    // The reason handed over is the label's current text, so changing lblMotivo also changes what
    // Verifica is given.
    switch (
        SenhasLiberacao::instancia().Verifica(db_, *senha, edtSenha->text(), lblMotivo->text())) {
    case ResultadoLiberacao::Aguardando:
        // As at the login: Confirm does nothing until the wait after a refusal is over.
        return;
    case ResultadoLiberacao::Concedida:
        *FlagConfirmar() = true;
        // accept() ends a modal exec(), so the flag is set first and is already true when the
        // caller goes on.
        accept();
        return;
    case ResultadoLiberacao::Recusada:
        MensagemSistema(QStringLiteral("Senha inválida"), QStringLiteral("I"));
        edtSenha->clear();
        edtSenha->setFocus();
        return;
    }
}

// The edit is emptied so that the password does not remain in it if the same dialog object is
// shown again. FlagCancelar falls back to FlagConfirmar unless overridden, and a null pointer
// means there is nothing to clear.
void DialogoSenhaLiberacao::btnCancelarClick()
{
    edtSenha->clear();
    if (bool *flag = FlagCancelar())
        *flag = false;
    reject();
}

void DialogoSenhaLiberacao::FormShow()
{
    if (bool *flag = FlagExibir())
        *flag = false;
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored. Skipping them keeps the flag reset to the times the program itself shows the dialog.
void DialogoSenhaLiberacao::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// Enter is consumed here because QDialog would otherwise press the default button with it.
// Key_Return is the main key and Key_Enter the keypad one, so both are tested.
void DialogoSenhaLiberacao::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        event->accept();
        return;
    }
    // Esc closes without touching the flag.
    QDialog::keyPressEvent(event);
}

// --- stock

Tfrm_DesbloquearEstoqZer::Tfrm_DesbloquearEstoqZer(db::Database &db, EstadoPedido &estado,
                                                   QWidget *parent)
    : Tfrm_DesbloquearEstoqZer(db, estado, QStringLiteral(":: Desbloquear estoque negativo ::"),
                               QStringLiteral("Motivo do Bloqueio"),
                               QStringLiteral("UF_Desbloquear"), parent)
{
}

// Lets the derived dialogs reuse the stock release with their own texts. The object name set here
// is provisional for them: their constructor bodies run later and replace it.
Tfrm_DesbloquearEstoqZer::Tfrm_DesbloquearEstoqZer(db::Database &db, EstadoPedido &estado,
                                                   const QString &caption, const QString &motivo,
                                                   const QString &status, QWidget *parent)
    : DialogoSenhaLiberacao(db, estado, caption, motivo, status, parent)
{
    setObjectName(QStringLiteral("frm_DesbloquearEstoqZer"));
}

bool Tfrm_DesbloquearEstoqZer::Habilitado()
{
    // Only an exact "S" enables the release; a blank or a lower-case "s" makes Confirm return
    // without a word.
    return ParametrosVenda::le(db_).BLOQ_PED_ESTQ_ZER == QLatin1String("S");
}

std::optional<SenhaLiberacao> Tfrm_DesbloquearEstoqZer::Senha()
{
    return SenhaLiberacao::EstoqueZerado;
}

bool *Tfrm_DesbloquearEstoqZer::FlagConfirmar()
{
    return &estado_.DesbloqueioEstoque;
}

// Showing and Confirm share one flag, so opening the dialog withdraws an earlier stock release.
// Leaving with Esc then keeps it withdrawn until a password is accepted again.
bool *Tfrm_DesbloquearEstoqZer::FlagExibir()
{
    return &estado_.DesbloqueioEstoque;
}

// --- allowance balance

TfrmPedDesbloquearVerba::TfrmPedDesbloquearVerba(db::Database &db, EstadoPedido &estado,
                                                 QWidget *parent)
    : Tfrm_DesbloquearEstoqZer(db, estado,
                               QStringLiteral(":: Desbloquear venda por saldo da verba ::"),
                               QStringLiteral("Desbloquear venda por Saldo da Verba Comercial."),
                               QStringLiteral("UF_frmPedDesbloquearVerba"), parent)
{
    setObjectName(QStringLiteral("frmPedDesbloquearVerba"));
}

bool TfrmPedDesbloquearVerba::Habilitado()
{
    return true;
}

std::optional<SenhaLiberacao> TfrmPedDesbloquearVerba::Senha()
{
    return SenhaLiberacao::SaldoVerba;
}

bool *TfrmPedDesbloquearVerba::FlagConfirmar()
{
    return &estado_.DesbloqueioVerba;
}

bool *TfrmPedDesbloquearVerba::FlagCancelar()
{
    // Cancel is the stock release's: it clears the stock release, not this one.
    return &estado_.DesbloqueioEstoque;
}

// --- delivery date

TfrmPedDesbDtEntrega::TfrmPedDesbDtEntrega(db::Database &db, EstadoPedido &estado, QWidget *parent)
    : Tfrm_DesbloquearEstoqZer(db, estado, QStringLiteral(":: Desbloquear Data de Entrega ::"),
                               QStringLiteral("Motivo do Bloqueio"),
                               QStringLiteral("UF_frmPedDesbDtEntrega"), parent)
{
    setObjectName(QStringLiteral("frmPedDesbDtEntrega"));
}

bool TfrmPedDesbDtEntrega::Habilitado()
{
    return ParametrosVenda::le(db_).BLOQ_DT_ENTREGA == QLatin1String("S");
}

std::optional<SenhaLiberacao> TfrmPedDesbDtEntrega::Senha()
{
    return SenhaLiberacao::DataEntrega;
}

// The inherited FlagCancelar calls this override, so Cancel clears the delivery-date flag without
// an override of its own.
bool *TfrmPedDesbDtEntrega::FlagConfirmar()
{
    return &estado_.DesbloqueioDataEntrega;
}

// --- minimum margin

Tfrm_DesbloqMargLucroMin::Tfrm_DesbloqMargLucroMin(db::Database &db, EstadoPedido &estado,
                                                   QWidget *parent)
    : Tfrm_DesbloquearEstoqZer(db, estado, QStringLiteral(":: Desbloquear Margem Lucro Mínima ::"),
                               QStringLiteral("Percentual Mínimo Margem de Lucro não atingido"),
                               QStringLiteral("UF_Desbloquear"), parent)
{
    setObjectName(QStringLiteral("frm_DesbloqMargLucroMin"));
}

bool Tfrm_DesbloqMargLucroMin::Habilitado()
{
    // The gate is a number here, not an "S": 0 or a negative minimum disables the release, while
    // 0.5 lets Confirm go on to the password.
    return ParametrosVenda::le(db_).PERC_LUCRO_MIN_PED > 0;
}

std::optional<SenhaLiberacao> Tfrm_DesbloqMargLucroMin::Senha()
{
    return SenhaLiberacao::MargemLucroMinima;
}

bool *Tfrm_DesbloqMargLucroMin::FlagConfirmar()
{
    return &estado_.DesbloqueioMargem;
}

// Needed besides FlagConfirmar: without it the inherited version would clear the stock release on
// showing and leave an old margin release standing.
bool *Tfrm_DesbloqMargLucroMin::FlagExibir()
{
    return &estado_.DesbloqueioMargem;
}

} // namespace tarvo::sales
