#pragma once

// Geocoding of a customer's main address (LATITUDE, LONGITUDE and the account of the attempt in
// LOG_COORDENADAS) through the geolocation server of framework/app. The answer is read in
// memory; coordinates are read as the server writes them (a "." decimal point), never in the
// workstation's number format. A request never runs inside a write transaction: the save
// geocodes before it begins, the run over a list writes each customer by itself after its
// answer.

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace tarvo::db {
class Database;
}

namespace tarvo::app {
class Geolocalizador;
class ServidorDaExecucao;
}

namespace tarvo::sales {

// The request's address line: street, number, city description and state, CEP, blank
// separated ("&" is sent as "E" by the request itself).
QString MontaEnderecoCompleto(const QVariantMap &cliente, const QString &cidade, const QString &uf);

// Who asks and when, for the log lines ("Em: <momento>, por: <nome>").
struct AutorCoordenadas {
    QString momento; // the server's date and time, "dd/MM/yyyy hh:mm:ss"
    QString nome;
    QString idAutenticacao;
};

// Geocodes the record in memory: sets LATITUDE and LONGITUDE (numbers, or null) and
// LOG_COORDENADAS. False when the request or the answer failed (the log says why; interactive
// calls also show it). The city's description and state are read from TCIDADES.
bool AtualizaCoordenadasCliente(db::Database &db, app::Geolocalizador &servidor, int company,
                                QVariantMap &cliente, const AutorCoordenadas &autor,
                                bool interativo);

// The server of one run: the installed one, else the workstation's setting. Not set up, it is
// null (interactive: "O serviço de geolocalização não está configurado. ..." is shown), and no
// library or file is ever loaded for it.
class ServidorGeolocalizacao {
public:
    explicit ServidorGeolocalizacao(bool interativo);
    ~ServidorGeolocalizacao();
    app::Geolocalizador *get() const { return servidor_; }

private:
    std::unique_ptr<app::ServidorDaExecucao> execucao_;
    app::Geolocalizador *servidor_ = nullptr;
};

// The toolbar's run over the listed customers: each geocoded silently and written by itself.
// Stops at the first customer whose geocoding fails (its log is written) and returns false.
// `progresso` is told after each customer.
bool AtualizaCoordenadasClientes(db::Database &db, app::Geolocalizador &servidor, int company,
                                 const QList<int> &clientes, const AutorCoordenadas &autor,
                                 const std::function<void(int feitos)> &progresso = {});

} // namespace tarvo::sales
