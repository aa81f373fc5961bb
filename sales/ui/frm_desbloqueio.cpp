/*
 * A single dialog that lifts a block by password or by written justification, the mode being
 * chosen by its public fields. Showing it runs FormShow, which adapts the label, echo mode and
 * widths to the mode and resets the outcome, so the fields must be set beforehand. Confirm then
 * checks the trimmed text by length or through SenhasLiberacao. Resultado carries the answer back
 * and becomes true only on an accepted entry.
 */
#include "sales/ui/frm_desbloqueio.h"

#include "framework/core/messages.h"
#include "framework/ui/tarvo_application.h"
#include "sales/ui/teclas_confirmacao.h"
#include "sales/ui/moldura_liberacao.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

// Builds only what both modes share. The reason is still empty and the label says "Senha" until
// FormShow fills them from the public fields.
TfrmDesbloqueio::TfrmDesbloqueio(db::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(u"frmDesbloqueio"_s);
    setWindowTitle(u":: Desbloquear ::"_s);
    setModal(true);

    const MolduraLiberacao moldura = CriaMolduraLiberacao(*this, QString(), u"UF_frmDesbloqueio"_s);
    lblMotivo = moldura.lblMotivo;
    // Room for two lines of reason.
    lblMotivo->setMinimumHeight(2 * lblMotivo->fontMetrics().lineSpacing());
    imgBloqueio = moldura.imgBloqueio;
    btnCancelar = moldura.btnCancelar;
    btnConfirmar = moldura.btnConfirmar;
    stbStatus = moldura.stbStatus;
    lblEntrada = new QLabel(u"Senha"_s, this);
    lblEntrada->setObjectName(u"lblEntrada"_s);
    edtEntrada = new QLineEdit(this);
    edtEntrada->setObjectName(u"edtEntrada"_s);
    // One limit serves both modes, so a TamanhoMinimo above 100 could never be met.
    edtEntrada->setMaxLength(100);
    lblEntrada->setBuddy(edtEntrada);

    auto *campos = new QGridLayout;
    campos->addWidget(lblMotivo, 0, 1, 1, 2);
    campos->addWidget(lblEntrada, 1, 1);
    campos->addWidget(edtEntrada, 1, 2);
    campos->setColumnStretch(2, 1);
    MontaDialogoLiberacao(*this, moldura, campos, 2, 410);

    connect(btnConfirmar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnConfirmarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmDesbloqueio::btnCancelarClick);
}

// Resetting Resultado and the edit here lets the same object be shown again without carrying over
// an earlier release or entry.
void TfrmDesbloqueio::FormShow()
{
    lblMotivo->setText(Motivo);
    Resultado = false;
    edtEntrada->clear();
    if (ModoJustificativa) {
        lblEntrada->setText(u"Justificativa"_s);
        edtEntrada->setEchoMode(QLineEdit::Normal);
        lblMotivo->setFixedWidth(321);
        setFixedWidth(448);
    } else {
        lblEntrada->setText(u"Senha"_s);
        edtEntrada->setEchoMode(QLineEdit::Password);
        lblMotivo->setFixedWidth(281);
        setFixedWidth(410);
    }
    edtEntrada->setFocus();
}

void TfrmDesbloqueio::btnConfirmarClick()
{
    // All later checks use the trimmed text, so padding does not count: with TamanhoMinimo 10,
    // "ok" followed by twelve spaces has length 2 and is refused.
    const QString digitado = edtEntrada->text().trimmed();
    if (digitado.isEmpty()) {
        MensagemSistema(ModoJustificativa ? u"Informe a justificativa!"_s : u"Informe a senha!"_s,
                        u"I"_s);
        edtEntrada->setFocus();
        return;
    }
    if (ModoJustificativa) {
        // A justification of exactly the least length is enough.
        if (TamanhoMinimo > 0 && digitado.size() < TamanhoMinimo) {
            MensagemSistema(u"Justificativa deve ter mais de %1 caracteres!"_s.arg(TamanhoMinimo),
                            u"I"_s);
            edtEntrada->setFocus();
            return;
        }
        Resultado = true;
        accept();
        return;
    }
    if (!Senha) {
        // Nothing to check the password against: never a release.
        MensagemSistema(u"Senha inválida!"_s, u"I"_s);
        edtEntrada->setFocus();
        return;
    }
    // Unlike the justification branch, the outcome depends on the service. Only Concedida sets
    // Resultado; the other two leave the dialog open with the typed text still in the edit.
    switch (SenhasLiberacao::instancia().Verifica(db_, *Senha, digitado, Motivo)) {
    case ResultadoLiberacao::Aguardando:
        // As at the login: Confirm does nothing until the wait after a refusal is over.
        edtEntrada->setFocus();
        return;
    case ResultadoLiberacao::Concedida:
        Resultado = true;
        accept();
        return;
    case ResultadoLiberacao::Recusada:
        MensagemSistema(u"Senha inválida!"_s, u"I"_s);
        edtEntrada->setFocus();
        return;
    }
}

void TfrmDesbloqueio::btnCancelarClick()
{
    Resultado = false;
    reject();
}

void TfrmDesbloqueio::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Without this test, restoring the minimised dialog would run FormShow again and erase what
    // the user had typed.
    if (!event->spontaneous())
        FormShow();
}

// QDialog sees only the keys for which the helper returns false.
void TfrmDesbloqueio::keyPressEvent(QKeyEvent *event)
{
    if (!TeclaConfirmaCancela(
            event, [this] { btnConfirmarClick(); }, [this] { btnCancelarClick(); }))
        QDialog::keyPressEvent(event);
}

// The mode follows from senha alone: with std::nullopt and tamanhoMinimo 15, a justification of 15
// characters or more is asked for; with a password given, the minimum plays no part. The result of
// exec() is ignored because Resultado already tells a release from every other way of closing.
bool ExibeDesbloqueio(db::Database &db, const QString &motivo,
                      std::optional<SenhaLiberacao> senha, int tamanhoMinimo, QWidget *parent)
{
    TfrmDesbloqueio dialogo(db, parent);
    dialogo.Motivo = motivo;
    dialogo.Senha = senha;
    dialogo.ModoJustificativa = !senha.has_value();
    dialogo.TamanhoMinimo = tamanhoMinimo;
    dialogo.exec();
    return dialogo.Resultado;
}

} // namespace tarvo::sales
