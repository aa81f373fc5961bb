/*
 * Builds a small modal dialog that asks for a written justification and keeps the outcome for its
 * caller. Saving passes the text to VerificaJustificativaLote: a refusal shows its message and
 * leaves the dialog open, while an accepted text is stored with the current user's name before the
 * dialog closes. The Fechar route clears both values instead. The caller reads the getters once
 * the dialog has ended.
 */
#include "commercial/ui/frm_motivo_exc_cad_lote.h"

#include "commercial/lotes_pedido.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace tarvo::commercial {

TfrmMotivoExcCadLote::TfrmMotivoExcCadLote(const QString &modo, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMotivoExcCadLote"));
    // Only the exact text "ALTER" selects the alteration title; any other modo, not just "EXC",
    // gets the deletion title.
    setWindowTitle(modo == QLatin1String("ALTER")
                       ? QString::fromUtf8(":: Motivo de Alteração do Lote de Digitação ::")
                       : QString::fromUtf8(":: Motivo de Exclusão do Lote de Digitação ::"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Justificativa"), this));
    mmJustificativa = new QPlainTextEdit(this);
    mmJustificativa->setObjectName(QStringLiteral("mmJustificativa"));
    layout->addWidget(mmJustificativa, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    resize(520, 220);

    connect(btnSalvar, &QPushButton::clicked, this, &TfrmMotivoExcCadLote::actSalvarExecute);
    connect(btnFechar, &QPushButton::clicked, this, &TfrmMotivoExcCadLote::actFecharExecute);
    // The shortcuts run the same methods as the buttons, so neither route skips the check or the
    // clearing.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this), &QShortcut::activated, this,
            &TfrmMotivoExcCadLote::actSalvarExecute);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this), &QShortcut::activated, this,
            &TfrmMotivoExcCadLote::actFecharExecute);
    mmJustificativa->setFocus();
}

void TfrmMotivoExcCadLote::actSalvarExecute()
{
    const Recusa recusa = VerificaJustificativaLote(mmJustificativa->toPlainText());
    if (!recusa.aceita()) {
        MensagemSistema(recusa.mensagem, recusa.tipo);
        mmJustificativa->setFocus();
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    usuario_ = user.name;
    // The check receives the raw text but the trimmed one is kept: "  erro  " is stored as "erro".
    justificativa_ = mmJustificativa->toPlainText().trimmed();
    confirmado_ = true;
    // Must stay last: code connected to the accepted signal can run inside this call and needs the
    // three values already set.
    accept();
}

void TfrmMotivoExcCadLote::actFecharExecute()
{
    confirmado_ = false;
    usuario_.clear();
    justificativa_.clear();
    reject();
}

} // namespace tarvo::commercial
