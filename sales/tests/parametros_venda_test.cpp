#include "sales/parametros_venda.h"

#include "commercial/layouts_pedido.h"
#include "commercial/sales_menu_table.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "sales/central_faturamento_pesquisa.h"
#include "sales/consulta_pedidos.h"
#include "sales/escritores_pedido.h"
#include "sales/sales_schema.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// The row as the tests store it: none, one that says nothing, one with values.
enum class Linha { Nenhuma, Nula, Preenchida };

void grava(db::Database &db, Linha linha)
{
    if (linha == Linha::Nula)
        db.exec(u"INSERT INTO VD_PARAMETRO (HAB_SEPARAUTOMAT) VALUES (NULL)"_s);
    if (linha == Linha::Preenchida)
        db.exec(u"INSERT INTO VD_PARAMETRO (HAB_SEPARAUTOMAT, HABLOTDIG, TIPOFORMPED, MEN_COM,"
                " QTD_IMP, PERC_LUCRO_MIN_PED, TIPO_ORD_IMPITPEDVEN, QTDVIASIMPGRAFPED,"
                " MIN_EXPIRA_CENTRAL_FAT, CONTROLA_TRANSACAO_MOV_EST) VALUES ('S', 'N', ' 4',"
                " '  OFERTA  ', 3, 12.5, 0, 2, 0, 'S')"_s);
}

class ParametrosVendaTest : public ::testing::Test {
protected:
    TestDatabase t{{app::registerAppSchema, sales::registerSalesSchema}};
    db::Database &db = t.db();
};

// The typed fields: defaults without a row or value; CHAR trimmed, VARCHAR as stored; a 0 kept
// apart from no value where the callers tell them apart.
TEST_F(ParametrosVendaTest, FieldsAsStoredAndTheirDefaults)
{
    struct Caso {
        Linha linha;
        bool existe;
        QString separacao, tipoForm, mensagem;
        int copiasTexto;
        double margem;
        std::optional<int> ordem, viasGraficas, minutos;
    } casos[] = {
        {Linha::Nenhuma, false, {}, {}, {}, 0, 0, {}, {}, {}},
        {Linha::Nula, true, {}, {}, {}, 0, 0, {}, {}, {}},
        {Linha::Preenchida, true, u"S"_s, u" 4"_s, u"  OFERTA  "_s, 3, 12.5, 0, 2, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(int(c.linha));
        db.exec(u"DELETE FROM VD_PARAMETRO"_s);
        grava(db, c.linha);
        const sales::ParametrosVenda p = sales::ParametrosVenda::le(db);
        EXPECT_EQ(p.existe, c.existe);
        EXPECT_EQ(p.HAB_SEPARAUTOMAT, c.separacao);
        EXPECT_EQ(p.TIPOFORMPED, c.tipoForm);
        EXPECT_EQ(p.MEN_COM, c.mensagem);
        EXPECT_EQ(p.QTD_IMP, c.copiasTexto);
        EXPECT_DOUBLE_EQ(p.PERC_LUCRO_MIN_PED, c.margem);
        EXPECT_EQ(p.TIPO_ORD_IMPITPEDVEN, c.ordem);
        EXPECT_EQ(p.QTDVIASIMPGRAFPED, c.viasGraficas);
        EXPECT_EQ(p.MIN_EXPIRA_CENTRAL_FAT, c.minutos);
    }
}

// Where a caller's rule has its own default, it still holds over the one reading.
TEST_F(ParametrosVendaTest, EachCallerKeepsItsOwnDefault)
{
    struct Caso {
        Linha linha;
        int minutosCentral;
        const char *transacaoEstoque;
        bool loteDigitacao;
        const char *viasGraficas;
        int ordemItens;
    } casos[] = {
        {Linha::Nenhuma, sales::kMinutosExpiraCentralPadrao, "N", true, "", 0},
        {Linha::Nula, sales::kMinutosExpiraCentralPadrao, "N", true, "", 0},
        {Linha::Preenchida, 0, "S", false, "2", 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(int(c.linha));
        db.exec(u"DELETE FROM VD_PARAMETRO"_s);
        grava(db, c.linha);
        EXPECT_EQ(sales::MinutosExpiraCentral(db), c.minutosCentral);
        EXPECT_EQ(sales::ControlaTransacaoMovEstoque(db), QLatin1String(c.transacaoEstoque));
        EXPECT_EQ(sales::LeParametrosListaPedidos(db).loteDigitacao, c.loteDigitacao);
        EXPECT_EQ(commercial::QtdViasImpGraficaPedido(db), QLatin1String(c.viasGraficas));
        EXPECT_EQ(commercial::OrdemItensImpressao(db), c.ordemItens);
    }
}

// An older database without a column leaves its field at the default and reads the rest.
TEST(ParametrosVendaColunas, AMissingColumnReadsAsItsDefault)
{
    TestDatabase t{u"CREATE TABLE VD_PARAMETRO (QTDVIASIMPGRAFPED INTEGER, HABLOTDIG CHAR(1))"_s};
    db::Database &db = t.db();
    db.exec(u"INSERT INTO VD_PARAMETRO (QTDVIASIMPGRAFPED, HABLOTDIG) VALUES (3, 'N')"_s);
    const sales::ParametrosVenda p = sales::ParametrosVenda::le(db);
    EXPECT_TRUE(p.existe);
    EXPECT_EQ(p.QTDVIASIMPGRAFPED, 3);
    EXPECT_EQ(p.HABLOTDIG, u"N"_s);
    EXPECT_TRUE(p.TIPOFORMPED.isEmpty());
    EXPECT_FALSE(p.MIN_EXPIRA_CENTRAL_FAT.has_value());
    EXPECT_EQ(sales::MinutosExpiraCentral(db), sales::kMinutosExpiraCentralPadrao);
}

} // namespace
