#pragma once

// Company 1 and user 7 ("ANA", rights of "Recebimento Romaneio") as the load receipt windows see
// them: load 9 (situation '1', date 01/12/2026) carries invoices 10, 11 and 12 of branch 1
// (series "1"), each the title of one customer with one instalment, and order 50 (a delivered
// web-shop and integrator order, no title). Occurrence 1 is a delivery, 2 a return; payment
// forms 1 money and 2 cheque. Company 2 has load 30, higher than any of company 1.

#include "collection/collection_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "integrations/integrations_schema.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "logistics/ui/campos_composicao.h"
#include "receivables/contadores_receber.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QDateTime>

namespace tarvo::logistics::testing {

struct RecRomaneioFixture {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, stock::registerStockSchema,
         sales::registerSalesSchema, invoicing::registerInvoicingSchema,
         receivables::registerReceivablesSchema, registerLogisticsSchema,
         collection::registerCollectionSchema, integrations::registerIntegrationsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    RecRomaneioFixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        user.nickname = QStringLiteral("ANA");
        db::TRyApplicationContext::SetUserData(user);
        const char *const rows[] = {
            "INSERT INTO TPARAMETROS (COD_EMP, LOTE_LG) VALUES (1, 70)",
            "INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP, PRODUTO)"
            " VALUES ('Logística', 1, 2, 'Recebimento Romaneio', 'S', 'S', 1)",
            "INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) VALUES (1, 7, 'Logística', 1, 2, 'S', 'S', 'S')",
            "INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
            " (1, 7, 'ANA PAULA', 'ANA')",
            "INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO, CHEQUE) VALUES (1, 1, 'DINHEIRO',"
            " 'N')",
            "INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO, CHEQUE) VALUES (1, 2, 'CHEQUE', 'S')",
            "INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')",
            "INSERT INTO CR_TIPODOCTO (COD_EMP, COD_TIP, DESCRICAO) VALUES (1, 'NF', 'NOTA')",
            "INSERT INTO CR_TIPODOCTO (COD_EMP, COD_TIP, DESCRICAO) VALUES (1, 'PD', 'PEDIDO')",
            "INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 3, '30 DIAS')",
            "INSERT INTO LG_OCORRENCIAROMANEIO (COD_EMP, COD_ORM, DESCRICAO, ENTREGUE,"
            " FLAGPEDVENDA, ATIVO) VALUES (1, 1, 'ENTREGUE', 'S', 'N', 'S'),"
            " (1, 2, 'DEVOLVIDO', 'N', 'S', 'S')",
            "INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, SITUACAO, MDFE_NUM, MDFE_SITUACAO) VALUES"
            " (1, 9, '1', 0, 0), (2, 30, '1', 0, 0)",
            "INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, RAZAO_SOCIAL) VALUES"
            " (1, 50, 'CLIENTE 50', 'CLIENTE 50 LTDA')",
            "INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SERIE, PEDIDO_INTEGRADOR)"
            " VALUES (1, 50, 1, 50, '0', 'S')",
            "INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE, COD_FIL,"
            " TIPO, SEQ) VALUES (1, 9, 50, 'PD', '0', 1, '0', 4)",
        };
        for (const char *sql : rows)
            db.exec(QString::fromUtf8(sql));
        db.exec(QStringLiteral("UPDATE LG_ROMANEIO SET DATA = ? WHERE ROMID = 9"),
                {QDateTime(QDate(2026, 12, 1), QTime())});
        const struct {
            int numero;
            double valor;
        } titulos[] = {{10, 100}, {11, 50}, {12, 10}};
        int seq = 0;
        for (const auto &t : titulos)
            titulo(t.numero, t.valor, ++seq);
    }
    ~RecRomaneioFixture()
    {
        defineExecucaoModalCompo({});
        db::TRyApplicationContext::SetConnections(nullptr);
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetUserData({});
    }

    // An invoice of the load with its customer, its receivable title (boleto "N") and one
    // instalment, issued 01/11/2026 and due 01/12/2026; `seq` 0 leaves it off the load.
    void titulo(int numero, double valor, int seq)
    {
        db.exec(QStringLiteral("INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA,"
                               " RAZAO_SOCIAL) VALUES (1, ?, ?, ?)"),
                {numero, QStringLiteral("CLIENTE %1").arg(numero),
                 QStringLiteral("CLIENTE %1 LTDA").arg(numero)});
        db.exec(QStringLiteral("INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE,"
                               " COD_CLI) VALUES (1, 1, ?, ?, '1', ?)"),
                {numero, numero, numero});
        db.exec(QStringLiteral("INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE,"
                               " COD_CLI, DATA, VALOR, BOLETO, COD_PAGTO) VALUES (1, 1, ?, 'NF',"
                               " '1', ?, ?, ?, 'N', 3)"),
                {numero, numero, QDateTime(QDate(2026, 11, 1), QTime()), valor});
        db.exec(QStringLiteral("INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE,"
                               " PARCELA, DT_VECTO, VR_PAR) VALUES (1, 1, ?, 'NF', '1', 1, ?, ?)"),
                {numero, QDateTime(QDate(2026, 12, 1), QTime()), valor});
        if (seq > 0)
            db.exec(QStringLiteral("INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED,"
                                   " TIPO_DOCTO, SERIE, COD_FIL, TIPO, SEQ) VALUES (1, 9, ?,"
                                   " 'NF', '1', 1, '2', ?)"),
                    {numero, seq});
    }

    int count(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toInt();
    }
    QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params);
    }
    void todasConferidas() { db.exec(QStringLiteral("UPDATE LG_ROMANEIO_ITENS SET COD_ORM = 1")); }
};

} // namespace tarvo::logistics::testing
