#pragma once

// What the incoming NF-e tests share: a company with two branches (and a second company with
// one), a supplier and a customer, three products with a supplier relation, the CFOPs of a
// purchase and of a return, and the suppliers' documents of tests/data signed at test start
// with the test A1 (the CA of the test PKI is the authorities' file of KELM.INI).

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/app_home.h"
#include "framework/db/kelm_ini.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "nfe/nfe_distribution.h"
#include "nfe/nfe_schema.h"
#include "nfe/nfe_xml_signer.h"
#include "nfe/tests/support/test_pki.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/entrada/nfe_entrada.h"
#include "receipt/receipt_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "taxbooks/taxbooks_schema.h"
#include "treasury/treasury_schema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvo::receipt::testing {

inline const QString kCnpjFilial1 = QStringLiteral("11222333000181");
inline const QString kCnpjFilialOutraEmpresa = QStringLiteral("99888777000166");
inline const QString kCnpjFornecedor = QStringLiteral("12345678000195");
inline const QString kCnpjCliente = QStringLiteral("55666777000100");

inline QByteArray leDadoTeste(const QString &nome)
{
    QFile f(QStringLiteral(TARVO_RECEIPT_DADOS "/") + nome);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("fixture não encontrada: ") + nome);
    return f.readAll();
}

// The key of a fixture: the digits of its infNFe Id.
inline QString chaveDe(const QByteArray &documento)
{
    const qsizetype i = documento.indexOf("Id=\"NFe");
    return i < 0 ? QString() : QString::fromLatin1(documento.mid(i + 7, 44));
}

inline QByteArray protocoloDe(const QString &chave)
{
    return (QStringLiteral("<infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>") +
            chave +
            QStringLiteral("</chNFe><dhRecbto>2026-12-01T10:00:00-03:00</dhRecbto><nProt>"
                           "135260000000001</nProt><digVal>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</digVal><cStat>100</cStat>"
                           "<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt>"))
        .toUtf8();
}

struct UmaSubstituicao {
    QByteArray de, para;
};

struct MundoNFeEntrada {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, stock::registerStockSchema, purchasing::registerPurchasingSchema,
         commercial::registerCommercialSchema, invoicing::registerInvoicingSchema,
         taxbooks::registerTaxbooksSchema, receipt::registerReceiptSchema,
         catalogue::registerCatalogueSchema, payables::registerPayablesSchema,
         treasury::registerTreasurySchema, nfe::registerNfeSchema,
         inventory::registerInventorySchema, receivables::registerReceivablesSchema,
         logistics::registerLogisticsSchema, sales::registerSalesSchema,
         pricing::registerPricingSchema, commissions::registerCommissionsSchema}};
    tarvo::testing::ScriptedMessages caixas;
    QTemporaryDir pasta;
    QString pastaEntrada;
    QString certificado;
    QString caArquivo;

    MundoNFeEntrada()
    {
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        user.nickname = QStringLiteral("ANA");
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);

        pastaEntrada = pasta.filePath(QStringLiteral("entrada"));
        QDir().mkpath(pastaEntrada);
        const nfe::testing::TestPki &pki = nfe::testing::testPki();
        certificado = pasta.filePath(QStringLiteral("a1.pfx"));
        grava(certificado, pki.clientPkcs12);
        caArquivo = homePath(QStringLiteral("autoridades.pem"));
        grava(caArquivo, pki.caCertificatePem);
        configuraAutoridades(caArquivo);
        semeia();
    }
    ~MundoNFeEntrada() { db::TRyApplicationContext::ResetForTesting(); }
    MundoNFeEntrada(const MundoNFeEntrada &) = delete;
    MundoNFeEntrada &operator=(const MundoNFeEntrada &) = delete;

    db::Database &db() { return t.db(); }
    void exec(const char *sql, const QVariantList &params = {})
    {
        t.db().exec(QString::fromUtf8(sql), params);
    }

    static void grava(const QString &arquivo, const QByteArray &bytes)
    {
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            throw Error(QStringLiteral("não foi possível gravar ") + arquivo);
    }

    // [NFE] CA_AUTORIZADORES of KELM.INI; empty leaves the chain unchecked.
    static void configuraAutoridades(const QString &arquivo)
    {
        const QString ini = homePath(QStringLiteral("KELM.INI"));
        db::KelmIni kelm = db::KelmIni::load(ini);
        kelm.setValue(QStringLiteral("NFE"), QStringLiteral("CA_AUTORIZADORES"), arquivo);
        kelm.save(ini);
    }

    // The fixture issued an hour ago to `destino`, signed, inside its nfeProc (unless the
    // fixture is the NF-e without protocol), with the replacements made before signing.
    QByteArray documento(const QString &fixture, const QString &destino = kCnpjFilial1,
                         const QList<UmaSubstituicao> &trocas = {})
    {
        QByteArray xml = leDadoTeste(fixture);
        const QString emissao = QDateTime::currentDateTime().addSecs(-3600).toOffsetFromUtc(-3 * 3600)
                                    .toString(Qt::ISODate);
        xml.replace("@DHEMI@", emissao.toUtf8());
        xml.replace("@DEST@", destino.toUtf8());
        for (const UmaSubstituicao &s : trocas)
            xml.replace(s.de, s.para);
        const QByteArray assinado = nfe::AssinaElementoXml(
            xml, QStringLiteral("infNFe"), certificado, nfe::testing::testPki().password);
        if (fixture == QLatin1String("sem_protocolo.xml"))
            return assinado;
        return nfe::MontaNFeProc(assinado, protocoloDe(chaveDe(xml)));
    }

    // Any NF-e text signed and put inside its nfeProc.
    QByteArray assinaEmbrulha(const QByteArray &xml) const
    {
        const QByteArray assinado = nfe::AssinaElementoXml(
            xml, QStringLiteral("infNFe"), certificado, nfe::testing::testPki().password);
        return nfe::MontaNFeProc(assinado, protocoloDe(chaveDe(xml)));
    }

    static QString emissaoRecente()
    {
        return QDateTime::currentDateTime().addSecs(-3600).toOffsetFromUtc(-3 * 3600).toString(
            Qt::ISODate);
    }

    // Writes the bytes into the receiving folder under `nome` and returns its path.
    QString poeNaPasta(const QString &nome, const QByteArray &bytes)
    {
        const QString arquivo = QDir(pastaEntrada).filePath(nome);
        grava(arquivo, bytes);
        return arquivo;
    }

    void semeia()
    {
        exec("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF, CNPJ) VALUES"
             " (1, 1, 'DISTRIBUIDORA TESTE MATRIZ', 'SP', ?),"
             " (1, 2, 'DISTRIBUIDORA TESTE FILIAL', 'SP', '11222333000262'),"
             " (2, 1, 'OUTRA EMPRESA', 'MG', ?)",
             {kCnpjFilial1, kCnpjFilialOutraEmpresa});
        exec("INSERT INTO CE_PARAMETRO (PATH_XML_ENTRADA, TIPO_VINC_PROD_EDI, ORIGEM_TRIB_EDI)"
             " VALUES (?, 0, 0)",
             {pastaEntrada + QStringLiteral("/")});
        exec("INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, ESTORNO,"
             " DEVOLUCAO_PEDVDA, COD_FISCAL_CP_TRANSF) VALUES"
             " (1, 1, '1102', 'COMPRA PARA COMERCIALIZACAO', 'E', 'N', 'N', NULL),"
             " (1, 2, '1202', 'DEVOLUCAO DE VENDA', 'E', 'S', 'S', NULL),"
             " (1, 3, '5102', 'VENDA DE MERCADORIA', 'S', 'N', 'N', '1102'),"
             " (1, 4, '1411', 'DEVOLUCAO DE VENDA ST', 'E', 'S', 'N', NULL),"
             " (2, 1, '5405', 'VENDA ST OUTRA EMPRESA', 'S', 'N', 'N', '1403')");
        exec("INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, IPI_BC_PISCOFINS,"
             " N_TRIB_OUTRAS_BCICMS) VALUES (1, 1, '1102', 'S', 'N')");
        exec("INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA, CNPJ, CPG, UF,"
             " ATIVO) VALUES (1, 10, 'FORNECEDOR DE ALIMENTOS LTDA', 'ALIMENTOS', ?, 3, 'SP', 'S')",
             {kCnpjFornecedor});
        exec("INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, UF, CPG,"
             " ATIVO) VALUES (1, 20, 'MERCADO DO CLIENTE LTDA', 'MERCADO', ?, 'RJ', 5, 'S')",
             {kCnpjCliente});
        exec("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PE_UNID, PE_QTD,"
             " PROCODBAR, COD_AUX, TIPO_INF_FISC) VALUES"
             " (1, 100, 'ARROZ TIPO 1 5KG', 'UN', 'CX', 12, NULL, NULL, '0'),"
             " (1, 200, 'FEIJAO CARIOCA 1KG', 'UN', NULL, NULL, '7891000100103', NULL, '1'),"
             " (1, 300, 'OLEO DE SOJA PREMIUM 900ML', 'UN', NULL, NULL, NULL, NULL, NULL),"
             " (2, 5, 'FEIJAO DA OUTRA EMPRESA', 'UN', NULL, NULL, '7891000100103', NULL, NULL),"
             " (2, 6, 'ARROZ TIPO 1 5KG CAIXA 12', 'UN', NULL, NULL, NULL, 'FORN-1', NULL)");
        exec("INSERT INTO CC_REL_PROD_FORN (COD_EMP, COD_DIV, COD_PROD, COD_FORN, COD_PROD_FORN,"
             " UNID_FORN, UNID_PROD) VALUES (1, 1, 100, 10, 'FORN-1', 'CX', 'CX')");
    }

    // Approved orders 77 and 78 of supplier 10 for the purchase document's products: 77 (the
    // one item 2 quotes) 8 of product 200; 78 the other 4 of it, 120 of product 100 and 12 of
    // product 300, at the document's unit values. Quantity acceptance 5 %, balances to a new
    // order.
    void semeiaPedidosCompra()
    {
        exec("INSERT INTO CC_PARAMETROS (COD_EMP, PERC_ACEITE_QTD, PERC_ACEITE_VLR,"
             " DIVERGENCIA_COMPRAS_RECEBTO) VALUES (1, 5, 0, 0)");
        exec("INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, COD_FORN, SITUACAO, RECEBTO_PARCIAL,"
             " VALOR) VALUES (1, 77, 10, 'P', 'S', 40), (1, 78, 10, 'P', 'S', 722)");
        exec("INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, DESCRICAO, QTD, VR_UNIT,"
             " VR_TOTAL, UNID, SITUACAO) VALUES"
             " (1, 77, 1, '200', 'FEIJAO CARIOCA 1KG', 8, 5, 40, 'UN', 'ABE'),"
             " (1, 78, 1, '100', 'ARROZ TIPO 1 5KG', 120, 5, 600, 'UN', 'ABE'),"
             " (1, 78, 2, '200', 'FEIJAO CARIOCA 1KG', 4, 5, 20, 'UN', 'ABE'),"
             " (1, 78, 3, '300', 'OLEO DE SOJA PREMIUM 900ML', 12, 8.5, 102, 'UN', 'ABE')");
    }

    // The receipt opened on the folder, as the window opens it.
    std::unique_ptr<NFeEntrada> abre()
    {
        auto r = std::make_unique<NFeEntrada>(t.db());
        r->Abre();
        return r;
    }
};

} // namespace tarvo::receipt::testing
