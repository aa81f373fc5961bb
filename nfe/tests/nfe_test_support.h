#pragma once

// Helpers of the NF-e tests: A1 certificate files made on the spot, and a fake tax-authority
// service on 127.0.0.1 that answers with scripted documents.

#include "framework/testing/fake_http_server.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>


namespace tarvo::nfe::testing {

enum class Pkcs12Encryption { Current, Legacy };

// Writes a PKCS#12 file with a fresh key and a self-signed certificate for `holder`, valid
// from a day before `notAfter` to `notAfter` (UTC).
void MakePkcs12(const QString &path, const QString &password, const QString &holder,
                const QDateTime &notAfter, Pkcs12Encryption encryption = Pkcs12Encryption::Current);

// The bytes of such a file whose key and certificate contents take `iterations` and whose MAC
// takes `macIterations`; with `encryptCertificate` false the certificate is kept unencrypted.
QByteArray Pkcs12WithIterations(const QString &password, int iterations, int macIterations,
                                bool encryptCertificate = true);

// The tax-authority service on 127.0.0.1: answers every POST with the scripted status and body
// and keeps the last request body.
class FakeSefaz : public tarvo::testing::FakeHttpServer {
public:
    FakeSefaz()
        : FakeHttpServer({200, "application/soap+xml; charset=utf-8", QByteArray(), false})
    {
    }
    QString url() const { return baseAddress() + QStringLiteral("ws/NFeStatusServico4.asmx"); }
};

// A retConsStatServ answer in a SOAP envelope.
QByteArray StatusAnswer(int cStat, const QString &xMotivo, const QString &dhRecbto = QString(),
                        int tMed = 1);

} // namespace tarvo::nfe::testing
