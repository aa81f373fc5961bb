/*
 * Asks for the reason behind a payables settlement reversal and hands it back through two strings.
 * The save button trims the text, passes it to RecusaJustificativaCancelamentoCP and, when that
 * returns no refusal, stores the user's name and the text before closing. Leaving by another way
 * keeps both strings empty, which is how a caller tells the outcomes apart.
 */
#include "payables/ui/frm_baixa_mot_canc_cp.h"

#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "payables/baixa_cancela_pagar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

TfrmMotCancBxCP::TfrmMotCancBxCP(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"frmMotCancBxCP"_s);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    auto *rotulo = new QLabel(u"Justificativa"_s, this);
    rotulo->setObjectName(u"lblJustificativa"_s);
    layout->addWidget(rotulo);
    mmoJustificativa = new QPlainTextEdit(this);
    mmoJustificativa->setObjectName(u"mmoJustificativa"_s);
    rotulo->setBuddy(mmoJustificativa);
    layout->addWidget(mmoJustificativa);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    BitBtn2 = new QPushButton(u"Salvar"_s, this);
    BitBtn2->setObjectName(u"BitBtn2"_s);
    botoes->addWidget(BitBtn2);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    actFechar = new QAction(u"Fechar"_s, this);
    actFechar->setObjectName(u"actFechar"_s);
    actFechar->setShortcut(QKeySequence(u"Ctrl+F"_s));
    addAction(actFechar);
    connect(actFechar, &QAction::triggered, this, &QDialog::reject);
    // Button and Ctrl+F share one action, so both leave through reject() with nothing stored.
    connect(btnFechar, &QPushButton::clicked, actFechar, &QAction::trigger);
    connect(BitBtn2, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { BitBtn2Click(); }); });
    resize(420, 200);
}

QString TfrmMotCancBxCP::Caption()
{
    return u"::Justificativa Cancelamento Baixa(CP)::"_s;
}

void TfrmMotCancBxCP::BitBtn2Click()
{
    const QString texto = mmoJustificativa->toPlainText().trimmed();
    // The refusal text doubles as the verdict: empty means accepted. After a refusal the typed
    // text stays in the box with the focus on it, so the clerk can mend it.
    const QString recusa = RecusaJustificativaCancelamentoCP(texto);
    if (!recusa.isEmpty()) {
        MessageRequest box;
        box.caption = windowTitle();
        box.text = recusa;
        box.icon = MessageIcon::Information;
        box.buttons = {MessageButton::Ok};
        messagePresenter().present(box);
        mmoJustificativa->setFocus();
        return;
    }
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    // Both results are set past the check and just before accept(), so a non-empty justification
    // is one that passed.
    usuario_ = u.name.trimmed();
    justificativa_ = texto;
    accept();
}

} // namespace tarvo::payables
