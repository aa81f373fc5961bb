// The map of the composition III: which rows are geocoded, what is stored in the customer's
// record, the messages handed back, and the page handed to the browser.

#include "logistics/regras/mapa_composicao3.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/geolocalizador.h"
#include "framework/core/app_home.h"
#include "framework/core/registry_store.h"
#include "framework/db/database.h"
#include "framework/testing/fake_http_server.h"
#include "framework/testing/test_database.h"
#include "salesforce/salesforce_schema.h"

#include <QFile>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;
using tarvo::testing::FakeHttpServer;

namespace {

// Builds one service answer holding a single result. X carries the latitude and Y the longitude,
// as the tests pass and read them back, so swapping the arguments gives a wrong position and not a
// parse error. The values are raw text, which lets a case send "NaN" or "-51,5,1".
QByteArray dadosRet(const char *score, const char *x, const char *y)
{
    // The leading QByteArray makes each + a concatenation; two bare character pointers cannot be
    // added.
    return QByteArray("<DadosRet><Ret><endereco>e</endereco><score>") + score +
           "</score><entrada_nome>n</entrada_nome><X>" + x + "</X><Y>" + y +
           "</Y></Ret></DadosRet>";
}

// Company 1's customers 10, 20 and 30 with their delivery positions (20 has none), and the
// geolocation service on 127.0.0.1.
struct Fixture {
    // Member order matters here: db refers into t, geo takes its address from server, and antes is
    // filled by installing geo, so each needs the ones declared before it.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    salesforce::registerSalesforceSchema}};
    db::Database &db = t.db();
    FakeHttpServer server{{200, "text/xml", ""}};
    app::CurlGeolocalizador geo{server.baseAddress(), 5};
    // Code that is handed no service, such as DemonstraMapaCompo3, finds this one installed. The
    // pointer received is kept so that the destructor can put it back while geo still exists.
    app::Geolocalizador *antes = app::installGeolocalizador(&geo);

    Fixture()
    {
        const QString cliente = u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL,"
                                " NOME_FANTASIA, LATITUDE_AUX, LONGITUDE_AUX) VALUES"
                                " (?, ?, ?, ?, ?, ?)"_s;
        db.exec(cliente, {1, 10, u"MERCADO A LTDA"_s, u"MERCADO A"_s, -10.0, -40.0});
        db.exec(cliente, {1, 20, u"BAR B LTDA"_s, u"BAR B"_s, QVariant(), QVariant()});
        db.exec(cliente, {1, 30, u"LOJA C LTDA"_s, u"LOJA C"_s, -20.0, -50.0});
        // Same customer code under another company, so that an update that forgot COD_EMP would
        // change this row and be noticed.
        db.exec(cliente, {2, 10, u"OUTRA EMPRESA"_s, u"OUTRA"_s, -1.0, -1.0});
        db.exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, ID_AUTENTICACAO_CLI) VALUES (1, 'ID-1')"_s);
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, API_KEY_GOOGLE_MAPS) VALUES (1, 'CHAVE')"_s);
    }
    ~Fixture() { app::installGeolocalizador(antes); }

    // Derives every text from codCli so that an expected value can be worked out by hand. The
    // postal code ends in codCli % 10, so customers 10, 20 and 30 all get 01001000. seqEntrega
    // starts equal to codPed; a test that must tell them apart overwrites it.
    static PedidoMapaCompo3 pedido(int codPed, int codCli, std::optional<double> lat,
                                   std::optional<double> lng)
    {
        PedidoMapaCompo3 p;
        p.codPed = codPed;
        p.seqEntrega = codPed;
        p.codCli = codCli;
        p.nomeFantasia = u"FANTASIA %1"_s.arg(codCli);
        p.razaoSocial = u"RAZAO %1"_s.arg(codCli);
        p.endereco = u"RUA %1"_s.arg(codCli);
        p.numero = u"1"_s;
        p.cep = u"0100100%1"_s.arg(codCli % 10);
        p.bairro = u"CENTRO"_s;
        p.cidade = u"SAO PAULO"_s;
        p.uf = u"SP"_s;
        p.latitude = lat;
        p.longitude = lng;
        return p;
    }

    // The rows repeat the positions stored by the constructor. An unchanged row and an unchanged
    // record therefore both read -20, -50 for customer 30.
    QList<PedidoMapaCompo3> lista()
    {
        return {pedido(1, 10, -10, -40), pedido(2, 20, {}, {}), pedido(3, 30, -20, -50)};
    }

    // Returns the latitude, then the longitude, as variants, so that a NULL stays distinct from 0.
    // A missing row fails the expectation but does not stop the test.
    std::pair<QVariant, QVariant> posicao(int empresa, int codCli)
    {
        QSqlQuery q = db.exec(u"SELECT LATITUDE_AUX, LONGITUDE_AUX FROM TCLIENTES"
                              " WHERE COD_EMP = ? AND COD_CLI = ?"_s,
                              {empresa, codCli});
        EXPECT_TRUE(q.next());
        return {q.value(0), q.value(1)};
    }

    // The address field of each request in the order received, percent-decoded so that it compares
    // with plain text. Its length also shows how many requests were made.
    QStringList enderecosPedidos() const
    {
        QStringList out;
        for (const QByteArray &body : server.requestBodies())
            out << QUrlQuery(QString::fromUtf8(body))
                       .queryItemValue(u"endereco"_s, QUrl::FullyDecoded);
        return out;
    }
};

} // namespace

// A row without a position is only named; a precise answer replaces the stored position even
// when one was there; two approximate answers that agree store nothing, and a later row does
// not inherit an earlier row's coordinates.
TEST(MapaComposicao3, GeocodesTheRowsWithAPositionAndNamesTheOthers)
{
    Fixture f;
    f.server.scriptInTurn({dadosRet("EXACT", "-22.9056", "-43.2096"),
                           dadosRet("APPROXIMATE", "-21", "-51"),
                           dadosRet("APPROXIMATE", "-21", "-51")});
    QList<PedidoMapaCompo3> lista = f.lista();
    const GeocodificacaoCompo3 r = GeocodificaPedidosCompo3(f.db, 1, f.geo, lista);

    EXPECT_FALSE(r.interrompida);
    // Coordinates are counted, not customers: latitude and longitude of customer 10 make 2, and
    // customer 30 adds none.
    EXPECT_EQ(r.gravados, 2);
    EXPECT_EQ(r.semCoordenadas, QList<int>{20});
    // The exact answer for customer 10 needs one request. The approximate one for customer 30
    // leads to a second request with the postal code alone, and customer 20 is never asked about.
    EXPECT_EQ(f.enderecosPedidos(), (QStringList{u"RUA 10 1 SAO PAULO SP 01001000"_s,
                                                 u"RUA 30 1 SAO PAULO SP 01001000"_s,
                                                 u"01001000"_s}));
    EXPECT_EQ(QUrlQuery(QString::fromUtf8(f.server.requestBodies().value(0)))
                  .queryItemValue(u"cliente"_s),
              u"ID-1"_s);
    // The number keeps its digits on both engines, in the customer's record and in the row.
    const auto [lat10, lng10] = f.posicao(1, 10);
    EXPECT_EQ(lat10.toDouble(), -22.9056);
    EXPECT_EQ(lng10.toDouble(), -43.2096);
    // The list is updated in place, so what is drawn from it later uses the new position.
    EXPECT_EQ(lista.at(0).latitude, -22.9056);
    // The service said -21, -51 twice, yet the record keeps its earlier -20, -50.
    const auto [lat30, lng30] = f.posicao(1, 30);
    EXPECT_EQ(lat30.toDouble(), -20.0);
    EXPECT_EQ(lng30.toDouble(), -50.0);
    EXPECT_EQ(lista.at(2).latitude, -20.0);
    EXPECT_TRUE(f.posicao(1, 20).first.isNull());
    EXPECT_EQ(f.posicao(2, 10).first.toDouble(), -1.0); // another company's customer 10

    ASSERT_TRUE(r.centro.has_value());
    // Midpoint of the two rows that have a position, taken after the update: (-22.9056 - 20) / 2 =
    // -21.4528. The old -10 of customer 10 would give -15, and customer 20 takes no part.
    EXPECT_DOUBLE_EQ(r.centro->latitude, (-22.9056 - 20.0) / 2);
    ASSERT_EQ(r.mensagens.size(), 1);
    EXPECT_EQ(r.mensagens.at(0).tipo, u"I"_s);
    EXPECT_EQ(r.mensagens.at(0).texto,
              u"Existe um ou mais clientes sem coordenada cadastrada.\rPara demonstrar no mapa,"
              " atualizar coordenada no cadastro do cliente.\r\rCódigo de Cliente(s) sem"
              " coordenada : 20"_s);
}

TEST(MapaComposicao3, AFailureEndsTheRunAndKeepsWhatWasStored)
{
    struct Case {
        const char *what;
        QList<QByteArray> answers; // then every request fails with 500
        QString texto;
        QString tipo;
        // Counted per coordinate: 2 is customer 10 alone, 3 adds the latitude of customer 30.
        int gravados;
    };
    // Customer 10 succeeds in every case and customer 30 fails at a different step. A failed
    // address request gives the identification message of type I; later failures give type E.
    // Latitude is checked and stored before longitude, so a bad latitude leaves 2 stored and a bad
    // longitude leaves 3. "NaN" has its own case because it compares false with both limits, so a
    // range test written as "below -90 or above 90" would let it through.
    const Case cases[] = {
        {"the address request",
         {dadosRet("EXACT", "-22.5", "-43.5")},
         u"ID de Usuário para Consumir WebService não encontrado!\rVerifique as configurações"
         " do ZeruziVAZ Izorodu.\rMsg. Orig.: O serviço de geolocalização respondeu com o código"
         " HTTP 500."_s,
         u"I"_s,
         2},
        {"the postal-code request",
         {dadosRet("EXACT", "-22.5", "-43.5"), dadosRet("APPROXIMATE", "-21", "-51")},
         u"Erro ao obter dados de Coordenadas\rMsg Org: O serviço de geolocalização respondeu"
         " com o código HTTP 500."_s,
         u"E"_s,
         2},
        {"a latitude past the pole",
         {dadosRet("EXACT", "-22.5", "-43.5"), dadosRet("EXACT", "12345678901.5", "-51")},
         u"Erro ao obter dados de Coordenadas\rMsg Org: '12345678901.5' não é um valor válido"
         " para LATITUDE_AUX: '12345678901.5' não é uma latitude (de -90 a 90)."_s,
         u"E"_s,
         2},
        {"a latitude that is no number",
         {dadosRet("EXACT", "-22.5", "-43.5"), dadosRet("EXACT", "NaN", "-51")},
         u"Erro ao obter dados de Coordenadas\rMsg Org: 'NaN' não é um valor válido para"
         " LATITUDE_AUX: 'NaN' não é um número válido."_s,
         u"E"_s,
         2},
        {"a longitude past the antimeridian",
         {dadosRet("EXACT", "-22.5", "-43.5"), dadosRet("EXACT", "-21", "999.5")},
         u"Erro ao obter dados de Coordenadas\rMsg Org: '999.5' não é um valor válido para"
         " LONGITUDE_AUX: '999.5' não é uma longitude (de -180 a 180)."_s,
         u"E"_s,
         3},
        {"a coordinate that is no number",
         {dadosRet("EXACT", "-22.5", "-43.5"), dadosRet("EXACT", "-21", "-51,5,1")},
         u"Erro ao obter dados de Coordenadas\rMsg Org: '-51,5,1' não é um valor válido para"
         " LONGITUDE_AUX: '-51,5,1' não é um número válido."_s,
         u"E"_s,
         3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case, since the previous one has already changed the customers'
        // positions and used up its answers.
        Fixture f;
        f.server.script(500, "falhou");
        f.server.scriptInTurn(c.answers);
        QList<PedidoMapaCompo3> lista = f.lista();
        const GeocodificacaoCompo3 r = GeocodificaPedidosCompo3(f.db, 1, f.geo, lista);
        EXPECT_TRUE(r.interrompida);
        EXPECT_EQ(r.gravados, c.gravados);
        // Customer 20 still has no position, so a completed run would have warned about it. The
        // assertion also guards the at(0) calls below.
        ASSERT_EQ(r.mensagens.size(), 1); // no warning after a failure
        EXPECT_EQ(r.mensagens.at(0).texto, c.texto);
        EXPECT_EQ(r.mensagens.at(0).tipo, c.tipo);
        EXPECT_EQ(f.posicao(1, 10).first.toDouble(), -22.5);
        // With 3 stored, customer 30 is left with the new latitude -21 beside the old longitude
        // -50: the latitude is not undone when the longitude is refused.
        EXPECT_EQ(f.posicao(1, 30).first.toDouble(), c.gravados == 3 ? -21.0 : -20.0);
        EXPECT_EQ(f.posicao(1, 30).second.toDouble(), -50.0);
    }
}

TEST(MapaComposicao3, TheIdentificationSent)
{
    Fixture f;
    EXPECT_EQ(IdAutenticacaoMapa(f.db, 1), u"ID-1"_s);
    // An identifier, kept in the clear: read, it is left as it is.
    EXPECT_EQ(f.db.scalar(u"SELECT ID_AUTENTICACAO_CLI FROM PDAS_CONFIG WHERE COD_EMP = 1"_s)
                  .toString(),
              u"ID-1"_s);
    EXPECT_EQ(IdAutenticacaoMapa(f.db, 1), u"ID-1"_s);
    // A row whose identification is NULL yields a fixed text, while company 3, with no row at all,
    // yields an empty string.
    f.db.exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, ID_AUTENTICACAO_CLI) VALUES (2, NULL)"_s);
    EXPECT_EQ(IdAutenticacaoMapa(f.db, 2), u"Cliente sem ID de Autenticação"_s);
    EXPECT_EQ(IdAutenticacaoMapa(f.db, 3), QString());
}

// The markers: one per row with both coordinates, the texts escaped, the centre and zoom 8.
TEST(MapaComposicao3, TheCallsOfThePage)
{
    // The second row has a latitude but no longitude, so it gets no marker. Three calls remain:
    // the map's creation, then the markers of the first and third rows.
    QList<PedidoMapaCompo3> lista{Fixture::pedido(1, 10, -10, -40),
                                  Fixture::pedido(2, 20, -12, {}),
                                  Fixture::pedido(3, 30, -20, -50)};
    lista[2].nomeFantasia = u"BAR \"DO ZÉ\" <b>"_s;
    // Differs from codPed 3, which proves that the label shows the delivery sequence and not the
    // order number.
    lista[2].seqEntrega = 7;
    CentroMapa centro;
    centro.latitude = -15;
    centro.longitude = -45;
    const QStringList chamadas = ChamadasMapaCompo3(lista, centro, u"0"_s, u"http://m/x.gif"_s);
    ASSERT_EQ(chamadas.size(), 3);
    EXPECT_EQ(chamadas.at(0), u"CriaMapa(\"-15\",\"-45\",8);"_s);
    EXPECT_TRUE(chamadas.at(1).startsWith(
        u"InserePontosMapa(\"-10\",\"-40\",\"http://m/x.gif\",\"Sequência: 1\",\"Cliente: "
        "FANTASIA 10<br>RUA 10, 1<br>01001000, CENTRO, SAO PAULO<br>\");"_s
            .replace(u"<"_s, u"\\u003c"_s)
            .replace(u">"_s, u"\\u003e"_s)))
        << chamadas.at(1).toStdString();
    EXPECT_TRUE(chamadas.at(2).contains(u"\"Sequência: 7\""_s));
    // The name reaches the page as text: no quote ends the string, no tag opens.
    EXPECT_TRUE(chamadas.at(2).contains(
        u"BAR \\u0026quot;DO ZÉ\\u0026quot; \\u0026lt;b\\u0026gt;"_s))
        << chamadas.at(2).toStdString();

    const PedidoMapaCompo3 &p = lista.at(0);
    // The option picks the name shown: "0" gives nomeFantasia, as in the calls above, "1" gives
    // razaoSocial, and "2" leaves it blank although the row has both.
    EXPECT_TRUE(InfoPontoCompo3(p, u"1"_s).startsWith(u"Cliente: RAZAO 10<br>"_s));
    EXPECT_TRUE(InfoPontoCompo3(p, u"2"_s).startsWith(u"Cliente: <br>"_s));
}

TEST(MapaComposicao3, DemonstrarNoMapaWritesThePageAndHandsItToTheBrowser)
{
    Fixture f;
    registryWrite(mapaEntregasSettingsKey(), u"ServidorMarcador"_s, u"https://img.exemplo/"_s);
    // The answers repeat the stored positions, so the centre is easy to check: the middle of -10
    // and -20 is -15, and of -40 and -50 is -45.
    f.server.scriptInTurn({dadosRet("EXACT", "-10", "-40"), dadosRet("EXACT", "-20", "-50")});
    QList<PedidoMapaCompo3> lista = f.lista();
    QList<QUrl> abertos;
    // No service is passed in; the one installed by the fixture answers. The callback stands for
    // the browser and records each address it is given, returning true for success.
    const MapaCompo3 m = DemonstraMapaCompo3(f.db, 1, lista, u"0"_s, u"ZONA NORTE"_s,
                                             [&](const QUrl &u) {
                                                 abertos << u;
                                                 return true;
                                             });
    EXPECT_TRUE(m.desenhado);
    EXPECT_EQ(m.legenda, u"Pontos no mapa se referem aos clientes do itinerário ZONA NORTE"_s);
    EXPECT_EQ(m.arquivo, homePath(u"rymapa/RyMapa.html"_s));
    EXPECT_EQ(abertos, QList<QUrl>{QUrl::fromLocalFile(m.arquivo)});
    ASSERT_EQ(m.mensagens.size(), 1); // the customer without a position
    QFile page(m.arquivo);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains(u"key=CHAVE"_s));
    EXPECT_TRUE(html.contains(u"CriaMapa(\"-15\",\"-45\",8);"_s));
    // The opening quote in the pattern limits the count to calls that start with a string
    // argument, so a function definition with named parameters is not counted.
    EXPECT_EQ(html.count(u"InserePontosMapa(\""_s), 2);
    EXPECT_TRUE(html.contains(u"\"https://img.exemplo/morvicgeo/vendas/1-n_visit.gif\""_s));
    // This setting lives outside the fixture's database and its destructor does not touch it, so
    // the test clears it itself.
    registryWrite(mapaEntregasSettingsKey(), u"ServidorMarcador"_s, u""_s);
}

TEST(MapaComposicao3, DemonstrarNoMapaRefusals)
{
    Fixture f;
    QList<PedidoMapaCompo3> lista = f.lista();
    const auto abre = [](const QUrl &) { return true; };

    QList<PedidoMapaCompo3> vazia;
    // An empty list ends quietly, with no message even about missing positions.
    EXPECT_TRUE(DemonstraMapaCompo3(f.db, 1, vazia, u"0"_s, {}, abre).mensagens.isEmpty());

    // No service set up: nothing is asked and no page written.
    app::installGeolocalizador(nullptr);
    // With the null install above, this leaves neither an installed service nor a configured
    // address.
    registryWrite(app::geolocalizadorSettingsKey(), app::geolocalizadorAddressName(), u""_s);
    MapaCompo3 m = DemonstraMapaCompo3(f.db, 1, lista, u"0"_s, {}, abre);
    EXPECT_FALSE(m.desenhado);
    ASSERT_EQ(m.mensagens.size(), 1);
    EXPECT_EQ(m.mensagens.at(0).texto,
              u"Biblioteca de Dados para Geo Localização não disponível!\rEntre em contato com o"
              " suporte caso deseje utilizar esta função."_s);
    EXPECT_EQ(m.mensagens.at(0).tipo, u"I"_s);
    // The count covers the whole fixture, so it also shows that the empty list sent no request.
    EXPECT_EQ(f.server.requests(), 0);
    EXPECT_FALSE(QFile::exists(homePath(u"rymapa/RyMapa.html"_s)));

    // The browser cannot be reached: the positions are stored, the map is not drawn.
    app::installGeolocalizador(&f.geo);
    // One answer for every request, so customers 10 and 30 both move to -11, -41.
    f.server.script(200, dadosRet("EXACT", "-11", "-41"));
    m = DemonstraMapaCompo3(f.db, 1, lista, u"0"_s, {}, [](const QUrl &) { return false; });
    EXPECT_FALSE(m.desenhado);
    // The warning about customer 20 comes first and the browser error second, hence at(1) below.
    ASSERT_EQ(m.mensagens.size(), 2);
    EXPECT_TRUE(m.mensagens.at(1).texto.startsWith(u"Erro ao acessar mapa!\rMsg. Orig.: "_s));
    // Positions are stored before the browser is tried, and its failure does not take them back.
    EXPECT_EQ(f.posicao(1, 30).first.toDouble(), -11.0);
}
