#include "sales/comissao_item.h"

#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/locale_brasil.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "pricing/pricing_schema.h"
#include "sales/order_entry_services.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "stock/stock_schema.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 on 18/12/2026 (server clock). Company 2 holds rows of the same keys that must
// never count.
struct CommissionDb {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, registerSalesSchema, pricing::registerPricingSchema,
                    commissions::registerCommissionsSchema}};
    std::unique_ptr<Tdm_venda> dm;

    CommissionDb()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        t.db().setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        dm = std::make_unique<Tdm_venda>(t.db());
    }
    ~CommissionDb()
    {
        dm.reset();
        db::TRyApplicationContext::ResetForTesting();
    }
    db::Database &db() { return t.db(); }
};

TEST(CalculaMargemLucro, MarginTable)
{
    const struct {
        double sale, cost, margin;
    } cases[] = {{100, 80, 20}, {0, 30, -3000}, {-10, 5, -1500}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(CalculaMargemLucro(c.sale, c.cost), c.margin) << c.sale << " " << c.cost;
}

// List BANDA charges by band: product 1 lists at 10,00 with a minimum of 8,00 and commissions
// 1 to 5 %; product 2 has no commissions of its own and takes the list's 2 to 4 %. List FIXA
// charges a fixed commission.
TEST(ConsultaComissaoFaixaValor, LinearBetweenMinimumAndListPrice)
{
    CommissionDb f;
    f.db().exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, TIPO_COMISSAO, COMISSAO_MIN,"
                " COMISSAO_MAX) VALUES (1, 'BANDA', 1, 2, 4), (1, 'FIXA', 0, 2, 4),"
                " (2, 'BANDA', 1, 9, 9)"_s);
    f.db().exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA, VLR_MIN,"
                " COMISSAO_MIN, COMISSAO_MAX) VALUES (1, 'BANDA', 1, 10, 8, 1, 5),"
                " (1, 'BANDA', 2, 10, 8, NULL, NULL), (1, 'FIXA', 1, 10, 8, 1, 5),"
                " (2, 'BANDA', 3, 10, 8, 9, 9)"_s);
    const struct {
        const char *list;
        int product;
        double unit, commission;
    } cases[] = {
        {"BANDA", 1, 10.00, 5},  {"BANDA", 1, 12.00, 5}, {"BANDA", 1, 8.00, 1},
        {"BANDA", 1, 7.50, 1},   {"BANDA", 1, 9.00, 3},  {"BANDA", 1, 9.50, 4},
        {"BANDA", 2, 9.00, 3},   {"FIXA", 1, 9.00, 0},   {"BANDA", 3, 9.00, 0},
        {"NENHUMA", 1, 9.00, 0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(
            ConsultaComissaoFaixaValor(f.db(), 1, c.product, QString::fromLatin1(c.list), c.unit),
            c.commission)
            << c.list << " " << c.product << " " << c.unit;
}

// Order 100 of seller 7: products 1 (cost 8,00) ×10 and, cancelled, ×2; product 2 without cost
// ×5; product 99 missing. Cost 96,00 over 120,00 is a margin of 20 %.
struct MarginCase {
    const char *name;
    int customer;
    const char *enabled;
    double commission;
};

TEST(CalculaComissaoMargemLucro, RuleSetOfTheSellerAndClassOfTheCustomer)
{
    CommissionDb f;
    db::Database &db = f.db();
    db.exec(u"INSERT INTO VD_PARAMETRO (HAB_NEGOCCMS_VDRMRGLUCRO) VALUES ('S')"_s);
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, VR_COMPRA) VALUES"
            " (1, 1, 'ARROZ', 8), (1, 2, 'SEM CUSTO', NULL), (2, 99, 'OUTRA EMPRESA', 50)"_s);
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, COD_CLASS) VALUES (1, 5, 'A'),"
            " (1, 6, 'B'), (2, 5, 'B')"_s);
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, COD_VEND) VALUES (1, 100, 5, 7)"_s);
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL, CANCELADO)"
            " VALUES (1, 100, 1, '1', 10, 100, 'N'), (1, 100, 2, '2', 5, 10, 'N'),"
            " (1, 100, 3, '99', 1, 10, 'N'), (1, 100, 4, '1', 2, 20, 'S')"_s);
    // Rule set 1 is in force; 2 has ended, 3 is inactive, 4 is another seller's, 5 another
    // company's: none of them may answer.
    db.exec(u"INSERT INTO VD_COMISSAO_MARGEMLUCRO (COD_EMP, CODIGO, COD_VEND, ATIVO, DT_INI_VIG,"
            " DT_FIM_VIG) VALUES (1, 1, 7, 'S', ?, ?), (1, 2, 7, 'S', ?, ?), (1, 3, 7, 'N', ?, ?),"
            " (1, 4, 8, 'S', ?, ?), (2, 5, 7, 'S', ?, ?)"_s,
            {QDateTime(QDate(2026, 12, 1), QTime()), QDateTime(QDate(2026, 12, 18), QTime()),
             QDateTime(QDate(2026, 12, 2), QTime()), QDateTime(QDate(2026, 12, 17), QTime()),
             QDateTime(QDate(2026, 12, 3), QTime()), QDateTime(QDate(2026, 12, 31), QTime()),
             QDateTime(QDate(2026, 12, 3), QTime()), QDateTime(QDate(2026, 12, 31), QTime()),
             QDateTime(QDate(2026, 12, 3), QTime()), QDateTime(QDate(2026, 12, 31), QTime())});
    for (int set = 2; set <= 5; ++set)
        db.exec(u"INSERT INTO VD_COMISSAO_MARGEMLUCRO_FAIXAS (COD_EMP, CODIGO, CLASSIF_CLIENTE,"
                " PERC_INICIAL, PERC_FINAL, PERC_COMISSAO) VALUES (?, ?, 'TODAS', 0, 100, 9)"_s,
                {set == 5 ? 2 : 1, set});
    db.exec(u"INSERT INTO VD_COMISSAO_MARGEMLUCRO_FAIXAS (COD_EMP, CODIGO, CLASSIF_CLIENTE,"
            " PERC_INICIAL, PERC_FINAL, PERC_COMISSAO) VALUES (1, 1, 'A', 0, 19.9999, 1),"
            " (1, 1, 'A', 20, 100, 2.5), (1, 1, 'TODAS', 0, 20, 1.5),"
            " (1, 1, 'TODAS', 20.0001, 100, 0.5)"_s);

    f.dm->tbPedido.ParamByName(u"COD_EMP"_s).SetValue(1);
    f.dm->tbPedido.ParamByName(u"COD_PED"_s).SetValue(100);
    f.dm->tbPedido.Open();
    f.dm->tbPed_item.Open();
    ASSERT_EQ(f.dm->tbPed_item.RecordCount(), 4);

    const MarginCase cases[] = {
        {"class A: its own range holding 20", 5, "S", 2.5},
        {"class B has no ranges: TODAS", 6, "S", 1.5},
        {"customer of no class: TODAS", 77, "S", 1.5},
        {"rule off", 5, "N", 0},
    };
    for (const auto &c : cases) {
        db.exec(u"UPDATE VD_PARAMETRO SET HAB_NEGOCCMS_VDRMRGLUCRO = ?"_s,
                {QString::fromLatin1(c.enabled)});
        EXPECT_DOUBLE_EQ(CalculaComissaoMargemLucro(*f.dm, 7, c.customer, 120.00), c.commission)
            << c.name;
    }
    EXPECT_EQ(f.dm->tbPed_item.Tag(), 0);
    db.exec(u"UPDATE VD_PARAMETRO SET HAB_NEGOCCMS_VDRMRGLUCRO = 'S'"_s);
    // A margin no range holds (over 100 %) earns nothing.
    EXPECT_DOUBLE_EQ(CalculaComissaoMargemLucro(*f.dm, 7, 5, -10.00), 0);
}

TEST(RetornaValorCompraProduto, MissingGivesZeroFailureIsRaised)
{
    CommissionDb f;
    f.db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, VR_COMPRA) VALUES (1, 1, 8.1234),"
                " (1, 2, NULL), (2, 3, 50)"_s);
    EXPECT_DOUBLE_EQ(RetornaValorCompraProduto(f.db(), 1), 8.1234);
    EXPECT_DOUBLE_EQ(RetornaValorCompraProduto(f.db(), 2), 0);
    EXPECT_DOUBLE_EQ(RetornaValorCompraProduto(f.db(), 3), 0); // another company's
    // Read together: a missing product (or another company's) has no entry.
    const QHash<int, double> costs = RetornaValoresCompraProdutos(f.db(), 1, {1, 2, 3, 1, 0});
    EXPECT_EQ(costs.size(), 2);
    EXPECT_DOUBLE_EQ(costs.value(1), 8.1234);
    EXPECT_DOUBLE_EQ(costs.value(2), 0);
    EXPECT_FALSE(costs.contains(3));
    f.db().exec(u"DROP TABLE CE_PRODUTOS"_s);
    EXPECT_THROW(RetornaValorCompraProduto(f.db(), 1), db::DbError);
}

// Seller 7's discount rule in force all of 2026: 0 to 1,99 % pays 5 %, 2 to 3 % pays 3 %,
// 3,01 to 10 % pays 1 %. An internal order (FLAG "S") takes the company's 1 % off.
TEST(ConsultaComissaoDescontoItem, BandOfTheDiscountUnderAnyLocale)
{
    CommissionDb f;
    db::Database &db = f.db();
    db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, DESC_COMISSAO) VALUES (1, 1)"_s);
    db.exec(u"INSERT INTO VD_COMISSAO_VENDDESC (COD_EMP, COD_COM, COD_VEND, DT_VIG_INI,"
            " DT_VIG_FIM) VALUES (1, 1, 7, ?, ?)"_s,
            {QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(2026, 12, 31), QTime())});
    db.exec(u"INSERT INTO VD_COMISSAO_VENDDESC_ITEM (COD_EMP, COD_COM, COD_VEND, COD_COM_IT,"
            " VR_INI, VR_FIM, PERC_COM) VALUES (1, 1, 7, 1, 0, 1.99, 5), (1, 1, 7, 2, 2, 3, 3),"
            " (1, 1, 7, 3, 3.01, 10, 1)"_s);

    db::Dataset order(&db, db::Dataset::Kind::Client);
    order.addField(u"COD_EMP"_s, db::FieldType::Integer);
    order.addField(u"COD_VEND"_s, db::FieldType::Integer);
    order.addField(u"DATA"_s, db::FieldType::DateTime);
    order.addField(u"FLAG"_s, db::FieldType::String, db::FieldKind::Data, 1);
    order.CreateDataSet();
    order.Append();
    order.FieldByName(u"COD_EMP"_s).SetValue(1);
    order.FieldByName(u"COD_VEND"_s).SetValue(7);
    order.FieldByName(u"DATA"_s).SetValue(QDateTime(QDate(2026, 12, 18), QTime(15, 20)));
    order.Post();
    db::Dataset item(&db, db::Dataset::Kind::Client);

    const struct {
        QVariant discount;
        const char *flag;
        QVariant commission; // null: no band, the out value left as it was
    } cases[] = {
        {2.5, "N", 3.0}, {u"2,5"_s, "N", 3.0}, {u"2.5"_s, "N", 3.0},    {2.5, "S", 2.0},
        {1.0, "S", 4.0}, {3.01, "N", 1.0},     {50.0, "N", QVariant()},
    };
    const QLocale previous;
    for (const QLocale &locale :
         {localeBrasil(), QLocale(QLocale::German, QLocale::Germany), QLocale::c()}) {
        QLocale::setDefault(locale);
        for (const auto &c : cases) {
            order.Edit();
            order.FieldByName(u"FLAG"_s).SetValue(QString::fromLatin1(c.flag));
            order.Post();
            QVariant commission;
            QString error = u"antes"_s;
            ASSERT_TRUE(
                ConsultaComissaoDescontoItem(*f.dm, order, item, c.discount, commission, error))
                << error.toStdString();
            EXPECT_TRUE(error.isEmpty());
            EXPECT_EQ(commission.isNull(), c.commission.isNull())
                << c.discount.toString().toStdString();
            if (!c.commission.isNull()) {
                EXPECT_DOUBLE_EQ(commission.toDouble(), c.commission.toDouble())
                    << locale.name().toStdString() << " " << c.discount.toString().toStdString()
                    << " " << c.flag;
            }
        }
    }
    QLocale::setDefault(previous);

    QVariant commission;
    QString error;
    EXPECT_FALSE(ConsultaComissaoDescontoItem(*f.dm, order, item, u"dois"_s, commission, error));
    EXPECT_TRUE(
        error.startsWith(u"ERRO ao pesquisar comissão por desconto no item! Msg.Original: "_s))
        << error.toStdString();
}

// A read that loses a race (here the engine reports a deadlock the first time the parameters
// are read) is run again on its own, and inside someone else's transaction goes up to it as
// the race it is, for that transaction to start over, instead of becoming a failure message.
TEST(ConsultaComissaoDescontoItem, ALostRaceIsRunAgainNotReportedAsAFailure)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "the engine's deadlock report is PostgreSQL's";
    CommissionDb f;
    db::Database &db = f.db();
    db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, DESC_COMISSAO) VALUES (1, 0)"_s);
    db.exec(u"INSERT INTO VD_COMISSAO_VENDDESC (COD_EMP, COD_COM, COD_VEND, DT_VIG_INI,"
            " DT_VIG_FIM) VALUES (1, 1, 7, ?, ?)"_s,
            {QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(2026, 12, 31), QTime())});
    db.exec(u"INSERT INTO VD_COMISSAO_VENDDESC_ITEM (COD_EMP, COD_COM, COD_VEND, COD_COM_IT,"
            " VR_INI, VR_FIM, PERC_COM) VALUES (1, 1, 7, 1, 0, 10, 4)"_s);
    // A sequence is not rolled back with the statement: only the reads it numbers 1 lose.
    db.exec(u"CREATE SEQUENCE CORRIDA_TESTE"_s);
    db.exec(u"CREATE FUNCTION PERDE_CORRIDA() RETURNS BOOLEAN LANGUAGE plpgsql AS $$ BEGIN"
            " IF nextval('corrida_teste') = 1 THEN RAISE EXCEPTION 'deadlock detected' USING"
            " ERRCODE = '40P01'; END IF; RETURN TRUE; END $$"_s);
    db.exec(u"ALTER TABLE TPARAMETROS RENAME TO TPARAMETROS_REAL"_s);
    db.exec(u"CREATE VIEW TPARAMETROS AS SELECT * FROM TPARAMETROS_REAL WHERE PERDE_CORRIDA()"_s);

    db::Dataset order(&db, db::Dataset::Kind::Client);
    order.addField(u"COD_EMP"_s, db::FieldType::Integer);
    order.addField(u"COD_VEND"_s, db::FieldType::Integer);
    order.addField(u"DATA"_s, db::FieldType::DateTime);
    order.addField(u"FLAG"_s, db::FieldType::String, db::FieldKind::Data, 1);
    order.CreateDataSet();
    order.Append();
    order.FieldByName(u"COD_EMP"_s).SetValue(1);
    order.FieldByName(u"COD_VEND"_s).SetValue(7);
    order.FieldByName(u"DATA"_s).SetValue(QDateTime(QDate(2026, 12, 18), QTime(15, 20)));
    order.FieldByName(u"FLAG"_s).SetValue(u"N"_s);
    order.Post();
    db::Dataset item(&db, db::Dataset::Kind::Client);

    QVariant commission;
    QString error;
    ASSERT_TRUE(ConsultaComissaoDescontoItem(*f.dm, order, item, 2.0, commission, error))
        << error.toStdString();
    EXPECT_DOUBLE_EQ(commission.toDouble(), 4.0);

    db.exec(u"SELECT setval('corrida_teste', 1, false)"_s);
    db::Transaction tx(db);
    bool corrida = false;
    try {
        ConsultaComissaoDescontoItem(*f.dm, order, item, 2.0, commission, error);
    } catch (const std::exception &e) {
        corrida = db::isTransientConflict(e);
    }
    EXPECT_TRUE(corrida) << error.toStdString();
}

TEST(RetornaPedidoBonificadoVinculado, AnyBonusOrderOrOneHoldingTheProduct)
{
    CommissionDb f;
    db::Database &db = f.db();
    db.exec(u"CREATE TABLE IF NOT EXISTS PV_PED_ITEM_BONIF (COD_EMP INTEGER NOT NULL,"
            " COD_PED INTEGER NOT NULL, COD_PROD INTEGER)"_s);
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED) VALUES (1, 100), (1, 101), (2, 100)"_s);
    db.exec(u"INSERT INTO PV_PEDIDO_BONIF (COD_EMP, COD_PED_ORIG, COD_PED_BON) VALUES"
            " (1, 100, 200), (2, 100, 900)"_s);
    db.exec(u"INSERT INTO PV_PED_ITEM_BONIF (COD_EMP, COD_PED, COD_PROD) VALUES (1, 200, 5),"
            " (2, 900, 6)"_s);
    const struct {
        int order, product, bonus;
    } cases[] = {{100, 0, 200}, {100, 5, 200}, {100, 6, 0}, {101, 0, 0}};
    for (const auto &c : cases) {
        int bonus = -1;
        QString error = u"antes"_s;
        EXPECT_TRUE(RetornaPedidoBonificadoVinculado(*f.dm, 1, c.order, c.product, bonus, error));
        EXPECT_TRUE(error.isEmpty());
        EXPECT_EQ(bonus, c.bonus) << c.order << " " << c.product;
    }
    db.exec(u"DROP TABLE PV_PED_ITEM_BONIF"_s);
    int bonus = -1;
    QString error;
    // The failure is answered, and the caller's transaction goes on.
    db::Transaction tx(db);
    EXPECT_FALSE(RetornaPedidoBonificadoVinculado(*f.dm, 1, 100, 5, bonus, error));
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO_BONIF"_s).toInt(), 2);
    tx.commit();
    EXPECT_TRUE(error.startsWith(
        u"ERRO ao consultar pedido bonificado vinculado ao pedido de venda de nº100. Msg.Original: "_s))
        << error.toStdString();
}

} // namespace
