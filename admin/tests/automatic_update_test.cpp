#include "admin/admin_schema.h"
#include "admin/atualizacao_automatica.h"
#include "framework/app/app_schema.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/secret_store.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/testing/fake_ftp_server.h"
#include "framework/testing/test_database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sodium.h>

using namespace tarvo;
using namespace tarvo::admin;
using namespace Qt::StringLiterals;

namespace {

struct Chaves {
    QByteArray publica{crypto_sign_PUBLICKEYBYTES, 0};
    QByteArray secreta{crypto_sign_SECRETKEYBYTES, 0};
    Chaves()
    {
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(publica.data()),
                            reinterpret_cast<unsigned char *>(secreta.data()));
    }
    QByteArray assina(const QByteArray &conteudo) const
    {
        QByteArray sig(crypto_sign_BYTES, 0);
        crypto_sign_detached(reinterpret_cast<unsigned char *>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(conteudo.constData()),
                             quint64(conteudo.size()),
                             reinterpret_cast<const unsigned char *>(secreta.constData()));
        return sig;
    }
};

// The update server names DISTRIBUIDORA SUL's package in versao.ini under PACOTES.
struct Atualizacao : ::testing::Test {
    tarvo::testing::FakeFtpServer ftp{u"atualiza"_s, u"s3nha"_s};
    QTemporaryDir casa;
    Chaves chaves;
    ConfigAtualizacao config;
    void SetUp() override
    {
        config.ftp = FtpConfig::fromAddress(ftp.address(), u"atualiza"_s, u"s3nha"_s);
        config.pasta = u"PACOTES"_s;
        config.chavePublica = chaves.publica;
        config.pastaLocal = casa.filePath(u"Atualizacoes"_s);
    }
    void publica(const QString &pacote, const QByteArray &conteudo, const QByteArray &sig)
    {
        ftp.putFile(u"PACOTES/versao.ini"_s,
                    "[EMPRESA]\r\nOUTRA LTDA=ERPV9_0_0_0\r\nDISTRIBUIDORA SUL=" + pacote.toUtf8() +
                        "\r\n");
        ftp.putFile(u"PACOTES/"_s + pacote + u"/"_s + pacote + u".rys"_s, conteudo);
        ftp.putFile(u"PACOTES/"_s + pacote + u"/"_s + pacote + u".rys.sig"_s, sig);
    }
};

using Estado = VerificacaoAtualizacao::Estado;

} // namespace

TEST(VersaoPacote, FourWholeNumbersComparedOneByOne)
{
    const auto v = [](const char16_t *t) { return *LeVersao(QString::fromUtf16(t)); };
    EXPECT_EQ(v(u"11.18.16.0"), v(u"11_18_16_0"));
    EXPECT_LT(v(u"11.18.16.0"), v(u"11_18_16_1")); // 17-digit doubles called them equal
    EXPECT_LT(v(u"11.18.16.0"), v(u"11_18_17"));
    EXPECT_LT(v(u"11.99.99.99"), v(u"12"));
    EXPECT_LT(v(u"9_99_99_99"), v(u"10_0_0_0"));
    EXPECT_EQ(v(u"11_18__"), v(u"11_18_0_0"));
    EXPECT_FALSE(LeVersao(u"11_x"_s));
    EXPECT_FALSE(LeVersao(u"1_2_3_4_5"_s));
    EXPECT_FALSE(LeVersao(QString()));
    EXPECT_EQ(VersaoDoNomePacote(u"ERPV11_18_17_0"_s), u"11_18_17_0"_s);
    EXPECT_EQ(VersaoDoNomePacote(u"V11_2"_s), u"11_2"_s);
    EXPECT_EQ(VersaoDoNomePacote(u"X11_2"_s), u"11_2"_s);
    EXPECT_EQ(PacoteDaEmpresa("[EMPRESA]\nDistribuidora Sul=P\n", u"DISTRIBUIDORA SUL"_s), u"ERRO"_s);
    EXPECT_EQ(PacoteDaEmpresa("[OUTRA]\nDISTRIBUIDORA SUL=P\n", u"DISTRIBUIDORA SUL"_s), u"ERRO"_s);
    EXPECT_EQ(PacoteDaEmpresa("[empresa]\r\nDISTRIBUIDORA SUL = P \r\n", u"DISTRIBUIDORA SUL"_s),
              u"P"_s);
    // under 1 KB the bar stays at 0 instead of dividing by zero
    EXPECT_EQ(PosicaoProgresso(500, 900), 0);
    EXPECT_EQ(PosicaoProgresso(5 * 1024, 10 * 1024), 50);
    EXPECT_EQ(TextoProgresso(2048 * 1024, 4096 * 1024), u"Transferidos: 2.048 Kb de 4.096 Kb"_s);
}

TEST_F(Atualizacao, ATradeNameWithoutKeyOrAnOlderPackageDownloadsNothing)
{
    publica(u"ERPV11_18_16_0"_s, "pacote", chaves.assina("pacote"));
    VerificacaoAtualizacao r = VerificaAtualizacao(config, u"SEM CHAVE"_s, u"11.18.16.0"_s);
    EXPECT_EQ(r.estado, Estado::SemPacote);
    EXPECT_EQ(r.mensagem, u"Nenhuma atualização disponível!, Favor entrar em contato com o suporte"
                          " técnico"_s);
    r = VerificaAtualizacao(config, u"DISTRIBUIDORA SUL"_s, u"11.18.16.0"_s);
    EXPECT_EQ(r.estado, Estado::SemNovidade);
    EXPECT_EQ(r.mensagem, u"Não há novas atualizações disponíveis!"_s);
    EXPECT_FALSE(QDir(config.pastaLocal).exists());
}

TEST_F(Atualizacao, ASignedNewerPackageIsKeptAndAWrongSignatureNeverIs)
{
    const QByteArray conteudo(3000, 'x');
    publica(u"ERPV11_18_16_1"_s, conteudo, chaves.assina(conteudo));
    QList<qint64> vistos;
    VerificacaoAtualizacao r = VerificaAtualizacao(
        config, u"DISTRIBUIDORA SUL"_s, u"11.18.16.0"_s, [&](qint64 recebidos, qint64 total) {
            EXPECT_EQ(total, 3000);
            vistos << recebidos;
            return true;
        });
    ASSERT_EQ(r.estado, Estado::Baixado) << r.mensagem.toStdString();
    EXPECT_FALSE(vistos.isEmpty());
    QFile f(r.arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), conteudo);
    f.close();
    EXPECT_TRUE(PacoteLocalConfere(config, r.arquivo));
    QString mensagem, tipo;
    EXPECT_FALSE(EntregaPacote(config, ArgumentosEntrega(r.arquivo, u"11.18.16.0"_s,
                                                          u"DISTRIBUIDORA SUL"_s, u"MATRIZ"_s,
                                                          u"ANA"_s),
                               mensagem, tipo));
    EXPECT_TRUE(mensagem.startsWith(u"O pacote de atualizações está pronto em "_s));

    // The same name republished with another key's signature: refused and removed.
    Chaves outra;
    publica(u"ERPV11_18_16_1"_s, conteudo, outra.assina(conteudo));
    r = VerificaAtualizacao(config, u"DISTRIBUIDORA SUL"_s, u"11.18.16.0"_s);
    EXPECT_EQ(r.estado, Estado::AssinaturaInvalida);
    EXPECT_TRUE(r.arquivo.isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(config.pastaLocal).filePath(u"ERPV11_18_16_1.rys"_s)));
    // a cancel stops the download
    publica(u"ERPV11_18_16_1"_s, conteudo, chaves.assina(conteudo));
    EXPECT_THROW(VerificaAtualizacao(config, u"DISTRIBUIDORA SUL"_s, u"11.18.16.0"_s,
                                     [](qint64, qint64) { return false; }),
                 Error);
}

TEST(NomePacote, OnlyASingleNameMayNameAPackage)
{
    for (const QString &nome : {u"ERPV11_18_16_1"_s, u"ERP-V11.18.16.1"_s, u"..ERPV11"_s})
        EXPECT_TRUE(NomePacoteAceito(nome)) << nome.toStdString();
    for (const QString &nome :
         {u"../ERPV11_18_16_1"_s, u"/etc/ERPV11_18_16_1"_s, u"C:\\fora\\ERPV11_18_16_1"_s,
          u"C:ERPV11_18_16_1"_s, u"sub/ERPV11_18_16_1"_s, u".."_s, u"."_s, QString(),
          u"ERPV11_18_16_1\n"_s, u"ERP\x01V11_18_16_1"_s, QString(201, u'V')})
        EXPECT_FALSE(NomePacoteAceito(nome)) << nome.toStdString();
}

// A versao.ini that names the package by a path: nothing is downloaded, written or removed
// outside the packages' folder, even where the server would serve the path.
TEST_F(Atualizacao, APackageNamedByAPathIsRefusedBeforeAnyDownload)
{
    const QByteArray conteudo(100, 'x');
    Chaves outra;
    const QString fora = casa.filePath(u"ERPV11_18_16_1.rys"_s);
    ASSERT_TRUE(QDir().mkpath(config.pastaLocal)); // left by an earlier update
    for (const QString &pacote : {u"../ERPV11_18_16_1"_s, fora.chopped(4),
                                  u"C:\\fora\\ERPV11_18_16_1"_s}) {
        QFile plantado(fora);
        ASSERT_TRUE(plantado.open(QIODevice::WriteOnly));
        plantado.write("do administrador");
        plantado.close();
        // served under every folder the request could reach, with another key's signature
        publica(pacote, conteudo, outra.assina(conteudo));
        for (const QString &pasta : {QString(), u"ERPV11_18_16_1/"_s})
            for (const QString &nome : {u"ERPV11_18_16_1.rys"_s, u"ERPV11_18_16_1.rys.sig"_s})
                ftp.putFile(pasta + nome, nome.endsWith(u".sig"_s) ? outra.assina(conteudo)
                                                                   : conteudo);
        try {
            VerificaAtualizacao(config, u"DISTRIBUIDORA SUL"_s, u"11.18.16.0"_s);
            ADD_FAILURE() << "aceito: " << pacote.toStdString();
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), u"Nome inválido do pacote de atualizações: "_s + pacote);
        }
        EXPECT_TRUE(QFile::exists(fora)) << pacote.toStdString();
        EXPECT_TRUE(QDir(config.pastaLocal).isEmpty()) << pacote.toStdString();
    }
}

TEST_F(Atualizacao, AServerErrorIsThrownAndTheCredentialsAreSealed)
{
    config.ftp.password = u"errada"_s;
    EXPECT_THROW(VerificaAtualizacao(config, u"DISTRIBUIDORA SUL"_s, u"11.18.16.0"_s), Error);

    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerAdminSchema}};
    setHomeFolder(casa.path());
    ASSERT_TRUE(db::prepareInstallationSecrets(t.db()).isEmpty());
    t.db().exec(u"INSERT INTO TPARAMETROS (COD_EMP) VALUES (1)"_s);
    GravaServidorAtualizacao(t.db(), 1, ftp.address(), u"atualiza"_s, u"s3nha"_s, u"PACOTES"_s);
    EXPECT_TRUE(SecretStore::isSealed(
        t.db().scalar(u"SELECT FTP_SENHA FROM TPARAMETROS WHERE COD_EMP = 1"_s).toString()));
    const ConfigAtualizacao lida = LeConfigAtualizacao(t.db(), 1);
    EXPECT_EQ(lida.ftp.password, u"s3nha"_s);
    EXPECT_EQ(lida.ftp.user, u"atualiza"_s);
    EXPECT_EQ(lida.pasta, u"PACOTES"_s);
    EXPECT_EQ(lida.pastaLocal, homePath(u"Atualizacoes"_s));
}
