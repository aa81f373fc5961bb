#include "stock/stock_rules.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, branches 1 to 3: ARROZ (10) holds 10 physical and 4 fiscal in branch 1 and 5 in
// branch 2; its FARDO (11) takes its stock from it; FEIJAO (12) has null totals and no branch
// row; SAL (13) has a branch row of nulls; 14 names a master that does not exist; VINAGRE (15)
// has a null physical total and no branch row. Products
// 100 onwards (`many` of them) hold p % 7 in branches 1 and 2. Company 2 has its own 10.
void seed(db::Database &db, int many)
{
    db::Transaction tx(db);
    db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
            " (1, 2, 'LOJA DOIS'), (1, 3, 'LOJA TRES'), (2, 1, 'OUTRA')"_s);
    db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PROD_MESTRE, ESTOQUE,"
            " EST_FISCAL) VALUES (1, 10, 'ARROZ', 'UN', NULL, 15, 4),"
            " (1, 11, 'ARROZ FARDO', 'FD', 10, 0, 0), (1, 12, 'FEIJAO', 'KG', 0, NULL, NULL),"
            " (1, 13, 'SAL', 'UN', NULL, 2, 2), (1, 14, 'ORFAO', 'UN', 77, 0, 0),"
            " (1, 15, 'VINAGRE', 'UN', NULL, NULL, 3),"
            " (2, 10, 'OUTRA EMPRESA', 'UN', NULL, 99, 99)"_s);
    db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL,"
            " QTD_EMPENHO, SEQ_MOVIMENTO) VALUES (1, 1, 10, 10, 4, 3, 7), (1, 2, 10, 5, 5, 0, 2),"
            " (1, 1, 13, NULL, NULL, NULL, NULL), (2, 1, 10, 99, 99, 0, 1)"_s);
    QSqlQuery product = db.prepare(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID,"
                                   " ESTOQUE, EST_FISCAL) VALUES (1, ?, 'ITEM', 'UN', ?, ?)"_s);
    QSqlQuery balance = db.prepare(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD,"
                                   " ESTOQUE, EST_FISCAL, SEQ_MOVIMENTO) VALUES (1, ?, ?, ?, ?, 3)"_s);
    for (int p = 100; p < 100 + many; ++p) {
        db.execPrepared(product, {p, 2 * (p % 7), 2 * (p % 7)});
        for (int b : {1, 2})
            db.execPrepared(balance, {b, p, p % 7, p % 7});
    }
    tx.commit();
}

struct Fixture {
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, inventory::registerInventorySchema,
                    registerStockSchema}};
    explicit Fixture(int many = 0)
    {
        seed(t.db(), many);
        t.db().setFixedClock(QDateTime(QDate(2026, 3, 2), QTime(9, 30)));
    }
    db::Database &db() { return t.db(); }
};

// Every row the counts may touch, all columns, in key order.
QString dump(db::Database &db)
{
    QStringList out;
    for (const QString &sql :
         {u"SELECT * FROM CE_ESTOQUEFILIAL ORDER BY COD_EMP, COD_FIL, COD_PROD"_s,
          u"SELECT COD_EMP, COD_PROD, ESTOQUE, EST_FISCAL FROM CE_PRODUTOS"
          " ORDER BY COD_EMP, COD_PROD"_s,
          u"SELECT * FROM CE_MOVIMENTO_ESTOQUE ORDER BY COD_EMP, COD_PROD, COD_FIL,"
          " SEQ_MOVIMENTO"_s}) {
        QSqlQuery q = db.exec(sql);
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < q.record().count(); ++c) {
                const QVariant v = q.value(c);
                const QString name = q.record().fieldName(c).toUpper();
                if (v.isNull())
                    row << u"-"_s;
                else if (name.startsWith(u"DT_"_s))
                    row << db::toDateTime(v).toString(Qt::ISODate);
                else if (name.startsWith(u"QTD"_s) || name.startsWith(u"EST"_s))
                    row << QString::number(v.toDouble(), 'f', 3);
                else
                    row << v.toString().trimmed();
            }
            out << row.join(u'|');
        }
        out << u"--"_s;
    }
    return out.join(u'\n');
}

void postOneByOne(db::Database &db, const QList<ContagemEstoque> &counts, const QString &kind)
{
    db::Transaction tx(db);
    for (const ContagemEstoque &c : counts)
        MovimentaEstoque(db, 1, c.branch, c.product, c.unit, u"F"_s, c.quantity, c.history,
                         u"MARIA"_s, kind, u"N"_s, u"S"_s);
    tx.commit();
}

ContagemEstoque count(int branch, int product, double quantity)
{
    return {branch, product, u"UN"_s, quantity, u"Fechamento por Inventário"_s};
}

} // namespace

TEST(CountPostings, BatchedCountsLeaveTheRowsThatOneMovementAfterAnotherLeaves)
{
    // The master's balance counted twice (through the fardo), new branch rows, nulls, rounding.
    const QList<ContagemEstoque> mixed{count(1, 10, 8),  count(2, 10, 0),  count(3, 10, 2.5),
                                       count(1, 11, 6),  count(1, 12, 3),  count(1, 13, 1.2345),
                                       count(3, 12, -2), count(2, 11, 5.5), count(1, 15, 0)};
    // Three write slices, the master counted again in the last one; products 105, 140, …
    // counted at their balance.
    QList<ContagemEstoque> large;
    for (int p = 100; p < 700; ++p)
        for (int b : {1, 2})
            large << count(b, p, p % 5);
    large.insert(3, count(1, 10, 9));
    large << count(1, 11, 4);
    struct Case {
        const char *name;
        QList<ContagemEstoque> counts;
        QString kind;
        int many;
    } cases[] = {{"physical", mixed, u"0"_s, 0},
                 {"fiscal", mixed, u"1"_s, 0},
                 {"both", mixed, u"2"_s, 0},
                 {"slices", large, u"0"_s, 600}};
    for (const Case &c : cases) {
        Fixture single(c.many), batched(c.many);
        postOneByOne(single.db(), c.counts, c.kind);
        QList<qsizetype> progress;
        MovimentaContagens(batched.db(), 1, c.counts, u"MARIA"_s, c.kind,
                           [&](qsizetype posted) { progress << posted; });
        const QString expected = dump(single.db());
        EXPECT_EQ(dump(batched.db()), expected) << c.name;
        EXPECT_EQ(progress.last(), c.counts.size()) << c.name;
        if (c.many > 0) {
            EXPECT_EQ(progress, (QList<qsizetype>{500, 1000, 1202}));
        }
    }
}

TEST(CountPostings, AMissingProductOrMasterOrABadKindPostsNothing)
{
    struct Case {
        QList<ContagemEstoque> counts;
        QString kind;
        QString message;
        QString user = u"MARIA"_s;
    } cases[] = {
        {{count(1, 10, 5), count(1, 999, 1)},
         u"0"_s,
         u"Produto 999 não encontrado na empresa 1."_s},
        {{count(1, 10, 5), count(2, 14, 1)}, u"0"_s, u"Produto 14 não encontrado na empresa 1."_s},
        {{count(1, 10, 5)}, u"9"_s, u"Tipo de baixa de estoque inválido: \"9\"."_s},
        // Texts longer than their columns are refused by name, never cut.
        {{count(1, 10, 5), {2, 10, u"UN"_s, 1, QString(101, u'H')}},
         u"0"_s,
         u"Valor longo demais para a coluna HISTORICO: 101 caracteres, o máximo é 100."_s},
        {{count(1, 10, 5), {2, 10, u"CAIXAS"_s, 1, u"Inventário"_s}},
         u"0"_s,
         u"Valor longo demais para a coluna UNID: 6 caracteres, o máximo é 5."_s},
        {{count(1, 10, 5)},
         u"0"_s,
         u"Valor longo demais para a coluna USUARIO: 31 caracteres, o máximo é 30."_s,
         QString(31, u'U')},
    };
    for (const Case &c : cases) {
        Fixture f;
        const QString before = dump(f.db());
        try {
            MovimentaContagens(f.db(), 1, c.counts, c.user, c.kind);
            ADD_FAILURE() << c.message.toStdString();
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_EQ(dump(f.db()), before) << c.message.toStdString();
    }
}

TEST(CountPostings, CountsAgainstEntriesOnTwoConnectionsKeepBalancesEqualToTheHistory)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    constexpr int perDesk = 30;
    tarvo::testing::onTwoWorkstations(f.t, u"contagem"_s, [&](int desk, db::Database &db) {
        for (int i = 0; i < perDesk; ++i) {
            if (desk == 0)
                MovimentaContagens(db, 1, {count(2, 13, 1), count(1, 11, 50), count(2, 10, 7)},
                                   u"MARIA"_s, u"2"_s);
            else
                for (int branch : {1, 2})
                    MovimentaEstoque(db, 1, branch, 10, u"UN"_s, u"E"_s, 1, u"ENTRADA"_s,
                                     u"JOSE"_s, u"2"_s);
        }
    });
    // A count that read a balance an entry had changed under it would leave the balances off
    // the history's sums.
    for (int branch : {1, 2}) {
        QSqlQuery sums = f.db().exec(u"SELECT SUM(QTD_FISICO), SUM(QTD_FISCAL), COUNT(*),"
                                     " COUNT(DISTINCT SEQ_MOVIMENTO) FROM CE_MOVIMENTO_ESTOQUE"
                                     " WHERE COD_EMP = 1 AND COD_FIL = ? AND COD_PROD = 10"_s,
                                     {branch});
        ASSERT_TRUE(sums.next());
        QSqlQuery b = f.db().exec(u"SELECT ESTOQUE, EST_FISCAL FROM CE_ESTOQUEFILIAL"
                                  " WHERE COD_EMP = 1 AND COD_FIL = ? AND COD_PROD = 10"_s,
                                  {branch});
        ASSERT_TRUE(b.next());
        const double start[] = {0, 10, 5};
        const double startFiscal[] = {0, 4, 5};
        EXPECT_NEAR(b.value(0).toDouble(), start[branch] + sums.value(0).toDouble(), 1e-9);
        EXPECT_NEAR(b.value(1).toDouble(), startFiscal[branch] + sums.value(1).toDouble(), 1e-9);
        EXPECT_EQ(sums.value(2).toInt(), 2 * perDesk);
        EXPECT_EQ(sums.value(3).toInt(), 2 * perDesk);
    }
    const double companyChange =
        f.db()
            .scalar(u"SELECT SUM(QTD_FISICO) FROM CE_MOVIMENTO_ESTOQUE WHERE COD_EMP = 1"
                    " AND COD_PROD = 10"_s)
            .toDouble();
    EXPECT_NEAR(f.db()
                    .scalar(u"SELECT ESTOQUE FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 10"_s)
                    .toDouble(),
                15 + companyChange, 1e-9);
}

namespace {

MovimentoEstoque movement(int branch, int product, double quantity, QVariant cost = {})
{
    return {branch, product, u"UN"_s, quantity, u"Entrada de produto pelo lançamento 9"_s, cost};
}

} // namespace

TEST(StockMovementBatch, BatchedMovementsLeaveTheRowsThatOneMovementAfterAnotherLeaves)
{
    // The master moved twice (once through the fardo), new branch rows, null totals and branch
    // values, a cost past four places, none, and a quantity of nothing.
    const QList<MovimentoEstoque> mixed{
        movement(1, 10, 2, 1.23456), movement(2, 10, 1.0005, 3), movement(3, 10, 4),
        movement(1, 11, 6, 0.5),     movement(1, 12, 3, 2),      movement(1, 13, 1.2345, 1),
        movement(3, 12, 0),          movement(1, 10, 5, 7.25),   movement(1, 15, 2, 1)};
    for (const QString &type : {u"E"_s, u"S"_s}) {
        for (const QString &kind : {u"0"_s, u"1"_s, u"2"_s}) {
            SCOPED_TRACE((type + u'/' + kind).toStdString());
            Fixture single, batched;
            {
                db::Transaction tx(single.db());
                for (const MovimentoEstoque &m : mixed)
                    MovimentaEstoque(single.db(), 1, m.branch, m.product, m.unit, type, m.quantity,
                                     m.history, u"MARIA"_s, kind, u"N"_s, u"S"_s, m.cost);
                tx.commit();
            }
            MovimentaEstoqueLote(batched.db(), 1, mixed, type, u"MARIA"_s, kind);
            EXPECT_EQ(dump(batched.db()), dump(single.db()));
        }
    }
}

// The totals of a few products and of many, written with the entry's purchase date: the same
// rows as one movement after another, and the date on each named product that is its own stock
// row and moved, never before the date it held.
TEST(StockMovementBatch, FewAndManyTotalsLeaveTheRowsOfOneMovementAfterAnotherAndTheirDates)
{
    const QDate date(2026, 3, 1);
    // 10 named twice and through its fardo, null totals (12, 15), a later date kept (13), an
    // older one moved (15); then `many` products of their own, the first with no change.
    for (const int many : {0, 28, 29, 45}) {
        SCOPED_TRACE(many);
        QList<MovimentoEstoque> mixed{movement(1, 10, 2), movement(1, 11, 6), movement(2, 12, 3),
                                      movement(1, 13, 1.2345), movement(1, 15, 2),
                                      movement(3, 10, 0.5)};
        mixed[3].tipoBaixa = u"1"_s;
        for (int p = 100; p < 100 + many; ++p) {
            // Each balance by turns: the physical, the fiscal, the batch's both.
            mixed << movement(1 + p % 2, p, p == 100 ? 0 : 0.25 * (p % 9) + 1.125);
            mixed.back().tipoBaixa = p % 3 == 0 ? u"0"_s : p % 3 == 1 ? u"1"_s : QString();
        }
        for (const QString &type : {u"E"_s, u"S"_s}) {
            SCOPED_TRACE(type.toStdString());
            Fixture single(many), batched(many);
            for (Fixture *f : {&single, &batched})
                for (const auto &[product, held] :
                     {std::pair{13, QDate(2026, 3, 5)}, {15, QDate(2026, 2, 1)}})
                    f->db().exec(u"UPDATE CE_PRODUTOS SET DT_COMPRA = ? WHERE COD_EMP = 1 AND"
                                 " COD_PROD = ?"_s,
                                 {held, product});
            {
                db::Transaction tx(single.db());
                for (const MovimentoEstoque &m : mixed)
                    MovimentaEstoque(single.db(), 1, m.branch, m.product, m.unit, type, m.quantity,
                                     m.history, u"MARIA"_s,
                                     m.tipoBaixa.isEmpty() ? u"2"_s : m.tipoBaixa, u"N"_s, u"S"_s,
                                     m.cost);
                tx.commit();
            }
            UltimaCompraLote compra{date, {}};
            MovimentaEstoqueLote(batched.db(), 1, mixed, type, u"MARIA"_s, u"2"_s, &compra);
            EXPECT_EQ(dump(batched.db()), dump(single.db()));

            QSet<int> dated{10, 12, 13, 15};
            for (int p = 101; p < 100 + many; ++p)
                dated << p;
            EXPECT_EQ(compra.datados, dated);
            QSqlQuery q = batched.db().exec(u"SELECT COD_PROD, DT_COMPRA FROM CE_PRODUTOS WHERE"
                                            " COD_EMP = 1 ORDER BY COD_PROD"_s);
            while (q.next()) {
                const int p = q.value(0).toInt();
                SCOPED_TRACE(p);
                const QDate held = q.value(1).isNull() ? QDate() : db::toDate(q.value(1));
                EXPECT_EQ(held, p == 13   ? QDate(2026, 3, 5)
                                : p == 15 ? date
                                : dated.contains(p) ? date
                                                    : QDate());
            }
        }
    }
}

TEST(StockMovementBatch, EachMovementMayNameItsOwnBalance)
{
    // A fiscal note's items: the fiscal balance of one branch and the physical one of another,
    // or both on the same branch row, item after item, one product twice.
    QList<MovimentoEstoque> mixed;
    for (const auto &[branch, product] : {std::pair{1, 10}, {1, 11}, {3, 10}})
        for (const auto &[own, kind] : {std::pair{1, u"1"_s}, {branch, u"0"_s}}) {
            MovimentoEstoque m = movement(own, product, 2.5, 1.5);
            m.tipoBaixa = kind;
            mixed << m;
        }
    mixed << movement(1, 12, 4); // the batch's own balance
    for (const QString &type : {u"E"_s, u"S"_s}) {
        SCOPED_TRACE(type.toStdString());
        Fixture single, batched;
        {
            db::Transaction tx(single.db());
            for (const MovimentoEstoque &m : mixed)
                MovimentaEstoque(single.db(), 1, m.branch, m.product, m.unit, type, m.quantity,
                                 m.history, u"MARIA"_s,
                                 m.tipoBaixa.isEmpty() ? u"2"_s : m.tipoBaixa, u"N"_s, u"S"_s,
                                 m.cost);
            tx.commit();
        }
        MovimentaEstoqueLote(batched.db(), 1, mixed, type, u"MARIA"_s, u"2"_s);
        EXPECT_EQ(dump(batched.db()), dump(single.db()));
    }
}

TEST(StockMovementBatch, AMissingProductOrMasterOrABadCodePostsNothing)
{
    struct Case {
        QList<MovimentoEstoque> movements;
        QString type;
        QString kind;
        QString message;
    } cases[] = {
        {{movement(1, 10, 5), movement(1, 999, 1), movement(1, 998, 1)},
         u"E"_s,
         u"0"_s,
         u"Produto 999 não encontrado na empresa 1."_s},
        {{movement(1, 10, 5), movement(2, 14, 1)},
         u"E"_s,
         u"2"_s,
         u"Produto 14 não encontrado na empresa 1."_s},
        {{movement(1, 10, 5)}, u"F"_s, u"0"_s, u"Tipo de movimento de estoque inválido: \"F\"."_s},
        {{movement(1, 10, 5)}, u"E"_s, u"3"_s, u"Tipo de baixa de estoque inválido: \"3\"."_s},
        {{movement(1, 10, 5), {1, 11, u"UN"_s, 1, u"Entrada"_s, {}, u"4"_s}},
         u"E"_s,
         u"0"_s,
         u"Tipo de baixa de estoque inválido: \"4\"."_s},
        {{movement(1, 10, 5), {2, 10, u"CAIXAS"_s, 1, u"Entrada"_s, {}}},
         u"E"_s,
         u"0"_s,
         u"Valor longo demais para a coluna UNID: 6 caracteres, o máximo é 5."_s},
    };
    for (const Case &c : cases) {
        Fixture f;
        const QString before = dump(f.db());
        try {
            MovimentaEstoqueLote(f.db(), 1, c.movements, c.type, u"MARIA"_s, c.kind);
            ADD_FAILURE() << c.message.toStdString();
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_EQ(dump(f.db()), before) << c.message.toStdString();
    }
}

TEST(StockMovementBatch, BatchesAndSingleMovementsOnTwoConnectionsKeepBalancesEqualToTheHistory)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    constexpr int perDesk = 30;
    tarvo::testing::onTwoWorkstations(f.t, u"lote"_s, [&](int desk, db::Database &db) {
        for (int i = 0; i < perDesk; ++i) {
            db::Transaction tx(db);
            if (desk == 0) {
                lockStockRows(db, 1, {13, 11, 10});
                MovimentaEstoqueLote(db, 1,
                                     {movement(2, 13, 1), movement(1, 11, 2), movement(2, 10, 3)},
                                     u"E"_s, u"MARIA"_s, u"2"_s);
            } else {
                lockStockRows(db, 1, {10});
                for (int branch : {1, 2})
                    MovimentaEstoque(db, 1, branch, 10, u"UN"_s, u"S"_s, 1, u"SAIDA"_s, u"JOSE"_s,
                                     u"2"_s);
            }
            tx.commit();
        }
    });
    // A batch that read a branch's movement number another desk had moved on would repeat it.
    for (int branch : {1, 2}) {
        QSqlQuery sums = f.db().exec(u"SELECT SUM(QTD_FISICO), COUNT(*),"
                                     " COUNT(DISTINCT SEQ_MOVIMENTO), MAX(SEQ_MOVIMENTO)"
                                     " FROM CE_MOVIMENTO_ESTOQUE"
                                     " WHERE COD_EMP = 1 AND COD_FIL = ? AND COD_PROD = 10"_s,
                                     {branch});
        ASSERT_TRUE(sums.next());
        QSqlQuery b = f.db().exec(u"SELECT ESTOQUE, SEQ_MOVIMENTO FROM CE_ESTOQUEFILIAL"
                                  " WHERE COD_EMP = 1 AND COD_FIL = ? AND COD_PROD = 10"_s,
                                  {branch});
        ASSERT_TRUE(b.next());
        const double start[] = {0, 10, 5};
        const int startSequence[] = {0, 7, 2};
        EXPECT_NEAR(b.value(0).toDouble(), start[branch] + sums.value(0).toDouble(), 1e-9);
        EXPECT_EQ(sums.value(1).toInt(), 2 * perDesk);
        EXPECT_EQ(sums.value(2).toInt(), 2 * perDesk);
        EXPECT_EQ(b.value(1).toInt(), startSequence[branch] + 2 * perDesk);
        EXPECT_EQ(sums.value(3).toInt(), startSequence[branch] + 2 * perDesk);
    }
    EXPECT_NEAR(
        f.db()
            .scalar(u"SELECT ESTOQUE FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 10"_s)
            .toDouble(),
        15 + perDesk * (2 + 3 - 2), 1e-9);
}

namespace {

// Each company total as stored, to the last bit (read as the engine holds it, not through text).
QStringList totaisExatos(db::Database &db)
{
    QStringList out;
    const db::RowSet rows =
        db.rows(u"SELECT COD_EMP, COD_PROD, ESTOQUE, EST_FISCAL FROM CE_PRODUTOS"
                " ORDER BY COD_EMP, COD_PROD"_s,
                {});
    for (const QVariantList &r : rows.rows) {
        QString row = r[0].toString() + u' ' + r[1].toString();
        for (int c : {2, 3})
            row += u' ' + (r[c].isNull() ? u"-"_s : QString::number(r[c].toDouble(), 'g', 17));
        out << row;
    }
    return out;
}

// Each branch row's balances and movement number as stored, to the last bit.
QStringList saldosExatos(db::Database &db)
{
    QStringList out;
    const db::RowSet rows = db.rows(u"SELECT COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL,"
                                    " SEQ_MOVIMENTO FROM CE_ESTOQUEFILIAL"
                                    " ORDER BY COD_EMP, COD_FIL, COD_PROD"_s,
                                    {});
    for (const QVariantList &r : rows.rows) {
        QString row = r[0].toString() + u' ' + r[1].toString() + u' ' + r[2].toString();
        for (int c : {3, 4})
            row += u' ' + (r[c].isNull() ? u"-"_s : QString::number(r[c].toDouble(), 'g', 17));
        out << row + u' ' + r[5].toString();
    }
    return out;
}

// Every history row as stored, each value with its type and to the last bit, and on SQLite
// with the place it was written in (its rowid).
QStringList historicoExato(db::Database &db)
{
    const bool sqlite = db.engine() == db::Engine::Sqlite;
    const db::RowSet rows = db.rows(
        (sqlite ? u"SELECT rowid, M.*"_s : u"SELECT M.*"_s) +
            u" FROM CE_MOVIMENTO_ESTOQUE M ORDER BY COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO"_s,
        {});
    QStringList out;
    for (const QVariantList &r : rows.rows) {
        QStringList row;
        for (const QVariant &v : r)
            row << (v.isNull() ? u"-"_s
                               : QString::fromLatin1(v.typeName()) + u':' +
                                     (v.typeId() == QMetaType::Double
                                          ? QString::number(v.toDouble(), 'g', 17)
                                          : v.toString()));
        out << row.join(u'|');
    }
    return out;
}

QVariant totalGravado(db::Database &db, int product)
{
    return db
        .rows(u"SELECT ESTOQUE FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = ?"_s, {product})
        .rows.value(0)
        .value(0);
}

} // namespace

// Batches whose company totals are held, one of them undone, a single movement between them and
// fractions whose sums one after another are not their sum at once: the totals end, and read
// meanwhile, as the same movements written one batch after another leave them.
TEST(StockMovementBatch, HeldTotalsEndAsTheBatchesWrittenOneAfterAnotherLeaveThem)
{
    const QList<QList<MovimentoEstoque>> batches{
        {movement(1, 10, 0.1), movement(1, 12, 0.2), movement(1, 11, 0.3), movement(1, 15, 0.7)},
        {movement(2, 10, 0.2), movement(1, 12, 0.1), movement(1, 13, 0), movement(1, 100, 0)},
        {movement(1, 10, 0.3), movement(1, 12, 0.3), movement(3, 13, 0.6)}};
    const QList<MovimentoEstoque> undone{movement(1, 10, 5), movement(1, 13, 2)};
    for (const QString &type : {u"E"_s, u"S"_s}) {
        SCOPED_TRACE(type.toStdString());
        Fixture single(1), held(1);
        QList<double> meanwhile;
        QStringList historyMeanwhile;
        {
            db::Transaction tx(single.db());
            MovimentaEstoqueLote(single.db(), 1, batches[0], type, u"MARIA"_s, u"2"_s);
            MovimentaEstoqueLote(single.db(), 1, batches[1], type, u"MARIA"_s, u"2"_s);
            for (const int p : {10, 12, 13, 15})
                meanwhile << totalGravado(single.db(), p).toDouble();
            MovimentaEstoque(single.db(), 1, 1, 10, u"UN"_s, type, 0.3, u"AVULSO"_s, u"MARIA"_s,
                             u"2"_s, u"N"_s, u"S"_s);
            historyMeanwhile = historicoExato(single.db());
            MovimentaEstoqueLote(single.db(), 1, batches[2], type, u"MARIA"_s, u"2"_s);
            tx.commit();
        }
        {
            db::Transaction tx(held.db());
            TotaisAdiados totais(held.db());
            EXPECT_EQ(TotaisAdiados::de(held.db()), &totais);
            EXPECT_EQ(TotaisAdiados::de(single.db()), nullptr);
            MovimentaEstoqueLote(held.db(), 1, batches[0], type, u"MARIA"_s, u"2"_s, nullptr,
                                 &totais);
            MovimentaEstoqueLote(held.db(), 1, batches[1], type, u"MARIA"_s, u"2"_s, nullptr,
                                 &totais);
            const qsizetype marca = totais.marca();
            {
                db::Savepoint sp(held.db());
                MovimentaEstoqueLote(held.db(), 1, undone, type, u"MARIA"_s, u"2"_s, nullptr,
                                     &totais);
                sp.rollback();
            }
            totais.desfaz(marca);
            // Nothing written yet; what is held lies over what is stored.
            EXPECT_TRUE(totalGravado(held.db(), 12).isNull());
            EXPECT_TRUE(historicoExato(held.db()).isEmpty());
            QList<double> seen;
            for (const int p : {10, 12, 13, 15})
                seen << totais.totalFisico(1, p, totalGravado(held.db(), p));
            EXPECT_EQ(seen, meanwhile);
            // A single movement writes what is held first, then adds to it.
            MovimentaEstoque(held.db(), 1, 1, 10, u"UN"_s, type, 0.3, u"AVULSO"_s, u"MARIA"_s,
                             u"2"_s, u"N"_s, u"S"_s);
            EXPECT_EQ(totais.marca(), 0);
            // The history held went in first, in the order held.
            EXPECT_EQ(historicoExato(held.db()), historyMeanwhile);
            MovimentaEstoqueLote(held.db(), 1, batches[2], type, u"MARIA"_s, u"2"_s, nullptr,
                                 &totais);
            totais.grava();
            EXPECT_EQ(totais.marca(), 0);
            tx.commit();
        }
        EXPECT_EQ(TotaisAdiados::de(held.db()), nullptr);
        EXPECT_EQ(totaisExatos(held.db()), totaisExatos(single.db()));
        EXPECT_EQ(saldosExatos(held.db()), saldosExatos(single.db()));
        EXPECT_EQ(historicoExato(held.db()), historicoExato(single.db()));
        EXPECT_EQ(dump(held.db()), dump(single.db()));
    }
}

// A document's savepoint in which what the run held was written (as a return order writes it
// first) and which then goes back: the rows the earlier batches held are held again, numbered
// on from where they were, and end as the kept batches written one after another leave them.
TEST(StockMovementBatch, HeldRowsWrittenInsideAnUndoneSavepointAreHeldAgain)
{
    const QList<MovimentoEstoque> earlier{movement(1, 10, 0.1), movement(1, 12, 0.2),
                                          movement(2, 10, 0.7), movement(1, 15, 0.3)};
    const QList<MovimentoEstoque> undone{movement(1, 10, 5), movement(3, 13, 2)};
    const QList<MovimentoEstoque> later{movement(1, 10, 0.2), movement(1, 12, 0.1),
                                        movement(3, 13, 0.6)};
    for (const QString &type : {u"E"_s, u"S"_s}) {
        SCOPED_TRACE(type.toStdString());
        Fixture single(1), held(1);
        {
            db::Transaction tx(single.db());
            MovimentaEstoqueLote(single.db(), 1, earlier, type, u"MARIA"_s, u"2"_s);
            MovimentaEstoqueLote(single.db(), 1, later, type, u"MARIA"_s, u"2"_s);
            tx.commit();
        }
        const QStringList before = saldosExatos(held.db());
        {
            db::Transaction tx(held.db());
            TotaisAdiados totais(held.db());
            MovimentaEstoqueLote(held.db(), 1, earlier, type, u"MARIA"_s, u"2"_s, nullptr,
                                 &totais);
            EXPECT_EQ(saldosExatos(held.db()), before);
            const qsizetype marca = totais.marca();
            const qsizetype gravados = totais.gravados();
            {
                db::Savepoint sp(held.db());
                MovimentaEstoqueLote(held.db(), 1, undone, type, u"MARIA"_s, u"2"_s, nullptr,
                                     &totais);
                totais.grava();
                EXPECT_NE(saldosExatos(held.db()), before);
                MovimentaEstoqueLote(held.db(), 1, undone, type, u"MARIA"_s, u"2"_s, nullptr,
                                     &totais);
                sp.rollback();
            }
            totais.desfaz(marca, gravados);
            EXPECT_EQ(totais.marca(), marca);
            EXPECT_EQ(saldosExatos(held.db()), before);
            EXPECT_TRUE(historicoExato(held.db()).isEmpty());
            MovimentaEstoqueLote(held.db(), 1, later, type, u"MARIA"_s, u"2"_s, nullptr, &totais);
            totais.grava();
            tx.commit();
        }
        EXPECT_EQ(totaisExatos(held.db()), totaisExatos(single.db()));
        EXPECT_EQ(saldosExatos(held.db()), saldosExatos(single.db()));
        EXPECT_EQ(historicoExato(held.db()), historicoExato(single.db()));
        EXPECT_EQ(dump(held.db()), dump(single.db()));
    }
}

// A held transaction reads each product's row once, and again after a write of the totals or an
// undone savepoint: FEIJAO (12, null totals), first read inside the savepoint after a single
// movement wrote it, is null once more after it, so a later movement of nothing still turns its
// totals into 0.
TEST(StockMovementBatch, HeldBatchesReadEachProductRowOnceUntilTheTotalsAreWrittenOrUndone)
{
    const QList<MovimentoEstoque> earlier{movement(1, 10, 0.1), movement(1, 11, 0.2)};
    const QList<MovimentoEstoque> undone{movement(1, 12, 5), movement(1, 10, 1)};
    const QList<QList<MovimentoEstoque>> later{{movement(1, 12, 0), movement(1, 10, 0.2)},
                                               {movement(1, 10, 0.3), movement(1, 13, 0.4)}};
    const auto runs = [](const db::StatementRecorder &r, const QString &text) {
        int n = 0;
        for (const db::RecordedStatement &s : r.statements())
            if (s.sql.startsWith(text))
                n += s.runs;
        return n;
    };
    const auto travas = [&runs](const db::StatementRecorder &r) {
        return runs(r, u"SELECT COD_PROD, PROD_MESTRE, ESTOQUE, EST_FISCAL FROM CE_PRODUTOS"_s);
    };
    for (const QString &type : {u"E"_s, u"S"_s}) {
        SCOPED_TRACE(type.toStdString());
        Fixture single, held;
        {
            db::Transaction tx(single.db());
            MovimentaEstoqueLote(single.db(), 1, earlier, type, u"MARIA"_s, u"2"_s);
            MovimentaEstoqueLote(single.db(), 1, earlier, type, u"MARIA"_s, u"2"_s);
            for (const QList<MovimentoEstoque> &batch : later)
                MovimentaEstoqueLote(single.db(), 1, batch, type, u"MARIA"_s, u"2"_s);
            tx.commit();
        }
        db::StatementRecorder recorder;
        held.db().setStatementRecorder(&recorder);
        {
            db::Transaction tx(held.db());
            TotaisAdiados totais(held.db());
            MovimentaEstoqueLote(held.db(), 1, earlier, type, u"MARIA"_s, u"2"_s, nullptr, &totais);
            MovimentaEstoqueLote(held.db(), 1, earlier, type, u"MARIA"_s, u"2"_s, nullptr, &totais);
            // The second batch of the same products reads none of their rows again.
            EXPECT_EQ(travas(recorder), 1);
            const qsizetype marca = totais.marca();
            const qsizetype gravados = totais.gravados();
            {
                db::Savepoint sp(held.db());
                MovimentaEstoque(held.db(), 1, 1, 12, u"KG"_s, type, 2, u"Acerto"_s, u"MARIA"_s,
                                 u"2"_s, u"N"_s, u"S"_s, {});
                MovimentaEstoqueLote(held.db(), 1, undone, type, u"MARIA"_s, u"2"_s, nullptr,
                                     &totais);
                totais.grava();
                MovimentaEstoqueLote(held.db(), 1, undone, type, u"MARIA"_s, u"2"_s, nullptr,
                                     &totais);
                sp.rollback();
            }
            totais.desfaz(marca, gravados);
            EXPECT_EQ(travas(recorder), 3);
            for (const QList<MovimentoEstoque> &batch : later)
                MovimentaEstoqueLote(held.db(), 1, batch, type, u"MARIA"_s, u"2"_s, nullptr,
                                     &totais);
            // Only SAL (13) is new to the second.
            EXPECT_EQ(travas(recorder), 5);
            totais.grava();
            tx.commit();
        }
        held.db().setStatementRecorder(nullptr);
        // Every total written was of a row a batch had locked: none was read again to write it.
        EXPECT_EQ(runs(recorder, u"SELECT COD_PROD, ESTOQUE, EST_FISCAL FROM CE_PRODUTOS"_s), 0);
        EXPECT_EQ(totaisExatos(held.db()), totaisExatos(single.db()));
        EXPECT_EQ(saldosExatos(held.db()), saldosExatos(single.db()));
        EXPECT_EQ(historicoExato(held.db()), historicoExato(single.db()));
        EXPECT_EQ(dump(held.db()), dump(single.db()));
    }
}

// More history rows and branch rows than one statement takes, held in batches of uneven sizes
// with one batch undone between them: written at the end, they are the rows, in the order, that
// the kept batches written one after another leave.
TEST(StockMovementBatch, HeldHistoryOfManyBatchesEndsAsTheBatchesWrittenOneAfterAnother)
{
    QList<QList<MovimentoEstoque>> batches;
    for (int b = 0; b < 31; ++b) {
        QList<MovimentoEstoque> batch;
        for (int k = 0; k < 13 + b % 9; ++k)
            batch << movement(1 + (b + k) % 3, 100 + (b * 7 + k * 3) % 40,
                              0.1 * (k + 1) + 0.001 * b,
                              k % 4 ? QVariant(0.12345 * k) : QVariant());
        batches << batch;
    }
    const qsizetype undoneAt = 17;
    for (const QString &type : {u"E"_s, u"S"_s}) {
        SCOPED_TRACE(type.toStdString());
        Fixture single(40), held(40);
        {
            db::Transaction tx(single.db());
            for (const QList<MovimentoEstoque> &batch : batches)
                MovimentaEstoqueLote(single.db(), 1, batch, type, u"MARIA"_s, u"2"_s);
            tx.commit();
        }
        {
            db::Transaction tx(held.db());
            TotaisAdiados totais(held.db());
            for (qsizetype b = 0; b < batches.size(); ++b) {
                if (b == undoneAt) {
                    const qsizetype marca = totais.marca();
                    db::Savepoint sp(held.db());
                    MovimentaEstoqueLote(held.db(), 1, batches[b], type, u"MARIA"_s, u"1"_s,
                                         nullptr, &totais);
                    sp.rollback();
                    totais.desfaz(marca);
                }
                MovimentaEstoqueLote(held.db(), 1, batches[b], type, u"MARIA"_s, u"2"_s, nullptr,
                                     &totais);
            }
            EXPECT_TRUE(historicoExato(held.db()).isEmpty());
            totais.grava();
            tx.commit();
        }
        EXPECT_GT(historicoExato(single.db()).size(), 500);
        EXPECT_EQ(historicoExato(held.db()), historicoExato(single.db()));
        EXPECT_EQ(saldosExatos(held.db()), saldosExatos(single.db()));
        EXPECT_EQ(totaisExatos(held.db()), totaisExatos(single.db()));
    }
}

// The rows each statement of a held write takes, by its text: the history's and the branch
// rows' statements of a write of any size come in a few fixed sizes, texts the connection keeps
// prepared from one run's commit to the next.
TEST(StockMovementBatch, HeldWritesOfAnySizeAreMadeOfAFewStatementSizes)
{
    const QList<qsizetype> kept{1, 4, 16, 64, 100};
    for (const int n : {1, 3, 17, 63, 99, 100, 101, 119, 163, 250}) {
        SCOPED_TRACE(n);
        QList<MovimentoEstoque> batch;
        for (int k = 0; k < n; ++k)
            batch << movement(1 + k % 3, 100 + k % 40, 0.1 * (k + 1),
                              k % 4 ? QVariant(0.12345 * k) : QVariant());
        Fixture single(40), held(40);
        {
            db::Transaction tx(single.db());
            MovimentaEstoqueLote(single.db(), 1, batch, u"E"_s, u"MARIA"_s, u"2"_s);
            tx.commit();
        }
        db::StatementRecorder recorder;
        {
            db::Transaction tx(held.db());
            TotaisAdiados totais(held.db());
            MovimentaEstoqueLote(held.db(), 1, batch, u"E"_s, u"MARIA"_s, u"2"_s, nullptr, &totais);
            held.db().setStatementRecorder(&recorder);
            totais.grava();
            held.db().setStatementRecorder(nullptr);
            tx.commit();
        }
        qsizetype history = 0, branches = 0;
        for (const db::RecordedStatement &s : recorder.statements()) {
            const qsizetype marks = s.sql.count(u'?');
            if (s.sql.startsWith(u"INSERT INTO CE_MOVIMENTO_ESTOQUE "_s)) {
                EXPECT_TRUE(kept.contains(marks / 17)) << s.sql.toStdString();
                history += marks / 17 * s.runs;
            } else if (s.sql.startsWith(u"INSERT INTO CE_ESTOQUEFILIAL "_s)) {
                EXPECT_TRUE(kept.contains(marks / 7)) << s.sql.toStdString();
                branches += marks / 7 * s.runs;
            }
        }
        EXPECT_EQ(history, n);
        EXPECT_EQ(branches, std::min(n, 120));
        EXPECT_EQ(historicoExato(held.db()), historicoExato(single.db()));
        EXPECT_EQ(saldosExatos(held.db()), saldosExatos(single.db()));
        EXPECT_EQ(totaisExatos(held.db()), totaisExatos(single.db()));
    }
}

// Held commits of another number of products than the one before: their reads of the rows they
// lock and their writes of the totals come in a few sizes too, so that a later commit's are
// statements the connection prepared already, and the rows end as unheld writes leave them.
TEST(StockMovementBatch, HeldCommitsOfAnyNumberOfProductsRunStatementsPreparedBefore)
{
    const auto batch = [](int first, int n) {
        QList<MovimentoEstoque> b;
        for (int k = 0; k < n; ++k)
            b << movement(1 + k % 2, first + k, 0.5 * (k + 1), QVariant(0.25 * k));
        return b;
    };
    // 5, 7 and 6 products, each once a commit.
    const QList<QList<MovimentoEstoque>> commits{batch(100, 5), batch(105, 7), batch(112, 6)};
    Fixture single(20), held(20);
    for (const QList<MovimentoEstoque> &c : commits) {
        db::Transaction tx(single.db());
        MovimentaEstoqueLote(single.db(), 1, c, u"E"_s, u"MARIA"_s, u"2"_s);
        tx.commit();
    }
    QList<quint64> prepared;
    for (const QList<MovimentoEstoque> &c : commits) {
        db::Transaction tx(held.db());
        TotaisAdiados totais(held.db());
        MovimentaEstoqueLote(held.db(), 1, c, u"E"_s, u"MARIA"_s, u"2"_s, nullptr, &totais);
        totais.grava();
        tx.commit();
        prepared << held.db().statementsPrepared();
    }
    EXPECT_EQ(prepared[1], prepared[0]);
    EXPECT_EQ(prepared[2], prepared[0]);
    EXPECT_EQ(totaisExatos(held.db()), totaisExatos(single.db()));
    EXPECT_EQ(saldosExatos(held.db()), saldosExatos(single.db()));
    EXPECT_EQ(historicoExato(held.db()), historicoExato(single.db()));
    EXPECT_EQ(dump(held.db()), dump(single.db()));
}

// Purchase dates held with a run's totals end as never-backwards writes one after another
// leave them: the latest since a write that set the date whatever it was, rows without held
// totals too, an undone batch's dates dropped, and a write of what is held midway changing
// nothing of the end.
TEST(StockMovementBatch, HeldPurchaseDatesEndAsTheWritesOneAfterAnother)
{
    enum Tipo { Move, Data, Define, Desfeita, Grava };
    struct Passo {
        Tipo tipo;
        QList<int> produtos;
        QDate data;
    };
    const QDate d1(2026, 1, 10), d2(2026, 2, 5), d3(2026, 3, 1);
    const QList<Passo> passos{
        {Move, {}, {}},           {Data, {10, 11, 12, 101}, d2},
        {Data, {10, 101}, d1},    {Define, {12}, d1},
        {Desfeita, {10, 12}, d3}, {Grava, {}, {}},
        {Data, {12, 13, 11}, d1}, {Move, {}, {}},
        {Define, {15}, {}},       {Data, {15, 13, 10}, d2},
        {Data, {100, 11}, d3},
    };
    const QList<MovimentoEstoque> batch{movement(1, 10, 1), movement(1, 12, 0.5),
                                        movement(2, 13, 2), movement(1, 15, 0.25)};
    const auto datas = [](db::Database &db) {
        QStringList out;
        QSqlQuery q = db.exec(u"SELECT COD_PROD, DT_COMPRA FROM CE_PRODUTOS WHERE COD_EMP = 1"
                              " ORDER BY COD_PROD"_s);
        while (q.next())
            out << q.value(0).toString() + u' ' + QString::fromLatin1(q.value(1).typeName()) +
                       u' ' + q.value(1).toString();
        return out;
    };
    const auto escreve = [](db::Database &db, const QList<int> &products, const QDate &date,
                            bool whatever) {
        QVariantList params{date.isValid() ? QVariant(date) : QVariant()};
        QString in;
        for (const int p : products) {
            in += in.isEmpty() ? u"?"_s : u", ?"_s;
            params << p;
        }
        if (!whatever)
            params << date;
        db.write(u"UPDATE CE_PRODUTOS SET DT_COMPRA = ? WHERE COD_EMP = 1 AND COD_PROD IN ("_s +
                     in + u")"_s +
                     (whatever ? QString() : u" AND (DT_COMPRA IS NULL OR DT_COMPRA < ?)"_s),
                 params);
    };
    // A date set whatever it was is either written at once (its held dates forgotten) or held
    // too (defineDataCompra).
    for (const bool setHeld : {false, true}) {
        SCOPED_TRACE(setHeld);
        Fixture single(2), held(2);
        for (Fixture *f : {&single, &held}) {
            f->db().exec(
                u"UPDATE CE_PRODUTOS SET DT_COMPRA = ? WHERE COD_EMP = 1 AND COD_PROD = 13"_s,
                {QDate(2026, 12, 31)});
            f->db().exec(u"UPDATE CE_PRODUTOS SET DT_COMPRA = ? WHERE COD_PROD = 15"_s,
                         {QDate(2026, 1, 1)});
        }
        {
            db::Transaction tx(single.db());
            for (const Passo &p : passos)
                if (p.tipo == Move)
                    MovimentaEstoqueLote(single.db(), 1, batch, u"E"_s, u"MARIA"_s, u"2"_s);
                else if (p.tipo == Data || p.tipo == Define)
                    escreve(single.db(), p.produtos, p.data, p.tipo == Define);
            tx.commit();
        }
        {
            db::Transaction tx(held.db());
            TotaisAdiados totais(held.db());
            for (const Passo &p : passos) {
                if (p.tipo == Move) {
                    MovimentaEstoqueLote(held.db(), 1, batch, u"E"_s, u"MARIA"_s, u"2"_s, nullptr,
                                         &totais);
                } else if (p.tipo == Data) {
                    totais.retemDataCompra(1, p.produtos, p.data);
                } else if (p.tipo == Define && setHeld) {
                    totais.defineDataCompra(1, p.produtos, p.data);
                } else if (p.tipo == Define) {
                    escreve(held.db(), p.produtos, p.data, true);
                    totais.esqueceDatasRetidas(1, p.produtos);
                } else if (p.tipo == Desfeita) {
                    const qsizetype marca = totais.marca();
                    db::Savepoint sp(held.db());
                    totais.retemDataCompra(1, p.produtos, p.data);
                    sp.rollback();
                    totais.desfaz(marca);
                } else {
                    TotaisAdiados::gravaSeHouver(held.db());
                }
            }
            // Product 15's date was set to null and its later date is held, not written; a set
            // that is held leaves the stored date until the end.
            EXPECT_EQ(held.db()
                          .scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS WHERE COD_EMP = 1 AND"
                                  " COD_PROD = 15 AND DT_COMPRA IS NULL"_s)
                          .toInt(),
                      setHeld ? 0 : 1);
            totais.grava();
            tx.commit();
        }
        EXPECT_EQ(datas(held.db()), datas(single.db()));
        EXPECT_EQ(totaisExatos(held.db()), totaisExatos(single.db()));
        EXPECT_EQ(dump(held.db()), dump(single.db()));
    }
}
