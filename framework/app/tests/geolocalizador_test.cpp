/*
 * Checks address geolocation from the posted request to the usable coordinate. CurlGeolocalizador
 * posts an address and returns the raw answer, LeDadosRet reads that XML, and GeolocalizaEndereco
 * joins the two, asking a second time by CEP when the first answer is only approximate.
 * CoordenadaGeolocalizacao turns the resulting text into a number within the range of its axis.
 * The HTTP cases run against a local fake server, while the settings cases share the registry
 * store and the installed service, so what one test writes there can be seen by the next.
 */
#include "framework/app/geolocalizador.h"
#include "framework/core/errors.h"
#include "framework/core/registry_store.h"
#include "framework/testing/fake_http_server.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::FakeHttpServer;

namespace {

// X holds the latitude and Y the longitude, the reverse of the usual x and y: here 2.82 is the
// latitude and -60.67 the longitude.
const QByteArray posicao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                           "<DadosRet><Ret><endereco>Rua Sete de Setembro 100 Boa Vista RR"
                           "</endereco><score>EXACT</score><entrada_nome>Sete</entrada_nome>"
                           "<X>2.82</X><Y>-60.67</Y></Ret></DadosRet>";

} // namespace

// The coordinates stay text at this stage, exactly as the service wrote them; turning them into
// numbers is a separate step.
TEST(LeDadosRet, ReadsThePositionInMemory)
{
    const app::PosicaoGeografica p = app::LeDadosRet(posicao);
    EXPECT_EQ(p.endereco, u"Rua Sete de Setembro 100 Boa Vista RR"_s);
    EXPECT_EQ(p.score, u"EXACT"_s);
    EXPECT_EQ(p.entradaNome, u"Sete"_s);
    EXPECT_EQ(p.X, u"2.82"_s);
    EXPECT_EQ(p.Y, u"-60.67"_s);
}

TEST(LeDadosRet, RefusesDocumentsOutOfTheLayout)
{
    // In order: a document cut off before its end tags, text that is no XML, a well-formed
    // document with another root, and the right root without a Ret inside.
    for (const QByteArray &bad :
         {QByteArray("<DadosRet><Ret><X>1</X>"), QByteArray("nada"),
          QByteArray("<Outro><Ret/></Outro>"), QByteArray("<DadosRet></DadosRet>")}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_THROW(app::LeDadosRet(bad), Error);
    }
}

// The identification and the address go in the posted form, never in the address asked.
TEST(CurlGeolocalizador, PostsTheAddressToTheConfiguredServer)
{
    FakeHttpServer server({200, "text/xml; charset=UTF-8", posicao});
    app::CurlGeolocalizador client(server.baseAddress(), 5);

    const QByteArray answer = client.localiza(u"ID-SECRETO"_s, u"Boa Vista"_s, u"RR"_s,
                                              u"Rua Sete & Oito 100"_s, u"100"_s);

    EXPECT_EQ(answer, posicao);
    // The base address ends in a slash and the client adds "posicao" to it. The target has no
    // query string, so none of the fields show in the address.
    EXPECT_EQ(server.targets(), QStringList{u"/posicao"_s});
    // The ampersand in "Rua Sete & Oito 100" must be sent encoded, or the form would split there
    // and endereco would end at "Rua Sete ". QUrlQuery does not read a plus sign as a blank, so
    // blanks have to arrive percent-encoded for these comparisons to hold.
    const QUrlQuery form(QString::fromUtf8(server.lastRequest()));
    EXPECT_EQ(form.queryItemValue(u"cliente"_s, QUrl::FullyDecoded), u"ID-SECRETO"_s);
    EXPECT_EQ(form.queryItemValue(u"cidade"_s, QUrl::FullyDecoded), u"Boa Vista"_s);
    EXPECT_EQ(form.queryItemValue(u"uf"_s, QUrl::FullyDecoded), u"RR"_s);
    EXPECT_EQ(form.queryItemValue(u"endereco"_s, QUrl::FullyDecoded), u"Rua Sete & Oito 100"_s);
    EXPECT_EQ(form.queryItemValue(u"numero"_s, QUrl::FullyDecoded), u"100"_s);
}

TEST(CurlGeolocalizador, FailuresNeverCarryTheIdentification)
{
    FakeHttpServer server({500, "text/plain", "erro"});
    app::CurlGeolocalizador client(server.baseAddress(), 5);
    try {
        client.localiza(u"ID-SECRETO"_s, u"X"_s, u"RR"_s, u"Y"_s, u"1"_s);
        // FAIL records the failure and returns from the test; it does not throw, so the handler
        // below cannot swallow it.
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"O serviço de geolocalização respondeu com o código HTTP 500."_s);
        EXPECT_FALSE(e.message().contains(u"ID-SECRETO"_s));
    }
}

TEST(CurlGeolocalizador, UnconfiguredItSaysSo)
{
    // An empty address does not stop fromSettings from building a client; the complaint comes only
    // when localiza is called.
    registryWrite(app::geolocalizadorSettingsKey(), app::geolocalizadorAddressName(), u""_s);
    app::CurlGeolocalizador client = app::CurlGeolocalizador::fromSettings();
    try {
        client.localiza(u"ID"_s, u"X"_s, u"RR"_s, u"Y"_s, u"1"_s);
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(
            u"O endereço do serviço de geolocalização não está configurado"_s))
            << e.message().toStdString();
    }
}

// The identification goes in the body: a plain http address is refused before anything is
// sent, naming the setting; an address that is no address at all stays "inválido".
TEST(CurlGeolocalizador, RefusesAPlainHttpAddress)
{
    const struct {
        const char16_t *endereco;
        const char16_t *inicio;
    } casos[] = {
        {u"http://geo.exemplo.com.br/", u"O endereço do serviço de geolocalização ("},
        {u"HTTP://10.0.0.5:8080/geo/", u"O endereço do serviço de geolocalização ("},
        {u"ftp://geo.exemplo.com.br/", u"Endereço do serviço de geolocalização inválido"},
        {u"https:///posicao", u"Endereço do serviço de geolocalização inválido"},
    };
    for (const auto &c : casos) {
        app::CurlGeolocalizador client(QString::fromUtf16(c.endereco), 1);
        try {
            client.localiza(u"ID-SECRETO"_s, u"X"_s, u"RR"_s, u"Y"_s, u"1"_s);
            ADD_FAILURE() << "no error for " << QString::fromUtf16(c.endereco).toStdString();
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf16(c.inicio)))
                << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(u"ID-SECRETO"_s));
            // An expected beginning that ends in "(" marks the plain http cases. Only those must
            // also name the setting EnderecoBase and mention https, so that the user knows what to
            // change.
            if (QString::fromUtf16(c.inicio).endsWith(u'(')) {
                EXPECT_TRUE(e.message().contains(u"EnderecoBase"_s) &&
                            e.message().contains(u"https"_s))
                    << e.message().toStdString();
            }
        }
    }
}

TEST(CurlGeolocalizador, SettingsAreReadFromTheRegistryStore)
{
    // The blanks around the address are trimmed when it is read, and the timeout is stored as a
    // number, not as text.
    registryWrite(app::geolocalizadorSettingsKey(), app::geolocalizadorAddressName(),
                  u"  https://geo.exemplo.com.br/  "_s);
    registryWrite(app::geolocalizadorSettingsKey(), app::geolocalizadorTimeoutName(), 7);
    const app::CurlGeolocalizador client = app::CurlGeolocalizador::fromSettings();
    EXPECT_EQ(client.baseAddress(), u"https://geo.exemplo.com.br/"_s);
    EXPECT_EQ(client.timeoutSeconds(), 7);
}

namespace {

// Builds a service answer. A null score leaves the whole element out, which is a case of its own;
// x and y are pasted in unchanged, so blanks in them reach the reader and test its trimming.
QByteArray dadosRet(const char *score, const char *x, const char *y)
{
    QByteArray ret = "<DadosRet><Ret><endereco>e</endereco>";
    if (score)
        ret += QByteArray("<score>") + score + "</score>";
    return ret + "<entrada_nome>n</entrada_nome><X>" + x + "</X><Y>" + y + "</Y></Ret></DadosRet>";
}

QString enderecoPedido(const QByteArray &body)
{
    return QUrlQuery(QString::fromUtf8(body)).queryItemValue(u"endereco"_s, QUrl::FullyDecoded);
}

} // namespace

// The two-step rule against the service over HTTP: what each pair of answers stores, and
// what each request asks.
TEST(GeolocalizaEndereco, TheTwoStepRule)
{
    const app::EnderecoGeolocalizacao completo{u" Rua A & B "_s, u"10"_s, u"SAO PAULO"_s,
                                               u"SP"_s, u" 01001000 "_s};
    // Same address without a CEP, which leaves nothing to ask in a second step.
    app::EnderecoGeolocalizacao semCep = completo;
    semCep.cep.clear();
    // The answers are served in order, one for each request. An empty latitude or longitude means
    // that no value is kept for that axis, and asked lists the endereco field of each request.
    struct Case {
        const char *what;
        app::EnderecoGeolocalizacao endereco;
        QList<QByteArray> answers;
        bool respondeu;
        QString latitude, longitude;
        QStringList asked;
    };
    // The parts are trimmed and joined by single blanks, and the ampersand becomes E: " Rua A & B
    // " with "10" starts the line as "Rua A E B 10". Empty parts leave no gap, as the last case
    // shows with "SAO PAULO SP 01001000".
    const QString linha = u"Rua A E B 10 SAO PAULO SP 01001000"_s;
    // A first answer that is not APPROXIMATE, or has no score, is kept as it is, even with one
    // axis empty. An APPROXIMATE one is dropped and the CEP alone is asked, if there is one. When
    // the second is approximate too, an axis is kept only if it differs from the first after
    // trimming: -23.5 and -46.6 followed by -23.5 and -46.7 keep no latitude and the longitude
    // -46.7. A blank first answer counts as no reply; a blank second still leaves respondeu true.
    const Case cases[] = {
        {"blank answer", completo, {"  \r\n "}, false, {}, {}, {linha}},
        {"precise", completo, {dadosRet("EXACT", "-23.55", "-46.63")}, true, u"-23.55"_s,
         u"-46.63"_s, {linha}},
        {"no score is precise", completo, {dadosRet(nullptr, " -23.5 ", "-46.6")}, true,
         u"-23.5"_s, u"-46.6"_s, {linha}},
        {"X empty, Y set", completo, {dadosRet("EXACT", " ", "-46.6")}, true, {}, u"-46.6"_s,
         {linha}},
        {"approximate without CEP", semCep, {dadosRet("APPROXIMATE", "-23.5", "-46.6")}, true,
         {}, {}, {u"Rua A E B 10 SAO PAULO SP"_s}},
        {"approximate, then precise by CEP", completo,
         {dadosRet("APPROXIMATE", "-23.5", "-46.6"), dadosRet("ROOFTOP", "-23.55", "")}, true,
         u"-23.55"_s, {}, {linha, u"01001000"_s}},
        {"approximate, then blank", completo, {dadosRet("APPROXIMATE", "-23.5", "-46.6"), " "},
         true, {}, {}, {linha, u"01001000"_s}},
        {"two approximate answers alike", completo,
         {dadosRet("APPROXIMATE", "-23.5", "-46.6"), dadosRet("APPROXIMATE", " -23.5", "-46.6 ")},
         true, {}, {}, {linha, u"01001000"_s}},
        {"second approximate, longitude differs", completo,
         {dadosRet("APPROXIMATE", "-23.5", "-46.6"), dadosRet("APPROXIMATE", "-23.5", "-46.7")},
         true, {}, u"-46.7"_s, {linha, u"01001000"_s}},
        {"no street nor number", {{}, u" "_s, u"SAO PAULO"_s, u"SP"_s, u"01001000"_s},
         {dadosRet("EXACT", "-23.55", "-46.63")}, true, u"-23.55"_s, u"-46.63"_s,
         {u"SAO PAULO SP 01001000"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new server for each case keeps the recorded requests of one case out of the next.
        FakeHttpServer server({200, "text/xml", ""});
        server.scriptInTurn(c.answers);
        app::CurlGeolocalizador client(server.baseAddress(), 5);
        const app::CoordenadasGeolocalizacao r =
            app::GeolocalizaEndereco(client, u"ID"_s, c.endereco);
        EXPECT_EQ(r.respondeu, c.respondeu);
        EXPECT_EQ(r.latitude, c.latitude);
        EXPECT_EQ(r.longitude, c.longitude);
        EXPECT_EQ(r.pedidos, c.asked.size());
        QStringList asked;
        for (const QByteArray &body : server.requestBodies())
            asked << enderecoPedido(body);
        // Comparing the whole list catches a needless second request as well as a missing one.
        EXPECT_EQ(asked, c.asked);
        // The other fields go trimmed and alike in both requests.
        const QUrlQuery form(QString::fromUtf8(server.lastRequest()));
        EXPECT_EQ(form.queryItemValue(u"numero"_s), c.endereco.numero.trimmed());
        EXPECT_EQ(form.queryItemValue(u"cidade"_s, QUrl::FullyDecoded), u"SAO PAULO"_s);
        EXPECT_EQ(form.queryItemValue(u"cliente"_s), u"ID"_s);
    }
}

TEST(GeolocalizaEndereco, AFailureSaysWhichRequestAndStepFailed)
{
    // With every part filled in, the first request asks "Rua A 1 X SP 01001000" and the second
    // only "01001000", so the address in the error tells which one failed.
    const app::EnderecoGeolocalizacao e{u"Rua A"_s, u"1"_s, u"X"_s, u"SP"_s, u"01001000"_s};
    struct Case {
        const char *what;
        int status;
        QList<QByteArray> answers;
        app::FalhaGeolocalizacao::Etapa etapa;
        int pedido;
        QString endereco;
    };
    // Etapa::Pedido means that the HTTP exchange failed, Etapa::Leitura that an answer arrived but
    // could not be read. Requests are counted from 1, and a failure in the second is reported even
    // though the first had given an approximate position.
    const Case cases[] = {
        {"server error", 500, {}, app::FalhaGeolocalizacao::Etapa::Pedido, 1,
         u"Rua A 1 X SP 01001000"_s},
        {"bad first answer", 200, {"<DadosRet><Ret>"}, app::FalhaGeolocalizacao::Etapa::Leitura,
         1, u"Rua A 1 X SP 01001000"_s},
        {"second request fails", 500, {dadosRet("APPROXIMATE", "-23", "-46")},
         app::FalhaGeolocalizacao::Etapa::Pedido, 2, u"01001000"_s},
        {"bad second answer", 200, {dadosRet("APPROXIMATE", "-23", "-46"), "<Outro/>"},
         app::FalhaGeolocalizacao::Etapa::Leitura, 2, u"01001000"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The status given here applies once the scripted answers have run out. With 500 and one
        // scripted answer, the first request succeeds and the second fails.
        FakeHttpServer server({c.status, "text/xml", "x"});
        server.scriptInTurn(c.answers);
        app::CurlGeolocalizador client(server.baseAddress(), 5);
        try {
            app::GeolocalizaEndereco(client, u"ID-SECRETO"_s, e);
            ADD_FAILURE() << "no error";
        } catch (const app::FalhaGeolocalizacao &f) {
            EXPECT_EQ(f.etapa(), c.etapa);
            EXPECT_EQ(f.pedido(), c.pedido);
            EXPECT_EQ(f.endereco(), c.endereco);
            EXPECT_FALSE(f.message().isEmpty());
            EXPECT_FALSE(f.message().contains(u"ID-SECRETO"_s));
        }
    }
}

TEST(CoordenadaGeolocalizacao, ReadsThePointWhateverTheLocale)
{
    // Keeps the current default locale, which holds for the whole process, so that the last line
    // can put it back for later tests.
    const QLocale antes;
    // German writes the decimal comma and groups thousands with a point, so a reading that
    // followed the default locale would not take "-22.9056" as -22.9056.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto latitude = [](const QString &t) {
        return app::CoordenadaGeolocalizacao(t, app::EixoGeolocalizacao::Latitude);
    };
    EXPECT_EQ(latitude(u"-22.9056"_s), -22.9056);
    // A comma is accepted as the decimal mark too, and outer blanks are ignored.
    EXPECT_EQ(latitude(u" -22,9056 "_s), -22.9056);
    EXPECT_EQ(latitude(u"2.82"_s), 2.82);
    EXPECT_FALSE(latitude(u" "_s));
    // More than one separator is refused, not interpreted: "1.234,5" does not become 1234.5.
    EXPECT_FALSE(latitude(u"-22.905.6"_s));
    EXPECT_FALSE(latitude(u"1.234,5"_s));
    QLocale::setDefault(antes);
}

TEST(CoordenadaGeolocalizacao, RefusesWhatIsNoPointOfTheEarthSayingWhy)
{
    using app::EixoGeolocalizacao;
    struct Case {
        const char *texto;
        EixoGeolocalizacao eixo;
        const char *motivo; // empty: read
    };
    // The limits themselves are valid, and the first step beyond them is not: 90 is read,
    // 90.000001 is refused. 1e308 still fits a double and fails on the range, while 1e309
    // overflows and fails as a number. "nan" needs a check of its own, because every comparison of
    // NaN with a limit is false.
    const Case cases[] = {
        {"90", EixoGeolocalizacao::Latitude, ""},
        {"-90", EixoGeolocalizacao::Latitude, ""},
        {"180", EixoGeolocalizacao::Longitude, ""},
        {"-180", EixoGeolocalizacao::Longitude, ""},
        {"90.000001", EixoGeolocalizacao::Latitude, "'90.000001' não é uma latitude (de -90 a 90)"},
        {"999.5", EixoGeolocalizacao::Longitude, "'999.5' não é uma longitude (de -180 a 180)"},
        {"1e308", EixoGeolocalizacao::Latitude, "não é uma latitude"},
        {"nan", EixoGeolocalizacao::Latitude, "'nan' não é um número válido"},
        {"NaN", EixoGeolocalizacao::Longitude, "não é um número válido"},
        {"inf", EixoGeolocalizacao::Longitude, "não é um número válido"},
        {"-inf", EixoGeolocalizacao::Latitude, "não é um número válido"},
        {"1e309", EixoGeolocalizacao::Latitude, "não é um número válido"},
    };
    for (const Case &c : cases) {
        QString motivo;
        const auto v = app::CoordenadaGeolocalizacao(QString::fromLatin1(c.texto), c.eixo, &motivo);
        // An empty motivo in the table stands for a value that must be read; otherwise there must
        // be no value, and the reason must contain the given text.
        EXPECT_EQ(v.has_value(), *c.motivo == 0) << c.texto;
        EXPECT_TRUE(motivo.contains(QString::fromUtf8(c.motivo))) << c.texto << motivo.toStdString();
    }
}

// Without an installed server and with no address set, there is no server to ask.
TEST(ServidorDaExecucao, TheInstalledOneElseTheSettingElseNone)
{
    // A blank address counts as none, so the result is null and callers have to check for it.
    registryWrite(app::geolocalizadorSettingsKey(), app::geolocalizadorAddressName(), u" "_s);
    EXPECT_EQ(app::ServidorDaExecucao().get(), nullptr);
    registryWrite(app::geolocalizadorSettingsKey(), app::geolocalizadorAddressName(),
                  u"http://127.0.0.1:9/"_s);
    // Only the existence of a client is checked; nothing is sent to this address.
    EXPECT_NE(app::ServidorDaExecucao().get(), nullptr);
    FakeHttpServer server;
    app::CurlGeolocalizador instalado(server.baseAddress(), 5);
    app::Geolocalizador *antes = app::installGeolocalizador(&instalado);
    // The installed service wins although an address is still set. It lives on the stack, so the
    // returned pointer must not delete it.
    EXPECT_EQ(app::ServidorDaExecucao().get(), &instalado);
    // Puts the previous service back before instalado goes out of scope; otherwise the installed
    // pointer would dangle.
    app::installGeolocalizador(antes);
    registryWrite(app::geolocalizadorSettingsKey(), app::geolocalizadorAddressName(), u""_s);
}
