/*
 * Makes throwaway PKCS#12 files and a scripted SOAP status answer for the tests. Both certificate
 * helpers go through one internal builder, which makes a new P-256 key, signs a certificate with
 * it and packs the two under the password; one helper writes the result to a path, the other
 * returns the bytes. The status answer is plain text substitution and shares nothing with them.
 */
#include "nfe/tests/nfe_test_support.h"

#include "nfe/nfe_certificate.h"

#include <QFile>

#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tarvo::nfe::testing {

namespace {

QByteArray pkcs12Bytes(const QString &password, const QString &holder, const QDateTime &notAfter,
                       int nidKey, int nidCertificate, int iterations, int macIterations)
{
    // Comes first because the RC2 cipher of the legacy case belongs to OpenSSL 3's legacy
    // provider, which is not loaded by default.
    CarregaProvedoresOpenSsl();
    // An EC key, not RSA: the component's refusal of non-RSA certificates is tested with a file
    // made here.
    EVP_PKEY *key = EVP_EC_gen("P-256");
    X509 *cert = X509_new();
    // The field counts from zero, so 2 means X.509 v3.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 4242);
    const time_t end = time_t(notAfter.toSecsSinceEpoch());
    ASN1_TIME_set(X509_getm_notBefore(cert), end - 86400);
    ASN1_TIME_set(X509_getm_notAfter(cert), end);
    X509_set_pubkey(cert, key);
    X509_NAME *name = X509_get_subject_name(cert);
    const QByteArray cn = holder.toUtf8();
    X509_NAME_add_entry_by_NID(name, NID_commonName, MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>(cn.constData()), -1, -1, 0);
    // The same name as the subject makes it self-signed. The name is copied, so its entry must
    // already be there, and signing comes last because the signature covers the fields set above.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());

    const QByteArray pass = password.toUtf8();
    // For the two NIDs, 0 takes the library's default cipher and -1 leaves that part unencrypted;
    // an iteration count of 0 also means the default.
    PKCS12 *p12 = PKCS12_create(pass.constData(), "nfe", key, cert, nullptr, nidKey,
                                nidCertificate, iterations, macIterations, 0);
    if (!p12)
        throw std::runtime_error("PKCS12_create failed");
    unsigned char *der = nullptr;
    const int length = i2d_PKCS12(p12, &der);
    const QByteArray bytes(reinterpret_cast<const char *>(der), length);
    OPENSSL_free(der);
    PKCS12_free(p12);
    X509_free(cert);
    EVP_PKEY_free(key);
    return bytes;
}

} // namespace

void MakePkcs12(const QString &path, const QString &password, const QString &holder,
                const QDateTime &notAfter, Pkcs12Encryption encryption)
{
    const bool legacy = encryption == Pkcs12Encryption::Legacy;
    const QByteArray bytes =
        pkcs12Bytes(password, holder, notAfter, legacy ? NID_pbe_WithSHA1And3_Key_TripleDES_CBC : 0,
                    legacy ? NID_pbe_WithSHA1And40BitRC2_CBC : 0, 0, 0);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the PKCS#12 file");
    file.write(bytes);
}

QByteArray Pkcs12WithIterations(const QString &password, int iterations, int macIterations,
                                bool encryptCertificate)
{
    return pkcs12Bytes(password, QStringLiteral("EMPRESA ITERACOES"),
                       QDateTime::currentDateTimeUtc().addYears(1), 0, encryptCertificate ? 0 : -1,
                       iterations, macIterations);
}

QByteArray StatusAnswer(int cStat, const QString &xMotivo, const QString &dhRecbto, int tMed)
{
    // Values go in unescaped, so xMotivo must already be valid XML text; an empty dhRecbto takes
    // the fixed time.
    const QString text =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
            "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
            "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"
            "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
            "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>%1</cStat>"
            "<xMotivo>%2</xMotivo><cUF>35</cUF><dhRecbto>%3</dhRecbto><tMed>%4</tMed>"
            "</retConsStatServ></nfeResultMsg></soap:Body></soap:Envelope>")
            .arg(cStat)
            .arg(xMotivo,
                 dhRecbto.isEmpty() ? QStringLiteral("2026-12-16T21:05:10-03:00") : dhRecbto)
            .arg(tMed);
    return text.toUtf8();
}

} // namespace tarvo::nfe::testing
