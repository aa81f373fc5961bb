#pragma once

// The postal-code (CEP) web service: one GET of "<base>web_cep.php?cep=<CEP>&formato=query_string"
// that answers with name=value pairs joined by "&".
//
// The base address is a per-workstation setting in the registry store (registro.ini in the
// home folder), key "HKEY_CURRENT_USER\Tarvo\SistemaTarvo\ServicoCEP":
//   EnderecoBase  the service's base address, http or https ("https://cep.exemplo.com.br/");
//   TempoLimite   seconds to wait for the answer (default 10).
// Without an address nothing is asked and the lookup reports that the service is not set up.
//
// BuscaEnderecoPorCEP asks the service installed with installCepWebService, or, when none is,
// a CurlCepWebService made from the setting at each lookup. Tests install a fake.

#include <QByteArray>
#include <QString>

namespace tarvo::app {

class CepWebService {
public:
    virtual ~CepWebService() = default;
    // The service's answer as it came. Throws tarvo::Error with the failure's own text when
    // the service cannot be asked or does not answer with success.
    virtual QByteArray lookup(const QString &cep) = 0;
};

class CurlCepWebService final : public CepWebService {
public:
    explicit CurlCepWebService(QString baseAddress, int timeoutSeconds = 10);
    // The client of the workstation's setting (an empty address when it is missing).
    static CurlCepWebService fromSettings();

    const QString &baseAddress() const { return baseAddress_; }
    int timeoutSeconds() const { return timeoutSeconds_; }
    // Extra trusted certificates (PEM) for an https service; empty: the system's.
    void setCaFile(const QString &file) { caFile_ = file; }

    QByteArray lookup(const QString &cep) override;

private:
    QString baseAddress_;
    int timeoutSeconds_;
    QString caFile_;
};

// Registry key and value names of the setting.
QString cepServiceSettingsKey();
inline QString cepServiceAddressName()
{
    return QStringLiteral("EnderecoBase");
}
inline QString cepServiceTimeoutName()
{
    return QStringLiteral("TempoLimite");
}

// Installs the service used from now on (not owned); nullptr goes back to the setting's
// client. Returns the one installed before.
CepWebService *installCepWebService(CepWebService *service);
// The installed service, or nullptr.
CepWebService *installedCepWebService();

} // namespace tarvo::app
