/*
 * Two dialogs let the user edit a grid's columns or a list's labels on values of their own, so the
 * caller's value changes only when Execute writes the result back. OK, Cancel, Escape and the
 * window's close button all arrive in the overridden done(), which asks askOnClose whether to
 * save, drop or stay. The widgets are read into the edited value only on a save, and only then
 * does the dialog end as Accepted; for the caller, Accepted therefore means changed and saved.
 */
#include "layout/ui/ry_focus_customize_dialogs.h"

#include "framework/core/messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::layout::ui {

namespace {

const QString kAviso = QStringLiteral("Aviso");

// OK with changes: save (true), close without saving (false) or stay (nullopt).
std::optional<bool> askOnClose(bool ok, bool changed)
{
    if (ok) {
        // OK without changes counts as nothing to save, so Execute returns false and the caller's
        // value stays as it was.
        if (!changed)
            return false;
        const int answer = TRyMessage::ShowMessageBox(QStringLiteral("Deseja salvar as alterações?"),
                                                      3, 3, 2, kAviso);
        if (answer == int(MessageButton::Cancel))
            return std::nullopt;
        // Yes saves; an answer other than Yes or Cancel closes the dialog and drops the changes.
        return answer == int(MessageButton::Yes);
    }
    // Cancelling an untouched dialog closes it without a question. With changes, anything but Yes
    // keeps it open and the edits in place.
    if (changed &&
        TRyMessage::ShowMessageBox(
            QStringLiteral("Suas alterações serão perdidas.\n\nConfirma o cancelamento?"), 3, 2, 4,
            kAviso) != int(MessageButton::Yes))
        return std::nullopt;
    return false;
}

QPushButton *button(const QString &caption, const char *name, QWidget *parent)
{
    auto *result = new QPushButton(caption, parent);
    result->setObjectName(QLatin1String(name));
    return result;
}

} // namespace

// Row n shows entry n, and that order must stay: changed() and takeRows() find the original entry
// by its row number, so sorting or moving rows would mix up titles and widths.
TRyFocusCustomizeGridColumns::TRyFocusCustomizeGridColumns(const GridColumnsValue &value,
                                                           QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TRyFocusCustomizeGridColumns"));
    setWindowTitle(QStringLiteral("Customização de colunas do componente Grid"));
    setMinimumSize(600, 300);
    original_.entries = value.entries;
    copy_.entries = value.entries;
    grdValues_ = new QTableWidget(int(value.entries.size()), 3, this);
    grdValues_->setObjectName(QStringLiteral("grdValues"));
    grdValues_->setHorizontalHeaderLabels(
        {QStringLiteral("Campo"), QStringLiteral("Título"), QStringLiteral("Visível")});
    grdValues_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grdValues_->verticalHeader()->hide();
    for (int row = 0; row < value.entries.size(); ++row) {
        const GridColumnEntry &entry = value.entries[row];
        auto *field = new QTableWidgetItem(entry.fieldName);
        // The field name identifies the column and is only shown; takeRows reads it back as it
        // was.
        field->setFlags(field->flags() & ~Qt::ItemIsEditable);
        auto *visible = new QTableWidgetItem;
        // The box can be ticked, but the empty text beside it cannot be edited.
        visible->setFlags((visible->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        visible->setCheckState(entry.visible ? Qt::Checked : Qt::Unchecked);
        // The table takes ownership of the items. Every cell is filled, which the later item()
        // calls rely on, as they use the result without a null check.
        grdValues_->setItem(row, 0, field);
        grdValues_->setItem(row, 1, new QTableWidgetItem(entry.title));
        grdValues_->setItem(row, 2, visible);
    }
    auto *marcar = button(QStringLiteral("Marcar Todos"), "lblMarcarTodos", this);
    auto *desmarcar = button(QStringLiteral("Desmarcar Todos"), "lblDesmarcarTodos", this);
    auto *inverter = button(QStringLiteral("Inverter Seleção"), "lblInverterSelecao", this);
    auto *ok = button(QStringLiteral("OK"), "btnOk", this);
    auto *cancel = button(QStringLiteral("Cancelar"), "btnCancel", this);
    for (QPushButton *b : {marcar, desmarcar, inverter})
        b->setFlat(true);
    connect(marcar, &QPushButton::clicked, this, [this] { MarcarTodos(); });
    connect(desmarcar, &QPushButton::clicked, this, [this] { DesmarcarTodos(); });
    connect(inverter, &QPushButton::clicked, this, [this] { InverterSelecao(); });
    // accept() and reject() both call the virtual done(), so the questions are asked there and not
    // in the button handlers.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(marcar);
    bottom->addWidget(desmarcar);
    bottom->addWidget(inverter);
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdValues_);
    layout->addLayout(bottom);
}

// 0 ticks every row, 1 clears every row and any other value inverts: ticked, clear, ticked becomes
// clear, ticked, clear.
void TRyFocusCustomizeGridColumns::setAll(int how)
{
    for (int row = 0; row < grdValues_->rowCount(); ++row) {
        QTableWidgetItem *item = grdValues_->item(row, 2);
        const bool on = how == 0 ? true : how == 1 ? false : item->checkState() != Qt::Checked;
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

// The width has no column in the table, so it is carried over from the original entry of the same
// row: a column 120 wide with a new title keeps 120.
void TRyFocusCustomizeGridColumns::takeRows()
{
    copy_.entries.clear();
    for (int row = 0; row < grdValues_->rowCount(); ++row)
        copy_.entries.append({grdValues_->item(row, 0)->text(), grdValues_->item(row, 1)->text(),
                              original_.entries.value(row).width,
                              grdValues_->item(row, 2)->checkState() == Qt::Checked});
}

// Compares title and visibility, the two things that can be edited here. It looks at the present
// state, so a box ticked and then cleared again counts as unchanged.
bool TRyFocusCustomizeGridColumns::changed() const
{
    for (int row = 0; row < grdValues_->rowCount(); ++row) {
        const GridColumnEntry &entry = original_.entries[row];
        if (grdValues_->item(row, 1)->text() != entry.title ||
            (grdValues_->item(row, 2)->checkState() == Qt::Checked) != entry.visible)
            return true;
    }
    return false;
}

// Returning without calling QDialog::done keeps the dialog open with its edits.
void TRyFocusCustomizeGridColumns::done(int result)
{
    const std::optional<bool> save = askOnClose(result == QDialog::Accepted, changed());
    if (!save)
        return;
    if (*save)
        takeRows();
    // The result handed in is replaced: OK ends as Rejected when nothing changed or the user chose
    // not to save.
    QDialog::done(*save ? QDialog::Accepted : QDialog::Rejected);
}

// The caller's value is left untouched unless the dialog was saved, and even then only its entries
// are replaced.
bool TRyFocusCustomizeGridColumns::Execute(GridColumnsValue &value)
{
    TRyFocusCustomizeGridColumns dialog(value);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value.entries = dialog.edited().entries;
    return true;
}

// The labels are joined with line feeds into initial_, which both fills the memo and serves as the
// text that done() compares with, so typing something and removing it again is no change.
TRyFocusCustomizeItemLabels::TRyFocusCustomizeItemLabels(const ItemLabelsValue &value,
                                                         QWidget *parent)
    : QDialog(parent), initial_(value.lines.join(u'\n'))
{
    setObjectName(QStringLiteral("TRyFocusCustomizeItemLabels"));
    setWindowTitle(QStringLiteral("Customização de itens do componente"));
    setMinimumSize(355, 170);
    copy_.lines = value.lines;
    mmoItems_ = new QPlainTextEdit(initial_, this);
    mmoItems_->setObjectName(QStringLiteral("mmoItems"));
    auto *ok = button(QStringLiteral("OK"), "btnOk", this);
    auto *cancel = button(QStringLiteral("Cancelar"), "btnCancel", this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mmoItems_);
    layout->addLayout(bottom);
}

void TRyFocusCustomizeItemLabels::done(int result)
{
    const std::optional<bool> save =
        askOnClose(result == QDialog::Accepted, mmoItems_->toPlainText() != initial_);
    if (!save)
        return;
    // Each line becomes one label, and empty lines are kept: "A", an empty line and "B" give three
    // labels. A memo cleared completely gives one empty label, not an empty list.
    if (*save)
        copy_.lines = mmoItems_->toPlainText().split(u'\n');
    QDialog::done(*save ? QDialog::Accepted : QDialog::Rejected);
}

// True only when changed labels were saved; otherwise the caller's lines stay as they were.
bool TRyFocusCustomizeItemLabels::Execute(ItemLabelsValue &value)
{
    TRyFocusCustomizeItemLabels dialog(value);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value.lines = dialog.edited().lines;
    return true;
}

} // namespace tarvo::layout::ui
