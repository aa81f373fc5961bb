/*
 * Builds a sample order and its items, writes them as Palm database files, and checks the bytes
 * against golden fixtures and the values read back. The later tests reuse the same rows to check
 * how a file is found in its folder and which exact message each refusal gives. Files on disk go
 * to a folder emptied at the start of the test, while the refusals about content work on databases
 * built in memory.
 */
#include "salesforce/capture/tabelas_captura_palm.h"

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

// A van order with its invoice and two items, one with a negotiation password.
QList<LinhaCaptura> pedidos()
{
    // Both builders set only part of the columns, which lets the first test check what an unset
    // field reads as. The gross total 210 equals the two items of itens, 2 x (3 x 35).
    LinhaCaptura p(tabelaPedidosCaptura());
    p.define(u"COD_PED"_s, 17);
    p.define(u"COD_CLI"_s, 501);
    p.define(u"DATA_VENDA"_s, QDateTime(QDate(2024, 3, 7), QTime(9, 15, 2)));
    p.define(u"DATA_ENTREGA"_s, QDate(2024, 3, 8));
    // The accented letters make the text a check of character conversion in both directions, not
    // just of its length.
    p.define(u"OBS"_s, u"Entregar após às 14h"_s);
    p.define(u"COD_PAGTO"_s, 30);
    p.define(u"VLR_TOTBRUTO"_s, 210.0);
    p.define(u"GERADO_SYNC"_s, u"N"_s);
    p.define(u"HORA_CAD"_s, u"09:15"_s);
    p.define(u"NUM_NF"_s, 1234);
    p.define(u"GERA_NF"_s, u"S"_s);
    p.define(u"VR_ICMS"_s, 25.2);
    p.define(u"VR_NF"_s, 210.0);
    return {p};
}

QList<LinhaCaptura> itens()
{
    QList<LinhaCaptura> linhas;
    // The two rows differ only in product, discount and password: 1001 has the discount 10 and
    // password 0, 1002 has no discount and password 4711. Swapped or repeated records therefore
    // show up in the reading test.
    for (int produto : {1001, 1002}) {
        LinhaCaptura i(tabelaItensPedidoCaptura());
        i.define(u"COD_PED"_s, 17);
        i.define(u"COD_PROD"_s, produto);
        i.define(u"UNID"_s, u"CX"_s);
        i.define(u"QTD"_s, 3.0);
        i.define(u"VLR_UNID"_s, 35.0);
        i.define(u"VLR_TOTAL"_s, 105.0);
        i.define(u"VLR_DESCONTO"_s, produto == 1001 ? 10.0 : 0.0);
        i.define(u"TIPO_OPER"_s, u"VDA"_s);
        i.define(u"SENHA_NEGOC_ESPECIFICA"_s, produto == 1002 ? 4711 : 0);
        i.define(u"MVAST"_s, 40.5);
        linhas.append(i);
    }
    return linhas;
}

// Deletes the folder with its content before making it again, so a file left by an earlier run
// cannot satisfy an existence check or hide a failed write.
QString pastaLimpa(const QString &nome)
{
    QDir pasta(QDir(homeFolder()).filePath(nome));
    pasta.removeRecursively();
    QDir().mkpath(pasta.path());
    return pasta.path();
}

// Turns a refusal into a value that can be compared. When run throws nothing, the returned message
// is a marker that equals no expected text, so a missing refusal fails the comparison and can be
// recognised in the output. Exceptions that are not an Error pass through.
Error recusaDe(const std::function<void()> &run)
{
    try {
        run();
    } catch (const Error &e) {
        return e;
    }
    return Error(u"<nada recusado>"_s);
}

TEST(TabelasCapturaPalm, HeadersAndItemsReadBackAsTheHandheldWroteThem)
{
    const QString pasta = pastaLimpa(u"palm_captura"_s);
    gravaTabelaCapturaPalm(tabelaPedidosCaptura(), pedidos(), pasta);
    gravaTabelaCapturaPalm(tabelaItensPedidoCaptura(), itens(), pasta);
    // The handheld's names differ in the extension's case; both are the golden fixtures.
    ASSERT_TRUE(QFile::exists(pasta + u"/PED_SYNC.pdb"_s));
    ASSERT_TRUE(QFile::exists(pasta + u"/PED_SYNC_ITEM.PDB"_s));
    QFile cabecalhos(pasta + u"/PED_SYNC.pdb"_s), linhasItens(pasta + u"/PED_SYNC_ITEM.PDB"_s);
    // Stops here if either file cannot be opened; otherwise the golden comparisons would run on
    // empty bytes and hide the real cause.
    ASSERT_TRUE(cabecalhos.open(QIODevice::ReadOnly) && linhasItens.open(QIODevice::ReadOnly));
    tarvo::testing::expectBytesMatchGolden(cabecalhos.readAll(),
                                           QStringLiteral(TARVO_TEST_DATA "/PED_SYNC.pdb"));
    tarvo::testing::expectBytesMatchGolden(linhasItens.readAll(),
                                           QStringLiteral(TARVO_TEST_DATA "/PED_SYNC_ITEM.PDB"));

    const QList<LinhaCaptura> lidos = leTabelaCapturaPalm(tabelaPedidosCaptura(), pasta);
    ASSERT_EQ(lidos.size(), 1);
    const LinhaCaptura &p = lidos.at(0);
    EXPECT_EQ(p.valor(u"COD_PED"_s), QVariant(17));
    // The field is asked for in lower case on purpose: names are found without regard to case.
    EXPECT_EQ(p.valor(u"data_venda"_s), QDateTime(QDate(2024, 3, 7), QTime(9, 15, 2)));
    // The row was given a plain date, but the file gives back a date with time, set to midnight.
    EXPECT_EQ(p.valor(u"DATA_ENTREGA"_s), QDateTime(QDate(2024, 3, 8), QTime(0, 0)));
    EXPECT_EQ(p.valor(u"OBS"_s), u"Entregar após às 14h"_s);
    EXPECT_EQ(p.valor(u"NUM_NF"_s), QVariant(1234));
    EXPECT_EQ(p.valor(u"VR_ICMS"_s), QVariant(25.2));
    // Fields the device left empty read as zeros and an empty date.
    EXPECT_EQ(p.valor(u"VLR_TOTDESC"_s), QVariant(0.0));
    EXPECT_FALSE(p.valor(u"DATA_SINC"_s).toDateTime().isValid());
    EXPECT_EQ(p.valor(u"STATUS"_s), QString());
    // A Palm header has none of the document's fields, the branch among them.
    EXPECT_TRUE(p.valor(u"COD_FIL"_s).isNull());
    EXPECT_TRUE(p.valor(u"GPS_LATITUDE"_s).isNull());

    const QList<LinhaCaptura> lidosItens = leTabelaCapturaPalm(tabelaItensPedidoCaptura(), pasta);
    ASSERT_EQ(lidosItens.size(), 2);
    // The discount is checked on the first record and the password on the second, the only rows
    // where they are not zero.
    EXPECT_EQ(lidosItens.at(0).valor(u"VLR_DESCONTO"_s), QVariant(10.0));
    EXPECT_EQ(lidosItens.at(1).valor(u"COD_PROD"_s), QVariant(1002));
    EXPECT_EQ(lidosItens.at(1).valor(u"SENHA_NEGOC_ESPECIFICA"_s), QVariant(4711));
    EXPECT_EQ(lidosItens.at(1).valor(u"MVAST"_s), QVariant(40.5));
    EXPECT_TRUE(lidosItens.at(1).valor(u"OBS_ITEM"_s).isNull());
}

TEST(TabelasCapturaPalm, FilesAreFoundWithoutRegardToCase)
{
    const QString pasta = pastaLimpa(u"palm_caixa"_s);
    gravaTabelaCapturaPalm(tabelaItensPedidoCaptura(), itens(), pasta);
    // The file was written under its catalogue name, so only a search that ignores case still
    // finds it on a file system that tells case apart.
    QFile::rename(pasta + u"/PED_SYNC_ITEM.PDB"_s, pasta + u"/ped_sync_item.pdb"_s);
    EXPECT_EQ(leTabelaCapturaPalm(tabelaItensPedidoCaptura(), pasta).size(), 2);
    // Only the items were written here, so reading the headers must fail. The message spells the
    // file as the table does and shows the folder with the platform's separators.
    EXPECT_EQ(recusaDe([&] { (void)leTabelaCapturaPalm(tabelaPedidosCaptura(), pasta); }).message(),
              u"Arquivo PED_SYNC.pdb não encontrado na pasta "_s + QDir::toNativeSeparators(pasta) +
                  u"."_s);
}

TEST(TabelasCapturaPalm, RefusesWrongFilesAndFieldsNamingThem)
{
    // The valid database stays const, and the damaged ones are altered copies of it, so the first
    // case still gets an undamaged items file.
    const PalmDatabase itensBanco = bancoTabelaCapturaPalm(tabelaItensPedidoCaptura(), itens());
    PalmDatabase curto = itensBanco;
    // Nine bytes are the whole of the last 8-byte float, MVAST, and one byte of BASEICMSST.
    // Reading fails at the first incomplete field, hence BASEICMSST with 1 byte missing. Index 1
    // is reported as "registro 2" because the messages count records from one.
    curto.records[1].chop(9); // the last float and the one before it lose a byte
    PalmDatabase longo = itensBanco;
    longo.records[0].append('\0');
    // One refusal to provoke: what labels a failure, run makes the call, and recusa is the full
    // message, compared for equality. Any change to the wording must be made here too.
    struct Caso {
        const char *what;
        std::function<void()> run;
        QString recusa;
    };
    const Caso casos[] = {
        {"items file read as headers",
         [&] {
             // Both tables have the same creator, so the type alone, U014 against U013, tells the
             // files apart. The last argument is the file name that the messages quote; no file of
             // that name is needed.
             leTabelaCapturaPalm(tabelaPedidosCaptura(), writePalmDatabase(itensBanco),
                                 u"PED_SYNC.pdb"_s);
         },
         u"Arquivo Palm PED_SYNC.pdb: tipo U014 e criador RyS1; a tabela PED_SYNC é tipo U013 e "
         u"criador RyS1."_s},
        {"record cut inside a field",
         [&] {
             leTabelaCapturaPalm(tabelaItensPedidoCaptura(), writePalmDatabase(curto), u"I.PDB"_s);
         },
         u"Arquivo Palm I.PDB, registro 2: Registro Palm: campo BASEICMSST incompleto (faltam 1 "
         u"bytes)."_s},
        {"record longer than its fields",
         [&] {
             leTabelaCapturaPalm(tabelaItensPedidoCaptura(), writePalmDatabase(longo), u"I.PDB"_s);
         },
         u"Arquivo Palm I.PDB, registro 1: Registro Palm: sobram 1 bytes após o campo MVAST."_s},
        {"unknown field", [] { (void)pedidos().at(0).valor(u"COD_VEND"_s); },
         u"Tabela PED_SYNC não tem o campo COD_VEND."_s},
        {"row of the other table",
         [] { (void)bancoTabelaCapturaPalm(tabelaPedidosCaptura(), itens()); },
         u"Linha da tabela PED_SYNC_ITEM gravada na tabela PED_SYNC."_s},
        {"value that does not fit",
         [] {
             QList<LinhaCaptura> linhas = pedidos();
             // 5000000000 lies above 4294967295, so it fits no 32-bit integer, signed or unsigned,
             // and must be refused rather than wrapped round.
             linhas[0].define(u"COD_CLI"_s, 5000000000.0);
             (void)bancoTabelaCapturaPalm(tabelaPedidosCaptura(), linhas);
         },
         u"Campo COD_CLI: o valor 5000000000 não cabe num inteiro de 32 bits."_s},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(recusaDe(c.run).message(), c.recusa) << c.what;
}

} // namespace
} // namespace tarvo::salesforce::testing
