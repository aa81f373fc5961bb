#pragma once

// The map page of the automatic load composition III and of an itinerary's delivery order: the
// delivery positions of the batch's orders (or of the itinerary's customers) are asked of the
// geolocation service, stored in the customer's record
// (TCLIENTES.LATITUDE_AUX, LONGITUDE_AUX) and shown as markers on a page written into the home
// folder (rymapa/RyMapa.html) that the system browser opens. No request and no message runs
// inside a transaction: each customer's coordinates are written by themselves after their
// answer, and the messages are handed back for the window to show in order.

#include "framework/core/map_page.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
struct RowSet;
}

namespace tarvo::app {
class Geolocalizador;
}

namespace tarvo::logistics {

// One order row of the composition list, as the window shows it.
struct PedidoMapaCompo3 {
    int codPed = 0;
    QVariant seqEntrega; // the delivery sequence as shown
    int codCli = 0;
    QString razaoSocial;
    QString nomeFantasia;
    // The order's delivery address.
    QString endereco;
    QString numero;
    QString cep;
    QString bairro;
    QString cidade; // the city's name
    QString uf;
    // The customer's delivery position; nullopt when not registered.
    std::optional<double> latitude;
    std::optional<double> longitude;

    bool temCoordenadas() const { return latitude.has_value() && longitude.has_value(); }
};

// The rows of a list holding COD_CLI, SEQ_ENTREGA, RAZAO_SOCIAL, NOME_FANTASIA, ENDERECO,
// NUMERO, CEP, BAIRRO, CIDADE, UF, LATITUDE_AUX and LONGITUDE_AUX (and COD_PED when
// `comPedido`), as the map reads them; an empty coordinate is no position.
QList<PedidoMapaCompo3> PontosMapaDaLista(const db::RowSet &lista, bool comPedido);

// The map's centre over the rows with both coordinates (CentroMapa::DosPontos).
std::optional<CentroMapa> CentroDosPedidos(const QList<PedidoMapaCompo3> &pedidos);

// A message for the window to show (MensagemSistema kind "I" or "E").
struct MensagemMapaCompo3 {
    QString texto;
    QString tipo;
};

// ID_AUTENTICACAO_CLI of the company's handheld configuration as the logistics maps send it:
// "Cliente sem ID de Autenticação" when the company's row holds none, empty without a row.
QString IdAutenticacaoMapa(db::Database &db, int empresa);

// The marker image of the deliveries: "/morvicgeo/vendas/1-n_visit.gif" on the host of the
// workstation's setting (registry store, key "<Tarvo>\MapaEntregas", value "ServidorMarcador");
// empty when the host is not set, and the map shows its own marker.
QString ImagemMarcadorEntrega();
QString mapaEntregasSettingsKey();

// What a run of the geocoding did. `pedidos` keeps the new coordinates of every row stored.
struct GeocodificacaoCompo3 {
    QList<int> semCoordenadas;  // customers of the rows without a position, in list order
    int gravados = 0;           // coordinates written
    bool interrompida = false;  // a failure ended the run (its message is in `mensagens`)
    std::optional<CentroMapa> centro; // over the rows with both coordinates, not zero
    QList<MensagemMapaCompo3> mensagens;
};

// Asks the service for the delivery position of every row that already has one (a row without
// is only listed) and stores what the two-step rule gives, each coordinate by itself, in the
// customer's record and in the row. Stops at the first failure with its message; what was
// stored before it stays. Ends with the warning naming the customers without a position.
GeocodificacaoCompo3 GeocodificaPedidosCompo3(db::Database &db, int empresa,
                                              app::Geolocalizador &servidor,
                                              QList<PedidoMapaCompo3> &pedidos);

// The marker's click text: "Cliente: " + the name (trade name for TIPO_EXIBICAO "0", legal
// name for "1", none otherwise) + "<br>" + street, number + "<br>" + CEP, district, city +
// "<br>", every value trimmed and HTML-escaped.
QString InfoPontoCompo3(const PedidoMapaCompo3 &pedido, const QString &tipoExibicao);

// The page's calls: CriaMapa at the centre with zoom 8, then InserePontosMapa for each row with
// both coordinates, in list order. Coordinates go as texts with a "." decimal point.
QStringList ChamadasMapaCompo3(const QList<PedidoMapaCompo3> &pedidos, const CentroMapa &centro,
                               const QString &tipoExibicao, const QString &imagemMarcador);

// "Pontos no mapa se referem aos clientes do itinerário " + the itinerary's description.
QString LegendaMapaCompo3(const QString &descricaoItinerario);

using AbreNavegador = std::function<bool(const QUrl &)>;

struct MapaCompo3 {
    bool desenhado = false; // the page was written and handed to the browser
    QString arquivo;        // the page
    QString legenda;        // the caption above the map, once drawn
    GeocodificacaoCompo3 geocodificacao;
    QList<MensagemMapaCompo3> mensagens; // every message of the run, in order
};

// "Demonstrar no Mapa": checks that the geolocation service is set up (the installed one or the
// workstation's setting), writes the page's base, geocodes the rows, writes the page with its
// markers and hands it to the browser. Nothing is done over an empty list.
MapaCompo3 DemonstraMapaCompo3(db::Database &db, int empresa, QList<PedidoMapaCompo3> &pedidos,
                               const QString &tipoExibicao, const QString &descricaoItinerario,
                               const AbreNavegador &abreNavegador);

} // namespace tarvo::logistics
