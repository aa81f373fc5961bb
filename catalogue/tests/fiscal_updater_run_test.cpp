/*
 * Runs the fiscal updater against a seeded database and compares the fiscal lines, the product
 * columns and the two log tables with what each operation should leave. ExecutaAtualizacaoFiscal
 * is called directly where the written data matters; EfetivaAtualizacaoFiscal is used where the
 * confirmation, the messages, the progress or the rollback matter, with ScriptedMessages answering
 * the boxes. A run takes work rows, which hold the new values, and product rows, which say where
 * they go. Failure tests compare counts before and after, because a run must leave all of its
 * lines and log or none of them.
 */
#include "catalogue/fiscal_updater_run.h"

#include "catalogue/catalogue_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, products 10, 11, 12 of the detailed model, each with the line 5102/SP (ICMS 18,
// base reduction 10, PIS CST 01 at 1,65, fiscal text 1); product 20 of the summary model
// (ICMS 12). Company 2 has product 30 with its own line 5102/SP.
struct Fixture {
    // Comes before db in the struct, since the reference below is taken from it during
    // initialisation.
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema, registerCatalogueSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        // Runs once per Fixture, so many times in one process; registering again must therefore be
        // harmless.
        registerFiscalUpdaterRoutines();
        for (int p : {10, 11, 12}) {
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, TIPO_INF_FISC, "
                    "CEST) VALUES (1, ?, ?, '1', '0100100')"_s,
                    {p, u"PRODUTO %1"_s.arg(p)});
            linha(1, p, u"5102"_s, u"SP"_s, 18);
        }
        // Product 20 gets no row in CE_PRODUTOS_TRIB: its taxes sit on the product itself, and a
        // run must write them there.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, TIPO_INF_FISC, ICMS, "
                "BASEICMS, COD_FISCAL) VALUES (1, 20, 'RESUMIDO', '0', 12, 0, 1)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, TIPO_INF_FISC) VALUES "
                "(2, 30, 'OUTRA EMPRESA', '1')"_s);
        // Same CFOP and UF as the lines of company 1, so a write that ignored the company would
        // show up on this line.
        linha(2, 30, u"5102"_s, u"SP"_s, 18);
    }

    // Inserts a line that differs between calls in key and ICMS rate only. The constants 10, 1,
    // '01', 1.65 and 35 are what later checks expect to find unchanged.
    void linha(int empresa, int produto, const QString &cfop, const QString &uf, double icms)
    {
        db.exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS, "
                "RED_BC_ICMS, COD_FISCAL, CST_PIS, ALIQ_PIS, ST_PERC_MVA) "
                "VALUES (?, ?, ?, ?, ?, 10, 1, '01', 1.65, 35)"_s,
                {empresa, produto, cfop, uf, icms});
    }

    // The product list as step 3 gives it for the company's lines of the products.
    QList<LinhaAtualizador> listaLinhas(const QList<int> &produtos)
    {
        QList<LinhaAtualizador> lista;
        for (int p : produtos) {
            // ALIQ_ICMS and RED_BC_ICMS are renamed to ICMS and BASEICMS, the names the work rows
            // use. The inner join drops products without a line, so product 20 cannot be listed
            // this way. One query per product keeps the order of the argument.
            QSqlQuery q = db.exec(
                u"SELECT P.COD_PROD, P.DESCRICAO, T.CFOP, T.UF, T.COD_FISCAL, T.ALIQ_ICMS AS ICMS, "
                "T.RED_BC_ICMS AS BASEICMS, T.ST_PERC_MVA, T.CST_PIS, T.ALIQ_PIS, "
                "P.TIPO_INF_FISC, P.CEST FROM CE_PRODUTOS P JOIN CE_PRODUTOS_TRIB T ON "
                "T.COD_EMP = P.COD_EMP AND T.COD_PROD = P.COD_PROD WHERE P.COD_EMP = 1 AND "
                "P.COD_PROD = ? ORDER BY T.CFOP, T.UF"_s,
                {p});
            while (q.next()) {
                LinhaAtualizador row;
                // Keys are put in upper case because an engine such as PostgreSQL returns unquoted
                // column names in lower case, while the rows are looked up by upper-case names.
                for (int i = 0; i < q.record().count(); ++i)
                    row.insert(q.record().fieldName(i).toUpper(), q.value(i));
                // A fixed-width column can come back padded with blanks, which would make the CFOP
                // differ from the plain text used elsewhere.
                row[u"CFOP"_s] = row.value(u"CFOP"_s).toString().trimmed();
                lista << row;
            }
        }
        return lista;
    }

    // The product rows only (operations 0 and 3).
    QList<LinhaAtualizador> listaProdutos(const QList<int> &produtos)
    {
        // Builds the rows without reading the database, marking each product as detailed. A
        // product passed twice is listed twice.
        QList<LinhaAtualizador> lista;
        for (int p : produtos)
            lista << LinhaAtualizador{{u"COD_PROD"_s, p},
                                      {u"DESCRICAO"_s, u"PRODUTO %1"_s.arg(p)},
                                      {u"TIPO_INF_FISC"_s, u"1"_s}};
        return lista;
    }

    QVariant lineValue(int produto, const QString &cfop, const QString &uf, const QString &col)
    {
        // The column name is put into the text because SQL cannot bind an identifier as a
        // parameter; the key values are bound.
        return db.scalar(u"SELECT %1 FROM CE_PRODUTOS_TRIB WHERE COD_EMP = 1 AND COD_PROD = ? "
                         "AND CFOP = ? AND UF = ?"_s.arg(col),
                         {produto, cfop, uf});
    }
    int count(const QString &sql) { return db.scalar(sql).toInt(); }
    // Counts the lines of both companies, 4 in a new Fixture, so tests compare it with a count
    // taken before the run.
    int lines() { return count(u"SELECT COUNT(*) FROM CE_PRODUTOS_TRIB"_s); }
    int headers() { return count(u"SELECT COUNT(*) FROM CE_ATUALIZADOR_FISCAL_PRODUTOS_LOG"_s); }
    int items()
    {
        return count(u"SELECT COUNT(*) FROM CE_ATUALIZADOR_FISCAL_PRODUTOS_ITENS_LOG"_s);
    }
};

LinhaAtualizador linhaTrabalho(const QString &cfop, const QString &uf, double icms)
{
    LinhaAtualizador w;
    // Puts in every work column as null first, so the row has the full set of keys and a column
    // not set below means "no value" rather than a missing key.
    for (const QString &c : camposLinhaTrabalho())
        w.insert(c, QVariant());
    w[u"CFOP"_s] = cfop;
    w[u"UF"_s] = uf;
    w[u"ICMS"_s] = icms;
    w[u"BASEICMS"_s] = 0.0;
    // Differs from the text 1 on the seeded lines, so it shows whether a run overwrote the fiscal
    // text.
    w[u"COD_FISCAL"_s] = 2;
    w[u"SELECIONA"_s] = u"S"_s;
    return w;
}

// How many times the run inserted a fiscal line (each product and selected work row once).
int lineInserts(const db::StatementRecorder &recorder)
{
    int runs = 0;
    // A recorded statement carries the number of times it ran, so the runs are added up; counting
    // entries would miss repeated executions of the same SQL.
    for (const db::RecordedStatement &st : recorder.statements())
        if (st.sql.startsWith(u"INSERT INTO CE_PRODUTOS_TRIB"_s))
            runs += st.runs;
    return runs;
}

TEST(FiscalUpdaterRun, UpdateWithOnlyTheIcmsRateChangesOnlyThatColumnAndLogsTheWrittenValues)
{
    Fixture f;
    AtualizacaoFiscal dados;
    dados.operacao = OperacaoFiscal::Atualizar;
    // CFOP and UF are empty: the lines to change are those in the product list, and they keep
    // their own key.
    LinhaAtualizador w = linhaTrabalho(QString(), QString(), 12);
    w[u"COD_FISCAL"_s] = 0;
    dados.linhasTrabalho = {w};
    // The work row also holds BASEICMS 0 and COD_FISCAL 0. Being absent from this set, they must
    // not reach the table, where 10 and 1 have to survive.
    dados.camposPreenchidos = {u"ICMS"_s};
    dados.listaProdutosAberta = true;
    dados.produtos = f.listaLinhas({10, 11, 12});

    ExecutaAtualizacaoFiscal(f.db, dados, 1, u"MARIA"_s);

    for (int p : {10, 11, 12}) {
        SCOPED_TRACE(p);
        EXPECT_DOUBLE_EQ(f.lineValue(p, u"5102"_s, u"SP"_s, u"ALIQ_ICMS"_s).toDouble(), 12);
        EXPECT_DOUBLE_EQ(f.lineValue(p, u"5102"_s, u"SP"_s, u"RED_BC_ICMS"_s).toDouble(), 10);
        EXPECT_EQ(f.lineValue(p, u"5102"_s, u"SP"_s, u"COD_FISCAL"_s).toInt(), 1);
        EXPECT_EQ(f.lineValue(p, u"5102"_s, u"SP"_s, u"CST_PIS"_s).toString().trimmed(), u"01"_s);
        EXPECT_DOUBLE_EQ(f.lineValue(p, u"5102"_s, u"SP"_s, u"ALIQ_PIS"_s).toDouble(), 1.65);
        EXPECT_DOUBLE_EQ(f.lineValue(p, u"5102"_s, u"SP"_s, u"ST_PERC_MVA"_s).toDouble(), 35);
        EXPECT_EQ(f.db.scalar(u"SELECT CEST FROM CE_PRODUTOS WHERE COD_PROD = ?"_s, {p}).toString(),
                  u"0100100"_s);
    }
    // The other company's line is untouched.
    EXPECT_DOUBLE_EQ(
        f.db.scalar(u"SELECT ALIQ_ICMS FROM CE_PRODUTOS_TRIB WHERE COD_EMP = 2"_s).toDouble(), 18);

    // Stops the test on a wrong count; the loop below would otherwise pass without checking
    // anything if the log were empty.
    ASSERT_EQ(f.items(), 3);
    QSqlQuery q = f.db.exec(
        u"SELECT COD_PROD, ALIQ_ICMS_ANT, ALIQ_ICMS_NOVO, RED_BC_ICMS_ANT, RED_BC_ICMS_NOVO, "
        "TEXTO_FISCAL_NOVO, CST_PIS_NOVO, ALIQ_PIS_NOVO, CFOP_NOVO, UF_NOVO, ST_MVA_NOVO, "
        "CEST_NOVO, COD_EMP, ID FROM CE_ATUALIZADOR_FISCAL_PRODUTOS_ITENS_LOG ORDER BY COD_PROD"_s);
    int p = 10;
    while (q.next()) {
        SCOPED_TRACE(p);
        // The increment happens inside the check, so successive rows must be products 10, 11 and
        // 12 in that order.
        EXPECT_EQ(q.value(0).toInt(), p++);
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 18);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 12);
        EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 10);
        // The new value logged is what the line holds after the run, the kept 10, and not the 0 of
        // the work row. The same goes for the fiscal text 1 and the CST below.
        EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 10);
        EXPECT_EQ(q.value(5).toInt(), 1);
        EXPECT_EQ(q.value(6).toString().trimmed(), u"01"_s);
        EXPECT_DOUBLE_EQ(q.value(7).toDouble(), 1.65);
        EXPECT_EQ(q.value(8).toString().trimmed(), u"5102"_s);
        EXPECT_EQ(q.value(9).toString(), u"SP"_s);
        EXPECT_DOUBLE_EQ(q.value(10).toDouble(), 35);
        EXPECT_EQ(q.value(11).toString(), u"0100100"_s);
        EXPECT_EQ(q.value(12).toInt(), 1);
        // The items carry the ID of their header, which is 1 for the first run in an empty log.
        EXPECT_EQ(q.value(13).toInt(), 1);
    }
    EXPECT_EQ(f.db.scalar(u"SELECT OPCAO FROM CE_ATUALIZADOR_FISCAL_PRODUTOS_LOG"_s).toString(),
              u"Atualizar tributação entre produtos"_s);
}

TEST(FiscalUpdaterRun, TotalCopyInsertsEverySelectedLineOnEveryProduct)
{
    struct Case {
        const char *name;
        bool existing; // product 10 already has 6102/RJ with ICMS 7
        bool substitui;
        int newLines;
        int logged;
        double icms6102Rj; // product 10's afterwards
    };
    // Three products times two selected rows make 6 lines. If product 10 already has 6102/RJ, 5
    // are new: without substitui its rate stays 7 and it gets no log item, with substitui it
    // becomes 4 and is logged, giving 6 items for 5 added lines.
    const Case cases[] = {
        {"no line yet", false, false, 6, 6, 4},
        {"existing kept", true, false, 5, 5, 7},
        {"existing replaced", true, true, 5, 6, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        if (c.existing)
            f.linha(1, 10, u"6102"_s, u"RJ"_s, 7);
        // Taken after the optional extra line, so that line is not counted as one written by the
        // run.
        const int before = f.lines();
        db::StatementRecorder recorder;
        AtualizacaoFiscal dados;
        dados.operacao = OperacaoFiscal::CopiaTotal;
        LinhaAtualizador naoSelecionada = linhaTrabalho(u"5949"_s, u"MG"_s, 1);
        // The unselected row sits between two selected ones, so a run that stopped at it would
        // miss 6102/RJ.
        naoSelecionada[u"SELECIONA"_s] = u"N"_s;
        dados.linhasTrabalho = {linhaTrabalho(u"5405"_s, u"SP"_s, 0), naoSelecionada,
                                linhaTrabalho(u"6102"_s, u"RJ"_s, 4)};
        dados.listaProdutosAberta = true;
        dados.produtos = f.listaProdutos({10, 11, 12});
        dados.substitui = c.substitui;

        // Attached just for the run, which keeps the Fixture's own inserts out of the count, and
        // detached while the recorder still exists.
        f.db.setStatementRecorder(&recorder);
        ExecutaAtualizacaoFiscal(f.db, dados, 1, u"MARIA"_s);
        f.db.setStatementRecorder(nullptr);

        // The count is 6 in all three cases, even where the existing line is kept: the insert is
        // issued for that product too and leaves the line there alone.
        EXPECT_EQ(lineInserts(recorder), 6);
        EXPECT_EQ(f.lines() - before, c.newLines);
        EXPECT_EQ(f.items(), c.logged);
        EXPECT_DOUBLE_EQ(f.lineValue(10, u"6102"_s, u"RJ"_s, u"ALIQ_ICMS"_s).toDouble(),
                         c.icms6102Rj);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS_TRIB WHERE CFOP = '5949'"_s), 0);
        // New lines without a PIS CST carry no PIS rate either.
        EXPECT_TRUE(f.lineValue(11, u"5405"_s, u"SP"_s, u"ALIQ_PIS"_s).isNull());
        // No previous values for inserted lines.
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_ATUALIZADOR_FISCAL_PRODUTOS_ITENS_LOG "
                          "WHERE ALIQ_ICMS_ANT <> 0 OR CFOP_ANT <> ''"_s),
                  0);
    }
}

TEST(FiscalUpdaterRun, AFailureOnTheSecondProductLeavesNeitherLinesNorLog)
{
    struct Case {
        const char *name;
        const char *table;
        const char *message;
    };
    // The failing table decides the message: a refused line and a refused log item are reported
    // with different texts, but both must undo the whole run.
    const Case cases[] = {
        {"write", "CE_PRODUTOS_TRIB", "Erro ao inserir linha fiscal no produto! Msg.Original: "},
        {"item log", "CE_ATUALIZADOR_FISCAL_PRODUTOS_ITENS_LOG",
         "Erro ao inserir log de itens! Msg.Original: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const int before = f.lines();
        // Makes an insert into the given table fail for product 11 alone. It is declared after f,
        // so it is destroyed while the database it works on still exists.
        tarvo::testing::FalhaAoGravar failing(f.db, QString::fromLatin1(c.table),
                                              u"disco cheio"_s,
                                              tarvo::testing::FalhaAoGravar::Insere,
                                              u"NEW.COD_PROD = 11"_s);
        AtualizacaoFiscal dados;
        dados.operacao = OperacaoFiscal::CriarNova;
        dados.linhasTrabalho = {linhaTrabalho(u"6102"_s, u"RJ"_s, 12)};
        dados.listaProdutosAberta = true;
        dados.produtos = f.listaProdutos({10, 11, 12});

        tarvo::testing::ScriptedMessages boxes;
        boxes.answerYes();
        EXPECT_EQ(EfetivaAtualizacaoFiscal(f.db, dados, true, 1, u"MARIA"_s),
                  ResultadoAtualizacao::Falhou);
        // The first text is the confirmation question, the second the error. Checking the size
        // first keeps at(1) within range.
        ASSERT_EQ(boxes.texts().size(), 2);
        EXPECT_TRUE(boxes.texts().at(1).startsWith(QString::fromUtf8(c.message)))
            << boxes.texts().at(1).toStdString();
        // Longer than the fixed part, so the database's own message has been appended to it.
        EXPECT_GT(boxes.texts().at(1).size(), qsizetype(qstrlen(c.message)));
        EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
        // The failure must not leave a transaction open, or later work on this connection would
        // join it.
        EXPECT_FALSE(f.db.inTransaction());
        EXPECT_EQ(f.lines(), before);
        EXPECT_EQ(f.headers(), 0);
        EXPECT_EQ(f.items(), 0);
    }
}

// Shows a job as the progress dialog would, keeping every position it reached, and asks to stop
// once it reached `paraEm` (0: never).
struct PresenterQueConta : jobs::JobPresenter, jobs::JobObserver {
    int paraEm = 0;
    QList<int> posicoes;
    // Stays -1 until the job reports something, so a job that never did cannot be mistaken for one
    // with no steps.
    int maximo = -1;
    // Gives the job a control that reports to this same object, which is how jobChanged gets to
    // see the positions and to cancel.
    jobs::JobOutcome present(const jobs::Job &job) override
    {
        jobs::JobControl controle(this);
        return jobs::runJobHere(job, controle);
    }
    void jobChanged(jobs::JobControl &controle) override
    {
        maximo = controle.maximum();
        // The callback can come several times for one position, so a repeat of the last one is
        // dropped and the list holds the steps alone.
        if (posicoes.isEmpty() || posicoes.last() != controle.position())
            posicoes << controle.position();
        // The request is made from inside the notification. With paraEm at 2 it arrives once the
        // second product is done, and the run has to notice it before the third.
        if (paraEm > 0 && controle.position() >= paraEm)
            controle.requestCancel();
    }
};

// Cancelled after the second of three products, the run leaves no line and no log and says so;
// run to its end, its progress reaches every product.
TEST(FiscalUpdaterRun, ACancelBetweenProductsRollsEverythingBackAndProgressAdvances)
{
    for (const int paraEm : {2, 0}) {
        SCOPED_TRACE(paraEm);
        Fixture f;
        const int before = f.lines();
        AtualizacaoFiscal dados;
        dados.operacao = OperacaoFiscal::CriarNova;
        dados.linhasTrabalho = {linhaTrabalho(u"6102"_s, u"RJ"_s, 12)};
        dados.listaProdutosAberta = true;
        dados.produtos = f.listaProdutos({10, 11, 12});
        PresenterQueConta presenter;
        presenter.paraEm = paraEm;
        // The presenter is a local object installed for the whole process, so it has to be taken
        // out again before the loop body ends.
        jobs::installJobPresenter(&presenter);
        tarvo::testing::ScriptedMessages boxes;
        boxes.answerYes();
        const ResultadoAtualizacao r = EfetivaAtualizacaoFiscal(f.db, dados, true, 1, u"MARIA"_s);
        jobs::installJobPresenter(nullptr);
        // The maximum is the number of products, one step for each of the three, and is known even
        // when the run is cancelled.
        EXPECT_EQ(presenter.maximo, 3);
        EXPECT_FALSE(f.db.inTransaction());
        if (paraEm > 0) {
            EXPECT_EQ(r, ResultadoAtualizacao::Falhou);
            EXPECT_EQ(boxes.last().text, u"Atualização cancelada: nenhum produto foi alterado."_s);
            // Position 3 must be missing: the run stops between products and does not finish the
            // list first.
            EXPECT_EQ(presenter.posicoes, (QList<int>{0, 1, 2}));
            EXPECT_EQ(f.lines(), before);
            EXPECT_EQ(f.headers(), 0);
            EXPECT_EQ(f.items(), 0);
        } else {
            EXPECT_EQ(r, ResultadoAtualizacao::Concluida);
            EXPECT_EQ(boxes.last().text, u"Operação efetuada com sucesso!"_s);
            EXPECT_EQ(presenter.posicoes, (QList<int>{0, 1, 2, 3}));
            EXPECT_EQ(f.lines() - before, 3);
            EXPECT_EQ(f.headers(), 1);
        }
    }
}

TEST(FiscalUpdaterRun, LogIdsFollowOneAnotherAndAnEmptyListLogsOnlyTheHeader)
{
    Fixture f;
    AtualizacaoFiscal dados;
    dados.operacao = OperacaoFiscal::CriarNova;
    dados.linhasTrabalho = {linhaTrabalho(u"6102"_s, u"RJ"_s, 12)};
    // The list counts as opened although it has no products. That is accepted, and the run
    // succeeds with a header and no items.
    dados.listaProdutosAberta = true;

    tarvo::testing::ScriptedMessages boxes;
    // Two answers are queued, one for the question of each run below.
    boxes.answerYes().answerYes();
    EXPECT_EQ(EfetivaAtualizacaoFiscal(f.db, dados, true, 1, u" MARIA "_s),
              ResultadoAtualizacao::Concluida);
    dados.produtos = f.listaProdutos({10});
    EXPECT_EQ(EfetivaAtualizacaoFiscal(f.db, dados, true, 1, u"MARIA"_s),
              ResultadoAtualizacao::Concluida);
    EXPECT_EQ(boxes.texts().last(), u"Operação efetuada com sucesso!"_s);

    QSqlQuery q = f.db.exec(u"SELECT ID, USUARIO, COD_EMP, DATA FROM "
                            "CE_ATUALIZADOR_FISCAL_PRODUTOS_LOG ORDER BY ID"_s);
    QList<int> ids;
    while (q.next()) {
        ids << q.value(0).toInt();
        // The first run passed " MARIA " with blanks, so the user name must be trimmed before it
        // is logged.
        EXPECT_EQ(q.value(1).toString(), u"MARIA"_s);
        EXPECT_EQ(q.value(2).toInt(), 1);
        EXPECT_TRUE(db::toDateTime(q.value(3)).isValid());
    }
    // The first ID in an empty log is 1 and the next follows it, even though the first run logged
    // no item.
    EXPECT_EQ(ids, (QList<int>{1, 2}));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_ATUALIZADOR_FISCAL_PRODUTOS_ITENS_LOG "
                      "WHERE ID = 1"_s),
              0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_ATUALIZADOR_FISCAL_PRODUTOS_ITENS_LOG "
                      "WHERE ID = 2"_s),
              1);
}

TEST(FiscalUpdaterRun, GuardQuestionAndEmptyDataEndTheRunBeforeAnyWrite)
{
    Fixture f;
    AtualizacaoFiscal dados;
    dados.operacao = OperacaoFiscal::CriarNova;
    dados.linhasTrabalho = {linhaTrabalho(u"6102"_s, u"RJ"_s, 12)};
    // listaProdutosAberta is not set here, and the third run below depends on that: a product is
    // present, yet the run reports that there is nothing to update.
    dados.produtos = f.listaProdutos({10});
    tarvo::testing::ScriptedMessages boxes;

    // With the steps not completed the run ends before the question, so no answer has been queued
    // for it.
    EXPECT_EQ(EfetivaAtualizacaoFiscal(f.db, dados, false, 1, u"MARIA"_s),
              ResultadoAtualizacao::PassosPendentes);
    EXPECT_EQ(boxes.last().text,
              u"MARIA ATENÇÃO! Não foi possível efetivar a alteração! É necessária a navegação "
              "por cada uma das guias pelo botão \"Avançar\" para as validações necessárias! "
              "Processo será retornado a guia \"Dados Tributários!\""_s);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Information);

    // Drops the texts collected so far, so the comparison below sees the boxes of the next run
    // only.
    boxes.clear();
    boxes.answerNo();
    EXPECT_EQ(EfetivaAtualizacaoFiscal(f.db, dados, true, 1, u"MARIA"_s),
              ResultadoAtualizacao::Cancelada);
    // Answering no ends the run with the question as the single box, without a further message.
    EXPECT_EQ(boxes.texts(), QStringList{u"Deseja realmente efetivar a operação vigente?"_s});

    boxes.clear();
    boxes.answerYes();
    EXPECT_EQ(EfetivaAtualizacaoFiscal(f.db, dados, true, 1, u"MARIA"_s),
              ResultadoAtualizacao::SemDados);
    EXPECT_EQ(boxes.texts().last(), u"Não existem registros para atualizar"_s);

    boxes.clear();
    boxes.answerYes();
    // The product check now passes, which lets the run get to the check of the work rows, empty
    // from the next line on and reported with a different text.
    dados.listaProdutosAberta = true;
    dados.linhasTrabalho.clear();
    EXPECT_EQ(EfetivaAtualizacaoFiscal(f.db, dados, true, 1, u"MARIA"_s),
              ResultadoAtualizacao::SemDados);
    EXPECT_EQ(boxes.texts().last(), u"Não existem registros de atualização"_s);
    // Covers the four runs above: none of them wrote as much as a log header.
    EXPECT_EQ(f.headers(), 0);
}

TEST(FiscalUpdaterRun, CopyWritesTheSummaryProductsOwnColumnsAndLogsPreviousValues)
{
    Fixture f;
    AtualizacaoFiscal dados;
    dados.operacao = OperacaoFiscal::Copiar;
    LinhaAtualizador w = linhaTrabalho(QString(), QString(), 17);
    w[u"CST_PIS"_s] = u"06"_s;
    w[u"ALIQ_PIS"_s] = 0.0;
    dados.linhasTrabalho = {w};
    dados.listaProdutosAberta = true;
    // TIPO_INF_FISC "0" sends the write to the columns of CE_PRODUTOS, not to a fiscal line. ICMS
    // 12 and fiscal text 1 match what the table holds before the run.
    dados.produtos = {LinhaAtualizador{{u"COD_PROD"_s, 20},
                                       {u"DESCRICAO"_s, u"RESUMIDO"_s},
                                       {u"TIPO_INF_FISC"_s, u"0"_s},
                                       {u"ICMS"_s, 12.0},
                                       {u"COD_FISCAL"_s, 1}}};

    ExecutaAtualizacaoFiscal(f.db, dados, 1, u"MARIA"_s);

    QSqlQuery p = f.db.exec(u"SELECT ICMS, COD_FISCAL, CST_PIS FROM CE_PRODUTOS WHERE "
                            "COD_PROD = 20"_s);
    ASSERT_TRUE(p.next());
    EXPECT_DOUBLE_EQ(p.value(0).toDouble(), 17);
    // Changed from 1 to the work row's 2 although camposPreenchidos is empty: a copy takes over
    // the model's values and does not depend on the set that limits an update.
    EXPECT_EQ(p.value(1).toInt(), 2);
    EXPECT_EQ(p.value(2).toString().trimmed(), u"06"_s);
    QSqlQuery l = f.db.exec(u"SELECT ALIQ_ICMS_ANT, ALIQ_ICMS_NOVO, TEXTO_FISCAL_ANT FROM "
                            "CE_ATUALIZADOR_FISCAL_PRODUTOS_ITENS_LOG"_s);
    ASSERT_TRUE(l.next());
    // The previous values are 12 and 1, from before the write, next to the new 17.
    EXPECT_DOUBLE_EQ(l.value(0).toDouble(), 12);
    EXPECT_DOUBLE_EQ(l.value(1).toDouble(), 17);
    EXPECT_EQ(l.value(2).toInt(), 1);
}

TEST(FiscalUpdaterRun, UpdateOfASummaryProductKeepsItsOriginWhenNoneIsGiven)
{
    Fixture f;
    // Gives the product an origin other than the usual seed, so it can be seen whether the update
    // keeps it or replaces it.
    f.db.exec(u"UPDATE CE_PRODUTOS SET ORIG_MERC = '2' WHERE COD_PROD = 20"_s);
    AtualizacaoFiscal dados;
    dados.operacao = OperacaoFiscal::Atualizar;
    dados.linhasTrabalho = {linhaTrabalho(QString(), QString(), 4)};
    // ICMS is the single column to change; the work row's fiscal text 2 is not listed, so the
    // product must keep its 1.
    dados.camposPreenchidos = {u"ICMS"_s};
    dados.listaProdutosAberta = true;
    // The summary selection's row: the product's origin in ORIG_MERC, no line origin.
    dados.produtos = {LinhaAtualizador{{u"COD_PROD"_s, 20},
                                       {u"DESCRICAO"_s, u"RESUMIDO"_s},
                                       {u"TIPO_INF_FISC"_s, u"0"_s},
                                       {u"ICMS"_s, 12.0},
                                       {u"COD_FISCAL"_s, 1},
                                       {u"ORIG_MERC"_s, u"2"_s},
                                       {u"ORIGEM_MERC"_s, QString()}}};

    ExecutaAtualizacaoFiscal(f.db, dados, 1, u"MARIA"_s);

    QSqlQuery p = f.db.exec(u"SELECT ICMS, ORIG_MERC, COD_FISCAL FROM CE_PRODUTOS WHERE "
                            "COD_PROD = 20"_s);
    ASSERT_TRUE(p.next());
    EXPECT_DOUBLE_EQ(p.value(0).toDouble(), 4);
    // No origin was given in the update, so the stored 2 must remain after the write.
    EXPECT_EQ(p.value(1).toString(), u"2"_s);
    EXPECT_EQ(p.value(2).toInt(), 1);
}

TEST(FiscalUpdaterRun, SummariesListFiltersAndEveryWorkRow)
{
    AtualizacaoFiscal dados;
    dados.operacao = OperacaoFiscal::CriarNova;
    dados.modelo = {true, u"10"_s, u"PRODUTO 10"_s};
    dados.filtro.filtrar = true;
    dados.filtro.codProd = u"10"_s;
    dados.filtro.cfopRegra = u"5102"_s;
    dados.filtro.origemTexto = u"0 - Nacional"_s;
    LinhaAtualizador w = linhaTrabalho(u"6102"_s, u"RJ"_s, 12.5);
    dados.linhasTrabalho = {w};

    // Filters left empty print as N/I, except the product description, which stays blank.
    EXPECT_EQ(MontaResumoFiltro(dados),
              u"Produtos: Filtrar  | Classe: N/I  | Cod.Prod: 10  | Descricao Prod:   | Filtro "
              "CFOP: Que exista registro com os dados  | CFOP: 5102  | UF: N/I  | Origem Merc: 0 - "
              "Nacional  | Texto Fiscal: N/I"_s);
    const QString resumo = MontaResumoDados(dados);
    // Numbers are printed with a decimal comma and no padding, so 12.5 gives "12,5" and 0.0 gives
    // "0". A null such as ST_PERC_MVA leaves its place empty instead of showing 0.
    EXPECT_TRUE(resumo.startsWith(u"Modelo: Utilizar modelo  | Produto: 10-PRODUTO 10  | CFOP: "
                                  "6102  | UF: RJ  | Texto Fiscal: 2  | Aliq.ICMS: 12,5  | "
                                  "Red.BC: 0  | ST MVA:   | "_s))
        << resumo.toStdString();
    EXPECT_TRUE(resumo.endsWith(u"| Código Motivo Desoneração:"_s));

    // A total copy lists every line, whether selected or not, and leaves out the CFOP rule.
    dados.operacao = OperacaoFiscal::CopiaTotal;
    // The same row three times, so the rate has to occur three times in the text.
    dados.linhasTrabalho = {w, w, w};
    EXPECT_EQ(MontaResumoDados(dados).count(u"Aliq.ICMS: 12,5"_s), 3);
    EXPECT_FALSE(MontaResumoFiltro(dados).contains(u"Filtro CFOP"_s));
}

} // namespace

// Every tax column the run may write, the products' and the lines', and the item log without
// its date: what a run leaves behind.
QStringList runResult(db::Database &db)
{
    QStringList rows;
    // Appends one text per record, each value with its column name, so a difference between two
    // runs shows which column it is in.
    const auto dump = [&](const QString &sql) {
        QSqlQuery q = db.exec(sql);
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.record().fieldName(i) + u'=' + q.value(i).toString().trimmed();
            rows << values.join(u'|');
        }
    };
    // The explicit order matters: without it the database may return the same rows in another
    // sequence, and equal results would compare as different.
    dump(u"SELECT * FROM CE_PRODUTOS_TRIB ORDER BY COD_EMP, COD_PROD, CFOP, UF"_s);
    dump(u"SELECT COD_EMP, COD_PROD, ICMS, BASEICMS, IVA_ST, COD_FISCAL, ORIG_MERC, CST_PIS, "
         "ALIQ_PIS, CEST FROM CE_PRODUTOS ORDER BY COD_EMP, COD_PROD"_s);
    dump(u"SELECT * FROM CE_ATUALIZADOR_FISCAL_PRODUTOS_ITENS_LOG ORDER BY COD_PROD, CFOP_NOVO"_s);
    return rows;
}

TEST(FiscalUpdaterRun, EveryOperationWritesItsLinesAndLog)
{
    struct Case {
        const char *name;
        OperacaoFiscal operacao;
    };
    const Case cases[] = {{"create", OperacaoFiscal::CriarNova},
                          {"copy", OperacaoFiscal::Copiar},
                          {"update", OperacaoFiscal::Atualizar},
                          {"total copy", OperacaoFiscal::CopiaTotal}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Kept outside the inner block so the rows outlive the Fixture, which is torn down with
        // its database before they are checked.
        QStringList results;
        {
            Fixture f;
            AtualizacaoFiscal dados;
            dados.operacao = c.operacao;
            dados.listaProdutosAberta = true;
            LinhaAtualizador w = linhaTrabalho(u"6102"_s, u"RJ"_s, 7);
            w[u"CST_PIS"_s] = u"06"_s;
            w[u"ST_PERC_MVA"_s] = 40.0;
            w[u"CEST"_s] = u"0200200"_s;
            dados.linhasTrabalho = {w};
            dados.substitui = true;
            // Creating and total copy bring the CFOP and UF in the work row and need just the
            // products. Copy and update work on existing data, so they get the products' lines,
            // plus summary product 20 to reach the product columns too.
            if (c.operacao == OperacaoFiscal::CriarNova ||
                c.operacao == OperacaoFiscal::CopiaTotal) {
                dados.produtos = f.listaProdutos({10, 11});
            } else {
                // Limits the update to these three columns.
                dados.camposPreenchidos = {u"ICMS"_s, u"CST_PIS"_s, u"CEST"_s};
                dados.produtos = f.listaLinhas({10, 12});
                dados.produtos << LinhaAtualizador{{u"COD_PROD"_s, 20},
                                                   {u"DESCRICAO"_s, u"RESUMIDO"_s},
                                                   {u"TIPO_INF_FISC"_s, u"0"_s},
                                                   {u"ICMS"_s, 12.0},
                                                   {u"COD_FISCAL"_s, 1}};
            }
            ExecutaAtualizacaoFiscal(f.db, dados, 1, u"MARIA"_s);
            results = runResult(f.db);
        }
        EXPECT_GT(results.size(), 8);
    }
}

namespace {

// Products 100 on, each with the company's line 5102/SP: enough log items for more than one
// block of the log's inserts and a part block after them.
QList<int> manyProducts(Fixture &f, int count)
{
    QList<int> products;
    // Starting at 100 keeps clear of the seeded products 10, 11, 12, 20 and 30. With a count of
    // 123 the codes run from 100 to 222.
    for (int p = 100; p < 100 + count; ++p) {
        f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, TIPO_INF_FISC, "
                  "CEST) VALUES (1, ?, ?, '1', '0100100')"_s,
                  {p, u"PRODUTO %1"_s.arg(p)});
        f.linha(1, p, u"5102"_s, u"SP"_s, 18);
        products << p;
    }
    return products;
}

AtualizacaoFiscal manyProductsRun(Fixture &f, OperacaoFiscal op, const QList<int> &products)
{
    AtualizacaoFiscal dados;
    dados.operacao = op;
    dados.listaProdutosAberta = true;
    LinhaAtualizador w = linhaTrabalho(u"6102"_s, u"RJ"_s, 7);
    w[u"CST_PIS"_s] = u"06"_s;
    if (op == OperacaoFiscal::Atualizar) {
        // An update changes the listed lines in place, so CFOP and UF are cleared and each product
        // gives one row with its 5102/SP line.
        w[u"CFOP"_s] = QString();
        w[u"UF"_s] = QString();
        dados.camposPreenchidos = {u"ICMS"_s, u"CST_PIS"_s};
        dados.linhasTrabalho = {w};
        dados.produtos = f.listaLinhas(products);
    } else {
        // The second row has another UF and rate. A total copy writes both rows to each product,
        // while a creation uses the first, so the same data gives two log items per product in one
        // case and one in the other.
        LinhaAtualizador second = linhaTrabalho(u"6102"_s, u"MG"_s, 12);
        second[u"CST_PIS"_s] = u"06"_s;
        dados.linhasTrabalho = {w, second};
        dados.produtos = f.listaProdutos(products);
    }
    return dados;
}

} // namespace

TEST(FiscalUpdaterRun, ManyProductsLogEveryItemAsTheSingleRowInsertDoes)
{
    struct Case {
        const char *name;
        OperacaoFiscal operacao;
        int products;
        int items;
    };
    // Total copy gives 61 products times 2 rows, 122 items; the other two give one item per
    // product. With blocks of 50, both 122 and 123 make two full blocks and a smaller last one.
    const Case cases[] = {{"update", OperacaoFiscal::Atualizar, 123, 123},
                          {"total copy", OperacaoFiscal::CopiaTotal, 61, 122},
                          {"create", OperacaoFiscal::CriarNova, 123, 123}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            Fixture f;
            const QList<int> products = manyProducts(f, c.products);
            ExecutaAtualizacaoFiscal(f.db, manyProductsRun(f, c.operacao, products), 1,
                                     u"MARIA"_s);
            ASSERT_EQ(f.items(), c.items);
            // Grouping by the logged values with a count finds an item written twice, for example
            // at the border between two blocks: its count would be 2 instead of 1.
            QSqlQuery q = f.db.exec(
                u"SELECT COD_PROD, DESCRICAO_PROD, ALIQ_ICMS_NOVO, CST_PIS_NOVO, COD_EMP, ID, "
                "COUNT(*) FROM CE_ATUALIZADOR_FISCAL_PRODUTOS_ITENS_LOG GROUP BY COD_PROD, "
                "DESCRICAO_PROD, ALIQ_ICMS_NOVO, CST_PIS_NOVO, COD_EMP, ID ORDER BY COD_PROD, "
                "ALIQ_ICMS_NOVO"_s);
            QList<int> logged;
            while (q.next()) {
                const int p = q.value(0).toInt();
                SCOPED_TRACE(p);
                EXPECT_EQ(q.value(1).toString().trimmed(), u"PRODUTO %1"_s.arg(p));
                EXPECT_EQ(q.value(3).toString().trimmed(), u"06"_s);
                EXPECT_EQ(q.value(4).toInt(), 1);
                EXPECT_EQ(q.value(5).toInt(), 1);
                EXPECT_EQ(q.value(6).toInt(), 1);
                // A total copy gives two groups per product, next to each other because of the
                // ordering, so the product is noted once and the list can be compared with the
                // input.
                if (logged.isEmpty() || logged.last() != p)
                    logged << p;
                // A total copy may log either rate, 7 for RJ or 12 for MG; the other operations
                // must log 7.
                if (c.operacao == OperacaoFiscal::CopiaTotal && q.value(2).toDouble() != 7)
                    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 12);
                else
                    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 7);
            }
            EXPECT_EQ(logged, products);
        }
    }
}

TEST(FiscalUpdaterRun, AnItemTheDatabaseRefusesAmongManyLeavesNeitherLinesNorLog)
{
    // Product 175 falls in a full block of items, 210 in the part block written at the end.
    for (const int refused : {175, 210}) {
        SCOPED_TRACE(refused);
        Fixture f;
        const QList<int> products = manyProducts(f, 123);
        // The refusal is set up in the database itself, with a CHECK constraint on PostgreSQL and
        // a trigger elsewhere. RAISE(ABORT) undoes the failing statement but leaves the
        // transaction open, so undoing the earlier blocks is up to the run.
        if (f.db.engine() == db::Engine::Postgres)
            f.db.exec(u"ALTER TABLE CE_ATUALIZADOR_FISCAL_PRODUTOS_ITENS_LOG ADD CONSTRAINT "
                      "CK_ITEM_RECUSADO CHECK (COD_PROD <> %1)"_s.arg(refused));
        else
            f.db.exec(u"CREATE TRIGGER TG_ITEM_RECUSADO BEFORE INSERT ON "
                      "CE_ATUALIZADOR_FISCAL_PRODUTOS_ITENS_LOG WHEN NEW.COD_PROD = %1 "
                      "BEGIN SELECT RAISE(ABORT, 'item recusado'); END"_s.arg(refused));

        tarvo::testing::ScriptedMessages boxes;
        boxes.answerYes();
        // Product 175 is the 76th item and falls in the second block of 50, while 210 is the 111th
        // and falls in the last 23. Either way, updates made before the refusal have to be undone.
        EXPECT_EQ(EfetivaAtualizacaoFiscal(f.db,
                                           manyProductsRun(f, OperacaoFiscal::Atualizar, products),
                                           true, 1, u"MARIA"_s),
                  ResultadoAtualizacao::Falhou);
        const QString message = u"Erro ao inserir log de itens! Msg.Original: "_s;
        ASSERT_EQ(boxes.texts().size(), 2);
        EXPECT_TRUE(boxes.texts().at(1).startsWith(message)) << boxes.texts().at(1).toStdString();
        EXPECT_GT(boxes.texts().at(1).size(), message.size());
        EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
        EXPECT_FALSE(f.db.inTransaction());
        // All seeded lines have rate 18 and the update writes 7, so any other rate would be a line
        // the rollback missed.
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS_TRIB WHERE ALIQ_ICMS <> 18"_s), 0);
        EXPECT_EQ(f.headers(), 0);
        EXPECT_EQ(f.items(), 0);
    }
}

// New lines over many products go a block of products per insert: a line already there stays
// as it is (a product listed twice among them too), and every listed product has its log item.
TEST(FiscalUpdaterRun, NewLinesOverManyProductsGoInBlocksAndKeepTheLinesThere)
{
    Fixture f;
    QList<int> products = manyProducts(f, 123);
    // Product 150 already has the target line, at rate 25, in the middle of the list; the insert
    // for its block must skip it and still write the others.
    f.linha(1, 150, u"6102"_s, u"RJ"_s, 25);
    // Position 61 held product 161, so the second 160 lands right after the first one. Both fall
    // in the same block of 50, and the list grows to 124 entries.
    products.insert(61, 160);
    AtualizacaoFiscal dados = manyProductsRun(f, OperacaoFiscal::CriarNova, products);
    db::StatementRecorder recorder;
    f.db.setStatementRecorder(&recorder);
    ExecutaAtualizacaoFiscal(f.db, dados, 1, u"MARIA"_s);
    f.db.setStatementRecorder(nullptr);

    // One line per distinct product: 122 new ones and the one that product 150 had before.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS_TRIB WHERE CFOP = '6102' AND UF = 'RJ'"
                      " AND COD_PROD >= 100"_s),
              123);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS_TRIB WHERE CFOP = '6102' AND UF = 'RJ'"
                      " AND ALIQ_ICMS = 7 AND CST_PIS = '06' AND COD_FISCAL = 2"_s),
              122);
    EXPECT_DOUBLE_EQ(f.lineValue(150, u"6102"_s, u"RJ"_s, u"ALIQ_ICMS"_s).toDouble(), 25);
    // The log follows the list and not the lines: 124 items, including product 150, whose line was
    // kept, and product 160 twice.
    EXPECT_EQ(f.items(), 124);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_ATUALIZADOR_FISCAL_PRODUTOS_ITENS_LOG WHERE"
                      " COD_PROD = 160 AND DESCRICAO_PROD = 'PRODUTO 160' AND ALIQ_ICMS_NOVO = 7"
                      " AND CFOP_NOVO = '6102' AND UF_NOVO = 'RJ'"_s),
              2);
    // 124 products: two full blocks and one of 24.
    for (const char *table : {"INSERT INTO CE_PRODUTOS_TRIB",
                              "INSERT INTO CE_ATUALIZADOR_FISCAL_PRODUTOS_ITENS_LOG"}) {
        int runs = 0;
        // 124 entries in blocks of 50 are 50, 50 and 24, so both tables must show 3 insert runs in
        // place of 124.
        for (const db::RecordedStatement &st : recorder.statements())
            if (st.sql.startsWith(QLatin1String(table)))
                runs += st.runs;
        EXPECT_EQ(runs, 3) << table;
    }
}

TEST(FiscalUpdaterRun, ANewLineOrItemTheDatabaseRefusesAmongManyLeavesNeitherLinesNorLog)
{
    // Product 175 falls in a full block, 210 in the part block written at the end.
    struct Case {
        const char *table;
        int refused;
        const char *message;
    };
    // Each table is refused once in a full block and once in the last, smaller one, since the two
    // are written at different moments of the run.
    const Case cases[] = {
        {"CE_PRODUTOS_TRIB", 175, "Erro ao inserir linha fiscal no produto! Msg.Original: "},
        {"CE_PRODUTOS_TRIB", 210, "Erro ao inserir linha fiscal no produto! Msg.Original: "},
        {"CE_ATUALIZADOR_FISCAL_PRODUTOS_ITENS_LOG", 175,
         "Erro ao inserir log de itens! Msg.Original: "},
        {"CE_ATUALIZADOR_FISCAL_PRODUTOS_ITENS_LOG", 210,
         "Erro ao inserir log de itens! Msg.Original: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + std::to_string(c.refused));
        Fixture f;
        const QList<int> products = manyProducts(f, 123);
        // Counts the 4 seeded lines and the 123 just added, 127 in all, to which the table must
        // return.
        const int before = f.lines();
        tarvo::testing::FalhaAoGravar failing(f.db, QString::fromLatin1(c.table),
                                              u"disco cheio"_s,
                                              tarvo::testing::FalhaAoGravar::Insere,
                                              u"NEW.COD_PROD = %1"_s.arg(c.refused));
        tarvo::testing::ScriptedMessages boxes;
        boxes.answerYes();
        EXPECT_EQ(EfetivaAtualizacaoFiscal(
                      f.db, manyProductsRun(f, OperacaoFiscal::CriarNova, products), true, 1,
                      u"MARIA"_s),
                  ResultadoAtualizacao::Falhou);
        ASSERT_EQ(boxes.texts().size(), 2);
        EXPECT_TRUE(boxes.texts().at(1).startsWith(QString::fromUtf8(c.message)))
            << boxes.texts().at(1).toStdString();
        // The text raised by the failing insert must reach the user after the fixed part of the
        // message.
        EXPECT_TRUE(boxes.texts().at(1).contains(u"disco cheio"_s))
            << boxes.texts().at(1).toStdString();
        EXPECT_FALSE(f.db.inTransaction());
        EXPECT_EQ(f.lines(), before);
        EXPECT_EQ(f.headers(), 0);
        EXPECT_EQ(f.items(), 0);
    }
}

TEST(FiscalUpdaterRun, FieldsTheRunDoesNotReadChangeNothingItWritesOrLogs)
{
    // Names that sort before, between and after the ones the run reads, and one in lower case.
    const QList<std::pair<QString, QVariant>> extras = {{u"AAA"_s, 1},
                                                        {u"CFOP_ANTIGO"_s, u"9999"_s},
                                                        {u"ICMSX"_s, 99.0},
                                                        {u"ZZZ"_s, u"X"_s},
                                                        {u"cest"_s, u"9999999"_s}};
    for (const OperacaoFiscal op : {OperacaoFiscal::Atualizar, OperacaoFiscal::Copiar}) {
        SCOPED_TRACE(int(op));
        // Indexed by the bool of the loop below: entry 0 is the run without the extra fields,
        // entry 1 the run with them.
        QStringList results[2];
        for (const bool withExtras : {false, true}) {
            Fixture f;
            AtualizacaoFiscal dados;
            dados.operacao = op;
            dados.listaProdutosAberta = true;
            LinhaAtualizador w = linhaTrabalho(u"5102"_s, u"SP"_s, 7);
            w[u"CST_PIS"_s] = u"06"_s;
            dados.linhasTrabalho = {w};
            dados.camposPreenchidos = {u"ICMS"_s, u"CST_PIS"_s};
            dados.produtos = f.listaLinhas({10, 11, 12});
            // Added to the product rows after they are read, so the database is the same in both
            // runs. The key "cest" differs from "CEST" because QString keys compare by case, so
            // its 9999999 must not be taken for the product's code.
            if (withExtras)
                for (LinhaAtualizador &row : dados.produtos)
                    for (const auto &[name, value] : extras)
                        row.insert(name, value);
            ExecutaAtualizacaoFiscal(f.db, dados, 1, u"MARIA"_s);
            results[withExtras] = runResult(f.db);
        }
        EXPECT_GT(results[0].size(), 6);
        // Lines, product columns and log items must match text for text, so a run that picked up a
        // neighbouring name by mistake would show here.
        EXPECT_EQ(results[0], results[1]);
    }
}
