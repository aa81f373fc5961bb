#include "receivables/serasa_reciprocidade.h"

#include "framework/core/errors.h"
#include "framework/db/statement_recorder.h"
#include "framework/records/record_reader.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/two_workstations.h"
#include "receivables/tdm_crp.h"
#include "receivables/tests/planos_com_estatisticas.h"
#include "receivables/tests/serasa_fixture.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::receivables::testing::SerasaFixture;

namespace {

QByteArray leArquivo(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList chaves(const QList<TituloSerasa> &titulos)
{
    QStringList out;
    for (const TituloSerasa &t : titulos)
        out << u"%1/%2 %3"_s.arg(t.titulo).arg(t.parcela).arg(t.flagRemessa);
    return out;
}

TituloSerasa titulo(int numero, int parcela, const QString &tipo = u"NF"_s,
                    const QString &serie = u"1"_s)
{
    TituloSerasa t;
    t.codEmp = 1;
    t.codDiv = 1;
    t.titulo = numero;
    t.parcela = parcela;
    t.tipo = tipo;
    t.serie = serie;
    t.flagRemessa = u"N"_s;
    return t;
}

} // namespace

TEST(SerasaReciprocidade, SelectsOpenTitlesByIssueAndPaidOnesByPayment)
{
    SerasaFixture f;
    const QList<TituloSerasa> semana = f.semana();
    EXPECT_EQ(chaves(semana),
              (QStringList{u"4711/1 N"_s, u"4711/2 N"_s, u"4711/3 N"_s, u"4712/1 N"_s,
                           u"4713/1 N"_s, u"4714/1 N"_s, u"4715/1 N"_s}));
    ASSERT_EQ(semana.size(), 7);
    EXPECT_EQ(semana[0].nomeCliente, u"ALFA"_s);
    EXPECT_EQ(semana[0].cnpjCliente, u"12345678000190"_s);
    EXPECT_EQ(semana[0].dtCadCli, QDate(2020, 3, 15));
    EXPECT_EQ(semana[2].vrTitulo, 150.11);
    EXPECT_EQ(semana[3].dtPagto, QDate(2026, 12, 3));
    EXPECT_FALSE(semana[0].dtPagto.isValid());
    const QList<TituloSerasa> razao =
        BuscaTitulosRemessaNormal(f.db, 1, 1, QDate(2026, 12, 1), QDate(2026, 12, 7), u"R"_s);
    EXPECT_EQ(razao[0].nomeCliente, u"ALFA LTDA"_s);
    EXPECT_TRUE(
        BuscaTitulosRemessaNormal(f.db, 1, 2, QDate(2026, 12, 1), QDate(2026, 12, 7), u"F"_s)
            .isEmpty());
}

// The data module's search components run the same selection.
TEST(SerasaReciprocidade, TheSearchRoutinesReadTheBranchsTitles)
{
    SerasaFixture f;
    const db::RowSet rows =
        PRC_ERP_BUSCA_TITULOS_CR_REMNORMAL(f.db, 1, 1, QDate(2026, 12, 1), QDate(2026, 12, 7));
    EXPECT_EQ(rows.size(), 7);
    EXPECT_EQ(rows.value(0, u"FLAG_REMESSA"_s).toString(), u"N"_s);
    EXPECT_EQ(rows.value(0, u"DT_CAD_CLI"_s).toString(), u"15/03/2020"_s);
    const QList<TituloSerasa> dp =
        BuscaTitulosConciliacao(f.db, 1, 1, 4713, u"2"_s, u"DP"_s, 1, u"R"_s);
    ASSERT_EQ(dp.size(), 1);
    EXPECT_EQ(dp[0].nomeCliente, u"GAMA LTDA"_s);
    EXPECT_TRUE(BuscaTitulosConciliacao(f.db, 1, 1, 4713, u"2"_s, u"NF"_s, 1, u"R"_s).isEmpty());
    EXPECT_TRUE(BuscaTitulosConciliacao(f.db, 1, 2, 4713, u"2"_s, u"DP"_s, 1, u"R"_s).isEmpty());
}

TEST(SerasaReciprocidade, TitleNumberAndKeyFields)
{
    const QList<TituloSerasa> tres{titulo(4711, 1), titulo(4711, 2), titulo(4711, 3),
                                   titulo(4712, 1)};
    struct Caso {
        qsizetype linha;
        QString numero;
    } casos[] = {
        {0, u"000004711A"_s}, {1, u"000004711B"_s}, {2, u"000004711C"_s}, {3, u"0000004712"_s}};
    for (const Caso &c : casos)
        EXPECT_EQ(NumeroTituloSerasa(tres, c.linha), c.numero) << c.linha;
    // One instalment of the title alone in the selection: the plain number.
    EXPECT_EQ(NumeroTituloSerasa({titulo(4711, 2)}, 0), u"0000004711"_s);
    // A deleted instalment beside a normal one of the same title: each alone under its flag.
    QList<TituloSerasa> mistos{titulo(4711, 1), titulo(4711, 2)};
    mistos[1].flagRemessa = u"E"_s;
    EXPECT_EQ(NumeroTituloSerasa(mistos, 1), u"0000004711"_s);
    EXPECT_EQ(ChaveTituloSerasa(titulo(4711, 2, u"NF"_s, u"1"_s)),
              QString(18, u'0') + u"471100200NF001"_s);
    EXPECT_EQ(ChaveTituloSerasa(titulo(4711, 2, u"NF  "_s, u" 1 "_s)),
              QString(18, u'0') + u"471100200NF001"_s);
    EXPECT_EQ(NomeArquivoSerasa(u"/rem"_s, false, QDateTime(QDate(2026, 12, 8), QTime(9, 5, 3))),
              u"/rem/RemessaNormal_08_12_26_09_05_03.txt"_s);
    EXPECT_EQ(NomeArquivoSerasa(u"/rem/"_s, true, QDateTime(QDate(2026, 1, 2), QTime(23, 0, 0))),
              u"/rem/Conciliacao_02_01_26_23_00_00.txt"_s);
}

TEST(SerasaReciprocidade, ANumberOrValueThatDoesNotFitItsFieldIsRefusedNotCut)
{
    struct Caso {
        QList<TituloSerasa> titulos;
        double valor;
        const char *numero; // the written NUMERO, or empty for a refusal
        const char *erro;
    };
    const Caso casos[] = {
        {{titulo(999999999, 1), titulo(999999999, 2)}, 99999999999.99, "999999999A", ""},
        {{titulo(1999999999, 1), titulo(1999999999, 2)}, 10, "",
         "O número 1999999999A do título não cabe no campo NUMERO (10 posições)."},
        {{titulo(4711, 1)}, 100000000000.0, "",
         "O valor de 10000000000000 centavos do título 4711 não cabe no campo VALOR (13 dígitos)."},
    };
    for (const Caso &c : casos) {
        QList<TituloSerasa> titulos = c.titulos;
        for (TituloSerasa &t : titulos) {
            t.cnpjCliente = u"12345678000190"_s;
            t.vrTitulo = c.valor;
        }
        GeracaoSerasa g;
        g.agora = QDateTime(QDate(2026, 12, 8), QTime(9, 0));
        try {
            const QList<QByteArray> linhas =
                MontaRegistrosSerasa(g, u"11222333000181"_s, u"D"_s, {}, titulos).registros;
            EXPECT_STREQ(c.erro, "");
            ASSERT_EQ(linhas.size(), titulos.size() + 2);
            EXPECT_EQ(linhas[1].mid(18, 10), QByteArray(c.numero));
            EXPECT_EQ(linhas[1].mid(36, 13), QByteArray("9999999999999"));
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.erro));
        }
    }
}

TEST(SerasaReciprocidade, WritesTheWeekAndRecordsWhatItSent)
{
    SerasaFixture f;
    const ResultadoSerasa r = GeraArquivoSerasa(f.db, f.geracao(), f.semana());
    EXPECT_FALSE(r.semDiretorio);
    EXPECT_EQ(r.arquivo, f.pasta.path() + u"/remessa/RemessaNormal_08_12_26_09_05_30.txt"_s);
    EXPECT_EQ(r.idRem, 1);
    // ALFA (since 2020) "1", BETA (since this year) "2", GAMA (inactive) "3"; the person and the
    // branch itself get no relationship record.
    EXPECT_EQ(r.clientes, 3);
    EXPECT_EQ(r.titulos, 6);
    const QByteArray bytes = leArquivo(r.arquivo);
    tarvo::testing::expectBytesMatchGolden(bytes,
                                           QStringLiteral(TARVO_TEST_DATA "/serasa_remessa.txt"));
    const QList<QByteArray> linhas = records::splitRecordLines(bytes);
    ASSERT_EQ(linhas.size(), 11);
    for (const QByteArray &l : linhas)
        EXPECT_EQ(l.size(), 129) << l.constData();
    EXPECT_EQ(bytes.count("\r\n"), 11);
    // The unpaid title leaves its payment date blank; the CPF customer's line is whole.
    EXPECT_EQ(linhas[4].mid(57, 8), QByteArray(8, ' '));
    EXPECT_EQ(linhas[9].mid(2, 14), QByteArray("12345678909   "));
    // The branch's own customer is recorded like the others, but neither written nor counted.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_SERASA_TITULOS_REMESSA WHERE ID_REM = 1 AND"
                      " TIPO_REM = 'N' AND USUARIO_CAD = 'ANA'"_s),
              7);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_SERASA_TITULOS_REMESSA WHERE TITULO = 4715"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_SERASA_TITULOS_REMESSA WHERE TITULO = 4712 AND"
                      " DT_PAGTO IS NOT NULL"_s),
              1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_SERASA_CLIENTES_ENVIO"_s), 4);
    EXPECT_EQ(
        f.db.scalar(u"SELECT RAZAO_SOCIAL FROM CR_SERASA_CLIENTES_ENVIO WHERE COD_CLI = 101"_s)
            .toString(),
        u"BETA LTDA"_s);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(f.pasta.path() + u"/remessa"_s).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// The week's customers are read, checked against those sent and recorded together, not once
// per customer, on the first file and on the second, which sends none again.
TEST(SerasaReciprocidade, TheCustomersAreReadAndRecordedTogether)
{
    SerasaFixture f;
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        GeracaoSerasa g = f.geracao();
        g.agora = g.agora.addSecs(60 * vez);
        db::StatementRecorder recorder;
        f.db.setStatementRecorder(&recorder);
        const ResultadoSerasa r = GeraArquivoSerasa(f.db, g, f.semana());
        f.db.setStatementRecorder(nullptr);
        EXPECT_EQ(r.clientes, vez == 0 ? 3 : 0);
        for (const db::RecordedStatement &st :
             tarvo::testing::StatementsRunPerRow(recorder.statements(), 2))
            ADD_FAILURE() << st.runs << "x " << tarvo::testing::OneLine(st.sql).toStdString();
    }
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_SERASA_CLIENTES_ENVIO"_s), 4);
}

TEST(SerasaReciprocidade, ASecondFileSendsNoCustomerAgainAndTakesTheNextNumber)
{
    SerasaFixture f;
    GeraArquivoSerasa(f.db, f.geracao(), f.semana());
    GeracaoSerasa g = f.geracao();
    g.agora = g.agora.addSecs(60);
    const ResultadoSerasa r = GeraArquivoSerasa(f.db, g, f.semana());
    EXPECT_EQ(r.idRem, 2);
    EXPECT_EQ(r.clientes, 0);
    const QList<QByteArray> linhas = records::splitRecordLines(leArquivo(r.arquivo));
    ASSERT_EQ(linhas.size(), 8);
    EXPECT_EQ(linhas[1].mid(16, 2), QByteArray("05"));
    EXPECT_EQ(linhas.last().mid(0, 13), QByteArray("9900000000000"));
    EXPECT_EQ(linhas.last().mid(57, 11), QByteArray("00000000006"));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_SERASA_CLIENTES_ENVIO"_s), 4);
}

TEST(SerasaReciprocidade, ADeletedTitleThatWasSentGoesWithTheDeletionValue)
{
    SerasaFixture f;
    GeraArquivoSerasa(f.db, f.geracao(), f.semana());
    f.db.exec(u"INSERT INTO CR_TITULO_EXC (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, SEQ, COD_CLI,"
              " DATA, DATA_EXC) SELECT COD_EMP, COD_DIV, TITULO, TIPO, SERIE, 1, COD_CLI, DATA,"
              " '2026-12-05 10:00:00' FROM CR_TITULO WHERE TITULO IN (4713, 4716)"_s);
    f.db.exec(u"INSERT INTO CR_PARCELAS_EXC (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, SEQ, PARCELA,"
              " DT_VECTO, VR_PAR) SELECT COD_EMP, COD_DIV, TITULO, TIPO, SERIE, 1, PARCELA,"
              " DT_VECTO, VR_PAR FROM CR_PARCELAS WHERE TITULO IN (4713, 4716)"_s);
    f.db.exec(u"DELETE FROM CR_PARCELAS WHERE TITULO IN (4713, 4716)"_s);
    f.db.exec(u"DELETE FROM CR_TITULO WHERE TITULO IN (4713, 4716)"_s);
    // 4716 was never sent: the bureau has nothing to drop.
    const QList<TituloSerasa> semana = f.semana();
    EXPECT_EQ(chaves(semana),
              (QStringList{u"4711/1 N"_s, u"4711/2 N"_s, u"4711/3 N"_s, u"4712/1 N"_s,
                           u"4713/1 E"_s, u"4714/1 N"_s, u"4715/1 N"_s}));
    GeracaoSerasa g = f.geracao();
    g.agora = g.agora.addSecs(60);
    const QList<QByteArray> linhas =
        records::splitRecordLines(leArquivo(GeraArquivoSerasa(f.db, g, semana).arquivo));
    ASSERT_EQ(linhas.size(), 8);
    EXPECT_EQ(linhas[5].mid(18, 10), QByteArray("0000004713"));
    EXPECT_EQ(linhas[5].mid(36, 13), QByteArray("9999999999999"));
    EXPECT_EQ(linhas[4].mid(36, 13), QByteArray("0000000008000"));
}

TEST(SerasaReciprocidade, ABranchWithoutParametersWritesNothing)
{
    SerasaFixture f;
    GeracaoSerasa g = f.geracao();
    g.filial = 2;
    const ResultadoSerasa r = GeraArquivoSerasa(f.db, g, f.semana());
    EXPECT_TRUE(r.semDiretorio);
    EXPECT_EQ(msgSemDiretorio(), u"Impossível gerar Arquivo! Diretório Padrão não especificado!"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_SERASA_TITULOS_REMESSA"_s), 0);
    f.db.exec(u"INSERT INTO CR_PARAMETROS_SERASA (COD_EMP, COD_DIV, DIR_ARQ_REMESSA) VALUES"
              " (1, 2, '  ')"_s);
    EXPECT_TRUE(GeraArquivoSerasa(f.db, g, f.semana()).semDiretorio);
}

TEST(SerasaReciprocidade, AFileThatCannotBeWrittenLeavesNothingRecorded)
{
    SerasaFixture f;
    // The folder's place is taken by a file: neither the folder nor the file can be made.
    QFile bloqueio(f.pasta.path() + u"/arquivo"_s);
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    f.db.exec(u"UPDATE CR_PARAMETROS_SERASA SET DIR_ARQ_REMESSA = ?"_s,
              {f.pasta.path() + u"/arquivo/remessa/"_s});
    try {
        GeraArquivoSerasa(f.db, f.geracao(), f.semana());
        ADD_FAILURE() << "generated";
    } catch (const ErroGeracaoSerasa &e) {
        EXPECT_TRUE(e.message().startsWith(
            u"ERRO ao gerar Arquivo Remessa dos títulos!\n Msg. Original: Não foi possível criar o"
            " diretório!"_s))
            << e.message().toStdString();
        EXPECT_EQ(e.passo(), PassoSerasa::Arquivo);
    }
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_SERASA_TITULOS_REMESSA"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_SERASA_CLIENTES_ENVIO"_s), 0);
    EXPECT_FALSE(f.db.inTransaction());
}

TEST(SerasaReciprocidade, OnlyAUserWithTheRightGenerates)
{
    SerasaFixture f;
    GeracaoSerasa g = f.geracao();
    g.usuario = 2;
    EXPECT_THROW(GeraArquivoSerasa(f.db, g, f.semana()), Error);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_SERASA_TITULOS_REMESSA"_s), 0);
    EXPECT_TRUE(QDir(f.pasta.path() + u"/remessa"_s).isEmpty());
}

TEST(SerasaReciprocidade, TwoWorkstationsGeneratingAtOnceGetDistinctNumbers)
{
    SerasaFixture f;
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "PostgreSQL only";
    const QList<TituloSerasa> semana = f.semana();
    int ids[2] = {0, 0};
    tarvo::testing::onTwoWorkstations(f.t, u"serasa"_s, [&](int w, db::Database &db) {
        GeracaoSerasa g = f.geracao();
        g.agora = g.agora.addSecs(w);
        ids[w] = GeraArquivoSerasa(db, g, semana).idRem;
    });
    EXPECT_EQ(QSet<int>({ids[0], ids[1]}), QSet<int>({1, 2}));
    EXPECT_EQ(f.count(u"SELECT COUNT(DISTINCT ID_REM) FROM CR_SERASA_TITULOS_REMESSA"_s), 2);
}

// The search and the generation read no big table whole, and no statement runs per title.
TEST(SerasaReciprocidade, NoStatementReadsABigTableWhole)
{
    if (tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "the query plans checked are SQLite's";
    SerasaFixture f;
    GeraArquivoSerasa(f.db, f.geracao(), f.semana());
    db::StatementRecorder recorder;
    f.db.setStatementRecorder(&recorder);
    GeracaoSerasa g = f.geracao();
    g.agora = g.agora.addSecs(60);
    const QList<TituloSerasa> semana = f.semana();
    GeraArquivoSerasa(f.db, g, semana);
    for (const TituloSerasa &t : semana)
        BuscaTitulosConciliacao(f.db, 1, 1, t.titulo, t.serie, t.tipo, t.parcela, u"F"_s);
    f.db.setStatementRecorder(nullptr);
    const QStringList grandes{u"CR_TITULO"_s,
                              u"CR_PARCELAS"_s,
                              u"CR_TITULO_EXC"_s,
                              u"CR_PARCELAS_EXC"_s,
                              u"TCLIENTES"_s,
                              u"CR_SERASA_TITULOS_REMESSA"_s,
                              u"CR_SERASA_CLIENTES_ENVIO"_s};
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansOfBigTables(f.db, recorder.statements(), grandes))
        ADD_FAILURE() << s.table.toStdString() << ": " << s.planLine.toStdString() << "\n"
                      << s.sql.toStdString();
}

// The week's search among the company's thousands of customers of twenty sellers: it gathers
// the customers' statistics first, where they never were, so that its titles' customers are
// read by their key in a database never analysed as once it is analysed.
TEST(SerasaReciprocidade, TheWeeksSearchGathersTheCustomersStatisticsFirst)
{
    SerasaFixture f;
    f.milharesDeClientes();
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    EXPECT_EQ(f.semana().size(), 7);
    f.db.setStatementRecorder(nullptr);
    tarvo::receivables::testing::ReportaPlanosComEstatisticas(f.db, gravador.statements(),
                                                              "week's customers");
}

// The file and the reconciliation search among the company's thousands of customers of twenty
// sellers, never analysed and analysed: the customers the file introduces and the title's
// customer are read by the customer's whole key. Without statistics every index led by the
// company ties with the key and the sellers' one entry a seller is a level shallower: all the
// company's customers read for each title.
TEST(SerasaReciprocidade, EachTitlesCustomerIsReadByItsKeyAmongThousands)
{
    SerasaFixture f;
    f.milharesDeClientes();
    const QList<TituloSerasa> semana = f.semana();
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    EXPECT_EQ(GeraArquivoSerasa(f.db, f.geracao(), semana).clientes, 3);
    EXPECT_EQ(BuscaTitulosConciliacao(f.db, 1, 1, 4713, u"2"_s, u"DP"_s, 1, u"R"_s).size(), 1);
    f.db.setStatementRecorder(nullptr);
    tarvo::testing::ReportScansFreshThenAnalysed(f.db, gravador.statements(), {u"TCLIENTES"_s},
                                                 "bureau's customers");
}

// The week's search reads its titles and their instalments by their keys, never analysed and
// analysed: the period's titles through their issue date and each one's instalments by the
// title's key; the paid instalments through their payment date and each one's title by its key.
// Without statistics the planner carried the company and branch over to the other table and
// read all the branch's instalments (or titles) by them again for each row of the first.
TEST(SerasaReciprocidade, TheWeeksTitlesAndInstalmentsAreReadByTheirKeys)
{
    SerasaFixture f;
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    EXPECT_EQ(f.semana().size(), 7);
    f.db.setStatementRecorder(nullptr);
    const QStringList grandes{u"CR_TITULO"_s, u"CR_PARCELAS"_s};
    tarvo::testing::ReportScans(
        tarvo::testing::ScansPerRowWhenFresh(f.db, gravador.statements(), grandes),
        "week's titles, never analysed");
    f.db.exec(u"ANALYZE"_s);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansOfBigTables(f.db, gravador.statements(), grandes),
        "week's titles, analysed");
}
