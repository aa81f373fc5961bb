#include "framework/core/errors.h"
#include "framework/ui/ry_edit_tools.h"
#include "framework/ui/ry_mask_edit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// Types a text key by key; QTest::keyClicks cannot send non-ASCII characters.
void type(QWidget *w, const QString &text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// An edit whose own key handler counts the keys it receives.
class CountingEdit : public QLineEdit {
public:
    int keysSeen = 0;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        ++keysSeen;
        QLineEdit::keyPressEvent(e);
    }
};

} // namespace

TEST(TRyMaskEdit, LayOutOverTheMask)
{
    struct Case { const char *raw, *mask, *expected; bool allFitted; };
    const Case cases[] = {
        {"123", "##/##", "12/3", true},
        {"12", "##/##", "12", true},       // no literal after the last typed character
        {"a", "00", "", false},
        {"12a345", "000.000", "123.45", false},
        {"12345678", "##/##", "12/34", false}, // beyond the mask: dropped
        {"ab1", "XX-0", "ab-1", true},
        {"1b", "X0", "b", false},  // the 1 is dropped, the b is tried on the same placeholder
    };
    for (const Case &c : cases) {
        bool fitted = false;
        EXPECT_EQ(TRyMaskEdit::LayOut(s(c.raw), s(c.mask), &fitted), s(c.expected)) << c.raw;
        EXPECT_EQ(fitted, c.allFitted) << c.raw;
    }
    EXPECT_EQ(TRyMaskEdit::RemoveMask(s("12/34"), s("##/##")), s("1234"));
    EXPECT_EQ(TRyMaskEdit::RemoveMask(s("1/2-3/4"), s("#/#-#")), s("1234"));
}

TEST(TRyMaskEdit, TypingFollowsTheMask)
{
    QLineEdit edit;
    edit.show();
    TRyMaskEdit mask(&edit, s("##/##"));
    QTest::keyClicks(&edit, s("123"));
    EXPECT_EQ(edit.text(), s("12/3"));
    EXPECT_EQ(edit.cursorPosition(), 4);
    QTest::keyClicks(&edit, s("4"));
    EXPECT_EQ(edit.text(), s("12/34"));
    EXPECT_EQ(mask.valueDetails().textWithoutLiterals, s("1234"));
    QTest::keyClicks(&edit, s("5"));
    EXPECT_EQ(edit.text(), s("12/34"));
}

TEST(TRyMaskEdit, LettersDroppedFromDigitMasksAndPastesReMasked)
{
    QLineEdit digits;
    TRyMaskEdit twoDigits(&digits, s("00"));
    type(&digits, s("a"));
    EXPECT_EQ(digits.text(), QString());
    EXPECT_EQ(digits.cursorPosition(), 0);

    QLineEdit pasted;
    TRyMaskEdit mask(&pasted, s("000.000"));
    pasted.setText(s("12a345")); // as a paste leaves it
    QTest::keyRelease(&pasted, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pasted.text(), s("123.45"));
}

TEST(TRyMaskEdit, DeletingTheMaskGivesThePlainEditBack)
{
    QLineEdit edit;
    auto *mask = new TRyMaskEdit(&edit, s("00"));
    type(&edit, s("x"));
    EXPECT_EQ(edit.text(), QString());
    delete mask;
    type(&edit, s("x"));
    EXPECT_EQ(edit.text(), s("x"));
}

TEST(TRyEditTools, NullEditRaises)
{
    try {
        TRyEditTools tools(nullptr, TRyEditTools::Integer);
        FAIL() << "no exception";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), s("[TRyEditTools] O componente EDIT passado como parâmetro não "
                                 "está devidamente instanciado."));
    }
}

TEST(TRyEditTools, IntegerEditRefusesLettersAndCommaAndKeepsItsOwnHandler)
{
    CountingEdit edit;
    TRyEditTools tools(&edit, TRyEditTools::Integer);
    QTest::keyClicks(&edit, s("a,7"));
    EXPECT_EQ(edit.text(), s("7"));
    EXPECT_EQ(edit.keysSeen, 1); // the accepted key still reached the edit's own handler
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QString());
    EXPECT_EQ(edit.keysSeen, 2);
}

TEST(TRyEditTools, DecimalEditAllowsThreePlaces)
{
    QLineEdit edit;
    TRyEditTools tools(&edit, TRyEditTools::Decimal);
    QTest::keyClicks(&edit, s("12,3456"));
    EXPECT_EQ(edit.text(), s("12,345"));
    QTest::keyClicks(&edit, s(","));
    EXPECT_EQ(edit.text(), s("12,345"));
    edit.setCursorPosition(1); // before the comma the integer part stays open
    QTest::keyClicks(&edit, s("9"));
    EXPECT_EQ(edit.text(), s("192,345"));
}

TEST(TRyEditTools, AlphanumericEditKeepsLettersAndDigitsOnly)
{
    QLineEdit edit;
    TRyEditTools tools(&edit, TRyEditTools::Alphanumeric);
    type(&edit, s("AB-1 ç2"));
    EXPECT_EQ(edit.text(), s("AB12"));
}

TEST(TRyEditTools, DeletingTheToolDetachesTheFilter)
{
    QLineEdit edit;
    auto *tools = new TRyEditTools(&edit, TRyEditTools::Integer);
    QTest::keyClicks(&edit, s("a"));
    EXPECT_EQ(edit.text(), QString());
    delete tools;
    QTest::keyClicks(&edit, s("a"));
    EXPECT_EQ(edit.text(), s("a"));
}

// The tools go inside the edit's own destructor (they are its child), or after it with another
// owner: neither reads the edit as a line edit once it is being freed.
TEST(TRyEditTools, AnEditFreedWithItsToolsLeavesNothingBehind)
{
    for (int kind : {TRyEditTools::Integer, TRyEditTools::Decimal, TRyEditTools::Alphanumeric}) {
        SCOPED_TRACE(kind);
        auto *edit = new QLineEdit;
        QPointer<TRyEditTools> tools = new TRyEditTools(edit, kind);
        edit->show();
        QTest::keyClicks(edit, s("12"));
        delete edit;
        EXPECT_TRUE(tools.isNull());

        QObject owner;
        auto *other = new QLineEdit;
        QPointer<TRyEditTools> owned = new TRyEditTools(other, kind, &owner);
        QTest::keyClicks(other, s("3"));
        delete other;
        EXPECT_FALSE(owned.isNull());
    }
}
