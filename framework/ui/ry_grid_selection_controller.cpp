/*
 * Writes a mark into one field of each record that the ignore conditions do not cover, by walking
 * the dataset behind the grid. The constructor validates first and hooks the grid and the labels
 * only when all is well; SetEnabled later relies on that hook flag. Label clicks and Ctrl
 * shortcuts both arrive in eventFilter and end in ChangeSelection. Key presses take a detour: the
 * filter sends the key to the grid itself, under a flag that lets it pass the second time, and
 * then runs the shortcut.
 */
#include "framework/ui/ry_grid_selection_controller.h"

#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTableView>

#include <algorithm>

namespace tarvo {

namespace {

constexpr int LabelSpacing = 5;

const QString LineBreak = QStringLiteral("\r\n");

// Bold stays on in both states, as setLabelsUp sets it, so only the underline and the cursor
// change and the caption keeps its fitted width.
void setHoverLook(QLabel *label, bool hovered)
{
    QFont font = label->font();
    font.setBold(true);
    font.setUnderline(hovered);
    label->setFont(font);
    if (hovered)
        label->setCursor(Qt::PointingHandCursor);
    else
        label->unsetCursor();
}

} // namespace

TRyGridSelectionController::TRyGridSelectionController(
    QTableView *grid, const QString &selectionColumn, QLabel *selectAllControl,
    QLabel *invertControl, QLabel *unselectAllControl, const QStringList &ignoreConditions)
    : grid_(grid), selectionColumn_(selectionColumn), selectAllControl_(selectAllControl),
      invertControl_(invertControl), unselectAllControl_(unselectAllControl),
      ignoreParameters_(ignoreConditions)
{
    // Returning here leaves hooked_ false: no filter is installed, and SetEnabled then records its
    // flag without touching the labels.
    if (!ValidateParameters())
        return;
    if (ignoreConditions.size() == 2) {
        ignoreOperator_ = ignoreConditions.at(0);
        ignoreConditions_ = ignoreConditions.at(1);
    }
    grid_->installEventFilter(this);
    hooked_ = true;
    setLabelsUp();
}

TRyGridSelectionController::~TRyGridSelectionController() = default;

db::Dataset *TRyGridSelectionController::dataset() const
{
    // Looked up on each call, so a model set later is followed; a grid that is gone or shows
    // another kind of model gives nullptr.
    const auto *model = grid_ ? qobject_cast<db::DatasetModel *>(grid_->model()) : nullptr;
    return model ? model->dataset() : nullptr;
}

QList<QLabel *> TRyGridSelectionController::labels() const
{
    return {selectAllControl_.data(), invertControl_.data(), unselectAllControl_.data()};
}

bool TRyGridSelectionController::ValidateParameters()
{
    QStringList problems;
    const db::Dataset *ds = dataset();
    if (!grid_)
        problems << QStringLiteral(" - A Grid não foi informada adequadamente");
    else if (!ds)
        problems << QStringLiteral(" - A Grid não possui um DataSet vinculado a ela");

    if (selectionColumn_.trimmed().isEmpty()) {
        problems << QStringLiteral(
            " - O nome da coluna de seleção não foi informado adequadamente");
    } else if (ds) {
        if (!ds->FindField(selectionColumn_))
            problems << QStringLiteral(" - O DataSet vinculado a Grid não possui a coluna \"") +
                            selectionColumn_ + QStringLiteral("\"");
    } else {
        problems << QStringLiteral(" - A Grid não possui um Dataset vinculado a ela");
    }

    if (!selectAllControl_)
        problems << QStringLiteral(" - O componente da função \"Selecionar Todos\" não foi "
                                   "informado adequadamente");
    if (!invertControl_)
        problems << QStringLiteral(" - O componente da função \"Inverter seleção\" não foi "
                                   "informado adequadamente");
    if (!unselectAllControl_)
        problems << QStringLiteral(" - O componente da função \"Desmarcar Todos\" não foi "
                                   "informado adequadamente");
    if (!ignoreParameters_.isEmpty() && ignoreParameters_.size() != 2)
        problems << QStringLiteral(" - As condições para ignorar registros são inválidas");

    if (problems.isEmpty())
        return true;
    const QString gridName =
        grid_ ? grid_->objectName() : QStringLiteral("<não foi possável obter o nome da grid>");
    TRyMessage::ShowError(
        QStringLiteral("Há problemas de parametrização no Controlador de seleção da grid \"") +
        gridName + QStringLiteral("\": ") + LineBreak + problems.join(LineBreak));
    return false;
}

void TRyGridSelectionController::setLabelsUp()
{
    const QList<QLabel *> all = labels();
    const QStringList captions{QStringLiteral("Marcar Todos"), QStringLiteral("Inverter Seleção"),
                               QStringLiteral("Desmarcar Todos")};
    const QStringList hints{QStringLiteral("Atalho: CTRL+M "), QStringLiteral("Atalho: CTRL+I "),
                            QStringLiteral("Atalho: CTRL+D ")};
    for (qsizetype i = 0; i < all.size(); ++i) {
        QLabel *label = all[i];
        if (!label)
            continue;
        label->setEnabled(true);
        label->setText(captions[i]);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, palette.color(QPalette::Link));
        label->setPalette(palette);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        label->adjustSize(); // labels size themselves to their caption
    }
    arrangeLabels();
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (QLabel *label = all[i]) {
            // Runs again each time the controller is enabled; Qt moves a filter already installed
            // instead of adding it twice, so one click still acts once.
            label->installEventFilter(this);
            label->setToolTip(hints[i]);
        }
    }
}

void TRyGridSelectionController::arrangeLabels()
{
    QList<QLabel *> ordered = labels();
    ordered.removeAll(nullptr);
    if (ordered.isEmpty())
        return;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const QLabel *a, const QLabel *b) { return a->x() < b->x(); });
    const int top = ordered.first()->y();
    // The leftmost label stays put and the rest line up on its top edge: when it is at x 10 with
    // width 90, the next one goes to 10 + 90 + 5 = 105.
    for (qsizetype i = 1; i < ordered.size(); ++i) {
        const QLabel *previous = ordered[i - 1];
        ordered[i]->move(previous->x() + previous->width() + LabelSpacing, top);
    }
}

void TRyGridSelectionController::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    if (!hooked_)
        return;
    if (enabled) {
        setLabelsUp();
        return;
    }
    // The grid keeps its filter, so its keys still take the path through gridKeyPressed, where
    // enabled_ stops the shortcuts.
    for (QLabel *label : labels()) {
        if (label) {
            label->setEnabled(false);
            label->removeEventFilter(this);
        }
    }
}

bool TRyGridSelectionController::isMarked(const db::Field &mark) const
{
    switch (mark.DataType()) {
    case db::FieldType::String:
        // Only the exact text "S" counts as marked, so inverting turns any other text into "S".
        return mark.AsString() == markedText_;
    case db::FieldType::Boolean:
        return mark.AsBoolean();
    default:
        return false;
    }
}

void TRyGridSelectionController::writeMark(db::Field &mark, bool marked) const
{
    switch (mark.DataType()) {
    case db::FieldType::String:
        mark.SetAsString(marked ? markedText_ : unmarkedText_);
        break;
    case db::FieldType::Boolean:
        mark.SetAsBoolean(marked);
        break;
    default:
        break;
    }
}

bool TRyGridSelectionController::isIgnored(const db::Dataset &dataset) const
{
    const QStringList conditions = ignoreConditions_.split(u';', Qt::SkipEmptyParts);
    // Without this exit, an empty list would fall through to the last line and ignore every record
    // unless the operator is OR.
    if (conditions.isEmpty())
        return false;
    const bool any = ignoreOperator_.compare(QLatin1String("OR"), Qt::CaseInsensitive) == 0;
    for (const QString &condition : conditions) {
        const QString fieldName = condition.section(u'=', 0, 0).trimmed();
        // Everything after the first equals sign, untrimmed: "OBS=a=b" compares the field OBS with
        // "a=b".
        const QString value = condition.section(u'=', 1);
        const bool holds = dataset.FieldByName(fieldName).AsString() == value;
        // With OR and "SITUACAO=F;SITUACAO=C", a record holding C fails the first condition and is
        // ignored at the second. Under any other operator the first failure settles it, so that
        // same pair could never ignore a record.
        if (any && holds)
            return true;
        if (!any && !holds)
            return false;
    }
    return !any;
}

void TRyGridSelectionController::ChangeSelection(int mode)
{
    db::Dataset *ds = dataset();
    if (!ds || !ds->Active())
        return;
    db::Field &mark = ds->FieldByName(selectionColumn_);

    ds->DisableControls();
    // Runs on each way out, after the attempt to go back to the starting record, so the controls
    // wake up there and not in mid-walk.
    const auto enableControls = qScopeGuard([ds] { ds->EnableControls(); });
    const int recNo = ds->RecNo();
    try {
        for (ds->First(); !ds->Eof(); ds->Next()) {
            const bool marked = mode == SelectMode     ? true
                                : mode == UnselectMode ? false
                                                       : !isMarked(mark);
            // The loop header still runs Next(), so an ignored record is stepped over unedited and
            // keeps its mark.
            if (isIgnored(*ds))
                continue;
            ds->Edit();
            writeMark(mark, marked);
            ds->Post();
        }
    } catch (...) {
        // The first failure is the one to report; the record is put back as well as it can be.
        try {
            // The failed record may still be in edit state, so its edit is dropped before the move
            // back.
            ds->Cancel();
            if (recNo > 0)
                ds->SetRecNo(recNo);
        } catch (...) {
        }
        throw;
    }
    if (recNo > 0)
        ds->SetRecNo(recNo);
}

bool TRyGridSelectionController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        // This is the key sent on by gridKeyPressed coming back through the filter; passing it
        // lets the grid handle it, and without the flag the two would call each other endlessly.
        if (deliveringKey_)
            return false;
        gridKeyPressed(event);
        return true;
    }
    auto *label = qobject_cast<QLabel *>(watched);
    if (label && labels().contains(label)) {
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // A release outside the label calls the click off, as with a button.
            if (mouse->button() == Qt::LeftButton &&
                label->rect().contains(mouse->position().toPoint()))
                labelClicked(label);
            break;
        }
        case QEvent::Enter:
            setHoverLook(label, true);
            break;
        case QEvent::Leave:
            setHoverLook(label, false);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TRyGridSelectionController::gridKeyPressed(QEvent *event)
{
    // The grid handles the key first (and its parents, when it leaves the key); the shortcut
    // runs after, so the key is not delivered a second time.
    {
        // Handling the key may close the window and destroy this controller or the grid, so both
        // are tested before a member is used again.
        QPointer<TRyGridSelectionController> self(this);
        deliveringKey_ = true;
        const auto delivered = qScopeGuard([self] {
            if (self)
                self->deliveringKey_ = false;
        });
        QCoreApplication::sendEvent(grid_, event);
        if (!self || !grid_)
            return;
    }
    // Qt offers an ignored key to the parent widget even when a filter took it; accepting it ends
    // that, as the parents have had their turn in sendEvent.
    event->accept();
    const auto *key = static_cast<QKeyEvent *>(event);
    // Other modifiers are not looked at, so Ctrl+Shift+M marks as Ctrl+M does.
    if (!enabled_ || !key->modifiers().testFlag(Qt::ControlModifier))
        return;
    switch (key->key()) {
    case Qt::Key_D:
        UnselectAll();
        break;
    case Qt::Key_I:
        InvertSelection();
        break;
    case Qt::Key_M:
        SelectAll();
        break;
    default:
        break;
    }
}

void TRyGridSelectionController::labelClicked(QLabel *label)
{
    if (label == selectAllControl_)
        SelectAll();
    else if (label == invertControl_)
        InvertSelection();
    else if (label == unselectAllControl_)
        UnselectAll();
}

} // namespace tarvo
