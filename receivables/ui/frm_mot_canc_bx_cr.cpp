#include "receivables/ui/frm_mot_canc_bx_cr.h"

#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

TfrmMotCancBxCR::TfrmMotCancBxCR(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"frmMotCancBxCR"_s);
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
    btnSalvar = new QPushButton(u"Salvar"_s, this);
    btnSalvar->setObjectName(u"btnSalvar"_s);
    botoes->addWidget(btnSalvar);
    layout->addLayout(botoes);
    actSalvar = new QAction(u"Salvar"_s, this);
    actSalvar->setObjectName(u"actSalvar"_s);
    actSalvar->setShortcut(QKeySequence(u"Ctrl+S"_s));
    addAction(actSalvar);
    // Left with Salvar or the close box only.
    actFechar = new QAction(u"Fechar"_s, this);
    actFechar->setObjectName(u"actFechar"_s);
    actFechar->setShortcut(QKeySequence(u"Ctrl+F"_s));
    actFechar->setEnabled(false);
    addAction(actFechar);
    connect(actSalvar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actSalvarExecute(); }); });
    connect(btnSalvar, &QPushButton::clicked, actSalvar, &QAction::trigger);
    resize(420, 200);
}

QString TfrmMotCancBxCR::Caption()
{
    return u"::Justificativa Cancelamento Baixa (CR)::"_s;
}

void TfrmMotCancBxCR::actSalvarExecute()
{
    const QString texto = mmoJustificativa->toPlainText().trimmed();
    QString recusa;
    if (texto.isEmpty())
        recusa = u"Informe a justificativa da exclusão do título!"_s;
    else if (texto.size() < 15)
        recusa = u"Justificativa da exclusão do título deve ter no mínimo 15 caracteres!"_s;
    else if (texto.size() > 80)
        recusa = u"Justificativa da exclusão do título deve ter no máximo 80 caracteres!"_s;
    if (!recusa.isEmpty()) {
        // The plain information box with OK, not the program's message box.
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
    usuario_ = u.name.trimmed();
    justificativa_ = texto;
    accept();
}

} // namespace tarvo::receivables
