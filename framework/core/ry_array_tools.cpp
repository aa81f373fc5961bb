#include "framework/core/ry_array_tools.h"

#include "framework/core/decimal_text.h"
#include "framework/core/format_float.h"
#include "framework/core/locale_brasil.h"

#include <QCollator>

#include <algorithm>

namespace tarvo {

namespace {

int toIntOrZero(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

int roundedInt(double value)
{
    bool ok = false;
    const int v = formatFloat(QStringLiteral("0"), value).toInt(&ok);
    return ok ? v : 0;
}

} // namespace

void TRyArrayTools::DeleteStringItem(QStringList &array, qsizetype index)
{
    if (!IsValidIndex(array, index))
        return;
    MoveStringItem(array, index, array.size() - 1);
    array.removeLast();
}

void TRyArrayTools::DeleteIntegerItem(QList<int> &array, qsizetype index)
{
    if (IsValidIndex(array, index))
        array.removeAt(index);
}

qsizetype TRyArrayTools::IndexOfString(const QStringList &array, const QString &value,
                                       bool caseSensitive, bool partial)
{
    const QString v = caseSensitive ? value : value.toUpper();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString e = caseSensitive ? array[i] : array[i].toUpper();
        if (partial ? v.contains(e) : e == v)
            return i;
    }
    return -1;
}

qsizetype TRyArrayTools::IndexOfInteger(const QList<int> &array, int value)
{
    return array.indexOf(value);
}

bool TRyArrayTools::ContainsString(const QStringList &array, const QString &value,
                                   bool caseSensitive, bool partial)
{
    return IndexOfString(array, value, caseSensitive, partial) >= 0;
}

bool TRyArrayTools::ContainsInteger(const QList<int> &array, int value)
{
    return IndexOfInteger(array, value) >= 0;
}

bool TRyArrayTools::OpenArrayContainsString(std::initializer_list<QString> array,
                                            const QString &value, bool caseSensitive, bool partial)
{
    return ContainsString(QStringList(array), value, caseSensitive, partial);
}

void TRyArrayTools::IntegerToStringArray(const QList<int> &array, QStringList &result)
{
    result.clear();
    for (int v : array)
        result << QString::number(v);
}

void TRyArrayTools::DoubleToStringArray(const QList<double> &array, QStringList &result)
{
    result.clear();
    for (double v : array)
        result << formatFloat(QStringLiteral("0.############"), v);
}

void TRyArrayTools::OpenArrayToStringArray(std::initializer_list<QString> array,
                                           QStringList &result)
{
    result = QStringList(array);
}

void TRyArrayTools::DoubleToIntegerArray(const QList<double> &array, QList<int> &result)
{
    result.clear();
    for (double v : array)
        result << roundedInt(v);
}

void TRyArrayTools::StringToIntegerArray(const QStringList &array, QList<int> &result)
{
    result.clear();
    for (const QString &s : array)
        result << toIntOrZero(s);
}

void TRyArrayTools::IntegerToDoubleArray(const QList<int> &array, QList<double> &result)
{
    result.clear();
    for (int v : array)
        result << double(v);
}

void TRyArrayTools::SplitString(const QString &text, const QString &separator, QStringList &result)
{
    result = separator.isEmpty() ? QStringList{text} : text.split(separator);
}

void TRyArrayTools::SplitToIntegerArray(const QString &text, const QString &separator,
                                        QList<int> &result)
{
    QStringList parts;
    SplitString(text, separator, parts);
    StringToIntegerArray(parts, result);
}

QString TRyArrayTools::JoinStringArray(const QStringList &array, const QString &separator,
                                       const QString &whenEmpty)
{
    QString out;
    for (const QString &e : array) {
        if (!out.isEmpty())
            out += separator;
        out += e;
    }
    return out.isEmpty() ? whenEmpty : out;
}

QString TRyArrayTools::JoinIntegerArray(const QList<int> &array, const QString &separator,
                                        const QString &whenEmpty)
{
    QStringList texts;
    IntegerToStringArray(array, texts);
    return JoinStringArray(texts, separator, whenEmpty);
}

void TRyArrayTools::ReverseStringArray(const QStringList &array, QStringList &result)
{
    result = array;
    std::reverse(result.begin(), result.end());
}

void TRyArrayTools::SortStringArray(const QStringList &array, bool descending, QStringList &result)
{
    QCollator collator{localeBrasil()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    result = array;
    std::stable_sort(result.begin(), result.end(), [&](const QString &a, const QString &b) {
        return collator.compare(a, b) < 0;
    });
    if (descending)
        std::reverse(result.begin(), result.end());
}

void TRyArrayTools::SortDoubleArray(const QList<double> &array, bool descending,
                                    QList<double> &result)
{
    result = array;
    for (qsizetype i = 0; i < result.size(); ++i) {
        for (qsizetype j = i + 1; j < result.size(); ++j) {
            if (descending ? result[j] > result[i] : result[j] < result[i])
                SwapDoubleItems(result, i, j);
        }
    }
}

void TRyArrayTools::SortIntegerArray(const QList<int> &array, bool descending, QList<int> &result)
{
    QList<double> doubles;
    QList<double> sorted;
    IntegerToDoubleArray(array, doubles);
    SortDoubleArray(doubles, descending, sorted);
    DoubleToIntegerArray(sorted, result);
}

void TRyArrayTools::MoveStringItem(QStringList &array, qsizetype from, qsizetype to)
{
    if (IsValidIndex(array, from) && IsValidIndex(array, to))
        array.move(from, to);
}

void TRyArrayTools::SwapDoubleItems(QList<double> &array, qsizetype first, qsizetype second)
{
    if (IsValidIndex(array, first) && IsValidIndex(array, second))
        array.swapItemsAt(first, second);
}

void TRyArrayTools::ConcatStringArrays(const QStringList &first, const QStringList &second,
                                       QStringList &result)
{
    result = first + second;
}

void TRyArrayTools::UpperCaseStringArray(const QStringList &array, QStringList &result)
{
    result.clear();
    for (const QString &s : array)
        result << s.toUpper();
}

void TRyArrayTools::UpperCaseOpenArray(std::initializer_list<QString> array, QStringList &result)
{
    UpperCaseStringArray(QStringList(array), result);
}

} // namespace tarvo
