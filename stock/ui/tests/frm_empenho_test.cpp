#include "stock/ui/frm_empenho.h"

#include "framework/app/app_schema.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"
#include "stock/tdm_est.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include <memory>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: sugar stocked in two branches with 2.5 committed; rice with nothing committed.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, registerStockSchema}};
    std::unique_ptr<Tdm_est> est;
    Fixture()
    {
        t.db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
                    " (1, 1, 'AÇÚCAR CRISTAL', 'KG'), (1, 2, 'ARROZ AGULHINHA', 'FD')"_s);
        t.db().exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE,"
                    " EST_FISCAL, QTD_EMPENHO) VALUES (1, 1, 1, 1234.5, 0, 2.5),"
                    " (1, 2, 1, 10, 0, 0), (1, 1, 2, 7, 0, 0)"_s);
        db::TRyApplicationContext::SetConnections(&t.db());
        est = std::make_unique<Tdm_est>(t.db());
    }
    ~Fixture() { db::TRyApplicationContext::SetConnections(nullptr); }
};

QStringList shown(const TfrmEmpenho &w)
{
    return {w.dbedtCodigo->text(),  w.dbedtProduto->text(), w.dbedtUnidade->text(),
            w.dbedtEstoque->text(), w.dbedtEmpenho->text(), w.dbedtEstoqueReal->text()};
}

TEST(FrmEmpenho, ShowsTheProductsStockCommitmentAndRealStock)
{
    const struct {
        int product;
        QStringList expected;
    } cases[] = {
        {1, {u"1"_s, u"AÇÚCAR CRISTAL"_s, u"KG"_s, u"1.244,500"_s, u"2,500"_s, u"1.242,000"_s}},
        // nothing committed: the stock in both
        {2, {u"2"_s, u"ARROZ AGULHINHA"_s, u"FD"_s, u"7,000"_s, u"0,000"_s, u"7,000"_s}},
    };
    for (const auto &c : cases) {
        Fixture f;
        TfrmEmpenho w(*f.est);
        w.CodEmpresa = 1;
        w.CodProduto = c.product;
        w.show();
        EXPECT_EQ(w.windowTitle(), u":: Empenho de Venda ::"_s);
        EXPECT_EQ(shown(w), c.expected);
        EXPECT_TRUE(w.dbedtEstoque->isReadOnly());
    }
}

TEST(FrmEmpenho, CompanyZeroStaysEmpty)
{
    Fixture f;
    TfrmEmpenho w(*f.est);
    w.CodProduto = 1;
    w.show();
    EXPECT_EQ(shown(w), QStringList(6));
    EXPECT_FALSE(f.est->adoqryEmpenhoVda.Active() && f.est->adoqryEmpenhoVda.RecordCount() > 0);
}

} // namespace
