#pragma once

// A plain HTTP(S) GET or POST over libcurl for the outside services the program asks (postal codes
// and the like). It blocks the calling thread until the answer arrives or the time-out passes.
// Peers are verified on HTTPS; only http and https are followed, and an https address is never
// redirected to plain http.

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace tarvo {

struct HttpGetOptions {
    int connectTimeoutMs = 10000;
    int timeoutMs = 20000;             // the whole exchange
    qint64 maxBodyBytes = 1024 * 1024; // a larger answer is refused
    QString caFile;                    // extra trusted certificates (PEM); empty: the system's
    QByteArray userAgent;              // empty: none sent
};

struct HttpResponse {
    long status = 0;
    QByteArray contentType;
    QByteArray body;
};

// The server's answer, whatever its status. Throws tarvo::Error with libcurl's own text when
// the request cannot be made or completed (bad address, no connection, time-out, TLS failure,
// answer too large).
HttpResponse httpGet(const QUrl &url, const HttpGetOptions &options = HttpGetOptions());

// Posts the body with its content type. A post is never redirected and speaks TLS 1.2 or later;
// the loopback address is never reached through a proxy. Failures as httpGet.
HttpResponse httpPost(const QUrl &url, const QByteArray &body, const QByteArray &contentType,
                      const HttpGetOptions &options = HttpGetOptions());

} // namespace tarvo
