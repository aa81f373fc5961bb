/*
 * Checks how row sets become the Palm files sent to a handheld. The module's Grava methods write
 * into the folder given by DefinePasta, and the fixture reads the files back as raw bytes, as a
 * parsed database or as decoded fields. Some tests build their rows by hand, others fill the
 * database and go through the program's own queries. The order history needs a fixed sequence:
 * open it, add orders, close it, and only the close puts its files on disk. Decoded fields are
 * addressed by position, so a change in a layout's field order moves the indexes used here.
 */
#include "salesforce/tdm_monitor_distrib.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/text_scrambler.h"
#include "framework/db/installation_secrets.h"
#include "framework/testing/golden_file.h"
#include "sales/saldo_verba_vendedor.h"
#include "salesforce/distribution/fontes_palm.h"
#include "salesforce/distribution/tabelas_palm.h"
#include "salesforce/pdas_config.h"
#include "salesforce/tests/distribuicao_fixture.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QtEndian>

#include <functional>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tarvo::salesforce::testing {
namespace {

// The database is the base class and so exists before dm, which is built on its connection. The
// helpers find a file through its layout, so tests name the table and not the path.
struct Escritor : DistribuicaoDb {
    TdmMonitorDistrib dm{db()};
    Escritor()
    {
        // The folder lies under the home folder because GravaConfig refuses to write anywhere
        // else.
        const QString pasta = QDir(homeFolder()).filePath(u"AFV/PDB"_s);
        QDir().mkpath(pasta);
        dm.DefinePasta(pasta);
    }
    PalmDatabase le(TabelaPalm tabela) const
    {
        return readPalmDatabaseFile(dm.CaminhoTabela(layoutTabelaPalm(tabela).arquivo()));
    }
    // Returns an empty array when the file cannot be opened, so a table that was not written shows
    // as a difference in content or size.
    QByteArray bytes(TabelaPalm tabela) const
    {
        QFile file(dm.CaminhoTabela(layoutTabelaPalm(tabela).arquivo()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Decodes each record with the field list of the table's layout. The position in an inner list
    // is therefore the position of the field in the file, which need not be that of the source
    // column.
    QList<QVariantList> registros(TabelaPalm tabela) const
    {
        QList<QVariantList> out;
        for (const QByteArray &r : le(tabela).records)
            out << decodePalmRecord(layoutTabelaPalm(tabela).campos, r);
        return out;
    }
};

// Pairs values with columns by position only and checks no lengths, so each row has to follow the
// order of colunas.
db::RowSet fonte(const QStringList &colunas, const QList<QVariantList> &linhas)
{
    db::RowSet rows;
    rows.columns = colunas;
    rows.rows = linhas;
    return rows;
}

// Takes one pair of product code and stock for each row and fills the other columns itself.
// Repeated codes are kept, since the repeats are what the product test is about.
db::RowSet produtos(const QList<QVariantList> &codigoEstoque)
{
    const QStringList colunas{u"COD_PROD"_s,  u"DESCRICAO"_s,  u"UNID"_s,      u"PAD_ENC"_s,
                              u"CLASSE"_s,    u"ESTOQUE"_s,    u"VR_VENDA"_s,  u"DESC1AV"_s,
                              u"COMISSAO"_s,  u"OBS"_s,        u"PE_UNID"_s,   u"FATORUNID"_s,
                              u"FATOR"_s,     u"PE_QTD"_s,     u"FATORCONV"_s, u"UNID_PDR"_s,
                              u"ICMS"_s,      u"BASEICMS"_s,   u"APL_TXT_FIS_TODOS_CLI"_s,
                              u"TRIB_ICMS"_s, u"COD_FISCAL"_s, u"PESO_LIQ"_s,  u"VR_COMPRA"_s};
    db::RowSet rows = fonte(colunas, {});
    int n = 0;
    for (const QVariantList &ce : codigoEstoque) {
        ++n;
        // The description and price depend on the row's place: the first is "PRODUTO 1" at 10.5,
        // the second "PRODUTO 2" at 11.5. Two rows with the same code can thus be told apart in
        // the output. The values must stay in the order of the 23 columns above.
        rows.rows << QVariantList{ce.at(0), u"PRODUTO %1"_s.arg(n), u"UN"_s, QVariant(), u"3"_s,
                                  ce.at(1), 9.5 + n, 2.0, 1.5, QVariant(), u"CX"_s, u"12"_s,
                                  12.0, 1.0, QVariant(), u"UN"_s, 18.0, 100.0, u"N"_s, u"00"_s,
                                  5102, 1.25, 4.75};
    }
    return rows;
}

TEST(TabelasPalm, TheCatalogueGivesEachFileItsNameTypeAndCreator)
{
    const QList<TabelaPalm> tabelas = todasTabelasPalm();
    // The loops below take every table from this list, so a table added to the catalogue has to
    // change both counts of 17.
    ASSERT_EQ(tabelas.size(), 17);
    struct Case {
        TabelaPalm tabela;
        const char *arquivo;
        const char *tipo;
        int campos;
    };
    const Case cases[] = {
        {TabelaPalm::Produtos, "PRODUTOS.PDB", "U001", 23},
        {TabelaPalm::Clientes, "CLIENTES.PDB", "U007", 30},
        {TabelaPalm::Config, "CONFIG.PDB", "U011", 33},
        {TabelaPalm::PosicFinan, "POSIC_FINANCEIRA.PDB", "U016", 15},
        {TabelaPalm::PedVenda, "PED_VENDA.PDB", "U018", 23},
        {TabelaPalm::TratFiscal, "NF_TRAT_FISC.PDB", "U034", 2},
    };
    for (const Case &c : cases) {
        const LayoutTabelaPalm &l = layoutTabelaPalm(c.tabela);
        EXPECT_EQ(l.arquivo(), QString::fromLatin1(c.arquivo));
        EXPECT_EQ(l.tipo, QByteArray(c.tipo)) << c.arquivo;
        EXPECT_EQ(l.campos.size(), c.campos) << c.arquivo;
    }
    // A set drops duplicates, so 17 entries mean that no two tables share a type.
    QSet<QByteArray> tipos;
    for (TabelaPalm t : tabelas)
        tipos.insert(layoutTabelaPalm(t).tipo);
    EXPECT_EQ(tipos.size(), 17);
    // An empty table is enough to look at the header. Its creation stamp is a constant instead of
    // the time of writing, without which comparisons with golden files would fail on each run.
    const QByteArray produtosVazia = writePalmDatabase(bancoTabelaPalm(TabelaPalm::Produtos, {}));
    // Type and creator are four bytes each and stand side by side in the header, so one slice of
    // eight covers both.
    EXPECT_EQ(produtosVazia.mid(60, 8), QByteArray("U001RyS1"));
    // 2006-08-11 17:32:28 of the local clock.
    EXPECT_EQ(qFromBigEndian<quint32>(produtosVazia.constData() + 36),
              palmSecondsOf(QDateTime(QDate(2006, 8, 11), QTime(17, 32, 28)), u"c"_s));
}

TEST(TdmMonitorDistrib, ASourceWithoutRowsGivesTheHeaderNoEntryAndTwoZeroBytes)
{
    Escritor f;
    f.dm.GravaClasses(fonte({u"COD_CLASSES"_s, u"DESCRICAO"_s}, {}));
    const QByteArray bytes = f.bytes(TabelaPalm::Classes);
    tarvo::testing::expectBytesMatchGolden(bytes, QStringLiteral(TARVO_TEST_DATA "/CLASSES.PDB"));
    // 78 bytes of header and two of padding; with no rows there is no record entry between them.
    ASSERT_EQ(bytes.size(), 78 + 2);
    // The name is stored without the extension and ended by a zero byte, which the explicit length
    // 8 includes in the comparison.
    EXPECT_EQ(bytes.left(8), QByteArray("CLASSES\0", 8));
    // The record count is the last header field, a big-endian 16-bit number at offset 76.
    EXPECT_EQ(qFromBigEndian<quint16>(bytes.constData() + 76), 0);
    EXPECT_EQ(bytes.right(2), QByteArray(2, '\0'));
    // A misspelt source column stops the table instead of writing it empty.
    EXPECT_THROW(f.dm.GravaClasses(fonte({u"CODIGO"_s, u"DESCRICAO"_s}, {})), Error);
    // So does a text the handheld cannot show, naming the row; the file is left as it was.
    try {
        // The first row is valid and the second is not, so this also shows that a failure part way
        // through does not leave a file with only the first row.
        f.dm.GravaClasses(
            fonte({u"COD_CLASSES"_s, u"DESCRICAO"_s}, {{1, u"OK"_s}, {7, u"SETA \u2192"_s}}));
        ADD_FAILURE() << "written";
    } catch (const Error &e) {
        // The row is identified by its key value 7, not by its position. The message says
        // COD_CLASSE although the source column is COD_CLASSES.
        EXPECT_TRUE(e.message().startsWith(u"CLASSES.PDB, registro de COD_CLASSE 7: Campo "
                                           "DESCRICAO: o caractere"_s))
            << e.message().toStdString();
    }
    EXPECT_EQ(f.bytes(TabelaPalm::Classes), bytes);
}

TEST(TdmMonitorDistrib, ProductsSkipRepeatsOfTheLastProductAndStockNotAboveZeroWhenAsked)
{
    Escritor f;
    // 10 three times (one row per list), 11 without stock, 12 negative, 10 again later.
    const db::RowSet rows = produtos({{10, 5}, {10, 5}, {10, 5}, {11, 0}, {12, -2}, {10, 5}});
    f.dm.GravaProdutos(rows, u"S"_s, u"S"_s);
    tarvo::testing::expectBytesMatchGolden(f.bytes(TabelaPalm::Produtos),
                                           QStringLiteral(TARVO_TEST_DATA "/PRODUTOS.PDB"));
    // Reads the file again at each call, so it always reflects the latest GravaProdutos.
    const auto codigos = [&] {
        QList<int> out;
        for (const QVariantList &r : f.registros(TabelaPalm::Produtos))
            out << r.at(0).toInt();
        return out;
    };
    // Only neighbouring repeats are dropped: the three rows of 10 give one record, and the 10
    // after 12 is written again because the last product written was then 12.
    EXPECT_EQ(codigos(), (QList<int>{10, 11, 12, 10}));
    const QVariantList primeiro = f.registros(TabelaPalm::Produtos).first();
    EXPECT_EQ(primeiro.at(1).toString(), u"PRODUTO 1"_s); // the first row of the repeats
    EXPECT_DOUBLE_EQ(primeiro.at(22).toDouble(), 4.75);

    // The last 10 follows skipped rows only: the last one written is still 10.
    f.dm.GravaProdutos(rows, u" N "_s, u"N"_s);
    // Products 11 and 12, with stock 0 and -2, are left out here, which also shows that the flag
    // is read without its surrounding blanks.
    EXPECT_EQ(codigos(), (QList<int>{10}));
    for (const QVariantList &r : f.registros(TabelaPalm::Produtos))
        EXPECT_DOUBLE_EQ(r.at(22).toDouble(), 0.0); // VR_COMPRA without HABVLRCOMPRA
}

TEST(TdmMonitorDistrib, ACustomerListedTwiceKeepsTheLastValueThatWasNotNull)
{
    Escritor f;
    const QStringList colunas{u"COD_CLI"_s, u"QTD_ATU_TIT_VENC"_s, u"QTD_ATU_TIT_ABE"_s,
                              u"VLR_ATU_LIM_CRED"_s, u"CTRL_CRED"_s};
    // Customer 20 comes twice with another customer between, so the rows have to be merged by code
    // and not by adjacency.
    f.dm.GravaCreditoClientes(fonte(colunas, {{20, 1, QVariant(), 500.0, u"S"_s},
                                              {21, QVariant(), QVariant(), QVariant(), QVariant()},
                                              {20, QVariant(), 3, QVariant(), QVariant()}}));
    const QList<QVariantList> regs = f.registros(TabelaPalm::CredCli);
    ASSERT_EQ(regs.size(), 2);
    // From the first row come 1 and 500, from the last the 3, because a null does not replace a
    // value already there. The record keeps the place where the customer first appeared. The last
    // field does not follow this: 20 brought S and then null, and N is expected.
    EXPECT_EQ(regs.at(0), (QVariantList{20, 1, 3, 500.0, u"N"_s}));
    // A customer with nothing but nulls still gets a record, with zeros and N in place of the
    // missing values.
    EXPECT_EQ(regs.at(1), (QVariantList{21, 0, 0, 0.0, u"N"_s}));
}

TEST(TdmMonitorDistrib, TextsAreCutToTheirFieldAndDatesCountSecondsSince1904)
{
    Escritor f;
    const QStringList colunas{u"COD_CLI"_s,   u"RAZAO_SOCIAL"_s,  u"NOME_FANTASIA"_s,
                              u"CNPJ"_s,      u"IE"_s,            u"COMPLEMENTO"_s,
                              u"CEP"_s,       u"UF"_s,            u"ENDERECO"_s,
                              u"NUMERO"_s,    u"BAIRRO"_s,        u"CIDADE"_s,
                              u"TELEFONES"_s, u"CONTATO"_s,       u"ATIVIDADE"_s,
                              u"VENDEDOR"_s,  u"CPG"_s,           u"ITINERARIO_ENTREGA"_s,
                              u"VISITA"_s,    u"COD_SETOR"_s,     u"SEQ_ENTREGA"_s,
                              u"VLR_LIM_CRED"_s, u"DAT_LIM_CRED"_s, u"QTD_TIT_ABE"_s,
                              u"QTD_TIT_VEN"_s, u"ATIVO"_s,       u"COD_LSTPRC"_s,
                              u"COD_CPG"_s,   u"ALT_VEND"_s,      u"EPP_ME"_s};
    // Starts with a null in each column, so the test sets only the values it is about. The row is
    // as long as colunas, and the indexes below are positions in that list.
    QVariantList linha(colunas.size());
    linha[0] = 20;
    // 150 letters are more than the field takes; the record must keep the first 100 without
    // refusing the row.
    linha[1] = QString(150, u'R');
    // One day and ten seconds after the start of 1904, which makes 86400 + 10 = 86410 in the file.
    linha[22] = u"1904-01-02T00:00:10"_s; // as SQLite gives a date
    QVariantList semData = linha;
    semData[0] = 21;
    semData[22] = QVariant();
    f.dm.GravaClientes(fonte(colunas, {linha, semData}));
    const PalmDatabase banco = f.le(TabelaPalm::Clientes);
    const QList<QVariantList> regs = f.registros(TabelaPalm::Clientes);
    EXPECT_EQ(regs.at(0).at(1).toString(), QString(100, u'R'));
    // CODIGO, the cut name and 9 empty texts, then the seller's texts up to the date.
    const QByteArray &r = banco.records.at(0);
    // The sum is 135 bytes, of which the name takes 101, one more than its 100 letters. It holds
    // only while the other texts before the date are empty: a value given to one of them in linha
    // would move the date.
    const qsizetype data = 4 + 101 + 18 + 4 + 8;
    EXPECT_EQ(qFromBigEndian<quint32>(r.constData() + data), 86410u);
    // A missing date is stored as zero seconds, not as an error or a value carried over from the
    // row before.
    EXPECT_EQ(qFromBigEndian<quint32>(banco.records.at(1).constData() + data), 0u);

    // These are 22 columns for a file of 23 fields, so source and file positions do not agree to
    // the end.
    const QStringList pedido{u"COD_EMP"_s,         u"COD_FILIAL"_s,        u"COD_PED"_s,
                             u"COD_CLI"_s,         u"NUM_NF"_s,            u"DATA_VENDA"_s,
                             u"DATA_ENTREGA"_s,    u"OBS"_s,               u"COND_PAGTO"_s,
                             u"ATEND_INTERNO"_s,   u"STATUS"_s,            u"MOTIVO_CANCEL"_s,
                             u"USU_DESBLOQUEIO"_s, u"DATA_DESBLOQUEIO"_s,  u"MOTIVO_DESBLOQUEIO"_s,
                             u"VLR_TOTBRUTO"_s,    u"VLR_TOTDESC"_s,       u"VLR_TOTLIQ"_s,
                             u"VLR_TOTVERBA"_s,    u"DT_CADASTRO_PDA"_s,   u"DT_SINCRONIZACAO_PDA"_s,
                             u"APELIDO_TIPOMOVTO"_s};
    QVariantList p(pedido.size());
    // Only the columns under test are filled, besides the company and order number. No item is
    // stored for this order, and the items file must come out empty.
    p[0] = 1;
    p[2] = 101;
    p[19] = QDateTime(QDate(2026, 5, 4), QTime(8, 5, 9));
    p[21] = QString(50, u'A');
    f.dm.AbreHistoricoPedidos();
    f.dm.GravaPedidos(fonte(pedido, {p}));
    f.dm.FechaHistoricoPedidos();
    const QVariantList ped = f.registros(TabelaPalm::PedVenda).at(0);
    // Of the date and time given in DT_CADASTRO_PDA, this field keeps just the time, as text with
    // two digits for each part.
    EXPECT_EQ(ped.at(19).toString(), u"08:05:09"_s);
    EXPECT_EQ(ped.at(21).toString(), QString());
    // The last source column has index 21 but lands in field 22, after a field 21 that stays
    // empty. Its 50 letters are cut to 40.
    EXPECT_EQ(ped.at(22).toString(), QString(40, u'A'));
    EXPECT_TRUE(f.registros(TabelaPalm::PedVendaItem).isEmpty()); // the order has no items
}

TEST(TdmMonitorDistrib, PromotionMinimaInThousandthsAndTheScheduleCount)
{
    Escritor f;
    const QStringList colunas{u"COD_LSTPRC"_s, u"COD_PROD"_s, u"SEQ"_s,       u"QTD_MIN"_s,
                              u"QTD_MAX"_s,    u"VLR_VENDA"_s, u"VLR_VENDA_MIN"_s};
    const db::RowSet rows = fonte(colunas, {{u"A"_s, 10, 1, 2500, 9999, 8.0, 7.5}});
    f.dm.GravaPrecoPorQuantidade(rows, u"S"_s);
    QVariantList r = f.registros(TabelaPalm::LstPrcItemQtd).at(0);
    // With S the minimum of 2500 is taken as thousandths and becomes 2.5.
    EXPECT_DOUBLE_EQ(r.at(3).toDouble(), 2.5);
    // The same minimum is also written as text, with three decimals and a decimal comma.
    EXPECT_EQ(r.at(6).toString(), u"2,500"_s);
    f.dm.GravaPrecoPorQuantidade(rows, u"N"_s);
    r = f.registros(TabelaPalm::LstPrcItemQtd).at(0);
    // With N the minimum is not divided, so 2500 is written in full, with a point for the
    // thousands and a comma before the decimals.
    EXPECT_EQ(r.at(6).toString(), u"2.500,000"_s);

    f.dm.GravaSincAuto(fonte({u"HORA_AUTO"_s, u"DIA_ULTSINC"_s},
                             {{u"08:00"_s, u"2026-05-04"_s}, {u"12:00"_s, u"2026-05-04"_s}}));
    const QList<QVariantList> sinc = f.registros(TabelaPalm::SincAuto);
    // The second value is a number and not the date from the source: with two rows, the second
    // record carries 2.
    EXPECT_EQ(sinc.at(1), (QVariantList{u"12:00"_s, 2}));
}

TEST(TdmMonitorDistrib, TheBudgetStatementCarriesItsRunningBalanceUnlessTheRunSkipsIt)
{
    Escritor f;
    const QStringList colunas{u"DATA"_s, u"VLR_ENTRADA"_s, u"VLR_SAIDA"_s, u"VLR_SALDO"_s};
    // Outgoing amounts are already negative, so the balance adds both columns. Only the first row
    // has a VLR_SALDO, the amount the balance starts from. The second row has no date, which must
    // not stop it from being written or counted.
    const db::RowSet extrato =
        fonte(colunas, {{QDateTime(QDate(1904, 1, 2), QTime(0, 0, 10)), 100.0, 0.0, 10.0},
                        {QVariant(), 0.0, -30.0, 0.0},
                        {QDateTime(QDate(2026, 5, 4), QTime(0, 0)), 5.5, -0.25, 0.0}});
    sales::VerbaComercialVendedor verba;
    f.dm.GravaVerbaComercial(extrato, verba, 0, u"S"_s);
    const QList<QVariantList> regs = f.registros(TabelaPalm::VerbaComercial);
    ASSERT_EQ(regs.size(), 3);
    EXPECT_EQ(palmSecondsOf(regs.at(0).at(0).toDateTime(), u"DATA"_s), 86410u);
    EXPECT_FALSE(regs.at(1).at(0).toDateTime().isValid());
    EXPECT_DOUBLE_EQ(regs.at(0).at(3).toDouble(), 10.0);
    // The balance goes from record to record: 10 + 100 = 110, then 110 - 30 = 80, then 80 + 5.5 -
    // 0.25 = 85.25. Field 3 keeps the source's own balance, field 4 the running one.
    EXPECT_DOUBLE_EQ(regs.at(0).at(4).toDouble(), 110.0);
    EXPECT_DOUBLE_EQ(regs.at(1).at(4).toDouble(), 80.0);
    EXPECT_DOUBLE_EQ(regs.at(2).at(4).toDouble(), 85.25);

    // The second run gets an object of its own, so no balance from the first one can influence it.
    sales::VerbaComercialVendedor outra;
    f.dm.GravaVerbaComercial(extrato, outra, 1, u"S"_s);
    // The first run left three records in this file, so finding none shows that a skipped
    // statement does not leave the old one in place.
    EXPECT_TRUE(f.registros(TabelaPalm::VerbaComercial).isEmpty());
}

TEST(TdmMonitorDistrib, TheConfigurationIsWrittenOwnerOnlyWithThePasswordsInTheClear)
{
    Escritor f;
    f.pda(1, u"P1"_s, 3);
    // The password is stored sealed, as the program expects to find it, and the branch 4 is
    // checked further down as field 25.
    f.db().exec(u"UPDATE PDAS_PDA SET USUARIO_PDA = 'JOAO', SENHA_PDA = ?, FIL_PRONTA_ENTREGA = 4"
                " WHERE COD_EMP = 1"_s,
                {db::sealCredential(f.db(), u"S3GREDO"_s)});
    // The server and user are enciphered with the configuration key, while the password is sealed
    // with the installation's credentials. GravaConfig has to undo both kinds.
    f.db().exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, FTP_SINCRON, USUARIO, SENHA) VALUES (1, ?, ?, ?)"_s,
                {CriptografaTexto(u"ftp.exemplo"_s, u"E"_s, ChaveConfiguracaoPda()),
                 CriptografaTexto(u"afv"_s, u"E"_s, ChaveConfiguracaoPda()),
                 db::sealCredential(f.db(), u"ftp-senha"_s)});
    const db::RowSet config = SP_ERP_CONS_CONFIG_GERAR_PDB(f.db(), 1, u"P1"_s);
    ASSERT_EQ(config.size(), 1);
    // The query passes the password on as stored, so it is opened only when the file is written.
    EXPECT_NE(config.value(0, u"SENHA_PDA"_s).toString(), u"S3GREDO"_s); // sealed in the set
    f.dm.GravaConfig(config);
    const QList<QVariantList> regs = f.registros(TabelaPalm::Config);
    ASSERT_EQ(regs.size(), 1);
    const QVariantList &r = regs.first();
    // All five come out readable, which is why the file's permissions and folder are checked next.
    EXPECT_EQ(r.mid(0, 5), (QVariantList{u"JOAO"_s, u"S3GREDO"_s, u"ftp.exemplo"_s, u"afv"_s,
                                         u"ftp-senha"_s}));
    EXPECT_EQ(r.at(13).toInt(), 1); // TIPO_USUARIO
    EXPECT_EQ(r.at(25).toInt(), 4);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(f.dm.CaminhoTabela(u"CONFIG.PDB"_s)).constData(), &info),
              0);
    // The mask removes the file type bits from the mode. What remains must be read and write for
    // the owner and nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Outside the home folder the file is not written.
    TdmMonitorDistrib fora(f.db());
    // Assumes that the temporary folder is not inside the home folder; if it were, the refusal
    // would not happen.
    fora.DefinePasta(QDir::tempPath());
    try {
        fora.GravaConfig(config);
        ADD_FAILURE() << "written outside the home folder";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(u"guarda senhas"_s)) << e.message().toStdString();
    }
    // The refusal must come before the file is created. A CONFIG.PDB already lying in the
    // temporary folder would also fail this check.
    EXPECT_FALSE(QFile::exists(QDir(QDir::tempPath()).filePath(u"CONFIG.PDB"_s)));
}

TEST(TdmMonitorDistrib, TheOrderHistoryAddsEachOrdersItemsAndWritesBothFilesAtTheEnd)
{
    Escritor f;
    // The gross total expected later is made of these two: 90 for the order plus 10 of discount
    // gives 100.
    f.db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, VR_PEDIDO, VR_DESC)"
                " VALUES (1, 101, 1, 20, 90, 10)"_s);
    f.db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI) VALUES (1, 102, 1, 20)"_s);
    // The same order number in another company. Its item has product 99, so items looked up by
    // order number alone would show in the count.
    f.db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI) VALUES (2, 101, 1, 20)"_s);
    for (int item : {1, 2})
        f.db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT)"
                    " VALUES (1, 101, ?, '10', 3, 30)"_s,
                    {item});
    f.db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD) VALUES (2, 101, 1, '99')"_s);
    f.dm.AbreHistoricoPedidos();
    // The row set holds only orders; GravaPedidos looks up the items of each one itself. Order 102
    // has none and still has to be written.
    f.dm.GravaPedidos(SP_ERP_CONSPDA_PEDIDO_GERAR_PDB(f.db(), 1, 20, {101, 102}));
    EXPECT_EQ(f.dm.ItensHistorico(), 2);
    // Between opening and closing the records are only collected, so the file must not exist yet.
    EXPECT_FALSE(QFile::exists(f.dm.CaminhoTabela(u"PED_VENDA.PDB"_s)));
    f.dm.FechaHistoricoPedidos();
    const QList<QVariantList> pedidos = f.registros(TabelaPalm::PedVenda);
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_DOUBLE_EQ(pedidos.at(0).at(15).toDouble(), 100.0);
    const QList<QVariantList> itens = f.registros(TabelaPalm::PedVendaItem);
    ASSERT_EQ(itens.size(), 2);
    // The product code is text in PV_PED_ITEM but must arrive as the number 10.
    EXPECT_EQ(itens.at(1).mid(0, 4), (QVariantList{1, 1, 101, 10}));
}

// Each field read from the register that owns its column, through the file's own source.
TEST(TdmMonitorDistrib, FieldsTakenFromTheirRegistersReachTheirRecords)
{
    // Each case fills a fresh database and writes one table in grava, then names the single value
    // to compare: record and field, both counted from zero. The column named in campo is only a
    // label for failures.
    const struct {
        const char *campo;
        std::function<void(Escritor &)> grava;
        TabelaPalm tabela;
        qsizetype registro;
        qsizetype indice;
        QVariant esperado;
    } casos[] = {
        {"PRODUTOS.APL_TXT_FIS_TODOS_CLI",
         [](Escritor &f) {
             f.db().exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO,"
                         " APL_TXT_FIS_TODOS_CLI) VALUES (1, 61, 'SO REVENDA', 'N')"_s);
             f.produto(1, 10, u"ARROZ"_s, 5);
             f.produto(1, 11, u"FEIJAO"_s, 5);
             // Only product 10 is tied to the fiscal text. It has the lower code and is expected
             // as record 0, with the N of that text.
             f.db().exec(u"UPDATE CE_PRODUTOS SET COD_FISCAL = 61 WHERE COD_PROD = 10"_s);
             f.dm.GravaProdutos(
                 ConsultaProdutos(f.db(), {.empresa = 1, .vendedor = 3, .tipo = u"P"_s}),
                 u"S"_s, u"N"_s);
         },
         TabelaPalm::Produtos, 0, 18, u"N"_s},
        {"PRODUTOS.APL_TXT_FIS_TODOS_CLI sem texto fiscal",
         [](Escritor &f) {
             // Without a fiscal text the product must still be listed, with an empty flag, so the
             // lookup may not drop products that have none.
             f.produto(1, 11, u"FEIJAO"_s, 5);
             f.dm.GravaProdutos(
                 ConsultaProdutos(f.db(), {.empresa = 1, .vendedor = 3, .tipo = u"P"_s}),
                 u"S"_s, u"N"_s);
         },
         TabelaPalm::Produtos, 0, 18, u""_s},
        {"CONDPAGTO.COD_LSTPRC",
         [](Escritor &f) {
             // Company 2 uses the same payment code with another price list, so a lookup without
             // the company could give OUTRA instead of L7.
             f.db().exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, COD_LSTPRC)"
                         " VALUES (1, 30, '30 DIAS', 'L7'), (2, 30, '30 DIAS', 'OUTRA')"_s);
             f.dm.GravaCondPagto(SP_ERP_CONSPDA_CONDPAGTO(f.db(), 1));
         },
         TabelaPalm::CondPagto, 0, 2, u"L7"_s},
        {"CONFIG.HABTRCDEV",
         [](Escritor &f) {
             f.pda(1, u"P1"_s, 3);
             // The table is emptied first so that the row inserted next is the only one the query
             // can read.
             f.db().exec(u"DELETE FROM VD_PARAMETRO"_s);
             f.db().exec(u"INSERT INTO VD_PARAMETRO (HABTRCDEV) VALUES ('S')"_s);
             f.dm.GravaConfig(SP_ERP_CONS_CONFIG_GERAR_PDB(f.db(), 1, u"P1"_s));
         },
         TabelaPalm::Config, 0, 23, u"S"_s},
        // The sales parameters' minimum, not the handheld's own blocking value.
        {"CONFIG.VR_MIN_BLOQUEIO",
         [](Escritor &f) {
             f.pda(1, u"P1"_s, 3);
             // The handheld gets 99 and the parameters 150.5, so the expected value shows which of
             // the two was used.
             f.db().exec(u"UPDATE PDAS_PDA SET VR_MIN_BLOQUEIO = 99"_s);
             f.db().exec(u"DELETE FROM VD_PARAMETRO"_s);
             f.db().exec(u"INSERT INTO VD_PARAMETRO (VLR_MIN_FAT_PED) VALUES (150.5)"_s);
             f.dm.GravaConfig(SP_ERP_CONS_CONFIG_GERAR_PDB(f.db(), 1, u"P1"_s));
         },
         TabelaPalm::Config, 0, 31, 150.5},
        {"PED_VENDA.ATEND_INTERNO",
         [](Escritor &f) {
             // FLAG is the column that feeds this field. OBS_INTERNA is filled as well, so taking
             // the value from there would give its text instead of S.
             f.db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, FLAG,"
                         " OBS_INTERNA, VLR_TOTVERBA) VALUES (1, 101, 1, 20, 'S', 'LIGAR ANTES',"
                         " 12.5)"_s);
             f.dm.AbreHistoricoPedidos();
             f.dm.GravaPedidos(SP_ERP_CONSPDA_PEDIDO_GERAR_PDB(f.db(), 1, 20, {101}));
             f.dm.FechaHistoricoPedidos();
         },
         TabelaPalm::PedVenda, 0, 9, u"S"_s},
        {"PED_VENDA.VLR_TOTVERBA",
         [](Escritor &f) {
             f.db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI,"
                         " VLR_TOTVERBA) VALUES (1, 101, 1, 20, 12.5)"_s);
             // Even a single order needs the opening and closing calls, since the files are
             // written by the latter.
             f.dm.AbreHistoricoPedidos();
             f.dm.GravaPedidos(SP_ERP_CONSPDA_PEDIDO_GERAR_PDB(f.db(), 1, 20, {101}));
             f.dm.FechaHistoricoPedidos();
         },
         TabelaPalm::PedVenda, 0, 18, 12.5},
        {"VERBA_COMERCIAL.DATA",
         [](Escritor &f) {
             // Two movements fall on 4 May and one on 6 May. Record 1 must carry 6 May, so the
             // movement with SEQ 3, although of the earlier day, may not come between them.
             f.db().exec(u"INSERT INTO VD_VBEXTRATO (COD_EMP, SEQ, COD_VEND, COD_EVTO, TIPO, DATA,"
                         " STATUS, ORIGEM, VLR_MOVTO) VALUES (1, 1, 3, 1, 'E', ?, '0', '0', 100),"
                         " (1, 2, 3, 1, 'S', ?, '0', '0', -30), (1, 3, 3, 1, 'E', ?, '0', '0', 5)"_s,
                         {QDate(2026, 5, 4), QDate(2026, 5, 6), QDate(2026, 5, 4)});
             // The object that ran the query is also the one handed to the writer, unlike the
             // hand-made statement above, which came with an unused one.
             sales::VerbaComercialVendedor verba;
             f.dm.GravaVerbaComercial(verba.ConsultaSaldoVerbaVendedor(f.db(), 1, 3), verba, 0,
                                      u"S"_s);
         },
         TabelaPalm::VerbaComercial, 1, 0, QDateTime(QDate(2026, 5, 6), QTime(0, 0))},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.campo);
        // Made anew on each pass, so rows inserted for one case cannot reach the next.
        Escritor f;
        c.grava(f);
        const QList<QVariantList> regs = f.registros(c.tabela);
        // Guards the index below. Being fatal, it ends the whole test, and the cases after the
        // failing one do not run.
        ASSERT_GT(regs.size(), c.registro);
        EXPECT_EQ(regs.at(c.registro).at(c.indice), c.esperado);
    }
}

TEST(TdmMonitorDistrib, TheProgramMakesTheModuleOnItsConnection)
{
    DistribuicaoDb f;
    // Declared after f, so it is destroyed first, while the connection used by the module still
    // exists.
    QObject programa;
    EXPECT_EQ(dmMonitorDistrib(programa), nullptr);
    TdmMonitorDistrib &dm = CriaDmMonitorDistrib(f.db(), programa);
    // The module is found again through the program object it was created for, which gave nullptr
    // before.
    EXPECT_EQ(dmMonitorDistrib(programa), &dm);
    EXPECT_EQ(&dm.Connection(), &f.db());
    // No folder yet: nothing is written.
    EXPECT_THROW(dm.GravaClasses(db::RowSet{{u"COD_CLASSES"_s, u"DESCRICAO"_s}, {}}), Error);
}

} // namespace
} // namespace tarvo::salesforce::testing
