/*
 * Checks how fields are read from a line by their starting column, and what the errors say. Each
 * line is one literal, so the numbers in the calls are columns of that literal counted from 1.
 * Values that do not convert must name the line number given to the constructor and the field name
 * given to the call. The last test covers version numbers and the splitting and size limits of
 * movement files.
 */
#include "framework/records/positional_line.h"

#include "framework/core/errors.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::records;
using namespace Qt::StringLiterals;

namespace {

TEST(PositionalLine, ReadsTheRegisterFilesNumbersAndDates)
{
    // Fields: 1 "1.234,56", 10 "-0,5", 16 date, 27 date-time, 47 "171226", 54 "000003500",
    // 64 blank to the end of a short line.
    const PositionalLine l("1.234,56 -0,5  17/12/2026 17/12/2026 15:42:10 171226 000003500", 7);
    EXPECT_DOUBLE_EQ(l.decimal("a", 1, 8), 1234.56);
    EXPECT_DOUBLE_EQ(l.decimal("b", 10, 5), -0.5);
    EXPECT_EQ(l.date("c", 16), QDate(2026, 12, 17));
    EXPECT_EQ(l.dateTime("d", 27), QDateTime(QDate(2026, 12, 17), QTime(15, 42, 10)));
    EXPECT_EQ(l.dateDigits("e", 47, 6), QDate(2026, 12, 17)) << "DDMMYY read as 20YY";
    // Six whole digits and three implied decimals: 000003500 is 3.5.
    EXPECT_DOUBLE_EQ(l.implied("f", 54, 6, 3), 3.5);
    EXPECT_DOUBLE_EQ(l.decimal("g", 64, 16), 0) << "past the line's end reads blank";
    EXPECT_TRUE(l.date("h", 64).isNull());
    EXPECT_EQ(l.text(500, 3), QString());
}

TEST(PositionalLine, AFieldThatDoesNotConvertNamesTheLineAndTheField)
{
    // The columns are 1 to 5, 7 to 16 and 18 to 20. The implied case asks for 3 and 2 digits,
    // which is again the five characters "1,0x0".
    const PositionalLine l("1,0x0 32/13/2026 12A", 4);
    const struct {
        const char *nome;
        std::function<void()> le;
        QString mensagem;
    } casos[] = {
        {"decimal", [&] { l.decimal("quantidade", 1, 5); },
         u"Linha 4, campo quantidade: valor inválido \"1,0x0\"."_s},
        {"date", [&] { l.date("data", 7); }, u"Linha 4, campo data: valor inválido \"32/13/2026\"."_s},
        {"integer", [&] { l.integer("cliente", 18, 3); },
         u"Linha 4, campo cliente: valor inválido \"12A\"."_s},
        {"implied digits", [&] { l.implied("custo", 1, 3, 2); },
         u"Linha 4, campo custo: valor inválido \"1,0x0\"."_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            c.le();
            ADD_FAILURE() << "accepted";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), c.mensagem);
        }
    }
}

TEST(PositionalLine, VersionsReadAsTheirDigitsAndFilesAreBounded)
{
    EXPECT_EQ(versionNumber(u"25.11.19.2"_s), 2511192);
    EXPECT_EQ(versionNumber(u"  "_s), 0);
    EXPECT_THROW(versionNumber(u"25.11-b"_s), Error);

    EXPECT_EQ(movementFileLines("VDA 1\r\nMOV 2\n\r\n"), (QList<QByteArray>{"VDA 1", "MOV 2"}));
    // With a limit of 1000 the 2000 bytes are refused; in the next call no limit is given and 5000
    // bytes without a line end are still refused.
    EXPECT_THROW(movementFileLines(QByteArray(2000, 'x'), 1000), Error);
    EXPECT_THROW(movementFileLines("VDA\n" + QByteArray(5000, 'x')), Error);
}

} // namespace
