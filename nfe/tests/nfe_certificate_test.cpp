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

// A file whose key derivations ask more iterations than the bound, or an impossible count, is
// refused before any derivation runs (one of two billion would hold the program for minutes);
// the count 66.051 (bytes 01 02 03) of a made file is set to 8.388.607 (7F FF FF) or made
// negative (81 02 03) in place. Within the bound the same file opens.
TEST(NFeCertificate, AFileAskingTooManyIterationsIsRefusedBeforeItsDerivations)
{
    using tarvo::nfe::testing::Pkcs12WithIterations;
    QTemporaryDir dir;
    const QByteArray contagem("\x02\x03\x01\x02\x03", 5);
    const auto altera = [&](QByteArray bytes, const QByteArray &por, bool soAPrimeira) {
        qsizetype at = bytes.indexOf(contagem);
        EXPECT_GE(at, 0);
        for (; at >= 0; at = soAPrimeira ? -1 : bytes.indexOf(contagem, at + 1))
            bytes.replace(at, contagem.size(), por);
        return bytes;
    };
    const QByteArray grande("\x02\x03\x7f\xff\xff", 5);
    const QByteArray negativa("\x02\x03\x81\x02\x03", 5);
    const struct {
        const char *nome;
        QByteArray bytes;
        const char *esperado;
    } casos[] = {
        {"MAC", altera(Pkcs12WithIterations(u"1234"_s, 0, 66051), grande, false),
         "pede 8.388.607 iterações para ser aberto, e o maior número aceito é 1.000.000"},
        {"shrouded key", altera(Pkcs12WithIterations(u"1234"_s, 66051, 0, false), grande, false),
         "pede 8.388.607 iterações"},
        {"encrypted certificate",
         altera(Pkcs12WithIterations(u"1234"_s, 66051, 0), grande, true), "pede 8.388.607"},
        {"negative MAC count", altera(Pkcs12WithIterations(u"1234"_s, 0, 66051), negativa, false),
         "pede um número de iterações inválido"},
        {"larger than 1 MB", QByteArray(1024 * 1024 + 1, '0'), "passa de 1 MB"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString path = dir.filePath(u"a1.pfx"_s);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        try {
            LeCertificadoA1(path, u"1234"_s);
            ADD_FAILURE() << "opened";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.esperado))) << e.what();
            EXPECT_TRUE(e.message().endsWith(path)) << e.what();
        }
    }
    const QString dentro = dir.filePath(u"dentro.pfx"_s);
    QFile file(dentro);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Pkcs12WithIterations(u"1234"_s, 66051, 66051));
    file.close();
    EXPECT_EQ(LeCertificadoA1(dentro, u"1234"_s).titular, u"EMPRESA ITERACOES"_s);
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
