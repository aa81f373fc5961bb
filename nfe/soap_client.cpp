/*
 * Posts one SOAP envelope through libcurl and returns the answer's status, body and elapsed time,
 * or throws a SoapError carrying the kind of failure. soapPost checks the address and the client's
 * PKCS#12 first, then sets up a handle that serves that single request. During the transfer the
 * receive callback gathers the answer in a Download, and afterwards failureOf turns libcurl's code
 * into the failure the caller sees. An HTTP error status does not throw: it comes back in the
 * response for the caller to judge.
 */
#include "nfe/soap_client.h"

#include "framework/core/errors.h"
#include "nfe/nfe_pkcs12.h"

#include <QElapsedTimer>
#include <QFile>

#include <curl/curl.h>

#include <mutex>

namespace tarvo::nfe {

namespace {

// State shared with the receive callback during one transfer. tooLarge records that the callback
// itself stopped the transfer, which libcurl's code alone would not tell apart from another write
// error.
struct Download {
    QByteArray body;
    qint64 limit = 0;
    bool tooLarge = false;
};

// libcurl calls this for each piece of the answer. The size is tested before the append, so body
// never grows past limit: with a limit of 100 and 90 bytes held, a piece of 10 is taken and one of
// 11 refused. Returning 0 for a non-empty piece makes libcurl abort the transfer.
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

// Codes not listed here become Other. That includes the write error an abort in receive provokes,
// so soapPost must test tooLarge before it relies on this mapping.
SoapFailure failureOf(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_CONNECT:
        return SoapFailure::Connection;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return SoapFailure::HostName;
    case CURLE_OPERATION_TIMEDOUT:
        return SoapFailure::Timeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
        return SoapFailure::TlsHandshake;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return SoapFailure::ServerCertificate;
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
        return SoapFailure::ClientCertificate;
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CRL_BADFILE:
        return SoapFailure::CaFile;
    case CURLE_SEND_ERROR:
        return SoapFailure::Send;
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_WEIRD_SERVER_REPLY:
        return SoapFailure::Receive;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return SoapFailure::InvalidAddress;
    default:
        return SoapFailure::Other;
    }
}

// libcurl's TLS opens the client's PKCS#12 itself, outside the bounds of AbrePkcs12; the file
// is opened here first (and kept once opened), so one too large or asking too many iterations
// is refused before the request. Any other fault is left to the handshake, which names it.
void confereCertificadoCliente(const QString &arquivo, const QString &senha)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return;
    // One byte more than the limit is requested, so a file of exactly kMaiorArquivoPkcs12 bytes
    // passes while a longer one is noticed without being read whole.
    const QByteArray bytes = f.read(kMaiorArquivoPkcs12 + 1);
    if (bytes.size() > kMaiorArquivoPkcs12)
        throw SoapError(SoapFailure::ClientCertificate, MensagemArquivoPkcs12Grande(arquivo));
    const Pkcs12Aberto aberto = AbrePkcs12(bytes, senha);
    if (aberto.falha == Pkcs12Aberto::Falha::Iteracoes)
        throw SoapError(SoapFailure::ClientCertificate,
                        MensagemIteracoesPkcs12(aberto.iteracoes, arquivo));
}

} // namespace

SoapResponse soapPost(const QUrl &url, const QByteArray &envelope, const QByteArray &action,
                      const SoapOptions &options)
{
    // libcurl's global set-up has to happen before the first handle; call_once keeps two threads
    // making their first request together from both running it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        throw SoapError(SoapFailure::InvalidAddress,
                        QStringLiteral("Endereço de serviço inválido: ") + url.toString());

    if (!options.clientCertificate.isEmpty())
        confereCertificadoCliente(options.clientCertificate, options.clientPassword);

    // The handle and the header list are plain C resources released by hand further down. The
    // earlier checks throw before they exist; a throw added between here and the cleanup would
    // leak them.
    CURL *handle = curl_easy_init();
    if (!handle)
        throw SoapError(SoapFailure::Other,
                        QStringLiteral("Não foi possível iniciar a comunicação com o serviço."));

    const QByteArray address = url.toEncoded();
    QByteArray contentType = "Content-Type: application/soap+xml; charset=utf-8";
    // SOAP 1.2 carries the action as a parameter of the content type, not in the separate
    // SOAPAction header of SOAP 1.1.
    if (!action.isEmpty())
        contentType += "; action=\"" + action + '"';
    curl_slist *headers = curl_slist_append(nullptr, contentType.constData());
    // No "Expect: 100-continue": a server or proxy that ignores it costs a second per batch.
    headers = curl_slist_append(headers, "Expect:");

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
    // Both times are raised to at least 1 ms because libcurl reads 0 as a special value: its own
    // default for connecting, and no limit at all for the whole request.
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, long(qMax(1, options.connectTimeoutMs)));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, long(qMax(1, options.timeoutMs)));
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    if (!caFile.isEmpty()) {
        // Only the configured CAs vouch for the peer: the system's folder of CAs is left out.
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
        curl_easy_setopt(handle, CURLOPT_CAPATH, nullptr);
    }
    if (!cert.isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_SSLCERTTYPE, "P12");
        curl_easy_setopt(handle, CURLOPT_SSLCERT, cert.constData());
        curl_easy_setopt(handle, CURLOPT_KEYPASSWD, password.constData());
    }
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    // libcurl keeps only this pointer and does not copy the body, so the envelope must stay
    // unchanged until curl_easy_perform returns.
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

    // This comes before the test of the code: an oversized answer also ends in a libcurl error,
    // which would otherwise be reported as Other.
    if (download.tooLarge)
        throw SoapError(SoapFailure::TooLarge,
                        QStringLiteral("Resposta do serviço grande demais."));
    if (code != CURLE_OK) {
        // The buffer holds the detailed text of this request's failure; when libcurl left it
        // empty, the general text for the code is used.
        const QString detail = curlError[0] ? QString::fromUtf8(curlError)
                                            : QString::fromUtf8(curl_easy_strerror(code));
        throw SoapError(failureOf(code), detail);
    }
    out.body = download.body;
    return out;
}

} // namespace tarvo::nfe
