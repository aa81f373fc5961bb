#include "catalogue/product_stock_reset.h"

#include "catalogue/catalogue_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

const QDateTime kAgora(QDate(2026, 3, 9), QTime(14, 37, 52));

// Company 1, product 10 (unit CX) with branch stocks 12, −3 and 0 in branches 1, 2 and 3 (and
// 9 in total); company 2 has stock of its own product 10 in branch 1.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema, registerCatalogueSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'LOJA DOIS'), (1, 3, 'LOJA TRES'), (2, 1, 'OUTRA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, INC_ICM, ESTOQUE,"
                " EST_FISCAL) VALUES (1, 10, 'ARROZ', 'CX', 'S', 9, 0),"
                " (1, 11, 'SEM ESTOQUE', 'UN', 'S', 0, 0), (2, 10, 'OUTRA', 'UN', 'S', 5, 0)"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
                " VALUES (1, 1, 10, 12, 0), (1, 2, 10, -3, 0), (1, 3, 10, 0, 0),"
                " (2, 1, 10, 5, 0)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, SITUACAO) VALUES"
                " (1, 1, 10, 'S'), (1, 2, 10, 'S')"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (HAB_EMPENHO) VALUES ('N')"_s);
    }

    double estoque(int empresa, int filial, int produto)
    {
        return db
            .scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = ? AND COD_FIL = ?"
                    " AND COD_PROD = ?"_s,
                    {empresa, filial, produto})
            .toDouble();
    }
    int movimentos() { return db.scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"_s).toInt(); }
    QVariant carimbo(int produto)
    {
        return db.scalar(u"SELECT USUARIO_ULT_INV FROM CE_PRODUTOS WHERE COD_EMP = 1 AND"
                         " COD_PROD = ?"_s,
                         {produto});
    }
};

} // namespace

TEST(ProductStockReset, CompensatesEachBranchAndStampsTheInventory)
{
    Fixture f;
    const ResultadoReinicioEstoque r = ReiniciaEstoqueProduto(f.db, 1, 10, u"MARIA"_s, kAgora);
    EXPECT_EQ(r.saidas, 1);
    EXPECT_EQ(r.entradas, 1);

    QSqlQuery h = f.db.exec(u"SELECT COD_FIL, TIPO_MOVTO, QTD_MOVTO, TIPO_BAIXA, HISTORICO,"
                            " USUARIO FROM CE_MOVIMENTO_ESTOQUE WHERE COD_EMP = 1 AND"
                            " COD_PROD = 10 ORDER BY COD_FIL"_s);
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toInt(), 1);
    EXPECT_EQ(h.value(1).toString(), u"S"_s);
    EXPECT_DOUBLE_EQ(h.value(2).toDouble(), 12);
    EXPECT_EQ(h.value(3).toString(), u"0"_s);
    EXPECT_EQ(h.value(4).toString(), u"Lançamento de saída por Reinício de Estoque."_s);
    EXPECT_EQ(h.value(5).toString(), u"MARIA"_s);
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toInt(), 2);
    EXPECT_EQ(h.value(1).toString(), u"E"_s);
    EXPECT_DOUBLE_EQ(h.value(2).toDouble(), 3);
    EXPECT_EQ(h.value(4).toString(), u"Lançamento de entrada por Reinício de Estoque."_s);
    EXPECT_FALSE(h.next()); // nothing for the branch already at 0

    for (int filial : {1, 2, 3})
        EXPECT_DOUBLE_EQ(f.estoque(1, filial, 10), 0) << filial;
    EXPECT_DOUBLE_EQ(f.estoque(2, 1, 10), 5);

    EXPECT_EQ(f.carimbo(10).toString(), u"MARIA"_s);
    EXPECT_EQ(db::toDateTime(f.db.scalar(
                  u"SELECT DATA_ULT_INV FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 10"_s)),
              QDateTime(QDate(2026, 3, 9), QTime(14, 37)));
}

TEST(ProductStockReset, AProductWithoutBranchStockGetsOnlyTheStamp)
{
    Fixture f;
    const ResultadoReinicioEstoque r = ReiniciaEstoqueProduto(f.db, 1, 11, u"MARIA"_s, kAgora);
    EXPECT_EQ(r.saidas + r.entradas, 0);
    EXPECT_EQ(f.movimentos(), 0);
    EXPECT_EQ(f.carimbo(11).toString(), u"MARIA"_s);
}

TEST(ProductStockReset, AFailureInAnyBranchLeavesEveryBranchAndTheStampAsTheyWere)
{
    Fixture f;
    tarvo::testing::FalhaAoGravar failing(f.db, u"CE_MOVIMENTO_ESTOQUE"_s, u"falha simulada"_s,
                                          tarvo::testing::FalhaAoGravar::Insere,
                                          u"NEW.COD_FIL = 2"_s);

    EXPECT_THROW(ReiniciaEstoqueProduto(f.db, 1, 10, u"MARIA"_s, kAgora), Error);
    EXPECT_FALSE(f.db.inTransaction());
    EXPECT_DOUBLE_EQ(f.estoque(1, 1, 10), 12);
    EXPECT_DOUBLE_EQ(f.estoque(1, 2, 10), -3);
    EXPECT_EQ(f.movimentos(), 0);
    EXPECT_TRUE(f.carimbo(10).isNull());
}

TEST(ProductStockReset, JoinsTheCallersTransaction)
{
    Fixture f;
    {
        db::Transaction tx(f.db);
        ReiniciaEstoqueProduto(f.db, 1, 10, u"MARIA"_s, kAgora);
        EXPECT_TRUE(f.db.inTransaction());
        tx.rollback();
    }
    EXPECT_DOUBLE_EQ(f.estoque(1, 1, 10), 12);
    EXPECT_TRUE(f.carimbo(10).isNull());
}

TEST(ProductStockReset, TwoSwitchesBringProductAndBranchesBackToActive)
{
    Fixture f;
    f.db.setFixedClock(QDateTime(QDate(2026, 3, 9), QTime(15, 0)));
    AlternaSituacaoProduto(f.db, 1, 10, u"S"_s, u"MARIA"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT INC_ICM FROM CE_PRODUTOS WHERE COD_EMP = 1 AND"
                          " COD_PROD = 10"_s)
                  .toString(),
              u"N"_s);
    QSqlQuery b = f.db.exec(u"SELECT SITUACAO, DT_INATIVACAO, USUARIO_INATIVACAO FROM"
                            " CE_PRODUTOS_FILIAL WHERE COD_EMP = 1 ORDER BY COD_FIL"_s);
    int rows = 0;
    while (b.next()) {
        ++rows;
        EXPECT_EQ(b.value(0).toString(), u"N"_s);
        EXPECT_EQ(db::toDateTime(b.value(1)), QDateTime(QDate(2026, 3, 9), QTime(0, 0)));
        EXPECT_EQ(b.value(2).toString(), u"MARIA"_s);
    }
    EXPECT_EQ(rows, 2);

    AlternaSituacaoProduto(f.db, 1, 10, u"N"_s, u"MARIA"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 10"
                          " AND INC_ICM = 'S' AND DT_DESATIVACAO IS NULL AND"
                          " USUARIO_INATIVACAO IS NULL"_s)
                  .toInt(),
              1);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS_FILIAL WHERE COD_EMP = 1 AND"
                          " SITUACAO = 'S' AND DT_INATIVACAO IS NULL AND"
                          " USUARIO_INATIVACAO IS NULL"_s)
                  .toInt(),
              2);
}
