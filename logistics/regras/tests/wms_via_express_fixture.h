#pragma once

// Company 1, branch 1 (CNPJ 12345678000195) exchanging with the WMS Via Express warehouse of
// the test (banco_integraitec.h): products 10 "ARROZ 5KG" (EAN 7891234567895) and 11, customer
// 3 "MERCADO CENTRO LTDA", supplier 8 "DISTRIBUIDORA SUL", the unprocessed entry LANC 45 (DOC
// 9001, supplier 8) with one item, and the open order 100 of customer 3 with two items.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "logistics/regras/conexao_wms_via_express.h"
#include "logistics/regras/rotinas_wms_via_express.h"
#include "logistics/tests/banco_integraitec.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/receipt_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

namespace tarvo::logistics::testing {

using namespace Qt::StringLiterals;

struct WMSFixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    purchasing::registerPurchasingSchema,
                                    receipt::registerReceiptSchema, registerLogisticsSchema}};
    db::Database &db = t.db();
    BancoIntegraitec wms{t};

    WMSFixture()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ)"
                " VALUES (1, 1, 'MATRIZ', '12345678000195')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ)"
                " VALUES (1, 2, 'FILIAL NORTE', '12345678000276')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF)"
                " VALUES (1, 10, 'CAMPINAS', 'SP')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CODBARRAS,"
                " CLASSFISCAL, PESO_BRUTO, DT_ALTERA) VALUES (1, 10, 'ARROZ 5KG', 'FD',"
                " '7891234567895', '10063021', 5.2, ?)"_s,
                {QDateTime(QDate(2026, 11, 1), QTime(8, 0))});
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PESO_BRUTO)"
                " VALUES (1, 11, 'FEIJAO 1KG', 'UN', 1)"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL, NOME_FANTASIA,"
                " CNPJ, ENDERECO, NUMERO, BAIRRO, CIDADE, UF, CEP, TELEFONES, EMAIL, IE)"
                " VALUES (1, 3, 'J', 'MERCADO CENTRO LTDA', 'CENTRO', '11222333000181',"
                " 'RUA DAS FLORES', '12', 'CENTRO', 10, 'SP', '01310100', '1933334444',"
                " 'compras@centro.com.br', '123456789')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, PESSOA, RAZAO_SOCIAL, CNPJ, CIDADE,"
                " UF) VALUES (1, 8, 'J', 'DISTRIBUIDORA SUL', '44555666000100', 10, 'SP')"_s);
        db.exec(u"INSERT INTO CE_MOVIM_NPROC (COD_EMP, LANC, DATA, COD_DIV, COD_FORN, DOC,"
                " DT_EMISSAO, CFOP, CPG, SERIE, VR_LV_CONTABIL, FLAG_CLI_FORN) VALUES (1, 45, ?,"
                " 1, 8, 9001, ?, '1102', 30, '1', 1500.25, 'F')"_s,
                {QDateTime(QDate(2026, 12, 3), QTime(14, 30, 5)), QDate(2026, 12, 1)});
        db.exec(u"INSERT INTO CE_MOVIM_ITEM_NPROC (COD_EMP, LANC, ITEM, PRODUTO, QTD, VRUNIT,"
                " ICMS, PERC_IPI) VALUES (1, 45, 1, '10', 50, 30.00505, 12, 5)"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, SITUACAO,"
                " VR_PEDIDO) VALUES (1, 100, 1, 3, ?, 'A', 321.5)"_s,
                {QDateTime(QDate(2026, 12, 4), QTime(9, 15))});
        for (int item : {1, 2})
            db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
                    " VR_TOTAL, CANCELADO) VALUES (1, 100, ?, ?, 2, 10.5, 21, 'N')"_s,
                    {item, item == 1 ? u"10"_s : u"11"_s});
    }
    ~WMSFixture() { db::TRyApplicationContext::ResetForTesting(); }

    // Connected to the branch's warehouse (its parameters written first).
    std::unique_ptr<ConexaoWMSViaExpress> conectado(int filial = 1)
    {
        wms.gravaParametros(db, 1, filial);
        auto c = std::make_unique<ConexaoWMSViaExpress>(wms.abridor());
        QString erro;
        if (!c->conecta(db, 1, filial, &erro))
            throw Error(erro);
        return c;
    }

    QVariant wmsScalar(const QString &sql, const QVariantList &params = {})
    {
        return wms.db().scalar(sql, params);
    }
};

} // namespace tarvo::logistics::testing
