#include "framework/core/ry_array_tools.h"
#include "framework/core/ry_validations.h"

#include <gtest/gtest.h>

using namespace tarvo;

namespace {
QString s(const char *utf8) { return QString::fromUtf8(utf8); }
}

TEST(TRyArrayTools, IndexOfString)
{
    const QStringList list{s("ABC"), s("timeout")};
    EXPECT_EQ(TRyArrayTools::IndexOfString(list, s("connection TIMEOUT expired"), false, true), 1);
    EXPECT_EQ(TRyArrayTools::IndexOfString(list, s("connection TIMEOUT expired"), true, true), -1);
    EXPECT_EQ(TRyArrayTools::IndexOfString(list, s("abc"), true, false), -1);
    EXPECT_EQ(TRyArrayTools::IndexOfString(list, s("abc"), false, false), 0);
    EXPECT_EQ(TRyArrayTools::IndexOfString(list, s("ABCD"), true, false), -1);
    EXPECT_EQ(TRyArrayTools::IndexOfString({s("ção")}, s("AÇÃO"), false, true), 0);
    EXPECT_TRUE(TRyArrayTools::OpenArrayContainsString({s("perdida"), s("timeout")},
                                                       s("Conexão PERDIDA"), false, true));
    EXPECT_TRUE(TRyArrayTools::ContainsInteger({1, 5, 9}, 5));
    EXPECT_EQ(TRyArrayTools::IndexOfInteger({1, 5, 9}, 7), -1);
}

TEST(TRyArrayTools, SplitAndJoin)
{
    QStringList parts;
    TRyArrayTools::SplitString(s("a|b|"), s("|"), parts);
    EXPECT_EQ(parts, (QStringList{s("a"), s("b"), s("")}));
    TRyArrayTools::SplitString(s(""), s("|"), parts);
    EXPECT_EQ(parts, QStringList{s("")});
    QList<int> ints;
    TRyArrayTools::SplitToIntegerArray(s("1;x;30"), s(";"), ints);
    EXPECT_EQ(ints, (QList<int>{1, 0, 30}));
    EXPECT_EQ(TRyArrayTools::JoinStringArray({s(""), s("a"), s("b")}, s(","), s("()")), s("a,b"));
    EXPECT_EQ(TRyArrayTools::JoinStringArray({}, s(","), s("()")), s("()"));
    EXPECT_EQ(TRyArrayTools::JoinIntegerArray({7, 8}, s(", "), s("")), s("7, 8"));
}

TEST(TRyArrayTools, DeleteAndMove)
{
    QStringList list{s("a"), s("b"), s("c")};
    TRyArrayTools::DeleteStringItem(list, -1);
    TRyArrayTools::DeleteStringItem(list, 3);
    EXPECT_EQ(list.size(), 3);
    TRyArrayTools::DeleteStringItem(list, 0);
    EXPECT_EQ(list, (QStringList{s("b"), s("c")}));
    QList<int> ints{1, 2, 3};
    TRyArrayTools::DeleteIntegerItem(ints, 1);
    EXPECT_EQ(ints, (QList<int>{1, 3}));
    QStringList m{s("a"), s("b"), s("c"), s("d")};
    TRyArrayTools::MoveStringItem(m, 0, 2);
    EXPECT_EQ(m, (QStringList{s("b"), s("c"), s("a"), s("d")}));
    TRyArrayTools::MoveStringItem(m, 0, 9);
    EXPECT_EQ(m.first(), s("b"));
}

TEST(TRyArrayTools, Sorting)
{
    QList<double> d;
    TRyArrayTools::SortDoubleArray({3, 1, 2}, true, d);
    EXPECT_EQ(d, (QList<double>{3, 2, 1}));
    TRyArrayTools::SortDoubleArray({3, 1, 2}, false, d);
    EXPECT_EQ(d, (QList<double>{1, 2, 3}));
    QList<int> i;
    TRyArrayTools::SortIntegerArray({10, -2, 7}, false, i);
    EXPECT_EQ(i, (QList<int>{-2, 7, 10}));
    QStringList sorted;
    TRyArrayTools::SortStringArray({s("banana"), s("Ábaco"), s("abacaxi"), s("Caju")}, false, sorted);
    EXPECT_EQ(sorted, (QStringList{s("abacaxi"), s("Ábaco"), s("banana"), s("Caju")}));
    TRyArrayTools::SortStringArray({s("b"), s("A"), s("c")}, true, sorted);
    EXPECT_EQ(sorted, (QStringList{s("c"), s("b"), s("A")}));
    TRyArrayTools::ReverseStringArray({s("1"), s("2")}, sorted);
    EXPECT_EQ(sorted, (QStringList{s("2"), s("1")}));
}

TEST(TRyArrayTools, Conversions)
{
    QStringList texts;
    TRyArrayTools::DoubleToStringArray({1.5, 2, 0.123456789012345}, texts);
    EXPECT_EQ(texts, (QStringList{s("1,5"), s("2"), s("0,123456789012")}));
    QList<int> ints;
    TRyArrayTools::DoubleToIntegerArray({2.5, -2.5, 1.49}, ints);
    EXPECT_EQ(ints, (QList<int>{3, -3, 1}));
    TRyArrayTools::StringToIntegerArray({s("4"), s("x")}, ints);
    EXPECT_EQ(ints, (QList<int>{4, 0}));
    TRyArrayTools::UpperCaseOpenArray({s("ação"), s("b")}, texts);
    EXPECT_EQ(texts, (QStringList{s("AÇÃO"), s("B")}));
    TRyArrayTools::ConcatStringArrays({s("a")}, {s("b")}, texts);
    EXPECT_EQ(texts, (QStringList{s("a"), s("b")}));
    EXPECT_TRUE(TRyArrayTools::IsValidIndex(texts, 1));
    EXPECT_FALSE(TRyArrayTools::IsValidIndex(texts, 2));
}

TEST(TRyValidations, DecimalKeyFilter)
{
    const QChar refused;
    const QChar bs = TRyValidations::Backspace;
    struct Case { const char *text; char16_t key; int caret; bool accepted; };
    const Case cases[] = {
        {"12,34", u'5', 5, false},
        {"12,34", 8, 5, true},
        {"12,3", u'4', 4, true},
        {"12", u',', 2, true},
        {"12345", u'9', 0, false},
        {"12,34", u',', 1, false},   // a second comma before the first
        {"12,34", u'9', 1, true},    // integer part still open
        {"12,3", u',', 4, false},
        {"1", u'a', 1, false},
        {"", u'7', 0, true},
    };
    for (const Case &c : cases) {
        const QChar got = TRyValidations::DecimalKeyFilter(s(c.text), QChar(c.key), 2, c.caret);
        EXPECT_EQ(got, c.accepted ? QChar(c.key) : refused) << c.text << " key " << int(c.key);
    }
    EXPECT_EQ(TRyValidations::DecimalKeyFilter(s("1,99"), bs, 2, 4), bs);
}

TEST(TRyValidations, IntegerKeysAndEmptyValues)
{
    EXPECT_EQ(TRyValidations::IntegerKeyFilter(QChar(u'a')), QChar());
    EXPECT_EQ(TRyValidations::IntegerKeyFilter(TRyValidations::Tab), TRyValidations::Tab);
    EXPECT_EQ(TRyValidations::IntegerKeyFilter(QChar(u'7')), QChar(u'7'));
    QStringList keys;
    TRyValidations::GetIntegerKeys(keys);
    EXPECT_EQ(keys.size(), 12);
    TRyValidations::GetDecimalKeys(keys);
    EXPECT_EQ(keys.size(), 13);
    EXPECT_EQ(keys.last(), s(","));
    EXPECT_FALSE(TRyValidations::IsEmptyValue(s("A")));
    EXPECT_TRUE(TRyValidations::IsEmptyValue(s("")));
    EXPECT_TRUE(TRyValidations::IsEmptyValue(QVariant()));
    EXPECT_TRUE(TRyValidations::IsEmptyValue(QVariant(QMetaType(QMetaType::Int))));
    EXPECT_FALSE(TRyValidations::IsEmptyValue(0));
}
