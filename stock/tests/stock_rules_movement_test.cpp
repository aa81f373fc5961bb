#include "stock/stock_rules.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_routines.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <thread>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 with three branches; product 10 holds 10 physical and 4 fiscal in branch 1 (and
// as the company's totals), product 11 takes its stock from master 10, product 12 has no
// stock yet; company 2 has its own product 10.
void seed(db::Database &db)
{
    db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
            " (1, 3, 'LOJA TRES'), (1, 2, 'LOJA DOIS'), (2, 1, 'OUTRA')"_s);
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PROD_MESTRE, ESTOQUE,"
            " EST_FISCAL, CLASSE, FABRICANTE, INC_ICM, COD_SET) VALUES"
            " (1, 10, 'ARROZ', 'UN', NULL, 10, 4, 1, 7, 'S', 1),"
            " (1, 11, 'ARROZ FARDO', 'FD', 10, 0, 0, 2, 7, 'N', 2),"
            " (1, 12, 'FEIJAO', 'UN', 0, NULL, NULL, 1, 8, 'S', 1),"
            " (2, 10, 'OUTRA EMPRESA', 'UN', NULL, 99, 99, 1, 7, 'S', 1)"_s);
    db.exec(
        u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL,"
        " QTD_EMPENHO) VALUES (1, 1, 10, 10, 4, 3), (1, 2, 10, 5, 5, 0), (2, 1, 10, 99, 99, 0)"_s);
    db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
    db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO, SETOR_ABREV) VALUES"
            " (1, 1, 'MERCEARIA', 'MER'), (1, 2, 'ATACADO', 'ATA')"_s);
}

struct Balances {
    double physical = 0;
    double fiscal = 0;
    double companyPhysical = 0;
    double companyFiscal = 0;
};

Balances balances(db::Database &db, int branch, int product)
{
    Balances b;
    QSqlQuery q = db.exec(u"SELECT ESTOQUE, EST_FISCAL FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1"
                          " AND COD_FIL = ? AND COD_PROD = ?"_s,
                          {branch, product});
    if (q.next()) {
        b.physical = q.value(0).toDouble();
        b.fiscal = q.value(1).toDouble();
    }
    QSqlQuery p = db.exec(u"SELECT ESTOQUE, EST_FISCAL FROM CE_PRODUTOS WHERE COD_EMP = 1"
                          " AND COD_PROD = ?"_s,
                          {product});
    if (p.next()) {
        b.companyPhysical = p.value(0).toDouble();
        b.companyFiscal = p.value(1).toDouble();
    }
    return b;
}

int historyCount(db::Database &db)
{
    return db.scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"_s).toInt();
}

struct Fixture {
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, inventory::registerInventorySchema,
                    registerStockSchema}};
    Fixture() { seed(t.db()); }
    db::Database &db() { return t.db(); }
};

void move(db::Database &db, int branch, int product, const char *type, double quantity,
          const char *kind)
{
    MovimentaEstoque(db, 1, branch, product, u"UN"_s, QString::fromLatin1(type), quantity,
                     u"Entrada de produto pelo lançamento 7 filial 1"_s, u"MARIA"_s,
                     QString::fromLatin1(kind));
}

} // namespace

struct MovementCase {
    const char *type;
    const char *kind;
    double quantity;
    double physical; // branch 1 afterwards (it started at 10 physical, 4 fiscal)
    double fiscal;
};

class StockRulesMovementKinds : public ::testing::TestWithParam<MovementCase> {};

TEST_P(StockRulesMovementKinds, MovesTheChosenBalanceInBranchAndCompanyAndWritesHistory)
{
    const MovementCase c = GetParam();
    Fixture f;
    move(f.db(), 1, 10, c.type, c.quantity, c.kind);

    const Balances b = balances(f.db(), 1, 10);
    EXPECT_DOUBLE_EQ(b.physical, c.physical);
    EXPECT_DOUBLE_EQ(b.fiscal, c.fiscal);
    // The company totals change by the same amounts.
    EXPECT_DOUBLE_EQ(b.companyPhysical, 10 + (c.physical - 10));
    EXPECT_DOUBLE_EQ(b.companyFiscal, 4 + (c.fiscal - 4));

    QSqlQuery h = f.db().exec(u"SELECT COD_FIL, COD_PROD, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO,"
                              " QTD_FISICO, QTD_FISCAL, HISTORICO, USUARIO, SEQ_MOVIMENTO"
                              " FROM CE_MOVIMENTO_ESTOQUE"_s);
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toInt(), 1);
    EXPECT_EQ(h.value(1).toInt(), 10);
    EXPECT_EQ(h.value(2).toString(), QString::fromLatin1(c.type));
    EXPECT_EQ(h.value(3).toString(), QString::fromLatin1(c.kind));
    EXPECT_DOUBLE_EQ(h.value(4).toDouble(), c.quantity);
    EXPECT_DOUBLE_EQ(h.value(5).toDouble(), c.physical - 10);
    EXPECT_DOUBLE_EQ(h.value(6).toDouble(), c.fiscal - 4);
    EXPECT_EQ(h.value(7).toString(), u"Entrada de produto pelo lançamento 7 filial 1"_s);
    EXPECT_EQ(h.value(8).toString(), u"MARIA"_s);
    EXPECT_EQ(h.value(9).toInt(), 1);
    EXPECT_FALSE(h.next());
}

INSTANTIATE_TEST_SUITE_P(
    EveryTypeAndKind, StockRulesMovementKinds,
    ::testing::Values(MovementCase{"E", "0", 3, 13, 4}, MovementCase{"E", "1", 3, 10, 7},
                      MovementCase{"E", "2", 3, 13, 7}, MovementCase{"S", "0", 3, 7, 4},
                      MovementCase{"S", "1", 3, 10, 1}, MovementCase{"S", "2", 3, 7, 1},
                      MovementCase{"F", "0", 6, 6, 4}, MovementCase{"F", "1", 6, 10, 6},
                      MovementCase{"F", "2", 6, 6, 6}, MovementCase{"S", "0", 12.5, -2.5, 4}));

TEST(StockRulesMovement, NewProductOpeningMovementOfZeroMakesTheBranchRowAndHistory)
{
    Fixture f;
    MovimentaEstoque(f.db(), 1, 3, 12, u"UN"_s, u"E"_s, 0,
                     u"Produto cadastrado - Início de estoque."_s, u"MARIA"_s, u"2"_s);
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT COUNT(*) FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND"
                          " COD_FIL = 3 AND COD_PROD = 12"_s)
                  .toInt(),
              1);
    EXPECT_DOUBLE_EQ(balances(f.db(), 3, 12).physical, 0);
    EXPECT_DOUBLE_EQ(balances(f.db(), 3, 12).companyPhysical, 0);
    EXPECT_EQ(historyCount(f.db()), 1);
}

TEST(StockRulesMovement, ProductWithMasterMovesAndReadsTheMastersStock)
{
    Fixture f;
    move(f.db(), 1, 11, "S", 4, "0");
    EXPECT_DOUBLE_EQ(balances(f.db(), 1, 10).physical, 6);
    EXPECT_DOUBLE_EQ(balances(f.db(), 1, 10).companyPhysical, 6);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM CE_ESTOQUEFILIAL WHERE COD_PROD = 11"_s).toInt(),
              0);
    QSqlQuery h = f.db().exec(u"SELECT COD_PROD, COD_PROD_ORIGEM FROM CE_MOVIMENTO_ESTOQUE"_s);
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toInt(), 10);
    EXPECT_EQ(h.value(1).toInt(), 11);

    EXPECT_DOUBLE_EQ(RetornaEstoqueProduto(f.db(), 1, 1, 11), 6);
    EXPECT_DOUBLE_EQ(RetornaEstoqueProduto(f.db(), 1, 1, 10), 6);
    // PROD_MESTRE 0 keeps the product; no branch row reads 0.
    EXPECT_DOUBLE_EQ(RetornaEstoqueProduto(f.db(), 1, 1, 12), 0);
}

// Every kind of movement of a product that names a master moves the master's branch row and
// totals (the product's own row is tried first by its key, then the master's); a product that
// names itself moves its own.
TEST(StockRulesMovement, EveryKindThroughAMasterProductMovesTheMasters)
{
    struct Caso {
        const char *type;
        double quantity;
        double master; // product 10's physical stock, branch and company, afterwards (from 10)
    };
    for (const Caso &c : {Caso{"E", 4, 14}, Caso{"S", 4, 6}, Caso{"F", 7, 7}}) {
        SCOPED_TRACE(c.type);
        Fixture f;
        move(f.db(), 1, 11, c.type, c.quantity, "0");
        EXPECT_DOUBLE_EQ(balances(f.db(), 1, 10).physical, c.master);
        EXPECT_DOUBLE_EQ(balances(f.db(), 1, 10).companyPhysical, c.master);
        EXPECT_DOUBLE_EQ(balances(f.db(), 1, 11).companyPhysical, 0);
        QSqlQuery h = f.db().exec(u"SELECT COD_PROD, COD_PROD_ORIGEM FROM CE_MOVIMENTO_ESTOQUE"_s);
        ASSERT_TRUE(h.next());
        EXPECT_EQ(h.value(0).toInt(), 10);
        EXPECT_EQ(h.value(1).toInt(), 11);
        EXPECT_FALSE(h.next());
    }
    Fixture f;
    f.db().exec(u"UPDATE CE_PRODUTOS SET PROD_MESTRE = 12 WHERE COD_EMP = 1 AND COD_PROD = 12"_s);
    move(f.db(), 1, 12, "E", 5, "0");
    EXPECT_DOUBLE_EQ(balances(f.db(), 1, 12).physical, 5);
    EXPECT_DOUBLE_EQ(balances(f.db(), 1, 12).companyPhysical, 5);
}

TEST(StockRulesMovement, StockOfBranchZeroIsTheCompanyBalanceUnlessReservationsAreOn)
{
    Fixture f;
    EXPECT_DOUBLE_EQ(RetornaEstoqueProduto(f.db(), 1, 0, 10), 10);
    EXPECT_DOUBLE_EQ(RetornaEstoqueProduto(f.db(), 1, 2, 10), 5);

    f.db().exec(u"UPDATE CE_PARAMETRO SET HAB_EMPENHO = 'S'"_s);
    // Branch 1: 10 less 3 committed; branch 0: every branch, 15 less 3.
    EXPECT_DOUBLE_EQ(RetornaEstoqueProduto(f.db(), 1, 1, 10), 7);
    EXPECT_DOUBLE_EQ(RetornaEstoqueProduto(f.db(), 1, 0, 10), 12);
    EXPECT_DOUBLE_EQ(RetornaEstoqueProduto(f.db(), 1, 1, 11), 7);
    EXPECT_DOUBLE_EQ(RetornaEstoqueReal(f.db(), 1, 3, 10), 0);
}

TEST(StockRulesMovement, InsideTheCallersTransactionItJoinsAndARollbackLeavesNoTrace)
{
    Fixture f;
    {
        db::Transaction tx(f.db());
        move(f.db(), 1, 10, "E", 5, "2");
        move(f.db(), 2, 12, "E", 1, "0");
        // Still the caller's transaction: nothing was committed for it.
        EXPECT_TRUE(f.db().inTransaction());
        EXPECT_DOUBLE_EQ(balances(f.db(), 1, 10).physical, 15);
        tx.rollback();
    }
    const Balances b = balances(f.db(), 1, 10);
    EXPECT_DOUBLE_EQ(b.physical, 10);
    EXPECT_DOUBLE_EQ(b.fiscal, 4);
    EXPECT_DOUBLE_EQ(b.companyPhysical, 10);
    EXPECT_EQ(historyCount(f.db()), 0);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM CE_ESTOQUEFILIAL WHERE COD_PROD = 12"_s).toInt(),
              0);
}

TEST(StockRulesMovement, RefusedMovementsRaiseAndChangeNothing)
{
    Fixture f;
    EXPECT_THROW(move(f.db(), 1, 999, "E", 1, "0"), Error);
    EXPECT_THROW(move(f.db(), 1, 10, "X", 1, "0"), Error);
    EXPECT_THROW(move(f.db(), 1, 10, "E", 1, "3"), Error);
    EXPECT_DOUBLE_EQ(balances(f.db(), 1, 10).physical, 10);
    EXPECT_EQ(historyCount(f.db()), 0);
}

// A text longer than its history column is refused naming the column, never cut.
TEST(StockRulesMovement, TextsLongerThanTheirColumnsAreRefusedByName)
{
    const struct {
        const char *coluna;
        QString unit, history, user;
    } cases[] = {
        {"UNID", u"CAIXAS"_s, u"Entrada"_s, u"MARIA"_s},
        {"HISTORICO", u"UN"_s, QString(101, u'H'), u"MARIA"_s},
        {"USUARIO", u"UN"_s, u"Entrada"_s, QString(31, u'U')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.coluna);
        Fixture f;
        try {
            MovimentaEstoque(f.db(), 1, 1, 10, c.unit, u"E"_s, 1, c.history, c.user, u"0"_s);
            ADD_FAILURE() << "moved";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith(u"Valor longo demais para a coluna "_s +
                                               QString::fromLatin1(c.coluna) + u":"_s))
                << e.message().toStdString();
        }
        EXPECT_DOUBLE_EQ(balances(f.db(), 1, 10).physical, 10);
        EXPECT_EQ(historyCount(f.db()), 0);
    }
    // Exactly as long as the column is kept whole.
    Fixture f;
    MovimentaEstoque(f.db(), 1, 1, 10, u"CAIXA"_s, u"E"_s, 1, QString(100, u'H'), QString(30, u'U'),
                     u"0"_s);
    EXPECT_EQ(f.db().scalar(u"SELECT HISTORICO FROM CE_MOVIMENTO_ESTOQUE"_s).toString(),
              QString(100, u'H'));
}

TEST(StockRulesMovement, HistoryGivesTheBalanceAtAnyDateAndTakesRetroactivePostings)
{
    Fixture f;
    const auto post = [&](const char *type, double quantity, const QDate &day) {
        SP_ERP_ALTCE_PRODUTO_ESTOQUE(f.db(), {.PCOD_EMP = 1,
                                              .PCOD_FIL = 3,
                                              .PCOD_PROD = 12,
                                              .PTIPO_MOVTO = QString::fromLatin1(type),
                                              .PQTD_MOVTO = quantity,
                                              .PTIPO_BAIXA = u"0"_s,
                                              .PDATA_MOVIMENTO = day,
                                              .PLANC_RETROATIVO = u"S"_s});
    };
    post("E", 10, QDate(2026, 3, 1));
    post("S", 4, QDate(2026, 3, 10));
    // Posted later, dated between the two: the balance on 5 March counts it.
    post("E", 2, QDate(2026, 3, 5));
    // A count on 20 March of 9 is the change from the 8 held then.
    post("F", 9, QDate(2026, 3, 20));

    const auto balanceOn = [&](const QDate &day) {
        return f.db()
            .scalar(u"SELECT COALESCE(SUM(QTD_FISICO), 0) FROM CE_MOVIMENTO_ESTOQUE WHERE"
                    " COD_EMP = 1 AND COD_PROD = 12 AND COD_FIL = 3 AND DT_MOVIMENTO <= ?"_s,
                    {QDateTime(day, QTime(23, 59, 59))})
            .toDouble();
    };
    EXPECT_DOUBLE_EQ(balanceOn(QDate(2026, 2, 28)), 0);
    EXPECT_DOUBLE_EQ(balanceOn(QDate(2026, 3, 1)), 10);
    EXPECT_DOUBLE_EQ(balanceOn(QDate(2026, 3, 5)), 12);
    EXPECT_DOUBLE_EQ(balanceOn(QDate(2026, 3, 10)), 8);
    EXPECT_DOUBLE_EQ(balanceOn(QDate(2026, 3, 20)), 9);
    EXPECT_DOUBLE_EQ(balances(f.db(), 3, 12).physical, 9);
}

TEST(StockRulesMovement, TwoConnectionsMovingOneProductEndWithTheExactSum)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    constexpr int perThread = 60;
    const db::ConnectionSettings settings = f.t.settings();
    std::atomic<int> failures{0};
    const auto worker = [&](int branch, const char *type) {
        try {
            auto db = db::Database::open(settings, u"concorrente"_s);
            for (int i = 0; i < perThread; ++i)
                move(*db, branch, 10, type, 1, "2");
        } catch (...) {
            ++failures;
        }
    };
    std::thread entries(worker, 1, "E");
    std::thread exits(worker, 1, "S");
    std::thread other(worker, 2, "E");
    entries.join();
    exits.join();
    other.join();
    ASSERT_EQ(failures.load(), 0);

    const Balances b1 = balances(f.db(), 1, 10);
    EXPECT_DOUBLE_EQ(b1.physical, 10);
    EXPECT_DOUBLE_EQ(b1.fiscal, 4);
    EXPECT_DOUBLE_EQ(balances(f.db(), 2, 10).physical, 5 + perThread);
    EXPECT_DOUBLE_EQ(b1.companyPhysical, 10 + perThread);
    EXPECT_EQ(historyCount(f.db()), 3 * perThread);
    // Every movement got its own number in its branch.
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT MAX(SEQ_MOVIMENTO) FROM CE_MOVIMENTO_ESTOQUE"
                          " WHERE COD_FIL = 1"_s)
                  .toInt(),
              2 * perThread);
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT MAX(SEQ_MOVIMENTO) FROM CE_MOVIMENTO_ESTOQUE"
                          " WHERE COD_FIL = 2"_s)
                  .toInt(),
              perThread);
}

// Two documents over the same products, their items in opposite order (one names the fardo,
// whose stock is its master's): with the stock rows locked first, in code order, they queue one
// behind the other and never deadlock.
TEST(StockRulesMovement, DocumentsOverTheSameProductsInOppositeOrderNeverDeadlock)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    constexpr int perDesk = 30;
    const QList<int> items[] = {{12, 11}, {10, 12}};
    tarvo::testing::onTwoWorkstations(f.t, u"documento"_s, [&](int desk, db::Database &db) {
        for (int i = 0; i < perDesk; ++i) {
            db::Transaction tx(db);
            lockStockRows(db, 1, items[desk]);
            for (const int product : items[desk])
                move(db, 1, product, "E", 1, "0");
            tx.commit();
        }
    });
    EXPECT_DOUBLE_EQ(balances(f.db(), 1, 10).physical, 10 + 2 * perDesk);
    EXPECT_DOUBLE_EQ(balances(f.db(), 1, 12).physical, 2 * perDesk);
    EXPECT_EQ(historyCount(f.db()), 4 * perDesk);
    // Only inside a transaction, where the lock lasts until it ends.
    EXPECT_THROW(lockStockRows(f.db(), 1, {10}), Error);
}

TEST(StockRulesMovement, DocumentKindCodes)
{
    EXPECT_EQ(TipoDocumentoMovimento(u"1"_s), u"NF"_s);
    EXPECT_EQ(TipoDocumentoMovimento(u"2"_s), u"PD"_s);
    EXPECT_EQ(TipoDocumentoMovimento(u"3"_s), QString());
    EXPECT_EQ(TipoDocumentoMovimento(QString()), QString());
}

TEST(StockRulesMovement, LastPurchaseDateNeverGoesBackAndAFailureIsSwallowed)
{
    Fixture f;
    const auto lastPurchase = [&] {
        return db::toDate(f.db().scalar(
            u"SELECT DT_COMPRA FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 10"_s));
    };
    AtualizaDataUltimaCompra(f.db(), 1, 10, QDate(2026, 5, 10));
    AtualizaDataUltimaCompra(f.db(), 1, 10, QDate(2026, 4, 1));
    EXPECT_EQ(lastPurchase(), QDate(2026, 5, 10));

    // A failing update inside the caller's transaction leaves it usable.
    {
        tarvo::testing::FalhaAoGravar falha(f.db(), u"CE_PRODUTOS"_s, u"disco cheio"_s,
                                            tarvo::testing::FalhaAoGravar::Altera,
                                            u"NEW.DT_COMPRA <> OLD.DT_COMPRA"_s);
        db::Transaction tx(f.db());
        EXPECT_NO_THROW(AtualizaDataUltimaCompra(f.db(), 1, 10, QDate(2026, 6, 1)));
        move(f.db(), 1, 10, "E", 1, "0");
        tx.commit();
    }
    EXPECT_DOUBLE_EQ(balances(f.db(), 1, 10).physical, 11);
    EXPECT_EQ(lastPurchase(), QDate(2026, 5, 10));
}

TEST(StockRulesMovement, EntryFollowUpRoutinesRun)
{
    Fixture f;
    EXPECT_NO_THROW(AtualizaItensPrecificacao(f.db(), 1, 1, 7, u"N"_s, u"S"_s));
    EXPECT_NO_THROW(AtualizaImpostoMedioProduto(f.db(), 1, 7));
}

TEST(StockRulesMovement, StockPerBranchHasOneColumnPerBranchInOrder)
{
    Fixture f;
    db::Dataset q(f.db());
    MontaSQLEstoquePorFilial(q, 1, u"S"_s, u"S"_s, u"S"_s, u"MERCEARIA"_s, 2, 8, u"T"_s);
    QStringList branchColumns;
    for (const QString &name : q.fieldNames())
        if (name.startsWith(u"ESTOQ_FILIAL_"_s))
            branchColumns << name;
    EXPECT_EQ(branchColumns,
              (QStringList{u"ESTOQ_FILIAL_1"_s, u"ESTOQ_FILIAL_2"_s, u"ESTOQ_FILIAL_3"_s}));
    // The all-flags keep every product of the company, by description.
    ASSERT_EQ(q.RecordCount(), 3);
    q.First();
    EXPECT_EQ(q.FieldByName(u"DESCRICAO"_s).AsString(), u"ARROZ"_s);
    EXPECT_DOUBLE_EQ(q.FieldByName(u"ESTOQ_FILIAL_1"_s).AsFloat(), 10);
    EXPECT_DOUBLE_EQ(q.FieldByName(u"ESTOQ_FILIAL_2"_s).AsFloat(), 5);
    EXPECT_TRUE(q.FieldByName(u"ESTOQ_FILIAL_3"_s).IsNull());
    EXPECT_EQ(q.FieldByName(u"SETOR_ABREV"_s).AsString(), u"MER"_s);
}

struct BranchFilterCase {
    const char *sectors;
    const char *classes;
    const char *makers;
    const char *sector;
    int classCode;
    int makerCode;
    const char *icms;
    QStringList products; // by description
};

class StockRulesStockPerBranchFilters : public ::testing::TestWithParam<BranchFilterCase> {};

TEST_P(StockRulesStockPerBranchFilters, FilterOnlyWhenTheirFlagIsN)
{
    const BranchFilterCase c = GetParam();
    Fixture f;
    db::Dataset q(f.db());
    MontaSQLEstoquePorFilial(q, 1, QString::fromLatin1(c.sectors), QString::fromLatin1(c.classes),
                             QString::fromLatin1(c.makers), QString::fromUtf8(c.sector),
                             c.classCode, c.makerCode, QString::fromLatin1(c.icms));
    QStringList found;
    for (q.First(); !q.Eof(); q.Next())
        found << q.FieldByName(u"DESCRICAO"_s).AsString();
    EXPECT_EQ(found, c.products);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StockRulesStockPerBranchFilters,
    ::testing::Values(
        BranchFilterCase{"N", "S", "S", "ATACADO", 0, 0, "T", {u"ARROZ FARDO"_s}},
        BranchFilterCase{"N", "S", "S", "", 0, 0, "T", {u"ARROZ"_s, u"ARROZ FARDO"_s, u"FEIJAO"_s}},
        BranchFilterCase{"S", "N", "S", "", 1, 0, "T", {u"ARROZ"_s, u"FEIJAO"_s}},
        BranchFilterCase{"S", "N", "S", "", 0, 0, "T", {u"ARROZ"_s, u"ARROZ FARDO"_s, u"FEIJAO"_s}},
        BranchFilterCase{"S", "S", "N", "", 0, 8, "T", {u"FEIJAO"_s}},
        BranchFilterCase{"S", "S", "S", "", 0, 0, "A", {u"ARROZ"_s, u"FEIJAO"_s}},
        BranchFilterCase{"S", "S", "S", "", 0, 0, "I", {u"ARROZ FARDO"_s}}));

namespace {

void seedEntries(db::Database &db)
{
    db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST) VALUES"
            " (1, 1, '1102', 'COMPRA', 'S')"_s);
    db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, DOC, COD_DIV, TIPO, CFOP, DT_EMISSAO, FISCAL,"
            " NF_USOCONSUMO, ESTOQUE_NF) VALUES"
            " (1, 7, 700, 1, '1', '1102', '2026-03-01 10:00:00', 'S', 'N', 'S'),"
            " (1, 8, 800, 1, '1', '1102', '2026-03-31 18:00:00', 'S', 'N', 'S'),"
            " (1, 9, 900, 1, '1', '1102', '2026-03-15 08:00:00', 'N', 'N', 'S'),"
            " (1, 10, 1000, 2, '1', '1102', '2026-03-15 08:00:00', 'S', 'N', 'S'),"
            " (1, 11, 1100, 1, '2', '1102', '2026-03-15 08:00:00', 'S', 'N', 'S'),"
            " (1, 12, 1200, 1, '1', '1102', '2026-04-01 00:00:00', 'S', 'N', 'S')"_s);
    db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, COD_FIL_EST_FISICO, PRODUTO, QTD)"
            " VALUES (1, 7, 1, 1, '10', 5), (1, 8, 1, 1, '12', 2), (1, 9, 1, 1, '10', 1),"
            " (1, 10, 1, 2, '10', 1), (1, 11, 1, 1, '10', 1), (1, 12, 1, 1, '10', 1)"_s);
}

QList<int> entries(db::Dataset &q)
{
    QList<int> found;
    for (q.First(); !q.Eof(); q.Next())
        found << q.FieldByName(u"LANC"_s).AsInteger();
    return found;
}

} // namespace

TEST(StockRulesMovement, EntryItemsByNumberOrByDatesAndFiscalFlag)
{
    Fixture f;
    seedEntries(f.db());
    db::Dataset q(f.db());
    AbreItensEntradasEstoque(q, 1, 1, u"   "_s, QDate(2026, 3, 1), QDate(2026, 3, 31), u"S"_s);
    EXPECT_EQ(entries(q), (QList<int>{7, 8}));
    q.First();
    EXPECT_EQ(q.FieldByName(u"UNID"_s).AsString(), u"UN"_s);
    EXPECT_EQ(q.FieldByName(u"EST"_s).AsString(), u"S"_s);

    AbreItensEntradasEstoque(q, 1, 1, u" 9 "_s, QDate(2026, 3, 1), QDate(2026, 3, 31), u"S"_s);
    EXPECT_EQ(entries(q), (QList<int>{9}));
}

TEST(StockRulesMovement, ConferenceChecksReportPendingDocumentsAndKeepTheRow)
{
    TestDatabase t(
        {app::registerAppSchema, invoicing::registerInvoicingSchema, sales::registerSalesSchema,
         inventory::registerInventorySchema, registerStockSchema},
        u"CREATE TABLE CE_MOVIM_NPROC (COD_EMP INTEGER NOT NULL, LANC INTEGER NOT NULL,"
        " DOC_EXIGE_CONFERENCIA CHAR(1), DOC_CONFERIDO CHAR(1), STATUS_CONFERENCIA"
        " INTEGER, COD_USER_LIB_CONF_DIVERGENTE INTEGER, PRIMARY KEY (COD_EMP, LANC))"_s);
    t.db().exec(u"INSERT INTO CE_MOVIM_NPROC VALUES (1, 1, 'S', 'N', 1, 0), (1, 2, 'S', 'S', 3, 0),"
                " (1, 3, 'S', 'N', 2, 5), (1, 4, 'S', 'N', 2, 0), (1, 5, 'N', 'N', 0, 0)"_s);
    QString message;
    EXPECT_FALSE(VerificaConferenciaEntrada(t.db(), 1, 1, u"101"_s, message));
    EXPECT_EQ(message, u"O Documento 101 exige que seja feita a conferência na entrada,\n"
                       "mas a conferência ainda está pendente. Sem a conferência o\n"
                       "Documento não pode ser processado."_s);
    for (int passing : {2, 3, 5, 99}) {
        EXPECT_TRUE(VerificaConferenciaEntrada(t.db(), 1, passing, u"X"_s, message)) << passing;
        EXPECT_TRUE(message.isEmpty());
    }

    db::Dataset docs(&t.db(), db::Dataset::Kind::Client);
    docs.addFieldDef(u"COD_EMP"_s, db::FieldType::Integer);
    docs.addFieldDef(u"LANC"_s, db::FieldType::Integer);
    docs.addFieldDef(u"DOC"_s, db::FieldType::String, 10);
    docs.addFieldDef(u"SEL"_s, db::FieldType::String, 1);
    docs.CreateDataSet();
    for (const auto &[lanc, doc, sel] : {std::tuple{1, "101", "S"}, std::tuple{4, "104", "S"},
                                         std::tuple{2, "102", "S"}, std::tuple{1, "999", "N"}}) {
        docs.Append();
        docs.FieldByName(u"COD_EMP"_s).SetValue(1);
        docs.FieldByName(u"LANC"_s).SetValue(lanc);
        docs.FieldByName(u"DOC"_s).SetValue(QString::fromLatin1(doc));
        docs.FieldByName(u"SEL"_s).SetValue(QString::fromLatin1(sel));
        docs.Post();
    }
    docs.SetRecNo(3);
    EXPECT_FALSE(VerificaConferenciaEntradas(t.db(), docs, message, u"SEL"_s));
    EXPECT_EQ(message, u"Há documentos que exigem a conferência na entrada,\n"
                       "mas que estão com a conferência pendente:\n"
                       "\n - Documento 101\n - Documento 104"_s);
    EXPECT_EQ(docs.RecNo(), 3);

    // Without the flag field every row is checked (the unselected 999 too).
    EXPECT_FALSE(VerificaConferenciaEntradas(t.db(), docs, message, u"NAO_EXISTE"_s));
    EXPECT_TRUE(message.endsWith(u" - Documento 999"_s));
}

TEST(StockRulesMovement, CountsAgainstEntriesOnTwoConnectionsKeepBalancesEqualToTheHistory)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    constexpr int perThread = 40;
    const db::ConnectionSettings settings = f.t.settings();
    std::atomic<int> failures{0};
    const auto worker = [&](const char *type, double quantity) {
        try {
            auto db = db::Database::open(settings, u"concorrente"_s);
            for (int i = 0; i < perThread; ++i)
                move(*db, 1, 10, type, quantity, "2");
        } catch (...) {
            ++failures;
        }
    };
    std::thread entries(worker, "E", 1);
    std::thread counts(worker, "F", 50);
    entries.join();
    counts.join();
    ASSERT_EQ(failures.load(), 0);

    // A count that read a balance another movement had changed under it would leave the
    // balances off the history's sums. Branch 1 and the company started at 10 physical, 4 fiscal.
    QSqlQuery sums = f.db().exec(u"SELECT SUM(QTD_FISICO), SUM(QTD_FISCAL),"
                                 " COUNT(DISTINCT SEQ_MOVIMENTO) FROM CE_MOVIMENTO_ESTOQUE"
                                 " WHERE COD_EMP = 1 AND COD_FIL = 1 AND COD_PROD = 10"_s);
    ASSERT_TRUE(sums.next());
    const Balances b = balances(f.db(), 1, 10);
    EXPECT_DOUBLE_EQ(b.physical, 10 + sums.value(0).toDouble());
    EXPECT_DOUBLE_EQ(b.fiscal, 4 + sums.value(1).toDouble());
    EXPECT_DOUBLE_EQ(b.companyPhysical, 10 + sums.value(0).toDouble());
    EXPECT_DOUBLE_EQ(b.companyFiscal, 4 + sums.value(1).toDouble());
    EXPECT_EQ(sums.value(2).toInt(), 2 * perThread);
    EXPECT_EQ(historyCount(f.db()), 2 * perThread);
}
