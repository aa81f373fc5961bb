#pragma once

// Keystroke filters of numeric edits and emptiness of values. A refused key is returned as
// the null character.

#include <QChar>
#include <QStringList>
#include <QVariant>

namespace tarvo {

class TRyValidations {
public:
    TRyValidations() = delete;

    static constexpr QChar Backspace = QChar(8);
    static constexpr QChar Tab = QChar(9);

    // caret: number of characters before the caret.
    static QChar DecimalKeyFilter(const QString &text, QChar key, int decimalPlaces, int caret);
    static QChar IntegerKeyFilter(QChar key);
    static void GetIntegerKeys(QStringList &keys);
    static void GetDecimalKeys(QStringList &keys);
    static bool IsEmptyValue(const QVariant &value);
};

} // namespace tarvo
