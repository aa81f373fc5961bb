/*
 * Asks a web service for the address of a postal code and returns its raw answer. A client is
 * built from the registry setting with fromSettings or given its values directly, and lookup makes
 * one HTTP request per call. The process-wide pointer to an installed service lets callers replace
 * that client.
 */
#include "framework/app/cep_web_service.h"

#include "framework/core/errors.h"
#include "framework/core/http_client.h"
#include "framework/core/registry_store.h"

#include <QUrl>

namespace tarvo::app {

namespace {

// Not owned: whoever installs a service must keep it alive until another one, or nullptr, takes
// its place.
CepWebService *installed = nullptr;

// The largest answer a postal-code lookup can sensibly give.
constexpr qint64 maxAnswerBytes = 64 * 1024;

} // namespace

QString cepServiceSettingsKey()
{
    return chaveSistemaTarvo() + QStringLiteral("\\ServicoCEP");
}

// Zero or a negative timeout becomes 10 seconds; fromSettings relies on this by passing 0.
CurlCepWebService::CurlCepWebService(QString baseAddress, int timeoutSeconds)
    : baseAddress_(std::move(baseAddress).trimmed()),
      timeoutSeconds_(timeoutSeconds > 0 ? timeoutSeconds : 10)
{
}

CurlCepWebService CurlCepWebService::fromSettings()
{
    const std::optional<QVariant> address =
        registryRead(cepServiceSettingsKey(), cepServiceAddressName());
    const std::optional<QVariant> timeout =
        registryRead(cepServiceSettingsKey(), cepServiceTimeoutName());
    bool ok = false;
    // A missing, non-numeric or overflowing value ends as 0: "abc" leaves ok false and so gives
    // the 10-second default.
    const int seconds = timeout ? timeout->toString().trimmed().toInt(&ok) : 0;
    return CurlCepWebService(address ? address->toString() : QString(), ok ? seconds : 0);
}

QByteArray CurlCepWebService::lookup(const QString &cep)
{
    if (baseAddress_.isEmpty())
        throw Error(
            QStringLiteral("O endereço do serviço de CEP não está configurado (%1, valor %2).")
                .arg(cepServiceSettingsKey(), cepServiceAddressName()));
    QString base = baseAddress_;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    QUrl url(base + QStringLiteral("web_cep.php"), QUrl::StrictMode);
    // The CEP goes as typed, but encoded: a "&" or "#" in it must not add query keys.
    const QByteArray query = "cep=" + QUrl::toPercentEncoding(cep) + "&formato=query_string";
    // The query is already percent-encoded, and strict mode keeps Qt from repairing it.
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    if (!url.isValid())
        throw Error(QStringLiteral("Endereço do serviço de CEP inválido: %1").arg(baseAddress_));

    HttpGetOptions options;
    options.connectTimeoutMs = timeoutSeconds_ * 1000;
    options.timeoutMs = timeoutSeconds_ * 1000;
    options.maxBodyBytes = maxAnswerBytes;
    options.caFile = caFile_;
    const HttpResponse response = httpGet(url, options);
    // Any status outside 200 to 299, a redirect included, is an error, so its body never reaches
    // the caller as an address.
    if (response.status < 200 || response.status > 299)
        throw Error(QStringLiteral("O serviço de CEP respondeu com o código HTTP %1.")
                        .arg(response.status));
    return response.body;
}

// Returning the previous pointer lets a caller put it back afterwards.
CepWebService *installCepWebService(CepWebService *service)
{
    CepWebService *previous = installed;
    installed = service;
    return previous;
}

CepWebService *installedCepWebService()
{
    return installed;
}

} // namespace tarvo::app
