/*
 * Tests the reading of .xlsx and .xls workbooks into sheets, rows and cell texts, and the refusal
 * of files it cannot read whole. The .xlsx inputs are built in a temporary directory, by
 * libxlsxwriter or from raw XML zipped by hand, and the .xls ones come from a stored test
 * workbook, sometimes with patched bytes. LePastaDeTrabalho then reads the file, and the result is
 * flattened into string lists or, for a refusal, reduced to its error message. The last test skips
 * files and feeds the .xls helper's byte records straight to their parser.
 */
#include "framework/core/workbook_reader.h"

#include "framework/core/errors.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <xlsxwriter.h>
#include <zip.h>

#include <clocale>
#include <functional>
#include <string>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

// A workbook written by libxlsxwriter, as a spreadsheet program would save it.
QString writeWorkbook(const QTemporaryDir &dir, const std::function<void(lxw_workbook *)> &fill)
{
    const QString file = dir.filePath(u"pasta.xlsx"_s);
    // libxlsxwriter prints numbers in the process's numeric locale: C's, as a spreadsheet
    // program saves them, whatever this machine's.
    const std::string numerico = std::setlocale(LC_NUMERIC, nullptr);
    // The old locale's name was copied into a std::string because a later setlocale call may
    // overwrite the buffer that the first one returned.
    std::setlocale(LC_NUMERIC, "C");
    // Runs when the function returns, and also if fill throws. It must come after workbook_close,
    // since libxlsxwriter formats the numbers into XML there and not while fill runs.
    const auto volta = qScopeGuard([&] { std::setlocale(LC_NUMERIC, numerico.c_str()); });
    lxw_workbook *book = workbook_new(QFile::encodeName(file).constData());
    fill(book);
    // Closing writes the file and frees the book with its sheets and formats, so fill must not let
    // those pointers outlive its own call.
    EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
    return file;
}

// A workbook of hand-made parts, for cells libxlsxwriter does not write (inline strings, error
// values, formulas stored without their result).
QString writeParts(const QTemporaryDir &dir, const QByteArray &sheetXml,
                   const QByteArray &stylesXml = {})
{
    // The name is fixed, so a second call with the same directory replaces the first file. The
    // tests that loop over cases make a new QTemporaryDir for each one.
    const QString file = dir.filePath(u"partes.xlsx"_s);
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    const auto add = [zip](const char *name, const QByteArray &data) {
        // libzip reads a source's bytes at zip_close, when the temporary QByteArray passed here is
        // already gone. Hence the malloc'ed copy, which the final 1 of zip_source_buffer hands to
        // libzip to free.
        auto *copy = static_cast<char *>(malloc(size_t(data.size())));
        memcpy(copy, data.constData(), size_t(data.size()));
        zip_source_t *source = zip_source_buffer(zip, copy, zip_uint64_t(data.size()), 1);
        zip_file_add(zip, name, source, ZIP_FL_OVERWRITE);
    };
    // The sheet is found in two steps: r:id "rId1" here is looked up in the relationships part,
    // whose Target is relative to xl/ and leads to xl/worksheets/sheet1.xml. The three names have
    // to agree.
    add("xl/workbook.xml",
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheets><sheet name=\"Dados\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    add("xl/_rels/workbook.xml.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
    add("xl/worksheets/sheet1.xml",
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetData>" + sheetXml + "</sheetData></worksheet>");
    // Without styles the workbook has no styles part at all, so the tests that omit them also
    // cover reading such a file.
    if (!stylesXml.isEmpty())
        add("xl/styles.xml",
            "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
                stylesXml + "</styleSheet>");
    EXPECT_EQ(zip_close(zip), 0);
    return file;
}

// Flattens a row to its cell texts, so that one comparison checks the number of cells, their order
// and their values together.
QStringList values(const WorkbookRow &row)
{
    QStringList out;
    for (const WorkbookCell &cell : row.cells)
        out << cell.value;
    return out;
}

QStringList columns(const WorkbookRow &row)
{
    QStringList out;
    for (const WorkbookCell &cell : row.cells)
        out << cell.column;
    return out;
}

// Gives the message of the Error thrown while reading, or an empty string when the file is read.
// Another type of exception passes through and fails the test.
QString failureOf(const QString &file, const XlsReaderLimits &limits = {})
{
    try {
        LePastaDeTrabalho(file, limits);
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(WorkbookReader, GivesEachCellKindItsValueText)
{
    QTemporaryDir dir;
    const QString file = writeWorkbook(dir, [](lxw_workbook *book) {
        lxw_worksheet *s = workbook_add_worksheet(book, "Contagem");
        // An .xlsx file stores a date as a plain serial number, and the cell's number format is
        // what marks it as a date. The two date formats and the money format therefore check both
        // sides: 10 with the money format must stay "10".
        lxw_format *date = workbook_add_format(book);
        format_set_num_format(date, "dd/mm/yyyy");
        lxw_format *dateTime = workbook_add_format(book);
        format_set_num_format(dateTime, "dd/mm/yyyy hh:mm");
        lxw_format *money = workbook_add_format(book);
        format_set_num_format(money, "\"R$\" #,##0.00");
        worksheet_write_number(s, 0, 0, 7891234567890.0, nullptr);
        worksheet_write_number(s, 0, 1, 12.5, nullptr);
        worksheet_write_number(s, 0, 2, -12.5, nullptr);
        worksheet_write_string(s, 0, 3, "12.5", nullptr);
        worksheet_write_boolean(s, 0, 4, 1, nullptr);
        worksheet_write_boolean(s, 0, 5, 0, nullptr);
        lxw_datetime day{2026, 12, 30, 0, 0, 0};
        worksheet_write_datetime(s, 0, 6, &day, date);
        lxw_datetime morning{2026, 12, 30, 8, 30, 0};
        worksheet_write_datetime(s, 0, 7, &morning, dateTime);
        // Stores 2 as the formula's result beside its text. The expected "2" is that stored
        // result; a formula saved without one is refused in a later test.
        worksheet_write_formula_num(s, 0, 8, "=1+1", nullptr, 2);
        worksheet_write_number(s, 0, 9, 10, money);
        worksheet_write_number(s, 0, 10, 0.1 + 0.2, nullptr);
        worksheet_write_string(s, 0, 12, "Ação", nullptr);
        worksheet_write_number(s, 0, 13, -3, nullptr);
    });
    const QList<WorkbookSheet> sheets = LePastaDeTrabalho(file);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets.first().name, u"Contagem"_s);
    ASSERT_EQ(sheets.first().rows.size(), 1);
    // The text keeps the cell's type apart: the number 12.5 comes with quotes and the string
    // "12.5" without, while whole numbers are bare. Column 11 was not written and lies between two
    // filled ones, so it comes as null. As a double, 0.1 + 0.2 is slightly above 0.3, yet 0.3 is
    // expected.
    EXPECT_EQ(values(sheets.first().rows.first()),
              (QStringList{u"7891234567890"_s, u"\"12.5\""_s, u"\"-12.5\""_s, u"12.5"_s,
                           u"true"_s, u"false"_s, u"30/12/2026"_s, u"30/12/2026 08:30:00"_s,
                           u"2"_s, u"10"_s, u"\"0.3\""_s, u"null"_s, u"Ação"_s, u"-3"_s}));
}

TEST(WorkbookReader, KeepsTheSheetsRowNumbersAndColumnLettersWithBlankRowsBetween)
{
    QTemporaryDir dir;
    const QString file = writeWorkbook(dir, [](lxw_workbook *book) {
        lxw_worksheet *first = workbook_add_worksheet(book, "Primeira");
        // Nothing above row 3 nor left of column B.
        worksheet_write_string(first, 2, 1, "Código", nullptr);
        // libxlsxwriter counts rows and columns from 0, so (2, 27) is AB3. This one cell sets the
        // width for the whole sheet: B to AB is columns 2 to 28, hence 27 cells in a row.
        worksheet_write_string(first, 2, 27, "Fim", nullptr);
        worksheet_write_number(first, 3, 1, 1, nullptr);
        worksheet_write_number(first, 5, 1, 2, nullptr);
        workbook_add_worksheet(book, "Vazia");
    });
    const QList<WorkbookSheet> sheets = LePastaDeTrabalho(file);
    ASSERT_EQ(sheets.size(), 2);
    const WorkbookSheet &first = sheets.at(0);
    // Three rows were written, 3, 4 and 6. Row 5 comes back too, filled with nulls, so the list
    // has no gaps between the first and last used rows.
    ASSERT_EQ(first.rows.size(), 4);
    QList<int> numbers;
    for (const WorkbookRow &row : first.rows)
        numbers << row.number;
    EXPECT_EQ(numbers, (QList<int>{3, 4, 5, 6}));
    EXPECT_EQ(columns(first.rows.first()).size(), 27);
    EXPECT_EQ(columns(first.rows.first()).first(), u"B"_s);
    EXPECT_EQ(columns(first.rows.first()).last(), u"AB"_s);
    EXPECT_EQ(values(first.rows.at(2)), QStringList(27, u"null"_s));
    EXPECT_EQ(first.rows.at(3).cells.first().value, u"2"_s);
    EXPECT_EQ(sheets.at(1).name, u"Vazia"_s);
    EXPECT_TRUE(sheets.at(1).rows.isEmpty());
}

TEST(WorkbookReader, ReadsInlineStringsAndCellsWithoutReferences)
{
    QTemporaryDir dir;
    // The inline string is split between a plain text and a rich text run, which must be joined as
    // "Café". The next two cells carry no reference, so their columns follow from the one before:
    // B, then C.
    const QString file = writeParts(
        dir, "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Caf</t><r><t>é</t></r></is></c>"
             "<c t=\"str\"><f>A1</f><v>Café</v></c><c><v>7</v></c></row>");
    const QList<WorkbookSheet> sheets = LePastaDeTrabalho(file);
    ASSERT_EQ(sheets.size(), 1);
    ASSERT_EQ(sheets.first().rows.size(), 1);
    EXPECT_EQ(values(sheets.first().rows.first()),
              (QStringList{u"Café"_s, u"Café"_s, u"7"_s}));
    EXPECT_EQ(columns(sheets.first().rows.first()), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
}

TEST(WorkbookReader, RefusesAWorkbookWhoseCellHasNoValueToGive)
{
    struct Case {
        const char *sheet;
        const char *cell;
    };
    // An error value and a formula with no stored result both leave nothing to import. The message
    // has to name the cell, and in the first case that is C12, not its readable neighbour A12.
    const Case cases[] = {
        {"<row r=\"12\"><c r=\"A12\"><v>1</v></c><c r=\"C12\" t=\"e\"><v>#DIV/0!</v></c></row>",
         "C12"},
        {"<row r=\"3\"><c r=\"B3\"><f>SUM(A1:A2)</f></c></row>", "B3"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString message = failureOf(writeParts(dir, c.sheet));
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.cell))) << message.toStdString();
    }
}

TEST(WorkbookReader, RefusesFilesThatAreNoWorkbook)
{
    QTemporaryDir dir;
    const QString good = writeWorkbook(dir, [](lxw_workbook *book) {
        worksheet_write_number(workbook_add_worksheet(book, "A"), 0, 0, 1, nullptr);
    });
    QFile whole(good);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // The QFile closes as the lambda returns, which flushes the data before the reader opens the
    // file by the returned name.
    const auto write = [&dir](const char *name, const QByteArray &data) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return f.fileName();
    };
    // The first file is plain text under an .xlsx name. The second is half of a good workbook and
    // has lost the zip directory, which sits at the end of an archive.
    for (const QString &file : {write("texto.xlsx", "Código;Quantidade\r\n1;2\r\n"),
                                write("cortada.xlsx", bytes.left(bytes.size() / 2)),
                                write("cortada.xls", QByteArray::fromHex("D0CF11E0A1B11AE1") +
                                                         QByteArray(40, '\0'))})
        EXPECT_FALSE(failureOf(file).isEmpty()) << file.toStdString();
}

TEST(WorkbookReader, ReadsAnXlsWorkbook)
{
    // TARVO_TEST_DATA has to be defined by the build as a string literal, because QStringLiteral
    // needs one at compile time.
    const QList<WorkbookSheet> sheets =
        LePastaDeTrabalho(QStringLiteral(TARVO_TEST_DATA) + u"/planilha_contagem.xls"_s);
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets.at(0).name, u"Contagem"_s);
    const QList<WorkbookRow> &rows = sheets.at(0).rows;
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(values(rows.at(0)), (QStringList{u"Código"_s, u"Quantidade"_s, u"Data"_s}));
    EXPECT_EQ(values(rows.at(1)), (QStringList{u"7891234567890"_s, u"\"12.5\""_s, u"30/12/2026"_s}));
    // Rows are padded to the sheet's width: this one has two values and a null for the third
    // column. The blank row after it is kept as three nulls, so the last row still has number 5.
    EXPECT_EQ(values(rows.at(2)), (QStringList{u"ABC"_s, u"3"_s, u"null"_s}));
    EXPECT_EQ(values(rows.at(3)), QStringList(3, u"null"_s));
    EXPECT_EQ(rows.at(4).number, 5);
    EXPECT_EQ(values(rows.at(4)), (QStringList{u"42"_s, u"\"-2.25\""_s, u"null"_s}));
    // The second sheet starts at B2, and neither row 1 nor column A is made up for it, the same
    // rule as for .xlsx.
    ASSERT_EQ(sheets.at(1).rows.size(), 1);
    EXPECT_EQ(sheets.at(1).rows.first().number, 2);
    EXPECT_EQ(columns(sheets.at(1).rows.first()), QStringList{u"B"_s});
}

TEST(WorkbookReader, NamesColumnsByTheirLetters)
{
    // Letters count from 1 with no zero digit, so the cases sit where the length changes: 702 is
    // 26*26 + 26, ZZ, and 703 is 676 + 26 + 1, AAA. The last is 24*676 + 6*26 + 4 = 16384, XFD.
    const std::pair<int, const char *> cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {28, "AB"},
                                                  {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
    for (const auto &c : cases)
        EXPECT_EQ(workbookColumnName(c.first), QString::fromLatin1(c.second)) << c.first;
}

// Each of these files once made the reader take gigabytes or minutes, or read a value in silence;
// each is refused at once, the message naming the cell, row or limit.
TEST(WorkbookReader, RefusesSheetsBeyondWhatTheImportReadsNamingTheCellOrLimit)
{
    // A cell's s attribute is an index into cellXfs, counted from 0. With s="1" it gets number
    // format 14, a built-in date format, so its value must be readable as a date.
    const QByteArray dateStyles = "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/>"
                                  "</cellXfs>";
    struct Case {
        QByteArray sheet;
        QByteArray styles;
        const char *expected;
    };
    // A row without a number follows the one before it, so after 2147483647 the count would pass
    // what an int holds; the refusal must already name that first row. Row 1048576 is itself
    // accepted, and the row after it is named. The size counted is the rectangle from first to
    // last cell, not the cells present: 1000001 rows of 2 columns make 2,000,002. XFE is column
    // 16385, one past the last.
    const Case cases[] = {
        {"<row r=\"2147483647\"><c><v>1</v></c></row><row><c><v>2</v></c></row>", {},
         "A2147483647 passa da última linha que a importação lê (1.048.576)"},
        {"<row r=\"1048576\"><c><v>1</v></c></row><row><c><v>2</v></c></row>", {},
         "A1048577 passa da última linha que a importação lê (1.048.576)"},
        {"<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"2\"><c r=\"A20000000\"><v>1</v></c>"
         "</row>",
         {}, "A20000000 passa da última linha"},
        {"<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"1000001\"><c r=\"B1000001\"><v>1</v>"
         "</c></row>",
         {}, "de A1 a B1000001 são 2.000.002 células, e a importação lê até 2.000.000"},
        {"<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>", {},
         "XFE1 passa da última coluna que a importação lê (XFD)"},
        {"<row r=\"x\"><c r=\"A1\"><v>1</v></c></row>", {}, "A linha \"x\""},
        {"<row r=\"4\"><c r=\"C4\" s=\"1\"><v>1e300</v></c></row>", dateStyles,
         "C4 tem formato de data, mas o seu valor (1e300) não é uma data"},
        {"<row r=\"4\"><c r=\"D4\" s=\"1\"><v>NaN</v></c></row>", dateStyles, "D4"},
        {"<row r=\"4\"><c r=\"E4\" s=\"1\"><v>-1</v></c></row>", dateStyles, "E4"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString message = failureOf(writeParts(dir, c.sheet, c.styles));
        // Matching a part of the message lets a case fix the whole limit text or, like D4 and E4,
        // just the cell's name.
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.expected)))
            << c.sheet.toStdString() << " → " << message.toStdString();
    }
}

TEST(WorkbookReader, RefusesAWorkbookWhoseSheetsTogetherPassTheLimit)
{
    // Three sheets of 1,500,000 cells each (A1 to B750000), each within a sheet's limit.
    QTemporaryDir dir;
    const QString file = dir.filePath(u"tres.xlsx"_s);
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    QByteArray book = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\""
                      " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                      "relationships\"><sheets>";
    QByteArray rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                      "relationships\">";
    QList<QByteArray> parts;
    for (int i = 1; i <= 3; ++i) {
        const QByteArray n = QByteArray::number(i);
        book += "<sheet name=\"F" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        // Two cells are enough to span 750000 rows of 2 columns, so the file stays tiny. One
        // sheet's 1,500,000 is below the 2,000,000 allowed, and the sum of three, 4,500,000,
        // passes 4,000,000.
        parts << "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                 "<row r=\"750000\"><c r=\"B750000\"><v>2</v></c></row></sheetData></worksheet>";
    }
    book += "</sheets></workbook>";
    rels += "</Relationships>";
    // Owns the bytes until zip_close. Here zip_source_buffer gets 0 as its last argument, so
    // libzip neither copies nor frees the data and reads it through these pointers on closing.
    // Index 0 is the workbook, 1 the relationships and 2 to 4 the sheets.
    QList<QByteArray> keep{book, rels};
    keep += parts;
    const auto add = [zip](const QByteArray &name, const QByteArray &data) {
        zip_file_add(zip, name.constData(),
                     zip_source_buffer(zip, data.constData(), zip_uint64_t(data.size()), 0),
                     ZIP_FL_OVERWRITE);
    };
    add("xl/workbook.xml", keep.at(0));
    add("xl/_rels/workbook.xml.rels", keep.at(1));
    for (int i = 0; i < 3; ++i)
        add("xl/worksheets/sheet" + QByteArray::number(i + 1) + ".xml", keep.at(2 + i));
    ASSERT_EQ(zip_close(zip), 0);
    EXPECT_EQ(failureOf(file), u"A pasta de trabalho é grande demais: as suas planilhas somam "
                               "4.500.000 células, e a importação lê até 4.000.000."_s);
}

TEST(WorkbookReader, AFormatWithoutItsNumberMakesNoCellADate)
{
    QTemporaryDir dir;
    // The first numFmt has a date code but no id. Were its id taken as 0, style 0 would turn into
    // a date format and A1, which uses that style by default, would be read as a date. A1 must
    // stay 45000, while B1 goes through style 1 to format 164 and becomes 30/12/2025.
    const QString file = writeParts(
        dir, "<row r=\"1\"><c r=\"A1\"><v>45000</v></c><c r=\"B1\" s=\"1\"><v>46021</v></c></row>",
        "<numFmts><numFmt formatCode=\"dd/mm/yyyy\"/><numFmt numFmtId=\"164\" "
        "formatCode=\"dd/mm/yyyy\"/></numFmts><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/>"
        "</cellXfs>");
    const QList<WorkbookSheet> sheets = LePastaDeTrabalho(file);
    ASSERT_EQ(sheets.size(), 1);
    ASSERT_EQ(sheets.first().rows.size(), 1);
    EXPECT_EQ(values(sheets.first().rows.first()), (QStringList{u"45000"_s, u"30/12/2025"_s}));
}

namespace {

// The test workbook with its first sheet's DIMENSION record (0x0200) declaring other rows and
// columns.
QString xlsDeclaring(const QTemporaryDir &dir, quint32 rows, quint16 columns)
{
    QFile source(QStringLiteral(TARVO_TEST_DATA) + u"/planilha_contagem.xls"_s);
    EXPECT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray bytes = source.readAll();
    // The pattern is the record's header, low byte first: type 0x0200, then length 14. The
    // record's data starts at at + 4, so the first row takes at + 4 to 7, the row end at + 8 to
    // 11, the first column at + 12 and 13, and the column end at + 14 and 15.
    const qsizetype at = bytes.indexOf(QByteArray::fromHex("00020e00"));
    EXPECT_GT(at, 0);
    // rwMic (4 bytes), then rwMac, one past the last row.
    for (int i = 0; i < 4; ++i)
        bytes[at + 8 + i] = char((rows >> (8 * i)) & 0xFF);
    // colMic (2 bytes), then colMac.
    bytes[at + 14] = char(columns & 0xFF);
    // Bytes are overwritten in place, so the file keeps its length and the offsets inside it stay
    // valid. For 256 columns the two bytes are 0 and 1.
    bytes[at + 15] = char(columns >> 8);
    QFile out(dir.filePath(u"declarada.xls"_s));
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return out.fileName();
}

} // namespace

TEST(WorkbookReader, RefusesAnXlsDeclaringMoreCellsThanASheetHoldsBeforeReadingThem)
{
    QTemporaryDir dir;
    // libfreexl itself refuses more rows than BIFF8 has (6,553,602); within them, 65,536 rows
    // of 256 columns are more cells than the imports read.
    EXPECT_EQ(failureOf(xlsDeclaring(dir, 6'553'602, 2)),
              u"O arquivo está danificado ou não é uma planilha XLS."_s);
    // 65536 * 256 is 16,777,216 declared cells, though the sheet holds five rows. The message
    // quotes the declared numbers, which shows that the refusal rests on the declaration.
    const QString message = failureOf(xlsDeclaring(dir, 65'536, 256));
    EXPECT_TRUE(message.contains(u"A planilha \"Contagem\" declara 65536 linhas de 256 colunas"_s)) << message.toStdString();
}

TEST(WorkbookReader, AnXlsReaderStoppedByItsLimitsIsARefusal)
{
    QTemporaryDir dir;
    const QString file = QStringLiteral(TARVO_TEST_DATA) + u"/planilha_contagem.xls"_s;
    // No build of the helper loads in 1 MiB (an optimised one reads this sheet in 4 MiB).
    XlsReaderLimits tight;
    // The other limits keep their defaults, so memory is the one that stops the reader.
    tight.memoryBytes = 1024 * 1024;
    const QString message = failureOf(file, tight);
    EXPECT_TRUE(message.contains(u"leitor"_s)) << message.toStdString();
    // The same file is read with the default limits right after the refusal, so a stopped reader
    // must leave nothing behind that spoils the next call.
    EXPECT_EQ(LePastaDeTrabalho(file).size(), 2);
}

namespace {

// The helper's records: a sheet ('S' and its name), a cell ('C', row and column from 0, the
// cell's kind, its value), a refusal ('E', reason and two numbers) and the end ('Z').
QByteArray helperText(const QByteArray &text)
{
    // The length goes first, as 4 bytes in this machine's byte order, and counts bytes rather than
    // characters: "Café" in UTF-8 has length 5.
    const quint32 size = quint32(text.size());
    return QByteArray(reinterpret_cast<const char *>(&size), 4) + text;
}

// Packs the fields with no padding: one byte for 'C', 4 for the row, 2 for the column and 1 for
// the kind, so the value starts at offset 8.
QByteArray helperCell(quint32 row, quint16 column, quint8 kind, const QByteArray &value)
{
    QByteArray out("C");
    out.append(reinterpret_cast<const char *>(&row), 4);
    out.append(reinterpret_cast<const char *>(&column), 2);
    out.append(char(kind));
    return out + value;
}

} // namespace

// What the .xls helper hands back is read within bounds: a cut, foreign or oversized output is
// refused with a message, never read past its end.
TEST(WorkbookReader, TheXlsHelpersOutputIsReadWithinBounds)
{
    const QByteArray sheet = "S" + helperText("Plan1");
    const QByteArray text = helperCell(0, 0, 104, helperText("Caf\xC3\xA9"));
    // The cut case drops the two bytes of "é": the text declares 5 bytes and 3 are left. The
    // oversized text declares 0x7FFFFFFF bytes with one byte following. Rows count from 0, so
    // 65536 is one past the last, and row 1, column 2 is named C2. The refusal holds reason 5,
    // then 65536 and 256, low byte first; its length 9 is given explicitly because the literal
    // contains zero bytes.
    const struct {
        const char *name;
        QByteArray output;
        const char *message; // "" when read
    } cases[] = {
        {"whole", sheet + text + "Z", ""},
        {"cut in a cell", sheet + text.left(text.size() - 2), "terminou no meio da planilha"},
        {"no end", sheet + text, "terminou no meio da planilha"},
        {"a text longer than the output",
         sheet + helperCell(0, 0, 104, QByteArray("\xFF\xFF\xFF\x7F", 4)) + "Z",
         "terminou no meio da planilha"},
        {"a cell before any sheet", text + "Z", "resposta que não é a sua"},
        {"a row past the format's", sheet + helperCell(65536, 0, 104, helperText("x")) + "Z",
         "resposta que não é a sua"},
        {"an unknown kind", sheet + helperCell(1, 2, 99, QByteArray()) + "Z",
         "A célula C2 tem um valor que não pode ser lido."},
        {"a date that is none", sheet + helperCell(0, 1, 106, helperText("2024-02-31")) + "Z",
         "A célula B1 tem formato de data, mas o seu valor (2024-02-31) não é uma data."},
        {"the helper's refusal",
         sheet + "E" + QByteArray("\x05\x00\x00\x01\x00\x00\x01\x00\x00", 9),
         "A planilha \"Plan1\" declara 65536 linhas de 256 colunas"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const QList<WorkbookSheet> sheets = LeSaidaLeitorXls(c.output);
            // Reaching this line means the output was read, so a case that expects a message fails
            // here.
            EXPECT_STREQ(c.message, "");
            ASSERT_EQ(sheets.size(), 1);
            EXPECT_EQ(sheets[0].name, u"Plan1"_s);
            EXPECT_EQ(sheets[0].rows.at(0).cells.at(0).value, u"Café"_s);
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message)))
                << e.message().toStdString();
            // Needed because a text always contains the empty string: if the "whole" case were
            // refused, the check above would still pass, and this one makes it fail.
            EXPECT_STRNE(c.message, "");
        }
    }
}
