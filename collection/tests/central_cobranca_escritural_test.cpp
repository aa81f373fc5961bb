/*
 * Checks how boleto instalments are picked for remittance, marked and unmarked, and how accents
 * are taken out of the remittance file. CentralFixture seeds a few titles that differ in boleto,
 * payment, branch and portfolio, and its helpers reduce a query's rows to short labels that the
 * tests compare in order. MarcaParcelasGeracao moves instalments from the available list to the
 * generation list and DesmarcaParcelasGeracao moves them back, so a change to one list is checked
 * in the other. The two-connection test runs on PostgreSQL alone; the accent tests work on
 * Windows-1252 files and do not use CentralFixture.
 */
#include "collection/central_cobranca_escritural.h"

#include "collection/collection_schema.h"
#include "collection/engine/tests/engine_fixtures.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/cp1252.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "receivables/receivables_schema.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, branches 1 and 2 (one CNPJ) and 3 (another). Boleto 501 on 237/009 covers
// instalments 1 and 2 of title 10; boleto 502 (237/009) is of a paid instalment of title 11;
// title 12 has no boleto; boleto 503 (237/009) is of branch 2; boleto 504 is on 001/109. All
// titles dated 01/12/2026, boletos issued that day, boletos give bank and portfolio.
struct CentralFixture {
    // Declared before db, which refers into it: members are built in the order of declaration.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    collection::registerCollectionSchema, receivables::registerReceivablesSchema}};
    db::Database &db = t.db();

    CentralFixture()
    {
        // With 'S' the bank and portfolio are those of the boleto; tests switch to 'N' to take
        // them from the payment condition instead.
        db.exec(u"INSERT INTO CR_PARAMETROS (DEF_BAN_CAR_BOLETOS, DATA_EMISSAO_BOLETO)"
                " VALUES ('S', 0)"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ) VALUES"
                " (1, 1, 'MATRIZ', '11222333000181'), (1, 2, 'FILIAL', '11222333000181'),"
                " (1, 3, 'OUTRA', '99888777000166')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES (1, 5, 'MERCADO')"_s);
        struct Parcela {
            int div, titulo, parcela;
            QVariant bolid;
            bool paga;
        };
        // The fields are branch, title, instalment, boleto and paid. The empty QVariant of title
        // 12 is stored as NULL.
        for (const Parcela &p : {Parcela{1, 10, 1, 501, false}, Parcela{1, 10, 2, 501, false},
                                 Parcela{1, 11, 1, 502, true}, Parcela{1, 12, 1, {}, false},
                                 Parcela{2, 13, 1, 503, false}, Parcela{1, 14, 1, 504, false}}) {
            // Title 10 comes twice in the list, once for each instalment, so the insert is skipped
            // when the title is already there; CR_PARCELAS below still gets a row each time.
            db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA,"
                    " COD_PAGTO, OPERACAO) SELECT 1, ?, ?, 'NF', '1', 5, ?, 10, 'E' WHERE NOT"
                    " EXISTS (SELECT 1 FROM CR_TITULO WHERE COD_EMP = 1 AND TITULO = ?)"_s,
                    {p.div, p.titulo, QDateTime(QDate(2026, 12, 1), QTime(0, 0)), p.titulo});
            // The title number doubles as the day it falls due: title 10 on 10/01/2027, title 14
            // on 14/01/2027.
            db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                    " DT_VECTO, VR_PAR, BOLID, DT_PAGTO) VALUES (1, ?, ?, 'NF', '1', ?, ?, 100, ?,"
                    " ?)"_s,
                    {p.div, p.titulo, p.parcela, QDateTime(QDate(2027, 1, p.titulo), QTime(0, 0)),
                     p.bolid,
                     p.paga ? QVariant(QDateTime(QDate(2026, 12, 5), QTime(0, 0))) : QVariant()});
        }
        // Only NOSSONUMERO is given here, and it equals the BOLID of the instalments above:
        // CR_PARCELAS.BOLID is matched with the boleto's number, not with the identity of the
        // boleto's own row.
        for (const auto &[bolid, banco, carteira] :
             {std::tuple{501, "237", "009"}, std::tuple{502, "237", "009"},
              std::tuple{503, "237", "009"}, std::tuple{504, "001", "109"}})
            db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, SEUNUMERO, COD_BAN,"
                    " COD_CAR, DT_EMISSAO, VLR_BOLETO) VALUES (1, ?, ?, ?, ?, ?, 200)"_s,
                    {bolid, QString::number(bolid) + u"/1"_s, QString::fromLatin1(banco),
                     QString::fromLatin1(carteira), QDateTime(QDate(2026, 12, 1), QTime(0, 0))});
    }

    // Branch 1, portfolio 237/009 and the single day 01/12/2026. With emissaoInterna true the
    // query wants instalments that have a boleto; with false, those that have none, which gives no
    // rows while the parameter is 'S'.
    FiltroParcelasDisponiveis filtro(bool emissaoInterna = true) const
    {
        return {1, {1}, u"237"_s, u"009"_s, QDate(2026, 12, 1), QDate(2026, 12, 1),
                emissaoInterna};
    }
    // "titulo/parcela" of the rows of the query.
    QStringList linhas(const ConsultaParcelas &c)
    {
        // Rows keep the query's order, so comparing with a list checks the ordering and any
        // repeated row as well as the content.
        QStringList out;
        QSqlQuery q = db.exec(c.sql, c.params);
        while (q.next())
            out << u"%1/%2"_s.arg(q.value(u"TITULO"_s).toInt()).arg(q.value(u"PARCELA"_s).toInt());
        return out;
    }
    // Asks for branches 1 and 2, so an instalment marked in branch 2 would show up here too.
    QStringList geracao(const QString &banco = u"237"_s, const QString &carteira = u"009"_s)
    {
        return linhas(ConsultaParcelasGeracao(db, 1, {1, 2}, banco, carteira));
    }
};

} // namespace

TEST(CentralCobrancaEscritural, AvailableInstalmentsAreUnpaidUnmarkedAndOnTheChosenPortfolio)
{
    CentralFixture f;
    struct Caso {
        const char *why;
        FiltroParcelasDisponiveis filtro;
        QStringList esperadas;
    };
    // Each copy differs from the base filter in one respect, so a wrong result points at one
    // condition of the query.
    FiltroParcelasDisponiveis outraFilial = f.filtro();
    outraFilial.filiais = {1, 2};
    FiltroParcelasDisponiveis outroBanco = f.filtro();
    outroBanco.banco = u"001"_s;
    outroBanco.carteira = u"109"_s;
    FiltroParcelasDisponiveis depois = f.filtro();
    // The day after the titles and boletos, as both ends of the period.
    depois.de = depois.ate = QDate(2026, 12, 2);
    const Caso casos[] = {
        {"the boleto's instalments, the paid one left out", f.filtro(), {u"10/1"_s, u"10/2"_s}},
        {"the boleto is required: nothing without a boleto number", f.filtro(false), {}},
        {"branches of the list", outraFilial, {u"10/1"_s, u"10/2"_s, u"13/1"_s}},
        {"the bank and portfolio of the boleto", outroBanco, {u"14/1"_s}},
        {"the period", depois, {}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(f.linhas(ConsultaParcelasDisponiveis(f.db, c.filtro)), c.esperadas) << c.why;
    // By payment condition, the parameter of the title's condition, branch and type decides.
    f.db.exec(u"UPDATE CR_PARAMETROS SET DEF_BAN_CAR_BOLETOS = 'N'"_s);
    // All the titles have condition 10 and type NF, so this row covers those of branch 1 (10, 11,
    // 12 and 14) and not title 13, of branch 2.
    f.db.exec(u"INSERT INTO TCPG_COBRANCA (COD_EMP, COD_PAGTO, COD_FIL, TIPO, COD_BAN, COD_CAR,"
              " VLR_MIN_EMI) VALUES (1, 10, 1, 'NF', '237', '009', 5)"_s);
    EXPECT_EQ(f.linhas(ConsultaParcelasDisponiveis(f.db, f.filtro(false))), QStringList{u"12/1"_s});
    // Title 14 joins the list although its boleto is on 001/109, because the condition now gives
    // 237/009. Title 11 stays out, being paid.
    EXPECT_EQ(f.linhas(ConsultaParcelasDisponiveis(f.db, f.filtro())),
              (QStringList{u"10/1"_s, u"10/2"_s, u"14/1"_s}));
}

// The available and the remittance instalments among the company's thousands of customers of
// twenty sellers, never analysed and analysed: each instalment's customer is read by the
// customer's whole key. Without statistics every index led by the company ties with the key and
// the sellers' one entry a seller is a level shallower: all the customers read per instalment.
TEST(CentralCobrancaEscritural, EachInstalmentsCustomerIsReadByItsKeyAmongThousands)
{
    CentralFixture f;
    // Customers 5001 to 8000, 3,000 in all, spread over sellers 0 to 19 by X % 20; they start
    // above the fixture's customer 5, so the keys cannot clash.
    f.db.exec(u"WITH RECURSIVE N (X) AS (SELECT 5001 UNION ALL SELECT X + 1 FROM N WHERE X < 8000)"
              " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, NOME_FANTASIA, VENDEDOR)"
              " SELECT 1, X, 'J', 'CLIENTE ' || X, X % 20 FROM N"_s);
    // Title 12 has no boleto number to hand to MarcaParcelasGeracao, so its marks are written
    // directly to give the remittance query a row.
    f.db.exec(u"UPDATE CR_PARCELAS SET BANCOB = '237', CARCOB = '009', DT_CMP_CAR = ?"
              " WHERE TITULO = 12"_s,
              {QDateTime(QDate(2026, 12, 2), QTime(0, 0))});
    db::StatementRecorder gravador;
    // Attached after the bulk insert, so the list holds the queries under test and the parameter
    // change between them.
    f.db.setStatementRecorder(&gravador);
    EXPECT_EQ(f.linhas(ConsultaParcelasDisponiveis(f.db, f.filtro())),
              (QStringList{u"10/1"_s, u"10/2"_s}));
    EXPECT_EQ(f.geracao(), QStringList{u"12/1"_s});
    // Makes the next query take the bank and portfolio from the payment condition, so that this
    // form of the statement is recorded too. Its result is empty, as this test puts no row in
    // TCPG_COBRANCA.
    f.db.exec(u"UPDATE CR_PARAMETROS SET DEF_BAN_CAR_BOLETOS = 'N'"_s);
    EXPECT_EQ(f.linhas(ConsultaParcelasDisponiveis(f.db, f.filtro(false))), QStringList{});
    // Detached before the plan check, so the check's own statements do not join the list, and
    // before the recorder is destroyed, which happens ahead of the fixture.
    f.db.setStatementRecorder(nullptr);
    tarvo::testing::ReportScansFreshThenAnalysed(f.db, gravador.statements(), {u"TCLIENTES"_s},
                                                 "instalments' customers");
}

// One sequence on one database: each step starts from the marks left by the one before, so the
// order of the blocks matters.
TEST(CentralCobrancaEscritural, MovesChangeOnlyInstalmentsStillInTheStateSeen)
{
    CentralFixture f;
    // DT_CMP_CAR takes its value from this clock; the check below compares the day alone.
    f.db.setFixedClock(QDateTime(QDate(2026, 12, 3), QTime(15, 20)));
    // Both instalments of the boleto move together; the paid one's boleto stays.
    MovimentoParcelas m = MarcaParcelasGeracao(f.db, 1, {501, 502}, u"237"_s, u"009"_s);
    EXPECT_EQ(m.parcelas, 2);
    // The one instalment of 502 is paid, so that boleto is reported while 501, asked for in the
    // same call, still moves.
    EXPECT_EQ(m.ignorados, QList<qlonglong>{502});
    EXPECT_EQ(f.geracao(), (QStringList{u"10/1"_s, u"10/2"_s}));
    EXPECT_EQ(db::toDate(f.db.scalar(u"SELECT MAX(DT_CMP_CAR) FROM CR_PARCELAS"_s)),
              QDate(2026, 12, 3));
    EXPECT_TRUE(f.linhas(ConsultaParcelasDisponiveis(f.db, f.filtro())).isEmpty());
    EXPECT_EQ(MensagemParcelasIgnoradas(m),
              u"Os boletos abaixo foram alterados por outro usuário e não foram movidos:\n502"_s);
    EXPECT_TRUE(MensagemParcelasIgnoradas(MovimentoParcelas{2, {}}).isEmpty());
    // Marked already (by this or another window): left as it is, on its first portfolio.
    m = MarcaParcelasGeracao(f.db, 1, {501}, u"001"_s, u"109"_s);
    EXPECT_EQ(m.parcelas, 0);
    EXPECT_EQ(m.ignorados, QList<qlonglong>{501});
    EXPECT_TRUE(f.geracao(u"001"_s, u"109"_s).isEmpty());
    // One instalment of a boleto registered by the bank keeps the whole boleto off the list.
    f.db.exec(u"UPDATE CR_PARCELAS SET OCO_REG = '02' WHERE TITULO = 13"_s);
    // Puts titles 13 and 14 under one boleto: 13 is registered and 14 is not, and the refusal of
    // 503 has to hold for both.
    f.db.exec(u"UPDATE CR_PARCELAS SET BOLID = 503 WHERE TITULO = 14"_s);
    EXPECT_EQ(MarcaParcelasGeracao(f.db, 1, {503}, u"237"_s, u"009"_s).ignorados,
              QList<qlonglong>{503});
    // Still the two instalments of title 10 from the first move; the refused calls added none.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE BANCOB IS NOT NULL"_s).toInt(),
              2);
    // Back: only while not remitted.
    f.db.exec(u"UPDATE CR_PARCELAS SET DT_GER_ARQ_REM = ? WHERE TITULO = 10 AND PARCELA = 2"_s,
              {QDateTime(QDate(2026, 12, 3), QTime(0, 0))});
    // Just instalment 2 has a remittance date, yet instalment 1 stays marked too: a boleto moves
    // whole or not at all.
    m = DesmarcaParcelasGeracao(f.db, 1, {501});
    EXPECT_EQ(m.parcelas, 0);
    EXPECT_EQ(m.ignorados, QList<qlonglong>{501});
    f.db.exec(u"UPDATE CR_PARCELAS SET DT_GER_ARQ_REM = NULL"_s);
    m = DesmarcaParcelasGeracao(f.db, 1, {501});
    EXPECT_EQ(m.parcelas, 2);
    EXPECT_TRUE(m.ignorados.isEmpty());
    // Title 14 now shares boleto 503: listed, though its boleto cannot move.
    EXPECT_EQ(f.linhas(ConsultaParcelasDisponiveis(f.db, f.filtro())),
              (QStringList{u"10/1"_s, u"10/2"_s, u"14/1"_s}));
}

TEST(CentralCobrancaEscritural, TwoConnectionsMovingOneBoletoMarkItOnce)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    CentralFixture f;
    const db::ConnectionSettings settings = f.t.settings();
    std::latch largada(2);
    std::atomic<int> falhas{0};
    // Each thread writes its own element and the test reads them after both joins, so they need no
    // lock.
    MovimentoParcelas resultado[2];
    // An exception leaving a thread's function would end the process, so failures are counted here
    // and asserted on the test's own thread.
    const auto estacao = [&](int n, const char *carteira) {
        try {
            auto db = db::Database::open(settings, u"estacao"_s);
            largada.arrive_and_wait();
            resultado[n] =
                MarcaParcelasGeracao(*db, 1, {501}, u"237"_s, QString::fromLatin1(carteira));
        } catch (...) {
            ++falhas;
        }
    };
    // The portfolios differ so that a split would show: one instalment on 009 and the other on 019
    // would make the distinct count at the end 2.
    std::thread a(estacao, 0, "009");
    std::thread b(estacao, 1, "019");
    a.join();
    b.join();
    ASSERT_EQ(falhas.load(), 0);
    // One marked both instalments; the other changed nothing and lists the boleto.
    EXPECT_EQ(resultado[0].parcelas + resultado[1].parcelas, 2);
    // Either station may win; the loser is the one that moved nothing.
    const MovimentoParcelas &perdeu = resultado[0].parcelas == 0 ? resultado[0] : resultado[1];
    EXPECT_EQ(perdeu.parcelas, 0);
    EXPECT_EQ(perdeu.ignorados, QList<qlonglong>{501});
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(DISTINCT CARCOB) FROM CR_PARCELAS WHERE BOLID = 501"_s)
                  .toInt(),
              1);
}

TEST(CentralCobrancaEscritural, BranchesShareOneCnpj)
{
    CentralFixture f;
    // Branches 1 and 2 carry the same CNPJ, and a single branch agrees with itself; adding branch
    // 3 to the others turns the answer to false.
    EXPECT_TRUE(FiliaisMesmoCNPJ(f.db, 1, {1, 2}));
    EXPECT_TRUE(FiliaisMesmoCNPJ(f.db, 1, {3}));
    EXPECT_FALSE(FiliaisMesmoCNPJ(f.db, 1, {1, 2, 3}));
}

TEST(CentralCobrancaEscritural, RemittanceFileLosesEveryAccent)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(u"REMESSA.TXT"_s);
    struct Caso {
        QString antes, depois;
        bool muda;
    };
    // The last case has nothing to replace: the function returns false and the bytes must stay as
    // they were.
    const Caso casos[] = {
        {u"01REMESSA JOSÉ DA CONCEIÇÃO\r\n1 SÓ ESPÓLIO avó\r\n"_s,
         u"01REMESSA JOSE DA CONCEICAO\r\n1 SO ESPOLIO avo\r\n"_s, true},
        {u"1 ÇÃO Açúcar Pão Müller Hôtel à Göteborg\r\n"_s,
         u"1 CAO Acucar Pao Muller Hotel a Goteborg\r\n"_s, true},
        {u"01REMESSA SEM ACENTO\r\n"_s, u"01REMESSA SEM ACENTO\r\n"_s, false},
    };
    for (const Caso &c : casos) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Written as bytes and not in text mode, so each accented letter takes one byte and the
        // \r\n stays as given.
        f.write(toCp1252(c.antes));
        // Closed first, so the bytes are on disk when RetiraAcentosArquivo opens the path.
        f.close();
        EXPECT_EQ(RetiraAcentosArquivo(arquivo), c.muda);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), toCp1252(c.depois));
    }
    EXPECT_THROW(RetiraAcentosArquivo(pasta.filePath(u"NAO_EXISTE.TXT"_s)), Error);
}

TEST(CentralCobrancaEscritural, TheEnginesRemittanceKeepsItsAccentsInWindows1252UnlessTakenOff)
{
    using namespace tarvo::collection::engine;
    engine::testing::RemessaFixture f(TRyTipoCobranca::cobFidcBradesco, TRyLayoutRemessa::Ryc400,
                                      u"REMESSA.TXT"_s);
    f.b->Cedente().SetConta(u"1234567"_s);
    TRyTitulo &t = engine::testing::addTitle(*f.b, u"123"_s, 10000);
    t.SetCarteira(u"09"_s);
    // Given in mixed case; the check below expects it in capitals in the file.
    t.Sacado.NomeSacado = u"Distribuição Conceição"_s;
    const QString arquivo = f.b->GerarRemessa(1);
    QFile lido(arquivo);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    const QByteArray comAcentos = lido.readAll();
    lido.close();
    // the option off: the file goes as written, Windows-1252
    EXPECT_TRUE(comAcentos.contains(toCp1252(u"DISTRIBUIÇÃO CONCEIÇÃO"_s)));
    EXPECT_TRUE(RetiraAcentosArquivo(arquivo));
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    // Only the name may change: every other byte has to match the file as generated. Both forms of
    // the name take 22 bytes in Windows-1252, so the fields after it keep their positions.
    QByteArray esperado = comAcentos;
    esperado.replace(toCp1252(u"DISTRIBUIÇÃO CONCEIÇÃO"_s), "DISTRIBUICAO CONCEICAO");
    EXPECT_EQ(lido.readAll(), esperado);
}
