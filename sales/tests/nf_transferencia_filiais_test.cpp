/*
 * Checks how an invoice between two branches is numbered, generated, looked up and undone, by
 * calling the sales routines on a test database and reading back rows, stock and shown messages.
 * The fixture's constructor builds one completed transfer through the real order and stock
 * routines; the tests then bend that state with SQL, call a routine and compare. Most calls run
 * inside a transaction opened by the test, which plays the caller, so that a failure can be shown
 * to undo the routine's work and keep the caller's. The reversal that asks the user is called with
 * no transaction open. The expected stocks, the invoice number and the message counts all depend
 * on the fixture's starting values, so a change there reaches nearly every test.
 */
#include "sales/nf_transferencia_filiais.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "nfe/nfe_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receipt/receipt_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "sales/transferencia_filiais.h"
#include "stock/stock_rules.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QThread>

#include <functional>
#include <set>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Transfer 7: branch 1 sends 3 UN of product 10 and 2,5 KG of product 11 to branch 2, which is
// customer 40 (in MG). The order leaves the origin's stock at once (50 → 47, 20 → 17,5); its
// invoice 900 (NF 101, series 1) is entered at branch 2 by the processed entry 5 (3 and 2,5 in).
// NF_CFG_P of branch 1 stands at 101.
class NfTransferencia : public ::testing::Test {
protected:
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    invoicing::registerInvoicingSchema, stock::registerStockSchema,
                    sales::registerSalesSchema, pricing::registerPricingSchema,
                    receivables::registerReceivablesSchema, payables::registerPayablesSchema,
                    inventory::registerInventorySchema, receipt::registerReceiptSchema,
                    // as in the program: the numbering steps past the disabled ranges
                    nfe::registerNfeSchema}};
    // A reference into t, so t has to stay declared before it: members are initialised in
    // declaration order.
    db::Database &db = t.db();
    // Stands in for the user: it keeps the texts shown, in order, and gives the answers set with
    // answerYes and answerNo.
    tarvo::testing::ScriptedMessages boxes;
    // Assigned by GeraPedidoTransferenciaFiliais in the constructor; the tests bind this value
    // instead of assuming an order number.
    int pedido = 0;

    // The order of the steps matters: the user context, the clock and the master data come first,
    // then the order is generated from them, and the invoice, the entry and the transfer's records
    // are added last because they refer to that order.
    NfTransferencia()
    {
        // The context is static and shared by the whole process. It is cleared here and again in
        // the destructor, so that company and user do not pass from one test to the next.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"ANA SOUZA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        // A fixed clock lets the numbering test compare the emission time to the second. The date
        // differs from the emission date which that test stores beforehand, so an unchanged value
        // would show.
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30, 15)));

        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL DOIS')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE,"
                " EST_FISCAL, TIPO_INF_FISC) VALUES (1, 10, 'ARROZ', 'UN', 50, 50, '0'),"
                " (1, 11, 'FEIJAO', 'KG', 20, 20, '0')"_s);
        // The stock the tests read is this one, by branch. Branch 2 starts with rows at 0, so the
        // 3 and 2.5 seen there later come from the entry alone.
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL,"
                " QTD_EMPENHO) VALUES (1, 1, 10, 50, 50, 0), (1, 1, 11, 20, 20, 0),"
                " (1, 2, 10, 0, 0, 0), (1, 2, 11, 0, 0, 0)"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, INTERVALO) VALUES"
                " (1, 28, '28 DIAS', 28)"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 5, 'BELO HORIZONTE', 'MG')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, UF,"
                " CIDADE, VENDEDOR, CPG) VALUES (1, 40, 'FILIAL DOIS LTDA', 'FILIAL DOIS', 'MG',"
                " 5, 3, 28)"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, HAB_VENDA,"
                " HAB_ESTOQUE, HAB_FINANCEIRO) VALUES (1, 9, 'TRANSF', 'S', 'N', 'S', 'N')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'JOAO')"_s);
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, EST, MOV_ESTOQUE) VALUES"
                " (1, 1, '1152', 'E', 'S'), (1, 2, '5152', 'S', 'S')"_s);
        // The column holds the last number taken, not the next one: with 101 here the numbering
        // gives 102 and leaves 102 behind.
        db.exec(u"INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, NF, SERIE) VALUES (1, 1, 101, '1')"_s);

        QString mensagem;
        // The third value is the quantity. 3 of product 10 and 2.5 of product 11 are what takes
        // branch 1 from 50 and 20 to 47 and 17.5.
        const QList<sales::ItemTransferencia> itens{{10, u"UN"_s, 3, 12.5, 1, u"UN"_s, 1, u"UN"_s},
                                                    {11, u"KG"_s, 2.5, 4, 1, u"KG"_s, 1, u"KG"_s}};
        // ADD_FAILURE is used because the ASSERT macros return from the function and cannot be
        // used in a constructor. The rest of the setup therefore still runs after a failure here,
        // and later failures in the same test may only be its consequence.
        if (!sales::GeraPedidoTransferenciaFiliais(db, 1, 1, 40, 9, QDate(2026, 12, 18), mensagem,
                                                   pedido, itens))
            ADD_FAILURE() << mensagem.toStdString();

        // 900 is the invoice's key (COD_LANC) and 101 its printed number (NF). The routines take
        // one or the other, so the two are kept different to expose a mix-up.
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, ESPECIE_NF, COD_CLI,"
                " CFOP) VALUES (1, 1, 900, 101, '1', 'NFE', 40, '5152')"_s);
        db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD) VALUES"
                " (1, 1, 900, 1, '10', 3), (1, 1, 900, 2, '11', 2.5)"_s);
        // Also moves the stock of branch 2 from 0 to 3 and 2.5, since entries in CE_MOVIM count as
        // processed.
        entrada(u"CE_MOVIM"_s, 5, u"1"_s, u"N"_s, u"1"_s);
        db.exec(u"INSERT INTO CE_TRANSFERENCIA_FILIAL (COD_EMP, COD_TRANS, COD_DIV_ORG,"
                " COD_DIV_DEST) VALUES (1, 7, 1, 2)"_s);
        db.exec(u"INSERT INTO CE_COMPO_TRANSFERENCIA_FILIAL (COD_EMP, COD_TRANS, ITEM, COD_PROD,"
                " UNID, QTD) VALUES (1, 7, 1, 10, 'UN', 3), (1, 7, 2, 11, 'KG', 2.5)"_s);
        // This row ties the transfer to its three documents: the order and invoice 900 at branch
        // 1, and entry 5 at branch 2. The look-up by invoice depends on it, as the test that drops
        // the table shows.
        db.exec(u"INSERT INTO CE_DOCTOS_TRANSFERENCIA_FILIAL (COD_EMP, COD_TRANS, COD_DIV_PED,"
                " COD_PED, COD_DIV_NF, COD_LANC_NF, COD_DIV_MOVIM, COD_LANC_MOVIM) VALUES"
                " (1, 7, 1, ?, 1, 900, 2, 5)"_s,
                {pedido});
    }
    ~NfTransferencia() override { db::TRyApplicationContext::ResetForTesting(); }

    // An entry of invoice 900 at branch 2 from customer 40 (as its supplier), its two items, and,
    // for a processed one, the stock it put in at branch 2.
    void entrada(const QString &tabela, int lanc, const QString &serie, const QString &flag,
                 const QString &tipo)
    {
        // The table name alone decides whether the entry is processed, and with it the item table
        // and the stock movement.
        const bool processada = tabela == u"CE_MOVIM"_s;
        // A table name cannot be a bound parameter, so it goes in through arg; the values are
        // bound. Document, supplier and origin invoice are fixed, so two entries made here differ
        // just by number, series, flag and type.
        db.exec(u"INSERT INTO %1 (COD_EMP, LANC, COD_DIV, COD_FORN, DOC, SERIE, ESPECIE,"
                " COD_LANC_ORIG, CFOP, FLAG, TIPO, FISCAL) VALUES (1, ?, 2, 40, 101, ?, 'NFE',"
                " 900, '1152', ?, ?, 'N')"_s.arg(tabela),
                {lanc, serie, flag, tipo});
        const QString itens = processada ? u"CE_MOVIM_ITEM"_s : u"CE_MOVIM_ITEM_NPROC"_s;
        db.exec(u"INSERT INTO %1 (COD_EMP, LANC, ITEM, PRODUTO, QTD, COD_FIL_EST_FISICO) VALUES"
                " (1, ?, 1, '10', 3, 2), (1, ?, 2, '11', 2.5, 2)"_s.arg(itens),
                {lanc, lanc});
        // The rows above do not move stock by themselves. The quantities here must match the items
        // inserted, or a reversal would not bring branch 2 back to 0.
        if (processada) {
            stock::MovimentaEstoque(db, 1, 2, 10, u"UN"_s, u"E"_s, 3, u"Entrada"_s, u"ANA"_s,
                                    u"0"_s);
            stock::MovimentaEstoque(db, 1, 2, 11, u"KG"_s, u"E"_s, 2.5, u"Entrada"_s, u"ANA"_s,
                                    u"0"_s);
        }
    }

    double estoque(int filial, int produto)
    {
        return db
            .scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = ?"
                    " AND COD_PROD = ?"_s,
                    {filial, produto})
            .toDouble();
    }
    // Returns the first value of the query as an integer; besides counts, the tests use it to read
    // the number in NF_CFG_P.
    int conta(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toInt();
    }
    // The o values belong to branch 1, the origin, and the d values to branch 2, the destination,
    // for products 10 and 11 in turn. (47, 17.5, 3, 2.5) is the state after the transfer and (50,
    // 20, 0, 0) the state before it.
    void esperaEstoques(double o10, double o11, double d10, double d11)
    {
        EXPECT_DOUBLE_EQ(estoque(1, 10), o10);
        EXPECT_DOUBLE_EQ(estoque(1, 11), o11);
        EXPECT_DOUBLE_EQ(estoque(2, 10), d10);
        EXPECT_DOUBLE_EQ(estoque(2, 11), d11);
    }
    // 'F' once the fixture has generated the order, 'C' after the transfer is undone.
    QString situacaoPedido()
    {
        return db
            .scalar(u"SELECT SITUACAO FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s, {pedido})
            .toString()
            .trimmed();
    }
    // Runs the reversal that asks first, for the entry of invoice 900 at branch 2. True tells the
    // caller to stop, because the user declined or the reversal failed; false lets it go on,
    // because the entry was reversed or there was none. The species is passed as 'NFE ' with a
    // trailing blank while entrada stores 'NFE', and the entry must still be found.
    bool estorna()
    {
        return sales::EstornaEntradaNFTransferencia(db, 900, 2, 1, 101, u"1"_s, 40, u"NFE "_s,
                                                    u"Cancelamento"_s);
    }
};

// Compared for equality, down to spacing and punctuation, so a change to the routine's wording has
// to be repeated here.
const QString kPergunta = u"Nota Fiscal de Transferência, o cancelamento resultará no estorno de "
                          "todos os movimentos envolvidos no processo:Cancelamento da NF da "
                          "filial de origem; Estoques da filial de origem e destino; Financeiro "
                          "da filial de origem e destino e Movimentação de entrada na filial de "
                          "destino. Confirma Operação ?"_s;

} // namespace

TEST_F(NfTransferencia, NumberingWritesTheNextNumberAndTheServersDateIntoInvoiceAndOrder)
{
    // The invoice starts with values that differ from the expected ones: number 0, situation '1',
    // status '3' and an older date with a time. A column the numbering skipped would keep them and
    // fail the test.
    db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, NFE_SITUACAO, NFE_STATUS,"
            " DT_EMISSAO) VALUES (1, 1, 901, 0, '1', '3', ?)"_s,
            {QDateTime(QDate(2026, 12, 1), QTime(8, 0))});
    QString mensagem;
    int numero = 0;
    {
        // The numbering works inside the caller's transaction: number, invoice and order become
        // permanent together at the commit.
        db::Transaction tx(db);
        ASSERT_TRUE(sales::NumeraNFTransferencia(db, 1, 1, 1, pedido, 901, mensagem, numero))
            << mensagem.toStdString();
        tx.commit();
    }
    // 101 was the last number taken, so 101 + 1 = 102, and the same 102 has to appear in the
    // configuration, the invoice and the order.
    EXPECT_EQ(numero, 102);
    EXPECT_EQ(conta(u"SELECT NF FROM NF_CFG_P WHERE COD_EMP = 1 AND COD_DIV = 1"_s), 102);
    QSqlQuery q = db.exec(u"SELECT NF, SERIE, NFE_SITUACAO, NFE_STATUS, DT_HR_EMISSAO,"
                          " DT_EMISSAO, DT_SAIDA FROM NF_LANC WHERE COD_LANC = 901"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 102);
    EXPECT_EQ(q.value(1).toString().trimmed(), u"1"_s);
    EXPECT_EQ(q.value(2).toString().trimmed(), u"0"_s);
    EXPECT_TRUE(q.value(3).isNull());
    // Just DT_HR_EMISSAO keeps the time of day; the emission and exit dates are stored at
    // midnight.
    EXPECT_EQ(db::toDateTime(q.value(4)), QDateTime(QDate(2026, 12, 18), QTime(10, 30, 15)));
    EXPECT_EQ(db::toDateTime(q.value(5)), QDateTime(QDate(2026, 12, 18), QTime(0, 0)));
    EXPECT_EQ(db::toDateTime(q.value(6)), QDateTime(QDate(2026, 12, 18), QTime(0, 0)));
    q.finish();
    QSqlQuery p =
        db.exec(u"SELECT NF, COD_FIL_NF, SERIE FROM PV_PEDIDO WHERE COD_PED = ?"_s, {pedido});
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.value(0).toInt(), 102);
    EXPECT_EQ(p.value(1).toInt(), 1);
    EXPECT_EQ(p.value(2).toString().trimmed(), u"1"_s);
}

// On a database never analysed the numbering and the transfer's look-up take the invoice by its
// key through the invoice's own index, not through one of the branch's
// (framework/testing/statement_plans.h).
TEST_F(NfTransferencia, TheInvoiceIsTakenByItsKeyNeverAnalysed)
{
    db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, DT_SAIDA) VALUES"
            " (1, 1, 901, 0, ?)"_s,
            {QDate(2026, 12, 1)});
    // Each case is an action to be recorded. An ASSERT that fails inside a lambda leaves that
    // lambda and not the test, so the loop still detaches the recorder.
    const struct {
        const char *acao;
        std::function<void()> faz;
    } casos[] = {
        {"numera",
         [&] {
             QString mensagem;
             int numero = 0;
             db::Transaction tx(db);
             ASSERT_TRUE(
                 sales::NumeraNFTransferencia(db, 1, 1, 1, pedido, 901, mensagem, numero))
                 << mensagem.toStdString();
             tx.commit();
             EXPECT_EQ(numero, 102);
         }},
        {"transferência da nota",
         [&] {
             int codTrans = -1;
             EXPECT_TRUE(sales::RetornaTransferenciaDaNF(db, 1, 1, 900, codTrans));
             EXPECT_EQ(codTrans, 7);
         }},
    };
    for (const auto &c : casos) {
        db::StatementRecorder gravador;
        // The recorder is attached around the action alone, so the setup's statements are not
        // judged. It must be detached before the end of the pass, because the database holds a
        // pointer to an object local to the loop.
        db.setStatementRecorder(&gravador);
        c.faz();
        db.setStatementRecorder(nullptr);
        // Only scans of NF_LANC are of interest here; the action's name says in the report which
        // case caused one.
        tarvo::testing::ReportScans(
            tarvo::testing::ScansWhenFreshAtAnySize(db, gravador.statements(), {u"NF_LANC"_s}),
            c.acao);
    }
}

// Both workstations read and advance NF_CFG_P.NF of the same branch while the other's
// transaction is still open: the numbers follow each other, none is taken twice.
TEST_F(NfTransferencia, TwoWorkstationsNumberingForOneBranchGetConsecutiveNumbers)
{
    db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF) VALUES (1, 1, 911, 0),"
            " (1, 1, 912, 0)"_s);
    int numeros[2] = {};
    // Each workstation gets its own connection c and its own invoice, 911 + 0 or 911 + 1, but both
    // compete for the same NF_CFG_P row. They write to different elements of numeros, so that
    // array needs no lock.
    tarvo::testing::onTwoWorkstations(t, u"numeracao"_s, [&](int estacao, db::Database &c) {
        QString mensagem;
        int numero = 0;
        db::Transaction tx(c);
        ASSERT_TRUE(
            sales::NumeraNFTransferencia(c, 1, 1, 1, pedido, 911 + estacao, mensagem, numero))
            << mensagem.toStdString();
        // Holds the number a moment, so that the other workstation asks meanwhile.
        QThread::msleep(200);
        tx.commit();
        numeros[estacao] = numero;
    });
    // Which workstation comes first is not fixed, so the numbers are compared as a set. A number
    // taken twice would shrink the set to one element and fail; after 101 the two must be 102 and
    // 103.
    EXPECT_EQ((std::set<int>{numeros[0], numeros[1]}), (std::set<int>{102, 103}));
    EXPECT_EQ(conta(u"SELECT NF FROM NF_CFG_P WHERE COD_EMP = 1 AND COD_DIV = 1"_s), 103);
    EXPECT_EQ(conta(u"SELECT COUNT(DISTINCT NF) FROM NF_LANC WHERE COD_LANC IN (911, 912)"_s), 2);
}

// Refusals before the invoice is made: nothing is written and the number is not taken.
TEST_F(NfTransferencia, GenerationRefusesBeforeAnyWrite)
{
    // Product 12 carries TIPO_INF_FISC '1' where products 10 and 11 have '0', and it joins the
    // order as a third item. The first case expects the generation to stop at it.
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_INF_FISC)"
            " VALUES (1, 12, 'OLEO', 'CX', '1')"_s);
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD) VALUES"
            " (1, ?, 3, '12', 'CX', 1)"_s,
            {pedido});
    // The two refusals report differently: the CFOP one fills the message and also shows a box,
    // while the missing order (pedido + 100 does not exist) is told through the message alone.
    struct Caso {
        int pedido;
        QString mensagem;
        int mensagensMostradas;
    } casos[] = {
        {pedido,
         u"Não foi possível encontrar dados do CFOP 5152, com UF MG, do item 12!\r"
         "Impossível vincular o item a NF."_s,
         1},
        {pedido + 100,
         u"Não foi possível encontrar dados do do pedido de venda para geração da NFe."_s, 0},
    };
    for (const Caso &c : casos) {
        boxes.clear();
        QString mensagem;
        // Starting at -1 proves that the routine itself sets both results to 0 when it refuses.
        int codLanc = -1, numero = -1;
        db::Transaction tx(db);
        EXPECT_FALSE(sales::GeraNFePedidoTransferencia(db, 1, 1, 1, c.pedido, 40, 0, 2, u"5152"_s,
                                                       QDateTime(QDate(2026, 12, 18), QTime(9, 0)),
                                                       mensagem, codLanc, numero));
        EXPECT_EQ(mensagem, c.mensagem);
        EXPECT_EQ(codLanc, 0);
        EXPECT_EQ(numero, 0);
        EXPECT_EQ(boxes.count(), c.mensagensMostradas);
        // The caller's transaction stays usable for its own work.
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM NF_LANC"_s), 1);
        // Committed on purpose: had the refused generation left a write behind, the commit would
        // keep it and the number checked after the loop would no longer be 101.
        tx.commit();
    }
    EXPECT_EQ(conta(u"SELECT NF FROM NF_CFG_P WHERE COD_EMP = 1 AND COD_DIV = 1"_s), 101);
}

TEST_F(NfTransferencia, TheTransferOfAnInvoiceByBranchAndEntry)
{
    // The first case matches; the second has the right invoice at the wrong branch and the third
    // an unknown invoice. Both must give 0, which shows that branch and entry are matched
    // together.
    struct Caso {
        int filial, codLanc, transferencia;
    } casos[] = {{1, 900, 7}, {2, 900, 0}, {1, 901, 0}};
    for (const Caso &c : casos) {
        int codTrans = -1;
        // True means that the look-up worked, not that a transfer was found: no transfer is true
        // with 0. False is kept for a look-up that failed.
        EXPECT_TRUE(sales::RetornaTransferenciaDaNF(db, 1, c.filial, c.codLanc, codTrans));
        EXPECT_EQ(codTrans, c.transferencia) << c.filial << " " << c.codLanc;
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(NfTransferencia, AFailingLookUpOfTheTransferReportsFailureAndLeavesTheCallersTransaction)
{
    db.exec(u"DROP TABLE CE_DOCTOS_TRANSFERENCIA_FILIAL"_s);
    db::Transaction tx(db);
    // Stands for work the caller did before the look-up. 150 differs from the fixture's 101, so
    // its survival can be read after the commit.
    db.exec(u"UPDATE NF_CFG_P SET NF = 150 WHERE COD_EMP = 1 AND COD_DIV = 1"_s);
    int codTrans = -1;
    EXPECT_FALSE(sales::RetornaTransferenciaDaNF(db, 1, 1, 900, codTrans));
    // The result is 0 here too, the same as for an invoice without a transfer, so a caller has to
    // test the return value to tell the two apart.
    EXPECT_EQ(codTrans, 0);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(
        u"Erro ao realizar validação de Nota de Transferência entre Filiais! Msg.: "_s));
    tx.commit();
    EXPECT_EQ(conta(u"SELECT NF FROM NF_CFG_P WHERE COD_EMP = 1 AND COD_DIV = 1"_s), 150);
}

// The order is cancelled, the origin gets its goods back and the destination's entry goes with
// what it put in stock; the transfer's records are deleted.
TEST_F(NfTransferencia, UndoingATransferPutsBothBranchesStockBackAndDeletesItsRecords)
{
    // Pins the starting point, so that the figures after the undo are known to come from the undo:
    // 47 + 3 = 50 and 17.5 + 2.5 = 20 at the origin, 3 - 3 = 0 and 2.5 - 2.5 = 0 at the
    // destination.
    esperaEstoques(47, 17.5, 3, 2.5);
    {
        db::Transaction tx(db);
        ASSERT_TRUE(sales::CancelaDocumentosTransferencia(db, 7))
            << boxes.texts().join(u"|"_s).toStdString();
        tx.commit();
    }
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u"|"_s).toStdString();
    esperaEstoques(50, 20, 0, 0);
    EXPECT_EQ(situacaoPedido(), u"C"_s);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_MOVIM WHERE LANC = 5"_s), 0);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM WHERE LANC = 5"_s), 0);
    // Counted without a condition, since the fixture holds no other transfer.
    for (const char *tabela : {"CE_DOCTOS_TRANSFERENCIA_FILIAL", "CE_COMPO_TRANSFERENCIA_FILIAL",
                               "CE_TRANSFERENCIA_FILIAL"})
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(tabela)), 0) << tabela;
    // The return to stock leaves one history row per product at branch 1, hence 2. The text
    // carries the order number, so the row from the original withdrawal is not counted.
    EXPECT_EQ(
        conta(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE WHERE COD_FIL = 1 AND"
              " HISTORICO = ?"_s,
              {u"Cancelamento de faturamento pelo pedido de venda %1 filial 1"_s.arg(pedido)}),
        2);
}

// A step that fails shows its message, undoes everything the routine did and says so; the
// caller's transaction and its own work are left alone.
TEST_F(NfTransferencia, AFailedUndoReportsFailureUndoesItselfAndLeavesTheCallersTransaction)
{
    // Dropped before the transaction opens. The undo then fails at the step that deletes the
    // transfer's items.
    db.exec(u"DROP TABLE CE_COMPO_TRANSFERENCIA_FILIAL"_s);
    {
        db::Transaction tx(db);
        db.exec(u"UPDATE NF_CFG_P SET NF = 150 WHERE COD_EMP = 1 AND COD_DIV = 1"_s);
        EXPECT_FALSE(sales::CancelaDocumentosTransferencia(db, 7));
        tx.commit();
    }
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(u"Erro ao excluir composição da Transferência entre"
                                             " Filiais! \rTransferência nº 7\rMsg. Original: "_s))
        << boxes.last().text.toStdString();
    // The commit keeps the caller's 150, while the checks below find stock, order, entry and
    // records as the fixture left them: the routine takes back its own work without ending the
    // caller's transaction.
    EXPECT_EQ(conta(u"SELECT NF FROM NF_CFG_P WHERE COD_EMP = 1 AND COD_DIV = 1"_s), 150);
    esperaEstoques(47, 17.5, 3, 2.5);
    EXPECT_EQ(situacaoPedido(), u"F"_s);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_MOVIM WHERE LANC = 5"_s), 1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_DOCTOS_TRANSFERENCIA_FILIAL"_s), 1);
}

// An unprocessed entry is only deleted, with its items (by all seven keys: the entry of another
// series stays); no stock moves. Declining leaves everything and tells the caller to stop.
// A document routine that fails inside the undo stops it with its reason in the message: the
// order's reason follows the step's text; the entry's routine shows its own before the step's.
TEST_F(NfTransferencia, AFailedDocumentRoutineStopsTheUndoWithItsReason)
{
    // falha is the statement that causes the fault, comecos the beginnings of the expected
    // messages in the order shown, and motivo a text the last message has to contain.
    struct Caso {
        const char *falha;
        QStringList comecos;
        const char *motivo;
    } casos[] = {
        {"DELETE FROM PV_PEDIDO",
         {u"Erro ao realizar cancelamento do pedido de venda da Transferência nº 7!\rMsg. "
          "Original: Erro ao atualizar situação do pedido de venda!"_s},
         "não encontrado na filial 1"},
        {"DROP TABLE CE_MOVIM_ITEM",
         {u"Erro ao cancelar lançamento de entrada da Transferência! Msg. Original: "_s,
          u"Erro ao realizar cancelamento do Lançamento de Entrada da Transferência nº 7!"_s},
         ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.falha);
        // Each case's fault goes with the case: the transaction is never committed.
        db::Transaction caso(db);
        // Runs inside the case's transaction, so that even the dropped table is back for the next
        // case.
        db.exec(QString::fromLatin1(c.falha));
        boxes.clear();
        EXPECT_FALSE(sales::CancelaDocumentosTransferencia(db, 7));
        // Fatal on purpose: the loop below indexes the shown texts by the expected count and would
        // run past the end if fewer had been shown.
        ASSERT_EQ(boxes.count(), c.comecos.size()) << boxes.texts().join(u"|"_s).toStdString();
        for (qsizetype i = 0; i < c.comecos.size(); ++i)
            EXPECT_TRUE(boxes.texts().at(i).startsWith(c.comecos.at(i)))
                << boxes.texts().at(i).toStdString();
        EXPECT_TRUE(boxes.last().text.contains(QString::fromUtf8(c.motivo)))
            << boxes.last().text.toStdString();
        // Nothing of the undo stays: the origin's stock is still out, the records still there.
        esperaEstoques(47, 17.5, 3, 2.5);
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_DOCTOS_TRANSFERENCIA_FILIAL"_s), 1);
    }
}

TEST_F(NfTransferencia, AnUnprocessedDestinationEntryIsDeletedOnlyWhenConfirmed)
{
    // Removes the fixture's processed entry but not the stock it put in. That is why branch 2 is
    // still expected at 3 and 2.5 at the end.
    db.exec(u"DELETE FROM CE_MOVIM_ITEM"_s);
    db.exec(u"DELETE FROM CE_MOVIM"_s);
    // Entries 20 and 21 agree in branch, supplier, document and origin invoice and differ in
    // series, '1' against '2'. estorna asks for series '1', so 21 has to survive.
    entrada(u"CE_MOVIM_NPROC"_s, 20, u"1"_s, u"0"_s, u"1"_s);
    entrada(u"CE_MOVIM_NPROC"_s, 21, u"2"_s, u"0"_s, u"1"_s);

    boxes.answerNo();
    EXPECT_TRUE(estorna());
    EXPECT_EQ(boxes.texts(), QStringList{kPergunta});
    // No is the default button, so a confirmation by habit does not start the reversal.
    EXPECT_EQ(boxes.last().defaultButton, MessageButton::No);
    // Two entries with two items each, so 4 rows are still there after the refusal.
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM_NPROC"_s), 4);

    boxes.clear();
    boxes.answerYes();
    EXPECT_FALSE(estorna());
    EXPECT_EQ(boxes.texts(), (QStringList{kPergunta, u"Movimentação de Estorno Completa."_s}));
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_MOVIM_NPROC WHERE LANC = 20"_s), 0);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM_NPROC WHERE LANC = 20"_s), 0);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM_NPROC WHERE LANC = 21"_s), 2);
    esperaEstoques(47, 17.5, 3, 2.5);

    // Nothing left to reverse: no question, nothing to stop for.
    db.exec(u"DELETE FROM CE_MOVIM_NPROC"_s);
    boxes.clear();
    EXPECT_FALSE(estorna());
    EXPECT_TRUE(boxes.empty());
}

// A processed entry loses its stock and the titles its save wrote: for a supplier entry its
// payable title; for a customer entry (FLAG 'C') the receivable titles and the orders linked to
// it, not those of entry 50 whose number merely begins with the same digit.
TEST_F(NfTransferencia, AProcessedDestinationEntryIsReversedWithItsStockAndTitles)
{
    // Both passes build the same titles and orders, so the flag alone decides which of them the
    // reversal deletes.
    struct Caso {
        const char *flag;
    } casos[] = {{"N"}, {"C"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.flag);
        db.exec(u"DELETE FROM CE_MOVIM_ITEM"_s);
        db.exec(u"DELETE FROM CE_MOVIM"_s);
        // entrada adds 3 and 2.5 to what is there. Without this reset the first pass would stand
        // at 6 and 5, because the fixture's entry 5 has already put its goods in.
        db.exec(u"UPDATE CE_ESTOQUEFILIAL SET ESTOQUE = 0 WHERE COD_FIL = 2"_s);
        entrada(u"CE_MOVIM"_s, 5, u"1"_s, QString::fromLatin1(c.flag), u"2"_s);
        // 5 is the entry to be reversed and 50 the control: a link matched by its leading digit
        // would take both.
        for (int lanc : {5, 50}) {
            db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                    " FLAG) VALUES (1, 40, ?, 'PD', 2, ?)"_s,
                    {lanc, QString::fromLatin1(c.flag)});
            db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA)"
                    " VALUES (1, 40, ?, 'PD', 1)"_s,
                    {lanc});
            // Gives 505 and 550, used as receivable title and as order number. Payable titles
            // carry the entry's own number instead, so those are looked for under 5 and 50.
            const int numero = 500 + lanc;
            db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI,"
                    " LANC_MOVIM_ENTRADA) VALUES (1, 2, ?, 'PD', '0', 40, ?)"_s,
                    {numero, lanc});
            db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA)"
                    " VALUES (1, 2, ?, 'PD', '0', 1), (1, 2, ?, 'PD', '0', 2)"_s,
                    {numero, numero});
            db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO,"
                    " LANC_MOVIM_ENTRADA) VALUES (1, ?, 2, 40, 'F', ?)"_s,
                    {numero, lanc});
            db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD) VALUES"
                    " (1, ?, 1, '10', -3)"_s,
                    {numero});
        }
        esperaEstoques(47, 17.5, 3, 2.5);

        boxes.clear();
        boxes.answerYes();
        EXPECT_FALSE(estorna()); // asks and tells: called with no transaction open
        EXPECT_EQ(boxes.texts(), (QStringList{kPergunta, u"Movimentação de Estorno Completa."_s}));
        // The origin stays at 47 and 17.5: this reversal covers the destination's entry, whereas
        // CancelaDocumentosTransferencia also gives the origin its goods back.
        esperaEstoques(47, 17.5, 0, 0);
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_MOVIM"_s), 0);
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM"_s), 0);
        const bool cliente = QLatin1String(c.flag) == QLatin1String("C");
        // With flag 'N' the payable title 5 is gone and receivable 505 and order 505 remain; with
        // 'C' it is the other way round. Checking both sides shows that the wrong kind of title is
        // left alone.
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CP_TITULOS WHERE TITULO = 5"_s), cliente ? 1 : 0);
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CP_PARCELAS WHERE COD_TITULO = 5"_s),
                  cliente ? 1 : 0);
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CR_TITULO WHERE TITULO = 505"_s), cliente ? 0 : 1);
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE TITULO = 505"_s), cliente ? 0 : 2);
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE COD_PED = 505"_s), cliente ? 0 : 1);
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PV_PED_ITEM WHERE COD_PED = 505"_s),
                  cliente ? 0 : 1);
        // Entry 50's rows are never touched.
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CP_TITULOS WHERE TITULO = 50"_s), 1);
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE TITULO = 550"_s), 2);
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PV_PED_ITEM WHERE COD_PED = 550"_s), 1);

        // The second pass inserts the same numbers again, so these rows have to go first. The
        // items of the fixture's order go with them, which the reversal does not need; the order
        // itself is kept by the condition below.
        for (const char *tabela :
             {"CP_PARCELAS", "CP_TITULOS", "CR_PARCELAS", "CR_TITULO", "PV_PED_ITEM"})
            db.exec(u"DELETE FROM "_s + QString::fromLatin1(tabela));
        db.exec(u"DELETE FROM PV_PEDIDO WHERE COD_PED <> ?"_s, {pedido});
    }
}

// A title that cannot be deleted stops the reversal: the failure is shown, the entry and its
// stock stay, the caller is told to stop and its transaction is left alone.
TEST_F(NfTransferencia, AFailedReversalStopsAndLeavesEntryStockAndTheCallersTransaction)
{
    // With flag 'C' the reversal goes through the receivable titles. Title 505, linked to entry 5,
    // gives it something to delete, and the dropped CR_PARCELAS makes that deletion fail.
    db.exec(u"UPDATE CE_MOVIM SET FLAG = 'C' WHERE LANC = 5"_s);
    db.exec(u"DROP TABLE CR_PARCELAS"_s);
    db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI,"
            " LANC_MOVIM_ENTRADA) VALUES (1, 2, 505, 'NF', '0', 40, 5)"_s);
    // Inside the caller's transaction the reversal raises its failure and shows nothing; the
    // caller's own work goes on.
    {
        db::Transaction tx(db);
        db.exec(u"UPDATE NF_CFG_P SET NF = 150 WHERE COD_EMP = 1 AND COD_DIV = 1"_s);
        // The confirmed variant neither asks nor shows anything: it reports failure by throwing
        // Error, and its caller decides what to tell the user.
        try {
            sales::EstornaEntradaNFTransferenciaConfirmada(db, 900, 2, 1, 101, u"1"_s, 40,
                                                          u"NFE "_s, u"Cancelamento"_s);
            ADD_FAILURE() << "the reversal did not fail";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(u"Não eliminou título!"_s))
                << e.message().toStdString();
        }
        // The commit still works after the caught error, so the failed reversal has undone its own
        // part and left the outer transaction open.
        tx.commit();
    }
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(conta(u"SELECT NF FROM NF_CFG_P WHERE COD_EMP = 1 AND COD_DIV = 1"_s), 150);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_MOVIM WHERE LANC = 5"_s), 1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CR_TITULO"_s), 1);
    esperaEstoques(47, 17.5, 3, 2.5);

    // Asked with no transaction open, the same failure is told after the question.
    boxes.answerYes();
    // True although the user said yes: a failed reversal also tells the caller to stop. The second
    // box carries the reason in place of the completion message.
    EXPECT_TRUE(estorna());
    ASSERT_EQ(boxes.count(), 2) << boxes.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(boxes.texts().constFirst(), kPergunta);
    EXPECT_TRUE(boxes.last().text.contains(u"Não eliminou título!"_s))
        << boxes.last().text.toStdString();
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_MOVIM WHERE LANC = 5"_s), 1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CR_TITULO"_s), 1);
    esperaEstoques(47, 17.5, 3, 2.5);
}
