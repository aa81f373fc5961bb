#include "nfe/liberacao_nf_devolucao.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "invoicing/invoicing_schema.h"
#include "nfe/liberacao_nf.h"
#include "nfe/nfe_schema.h"
#include "nfe/tests/liberacao_nf_passos_support.h"
#include "payables/payables_schema.h"
#include "payables/verba_comercial.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QSqlQuery>

#include <memory>
#include <vector>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1. Return invoice 900 of branch 1 returns orders 50 and 60 (60 is cancelled
// already). Order 50 was billed by invoice 700 of branch 3 (number 77, series "1", a title
// of two instalments); branch 1 has an unrelated title 77 of its own. Order 50 has items 1 to 3
// open (products 10, 11, 12 from branch 1's stock) and item 4 cancelled; item 1 took 2 from lot
// 5. Its latest audit row enables sales and stock. The logged-in user is "ANA" ("ANA SOUZA").
struct DevolucaoNFFixture {
    tarvo::nfe::testing::UsuarioLiberacaoNF usuario;
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    invoicing::registerInvoicingSchema, stock::registerStockSchema,
                    sales::registerSalesSchema, receivables::registerReceivablesSchema,
                    payables::registerPayablesSchema, registerNfeSchema}};
    db::Database &db = t.db();

    DevolucaoNFFixture()
    {
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));

        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE, EST_FISCAL)"
                " VALUES (1, 10, 'ARROZ', 'FD', 0, 0), (1, 11, 'FEIJAO', 'FD', 0, 0),"
                " (1, 12, 'ACUCAR', 'UN', 0, 0)"_s);
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, CFOP) VALUES"
                " (1, 1, 900, 0, '1', '1202'), (1, 3, 700, 77, '1', '5102')"_s);
        db.exec(u"INSERT INTO NF_DEV_TOTAL_PEDNF (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES"
                " (1, 1, 900, 50), (1, 1, 900, 60)"_s);
        db.exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES"
                " (1, 3, 700, 50)"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, TIPO_MOVTO,"
                " SITUACAO, VR_PEDIDO, OBS, NF, SERIE, COD_FIL_NF) VALUES"
                " (1, 50, 1, 8, 3, 1, 'F', 100, 'ENTREGAR CEDO', 77, '1', 3),"
                " (1, 60, 1, 8, 3, 1, 'C', 40, 'CANCELADO ANTES', 78, '1', 3)"_s);
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD,"
                " COD_FIL_EST_FISICO, CANCELADO) VALUES (1, 50, 1, '10', 'FD', 2, 1, 'N'),"
                " (1, 50, 2, '11', 'FD', 1, 1, NULL), (1, 50, 3, '12', 'UN', 4, 1, 'N'),"
                " (1, 50, 4, '12', 'UN', 9, 1, 'S'), (1, 60, 1, '10', 'FD', 5, 1, 'N')"_s);
        db.exec(u"INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD,"
                " NUM_LOTE, SLD_INICIAL, SAIDAS, SLD_FINAL) VALUES (5, 1, 1, 10, 5, 10, -2, 8)"_s);
        db.exec(u"INSERT INTO PV_PED_ITEM_LOTVAL (COD_EMP, COD_PED, COD_PROD, ITEM, NUM_LOTE,"
                " QTD_UTILIZ_LOTE, TIPO_INCLUSAO) VALUES (1, 50, 10, 1, 5, 2, 'A')"_s);
        db.exec(u"INSERT INTO PV_PEDIDO_AUDITORIA (COD_EMP, ID_ALT, COD_PED, COD_PAGTO, COD_VEND,"
                " QTD_ITENS, VR_PEDIDO, TIPO_MOVTO_ANT, TIPO_MOVTO_NOVO, ACAO, MOVTO_TIPO,"
                " MOVTO_HAB_VENDA, MOVTO_HAB_ESTOQUE, MOVTO_COD_TRAT_FISC_EST) VALUES"
                " (1, 1, 50, 2, 3, 3, 100, 1, 1, 'FINALIZADO', 'V', 'S', 'S', 12)"_s);
        for (const int filial : {3, 1}) {
            db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, VALOR) VALUES"
                    " (1, ?, 77, 'NF', '1', 100)"_s,
                    {filial});
            for (int p = 1; p <= 2; ++p)
                db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                        " VR_PAR) VALUES (1, ?, 77, 'NF', '1', ?, 50)"_s,
                        {filial, p});
        }
        // Order 50's allowance statement: its sale posting of item 1 and its movement type's
        // deduction, both closed since, so that withdrawing them posts entries of their own.
        const QDate dia(2026, 12, 1);
        db.exec(u"UPDATE PV_PEDIDO SET DATA = ? WHERE COD_PED = 50"_s, {dia});
        payables::CadastraVerbaBasica(db, 1);
        db.exec(u"INSERT INTO VD_VBEXTRATO (COD_EMP, SEQ, COD_VEND, COD_EVTO, TIPO, DATA, STATUS,"
                " ORIGEM, VLR_MOVTO, NUM_DOC, COD_FIL_VDA, COD_PEDVDA, ITEM) VALUES"
                " (1, 101, 3, 1, 'E', ?, '0', '0', 4, 50, 1, 50, 1),"
                " (1, 102, 3, 2, 'S', ?, '0', '0', -3, 50, 1, 50, NULL),"
                " (1, 103, 3, 3, 'F', ?, '0', '0', 1, NULL, NULL, NULL, NULL)"_s,
                {dia, dia, dia});
    }
    NotaEmLiberacao liberacao() { return tarvo::nfe::testing::NotaLiberacaoNF(db, 900); }
    void cancela()
    {
        NotaEmLiberacao n = liberacao();
        db::Transaction tx(db);
        CancelaPedidosDevolucaoNF(n);
        tx.commit();
    }

    QStringList linhas(const QString &sql)
    {
        return tarvo::nfe::testing::LinhasLiberacaoNF(db, sql);
    }
    int conta(const QString &sql) { return db.scalar(sql).toInt(); }
    QStringList movimentos()
    {
        return linhas(u"SELECT TIPO_MOVTO, COD_PROD, CAST(QTD_MOVTO AS INTEGER), TIPO_BAIXA,"
                      " HISTORICO, USUARIO FROM CE_MOVIMENTO_ESTOQUE ORDER BY COD_PROD"_s);
    }
    // "EVENT|KIND|CENTS|BRANCH" of order 50's allowance entries, in their order.
    QStringList verbas()
    {
        return linhas(u"SELECT COD_EVTO, TIPO, CAST(VLR_MOVTO * 100 AS INTEGER), COD_FIL_VDA"
                      " FROM VD_VBEXTRATO WHERE COD_PEDVDA = 50 ORDER BY SEQ"_s);
    }
    QStringList pedido50()
    {
        return linhas(u"SELECT SITUACAO, NF, SERIE, COD_FIL_NF, USUARIO, OBS, USUARIO_CANCEL,"
                      " MOTIVO_CANCEL FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 50"_s);
    }
};

const QString kDevolucaoHistorico =
    u"Cancelamento de faturamento pelo pedido de venda 50 filial 1"_s;
const QString kDevolucaoCancelado =
    u"C|0|0|null|ANA|CANCELADO EM 18/12/2026|ANA|PED. CANCELADO PELO "
    "PROCESSO INTEGRADO DE DEVOL."_s;

// Order 50's entries, and with them what withdrawing the sale and giving back the deduction post.
const QStringList kVerbasDoPedido{u"1|E|400|1"_s, u"2|S|-300|1"_s};
const QStringList kVerbasEstornadas = kVerbasDoPedido + QStringList{u"2|S|-400|1"_s,
                                                                    u"1|E|300|1"_s};

TEST(LiberacaoNFDevolucao, AReturnedOrderOfThreeItemsIsUnbilledRestockedAndCancelled)
{
    DevolucaoNFFixture f;
    f.cancela();

    EXPECT_EQ(f.movimentos(), (QStringList{u"E|10|2|0|"_s + kDevolucaoHistorico + u"|ANA"_s,
                                           u"E|11|1|0|"_s + kDevolucaoHistorico + u"|ANA"_s,
                                           u"E|12|4|0|"_s + kDevolucaoHistorico + u"|ANA"_s}));
    // The sale posting withdrawn and the deduction given back, under the return's branch.
    EXPECT_EQ(f.verbas(), kVerbasEstornadas);
    // One lot reversal for the whole order (lot 5 back to 10), then its automatic links go.
    EXPECT_EQ(f.linhas(u"SELECT CAST(SLD_FINAL AS INTEGER) FROM CE_LOTEVALIDADE"_s),
              QStringList{u"10"_s});
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PV_PED_ITEM_LOTVAL"_s), 0);
    EXPECT_EQ(f.pedido50(), QStringList{kDevolucaoCancelado});
    EXPECT_EQ(db::toDateTime(f.db.scalar(u"SELECT DATA_HORA_CANCEL FROM PV_PEDIDO WHERE"
                                         " COD_PED = 50"_s)),
              QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
    // The billing invoice's own branch loses its title with the instalments; branch 1's stays.
    EXPECT_EQ(f.linhas(u"SELECT COD_DIV, COUNT(*) FROM CR_PARCELAS GROUP BY COD_DIV"_s),
              QStringList{u"1|2"_s});
    EXPECT_EQ(f.linhas(u"SELECT COD_DIV FROM CR_TITULO"_s), QStringList{u"1"_s});
    // One audit row, carrying the previous row's values.
    EXPECT_EQ(f.linhas(u"SELECT ID_ALT, ACAO, USUARIO, COD_PAGTO, COD_VEND, QTD_ITENS,"
                       " TIPO_MOVTO_ANT, TIPO_MOVTO_NOVO, MOVTO_TIPO, MOVTO_HAB_VENDA,"
                       " MOVTO_HAB_ESTOQUE, MOVTO_COD_TRAT_FISC_EST, MOVTO_COD_TRAT_FISC_FORA"
                       " FROM PV_PEDIDO_AUDITORIA WHERE ID_ALT > 1"_s),
              QStringList{u"2|CANCELADO|ANA SOUZA|2|3|3|1|1|V|S|S|12|null"_s});
    // The order cancelled before is left as it was.
    EXPECT_EQ(f.linhas(u"SELECT SITUACAO, NF, OBS FROM PV_PEDIDO WHERE COD_PED = 60"_s),
              QStringList{u"C|78|CANCELADO ANTES"_s});
}

// The returned order's billing invoice is found through the order's links, each link's invoice
// read by its key: never the company's invoices in their order, on either engine, never analysed
// (framework/testing/statement_plans.h).
TEST(LiberacaoNFDevolucao, TheBillingInvoiceIsReadByItsKeyNeverAnalysed)
{
    DevolucaoNFFixture f;
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    f.cancela();
    f.db.setStatementRecorder(nullptr);
    ASSERT_EQ(f.pedido50(), QStringList{kDevolucaoCancelado});
    std::vector<db::RecordedStatement> vinculos;
    for (const db::RecordedStatement &s : gravador.statements())
        if (s.sql.contains(u"NF_PEDIDO P"_s))
            vinculos.push_back(s);
    ASSERT_FALSE(vinculos.empty());
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(f.db, vinculos, {u"NF_LANC"_s}));
}

TEST(LiberacaoNFDevolucao, TheAuditFlagsAndTheBillingInvoiceDecideWhatIsUndone)
{
    struct Caso {
        const char *nome;
        const char *preparo;
        bool verba;
        bool estoque;
        int titulosRestantes;
    };
    const Caso casos[] = {
        {"neither allowance nor stock",
         "UPDATE PV_PEDIDO_AUDITORIA SET MOVTO_HAB_VENDA = 'N', MOVTO_HAB_ESTOQUE = 'N'", false,
         false, 1},
        {"stock only", "UPDATE PV_PEDIDO_AUDITORIA SET MOVTO_HAB_VENDA = 'N'", false, true, 1},
        {"no audit row", "DELETE FROM PV_PEDIDO_AUDITORIA", true, true, 1},
        {"billing invoice not found", "DELETE FROM NF_PEDIDO", true, true, 2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        DevolucaoNFFixture f;
        f.db.exec(QString::fromLatin1(c.preparo));
        f.cancela();
        EXPECT_EQ(f.pedido50(), QStringList{kDevolucaoCancelado});
        EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PV_PEDIDO_AUDITORIA WHERE ACAO = 'CANCELADO'"_s),
                  1);
        EXPECT_EQ(f.verbas(), c.verba ? kVerbasEstornadas : kVerbasDoPedido);
        EXPECT_EQ(f.movimentos().size(), c.estoque ? 3 : 0);
        EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PV_PED_ITEM_LOTVAL"_s), c.estoque ? 0 : 1);
        EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CR_TITULO"_s), c.titulosRestantes);
    }
}

TEST(LiberacaoNFDevolucao, ASettledOrPartlyPaidInstalmentRefusesAndTheRollbackLeavesNothing)
{
    const char *const pagamentos[] = {
        "UPDATE CR_PARCELAS SET DT_PAGTO = '2026-12-10 00:00:00', VR_PAGO = 50 WHERE COD_DIV = 3"
        " AND PARCELA = 2",
        "UPDATE CR_PARCELAS SET VR_PAGO = 10 WHERE COD_DIV = 3 AND PARCELA = 1",
    };
    for (const char *pagamento : pagamentos) {
        SCOPED_TRACE(pagamento);
        DevolucaoNFFixture f;
        f.db.exec(QString::fromLatin1(pagamento));
        const QStringList antes = f.pedido50();
        {
            NotaEmLiberacao n = f.liberacao();
            db::Transaction tx(f.db);
            try {
                CancelaPedidosDevolucaoNF(n);
                FAIL() << "a paid instalment must refuse the cancellation";
            } catch (const FalhaLiberacaoNF &e) {
                EXPECT_EQ(e.texto(),
                          u"O título da NF 77 série 1, que faturou o pedido 50, tem parcela "
                          "baixada ou paga em parte: a devolução não pode cancelar o pedido. "
                          "Lançamento:900"_s);
            }
            // The run rolls the invoice back.
        }
        EXPECT_EQ(f.pedido50(), antes);
        EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CR_PARCELAS"_s), 4);
        EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CR_TITULO"_s), 2);
        EXPECT_TRUE(f.movimentos().isEmpty());
        EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PV_PEDIDO_AUDITORIA"_s), 1);
    }
}

TEST(LiberacaoNFDevolucao, AFailingStatementFailsTheInvoiceWithItsText)
{
    DevolucaoNFFixture f;
    // The audit procedure fails: the step says which statement it was.
    tarvo::testing::FalhaAoGravar falha(f.db, u"PV_PEDIDO_AUDITORIA"_s,
                                        u"auditoria indisponível"_s);
    NotaEmLiberacao n = f.liberacao();
    db::Transaction tx(f.db);
    try {
        CancelaPedidosDevolucaoNF(n);
        FAIL() << "the audit failure must reach the run";
    } catch (const FalhaLiberacaoNF &e) {
        EXPECT_EQ(e.texto(), u"Erro realizar gravação da auditoria de cancelamento do pedido "
                             "referente a devolução. Lançamento:900"_s);
        EXPECT_TRUE(e.mensagem().contains(u"auditoria indisponível"_s))
            << e.mensagem().toStdString();
    }
}

TEST(LiberacaoNFDevolucao, TwoWorkstationsReleasingOneReturnCancelTheOrderOnce)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    DevolucaoNFFixture f;
    tarvo::testing::onTwoWorkstations(f.t, u"devolucao"_s, [&](int, db::Database &db) {
        NotaEmLiberacao n = f.liberacao();
        n.db = &db;
        db::Transaction tx(db);
        CancelaPedidosDevolucaoNF(n);
        tx.commit();
    });
    // The workstations' own clocks date the cancellation.
    const QStringList pedido = f.pedido50();
    ASSERT_EQ(pedido.size(), 1);
    EXPECT_EQ(pedido[0].section(u'|', 0, 4), u"C|0|0|null|ANA"_s);
    EXPECT_TRUE(pedido[0].section(u'|', 5, 5).startsWith(u"CANCELADO EM "_s));
    EXPECT_EQ(f.movimentos().size(), 3);
    EXPECT_EQ(f.linhas(u"SELECT CAST(ESTOQUE AS INTEGER) FROM CE_ESTOQUEFILIAL WHERE COD_FIL = 1"
                       " ORDER BY COD_PROD"_s),
              (QStringList{u"2"_s, u"1"_s, u"4"_s}));
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PV_PEDIDO_AUDITORIA WHERE ACAO = 'CANCELADO'"_s), 1);
    EXPECT_EQ(f.linhas(u"SELECT CAST(SLD_FINAL AS INTEGER) FROM CE_LOTEVALIDADE"_s),
              QStringList{u"10"_s});
}

} // namespace
