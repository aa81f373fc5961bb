/*
 * Turns a small Palm database into bytes and back, checking header, record list and typed fields,
 * and checks that input which does not fit is refused with an exact Portuguese message. pequena()
 * encodes two records with the field list of cincoTipos(), and the tests write that database, read
 * it back or spoil it. refusalOf() turns a thrown Error into a value whose text can be compared.
 * The record layout is shared knowledge: offsets, the total of 138 bytes and the field names in
 * the messages follow from that list.
 */
#include "salesforce/distribution/palm_database.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/testing/golden_file.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

// The order is the byte layout: 4 + 2 + 8 bytes put DATA_VENDA at offset 14 of a record, and its 4
// bytes put OBS at 18. Changing the list changes the golden file and the figures in the tests. The
// list is static, so the reference stays valid after the call.
const QList<PalmField> &cincoTipos()
{
    static const QList<PalmField> fields{
        {u"COD_PED"_s, PalmFieldType::Int32},    {u"SEQ"_s, PalmFieldType::Int16},
        {u"VLR_TOTAL"_s, PalmFieldType::Double}, {u"DATA_VENDA"_s, PalmFieldType::DateTime},
        {u"OBS"_s, PalmFieldType::String, 10},
    };
    return fields;
}

// Two records of every field type, as the golden file and the fuzz seeds hold them.
PalmDatabase pequena()
{
    PalmDatabase db;
    db.name = u"PED_SYNC"_s;
    db.type = "U013";
    db.creator = "RyS1";
    // modification is left unset, which is why the read-back test expects an invalid date for it.
    db.creation = QDateTime(QDate(2006, 8, 11), QTime(17, 32, 28));
    db.records = {
        encodePalmRecord(cincoTipos(), {1001, -2, 1234.56,
                                        QDateTime(QDate(1904, 1, 2), QTime(0, 0, 10)), u"Ação"_s}),
        encodePalmRecord(cincoTipos(),
                         {QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}),
    };
    return db;
}

// Hands back a copy of the Error thrown by the call. When nothing is thrown the result carries a
// marker text that no test expects, so a missing refusal fails the comparison. Exceptions of other
// types pass through to the test runner.
Error refusalOf(const std::function<void()> &run)
{
    try {
        run();
    } catch (const Error &e) {
        return e;
    }
    return Error(u"<nada recusado>"_s);
}

TEST(PalmDatabase, WritesTheHeaderListAndRecordsAndReadsThemBack)
{
    // The file takes 138 bytes. The first record has 18 bytes of fixed fields and 5 for "Ação"
    // with its zero; the second has the same 18 and a single zero for its empty text.
    const QByteArray bytes = writePalmDatabase(pequena());
    tarvo::testing::expectBytesMatchGolden(bytes,
                                           QStringLiteral(TARVO_TEST_DATA "/palm_pequena.pdb"));
    // Header, two entries, two zero bytes, then the first record.
    ASSERT_EQ(bytes.size(), 78 + 2 * 8 + 2 + 23 + 19);
    EXPECT_EQ(bytes.left(9), QByteArray("PED_SYNC\0", 9));
    EXPECT_EQ(bytes.mid(60, 8), QByteArray("U013RyS1"));
    // The count is a 16-bit number at 76 and the 8-byte entries start at 78, so the second entry
    // is at 86. The records begin at 78 + 16 + 2 = 96 and 96 + 23 = 119.
    EXPECT_EQ(qFromBigEndian<quint16>(bytes.constData() + 76), 2);
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData() + 78), 96u);
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData() + 86), 96u + 23);
    EXPECT_EQ(bytes.mid(94, 2), QByteArray(2, '\0'));
    // 1904-01-02 00:00:10 is one day and ten seconds; texts are Windows-1252 with a zero.
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData() + 96 + 14), 86410u);
    EXPECT_EQ(bytes.mid(96 + 18, 5), QByteArray("A\xe7\xe3o\0", 5));

    const PalmDatabase back = readPalmDatabase(bytes, u"PED_SYNC.pdb"_s);
    EXPECT_EQ(back.name, u"PED_SYNC"_s);
    EXPECT_EQ(back.type, QByteArray("U013"));
    EXPECT_EQ(back.creator, QByteArray("RyS1"));
    EXPECT_EQ(back.creation, QDateTime(QDate(2006, 8, 11), QTime(17, 32, 28)));
    EXPECT_FALSE(back.modification.isValid());
    ASSERT_EQ(back.records.size(), 2);
    EXPECT_EQ(decodePalmRecord(cincoTipos(), back.records.at(0)),
              (QVariantList{1001, -2, 1234.56, QDateTime(QDate(1904, 1, 2), QTime(0, 0, 10)),
                            u"Ação"_s}));
    // Empty values come back as zeros, an empty date and an empty text.
    EXPECT_EQ(decodePalmRecord(cincoTipos(), back.records.at(1)),
              (QVariantList{0, 0, 0.0, QDateTime(), QString()}));
}

TEST(PalmDatabase, EmptyDatabaseIsHeaderAndTwoZeroBytes)
{
    // Without entries the two zero bytes follow the 78-byte header directly, and the reader must
    // accept a file ending there.
    PalmDatabase db = pequena();
    db.records.clear();
    const QByteArray bytes = writePalmDatabase(db);
    EXPECT_EQ(bytes.size(), 80);
    EXPECT_TRUE(readPalmDatabase(bytes, u"vazio.pdb"_s).records.isEmpty());
}

TEST(PalmDatabase, DatesAndTextsAsTheHandheldKeepsThem)
{
    // An invalid date and one before 1904 both become 0, and milliseconds are dropped. The last
    // case is the highest second that an unsigned 32-bit count from 1904 can hold.
    struct Case {
        QDateTime moment;
        quint32 seconds;
    };
    const Case cases[] = {
        {QDateTime(), 0},
        {QDateTime(QDate(1903, 12, 31), QTime(23, 59, 59)), 0},
        {QDateTime(QDate(1904, 1, 2), QTime(0, 0, 10, 900)), 86410},
        {QDateTime(QDate(2040, 2, 6), QTime(6, 28, 15)), 0xFFFFFFFFu},
    };
    for (const Case &c : cases)
        EXPECT_EQ(palmSecondsOf(c.moment, u"DATA"_s), c.seconds)
            << c.moment.toString().toStdString();
    EXPECT_EQ(dateTimeOfPalmSeconds(86410), QDateTime(QDate(1904, 1, 2), QTime(0, 0, 10)));

    // A long text is cut to the field's length before it is written.
    const QList<PalmField> nome{{u"RAZAO_SOCIAL"_s, PalmFieldType::String}};
    // The field gives no length, and 150 letters come out as 100 plus the zero: 100 is the length
    // it falls back to.
    const QByteArray record = encodePalmRecord(nome, {QString(150, u'x')});
    EXPECT_EQ(record, QByteArray(100, 'x') + QByteArray(1, '\0'));
}

TEST(PalmDatabase, RefusesFilesWhoseListDoesNotFitNamingWhatIsWrong)
{
    const QByteArray good = writePalmDatabase(pequena());
    // Copies the good file and overwrites one big-endian number, 16 bits wide for width 2 and 32
    // bits otherwise, so a case differs from a readable file in one place.
    const auto with = [&](qsizetype at, quint32 value, int width) {
        QByteArray bytes = good;
        if (width == 2)
            qToBigEndian(quint16(value), bytes.data() + at);
        else
            qToBigEndian(value, bytes.data() + at);
        return bytes;
    };
    struct Case {
        const char *what;
        QByteArray bytes;
        const char *refusal;
    };
    QByteArray noZero = good;
    // Fills the 32-byte name field to its end. The replacement is as long as what it replaces, so
    // later offsets do not move.
    noZero.replace(0, 32, QByteArray(32, 'N'));
    // Record positions may run from 94, the end of the list (78 + 2 * 8), so 80 is refused. In
    // "out of order" the first offset becomes 130, which is in range, but the second is still 119,
    // and the message names record 2.
    const Case cases[] = {
        {"header cut", good.left(50), "cabeçalho incompleto (50 bytes; são 78)"},
        {"huge count", with(76, 65535, 2), "65535 registros não cabem no arquivo de 138 bytes"},
        {"offset past end", with(86, 5000, 4),
         "posição 5000 do registro 2 fora dos registros (de 94 a 138)"},
        {"offset inside list", with(78, 80, 4),
         "posição 80 do registro 1 fora dos registros (de 94 a 138)"},
        {"out of order", with(78, 130, 4), "posição 119 do registro 2 antes da do registro 1"},
        {"chained list", with(72, 1, 4), "lista de registros encadeada não é lida"},
        {"resource database", with(32, 1, 2), "é um banco de recursos"},
        {"name without zero", noZero, "nome do banco sem o zero final"},
        {"app info past end", with(52, 9999, 4), "posição 9999 do bloco de informações fora"},
    };
    for (const Case &c : cases) {
        const Error e = refusalOf([&] { (void)readPalmDatabase(c.bytes, u"PED_SYNC.pdb"_s); });
        EXPECT_TRUE(e.message().startsWith(u"Arquivo Palm PED_SYNC.pdb: "_s)) << c.what;
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.refusal)))
            << c.what << ": " << e.message().toStdString();
    }
    PalmReadLimits small;
    small.maxFileBytes = 100;
    EXPECT_EQ(refusalOf([&] { (void)readPalmDatabase(good, u"x.pdb"_s, small); }).message(),
              u"Arquivo Palm x.pdb: 138 bytes passam do limite de 100."_s);
}

TEST(PalmDatabase, RefusesRecordsAndValuesThatDoNotFitNamingTheField)
{
    // These are 23 bytes. Cut to 5, they hold COD_PED whole and one of SEQ's two bytes, so 1 is
    // missing; dropping the last byte removes the zero that closes OBS.
    const QByteArray good = pequena().records.at(0);
    struct Case {
        const char *what;
        std::function<void()> run;
        QString refusal;
    };
    const QList<PalmField> &f = cincoTipos();
    const QVariant date = QDateTime(QDate(2024, 3, 7), QTime(10, 0));
    // Where a value is wrong, the other values fit their fields, so the message can name just that
    // one. 40000 is above 32767, the top of a signed 16-bit integer.
    const Case cases[] = {
        {"record ends in a field", [&] { decodePalmRecord(f, good.left(5)); },
         u"Registro Palm: campo SEQ incompleto (faltam 1 bytes)."_s},
        {"text without zero", [&] { decodePalmRecord(f, good.chopped(1)); },
         u"Registro Palm: campo OBS sem o zero final do texto."_s},
        {"bytes left over", [&] { decodePalmRecord(f, good + "zz"); },
         u"Registro Palm: sobram 2 bytes após o campo OBS."_s},
        {"int16 overflow",
         [&] {
             encodePalmRecord(f, {1, 40000, 0, date, u""_s});
         },
         u"Campo SEQ: o valor 40000 não cabe num inteiro de 16 bits."_s},
        {"fraction in an integer",
         [&] {
             encodePalmRecord(f, {1.5, 1, 0, date, u""_s});
         },
         u"Campo COD_PED: o valor 1.5 não cabe num inteiro de 32 bits."_s},
        {"no number",
         [&] {
             encodePalmRecord(f, {1, 1, u"abc"_s, date, u""_s});
         },
         u"Campo VLR_TOTAL: o valor abc não é número."_s},
        {"no date",
         [&] {
             encodePalmRecord(f, {1, 1, 0, u"07/03/2024"_s, u""_s});
         },
         u"Campo DATA_VENDA: o valor 07/03/2024 não é data."_s},
        {"date past 2040",
         [&] {
             // Qt takes midnight when a valid date comes with a null time, hence the 00:00:00 in
             // the message.
             encodePalmRecord(f, {1, 1, 0, QDateTime(QDate(2041, 1, 1), QTime()), u""_s});
         },
         u"Campo DATA_VENDA: a data 01/01/2041 00:00:00 passa da última que o Palm grava."_s},
        {"character outside the code page",
         [&] {
             encodePalmRecord(f, {1, 1, 0, date, u"ok ✓"_s});
         },
         u"Campo OBS: o caractere ✓ não é gravado no handheld."_s},
        {"too few values", [&] { encodePalmRecord(f, {1}); },
         u"Registro Palm com 1 valores para 5 campos."_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(refusalOf(c.run).message(), c.refusal) << c.what;
}

TEST(PalmDatabase, WriterRefusesHeadersTheHandheldCannotRead)
{
    struct Case {
        std::function<void(PalmDatabase &)> change;
        QString refusal;
    };
    // Type and creator need exactly four characters. A name of blanks counts as missing, 32
    // letters leave no room for the closing zero, and 65536 is one more than the 16-bit record
    // count can express.
    const Case cases[] = {
        {[](PalmDatabase &db) { db.type = "U13"; },
         u"DatabaseType não foi corretamente informado!"_s},
        {[](PalmDatabase &db) { db.creator = "RyS12"; },
         u"CreatorID não foi corretamente informado!"_s},
        {[](PalmDatabase &db) { db.name = u"  "_s; },
         u"Nome do Banco de Dados não foi informado!"_s},
        {[](PalmDatabase &db) { db.name = QString(32, u'N'); },
         u"Nome do Banco de Dados NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN passa de 31 caracteres."_s},
        {[](PalmDatabase &db) { db.records = QList<QByteArray>(65536); },
         u"Banco Palm PED_SYNC: 65536 registros passam do máximo de 65535."_s},
    };
    for (const Case &c : cases) {
        PalmDatabase db = pequena();
        c.change(db);
        EXPECT_EQ(refusalOf([&] { (void)writePalmDatabase(db); }).message(), c.refusal);
    }
}

TEST(PalmDatabase, FileIsWrittenWholeAndReadWithinTheCap)
{
    const QString folder = QDir(homeFolder()).filePath(u"palm"_s);
    // The folder has to exist first: the writer does not create it, as the check with the missing
    // folder "nada" shows.
    QDir().mkpath(folder);
    const QString path = folder + u"/PED_SYNC.pdb"_s;
    writePalmDatabaseFile(path, pequena());
    EXPECT_EQ(readPalmDatabaseFile(path).records, pequena().records);
    PalmReadLimits small;
    small.maxFileBytes = 10;
    EXPECT_EQ(refusalOf([&] { (void)readPalmDatabaseFile(path, small); }).message(),
              u"Arquivo Palm PED_SYNC.pdb: 138 bytes passam do limite de 10."_s);
    // Just the start is compared, leaving the reason in brackets open. The message names the file
    // without its folder.
    EXPECT_TRUE(refusalOf([&] { (void)readPalmDatabaseFile(folder + u"/falta.pdb"_s); })
                    .message()
                    .startsWith(u"Arquivo Palm falta.pdb: não abre ("_s));
    EXPECT_EQ(
        refusalOf([&] { writePalmDatabaseFile(folder + u"/nada/x.pdb"_s, pequena()); }).message(),
        u"Não é possível criar o arquivo PDB!"_s);
}

} // namespace
} // namespace tarvo::salesforce::testing
