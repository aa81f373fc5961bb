#pragma once

// SOAP 1.2 POST over libcurl for the tax authority's web services. Blocks the calling thread
// until the answer arrives or the time-out passes. Only http and https; no redirects; peers are
// verified on https (TLS 1.2 or later), where the A1 certificate (PKCS#12) identifies the client.

#include "framework/core/errors.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace tarvo::nfe {

// Largest answer of a tax authority taken, in bytes, on the wire and when a stored answer is
// loaded again. The authorities cap what they accept at 500 KB a message; a batch answer with
// its 50 protocols is about 40 KB and a distribution answer of 50 zipped documents stays under
// 1 MB.
inline constexpr qint64 kMaxRespostaAutoridadeBytes = 2 * 1024 * 1024;

struct SoapOptions {
    int connectTimeoutMs = 10000;
    int timeoutMs = 30000;
    qint64 maxBodyBytes = kMaxRespostaAutoridadeBytes;
    QString clientCertificate; // PKCS#12 file; empty: none
    QString clientPassword;    // used only for the TLS handshake
    QString caFile;            // the only trusted CAs (PEM) when set; empty: the system's
};

struct SoapResponse {
    long status = 0;
    QByteArray body;
    qint64 elapsedMs = 0;
};

// What kind of transport failure stopped a request, so callers can tell them apart.
enum class SoapFailure {
    Connection, // refused or unreachable
    HostName,   // the name does not resolve
    Timeout,
    TlsHandshake,      // no TLS session (protocol, cipher, the peer refused us)
    ServerCertificate, // the server's certificate does not verify against the CA file
    ClientCertificate, // our PKCS#12 cannot be read or opened
    CaFile,            // the CA file cannot be read
    Send,
    Receive,  // the connection broke or closed while the answer was awaited
    TooLarge, // the answer passed maxBodyBytes
    InvalidAddress,
    Other,
};

class SoapError : public Error {
public:
    SoapError(SoapFailure failure, QString message) : Error(std::move(message)), failure_(failure)
    {
    }
    SoapFailure failure() const { return failure_; }

private:
    SoapFailure failure_;
};

// Throws SoapError with libcurl's text when the request cannot be made or completed.
SoapResponse soapPost(const QUrl &url, const QByteArray &envelope, const QByteArray &action,
                      const SoapOptions &options = SoapOptions());

} // namespace tarvo::nfe
