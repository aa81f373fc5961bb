#include "stock/movement_query.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_routines.h"
#include "stock/stock_rules.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QSqlQuery>

#include <cmath>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 with branches 1 to 3 and product 10 (product 11 stocks under master 10), no stock
// yet; company 2 has its own product 10.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, inventory::registerInventorySchema,
                    registerStockSchema}};
    Fixture()
    {
        db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                  " (1, 2, 'LOJA DOIS'), (1, 3, 'LOJA TRES'), (2, 1, 'OUTRA')"_s);
        db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PROD_MESTRE)"
                  " VALUES (1, 10, 'ARROZ', 'UN', NULL), (1, 11, 'ARROZ FARDO', 'FD', 10),"
                  " (2, 10, 'OUTRA EMPRESA', 'UN', NULL)"_s);
        db().exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
    }
    db::Database &db() { return t.db(); }

    void at(const QDate &day, int hour = 10) { db().setFixedClock(QDateTime(day, QTime(hour, 0))); }
    void move(int company, int branch, int product, const char *type, double quantity,
              const QString &history, const char *kind = "0")
    {
        MovimentaEstoque(db(), company, branch, product, u"UN"_s, QString::fromLatin1(type),
                         quantity, history, u"TESTE"_s, QString::fromLatin1(kind));
    }
    // Dated back to the day, as the count processing posts it.
    void moveBack(int branch, const char *type, double quantity, const QDate &day,
                  const QString &history)
    {
        SP_ERP_ALTCE_PRODUTO_ESTOQUE(db(), {.PCOD_EMP = 1,
                                            .PCOD_FIL = branch,
                                            .PCOD_PROD = 10,
                                            .PUNID = u"UN"_s,
                                            .PTIPO_MOVTO = QString::fromLatin1(type),
                                            .PQTD_MOVTO = quantity,
                                            .PHISTORICO = history,
                                            .PUSUARIO = u"TESTE"_s,
                                            .PTIPO_BAIXA = u"0"_s,
                                            .PDATA_MOVIMENTO = day,
                                            .PLANC_RETROATIVO = u"S"_s});
    }
    db::RowSet query(int branch, const QDate &first, const QDate &last, bool transactions = true,
                     int tipoData = 0, const QString &product = u"10"_s, int company = 1)
    {
        FiltroMovimentacao f;
        f.company = company;
        f.branch = branch;
        f.product = product;
        f.first = first;
        f.last = last;
        f.tipoData = tipoData;
        f.considerarTransacoes = transactions;
        return ConsultaMovimentacaoEstoque(db(), f);
    }
    double balance(int branch)
    {
        return db()
            .scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND"
                    " COD_FIL = ? AND COD_PROD = 10"_s,
                    {branch})
            .toDouble();
    }
    double historySum(int branch, const QDateTime &from, const QDateTime &before, const char *sign)
    {
        return db()
            .scalar(u"SELECT COALESCE(SUM(QTD_FISICO), 0) FROM CE_MOVIMENTO_ESTOQUE"
                    " WHERE COD_EMP = 1 AND COD_FIL = ? AND COD_PROD = 10 AND"
                    " DT_MOVIMENTO >= ? AND DT_MOVIMENTO < ? AND QTD_FISICO "_s +
                        QString::fromLatin1(sign) + u" 0"_s,
                    {branch, from, before})
            .toDouble();
    }
};

const QDate kDay1(2026, 3, 2);

TEST(MovementQuery, FindsTheDocumentAHistoryNames)
{
    struct Case {
        QString history;
        QString tipo;
        int numero;
        QString nome;
    };
    const QList<Case> cases{
        {u"Transação Entrada : 12"_s, u"TRANS"_s, 12, u"Transação de Entrada"_s},
        {u"Transação Saída : 7"_s, u"TRANS"_s, 7, u"Transação de Saída"_s},
        {u"Transação Contagem: 33 "_s, u"TRANS"_s, 33, u"Transação de Contagem"_s},
        {u"Faturamento pelo pedido de venda 4512 filial 1"_s, u"PD"_s, 4512, QString()},
        {u"Devolução de pedido de venda  88 filial 001"_s, u"PD"_s, 88, QString()},
        {u"Cancelamento de faturamento pelo pedido de venda 9 filial 2"_s, u"PD"_s, 9, QString()},
        {u"Entrada de produto pelo lançamento 301 filial 1"_s, u"MOVIM"_s, 301, QString()},
        {u"Estorno de produto pelo lançamento 301 filial 1"_s, u"MOVIM"_s, 301, QString()},
        {u"Fechamento Fiscal por Inventário (Saldo Anterior ao Fechto : 5)"_s, QString(), 0,
         QString()},
        {QString(), QString(), 0, QString()},
    };
    for (const Case &c : cases) {
        const DocumentoMovimento doc = DocumentoDoHistorico(c.history);
        EXPECT_EQ(doc.tipo, c.tipo) << c.history.toStdString();
        EXPECT_EQ(doc.numero, c.numero) << c.history.toStdString();
        EXPECT_EQ(doc.nomeTransacao, c.nome) << c.history.toStdString();
    }
}

// Generated entries, exits, counts and retroactive postings in three branches: the query's
// totals are the balances MovimentaEstoque keeps, over the whole history and over a period.
TEST(MovementQuery, TotalsAgreeWithTheBalancesMovimentaEstoqueKeeps)
{
    Fixture f;
    QRandomGenerator random(20260302);
    const QDate start(2026, 1, 1);
    for (int i = 0; i < 90; ++i) {
        const QDate day = start.addDays(i / 3);
        f.at(day, 8 + i % 3);
        const int branch = 1 + int(random.bounded(3));
        const int pick = int(random.bounded(10));
        const double quantity = double(random.bounded(1, 2000)) / 100.0;
        const QString history = u"Gerado %1"_s.arg(i);
        if (pick < 4)
            f.move(1, branch, 10, "E", quantity, history);
        else if (pick < 7)
            f.move(1, branch, i % 2 ? 10 : 11, "S", quantity, history);
        else if (pick == 7)
            f.move(1, branch, 10, "F", quantity, history);
        else if (pick == 8 && i > 9)
            f.moveBack(branch, i % 2 ? "E" : "S", quantity, day.addDays(-3), history);
        else
            f.move(1, branch, 10, "E", quantity, history, "1"); // fiscal only: not listed
    }
    f.move(2, 1, 10, "E", 500, u"Outra empresa"_s);

    const QDate today = start.addDays(31);
    for (int branch = 1; branch <= 3; ++branch) {
        SCOPED_TRACE(branch);
        const TotaisMovimentacao all =
            TotalizaMovimentacao(f.query(branch, QDate(2025, 1, 1), today));
        EXPECT_NEAR(all.total, f.balance(branch), 1e-6);
        EXPECT_NEAR(all.entradas + all.saidas, all.total, 1e-6);

        // A period in the middle: what moved between its first and last days.
        const QDate first(2026, 1, 10);
        const QDate last(2026, 1, 20);
        const db::RowSet rows = f.query(branch, first, last);
        const TotaisMovimentacao period = TotalizaMovimentacao(rows);
        const QDateTime from(first, QTime(0, 0));
        const QDateTime before(last.addDays(1), QTime(0, 0));
        EXPECT_NEAR(period.entradas, f.historySum(branch, from, before, ">"), 1e-6);
        EXPECT_NEAR(period.saidas, f.historySum(branch, from, before, "<"), 1e-6);
        EXPECT_NEAR(period.total,
                    f.historySum(branch, QDateTime(QDate(2025, 1, 1), QTime(0, 0)), before, "<>") -
                        f.historySum(branch, QDateTime(QDate(2025, 1, 1), QTime(0, 0)), from, "<>"),
                    1e-6);
        for (int r = 0; r < rows.size(); ++r) {
            const QDate day = db::toDateTime(rows.value(r, u"DATA"_s)).date();
            EXPECT_GE(day, first);
            EXPECT_LE(day, last);
            EXPECT_NE(rows.value(r, u"QTD"_s).toDouble(), 0.0);
        }
    }
}

// Each movement shows the document behind it: order, stock entry, manual transaction.
struct DocumentsFixture : Fixture {
    DocumentsFixture()
    {
        db().exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES"
                  " (1, 5, 'CEREAIS SUL LTDA', 'CEREAIS SUL')"_s);
        db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
                  " (1, 8, 'MERCADO BOM PRECO LTDA', 'BOM PRECO')"_s);
        db().exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, DATA, COD_DIV, COD_FORN, FLAG) VALUES"
                  " (1, 301, ?, 1, 5, 'F')"_s,
                  {QDateTime(kDay1, QTime(0, 0))});
        db().exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, VRUNIT,"
                  " COD_FIL_EST_FISICO) VALUES (1, 301, 1, '9', 1, 1, 1),"
                  " (1, 301, 2, '10', 10, 4.5, 1)"_s);
        db().exec(
            u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, DT_ENTREGA)"
            " VALUES (1, 4512, 1, 8, ?, ?)"_s,
            {QDateTime(kDay1.addDays(-1), QTime(0, 0)), QDateTime(kDay1.addDays(4), QTime(0, 0))});
        db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT)"
                  " VALUES (1, 4512, 3, '10', 3, 7.9)"_s);
        db().exec(u"INSERT INTO CE_TRANSACAO_AVULSA (COD_EMP, COD_DIV, COD_LANC, TIPO) VALUES"
                  " (1, 1, 20, 'E'), (1, 1, 21, 'C')"_s);
        db().exec(u"INSERT INTO CE_TRANSACAO_AVULSA_ITEM (COD_EMP, COD_LANC, ITEM, COD_PROD, QTD,"
                  " VAL_CUSTO) VALUES (1, 20, 1, 10, 5, 4.25), (1, 21, 1, 10, 12, 4.3)"_s);

        at(kDay1, 8);
        move(1, 1, 10, "E", 10, u"Entrada de produto pelo lançamento 301 filial 1"_s);
        at(kDay1, 9);
        move(1, 1, 10, "E", 5, u"Transação Entrada : 20"_s);
        at(kDay1, 10);
        move(1, 1, 10, "S", 3, u"Faturamento pelo pedido de venda 4512 filial 1"_s);
    }
};

TEST(MovementQuery, EntriesAndExitsGiveTheDocumentsAndTheTotals)
{
    DocumentsFixture f;
    const db::RowSet rows = f.query(1, kDay1, kDay1);
    ASSERT_EQ(rows.size(), 3);
    struct Expected {
        QString kind;
        int number;
        QString name;
        double unit;
        double quantity;
        int item;
    };
    const QList<Expected> expected{
        {u"MOVIM"_s, 301, u"CEREAIS SUL"_s, 4.5, 10, 2},
        {u"TRANS"_s, 20, u"Transação de Entrada"_s, 4.25, 5, 1},
        {u"PD"_s, 4512, u"BOM PRECO"_s, 7.9, -3, 3},
    };
    for (int r = 0; r < expected.size(); ++r) {
        SCOPED_TRACE(r);
        const Expected &e = expected.at(r);
        EXPECT_EQ(rows.value(r, u"PD_MOVIM"_s).toString(), e.kind);
        EXPECT_EQ(rows.value(r, u"COD_PED"_s).toInt(), e.number);
        EXPECT_EQ(rows.value(r, u"NOME_FANTASIA"_s).toString(), e.name);
        EXPECT_DOUBLE_EQ(rows.value(r, u"VR_UNIT"_s).toDouble(), e.unit);
        EXPECT_DOUBLE_EQ(rows.value(r, u"QTD"_s).toDouble(), e.quantity);
        EXPECT_EQ(rows.value(r, u"ITEM"_s).toInt(), e.item);
        EXPECT_EQ(rows.value(r, u"COD_PROD"_s).toString(), u"10"_s);
    }
    // The order's row shows its emission date, or its delivery date.
    EXPECT_EQ(db::toDateTime(rows.value(2, u"DATA"_s)).date(), kDay1.addDays(-1));
    EXPECT_EQ(db::toDateTime(f.query(1, kDay1, kDay1, true, 1).value(2, u"DATA"_s)).date(),
              kDay1.addDays(4));

    const TotaisMovimentacao totals = TotalizaMovimentacao(rows);
    EXPECT_DOUBLE_EQ(totals.total, 12);
    EXPECT_DOUBLE_EQ(totals.entradas, 15);
    EXPECT_DOUBLE_EQ(totals.saidas, -3);
}

TEST(MovementQuery, LeavesOutManualTransactionsWhenAsked)
{
    DocumentsFixture f;
    f.at(kDay1, 11);
    f.move(1, 1, 10, "F", 20, u"Transação Contagem: 21 "_s);
    const db::RowSet with = f.query(1, kDay1, kDay1, true);
    ASSERT_EQ(with.size(), 4);
    EXPECT_EQ(with.value(3, u"NOME_FANTASIA"_s).toString(), u"Transação de Contagem"_s);
    EXPECT_DOUBLE_EQ(with.value(3, u"QTD"_s).toDouble(), 8); // the change the count made

    const db::RowSet without = f.query(1, kDay1, kDay1, false);
    ASSERT_EQ(without.size(), 2);
    for (int r = 0; r < without.size(); ++r)
        EXPECT_NE(without.value(r, u"PD_MOVIM"_s).toString(), u"TRANS"_s);
}

TEST(MovementQuery, AMovementWithoutItsDocumentIsAPlainRow)
{
    DocumentsFixture f;
    f.db().exec(u"DELETE FROM CE_MOVIM WHERE COD_EMP = 1 AND LANC = 301"_s);
    f.at(kDay1, 12);
    f.move(1, 1, 10, "S", 1, u"Acerto manual"_s);
    const db::RowSet rows = f.query(1, kDay1, kDay1);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.value(0, u"PD_MOVIM"_s).toString(), QString());
    EXPECT_EQ(rows.value(0, u"NOME_FANTASIA"_s).toString(),
              u"Entrada de produto pelo lançamento 301 filial 1"_s);
    EXPECT_TRUE(rows.value(0, u"COD_PED"_s).isNull());
    EXPECT_EQ(rows.value(3, u"NOME_FANTASIA"_s).toString(), u"Acerto manual"_s);
}

TEST(MovementQuery, ScopedToCompanyBranchProductAndPeriod)
{
    DocumentsFixture f;
    f.at(kDay1.addDays(1));
    f.move(1, 2, 10, "E", 7, u"Outra filial"_s);
    f.move(2, 1, 10, "E", 9, u"Outra empresa"_s);
    f.move(1, 1, 11, "S", 2, u"Pelo produto do fardo"_s);

    EXPECT_EQ(f.query(1, kDay1, kDay1).size(), 3);
    EXPECT_EQ(f.query(1, kDay1, kDay1.addDays(1)).size(), 4);
    // The master's movements, shown for the product that stocks under it too.
    EXPECT_EQ(f.query(1, kDay1, kDay1.addDays(1), true, 0, u"11"_s).size(), 4);
    const db::RowSet next = f.query(1, kDay1.addDays(1), kDay1.addDays(1));
    ASSERT_EQ(next.size(), 1);
    EXPECT_EQ(next.value(0, u"COD_PROD"_s).toString(), u"11"_s);
    EXPECT_EQ(f.query(2, kDay1, kDay1.addDays(1)).size(), 1);
    EXPECT_EQ(f.query(1, kDay1, kDay1.addDays(1), true, 0, u"10"_s, 2).size(), 1);
    EXPECT_TRUE(f.query(1, kDay1, kDay1, true, 0, u"ABC"_s).isEmpty());
    EXPECT_TRUE(f.query(1, kDay1.addDays(2), kDay1.addDays(9)).isEmpty());
    EXPECT_THROW(f.query(1, kDay1, kDay1, true, 0, u"10"_s, 0), Error);
}

} // namespace
