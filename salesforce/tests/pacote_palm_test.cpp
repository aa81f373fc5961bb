/*
 * Checks the Palm pack, which joins several .pdb tables into one compressed stream cut into
 * records. Pasta writes the source tables to a folder; the pack is then started, given its tables
 * one by one and finished, and adding or finishing before the start is an error. The tests look at
 * the records in memory, unpack the stream by hand, compare the finished file with golden files,
 * or read it back with lePacotePalm.
 */
#include "salesforce/distribution/pacote_palm.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/testing/golden_file.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <zlib.h>

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

const QDateTime kMomento(QDate(2026, 5, 4), QTime(10, 30, 0));

// The folder sits under the home folder and the constructor does not empty it, so files written by
// an earlier Pasta in the same test can still be there.
struct Pasta {
    QString caminho = QDir(homeFolder()).filePath(u"AFV/PDB"_s);
    // A fixed clock keeps the moment out of the result, so two packs with the same tables can be
    // compared byte by byte.
    PacotePalm pacote{[] { return kMomento; }};
    Pasta() { QDir().mkpath(caminho); }

    void tabela(const QString &arquivo, const PalmDatabase &banco) const
    {
        writePalmDatabaseFile(QDir(caminho).filePath(arquivo), banco);
    }
    int inicia() { return pacote.IniciaPacotePalm(caminho, u"PDBCOMPAC.4-5-26-10-30.pdb"_s,
                                                  u"PDBCOMPAC.4-5-26-10-30"_s, "PDBP"); }
    // A file that cannot be opened gives an empty array, which makes the comparisons fail instead
    // of crashing.
    QByteArray bytes() const
    {
        QFile file(QDir(caminho).filePath(u"PDBCOMPAC.4-5-26-10-30.pdb"_s));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

PalmDatabase banco(const QString &nome, const QList<QByteArray> &registros)
{
    PalmDatabase b;
    b.name = nome;
    b.type = "U002";
    b.creator = "RyS1";
    b.creation = QDateTime(QDate(2006, 8, 31), QTime(17, 16, 36));
    b.records = registros;
    return b;
}

// The seed makes the bytes the same on each call: the test that cuts the stream generates the same
// data twice and depends on it.
QByteArray aleatorio(int n, quint32 semente)
{
    QRandomGenerator g(semente);
    QByteArray out(n, Qt::Uninitialized);
    for (char &c : out)
        c = char(g.bounded(256));
    return out;
}

// Inflates one zlib stream with zlib itself, as the handheld's unpacker does.
QByteArray inflaZlib(const QByteArray &z)
{
    // Room enough for a batch, which holds at most 30000 bytes. `tamanho` goes in as the capacity
    // and comes out as the real length.
    QByteArray out(40000, Qt::Uninitialized);
    uLongf tamanho = uLongf(out.size());
    if (uncompress(reinterpret_cast<Bytef *>(out.data()), &tamanho,
                   reinterpret_cast<const Bytef *>(z.constData()), uLong(z.size())) != Z_OK)
        return "<não descomprime>";
    out.resize(qsizetype(tamanho));
    return out;
}

// The inflated batches of one table whose stream starts at `at`, for `n` streams.
QList<QByteArray> lotes(const QByteArray &fluxo, qsizetype at, int n)
{
    QList<QByteArray> out;
    // Skips the 16-byte signature and the 66-byte header. After them each batch is a 4-byte
    // big-endian length followed by that many compressed bytes. The tables read this way have no
    // application info.
    at += 16 + 66;
    for (int i = 0; i < n; ++i) {
        const quint32 tamanho = qFromBigEndian<quint32>(fluxo.constData() + at);
        out << inflaZlib(fluxo.mid(at + 4, tamanho));
        at += 4 + tamanho;
    }
    return out;
}

// Undoes the cut into records. The cut ignores where a length or a batch begins, so the stream has
// to be whole before it is parsed.
QByteArray juntos(const QList<QByteArray> &registros)
{
    QByteArray out;
    for (const QByteArray &r : registros)
        out.append(r);
    return out;
}

TEST(PacotePalm, ABlockSizeOutsideFiftyToThirtyThousandAddsNothing)
{
    Pasta f;
    f.tabela(u"CLASSES.PDB"_s, banco(u"CLASSES"_s, {"abc"}));
    ASSERT_EQ(f.inicia(), 0);
    // 49 and 30001 are the first values outside the range; 50 itself is accepted at the end of the
    // test.
    for (int bloco : {49, 30001, 0, -1})
        EXPECT_EQ(f.pacote.AdicionaArquivoPacotePalm(f.caminho, u"CLASSES.PDB"_s, bloco), 1009)
            << bloco;
    // The size is refused before any part of the table reaches the stream or the list of tables.
    EXPECT_TRUE(f.pacote.registros().isEmpty());
    EXPECT_TRUE(f.pacote.tabelas().isEmpty());
    EXPECT_EQ(f.pacote.AdicionaArquivoPacotePalm(f.caminho, u"CLASSES.PDB"_s, 50), 0);
}

TEST(PacotePalm, EachFaultIsAResultCodeAndThePackStaysOpen)
{
    Pasta f;
    QFile lixo(QDir(f.caminho).filePath(u"LIXO.PDB"_s));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("nada de Palm");
    lixo.close();
    PalmDatabase infoVazio = banco(u"INFO"_s, {"x"});
    // Application info that is present but empty is a fault, 1015. Leaving the optional unset, as
    // `banco` does, is fine.
    infoVazio.appInfo = QByteArray();
    f.tabela(u"INFO.PDB"_s, infoVazio);
    PalmDatabase infoGrande = banco(u"GRANDE"_s, {"x"});
    // One byte above the 30000 limit, hence 1017.
    infoGrande.appInfo = QByteArray(30001, 'i');
    f.tabela(u"GRANDE.PDB"_s, infoGrande);

    // Both calls need an open pack, so before the start they answer 1021.
    EXPECT_EQ(f.pacote.AdicionaArquivoPacotePalm(f.caminho, u"LIXO.PDB"_s, 100), 1021);
    EXPECT_EQ(f.pacote.FinalizaPacotePalm(), 1021);
    ASSERT_EQ(f.inicia(), 0);
    // Starting twice is refused with 1020, and the pack already open goes on.
    EXPECT_EQ(f.inicia(), 1020);
    struct Case {
        QString pasta;
        QString arquivo;
        int codigo;
    };
    const Case cases[] = {
        {f.caminho + u"/falta"_s, u"CLASSES.PDB"_s, 1002},
        {f.caminho, u"FALTA.PDB"_s, 1003},
        {f.caminho, u"LIXO.PDB"_s, 1004},
        {f.caminho, u"INFO.PDB"_s, 1015},
        {f.caminho, u"GRANDE.PDB"_s, 1017},
    };
    for (const Case &c : cases)
        EXPECT_EQ(f.pacote.AdicionaArquivoPacotePalm(c.pasta, c.arquivo, 100), c.codigo)
            << c.arquivo.toStdString();
    // None of the five faults closed the pack or left a record in it.
    EXPECT_TRUE(f.pacote.aberto());
    EXPECT_TRUE(f.pacote.registros().isEmpty());
    // The check for an open pack comes before the one for the folder: this folder does not exist,
    // and the answer is still 1020.
    EXPECT_EQ(f.pacote.IniciaPacotePalm(f.caminho + u"/falta"_s, u"x.pdb"_s, u"x"_s, "PDBP"),
              1020);
}

TEST(PacotePalm, APackWithoutTablesHoldsAnEmptyStreamAndAnIndexOfNone)
{
    Pasta f;
    ASSERT_EQ(f.inicia(), 0);
    ASSERT_EQ(f.pacote.FinalizaPacotePalm(), 0);
    EXPECT_FALSE(f.pacote.aberto());
    const QByteArray bytes = f.bytes();
    tarvo::testing::expectBytesMatchGolden(bytes,
                                           QStringLiteral(TARVO_TEST_DATA "/PDBCOMPAC_vazio.pdb"));
    const PalmDatabase p = readPalmDatabase(bytes, u"pacote"_s);
    EXPECT_EQ(p.type, QByteArray("PKDT"));
    EXPECT_EQ(p.creator, QByteArray("PDBP"));
    EXPECT_EQ(p.name, u"PDBCOMPAC.4-5-26-10-30"_s);
    EXPECT_TRUE(p.records.isEmpty());
    // The index is kept in the pack's application info; with no tables it is four zero bytes.
    EXPECT_EQ(p.appInfo, std::optional<QByteArray>(QByteArray(4, '\0')));
}

TEST(PacotePalm, TheStreamIsCutIntoRecordsOfTheBlockSizeAcrossTables)
{
    Pasta f;
    // One record whose signature, header and batch take 250 bytes: random bytes do not
    // compress, so zlib stores them with a fixed overhead.
    int tamanho = 0;
    // Looks for a record length that leaves 164 compressed bytes, as 16 + 66 + 4 + 164 = 250. The
    // length stays below 200, so the high byte of the entry's size is 0 and the low one fits in a
    // single char.
    for (int n = 100; n < 200 && tamanho == 0; ++n) {
        const QByteArray entrada = QByteArray(2, '\0') + QByteArray(1, '\0') + char(n) +
                                   aleatorio(n, 7);
        if (16 + 66 + 4 + comprimeZlib(entrada).size() == 250)
            tamanho = n;
    }
    // Without a length that gives 250 the sizes expected below would mean nothing, so the test
    // stops.
    ASSERT_NE(tamanho, 0);
    const QByteArray registro = aleatorio(tamanho, 7);
    f.tabela(u"CLASSES.PDB"_s, banco(u"CLASSES"_s, {registro}));
    f.tabela(u"CIDADES.PDB"_s, banco(u"CIDADES"_s, {"sp", "rj"}));
    ASSERT_EQ(f.inicia(), 0);
    ASSERT_EQ(f.pacote.AdicionaArquivoPacotePalm(f.caminho, u"CLASSES.PDB"_s, 100), 0);
    QList<qsizetype> tamanhos;
    for (const QByteArray &r : f.pacote.registros())
        tamanhos << r.size();
    // 250 bytes cut at 100 leave a last record of 50, only half full.
    EXPECT_EQ(tamanhos, (QList<qsizetype>{100, 100, 50}));

    // The batch inflates back to the entry: attributes, size, data.
    QByteArray fluxo = juntos(f.pacote.registros());
    EXPECT_EQ(fluxo.left(16), QByteArray("#SyncAnywhereDB#"));
    // The name takes 32 bytes from offset 16 and ends in a zero. After it come the creator and
    // then the type, in that order.
    EXPECT_EQ(fluxo.mid(16, 8), QByteArray("CLASSES\0", 8));
    EXPECT_EQ(fluxo.mid(16 + 32, 8), QByteArray("RyS1U002"));
    EXPECT_EQ(qFromBigEndian<quint16>(fluxo.constData() + 16 + 64), 1);
    QByteArray entrada;
    entrada.append(QByteArray(2, '\0'));
    // The size goes high byte first, as the pack stores it.
    entrada.append(char(tamanho >> 8)).append(char(tamanho & 0xFF));
    EXPECT_EQ(lotes(fluxo, 0, 1), (QList<QByteArray>{entrada + registro}));

    // The next table continues the last record.
    ASSERT_EQ(f.pacote.AdicionaArquivoPacotePalm(f.caminho, u"CIDADES.PDB"_s, 100), 0);
    // The half-full third record was topped up to 100 before a new one began, so records do not
    // line up with tables.
    EXPECT_EQ(f.pacote.registros().at(2).size(), 100);
    fluxo = juntos(f.pacote.registros());
    // The second table's signature starts right at byte 250, in the middle of the third record.
    EXPECT_EQ(fluxo.mid(250, 16), QByteArray("#SyncAnywhereDB#"));
    // Both records share one batch: 4 + 2 bytes for "sp" and 4 + 2 for "rj", 12 in all.
    EXPECT_EQ(lotes(fluxo, 250, 1), (QList<QByteArray>{QByteArray("\0\0\0\2sp\0\0\0\2rj", 12)}));
    EXPECT_EQ(f.pacote.tabelas(), (QStringList{u"CLASSES"_s, u"CIDADES"_s}));
    ASSERT_EQ(f.pacote.FinalizaPacotePalm(), 0);
    tarvo::testing::expectBytesMatchGolden(f.bytes(),
                                           QStringLiteral(TARVO_TEST_DATA "/PDBCOMPAC_duas.pdb"));
}

TEST(PacotePalm, BatchesHoldWholeEntriesWithinThirtyThousandBytes)
{
    Pasta f;
    QList<QByteArray> registros;
    for (int i = 0; i < 5; ++i)
        registros << QByteArray(10000, char('a' + i));
    f.tabela(u"PRODUTOS.PDB"_s, banco(u"PRODUTOS"_s, registros));
    f.tabela(u"ENORME.PDB"_s, banco(u"ENORME"_s, {QByteArray(30001, 'z')}));
    ASSERT_EQ(f.inicia(), 0);
    ASSERT_EQ(f.pacote.AdicionaArquivoPacotePalm(f.caminho, u"PRODUTOS.PDB"_s, 30000), 0);
    const QList<QByteArray> l = lotes(juntos(f.pacote.registros()), 0, 3);
    // 10004 + 10004 fit with 8 to spare; a third would pass 30000.
    EXPECT_EQ(l.at(0).size(), 2 * 10004);
    // Two entries take 20008 bytes and a third would make 30012. An entry is not split between
    // batches, so five records need three batches: 2, 2 and 1.
    EXPECT_EQ(l.at(1).size(), 2 * 10004);
    EXPECT_EQ(l.at(2).size(), 10004);
    // The first 4 bytes are the entry's attributes and size; the data after them is the fifth
    // record's.
    EXPECT_EQ(l.at(2).mid(4, 3), QByteArray("eee"));
    // With its 4 extra bytes this record does not fit even alone in a batch, and it is refused
    // rather than divided.
    EXPECT_EQ(f.pacote.AdicionaArquivoPacotePalm(f.caminho, u"ENORME.PDB"_s, 30000), 1013);
}

TEST(PacotePalm, AFailedAdditionLeavesThePackAsItWasBeforeIt)
{
    // Two entries of 20004 bytes do not fit together, so the first batch is closed before the
    // third record, of 30001 bytes, fails.
    PalmDatabase segunda = banco(
        u"CIDADES"_s, {QByteArray(20000, 'c'), QByteArray(20000, 'd'), QByteArray(30001, 'x')});
    // Filled with a pack that never saw the second table: it is what the other pack must equal.
    QByteArray umaTabela;
    {
        Pasta f;
        f.tabela(u"CLASSES.PDB"_s, banco(u"CLASSES"_s, {"abc", "def"}));
        ASSERT_EQ(f.inicia(), 0);
        ASSERT_EQ(f.pacote.AdicionaArquivoPacotePalm(f.caminho, u"CLASSES.PDB"_s, 64), 0);
        ASSERT_EQ(f.pacote.FinalizaPacotePalm(), 0);
        umaTabela = f.bytes();
    }
    Pasta f;
    // Removes the finished pack of the block above. If the second one were not written, `bytes`
    // could otherwise read the old file and the comparison would pass.
    QDir(f.caminho).removeRecursively();
    QDir().mkpath(f.caminho);
    f.tabela(u"CLASSES.PDB"_s, banco(u"CLASSES"_s, {"abc", "def"}));
    // Its signature, header and first batch are in the stream when its last record is found
    // too long.
    f.tabela(u"CIDADES.PDB"_s, segunda);
    ASSERT_EQ(f.inicia(), 0);
    ASSERT_EQ(f.pacote.AdicionaArquivoPacotePalm(f.caminho, u"CLASSES.PDB"_s, 64), 0);
    EXPECT_EQ(f.pacote.AdicionaArquivoPacotePalm(f.caminho, u"CIDADES.PDB"_s, 64), 1013);
    ASSERT_EQ(f.pacote.FinalizaPacotePalm(), 0);
    // The failed table must leave no trace in the stream or in the index, and the next finish must
    // still work.
    EXPECT_EQ(f.bytes(), umaTabela);
}

TEST(PacotePalm, ThePackReadsBackWithItsTablesBlocksAndDeletedRecords)
{
    Pasta f;
    PalmDatabase t = banco(u"CLIENTES"_s, {"um", "apagado", "tres"});
    // The second record has the deleted bit, 0x80. It comes back with its data gone but still in
    // its place, so the positions of the others do not change.
    t.recordAttributes = {0x40, 0x80, 0};
    t.appInfo = QByteArray("categorias");
    t.version = 3;
    f.tabela(u"CLIENTES.PDB"_s, t);
    f.tabela(u"VAZIA.PDB"_s, banco(u"VAZIA"_s, {}));
    ASSERT_EQ(f.inicia(), 0);
    ASSERT_EQ(f.pacote.AdicionaArquivoPacotePalm(f.caminho, u"CLIENTES.PDB"_s, 50), 0);
    ASSERT_EQ(f.pacote.AdicionaArquivoPacotePalm(f.caminho, u"VAZIA.PDB"_s, 50), 0);
    // Counted while the pack is still open, to compare with the number of stream records that the
    // index declares.
    const int registros = int(f.pacote.registros().size());
    ASSERT_EQ(f.pacote.FinalizaPacotePalm(), 0);

    const ConteudoPacotePalm c = lePacotePalm(f.bytes(), u"pacote"_s);
    EXPECT_EQ(c.indice, (QStringList{u"CLIENTES"_s, u"VAZIA"_s}));
    EXPECT_EQ(c.registrosIndice, registros);
    ASSERT_EQ(c.tabelas.size(), 2);
    const PalmDatabase &lida = c.tabelas.at(0).banco;
    EXPECT_EQ(lida.records, (QList<QByteArray>{"um", "", "tres"}));
    EXPECT_EQ(lida.recordAttributes, (QList<quint8>{0x40, 0x80, 0}));
    EXPECT_EQ(lida.appInfo, std::optional<QByteArray>("categorias"));
    // Sort info that was never set comes back absent, not empty.
    EXPECT_FALSE(lida.sortInfo.has_value());
    EXPECT_EQ(lida.version, 3);
    EXPECT_EQ(lida.creation, t.creation);
    // A table without records still gets its place in the stream and in the index.
    EXPECT_TRUE(c.tabelas.at(1).banco.records.isEmpty());

    // A stream cut short is refused, naming the pack.
    PalmDatabase cortado = readPalmDatabase(f.bytes(), u"pacote"_s);
    // Only the stream inside is shortened. The file is written again as a valid Palm database, so
    // the error has to come from reading the pack itself.
    cortado.records.last().chop(3);
    try {
        (void)lePacotePalm(writePalmDatabase(cortado), u"PDBCOMPAC.pdb"_s);
        ADD_FAILURE() << "read a cut stream";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(u"Pacote Palm PDBCOMPAC.pdb: "_s))
            << e.message().toStdString();
    }
}

} // namespace
} // namespace tarvo::salesforce::testing
