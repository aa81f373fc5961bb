#include "nfe/nfe_certificate.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/core/secret_store.h"
#include "framework/core/text_scrambler.h"
#include "framework/testing/test_database.h"
#include "nfe/nfe_schema.h"
#include "nfe/tests/nfe_test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;
using tarvo::nfe::testing::MakePkcs12;
using tarvo::nfe::testing::Pkcs12Encryption;

TEST(NFeCertificate, ReadsHolderAndEndOfValidity)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a1.pfx"_s);
    const QDateTime end(QDate(2027, 3, 15), QTime(14, 30, 0), Qt::UTC);
    MakePkcs12(path, u"s3nh@"_s, u"DISTRIBUIDORA AÇÃO LTDA:12345678000199"_s, end);

    const CertificadoA1 cert = LeCertificadoA1(path, u"s3nh@"_s);
    EXPECT_EQ(cert.titular, u"DISTRIBUIDORA AÇÃO LTDA:12345678000199"_s);
    EXPECT_EQ(cert.validoAte, end.toLocalTime());
    EXPECT_EQ(cert.ValidadeTexto(), end.toLocalTime().toString(u"dd/MM/yyyy hh:mm:ss"_s));
    EXPECT_EQ(cert.ValidadeTexto().length(), 19);
}

TEST(NFeCertificate, ReadsFilesWithLegacyEncryption)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"legado.pfx"_s);
    MakePkcs12(path, u"123456"_s, u"EMPRESA ANTIGA"_s,
               QDateTime(QDate(2028, 1, 1), QTime(0, 0), Qt::UTC), Pkcs12Encryption::Legacy);
    EXPECT_EQ(LeCertificadoA1(path, u"123456"_s).titular, u"EMPRESA ANTIGA"_s);
}

TEST(NFeCertificate, FailuresNeverShowThePassword)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a1.pfx"_s);
    MakePkcs12(path, u"certa"_s, u"X"_s, QDateTime::currentDateTimeUtc().addDays(90));
    const QString missing = dir.filePath(u"nao_existe.pfx"_s);
    const QString garbage = dir.filePath(u"lixo.pfx"_s);
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a certificate");
    file.close();

    const struct {
        QString path;
        QString password;
        const char *expected;
    } cases[] = {
        {path, u"errada-xyz"_s, "senha incorreta"},
        {missing, u"errada-xyz"_s, "Não foi possível abrir o arquivo"},
        {garbage, u"errada-xyz"_s, "não é um certificado A1"},
    };
    for (const auto &c : cases) {
        try {
            LeCertificadoA1(c.path, c.password);
            ADD_FAILURE() << "no error for " << c.path.toStdString();
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.expected))) << e.what();
            EXPECT_FALSE(e.message().contains(c.password)) << e.what();
        }
    }
}

// A certificate opened once is kept for the next documents, but never for another password
// or another file under the same name.
TEST(NFeCertificate, AKeptCertificateNeedsTheSamePasswordAndTheSameFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a1.pfx"_s);
    const QDateTime end = QDateTime::currentDateTime().addYears(1);
    MakePkcs12(path, u"certa"_s, u"PRIMEIRA LTDA:12345678000199"_s, end);
    EXPECT_EQ(LeCertificadoA1(path, u"certa"_s).titular, u"PRIMEIRA LTDA:12345678000199"_s);
    EXPECT_THROW(LeCertificadoA1(path, u"errada"_s), Error);
    EXPECT_EQ(LeCertificadoA1(path, u"certa"_s).titular, u"PRIMEIRA LTDA:12345678000199"_s);

    MakePkcs12(path, u"certa"_s, u"SEGUNDA LTDA:12345678000199"_s, end);
    EXPECT_EQ(LeCertificadoA1(path, u"certa"_s).titular, u"SEGUNDA LTDA:12345678000199"_s);
}

// The password an older version kept scrambled is sealed by the secret store at its first read:
// the row then holds neither the password nor its scrambled form.
TEST(NFeCertificate, AScrambledPasswordIsSealedAtItsFirstRead)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerNfeSchema}};
    db::Database &db = t.db();
    const QString scrambled = CriptografaTexto(u"senha do A1"_s, u"E"_s);
    db.exec(u"INSERT INTO NFE_PARAMETROS (NFE_COD_DIV, PATH_CERTIFICADO_DIGITAL, "
            "SENHA_CERTIFICADO_DIGITAL) VALUES (1, '/c/a1.pfx', ?), (2, '/c/b1.pfx', NULL)"_s,
            {scrambled});
    const auto stored = [&] {
        return db
            .scalar(u"SELECT SENHA_CERTIFICADO_DIGITAL FROM NFE_PARAMETROS "
                    "WHERE NFE_COD_DIV = 1"_s)
            .toString();
    };
    for (int read = 0; read < 2; ++read) {
        const QHash<QString, QString> senhas = SenhasCertificados(db);
        EXPECT_EQ(senhas.value(u"/c/a1.pfx"_s), u"senha do A1"_s);
        EXPECT_TRUE(senhas.value(u"/c/b1.pfx"_s).isEmpty());
        EXPECT_TRUE(SecretStore::isSealed(stored()));
        EXPECT_FALSE(stored().contains(u"senha"_s));
    }
    const QString sealed = stored();
    EXPECT_EQ(SenhaCertificado(db, 1, sealed), u"senha do A1"_s);
    EXPECT_EQ(stored(), sealed) << "a sealed value is not written again";
}
