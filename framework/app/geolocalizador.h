#pragma once

// The geolocation server: given a client identification and an address, it answers with the
// position document
//   <DadosRet><Ret><endereco/><score/><entrada_nome/><X/><Y/></Ret></DadosRet>
// where X is the latitude and Y the longitude, as text, and score says how precise the match
// is ("APPROXIMATE" when only the area was found).
//
// The real client posts the request as a form (cliente, cidade, uf, endereco, numero) to
// "<base>posicao" of the address in the registry store (registro.ini in the home folder), key
// "HKEY_CURRENT_USER\Tarvo\SistemaTarvo\ServicoGeolocalizacao":
//   EnderecoBase  the service's base address, https (plain http is refused);
//   TempoLimite   seconds to wait for the answer (default 20).
// The identification goes in the body, never in the address, and never into a message or log.
// Without an address nothing is asked and the client says the service is not set up.

#include "framework/core/errors.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace tarvo::app {

struct PosicaoGeografica {
    QString endereco;
    QString score;
    QString entradaNome;
    QString X; // latitude
    QString Y; // longitude
};

// Reads the position document in memory. Throws tarvo::Error when it is not well-formed or
// has no DadosRet/Ret.
PosicaoGeografica LeDadosRet(const QByteArray &document);

class Geolocalizador {
public:
    virtual ~Geolocalizador() = default;
    // The server's answer as it came (the position document). Throws tarvo::Error with the
    // failure's own text when the server cannot be asked or does not answer with success.
    virtual QByteArray localiza(const QString &idAutenticacao, const QString &cidade,
                                const QString &uf, const QString &endereco,
                                const QString &numero) = 0;
};

class CurlGeolocalizador final : public Geolocalizador {
public:
    explicit CurlGeolocalizador(QString baseAddress, int timeoutSeconds = 20);
    // The client of the workstation's setting (an empty address when it is missing).
    static CurlGeolocalizador fromSettings();

    const QString &baseAddress() const { return baseAddress_; }
    int timeoutSeconds() const { return timeoutSeconds_; }

    QByteArray localiza(const QString &idAutenticacao, const QString &cidade, const QString &uf,
                        const QString &endereco, const QString &numero) override;

private:
    QString baseAddress_;
    int timeoutSeconds_;
};

QString geolocalizadorSettingsKey();
inline QString geolocalizadorAddressName()
{
    return QStringLiteral("EnderecoBase");
}
inline QString geolocalizadorTimeoutName()
{
    return QStringLiteral("TempoLimite");
}

// --- The two-step rule every caller applies to one customer: the full address first and, when
// the answer is only approximate, the postal code alone.

// A customer's address as the request is built from it (the texts as stored; trimmed here).
struct EnderecoGeolocalizacao {
    QString endereco; // street
    QString numero;
    QString cidade; // the city's name
    QString uf;
    QString cep;
};

// The address line: the street and a blank (also when the street is empty), then the number,
// the city and the state, each followed by a blank when not empty, then the postal code. Not
// trimmed and with its "&" kept: the request trims it and sends every "&" as "E".
QString LinhaEnderecoGeolocalizacao(const EnderecoGeolocalizacao &endereco);

// What the rule gives. An approximate first answer is never a position by itself.
struct CoordenadasGeolocalizacao {
    bool respondeu = false; // the first answer was not blank
    QString latitude;       // X as given by the rule, trimmed; empty: no latitude
    QString longitude;      // Y, likewise
    int pedidos = 0;        // requests made
};

// A failure of one request of the rule: asking the server or reading its answer.
class FalhaGeolocalizacao : public Error {
public:
    enum class Etapa { Pedido, Leitura };
    FalhaGeolocalizacao(Etapa etapa, int pedido, QString endereco, const QString &message)
        : Error(message), etapa_(etapa), pedido_(pedido), endereco_(std::move(endereco))
    {
    }
    Etapa etapa() const { return etapa_; }
    int pedido() const { return pedido_; } // 1: the full address, 2: the postal code
    // The address text asked, trimmed, as the caller's data had it (before "&" became "E").
    const QString &endereco() const { return endereco_; }

private:
    Etapa etapa_;
    int pedido_;
    QString endereco_;
};

// Runs the rule for one customer. Throws FalhaGeolocalizacao with the server's or the reader's
// own text; the identification never goes into it.
CoordenadasGeolocalizacao GeolocalizaEndereco(Geolocalizador &servidor,
                                              const QString &idAutenticacao,
                                              const EnderecoGeolocalizacao &endereco);

enum class EixoGeolocalizacao { Latitude, Longitude };

// A coordinate as the server writes it, with a "." decimal point (a "," is taken too), never
// read through the workstation's number format. Nullopt when blank, not a number, not finite or
// outside its axis (latitude from -90 to 90, longitude from -180 to 180); `motivo` then says
// which, in the user's words.
std::optional<double> CoordenadaGeolocalizacao(const QString &texto, EixoGeolocalizacao eixo,
                                               QString *motivo = nullptr);

// The server of one run: the installed one, else the workstation's setting. Null when neither
// is there (the address of the setting is blank): the caller shows its own "not available"
// message and asks nothing.
class ServidorDaExecucao {
public:
    ServidorDaExecucao();
    ~ServidorDaExecucao();
    ServidorDaExecucao(const ServidorDaExecucao &) = delete;
    ServidorDaExecucao &operator=(const ServidorDaExecucao &) = delete;
    Geolocalizador *get() const { return servidor_; }

private:
    std::unique_ptr<Geolocalizador> proprio_;
    Geolocalizador *servidor_ = nullptr;
};

// Installs the server used from now on (not owned); nullptr goes back to the setting's client.
// Returns the one installed before.
Geolocalizador *installGeolocalizador(Geolocalizador *geolocalizador);
Geolocalizador *installedGeolocalizador();

} // namespace tarvo::app
