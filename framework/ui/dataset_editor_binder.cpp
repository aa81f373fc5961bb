/*
 * Keeps a group of widgets and the current record of one dataset in step, in both directions. Each
 * bind call stores an entry in bindings_ and, except for display-only editors, connects a user
 * signal that leads through write to writeNow, which puts the widget's value into the field. The
 * other way, the observer answers a dataset notice with load, which hands each entry to show and
 * then refreshes which editors accept input. Both paths raise loading_ while they work, so that
 * neither answers the other's echo.
 */
#include "framework/ui/dataset_editor_binder.h"

#include "framework/core/format_float.h"
#include "framework/core/number_text.h"
#include "framework/db/dataset.h"
#include "framework/ui/tarvo_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <optional>

namespace tarvo::ui {

namespace {

std::optional<double> readNumber(const QString &text)
{
    return ValorDigitado(text);
}

// Raises a flag for one scope and puts back the value it had, also when the scope ends by return
// or exception. Restoring instead of clearing matters when guards nest: the inner one finds true
// and leaves true.
struct Guard {
    bool &flag;
    bool previous;
    explicit Guard(bool &f) : flag(f), previous(f) { flag = true; }
    ~Guard() { flag = previous; }
};

} // namespace

class DatasetEditorBinder::Observer : public db::DatasetObserver {
public:
    explicit Observer(DatasetEditorBinder &binder) : binder_(binder) {}
    void datasetNotice(db::Dataset &, db::DatasetNotice, int) override
    {
        // With loading_ set, the notice comes during the binder's own fill or write; reloading
        // then would disturb the editor in use.
        if (!binder_.loading_)
            binder_.load();
    }
    void datasetDestroyed(db::Dataset &) override { alive = false; }
    bool alive = true;

private:
    DatasetEditorBinder &binder_;
};

DatasetEditorBinder::DatasetEditorBinder(db::Dataset &dataset, QObject *parent)
    : QObject(parent), dataset_(dataset), observer_(new Observer(*this))
{
    dataset_.addObserver(observer_);
}

DatasetEditorBinder::~DatasetEditorBinder()
{
    // dataset_ is a plain reference, so it may be used here only if the dataset has not reported
    // its own destruction.
    if (observer_->alive)
        dataset_.removeObserver(observer_);
    delete observer_;
}

bool DatasetEditorBinder::editing() const
{
    const db::DatasetState state = dataset_.State();
    return state == db::DatasetState::Insert || state == db::DatasetState::Edit;
}

void DatasetEditorBinder::add(Binding binding)
{
    for (QWidget *w : binding.widgets)
        w->setProperty("dataField", binding.field);
    // Entries are appended and stay in place, so the index each bind method captures after this
    // call keeps naming the same entry.
    bindings_.append(std::move(binding));
}

void DatasetEditorBinder::bindText(QLineEdit *edit, const QString &field, bool upper)
{
    add({Kind::Text, field, {edit}, {}, 0, upper});
    const int index = int(bindings_.size()) - 1;
    // textEdited reports the user's typing and not setText, so neither the fill in show nor the
    // upper-casing below comes back here.
    connect(edit, &QLineEdit::textEdited, this, [this, index, edit, upper](const QString &text) {
        if (upper && text != text.toUpper()) {
            // setText sends the caret to the end. Its place is put back, so a letter typed at
            // position 2 leaves the caret at 3.
            const int cursor = edit->cursorPosition();
            edit->setText(text.toUpper());
            edit->setCursorPosition(cursor);
        }
        write(index);
    });
}

void DatasetEditorBinder::bindMemo(QPlainTextEdit *edit, const QString &field)
{
    add({Kind::Memo, field, {edit}, {}, 0, false});
    const int index = int(bindings_.size()) - 1;
    // textChanged also fires when show fills the memo, hence the test of loading_.
    connect(edit, &QPlainTextEdit::textChanged, this, [this, index] {
        if (!loading_)
            write(index);
    });
}

void DatasetEditorBinder::bindNumber(QLineEdit *edit, const QString &field, int decimals)
{
    edit->setAlignment(Qt::AlignRight);
    add({Kind::Number, field, {edit}, {}, decimals, false});
    const int index = int(bindings_.size()) - 1;
    connect(edit, &QLineEdit::textEdited, this, [this, index] { write(index); });
}

void DatasetEditorBinder::bindDisplay(QLineEdit *edit, const QString &field)
{
    edit->setReadOnly(true);
    add({Kind::Display, field, {edit}, {}, 0, false});
}

void DatasetEditorBinder::bindCheck(QCheckBox *box, const QString &field, const QString &on,
                                    const QString &off)
{
    // The order matters: writeNow and show take index 0 as checked and index 1 as unchecked.
    add({Kind::Check, field, {box}, {on, off}, 0, false});
    const int index = int(bindings_.size()) - 1;
    connect(box, &QCheckBox::clicked, this, [this, index] { write(index); });
}

void DatasetEditorBinder::bindCombo(QComboBox *combo, const QString &field)
{
    add({Kind::Combo, field, {combo}, {}, 0, false});
    const int index = int(bindings_.size()) - 1;
    connect(combo, &QComboBox::activated, this, [this, index] { write(index); });
}

void DatasetEditorBinder::bindRadios(const QList<QPair<QRadioButton *, QVariant>> &buttons,
                                     const QString &field)
{
    // widgets and values run in parallel: button n stores value n. The whole group is one entry,
    // so its buttons share an index.
    Binding b{Kind::Radios, field, {}, {}, 0, false};
    for (const auto &[button, value] : buttons) {
        b.widgets << button;
        b.values << value;
    }
    add(std::move(b));
    const int index = int(bindings_.size()) - 1;
    for (const auto &[button, value] : buttons)
        connect(button, &QRadioButton::clicked, this, [this, index] { write(index); });
}

QWidget *DatasetEditorBinder::editor(const QString &field) const
{
    for (const Binding &b : bindings_)
        if (b.field.compare(field, Qt::CaseInsensitive) == 0)
            return b.widgets.value(0);
    return nullptr;
}

QStringList DatasetEditorBinder::fields() const
{
    QStringList out;
    for (const Binding &b : bindings_)
        out << b.field;
    return out;
}

void DatasetEditorBinder::setLocked(const QString &field, bool locked)
{
    // Upper case matches the lookup in updateEditable. Removing first means that a field locked
    // twice needs a single unlock.
    const QString key = field.toUpper();
    locked_.removeAll(key);
    if (locked)
        locked_ << key;
    updateEditable();
}

void DatasetEditorBinder::write(int index)
{
    // A value the field refuses is reported, never thrown through the event loop.
    guarded([this, index] { writeNow(index); });
}

// Moves one entry's value from its widget to its field. Input is dropped silently while the
// editors are being filled, while no record is being inserted or edited, or when the dataset lacks
// the field.
void DatasetEditorBinder::writeNow(int index)
{
    if (loading_ || !editing())
        return;
    const Binding &b = bindings_.at(index);
    db::Field *field = dataset_.FindField(b.field);
    if (!field)
        return;
    {
        // A notice sent by the field's change must not reload the editors during typing. The guard
        // ends before fieldEdited is emitted, so a slot that changes another field can have the
        // editors refreshed.
        Guard writing(loading_);
        switch (b.kind) {
        case Kind::Text: {
            const QString text = static_cast<QLineEdit *>(b.widgets.value(0))->text();
            // An emptied editor stores null, not an empty string.
            text.isEmpty() ? field->Clear() : field->SetValue(text);
            break;
        }
        case Kind::Memo: {
            const QString text = static_cast<QPlainTextEdit *>(b.widgets.value(0))->toPlainText();
            text.isEmpty() ? field->Clear() : field->SetValue(text);
            break;
        }
        case Kind::Number: {
            const QString text = static_cast<QLineEdit *>(b.widgets.value(0))->text();
            const std::optional<double> value = readNumber(text);
            // Blank text clears the field, while text that is not a number leaves it as it was.
            // With no decimals the cast cuts the fraction: 2.7 is stored as 2.
            if (text.trimmed().isEmpty())
                field->Clear();
            else if (value && b.decimals == 0)
                field->SetValue(qlonglong(*value));
            else if (value)
                field->SetValue(*value);
            break;
        }
        case Kind::Check:
            field->SetValue(static_cast<QCheckBox *>(b.widgets.value(0))->isChecked()
                                ? b.values.value(0)
                                : b.values.value(1));
            break;
        case Kind::Combo: {
            // An item without data, or no current item, clears the field.
            const QVariant data = static_cast<QComboBox *>(b.widgets.value(0))->currentData();
            (data.isValid() && !data.isNull()) ? field->SetValue(data) : field->Clear();
            break;
        }
        case Kind::Radios:
            for (int n = 0; n < b.widgets.size(); ++n)
                if (static_cast<QRadioButton *>(b.widgets.at(n))->isChecked())
                    field->SetValue(b.values.at(n));
            break;
        case Kind::Display:
            return;
        }
    }
    Q_EMIT fieldEdited(b.field);
}

void DatasetEditorBinder::show(const Binding &b, const db::Field *field)
{
    const bool null = !field || field->IsNull();
    const QString text = null ? QString() : field->AsString();
    switch (b.kind) {
    case Kind::Text:
    case Kind::Display: {
        auto *edit = static_cast<QLineEdit *>(b.widgets.value(0));
        const QString shown = null ? QString() : field->DisplayText();
        // Setting the same text again would move the caret, so an editor that already shows the
        // value is left alone.
        if (edit->text() != shown) {
            edit->setText(shown);
            // A record's name longer than its field reads from its start, not its end; a
            // short one keeps the caret at its end for the clerk's next key.
            const QMargins m = edit->textMargins();
            // With 200 pixels of contents and no margins, room is 196, so a text 250 pixels wide
            // is shown from its start.
            const int room = edit->contentsRect().width() - m.left() - m.right() - 4;
            if (!edit->hasFocus() && edit->fontMetrics().horizontalAdvance(shown) > room)
                edit->setCursorPosition(0);
        }
        break;
    }
    case Kind::Memo: {
        auto *edit = static_cast<QPlainTextEdit *>(b.widgets.value(0));
        if (edit->toPlainText() != text)
            edit->setPlainText(text);
        break;
    }
    case Kind::Number: {
        auto *edit = static_cast<QLineEdit *>(b.widgets.value(0));
        const QString shown = null ? QString() : formatFloat(field->AsFloat(), b.decimals, false);
        // Keep what is being typed ("1," is 1 already) so the cursor does not jump.
        const std::optional<double> typed = readNumber(edit->text());
        // qFuzzyCompare is relative and unreliable near zero, hence the 1 added to both sides.
        // Once the editor has lost focus, the next fill writes the formatted value.
        if (!(edit->hasFocus() && typed && !null &&
              qFuzzyCompare(*typed + 1, field->AsFloat() + 1)))
            if (edit->text() != shown)
                edit->setText(shown);
        break;
    }
    case Kind::Check:
        static_cast<QCheckBox *>(b.widgets.value(0))
            ->setChecked(!null && text.trimmed() == b.values.value(0).toString());
        break;
    case Kind::Combo: {
        auto *combo = static_cast<QComboBox *>(b.widgets.value(0));
        int index = -1;
        if (!null) {
            // The value is looked up as stored, then as trimmed text, then as a whole number for
            // numeric fields. Without a match, -1 leaves the combo blank.
            index = combo->findData(field->Value());
            if (index < 0)
                index = combo->findData(text.trimmed());
            if (index < 0 && field->IsNumeric())
                index = combo->findData(field->AsLargeInt());
        }
        combo->setCurrentIndex(index);
        break;
    }
    case Kind::Radios:
        for (int n = 0; n < b.widgets.size(); ++n) {
            auto *button = static_cast<QRadioButton *>(b.widgets.at(n));
            // An exclusive group does not let its checked button be unchecked, so a null field
            // could not blank the group without this.
            button->setAutoExclusive(false);
            button->setChecked(!null && text.trimmed() == b.values.at(n).toString());
            button->setAutoExclusive(true);
        }
        break;
    }
}

void DatasetEditorBinder::load()
{
    {
        Guard filling(loading_);
        // A record being inserted is shown even if the dataset still counts as empty.
        const bool hasRecord = dataset_.Active() && (editing() || !dataset_.IsEmpty());
        for (const Binding &b : bindings_)
            show(b, hasRecord ? dataset_.FindField(b.field) : nullptr);
    }
    updateEditable();
    Q_EMIT loaded();
}

void DatasetEditorBinder::setEditable(const Binding &b, bool editable)
{
    for (QWidget *w : b.widgets) {
        // Read-only text can still be selected and copied; the other widgets have no such state
        // and are disabled.
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->setReadOnly(!editable);
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
            memo->setReadOnly(!editable);
        else
            w->setEnabled(editable);
    }
}

void DatasetEditorBinder::updateEditable()
{
    const bool open = editing();
    for (const Binding &b : bindings_)
        setEditable(b, open && b.kind != Kind::Display && !locked_.contains(b.field.toUpper()));
}

} // namespace tarvo::ui
