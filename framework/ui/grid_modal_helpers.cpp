/*
 * Orders a dataset from a clicked grid title, paints titles and cells in colour, filters keys by
 * column and runs windows modally. The ordering and the header class share one dynamic property on
 * the header, which holds the logical column of the red title. Both modal entry points go through
 * runCentredModal, and the backdrop is reached through a replaceable hook that falls back to a
 * single default window. The hook and that window are static state, so this code belongs on the
 * GUI thread.
 */
#include "framework/ui/grid_modal_helpers.h"

#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/ui/frm_destaca.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyleOptionHeader>
#include <QTableView>

namespace tarvo::ui {

namespace {

const char *const redTitleProperty = "tarvoTituloVermelho";

const db::DatasetModel *datasetModel(const QTableView *grid)
{
    return grid ? qobject_cast<const db::DatasetModel *>(grid->model()) : nullptr;
}

// Empty for a null grid, another kind of model or a column without a field; the callers compare or
// test this name instead of checking each case.
QString fieldOfColumn(const QTableView *grid, int column)
{
    const db::DatasetModel *model = datasetModel(grid);
    const db::Field *field = model ? model->fieldAt(column) : nullptr;
    return field ? field->FieldName() : QString();
}

// Three results: invalid while no ordering has set the property, red for the stored column,
// window-text for the others. The column is logical, so the red title stays with its field when
// the user drags it elsewhere.
QColor headerTitleColour(const QHeaderView *header, int column)
{
    const QVariant red = header->property(redTitleProperty);
    if (!red.isValid())
        return QColor();
    return red.toInt() == column ? QColor(Qt::red) : header->palette().color(QPalette::WindowText);
}

// The darkening window over the main window while a form runs modally over it.
QPointer<TfrmDestaca> &defaultBackdrop()
{
    static QPointer<TfrmDestaca> backdrop;
    return backdrop;
}

void showDefaultBackdrop(bool show)
{
    QPointer<TfrmDestaca> &backdrop = defaultBackdrop();
    if (!show) {
        // The pointer is cleared at once although deletion waits for the event loop, so showing
        // again straight away makes a new window.
        if (backdrop) {
            backdrop->close();
            backdrop->deleteLater();
        }
        backdrop = nullptr;
        return;
    }
    // There is one backdrop however many forms ask for it, and a single call with false closes it.
    if (backdrop)
        return;
    QWidget *owner = nullptr;
    // With several visible main windows the last one in the list becomes the owner. Its central
    // widget is preferred, which leaves menus and bars out.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<QMainWindow *>(top); main && main->isVisible())
            owner = main->centralWidget() ? main->centralWidget() : main;
    backdrop = new TfrmDestaca(owner);
    // If the window is closed by other means it frees itself and the QPointer turns null.
    backdrop->setAttribute(Qt::WA_DeleteOnClose);
    backdrop->cobreAreaCliente();
}

Backdrop &backdropHook()
{
    static Backdrop hook;
    return hook;
}

void showBackdrop(bool show)
{
    if (backdropHook())
        backdropHook()(show);
    else
        showDefaultBackdrop(show);
}

// Ends the modal loop of a form that is not a dialog once it is hidden or destroyed.
class HideWatcher : public QObject {
public:
    explicit HideWatcher(QEventLoop &loop) : loop_(loop) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            loop_.quit();
        // The event is only observed; the form still handles it.
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop &loop_;
};

} // namespace

void OrdenaGridPelaColuna(db::Dataset &dataset, QTableView *grid, int column)
{
    // The grid supplies only the field name; the ordering is applied to the dataset passed in, so
    // the two must belong together.
    const QString field = fieldOfColumn(grid, column);
    if (field.isEmpty())
        return;
    dataset.SetIndexFieldNames(field);
    QHeaderView *header = grid->horizontalHeader();
    header->setProperty(redTitleProperty, column);
    // Setting a dynamic property repaints nothing by itself.
    header->viewport()->update();
}

QColor titleColour(const QTableView *grid, int column)
{
    return grid ? headerTitleColour(grid->horizontalHeader(), column) : QColor();
}

ColouredTitleHeader::ColouredTitleHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    // A QHeaderView made on its own is not clickable, and without this sectionClicked would not be
    // emitted.
    setSectionsClickable(true);
}

void ColouredTitleHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const QColor colour = headerTitleColour(this, logicalIndex);
    // Until a column has been ordered by, the titles look like those of a plain header.
    if (!colour.isValid()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    // Set after the option is initialised, which would otherwise overwrite the colour; styles take
    // the title's text colour from ButtonText.
    option.palette.setColor(QPalette::ButtonText, colour);
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
}

void BloqueiaTeclaForaDoCampo(const QTableView *grid, const QString &fieldName, QChar &key)
{
    const QModelIndex current = grid ? grid->currentIndex() : QModelIndex();
    // Without a current cell the name is empty, which drops the key for any named field.
    const QString selected = current.isValid() ? fieldOfColumn(grid, current.column()) : QString();
    if (selected != fieldName)
        key = QChar(0);
}

bool PintaColunaGrid(const QTableView *grid, const QString &fieldName, QPainter *painter,
                     const QStyleOptionViewItem &option, const QModelIndex &index,
                     const QColor &colour)
{
    if (!index.isValid() || fieldOfColumn(grid, index.column()) != fieldName)
        return false;
    const QColor text = grid->palette().color(QPalette::WindowText);
    QStyleOptionViewItem cell(option);
    cell.backgroundBrush = colour;
    // The highlight roles get the same pair of colours, so a selected cell does not stand out from
    // the rest of the column.
    cell.palette.setColor(QPalette::Text, text);
    cell.palette.setColor(QPalette::HighlightedText, text);
    cell.palette.setColor(QPalette::Highlight, colour);
    cell.palette.setColor(QPalette::Base, colour);
    cell.palette.setColor(QPalette::AlternateBase, colour);
    painter->fillRect(option.rect, colour);
    // A plain delegate draws the content, since calling the grid's own delegate here would come
    // back to this function without end.
    QStyledItemDelegate plain;
    plain.paint(painter, cell, index);
    return true;
}

bool PintaCampoWwDBGrid(const QTableView *grid, const QString &fieldName, QPainter *painter,
                        const QStyleOptionViewItem &option, const QModelIndex &index)
{
    return PintaColunaGrid(grid, fieldName, painter, option, index, QColor(Qt::cyan));
}

HighlightedColumnDelegate::HighlightedColumnDelegate(QTableView *grid, QString fieldName,
                                                     QColor colour)
    : QStyledItemDelegate(grid), grid_(grid), fieldName_(std::move(fieldName)), colour_(colour)
{
}

void HighlightedColumnDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    if (!PintaColunaGrid(grid_, fieldName_, painter, option, index, colour_))
        QStyledItemDelegate::paint(painter, option, index);
}

namespace {

// Centred on the screen, out of any MDI area, run modally until hidden or freed.
void runCentredModal(QWidget *form, bool backdrop)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget())) {
        // Detached first, because deleting the subwindow would delete the form as its child.
        form->setParent(nullptr);
        sub->deleteLater();
    }
    form->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint);
    form->hide();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QSize size = form->size().isValid() ? form->size() : form->sizeHint();
        // On a 1920x1080 screen at the origin the centre is (959, 539), so a 400x300 form goes to
        // (759, 389).
        form->move(screen->geometry().center() - QPoint(size.width() / 2, size.height() / 2));
    }
    // Shown before the form so that the form comes up over it. It is still open when this function
    // returns; the "N" call closes it.
    if (backdrop)
        showBackdrop(true);
    if (auto *dialog = qobject_cast<QDialog *>(form)) {
        dialog->exec();
        return;
    }
    // The form may be freed while the loop runs, so it is touched afterwards only if it still
    // exists.
    QPointer<QWidget> guard(form);
    QEventLoop loop;
    HideWatcher watcher(loop);
    form->installEventFilter(&watcher);
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    // Qt ignores a change of modality on a visible window, so this has to come between hide() and
    // show().
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    loop.exec();
    if (guard)
        guard->removeEventFilter(&watcher);
}

} // namespace

void ExibeFormModalComDestaque(QWidget *form, const QString &show)
{
    if (show.trimmed() != QLatin1String("S")) {
        // Closing needs no form, so a null one is accepted here.
        showBackdrop(false);
        return;
    }
    if (!form)
        return;
    runCentredModal(form, true);
}

void ExibeFormModal(QWidget *form)
{
    if (form)
        runCentredModal(form, false);
}

void setBackdrop(Backdrop hook)
{
    backdropHook() = std::move(hook);
}

bool defaultBackdropVisible()
{
    return defaultBackdrop() && defaultBackdrop()->isVisible();
}

} // namespace tarvo::ui
