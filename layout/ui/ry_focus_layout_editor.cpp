#include "layout/ui/ry_focus_layout_editor.h"

#include "layout/ui/ry_focus.h"
#include "layout/ui/ry_focus_component_selection.h"
#include "layout/ui/ry_focus_object_inspector.h"
#include "layout/ui/widget_property_access.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/ui/form_registry.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>

namespace tarvo::layout::ui {

namespace {

// The editor's dialog asks before it closes.
class EditorDialog : public QDialog {
public:
    EditorDialog(TRyFocusLayoutEditor &editor) : editor_(editor) {}

    void done(int result) override
    {
        const std::optional<bool> answer = editor_.CloseQuery();
        if (!answer)
            return;
        QDialog::done(*answer ? QDialog::Accepted : QDialog::Rejected);
        (void)result;
    }

private:
    TRyFocusLayoutEditor &editor_;
};

} // namespace

TRyFocusLayoutEditor::TRyFocusLayoutEditor(TRyFocusConfigManager &live) : live_(live) {}

TRyFocusLayoutEditor::~TRyFocusLayoutEditor()
{
    try {
        Finish(false);
    } catch (...) {
        // The window is going: a layout it cannot reload no longer matters.
    }
}

void TRyFocusLayoutEditor::makeInert(QWidget &copy)
{
    // No business code of the copy may run: its signals are blocked and its actions removed
    // (their shortcuts with them).
    copy.setProperty(kInertCopyProperty, true);
    // Tool bars and tool buttons draw their actions: those stay, silent, as pictures.
    QList<QObject *> objects = copy.findChildren<QObject *>();
    for (QObject *object : objects) {
        auto *widget = qobject_cast<QWidget *>(object);
        if (widget && !qobject_cast<QToolBar *>(widget) && !qobject_cast<QToolButton *>(widget))
            for (QAction *action : widget->actions())
                widget->removeAction(action);
        object->blockSignals(true);
    }
    for (QAction *action : copy.actions())
        copy.removeAction(action);
    copy.blockSignals(true);
}

void TRyFocusLayoutEditor::Begin(int mode)
{
    Finish(false);
    QWidget *live = qobject_cast<QWidget *>(live_.window());
    if (!live)
        return;
    TRyFocus::setEditing(true);
    try {
        auto *dialog = new EditorDialog(*this);
        dialog_ = dialog;
        dialog_->setObjectName(QStringLiteral("frmRyFocusLayoutEditor"));
        dialog_->setWindowTitle(mode == 1 ? QStringLiteral("Traduzir Formulário")
                                          : QStringLiteral("Editar layout do Formulário"));
        QWidget *copy = tarvo::CriaFormPorNome(plainClassName(*live));
        if (!copy)
            throw Error(QStringLiteral("Não foi possível criar a cópia da janela %1.")
                            .arg(plainClassName(*live)));
        copy_ = copy;
        copy->setObjectName(live->objectName() + QStringLiteral("_1"));
        copy->setAttribute(Qt::WA_DeleteOnClose, false);
        makeInert(*copy);
        copyManager_ = std::make_unique<TRyFocusConfigManager>(*copy, true, widgetPropertyAccess(),
                                                               live_.fileName());
        copyManager_->MergeFrom(live_, false);
        selection_ = std::make_unique<TRyFocusComponentSelection>(*copy);
        inspector_ = new TRyFocusObjectInspector(copyManager_->current(), *selection_, mode);
        inspector_->SetConflicts(live_.conflicts());
        auto *area = new QScrollArea;
        area->setObjectName(QStringLiteral("sbxCopia"));
        area->setWidget(copy);
        area->setWidgetResizable(false);
        auto *layout = new QHBoxLayout(dialog_);
        layout->addWidget(area, 1);
        layout->addWidget(inspector_);
        dialog_->resize(1270, 700);
    } catch (...) {
        Finish(false);
        throw;
    }
}

std::optional<bool> TRyFocusLayoutEditor::CloseQuery()
{
    if (copyManager_ && copyManager_->current().HasChanges()) {
        const int answer = TRyMessage::ShowMessageBox(
            QStringLiteral("Deseja gravas as alterações realizadas?"), 3, 3, 2);
        if (answer == int(MessageButton::Cancel))
            return std::nullopt;
        return answer == int(MessageButton::Yes);
    }
    if (!TRyMessage::Confirm(QStringLiteral("Confirma o fechamento do editor?"), false))
        return std::nullopt;
    return false;
}

void TRyFocusLayoutEditor::Finish(bool save)
{
    if (!dialog_ && !copyManager_) {
        TRyFocus::setEditing(false);
        return;
    }
    try {
        if (save && copyManager_) {
            live_.MergeFrom(*copyManager_, true);
            live_.Save();
        }
        live_.Reload();
    } catch (...) {
        selection_.reset();
        copyManager_.reset();
        delete dialog_.data();
        TRyFocus::setEditing(false);
        throw;
    }
    selection_.reset();
    copyManager_.reset();
    delete dialog_.data();
    TRyFocus::setEditing(false);
}

void TRyFocusLayoutEditor::Execute(int mode)
{
    try {
        Begin(mode);
        const bool save = dialog_->exec() == QDialog::Accepted;
        Finish(save);
    } catch (const Error &error) {
        TRyMessage::ShowError(error.message());
        Finish(false);
    }
}

} // namespace tarvo::layout::ui
