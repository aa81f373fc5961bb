#pragma once

// The certificates of the NF-e tests, made with OpenSSL when first asked for and kept for the
// rest of the process (RSA key generation is the slow part, so the keys are generated once and
// kept in a file beside the test executable): a CA, a server certificate for
// 127.0.0.1 issued by it, an A1 client certificate issued by it, and a self-signed client
// certificate no one trusts. Valid from a day ago for ten years, so nothing expires in CI.

#include <QByteArray>
#include <QString>

namespace tarvo::nfe::testing {

struct TestPki {
    QByteArray caCertificatePem;
    QByteArray serverCertificatePem;
    QByteArray serverKeyPem;          // RSA, unencrypted
    QByteArray clientPkcs12;          // "EMPRESA TESTE LTDA:12345678000195", issued by the CA
    QByteArray untrustedClientPkcs12; // same holder, self-signed
    QString password;                 // of both PKCS#12 files
};

const TestPki &testPki();

// Where the generated RSA keys are kept between runs; beside the executable unless set (before
// the first testPki()).
void setTestPkiKeyFile(const QString &path);

} // namespace tarvo::nfe::testing
