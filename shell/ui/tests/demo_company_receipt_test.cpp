// The demo company receives its supplier's NF-e: once the demo has its certificate, the
// supplier's signed document waits in NFe/Entrada/, passes the receiving gate against the
// authorities' file and is saved as an unprocessed entry with its payable; installing the
// certificate again leaves a received document alone. Both engines.

#include "clerk_day_receipt.h"

#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/core/app_home.h"
#include "framework/db/kelm_ini.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_config.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "nfe/tests/support/test_pki.h"
#include "shell/demo_sales_data.h"
#include "shell/demo_sefaz_settings.h"
#include "shell/first_start.h"
#include "shell/shell_schemas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvo::shell::testing {
namespace {

using namespace Qt::StringLiterals;

class DemoCompanyReceipt : public ::testing::Test {
protected:
    QTemporaryDir home;
    QString previousHome = homeFolder();
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerAreaSchemas}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;

    void SetUp() override
    {
        setHomeFolder(home.path());
        db::TRyConnectionConfig::ResetCache();
        app::registerAuditRoutines();
        fillDemoDatabase(db, u"Senha de teste 1"_s);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = DemoCompany;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = DemoCompany;
        usuario.userCode = DemoAdministrator;
        usuario.name = u"Administrador"_s;
        usuario.nickname = u"ADMIN"_s;
        db::TRyApplicationContext::SetUserData(usuario);
    }
    void TearDown() override
    {
        db::TRyApplicationContext::ResetForTesting();
        setHomeFolder(previousHome);
        db::TRyConnectionConfig::ResetCache();
    }

    // The stand-in authority's files installed as the demo's tax authority does.
    void instalaCertificado()
    {
        const nfe::testing::TestPki &pki = nfe::testing::testPki();
        const QString ca = QDir(home.path()).filePath(u"ca.pem"_s);
        const QString pfx = QDir(home.path()).filePath(u"a1.pfx"_s);
        for (const auto &[arquivo, bytes] : {std::pair{ca, pki.caCertificatePem},
                                             std::pair{pfx, pki.clientPkcs12}}) {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        ApontaAutoridadeDemonstracao(
            ca, pfx, [](const QString &autorizador, const QString &servico) {
                return u"https://127.0.0.1:9/"_s + autorizador + u"/"_s + servico;
            });
    }
};

// The demo's NF-e go to the stand-in as SP's and SVC-AN's, the loads' MDF-e as the one MDF-e
// authority's (RS), in homologation.
TEST_F(DemoCompanyReceipt, TheStandInAnswersTheNfeAndTheLoadsMdfe)
{
    instalaCertificado();
    const db::KelmIni ini = db::KelmIni::load(db::TRyConnectionConfig::IniFilePath());
    for (const char *chave : {"SP.2.NFeAutorizacao4", "SVC-AN.2.NFeRecepcaoEvento4",
                              "RS.2.MDFeStatusServico", "RS.2.MDFeRecepcaoSinc",
                              "RS.2.MDFeRecepcaoEvento", "RS.2.MDFeConsulta"}) {
        const QString k = QString::fromLatin1(chave);
        EXPECT_EQ(ini.value(u"NFE_AUTORIZADORES"_s, k).value_or(QString()),
                  u"https://127.0.0.1:9/"_s + k.section(u'.', 0, 0) + u"/"_s + k.section(u'.', 2))
            << chave;
    }
}

TEST_F(DemoCompanyReceipt, TheFirstStartLeavesNoUnsignedDocumentBehind)
{
    // The first start has no certificate yet: the folder is there, the document is not.
    EXPECT_TRUE(QDir(homePath(u"NFe/Entrada"_s)).exists());
    EXPECT_FALSE(QFile::exists(demoSupplierDocumentFile()));
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CC_REL_PROD_FORN WHERE COD_EMP = 1 AND"
                        " COD_FORN = ?"_s,
                        {DemoReceiptSupplier})
                  .toInt(),
              3);
}

TEST_F(DemoCompanyReceipt, TheSuppliersDocumentIsReceivedWithItsPayable)
{
    instalaCertificado();
    ASSERT_TRUE(QFile::exists(demoSupplierDocumentFile()));
    recebeNotaFornecedor(db, caixas);
    if (HasFatalFailure())
        return;
    // The certificate installed again: the received document is not written a second time.
    instalaCertificado();
    EXPECT_FALSE(QFile::exists(demoSupplierDocumentFile()));
}

} // namespace
} // namespace tarvo::shell::testing
