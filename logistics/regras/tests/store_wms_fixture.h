#pragma once

// A company with one branch exchanging files with the Store WMS: its parameters row, a send and
// a confirmation folder of their own, and the rows the exchange lists (a batch with an order
// of two items, waiting inbound entries, products).

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "logistics/regras/integracao_store_wms.h"
#include "logistics/regras/parceiros_log_param.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/receipt_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QDir>
#include <QTemporaryDir>

namespace tarvo::logistics::testing {

using namespace Qt::StringLiterals;

struct StoreFixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    purchasing::registerPurchasingSchema,
                                    receipt::registerReceiptSchema, registerLogisticsSchema}};
    db::Database &db = t.db();
    QTemporaryDir pasta;
    QString envio;
    QString conf;

    StoreFixture()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Logística', 8, 10, 'S', 'S', 'S')"_s);
        envio = QDir(pasta.path()).filePath(u"envio"_s);
        conf = QDir(pasta.path()).filePath(u"conf"_s);
        QDir().mkpath(envio);
        QDir().mkpath(conf);
    }
    ~StoreFixture() { db::TRyApplicationContext::ResetForTesting(); }

    // The branch's parameters through their rule; FTP when `ftp` names a server address.
    int parametros(const QString &ftp = {}, const QString &senha = {})
    {
        EdicaoParceiroLog e;
        e.codEmp = 1;
        e.codDiv = 1;
        e.codDivStore = u"DEP01"_s;
        e.dirEnvio = envio;
        e.dirConf = conf;
        if (!ftp.isEmpty()) {
            e.integracaoVia = 1;
            e.ftpEndereco = ftp;
            e.ftpUsuario = u"wms"_s;
            e.senhaDigitada = senha;
            e.ftpEnvio = u"ENVIO"_s;
            e.ftpConf = u"CONF"_s;
        }
        const commercial::Recusa r = GravaParametrosParceiroLog(db, e);
        if (!r.aceita())
            throw Error(r.mensagem);
        return e.codInt;
    }

    void produto(int codigo, const QString &descricao, double pesoLiq, double pesoBruto)
    {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PESO_LIQ,"
                " PESO_BRUTO, NBM, FATORUN, FATOR, PE_UNID, PE_QTD, FAT_OBRGMULTUNDSAUX, TIPO,"
                " ESTOQUE, VR_COMPRA) VALUES (1, ?, ?, 'UN', ?, ?, '22030000', 'CX', 12, 'FD',"
                " 6, 'S', 'P', 10, 2.5)"_s,
                {codigo, descricao, pesoLiq, pesoBruto});
    }

    // A batch of branch 1 with order 12345 (delivery sequence 5) of two items.
    void loteComPedido(int lote = 7)
    {
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES (1, 1,"
                " 'RECIFE', 'PE')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL, CNPJ,"
                " ENDERECO, BAIRRO, CEP, CIDADE, UF, IE) VALUES (1, 30, 'J', 'MERCADO BOA"
                " VISTA LTDA', '11222333000181', 'RUA DA AURORA 10', 'BOA VISTA', '50050000',"
                " 1, 'PE', '123456')"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, PLACA) VALUES (1, 3,"
                " 'VW 24.280', 'ABC-1D23')"_s);
        db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, COD_VEI, DATA, SITUACAO, ULT_SEQ,"
                " GERADO_STORE) VALUES (1, ?, 3, ?, '0', 5, 'N')"_s,
                {lote, QDate(2024, 3, 5)});
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, DT_ENTREGA,"
                " SITUACAO, COD_LOTE, SEQ_ENTREGA, VR_PEDIDO) VALUES (1, 12345, 1, 30, ?, ?, 'F',"
                " ?, 5, 1234.5)"_s,
                {QDateTime(QDate(2024, 3, 5), QTime(10, 30)), QDateTime(QDate(2024, 3, 6), QTime()),
                 lote});
        produto(101, u"CERVEJA PILSEN 350ML"_s, 0.35, 0.4);
        produto(102, u"REFRIGERANTE 2L"_s, 2, 2.1);
        for (const auto &[item, prod, qtd, unit, total] :
             {std::tuple{1, u"101"_s, 24.0, 3.5, 84.0}, std::tuple{2, u"102"_s, 6.0, 7.0, 40.0}})
            db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD,"
                    " VR_UNIT, VR_TOTAL, CANCELADO) VALUES (1, 12345, ?, ?, 'UN', ?, ?, ?, 'N')"_s,
                    {item, prod, qtd, unit, total});
    }

    // An unprocessed entry of branch 1 waiting for the warehouse, one item of product 101.
    void entrada(int lanc, int doc)
    {
        db.exec(u"INSERT INTO CE_MOVIM_NPROC (COD_EMP, LANC, DATA, COD_DIV, COD_FORN, DOC,"
                " DT_EMISSAO, SERIE, VR_PRODUTOS, VR_LV_CONTABIL, INTEGRA_STORE, INTEGRADO_STORE,"
                " FLAG_CLI_FORN) VALUES (1, ?, ?, 1, 40, ?, ?, '1', 100, 100, 'S', 'N', 'F')"_s,
                {lanc, QDateTime(QDate(2024, 1, 5), QTime()), doc,
                 QDateTime(QDate(2024, 1, 4), QTime())});
        db.exec(u"INSERT INTO CE_MOVIM_ITEM_NPROC (COD_EMP, LANC, ITEM, PRODUTO, QTD, VRUNIT)"
                " VALUES (1, ?, 1, '101', 12, 3.25)"_s,
                {lanc});
    }

    QVariant valor(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params);
    }

    QStringList arquivosEnvio() const
    {
        return QDir(envio).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

} // namespace tarvo::logistics::testing
