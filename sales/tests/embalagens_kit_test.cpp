#include "sales/embalagens_kit.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "pricing/pricing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

// Company 1: box 1 (0 to 2,5 kg, product 91), box 2 (2,5 to 6 kg, product 92, inactive in
// branch 1), box 3 (no product), box 4 (product 94 missing from list "L1"); company 2 has a
// box for every weight.
TEST(EmbalagensKit, TheKitWeightPicksThePackagingsAsABoundNumber)
{
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    pricing::registerPricingSchema}};
    db::Database &db = t.db();
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, INC_ICM) VALUES"
            " (1, 91, 'CAIXA P', 'S'), (1, 92, 'CAIXA G', 'S'), (1, 94, 'CAIXA X', 'S'),"
            " (2, 91, 'OUTRA', 'S')"_s);
    db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, SITUACAO) VALUES"
            " (1, 1, 92, 'N')"_s);
    db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA) VALUES"
            " (1, 'L1', 91, 1.5), (1, 'L1', 92, 2.5), (2, 'L1', 91, 9)"_s);
    db.exec(u"INSERT INTO CE_EMBALAGEM (COD_EMP, COD_EMB, DESCRICAO, PESO_MIN, PESO_MAX, COD_PROD)"
            " VALUES (1, 1, 'PEQUENA', 0, 2.5, 91), (1, 2, 'GRANDE', 2.5, 6, 92),"
            " (1, 3, 'SEM PRODUTO', 0, 10, NULL), (1, 4, 'FORA DA LISTA', 0, 10, 94),"
            " (2, 1, 'OUTRA EMPRESA', 0, 99, 91)"_s);
    struct Case {
        double peso;
        bool ativos;
        QList<int> esperadas;
    } cases[] = {
        {1.25, false, {1}}, {2.5, false, {1, 2}}, {4.3, false, {2}},
        {4.3, true, {}},    {7, false, {}},
    };
    for (const Case &c : cases) {
        FiltroEmbalagensKit f;
        f.company = 1;
        f.branch = 1;
        f.priceList = u"L1"_s;
        f.pesoKit = c.peso;
        f.somenteAtivos = c.ativos;
        const db::RowSet rows = PesquisaEmbalagensKit(db, f, [](int p) { return p * 1.0; });
        QList<int> codigos;
        for (qsizetype r = 0; r < rows.size(); ++r)
            codigos << rows.value(r, u"COD_EMB"_s).toInt();
        EXPECT_EQ(codigos, c.esperadas) << c.peso << " ativos " << c.ativos;
        if (!rows.isEmpty() && codigos.first() == 1) {
            EXPECT_EQ(rows.value(0, u"DESCRICAO_PROD"_s).toString(), u"CAIXA P"_s);
            EXPECT_DOUBLE_EQ(rows.value(0, u"VR_VENDA"_s).toDouble(), 1.5);
            EXPECT_DOUBLE_EQ(rows.value(0, u"SALDO_ESTOQUE"_s).toDouble(), 91);
        }
    }
}
