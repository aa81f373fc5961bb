/*
 * Groups static helpers for three list types, QList<int>, QStringList and QList<double>. The
 * one-line operations are defined inline and forward to the Qt container. Read-only lists arrive
 * by const reference, and changes go either into the list itself or into a separate result
 * reference, so the signature tells which argument a call may alter. The class has no data
 * members, so calls share nothing but the lists passed in.
 */
#pragma once

// List tools over integer, text and double lists; "var" arguments of the callers are the
// references that are changed or filled.

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo {

class TRyArrayTools {
public:
    // No object can be made; the methods are static and are called through the class name.
    TRyArrayTools() = delete;

    // Changes the caller's list only: Qt lists are implicitly shared and detach on write, so
    // copies taken earlier keep their elements.
    static void ClearIntegerArray(QList<int> &array) { array.clear(); }
    static void ClearStringArray(QStringList &array) { array.clear(); }
    static void ClearDoubleArray(QList<double> &array) { array.clear(); }
    // Appends without looking for an equal element, so duplicates are kept and the indexes of
    // existing elements do not change.
    static void AddInteger(QList<int> &array, int value) { array.append(value); }
    static void AddString(QStringList &array, const QString &value) { array.append(value); }
    static void AddDouble(QList<double> &array, double value) { array.append(value); }

    // The index is signed, so a negative value can be passed; IsValidIndex tells beforehand
    // whether it is in range.
    static void DeleteStringItem(QStringList &array, qsizetype index);
    static void DeleteIntegerItem(QList<int> &array, qsizetype index);

    // partial: the element occurs inside the value. Not case sensitive: both in capitals.
    static qsizetype IndexOfString(const QStringList &array, const QString &value,
                                   bool caseSensitive, bool partial);
    static qsizetype IndexOfInteger(const QList<int> &array, int value);
    static bool ContainsString(const QStringList &array, const QString &value, bool caseSensitive,
                               bool partial);
    static bool ContainsInteger(const QList<int> &array, int value);
    static bool OpenArrayContainsString(std::initializer_list<QString> array, const QString &value,
                                        bool caseSensitive, bool partial);

    static bool IsEmptyIntegerArray(const QList<int> &array) { return array.isEmpty(); }
    static bool IsEmptyStringArray(const QStringList &array) { return array.isEmpty(); }
    static bool IsEmptyDoubleArray(const QList<double> &array) { return array.isEmpty(); }
    // Works with any type that has size(). With three elements 0, 1 and 2 pass while -1 and 3
    // fail; an empty list has no valid index.
    template <typename List> static bool IsValidIndex(const List &array, qsizetype index)
    {
        return index >= 0 && index < array.size();
    }

    static void IntegerToStringArray(const QList<int> &array, QStringList &result);
    static void DoubleToStringArray(const QList<double> &array, QStringList &result);
    static void OpenArrayToStringArray(std::initializer_list<QString> array, QStringList &result);
    // An int holds neither a fraction nor a value beyond its range, so a list converted here and
    // back need not equal the first one.
    static void DoubleToIntegerArray(const QList<double> &array, QList<int> &result);
    static void StringToIntegerArray(const QStringList &array, QList<int> &result);
    static void IntegerToDoubleArray(const QList<int> &array, QList<double> &result);

    static void SplitString(const QString &text, const QString &separator, QStringList &result);
    static void SplitToIntegerArray(const QString &text, const QString &separator,
                                    QList<int> &result);
    static QString JoinStringArray(const QStringList &array, const QString &separator,
                                   const QString &whenEmpty);
    static QString JoinIntegerArray(const QList<int> &array, const QString &separator,
                                    const QString &whenEmpty);

    static void ReverseStringArray(const QStringList &array, QStringList &result);
    // Source and result have the same type, so one list can be passed as both; the const source
    // then changes as the result is written.
    static void SortStringArray(const QStringList &array, bool descending, QStringList &result);
    static void SortDoubleArray(const QList<double> &array, bool descending,
                                QList<double> &result);
    static void SortIntegerArray(const QList<int> &array, bool descending, QList<int> &result);
    static void MoveStringItem(QStringList &array, qsizetype from, qsizetype to);
    static void SwapDoubleItems(QList<double> &array, qsizetype first, qsizetype second);
    static void ConcatStringArrays(const QStringList &first, const QStringList &second,
                                   QStringList &result);
    static void UpperCaseStringArray(const QStringList &array, QStringList &result);
    static void UpperCaseOpenArray(std::initializer_list<QString> array, QStringList &result);
};

} // namespace tarvo
