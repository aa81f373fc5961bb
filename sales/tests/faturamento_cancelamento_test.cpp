// One desk invoicing a list of finalised orders while another cancels the same orders: every
// order ends either invoiced or cancelled, never both.

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "integrations/integrations_schema.h"
#include "inventory/inventory_schema.h"
#include "invoicing/emissao_automatica.h"
#include "invoicing/invoicing_schema.h"
#include "invoicing/tests/support/fiscal_fixture.h"
#include "logistics/logistics_schema.h"
#include "nfe/nfe_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "retail/retail_schema.h"
#include "sales/cancelamento_pedido.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <algorithm>
#include <atomic>

using namespace tarvo;
using namespace Qt::StringLiterals;
using F = tarvo::invoicing::testing::FiscalFixture;

namespace {

const QDate kDia(2026, 3, 2);
constexpr int kPrimeiro = 500;
constexpr int kPedidos = 16;

// The cancellation's reversal of a finalised order is not what races here.
class SemEstorno : public sales::EstornoCancelamentoPedido {
public:
    void estornaPedidoFinalizado(db::Database &, const sales::PedidoCancelamento &, bool, bool,
                                 const QString &) override
    {
    }
};

// The invoicing fixture's company with orders 500 to 515, finalised, of one item each, for the
// SP customer at branch 1; user 7 may cancel orders.
class FaturamentoCancelamentoTest : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema,
         invoicing::registerInvoicingSchema, receivables::registerReceivablesSchema,
         sales::registerSalesSchema, stock::registerStockSchema,
         catalogue::registerCatalogueSchema, inventory::registerInventorySchema,
         nfe::registerNfeSchema, commissions::registerCommissionsSchema,
         pricing::registerPricingSchema, purchasing::registerPurchasingSchema,
         payables::registerPayablesSchema, retail::registerRetailSchema,
         logistics::registerLogisticsSchema, integrations::registerIntegrationsSchema}};
    db::Database &db = t.db();

    FaturamentoCancelamentoTest()
    {
        F::seed(db);
        db.exec(u"INSERT INTO VD_PARAMETRO (TIPOFORMPED) VALUES ('1')"_s);
        db.exec(u"INSERT INTO CR_PARAMETROS (HAB_DEF_VENC_PED) VALUES ('N')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, TIPO_VENCIMENTO) VALUES"
                " (1, 1, 'A VISTA', 0)"_s);
        db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
                " VALUES (1, 1, 1, 100, 0)"_s);
        db.exec(u"UPDATE TCLIENTES SET CNPJ = '11222333000181' WHERE COD_CLI = 2"_s);
        db.exec(u"UPDATE NF_PARAMETROS SET SEGREGA_PED_FILIAL = 'N', ORIGEM_CFOP_NF = 'C'"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) VALUES"
                " (1, 7, 'Vendas', 2, 10)"_s);
        for (int codPed = kPrimeiro; codPed < kPrimeiro + kPedidos; ++codPed) {
            db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND,"
                    " COD_PAGTO, DATA, SITUACAO, STATUS_PED, VR_PEDIDO, TIPO_MOVTO) VALUES"
                    " (1, ?, 1, ?, 1, 1, ?, 'F', 'D', 10, ?)"_s,
                    {codPed, F::kClientePJ, QDateTime(kDia, QTime(15, 0)), F::kTipoBasico});
            db.exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, UF) VALUES (1, ?, 'SP')"_s,
                    {codPed});
            db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD,"
                    " VR_UNIT, DESCONTO, VR_TOTAL, TIPO_OPER, CANCELADO) VALUES"
                    " (1, ?, 1, ?, 'UN', 1, 10, 0, 10, 'VDA', 'N')"_s,
                    {codPed, QString::number(F::kProdutoSimples)});
        }
    }

    std::vector<invoicing::PedidoGerarNF> lista()
    {
        const invoicing::ParametrosEmissaoNF par = invoicing::ParametrosEmissaoNF::le(db, 1);
        std::vector<invoicing::PedidoGerarNF> out;
        for (const invoicing::PedidoEncontradoNF &p :
             invoicing::PesquisaPedidosPeriodo(db, 1, par, kDia, kDia, F::kFilialSP, u"X"_s)) {
            invoicing::PedidoGerarNF g;
            g.pedido = p;
            g.filialNF = F::kFilialSP;
            g.codTratFisc = F::kTratVendaEstado;
            out.push_back(g);
        }
        return out;
    }

    invoicing::DadosEmissaoNF dados()
    {
        invoicing::DadosEmissaoNF d;
        d.dataSaida = kDia;
        d.semFrete = true;
        d.filialCombo = F::kFilialSP;
        d.tratamento = F::kTratVendaEstado;
        d.usuario = u"FATURISTA"_s;
        return d;
    }
};

TEST_F(FaturamentoCancelamentoTest, InvoicingAndCancellingTheSameOrdersAtOnceOneWinsEach)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the race is PostgreSQL's";
    const std::vector<invoicing::PedidoGerarNF> pedidos = lista();
    ASSERT_EQ(int(pedidos.size()), kPedidos);
    invoicing::ResultadoEmissaoNF emissao;
    std::atomic<int> cancelados{0};
    std::atomic<int> recusados{0};
    // The invoicing desk walks the list up, the cancelling desk down: they cross in the middle,
    // in either order.
    tarvo::testing::onTwoWorkstations(t, u"faturamento e cancelamento"_s,
                                      [&](int desk, db::Database &c) {
                                          if (desk == 0) {
                                              emissao = invoicing::ExecutaEmissaoNF(
                                                  c, 1, invoicing::ParametrosEmissaoNF::le(c, 1),
                                                  pedidos, dados());
                                              return;
                                          }
                                          SemEstorno estorno;
                                          for (int i = kPedidos - 1; i >= 0; --i) {
                                              const sales::ResultadoCancelamento r =
                                                  sales::CancelaPedido(
                                                      c, 1, 7, kPrimeiro + i, u"desistiu"_s,
                                                      u"ANA"_s, u"ANA SOUZA"_s, estorno);
                                              (r.recusa ? recusados : cancelados)++;
                                          }
                                      });
    int ambos = 0;
    int faturados = 0;
    for (int codPed = kPrimeiro; codPed < kPrimeiro + kPedidos; ++codPed) {
        const bool faturado =
            db.scalar(u"SELECT COUNT(*) FROM NF_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                      {codPed})
                .toInt() > 0;
        const bool cancelado =
            db.scalar(u"SELECT SITUACAO FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                      {codPed})
                .toString()
                .trimmed() == u"C"_s;
        SCOPED_TRACE(codPed);
        EXPECT_NE(faturado, cancelado);
        ambos += faturado && cancelado;
        faturados += faturado;
    }
    EXPECT_EQ(ambos, 0);
    EXPECT_EQ(int(emissao.geradas.size()), faturados);
    EXPECT_EQ(int(emissao.naoFinalizados.size()), cancelados.load());
    EXPECT_EQ(recusados.load(), faturados);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM NF_LANC"_s).toInt(), faturados);
    EXPECT_TRUE(emissao.recusados.empty());
}

} // namespace
