/*
 * Seeds movements and related rows in a test database, asks for a deletion and reads back what
 * went, what stayed and which message came. Two calls are exercised: VerificaExclusaoMovimento,
 * the check made before the user is asked, and ExcluiMovimentoEntrada, which repeats some of its
 * refusals when it deletes. The request sent to the second carries the DATA_ALT read from the
 * stored header, so it has to be built after the movement exists. Stock, titles, batches, purchase
 * orders and unprocessed copies are compared through counts and balances. The last parts of the
 * deletion's contract, locking and statement plans, are tested with two connections and with a
 * statement recorder.
 */
#include "receipt/entrada/exclusao_movimento.h"

#include "framework/core/app_home.h"
#include "framework/db/row_lock.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/two_workstations.h"
#include "payables/verba_comercial.h"
#include "receipt/entrada/transferencia_movimento.h"
#include "receipt/tests/movimento_estoque_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QThread>

#include <atomic>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace Qt::StringLiterals;
using tarvo::receipt::teste::MovimentoEstoqueFixture;
using tarvo::testing::TestDatabase;

namespace {

// Adds to the stock-movement fixture a request builder, a payable title and a snapshot. Tests that
// loop over cases create one per case, so no row passes from one case to the next.
struct ExclusaoFixture : MovimentoEstoqueFixture {
    MovimentoExclusao exclusao(int lanc, int empresa = 1)
    {
        // The values identify the movement by company and number together; the number alone is not
        // unique, as the test with movement 5 in two companies shows.
        MovimentoExclusao m;
        m.empresa = empresa;
        m.usuario = 7;
        m.apelido = u"ANA"_s;
        m.nomeUsuario = u"ANA SOUZA"_s;
        m.lanc = lanc;
        // DATA_ALT is copied from the stored header at the time of this call. A request built
        // before a later change of that column holds the old value and is refused as altered by
        // another user.
        m.dataAltCarregada =
            db::toDateTime(cabecalhoGravado(lanc, empresa).value(u"DATA_ALT"_s));
        return m;
    }

    // The payable title the save writes for a supplier movement, with two instalments.
    void tituloPagar(int lanc)
    {
        // The title takes the movement's own number as TITULO, with supplier 5 and type NF. These
        // are the values that tie the payable to the movement, so a change here has to follow the
        // supplier used by compra().
        db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV)"
                " VALUES (1, 5, ?, 'NF', 1)"_s,
                {lanc});
        // Both instalments leave DT_PAGTO null, meaning unpaid; a paid one would make the deletion
        // refuse.
        db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA)"
                " VALUES (1, 5, ?, 'NF', 1), (1, 5, ?, 'NF', 2)"_s,
                {lanc, lanc});
    }

    // Every row the deletion must leave as it was, to compare before and after.
    QList<int> retrato()
    {
        // The list holds seven counts followed by two balances, in a fixed order, so two snapshots
        // can be compared with a plain equality.
        QList<int> r;
        for (const char *t : {"CE_MOVIM", "CE_MOVIM_ITEM", "CE_MOVIM_OBS", "CP_TITULOS",
                              "CP_PARCELAS", "CE_LOTEVALIDADE", "CE_MOVIMENTO_ESTOQUE"})
            r << conta(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(t));
        // Balances are scaled by 1000 and cut to int so that they fit the same list as the counts:
        // a balance of 4 becomes 4000. Only product 10 is sampled, the physical balance in branch
        // 2 and the fiscal one in branch 1.
        r << int(saldo("ESTOQUE", 2, 10) * 1000) << int(saldo("EST_FISCAL", 1, 10) * 1000);
        return r;
    }
};

QStringList logs()
{
    // The folder may already hold logs of earlier failures, so callers compare the size before and
    // after instead of expecting an absolute number.
    return QDir(homePath(u"Logs_Estoques_Entrada"_s)).entryList(QDir::Files);
}

} // namespace

TEST(ExclusaoMovimento, TheMovementGoesWithItsStockTitleBatchesAndUnprocessedRows)
{
    ExclusaoFixture f;
    MovimentoSalvar m = MovimentoEstoqueFixture::compra();
    m.lotes << MovimentoEstoqueFixture::lote(10, 4, QDate(2027, 1, 5), 1);
    const int lanc = f.salva(m);
    f.tituloPagar(lanc);
    // The transfer copy not taken in and the incoming NF-e of the same document.
    f.db.exec(u"INSERT INTO CE_MOVIM_NPROC (COD_EMP, LANC, DOC, ORIGEM, FLAG, COD_DIV, COD_FORN,"
              " SERIE) VALUES (1, 900, ?, 2, '0', 2, 5, '1'), (1, 901, 321, 3, '0', 1, 5, '1'),"
              " (1, 902, 321, 3, '0', 1, 5, '2')"_s,
              {lanc});
    // Item rows exist for 900 and 901 only, the two entries that must go. Their table is therefore
    // expected to end empty, although header 902 remains.
    f.db.exec(u"INSERT INTO CE_MOVIM_ITEM_NPROC (COD_EMP, LANC, ITEM, PRODUTO) VALUES"
              " (1, 900, 1, '10'), (1, 901, 1, '10')"_s);
    // The title is numbered 901, after the unprocessed entry and not after the movement. The
    // deletion can reach it only by first finding entry 901 through the document's data.
    f.db.exec(u"INSERT INTO NF_TITULOS_NPROC (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV)"
              " VALUES (1, 5, 901, 'P', 1)"_s);
    f.db.exec(u"INSERT INTO NF_PARCELAS_NPROC (COD_EMPR, COD_FORN, COD_TITULO, PARCELA) VALUES"
              " (1, 5, 901, 1)"_s);
    f.db.exec(u"INSERT INTO CE_MOVIM_OBS (COD_EMP, LANC, ITEM, COD_PROD, VL_ICMS) VALUES"
              " (1, ?, 1, 10, 1.2)"_s,
              {lanc});
    // Confirms that the save really posted 4 units in branch 2. Without it, the zero balances
    // expected at the end could also come from a save that never moved stock.
    ASSERT_DOUBLE_EQ(f.saldo("ESTOQUE", 2, 10), 4);

    const ResultadoExclusaoMovimento r = ExcluiMovimentoEntrada(f.db, f.exclusao(lanc));
    ASSERT_TRUE(r.excluido) << r.mensagem.toStdString();
    // The counts have no filter by movement, which is enough here because this test saves a single
    // movement and everything left over would belong to it.
    for (const char *t : {"CE_MOVIM", "CE_MOVIM_ITEM", "CE_MOVIM_OBS", "CP_TITULOS", "CP_PARCELAS",
                          "CE_LOTEVALIDADE", "CE_MOVIM_ITEM_NPROC", "NF_TITULOS_NPROC",
                          "NF_PARCELAS_NPROC"})
        EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(t)), 0) << t;
    // Only the other series' NF-e stays.
    EXPECT_EQ(f.conta(u"SELECT LANC FROM CE_MOVIM_NPROC"_s), 902);
    // The fiscal balance of the document's branch and the physical one of the item's branch.
    for (const char *c : {"EST_FISCAL", "ESTOQUE"})
        for (int filial : {1, 2})
            for (int produto : {10, 20})
                EXPECT_DOUBLE_EQ(f.saldo(c, filial, produto), 0) << c << filial << produto;
    // The reversal leaves a trace in the stock ledger: two output rows of type 'S', whose history
    // quotes the movement number and branch 2.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE WHERE TIPO_MOVTO = 'S' AND"
                      " HISTORICO = ?"_s,
                      {u"Estorno de entrada de produto pelo lançamento %1 filial 2"_s.arg(lanc)}),
              2);
}

TEST(ExclusaoMovimento, MovementFiveOfCompanyOneGoesAndFiveOfCompanyTwoStays)
{
    ExclusaoFixture f;
    for (int empresa : {1, 2}) {
        // Both companies get the same number, branch, supplier and document. COD_EMP is the only
        // difference, so a statement that forgot the company would also take the other movement.
        f.db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, DOC, CFOP, TIPO,"
                  " FISCAL, FLAG) VALUES (?, 5, 1, 5, 77, '1102', '2', 'N', 'F')"_s,
                  {empresa});
        // The rows are inserted directly, without the save, so no stock is posted for the 3 units
        // and both balances start at zero.
        f.db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD,"
                  " COD_FIL_EST_FISICO) VALUES (?, 5, 1, '10', 3, 1)"_s,
                  {empresa});
    }
    const ResultadoExclusaoMovimento r = ExcluiMovimentoEntrada(f.db, f.exclusao(5));
    ASSERT_TRUE(r.excluido) << r.mensagem.toStdString();
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CE_MOVIM WHERE COD_EMP = 1"_s), 0);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CE_MOVIM WHERE COD_EMP = 2 AND LANC = 5"_s), 1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM WHERE COD_EMP = 2"_s), 1);
    // From zero, the reversal of 3 units gives -3. A negative balance is thus the expected result
    // here and shows that the quantity was taken out once.
    EXPECT_DOUBLE_EQ(f.saldo("ESTOQUE", 1, 10, 1), -3); // an internal movement: physical only
    EXPECT_DOUBLE_EQ(f.saldo("ESTOQUE", 1, 10, 2), 0);
}

TEST(ExclusaoMovimento, AllowanceRemovalsFollowEachChangeOfOrder)
{
    ExclusaoFixture f;
    f.db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, DOC, CFOP, TIPO, FISCAL,"
              " FLAG) VALUES (1, 8, 1, 5, 77, '1556', '1', 'S', 'F')"_s);
    int item = 0;
    // The sequence tells three ways of removing apart: one removal per item would run four times,
    // one per distinct order twice, and one per change of order three times, since order 10 comes
    // back after 12.
    for (int pedido : {10, 10, 12, 10})
        f.db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, COD_PEDVDA,"
                  " COD_FIL_PEDVDA, COD_FIL_EST_FISICO) VALUES (1, 8, ?, '10', 1, ?, 3, 1)"_s,
                  {++item, pedido});
    // The orders' postings of movement 8 (branch 1), and one of another movement that stays.
    payables::CadastraVerbaBasica(f.db, 1);
    for (int pedido : {10, 12})
        f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_VEND, DATA)"
                  " VALUES (1, ?, 3, 4, ?)"_s,
                  {pedido, QDate(2026, 3, 2)});
    int seq = 0;
    // The third posting shares order 10 with a removed one but belongs to movement 9, so the
    // removal has to filter by movement as well as by order.
    for (const auto &[pedido, lanc] : {std::pair{10, 8}, std::pair{12, 8}, std::pair{10, 9}})
        f.db.exec(u"INSERT INTO VD_VBEXTRATO (COD_EMP, SEQ, COD_VEND, COD_EVTO, TIPO, DATA, STATUS,"
                  " ORIGEM, VLR_MOVTO, COD_PEDVDA, COD_FIL_MOVTO, COD_MOV)"
                  " VALUES (1, ?, 4, 2, 'S', ?, '0', '0', -5, ?, 1, ?)"_s,
                  {++seq, QDate(2026, 3, 2), pedido, lanc});
    db::StatementRecorder gravador;
    // The recorder is attached only now so that the seeding statements above stay out of the
    // count.
    f.db.setStatementRecorder(&gravador);
    const ResultadoExclusaoMovimento r = ExcluiMovimentoEntrada(f.db, f.exclusao(8));
    // Detached before the checks, whose own queries would be recorded too. The recorder is
    // declared after the fixture and so destroyed before it; the database must not keep the
    // pointer.
    f.db.setStatementRecorder(nullptr);
    ASSERT_TRUE(r.excluido) << r.mensagem.toStdString();
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM VD_VBEXTRATO"_s), 1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM VD_VBEXTRATO WHERE COD_MOV = 9"_s), 1);
    // Once per change of order: 10, 12, 10.
    int remocoes = 0;
    // The runs are added up instead of counting the entries, because one recorded statement can
    // stand for several executions with different values.
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.startsWith(u"DELETE FROM VD_VBEXTRATO"_s))
            remocoes += st.runs;
    EXPECT_EQ(remocoes, 3);
}

// A batch of the movement with outputs would be left pointing at a deleted movement: the
// deletion is refused before any write.
TEST(ExclusaoMovimento, ABatchWithOutputsRefusesTheWholeDeletion)
{
    ExclusaoFixture f;
    MovimentoSalvar m = MovimentoEstoqueFixture::compra();
    m.lotes << MovimentoEstoqueFixture::lote(10, 4, QDate(2027, 1, 5), 1);
    const int lanc = f.salva(m);
    f.tituloPagar(lanc);
    // Turns the batch of 4 units into one with 1 unit out and 3 left. No WHERE is needed, as this
    // is the only batch in the database.
    f.db.exec(u"UPDATE CE_LOTEVALIDADE SET SAIDAS = 1, SLD_FINAL = 3"_s);
    // Taken after the batch was changed, so the comparison covers only what the deletion itself
    // might do.
    const QList<int> antes = f.retrato();
    const ResultadoExclusaoMovimento r = ExcluiMovimentoEntrada(f.db, f.exclusao(lanc));
    EXPECT_FALSE(r.excluido);
    // The batch number is its expiry date written as day, month and year without the leading zero:
    // 5 January 2027 gives 5012027.
    EXPECT_EQ(r.mensagem,
              u"Lote 5012027 código 1 já possui saídas. Verifique manualmente este lote."_s);
    // A refusal by rule has type "I" and no log file. A database failure, tested next, has type
    // "E" and leaves a log.
    EXPECT_EQ(r.tipo, u"I"_s);
    EXPECT_TRUE(r.arquivoLog.isEmpty());
    EXPECT_EQ(f.retrato(), antes);
}

TEST(ExclusaoMovimento, AFailureAtTheTitleStepLeavesMovementStockAndTitlesAsTheyWere)
{
    ExclusaoFixture f;
    const int lanc = f.salva(MovimentoEstoqueFixture::compra());
    f.tituloPagar(lanc);
    // A trigger makes the deletion of an instalment fail inside the database itself. PostgreSQL
    // needs a separate function for it, while SQLite takes the body within the trigger.
    if (TestDatabase::onPostgres()) {
        f.db.exec(u"CREATE FUNCTION parcela_presa() RETURNS trigger LANGUAGE plpgsql AS"
                  " $$ BEGIN RAISE EXCEPTION 'parcela presa'; END $$"_s);
        f.db.exec(u"CREATE TRIGGER parcela_presa BEFORE DELETE ON CP_PARCELAS FOR EACH ROW"
                  " EXECUTE FUNCTION parcela_presa()"_s);
    } else {
        // In SQLite, RAISE(ABORT) undoes only the failing statement and keeps the transaction
        // open. What the deletion wrote before has to be undone by its own rollback, which the
        // snapshot at the end verifies.
        f.db.exec(u"CREATE TRIGGER parcela_presa BEFORE DELETE ON CP_PARCELAS BEGIN"
                  " SELECT RAISE(ABORT, 'parcela presa'); END"_s);
    }
    const QList<int> antes = f.retrato();
    const int logsAntes = int(logs().size());
    const ResultadoExclusaoMovimento r = ExcluiMovimentoEntrada(f.db, f.exclusao(lanc));
    EXPECT_FALSE(r.excluido);
    // The message is made of two parts: a fixed text naming the step that failed and, after it,
    // the database's own text, where the trigger's words must appear.
    EXPECT_TRUE(r.mensagem.startsWith(
        u"Erro na exclusão dos lançamentos do C.P Cód(11) Msg.Original: "_s))
        << r.mensagem.toStdString();
    EXPECT_TRUE(r.mensagem.contains(u"parcela presa"_s)) << r.mensagem.toStdString();
    EXPECT_EQ(r.tipo, u"E"_s);
    EXPECT_FALSE(r.arquivoLog.isEmpty());
    EXPECT_EQ(int(logs().size()), logsAntes + 1);
    EXPECT_EQ(f.retrato(), antes);
}

TEST(ExclusaoMovimento, ATransferTakenInIsRefusedAndOneWaitingLosesItsCopy)
{
    // FLAG belongs to the unprocessed copy at the destination: "1" when it was taken in, which
    // blocks the deletion, and "0" while it still waits.
    const struct {
        const char *flag;
        bool excluido;
    } casos[] = {{"1", false}, {"0", true}};
    for (const auto &c : casos) {
        ExclusaoFixture f;
        const int lanc = f.salva(MovimentoEstoqueFixture::compra());
        // The copy points back to the movement through DOC, which holds the movement's number,
        // together with origin 2.
        f.db.exec(u"INSERT INTO CE_MOVIM_NPROC (COD_EMP, LANC, DOC, ORIGEM, FLAG) VALUES"
                  " (1, 900, ?, 2, ?)"_s,
                  {lanc, QString::fromLatin1(c.flag)});
        f.db.exec(u"INSERT INTO CE_MOVIM_ITEM_NPROC (COD_EMP, LANC, ITEM, PRODUTO) VALUES"
                  " (1, 900, 1, '10')"_s);
        // Asked before the deletion, because a successful one removes the copy this function looks
        // for. It answers true when the transfer was taken in, the opposite of the expected
        // deletion.
        EXPECT_EQ(VerificaIntegracao(f.db, 1, lanc), !c.excluido) << c.flag;
        const ResultadoExclusaoMovimento r = ExcluiMovimentoEntrada(f.db, f.exclusao(lanc));
        EXPECT_EQ(r.excluido, c.excluido) << c.flag;
        EXPECT_EQ(r.mensagem, c.excluido ? QString() : TextoMovimentoIntegrado()) << c.flag;
        // One figure serves three tables: a refused deletion leaves the movement, the copy and the
        // copy's item, one row each, and an accepted one leaves none.
        const int restantes = c.excluido ? 0 : 1;
        EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CE_MOVIM"_s), restantes) << c.flag;
        EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CE_MOVIM_NPROC"_s), restantes) << c.flag;
        EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM_NPROC"_s), restantes) << c.flag;
    }
}

TEST(ExclusaoMovimento, TheGatesRefuseBeforeTheQuestion)
{
    // The flag chooses the side that is examined: "F" looks at the payable instalments of the
    // supplier, "C" at the receivable ones of the return. The second case differs from the first
    // only by the missing instalment and must pass.
    const struct {
        const char *caso;
        const char *flag, *obs, *modelo;
        const char *preparo; // null: nothing
        const char *mensagem; // null: goes on
    } casos[] = {
        {"supplier, paid instalment", "F", "", "55",
         "INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA, DT_PAGTO)"
         " VALUES (1, 5, 301, 'NF', 1, '2026-12-05')",
         "Existem parcela(s) paga(s) para o título do contas a pagar vinculado a este lançamento "
         "\r Exclusão cancelada !"},
        {"supplier, no title", "F", "", "55", nullptr, nullptr},
        {"van", "F", "", "PE", nullptr,
         "Lançamento foi gerado pela rotina de Pronta Entrega, impossível excluir!"},
        {"return, boleto", "C", "GERADO ESTORNO DE VENDA N.º 44", "55",
         "INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, BOLID) VALUES"
         " (1, 1, 88, 'NF', '0', 1, 9)",
         "Existem boleto(s) emitido(s) para o título do contas a receber vinculado a este "
         "lançamento \r Exclusão cancelada !"},
        // Refused as the alteration refuses it: the deletion would delete a settled title.
        {"return, paid", "C", "GERADO ESTORNO DE VENDA N.º 44", "55",
         "INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, DT_PAGTO)"
         " VALUES (1, 1, 88, 'NF', '0', 1, '2026-12-05')",
         "Existem parcela(s) paga(s) para o título do contas a receber vinculado a este "
         "lançamento \r Exclusão cancelada !"},
    };
    for (const auto &c : casos) {
        ExclusaoFixture f;
        // Title 88 is linked to movement 301 only by the text of OBS, and the return cases hang
        // their instalment on it. It is seeded for the supplier cases as well, where it must not
        // stop the deletion.
        f.db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, OBS)"
                  " VALUES (1, 1, 88, 'NF', '0', 5, 'MOVIM ENTRADA LANC 301')"_s);
        if (c.preparo)
            f.db.exec(QString::fromUtf8(c.preparo));
        // Movement 301 is never written to the database. The check works from the values in this
        // structure and from the titles it finds for them.
        MovimentoAlteracao m;
        m.empresa = 1;
        m.apelido = u"ANA"_s;
        m.lanc = 301;
        m.filial = 1;
        m.data = QDate(2026, 12, 2);
        m.modelo = QString::fromLatin1(c.modelo);
        m.flag = QString::fromLatin1(c.flag);
        m.obs = QString::fromUtf8(c.obs);
        m.parceiro = 5;
        m.tipo = u"1"_s;
        const std::optional<RecusaAlteracao> r = VerificaExclusaoMovimento(f.db, m);
        if (c.mensagem) {
            // The assertion must come before the optional is read. When it fails, it leaves the
            // whole test, so the remaining cases are not run.
            ASSERT_TRUE(r) << c.caso;
            EXPECT_EQ(r->mensagem, QString::fromUtf8(c.mensagem)) << c.caso;
            EXPECT_EQ(r->tipo, u"I"_s) << c.caso;
        } else {
            EXPECT_FALSE(r) << c.caso;
        }
    }
}

TEST(ExclusaoMovimento, AClosedMonthRefusesAndASavedSinceMovementIsNotDeleted)
{
    ExclusaoFixture f;
    const int lanc = f.salva(MovimentoEstoqueFixture::compra());
    // The closed period is kept by company, branch, month and year. Branch 1 and December 2026
    // match the filial and data given to the check below.
    f.db.exec(u"INSERT INTO NF_FECHTO_CUSTOMEDIO (COD_EMP, COD_DIV, MES, ANO, STATUS_FECHADO)"
              " VALUES (1, 1, 12, 2026, 'Fechado')"_s);
    MovimentoAlteracao a;
    a.empresa = 1;
    a.apelido = u"ANA"_s;
    a.lanc = lanc;
    a.filial = 1;
    a.data = QDate(2026, 12, 2);
    a.flag = u"F"_s;
    const std::optional<RecusaAlteracao> r = VerificaExclusaoMovimento(f.db, a);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem,
              u"ANA, período do lançamento com status FECHADO!\rExclusão não permitida."_s);
    // The refusal also names the field the screen should focus, here the date, since the date
    // decides the period.
    EXPECT_EQ(r->foco, u"dbeData"_s);

    // Built before the update that follows, so it keeps the old DATA_ALT and plays the user whose
    // screen was loaded before someone else saved.
    MovimentoExclusao velha = f.exclusao(lanc);
    f.db.exec(u"UPDATE CE_MOVIM SET DATA_ALT = ? WHERE LANC = ?"_s,
              {QDateTime(QDate(2026, 12, 3), QTime(9, 0)), lanc});
    // The period is still closed at this point, yet the message expected is the one about the
    // altered movement.
    const ResultadoExclusaoMovimento e = ExcluiMovimentoEntrada(f.db, velha);
    EXPECT_FALSE(e.excluido);
    EXPECT_EQ(e.mensagem, u"Lançamento alterado por outro usuário"_s);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CE_MOVIM"_s), 1);
}

TEST(ExclusaoMovimento, ACustomerReturnTakesItsCreditAndReversalOrderOnly)
{
    ExclusaoFixture f;
    // Number 12 is the beginning of 120. Since titles and orders are found by a text ending in the
    // movement number, a comparison by prefix would take the rows of both.
    for (int lanc : {12, 120}) {
        f.db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, DOC, CFOP, TIPO,"
                  " FISCAL, FLAG) VALUES (1, ?, 1, 8, ?, '1556', '1', 'S', 'C')"_s,
                  {lanc, lanc});
        f.db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, OBS)"
                  " VALUES (1, 1, ?, 'NF', '0', 8, ?)"_s,
                  {lanc, u"MOVIM ENTRADA LANC %1"_s.arg(lanc)});
        f.db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA)"
                  " VALUES (1, 1, ?, 'NF', '0', 1)"_s,
                  {lanc});
        // The order's OBS starts with a blank, unlike the title's, and the order number is
        // unrelated to the text: 1012 for movement 12 and 1120 for movement 120.
        f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, OBS) VALUES (1, ?, 8, ?)"_s,
                  {lanc + 1000, u" MOVIM ENTRADA LANC %1"_s.arg(lanc)});
        f.db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD) VALUES"
                  " (1, ?, 1, 10), (1, ?, 2, 20)"_s,
                  {lanc + 1000, lanc + 1000});
    }
    const ResultadoExclusaoMovimento r = ExcluiMovimentoEntrada(f.db, f.exclusao(12));
    ASSERT_TRUE(r.excluido) << r.mensagem.toStdString();
    // Here conta reads a value, not a count: the surviving title must be the one numbered 120.
    EXPECT_EQ(f.conta(u"SELECT TITULO FROM CR_TITULO"_s), 120);
    EXPECT_EQ(f.conta(u"SELECT TITULO FROM CR_PARCELAS"_s), 120);
    EXPECT_EQ(f.conta(u"SELECT COD_PED FROM PV_PEDIDO"_s), 1120);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PV_PED_ITEM WHERE COD_PED = 1120"_s), 2);
    // The total equals the count for order 1120 above, so both lines of order 1012 are gone.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PV_PED_ITEM"_s), 2);
}

// One workstation deletes the movement while another settles an instalment of its payable:
// either the settlement waits and finds the title gone, or the deletion sees it paid.
TEST(ExclusaoMovimento, ADeletionAgainstASettlementOfItsTitleOneWins)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    // Round 0 starts the deletion first and round 1 the settlement, so both orders of arrival are
    // tried.
    for (int rodada = 0; rodada < 2; ++rodada) {
        ExclusaoFixture f;
        const int lanc = f.salva(MovimentoEstoqueFixture::compra());
        f.tituloPagar(lanc);
        const MovimentoExclusao m = f.exclusao(lanc);
        // Each result is written by the thread of one workstation and read here after both have
        // finished, hence the atomics.
        std::atomic<bool> excluido = false;
        std::atomic<int> baixadas = 0;
        tarvo::testing::onTwoWorkstations(f.t, u"exclusao"_s, [&](int desk, db::Database &db) {
            // Each round lets the other workstation start first.
            if (desk != rodada)
                QThread::msleep(150);
            if (desk == 0) {
                excluido = ExcluiMovimentoEntrada(db, m).excluido;
                return;
            }
            // The row lock taken below lasts until this transaction ends, so the check for an
            // unpaid instalment and its settlement form one step for the other workstation.
            db::Transaction tx(db);
            QSqlQuery q = db::lockRows(db, u"SELECT PARCELA FROM CP_PARCELAS WHERE COD_EMPR = 1"
                                           " AND COD_FORN = 5 AND COD_TITULO = ? AND PARCELA = 1"
                                           " AND DT_PAGTO IS NULL"_s,
                                       {lanc});
            // No row comes back when the deletion won. Nothing is settled then, and baixadas stays
            // at 0.
            if (q.next()) {
                q.finish();
                // The lock is held for 300 ms, longer than the 150 ms head start, so in round 1
                // the deletion arrives while the instalment is still locked.
                QThread::msleep(300); // the clerk confirms the settlement
                db.exec(u"UPDATE CP_PARCELAS SET DT_PAGTO = ? WHERE COD_EMPR = 1 AND"
                        " COD_FORN = 5 AND COD_TITULO = ? AND PARCELA = 1"_s,
                        {QDateTime(QDate(2026, 12, 9), QTime()), lanc});
                baixadas = 1;
            }
            tx.commit();
        });
        // Exactly one side may succeed. Equal values would mean a settled title deleted with its
        // movement, or both sides refused.
        EXPECT_NE(excluido.load(), baixadas.load() == 1) << rodada;
        EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CE_MOVIM"_s), excluido ? 0 : 1) << rodada;
        EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CP_PARCELAS WHERE DT_PAGTO IS NOT NULL"_s),
                  baixadas.load())
            << rodada;
    }
}

// The statement-plan guard: deleting a supplier purchase and a customer return reads none of
// the big tables whole; each reaches its rows by the movement, the title or the partner.
TEST(GuardaPlanosExclusaoMovimento, TheDeletionsReadNoBigTableWhole)
{
    ExclusaoFixture f;
    MovimentoSalvar m = MovimentoEstoqueFixture::compra();
    m.lotes << MovimentoEstoqueFixture::lote(10, 4, QDate(2027, 1, 5), 1);
    const int compra = f.salva(m);
    f.salva(MovimentoEstoqueFixture::compra()); // another movement of the same company
    f.tituloPagar(compra);
    f.db.exec(u"INSERT INTO CE_MOVIM_NPROC (COD_EMP, LANC, DOC, ORIGEM, FLAG) VALUES"
              " (1, 900, 77, 2, '0'), (1, 901, 78, 3, '0')"_s);
    f.db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, DOC, CFOP, TIPO, FISCAL,"
              " FLAG) VALUES (1, 12, 1, 8, 12, '1202', '2', 'N', 'C')"_s);
    f.db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, COD_FIL_EST_FISICO)"
              " VALUES (1, 12, 1, '10', 1, 1)"_s);
    // Title and order of 12 belong to the return, while those of 13 have the same customer and
    // another movement, so the customer alone does not pick out the right rows.
    for (int lanc : {12, 13}) {
        f.db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, OBS)"
                  " VALUES (1, 1, ?, 'PD', '0', 8, ?)"_s,
                  {lanc, u"MOVIM ENTRADA LANC %1"_s.arg(lanc)});
        f.db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA)"
                  " VALUES (1, 1, ?, 'PD', '0', 1)"_s,
                  {lanc});
        f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, OBS) VALUES (1, ?, 8, ?)"_s,
                  {lanc + 1000, u" MOVIM ENTRADA LANC %1"_s.arg(lanc)});
        f.db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD) VALUES"
                  " (1, ?, 1, 10)"_s,
                  {lanc + 1000});
    }
    // Purchase orders, their lines and links of other movements.
    for (int pedido : {500, 501}) {
        f.db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, COD_FORN, SITUACAO) VALUES"
                  " (1, ?, 5, 'F')"_s,
                  {pedido});
        f.db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, SITUACAO,"
                  " COD_PED_CC_NOVO) VALUES (1, ?, 1, '10', 'FIN', NULL)"_s,
                  {pedido});
    }
    // Order 500 is tied to the purchase being deleted and order 501 to movement 77, so the link
    // table also holds a row that must not be touched.
    f.db.exec(u"INSERT INTO CC_PEDCOMP_RECEBTO (COD_EMP, COD_PED_CC, IT_COD_PED_CC, COD_PROD,"
              " COD_LANC_CE, IT_COD_LANC_CE) VALUES (1, 500, 1, 10, ?, 1), (1, 501, 1, 10, 77, 1)"_s,
              {compra});
    // Both requests are built before recording starts, because exclusao reads the header and that
    // query would be judged as part of the deletion.
    const MovimentoExclusao primeira = f.exclusao(compra), segunda = f.exclusao(12);
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const ResultadoExclusaoMovimento a = ExcluiMovimentoEntrada(f.db, primeira);
    const ResultadoExclusaoMovimento b = ExcluiMovimentoEntrada(f.db, segunda);
    f.db.setStatementRecorder(nullptr);
    // Checked before the plans: a refused deletion runs only part of its statements and could pass
    // the plan check without proving anything.
    ASSERT_TRUE(a.excluido) << a.mensagem.toStdString();
    ASSERT_TRUE(b.excluido) << b.mensagem.toStdString();
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PV_PEDIDO"_s), 1);
    const QStringList grandes =
        tarvo::testing::LargeTables() +
        QStringList{u"CE_LOTEVALIDADE"_s, u"CE_MOVIM_NPROC"_s, u"CC_PEDCOMP_RECEBTO"_s};
    // Every scan is reported as a failure of its own with its table, plan line and statement, so
    // one run shows them all.
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansOfBigTables(f.db, gravador.statements(), grandes))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                      << s.planLine.toStdString() << ")\n  "
                      << tarvo::testing::OneLine(s.sql).toStdString();
}

TEST(ExclusaoMovimento, LinkedOrdersReopenUnlessARemainderOrderMovedOn)
{
    ExclusaoFixture f;
    const int lanc = f.salva(MovimentoEstoqueFixture::compra());
    // Order 500 was received in part and order 501 is the one created for its remainder. With 501
    // in situation 'P' instead of 'A', the deletion must be refused.
    f.db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, COD_FORN, SITUACAO) VALUES"
              " (1, 500, 5, 'D'), (1, 501, 5, 'P')"_s);
    f.db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, SITUACAO,"
              " COD_PED_CC_NOVO, IT_COD_PED_CC_NOVO) VALUES (1, 500, 1, '10', 5, 'DIP', 501, 1),"
              " (1, 500, 2, '99', 1, 'INE', NULL, NULL), (1, 501, 1, '10', 1, 'ABE', NULL, NULL)"_s);
    f.db.exec(u"INSERT INTO CC_PEDCOMP_RECEBTO (COD_EMP, COD_PED_CC, IT_COD_PED_CC, COD_PROD,"
              " QTD_REC, COD_LANC_CE, IT_COD_LANC_CE, SITUACAO) VALUES (1, 500, 1, 10, 4, ?, 1,"
              " 'DIP')"_s,
              {lanc});
    MovimentoAlteracao a;
    a.empresa = 1;
    a.lanc = lanc;
    const QString recusa = u"Vinculo do lançamento com compras gerou um pedido parcial que está "
                           "com a situação diferente de aberto. Impossível continuar!"_s;
    const std::optional<RecusaAlteracao> antes = VerificaExclusaoMovimento(f.db, a);
    ASSERT_TRUE(antes.has_value());
    EXPECT_EQ(antes->mensagem, recusa);
    // Approved after the question: refused inside the transaction, nothing changed.
    ResultadoExclusaoMovimento r = ExcluiMovimentoEntrada(f.db, f.exclusao(lanc));
    EXPECT_FALSE(r.excluido);
    EXPECT_EQ(r.mensagem, recusa);
    // The link between order and movement is still there, so the refusal came without removing it.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CC_PEDCOMP_RECEBTO"_s), 1);

    // Only the situation of the remainder order changes; the same request is then accepted, which
    // shows that this was the sole obstacle.
    f.db.exec(u"UPDATE CC_PEDIDO SET SITUACAO = 'A' WHERE COD_PED = 501"_s);
    r = ExcluiMovimentoEntrada(f.db, f.exclusao(lanc));
    ASSERT_TRUE(r.excluido) << r.mensagem.toStdString();
    // The order returns from 'D' to 'A', and its linked line from 'DIP' to 'ABE'.
    EXPECT_EQ(f.db.scalar(u"SELECT SITUACAO FROM CC_PEDIDO WHERE COD_PED = 500"_s).toString(),
              u"A"_s);
    // Only the linked product's line is reopened; the remainder order stays.
    EXPECT_EQ(f.db.scalar(u"SELECT SITUACAO FROM CC_PED_ITEM WHERE COD_PED = 500 AND ITEM = 1"_s)
                  .toString(),
              u"ABE"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT SITUACAO FROM CC_PED_ITEM WHERE COD_PED = 500 AND ITEM = 2"_s)
                  .toString(),
              u"INE"_s);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CC_PEDCOMP_RECEBTO"_s), 0);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CC_PED_ITEM WHERE COD_PED = 501"_s), 1);
}
