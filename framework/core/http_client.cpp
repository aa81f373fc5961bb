#include "framework/core/http_client.h"

#include "framework/core/errors.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace tarvo {

namespace {

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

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
        return 0; // makes libcurl stop with CURLE_WRITE_ERROR
    }
    download->body.append(data, qsizetype(bytes));
    return bytes;
}

// The options both methods share, the transfer, and the answer.
HttpResponse executa(CURL *handle, const QUrl &url, const HttpGetOptions &options)
{
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, long(qMax(1, options.connectTimeoutMs)));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, long(qMax(1, options.timeoutMs)));
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = options.caFile.toLocal8Bit();
    if (!caFile.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
    // curl copies the text.
    if (!options.userAgent.isEmpty())
        curl_easy_setopt(handle, CURLOPT_USERAGENT, options.userAgent.constData());

    Download download;
    download.limit = options.maxBodyBytes;
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &receive);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &download);

    char curlError[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, curlError);

    const CURLcode result = curl_easy_perform(handle);
    if (download.tooLarge)
        throw Error(QStringLiteral("A resposta de %1 passa de %2 bytes.")
                        .arg(url.toDisplayString(QUrl::RemoveQuery))
                        .arg(options.maxBodyBytes));
    if (result != CURLE_OK)
        throw Error(QString::fromUtf8(curlError[0] ? curlError : curl_easy_strerror(result)));

    HttpResponse response;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
    const char *contentType = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
        response.contentType = contentType;
    response.body = std::move(download.body);
    return response;
}

QString checaEndereco(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        throw Error(QStringLiteral("Endereço inválido: %1").arg(url.toDisplayString()));
    return scheme;
}

CurlHandle novoHandle()
{
    initialiseCurl();
    CurlHandle curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        throw Error(QStringLiteral("Falha ao iniciar o cliente HTTP."));
    return curl;
}

} // namespace

HttpResponse httpGet(const QUrl &url, const HttpGetOptions &options)
{
    const QString scheme = checaEndereco(url);
    CurlHandle curl = novoHandle();
    CURL *handle = curl.get();
    const QByteArray address = url.toEncoded();
    curl_easy_setopt(handle, CURLOPT_URL, address.constData());
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR,
                     scheme == QLatin1String("https") ? "https" : "http,https");
    return executa(handle, url, options);
}

HttpResponse httpPost(const QUrl &url, const QByteArray &body, const QByteArray &contentType,
                      const HttpGetOptions &options)
{
    const QString scheme = checaEndereco(url);
    CurlHandle curl = novoHandle();
    CURL *handle = curl.get();
    const QByteArray address = url.toEncoded();
    curl_easy_setopt(handle, CURLOPT_URL, address.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR,
                     scheme == QLatin1String("https") ? "https" : "http");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(handle, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(handle, CURLOPT_NOPROXY, "127.0.0.1");
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
        curl_slist_append(nullptr, (QByteArrayLiteral("Content-Type: ") + contentType).constData()),
        &curl_slist_free_all);
    headers.reset(curl_slist_append(headers.release(), "Expect:"));
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    return executa(handle, url, options);
}

} // namespace tarvo
