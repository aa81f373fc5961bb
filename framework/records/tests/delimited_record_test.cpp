/*
 * Pins down the text of delimited lines, the bytes of the files made from them, and what is on
 * disk after a write fails or is dropped. Records are built by chained calls and compared as whole
 * lines; files are written to temporary folders or the program's home folder and read back.
 * Expected failures mostly go through refusal(), which turns a thrown Error into its message. The
 * tests of ArquivoEmGravacao lean on scope: an object destroyed before conclui() has to leave the
 * earlier file in place.
 */
#include "framework/records/delimited_record.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::records;
using namespace Qt::StringLiterals;

namespace {

// Gives the message of the Error that f throws, or an empty string when f goes through, so
// isEmpty() tells accepted from refused. An exception of another type escapes and fails the test.
QString refusal(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(DelimitedRecord, JoinsFieldsAndFillsFixedWidthOnes)
{
    struct Case {
        const char *label;
        FieldSpec field;
        QString value;
        QString expected;
    };
    // Widths count characters, not UTF-8 bytes: "Ação Ltda" cut to 3 is "Açã", which would be five
    // bytes in UTF-8.
    const Case cases[] = {
        {"number zero-filled", numeric("NF", 1, 6), QStringLiteral("1234"), QStringLiteral("001234")},
        {"number of the whole width", numeric("NF", 1, 6), QStringLiteral("123456"),
         QStringLiteral("123456")},
        {"text blank-filled", alpha("Nome", 1, 5), QStringLiteral("Ab"), QStringLiteral("Ab   ")},
        {"text cut", alpha("Nome", 1, 3), QStringLiteral("Ação Ltda"), QStringLiteral("Açã")},
        {"text right-aligned with zeros", alpha("Cod", 1, 4).right().zeros(), QStringLiteral("7"),
         QStringLiteral("0007")},
    };
    for (const Case &c : cases) {
        DelimitedRecord r(u'|');
        // The field under test stands between "2" and an empty text, so the closing bar in the
        // expected line is the separator before the empty third field, not an end mark.
        r.text(QStringLiteral("2")).fitted(c.field, c.value).text(QString());
        EXPECT_EQ(r.line(), QStringLiteral("2|") + c.expected + QStringLiteral("|")) << c.label;
        EXPECT_EQ(r.fieldCount(), 3) << c.label;
    }
    DelimitedRecord tabbed(u'\t');
    tabbed.number(numeric("NF", 1, 6), 1234).text(QString());
    EXPECT_EQ(tabbed.line(), QStringLiteral("001234\t"));
}

TEST(DelimitedRecord, CanEndEveryFieldWithTheSeparator)
{
    // With true each field is followed by the separator, the last one too, so two fields give two
    // semicolons.
    DelimitedRecord r(u';', true);
    // The fifteen blanks after 1200 have to survive: text() does not trim as cut() does.
    r.text(QStringLiteral("1200") + QString(15, u' ')).text(QStringLiteral("500"));
    EXPECT_EQ(r.line(), QStringLiteral("1200               ;500;"));
    // With no fields there is no separator either, even in this mode.
    EXPECT_EQ(DelimitedRecord(u';', true).line(), QString());
    DelimitedRecord plain(u';');
    plain.text(QStringLiteral("a")).text(QStringLiteral("b"));
    EXPECT_EQ(plain.line(), QStringLiteral("a;b"));
}

TEST(DelimitedRecord, RefusesWhatWouldShiftOrChangeAField)
{
    // All the refused calls go to this one record, so the count of 0 at the end shows that none of
    // them left a field behind.
    DelimitedRecord r(u'|');
    EXPECT_NE(refusal([&] { r.text(QStringLiteral("a|b")); }).indexOf(QStringLiteral("separador")),
              -1);
    // A line break inside a field would split the record in two when the file is read.
    EXPECT_FALSE(refusal([&] { r.text(QStringLiteral("a\r\nb")); }).isEmpty());
    EXPECT_EQ(refusal([&] { r.number(numeric("NF", 1, 6), 1234567); }),
              QStringLiteral("O valor 1234567 não cabe no campo NF de 6 dígitos."));
    // The digit check holds for text given to a numeric field as well, not just for number().
    EXPECT_FALSE(refusal([&] { r.fitted(numeric("NF", 1, 6), QStringLiteral("12a")); }).isEmpty());
    EXPECT_FALSE(refusal([&] { r.number(numeric("NF", 1, 6), -1); }).isEmpty());
    EXPECT_EQ(r.fieldCount(), 0);
}

TEST(DelimitedFile, EndsLinesWithCrLfInOneEncoding)
{
    DelimitedRecord a(u'|');
    a.text(QStringLiteral("1")).text(QStringLiteral("São Paulo"));
    DelimitedRecord b(u'|');
    b.text(QStringLiteral("3"));

    DelimitedFile cp(DelimitedFile::Encoding::Cp1252);
    cp.add(a);
    cp.add(b);
    EXPECT_EQ(cp.lineCount(), 2);
    // The records have two fields and one; the file puts CR LF after each, the last included, and
    // does not even out their field counts.
    EXPECT_EQ(cp.bytes(), QByteArray("1|S\xE3o Paulo\r\n3\r\n"));

    DelimitedFile utf(DelimitedFile::Encoding::Utf8, true);
    utf.add(a);
    // The literal is broken after BF because the 1 that follows is a hex digit and would be taken
    // into the escape.
    EXPECT_EQ(utf.bytes(), QByteArray("\xEF\xBB\xBF" "1|S\xC3\xA3o Paulo\r\n"));

    DelimitedRecord outside(u'|');
    // This character does not exist in Windows-1252, so add() refuses the record and the file
    // keeps its two lines.
    outside.text(QStringLiteral("\u4e2d"));
    EXPECT_FALSE(refusal([&] { cp.add(outside); }).isEmpty());
    EXPECT_EQ(cp.lineCount(), 2);
}

TEST(DelimitedFile, SavesWholeOrNotAtAll)
{
    QTemporaryDir dir;
    DelimitedRecord r(u'\t');
    r.text(QStringLiteral("SP")).text(QString());
    DelimitedFile f(DelimitedFile::Encoding::Cp1252);
    f.add(r);
    const QString path = QDir(dir.path()).filePath(QStringLiteral("GNRE.TXT"));
    f.save(path);
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), QByteArray("SP\t\r\n"));
    // The folder's whole list is compared, so a temporary file left beside the saved one would
    // show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("GNRE.TXT")});

    // The folders of this path do not exist and save() does not create them: it fails and leaves
    // nothing under the name.
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("nao/existe/GNRE.TXT"));
    EXPECT_TRUE(refusal([&] { f.save(missing); }).startsWith(QStringLiteral("ERRO ao gravar")));
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(DelimitedFile, AFileWithPasswordsIsOwnerOnlyAndOnlyInsideTheHomeFolder)
{
    const QString pasta = QDir(homeFolder()).filePath(QStringLiteral("AFV"));
    QDir().mkpath(pasta);
    const QString path = QDir(pasta).filePath(QStringLiteral("CONFIG.PDB"));
    // An existing readable file of the name is replaced by an owner-only one.
    gravaArquivoCompleto(path, "antes");
    gravaArquivoCompleto(path, "senha", AcessoArquivo::SoDono);
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), QByteArray("senha"));
    // The mask holds just the group and other bits. QFile can report the current user's rights in
    // bits of their own, which would spoil a comparison of the whole set.
    const QFileDevice::Permissions outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_EQ(in.permissions() & outros, QFileDevice::Permissions());
    EXPECT_TRUE(in.permissions() & QFileDevice::ReadOwner);

    QTemporaryDir fora;
    // Outside the home folder the refusal begins differently from a failed write, which shows that
    // the place was the reason, and no file appears.
    const QString longe = QDir(fora.path()).filePath(QStringLiteral("CONFIG.PDB"));
    EXPECT_TRUE(refusal([&] { gravaArquivoCompleto(longe, "senha", AcessoArquivo::SoDono); })
                    .startsWith(QStringLiteral("O arquivo ")));
    EXPECT_FALSE(QFile::exists(longe));
    // A folder missing inside the home folder fails as any write does.
    EXPECT_TRUE(refusal([&] {
                    gravaArquivoCompleto(QDir(pasta).filePath(QStringLiteral("falta/x.pdb")), "s",
                                         AcessoArquivo::SoDono);
                }).startsWith(QStringLiteral("ERRO ao gravar")));
    // From AFV one step up is the home folder and two steps up is its parent. The path's text
    // still begins with the home folder's, so comparing it before resolving the dots would let it
    // in.
    EXPECT_FALSE(dentroDaPastaDoPrograma(QDir(pasta).filePath(QStringLiteral("../../x"))));
    // The folder's name beginning like the home folder's is no way in.
    const QString vizinha = homeFolder() + QStringLiteral("-vizinha");
    QDir().mkpath(vizinha);
    EXPECT_FALSE(dentroDaPastaDoPrograma(QDir(vizinha).filePath(QStringLiteral("x"))));
    // This folder lies beside the home folder and not in a QTemporaryDir, so the test has to
    // remove it itself.
    QDir(vizinha).removeRecursively();
}

// A file written piece by piece replaces the old one only when concluded; dropped midway (an
// error, a cancel) it leaves the old file as it was and no temporary behind.
TEST(ArquivoEmGravacao, ReplacesTheFileOnlyWhenConcluded)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("PRODUTOS.TXT"));
    // A file that cannot be opened reads as "(nenhum)", so a missing file is not mistaken for an
    // empty one.
    const auto conteudo = [&path] {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(nenhum)");
    };
    const auto arquivos = [&dir] { return QDir(dir.path()).entryList(QDir::Files); };
    gravaArquivoCompleto(path, "anterior\r\n");
    {
        // The object dies at the end of this block without conclui(), the plain way of dropping a
        // file.
        ArquivoEmGravacao f(path);
        f.escreve("PRO 1\r\n");
        EXPECT_EQ(conteudo(), "anterior\r\n") << "the old file stays until the end";
    }
    EXPECT_EQ(conteudo(), "anterior\r\n") << "dropped unconcluded";
    EXPECT_EQ(arquivos(), QStringList{QStringLiteral("PRODUTOS.TXT")});
    try {
        ArquivoEmGravacao f(path);
        f.escreve("PRO 1\r\n");
        // Here the object is destroyed while the exception unwinds, which must leave the folder in
        // the same state as an ordinary end of scope.
        throw Error(QStringLiteral("Cancelado"));
    } catch (const Error &) {
    }
    EXPECT_EQ(conteudo(), "anterior\r\n") << "cancelled midway";
    EXPECT_EQ(arquivos(), QStringList{QStringLiteral("PRODUTOS.TXT")});

    // Declared in the test's own scope so that it is still alive after conclui() and a late write
    // can be tried on it.
    ArquivoEmGravacao f(path);
    f.escreve("PRO 1\r\n");
    f.escreve(QByteArray("PRO 2\r\n"));
    // An empty piece is accepted and adds nothing.
    f.escreve("", 0);
    f.conclui();
    EXPECT_EQ(conteudo(), "PRO 1\r\nPRO 2\r\n");
    EXPECT_EQ(arquivos(), QStringList{QStringLiteral("PRODUTOS.TXT")});
    EXPECT_TRUE(refusal([&] { f.escreve("PRO 3\r\n"); }).startsWith(QStringLiteral("ERRO ao gravar")))
        << "nothing is written once concluded";
    EXPECT_EQ(conteudo(), "PRO 1\r\nPRO 2\r\n");

    const QString longe = QDir(dir.path()).filePath(QStringLiteral("falta/PRODUTOS.TXT"));
    // A missing folder shows up in the constructor, before anything is written, and the message
    // carries the path.
    EXPECT_TRUE(refusal([&] { ArquivoEmGravacao g(longe); })
                    .startsWith(QStringLiteral("ERRO ao gravar o arquivo ") + longe));
    EXPECT_TRUE(refusal([&] { ArquivoEmGravacao g(path, AcessoArquivo::SoDono); })
                    .startsWith(QStringLiteral("O arquivo ")));
}

// Megabytes sent on to the disk as they are written change nothing of the file: small pieces
// kept in the write buffer and large ones past several megabyte marks come out byte for byte,
// and a file dropped after some were sent on still leaves the old one and no temporary.
TEST(ArquivoEmGravacao, AFileOfManyMegabytesIsItsPiecesInOrder)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("PRODUTOS.TXT"));
    gravaArquivoCompleto(path, "anterior\r\n");
    QByteArray esperado;
    // Writes the same pieces to the file and to esperado. It runs twice, for the dropped file and
    // for the concluded one, so it clears esperado first.
    const auto escreveTudo = [&esperado](ArquivoEmGravacao &f) {
        esperado.clear();
        for (int i = 0; i < 700; ++i) {
            // 7 bytes, then a piece of 1 to 40 kB: megabyte marks fall inside pieces
            const QByteArray pequeno = QByteArray::number(1000000 + i).right(5) + "\r\n";
            // Lengths run from 1 to 40000 without order: i = 1 gives 7920 and i = 6 gives 7515.
            // The letter changes with i, so a piece that is lost or out of place alters the bytes.
            const QByteArray grande((i * 7919) % 40000 + 1, char('A' + i % 26));
            f.escreve(pequeno);
            f.escreve(grande);
            esperado += pequeno + grande;
        }
    };
    const auto conteudo = [&path] {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(nenhum)");
    };
    {
        ArquivoEmGravacao f(path);
        escreveTudo(f);
    }
    EXPECT_EQ(conteudo(), "anterior\r\n") << "dropped after megabytes were sent on";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("PRODUTOS.TXT")});
    ArquivoEmGravacao f(path);
    escreveTudo(f);
    f.conclui();
    // Guards the test itself: with less than three megabytes the marks it is about might not be
    // passed.
    ASSERT_GT(esperado.size(), 3 << 20);
    // Compared with == inside EXPECT_TRUE so that a mismatch does not print megabytes of both
    // sides.
    EXPECT_TRUE(conteudo() == esperado);
}

TEST(DelimitedRecord, DecimalsWithTheirPointAndOnlyTrailingZerosLostToTheWidth)
{
    struct Case {
        double value;
        int decimals;
        int width;
        QChar point;
        bool dropSign;
        const char *expected; // nullptr: refused
    };
    // 12345 with 5 decimals takes 11 characters, so one zero goes to fit 10; at width 5 all the
    // zeros go, and the point with them. 12345678.95 also takes 11 but ends in a 5, so it is
    // refused. 1234567.125 is still 11 characters after losing its two zeros. A value that rounds
    // to zero loses its minus: -0.001 gives 0.00.
    const Case cases[] = {
        {1234.5, 2, 10, u'.', false, "1234.50"},
        {12, 5, 10, u'.', false, "12.00000"},
        {12345, 5, 10, u'.', false, "12345.0000"},
        {12345, 5, 5, u'.', false, "12345"},
        {-3, 2, 10, u'.', true, "3.00"},
        {-3, 2, 10, u'.', false, "-3.00"},
        {-0.001, 2, 10, u'.', false, "0.00"},
        {1234.5, 2, 10, u',', false, "1234,50"},
        {1.10 + 5.05, 2, 10, u'.', false, "6.15"},
        {12345678.95, 2, 10, u'.', false, nullptr},
        {123456.75, 5, 10, u'.', false, "123456.750"},
        {1234567.125, 5, 10, u'.', false, nullptr},
    };
    for (const Case &c : cases) {
        DelimitedRecord r(u'|', true);
        // This first field makes the decimal the second one, which is the number the refusal must
        // give as "Campo 2".
        r.text(u"03"_s);
        if (c.expected) {
            r.decimal(c.value, c.decimals, c.width, c.point, c.dropSign);
            EXPECT_EQ(r.line(), u"03|"_s + QString::fromLatin1(c.expected) + u"|"_s) << c.value;
        } else {
            try {
                r.decimal(c.value, c.decimals, c.width, c.point, c.dropSign);
                // Reached only when decimal() did not throw.
                ADD_FAILURE() << c.value;
            } catch (const tarvo::Error &e) {
                EXPECT_TRUE(e.message().startsWith(u"Campo 2: O valor "_s)) << e.message().toStdString();
            }
        }
    }
}

TEST(DelimitedRecord, CutTrimsAndKeepsTheFirstCharacters)
{
    DelimitedRecord r(u'|', true);
    // The trim comes before the cut: "  ABC  " is ABC, 31 letters become 30, and a null text
    // leaves an empty field.
    r.cut(u"  ABC  "_s, 10).cut(QString(31, u'X'), 30).cut(QString(), 5);
    EXPECT_EQ(r.line(), u"ABC|"_s + QString(30, u'X') + u"||"_s);
    EXPECT_THROW(r.cut(u"A|B"_s, 10), tarvo::Error);
}
