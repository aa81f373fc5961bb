/*
 * Keeps the ticks as check states in a standard item model that replaces the combo box's own, so
 * the ticked texts, the ticked data and the painted caption are all read back from that model in
 * row order. Ticks arrive through the setters or through an event filter on the drop-down list,
 * and reach listeners as checkedChanged by way of the model's itemChanged. A bulk change mutes
 * that path and signals once at the end.
 */
#include "framework/ui/ry_check_combo.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace tarvo {

TRyCheckCombo::TRyCheckCombo(QWidget *parent)
    : QComboBox(parent), model_(new QStandardItemModel(this)), delimiter_(QStringLiteral(","))
{
    setModel(model_);
    // Our filter is installed after the popup's own, so it sees the click first and keeps the
    // list open while the user ticks several items.
    view()->viewport()->installEventFilter(this);
    view()->installEventFilter(this);
    connect(model_, &QStandardItemModel::itemChanged, this, [this] {
        // setAll writes row by row; without this test, ticking 50 items would repaint and signal
        // up to 50 times.
        if (bulkChange_)
            return;
        update();
        Q_EMIT checkedChanged();
    });
}

void TRyCheckCombo::addCheckItem(const QString &text, const QVariant &data)
{
    auto *item = new QStandardItem(text);
    item->setData(data, Qt::UserRole);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    model_->appendRow(item);
    // A combo box makes the first row added to an empty list current by itself; no row is to be
    // current here, since the ticks carry the choice.
    setCurrentIndex(-1);
}

void TRyCheckCombo::clearItems()
{
    // Clearing resets the model without itemChanged, so checkedChanged is not emitted here.
    model_->clear();
    update();
}

bool TRyCheckCombo::isChecked(int index) const
{
    // An index outside the rows yields no item and counts as unticked.
    const QStandardItem *item = model_->item(index);
    return item != nullptr && item->checkState() == Qt::Checked;
}

void TRyCheckCombo::setChecked(int index, bool checked)
{
    if (QStandardItem *item = model_->item(index))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QStringList TRyCheckCombo::checkedTexts() const
{
    QStringList texts;
    for (int i = 0; i < model_->rowCount(); ++i)
        if (isChecked(i))
            texts << model_->item(i)->text();
    return texts;
}

QVariantList TRyCheckCombo::checkedData() const
{
    QVariantList data;
    for (int i = 0; i < model_->rowCount(); ++i)
        if (isChecked(i))
            data << model_->item(i)->data(Qt::UserRole);
    return data;
}

QString TRyCheckCombo::text() const
{
    return checkedTexts().join(delimiter_);
}

void TRyCheckCombo::setDelimiter(const QString &delimiter)
{
    delimiter_ = delimiter;
    update();
}

void TRyCheckCombo::selectAll()
{
    setAll(true);
}

void TRyCheckCombo::unselectAll()
{
    setAll(false);
}

void TRyCheckCombo::setAll(bool checked)
{
    bulkChange_ = true;
    for (int i = 0; i < model_->rowCount(); ++i)
        setChecked(i, checked);
    bulkChange_ = false;
    update();
    Q_EMIT checkedChanged();
}

void TRyCheckCombo::toggle(int index)
{
    setChecked(index, !isChecked(index));
}

void TRyCheckCombo::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Ticked rows 0 and 2 with the texts A and C paint as "A,C" under the default delimiter,
    // whatever row is current.
    option.currentText = text();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

bool TRyCheckCombo::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: the list's viewport still sends events while the list's own destructor
    // runs, when the list is no longer a scroll area.
    if (event->type() == QEvent::MouseButtonRelease && watched == view()->viewport()) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = view()->indexAt(mouse->position().toPoint());
        if (index.isValid()) {
            toggle(index.row());
            return true;
        }
    }
    // Space toggles the current row and is swallowed even when no row is current, so the list does
    // not take it as a choice.
    if (event->type() == QEvent::KeyPress && watched == view() &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        if (view()->currentIndex().isValid())
            toggle(view()->currentIndex().row());
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

} // namespace tarvo
