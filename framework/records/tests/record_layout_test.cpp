/*
 * Checks fixed-width records in both directions: layouts that must cover a record, builders that
 * fill it, readers that take it apart, and the files that carry it. Most tests share the 40-byte
 * sample() layout; those about large numbers, line ends and encodings use the 30-byte wide() one,
 * with lines made by wideLine(). Records are compared byte for byte, so offsets in mid() and
 * replace() count from 0 while the layouts and error messages count from 1. Expected failures go
 * through errorOf(), which compares whole messages.
 */
#include "framework/records/record_builder.h"
#include "framework/records/record_reader.h"

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"
#include "framework/testing/golden_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <limits>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::records;
using namespace Qt::StringLiterals;

namespace {

// Each field starts where the one before ends, up to the last at 40, so the table covers the
// record exactly. It is static because the readers made from it keep a pointer to the layout.
const RecordLayout &sample()
{
    static const RecordLayout layout(QStringLiteral("Exemplo"), 40,
                                     {fixed(1, 2, "01"),
                                      alpha("Nome", 3, 8),
                                      numeric("Numero", 11, 5),
                                      date("Data", 16, 6, "ddmmyy"),
                                      decimal("Valor", 22, 10, 2),
                                      alpha("Codigo", 32, 6).right(),
                                      alpha("Instrucao", 38, 2).zeros(),
                                      blanks(40, 1)});
    return layout;
}

// Gives the message of the Error thrown by f, or an empty string when nothing is thrown, so
// comparing with an expected message also fails when f is accepted.
QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(RecordLayout, RefusesTablesThatDoNotCoverTheRecordExactly)
{
    struct Case {
        std::vector<FieldSpec> fields;
        QString message;
    };
    // In a record of ten positions these are a gap in the middle, an overlap, a field past the
    // end, a gap at the end, and a name used twice. The last one covers the record well, so the
    // name alone is at fault.
    const Case cases[] = {
        {{alpha("A", 1, 4), alpha("B", 6, 5)}, QStringLiteral("Layout L: as posições 5–5 não têm campo.")},
        {{alpha("A", 1, 6), alpha("B", 6, 5)},
         QStringLiteral("Layout L: o campo B (posições 6–10) sobrepõe o campo anterior.")},
        {{alpha("A", 1, 4), alpha("B", 5, 7)},
         QStringLiteral("Layout L: o campo B (posições 5–11) passa do tamanho do registro (10).")},
        {{alpha("A", 1, 4), alpha("B", 5, 4)}, QStringLiteral("Layout L: as posições 9–10 não têm campo.")},
        {{alpha("A", 1, 4), alpha("A", 5, 6)},
         QStringLiteral("Layout L: o campo A (posições 5–10) aparece duas vezes.")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(errorOf([&] { RecordLayout(QStringLiteral("L"), 10, c.fields); }), c.message);
    // a layout that reads a few fields may leave the rest unnamed
    const RecordLayout reading(QStringLiteral("L"), 10, {alpha("B", 5, 2)}, Coverage::GapsAreFiller);
    // Positions that no field names are filled with blanks.
    EXPECT_EQ(reading.blankRecord(), QByteArray(10, ' '));
}

TEST(RecordBuilder, FillsEachKindAndCutsTextsKeepingTheFirstCharacters)
{
    RecordBuilder b(sample());
    // A fresh record is already well formed: the literal 01, blanks for texts, and 21 zeros for
    // the 5 of Numero, 6 of Data and 10 of Valor. Instrucao is a text, yet it starts as 00 because
    // its fill is zeros.
    EXPECT_EQ(b.record(), "01" + QByteArray(8, ' ') + QByteArray(21, '0') + QByteArray(6, ' ') +
                              "00 ");
    b.text("Nome", QStringLiteral("João da Silva"))
        .number("Numero", 12345)
        .date("Data", QDate(2024, 5, 9))
        .decimal("Valor", 1234565, 4) // 123,4565 rounds half away to 123,46
        .text("Codigo", QStringLiteral("AB"))
        .text("Instrucao", QStringLiteral("6"));
    // Nome keeps its first 8 characters, Codigo is pushed right by blanks, and the 6 of Instrucao
    // stays left with its zero after it.
    EXPECT_EQ(b.record(), QByteArray("01Jo\xE3o da ") + "12345" + "090524" + "0000012346" +
                              "    AB" + "60" + " ");
    EXPECT_EQ(b.record().size(), 40);

    RecordBuilder empty(sample());
    // A null date, an empty digit text and a zero amount each leave the zeros that a fresh record
    // has.
    empty.date("Data", QDate()).digits("Numero", QString()).decimal("Valor", 0, 4);
    EXPECT_EQ(empty.record().mid(10, 21), QByteArray(21, '0'));
}

// A record started from one made before keeps its fields and takes the ones set after; a start
// of another length is refused.
TEST(RecordBuilder, StartsFromARecordMadeBefore)
{
    RecordBuilder comum(sample());
    comum.text("Nome", QStringLiteral("João da Silva")).text("Codigo", QStringLiteral("AB"));
    RecordBuilder b(sample(), comum.record());
    b.number("Numero", 12345).text("Instrucao", QStringLiteral("6"));
    // The same fields set in a single pass, as the yardstick for the record made in two steps.
    RecordBuilder inteiro(sample());
    inteiro.text("Nome", QStringLiteral("João da Silva"))
        .number("Numero", 12345)
        .text("Codigo", QStringLiteral("AB"))
        .text("Instrucao", QStringLiteral("6"));
    EXPECT_EQ(b.record(), inteiro.record());
    // Setting Numero through the second builder did not reach the record it started from.
    EXPECT_EQ(comum.record().mid(10, 5), QByteArray(5, '0'));
    EXPECT_EQ(errorOf([] { RecordBuilder(sample(), QByteArray(39, ' ')); }),
              QStringLiteral("Layout %1: o registro inicial tem 39 posições; o layout pede 40.")
                  .arg(sample().name()));
}

TEST(RecordBuilder, UpperCaseLayoutsUpperCaseTheirTexts)
{
    const RecordLayout upper(QStringLiteral("U"), 6, {alpha("T", 1, 6)}, Coverage::Exact, true);
    RecordBuilder b(upper);
    b.text("T", QStringLiteral("straße"));
    // ß becomes SS, so the text grows to the seven letters of STRASSE and is then cut to 6.
    // Cutting before upper-casing would leave one letter too many for the field.
    EXPECT_EQ(b.record(), QByteArray("STRASS"));
}

// Every text is written as the whole text upper-cased, converted to Windows-1252 and cut or
// filled to its field would be, whichever characters it holds.
TEST(RecordBuilder, TextsAreWrittenAsTheWholeTextConvertedWould)
{
    // The same text goes into a left-aligned field of 8 and a right-aligned one of 4, so each case
    // checks both kinds of filling and cutting. The two layouts differ in upper-casing alone.
    const RecordLayout upper(QStringLiteral("U"), 12, {alpha("T", 1, 8), alpha("D", 9, 4).right()},
                             Coverage::Exact, true);
    const RecordLayout plain(QStringLiteral("P"), 12, {alpha("T", 1, 8), alpha("D", 9, 4).right()},
                             Coverage::Exact, false);
    // Chosen for awkward conversions: ß grows, the capitals of µ and ÿ lie outside Latin-1, € has
    // a different code in Windows-1252 than in Unicode, U+0085 is a control character, and the
    // last text holds a surrogate pair. The 300 letters are far longer than either field.
    const QString casos[] = {
        u"joão da silva"_s, u"ação"_s,     u"straße"_s,       u"µ-ÿ"_s,   u"€ 10,00"_s,
        u"a\u0085b"_s,     u"日本"_s,       u"éèêëìíîïðñòóôõö÷øùúûüýþ"_s, QString(),
        QString(300, u'a'), u"abc"_s,      u"x\U0001F600y"_s};
    for (const QString &texto : casos) {
        for (const RecordLayout *layout : {&upper, &plain}) {
            RecordBuilder b(*layout);
            b.text("T", texto).text("D", texto);
            // The plain way to the same result: convert the whole text, then cut and fill it. The
            // builder has to match it byte for byte.
            const QByteArray esperado =
                toCp1252(layout->upperCase() ? texto.toUpper() : texto);
            QByteArray t = esperado.left(8);
            t += QByteArray(8 - t.size(), ' ');
            QByteArray d = esperado.left(4);
            d = QByteArray(4 - d.size(), ' ') + d;
            EXPECT_EQ(b.record(), t + d) << texto.toStdString() << " " << layout->upperCase();
            // The overload taking a QStringView must write the same bytes as the one taking a
            // QString.
            RecordBuilder v(*layout);
            v.text("T", QStringView(texto)).text("D", QStringView(texto));
            EXPECT_EQ(v.record(), b.record()) << texto.toStdString();
        }
    }
}

TEST(RecordBuilder, RefusesValuesTheFieldCannotHold)
{
    RecordBuilder b(sample());
    EXPECT_EQ(errorOf([&] { b.digits("Numero", QStringLiteral("12a")); }),
              QStringLiteral("Layout Exemplo: o campo Numero aceita apenas dígitos (\"12a\")."));
    EXPECT_EQ(errorOf([&] { b.number("Numero", -1); }),
              QStringLiteral("Layout Exemplo: valor negativo no campo Numero."));
    // a number is never cut to its field: nothing of it is written
    const QByteArray antes = b.record();
    // Digits are counted as given: 000001 is refused for its six characters although the value 1
    // would fit. Text set on a numeric field follows the same rule.
    const struct {
        std::function<void()> escreve;
        QString mensagem;
    } longos[] = {
        {[&] { b.number("Numero", 123456); },
         QStringLiteral("Layout Exemplo: o valor 123456 não cabe no campo Numero de 5 dígitos.")},
        {[&] { b.digits("Numero", QStringLiteral("000001")); },
         QStringLiteral("Layout Exemplo: o valor 000001 não cabe no campo Numero de 5 dígitos.")},
        {[&] { b.text("Numero", QStringLiteral("123456")); },
         QStringLiteral("Layout Exemplo: o valor 123456 não cabe no campo Numero de 5 dígitos.")},
        {[&] { b.decimal("Valor", 1'000'000'000'000, 4); }, // 100.000.000,00
         QStringLiteral("Layout Exemplo: o valor 10000000000 não cabe no campo Valor de 10 dígitos.")},
    };
    for (const auto &c : longos)
        EXPECT_EQ(errorOf(c.escreve), c.mensagem);
    EXPECT_EQ(b.record(), antes);
    // The largest values that fit: at scale 4, 999999999900 is 99.999.999,99, whose 9999999999
    // cents fill all ten digits.
    b.number("Numero", 99999).decimal("Valor", 999'999'999'900, 4);
    EXPECT_EQ(b.record().mid(10, 5), "99999");
    EXPECT_EQ(b.record().mid(21, 10), "9999999999");
    // Nome exists but is a text field, so the refusal concerns the kind of value and not the name.
    EXPECT_EQ(errorOf([&] { b.date("Nome", QDate(2024, 1, 1)); }),
              QStringLiteral("Layout Exemplo: o campo Nome não aceita esse tipo de valor."));
    EXPECT_EQ(errorOf([&] { b.text("Outro", QString()); }),
              QStringLiteral("Layout Exemplo: não há o campo Outro."));
}

TEST(RecordReader, ReadsFieldsAndNamesLineAndFieldOfAnyFault)
{
    // Put together in the layout's order, one piece for each field, with the 01 in front and the
    // final blank behind.
    const QByteArray line = QByteArray("01") + "ABC     " + "00042" + "310124" + "0000001234" +
                            "     X" + "  " + " ";
    RecordReader r(sample(), line, 7);
    EXPECT_EQ(r.trimmed("Nome"), QStringLiteral("ABC"));
    EXPECT_EQ(r.number("Numero"), 42);
    EXPECT_EQ(r.date("Data"), QDate(2024, 1, 31));
    // 0000001234 with 2 decimals is 12,34, which at scale 4 is 123400.
    EXPECT_EQ(r.scaled("Valor", 4), 123400);
    EXPECT_EQ(r.number("Instrucao"), 0); // blank numeric reads 0

    QByteArray zeroDate = line;
    zeroDate.replace(15, 6, "000000");
    EXPECT_FALSE(RecordReader(sample(), zeroDate, 1).date("Data").isValid());

    QByteArray badNumber = line;
    // Byte 12 is the third digit of 00042, so the field reads 00x42 and its number must be refused
    // whole, not read up to the x.
    badNumber[12] = 'x';
    EXPECT_EQ(errorOf([&] { RecordReader(sample(), badNumber, 3).number("Numero"); }),
              QStringLiteral("Linha 3, campo Numero (posições 11–15): \"00x42\" não é um número."));
    QByteArray badDate = line;
    // All six are digits, so the pattern is satisfied; it is the calendar that has no 31 February.
    badDate.replace(15, 6, "310224");
    EXPECT_EQ(errorOf([&] { RecordReader(sample(), badDate, 4).date("Data"); }),
              QStringLiteral("Linha 4, campo Data (posições 16–21): \"310224\" não é uma data (ddmmyy)."));
    // The length is checked when the reader is made, before any field is asked for.
    EXPECT_EQ(errorOf([&] { RecordReader(sample(), line.left(39), 3); }),
              QStringLiteral("Linha 3: o registro tem 39 posições; o layout Exemplo pede 40."));
}

TEST(RecordFile, WritesWindows1252WithCrLfUnderTheFinalNameOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("remessa.rem"));
    RecordBuilder a(sample());
    a.text("Nome", QStringLiteral("Ação")).number("Numero", 1);
    RecordBuilder b(sample());
    b.text("Nome", QStringLiteral("Último")).number("Numero", 2).date("Data", QDate(2025, 2, 22));
    writeRecordFile(path, {a.record(), b.record()});
    // The folder holds the final name and nothing else, so the temporary was renamed and not left
    // behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("remessa.rem")});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    tarvo::testing::expectBytesMatchGolden(bytes, QStringLiteral(TARVO_TEST_DATA "/exemplo.rem"));
    // The file already ends in CR LF; the extra one makes an empty last line that has to be
    // dropped, leaving 2.
    const QList<QByteArray> lines = splitRecordLines(bytes + "\r\n");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(RecordReader(sample(), lines[1], 2).trimmed("Nome"), QStringLiteral("Último"));

    // Written keeping its bytes: the same file, and the bytes are the file's.
    const QString kept = dir.filePath(QStringLiteral("guardado.rem"));
    // The returned bytes must equal those of writeRecordFile, and the file read back below must
    // equal both.
    EXPECT_EQ(writeRecordFileBytes(kept, {a.record(), b.record()}), bytes);
    QFile k(kept);
    ASSERT_TRUE(k.open(QIODevice::ReadOnly));
    EXPECT_EQ(k.readAll(), bytes);
}

namespace {

// Grande has 22 digits, more than the 19 a qint64 can hold, so a number can fit its field and
// still be too big for the value.
const RecordLayout &wide()
{
    static const RecordLayout layout(QStringLiteral("Largo"), 30,
                                     {alpha("Nome", 1, 6), numeric("Grande", 7, 22),
                                      decimal("Valor", 29, 2, 0)},
                                     Coverage::GapsAreFiller);
    return layout;
}

// Makes a line of 30 bytes: the name filled with blanks to 6 bytes, the number with zeros to 22,
// and 00 for Valor. The fills do not cut, so a longer argument would make a line that the reader
// refuses for its length.
QByteArray wideLine(const QByteArray &nome, const QByteArray &grande)
{
    return nome.leftJustified(6, ' ') + grande.rightJustified(22, '0') + "00";
}

} // namespace

TEST(RecordReader, RefusesNumbersTooBigForTheirValue)
{
    // An empty erro means that the number is accepted and lido is the value expected; otherwise
    // lido is not looked at.
    struct Caso {
        QByteArray digitos;
        qint64 lido;
        QString erro;
    };
    // The first two stand on either side of the limit: 9223372036854775807 is the largest qint64
    // and is read, and one more is refused. The messages quote the field with its leading zeros,
    // as it stands in the line.
    const QList<Caso> casos{
        {"9223372036854775807", std::numeric_limits<qint64>::max(), {}},
        {"9223372036854775808", 0,
         QStringLiteral("Linha 5, campo Grande (posições 7–28): \"0009223372036854775808\" é um número grande demais.")},
        {"9999999999999999999", 0,
         QStringLiteral("Linha 5, campo Grande (posições 7–28): \"0009999999999999999999\" é um número grande demais.")},
        // 2^64 + 12345 must not wrap around to 12345
        {"18446744073709564961", 0,
         QStringLiteral("Linha 5, campo Grande (posições 7–28): \"0018446744073709564961\" é um número grande demais.")},
    };
    for (const Caso &c : casos) {
        const RecordReader r(wide(), wideLine("A", c.digitos), 5);
        if (c.erro.isEmpty())
            EXPECT_EQ(r.number("Grande"), c.lido) << c.digitos.constData();
        else
            EXPECT_EQ(errorOf([&] { r.number("Grande"); }), c.erro) << c.digitos.constData();
    }
    // scaling a value that fits its field may not
    const RecordReader r(wide(), wideLine("A", "1000000000000000000"), 2);
    // number() reads 10^18 without trouble, but the first step of scaling would make 10^19, beyond
    // the limit of about 9.22 × 10^18.
    EXPECT_EQ(errorOf([&] { r.scaled("Grande", 4); }),
              QStringLiteral("Linha 2, campo Grande (posições 7–28): \"0001000000000000000000\" é um número grande demais."));
}

TEST(RecordReader, DigitsKeepLeadingZerosAndRefuseAnyOtherCharacter)
{
    EXPECT_EQ(RecordReader(wide(), wideLine("A", "0012345"), 1).digits("Grande"),
              QStringLiteral("0000000000000000012345"));
    QByteArray comBrancos = wideLine("A", "");
    // The field becomes two blanks, the digits, and blanks up to 22. The blanks around are
    // trimmed, and the two zeros in front of the digits stay.
    comBrancos.replace(6, 22, QByteArray("  0012345").leftJustified(22, ' '));
    EXPECT_EQ(RecordReader(wide(), comBrancos, 1).digits("Grande"), QStringLiteral("0012345"));
    // Each of these has its odd character among the digits, where trimming cannot reach it; that
    // includes the blank in "0012 345".
    for (const QByteArray &sujo : {QByteArray("0012X345"), QByteArray("0012 345"), QByteArray("0012-345")}) {
        QByteArray linha = wideLine("A", "");
        linha.replace(6, 22, sujo.rightJustified(22, '0'));
        EXPECT_EQ(errorOf([&] { RecordReader(wide(), linha, 4).digits("Grande"); }),
                  QStringLiteral("Linha 4, campo Grande (posições 7–28): \"%1\" não é um número.")
                      .arg(QString::fromLatin1(sujo.rightJustified(22, '0'))));
    }
}

TEST(RecordLines, RefusesWrongLineEndsAndNulBytesNamingTheLine)
{
    const QByteArray a = wideLine("A", "1");
    const QByteArray nul(30, '\0');
    struct Caso {
        QByteArray bytes;
        QString erro;
    };
    // In the first case the last piece holds two CRs, so it is not taken for a line closed by a
    // lone CR; one is removed as the line's end and the other betrays the joined records. In the
    // fifth a NUL takes the place of one byte, so the length of 30 is right and the NUL alone is
    // at fault.
    const QList<Caso> casos{
        {a + "\r" + a + "\r", QStringLiteral("Quebras de linha inválidas (somente CR) na linha 1.")},
        {a + "\r\n" + a + "\r" + a + "\r\n", QStringLiteral("Quebras de linha inválidas (somente CR) na linha 2.")},
        {a + "\r\r\n" + a + "\r\r\n", QStringLiteral("Quebras de linha inválidas (CR CR LF) na linha 1.")},
        {a + "\r\n" + nul + "\r\n" + a + "\r\n", QStringLiteral("Linha 2: o registro contém bytes nulos (NUL).")},
        {a + "\r\n" + a.left(10) + '\0' + a.mid(11) + "\n", QStringLiteral("Linha 2: o registro contém bytes nulos (NUL).")},
        {"\xEF\xBB\xBF" + a + "\r\n", QStringLiteral("Linha 1: o arquivo começa com a marca de ordem de bytes do UTF-8 (BOM, bytes EF BB BF), que não faz parte de registro algum.")},
    };
    // The bytes are printed in hex because CR and NUL would not show in a failure message.
    for (const Caso &c : casos)
        EXPECT_EQ(errorOf([&] { readRecordLines(c.bytes); }), c.erro) << c.bytes.toHex().constData();
    // LF, CR LF, a mix of both and a last line closed by a lone CR read the same
    for (const QByteArray &bytes : {a + "\n" + a, a + "\r\n" + a + "\r\n\r\n", a + "\n" + a + "\r\n",
                                    a + "\r\n" + a + "\r"})
        EXPECT_EQ(readRecordLines(bytes).lines, (QList<QByteArray>{a, a})) << bytes.toHex().constData();
}

TEST(RecordLines, ReadsValidUtf8AsUtf8AndAnythingElseAsWindows1252)
{
    // the same name in both code pages, each in its six positions
    const QByteArray cp1252 = wideLine("S\xC3O", "1");
    // Ã takes two bytes here, so the name has 4 bytes and 2 blanks where the other has 3 and 3.
    // Both lines are 30 bytes long and the fields after the name stay in place.
    const QByteArray utf8 = wideLine("S\xC3\x83O", "1");
    struct Caso {
        QByteArray bytes;
        TextEncoding encoding;
        QString nome;
    };
    // In the mixed file the second line has C3 followed by the letter O, which is not UTF-8, so
    // the whole file is read as Windows-1252. The C3 83 of its first line then shows as the two
    // characters Ãƒ.
    const QList<Caso> casos{
        {cp1252, TextEncoding::Cp1252, QStringLiteral("SÃO")},
        {utf8, TextEncoding::Utf8, QStringLiteral("SÃO")},
        {wideLine("SAO", "1"), TextEncoding::Cp1252, QStringLiteral("SAO")},
        // one Windows-1252 line makes the whole file Windows-1252
        {utf8 + "\r\n" + cp1252, TextEncoding::Cp1252, QStringLiteral("SÃƒO")},
    };
    for (const Caso &c : casos) {
        const RecordLines f = readRecordLines(c.bytes);
        EXPECT_EQ(f.encoding, c.encoding) << c.bytes.toHex().constData();
        // The encoding found for the file is handed on to the reader, which would otherwise assume
        // Windows-1252.
        EXPECT_EQ(RecordReader(wide(), f.lines.first(), 1, f.encoding).trimmed("Nome"), c.nome);
    }
    // a field's end cutting a character in two
    const QByteArray cortado = QByteArray("ABCDE\xC3") + QByteArray("\x83").rightJustified(22, '0') + "00";
    EXPECT_EQ(errorOf([&] { RecordReader(wide(), cortado, 3, TextEncoding::Utf8).text("Nome"); }),
              QStringLiteral("Linha 3, campo Nome (posições 1–6): \"ABCDEÃ\" não é um texto UTF-8 válido (o arquivo está em UTF-8)."));
}

namespace {

struct DataNoCampo {
    const char *padrao;
    QDate data;
    const char *esperado;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
// It names the case in failures instead of dumping the struct's bytes.
void PrintTo(const DataNoCampo &c, std::ostream *os)
{
    *os << c.padrao << " " << c.data.toString(Qt::ISODate).toStdString();
}

class RecordBuilderDate : public ::testing::TestWithParam<DataNoCampo> {};

} // namespace

// Each pattern's field holds what formatRecordDate writes, years of every width included.
TEST_P(RecordBuilderDate, WritesWhatTheDateFormatterWrites)
{
    const DataNoCampo &c = GetParam();
    const std::string_view padrao(c.padrao);
    // A year past 9999 takes five digits, so the field needs one position more than its pattern:
    // ddmmyyyy with the year 12345 gives the nine characters 070612345.
    const int tamanho = c.data.isValid() && c.data.year() > 9999 ? int(padrao.size()) + 1
                                                                 : int(padrao.size());
    // The date is the record's only field, so the whole record can be compared with the expected
    // text.
    const RecordLayout layout(QStringLiteral("Datas"), tamanho, {date("Data", 1, tamanho, padrao)});
    RecordBuilder b(layout);
    b.date("Data", c.data);
    EXPECT_EQ(b.record(), QByteArray(c.esperado));
    // Builder and formatter are each held to the same literal, so a mistake they had in common
    // would still show.
    EXPECT_EQ(formatRecordDate(c.data, padrao), QByteArray(c.esperado));
}

// Besides the usual orders there is a pattern without a year, one with hyphens to copy through, a
// year 7 filled to 0007, and a null date written as zeros.
INSTANTIATE_TEST_SUITE_P(
    Padroes, RecordBuilderDate,
    ::testing::Values(DataNoCampo{"ddmmyy", QDate(2024, 5, 9), "090524"},
                      DataNoCampo{"ddmmyyyy", QDate(1999, 12, 31), "31121999"},
                      DataNoCampo{"yyyymmdd", QDate(2000, 1, 1), "20000101"},
                      DataNoCampo{"ddmm", QDate(2026, 2, 28), "2802"},
                      DataNoCampo{"yyyy-mm-dd", QDate(7, 3, 4), "0007-03-04"},
                      DataNoCampo{"ddmmyyyy", QDate(12345, 6, 7), "070612345"},
                      DataNoCampo{"ddmmyy", QDate(), "000000"}));

// Money in whole cents goes into a field of cents as it is; a fraction of a cent is rounded.
TEST(RecordBuilder, DecimalsOfWholeCentsAndOfFractions)
{
    // At scale 4 the last two digits are fractions of a cent: 1234550 is half a cent over and goes
    // up to 12346, while 1234549 falls short and stays at 12345. At scale 2 the value goes in
    // unchanged, and at scale 0 the 12 gains two zeros.
    const struct {
        qint64 scaled;
        int scale;
        const char *esperado;
    } casos[] = {{1234500, 4, "0000012345"}, {1234550, 4, "0000012346"},
                 {1234549, 4, "0000012345"}, {0, 4, "0000000000"},
                 {9999999999, 2, "9999999999"}, {12, 0, "0000001200"}};
    for (const auto &c : casos) {
        // A new builder for each case, so no digit of an earlier value can pass for the result.
        RecordBuilder b(sample());
        b.decimal("Valor", c.scaled, c.scale);
        EXPECT_EQ(b.record().mid(21, 10), QByteArray(c.esperado)) << c.scaled << "/" << c.scale;
    }
}
