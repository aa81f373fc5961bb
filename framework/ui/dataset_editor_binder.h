#pragma once

// Ties plain editors (line edits, memos, check boxes, combos, radio buttons) to the fields of a
// dataset's current record: the editors show the record whenever it moves, opens, closes or
// changes state, and what the user types is written into the record while it is being
// inserted or edited. Windows with many fields declare them once instead of copying values
// back and forth by hand.

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QWidget;

namespace tarvo::db {
class Dataset;
class Field;
} // namespace tarvo::db

namespace tarvo::ui {

class DatasetEditorBinder : public QObject {
    Q_OBJECT
public:
    explicit DatasetEditorBinder(db::Dataset &dataset, QObject *parent = nullptr);
    ~DatasetEditorBinder() override;

    db::Dataset &dataset() const { return dataset_; }

    // Text, upper-cased as typed when `upper`.
    void bindText(QLineEdit *edit, const QString &field, bool upper = false);
    void bindMemo(QPlainTextEdit *edit, const QString &field);
    // A number shown and read with the decimal comma; `decimals` 0 stores an integer.
    void bindNumber(QLineEdit *edit, const QString &field, int decimals);
    // Shown only, never written (dates and users the save stamps).
    void bindDisplay(QLineEdit *edit, const QString &field);
    // Checked is `on`, unchecked `off`.
    void bindCheck(QCheckBox *box, const QString &field, const QString &on = QStringLiteral("S"),
                   const QString &off = QStringLiteral("N"));
    // The combo's item data is the stored value.
    void bindCombo(QComboBox *combo, const QString &field);
    // Each button stores its value when chosen.
    void bindRadios(const QList<QPair<QRadioButton *, QVariant>> &buttons, const QString &field);

    // The editor of a field (the first button of a radio group); nullptr when unbound.
    QWidget *editor(const QString &field) const;
    QStringList fields() const;

    // Shows the current record in every editor (nothing while the dataset is closed or empty).
    void load();
    // Editors accept input only while the record is being inserted or edited; display-only
    // editors and those listed in `locked` stay read-only.
    void updateEditable();
    void setLocked(const QString &field, bool locked);

    bool editing() const;
    // True while the editors are being filled from the record (no write-back).
    bool loading() const { return loading_; }

Q_SIGNALS:
    // The user changed a field through its editor (after the record took the value).
    void fieldEdited(const QString &field);
    // The editors were filled from the record again (display formats go on after this).
    void loaded();

private:
    enum class Kind { Text, Memo, Number, Display, Check, Combo, Radios };
    struct Binding {
        Kind kind;
        QString field;
        QList<QWidget *> widgets;
        QList<QVariant> values; // radios: the value of each button; check: on, off
        int decimals = 0;
        bool upper = false;
    };
    class Observer;

    void add(Binding binding);
    void write(int index);
    void writeNow(int index);
    void show(const Binding &b, const db::Field *field);
    static void setEditable(const Binding &b, bool editable);

    db::Dataset &dataset_;
    QList<Binding> bindings_;
    QStringList locked_;
    Observer *observer_;
    bool loading_ = false;
};

} // namespace tarvo::ui
