/*
 * Seeds a test database with one coherent van-sales scenario for the retail tests. schemas() lists
 * the modules whose tables must exist; the TestDatabase member is built from that list before the
 * constructor body runs, so the INSERT and UPDATE statements find their tables. The constructor
 * then lays its rows over the fiscal fixture's data. The rows are joined by plain code numbers, so
 * a number changed in one statement has to change in the others that refer to it.
 */
#include "retail/tests/van_fixture.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "invoicing/tests/support/fiscal_fixture.h"
#include "logistics/logistics_schema.h"
#include "nfe/nfe_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "retail/retail_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

namespace tarvo::retail::testing {

using namespace Qt::StringLiterals;

std::initializer_list<void (*)()> VanFixture::schemas()
{
    // The list is static because an initializer_list only points at its elements: a returned copy
    // shares the same array, and with a plain local that array would be gone when the caller reads
    // it.
    static const std::initializer_list<void (*)()> list{app::registerAppSchema,
                                                        commercial::registerCommercialSchema,
                                                        invoicing::registerInvoicingSchema,
                                                        receivables::registerReceivablesSchema,
                                                        payables::registerPayablesSchema,
                                                        sales::registerSalesSchema,
                                                        stock::registerStockSchema,
                                                        catalogue::registerCatalogueSchema,
                                                        inventory::registerInventorySchema,
                                                        nfe::registerNfeSchema,
                                                        commissions::registerCommissionsSchema,
                                                        pricing::registerPricingSchema,
                                                        purchasing::registerPurchasingSchema,
                                                        logistics::registerLogisticsSchema,
                                                        registerRetailSchema};
    return list;
}

VanFixture::VanFixture()
{
    db::Database &d = db();
    // This has to come first: the UPDATE statements below change customer 2, movement type 10 and
    // products 100 and 200, and an UPDATE that matches no row changes nothing without failing.
    invoicing::testing::FiscalFixture::seed(d);
    // The clock stands on the same day as load 50 below, which is dated at midnight of that day;
    // move both together.
    d.setFixedClock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    d.exec(u"INSERT INTO VD_PARAMETRO (TIPOFORMPED) VALUES ('1')"_s);
    d.exec(u"INSERT INTO CR_PARAMETROS (HAB_DEF_VENC_PED) VALUES ('N')"_s);
    d.exec(u"INSERT INTO CE_PARAMETRO (HAB_CUSTOPORFILIAL, HAB_EMPENHO) VALUES ('N', 'N')"_s);
    d.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES"
           " (1, 5, 'PE ROTA NORTE', 'SP')"_s);
    d.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, INTERVALO, TIPO_VENCIMENTO)"
           " VALUES (1, 1, '30/60/90', 30, 0)"_s);
    // Three times 33.33 adds up to 99.99, so a little is left over: on 1,000.00 the parts are
    // 333.30 each and 0.10 remains.
    d.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
           " VALUES (1, 1, 1, 33.33, 30), (1, 1, 2, 33.33, 60), (1, 1, 3, 33.33, 90)"_s);
    d.exec(u"UPDATE TCLIENTES SET VENDEDOR = 1, CPG = 1, ITNCOD = 7 WHERE COD_CLI = 2"_s);
    d.exec(u"INSERT INTO TCLIENTES_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO, ENDERECO, NUMERO,"
           " BAIRRO, CEP, UF, COD_CID, TIPO, PADRAO) VALUES (1, 2, 1, 'RUA DAS FLORES', '10',"
           " 'CENTRO', '01001000', 'SP', 1, 'E', 'S')"_s);
    d.exec(u"UPDATE VD_TIPOMOVTO SET HAB_FINANCEIRO = 'S', APELIDO = 'VENDA'"
           " WHERE COD_TIPO_OP = 10"_s);
    d.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, CPG) VALUES"
           " (1, 300, 'FORNECEDOR EMBARQUE', 1)"_s);
    d.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 7, 'ROTA NORTE'),"
           " (1, 8, 'ROTA DO LOTE')"_s);
    // These parameters point at rows seeded elsewhere in the scenario: branch 1, movement type 10,
    // customer 2 and supplier 300.
    d.exec(u"INSERT INTO PE_PARAMETROS (COD_EMP, COD_DIV_CD, TIPO_MOVTO_EMB, CLIENTE_EMB,"
           " FORNECEDOR_EMB, TRAT_FISCAL_NFE_EMB, CFOP_ENTRADA_EMB) VALUES"
           " (1, 1, 10, 2, 300, 1, '1152')"_s);
    d.exec(u"INSERT INTO PE_VEICULOS_EMBARQUE (COD_EMP, COD_DIV, COD_VEI, COD_TRANSP) VALUES"
           " (1, 5, 3, 4)"_s);
    d.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, COD_MOTPDR) VALUES"
           " (1, 3, 'FIORINO', 9)"_s);
    d.exec(u"INSERT INTO LG_MOTORISTA (COD_EMP, COD_MOT, NOME) VALUES (1, 9, 'JOSE DA SILVA')"_s);
    d.exec(u"INSERT INTO NF_TRANSP (COD_EMP, COD_TRANSP, RAZAO_SOCIAL) VALUES"
           " (1, 4, 'TRANSPORTES SILVA')"_s);
    // The total of 200 equals the 100 at branch 1 plus the 100 at branch 5 inserted below, for
    // this product and the next; keep the sums equal when changing either side.
    d.exec(u"UPDATE CE_PRODUTOS SET VR_VENDA = 10, VR_COMPRA = 6, ESTOQUE = 200"
           " WHERE COD_PROD = 100"_s);
    d.exec(u"UPDATE CE_PRODUTOS SET VR_VENDA = 5, VR_COMPRA = 3, ESTOQUE = 200"
           " WHERE COD_PROD = 200"_s);
    d.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
           " (1, 1, 100, 100), (1, 5, 100, 100), (1, 1, 200, 100), (1, 5, 200, 100)"_s);
    d.exec(u"INSERT INTO PE_CARREGAMENTO (ID_CARREGTO, COD_EMP, COD_DIV_PE, DATA, STATUS) VALUES"
           " (50, 1, 5, ?, 'A')"_s,
           {QDateTime(QDate(2026, 3, 2), QTime(0, 0))});
    // The two lines cover both states of earlier loading: product 100 has NULL there and its whole
    // 10 is still new, while product 200 has 6 of 6, a difference of 0.
    d.exec(u"INSERT INTO PE_CARREGTO_CONF_PRODUTOS (ID_CARREGTO, COD_PROD, TIPO_ER, UNID, QTD,"
           " QTD_CARREG_ANT) VALUES (50, 100, 'E', 'UN', 10, NULL), (50, 200, 'E', 'UN', 6, 6)"_s);
}

} // namespace tarvo::retail::testing
