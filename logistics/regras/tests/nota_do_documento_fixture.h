#pragma once

// Load 60 of company 1 (02/03/2025, driver 3, manifest 500/1 of branch 1) carries invoices 1001
// and 1002 of branch 1, series 1, both with an occurrence, and a document of number 0. Invoice
// 1001's number is also used in branch 2, in series 2 and by company 2, and an invoice of branch 1
// waits for its number (NF 0), each of those with values of their own (9,000 and up) that show
// wherever one is joined. Branch 1 holds `notas` issued invoices of series 1 in all, of one day
// and one NF-e situation.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QDateTime>

namespace tarvo::logistics {

struct NotasDaCarga {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema,
                                    purchasing::registerPurchasingSchema}};
    db::Database &db = t.db();

    static QDateTime dia(int d, int h = 0) { return QDateTime(QDate(2025, 3, d), QTime(h, 0)); }

    explicit NotasDaCarga(int notas = 2)
    {
        using namespace Qt::StringLiterals;
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA, CNPJ, UF) VALUES"
                " (1, 1, 'MATRIZ', '12345678000199', 'SP'), (1, 2, 'FILIAL', '12345678000280',"
                " 'RJ'), (2, 1, 'OUTRA', '98765432000199', 'PR')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, UF) VALUES"
                " (1, 8, 'MERCADO CENTRAL', 'MG'), (1, 9, 'OUTRO CLIENTE', 'BA'),"
                " (2, 8, 'DA OUTRA EMPRESA', 'PR')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
                " (1, 100, 'ARROZ 5KG', 'FD')"_s);
        db.exec(u"INSERT INTO LG_MOTORISTA (COD_EMP, COD_MOT, NOME) VALUES (1, 3, 'CARLOS')"_s);
        db.exec(u"INSERT INTO LG_OCORRENCIAROMANEIO (COD_EMP, COD_ORM, DESCRICAO) VALUES"
                " (1, 2, 'CLIENTE AUSENTE')"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, COD_MOT, SITUACAO, MDFE_DIV,"
                " MDFE_NUM, MDFE_SERIE, DATHORCHG) VALUES (1, 60, ?, 3, '2', 1, 500, '1', ?)"_s,
                {dia(2), dia(2, 16)});
        // Branch 1's invoices: number 1000 + I, COD_LANC 200 + I, 10 + I reais, I kg.
        db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?)"
                " INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI, CPG, VR_NF,"
                " VR_LV_CONTABIL, PESO_BRUTO, DT_EMISSAO, DT_SAIDA, NFE_SITUACAO)"
                " SELECT 1, 1, 200 + I, 1000 + I, '1', 8, 1, 10 + I, 10 + I,"
                " CAST(I AS VARCHAR(20)) || ',0000', ?, ?, '7' FROM N"_s,
                {std::max(notas, 2), dia(1), dia(1)});
        // Invoice 1001's number elsewhere: branch 2, series 2, company 2; one waiting for its
        // number.
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI, CPG, VR_NF,"
                " VR_LV_CONTABIL, PESO_BRUTO, DT_EMISSAO, DT_SAIDA, NFE_SITUACAO) VALUES"
                " (1, 2, 901, 1001, '1', 9, 1, 9000, 9000, '9000,0000', ?, ?, '7'),"
                " (1, 1, 902, 1001, '2', 9, 1, 9100, 9100, '9100,0000', ?, ?, '7'),"
                " (2, 1, 903, 1001, '1', 8, 1, 9200, 9200, '9200,0000', ?, ?, '7'),"
                " (1, 1, 904, 0, '1', 9, 1, 9300, 9300, '9300,0000', ?, ?, '0')"_s,
                {dia(1), dia(1), dia(1), dia(1), dia(1), dia(1), dia(1), dia(1)});
        // Each invoice's order (11 for 1001, 12 for 1002, 90 for the others), and its item of
        // product 100: 2 of 1001, 3 of 1002, 50 of the others.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO, VR_PEDIDO,"
                " VR_CUSTO) VALUES (1, 11, 1, 8, 'F', 300, 200), (1, 12, 1, 8, 'F', 400, 250),"
                " (1, 90, 1, 9, 'F', 9000, 9000), (2, 90, 1, 8, 'F', 9000, 9000)"_s);
        db.exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES"
                " (1, 1, 201, 11), (1, 1, 202, 12), (1, 2, 901, 90), (1, 1, 902, 90),"
                " (2, 1, 903, 90), (1, 1, 904, 90)"_s);
        db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD,"
                " VR_TOTAL) SELECT COD_EMP, COD_DIV, COD_LANC, 1, '100',"
                " CASE COD_LANC WHEN 201 THEN 2 WHEN 202 THEN 3 ELSE 50 END, 10 FROM NF_LANC"
                " WHERE COD_LANC IN (201, 202, 901, 902, 903, 904)"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL, TIPO, SEQ, COD_ORM) VALUES (1, 60, 1001, 'NF', '1', 1, '0', 1, 2),"
                " (1, 60, 1002, 'NF', '1', 1, '2', 2, 2), (1, 60, 0, 'NF', '1', 1, '0', 3, 2)"_s);
    }
};

} // namespace tarvo::logistics
