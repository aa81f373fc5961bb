// The sales plan register and its orders-in-portfolio selection: a new plan needs a current
// parameter, the mode-2 suggestion fills the quantity, a product twice is refused, the plan is
// saved whole, and the selection hands the ticked orders' items over as links.

#include "production/ui/frm_pcp_pesq_pedidos_carteira.h"
#include "production/ui/frm_pcp_plano_vendas.h"

#include "janelas_fixture.h"

#include "framework/testing/layout_check.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

struct PlanoJanelaFixture : CadastrosFixture {
    PlanoJanelaFixture()
    {
        db::Database &db = t.db();
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM) VALUES"
                " (1, 10, 'PAO DE QUEIJO', 'KG', '04')"_s);
        db.exec(u"INSERT INTO PCP_PROD_POSTO_TRAB (COD_EMP, COD_DIV, COD_PROD, COD_POSTO) VALUES"
                " (1, 1, 10, 1)"_s);
        db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD, QTD)"
                " VALUES (1, 1, 1, 10, 1)"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES (1, 7,"
                " 'PADARIA')"_s);
        // 90 units sold three months ago; an open order of batch 5 in portfolio.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, SITUACAO,"
                " TIPO_MOVTO, COD_LOTE) VALUES (1, 1, 1, 7, ?, 'F', 1, 0), (1, 2, 1, 7, ?, 'A', 1,"
                " 5)"_s,
                {QDateTime(kHoje.addMonths(-3), QTime(9, 0)), QDateTime(kHoje, QTime(9, 0))});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO) VALUES"
                " (1, 1, 1, '10', 90, 'N'), (1, 2, 1, '10', 12, 'N')"_s);
    }
    void parametro()
    {
        t.db().exec(u"INSERT INTO PCP_PARAM (COD_EMP, COD_DIV, COD_PARAM, DESCRICAO, DT_PLANO_INI,"
                    " DT_PLANO_FIM) VALUES (1, 1, 1, 'MARCO', ?, ?)"_s,
                    {QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 31), QTime())});
    }
};

void escolhe(QComboBox *c, int indice)
{
    c->setCurrentIndex(indice);
    Q_EMIT c->activated(indice);
}

TEST(TfrmPCPPlanoVendas, AMode2PlanIsSuggestedCheckedAndSavedWhole)
{
    PlanoJanelaFixture f;
    auto w = f.janela<TfrmPCPPlanoVendas>();
    EXPECT_EQ(w->windowTitle(), u":: PCP - Plano de Vendas / Meta ::"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_plano_vendas"_s);
    w->actNovo->trigger();
    ASSERT_EQ(f.caixas.texts().size(), 1);
    EXPECT_TRUE(f.caixas.texts().at(0).startsWith(
        u"Necessário cadastrar um parâmetro de produção para o período atual"_s));
    EXPECT_EQ(w->dataset()->State(), db::DatasetState::Browse);
    f.caixas.clear();

    f.parametro();
    w->actNovo->trigger();
    ASSERT_EQ(w->dataset()->State(), db::DatasetState::Insert);
    QTest::keyClicks(w->dbeDescricao, u"meta de marco"_s);
    ASSERT_EQ(w->dblcbParametro->count(), 1);
    escolhe(w->dblcbParametro, 0);
    escolhe(w->dbcSugestao, 2);
    QTest::keyClicks(w->dbeMeses, u"3"_s);
    QTest::keyClicks(w->edtCodProd, u"10"_s);
    w->EscolheProduto();
    EXPECT_EQ(w->edtQtd->text(), u"30,000"_s);
    w->btnAdicionar->click();
    QTest::keyClicks(w->edtCodProd, u"10"_s);
    w->EscolheProduto();
    w->btnAdicionar->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Produto PAO DE QUEIJO já existe no Plano de Vendas!"_s});
    f.caixas.clear();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_plano_vendas_registro"_s);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_PLANO_VENDAS WHERE DESCRICAO = 'META DE MARCO' AND"
                      " COD_PARAM = 1 AND SUGESTAO_QTD = 2 AND ULT_X_MESES = 3"_s),
              1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_PLANO_VENDAS_ITENS WHERE COD_PROD = 10 AND QTD ="
                      " 30 AND QTD_SUGERIDA = 30 AND ULT_X_MESES = 3"_s),
              1);
    EXPECT_EQ(w->grdItens->rowCount(), 1);
}

TEST(TfrmPCPPesqPedidosEmCarteira, TheTickedOrdersItemsBecomeLinks)
{
    PlanoJanelaFixture f;
    TfrmPCPPesqPedidosEmCarteira w(f.t.db(), 1, 0);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: PCP - Pesquisa Pedidos em Carteira ::"_s);
    w.btnPesquisar->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe o lote!"_s});
    f.caixas.clear();
    QTest::keyClicks(w.edtLote, u"5"_s);
    w.btnPesquisar->click();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(w.grdPedidos->rowCount(), 1);
    EXPECT_EQ(w.grdItens->rowCount(), 1);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_pcp_pesq_pedidos_carteira"_s);
    w.btnAdicionar->click();
    ASSERT_EQ(w.Pedidos().size(), 1);
    EXPECT_EQ(w.Pedidos().at(0).codPed, 2);
    EXPECT_DOUBLE_EQ(w.Pedidos().at(0).qtd, 12);
    // An unticked order leaves its items out.
    TfrmPCPPesqPedidosEmCarteira outra(f.t.db(), 1, 0);
    QTest::keyClicks(outra.edtLote, u"5"_s);
    outra.btnPesquisar->click();
    outra.MarcaPedido(0, false);
    outra.btnAdicionar->click();
    EXPECT_TRUE(outra.Pedidos().isEmpty());
}

} // namespace
