// The accounting integration run over real settlements: the searches, the file and the log of
// a Folhamatic run.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "taxbooks/integracao_contabil/fontes_integracao.h"
#include "taxbooks/integracao_contabil/geracao_integracao.h"
#include "taxbooks/taxbooks_schema.h"
#include "treasury/treasury_schema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::taxbooks;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Columns are counted from 1 and both ends are included, so campo(line, 42, 45) becomes mid(41,
// 4). A line shorter than the range gives fewer bytes or none, which makes the comparison fail
// instead of reading past the end.
QByteArray campo(const QByteArray &line, int from, int to)
{
    return line.mid(from - 1, to - from + 1);
}

// A file that cannot be opened reads as empty, so comparing with the run's content also proves
// that the file exists, as long as that content is not empty itself.
QByteArray leArquivo(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Branch 1 of company 1 with two cash accounts (11 bank, 12 till); customer 40 with a CNPJ
// and 41 a final consumer; receivables 10 (bank) and 11 (till) paid on 9 March, one unpaid
// and one paid in April; supplier 7's title 500 and the expense titles 600 (result account
// 31) and 601 (no payment form: no cash account) paid on 9 March; the interest charged on
// title 10 booked as a settled expense title. Company 2 holds a branch and a title of its own.
struct IntegracaoContabilDb : ::testing::Test {
    // The database must be declared before the reference below it, since members are built in the
    // order written. Each test gets its own copy of this fixture, so the counters and logs of one
    // test are not seen by the next.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    purchasing::registerPurchasingSchema, receivables::registerReceivablesSchema,
                    payables::registerPayablesSchema, treasury::registerTreasurySchema,
                    registerTaxbooksSchema}};
    db::Database &db = t.db();
    // A fresh folder for each test, removed with the fixture. The checks on what the folder holds
    // rely on nothing else writing there.
    QTemporaryDir pasta;

    IntegracaoContabilDb()
    {
        // Both companies number their branch 1, so a search that filters by branch alone would mix
        // them.
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ) VALUES"
                " (1, 1, 'MATRIZ', '12345678000195'), (2, 1, 'OUTRA', '11444777000161')"_s);
        db.exec(u"INSERT INTO CX_GRUPO (COD_EMP, COD_FIL, COD_GRUPO, DESCRICAO) VALUES"
                " (1, 1, 1, 'DISPONIVEL')"_s);
        db.exec(u"INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, COD_GRUPO, DESCRICAO,"
                " DEB_CRED) VALUES (1, 1, '11', 1, 'BANCO', 'D'), (1, 1, '12', 1, 'CAIXA', 'D')"_s);
        // Both numbers sit in the CNPJ column: fourteen digits for customer 40, eleven for 41. The
        // searches are expected to put one in each of the two customer groups.
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CNPJ) VALUES"
                " (1, 40, 'MERCADO BOM', '11222333000181'), (1, 41, 'JOAO', '12345678909')"_s);
        // Company 2's title repeats the number, type, series, customer and account of company 1's
        // title 10. Only the company code tells them apart, so a join that forgets it shows up as
        // an extra row.
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA,"
                " VALOR, CONTA) VALUES (1, 1, 10, 'DM', '1', 40, ?, 100, 11),"
                " (1, 1, 11, 'DM', '1', 41, ?, 20, 12), (2, 1, 10, 'DM', '1', 40, ?, 5, 11)"_s,
                {dia(1), dia(1), dia(1)});
        // The dates are bound as due date then payment date, except for the unpaid instalment,
        // which binds its due date only. The 60.5 paid on an instalment of 50 leaves 10.5 over,
        // the same amount that expense title 700 books as interest.
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                " DT_VECTO, VR_PAR, DT_PAGTO, VR_PAGO) VALUES"
                " (1, 1, 10, 'DM', '1', 1, ?, 50, ?, 60.5), (1, 1, 10, 'DM', '1', 2, ?, 50, NULL,"
                " NULL), (1, 1, 11, 'DM', '1', 1, ?, 20, ?, 20),"
                " (1, 1, 11, 'DM', '1', 2, ?, 20, ?, 20), (2, 1, 10, 'DM', '1', 1, ?, 5, ?, 5)"_s,
                {dia(9), dia(9), dia(30), dia(9), dia(9), dia(9), abril(), dia(9), dia(9)});
        // The two companies give type DM different codes, so a 46 in company 1's rows would mean
        // that the lookup ignored the company.
        db.exec(u"INSERT INTO INT_FOLHAMATIC_COD_HIST (COD_EMP, COD_HIST, DESCRICAO) VALUES"
                " (1, 45, 'DM'), (2, 46, 'DM')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, CNPJ) VALUES"
                " (1, 7, 'FORNECEDOR', '11444777000161'), (1, 8, 'DESPESAS', NULL)"_s);
        // The expense titles point at this account by its reduced code 31, not by '3.1.01', and 31
        // is what the searches are expected to return.
        db.exec(u"INSERT INTO TS_CONTARESULTADO (COD_EMP, COD_CONTA, COD_REDUZIDO, DESCRICAO)"
                " VALUES (1, '3.1.01', 31, 'DESPESAS GERAIS')"_s);
        // FLAG 'D' marks the expense titles and is null on the supplier's. Title 700 is negative
        // and names receivable 10 twice, in DOC, ESPECIE and SERIE and again in the OBS text, so
        // changing one without the other would leave the row at odds with itself.
        db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                " DT_EMISSAO, VR_TOTAL, FLAG, FPG, CONTA_RESULTADO_RED, DOC, ESPECIE, SERIE,"
                " SITUACAO, OBS) VALUES (1, 7, 500, 'NF', 1, ?, 80, NULL, 11, NULL, 500, NULL,"
                " NULL, NULL, NULL), (1, 8, 600, 'DP', 1, ?, 30, 'D', 11, 31, NULL, NULL, NULL,"
                " NULL, 'ALUGUEL'), (1, 8, 601, 'DP', 1, ?, 9, 'D', NULL, 31, NULL, NULL, NULL,"
                " NULL, NULL), (1, 8, 700, 'JC', 1, ?, -10.5, 'D', NULL, 31, 10, 'DM', '1', 'F',"
                " 'REF. A JUROS COBRADOS AO TIT.: 10-SÉRIE: 1-TIPO: DM')"_s,
                {dia(1), dia(1), dia(1), dia(9)});
        // All four instalments fall due and are paid on the same day, so the payables searches can
        // differ only by the kind of title and never by its date.
        db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                " VR_PARCELA, DT_VENCTO, DT_PAGTO, VR_PAGO) VALUES"
                " (1, 7, 500, 'NF', 1, 80, ?, ?, 80), (1, 8, 600, 'DP', 1, 30, ?, ?, 30),"
                " (1, 8, 601, 'DP', 1, 9, ?, ?, 9), (1, 8, 700, 'JC', 1, -10.5, ?, ?, -10.5)"_s,
                {dia(9), dia(9), dia(9), dia(9), dia(9), dia(9), dia(9), dia(9)});
    }

    static QDateTime dia(int d) { return QDate(2026, 3, d).startOfDay(); }
    // The first day after the period. A payment here catches a search whose upper bound takes in
    // one day too many.
    static QDateTime abril() { return QDate(2026, 4, 1).startOfDay(); }

    // The whole of March for branch 1 of company 1. Double entry keeps its default, so a test that
    // wants it must switch it on itself.
    static PedidoIntegracao pedido(LayoutIntegracao layout, MovimentoIntegracao movimento)
    {
        PedidoIntegracao p;
        p.empresa = 1;
        p.filial = 1;
        p.inicio = QDate(2026, 3, 1);
        p.fim = QDate(2026, 3, 31);
        p.layout = layout;
        p.movimento = movimento;
        p.usuario = 3;
        p.nomeUsuario = u"ANA"_s;
        return p;
    }

    // The searches share one signature, so any of them can be passed by address and run over the
    // same company, branch and month as the requests made by pedido.
    db::RowSet abre(db::RowSet (*rotina)(db::Database &, int, int, const QDate &, const QDate &))
    {
        return rotina(db, 1, 1, QDate(2026, 3, 1), QDate(2026, 3, 31));
    }

    // Lines end in CR LF. Splitting "A\r\nB\r\n" at LF gives "A\r", "B\r" and an empty tail; the
    // tail is dropped and the CR is cut from the rest. Empty content gives an empty list. The
    // content must end in a line break, or its last line would be lost.
    QList<QByteArray> linhas(const QByteArray &conteudo)
    {
        QList<QByteArray> r = conteudo.split('\n');
        r.removeLast();
        for (QByteArray &l : r)
            l.chop(1);
        return r;
    }

    int logs() { return db.scalar(u"SELECT COUNT(*) FROM LOG_INTCONT_FOLHAMATIC"_s).toInt(); }
};

} // namespace

// Each search is called directly, without the run, so that a wrong account or a missing row is
// found here before it reaches the layouts checked further down.
TEST_F(IntegracaoContabilDb, TheSearchesMapThePeriodsSettlementsToAccounts)
{
    const db::RowSet cr = abre(&SP_ERP_INTEGRACAO_CONTABIL);
    // Title 10 and title 11 each give their first instalment. The unpaid one, the one paid on 1
    // April and company 2's are left out.
    ASSERT_EQ(cr.size(), 2);
    EXPECT_EQ(cr.value(0, u"CONTA_DEBITO_COD_ACESSO"_s).toString(), u"11"_s);
    EXPECT_EQ(cr.value(0, u"CONTA_CREDITO_COD_ACESSO"_s).toString(), u"40"_s);
    EXPECT_EQ(cr.value(0, u"CONTA_CREDITO_TERCEIRO"_s).toString(), u"11222333000181"_s);
    // The entry carries the amount paid, 60.5, and not the instalment's face value of 50.
    EXPECT_DOUBLE_EQ(cr.value(0, u"VALOR_LANCAMENTO"_s).toDouble(), 60.5);
    EXPECT_EQ(cr.value(1, u"CONTA_DEBITO_COD_ACESSO"_s).toString(), u"12"_s);

    const db::RowSet cp = abre(&SP_ERP_INTEGRACAO_CONTABIL_CP);
    // Only title 500 counts as a supplier's here; the titles flagged 'D' belong to the expense
    // search.
    ASSERT_EQ(cp.size(), 1);
    EXPECT_EQ(cp.value(0, u"CONTA_DEBITO_COD_ACESSO"_s).toString(), u"7"_s);
    EXPECT_EQ(cp.value(0, u"CONTA_CREDITO_COD_ACESSO"_s).toString(), u"11"_s);
    const db::RowSet desp = abre(&SP_ERP_INTEGRACAO_CONTABIL_CP_DESP);
    ASSERT_EQ(desp.size(), 2) << "the interest title is no expense of its own";
    EXPECT_EQ(desp.value(0, u"CONTA_DEBITO_COD_ACESSO"_s).toString(), u"31"_s);
    EXPECT_EQ(desp.value(0, u"CONTA_CREDITO_COD_ACESSO"_s).toString(), u"11"_s);
    // Title 601 has no payment form, so its row stays in the result with a blank credit account.
    // It is the layout that later drops it, as the Prosoft payables test shows.
    EXPECT_EQ(desp.value(1, u"CONTA_CREDITO_COD_ACESSO"_s).toString(), QString());

    // customers with a CNPJ and final consumers apart; the interest charged on its own
    EXPECT_EQ(abre(&PRC_ERP_INTEGRACAO_CONTABIL_CR).size(), 1);
    EXPECT_EQ(abre(&PRC_ERP_INTEGRACAO_CONTABIL_CR_CF).size(), 1);
    // Title 700 is stored as -10.5 and comes out as a positive 10.5, with the sign expressed by
    // the sides: the cash account of receivable 10 is debited and result account 31 credited.
    const db::RowSet juros = abre(&PRC_ERP_INTEGRACAO_CONTABIL_CR_JUROSDESCONTOS);
    ASSERT_EQ(juros.size(), 1);
    EXPECT_DOUBLE_EQ(juros.value(0, u"VALOR_LANCAMENTO"_s).toDouble(), 10.5);
    EXPECT_EQ(juros.value(0, u"CONTA_DEBITO_COD_ACESSO"_s).toString(), u"11"_s);
    EXPECT_EQ(juros.value(0, u"CONTA_CREDITO_COD_ACESSO"_s).toString(), u"31"_s);
    EXPECT_EQ(juros.value(0, u"COD_HISTORICO"_s).toInt(), 45);
    // The same interest title must not appear a second time among the suppliers' interest and
    // discounts.
    EXPECT_TRUE(abre(&PRC_ERP_INTEGRACAO_CONTABIL_CP_FORN_JUROSDESCONTOS).isEmpty());

    // double entry: a header per day and cash account, counting its rows
    const db::RowSet cab = abre(&PRC_ERP_INTEGRACAO_CONTABIL_CR_LC1_DET);
    // One header for account 11 and one for 12, both on 9 March, each covering the single
    // instalment received there.
    ASSERT_EQ(cab.size(), 2);
    EXPECT_EQ(cab.value(0, u"QTD_CONTAS"_s).toInt(), 1);
    EXPECT_EQ(cab.value(0, u"FORMA_PAGTO"_s).toString(), u"BANCO"_s);
}

// The run as a job: a step per source read (three for Folhamatic receivables), the result the
// plain run's; a cancel after the first source leaves the caller's result untouched.
TEST_F(IntegracaoContabilDb, TheRunAsAJobCountsItsSourcesAndACancelLeavesNoResult)
{
    // Keeps the highest position the job reported and asks for a cancel when the position equals
    // cancelaEm. The default of 0 means that the job is never cancelled.
    struct Passos final : jobs::JobObserver {
        void jobChanged(jobs::JobControl &c) override
        {
            ultima = std::max(ultima, c.position());
            if (cancelaEm > 0 && c.position() == cancelaEm)
                c.requestCancel();
        }
        int ultima = 0;
        int cancelaEm = 0;
    };
    const PedidoIntegracao p = pedido(LayoutIntegracao::Folhamatic, MovimentoIntegracao::Receber);
    ResultadoIntegracao r;
    Passos completo;
    ASSERT_TRUE(jobs::runJobHere(JobGeraIntegracaoContabil(db, p, r), &completo).concluido());
    EXPECT_EQ(completo.ultima, 3);
    // One row from each source: the customer with a CNPJ, the final consumer and the interest.
    EXPECT_EQ(r.registros, 3);
    // A second, plain run over the same data must give the same bytes, so the content cannot
    // depend on when or how often it is made.
    EXPECT_EQ(r.conteudo, GeraIntegracaoContabil(db, p).conteudo);
    ResultadoIntegracao porRunJob;
    EXPECT_TRUE(jobs::runJob(JobGeraIntegracaoContabil(db, p, porRunJob)).concluido());
    EXPECT_EQ(porRunJob.conteudo, r.conteudo);

    // The job holds a reference to this result. The cancel arrives at position 1, after one source
    // has been read, and the rows already gathered must not be written into it.
    ResultadoIntegracao intacto;
    Passos cancelado;
    cancelado.cancelaEm = 1;
    EXPECT_TRUE(
        jobs::runJobHere(JobGeraIntegracaoContabil(db, p, intacto), &cancelado).cancelado());
    EXPECT_EQ(cancelado.ultima, 1);
    EXPECT_EQ(intacto.registros, 0);
    EXPECT_TRUE(intacto.conteudo.isEmpty());
}

// Follows one result through the whole chain: ask whether there is movement, generate, save with
// its log, then export from the log by the generation number.
TEST_F(IntegracaoContabilDb, AFolhamaticRunLogsItsRowsAndItsFileInOneGoAndExportsThemBack)
{
    const PedidoIntegracao p = pedido(LayoutIntegracao::Folhamatic, MovimentoIntegracao::Receber);
    ASSERT_TRUE(HaMovimento(db, p));
    const ResultadoIntegracao r = GeraIntegracaoContabil(db, p);
    EXPECT_EQ(r.registros, 3);
    const QList<QByteArray> ls = linhas(r.conteudo);
    ASSERT_EQ(ls.size(), 3);
    // History 45 is padded to the four positions of its field.
    EXPECT_EQ(campo(ls[0], 42, 45), "0045");
    // The third record is the interest: 10.50 written in cents over twelve positions, without a
    // decimal separator.
    EXPECT_EQ(campo(ls[2], 47, 58), "000000001050");
    EXPECT_EQ(campo(ls[2], 328, 328), "D");

    const QString caminho = pasta.filePath(u"folha.txt"_s);
    // For this layout the save returns the generation number, which is the key to the log row and
    // to the stored file.
    const int geracao = GravaIntegracaoContabil(db, p, r, caminho);
    ASSERT_GT(geracao, 0);
    EXPECT_EQ(leArquivo(caminho), r.conteudo);
    // Hidden files are listed too, so a temporary file left behind by the save would fail the
    // check.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{u"folha.txt"_s});
    QSqlQuery log = db.exec(u"SELECT L.QTD_REGISTROS, L.TIPO_LIQ, L.NOME_USUARIO, A.ARQUIVO"
                            " FROM LOG_INTCONT_FOLHAMATIC L JOIN LOG_INTCONT_FOLHAMATIC_ARQ A"
                            " ON A.COD_GERACAO = L.COD_GERACAO"_s);
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.value(0).toInt(), 3);
    EXPECT_EQ(log.value(1).toString(), u"Liquidação - CR"_s);
    EXPECT_EQ(log.value(2).toString(), u"ANA"_s);
    EXPECT_EQ(log.value(3).toByteArray(), r.conteudo);
    // A single joined row means one log entry with one file, not one per record.
    EXPECT_FALSE(log.next());

    // a name that already ends in .txt takes a second one
    const QString exportado = ExportaArquivoGerado(db, 1, 1, geracao, 3, caminho);
    EXPECT_EQ(exportado, caminho + u".txt"_s);
    EXPECT_EQ(leArquivo(exportado), r.conteudo);
    // The generation belongs to company 1; the same number asked for by company 2 must raise an
    // error instead of handing over the file.
    EXPECT_THROW(ExportaArquivoGerado(db, 2, 1, geracao, 3, caminho), Error);
}

TEST_F(IntegracaoContabilDb, ARefusedRunWritesNoFileAndLogsNothing)
{
    // a standard history of five digits for the record's four
    db.exec(u"UPDATE INT_FOLHAMATIC_COD_HIST SET COD_HIST = 12345 WHERE COD_EMP = 1"_s);
    const PedidoIntegracao p = pedido(LayoutIntegracao::Folhamatic, MovimentoIntegracao::Receber);
    // FAIL leaves the test at once, so a run that is not refused cannot slip past the checks on
    // the message.
    try {
        GeraIntegracaoContabil(db, p);
        FAIL() << "refused";
    } catch (const Error &e) {
        // Only the start is compared, as the original message follows it. The day named is that of
        // the settlement being written, 9 March.
        EXPECT_TRUE(e.message().startsWith(
            u"Erro ao gerar registro CR. Problema na liquidação do dia: 09/03/2026. Msg. Original: "_s))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u"Linha 1 do arquivo, campo COD_HISTORICO"_s))
            << e.message().toStdString();
    }
    // The error comes while the content is being generated, before there is a result to save, so
    // the log and the folder stay as they were.
    EXPECT_EQ(logs(), 0);
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());
}

TEST_F(IntegracaoContabilDb, ProsoftSimplePayablesNumberTheExpensesAfterTheSuppliers)
{
    const PedidoIntegracao p = pedido(LayoutIntegracao::Prosoft, MovimentoIntegracao::Pagar);
    const ResultadoIntegracao r = GeraIntegracaoContabil(db, p);
    const QList<QByteArray> ls = linhas(r.conteudo);
    // the expense without a cash account leaves no record and no gap
    ASSERT_EQ(ls.size(), 2);
    // Supplier title 500 takes number 1 and expense title 600 number 2; title 601 uses up none.
    EXPECT_EQ(campo(ls[0], 1, 8), "LC100001");
    EXPECT_EQ(campo(ls[1], 1, 8), "LC100002");
    // Cash account 11 and result account 31 are each padded to five positions.
    EXPECT_EQ(campo(ls[1], 69, 73), "00011");
    EXPECT_EQ(campo(ls[1], 93, 97), "00031");
    const QString caminho = pasta.filePath(u"prosoft.txt"_s);
    // This layout keeps no log: the save returns 0 as the generation number but still writes the
    // file.
    EXPECT_EQ(GravaIntegracaoContabil(db, p, r, caminho), 0);
    EXPECT_EQ(leArquivo(caminho), r.conteudo);
    EXPECT_EQ(logs(), 0);
}

TEST_F(IntegracaoContabilDb, ProsoftDoubleEntryWritesABatchPerDayAndCashAccount)
{
    PedidoIntegracao p = pedido(LayoutIntegracao::Prosoft, MovimentoIntegracao::Receber);
    p.partidaDobrada = true;
    const QList<QByteArray> ls = linhas(GeraIntegracaoContabil(db, p).conteudo);
    // Two cash accounts on one day make two batches, each with an LC1 header and two LC2 lines: 2
    // × 3 = 6.
    ASSERT_EQ(ls.size(), 6);
    EXPECT_EQ(campo(ls[0], 1, 12), "LC100001   2");
    EXPECT_EQ(campo(ls[0], 66, 68), "002");
    // An LC2 line repeats its batch number, 00001, then counts within the batch, 001 and 002, then
    // gives the side and the account. Till batch 00002 starts again with its own LC1 header.
    EXPECT_EQ(campo(ls[1], 1, 17), "LC200001001D   11");
    EXPECT_EQ(campo(ls[2], 1, 17), "LC200001002C   40");
    // Here the amount has a decimal point and sixteen positions, unlike the cents of the
    // Folhamatic record.
    EXPECT_EQ(campo(ls[2], 37, 52), "0000000000060.50");
    EXPECT_EQ(campo(ls[3], 1, 12), "LC100002   2");
}

TEST_F(IntegracaoContabilDb, EmptyPeriodsAndAMissingBranch)
{
    PedidoIntegracao p = pedido(LayoutIntegracao::DataPlus, MovimentoIntegracao::Receber);
    // The request is reused down the test, so every case below also runs over this one day without
    // settlements.
    p.inicio = p.fim = QDate(2026, 5, 1);
    const ResultadoIntegracao vazio = GeraIntegracaoContabil(db, p);
    EXPECT_TRUE(vazio.conteudo.isEmpty());
    EXPECT_TRUE(vazio.aviso.isEmpty()) << "an empty period writes an empty file, silently";

    p.layout = LayoutIntegracao::Folhamatic;
    // Folhamatic and Prosoft double entry answer an empty period with a notice, each with its own
    // wording, and do not raise an error.
    EXPECT_FALSE(HaMovimento(db, p));
    EXPECT_EQ(GeraIntegracaoContabil(db, p).aviso, u"Período sem movimentação."_s);

    p.layout = LayoutIntegracao::Prosoft;
    p.partidaDobrada = true;
    EXPECT_EQ(GeraIntegracaoContabil(db, p).aviso,
              u"Não há dados para geração no período especificado."_s);

    // A missing branch is an error and not a notice, even though the period is empty as well.
    p.filial = 0;
    try {
        GeraIntegracaoContabil(db, p);
        FAIL() << "refused";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Cadastre uma filial."_s);
    }
}

// Two workstations logging at once take their own numbers, each file under its log row's.
TEST_F(IntegracaoContabilDb, TwoWorkstationsLogTheirRunsUnderTheirOwnNumbers)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the counter's lock is PostgreSQL's";
    const PedidoIntegracao p = pedido(LayoutIntegracao::Folhamatic, MovimentoIntegracao::Receber);
    // Generated once, before the threads start. They only read it, so whatever varies between the
    // saves comes from the numbering.
    const ResultadoIntegracao r = GeraIntegracaoContabil(db, p);
    const db::ConnectionSettings settings = t.settings();
    constexpr int porEstacao = 15;
    // An exception that escaped a thread would end the whole program, so each thread counts its
    // failure here and the main thread checks the count after both have joined.
    std::atomic<int> falhas{0};
    const QString dir = pasta.path();
    const auto estacao = [&settings, &p, &r, &falhas, dir](int n) {
        try {
            // Each thread opens its own connection, because a Qt SQL connection may be used only
            // from the thread that created it.
            auto outra = db::Database::open(settings, u"estacao"_s);
            // The names carry the station and the turn, e1_0.txt to e2_14.txt, so the two never
            // write the same file.
            for (int i = 0; i < porEstacao; ++i)
                GravaIntegracaoContabil(*outra, p, r, dir + u"/e%1_%2.txt"_s.arg(n).arg(i));
        } catch (...) {
            ++falhas;
        }
    };
    std::thread a(estacao, 1);
    std::thread b(estacao, 2);
    a.join();
    b.join();
    ASSERT_EQ(falhas.load(), 0);
    // 2 × 15 saves must give 30 different numbers; a number taken twice would lower the count.
    EXPECT_EQ(
        db.scalar(u"SELECT COUNT(DISTINCT COD_GERACAO) FROM LOG_INTCONT_FOLHAMATIC"_s).toInt(),
        2 * porEstacao);
    // The join must also give 30. A stored file without its log row would lower it, and a number
    // shared by two saves would raise it.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM LOG_INTCONT_FOLHAMATIC_ARQ A"
                        " JOIN LOG_INTCONT_FOLHAMATIC L ON L.COD_GERACAO = A.COD_GERACAO"_s)
                  .toInt(),
              2 * porEstacao);
}

// The invoice number goes into the sources' seven-character DOCUMENTO whole or not at all.
TEST_F(IntegracaoContabilDb, ADocumentThatDoesNotFitItsSevenCharactersIsRefusedNotCut)
{
    using Fonte = db::RowSet (*)(db::Database &, int, int, const QDate &, const QDate &);
    const Fonte fontes[] = {&SP_ERP_INTEGRACAO_CONTABIL, &SP_ERP_INTEGRACAO_CONTIMATIC_CR};
    struct T {
        int nf;
        const char *erro; // empty: written whole
    };
    // Seven digits just fit and eight do not, so the pair stands on both sides of the limit.
    const T cases[] = {
        {1234567, ""},
        {12345678, "O documento 12345678 do título 10 não cabe no campo DOCUMENTO (até 7 caracteres)."},
    };
    for (const T &c : cases) {
        // Title 10 gives the first row of both searches, which is why the check below reads row 0.
        db.exec(u"UPDATE CR_TITULO SET NF = ? WHERE COD_EMP = 1 AND TITULO = 10"_s, {c.nf});
        for (Fonte f : fontes) {
            try {
                const db::RowSet r = abre(f);
                // Both ways out are checked. If the search returns when an error was due, the
                // expected text is not empty and this fails; if it throws when none was due, the
                // message differs from the empty text in the handler.
                EXPECT_EQ(QString::fromUtf8(c.erro), QString());
                EXPECT_EQ(r.value(0, u"DOCUMENTO"_s).toString(), QString::number(c.nf));
            } catch (const Error &e) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.erro));
            }
        }
    }
}
