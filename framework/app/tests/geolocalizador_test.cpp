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

const QByteArray posicao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                           "<DadosRet><Ret><endereco>Rua Sete de Setembro 100 Boa Vista RR"
                           "</endereco><score>EXACT</score><entrada_nome>Sete</entrada_nome>"
                           "<X>2.82</X><Y>-60.67</Y></Ret></DadosRet>";

} // namespace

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
    EXPECT_EQ(server.targets(), QStringList{u"/posicao"_s});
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
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"O serviço de geolocalização respondeu com o código HTTP 500."_s);
        EXPECT_FALSE(e.message().contains(u"ID-SECRETO"_s));
    }
}

TEST(CurlGeolocalizador, UnconfiguredItSaysSo)
{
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

TEST(CurlGeolocalizador, SettingsAreReadFromTheRegistryStore)
{
    registryWrite(app::geolocalizadorSettingsKey(), app::geolocalizadorAddressName(),
                  u"  https://geo.exemplo.com.br/  "_s);
    registryWrite(app::geolocalizadorSettingsKey(), app::geolocalizadorTimeoutName(), 7);
    const app::CurlGeolocalizador client = app::CurlGeolocalizador::fromSettings();
    EXPECT_EQ(client.baseAddress(), u"https://geo.exemplo.com.br/"_s);
    EXPECT_EQ(client.timeoutSeconds(), 7);
}
