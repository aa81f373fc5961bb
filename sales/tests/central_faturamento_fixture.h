#pragma once

// The billing centre's database: company 1, branch 1, customer 7 (MERCADO SJ, credit not
// controlled) of seller 3 on itinerary 4, movement type 1 (VENDA, no receivables), payment
// condition 10 (one instalment at 28 days), products 100 and 101 with 500 units each. Open
// orders are added with pedido(); each gets two items (10 × 100 at 12,34 and 5 × 101 at 2,00).
// User 1 ANA SOUZA ("ANA") on CAIXA1, clock 18/12/2026 10:30, the scripted message double.

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/central_faturamento_listas.h"
#include "sales/sales_schema.h"
#include "salesforce/salesforce_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

namespace tarvo::sales::testing {

using namespace Qt::StringLiterals;

class CentralFaturamentoTest : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, stock::registerStockSchema,
         sales::registerSalesSchema, pricing::registerPricingSchema,
         receivables::registerReceivablesSchema, payables::registerPayablesSchema,
         invoicing::registerInvoicingSchema, commissions::registerCommissionsSchema,
         catalogue::registerCatalogueSchema, logistics::registerLogisticsSchema,
         salesforce::registerSalesforceSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    const DonoTrava ana{1, u"ANA SOUZA"_s, u"CAIXA1"_s};
    const DonoTrava bruno{2, u"BRUNO LIMA"_s, u"CAIXA2"_s};

    CentralFaturamentoTest()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContext::SetUserData(usuario());
        db::TRyApplicationContext::SetConnections(&db);
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        seed();
    }
    ~CentralFaturamentoTest() override { db::TRyApplicationContext::ResetForTesting(); }

    static db::TRyApplicationContextUserData usuario()
    {
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"ANA SOUZA"_s;
        user.nickname = u"ANA"_s;
        user.active = true;
        return user;
    }

    void seed()
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, ATIVO) VALUES"
                " (1, 1, 'ANA SOUZA', 'ANA', 'S'), (1, 2, 'BRUNO LIMA', 'BRUNO', 'S')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 50, 'CAMPINAS', 'SP')"_s);
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES, SEGUNDA, TERCA, QUARTA,"
                " QUINTA, SEXTA, SABADO, DOMINGO) VALUES (1, 4, 'ROTA NORTE', 'S', 'N', 'S', 'N',"
                " 'S', 'N', 'N')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL, NOME_FANTASIA,"
                " CNPJ, CIDADE, UF, DESCONTO, BAIRRO, ITNCOD, ATIVO, FLAG) VALUES (1, 7, 'J',"
                " 'MERCADO SJ LTDA', 'MERCADO SJ', '12345678000190', 50, 'SP', 0, 'CENTRO', 4,"
                " 'S', 'N')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 3, 'JOAO', 'S')"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, HAB_VENDA,"
                " HAB_ESTOQUE, HAB_FINANCEIRO) VALUES (1, 1, 'VENDA', 'S', 'S', 'S', 'N')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, PARCELAS, TIPO_VENCIMENTO)"
                " VALUES (1, 10, '28 DIAS', 1, 0)"_s);
        db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
                " VALUES (1, 10, 1, 100, 28)"_s);
        db.exec(u"INSERT INTO VD_PARAMETRO (HAB_DATA_FATURAMENTO, ALTERA_DATA_FATURAMENTO)"
                " VALUES ('S', 'S')"_s);
        db.exec(u"INSERT INTO CR_PARAMETROS (HAB_DEF_VENC_PED) VALUES ('N')"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE,"
                " EST_FISCAL, PESO_BRUTO, PESO_LIQ, PE_QTD, FATOR) VALUES"
                " (1, 100, 'ARROZ', 'UN', 500, 500, 1.25, 1, 12, 1),"
                " (1, 101, 'FEIJAO', 'UN', 500, 500, 0.5, 0.5, 6, 1)"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
                " VALUES (1, 1, 100, 500, 500), (1, 1, 101, 500, 500)"_s);
    }

    // An order of customer 7 issued 10/12/2026 for delivery on `entrega` (default 18/12/2026).
    void pedido(int numero, const char *situacao = "A", QDate entrega = QDate(2026, 12, 18),
                int tipoMovto = 1)
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND,"
                " COD_PAGTO, TIPO_MOVTO, SITUACAO, STATUS_PED, DATA, DT_ENTREGA, VR_PEDIDO)"
                " VALUES (1, ?, 1, 7, 3, 10, ?, ?, 'D', ?, ?, 133.4)"_s,
                {numero, tipoMovto, QString::fromLatin1(situacao),
                 QDateTime(QDate(2026, 12, 10), QTime(0, 0)), QDateTime(entrega, QTime(0, 0))});
        item(numero, 1, 100, 10, 12.34);
        item(numero, 2, 101, 5, 2);
    }
    void item(int numero, int item, int produto, double qtd, double unit)
    {
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, QTD_SOLIC,"
                " VR_UNIT, DESCONTO, VR_TOTAL, VR_CUSTO, CANCELADO) VALUES (1, ?, ?, ?, 'UN', ?,"
                " ?, ?, 0, ?, 5, 'N')"_s,
                {numero, item, QString::number(produto), qtd, qtd, unit, qtd * unit});
    }
    QString campo(int numero, const char *coluna)
    {
        return db
            .scalar(u"SELECT %1 FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s.arg(
                        QString::fromLatin1(coluna)),
                    {numero})
            .toString()
            .trimmed();
    }
    void segura(int numero, const DonoTrava &dono, const QDateTime &desde)
    {
        db.exec(u"UPDATE PV_PEDIDO SET STATUS_PED = 'H', COD_USER_STATUS_PED = ?,"
                " USUARIO_STATUS_PED = ?, ESTACAO_STATUS_PED = ?, DT_STATUS_PED = ?"
                " WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                {dono.codUsuario, dono.usuario, dono.estacao, desde, numero});
    }
    static QList<int> pedidosDaLista(db::Dataset &lista)
    {
        QList<int> r;
        for (lista.First(); !lista.Eof(); lista.Next())
            r << lista.FieldByName(u"COD_PED"_s).AsInteger();
        return r;
    }
};

} // namespace tarvo::sales::testing
