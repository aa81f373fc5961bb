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
//   EnderecoBase  the service's base address, http or https;
//   TempoLimite   seconds to wait for the answer (default 20).
// The identification goes in the body, never in the address, and never into a message or log.
// Without an address nothing is asked and the client says the service is not set up.

#include <QByteArray>
#include <QString>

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

// Installs the server used from now on (not owned); nullptr goes back to the setting's client.
// Returns the one installed before.
Geolocalizador *installGeolocalizador(Geolocalizador *geolocalizador);
Geolocalizador *installedGeolocalizador();

} // namespace tarvo::app
