/*
 * Pins the exact bytes of fixed-width records by comparing them with literal strings. Tables of
 * kind, width, value and expected text drive formatTextField one value at a time, while the layout
 * tests send values through write, appendTo and writeNamed, so that encoding, field order and
 * error labels are exercised too. Refusals are expected as Error, several of them with the field's
 * name in the message. The last two tests cover reading a field back with textAt and the decimal
 * rounding that the numeric kinds rest on.
 */
#include "framework/records/text_record.h"

#include "framework/core/decimal_text.h"
#include "framework/core/errors.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::records;

// Calls formatTextField directly, so the shortcut a layout takes for plain kinds plays no part in
// these results.
TEST(TextRecord, EachKindShapesItsValue)
{
    struct Case {
        TextKind kind;
        int width;
        const char *value;
        const char *expected;
    };
    // In "1.234,5" the dot goes and the comma marks the decimals; with four decimals that is 1234
    // and 5000, written 12345000 behind zeros. Number4, StockComma and StockPoint keep the minus
    // next to the digits, behind the zeros, whereas Money, SignedQuantity and DecimalQuantity put
    // it in the first position. "1,99995" shows the carry: the fifth decimal pushes the fraction
    // past 9999, giving 2.0000.
    const Case cases[] = {
        {TextKind::Text, 5, " ab ", "ab   "},
        {TextKind::Text, 5, "", "     "},
        {TextKind::Text, 4, "  abcd  ", "abcd"},
        // A name too long after trimming: cut from the value as received, blanks included.
        {TextKind::Name, 4, "abcdef", "abcd"},
        {TextKind::Name, 4, "  abcdef", "  ab"},
        {TextKind::Name, 5, " ab ", "ab   "},
        {TextKind::TextNoSlash, 6, "12/345", "12345 "},
        {TextKind::Plate, 7, "ABC-1234", "ABC1234"},
        {TextKind::Plate, 7, "ABC 1D23", "ABC1D23"},
        {TextKind::Zeros, 10, "1", "0000000001"},
        {TextKind::Zeros, 5, "", "00000"},
        {TextKind::ZerosNoComma, 6, "12,5", "000125"},
        {TextKind::ZerosAfter, 10, "", "0000000000"},
        {TextKind::ZerosAfter, 6, "12", "120000"},
        {TextKind::Number4, 20, "1.234,5", "00000000000012345000"},
        {TextKind::Number4, 20, "", "00000000000000000000"},
        {TextKind::Number4, 20, "-12,5", "0000000000000-125000"},
        {TextKind::Number4, 20, "0,00005", "00000000000000000001"},
        {TextKind::Number4, 20, "1,99995", "00000000000000020000"},
        {TextKind::Money, 8, "1234,5", "01234.50"},
        {TextKind::Money, 9, "50.000", "050000.00"},
        {TextKind::Money, 8, "", "00000.00"},
        {TextKind::Money, 8, "-3,456", "-0003.46"},
        {TextKind::SignedQuantity, 8, "12", "00000012"},
        {TextKind::SignedQuantity, 8, "-12", "-0000012"},
        {TextKind::SignedQuantity, 8, "-0", "00000000"},
        {TextKind::DecimalQuantity, 20, "12,5", "000000000000012.5000"},
        {TextKind::DecimalQuantity, 20, "-12,5", "-00000000000012.5000"},
        {TextKind::StockComma, 8, "12", "00000012"},
        {TextKind::StockComma, 8, "-12,5", "000-12,5"},
        {TextKind::StockComma, 8, "12,2500", "00012,25"},
        {TextKind::StockPoint, 20, "-12,5", "000000000000-12.5000"},
        {TextKind::StockPoint, 20, "12", "000000000000012.0000"},
        {TextKind::DateYmd, 8, "18/12/2026", "20261218"},
        {TextKind::DateYmd, 8, "18/12/2026 10:30:00", "20261218"},
        {TextKind::DateYmd, 8, "", "        "},
        {TextKind::Number6, 20, "12,345678", "00000000000012345678"},
        {TextKind::Number6, 20, "1", "00000000000001000000"},
        {TextKind::DateDigits, 8, "05/03/2024 10:30:00", "05032024"},
        {TextKind::DateDigits, 8, "", "        "},
    };
    for (const Case &c : cases) {
        // Names the value in a failure, since the rows share one assertion.
        SCOPED_TRACE(c.value);
        EXPECT_EQ(formatTextField(c.kind, c.width, QString::fromUtf8(c.value), QStringLiteral("F")),
                  QString::fromUtf8(c.expected));
    }
}

TEST(TextRecord, RefusesANumberThatIsNotOneOrDoesNotFitNamingTheField)
{
    const TextRecordLayout layout(QStringLiteral("R"), 12,
                                  {{"NOME", 1, 4, TextKind::Text},
                                   {"VALOR", 5, 8, TextKind::Number4}});
    // Four characters must take four bytes: ç and ã are one byte apiece in Windows-1252, though
    // two in UTF-8. The o after \xe3 ends the hex escape; a digit there would be read as part of
    // it. 12,5 becomes 12 and 5000, so 125000 with two zeros in front.
    EXPECT_EQ(layout.write({QStringLiteral("Ação"), QStringLiteral("12,5")}),
              QByteArray("A\xe7\xe3o00125000"));
    // The first two are no numbers, "1,2,3" because it turns into 1.2.3. 10000 is one, but with
    // four decimals it needs nine digits, 100000000, in a field of eight.
    for (const char *bad : {"abc", "1,2,3", "10000"}) {
        SCOPED_TRACE(bad);
        try {
            layout.write({QString(), QString::fromUtf8(bad)});
            // Without this, a write that returned normally would let the test pass.
            ADD_FAILURE() << "accepted";
        } catch (const Error &e) {
            // The label ends at 12 because the field starts at 5 and is 8 long: 5 + 8 - 1.
            EXPECT_TRUE(e.message().contains(QStringLiteral("R VALOR (posições 5–12)")))
                << e.message().toStdString();
        }
    }
    // One value for two fields is refused by the count, before a field is formatted.
    EXPECT_THROW(layout.write({QString()}), Error);
}

// Records appended to one buffer are the records written apart; a refused one leaves nothing.
TEST(TextRecord, AppendsRecordsToABufferAndARefusedOneLeavesItAsItWas)
{
    const TextRecordLayout layout(QStringLiteral("R"), 12,
                                  {{"NOME", 1, 4, TextKind::Text},
                                   {"VALOR", 5, 8, TextKind::Number4}});
    // Bytes already in the buffer, which neither a good nor a refused append may touch.
    QByteArray buffer("ANTES|");
    layout.appendTo(buffer, {QStringLiteral("Ação"), QStringLiteral("12,5")});
    EXPECT_EQ(buffer, "ANTES|" + layout.write({QStringLiteral("Ação"), QStringLiteral("12,5")}));
    const QByteArray antes = buffer;
    // The text goes in before the number is refused.
    EXPECT_THROW(layout.appendTo(buffer, {QStringLiteral("NOME"), QStringLiteral("10000")}),
                 Error);
    EXPECT_THROW(layout.appendTo(buffer, {QStringLiteral("NOME")}), Error);
    EXPECT_EQ(buffer, antes);
}

// The sales-force file kinds refuse a value they cannot write whole, naming the field.
TEST(TextRecord, FileKindsRefuseWhatTheyCannotWriteNamingTheField)
{
    // 123456,7 becomes 123456.70, nine characters for eight. 12,5 has a fraction where a whole
    // number is wanted. -12345678 leaves seven positions for eight digits once the sign is placed.
    // The StockPoint row comes to 21 characters: sign, 15 digits, point and four decimals. 31/02
    // is not in the calendar, and the last row is not in day/month/year order.
    const struct {
        TextKind kind;
        int width;
        const char *value;
    } casos[] = {
        {TextKind::Money, 8, "123456,7"},
        {TextKind::Money, 8, "abc"},
        {TextKind::SignedQuantity, 8, "12,5"},
        {TextKind::SignedQuantity, 8, "-12345678"},
        {TextKind::StockComma, 8, "-123456,5"},
        {TextKind::StockPoint, 20, "-123456789012345,5"},
        {TextKind::DateYmd, 8, "31/02/2026"},
        {TextKind::DateYmd, 8, "2026-12-18"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.value);
        // A single field spanning the record satisfies the layout and lets the kind run through
        // write, where the label is built.
        const TextRecordLayout layout(QStringLiteral("R"), c.width, {{"QTD", 1, c.width, c.kind}});
        try {
            layout.write({QString::fromUtf8(c.value)});
            ADD_FAILURE() << "accepted";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("R QTD"))) << e.message().toStdString();
        }
    }
}

// A code or number cut to its field would be another one: refused, naming the field.
TEST(TextRecord, RefusesATextLongerThanItsFieldNamingIt)
{
    struct Case {
        TextKind kind;
        const char *value;
    };
    // The width is 4, measured after each kind's own removals: "  abcde" still has five characters
    // once trimmed, "ABCD-12" has six without the hyphen, "12/3456" six without the slash.
    const Case cases[] = {
        {TextKind::Text, "abcde"},   {TextKind::Text, "  abcde"},
        {TextKind::Zeros, "123456"}, {TextKind::ZerosAfter, "123456"},
        {TextKind::Plate, "ABCD-12"}, {TextKind::TextNoSlash, "12/3456"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        try {
            formatTextField(c.kind, 4, QString::fromUtf8(c.value), QStringLiteral("R CAMPO"));
            ADD_FAILURE() << "accepted";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("R CAMPO"))) << e.message().toStdString();
        }
    }
}

TEST(TextRecord, WritesValuesGivenByFieldNameWithItsFixedFields)
{
    // TIPO carries its value in the layout and the nameless field at 7 is given none, which leaves
    // NOME and VALOR for the caller to fill.
    const TextRecordLayout layout(QStringLiteral("R"), 16,
                                  {{"TIPO", 1, 2, TextKind::Text, "07"},
                                   {"NOME", 3, 4, TextKind::Text},
                                   {"", 7, 2, TextKind::Text},
                                   {"VALOR", 9, 8, TextKind::Number4}});
    // VALOR comes first here yet lands at position 9: names, not order, place the values.
    EXPECT_EQ(layout.writeNamed({{"VALOR", QStringLiteral("1,5")}, {"NOME", QStringLiteral("ab")}}),
              QByteArray("07ab    00015000"));
    // A field left out is written as an empty value would be: blanks for text, zeros for a number.
    EXPECT_EQ(layout.writeNamed({}), QByteArray("07      00000000"));
    // a name the layout has not, one given twice, a fixed field: each a fault of the caller
    for (const TextValues &bad : {TextValues{{"OUTRO", QStringLiteral("x")}},
                                  TextValues{{"NOME", QStringLiteral("a")},
                                             {"NOME", QStringLiteral("b")}},
                                  TextValues{{"TIPO", QStringLiteral("01")}}})
        EXPECT_THROW(layout.writeNamed(bad), Error);
}

TEST(TextRecord, ALayoutMustCoverItsLength)
{
    // Positions 5 to 10 belong to no field.
    EXPECT_THROW(TextRecordLayout(QStringLiteral("R"), 10, {{"A", 1, 4, TextKind::Text}}), Error);
    // B starts at 4, a position A already holds, as it runs from 1 to 4.
    EXPECT_THROW(TextRecordLayout(QStringLiteral("R"), 6,
                                  {{"A", 1, 4, TextKind::Text}, {"B", 4, 3, TextKind::Text}}),
                 Error);
}

TEST(TextRecord, TextAtReadsAsFarAsTheLineReaches)
{
    const QByteArray line("01ABC\xe7");
    EXPECT_EQ(textAt(line, 3, 3), QStringLiteral("ABC"));
    // Ten bytes are asked for from position 5, but two remain; the start past the end below gives
    // an empty text, not an error.
    EXPECT_EQ(textAt(line, 5, 10), QStringLiteral("Cç"));
    EXPECT_EQ(textAt(line, 9, 2), QString());
}

// The decimal mark here is the point and a comma is refused, which is why record values are
// converted before they reach this function.
TEST(DecimalText, RoundsADecimalTextByItsDigits)
{
    struct Case {
        const char *text;
        int decimals;
        bool ok;
        const char *integer;
        const char *fraction;
        bool negative;
    };
    // -0.00004 rounds to zero and loses its sign. 99.99995 carries through the nines into the
    // integer part. The 17-digit row has more digits than a double holds exactly. The integer part
    // may come back empty, as for -.5, so callers supply the 0 themselves.
    const Case cases[] = {
        {"1234.5", 4, true, "1234", "5000", false},
        {"-0.00004", 4, true, "", "0000", false},
        {"99.99995", 4, true, "100", "0000", false},
        {"12345678901234567.5", 0, true, "12345678901234568", "", false},
        {"-.5", 2, true, "", "50", true},
        {"1,5", 2, false, "", "", false},
        {"", 2, false, "", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        DecimalParts p;
        // Ends the test on a mismatch, since the parts checked below mean nothing then.
        ASSERT_EQ(roundedDecimalText(QString::fromUtf8(c.text), c.decimals, p), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(p.integer, QString::fromUtf8(c.integer));
        EXPECT_EQ(p.fraction, QString::fromUtf8(c.fraction));
        EXPECT_EQ(p.negative, c.negative);
    }
}
