#include "layout/ui/ry_focus_layout_editor.h"

#include "layout/ui/bound_custom_values.h"
#include "layout/ui/ry_focus.h"
#include "layout/ui/ry_focus_component_selection.h"
#include "layout/ui/ry_focus_object_inspector.h"
#include "layout/ui/widget_property_access.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QShowEvent>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>

namespace tarvo::layout::ui {

namespace {

// Each page of the copy's tab widgets is shown once, so that its controls are laid out before
// they are highlighted; the first page stays shown.
void showEveryPage(QWidget &copy)
{
    for (QTabWidget *tabs : copy.findChildren<QTabWidget *>()) {
        for (int page = tabs->count() - 1; page >= 0; --page) {
            tabs->setCurrentIndex(page);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
    }
}

// The copy opens no dataset, so its grids would show no columns or bare field names: each
// takes the columns of the live window's grid of its name (titles, widths, hidden ones, order),
// without rows.
void copyGridColumns(const QWidget &live, QWidget &copy)
{
    for (QTableView *grid : copy.findChildren<QTableView *>()) {
        if (grid->objectName().isEmpty())
            continue;
        const auto *source = live.findChild<QTableView *>(grid->objectName());
        const QAbstractItemModel *model = source ? source->model() : nullptr;
        if (!model || model->columnCount() == 0)
            continue;
        auto *columns = new QStandardItemModel(0, model->columnCount(), grid);
        for (int column = 0; column < model->columnCount(); ++column) {
            auto *title = new QStandardItem(
                model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
            title->setData(gridFieldName(*model, column), kFieldNameRole);
            columns->setHorizontalHeaderItem(column, title);
        }
        grid->setModel(columns);
        const QHeaderView *from = source->horizontalHeader();
        QHeaderView *to = grid->horizontalHeader();
        for (int column = 0; column < model->columnCount(); ++column) {
            grid->setColumnHidden(column, source->isColumnHidden(column));
            grid->setColumnWidth(column, source->columnWidth(column));
            to->moveSection(to->visualIndex(column), from->visualIndex(column));
        }
    }
}

// The editor's dialog asks before it closes.
class EditorDialog : public QDialog {
public:
    EditorDialog(TRyFocusLayoutEditor &editor) : editor_(editor) {}

    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        if (event->spontaneous())
            return;
        if (editor_.copy())
            showEveryPage(*editor_.copy());
        if (!placed_ && screen()) {
            placed_ = true;
            editor_.PlaceWindows(screen()->availableGeometry());
        }
        if (editor_.inspector())
            editor_.inspector()->show();
    }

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
    bool placed_ = false;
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
    // The descendant's actions get their pictures when the window is shown: the copy's buttons
    // take them now, and keep picture and caption when their actions go.
    tarvo::ui::applyStandardIcons(&copy);
    // A tool bar's actions are its buttons: they stay, each button without its action.
    QList<QObject *> objects = copy.findChildren<QObject *>();
    for (QObject *object : objects) {
        auto *widget = qobject_cast<QWidget *>(object);
        if (widget && !qobject_cast<QToolBar *>(widget))
            for (QAction *action : widget->actions())
                widget->removeAction(action);
        object->blockSignals(true);
    }
    for (QAction *action : copy.actions())
        copy.removeAction(action);
    copy.blockSignals(true);
    // A tab bar still turns its widget's pages; the tab widget's own signals, which the
    // window's handlers hear, stay blocked.
    for (QTabWidget *tabs : copy.findChildren<QTabWidget *>())
        tabs->tabBar()->blockSignals(false);
}

void TRyFocusLayoutEditor::Begin(int mode)
{
    Finish(false);
    QWidget *live = qobject_cast<QWidget *>(live_.window());
    if (!live)
        return;
    TRyFocus::setEditing(true);
    try {
        // The live window as it is now (a grid's columns come when its dataset opens), so
        // that the copy takes only what the live window really shows.
        live_.Reload();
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
        copyGridColumns(*live, *copy);
        copyManager_ = std::make_unique<TRyFocusConfigManager>(*copy, true, widgetPropertyAccess(),
                                                               live_.fileName());
        copyManager_->MergeFrom(live_, false);
        selection_ = std::make_unique<TRyFocusComponentSelection>(*copy);
        inspector_ = new TRyFocusObjectInspector(copyManager_->current(), *selection_, mode,
                                                 dialog_);
        inspector_->SetConflicts(live_.conflicts());
        auto *area = new QScrollArea;
        area->setObjectName(QStringLiteral("sbxCopia"));
        area->setWidget(copy);
        area->setWidgetResizable(false);
        auto *layout = new QHBoxLayout(dialog_);
        layout->addWidget(area, 1);
        dialog_->resize(copy->size() + QSize(24, 24));
    } catch (...) {
        Finish(false);
        throw;
    }
}

void TRyFocusLayoutEditor::PlaceWindows(const QRect &workArea)
{
    if (!dialog_ || !inspector_)
        return;
    inspector_->PlaceAt(workArea);
    // The dialog takes the rest of the work area, right of the inspector, no larger than the
    // copy needs.
    const QRect rest = workArea.adjusted(TRyFocusObjectInspector::kWidth, 0, 0, 0);
    const QSize frame = dialog_->frameGeometry().size() - dialog_->geometry().size();
    const QSize room = rest.size() - frame;
    const QSize wanted = dialog_->sizeHint().expandedTo(copy_ ? copy_->size() + QSize(24, 24)
                                                              : QSize());
    dialog_->resize(wanted.boundedTo(room));
    dialog_->move(rest.topLeft());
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
