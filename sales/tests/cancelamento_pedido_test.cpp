/*
 * Exercises order cancellation from the refusal checks to the final writes, each test starting
 * from a freshly filled database. The first fixture passes a recording reversal, so tests can see
 * whether and with which flags it was called, or make it fail halfway. The second fixture builds
 * on it and adds stock and allowance rows for runs with the standard reversal. Refused orders come
 * back as a result carrying a message, while an overlong reason or a failed reversal arrives as a
 * thrown error; in both situations the tests check that the order is left as it was. The last test
 * races two connections over one order.
 */
#include "sales/cancelamento_pedido.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "integrations/integrations_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "payables/verba_comercial.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "retail/retail_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <atomic>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

// What the reversal of a finalised order was asked to do; it can be made to fail after writing.
class EstornoGravado : public EstornoCancelamentoPedido {
public:
    // One entry for each call, such as "50 venda=1 estoque=1 ANA"; an empty list proves the
    // reversal was never reached.
    QStringList chamadas;
    bool falha = false;
    void estornaPedidoFinalizado(db::Database &db, const PedidoCancelamento &p, bool venda,
                                 bool estoque, const QString &usuario) override
    {
        chamadas << u"%1 venda=%2 estoque=%3 %4"_s.arg(p.order).arg(venda).arg(estoque).arg(
            usuario);
        // Written before the possible throw, so a failing call leaves a deleted instalment that
        // the caller's rollback has to restore.
        db.exec(u"DELETE FROM CR_PARCELAS WHERE COD_EMP = ? AND TITULO = ?"_s,
                {p.company, p.order});
        if (falha)
            throw Error(u"falha no estoque"_s);
    }
};

// Company 1, user 7 ("ANA", name "ANA SOUZA") with the cancel right. Order 50 is finalised
// with a 'PD' title of one instalment; order 60 is open. Company 2 has an order 50 too.
class CancelamentoPedidoTest : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                             stock::registerStockSchema, sales::registerSalesSchema,
                             pricing::registerPricingSchema, receivables::registerReceivablesSchema,
                             payables::registerPayablesSchema, retail::registerRetailSchema,
                             integrations::registerIntegrationsSchema,
                             invoicing::registerInvoicingSchema}};
    // Bound to t's database, so t must stay declared before it: members are built in declaration
    // order and destroyed in reverse.
    db::Database &db = t.db();
    EstornoGravado estorno;

    CancelamentoPedidoTest()
    {
        // Fixes the time that ends up in DATA_HORA_CANCEL and in the note "CANCELADO EM
        // 18/12/2026", so both can be compared exactly.
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) VALUES"
                " (1, 7, 'Vendas', 2, 10)"_s);
        // Orders start with type 1. Types 2 and 3 are there for the refusal cases that switch
        // order 50 to a return or a handheld draft.
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO) VALUES (1, 1, 'VENDA'),"
                " (1, 2, 'DEVOLUCAO'), (1, 3, 'PED RASCUNHO AFV')"_s);
        // Both companies use number 50, so a statement that forgets COD_EMP shows up as a change
        // to company 2's order.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, TIPO_MOVTO,"
                " SITUACAO, STATUS_PED, VR_PEDIDO, OBS) VALUES"
                " (1, 50, 1, 8, 3, 1, 'F', 'D', 100, 'ENTREGAR CEDO'),"
                " (1, 60, 1, 8, 3, 1, 'A', 'D', 40, NULL),"
                " (2, 50, 1, 8, 3, 1, 'F', 'D', 100, NULL)"_s);
        // Item 2 of order 50 is already cancelled: the audit row still counts it, but it must not
        // bring stock back.
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO)"
                " VALUES (1, 50, 1, '10', 2, 'N'), (1, 50, 2, '11', 1, 'S'),"
                " (1, 60, 1, '10', 4, 'N')"_s);
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, VALOR) VALUES"
                " (1, 1, 50, 'PD', '0', 100)"_s);
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                " VR_PAR) VALUES (1, 1, 50, 'PD', '0', 1, 100)"_s);
        // A successful cancel deletes this link between 900 and order 50; a failed one must keep
        // it.
        db.exec(u"INSERT INTO PV_PED_DESCTO (COD_EMP, COD_FIL, COD_PED_DEV, COD_PED) VALUES"
                " (1, 1, 900, 50)"_s);
    }
    QVariant valor(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params);
    }
    // Runs as company 1 and user 7. The nickname ANA stamps the order and reaches the reversal,
    // while the audit row gets the full name ANA SOUZA.
    ResultadoCancelamento cancela(int order, const QString &motivo = u"cliente desistiu"_s)
    {
        return CancelaPedido(db, 1, 7, order, motivo, u"ANA"_s, u"ANA SOUZA"_s, estorno);
    }
};

TEST_F(CancelamentoPedidoTest, AFinalisedOrderIsReversedAndCancelled)
{
    const ResultadoCancelamento r = cancela(50);
    // The message is evaluated only when the assertion fails, which is when recusa holds a value
    // to dereference.
    ASSERT_FALSE(r.recusa) << r.recusa->mensagem.toStdString();
    EXPECT_TRUE(r.avisos.isEmpty()) << r.avisos.join(u"|"_s).toStdString();
    // No audit rows: sales and stock count as enabled.
    EXPECT_EQ(estorno.chamadas, QStringList{u"50 venda=1 estoque=1 ANA"_s});
    QSqlQuery q = db.exec(u"SELECT SITUACAO, MOTIVO_CANCEL, USUARIO_CANCEL, DATA_HORA_CANCEL, OBS,"
                          " COD_LOTE FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 50"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), u"C"_s);
    // The reason is stored in upper case, though it was passed in lower case.
    EXPECT_EQ(q.value(1).toString(), u"CLIENTE DESISTIU"_s);
    EXPECT_EQ(q.value(2).toString(), u"ANA"_s);
    EXPECT_EQ(db::toDateTime(q.value(3)), QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
    // The cancel note replaces the earlier text ENTREGAR CEDO; it isn't appended to it.
    EXPECT_EQ(q.value(4).toString(), u"CANCELADO EM 18/12/2026"_s);
    EXPECT_TRUE(q.value(5).isNull());
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM PV_PED_DESCTO"_s).toInt(), 0);
    EXPECT_EQ(valor(u"SELECT ACAO FROM PV_PEDIDO_AUDITORIA WHERE COD_PED = 50"_s).toString(),
              u"CANCELADO"_s);
    EXPECT_EQ(valor(u"SELECT USUARIO FROM PV_PEDIDO_AUDITORIA WHERE COD_PED = 50"_s).toString(),
              u"ANA SOUZA"_s);
    EXPECT_EQ(valor(u"SELECT QTD_ITENS FROM PV_PEDIDO_AUDITORIA WHERE COD_PED = 50"_s).toInt(), 2);
    // Company 2's order of that number is untouched.
    EXPECT_EQ(valor(u"SELECT SITUACAO FROM PV_PEDIDO WHERE COD_EMP = 2"_s).toString().trimmed(),
              u"F"_s);
}

// The reason is kept whole up to its column's 50 characters; a longer one (a lower-case "ß" is
// two capitals) is refused with the field named and the order stays as it was.
TEST_F(CancelamentoPedidoTest, AReasonIsKeptWholeOrRefusedNeverCut)
{
    // The distinct ending makes a cut visible: losing even the last character would drop the b.
    const QString cheio = QString(48, u'x') + u"ab"_s;
    ASSERT_EQ(cheio.size(), 50);
    // Uses order 60 so that order 50 is still finalised for the refused reasons below.
    ASSERT_FALSE(cancela(60, cheio).recusa);
    EXPECT_EQ(valor(u"SELECT MOTIVO_CANCEL FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 60"_s)
                  .toString(),
              cheio.toUpper());

    // The second reason has 50 characters as typed but 51 once upper-cased, because ß becomes SS.
    // It's refused, so the length that counts is the one after the conversion.
    for (const QString &longo : {QString(51, u'a'), QString(49, u'a') + u"ß"_s}) {
        SCOPED_TRACE(longo.toStdString());
        // Caught by hand because the message is checked too. ADD_FAILURE doesn't throw, so
        // reaching it records the failure and the loop goes on.
        try {
            cancela(50, longo);
            ADD_FAILURE() << "a reason longer than its column was taken";
        } catch (const Error &e) {
            EXPECT_TRUE(errorMessage(e).startsWith(u"O campo Motivo aceita até 50 caracteres"_s))
                << errorMessage(e).toStdString();
        }
        EXPECT_EQ(valor(u"SELECT SITUACAO FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 50"_s)
                      .toString()
                      .trimmed(),
                  u"F"_s);
        // An empty list shows the length was refused before the reversal ran, not by a rollback
        // after it.
        EXPECT_TRUE(estorno.chamadas.isEmpty());
    }
}

// A nickname of the users' table's 30 characters stamps the order whole.
TEST_F(CancelamentoPedidoTest, AThirtyCharacterNicknameIsStampedWhole)
{
    const QString apelido = u"MARIA APARECIDA DOS SANTOS LIM"_s;
    ASSERT_EQ(apelido.size(), 30);
    const ResultadoCancelamento r =
        CancelaPedido(db, 1, 7, 60, u"cliente desistiu"_s, apelido, u"MARIA"_s, estorno);
    ASSERT_FALSE(r.recusa) << r.recusa->mensagem.toStdString();
    QSqlQuery q = db.exec(
        u"SELECT USUARIO, USUARIO_CANCEL FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 60"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), apelido);
    EXPECT_EQ(q.value(1).toString(), apelido);
}

TEST_F(CancelamentoPedidoTest, TheNewestAuditRowDecidesTheFlags)
{
    struct Case {
        int order;
        const char *venda;
        const char *estoque;
        QStringList chamadas;
        QString flagGravada;
    };
    // Only finalised order 50 reaches the reversal. Order 60 is open, so its expected list is
    // empty even though it's cancelled and audited.
    const QList<Case> cases{
        {50, "N", "S", {u"50 venda=0 estoque=1 ANA"_s}, u"N"_s},
        {60, "N", "N", {}, u"N"_s}, // an open order: no reversal, flags of the newest row
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order);
        estorno.chamadas.clear();
        // Adds two audit rows for the order: an older one with both flags S and a newer one with
        // the case's flags, numbered 501 and 502 for order 50. Reading the older row would give
        // venda=1 instead of venda=0.
        db.exec(u"INSERT INTO PV_PEDIDO_AUDITORIA (COD_EMP, ID_ALT, COD_PED, ACAO,"
                " MOVTO_HAB_VENDA, MOVTO_HAB_ESTOQUE) VALUES (1, ?, ?, 'ALTERADO', 'S', 'S'),"
                " (1, ?, ?, 'ALTERADO', ?, ?)"_s,
                {c.order * 10 + 1, c.order, c.order * 10 + 2, c.order,
                 QString::fromLatin1(c.venda), QString::fromLatin1(c.estoque)});
        const ResultadoCancelamento r = cancela(c.order);
        ASSERT_FALSE(r.recusa);
        EXPECT_EQ(estorno.chamadas, c.chamadas);
        // The filter on ACAO skips the two rows inserted above and reads the one the cancel wrote,
        // which carries the newest row's flag forward.
        EXPECT_EQ(valor(u"SELECT MOVTO_HAB_VENDA FROM PV_PEDIDO_AUDITORIA WHERE COD_PED = ? AND"
                        " ACAO = 'CANCELADO'"_s,
                        {c.order})
                      .toString(),
                  c.flagGravada);
    }
    // The open order kept its title rows (none were asked back) and its stock.
    EXPECT_EQ(valor(u"SELECT SITUACAO FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 60"_s)
                  .toString()
                  .trimmed(),
              u"C"_s);
}

TEST_F(CancelamentoPedidoTest, RefusalsWriteNothing)
{
    struct Case {
        const char *name;
        // One or more SQL statements separated by semicolons; none may contain a semicolon of its
        // own, since the text is split on them.
        QString setup;
        int order;
        QString message;
    };
    // Each case spoils one condition of an order that could otherwise be cancelled, so its message
    // identifies the check that refused it. Setups that filter on COD_PED = 50 alone also change
    // company 2's order, which the rollback restores too.
    const QList<Case> cases{
        {"point of sale", u"UPDATE PV_PEDIDO SET NUMVENPDV = '77' WHERE COD_PED = 50"_s, 50,
         u"Não é possivel cancelar pedido de venda originário do PDV!"_s},
        {"handheld draft", u"UPDATE PV_PEDIDO SET TIPO_MOVTO = 3 WHERE COD_PED = 50"_s, 50,
         u"Não é possivel cancelar Pedido Rascunho AFV!"_s},
        {"cancelled", u"UPDATE PV_PEDIDO SET SITUACAO = 'C' WHERE COD_PED = 50"_s, 50,
         u"Pedido de venda já cancelado !"_s},
        {"invoiced", u"UPDATE PV_PEDIDO SET NF = 123 WHERE COD_PED = 50"_s, 50,
         u"Pedido de venda gerou NF, cancelamento não permitido.\nCancelar N.F. e depois pedido"
         " de venda"_s},
        // An invoice written and waiting for its number (NF still 0 on the order), or a
        // branch's share of a segregated order, counts as much as a released one.
        {"invoice written, not released",
         u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, FLAG) VALUES (1, 1, 12, 0, 'A');"
         " INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES (1, 1, 12, 50)"_s,
         50,
         u"Pedido de venda gerou o lançamento fiscal de nº 12, cancelamento não permitido.\n"
         "Cancelar N.F. e depois pedido de venda"_s},
        {"segregated share written",
         u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, FLAG) VALUES (1, 2, 13, 0, 'A');"
         " INSERT INTO NF_SEGREGACAO (COD_EMP, COD_DIV_NF, COD_LANC, COD_DIV_PED, COD_PED)"
         " VALUES (1, 2, 13, 1, 50)"_s,
         50,
         u"Pedido de venda gerou o lançamento fiscal de nº 13, cancelamento não permitido.\n"
         "Cancelar N.F. e depois pedido de venda"_s},
        {"integrator without web link",
         u"UPDATE PV_PEDIDO SET PEDIDO_INTEGRADOR = 'S' WHERE COD_PED = 50"_s, 50,
         u"Pedido deve ser cancelado no ecommerce antes de ser cancelado no sistema!"_s},
        {"negative", u"UPDATE PV_PEDIDO SET VR_PEDIDO = -5 WHERE COD_PED = 50"_s, 50,
         u"Não é permitido cancelamento de pedido com valor menor do que\nzero ou gerado a"
         " partir de uma devolução. Operação cancelada!"_s},
        {"from a return", u"UPDATE PV_PEDIDO SET TIPO_MOVTO = 2 WHERE COD_PED = 50"_s, 50,
         u"Não é permitido cancelamento de pedido com valor menor do que\nzero ou gerado a"
         " partir de uma devolução. Operação cancelada!"_s},
        {"van sales", u"INSERT INTO PE_CARREGTO_DOCTOS (COD_EMP, ID_CARREGTO, TIPO_ER, COD_PED)"
                      " VALUES (1, 1, 'S', 50)"_s,
         50, u"Pedido de venda foi gerado pela rotina de Pronta Entrega, impossível cancelar!"_s},
        {"open in an entry form", u"UPDATE PV_PEDIDO SET STATUS_PED = 'B' WHERE COD_PED = 50"_s, 50,
         u"Pedido de Venda já está sendo utilizado por outro usuário."_s},
        {"at the billing centre", u"UPDATE PV_PEDIDO SET STATUS_PED = 'H' WHERE COD_PED = 50"_s,
         50, u"Pedido de venda já está sendo utilizado por outro usuário na Central de"
             " Faturamento."_s},
        {"settled instalment",
         u"UPDATE CR_PARCELAS SET DT_PAGTO = CURRENT_TIMESTAMP WHERE TITULO = 50"_s, 50,
         u"Titulo liquidado ou boleto de cobrança relacionado.\nCancelamento não permitido !"_s},
        {"boleto", u"UPDATE CR_PARCELAS SET BOLID = 5 WHERE TITULO = 50"_s, 50,
         u"Titulo liquidado ou boleto de cobrança relacionado.\nCancelamento não permitido !"_s},
        {"no right", u"DELETE FROM TUSUARIOS_MENU"_s, 60,
         u"Usuário sem permissão para cancelar pedido de venda."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db::Transaction tx(db); // each case starts from the fixture
        for (const QString &sql : c.setup.split(u';', Qt::SkipEmptyParts))
            db.exec(sql);
        const ResultadoCancelamento r = cancela(c.order);
        // Must be an ASSERT, because the next line dereferences recusa.
        ASSERT_TRUE(r.recusa);
        EXPECT_EQ(r.recusa->mensagem, c.message);
        EXPECT_TRUE(estorno.chamadas.isEmpty());
        // Looks at MOTIVO_CANCEL because the "cancelled" case sets SITUACAO to C itself; a reason
        // can only come from the cancel.
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE MOTIVO_CANCEL IS NOT NULL"_s).toInt(),
                  0);
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM PV_PEDIDO_AUDITORIA"_s).toInt(), 0);
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM CR_PARCELAS"_s).toInt(), 1);
        tx.rollback();
    }
}

// A cancelled invoice no longer holds the order; one of another company never did.
TEST_F(CancelamentoPedidoTest, ACancelledOrForeignInvoiceLetsTheOrderGo)
{
    // Entry 12 belongs to company 1 but has FLAG C; entry 14 has the blocking FLAG A but belongs
    // to company 2. Neither may stop company 1's order 50, though both are linked to that number
    // below.
    db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, FLAG) VALUES (1, 1, 12, 4, 'C'),"
            " (2, 1, 14, 0, 'A')"_s);
    db.exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES (1, 1, 12, 50),"
            " (2, 1, 14, 50)"_s);
    const ResultadoCancelamento r = cancela(50);
    EXPECT_FALSE(r.recusa) << r.recusa->mensagem.toStdString();
    EXPECT_EQ(valor(u"SELECT SITUACAO FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 50"_s)
                  .toString()
                  .trimmed(),
              u"C"_s);
}

TEST_F(CancelamentoPedidoTest, AFailedReversalLeavesEveryTableUnchanged)
{
    // The recorder deletes the instalment and then throws, so the count of 1 below holds only if
    // that delete was rolled back with the rest.
    estorno.falha = true;
    EXPECT_THROW(cancela(50), Error);
    EXPECT_EQ(valor(u"SELECT SITUACAO FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 50"_s)
                  .toString()
                  .trimmed(),
              u"F"_s);
    EXPECT_EQ(valor(u"SELECT OBS FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 50"_s).toString(),
              u"ENTREGAR CEDO"_s);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM CR_PARCELAS"_s).toInt(), 1);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM PV_PED_DESCTO"_s).toInt(), 1);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM PV_PEDIDO_AUDITORIA"_s).toInt(), 0);
}

// The reversal of the order reversal blocks, with order 50's allowance statement: its sale
// posting and its movement type's deduction.
class CancelamentoComEstornoTest : public CancelamentoPedidoTest {
protected:
    // Has to be passed to CancelaPedido directly: the inherited cancela() always hands over the
    // recorder.
    EstornoCancelamentoPadrao real;

    CancelamentoComEstornoTest()
    {
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
        // Stock starts at 0, so whatever estoque() returns afterwards is what the cancel put back.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE) VALUES"
                " (1, 10, 'ARROZ', 'FD', 0), (1, 11, 'FEIJAO', 'FD', 0)"_s);
        db.exec(u"UPDATE PV_PED_ITEM SET UNID = 'FD', COD_FIL_EST_FISICO = 1"_s);
        const QDate dia(2026, 12, 1);
        db.exec(u"UPDATE PV_PEDIDO SET DATA = ? WHERE COD_EMP = 1 AND COD_PED = 50"_s, {dia});
        // The sale of item 1 and the deduction, closed since: withdrawn by entries of their own.
        payables::CadastraVerbaBasica(db, 1);
        // Entry 101 is the sale posting of 4 for item 1, 102 the deduction of -3, and 103 the
        // closing entry, which names no order. Because of the closing, the cancel must leave 101
        // and 102 in place and add opposite entries, -4 and 3, so that the four sum to 0.
        db.exec(u"INSERT INTO VD_VBEXTRATO (COD_EMP, SEQ, COD_VEND, COD_EVTO, TIPO, DATA, STATUS,"
                " ORIGEM, VLR_MOVTO, NUM_DOC, COD_FIL_VDA, COD_PEDVDA, ITEM) VALUES"
                " (1, 101, 3, 1, 'E', ?, '0', '0', 4, 50, 1, 50, 1),"
                " (1, 102, 3, 2, 'S', ?, '0', '0', -3, 50, 1, 50, NULL),"
                " (1, 103, 3, 3, 'F', ?, '0', '0', 1, NULL, NULL, NULL, NULL)"_s,
                {dia, dia, dia});
    }
    // "EVENT|KIND|CENTS" of order 50's allowance entries, in their order.
    QStringList verbas()
    {
        QStringList out;
        // Whole cents avoid differences in how decimals turn into text: 4 reads as 400 and -3 as
        // -300.
        QSqlQuery q = db.exec(u"SELECT COD_EVTO, TIPO, CAST(VLR_MOVTO * 100 AS INTEGER)"
                              " FROM VD_VBEXTRATO WHERE COD_EMP = 1 AND COD_PEDVDA = 50"
                              " ORDER BY SEQ"_s);
        while (q.next())
            out << q.value(0).toString() + u"|"_s + q.value(1).toString().trimmed() + u"|"_s +
                       q.value(2).toString();
        return out;
    }
    // SUM over no rows is NULL; COALESCE turns that into 0, so a product without a row in branch 1
    // reads as having no stock.
    double estoque(int product)
    {
        return valor(u"SELECT COALESCE(SUM(ESTOQUE), 0) FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1"
                     " AND COD_FIL = 1 AND COD_PROD = ?"_s,
                     {product})
            .toDouble();
    }
};

TEST_F(CancelamentoComEstornoTest, AFinalisedOrderWithoutAuditRowsGetsItsStockBackAndLosesItsTitle)
{
    const ResultadoCancelamento r =
        CancelaPedido(db, 1, 7, 50, u"pedido em dobro"_s, u"ANA"_s, u"ANA SOUZA"_s, real);
    ASSERT_FALSE(r.recusa) << r.recusa->mensagem.toStdString();
    EXPECT_DOUBLE_EQ(estoque(10), 2); // item 1 back
    EXPECT_DOUBLE_EQ(estoque(11), 0); // item 2 was cancelled: it never left
    EXPECT_EQ(valor(u"SELECT HISTORICO FROM CE_MOVIMENTO_ESTOQUE WHERE COD_EMP = 1"
                    " AND TIPO_MOVTO = 'E' ORDER BY SEQ_MOVIMENTO DESC"_s)
                  .toString(),
              u"Cancelamento de faturamento pelo pedido de venda 50 filial 1"_s);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM CR_TITULO WHERE TIPO = 'PD'"_s).toInt(), 0);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE TIPO = 'PD'"_s).toInt(), 0);
    // The sale posting withdrawn, the deduction given back.
    EXPECT_EQ(verbas(), (QStringList{u"1|E|400"_s, u"2|S|-300"_s, u"2|S|-400"_s, u"1|E|300"_s}));
    EXPECT_EQ(valor(u"SELECT SITUACAO FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 50"_s)
                  .toString()
                  .trimmed(),
              u"C"_s);
    EXPECT_EQ(valor(u"SELECT MOTIVO_CANCEL FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 50"_s)
                  .toString(),
              u"PEDIDO EM DOBRO"_s);
    EXPECT_EQ(valor(u"SELECT ACAO FROM PV_PEDIDO_AUDITORIA WHERE COD_PED = 50"_s).toString(),
              u"CANCELADO"_s);
}

TEST_F(CancelamentoComEstornoTest, TheExpensePayablesOfTheOrderGoWithIt)
{
    // 400 and 500 are the COD_FORN values of the payables below: the first comes from the
    // company's parameter, the second from customer 8's own CLICTADESP.
    db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, DESPESAS_EXTRAS) VALUES (1, 400)"_s);
    // The update followed by an insert guarded with NOT EXISTS leaves customer 8 with these values
    // whether or not the row was already there.
    db.exec(u"UPDATE TCLIENTES SET CLIGERVDA = 'N', CLICTADESP = 500 WHERE COD_CLI = 8"_s);
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CLIGERVDA, CLICTADESP) SELECT 1, 8, 'N',"
            " 500 WHERE NOT EXISTS (SELECT 1 FROM TCLIENTES WHERE COD_EMP = 1 AND COD_CLI = 8)"_s);
    // Two payables are tied to order 50 in different ways: the PV title carries the order's number
    // as TITULO, while DP title 9001 carries it in DOC. The PV title 51 belongs to another order
    // and must survive.
    db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV, FLAG, DOC)"
            " VALUES (1, 400, 50, 'PV', 1, 'D', NULL), (1, 500, 9001, 'DP', 1, 'D', 50),"
            " (1, 400, 51, 'PV', 1, 'D', NULL)"_s);
    db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA) VALUES"
            " (1, 400, 50, 'PV', 1), (1, 500, 9001, 'DP', 1), (1, 400, 51, 'PV', 1)"_s);
    ASSERT_FALSE(CancelaPedido(db, 1, 7, 50, u"x"_s, u"ANA"_s, u"ANA SOUZA"_s, real).recusa);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM CP_TITULOS"_s).toInt(), 1); // only order 51's
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM CP_PARCELAS"_s).toInt(), 1);
    EXPECT_EQ(valor(u"SELECT COD_TITULO FROM CP_PARCELAS"_s).toInt(), 51);
}

TEST_F(CancelamentoComEstornoTest, AFailureAtTheStockStepLeavesEveryTableUnchanged)
{
    {
        // Blocks writes to the stock movement table only inside these braces, so the checks after
        // them run with the database back to normal.
        tarvo::testing::FalhaAoGravar falha(db, u"CE_MOVIMENTO_ESTOQUE"_s,
                                            u"estoque indisponível"_s);
        EXPECT_THROW(CancelaPedido(db, 1, 7, 50, u"x"_s, u"ANA"_s, u"ANA SOUZA"_s, real), Error);
    }
    EXPECT_EQ(valor(u"SELECT SITUACAO FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 50"_s)
                  .toString()
                  .trimmed(),
              u"F"_s);
    // A successful cancel brings these three counts to 0, so 1 in each means no part of it was
    // kept.
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM CR_TITULO"_s).toInt(), 1);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM CR_PARCELAS"_s).toInt(), 1);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM PV_PED_DESCTO"_s).toInt(), 1);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM PV_PEDIDO_AUDITORIA"_s).toInt(), 0);
    EXPECT_DOUBLE_EQ(estoque(10), 0);
}

TEST_F(CancelamentoPedidoTest, TwoDesksCancellingTheSameOrderCancelItOnce)
{
    // Elsewhere the test is skipped, since the outcome depends on two connections really competing
    // for the same order.
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "two connections race on PostgreSQL";
    // Atomic because both workstations update the counters from the same lambda.
    std::atomic<int> cancelados{0};
    std::atomic<int> recusados{0};
    tarvo::testing::onTwoWorkstations(t, u"cancelamento"_s, [&](int, db::Database &conexao) {
        // Each desk has its own recorder: chamadas is a plain list with no locking, and sharing
        // the fixture's would let both write to it at once.
        EstornoGravado proprio;
        const ResultadoCancelamento r =
            CancelaPedido(conexao, 1, 7, 50, u"duplicado"_s, u"ANA"_s, u"ANA SOUZA"_s, proprio);
        (r.recusa ? recusados : cancelados)++;
    });
    EXPECT_EQ(cancelados.load(), 1);
    EXPECT_EQ(recusados.load(), 1);
    // A second row would mean that both desks had carried out the cancel.
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM PV_PEDIDO_AUDITORIA WHERE ACAO = 'CANCELADO'"_s).toInt(),
              1);
}

} // namespace
