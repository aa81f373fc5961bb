/*
 * Checks the bytes TextPrint produces for a text printer: Windows-1252 lines, control codes and
 * form feeds. The full job is compared with a stored file, the special cases with short literals.
 */
#include "framework/report/text_print.h"

#include "framework/core/errors.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo::report;

namespace {

QByteArray readData(const QString &name)
{
    // A file that cannot be opened gives an empty array, so the comparison with the written job
    // fails.
    QFile f(QStringLiteral(TARVO_TEST_DATA "/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TextPrint priceList()
{
    TextPrint t;
    t.setPrologue(escp::reset + escp::condensedOn);
    t.setEpilogue(escp::condensedOff);
    t.line(u"Relatório de Preços"_s);
    t.line(u"Açúcar União 1kg          4,59"_s);
    t.code(escp::condensedOff);
    t.line(u"Total: 1.234,56"_s);
    t.newPage();
    t.line(u"Página 2"_s);
    t.line();
    return t;
}

} // namespace

TEST(ReportTextPrint, WritesCp1252LinesWithCodesAndFormFeeds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"precos.prn"_s);
    priceList().saveTo(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Hex with spaces keeps control codes and accented bytes readable when the two sides differ.
    EXPECT_EQ(f.readAll().toHex(' ').toStdString(),
              readData(u"price_list.prn"_s).toHex(' ').toStdString());
}

TEST(ReportTextPrint, ContinuousPaperHasNoFormFeedAndUnknownCharactersBecomeQuestionMarks)
{
    TextPrint t;
    t.setFormFeed(false);
    t.line(u"€ ✓"_s);
    // The euro sign is 0x80 in Windows-1252, while the check mark has no code there and becomes
    // "?".
    EXPECT_EQ(t.bytes(), QByteArray("\x80 ?\r\n"));
    EXPECT_EQ(t.pageCount(), 1);
}

TEST(ReportTextPrint, UnwritableFolderGivesAClearError)
{
    try {
        priceList().saveTo(u"/nonexistent-folder/precos.prn"_s);
        FAIL() << "expected an error";
    } catch (const tarvo::Error &e) {
        // Only the start of the message is compared, leaving the rest free to vary.
        EXPECT_TRUE(e.message().startsWith(u"Não foi possível gravar a impressão"_s))
            << e.message().toStdString();
    }
}
