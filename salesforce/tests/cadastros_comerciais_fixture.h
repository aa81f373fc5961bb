#pragma once

// A database with the sales force's commercial registers and the rows they choose from: user 5
// "MARIA" of company 1 holding the nine registers' rights; company 1's products 10 "ARROZ"
// (class 1), 11 "FEIJAO" (class 2) and 12 "ACUCAR" (class 1), branches 1 and 2, price lists
// L1 and L2, customer 100, payment conditions, forms and channels; company 2 has product 20,
// branch 9 and price list L9 of its own. The fiscal treatments are the invoicing area's.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "pricing/pricing_schema.h"
#include "sales/sales_schema.h"
#include "salesforce/pdas_config.h"
#include "salesforce/salesforce_schema.h"
#include "stock/stock_schema.h"

namespace tarvo::salesforce::testing {

struct CadastrosComerciaisDb {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, pricing::registerPricingSchema,
                                    sales::registerSalesSchema, registerSalesforceSchema,
                                    invoicing::registerInvoicingSchema}};

    CadastrosComerciaisDb()
    {
        using namespace Qt::StringLiterals;
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db());
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 5;
        usuario.name = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO)"
                  " VALUES (1, 5, 'MARIA', 'MARIA')"_s);
        for (int item : {1, 2, 3, 4, 5, 6, 10, 11, 12})
            db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                      " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, ?, 4, ?, 'S', 'S', 'S')"_s,
                      {SistemaAdmAfv(), item});
        db().exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                  " (1, 1, 'GRAOS'), (1, 2, 'LEGUMES'), (2, 1, 'OUTRA')"_s);
        db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, CLASSE) VALUES"
                  " (1, 10, 'ARROZ', 1), (1, 11, 'FEIJAO', 2), (1, 12, 'ACUCAR', 1),"
                  " (2, 20, 'ARROZ DA OUTRA', 1)"_s);
        db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, COD_DIV_INTEGRACAO)"
                  " VALUES (1, 1, 'MATRIZ NORTE', 'C01'), (1, 2, 'FILIAL SUL', NULL),"
                  " (2, 9, 'OUTRA EMPRESA', 'C09')"_s);
        db().exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO) VALUES"
                  " (1, 'L1', 'LISTA UM'), (1, 'L2', 'LISTA DOIS'), (2, 'L9', 'OUTRA')"_s);
        db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL) VALUES"
                  " (1, 100, 'MERCADO CENTRAL'), (1, 101, 'PADARIA BOA')"_s);
        db().exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, COD_PAGTO_INTEGRACAO) VALUES"
                  " (1, 1, 'A VISTA', 'Z000'), (1, 2, '30 DIAS', 'Z030')"_s);
        db().exec(u"INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO) VALUES"
                  " (1, 1, 'BOLETO'), (1, 2, 'DINHEIRO')"_s);
        db().exec(u"INSERT INTO TFORMAPAGTO (COD_EMP, COD_FORMA_PAGTO,"
                  " COD_FORMA_PAGTO_INTEGRACAO, DESCRICAO) VALUES (1, 1, 'A', 'BOLETO'),"
                  " (1, 2, 'B', 'DEPOSITO'), (1, 3, 'X', 'PERMUTA')"_s);
        db().exec(u"INSERT INTO VD_CANALDISTRIB (COD_EMP, COD_CANAL, DESCRICAO) VALUES"
                  " (1, '10', 'VAREJO'), (1, '20', 'ATACADO')"_s);
        db().exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, DESCRICAO,"
                  " COD_TIPO_INTEGRACAO) VALUES (1, 1, 'VENDA', 'VENDA NORMAL', 'ZV01'),"
                  " (1, 2, 'BONIF', 'BONIFICACAO', 'ZB01')"_s);
        db().setFixedClock(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
    }
    ~CadastrosComerciaisDb() { db::TRyApplicationContext::ResetForTesting(); }

    db::Database &db() { return t.db(); }
    int contagem(const QString &tabela)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt();
    }
    void integracaoDual(const char *valor)
    {
        db().exec(QStringLiteral("DELETE FROM PDAS_CONFIG"));
        db().exec(QStringLiteral("INSERT INTO PDAS_CONFIG (COD_EMP, INTEGRACAO_DUAL)"
                                 " VALUES (1, ?)"),
                  {QString::fromLatin1(valor)});
    }
};

} // namespace tarvo::salesforce::testing
