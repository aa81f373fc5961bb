#include "pricing/ui/f_tab_prod.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "pricing/pricing_schema.h"
#include "stock/stock_schema.h"
#include "stock/tdm_est.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: ARROZ (10) and ARROZ INTEGRAL (11) in branch 1, ARROZ PARBO (12) in branch 2 only;
// company 2 has its own ARROZ.
struct Fixture {
    TestDatabase t{
        {app::registerAppSchema, stock::registerStockSchema, pricing::registerPricingSchema}};
    std::unique_ptr<stock::Tdm_est> est;

    Fixture()
    {
        db::Database &db = t.db();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
                " (1, 10, 'ARROZ', 'UN'), (1, 11, 'ARROZ INTEGRAL', 'UN'),"
                " (1, 12, 'ARROZ PARBO', 'UN'), (1, 13, 'FEIJAO', 'UN'), (2, 10, 'ARROZ', 'UN')"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
                " (1, 1, 10, 1), (1, 1, 11, 1), (1, 2, 12, 1), (2, 1, 10, 1)"_s);
        est = std::make_unique<stock::Tdm_est>(db);
    }
    ~Fixture()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        est.reset();
        db::TRyApplicationContext::SetConnections(nullptr);
    }
};

QList<int> listed(stock::Tdm_est &est)
{
    QList<int> codes;
    for (est.tbProd.First(); !est.tbProd.Eof(); est.tbProd.Next())
        codes.append(est.tbProd.FieldByName(u"COD_PROD"_s).AsInteger());
    return codes;
}

} // namespace

TEST(TF_tabProd, ListsTheBranchProductsAndHandsTheChosenOneOver)
{
    Fixture f;
    ProdutoEscolhidoTabProd = true;
    QPointer<TF_tabProd> w = new TF_tabProd(f.est.get());
    EXPECT_EQ(F_tabProd, w.data());
    w->setProperty("Filial", 1);
    w->show();
    EXPECT_FALSE(ProdutoEscolhidoTabProd); // cleared when shown
    EXPECT_EQ(w->windowTitle(), u":: Consulta de Produtos ::"_s);

    w->edtPesquisa->setText(u"arroz"_s);
    w->Pesquisa();
    EXPECT_EQ(listed(*f.est), QList<int>({10, 11}));
    w->Filial = 0;
    w->Pesquisa();
    EXPECT_EQ(listed(*f.est), QList<int>({10, 11, 12}));
    w->rdbCodigo->setChecked(true);
    w->edtPesquisa->setText(u"11"_s);
    w->Pesquisa();
    EXPECT_EQ(listed(*f.est), QList<int>({11}));

    QSignalSpy chosen(w.data(), &TF_tabProd::ProdutoSelecionado);
    QTest::keyClick(w->edtPesquisa, Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 11);
    EXPECT_TRUE(ProdutoEscolhidoTabProd);
    EXPECT_EQ(f.est->tbProd.FieldByName(u"DESCRICAO"_s).AsString(), u"ARROZ INTEGRAL"_s);
    EXPECT_EQ(F_tabProd, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST(TF_tabProd, EnterOnAnEmptyListChoosesNothing)
{
    Fixture f;
    QPointer<TF_tabProd> w = new TF_tabProd(f.est.get());
    w->show();
    w->edtPesquisa->setText(u"NADA"_s);
    w->Pesquisa();
    QSignalSpy chosen(w.data(), &TF_tabProd::ProdutoSelecionado);
    QTest::keyClick(w->edtPesquisa, Qt::Key_Return);
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_FALSE(ProdutoEscolhidoTabProd);
    EXPECT_TRUE(w->isVisible());
    delete w.data();
}
