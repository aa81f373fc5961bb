#include "framework/ui/frm_temp_actions.h"

#include "framework/ui/frm_ajuda.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStatusBar>
#include <QWidget>

namespace tarvo {

QAction *criaAcaoTemplate(QWidget *window, const QString &name, const QString &caption,
                          const QString &hint, const QKeySequence &shortcut)
{
    auto *action = new QAction(caption, window);
    action->setObjectName(name);
    action->setToolTip(hint.isEmpty() ? caption : hint);
    action->setStatusTip(hint);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    return action;
}

QLabel *criaPainelStatus(QStatusBar *bar, int width, const QString &text)
{
    auto *label = new QLabel(text, bar);
    label->setFixedWidth(width);
    bar->addWidget(label);
    return label;
}

QLineEdit *criaEditData(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setInputMask(QStringLiteral("99/99/99;_"));
    edit->setMaxLength(8);
    return edit;
}

namespace {
QPointer<TfrmTemplateAjuda> frmTemplateAjuda;
}

TfrmTemplateAjuda *AjudaAntigaAtual()
{
    return frmTemplateAjuda;
}

void AbreAjudaAntiga(QWidget *form, const QString &prefixo)
{
    if (!frmTemplateAjuda)
        frmTemplateAjuda = new TfrmTemplateAjuda();
    QString caption = form->windowTitle();
    for (int i = 0; i < 2; ++i) {
        const qsizetype at = caption.indexOf(QStringLiteral("::"));
        if (at >= 0)
            caption.remove(at, 2);
    }
    frmTemplateAjuda->setTitle(TfrmTemplateAjuda::TituloDoCaption(caption));
    frmTemplateAjuda->setWindowTitle(prefixo + caption + QStringLiteral(" ::"));
    frmTemplateAjuda->setHelpKey(QStringLiteral("T") + form->objectName());
    TfrmTemplateAjuda::runModal(*frmTemplateAjuda);
}

} // namespace tarvo
