#include "invoicing/tests/support/fiscal_fixture.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "nfe/nfe_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

using namespace Qt::StringLiterals;

namespace tarvo::invoicing::testing {

std::initializer_list<void (*)()> FiscalFixture::schemas()
{
    static const std::initializer_list<void (*)()> list{app::registerAppSchema,
                                                        commercial::registerCommercialSchema,
                                                        registerInvoicingSchema,
                                                        receivables::registerReceivablesSchema,
                                                        payables::registerPayablesSchema,
                                                        sales::registerSalesSchema,
                                                        stock::registerStockSchema,
                                                        catalogue::registerCatalogueSchema,
                                                        inventory::registerInventorySchema,
                                                        nfe::registerNfeSchema,
                                                        commissions::registerCommissionsSchema,
                                                        pricing::registerPricingSchema,
                                                        purchasing::registerPurchasingSchema};
    return list;
}

void FiscalFixture::seed(db::Database &db)
{
    db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF, HAB_PIS_COFINS_POR_FILIAL,"
            " ALIQ_PIS, ALIQ_COFINS) VALUES (1, 1, 'DISTRIBUIDORA SP', 'SP', 'S', 0.65, 3.00),"
            " (1, 2, 'DISTRIBUIDORA MG', 'MG', NULL, NULL, NULL)"_s);
    db.exec(u"INSERT INTO T_ESTADOS (SIGLA, DESCRICAO, VR_FRETE) VALUES ('SP', 'SAO PAULO', NULL),"
            " ('MG', 'MINAS GERAIS', 25.5), ('PR', 'PARANA', 15.5)"_s);

    db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, MOV_ESTOQUE,"
            " FORA_ESTADO) VALUES (1, 1, '5102', 'VENDA NO ESTADO', 'S', 'S', 'N'),"
            " (1, 2, '6102', 'VENDA FORA DO ESTADO', 'S', 'S', 'S'),"
            " (1, 3, '5949', 'OUTRA SAIDA', 'S', 'N', 'N')"_s);
    const auto tratamento = [&](int codigo, const char *cfop, const char *descricao, int indFinal,
                                int difal) {
        db.exec(
            u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO, ATIVO,"
            " RED_BAS_CALC_FE, IND_FINAL, CALC_DIFAL) VALUES (1, ?, ?, ?, 'S', 'N', ?, ?)"_s,
            {codigo, QString::fromLatin1(cfop), QString::fromLatin1(descricao), indFinal, difal});
    };
    tratamento(kTratVendaEstado, "5102", "VENDA NO ESTADO", 0, 1);
    tratamento(kTratVendaFora, "6102", "VENDA FORA DO ESTADO", 2, 3);
    for (int c : {11, 12, 13, 14, 15})
        tratamento(c, "5102", "VENDA NO ESTADO AVANCADA", 0, 1);
    for (int c : {21, 22, 23, 24})
        tratamento(c, "6102", "VENDA FORA AVANCADA", 2, 1);

    db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, DESCRICAO, TIPO_FISC,"
            " COD_TRAT_FISC_EST, COD_TRAT_FISC_FORA) VALUES (1, 10, 'VENDA', 0, 1, 2),"
            " (1, 11, 'VENDA AVANCADA', 1, NULL, NULL), (1, 12, 'VENDA LOCAL', 0, 1, NULL)"_s);
    db.exec(u"INSERT INTO VD_TIPOMOVTOXNF (COD_EMP, COD_TIPOMOVTO, COD_DIV, COD_TRAT_EST_PF,"
            " COD_TRAT_EST_PJ, COD_TRAT_EST_SNEPP, COD_TRAT_EST_MEI, COD_TRAT_EST_ISENTO,"
            " COD_TRAT_FORA_PF, COD_TRAT_FORA_PJ, COD_TRAT_FORA_SNEPP, COD_TRAT_FORA_ISENTO)"
            " VALUES (1, 11, 1, 11, 12, 13, 14, 15, 21, 22, 23, 24)"_s);

    const auto cliente = [&](int codigo, const char *uf, const char *pessoa, const char *epp,
                             const char *ie, const char *mei, const char *contribuinte) {
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, UF, PESSOA_FJ, EPP_ME, IE,"
                " MEI, CONTRIBUINTE_ICMS) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {codigo, u"CLIENTE %1"_s.arg(codigo), QString::fromLatin1(uf),
                 QString::fromLatin1(pessoa), QString::fromLatin1(epp), QString::fromLatin1(ie),
                 QString::fromLatin1(mei), QString::fromLatin1(contribuinte)});
    };
    cliente(kClientePF, "SP", "F", "N", "", "N", "N");
    cliente(kClientePJ, "SP", "J", "N", "110042490114", "N", "S");
    cliente(kClienteEppIsento, "SP", "J", "S", "ISENTO", "N", "N");
    cliente(kClienteIsento, "SP", "J", "N", "ISENTO", "N", "N");
    cliente(kClienteMei, "SP", "J", "S", "123456", "S", "S");
    cliente(kClienteEppMG, "MG", "J", "S", "0620001", "N", "S");
    cliente(kClientePjMG, "MG", "J", "N", "0620002", "N", "S");
    cliente(kClienteEppSPComLei, "SP", "J", "S", "110000", "N", "S");

    db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, COD_FIL, DESCRICAO, SETOR_ABREV)"
            " VALUES (1, 1, 1, 'MERCEARIA', 'MER')"_s);
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, COD_SET, EST_FISCAL,"
            " TIPO_INF_FISC, ORIG_MERC, ALIQ_PIS, ALIQ_COFINS, CST_PIS, CST_COFINS) VALUES"
            " (1, 100, 'ARROZ TIPO 1 5KG', 'UN', 1, 30, '1', '0', 1.65, 7.6, '01', '01'),"
            " (1, 200, 'FEIJAO CARIOCA 1KG', 'UN', NULL, 12, '0', '0', NULL, NULL, NULL, NULL)"_s);
    db.exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO, TRIB_ICMS, CFOP_AUX) VALUES"
            " (1, 1, 'TRIBUTADO INTEGRALMENTE', '00', NULL),"
            " (1, 2, 'ICMS RETIDO POR SUBSTITUICAO', '10', '5405'),"
            " (1, 3, 'ICMS DIFERIDO', '51', NULL),"
            " (1, 4, 'REDUCAO DECRETO 46.728/2014', '20', NULL)"_s);
    db.exec(
        u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS, RED_BC_ICMS,"
        " COD_FISCAL, ST_PERC_MVA, ST_ALIQ_ICMS_INTERNA, ST_RED_BC_ICMS_INTERNA,"
        " PERC_DIFER_ICMS, CST_PIS, ALIQ_PIS, CST_COFINS, ALIQ_COFINS, CST_IPI, ALIQ_IPI,"
        " COD_ENQUAD_IPI, UNID_TRIB, FATOR_QTD_TRIB, VLR_PAUTA_IPI, MOD_BC_ICMS, MOD_BC_ICMS_ST,"
        " PERC_FCP, COD_CONTA_CONTABIL, TIPO_CALCULO) VALUES"
        " (1, 100, '5102', 'SP', 18, 0, 1, NULL, NULL, NULL, NULL, '01', 1.65, '01', 7.6,"
        " '50', 5, '999', 'UN', 1, NULL, '3', NULL, NULL, '3.1.01.001', NULL),"
        " (1, 100, '6102', 'MG', 12, 10, 2, 40, 18, NULL, NULL, '06', 0, '06', 0,"
        " '53', 0, '999', NULL, NULL, 0.5, '3', '4', 2, NULL, 'D'),"
        " (1, 100, '5102', 'MG', 18, NULL, 3, NULL, NULL, NULL, 0, '01', 1.65, '01', 7.6,"
        " '50', 0, '999', NULL, NULL, NULL, '3', NULL, NULL, NULL, NULL)"_s);
    db.exec(u"INSERT INTO CE_PRODUTOS_COD_BARRAS (COD_EMP, COD_PROD, COD_BARRAS, FATOR, UNID,"
            " TRIB_NFE, TIPO_CALC) VALUES (1, 100, '17890000001007', 12, 'CX', 'S', 'D')"_s);
    db.exec(u"INSERT INTO CE_ESTOQUE_FILIAL_FISCAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
            " (1, 1, 100, 20), (1, 2, 100, 10), (1, 1, 200, 12)"_s);

    db.exec(u"INSERT INTO NF_LEIS_FISCAIS (COD_EMP, COD_LEI, COD_DIV, DECRETO, ATIVO) VALUES"
            " (1, 1, 2, '46.728', 'S'), (1, 2, 1, '12.345', 'S')"_s);
    db.exec(u"INSERT INTO NF_INCENTIVO_FISCAL_PROD (COD_EMP, COD_DIV, COD_PROD, COD_TRAT_FISC,"
            " ATIVO, COD_LEI, COD_FISCAL, ALIQ_ICMS, RED_BC_ICMS) VALUES"
            " (1, 2, 100, 1, 'S', 1, 4, 18, 33.33),"
            " (1, 1, 100, 1, 'S', 1, 4, 18, 33.33)"_s);
    db.exec(u"INSERT INTO TCLIENTES_LEIS (COD_EMP, COD_CLI, COD_LEI) VALUES (1, 6, 1), (1, 7, 1),"
            " (1, 8, 1)"_s);

    db.exec(u"INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, SERIE, ESPECIE) VALUES (1, 1, '1', 'NFE'),"
            " (1, 2, NULL, NULL)"_s);
    db.exec(u"INSERT INTO NF_PARAMETROS (COD_EMP, HABFATITESLDNEG) VALUES (1, 'N')"_s);
}

FiscalDatabase::FiscalDatabase() : t_(FiscalFixture::schemas())
{
    FiscalFixture::seed(t_.db());
}

} // namespace tarvo::invoicing::testing
