// The analysis centre's reads and writes: the company's management right, an analysis read back
// with its filters and layout, the update replacing every item in one transaction, and the
// inactivation taking the analysis off the user's list.

#include "logistics/regras/analises_logistica_centro.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "logistics/regras/analise_logistica_dados.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// Company 1's user 5 ANA holds analysis 1 "ENTREGAS" (all four situations, branch position 2)
// showing the load in the rows and the sale value in the data area.
struct CentroAnalises {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerLogisticsSchema}};
    db::Database &db = t.db();
    int codigo = 0;

    CentroAnalises()
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO, SENHA) VALUES"
                " (1, 5, 'ANA', 'S', 'x')"_s);
        NovaAnalise a;
        a.descricao = u"ENTREGAS"_s;
        a.filtroFilial = 2;
        a.filtros = FiltrosSituacao::dos(true, false, false, false, false);
        a.itens = {{61, u"dbpvtRomId"_s, 1, 0}, {24, u"dbpvtVrVenda"_s, 3, 0}};
        a.usuarios = {5};
        codigo = GravaNovaAnalise(db, 1, u"ANA"_s, a);
    }
};

} // namespace

TEST(AnalisesLogisticaCentro, TheManagementRightIsTheCompanys)
{
    CentroAnalises f;
    f.db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
              " PRODUTO) VALUES ('Logística', 10, 2, 'Análises', 'S', 'S', 1)"_s);
    EXPECT_FALSE(GerenciaAnalisesLogisticas(f.db, 1, 5));
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) VALUES"
              " (2, 5, 'Logística', 10, 2)"_s);
    EXPECT_FALSE(GerenciaAnalisesLogisticas(f.db, 1, 5));
    EXPECT_TRUE(GerenciaAnalisesLogisticas(f.db, 2, 5));
}

TEST(AnalisesLogisticaCentro, AnAnalysisReadsBackItsFiltersAndLayout)
{
    CentroAnalises f;
    const std::optional<AnaliseLogistica> a = LeAnaliseLogistica(f.db, 1, f.codigo);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->descricao, u"ENTREGAS"_s);
    EXPECT_EQ(a->filtroFilial, 2);
    EXPECT_TRUE(a->filtros.aberto && a->filtros.andamento && a->filtros.fechado &&
                a->filtros.bxLote);
    ASSERT_EQ(a->itens.size(), 2);
    EXPECT_EQ(a->itens.at(0).id, u"dbpvtVrVenda"_s);
    EXPECT_EQ(a->itens.at(0).area, 3);
    EXPECT_EQ(a->itens.at(1).id, u"dbpvtRomId"_s);
    EXPECT_FALSE(LeAnaliseLogistica(f.db, 2, f.codigo).has_value()) << "another company's";

    // Applied to the grid's fields: the two shown where they were saved, the rest hidden.
    report::PivotModel model(CamposAnaliseLogistica());
    model.applyLayout(a->itens);
    ASSERT_EQ(model.inArea(report::PivotArea::Row).size(), 1);
    EXPECT_EQ(model.inArea(report::PivotArea::Row).first()->id, u"dbpvtRomId"_s);
    EXPECT_EQ(ItensDoLayout(model).size(), 2);
}

TEST(AnalisesLogisticaCentro, UpdatingReplacesEveryItemAndKeepsTheGrants)
{
    CentroAnalises f;
    AnaliseLogistica a = *LeAnaliseLogistica(f.db, 1, f.codigo);
    a.filtroFilial = 0;
    a.filtros = FiltrosSituacao::dos(false, false, false, true, false);
    a.itens = {{39, u"dbpvtProduto"_s, 1, 0}};
    AtualizaAnaliseLogistica(f.db, 1, u"ANA"_s, a);
    const AnaliseLogistica lida = *LeAnaliseLogistica(f.db, 1, f.codigo);
    EXPECT_EQ(lida.filtroFilial, 0);
    EXPECT_TRUE(lida.filtros.fechado);
    EXPECT_FALSE(lida.filtros.aberto || lida.filtros.andamento || lida.filtros.bxLote);
    ASSERT_EQ(lida.itens.size(), 1);
    EXPECT_EQ(lida.itens.first().id, u"dbpvtProduto"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT USUARIO_ALTERACAO FROM LG_ANALISES"_s).toString(), u"ANA"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM LG_ANALISES_USUARIOS"_s).toInt(), 1);
}

TEST(AnalisesLogisticaCentro, AFailingItemLeavesTheOldLayout)
{
    CentroAnalises f;
    AnaliseLogistica a = *LeAnaliseLogistica(f.db, 1, f.codigo);
    // The same item twice breaks the key on the second insert.
    a.itens = {{39, u"dbpvtProduto"_s, 1, 0}, {39, u"dbpvtProduto"_s, 1, 1}};
    try {
        AtualizaAnaliseLogistica(f.db, 1, u"ANA"_s, a);
        FAIL() << "the update went through";
    } catch (const Error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            u"Erro ao atualizar análise! Msg.Original: "_s));
    }
    EXPECT_EQ(LeAnaliseLogistica(f.db, 1, f.codigo)->itens.size(), 2);
    EXPECT_TRUE(f.db.scalar(u"SELECT USUARIO_ALTERACAO FROM LG_ANALISES"_s).isNull());
}

TEST(AnalisesLogisticaCentro, AnInactiveAnalysisIsNoLongerOffered)
{
    CentroAnalises f;
    ASSERT_EQ(AnalisesDoUsuario(f.db, 1, 5).size(), 1);
    InativaAnaliseLogistica(f.db, 1, u"ANA"_s, f.codigo);
    EXPECT_TRUE(AnalisesDoUsuario(f.db, 1, 5).isEmpty());
    EXPECT_EQ(f.db.scalar(u"SELECT USUARIO_INATIVACAO FROM LG_ANALISES"_s).toString(), u"ANA"_s);
}
