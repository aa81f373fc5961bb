#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "payables/verba_comercial.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/abertura_pedido.h"
#include "sales/estorno_pedido.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "sales/trava_pedido.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

const DonoTrava ana{1, u"ANA SOUZA"_s, u"CAIXA1"_s};

// A finalised order 500 of company 1 (branch 1, salesperson 3, movement type 1) with two items
// of product 100 taken from branch 2 (one cancelled), its receivable forecast, its payable
// title, its status feed row and its allowance entries; the same number in company 2.
class EstornoPedidoTest : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    pricing::registerPricingSchema,
                                    receivables::registerReceivablesSchema,
                                    payables::registerPayablesSchema,
                                    invoicing::registerInvoicingSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    EstornoPedidoTest()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO, "
                "HAB_VENDA, HAB_ESTOQUE) VALUES (1, 1, 'VENDA', 'S', 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE) "
                "VALUES (1, 100, 'CAFE', 'UN', 4)"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
                " VALUES (1, 2, 100, 4, 4)"_s);
        for (int company : {1, 2})
            db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, "
                    "SITUACAO, STATUS_PED, TIPO_MOVTO, DATA, VR_PEDIDO) "
                    "VALUES (?, 500, 1, 7, 3, 'F', 'D', 1, ?, 100)"_s,
                    {company, QDateTime(QDate(2026, 12, 17), QTime(0, 0))});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, CANCELADO,"
                " COD_FIL_EST_FISICO) VALUES (1, 500, 1, '100', 'UN', 6, 'N', 2),"
                " (1, 500, 2, '100', 'UN', 9, 'S', 2), (2, 500, 1, '100', 'UN', 1, 'N', 2)"_s);
        db.exec(u"INSERT INTO PV_PEDIDO_STATUS_PED (COD_EMP, COD_PED, SITUACAO, STATUS_ITENS,"
                " ENVIADO) VALUES (1, 500, 'F', 'A', 'S')"_s);
        for (int company : {1, 2}) {
            db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI) "
                    "VALUES (?, 1, 500, 'PD', '1', 7)"_s,
                    {company});
            db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA) "
                    "VALUES (?, 1, 500, 'PD', '1', 1), (?, 1, 500, 'PD', '1', 2)"_s,
                    {company, company});
            db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO) "
                    "VALUES (?, 9, 500, 'PV')"_s,
                    {company});
        }
        // A sale entry of item 1 (event 1) and a deduction by movement type (event 2), closed
        // since by entry 3: taking them back posts entries of their own.
        payables::CadastraVerbaBasica(db, 1);
        db.exec(u"INSERT INTO VD_VBEXTRATO (COD_EMP, SEQ, COD_VEND, COD_EVTO, TIPO, DATA, STATUS,"
                " ORIGEM, VLR_MOVTO, NUM_DOC, COD_FIL_VDA, COD_PEDVDA, ITEM) VALUES"
                " (1, 1, 3, 1, 'E', ?, '0', '0', 5, 500, 1, 500, 1),"
                " (1, 2, 3, 2, 'S', ?, '0', '0', -10, 500, 1, 500, NULL),"
                " (1, 3, 3, 3, 'F', ?, '0', '0', 0, NULL, NULL, NULL, NULL)"_s,
                {QDate(2026, 12, 17), QDate(2026, 12, 17), QDate(2026, 12, 17)});
    }
    ~EstornoPedidoTest() override { db::TRyApplicationContext::ResetForTesting(); }

    QString dump(const QString &sql)
    {
        QStringList rows;
        QSqlQuery q = db.exec(sql);
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            rows << values.join(u'|');
        }
        return rows.join(u'\n');
    }
    // Every table the reopening writes.
    QString everything()
    {
        return dump(u"SELECT COD_EMP, COD_PED, SITUACAO, STATUS_PED FROM PV_PEDIDO "
                    "ORDER BY 1, 2"_s) +
               dump(u"SELECT * FROM PV_PEDIDO_STATUS_PED ORDER BY 1, 2"_s) +
               dump(u"SELECT COD_EMP, TITULO, TIPO FROM CR_TITULO ORDER BY 1, 2"_s) +
               dump(u"SELECT COD_EMP, TITULO, PARCELA FROM CR_PARCELAS ORDER BY 1, 2, 3"_s) +
               dump(u"SELECT COD_EMP, TITULO FROM CP_TITULOS ORDER BY 1, 2"_s) +
               dump(u"SELECT COD_FIL, ESTOQUE FROM CE_ESTOQUEFILIAL ORDER BY 1"_s) +
               dump(u"SELECT ESTOQUE FROM CE_PRODUTOS"_s) +
               dump(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"_s) +
               dump(u"SELECT SEQ, COD_EVTO, TIPO, VLR_MOVTO FROM VD_VBEXTRATO ORDER BY 1"_s);
    }
    int count(const QString &sql) { return db.scalar(sql).toInt(); }
    double branchStock() { return db.scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL"_s).toDouble(); }
};

// A paid instalment or one with a boleto refuses the reopening with nothing deleted.
TEST_F(EstornoPedidoTest, ASettledInstalmentRefusesAndNothingIsDeleted)
{
    for (const char *column : {"DT_PAGTO", "BOLID"}) {
        SCOPED_TRACE(column);
        db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = NULL, BOLID = NULL"_s);
        db.exec(u"UPDATE CR_PARCELAS SET %1 = ? WHERE COD_EMP = 1 AND PARCELA = 2"_s.arg(
                    QString::fromLatin1(column)),
                {QString::fromLatin1(column) == u"BOLID"_s
                     ? QVariant(77)
                     : QVariant(QDateTime(QDate(2026, 12, 17), QTime(0, 0)))});
        const QString before = everything();
        const RetornoReabertura r = ReabrePedidoFinalizado(db, 1, 500, u"ANA"_s, ana);
        EXPECT_EQ(r.resultado, ResultadoReabertura::TituloLiquidado);
        // The window shows it: nothing is shown from inside the reopening.
        EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(r.recusa, u"Título liquidado ou boleto relacionado. Alteração não permitida !"_s);
        EXPECT_EQ(r.tipoRecusa, u"I"_s);
        EXPECT_EQ(everything(), before);
    }
}

// The reopening undoes the finalisation of the company's order alone: forecast and payables
// deleted, back to 'A', the feed marked, the stock of the item not cancelled given back on its
// stock branch, the sale entries removed and the deduction given back by an entry of its own.
TEST_F(EstornoPedidoTest, TheReopeningUndoesTheFinalisationOfThatOrder)
{
    const RetornoReabertura r = ReabrePedidoFinalizado(db, 1, 500, u"ANA"_s, ana);
    EXPECT_EQ(r.resultado, ResultadoReabertura::Reaberto);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(dump(u"SELECT COD_EMP, SITUACAO FROM PV_PEDIDO ORDER BY 1"_s), u"1|A\n2|F"_s);
    EXPECT_EQ(dump(u"SELECT COD_EMP FROM CR_TITULO"_s), u"2"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE COD_EMP = 1"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE COD_EMP = 2"_s), 2);
    EXPECT_EQ(dump(u"SELECT COD_EMP FROM CP_TITULOS"_s), u"2"_s);
    EXPECT_EQ(dump(u"SELECT SITUACAO, STATUS_ITENS, ENVIADO FROM PV_PEDIDO_STATUS_PED"_s),
              u"A|X|N"_s);
    EXPECT_DOUBLE_EQ(branchStock(), 10);
    EXPECT_EQ(dump(u"SELECT TIPO_MOVTO, QTD_MOVTO, HISTORICO, USUARIO FROM "
                   "CE_MOVIMENTO_ESTOQUE"_s),
              u"E|6|Estorno de faturamento pelo pedido de venda  500 filial 1|ANA"_s);
    EXPECT_EQ(dump(u"SELECT COD_EVTO, TIPO, VLR_MOVTO FROM VD_VBEXTRATO ORDER BY SEQ"_s),
              u"1|E|5\n2|S|-10\n3|F|0\n2|S|-5\n1|E|10"_s);
    EXPECT_EQ(dump(u"SELECT STATUS_PED FROM PV_PEDIDO WHERE COD_EMP = 1"_s), u"D"_s);
}

// The stock switch comes from the newest audit row when there is one, else from the movement
// type; an authorisation text keeps the sale entries but not the deduction.
TEST_F(EstornoPedidoTest, TheNewestAuditRowDecidesTheStockAndTheAuthorisationTheEntries)
{
    // The sale taken back (2, −5) and the deduction given back (1, +10).
    const char *const kEstornadas = "1|E|5\n2|S|-10\n3|F|0\n2|S|-5\n1|E|10";
    struct Case {
        const char *name;
        const char *typeStock;
        const char *audit; // newest last; empty: no audit row
        const char *authorisation;
        double stock;
        const char *entries;
    } cases[] = {
        {"audit S over type N", "N", "NS", "", 10, kEstornadas},
        {"audit N over type S", "S", "SN", "", 4, kEstornadas},
        {"type S without audit", "S", "", "LIB 7", 10, "1|E|5\n2|S|-10\n3|F|0\n1|E|10"},
        {"type N without audit", "N", "", " ", 4, kEstornadas},
    };
    const QString setup = everything();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db::Transaction tx(db);
        db.exec(u"UPDATE VD_TIPOMOVTO SET HAB_ESTOQUE = ?"_s, {QString::fromLatin1(c.typeStock)});
        db.exec(u"UPDATE PV_PEDIDO SET AUTORIZACAO = ? WHERE COD_EMP = 1"_s,
                {QString::fromLatin1(c.authorisation)});
        int id = 0;
        for (const char *flag = c.audit; *flag; ++flag)
            db.exec(u"INSERT INTO PV_PEDIDO_AUDITORIA (COD_EMP, ID_ALT, COD_PED, "
                    "MOVTO_HAB_ESTOQUE) VALUES (1, ?, 500, ?)"_s,
                    {++id, QString(QLatin1Char(*flag))});
        EXPECT_EQ(ReabrePedidoFinalizado(db, 1, 500, u"ANA"_s, ana).resultado,
                  ResultadoReabertura::Reaberto);
        EXPECT_DOUBLE_EQ(branchStock(), c.stock);
        EXPECT_EQ(dump(u"SELECT COD_EVTO, TIPO, VLR_MOVTO FROM VD_VBEXTRATO ORDER BY SEQ"_s),
                  QString::fromLatin1(c.entries));
        tx.rollback();
        ASSERT_EQ(everything(), setup);
    }
}

// The reopening privilege is the rule's own: a user whose HAB_REABERTURA_PED is "N" is refused
// on any road, before the order is held, and nothing changes; the other values reopen it.
TEST_F(EstornoPedidoTest, AUserWithoutTheReopeningPrivilegeIsRefusedWithNothingChanged)
{
    const QString before = everything();
    struct Case {
        const char *name;
        QVariant privilegio; // invalid: the user has no row in the company
        bool reabre;
    } cases[] = {
        {"refused", u"N"_s, false},
        {"refused, padded", u"N "_s, false},
        {"granted", u"S"_s, true},
        {"never set", QVariant(QMetaType(QMetaType::QString)), true},
        {"no row in the company", QVariant(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db::Transaction tx(db);
        if (c.privilegio.isValid())
            db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, HAB_REABERTURA_PED)"
                    " VALUES (1, 1, 'ANA SOUZA', ?)"_s,
                    {c.privilegio});
        // Another company's row says nothing about this one.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, HAB_REABERTURA_PED)"
                " VALUES (2, 1, 'ANA SOUZA', 'N')"_s);
        const RetornoReabertura r = ReabrePedidoFinalizado(db, 1, 500, u"ANA"_s, ana);
        EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
        if (c.reabre) {
            EXPECT_EQ(r.resultado, ResultadoReabertura::Reaberto);
            EXPECT_TRUE(r.recusa.isEmpty());
        } else {
            EXPECT_EQ(r.resultado, ResultadoReabertura::SemPrivilegio);
            EXPECT_EQ(r.recusa, u"Usuário não possui privilégio para efetuar reabertura no "
                                "pedido de venda finalizado!"_s);
            EXPECT_EQ(r.tipoRecusa, u"I"_s);
            EXPECT_EQ(everything(), before);
        }
        tx.rollback();
        ASSERT_EQ(everything(), before);
    }
    // Refused, the order is not even held: the rows are exactly as before.
    db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, HAB_REABERTURA_PED)"
            " VALUES (1, 1, 'ANA SOUZA', 'N')"_s);
    EXPECT_EQ(ReabrePedidoFinalizado(db, 1, 500, u"ANA"_s, ana).resultado,
              ResultadoReabertura::SemPrivilegio);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(everything(), before);
}

// A failure at the stock step, or an order held by another desk, leaves every table unchanged.
TEST_F(EstornoPedidoTest, AFailureOrAHolderLeavesEveryTableUnchanged)
{
    const QString before = everything();
    {
        tarvo::testing::FalhaAoGravar failing(db, u"CE_MOVIMENTO_ESTOQUE"_s,
                                              u"estoque indisponível"_s);
        EXPECT_THROW(ReabrePedidoFinalizado(db, 1, 500, u"ANA"_s, ana), Error);
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(everything(), before);

    struct Case {
        const char *status;
        int holder;
        const char *message;
    } cases[] = {
        {"B", 2, "Pedido de Venda já está sendo utilizado por outro usuário."},
        {"H", 0,
         "Pedido de venda já está sendo utilizado por outro usuário na Central de Faturamento."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        db.exec(u"UPDATE PV_PEDIDO SET STATUS_PED = ?, COD_USER_STATUS_PED = ?, "
                "ESTACAO_STATUS_PED = 'CAIXA2' WHERE COD_EMP = 1"_s,
                {QString::fromLatin1(c.status), c.holder});
        const QString held = everything();
        const RetornoReabertura r = ReabrePedidoFinalizado(db, 1, 500, u"ANA"_s, ana);
        EXPECT_EQ(r.resultado, ResultadoReabertura::EmUso);
        EXPECT_EQ(r.recusa, QString::fromUtf8(c.message));
        EXPECT_EQ(r.tipoRecusa, u"E"_s);
        EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(everything(), held);
    }
    // An order no longer finalised is left alone.
    db.exec(u"UPDATE PV_PEDIDO SET STATUS_PED = 'D', SITUACAO = 'A' WHERE COD_EMP = 1"_s);
    const QString open = everything();
    EXPECT_EQ(ReabrePedidoFinalizado(db, 1, 500, u"ANA"_s, ana).resultado,
              ResultadoReabertura::NaoFinalizado);
    EXPECT_EQ(everything(), open);
}

// An order with an invoice that still counts is not reopened, whether the invoice is only
// written, numbered or released, the order's own or a branch's share of it; a cancelled
// invoice, or another company's, does not stop it.
TEST_F(EstornoPedidoTest, AnInvoiceOfTheOrderRefusesTheReopening)
{
    struct Case {
        const char *name;
        const char *link; // NF_PEDIDO or NF_SEGREGACAO
        int company;
        const char *flag;
        int nf;
        bool refused;
    } cases[] = {
        {"written, not released", "NF_PEDIDO", 1, "A", 0, true},
        {"numbered and released", "NF_PEDIDO", 1, "I", 31, true},
        {"a branch's share", "NF_SEGREGACAO", 1, "A", 0, true},
        {"cancelled invoice", "NF_PEDIDO", 1, "C", 31, false},
        {"another company's", "NF_PEDIDO", 2, "A", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db::Transaction tx(db);
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, FLAG) VALUES (?, 2, 12, ?,"
                " ?)"_s,
                {c.company, c.nf, QString::fromLatin1(c.flag)});
        if (QLatin1String(c.link) == QLatin1String("NF_PEDIDO"))
            db.exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES"
                    " (?, 2, 12, 500)"_s,
                    {c.company});
        else
            db.exec(u"INSERT INTO NF_SEGREGACAO (COD_EMP, COD_DIV_NF, COD_LANC, COD_DIV_PED,"
                    " COD_PED) VALUES (?, 2, 12, 1, 500)"_s,
                    {c.company});
        const QString before = everything();
        const RetornoReabertura r = ReabrePedidoFinalizado(db, 1, 500, u"ANA"_s, ana);
        EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
        if (c.refused) {
            EXPECT_EQ(r.resultado, ResultadoReabertura::PossuiNF);
            EXPECT_EQ(r.recusa,
                      u"Pedido gerou o lançamento fiscal de nº 12. Alteração não permitida."_s);
            EXPECT_EQ(r.tipoRecusa, u"I"_s);
            EXPECT_EQ(everything(), before);
        } else {
            EXPECT_EQ(r.resultado, ResultadoReabertura::Reaberto);
            EXPECT_EQ(r.recusa, QString());
        }
        tx.rollback();
    }
}

// Never analysed, the invoices of the order's links are read by each link's key, not through
// one of the company's indexes of invoices for each link.
TEST_F(EstornoPedidoTest, TheLinksInvoicesAreReadByTheirKeysNeverAnalysed)
{
    db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, FLAG) VALUES (1, 2, 12, 31,"
            " 'I'), (1, 2, 13, 32, 'C')"_s);
    db.exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES"
            " (1, 2, 13, 500)"_s);
    db.exec(u"INSERT INTO NF_SEGREGACAO (COD_EMP, COD_DIV_NF, COD_LANC, COD_DIV_PED, COD_PED)"
            " VALUES (1, 2, 12, 1, 500)"_s);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    EXPECT_EQ(LancamentoFiscalPedido(db, 1, 500), 12) << "the cancelled one does not count";
    db.setStatementRecorder(nullptr);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(db, gravador.statements(), {u"NF_LANC"_s}));
}

// Two desks reopening the same order at once: one reopens it, the other finds it open, and the
// stock comes back once.
TEST_F(EstornoPedidoTest, TwoDesksReopeningOneOrderReverseItOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    std::atomic<int> reopened{0};
    std::atomic<int> open{0};
    tarvo::testing::onTwoWorkstations(t, u"reabertura"_s, [&](int desk, db::Database &c) {
        const DonoTrava dono{desk + 1, u"USUARIO"_s, u"CAIXA%1"_s.arg(desk + 1)};
        const ResultadoReabertura r = ReabrePedidoFinalizado(c, 1, 500, u"ANA"_s, dono).resultado;
        if (r == ResultadoReabertura::Reaberto)
            ++reopened;
        else if (r == ResultadoReabertura::NaoFinalizado)
            ++open;
    });
    EXPECT_EQ(reopened.load(), 1);
    EXPECT_EQ(open.load(), 1);
    EXPECT_DOUBLE_EQ(branchStock(), 10);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"_s), 1);
}

// Opening an order positions the header on the company's order (a salesperson's own orders
// only) and the items on that order's alone.
TEST_F(EstornoPedidoTest, AbrePedidoReadsOnlyThatOrder)
{
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, SITUACAO) "
            "VALUES (1, 501, 1, 7, 4, 'A')"_s);
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD) "
            "VALUES (1, 501, 1, '100', 'UN', 1)"_s);
    Tdm_venda dm(db);
    struct Case {
        int company;
        int order;
        int salesperson;
        bool found;
        int items;
    } cases[] = {
        {1, 500, 0, true, 2}, {2, 500, 0, true, 1}, {1, 501, 0, true, 1},
        {1, 500, 3, true, 2}, {1, 501, 3, false, 0}, {1, 0, 0, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.company) + "/" + std::to_string(c.order) + "/" +
                     std::to_string(c.salesperson));
        EXPECT_EQ(AbrePedido(dm, c.company, c.order, c.salesperson), c.found);
        if (!dm.tbPed_item.Active())
            dm.tbPed_item.Open();
        EXPECT_EQ(dm.tbPed_item.RecordCount(), c.items);
        for (dm.tbPed_item.First(); !dm.tbPed_item.Eof(); dm.tbPed_item.Next())
            EXPECT_EQ(dm.tbPed_item.FieldByName(u"COD_PED"_s).AsInteger(), c.order);
    }
}

} // namespace
