/*
 * Checks the automatic update from the offer on an FTP server to a verified package in the local
 * folder, and the publisher's tools that sign packages. VerificaAtualizacao looks up the company's
 * package in versao.ini, compares the version in its name with the running one, and then lets the
 * signed manifest decide whether the package is kept. RecusaPacoteLocal applies the same manifest
 * rules to a package already on disk. The signature covers a manifest with name, version, size and
 * SHA-256, so a validly signed package cannot pass for another one. Each test plays the publisher
 * with a fresh libsodium key pair, and a second pair stands for a stranger.
 */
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

#include <algorithm>

#include <sodium.h>

using namespace tarvo;
using namespace tarvo::admin;
using namespace Qt::StringLiterals;

namespace {

// A key pair generated anew in each object, so two objects never stand for the same publisher. The
// tests use a second one wherever a signature must come from the wrong key.
struct Chaves {
    // Both buffers get their full size here, because crypto_sign_keypair writes straight into them
    // and does not allocate.
    QByteArray publica{crypto_sign_PUBLICKEYBYTES, 0};
    QByteArray secreta{crypto_sign_SECRETKEYBYTES, 0};
    Chaves()
    {
        // sodium_init must run before the other libsodium calls. It returns 0 the first time and 1
        // when already done, so only a negative value is a failure and many key pairs can be made
        // in one process.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(publica.data()),
                            reinterpret_cast<unsigned char *>(secreta.data()));
    }
    // The package's ".sig" as the publisher makes it.
    QByteArray assina(const QString &pacote, const QByteArray &conteudo) const
    {
        return AssinaPacote(pacote, conteudo, secreta);
    }
    // Signs a manifest exactly as given, which lets a test sign one whose fields do not match the
    // package.
    QByteArray assina(const ManifestoPacote &m) const { return AssinaManifesto(m, secreta); }
    // A bare signature of the bytes alone, as packages were once signed.
    QByteArray assinaSoOsBytes(const QByteArray &conteudo) const
    {
        QByteArray sig(crypto_sign_BYTES, 0);
        // The detached form yields the signature alone, with no manifest in it. The null pointer
        // declines the optional length, which is always crypto_sign_BYTES.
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
    // The local folder is only named here, not created, so a test can tell from its existence
    // whether an update wrote anything.
    void SetUp() override
    {
        config.ftp = FtpConfig::fromAddress(ftp.address(), u"atualiza"_s, u"s3nha"_s);
        config.pasta = u"PACOTES"_s;
        config.chavePublica = chaves.publica;
        config.pastaLocal = casa.filePath(u"Atualizacoes"_s);
    }
    // Puts the index, the package and its signature on the server, replacing what an earlier call
    // left under the same names. The package name goes into the paths unchecked, so a test can
    // also offer a name that is really a path. Another company comes first in the index, so taking
    // the first entry would give the wrong package.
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
    // Dereferences the result at once, so it is meant only for texts that do hold a version.
    const auto v = [](const char16_t *t) { return *LeVersao(QString::fromUtf16(t)); };
    EXPECT_EQ(v(u"11.18.16.0"), v(u"11_18_16_0"));
    EXPECT_LT(v(u"11.18.16.0"), v(u"11_18_16_1")); // 17-digit doubles called them equal
    EXPECT_LT(v(u"11.18.16.0"), v(u"11_18_17"));
    EXPECT_LT(v(u"11.99.99.99"), v(u"12"));
    // Compared as numbers, 9 is below 10; as text it would come after it.
    EXPECT_LT(v(u"9_99_99_99"), v(u"10_0_0_0"));
    EXPECT_EQ(v(u"11_18__"), v(u"11_18_0_0"));
    // A letter, a fifth number or an empty text gives no version at all, rather than one read in
    // part.
    EXPECT_FALSE(LeVersao(u"11_x"_s));
    EXPECT_FALSE(LeVersao(u"1_2_3_4_5"_s));
    EXPECT_FALSE(LeVersao(QString()));
    // Whatever letters stand before the first digit are dropped; they need not be a known prefix.
    EXPECT_EQ(VersaoDoNomePacote(u"ERPV11_18_17_0"_s), u"11_18_17_0"_s);
    EXPECT_EQ(VersaoDoNomePacote(u"V11_2"_s), u"11_2"_s);
    EXPECT_EQ(VersaoDoNomePacote(u"X11_2"_s), u"11_2"_s);
    // ERRO is what the lookup returns when there is no entry. The company name must match in upper
    // and lower case and stand under EMPRESA, whereas the section name itself may be in lower
    // case, and blanks around key and value are ignored.
    EXPECT_EQ(PacoteDaEmpresa("[EMPRESA]\nDistribuidora Sul=P\n", u"DISTRIBUIDORA SUL"_s), u"ERRO"_s);
    EXPECT_EQ(PacoteDaEmpresa("[OUTRA]\nDISTRIBUIDORA SUL=P\n", u"DISTRIBUIDORA SUL"_s), u"ERRO"_s);
    EXPECT_EQ(PacoteDaEmpresa("[empresa]\r\nDISTRIBUIDORA SUL = P \r\n", u"DISTRIBUIDORA SUL"_s),
              u"P"_s);
    // under 1 KB the bar stays at 0 instead of dividing by zero
    EXPECT_EQ(PosicaoProgresso(500, 900), 0);
    // The position is a percentage of whole kilobytes: 5 of 10 gives 50.
    EXPECT_EQ(PosicaoProgresso(5 * 1024, 10 * 1024), 50);
    EXPECT_EQ(TextoProgresso(2048 * 1024, 4096 * 1024), u"Transferidos: 2.048 Kb de 4.096 Kb"_s);
}

TEST_F(Atualizacao, ATradeNameWithoutKeyOrAnOlderPackageDownloadsNothing)
{
    // The package is properly signed, so the results below depend on the trade name and the
    // version alone. Its version equals the running one, which does not count as new.
    publica(u"ERPV11_18_16_0"_s, "pacote", chaves.assina(u"ERPV11_18_16_0"_s, "pacote"));
    VerificacaoAtualizacao r = VerificaAtualizacao(config, u"SEM CHAVE"_s, u"11.18.16.0"_s);
    EXPECT_EQ(r.estado, Estado::SemPacote);
    EXPECT_EQ(r.mensagem, u"Nenhuma atualização disponível!, Favor entrar em contato com o suporte"
                          " técnico"_s);
    r = VerificaAtualizacao(config, u"DISTRIBUIDORA SUL"_s, u"11.18.16.0"_s);
    EXPECT_EQ(r.estado, Estado::SemNovidade);
    EXPECT_EQ(r.mensagem, u"Não há novas atualizações disponíveis!"_s);
    // With nothing to fetch, not even the local folder is created.
    EXPECT_FALSE(QDir(config.pastaLocal).exists());
}

TEST_F(Atualizacao, ASignedNewerPackageIsKeptAndAWrongSignatureNeverIs)
{
    const QByteArray conteudo(3000, 'x');
    publica(u"ERPV11_18_16_1"_s, conteudo, chaves.assina(u"ERPV11_18_16_1"_s, conteudo));
    QList<qint64> vistos;
    // The callback receives the bytes so far and the total, and its return value decides whether
    // the transfer goes on. Here it returns true; at the end of this test it returns false.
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
    // The package just kept also passes the check for local files, which needs the signature
    // beside it, so both files were saved.
    EXPECT_EQ(RecusaPacoteLocal(config, r.arquivo, u"11.18.16.0"_s), QString());
    QString mensagem, tipo;
    // The hand-over returns false here and explains itself in the message, which tells where the
    // package is waiting.
    EXPECT_FALSE(EntregaPacote(config, ArgumentosEntrega(r.arquivo, u"11.18.16.0"_s,
                                                          u"DISTRIBUIDORA SUL"_s, u"MATRIZ"_s,
                                                          u"ANA"_s),
                               mensagem, tipo));
    EXPECT_TRUE(mensagem.startsWith(u"O pacote de atualizações está pronto em "_s));

    // The same name republished with another key's signature: refused and removed.
    Chaves outra;
    // The good package of the first step still lies in the local folder under this name. The
    // refusal must remove it too, so that no file is left under a name whose last check failed.
    publica(u"ERPV11_18_16_1"_s, conteudo, outra.assina(u"ERPV11_18_16_1"_s, conteudo));
    r = VerificaAtualizacao(config, u"DISTRIBUIDORA SUL"_s, u"11.18.16.0"_s);
    EXPECT_EQ(r.estado, Estado::AssinaturaInvalida);
    EXPECT_TRUE(r.arquivo.isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(config.pastaLocal).filePath(u"ERPV11_18_16_1.rys"_s)));
    // a cancel stops the download
    publica(u"ERPV11_18_16_1"_s, conteudo, chaves.assina(u"ERPV11_18_16_1"_s, conteudo));
    // A cancelled download is thrown as an Error, unlike a bad signature, which is returned as a
    // state.
    EXPECT_THROW(VerificaAtualizacao(config, u"DISTRIBUIDORA SUL"_s, u"11.18.16.0"_s,
                                     [](qint64, qint64) { return false; }),
                 Error);
}

TEST(NomePacote, OnlyASingleNameMayNameAPackage)
{
    // Dots and hyphens are allowed inside a name. Two dots at the start do no harm either, as long
    // as the whole name is not just dots.
    for (const QString &nome : {u"ERPV11_18_16_1"_s, u"ERP-V11.18.16.1"_s, u"..ERPV11"_s})
        EXPECT_TRUE(NomePacoteAceito(nome)) << nome.toStdString();
    // Refused are path separators, a drive letter, the two special folder names, an empty name,
    // control characters and a name of 201 characters. Each of them could lead out of the package
    // folder or is not a plain file name.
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
    // This file lies beside the local folder, not in it: from Atualizacoes, the name
    // ../ERPV11_18_16_1 with .rys added leads exactly here.
    const QString fora = casa.filePath(u"ERPV11_18_16_1.rys"_s);
    ASSERT_TRUE(QDir().mkpath(config.pastaLocal)); // left by an earlier update
    // The names tried are a relative path, the absolute path of the file outside without its .rys,
    // and a path with a drive letter.
    for (const QString &pacote : {u"../ERPV11_18_16_1"_s, fora.chopped(4),
                                  u"C:\\fora\\ERPV11_18_16_1"_s}) {
        // Planted again for each name, so that a removal in one pass cannot go unnoticed in the
        // next.
        QFile plantado(fora);
        ASSERT_TRUE(plantado.open(QIODevice::WriteOnly));
        plantado.write("do administrador");
        plantado.close();
        // served under every folder the request could reach, with another key's signature
        publica(pacote, conteudo, outra.assina(pacote, conteudo));
        for (const QString &pasta : {QString(), u"ERPV11_18_16_1/"_s})
            for (const QString &nome : {u"ERPV11_18_16_1.rys"_s, u"ERPV11_18_16_1.rys.sig"_s})
                ftp.putFile(pasta + nome, nome.endsWith(u".sig"_s)
                                              ? outra.assina(u"ERPV11_18_16_1"_s, conteudo)
                                              : conteudo);
        // The message is compared in full because a bad signature or a failed download would also
        // end without a package; only this text shows that the name itself was refused.
        try {
            VerificaAtualizacao(config, u"DISTRIBUIDORA SUL"_s, u"11.18.16.0"_s);
            ADD_FAILURE() << "aceito: " << pacote.toStdString();
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), u"Nome inválido do pacote de atualizações: "_s + pacote);
        }
        EXPECT_TRUE(QFile::exists(fora)) << pacote.toStdString();
        // Nothing may be left inside the local folder either, not even a partial download.
        EXPECT_TRUE(QDir(config.pastaLocal).isEmpty()) << pacote.toStdString();
    }
}

TEST_F(Atualizacao, AServerErrorIsThrownAndTheCredentialsAreSealed)
{
    // A failed login is thrown, so it cannot be mistaken for the answer that there is no update.
    config.ftp.password = u"errada"_s;
    EXPECT_THROW(VerificaAtualizacao(config, u"DISTRIBUIDORA SUL"_s, u"11.18.16.0"_s), Error);

    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerAdminSchema}};
    // Set before the configuration is read, because the local folder read back at the end is
    // derived from the home folder.
    setHomeFolder(casa.path());
    ASSERT_TRUE(db::prepareInstallationSecrets(t.db()).isEmpty());
    t.db().exec(u"INSERT INTO TPARAMETROS (COD_EMP) VALUES (1)"_s);
    GravaServidorAtualizacao(t.db(), 1, ftp.address(), u"atualiza"_s, u"s3nha"_s, u"PACOTES"_s);
    // The column holds the sealed form, while LeConfigAtualizacao below returns the password in
    // clear, ready for the login.
    EXPECT_TRUE(SecretStore::isSealed(
        t.db().scalar(u"SELECT FTP_SENHA FROM TPARAMETROS WHERE COD_EMP = 1"_s).toString()));
    const ConfigAtualizacao lida = LeConfigAtualizacao(t.db(), 1);
    EXPECT_EQ(lida.ftp.password, u"s3nha"_s);
    EXPECT_EQ(lida.ftp.user, u"atualiza"_s);
    EXPECT_EQ(lida.pasta, u"PACOTES"_s);
    EXPECT_EQ(lida.pastaLocal, homePath(u"Atualizacoes"_s));
}

// What the manifest says is written one way only: any other text is no manifest.
TEST(ManifestoPacote, OnlyTheTextItsWriterWritesIsRead)
{
    // All fields follow from the two arguments: the version is the name without its leading
    // letters, the size is 6 for the six bytes of the word, and the hash is taken over those
    // bytes.
    const ManifestoPacote m = ManifestoDe(u"ERPV11_18_17_0"_s, "pacote");
    EXPECT_EQ(m.versao, u"11_18_17_0"_s);
    EXPECT_EQ(m.tamanho, 6);
    const QByteArray texto = TextoManifesto(m);
    // The full text is written out because signatures are made over it: a changed order, spacing
    // or line ending in the writer would make a different manifest.
    EXPECT_EQ(texto, "PACOTE TARVO 1\nNOME=ERPV11_18_17_0\nVERSAO=11_18_17_0\nTAMANHO=6\nSHA256="
                     "c00fe5041979952b1092850cc14ef09021c592306ef03f5b19963094b637d6e2\n");
    EXPECT_EQ(LeManifesto(texto), m);
    EXPECT_TRUE(ConteudoConfere(m, "pacote"));
    // Here the size is the same and only the hash can tell the difference; in the next check one
    // added blank already changes the size.
    EXPECT_FALSE(ConteudoConfere(m, "pacotE"));
    EXPECT_FALSE(ConteudoConfere(m, "pacote "));
    const QByteArray hex = m.sha256.toHex();
    // Most of these say the same as the original in another form, such as other line endings,
    // capitals in the hash or a leading zero in the size; the rest lack a part, or carry a
    // negative size or another format number. The reader accepts none of them, so one manifest has
    // one text.
    for (const QByteArray &outro :
         {QByteArray(texto).replace("\n", "\r\n"), texto + "\n", texto.chopped(1),
          QByteArray(texto).replace(hex, hex.toUpper()),
          QByteArray(texto).replace("TAMANHO=6", "TAMANHO=06"),
          QByteArray(texto).replace("TAMANHO=6", "TAMANHO=-6"),
          QByteArray(texto).replace("NOME=", "NOME ="),
          QByteArray(texto).replace("PACOTE TARVO 1", "PACOTE TARVO 2"),
          QByteArray(texto).replace("VERSAO=11_18_17_0\n", ""), QByteArray(texto).replace(hex, "")})
        EXPECT_FALSE(LeManifesto(outro)) << outro.toStdString();
    // The signature covers the whole manifest: one byte of it changed no longer verifies.
    Chaves chaves;
    QByteArray assinado = chaves.assina(m);
    EXPECT_EQ(ManifestoAssinado(assinado, chaves.publica), m);
    // Writes b over an a and a over anything else, so the byte is certain to change. Writing a
    // fixed letter could leave the text as it was and the check would then fail by chance.
    assinado[assinado.size() - 20] = assinado[assinado.size() - 20] == 'a' ? 'b' : 'a';
    EXPECT_FALSE(ManifestoAssinado(assinado, chaves.publica));
    // A bare signature contains no manifest to return, and a manifest signed with one key does not
    // verify with the public half of another.
    EXPECT_FALSE(ManifestoAssinado(chaves.assinaSoOsBytes("pacote"), chaves.publica));
    EXPECT_FALSE(ManifestoAssinado(chaves.assina(m), Chaves().publica));
}

// versao.ini offers ERPV11_18_17_0 to a workstation on 11.18.16.0; the server's folder of that
// name holds what each case serves. Only the package its manifest vouches for is kept; any other
// is refused with why, and nothing of it is left in the local folder.
TEST_F(Atualizacao, OnlyThePackageItsSignedManifestVouchesForIsKept)
{
    const QString oferecido = u"ERPV11_18_17_0"_s;
    const QByteArray bytes(5000, 'n');
    const QByteArray antigos(4000, 'a'); // the package of 11.18.15.0, validly signed
    // Same length as the original, with only byte 2500 changed, so a comparison of sizes cannot
    // find it.
    QByteArray trocado = bytes;
    trocado[2500] = 'x';
    // Name, size and hash are right and the key will be too; only the version contradicts the
    // name.
    ManifestoPacote outraVersao = ManifestoDe(oferecido, bytes);
    outraVersao.versao = u"11_18_15_0"_s;
    const QString sufixo = u" O pacote foi descartado."_s;
    struct Caso {
        const char *nome;
        QByteArray servidos;
        QByteArray sig; // null: none published
        QString recusa; // empty: kept
        bool baixado;   // the package's bytes were fetched
    };
    // The baixado column shows how early each refusal comes. The signature, name, version and size
    // are judged before the package is fetched: 5001 bytes against a signed 5000 are refused
    // without a download. Only a changed byte in a file of the right size needs the bytes
    // themselves, because it shows in the hash alone.
    const Caso casos[] = {
        {"signed for its name, version and bytes", bytes, chaves.assina(oferecido, bytes), {},
         true},
        {"one byte changed", trocado, chaves.assina(oferecido, bytes),
         u"O conteúdo do pacote de atualizações ERPV11_18_17_0 não é o que foi assinado."_s,
         true},
        {"bytes added", bytes + "!", chaves.assina(oferecido, bytes),
         u"O conteúdo do pacote de atualizações ERPV11_18_17_0 não é o que foi assinado."_s,
         false},
        {"signed under another name", bytes, chaves.assina(u"LOJAV11_18_17_0"_s, bytes),
         u"O pacote de atualizações ERPV11_18_17_0 foi assinado com o nome LOJAV11_18_17_0."_s,
         false},
        {"signed with another version", bytes, chaves.assina(outraVersao),
         u"O pacote de atualizações ERPV11_18_17_0 foi assinado com a versão 11_18_15_0."_s,
         false},
        {"the older package served as the newer", antigos,
         chaves.assina(u"ERPV11_18_15_0"_s, antigos),
         u"O pacote de atualizações ERPV11_18_17_0 foi assinado com o nome ERPV11_18_15_0."_s,
         false},
        {"the bytes alone signed", bytes, chaves.assinaSoOsBytes(bytes),
         u"A assinatura do pacote de atualizações ERPV11_18_17_0 não confere."_s, false},
        {"signed by another key", bytes, Chaves().assina(oferecido, bytes),
         u"A assinatura do pacote de atualizações ERPV11_18_17_0 não confere."_s, false},
        {"unsigned", bytes, QByteArray(),
         u"O pacote de atualizações ERPV11_18_17_0 não tem assinatura."_s, false},
    };
    const QString local = QDir(config.pastaLocal).filePath(oferecido + u".rys"_s);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new server for each case: a signature published by an earlier case would otherwise
        // still be there for the unsigned one, and the command list would mix the downloads of
        // several cases.
        tarvo::testing::FakeFtpServer servidor{u"atualiza"_s, u"s3nha"_s};
        config.ftp = FtpConfig::fromAddress(servidor.address(), u"atualiza"_s, u"s3nha"_s);
        servidor.putFile(u"PACOTES/versao.ini"_s, "[EMPRESA]\nDISTRIBUIDORA SUL=ERPV11_18_17_0\n");
        servidor.putFile(u"PACOTES/ERPV11_18_17_0/ERPV11_18_17_0.rys"_s, c.servidos);
        // Null and not empty is the test here, since null marks the case in which no signature
        // file is published.
        if (!c.sig.isNull())
            servidor.putFile(u"PACOTES/ERPV11_18_17_0/ERPV11_18_17_0.rys.sig"_s, c.sig);
        const VerificacaoAtualizacao r =
            VerificaAtualizacao(config, u"DISTRIBUIDORA SUL"_s, u"11.18.16.0"_s);
        const QStringList comandos = servidor.commands();
        // Compares the whole command, so fetching the signature, whose name only begins the same
        // way, does not count as fetching the package.
        EXPECT_EQ(std::any_of(comandos.begin(), comandos.end(),
                              [](const QString &k) { return k == u"RETR ERPV11_18_17_0.rys"_s; }),
                  c.baixado)
            << comandos.join(u'\n').toStdString();
        if (c.recusa.isEmpty()) {
            ASSERT_EQ(r.estado, Estado::Baixado) << r.mensagem.toStdString();
            QFile f(local);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), bytes);
            EXPECT_EQ(RecusaPacoteLocal(config, local, u"11.18.16.0"_s), QString());
            // Removes the kept package and its signature, so that the later checks for missing
            // files are not upset by this case.
            QFile::remove(local);
            QFile::remove(local + u".sig"_s);
            continue;
        }
        // All refusals share this state; only the message tells the reasons apart.
        EXPECT_EQ(r.estado, Estado::AssinaturaInvalida);
        EXPECT_EQ(r.mensagem, c.recusa + sufixo);
        EXPECT_EQ(r.tipo, u"E"_s);
        EXPECT_TRUE(r.arquivo.isEmpty());
        EXPECT_FALSE(QFile::exists(local));
        EXPECT_FALSE(QFile::exists(local + u".sig"_s));
    }
}

// A package chosen by hand is known by its file's name: it is used only as its manifest vouches
// for that name, version and bytes, and never when older than the running version; the same
// version may be installed again.
TEST_F(Atualizacao, APackageChosenByHandIsUsedOnlyAsSignedAndNeverOlder)
{
    const QByteArray bytes(3000, 'n');
    const QByteArray antigos(2000, 'a');
    QByteArray trocado = bytes;
    trocado[0] = 'x';
    // This time the signed version is higher than the one in the name. It is refused all the same:
    // the two must be equal, and a newer version does not make up for a mismatch.
    ManifestoPacote outraVersao = ManifestoDe(u"ERPV11_18_17_0"_s, bytes);
    outraVersao.versao = u"11_18_18_0"_s;
    // The ending differs from that of a server download: a file the user picked is only left
    // unused, whereas a downloaded one is discarded.
    const QString sufixo = u" O pacote não será usado."_s;
    struct Caso {
        const char *nome;
        QString arquivo; // the file's name less ".rys"
        QByteArray conteudo;
        QByteArray sig; // null: none beside it
        QString recusa; // empty: used
    };
    // The older package is validly signed and refused for its version alone. Renaming it does not
    // help, because the manifest still holds the old name. The running version is accepted here,
    // although the server check treats the same version as no news.
    const Caso casos[] = {
        {"a newer package", u"ERPV11_18_17_0"_s, bytes, chaves.assina(u"ERPV11_18_17_0"_s, bytes),
         {}},
        {"the running version again", u"ERPV11_18_16_0"_s, bytes,
         chaves.assina(u"ERPV11_18_16_0"_s, bytes), {}},
        {"an older package", u"ERPV11_18_15_0"_s, antigos,
         chaves.assina(u"ERPV11_18_15_0"_s, antigos),
         u"O pacote de atualizações ERPV11_18_15_0 é da versão 11_18_15_0, anterior à versão"
         " instalada 11.18.16.0."_s},
        {"an older package renamed as newer", u"ERPV11_18_17_0"_s, antigos,
         chaves.assina(u"ERPV11_18_15_0"_s, antigos),
         u"O pacote de atualizações ERPV11_18_17_0 foi assinado com o nome ERPV11_18_15_0."_s},
        {"signed with another version", u"ERPV11_18_17_0"_s, bytes, chaves.assina(outraVersao),
         u"O pacote de atualizações ERPV11_18_17_0 foi assinado com a versão 11_18_18_0."_s},
        {"one byte changed", u"ERPV11_18_17_0"_s, trocado,
         chaves.assina(u"ERPV11_18_17_0"_s, bytes),
         u"O conteúdo do pacote de atualizações ERPV11_18_17_0 não é o que foi assinado."_s},
        {"signed by another key", u"ERPV11_18_17_0"_s, bytes,
         Chaves().assina(u"ERPV11_18_17_0"_s, bytes),
         u"A assinatura do pacote de atualizações ERPV11_18_17_0 não confere."_s},
        {"unsigned", u"ERPV11_18_17_0"_s, bytes, QByteArray(),
         u"O pacote de atualizações ERPV11_18_17_0 não tem assinatura."_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A folder for each case, because several use the same file name and a signature left by
        // one would turn up beside the unsigned package.
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(c.arquivo + u".rys"_s);
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.conteudo);
        // Closing writes the buffered bytes to disk before the check reads the file. The signature
        // file below is closed by its destructor at the end of the block.
        f.close();
        if (!c.sig.isNull()) {
            QFile sig(arquivo + u".sig"_s);
            ASSERT_TRUE(sig.open(QIODevice::WriteOnly));
            sig.write(c.sig);
        }
        EXPECT_EQ(RecusaPacoteLocal(config, arquivo, u"11.18.16.0"_s),
                  c.recusa.isEmpty() ? QString() : c.recusa + sufixo);
    }
}

// The publisher's files: the key pair's secret half kept owner-only and never replaced, and a
// package signed by its file's name in the form the workstations check.
TEST(PublicacaoPacote, TheToolsKeyAndSignatureAreTheOnesTheCheckerTakes)
{
    QTemporaryDir pasta;
    const QString chave = pasta.filePath(u"publicacao.chave"_s);
    // The secret half goes to the file and only the public half is returned, in Base64, the text
    // form from which the checker's key is decoded below.
    const QString publica = CriaChavesPublicacao(chave);
    ASSERT_EQ(QByteArray::fromBase64(publica.toLatin1()).size(), crypto_sign_PUBLICKEYBYTES);
    // None of the group and other permissions may be set; the owner's own are not checked.
    EXPECT_EQ(QFile(chave).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    QFile lida(chave);
    ASSERT_TRUE(lida.open(QIODevice::ReadOnly));
    const QByteArray guardada = lida.readAll();
    lida.close();
    // A second call on the same path must fail and leave the file as it was. A new secret key
    // would sign packages that the public key already handed out does not accept.
    EXPECT_THROW(CriaChavesPublicacao(chave), Error);
    ASSERT_TRUE(lida.open(QIODevice::ReadOnly));
    EXPECT_EQ(lida.readAll(), guardada);

    const QString pacote = pasta.filePath(u"ERPV11_18_17_0.rys"_s);
    QFile f(pacote);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1500, 'p'));
    f.close();
    EXPECT_EQ(AssinaArquivoPacote(chave, pacote), pacote + u".sig"_s);
    // Only the public key is filled in: checking a local package needs no server settings.
    ConfigAtualizacao config;
    config.chavePublica = QByteArray::fromBase64(publica.toLatin1());
    EXPECT_EQ(RecusaPacoteLocal(config, pacote, u"11.18.16.0"_s), QString());
    // The same package and signature are refused under another public key, so the success above
    // did depend on the right one.
    config.chavePublica = Chaves().publica;
    EXPECT_NE(RecusaPacoteLocal(config, pacote, u"11.18.16.0"_s), QString());
    // A file whose name carries no version is no package.
    const QString leiame = pasta.filePath(u"LEIAME.rys"_s);
    // The copy has the same bytes as the package just signed, so only its name can cause the
    // refusal, and no signature file may be left behind.
    QFile::copy(pacote, leiame);
    EXPECT_THROW(AssinaArquivoPacote(chave, leiame), Error);
    EXPECT_FALSE(QFile::exists(leiame + u".sig"_s));
}
