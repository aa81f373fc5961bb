/*
 * Runs the ICMS ST refund over a test database: how a sale becomes a row of NF_RESS_271_2000, how
 * a month already held is replaced, and how the reports and the maintenance search read the rows
 * back. Tests of the processing build purchases with entrada and sales with the base fixture's
 * nota and itemNota, then call the procedure, ProcessaMovimentoRicms or its job. Tests of the
 * reading plant finished rows with linha instead. Counts by linhas show what stayed, so the
 * literals in these helpers and the expected figures must change together.
 */
#include "taxbooks/ressarcimento_st.h"

#include "framework/core/errors.h"
#include "framework/db/transaction.h"
#include "taxbooks/tests/efd_processing_fixture.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace tarvo::taxbooks {
namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

// Supplier 9, city 10 and customer 50 are the names a processed row is expected to carry. Customer
// 50 must already exist, since it is only updated here; customer 51, of MG, serves the test that
// needs a buyer outside SP.
struct RessarcimentoST : testing::EfdFixture {
    RessarcimentoST()
    {
        db.exec(s("INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, CNPJ) VALUES"
                  " (1, 9, 'Atacado Sul', '11222333000262')"));
        db.exec(s("INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                  " (1, 10, 'Campinas', 'SP')"));
        db.exec(s("UPDATE TCLIENTES SET RAZAO_SOCIAL = 'Mercado Central', CNPJ = '11444777000161',"
                  " CIDADE = 10 WHERE COD_EMP = 1 AND COD_CLI = 50"));
        db.exec(s("INSERT INTO TCLIENTES (COD_EMP, COD_CLI, UF) VALUES (1, 51, 'MG')"));
    }

    // A supplier's entry of the branch with one item of the product.
    void entrada(int lanc, QDate data, int produto, double vrUnit, double mva, int div = 3)
    {
        db.exec(s("INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, FLAG, TIPO, DATA)"
                  " VALUES (1, ?, ?, 9, 'F', '1', ?)"),
                {lanc, div, QDateTime(data, QTime(0, 0))});
        // Quantity, ICMS rate, reduction and internal rate are fixed, so a test varies only price
        // and IVA. An IVA of 0 makes an entry without ST.
        db.exec(s("INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, VRUNIT, ICMS,"
                  " RED_BASE_ICMS, ST_PERC_MVA, ST_ALIQ_ICMS_INTERNA, COD_FIL_EST_FISICO)"
                  " VALUES (1, ?, 1, ?, 50, ?, 18, 0, ?, 18, ?)"),
                {lanc, QString::number(produto), vrUnit, mva, div});
    }

    // A refund row already held for the company's branch.
    void linha(int emp, int fil, QDate emissao, const char *uf = "SP")
    {
        // Issued at 09:00, not midnight: a period that ended at 00:00 of its last day would lose a
        // row of the 31st, which several tests plant for that reason.
        db.exec(s("INSERT INTO NF_RESS_271_2000 (COD_EMP, COD_FIL, NF, DT_EMISSAO, CLI_UF,"
                  " COD_PROD, ICMS_A_RESSARCIR) VALUES (?, ?, 1, ?, ?, 1, 5)"),
                {emp, fil, QDateTime(emissao, QTime(9, 0)), s(uf)});
    }

    // The condition is pasted into the SQL as it stands, so it takes literals only. Left out, it
    // counts the rows of both companies.
    int linhas(const char *condicao = "1 = 1")
    {
        return db.scalar(s("SELECT COUNT(*) FROM NF_RESS_271_2000 WHERE ") + s(condicao)).toInt();
    }

    // Month and year are text, as typed in the window, so that "3" and "03" can both be tried.
    static MovimentoRicms movimento(const char *mes = "3", const char *ano = "2026")
    {
        return {1, 3, s("SP"), s(mes), s(ano)};
    }
};

// The sale rests on the latest entry with ST before it: 10 units bought at 10,00 with ICMS
// 18 %, no reduction and IVA 40. An entry after the sale, one without ST, an excluded product
// and a customer of another state give nothing.
TEST_F(RessarcimentoST, ASaleRestsOnTheLatestEntryWithSTBeforeIt)
{
    // The candidates for product 1 differ in price (8, 10, 7 and 50), so the unit cost in the
    // result tells which entry was chosen.
    entrada(10, testing::dia(1, 2), 1, 8, 40);
    entrada(11, testing::dia(2), 1, 10, 40);
    entrada(12, testing::dia(5), 1, 7, 0);
    entrada(13, testing::dia(20), 1, 50, 40);
    // Products 2 and 3 also get a valid entry with ST before their sales. Their absence from the
    // result can then come only from the exclusion and from the customer's state.
    entrada(14, testing::dia(2), 2, 10, 40);
    entrada(15, testing::dia(2), 3, 10, 40);
    db.exec(s("INSERT INTO NF_RESS_PRODUTOS_EXCLUIDOS (COD_EMP, COD_PROD) VALUES (1, 2)"));
    nota(3, 100, 501, testing::dia(10));
    itemNota(3, 100, 1, 1, 10);
    itemNota(3, 100, 2, 2, 4);
    nota(3, 101, 502, testing::dia(11));
    itemNota(3, 101, 1, 3, 4);
    db.exec(s("UPDATE NF_LANC SET COD_CLI = 51 WHERE COD_LANC = 101"));

    SP_ERP_PROCESSA_RICMS(
        db, {.PCOD_EMP = 1, .PCOD_DIV = 3, .PMES = s("03"), .PANO = s("2026"), .PUF = s("SP")});

    QSqlQuery q = db.exec(s("SELECT COD_EMP, COD_FIL, MESANO_REFERENCIA, NF, COD_PROD, QTD,"
                            " VR_UNIT_CUSTO, VR_CUSTO_TOTAL, ALIQ_ICMS, IVA_ST, BCNFCOMPRA,"
                            " ICMS_PROPRIA, ICMS_A_RESSARCIR, COD_LANC_NF_LANC,"
                            " COD_LANC_CE_MOVIM, CLI_CIDADE, FOR_RAZAOSOCIAL, ITEM_NF"
                            " FROM NF_RESS_271_2000"));
    const db::RowSet r = db::RowSet::fromQuery(q);
    // One row stands for four rules at once, and the assertion stops the test before row 0 is read
    // from an empty result.
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.value(0, s("COD_EMP")).toInt(), 1);
    EXPECT_EQ(r.value(0, s("COD_FIL")).toInt(), 3);
    EXPECT_EQ(r.value(0, s("MESANO_REFERENCIA")).toString(), s("03/2026"));
    EXPECT_EQ(r.value(0, s("NF")).toInt(), 501);
    EXPECT_EQ(r.value(0, s("COD_PROD")).toInt(), 1);
    EXPECT_DOUBLE_EQ(r.value(0, s("QTD")).toDouble(), 10);
    EXPECT_DOUBLE_EQ(r.value(0, s("VR_UNIT_CUSTO")).toDouble(), 10);
    EXPECT_DOUBLE_EQ(r.value(0, s("VR_CUSTO_TOTAL")).toDouble(), 100);
    EXPECT_DOUBLE_EQ(r.value(0, s("IVA_ST")).toDouble(), 40);
    // Cost 10 x 10 = 100, plus IVA of 40 % = 140. ICMS at 18 % is 25.20 on that base and 18 on the
    // cost, and the difference, 7.20, is the refund.
    EXPECT_DOUBLE_EQ(r.value(0, s("BCNFCOMPRA")).toDouble(), 140);
    EXPECT_DOUBLE_EQ(r.value(0, s("ICMS_PROPRIA")).toDouble(), 18);
    EXPECT_DOUBLE_EQ(r.value(0, s("ICMS_A_RESSARCIR")).toDouble(), 7.2);
    EXPECT_EQ(r.value(0, s("COD_LANC_NF_LANC")).toInt(), 100);
    EXPECT_EQ(r.value(0, s("COD_LANC_CE_MOVIM")).toInt(), 11);
    EXPECT_EQ(r.value(0, s("ITEM_NF")).toInt(), 1);
    EXPECT_EQ(r.value(0, s("CLI_CIDADE")).toString(), s("Campinas"));
    EXPECT_EQ(r.value(0, s("FOR_RAZAOSOCIAL")).toString(), s("Atacado Sul"));
}

// Branch 1 holds March/SP: processing branch 3 finds it whatever way the month is typed;
// replacing removes the rows of every branch of company 1 and none of company 2.
TEST_F(RessarcimentoST, ReplacingRemovesEveryBranchOfTheCompanyAndNoOtherCompany)
{
    filial(2, 1, "N", "S");
    linha(1, 1, testing::dia(15));
    // The last day of March, in another branch, must go with the month; the row of 1 April below
    // must stay.
    linha(1, 12, testing::dia(31));
    linha(1, 1, testing::dia(1, 4));
    linha(1, 1, testing::dia(15), "MG");
    linha(2, 1, testing::dia(15));
    EXPECT_TRUE(MovimentoRicmsExistente(db, movimento("3")));
    EXPECT_TRUE(MovimentoRicmsExistente(db, movimento("03")));
    EXPECT_FALSE(MovimentoRicmsExistente(db, movimento("5")));
    entrada(11, testing::dia(2), 1, 10, 40);
    nota(3, 100, 501, testing::dia(10));
    itemNota(3, 100, 1, 1, 10);

    // The result is the number of rows written: the one sale of branch 3. The two March rows of SP
    // in branches 1 and 12 are deleted first.
    EXPECT_EQ(ProcessaMovimentoRicms(db, movimento("03"), true), 1);
    EXPECT_EQ(linhas("COD_EMP = 1 AND COD_FIL IN (1, 12) AND CLI_UF = 'SP'"), 1); // April's
    EXPECT_EQ(linhas("COD_EMP = 1 AND CLI_UF = 'MG'"), 1);
    EXPECT_EQ(linhas("COD_EMP = 2"), 1);
    EXPECT_EQ(linhas("COD_EMP = 1 AND COD_FIL = 3"), 1);
}

// Two desks processing one month and state that had no rows: the second waits for the first
// and is refused rather than adding its rows beside the first's.
TEST_F(RessarcimentoST, TwoDesksProcessingOneMonthNeverWriteItTwice)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    entrada(11, testing::dia(2), 1, 10, 40);
    nota(3, 100, 501, testing::dia(10));
    itemNota(3, 100, 1, 1, 10);

    // The outer transaction keeps the first desk's locks after its processing returns. Without it
    // the work would be committed at once and the second desk would have nothing to wait for.
    db::Transaction tx(db);
    EXPECT_EQ(ProcessaMovimentoRicms(db, movimento(), false), 1);
    // Written by the thread and read only after join, so a plain QString is enough. The two values
    // below are polled while the thread runs and have to be atomic.
    QString recusa;
    std::atomic<int> processo{0};
    std::atomic<bool> terminou{false};
    std::thread segunda([&] {
        // Opened inside the thread because a Qt SQL connection belongs to the thread that creates
        // it.
        auto outra = t.openAnother(s("segunda_estacao"));
        // Published before the processing starts, so that the watcher can find this session while
        // it is blocked.
        processo = outra->scalar(s("SELECT pg_backend_pid()")).toInt();
        try {
            ProcessaMovimentoRicms(*outra, movimento(), false);
        } catch (const Error &e) {
            recusa = e.message();
        }
        terminou = true;
    });
    // A third connection, outside any transaction: within one, PostgreSQL may go on showing the
    // first picture it took of pg_stat_activity, and the wait would never appear.
    auto vigia = t.openAnother(s("vigia"));
    bool esperou = false;
    // Gives up after 6000 pauses of 10 ms, about a minute, or as soon as the second desk ends
    // without having waited.
    for (int i = 0; i < 6000 && !esperou && !terminou; ++i) {
        esperou = processo != 0 &&
                  vigia->scalar(s("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ? AND"
                                  " wait_event_type = 'Lock'"),
                                {processo.load()})
                          .toInt() > 0;
        if (!esperou)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The commit must come before the join: the second desk is waiting for this transaction, and
    // joining first would block both for good.
    tx.commit();
    segunda.join();

    // Proves that the two really overlapped; a second run started after the commit could be
    // refused without any wait.
    EXPECT_TRUE(esperou);
    EXPECT_TRUE(recusa.startsWith(s("A movimentação de ressarcimento deste mês e UF acaba de ser"
                                    " processada por outra estação.")))
        << recusa.toStdString();
    EXPECT_EQ(linhas(), 1);
}

// A failing processing rolls the deletion back: the old rows stay, with the window's message.
TEST_F(RessarcimentoST, AFailingProcessingLeavesTheOldRows)
{
    linha(1, 1, testing::dia(15));
    // The processing takes the customer's city from this table, so dropping it makes the run fail
    // in the database.
    db.exec(s("DROP TABLE TCIDADES"));
    try {
        ProcessaMovimentoRicms(db, movimento(), true);
        FAIL() << "processing went on";
    } catch (const Error &e) {
        // Only the window's prefix is compared, because the text after it comes from the database
        // engine.
        EXPECT_TRUE(
            e.message().startsWith(s("Erro ao processar movimentação de ressarcimento! Msg Org: ")))
            << e.message().toStdString();
    }
    EXPECT_EQ(linhas(), 1);
}

TEST_F(RessarcimentoST, FieldsAreCheckedInOrderAndAMonthOutOfRangeChangesNothing)
{
    // An empty campo means the values are accepted. A lone space counts as not filled in, months
    // go from 1 to 12 with or without the leading zero, and a year of two digits is refused.
    const struct {
        int filial;
        const char *uf, *mes, *ano, *campo;
    } casos[] = {{0, "SP", "3", "2026", "Filial"}, {3, "", "3", "2026", "UF"},
                 {3, "SP", " ", "2026", "Mes"},    {3, "SP", "3", " ", "Ano"},
                 {3, "SP", "13", "2026", "Mes"},   {3, "SP", "0", "2026", "Mes"},
                 {3, "SP", "3", "26", "Ano"},      {3, "SP", "3", "2026", ""},
                 {3, "SP", "03", "2026", ""}};
    for (const auto &c : casos) {
        const auto recusa = ValidaCamposRicms({1, c.filial, s(c.uf), s(c.mes), s(c.ano)});
        EXPECT_EQ(recusa ? recusa->campo : QString(), s(c.campo)) << c.mes << " " << c.ano;
    }
    EXPECT_EQ(ValidaCamposRicms({1, 0, s("SP"), s("3"), s("2026")})->mensagem,
              s("Filial deve ser informada!"));
    linha(1, 1, testing::dia(15));
    // Replacement is asked for, so the refusal has to come before the deletion for the March row
    // to survive.
    EXPECT_THROW(ProcessaMovimentoRicms(db, movimento("13"), true), Error);
    EXPECT_EQ(linhas(), 1);
}

// A cancel asked during the job rolls the deletion back as well.
TEST_F(RessarcimentoST, ACancelledJobLeavesTheOldRows)
{
    linha(1, 1, testing::dia(15));
    entrada(11, testing::dia(2), 1, 10, 40);
    nota(3, 100, 501, testing::dia(10));
    itemNota(3, 100, 1, 1, 10);
    jobs::JobControl control;
    // Cancelled before the start, so the outcome does not depend on timing.
    control.requestCancel();
    EXPECT_TRUE(
        jobs::runJobHere(JobProcessaMovimentoRicms(db, movimento(), true), control).cancelado());
    EXPECT_EQ(linhas(), 1);
    // Starting at -1 tells a job that never reports its count from one that reports zero rows.
    int escritas = -1;
    EXPECT_TRUE(
        jobs::runJobHere(JobProcessaMovimentoRicms(db, movimento(), true, &escritas)).concluido());
    EXPECT_EQ(escritas, 1);
    // The new row takes the place of the old one, so the total stays at 1; the branch shows that
    // it is the new one.
    EXPECT_EQ(linhas("COD_FIL = 3"), 1);
    EXPECT_EQ(linhas(), 1);
}

// The report's sources read the company's rows of the branch and state, both days included.
TEST_F(RessarcimentoST, TheReportSourcesReadTheBranchAndStateOfTheCompany)
{
    filial(2, 3, "N", "N");
    linha(1, 3, testing::dia(1));
    linha(1, 3, testing::dia(31));
    linha(1, 3, testing::dia(1, 4));
    linha(1, 1, testing::dia(15));
    linha(1, 3, testing::dia(15), "MG");
    linha(2, 3, testing::dia(15));
    // Only the row of 1 March is earlier than the 2nd, so it alone becomes product 2 and the two
    // days of the period's ends fall under different products.
    db.exec(s("UPDATE NF_RESS_271_2000 SET COD_PROD = 2 WHERE DT_EMISSAO < ?"), {testing::dia(2)});
    const QDate ini(2026, 3, 1), fim(2026, 3, 31);
    // The state comes with a trailing space and must still match the rows' "SP".
    const db::RowSet sintetico = SP_ERP_CONS_RICMS_SINTETICO(
        db, {.PCOD_EMP = 1, .PCOD_DIV = 3, .PDT_INICIAL = ini, .PDT_FINAL = fim, .PUF = s("SP ")});
    ASSERT_EQ(sintetico.rows.size(), 2);
    EXPECT_EQ(sintetico.value(0, s("COD_PROD")).toInt(), 1);
    // Each planted row is worth 5. Had April, branch 1, MG or company 2 slipped in, all of product
    // 1, this total would be 10 or more.
    EXPECT_DOUBLE_EQ(sintetico.value(0, s("TOT_ICMS_A_RESSARCIR")).toDouble(), 5);
    EXPECT_EQ(sintetico.value(1, s("COD_PROD")).toInt(), 2);
    const db::RowSet analitico = SP_ERP_CONS_RICMS_ANALITICO(db, {.PCOD_EMP = 1,
                                                                  .PCOD_DIV = 3,
                                                                  .PDT_INICIAL = ini,
                                                                  .PDT_FINAL = fim,
                                                                  .PUF = s("SP "),
                                                                  .PCOD_PROD = 1});
    // Of the two rows in the period, product 1 keeps only that of the 31st.
    ASSERT_EQ(analitico.rows.size(), 1);
    EXPECT_EQ(analitico.value(0, s("DT_EMISSAO")).toDateTime().date(), testing::dia(31));
}

// The maintenance list holds the company's rows only, by issue date and invoice.
TEST_F(RessarcimentoST, TheMaintenanceSearchKeepsToTheCompany)
{
    // Planted out of date order, so that the check of the order at the end has something to catch.
    linha(1, 3, testing::dia(20));
    linha(1, 3, testing::dia(5));
    linha(1, 3, testing::dia(31));
    linha(1, 3, testing::dia(1, 4));
    linha(2, 3, testing::dia(10));
    // Reaches the rows of the 20th and the 31st, hence the 2 expected by number and by city.
    db.exec(s("UPDATE NF_RESS_271_2000 SET NF = 7, CLI_CIDADE = 'Campinas' WHERE DT_EMISSAO > ?"
              " AND DT_EMISSAO < ?"),
            {testing::dia(15), testing::dia(1, 4)});
    // Without the filter the dates are ignored and April's row counts too: 4. "Mês/Ano" leaves the
    // 3 of March, and an empty number finds nothing rather than everything.
    const struct {
        bool filtrado;
        const char *opcao, *texto;
        bool semelhanca;
        int linhas;
    } casos[] = {{false, "", "", false, 4},         {true, "Mês/Ano", "", false, 3},
                 {true, "NF", "7", false, 2},       {true, "NF", "", false, 0},
                 {true, "Cidade", "ampi", true, 2}, {true, "Cidade", "ampi", false, 0}};
    for (const auto &c : casos) {
        const db::RowSet r =
            PesquisaMovimentosRicms(db, {1, c.filtrado, s(c.opcao), s(c.texto), c.semelhanca,
                                         testing::dia(1), testing::dia(31)});
        EXPECT_EQ(r.rows.size(), c.linhas) << c.opcao << " " << c.texto;
        // Starts at the second row, so results of one row or none pass; equal dates are allowed.
        for (qsizetype i = 1; i < r.rows.size(); ++i)
            EXPECT_LE(r.value(i - 1, s("DT_EMISSAO")).toDateTime(),
                      r.value(i, s("DT_EMISSAO")).toDateTime());
    }
}

// A search by similarity finds a city or a name whatever the case typed or kept, accented letters
// too, on both engines; the whole text is compared as it is.
TEST_F(RessarcimentoST, TheMaintenanceSearchBySimilarityIgnoresCase)
{
    linha(1, 3, testing::dia(20));
    linha(1, 3, testing::dia(5));
    // Both rows get the same city and name, so a search finds 2 or 0.
    db.exec(s("UPDATE NF_RESS_271_2000 SET CLI_CIDADE = 'São José dos Campos',"
              " CLI_RAZAOSOCIAL = 'Mercearia Conceição' WHERE COD_EMP = 1"));
    // Case is folded but accents are not: "sao jose" finds nothing. The accented capitals matter
    // because SQLite's own LOWER and LIKE fold only ASCII letters.
    const struct {
        const char *opcao, *texto;
        bool semelhanca;
        int linhas;
    } casos[] = {
        {"Cidade", "campos", true, 2},
        {"Cidade", "SÃO JOSÉ", true, 2},
        {"Cidade", "são josé", true, 2},
        {"Cidade", "sao jose", true, 0},
        {"Cliente", "CONCEIÇÃO", true, 2},
        {"Cliente", "mercearia", true, 2},
        {"Cidade", "São José dos Campos", false, 2},
        {"Cidade", "SÃO JOSÉ DOS CAMPOS", false, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.opcao) + " " + c.texto);
        const db::RowSet r = PesquisaMovimentosRicms(
            db, {1, true, s(c.opcao), s(c.texto), c.semelhanca, testing::dia(1), testing::dia(31)});
        EXPECT_EQ(r.rows.size(), c.linhas);
    }
}

} // namespace
} // namespace tarvo::taxbooks
