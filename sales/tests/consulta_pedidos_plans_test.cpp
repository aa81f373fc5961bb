// The order list under the statement-plan guard: a new company's few hundred open orders, its
// tables a few pages, never analysed. Planned so, every order seems alone, and a read of the
// company's items, products, customers, addresses or orders runs again for each order or item;
// under the credit rule the rule's own reads run once per listed order, so each of them reading
// the company's titles, instalments or customers is the same fault. Also the printed order's
// invoice found by its number.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/consulta_pedidos.h"
#include "sales/impressao_pedido_relatorio.h"
#include "sales/sales_schema.h"
#include "sales/validacao_credito.h"
#include "stock/stock_schema.h"
#include "treasury/treasury_schema.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

constexpr int kPedidos = 300;
constexpr int kClientes = 60;
constexpr int kProdutos = 120;

void preenche(db::Database &db)
{
    db::Transaction tx(db);
    const auto n = [](int ate) {
        return u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < %1) "_s
            .arg(ate);
    };
    db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 1, 'CURITIBA'),"
            " (1, 2, 'LONDRINA')"_s);
    db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO)"
            " VALUES (1, 1, 'VENDA', 'S', 'S')"_s);
    db.exec(n(10) + u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO)"
                    " SELECT 1, X, 'VENDEDOR', 'S' FROM N"_s);
    db.exec(n(kProdutos) + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID,"
                           " PESO_BRUTO, PESO_LIQ) SELECT 1, X, 'PRODUTO', 'UN', 2, 1 FROM N"_s);
    db.exec(n(kClientes) + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL,"
                           " NOME_FANTASIA, CIDADE, BAIRRO, FLAG) SELECT 1, X, 'CLIENTE LTDA',"
                           " 'CLIENTE', 1 + X % 2, 'CENTRO', 'N' FROM N"_s);
    db.exec(n(kPedidos) + u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND,"
                          " SITUACAO, STATUS_PED, TIPO_MOVTO, VR_PEDIDO) SELECT 1, X, 1,"
                          " 1 + X % 60, 1 + X % 10, 'A', 'D', 1, 100 FROM N"_s);
    db.exec(n(kPedidos) + u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, CIDADE)"
                          " SELECT 1, X, 1 FROM N"_s);
    // Three open titles for each customer, each with an overdue and a later instalment.
    db.exec(n(kClientes * 3) + u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE,"
                               " COD_CLI, SITUACAO) SELECT 1, 1, X, 'DUP', '1', 1 + X % 60, 'A'"
                               " FROM N"_s);
    for (int parcela = 1; parcela <= 2; ++parcela)
        db.exec(n(kClientes * 3) + u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO,"
                                   " SERIE, PARCELA, DT_VECTO, VR_PAR) SELECT 1, 1, X, 'DUP', '1',"
                                   " ?, ?, 10 FROM N"_s,
                {parcela, QDateTime(QDate(2026, 12, 1).addMonths(parcela - 1), QTime())});
    for (int item = 1; item <= 3; ++item)
        db.exec(n(kPedidos) + u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD,"
                              " CANCELADO) SELECT 1, X, ?, CAST(1 + (X * 7 + ?) % 120 AS"
                              " VARCHAR(25)), 1, 'N' FROM N"_s,
                {item, item * 13});
    tx.commit();
}

// The list as the window asks for it, with both weights from one pass over the items and, under
// the credit rule, each order's weights read by themselves: every order, item, product,
// customer and address is read by its key, also in the plan kept for every later refresh, and
// each order shows its weights.
TEST(GuardaPlanosListaPedidos, ASmallCompanysListReadsEachRowByItsKey)
{
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, stock::registerStockSchema,
         sales::registerSalesSchema, pricing::registerPricingSchema,
         receivables::registerReceivablesSchema, logistics::registerLogisticsSchema}};
    db::Database &db = t.db();
    db::TRyApplicationContext::ResetForTesting();
    db::TRyApplicationContext::SetConnections(&db);
    preenche(db);
    // Customer 7 is under credit control with a limit below one order: the rule refuses its five.
    db.exec(u"UPDATE TCLIENTES SET FLAG = 'S', CLIVLRLIMCRD = 50 WHERE COD_CLI = 7"_s);
    const QStringList grandes =
        tarvo::testing::LargeTables() + QStringList{u"PV_PEDIDO_ENDERECO"_s};
    const struct {
        const char *nome;
        bool regraCredito;
        int linhas;
    } casos[] = {{"the list", false, kPedidos},
                 {"under the credit rule", true, kPedidos / kClientes}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        FiltroPedidos filtro;
        filtro.bloqueadoCredito = caso.regraCredito;
        filtro.agora = QDateTime(QDate(2026, 12, 18), QTime(10, 30));
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        {
            db::Dataset lista(db);
            ReabreListaPedidos(lista,
                               MontaConsultaPedidos(db.dialect(), 1, filtro, QString(), false));
            EXPECT_EQ(lista.RecordCount(), caso.linhas);
            // Order 66 is customer 7's (1 + 66 % 60), with three items of one unit.
            ASSERT_TRUE(lista.Locate(u"COD_PED"_s, 66));
            EXPECT_DOUBLE_EQ(lista.FieldByName(u"PESO_BRUTO_TOT"_s).AsFloat(), 6);
            EXPECT_DOUBLE_EQ(lista.FieldByName(u"PESO_LIQ_TOT"_s).AsFloat(), 3);
        }
        db.setStatementRecorder(nullptr);
        tarvo::testing::ReportScans(
            tarvo::testing::ScansPerRowWhenFresh(db, gravador.statements(), grandes,
                                                 tarvo::testing::PlanRuns::AlsoGeneric),
            "per row when fresh");
    }
    // The rule's reads for one customer, the texts FN_VALIDACREDITO runs for each order with its
    // arguments in place of the values: the customer's row, then its titles and their
    // instalments, each by its key.
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    EXPECT_FALSE(
        ValidaCredito(db, 1, 7, 100, QDateTime(QDate(2026, 12, 18), QTime(10, 30))).aprovado);
    db.setStatementRecorder(nullptr);
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFreshAtAnySize(
                                    db, gravador.statements(), tarvo::testing::LargeTables(),
                                    tarvo::testing::PlanRuns::AlsoGeneric),
                                "the credit rule, when fresh");
    db::TRyApplicationContext::SetConnections(nullptr);
    db::TRyApplicationContext::ResetForTesting();
}

// Cheques count under the rule when the receivables parameter says so. A company with thousands
// of cheques, never analysed, planned by the company alone reads all its cheques, or all the
// links of every cheque to its instalments, for each call, once per listed order: each of the
// customer's cheques is reached from its instalments by their key, in the rule's sums and in
// the lists shown, also in the reused plan and once analysed.
TEST(GuardaPlanosListaPedidos, TheCreditRulesChequesOfASmallCompanyAreReadByTheInstalmentsKeys)
{
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, stock::registerStockSchema,
         sales::registerSalesSchema, pricing::registerPricingSchema,
         receivables::registerReceivablesSchema, logistics::registerLogisticsSchema,
         treasury::registerTreasurySchema}};
    db::Database &db = t.db();
    preenche(db);
    db.exec(u"UPDATE TCLIENTES SET FLAG = 'S', CLIQTDTITVCDBLQ = 100 WHERE COD_CLI = 7"_s);
    db.exec(u"DELETE FROM CR_PARAMETROS"_s);
    db.exec(u"INSERT INTO CR_PARAMETROS (DT_LIQ_REGRA_CREDITO) VALUES (1)"_s);
    // 3,000 paid titles 1001 to 4000 of the company's customers (1 + X % 60), each paid by a
    // cheque of 5, one in seven returned ('4'), the others in custody ('0'): customer 7 has 50,
    // 7 of them returned, besides its three open titles' overdue and later instalments of 10.
    const auto n = u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N"
                   " WHERE X < 3000) "_s;
    db.exec(n + u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI,"
                " SITUACAO) SELECT 1, 1, 1000 + X, 'DUP', '1', 1 + X % 60, 'A' FROM N"_s);
    db.exec(n + u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                " DT_VECTO, DT_PAGTO, VR_PAR) SELECT 1, 1, 1000 + X, 'DUP', '1', 1, ?, ?, 5"
                " FROM N"_s,
            {QDateTime(QDate(2026, 12, 20), QTime()), QDateTime(QDate(2026, 12, 1), QTime())});
    db.exec(n + u"INSERT INTO TS_CHEQUE (CHEQUE_ID, COD_EMP, STATUS, NUM_CHEQ, VALOR_CHEQ,"
                " DATA_PAGTO, DATA_MOVTO) SELECT X, 1, CASE WHEN X % 7 = 0 THEN '4' ELSE '0'"
                " END, CAST(9000 + X AS VARCHAR(40)), 5, ?, ? FROM N"_s,
            {QDateTime(QDate(2026, 12, 20), QTime()), QDateTime(QDate(2026, 12, 1), QTime())});
    db.exec(n + u"INSERT INTO TS_CHEQUE_TITULO_CR (CHEQUE_ID, COD_EMP, COD_FIL, TITULO_CR, TIPO,"
                " SERIE, PARCELA) SELECT X, 1, 1, 1000 + X, 'DUP', '1', 1 FROM N"_s);
    const QDateTime agora(QDate(2026, 12, 18), QTime(10, 30));
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const FigurasCredito f = LeFigurasCredito(db, 1, 7, agora);
    int listados = 0;
    {
        // The lists shown are of the server's today, which splits them in its own place.
        db::Dataset vencidos(db);
        db::Dataset abertos(db);
        AbreTitulosCliente(vencidos, abertos, 1, 7);
        listados = vencidos.RecordCount() + abertos.RecordCount();
    }
    db.setStatementRecorder(nullptr);
    EXPECT_EQ(listados, 6 + 50);
    EXPECT_EQ(f.qtdVencidos, 3 + 7);
    EXPECT_EQ(f.totalVencidos, 3 * 1000 + 7 * 500);
    EXPECT_EQ(f.qtdAbertos, 3 + 43);
    EXPECT_EQ(f.totalAbertos, 3 * 1000 + 43 * 500);
    tarvo::testing::ReportScansFreshRestoredThenAnalysed(
        db, gravador.statements(),
        tarvo::testing::LargeTables() + QStringList{u"TS_CHEQUE"_s, u"TS_CHEQUE_TITULO_CR"_s},
        "the credit rule's cheques");
}

// The order's line as the print reads it: its invoice's number, branch and series.
db::RowSet linhaDoPedido(int nf, const QString &serie)
{
    db::RowSet r;
    r.columns = QStringList{u"COD_PED"_s, u"COD_DIV"_s, u"NF"_s, u"COD_FIL_NF"_s, u"SERIE"_s};
    r.rows << QVariantList{50, 1, nf, 1, serie};
    return r;
}

} // namespace

// A small branch's invoices 1 to 300 of series 1, never analysed; each of the first twelve with
// one instalment due on day `nf` of December. Every index led by the company costs alike for one
// invoice and the shallowest was taken, reading all the branch's invoices to find the printed
// order's by its number, also in the plan reused after the fifth print. Its due dates are printed
// six times for each case, the reads checked fresh and once analysed; another series has none.
TEST(GuardaPlanosImpressaoPedido, TheOrdersInvoiceIsFoundByItsNumber)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema}};
    db::Database &db = t.db();
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 300)"
            " INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, FLAG)"
            " SELECT 1, 1, 7000 + I, I, '1', 'I' FROM N"_s);
    for (int nf = 1; nf <= 12; ++nf) {
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, SITUACAO)"
                " VALUES (1, 1, ?, 'NF', '1', 1, 'A')"_s,
                {nf});
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                " DT_VECTO, VR_PAR) VALUES (1, 1, ?, 'NF', '1', 1, ?, 10)"_s,
                {nf, QDateTime(QDate(2026, 12, nf), QTime())});
    }
    const struct {
        const char *nome;
        QString serie;
        bool achada;
    } casos[] = {{"the invoice's series", u"1"_s, true}, {"another series", u"2"_s, false}};
    std::vector<std::vector<db::RecordedStatement>> porCaso;
    int nf = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        for (int vez = 0; vez < 6; ++vez) {
            ++nf;
            EXPECT_EQ(VencimentosPedido13(db, 1, linhaDoPedido(nf, c.serie)),
                      c.achada ? QDate(2026, 12, nf).toString(u"dd/MM/yy"_s) : QString());
        }
        db.setStatementRecorder(nullptr);
        std::vector<db::RecordedStatement> &leituras = porCaso.emplace_back();
        for (const db::RecordedStatement &r : gravador.statements())
            if (r.sql.contains(u"FROM NF_LANC"_s))
                leituras.push_back(r);
        EXPECT_FALSE(leituras.empty());
    }
    // Every case asked on the database never analysed before any is analysed.
    for (std::size_t i = 0; i < porCaso.size(); ++i)
        tarvo::testing::ReportScansFreshRestoredThenAnalysed(db, porCaso[i], {u"NF_LANC"_s},
                                                             casos[i].nome);
}
