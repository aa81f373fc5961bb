#pragma once

// The MDF-e world of the tests: the fiscal fixture with the logistics tables, branch 1's MDF-e
// folders and issuer data (own-cargo carrier), vehicle 1 with driver 1, itinerary 1, and loads
// queued in situation 2 with their invoices; the scripted MDF-e component, the recorded boxes
// and the reporting panel.

#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"
#include "logistics/logistics_schema.h"
#include "nfe/mdfe_servicos.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_session.h"
#include "nfe/tdm_nfe.h"
#include "nfe/tests/support/mdfe_util_double.h"
#include "nfe/tests/support/nfe_fiscal_fixture.h"

#include "framework/app/app_schema.h"
#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "integrations/integrations_schema.h"
#include "invoicing/invoicing_schema.h"
#include "nfe/nfe_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

namespace tarvo::nfe::testing {

struct PainelGravado final : PainelMDFe {
    QStringList situacoes;
    QStringList log;
    void Situacao(const QString &texto) override { situacoes << texto; }
    void AdicionaLog(const QString &texto, Qt::GlobalColor) override { log << texto; }
};

struct MdfeFixture {
    QTemporaryDir pasta;
    NfeFiscalFixture f{pasta.path(),
                       {app::registerAppSchema, commercial::registerCommercialSchema,
                        invoicing::registerInvoicingSchema, registerNfeSchema,
                        stock::registerStockSchema, sales::registerSalesSchema,
                        catalogue::registerCatalogueSchema,
                        integrations::registerIntegrationsSchema,
                        receivables::registerReceivablesSchema,
                        logistics::registerLogisticsSchema,
                        purchasing::registerPurchasingSchema}};
    MDFeUtilRoteirizado componente;
    tarvo::testing::ScriptedMessages caixas;
    TdmNFe dm{f.db()};
    ValoresNFe valores;
    PainelGravado painel;
    ServicosMDFe servicos{dm, valores, painel};

    MdfeFixture()
    {
        db::Database &d = f.db();
        d.setFixedClock(QDateTime(QDate(2024, 5, 31), QTime(14, 5, 9), QTimeZone(-3 * 3600)));
        const QString root = pasta.path();
        for (const char *sub : {"mdfe", "mdfe_distrib", "mdfe_encerrados", "mdfe_cancelados"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        db::Transaction tx(d);
        d.exec(QStringLiteral(
                   "UPDATE NFE_PARAMETROS SET PATHXML_MDFE = ?, PATHXML_MDFEDISTRIBUICAO = ?,"
                   " PATHXML_MDFEENCERRADOS = ?, PATHXML_MDFECANCELADOS = ?,"
                   " PATH_CERTIFICADO_DIGITAL = 'cert.pfx', MDFE_TIPO_EMITENTE = 2,"
                   " MDFE_TIPO_TRANSP = 1, MDFE_UNID_MEDIDA = '01', CNPJ_RESP_TEC = '12345678000195',"
                   " CONTATO_RESP_TEC = 'Suporte', EMAIL_RESP_TEC = 'suporte@tarvo.com.br',"
                   " FONE_RESP_TEC = '1133334444'"),
               {root + QStringLiteral("/mdfe/"), root + QStringLiteral("/mdfe_distrib/"),
                root + QStringLiteral("/mdfe_encerrados/"),
                root + QStringLiteral("/mdfe_cancelados/")});
        d.exec(QStringLiteral("INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, PLACA, CAPAC_KG,"
                              " RENAVAM, TARA, TIPO_RODADO, TIPO_CARROCERIA, UF_LICENCIAMENTO,"
                              " VEICULO_TERCEIROS) VALUES (1, 1, 'VW 24.280', 'ABC1D23', 14000,"
                              " '12345678901', 9000, '03', '02', 'SP', 'N')"));
        d.exec(QStringLiteral("INSERT INTO LG_MOTORISTA (COD_EMP, COD_MOT, NOME, CPF)"
                              " VALUES (1, 1, 'JOSE DA SILVA', '52998224725')"));
        d.exec(QStringLiteral("INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES)"
                              " VALUES (1, 1, 'CAPITAL SUL')"));
        tx.commit();
    }

    db::Database &db() { return f.db(); }

    // A load of branch 1 queued for its MDF-e (situation 2) carrying one invoice per value.
    int addCarga(int mdfe, const QList<double> &valores = {100})
    {
        db::Database &d = db();
        const int romid = d.scalar(QStringLiteral("SELECT COALESCE(MAX(ROMID), 0) + 1"
                                                  " FROM LG_ROMANEIO"))
                              .toInt();
        d.exec(QStringLiteral("INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, COD_VEI, COD_MOT,"
                              " ITNCOD, MDFE_NUM, MDFE_SERIE, MDFE_DIV, MDFE_SITUACAO,"
                              " USUARIO_ENV_MDFE, DATAHORA_ENV_MDFE)"
                              " VALUES (1, ?, ?, 1, 1, 1, ?, '1', 1, 2, 'ANA', ?)"),
               {romid, QDateTime(QDate(2024, 5, 31), QTime(8, 0)), mdfe,
                QDateTime(QDate(2024, 5, 31), QTime(14, 5, 9))});
        int seq = 0;
        for (double v : valores) {
            FixtureInvoice n;
            FixtureItem item;
            item.vrUnit = v;
            n.items << item;
            n.pesoBruto = QStringLiteral("10,5");
            const int lanc = f.addInvoice(n);
            const int nf = d.scalar(QStringLiteral("SELECT NF FROM NF_LANC WHERE COD_LANC = ?"),
                                    {lanc})
                               .toInt();
            d.exec(QStringLiteral("UPDATE NF_LANC SET NFE_CHAVEACESSO = ? WHERE COD_LANC = ?"),
                   {QStringLiteral("3524051234567800019555001%1").arg(nf, 19, 10, QLatin1Char('0')),
                    lanc});
            d.exec(QStringLiteral("INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED,"
                                  " TIPO_DOCTO, SERIE, COD_FIL, SEQ) VALUES (1, ?, ?, 'NF', '1',"
                                  " 1, ?)"),
                   {romid, nf, ++seq});
        }
        return romid;
    }

    QVariant coluna(int romid, const char *column)
    {
        return db().scalar(QStringLiteral("SELECT ") + QLatin1String(column) +
                               QStringLiteral(" FROM LG_ROMANEIO WHERE ROMID = ?"),
                           {romid});
    }
    QString chave(int romid) { return coluna(romid, "MDFE_CHAVEACESSO").toString(); }
    QString pastaMdfe(const char *sub = "mdfe") const
    {
        return pasta.path() + QLatin1Char('/') + QLatin1String(sub);
    }
    QByteArray arquivo(const QString &nome, const char *sub = "mdfe") const
    {
        QFile file(pastaMdfe(sub) + QLatin1Char('/') + nome);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray documento(int romid)
    {
        return arquivo(QStringLiteral("MDFEPENDE_") + chave(romid) + QStringLiteral(".xml"));
    }
    void carregaParametros() { CarregaParametrosNFe(dm, 1); }
    void gera()
    {
        carregaParametros();
        if (valores.TipoEmissaoMDFe == 0)
            valores.TipoEmissaoMDFe = 1;
        servicos.GeraXMLMDFe(1, 1);
    }
};

} // namespace tarvo::nfe::testing
