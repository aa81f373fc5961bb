/*
 * Checks the address text of an order, first built from a filled structure and then read from the
 * order's own address row. The second way finds the row by company and order number, and gives an
 * empty text when there is none.
 */
#include "sales/detalhes_endereco_pedido.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

TEST(DetalhesEnderecoPedido, TheMemoHasOneLinePerPartAndTheComplementOnlyWhenGiven)
{
    EnderecoPedido e{u"LOJA 2"_s, u"RUA A"_s, u"10"_s, QString(), u"CENTRO"_s, u"01000000"_s,
                     u"SÃO PAULO"_s, u"SP"_s};
    EXPECT_EQ(TextoDetalhesEndereco(e),
              u"Apelido: LOJA 2\n\nEndereço: RUA A, nº 10\n\nBairro: CENTRO\n\nCEP: 01000000\n\n"
              "Cidade: SÃO PAULO/SP\n"_s);
    e.complemento = u"FUNDOS"_s;
    // The complement is the structure's fourth field but the last line of the text, and no line
    // break follows it.
    EXPECT_TRUE(TextoDetalhesEndereco(e).endsWith(u"Cidade: SÃO PAULO/SP\n\nComplemento: FUNDOS"_s));
}

TEST(DetalhesEnderecoPedido, AnECommerceOrderShowsItsOwnAddressOrNothing)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema}};
    // The address row holds only city code 5; the name CAMPINAS comes from this table.
    t.db().exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES (1, 5, 'CAMPINAS',"
                " 'SP')"_s);
    t.db().exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, ENDERECO, NUMERO, BAIRRO,"
                " CIDADE, CEP, UF) VALUES (1, 70, 'AV B', '5', 'TAQUARAL', 5, '13000000', 'SP')"_s);
    EXPECT_TRUE(DetalhesEnderecoEcommerce(t.db(), 1, 70)
                    .startsWith(u"Apelido: PEDIDO ORIGINADO PELO E-COMMERCE\n\nEndereço: AV B, nº 5"_s));
    EXPECT_TRUE(DetalhesEnderecoEcommerce(t.db(), 1, 70).contains(u"Cidade: CAMPINAS/SP"_s));
    EXPECT_TRUE(DetalhesEnderecoEcommerce(t.db(), 1, 71).isEmpty());
    // Order 70 exists, but under company 1, so the number alone must not find it.
    EXPECT_TRUE(DetalhesEnderecoEcommerce(t.db(), 2, 70).isEmpty());
}

} // namespace
