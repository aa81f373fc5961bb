/*
 * Checks the address lookup by CEP first against a scripted web service, then through the curl
 * client against a local HTTP server. lookUp presets each output with a marker, so a test can tell
 * a text that was emptied from a value that was left alone, while ScriptedMessages collects what
 * the user would be told. Neither the fake service nor the message boxes are passed to the lookup:
 * they take effect by being alive, so they must be declared before the call. The lookups of the
 * second half find their server through the registry store, so setCepService has to run before
 * them.
 */
#include "fake_cep_web_service.h"
#include "framework/testing/fake_http_server.h"

#include "framework/app/address_lookups.h"
#include "framework/app/cep_web_service.h"
#include "framework/core/errors.h"
#include "framework/core/http_client.h"
#include "framework/core/registry_store.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"

#include <QTcpServer>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::FakeCepWebService;
using tarvo::testing::FakeHttpAnswer;
using tarvo::testing::FakeHttpServer;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Cities of two companies; Bom Jesus exists in two states.
const QString citiesDdl = uR"(
CREATE TABLE TCIDADES (
  COD_EMP INTEGER NOT NULL,
  COD_CID INTEGER NOT NULL,
  DESCRICAO VARCHAR(30),
  UF VARCHAR(2),
  PRIMARY KEY (COD_EMP, COD_CID)
))"_s;

// TCIDADES must exist before this runs. The city codes differ in all six rows, so the code a
// lookup returns tells which row it matched: Campinas is 10 in company 1 but 30 in company 2, and
// Bom Jesus is 20 in PI but 21 in RS.
void addCities(db::Database &db)
{
    // SÃO PAULO is stored with its accent and SAO JOSE without, so the cases cover an accented
    // name from the service against both spellings.
    const QList<QVariantList> rows{
        {1, 10, u"CAMPINAS"_s, u"SP"_s},  {1, 11, u"SÃO PAULO"_s, u"SP"_s},
        {1, 20, u"BOM JESUS"_s, u"PI"_s}, {1, 21, u"BOM JESUS"_s, u"RS"_s},
        {1, 22, u"SAO JOSE"_s, u"SC"_s},  {2, 30, u"CAMPINAS"_s, u"SP"_s},
    };
    for (const QVariantList &row : rows)
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES (?, ?, ?, ?)"_s,
                row);
}

// No expected result uses these presets. A lookup that finds nothing must empty the three texts
// yet leave city at 99, a code that no row of addCities has.
struct Lookup {
    bool found = false;
    QString street = u"antiga"_s;
    QString district = u"antigo"_s;
    QString state = u"XX"_s;
    int city = 99; // what the caller had: kept unless the city is found
};

// The members are handed over as the output arguments, so what the call does not write still shows
// its preset afterwards.
Lookup lookUp(db::Database &db, int company, const QString &cep = u"13010-000"_s)
{
    Lookup l;
    l.found = app::BuscaEnderecoPorCEP(db, company, cep, l.street, l.district, l.state, l.city);
    return l;
}

// These texts are compared whole with the boxes shown, so a change of wording in the lookup has to
// be made here too.
const QString semEndereco = u"Não foi possível pesquisar o endereço a partir do CEP informado."_s;
const QString semLogradouro = u"Não foi possível encontrar o logradouro a partir CEP informado."_s;
const QString semBairro = u"Não foi possível encontrar o bairro a partir CEP informado."_s;
const QString semUf = u"Não foi possível encontrar a UF a partir CEP informado."_s;
// Only the beginning of the message: the text of the underlying error follows it. The failure
// tests cut falhaPesquisa.size() characters off to look at that remainder.
const QString falhaPesquisa = u"Não foi possível pesquisar o CEP informado.\rMsg.Original: "_s;

// The name stands between quotes with a blank on each side, spelled as the service gave it once
// decoded: cidade=Campina+Grande is told as " Campina Grande ".
QString cidadeAusente(const QString &name)
{
    return u"Não foi possível localizar a cidade \" "_s + name + u" \" no cadastro!"_s;
}

// A city of 99 means the caller's value was kept. The messages are in the order they are shown: a
// missing state is told before the missing city that results from it.
struct Expected {
    bool found;
    QString street, district, state;
    int city;
    QStringList messages;
};

// The answer is kept as raw bytes because the cases mix UTF-8 and Latin-1 escapes, and one holds a
// zero byte that a plain C string would end at.
struct AnswerCase {
    const char *what;
    QByteArray answer;
    int company;
    Expected expected;
};

} // namespace

// One database for the whole table: the lookup only reads it.
TEST(BuscaEnderecoPorCEP, FillsWhatTheAnswerHolds)
{
    // clang-format off
    const QList<AnswerCase> cases{
        {"complete",
         "resultado=1&resultado_txt=sucesso+-+cep+completo&uf=SP&cidade=Campinas&bairro=Centro&"
         "tipo_logradouro=Rua&logradouro=das+Flores",
         1, {true, u"Rua das Flores"_s, u"Centro"_s, u"SP"_s, 10, {}}},
        {"upper-case names",
         "TIPO_LOGRADOURO=Avenida&LOGRADOURO=Brasil&BAIRRO=Jardim+Chapad%C3%A3o&CIDADE=CAMPINAS&"
         "UF=SP",
         1, {true, u"Avenida Brasil"_s, u"Jardim Chapadão"_s, u"SP"_s, 10, {}}},
        {"the company's own city",
         "tipo_logradouro=Rua&logradouro=A&bairro=B&cidade=Campinas&uf=SP",
         2, {true, u"Rua A"_s, u"B"_s, u"SP"_s, 30, {}}},
        {"same name, other state",
         "tipo_logradouro=Rua&logradouro=A&bairro=B&cidade=Bom+Jesus&uf=RS",
         1, {true, u"Rua A"_s, u"B"_s, u"RS"_s, 21, {}}},
        {"Latin-1 answer, accented name",
         "tipo_logradouro=Pra%E7a&logradouro=da+S%E9&bairro=S%E9&cidade=S%E3o+Paulo&uf=sp",
         1, {true, u"Praça da Sé"_s, u"Sé"_s, u"sp"_s, 11, {}}},
        {"register kept without accents",
         "tipo_logradouro=Rua&logradouro=A&bairro=B&cidade=S%C3%A3o+Jos%C3%A9&uf=SC",
         1, {true, u"Rua A"_s, u"B"_s, u"SC"_s, 22, {}}},
        {"non-breaking blanks and encoded separators",
         "tipo_logradouro=%A0Rua%A0&logradouro=Silva+%26+Filhos%3D1&bairro=+Centro+&"
         "cidade=Campinas%C2%A0&uf=SP",
         1, {true, u"Rua Silva & Filhos=1"_s, u"Centro"_s, u"SP"_s, 10, {}}},
        {"no district",
         "tipo_logradouro=Rua&logradouro=das+Flores&cidade=Campinas&uf=SP",
         1, {true, u"Rua das Flores"_s, {}, u"SP"_s, 10, {semBairro}}},
        {"street name without its type",
         "logradouro=das+Flores&bairro=Centro&cidade=Campinas&uf=SP",
         1, {true, {}, u"Centro"_s, u"SP"_s, 10, {semLogradouro}}},
        {"city not in the register",
         "tipo_logradouro=Rua&logradouro=A&bairro=B&cidade=Campina+Grande&uf=PB",
         1, {true, u"Rua A"_s, u"B"_s, u"PB"_s, 99, {cidadeAusente(u"Campina Grande"_s)}}},
        {"city of another state only",
         "tipo_logradouro=Rua&logradouro=A&bairro=B&cidade=Bom+Jesus&uf=GO",
         1, {true, u"Rua A"_s, u"B"_s, u"GO"_s, 99, {cidadeAusente(u"Bom Jesus"_s)}}},
        {"no state: the name alone is not enough",
         "tipo_logradouro=Rua&logradouro=A&bairro=B&cidade=Campinas",
         1, {true, u"Rua A"_s, u"B"_s, {}, 99, {semUf, cidadeAusente(u"Campinas"_s)}}},
        {"quotes in the city name are only text",
         "tipo_logradouro=Rua&logradouro=A&bairro=B&cidade=X%27+OR+%271%27%3D%271&uf=SP",
         1, {true, u"Rua A"_s, u"B"_s, u"SP"_s, 99, {cidadeAusente(u"X' OR '1'='1"_s)}}},
        {"unknown CEP",
         "resultado=0&resultado_txt=servi%E7o+indispon%EDvel%2Fcep+n%E3o+encontrado",
         1, {false, {}, {}, {}, 99, {semEndereco}}},
        {"empty answer", "", 1, {false, {}, {}, {}, 99, {semEndereco}}},
        {"blank values",
         "tipo_logradouro=+&logradouro=%A0&bairro=&cidade=++&uf=SP",
         1, {false, {}, {}, {}, 99, {semEndereco}}},
        {"not a query string",
         QByteArray("<html>") + '\0' + QByteArray("\xff%%%=&&==%zz&=x&cidade"),
         1, {false, {}, {}, {}, 99, {semEndereco}}},
    };
    // clang-format on

    TestDatabase t(citiesDdl);
    addCities(t.db());
    for (const AnswerCase &c : cases) {
        SCOPED_TRACE(c.what);
        // The service and the boxes are new for each case, so asked and texts() hold nothing from
        // the case before.
        FakeCepWebService service;
        service.answer = c.answer;
        ScriptedMessages boxes;

        const Lookup l = lookUp(t.db(), c.company);

        const Expected &e = c.expected;
        // A state alone is not an address. In "blank values" uf=SP arrives with a blank street,
        // district and city: the result is false, and even the state comes back empty.
        EXPECT_EQ(l.found, e.found);
        // The street is joined from its type and its name, and needs both: Rua and das Flores give
        // "Rua das Flores", but das Flores without a type gives an empty street and its own
        // message.
        EXPECT_EQ(l.street, e.street);
        EXPECT_EQ(l.district, e.district);
        // The state is returned as it was written: uf=sp stays "sp", although it still matches the
        // SP row of São Paulo.
        EXPECT_EQ(l.state, e.state);
        // The code is set when name and state both match a row of the asking company. Bom Jesus
        // with GO, or Campinas without a state, therefore leaves 99 while the rest of the address
        // is still filled in.
        EXPECT_EQ(l.city, e.city);
        EXPECT_EQ(boxes.texts(), e.messages);
        for (const MessageRequest &box : boxes.shown())
            EXPECT_EQ(box.icon, MessageIcon::Information);
        // One lookup asks the service once, and passes the CEP on with its hyphen.
        EXPECT_EQ(service.asked, QStringList{u"13010-000"_s});
    }
}

// When the service itself fails, its error text is shown after the fixed prefix and the old
// address texts are cleared, so an address of an earlier CEP cannot stay beside the new one. The
// city code is the exception and keeps its value.
TEST(BuscaEnderecoPorCEP, ServiceFailureIsToldAndLeavesTheAddressEmpty)
{
    TestDatabase t(citiesDdl);
    FakeCepWebService service;
    service.failure = u"Connection timed out after 10000 milliseconds"_s;
    ScriptedMessages boxes;

    const Lookup l = lookUp(t.db(), 1);

    EXPECT_FALSE(l.found);
    EXPECT_TRUE(l.street.isEmpty());
    EXPECT_TRUE(l.district.isEmpty());
    EXPECT_TRUE(l.state.isEmpty());
    EXPECT_EQ(l.city, 99);
    EXPECT_EQ(boxes.texts(),
              QStringList{falhaPesquisa + u"Connection timed out after 10000 milliseconds"_s});
    EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
}

// Here the service answers well and the database read fails. The city query runs inside the
// caller's open transaction, so its failure must be contained there and told as a message instead
// of being thrown.
TEST(BuscaEnderecoPorCEP, FailedCityReadIsToldAndKeepsTheCallersTransaction)
{
    TestDatabase t; // no TCIDADES
    FakeCepWebService service;
    // A complete address, so that the lookup gets as far as looking for the city.
    service.answer = "tipo_logradouro=Rua&logradouro=A&bairro=B&cidade=Campinas&uf=SP";
    ScriptedMessages boxes;
    db::Transaction tx(t.db());

    const Lookup l = lookUp(t.db(), 1);

    EXPECT_FALSE(l.found);
    EXPECT_EQ(l.city, 99);
    ASSERT_EQ(boxes.count(), 1);
    // The rest of the message is the database's own error text, which depends on the engine, so
    // the test asks only that something follows the prefix.
    EXPECT_TRUE(boxes.last().text.startsWith(falhaPesquisa)) << boxes.last().text.toStdString();
    EXPECT_GT(boxes.last().text.size(), falhaPesquisa.size());
    // The open transaction still takes statements (PostgreSQL would have aborted it).
    EXPECT_EQ(t.db().scalar(u"SELECT 1"_s).toInt(), 1);
}

// --- The real client against a local server.

namespace {

// Nothing here clears these settings afterwards, so a test that depends on them writes its own
// first. The time-out is in seconds.
void setCepService(const QString &address, int timeoutSeconds = 5)
{
    registryWrite(app::cepServiceSettingsKey(), app::cepServiceAddressName(), address);
    registryWrite(app::cepServiceSettingsKey(), app::cepServiceTimeoutName(), timeoutSeconds);
}

// Gives a port on which nothing should be listening: port 0 lets the system pick a free one, which
// is released again before it is returned.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // This must be read before close(), because serverPort() gives 0 once the server no longer
    // listens.
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace

// The whole path without a fake service: settings from the registry store, a request over HTTP,
// decoding, and the search for the city in the database.
TEST(CepWebService, LooksTheAddressUpOnTheConfiguredService)
{
    // The answer begins with a separator, which makes an empty first pair that must be skipped,
    // and %E3 is a Latin-1 "ã" that is not valid UTF-8 by itself.
    FakeHttpServer server({200, "text/html; charset=iso-8859-1",
                           "&resultado=1&resultado_txt=sucesso+-+cep+completo&uf=SP&cidade=Campinas"
                           "&bairro=Centro&tipo_logradouro=Rua&logradouro=Bar%E3o+de+Jaguara"});
    setCepService(server.baseAddress());
    TestDatabase t(citiesDdl);
    addCities(t.db());
    ScriptedMessages boxes;

    const Lookup l = lookUp(t.db(), 1, u"13015-002"_s);

    EXPECT_TRUE(l.found);
    EXPECT_EQ(l.street, u"Rua Barão de Jaguara"_s);
    EXPECT_EQ(l.district, u"Centro"_s);
    EXPECT_EQ(l.state, u"SP"_s);
    EXPECT_EQ(l.city, 10);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(server.targets(), QStringList{u"/web_cep.php?cep=13015-002&formato=query_string"_s});
}

// The client adds the missing slash before web_cep.php; without it the request would go to
// /servicos/cepweb_cep.php. lookup returns the body as received, with no decoding.
TEST(CepWebService, BaseAddressWithAPathAndNoTrailingSlash)
{
    FakeHttpServer server({200, "text/plain", "uf=SP"});
    app::CurlCepWebService client(server.baseAddress() + u"servicos/cep"_s, 5);
    EXPECT_EQ(client.lookup(u"13010000"_s), QByteArray("uf=SP"));
    EXPECT_EQ(server.targets(),
              QStringList{u"/servicos/cep/web_cep.php?cep=13010000&formato=query_string"_s});
}

// A CEP typed with reserved characters must stay one value. Left unescaped, "&" would start a
// second formato key and "#" would cut off the rest of the query as a fragment. Escaped, they
// arrive as %26 and %23, the blank as %20 and "=" as %3D.
TEST(CepWebService, TheCepCannotAddQueryKeys)
{
    FakeHttpServer server({200, "text/plain", ""});
    app::CurlCepWebService client(server.baseAddress(), 5);
    client.lookup(u"1 &formato=xml#x"_s);
    EXPECT_EQ(server.targets(),
              QStringList{u"/web_cep.php?cep=1%20%26formato%3Dxml%23x&formato=query_string"_s});
}

// The blanks around the stored address are removed. fromSettings reads the store at each call,
// which is why the second call sees the changed time-out.
TEST(CepWebService, SettingsAreReadFromTheRegistryStore)
{
    setCepService(u"  https://cep.exemplo.com.br/  "_s, 7);
    const app::CurlCepWebService client = app::CurlCepWebService::fromSettings();
    EXPECT_EQ(client.baseAddress(), u"https://cep.exemplo.com.br/"_s);
    EXPECT_EQ(client.timeoutSeconds(), 7);

    // A time-out that is not a number falls back to 10 seconds instead of failing.
    registryWrite(app::cepServiceSettingsKey(), app::cepServiceTimeoutName(), u"muito"_s);
    EXPECT_EQ(app::CurlCepWebService::fromSettings().timeoutSeconds(), 10);
}

namespace {

struct FailureCase {
    const char *what;
    // A case that needs a server puts it into the pointer it is given, so the test loop owns it
    // and keeps it running through the lookup. The other cases leave the pointer null.
    std::function<QString(std::unique_ptr<FakeHttpServer> &)> setUp; // gives the base address
    int timeoutSeconds;
    QString original; // the start of the "Msg.Original" part; empty: any text
};

// Returns the caller's own pointer, not a new one, so that a case can start the server and ask for
// its address in one expression.
std::unique_ptr<FakeHttpServer> &started(std::unique_ptr<FakeHttpServer> &server,
                                         FakeHttpAnswer answer)
{
    server = std::make_unique<FakeHttpServer>(std::move(answer));
    return server;
}

} // namespace

TEST(CepWebService, FailuresAreToldAndGiveNoAddress)
{
    // Each case breaks the request at a different point, yet the user must see the same kind of
    // message and the same empty address. The time-out is 1 second where it has to run out and 5
    // elsewhere.
    const QList<FailureCase> cases{
        {"nothing listening",
         [](auto &) { return u"http://127.0.0.1:%1/"_s.arg(closedPort()); },
         5,
         {}},
        {"server error",
         [](auto &server) {
             // The body holds a usable state and city, so it has to be the HTTP code 500 that
             // turns the answer down.
             return started(server, {500, "text/plain", "uf=SP&cidade=Campinas"})->baseAddress();
         },
         5, u"O serviço de CEP respondeu com o código HTTP 500."_s},
        {"no answer within the time-out",
         [](auto &server) {
             return started(server, {200, "text/plain", "", true})->baseAddress();
         },
         1,
         {}},
        {"answer too large",
         [](auto &server) {
             // The body is 8 + 102400 = 102408 bytes and starts with a valid uf=SP; an answer over
             // the size limit is refused, not cut short and used.
             return started(server, {200, "text/plain", "uf=SP&x=" + QByteArray(100 * 1024, 'a')})
                 ->baseAddress();
         },
         5, u"A resposta de "_s},
        {"not set up", [](auto &) { return QString(); }, 5,
         u"O endereço do serviço de CEP não está configurado"_s},
        {"not a web address", [](auto &) { return u"ftp://127.0.0.1/"_s; }, 5,
         u"Endereço inválido: "_s},
    };

    TestDatabase t(citiesDdl);
    addCities(t.db());
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<FakeHttpServer> server;
        // setUp runs as an argument, so the server is already listening when its address is
        // written to the store.
        setCepService(c.setUp(server), c.timeoutSeconds);
        ScriptedMessages boxes;

        const Lookup l = lookUp(t.db(), 1);

        EXPECT_FALSE(l.found);
        EXPECT_TRUE(l.street.isEmpty());
        EXPECT_TRUE(l.district.isEmpty());
        EXPECT_TRUE(l.state.isEmpty());
        EXPECT_EQ(l.city, 99);
        // A fatal check, because the lines after it use last(), which needs a box to have been
        // shown.
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
        const QString text = boxes.last().text;
        ASSERT_TRUE(text.startsWith(falhaPesquisa)) << text.toStdString();
        const QString original = text.mid(falhaPesquisa.size());
        // This is what holds the cases that expect no particular wording: some reason must still
        // follow the prefix.
        EXPECT_FALSE(original.isEmpty());
        EXPECT_TRUE(original.startsWith(c.original)) << original.toStdString();
    }
}
