#include "nfe/soap_client.h"

#include "framework/core/errors.h"

#include <QElapsedTimer>

#include <curl/curl.h>

#include <mutex>

namespace tarvo::nfe {

namespace {

struct Download {
    QByteArray body;
    qint64 limit = 0;
    bool tooLarge = false;
};

size_t receive(char *data, size_t size, size_t count, void *user)
{
    auto *download = static_cast<Download *>(user);
    const size_t bytes = size * count;
    if (download->body.size() + qint64(bytes) > download->limit) {
        download->tooLarge = true;
        return 0;
    }
    download->body.append(data, qsizetype(bytes));
    return bytes;
}

} // namespace

SoapResponse soapPost(const QUrl &url, const QByteArray &envelope, const QByteArray &action,
                      const SoapOptions &options)
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        throw Error(QStringLiteral("Endereço de serviço inválido: ") + url.toString());

    CURL *handle = curl_easy_init();
    if (!handle)
        throw Error(QStringLiteral("Não foi possível iniciar a comunicação com o serviço."));

    const QByteArray address = url.toEncoded();
    QByteArray contentType = "Content-Type: application/soap+xml; charset=utf-8";
    if (!action.isEmpty())
        contentType += "; action=\"" + action + '"';
    curl_slist *headers = curl_slist_append(nullptr, contentType.constData());

    Download download;
    download.limit = options.maxBodyBytes;
    char curlError[CURL_ERROR_SIZE] = {};
    const QByteArray cert = options.clientCertificate.toLocal8Bit();
    QByteArray password = options.clientPassword.toUtf8();
    const QByteArray caFile = options.caFile.toLocal8Bit();

    curl_easy_setopt(handle, CURLOPT_URL, address.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, long(qMax(1, options.connectTimeoutMs)));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, long(qMax(1, options.timeoutMs)));
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    if (!caFile.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
    if (!cert.isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_SSLCERTTYPE, "P12");
        curl_easy_setopt(handle, CURLOPT_SSLCERT, cert.constData());
        curl_easy_setopt(handle, CURLOPT_KEYPASSWD, password.constData());
    }
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, envelope.constData());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(envelope.size()));
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &receive);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &download);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, curlError);

    QElapsedTimer clock;
    clock.start();
    const CURLcode code = curl_easy_perform(handle);
    SoapResponse out;
    out.elapsedMs = clock.elapsed();
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &out.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(handle);
    password.fill('\0');

    if (download.tooLarge)
        throw Error(QStringLiteral("Resposta do serviço grande demais."));
    if (code != CURLE_OK) {
        const QString detail = curlError[0] ? QString::fromUtf8(curlError)
                                            : QString::fromUtf8(curl_easy_strerror(code));
        throw Error(detail);
    }
    out.body = download.body;
    return out;
}

} // namespace tarvo::nfe
