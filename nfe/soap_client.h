#pragma once

// SOAP 1.2 POST over libcurl for the tax authority's web services. Blocks the calling thread
// until the answer arrives or the time-out passes. Only http and https; no redirects; peers are
// verified on https, where the A1 certificate (PKCS#12) identifies the client.

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace tarvo::nfe {

struct SoapOptions {
    int connectTimeoutMs = 10000;
    int timeoutMs = 30000;
    qint64 maxBodyBytes = 2 * 1024 * 1024;
    QString clientCertificate; // PKCS#12 file; empty: none
    QString clientPassword;    // used only for the TLS handshake
    QString caFile;            // extra trusted certificates (PEM); empty: the system's
};

struct SoapResponse {
    long status = 0;
    QByteArray body;
    qint64 elapsedMs = 0;
};

// Throws tarvo::Error with libcurl's text when the request cannot be made or completed.
SoapResponse soapPost(const QUrl &url, const QByteArray &envelope, const QByteArray &action,
                      const SoapOptions &options = SoapOptions());

} // namespace tarvo::nfe
