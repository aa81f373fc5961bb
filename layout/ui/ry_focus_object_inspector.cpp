/*
 * Shows one component's properties in up to two editable lists and a read-only one, next to a tree
 * of all components. A choice in the tree goes to the shared selection object, whose signal comes
 * back through SelectComponent and refills the lists. Typed cells, pick lists, value dialogs and
 * keys all end in the shown component's property model. The flag updating_ marks cell changes made
 * by the code itself, so that they are not written back to the model. The component tree and the
 * selection are held by reference and must outlive the window.
 */
#include "layout/ui/ry_focus_object_inspector.h"

#include "layout/custom_values.h"
#include "layout/ui/ry_focus_component_selection.h"
#include "layout/ui/ry_focus_customize_dialogs.h"
#include "layout/ui/ry_focus_list_value_popup.h"
#include "layout/ui/widget_property_table.h"
#include "framework/ui/child_signals.h"

#include <QColorDialog>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QCloseEvent>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tarvo::layout::ui {

namespace {

// Height in pixels of one reading line: components whose tops lie within it count as standing side
// by side.
constexpr int kLineHeight = 15;
// The value kind of a row's property, on its value cell.
constexpr int kKindRole = Qt::UserRole + 1;

// Integer rows take digits only; floating-point rows a number with at most twelve decimals.
class ValueDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base class picks the editor; only a line edit gets a validator. Decimals are written
    // with a comma, so "-12,5" can be typed and "12.5" cannot. Both patterns also accept an empty
    // text.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        auto *edit = qobject_cast<QLineEdit *>(editor);
        const auto kind = ValueKind(index.data(kKindRole).toInt());
        if (edit && kind == ValueKind::Integer)
            edit->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        else if (edit && kind == ValueKind::Float)
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("-?[0-9]*(,[0-9]{0,12})?")), edit));
        return editor;
    }
};

// Upper case throughout, because ShowProperties looks names up in upper case and the list's
// contains is case-sensitive.
const QStringList &translationNames()
{
    static const QStringList names = {
        QStringLiteral("AUTOSIZE"), QStringLiteral("CAPTION"),   QStringLiteral("TEXT"),
        QStringLiteral("LEFT"),     QStringLiteral("TOP"),       QStringLiteral("WIDTH"),
        QStringLiteral("HEIGHT"),   QStringLiteral("ALIGNMENT"), QStringLiteral("HINT"),
        QStringLiteral("SHOWHINT"), kGridColumns.toUpper(),      kItems.toUpper()};
    return names;
}

// The property in the model wins over the widget's real position, which serves only when the model
// has no such property. In that fallback every name but "Top" yields x; a component that is no
// widget counts as 0.
int integerOf(const TRyFocusRTTIComponent &model, const char *name)
{
    const TRyFocusRTTIProperty *property = model.properties().find(QLatin1String(name));
    if (property)
        return property->asInteger();
    const auto *widget = qobject_cast<const QWidget *>(model.control());
    if (!widget)
        return 0;
    return qstrcmp(name, "Top") == 0 ? widget->y() : widget->x();
}

// The list is created without a parent; the constructor gives it one, directly or by adding it as
// a tab page. The delegate is a child of the list, since a view does not take ownership of its
// delegates.
QTableWidget *propertyList(const char *name)
{
    auto *list = new QTableWidget(0, 2);
    list->setObjectName(QLatin1String(name));
    list->setHorizontalHeaderLabels({QStringLiteral("Propriedade"), QStringLiteral("Valor")});
    // Fixed modes: the program's grid fitting leaves them alone.
    list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    list->verticalHeader()->hide();
    list->setItemDelegateForColumn(1, new ValueDelegate(list));
    return list;
}

// A colour is chosen in the colour dialog, never typed.
bool isColour(const TRyFocusRTTIProperty &property)
{
    return property.kind() == ValueKind::Integer &&
           property.typeName().compare(QLatin1String("TColor"), Qt::CaseInsensitive) == 0;
}

// Rows whose value comes from an editor behind the ellipsis.
bool hasEllipsis(const TRyFocusRTTIProperty &property)
{
    return property.kind() == ValueKind::Set || property.kind() == ValueKind::Custom ||
           isColour(property);
}

// Decides whether a component gets a node. isHidden tells of the widget's own hidden state, so a
// widget that is merely inside a hidden parent still counts.
bool showInTree(const TRyFocusRTTIComponent &model)
{
    const auto *widget = qobject_cast<const QWidget *>(model.control());
    // A page of a tab widget counts though only the current one is shown.
    if (!widget || (widget->isHidden() && !tabWidgetOfPage(*widget)))
        return false;
    // Without a name there is nothing to find a component by; labels are let through even so.
    if (model.name().trimmed().isEmpty() && !qobject_cast<const QLabel *>(widget))
        return false;
    // A tool button with neither a default action nor a text is left out.
    const auto *tool = qobject_cast<const QToolButton *>(widget);
    return !(tool && !tool->defaultAction() && tool->text().isEmpty());
}

} // namespace

// Mode 0 offers the editable list, mode 1 the translation list, and any other value both; the
// read-only list is a page in every mode. The properties of a component are not filled in here but
// on the first selection.
TRyFocusObjectInspector::TRyFocusObjectInspector(TRyFocusRTTIComponent &root,
                                                 TRyFocusComponentSelection &selection, int mode,
                                                 QWidget *parent)
    : QWidget(parent), root_(root), selection_(selection), mode_(mode)
{
    setObjectName(QStringLiteral("frmRyFocusObjectInspector"));
    setWindowTitle(QStringLiteral("Propriedades"));
    // A tool window of the editor's dialog: above it, and taking input while it is modal.
    if (parent)
        setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setMinimumSize(250, 100);
    resize(kWidth, height());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    buildToolbar(*layout);
    lblConflicts_ = new QLabel(this);
    lblConflicts_->setObjectName(QStringLiteral("lblConflicts"));
    lblConflicts_->setWordWrap(true);
    lblConflicts_->hide();
    edtFindControl_ = new QLineEdit(this);
    edtFindControl_->setObjectName(QStringLiteral("edtFindControl"));
    edtFindControl_->setToolTip(QStringLiteral("Localizar componente"));
    edtFindControl_->setPlaceholderText(QStringLiteral("Localizar componente"));
    connect(edtFindControl_, &QLineEdit::returnPressed, this, [this] { findControl(); });
    tvComponents_ = new QTreeWidget(this);
    tvComponents_->setObjectName(QStringLiteral("tvComponents"));
    tvComponents_->setHeaderHidden(true);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pgcProperties"));
    lstEditableProperties_ = propertyList("lstEditableProperties");
    lstTranslateProperties_ = propertyList("lstTranslateProperties");
    lstReadOnlyProperties_ = propertyList("lstReadOnlyProperties");
    lstReadOnlyProperties_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The lists a mode leaves out stay owned by the inspector, hidden.
    lstEditableProperties_->setParent(this);
    lstTranslateProperties_->setParent(this);
    lstEditableProperties_->hide();
    lstTranslateProperties_->hide();
    if (mode_ != 1)
        pages_->addTab(lstEditableProperties_, QStringLiteral("Editáveis"));
    if (mode_ != 0)
        pages_->addTab(lstTranslateProperties_, QStringLiteral("Tradução"));
    pages_->addTab(lstReadOnlyProperties_, QStringLiteral("Somente Leitura"));
    layout->addWidget(lblConflicts_);
    layout->addWidget(edtFindControl_);
    // In translation mode the tree gets twice the stretch of the property pages, otherwise both
    // share the height equally.
    layout->addWidget(tvComponents_, mode_ == 1 ? 2 : 1);
    layout->addWidget(pages_, 1);

    // The tree is filled before its signal is connected, so building it selects nothing in the
    // copy.
    tvComponents_->installEventFilter(this);
    addTreeNode(root_, nullptr);
    tvComponents_->expandAll();
    // The current item can become null, which leaves the selection as it is.
    connect(tvComponents_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            selection_.Select(item->data(0, Qt::UserRole).value<QWidget *>());
    });
    connect(&selection_, &TRyFocusComponentSelection::selectionChanged, this,
            [this](QWidget *control) { SelectComponent(control); });
    // Only these two lists write to the model. The read-only list gets neither the change signals
    // nor the key filter.
    for (QTableWidget *list : {lstEditableProperties_, lstTranslateProperties_}) {
        connect(list, &QTableWidget::cellChanged, this,
                [this, list](int row, int) { valueTyped(list, row); });
        connect(list, &QTableWidget::cellDoubleClicked, this,
                [this, list](int row, int) { editValue(list, row); });
        list->installEventFilter(this);
    }
}

TRyFocusObjectInspector::~TRyFocusObjectInspector()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    tarvo::ui::cutChildSignals(this);
}

// The kWidth and the work area's height are outer sizes, while resize sets the inner one. With a
// frame taking 16 by 39 pixels, a work area 1040 high gives an inner height of 1001.
void TRyFocusObjectInspector::PlaceAt(const QRect &workArea)
{
    // The frame's own margins come off, so that the whole window lies in the work area.
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(kWidth - frame.width(), workArea.height() - frame.height());
    move(workArea.topLeft());
}

// Places the window on its first showing only, so a position the user gave it survives hiding and
// showing again. Spontaneous events come from the window system, for instance on restoring a
// minimised window, and are passed over.
void TRyFocusObjectInspector::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous() || !isWindow() || placed_)
        return;
    placed_ = true;
    if (const QScreen *at = screen())
        PlaceAt(at->availableGeometry());
    tvComponents_->setFocus();
}

void TRyFocusObjectInspector::closeEvent(QCloseEvent *event)
{
    // The inspector never closes by itself: closing it closes the editor, which asks first.
    event->ignore();
    selection_.CloseEditor();
}

// Fills the top row. The button of the close action takes the same way as the window's own close
// button, through the selection object.
void TRyFocusObjectInspector::buildToolbar(QVBoxLayout &layout)
{
    auto *bar = new QHBoxLayout;
    bar->setSpacing(2);
    const auto button = [this, bar](const char *name, const QString &text, const QString &hint) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(hint);
        bar->addWidget(b);
        return b;
    };
    // Closing the dialog asks its close question; the copy and its highlight come to the front.
    btnFechar_ = button("btnFechar", QStringLiteral("Fechar"), QStringLiteral("Fechar o editor"));
    connect(btnFechar_, &QToolButton::clicked, this, [this] { selection_.CloseEditor(); });
    QToolButton *foco = button("btnFoco", QStringLiteral("Foco"), QStringLiteral("Corrigir o foco"));
    connect(foco, &QToolButton::clicked, this, [this] { selection_.BringAllToFront(); });
    btnMouse_ = button("btnMouse", QStringLiteral("Mouse"),
                       QStringLiteral("Usar o mouse para selecionar os componentes (em teste)"));
    btnMouse_->setCheckable(true);
    // A click flips the button's own check mark at once; the selection's signal then sets it to
    // the mode really in force, also when the mode is changed from elsewhere.
    connect(btnMouse_, &QToolButton::clicked, this, [this] { selection_.ToggleMouseMode(); });
    connect(&selection_, &TRyFocusComponentSelection::mouseModeChanged, this,
            [this](bool on) { btnMouse_->setChecked(on); });
    btnConflict_ = new QPushButton(QStringLiteral("Conflitos"), this);
    btnConflict_->setObjectName(QStringLiteral("btnConflict"));
    btnConflict_->setToolTip(QStringLiteral("Exibir a lista de conflitos"));
    // Stays disabled until SetConflicts brings at least one entry.
    btnConflict_->setEnabled(false);
    bar->addWidget(btnConflict_, 1);
    layout.addLayout(bar);
}

// Orders the children as one reads a page: lines from top to bottom, and from left to right within
// a line. With tops 10, 24 and 25 the first line starts at 10 and reaches to 24, so the component
// at 25 opens the next line.
QList<const TRyFocusRTTIComponent *> TRyFocusObjectInspector::ReadingOrder(
    const TRyFocusRTTIComponent &parent)
{
    QList<const TRyFocusRTTIComponent *> pending;
    for (const auto &child : parent.children())
        pending.append(child.get());
    QList<const TRyFocusRTTIComponent *> ordered;
    while (!pending.isEmpty()) {
        // Tops above the parent's edge count as 0, both here and in the test below. The two must
        // agree: the topmost component then always falls into the line, and each pass removes at
        // least one from pending.
        int lineTop = std::numeric_limits<int>::max();
        for (const TRyFocusRTTIComponent *model : pending)
            lineTop = std::min(lineTop, std::max(0, integerOf(*model, "Top")));
        QList<const TRyFocusRTTIComponent *> line;
        for (const TRyFocusRTTIComponent *model : pending)
            if (std::max(0, integerOf(*model, "Top")) <= lineTop + kLineHeight - 1)
                line.append(model);
        // A stable sort keeps components with the same left edge in their child order.
        std::stable_sort(line.begin(), line.end(), [](const auto *a, const auto *b) {
            return integerOf(*a, "Left") < integerOf(*b, "Left");
        });
        for (const TRyFocusRTTIComponent *model : line)
            pending.removeOne(model);
        ordered += line;
    }
    return ordered;
}

// Adds the component and, recursively, its children. The root is added unconditionally; a
// component that showInTree refuses takes its whole subtree with it.
void TRyFocusObjectInspector::addTreeNode(const TRyFocusRTTIComponent &model,
                                          QTreeWidgetItem *parent)
{
    QTreeWidgetItem *node = nullptr;
    if (parent == nullptr) {
        node = new QTreeWidgetItem(tvComponents_);
    } else {
        if (!showInTree(model))
            return;
        node = new QTreeWidgetItem(parent);
    }
    // Both texts go in through one arg call, so a "%1" or "%2" inside a component name is not
    // taken for a placeholder.
    node->setText(0, QStringLiteral("%1 (%2)").arg(model.name(), model.className()));
    // The node carries the widget itself, which is how selection, search and conflicts find their
    // item. A component that is no widget stores null.
    node->setData(0, Qt::UserRole, QVariant::fromValue(qobject_cast<QWidget *>(model.control())));
    for (const TRyFocusRTTIComponent *child : ReadingOrder(model))
        addTreeNode(*child, node);
}

// Replaces the conflicts shown in the button's menu and in the label; an empty list disables the
// button and hides the label. Each menu entry keeps its own copy of the text, since it is used
// long after this call.
void TRyFocusObjectInspector::SetConflicts(const QStringList &conflicts)
{
    btnConflict_->setEnabled(!conflicts.isEmpty());
    auto *menu = new QMenu(btnConflict_);
    for (const QString &conflict : conflicts) {
        QAction *item = menu->addAction(conflict);
        connect(item, &QAction::triggered, this, [this, conflict] { showConflict(conflict); });
    }
    btnConflict_->setMenu(menu);
    lblConflicts_->setText(conflicts.join(u'\n'));
    lblConflicts_->setVisible(!conflicts.isEmpty());
}

// Reads the text as control name, dot, property: "edtNome.Left" looks for EDTNOME in the tree and
// Left in the list. Only the first dot separates, so later dots belong to the property.
void TRyFocusObjectInspector::showConflict(const QString &conflict)
{
    const QString control = conflict.section(u'.', 0, 0).trimmed().toUpper();
    // The tree comes first because the row search below reads the lists as they stand, and a
    // change of the current item is what leads to their refill.
    for (QTreeWidgetItemIterator it(tvComponents_); *it; ++it) {
        auto *widget = (*it)->data(0, Qt::UserRole).value<QWidget *>();
        if (widget && widget->objectName().trimmed().toUpper() == control) {
            tvComponents_->setCurrentItem(*it);
            break;
        }
    }
    // The property's row in the list of the mode, also when the control is not in the tree.
    QTableWidget *list = mode_ == 0 ? lstEditableProperties_
                         : mode_ == 1 ? lstTranslateProperties_
                                      : nullptr;
    if (!list)
        return;
    // Unlike the control's name, the property's must match in case and spacing.
    const QString property = conflict.section(u'.', 1);
    for (int row = 0; row < list->rowCount(); ++row) {
        if (list->item(row, 0) && list->item(row, 0)->text() == property) {
            pages_->setCurrentWidget(list);
            list->setCurrentCell(row, 1);
            list->setFocus();
            return;
        }
    }
}

// Brings tree and lists in line with a selection made anywhere. A null control or the one already
// shown changes nothing, so the rows are not rebuilt under the user. A control the model does not
// know leaves the previous properties on display.
void TRyFocusObjectInspector::SelectComponent(QWidget *control)
{
    if (!control)
        return;
    if (shown_ && shown_->control() == control)
        return;
    for (QTreeWidgetItemIterator it(tvComponents_); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).value<QWidget *>() == control) {
            // Without the blocker, setting the current item would call Select again for a
            // selection that is just being reported.
            QSignalBlocker blocker(tvComponents_);
            tvComponents_->setCurrentItem(*it);
            break;
        }
    }
    if (const TRyFocusRTTIComponent *model = root_.FindByComponent(*control))
        ShowProperties(*model);
}

// Refills all three lists from one component. The model is kept by address in shown_ for later
// edits, so it must live as long as it is on display.
void TRyFocusObjectInspector::ShowProperties(const TRyFocusRTTIComponent &model)
{
    // Filling the cells raises cellChanged for each of them; the flag keeps valueTyped from
    // writing those texts back.
    updating_ = true;
    shown_ = &model;
    const TRyFocusRTTIPropertyList &properties = model.properties();
    QList<TRyFocusRTTIProperty *> sorted;
    for (int i = 0; i < properties.count(); ++i)
        sorted.append(properties.item(i));
    std::sort(sorted.begin(), sorted.end(), [](const auto *a, const auto *b) {
        return a->name().compare(b->name(), Qt::CaseInsensitive) < 0;
    });
    for (QTableWidget *list : {lstEditableProperties_, lstTranslateProperties_, lstReadOnlyProperties_})
        list->setRowCount(0);
    // Builds one row: the name, which is also the key for finding the property again, and the
    // value with its kind for the delegate.
    const auto addRow = [this](QTableWidget *list, TRyFocusRTTIProperty &property) {
        const int row = list->rowCount();
        list->insertRow(row);
        auto *key = new QTableWidgetItem(property.name());
        key->setFlags(key->flags() & ~Qt::ItemIsEditable);
        auto *value = new QTableWidgetItem(property.displayText());
        value->setData(kKindRole, int(property.kind()));
        // Events, objects and custom values are shown, never typed; enumerations are chosen.
        const bool choose = property.kind() == ValueKind::Enumeration;
        if (property.readOnly() || hasEllipsis(property) || choose)
            value->setFlags(value->flags() & ~Qt::ItemIsEditable);
        list->setItem(row, 0, key);
        list->setItem(row, 1, value);
        // The pick list is filled before its signal is connected, so its first value triggers
        // nothing. A later choice is put into the cell behind it, and the cell's change then
        // reaches the model through valueTyped like typed text.
        if (choose && list != lstReadOnlyProperties_) {
            auto *pick = new QComboBox(list);
            pick->setObjectName(QStringLiteral("cmbValor_") + property.name());
            pick->addItems(property.value().enumeration.values);
            pick->setCurrentText(property.displayText());
            list->setCellWidget(row, 1, pick);
            connect(pick, &QComboBox::currentTextChanged, this, [this, list, row](const QString &text) {
                if (!updating_ && list->item(row, 1))
                    list->item(row, 1)->setText(text);
            });
        }
    };
    for (TRyFocusRTTIProperty *property : sorted) {
        // Lets a change made in the model appear in the editable list, found by property name. The
        // former state of updating_ is restored instead of cleared, so a notification arriving in
        // the middle of an update does not lift the guard too early.
        property->onChange = [this](const QString &name, const QString &text) {
            const bool was = updating_;
            updating_ = true;
            for (int row = 0; row < lstEditableProperties_->rowCount(); ++row)
                if (lstEditableProperties_->item(row, 0)->text() == name)
                    lstEditableProperties_->item(row, 1)->setText(text);
            updating_ = was;
        };
        const QString upper = property->name().toUpper();
        // A property can satisfy both tests and then gets a row in both lists. Events fail both
        // and so end up read-only, as does every property neither test accepts. Rows are also made
        // for a list whose page the mode leaves out.
        const bool editable = property->kind() != ValueKind::Event && isEditableName(upper);
        const bool translated = property->kind() != ValueKind::Event &&
                                translationNames().contains(upper);
        if (editable)
            addRow(lstEditableProperties_, *property);
        if (translated)
            addRow(lstTranslateProperties_, *property);
        if (!editable && !translated)
            addRow(lstReadOnlyProperties_, *property);
    }
    updating_ = false;
}

// Takes a changed cell to the model. While a row is being built, the name cell arrives before the
// value cell exists, hence the test for both.
void TRyFocusObjectInspector::valueTyped(QTableWidget *list, int row)
{
    if (!list->item(row, 0) || !list->item(row, 1))
        return;
    // A value shown by the model's notification moves the row's pick list too.
    if (auto *pick = qobject_cast<QComboBox *>(list->cellWidget(row, 1))) {
        // The pick list follows the cell before updating_ is looked at, since changes made by the
        // code must reach it as well. The blocker stops it from answering with another change of
        // the cell.
        QSignalBlocker blocker(pick);
        pick->setCurrentText(list->item(row, 1)->text());
    }
    if (updating_ || !shown_)
        return;
    // The component is held as const for display; its property list is changed only here, by name,
    // with the text of the cell.
    const_cast<TRyFocusRTTIComponent *>(shown_)->properties().SetValueText(
        list->item(row, 0)->text(), list->item(row, 1)->text());
}

} // namespace tarvo::layout::ui

namespace tarvo::layout::ui {

// Opens the editor that suits the property's kind, on a double click or on the space key. Kinds
// without such an editor, and read-only properties, are left alone.
void TRyFocusObjectInspector::editValue(QTableWidget *list, int row)
{
    if (!shown_ || !list->item(row, 0))
        return;
    TRyFocusRTTIProperty *property = shown_->properties().find(list->item(row, 0)->text());
    if (!property || property->readOnly())
        return;
    if (property->kind() == ValueKind::Set) {
        const TRyFocusRTTISetValue &set = property->value().set;
        // Beside the row, half-way across the list.
        const QPoint at = list->mapToGlobal(QPoint(list->width() / 2, 20 * row + 25));
        // An empty set gives an empty list, not one empty name. If chooseElements is set it
        // answers in place of the popup. A cancelled popup returns the present elements, so the
        // same set is written again.
        const QStringList present = set.value.split(u',', Qt::SkipEmptyParts);
        const QStringList chosen = chooseElements
                                       ? chooseElements(set.values, present, at)
                                       : TRyFocusListValuePopup::Execute(set.values, present, at, this);
        property->SetAsText(chosen.join(u','));
    } else if (isColour(*property)) {
        // The stored number has no alpha, so full opacity is added for the dialog and masked off
        // afterwards: 0xFF8000 becomes 0xFFFF8000 and back.
        const QColor present = QColor::fromRgb(QRgb(property->asInteger()) | 0xFF000000);
        QColor chosen = chooseColour ? chooseColour(present)
                                     : QColorDialog::getColor(present, this, QStringLiteral("Cor"));
        // A cancelled colour dialog returns an invalid colour; the present one then stays.
        if (!chosen.isValid())
            chosen = present;
        property->SetAsInteger(int(chosen.rgb() & 0xFFFFFF));
    } else if (property->kind() == ValueKind::Custom && property->customValue()) {
        editCustom(*property);
        return;
    } else {
        return;
    }
    // Shows the text as the property renders it, under the guard, so that this display is not
    // taken for a new input.
    if (list->item(row, 1)) {
        const bool was = updating_;
        updating_ = true;
        list->item(row, 1)->setText(property->displayText());
        updating_ = was;
    }
}

// The dialog works on a separate value holding the present entries, and the property receives it
// only when the dialog reports success. Custom values of other types have no dialog and stay
// unchanged.
void TRyFocusObjectInspector::editCustom(TRyFocusRTTIProperty &property)
{
    if (const auto *grid = dynamic_cast<const GridColumnsValue *>(property.customValue())) {
        GridColumnsValue edited;
        edited.entries = grid->entries;
        if (TRyFocusCustomizeGridColumns::Execute(edited))
            property.SetCustomValue(edited);
    } else if (const auto *items = dynamic_cast<const ItemLabelsValue *>(property.customValue())) {
        ItemLabelsValue edited;
        edited.lines = items->lines;
        if (TRyFocusCustomizeItemLabels::Execute(edited))
            property.SetCustomValue(edited);
    }
}

// Finds the first component in tree order whose whole name matches, whatever the case; a part of a
// name is not enough. Without a match both the selection and the focus stay where they are.
void TRyFocusObjectInspector::findControl()
{
    const QString wanted = edtFindControl_->text().trimmed().toUpper();
    for (QTreeWidgetItemIterator it(tvComponents_); *it; ++it) {
        auto *widget = (*it)->data(0, Qt::UserRole).value<QWidget *>();
        if (widget && widget->objectName().toUpper() == wanted) {
            tvComponents_->setCurrentItem(*it);
            tvComponents_->setFocus();
            return;
        }
    }
}

} // namespace tarvo::layout::ui

namespace tarvo::layout::ui {

// Moves the focus between the tree and the list of the mode, and tells whether it did. A false
// result lets the key go on to its usual handling.
bool TRyFocusObjectInspector::swapFocus(QObject *watched)
{
    if (watched != tvComponents_) {
        tvComponents_->setFocus();
        return true;
    }
    // From the tree to the list of the mode; with both lists there is no one to go to.
    QTableWidget *list = mode_ == 0 ? lstEditableProperties_
                         : mode_ == 1 ? lstTranslateProperties_
                                      : nullptr;
    if (!list)
        return false;
    pages_->setCurrentWidget(list);
    list->setFocus();
    return true;
}

// Handles the keys of the tree and of the two writable lists. Returning true swallows the key, so
// the list does not also act on it, for instance by starting to edit a cell.
bool TRyFocusObjectInspector::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && swapFocus(watched))
        return true;
    auto *list = qobject_cast<QTableWidget *>(watched);
    if (!list || !shown_)
        return QWidget::eventFilter(watched, event);
    // Without a current row, currentRow is -1; the property then stays null and the key goes its
    // normal way.
    const int row = list->currentRow();
    TRyFocusRTTIProperty *property =
        row >= 0 && list->item(row, 0) ? shown_->properties().find(list->item(row, 0)->text())
                                       : nullptr;
    if (!property)
        return QWidget::eventFilter(watched, event);
    if (key->key() == Qt::Key_Space && hasEllipsis(*property)) {
        editValue(list, row);
        return true;
    }
    if (key->matches(QKeySequence::Undo)) {
        property->Undo();
    } else if ((key->text() == QLatin1String("=") || key->text() == QLatin1String("-")) &&
               property->kind() == ValueKind::Enumeration) {
        // "=" steps to the next value and "-" to the previous one, stopping at the ends: with
        // three values, "=" at index 2 stays at 2 and "-" at index 0 stays at 0.
        const TRyFocusRTTIEnumerateValue &value = property->value().enumeration;
        const int step = key->text() == QLatin1String("=") ? 1 : -1;
        const int next = std::clamp(value.index + step, 0, int(value.values.size()) - 1);
        property->SetAsInteger(next);
    } else {
        return QWidget::eventFilter(watched, event);
    }
    // Reached after an undo or a step. Setting the cell also moves the row's pick list, because
    // valueTyped brings that in line before it looks at the guard.
    if (list->item(row, 1)) {
        const bool was = updating_;
        updating_ = true;
        list->item(row, 1)->setText(property->displayText());
        updating_ = was;
    }
    return true;
}

} // namespace tarvo::layout::ui
