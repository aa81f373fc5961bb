#pragma once

// Attaches a keystroke filter or a mask to a line edit: kind 0 integer, 1 decimal (three
// places), 2 letters and digits only (at most 255). Deleting the object detaches it.

#include <QObject>
#include <QPointer>

#include <memory>

class QLineEdit;

namespace tarvo {

class TRyMaskEdit;

// The key the decimal filter lets through for this edit's text and caret, or the null char.
QChar DecimalEditKeyPress(QLineEdit *edit, QChar key, int decimalPlaces);

class TRyEditTools : public QObject {
    Q_OBJECT
public:
    enum Kind { Integer = 0, Decimal = 1, Alphanumeric = 2 };

    // Throws tarvo::Error when edit is null. Parented to the edit unless a parent is given.
    TRyEditTools(QLineEdit *edit, int kind, QObject *parent = nullptr);

    int kind() const { return kind_; }
    static constexpr int DecimalPlaces = 3;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // No destructor takes the filter off: Qt drops a deleted filter by itself, and one run
    // inside the edit's destructor would find the edit no longer a line edit.
    QPointer<QLineEdit> edit_;
    int kind_;
    TRyMaskEdit *mask_ = nullptr;
};

} // namespace tarvo
