/*
 * Follows one product of one branch through March 2026 and checks what is worked out from it: the
 * stock figures per class, the average-cost status, interest and discounts, and the month's
 * balance. The fixture holds the stock, the movements and one order; each test adds what else it
 * needs before it calls the routine. The last test ties the parts together: the gross profit that
 * the class figures lead to becomes the month's result and is added to the balance stored for
 * February.
 */
#include "treasury/dre_classes.h"
#include "treasury/fechamento_balanco.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "treasury/treasury_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;

namespace {

// Branch 1 of company 1: product 1 of class "MERCEARIA" (2 kg), 10 units worth 50,00 at the end
// of February, 10 more at 6,00 on 10/03 and 5 sold at 9,00 by an order delivered on 16/03.
struct Estoque {
    // Must come before db, which refers to the database it owns.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    purchasing::registerPurchasingSchema,
                                    receivables::registerReceivablesSchema,
                                    payables::registerPayablesSchema, stock::registerStockSchema,
                                    invoicing::registerInvoicingSchema, sales::registerSalesSchema,
                                    registerTreasurySchema}};
    db::Database &db = t.db();

    Estoque()
    {
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                " (1, 1, 'MERCEARIA')"_s);
        // The net weight of 2 makes each weight figure twice its unit figure.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CLASSE, PESO_LIQ, VR_COMPRA) VALUES"
                " (1, 1, 1, 2, 5)"_s);
        // February's closing serves as March's opening stock: 10 units worth 50, or 5.00 each. The
        // month is stored as text in the form MM/YYYY.
        db.exec(u"INSERT INTO CE_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO, SALDO_QTD,"
                " SALDO_VALOR) VALUES (1, 1, 1, '02/2026', 10, 50)"_s);
        // The entry brings 10 units at 6, so the average cost becomes (50 + 60) / 20 = 5.50, the
        // cost the exit carries. QTD_MOVTO is positive in both rows, while the physical and fiscal
        // quantities take the movement's sign.
        db.exec(u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO,"
                " DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO, QTD_FISICO,"
                " QTD_FISCAL, CUSTO_PRODUTO) VALUES (1, 1, 1, 1, ?, ?, 'E', 'N', 10, 10, 10, 6),"
                " (1, 1, 1, 2, ?, ?, 'S', 'N', 5, -5, -5, 5.5)"_s,
                {QDateTime(QDate(2026, 3, 10), QTime(9, 0)),
                 QDateTime(QDate(2026, 3, 10), QTime(9, 0)),
                 QDateTime(QDate(2026, 3, 16), QTime(9, 0)),
                 QDateTime(QDate(2026, 3, 16), QTime(9, 0))});
        // Ordered on 27/02 and delivered on 16/03, so the choice of date decides whether the sale
        // belongs to March.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, DATA, DT_ENTREGA, SITUACAO)"
                " VALUES (1, 1, 1, ?, ?, 'F')"_s,
                {QDateTime(QDate(2026, 2, 27), QTime(9, 0)),
                 QDateTime(QDate(2026, 3, 16), QTime(9, 0))});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT) VALUES"
                " (1, 1, 1, '1', 5, 9)"_s);
    }
};

} // namespace

// Opening, entries, exits at their sale value and the closing at the average cost: closing −
// (opening + entries − exits) is the gross profit; by order date the sale fell in February.
TEST(DreClasses, StockFiguresPerClass)
{
    Estoque e;
    PRC_ERP_CONS_DRE_PRODUTOS_Args a{.PCOD_EMP = 1,
                                     .PCOD_DIV = 1,
                                     .PDATA_INI = QDate(2026, 3, 1),
                                     .PDATA_FIM = QDate(2026, 3, 31)};
    const db::RowSet r = PRC_ERP_CONS_DRE_PRODUTOS(e.db, a);
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.value(0, u"CLASSE"_s).toString(), u"MERCEARIA"_s);
    // The exits are valued at the sale price, 5 × 9 = 45, but the closing at average cost, 15 ×
    // 5.50 = 82.50. Gross profit is then 82.50 − (50 + 60 − 45) = 17.50, the same as 5 × (9 −
    // 5.50).
    const struct {
        const char16_t *campo;
        double valor;
    } esperados[] = {{u"ESTOQUE_INICIAL_UNIDADE", 10}, {u"ESTOQUE_INICIAL_PESO", 20},
                     {u"ESTOQUE_INICIAL_VALOR", 50},   {u"ENTRADAS_UNIDADE", 10},
                     {u"ENTRADAS_VALOR", 60},          {u"SAIDAS_UNIDADE", 5},
                     {u"SAIDAS_PESO", 10},             {u"SAIDAS_VALOR", 45},
                     {u"ESTOQUE_FINAL_UNIDADE", 15},   {u"ESTOQUE_FINAL_VALOR", 82.5}};
    for (const auto &c : esperados)
        EXPECT_EQ(r.value(0, QString::fromUtf16(c.campo)).toDouble(), c.valor)
            << QString::fromUtf16(c.campo).toStdString();
    // The value 0 dates the exits by the order; the calls above leave the field at its default,
    // which goes by delivery.
    a.PTIPO_DATA_SAIDA = 0;
    a.PTIPO = 1;
    const db::RowSet total = PRC_ERP_CONS_DRE_PRODUTOS(e.db, a);
    ASSERT_EQ(total.rows.size(), 1);
    EXPECT_EQ(total.value(0, u"SAIDAS_VALOR"_s).toDouble(), 0.0);
    // Without the sale all 20 units remain, 20 × 5.50 = 110. The exit movement of 16/03 is still
    // in the table, so the closing follows the orders' exits and not that movement.
    EXPECT_EQ(total.value(0, u"ESTOQUE_FINAL_VALOR"_s).toDouble(), 110.0);
}

// A month without an average-cost closing shows "Sem dados"; the latest run names who ran it.
TEST(DreClasses, AverageCostStatus)
{
    Estoque e;
    // The fixture does have a stock closing for 02/2026, but the status depends on the
    // average-cost closing, which is inserted only afterwards.
    EXPECT_EQ(StatusCustoMedio(e.db, 1, 1, 2, 2026), u"Sem dados"_s);
    e.db.exec(u"INSERT INTO NF_FECHTO_CUSTOMEDIO (COD_EMP, COD_DIV, MES, ANO, STATUS_FECHADO)"
              " VALUES (1, 1, 2, 2026, 'Fechado')"_s);
    // Two runs of the same month, the second later both in number and in time, so BIA and her
    // run's time must appear rather than ANA.
    e.db.exec(u"INSERT INTO NF_FECHTO_EXECUCOES (COD_EMP, COD_DIV, MES, ANO, REG_EXECUCAO,"
              " DATA_EXECUCAO, USU_EXECUCAO) VALUES (1, 1, 2, 2026, 1, ?, 'ANA'),"
              " (1, 1, 2, 2026, 2, ?, 'BIA')"_s,
              {QDateTime(QDate(2026, 3, 1), QTime(8, 0)), QDateTime(QDate(2026, 3, 2), QTime(8, 30))});
    EXPECT_EQ(StatusCustoMedio(e.db, 1, 1, 2, 2026),
              u"Fechado, último processamento em 02/03/2026 08:30:00, por BIA"_s);
}

// Discounts and interest of the instalments paid in the period, and their balance.
TEST(DreClasses, InterestAndDiscounts)
{
    Estoque e;
    e.db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
              " DT_PAGTO, JUROS, DESCONTO) VALUES (1, 1, 1, 'NF', '1', 1, ?, 3.5, 1.25)"_s,
              {QDateTime(QDate(2026, 3, 5), QTime(0, 0))});
    // The supplier's instalment is inserted without a branch; the branch is on this title, so the
    // title is needed for filtering by branch.
    e.db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV) VALUES"
              " (1, 1, 1, 'NF', 1)"_s);
    e.db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA, DT_PAGTO,"
              " JUROS, DESCONTOS) VALUES (1, 1, 1, 'NF', 1, ?, 2, 0.75)"_s,
              {QDate(2026, 3, 6)});
    const db::RowSet r =
        PRC_ERP_CONS_DRE_JUROS_DESCONTOS(e.db, 1, 1, QDate(2026, 3, 1), QDate(2026, 3, 31));
    EXPECT_EQ(r.value(0, u"DESCONTO_CLIENTE"_s).toDouble(), 1.25);
    EXPECT_EQ(r.value(0, u"JUROS_CLIENTE"_s).toDouble(), 3.5);
    EXPECT_EQ(r.value(0, u"DESCONTO_FORNECEDOR"_s).toDouble(), 0.75);
    EXPECT_EQ(r.value(0, u"JUROS_FORNECEDOR"_s).toDouble(), 2.0);
    // Interest received and discounts obtained add, discounts granted and interest paid subtract:
    // 3.50 + 0.75 − 1.25 − 2.00 = 1.00.
    EXPECT_EQ(r.value(0, u"SALDO"_s).toDouble(), 1.0);
}

// The balance sheet's month: the classes' gross profit less the expenses paid, added to the
// balance February closed with.
TEST(DreClasses, TheBalanceSheetsMonth)
{
    Estoque e;
    e.db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, 1, 'MATRIZ')"_s);
    // February's balance must be stored before March is calculated, since March starts from it.
    PRC_ERP_INSERE_TS_FECHAMENTO_BALANCO(e.db, {.PCOD_EMP = 1,
                                                .PCOD_DIV = 1,
                                                .PMES = 2,
                                                .PANO = 2026,
                                                .PSALDO = 100,
                                                .PUSUARIO = u"ANA"_s});
    const BalancoMes b = CalculaBalancoMes(e.db, 1, 1, {3, 2026});
    EXPECT_EQ(b.estoqueFinal, 82.5);
    // The gross profit of 17.50 passes through whole, because this fixture has no expenses paid in
    // March to take off it.
    EXPECT_EQ(b.resultado, 17.5);
    EXPECT_EQ(b.saldoAnterior, 100.0);
    EXPECT_EQ(b.saldoAtual, 117.5);
}
