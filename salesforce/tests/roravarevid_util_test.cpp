/*
 * Runs the HTTP client of the handhelds' web service against servers inside the test. Most tests
 * go through FakeWebServicePda, which keeps the files sent and can be told to refuse or fail; the
 * protocol test uses a plain server with scripted answers. The service's own reply comes back as
 * text to compare with SucessoWebServicePda(), while a failed call or an unreadable answer raises
 * an Error. Downloads land in folders under homeFolder(). Protecting a text is done locally with
 * the key of SecretStore and sends no request.
 */
#include "salesforce/shared/roravarevid_util.h"
#include "salesforce/tests/support/fake_web_service_pda.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/secret_store.h"
#include "framework/testing/fake_http_server.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

// A service that accepts one id and a client to call it. The service is declared first, so it is
// destroyed last and outlives the client.
struct Fixture {
    FakeWebServicePda service;
    std::unique_ptr<RORAVArevid_Util> client = CriaRORAVArevidUtilHttp();
    const QString id = u"CLI00001"_s;
    Fixture() { service.exigeId(id); }
    QString url() const { return service.url(); }
};

// A file that cannot be opened gives a marker text, so a missing download is not taken for an
// empty one.
QByteArray lido(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<falta>");
}

// Follows the files in both directions; the steps build on each other, with the pack sent first
// being the one copied later.
TEST(ClienteWebServicePda, SendsAndFetchesFilesWhole)
{
    Fixture f;
    // Bytes that are no text survive the trip.
    const QByteArray pack("<XMLPACK>\x00\xff\r\n\xe7</XMLPACK>", 22);
    EXPECT_EQ(f.client->EnviaArquivo(f.url(), f.id, u"001"_s, pack, u"XMLPACKTOTAL.XML"_s),
              SucessoWebServicePda());
    EXPECT_EQ(f.service.conteudo(u"001"_s, u"XMLPACKTOTAL.XML"_s), pack);
    // The folder is sent between backslashes and is found under its plain name afterwards.
    EXPECT_EQ(f.client->EnviaArquivo(f.url(), f.id, u"\\config_files\\"_s, "SQL", u"V1.SQL"_s),
              SucessoWebServicePda());
    EXPECT_EQ(f.service.conteudo(u"config_files"_s, u"V1.SQL"_s), QByteArray("SQL"));

    // The copy takes the seller's TOTAL pack to the same seller's folder under WEBTOTAL. No PARC
    // pack was ever sent, so the second copy has nothing to take and answers with something other
    // than success, without an exception.
    EXPECT_EQ(f.client->CopiaArquivosVendedorWeb(f.url(), f.id, u"001"_s, u"TOTAL"_s,
                                                 u"WEBTOTAL"_s),
              SucessoWebServicePda());
    EXPECT_EQ(f.service.conteudo(u"WEBTOTAL/001"_s, u"XMLPACKTOTAL.XML"_s), pack);
    EXPECT_NE(f.client->CopiaArquivosVendedorWeb(f.url(), f.id, u"001"_s, u"PARC"_s,
                                                 u"WEBPARC"_s),
              SucessoWebServicePda());

    // Two order files and one of another kind wait in the same folder. Asking for PED must fetch
    // the two and leave XMLCXVDR where it is.
    f.service.poeArquivo(u"001"_s, u"XMLPED_001_1.XML"_s, "<Pedidos>1</Pedidos>");
    f.service.poeArquivo(u"001"_s, u"XMLPED_001_2.XML"_s, "<Pedidos>2</Pedidos>");
    f.service.poeArquivo(u"001"_s, u"XMLCXVDR_001_1.XML"_s, "<Caixa/>");
    const QString pasta = QDir(homeFolder()).filePath(u"download/001"_s);
    const RORAVArevid_Util::ArquivosPendentes baixados =
        f.client->BaixaArquivosPendentes(f.url(), f.id, u"001"_s, u"PED"_s, pasta);
    EXPECT_EQ(baixados.resposta, SucessoWebServicePda());
    EXPECT_EQ(baixados.arquivos, (QStringList{u"XMLPED_001_1.XML"_s, u"XMLPED_001_2.XML"_s}));
    EXPECT_EQ(lido(pasta + u"/XMLPED_001_2.XML"_s), QByteArray("<Pedidos>2</Pedidos>"));
    EXPECT_FALSE(QFile::exists(pasta + u"/XMLCXVDR_001_1.XML"_s));

    // Still 2 after the download: fetching a file does not take it off the pending list. Renaming
    // it to .CAP does, which is why the next count is 1. A caller that skips the rename would be
    // offered the same file again.
    EXPECT_EQ(f.client->ContaArquivosPendentes(f.url(), f.id, u"001"_s, u"PED"_s).quantidade, 2);
    EXPECT_EQ(f.client->RenomeiaArquivo(f.url(), f.id, u"XMLPED_001_1.XML"_s, u"001"_s,
                                        u"XMLPED_001_1.CAP"_s),
              SucessoWebServicePda());
    EXPECT_EQ(f.client->ContaArquivosPendentes(f.url(), f.id, u"001"_s, u"PED"_s).quantidade, 1);
    // No such file was put there, so the rename is answered with a refusal text instead of an
    // Error.
    EXPECT_NE(f.client->RenomeiaArquivo(f.url(), f.id, u"XMLPED_001_9.XML"_s, u"001"_s,
                                        u"XMLPED_001_9.CAP"_s),
              SucessoWebServicePda());
    EXPECT_EQ(f.client->ConsultaStatus(f.url(), f.id), u"OK"_s);
}

TEST(ClienteWebServicePda, FailuresAreErrorsWithTheirReason)
{
    Fixture f;
    struct Case {
        const char *name;
        QString url;
        QString id;
        QString contains;
    };
    // When nobody listens the reason is worded by the system, so its expected text is left empty:
    // every message contains the empty text, and only the check that there is some message
    // applies.
    const Case cases[] = {
        {"nobody listens", u"http://127.0.0.1:9/afv"_s, f.id, QString()},
        {"no address", u""_s, f.id, u"Endereço do serviço dos PDAs inválido"_s},
        {"another id", f.url(), u"OUTRO001"_s, u"HTTP 401"_s},
    };
    for (const Case &c : cases) {
        try {
            f.client->ConsultaStatus(c.url, c.id);
            ADD_FAILURE() << c.name;
        } catch (const Error &e) {
            EXPECT_FALSE(e.message().isEmpty()) << c.name;
            EXPECT_TRUE(e.message().contains(c.contains)) << c.name << ": "
                                                          << e.message().toStdString();
        }
    }
    // A failure for one folder raises an Error even though the address and the id are right.
    f.service.falhaPara(u"002"_s);
    EXPECT_THROW(f.client->ContaArquivosPendentes(f.url(), f.id, u"002"_s, u"PED"_s), Error);

    // A refusal is an answer, not a failure: the caller compares it with the success text.
    f.service.recusa(u"EnviaArquivo"_s, u"Pasta inexistente"_s);
    EXPECT_EQ(f.client->EnviaArquivo(f.url(), f.id, u"009"_s, "x", u"XMLPACKPARC.XML"_s),
              u"Pasta inexistente"_s);
    // The refused file must not have been stored under the folder either.
    EXPECT_TRUE(f.service.arquivos(u"009"_s).isEmpty());
}

TEST(ClienteWebServicePda, AnAnswerOutsideTheProtocolIsAFailure)
{
    struct Case {
        const char *name;
        int status;
        QByteArray body;
        bool download; // asked as BaixaArquivosPendentes, else as ContaArquivosPendentes
        QString contains;
    };
    // Status 200 alone is not enough: the body must be JSON and hold a count that is whole and not
    // negative. 2.5 and -1 are therefore errors, not rounded or read as zero, which could pass for
    // an empty folder.
    const Case cases[] = {
        {"server error", 500, "falhou", false, u"HTTP 500"_s},
        {"no JSON", 200, "OK", false, u"Resposta inválida"_s},
        {"no count", 200, R"({"resposta":"x"})", false, u"quantidade"_s},
        {"a fraction", 200, R"({"quantidade":2.5})", false, u"quantidade"_s},
        {"negative", 200, R"({"quantidade":-1})", false, u"quantidade"_s},
        {"bad content", 200, R"({"arquivos":[{"nome":"XMLPED_1.XML","conteudo":"@@"}]})", true,
         u"conteúdo inválido"_s},
    };
    const QString pasta = QDir(homeFolder()).filePath(u"download/003"_s);
    for (const Case &c : cases) {
        // A new server for each case, so an answer scripted for one is not given to the next.
        tarvo::testing::FakeHttpServer server;
        server.script(c.status, c.body);
        const std::unique_ptr<RORAVArevid_Util> client = CriaRORAVArevidUtilHttp();
        try {
            if (c.download)
                client->BaixaArquivosPendentes(server.baseAddress(), u"ID"_s, u"003"_s,
                                               u"PED"_s, pasta);
            else
                client->ContaArquivosPendentes(server.baseAddress(), u"ID"_s, u"003"_s, u"PED"_s);
            ADD_FAILURE() << c.name;
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(c.contains)) << c.name << ": "
                                                          << e.message().toStdString();
        }
        // Matters most for the bad content, where the name is valid: the file must not be left
        // behind empty or half written.
        EXPECT_FALSE(QFile::exists(pasta + u"/XMLPED_1.XML"_s)) << c.name;
    }
    // Each operation is one POST with its name and the id in a JSON body.
    tarvo::testing::FakeHttpServer server;
    server.script(200, R"({"resposta":"OK"})");
    CriaRORAVArevidUtilHttp()->ConsultaStatus(server.baseAddress(), u"CLI00001"_s);
    EXPECT_EQ(server.requests(), 1);
    // The body is compared byte for byte. Qt writes the keys of a JSON object in alphabetical
    // order, so idAutenticacao comes before operacao.
    EXPECT_EQ(server.lastRequest(), QByteArray(R"({"idAutenticacao":"CLI00001","operacao":"ConsultaStatus"})"));
}

TEST(ClienteWebServicePda, RefusesAFileNameThatLeavesTheLocalFolder)
{
    Fixture f;
    const QString pasta = QDir(homeFolder()).filePath(u"download/002"_s);
    // The names begin with XMLPED_ so that they pass as pending orders and reach the check on the
    // name. Both kinds of slash are tried, since a backslash separates folders on Windows only.
    for (const QString &nome : {u"XMLPED_../../x.XML"_s, u"XMLPED_a/b.XML"_s,
                                u"XMLPED_a\\b.XML"_s}) {
        f.service.poeArquivo(u"002"_s, nome, "<x/>");
        EXPECT_THROW(f.client->BaixaArquivosPendentes(f.url(), f.id, u"002"_s, u"PED"_s, pasta),
                     Error)
            << nome.toStdString();
        // The refusal must come before anything is written, so the local folder has to be empty
        // after each name.
        EXPECT_TRUE(QDir(pasta).entryList(QDir::Files).isEmpty()) << nome.toStdString();
        EXPECT_FALSE(QFile::exists(QDir(homeFolder()).filePath(u"x.XML"_s)));
    }
}

TEST(ClienteWebServicePda, ProtectedTextComesBackOnlyUnderItsKey)
{
    Fixture f;
    // This call has to stay ahead of SecretStore::create(): it shows that without a key the text
    // is refused, not returned unprotected.
    EXPECT_THROW(f.client->CriptografaTextoWS(u"x"_s, u"E"_s, u"K"_s), Error); // no key here yet
    SecretStore::create();
    const QString protegido = f.client->CriptografaTextoWS(u"usuário;senha;base"_s, u"E"_s, u"K"_s);
    EXPECT_FALSE(protegido.contains(u"senha"_s));
    // "E" protects and "D" brings the text back, accents included. The wrong key J raises an Error
    // instead of returning garbled text, and so does "X", which is neither operation.
    EXPECT_EQ(f.client->CriptografaTextoWS(protegido, u"D"_s, u"K"_s), u"usuário;senha;base"_s);
    EXPECT_THROW(f.client->CriptografaTextoWS(protegido, u"D"_s, u"J"_s), Error);
    EXPECT_THROW(f.client->CriptografaTextoWS(protegido, u"X"_s, u"K"_s), Error);
    // Nothing of it went to the service.
    EXPECT_EQ(f.service.requests(), 0);
}

} // namespace
} // namespace tarvo::salesforce::testing
