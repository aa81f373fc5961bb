#include "nfe/tests/support/test_pki.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace tarvo::nfe::testing {

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;
using Memory = std::unique_ptr<BIO, decltype(&BIO_free)>;

constexpr long kDay = 24 * 60 * 60;

void require(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(std::string("test PKI: ") + what);
}

Key newRsaKey()
{
    Key key(EVP_RSA_gen(2048), &EVP_PKEY_free);
    require(key != nullptr, "RSA key generation failed");
    return key;
}

QByteArray keyPem(EVP_PKEY *key);

constexpr int kKeyCount = 4; // CA, server, client, stranger

QString &keyFile()
{
    static QString file;
    return file;
}

// Generating the four keys is most of a short NF-e test's time, and every test process of an
// executable asks for them. So they are generated once and kept in a file beside the
// executable, written under a name of this process's own and renamed into place. Certificates
// are still made by each process, so their dates are always fresh.
std::vector<Key> rsaKeys()
{
    const QString file = keyFile().isEmpty()
                             ? QCoreApplication::applicationFilePath() + QStringLiteral(".pki.pem")
                             : keyFile();
    std::vector<Key> keys;
    QFile stored(file);
    if (stored.open(QIODevice::ReadOnly)) {
        const QByteArray pem = stored.readAll();
        Memory bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), &BIO_free);
        while (keys.size() < kKeyCount) {
            EVP_PKEY *key = PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr);
            if (!key)
                break;
            keys.emplace_back(key, &EVP_PKEY_free);
        }
        if (keys.size() == kKeyCount)
            return keys;
        keys.clear();
    }
    QByteArray pem;
    for (int i = 0; i < kKeyCount; ++i) {
        keys.push_back(newRsaKey());
        pem += keyPem(keys.back().get());
    }
    const QString building =
        file + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    QFile out(building);
    if (out.open(QIODevice::WriteOnly) && out.write(pem) == pem.size() && out.flush()) {
        out.close();
        if (std::rename(QFile::encodeName(building).constData(),
                        QFile::encodeName(file).constData()) != 0)
            QFile::remove(building);
    } else {
        out.close();
        QFile::remove(building); // an unwritable folder: the keys serve this process only
    }
    return keys;
}

struct Name {
    const char *organisation;
    const char *commonName;
};

void setName(X509_NAME *name, const Name &parts)
{
    const auto add = [name](const char *field, const char *value) {
        require(X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8,
                                           reinterpret_cast<const unsigned char *>(value), -1, -1,
                                           0) == 1,
                "bad subject");
    };
    add("C", "BR");
    add("O", parts.organisation);
    add("CN", parts.commonName);
}

void addExtension(X509 *cert, X509 *issuer, int nid, const char *value)
{
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    require(extension != nullptr, "bad extension");
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

// A certificate for `key` named `subject`, signed by `issuerKey` as `issuer` (null: itself).
Certificate makeCertificate(EVP_PKEY *key, const Name &subject, X509 *issuer, EVP_PKEY *issuerKey,
                            const std::initializer_list<std::pair<int, const char *>> &extensions)
{
    Certificate cert(X509_new(), &X509_free);
    X509_set_version(cert.get(), 2);
    unsigned char serial[8];
    RAND_bytes(serial, sizeof serial);
    serial[0] &= 0x7f;
    BIGNUM *number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
    BN_free(number);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -kDay);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3650 * kDay);
    X509_set_pubkey(cert.get(), key);
    setName(X509_get_subject_name(cert.get()), subject);
    X509 *signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    if (issuer)
        addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
    for (const auto &[nid, value] : extensions)
        addExtension(cert.get(), signer, nid, value);
    require(X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0, "signing failed");
    return cert;
}

QByteArray drain(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, qsizetype(size));
}

QByteArray certificatePem(X509 *cert)
{
    Memory bio(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_X509(bio.get(), cert);
    return drain(bio.get());
}

QByteArray keyPem(EVP_PKEY *key)
{
    Memory bio(BIO_new(BIO_s_mem()), &BIO_free);
    // The traditional "RSA PRIVATE KEY" form, which every reader of RSA keys takes.
    PEM_write_bio_PrivateKey_traditional(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    return drain(bio.get());
}

// No chain inside: an NF-e signature carries only the holder's certificate.
QByteArray pkcs12(EVP_PKEY *key, X509 *cert, const QString &password)
{
    const QByteArray pass = password.toUtf8();
    // Zero algorithms: OpenSSL 3's defaults, AES-256-CBC with PBKDF2.
    PKCS12 *p12 =
        PKCS12_create(pass.constData(), "EMPRESA TESTE LTDA", key, cert, nullptr, 0, 0, 0, 0, 0);
    require(p12 != nullptr, "PKCS12_create failed");
    unsigned char *der = nullptr;
    const int length = i2d_PKCS12(p12, &der);
    PKCS12_free(p12);
    require(length > 0, "PKCS#12 encoding failed");
    QByteArray out(reinterpret_cast<const char *>(der), length);
    OPENSSL_free(der);
    return out;
}

TestPki makePki()
{
    constexpr const char *holder = "EMPRESA TESTE LTDA:12345678000195";
    TestPki pki;
    pki.password = QStringLiteral("Tarvo#A1-teste");

    std::vector<Key> keys = rsaKeys();
    const Key caKey = std::move(keys[0]);
    const Certificate ca =
        makeCertificate(caKey.get(), {"Tarvo Testes", "AC Tarvo Testes"}, nullptr, nullptr,
                        {{NID_basic_constraints, "critical,CA:TRUE"},
                         {NID_key_usage, "critical,keyCertSign,cRLSign"}});
    pki.caCertificatePem = certificatePem(ca.get());

    const Key serverKey = std::move(keys[1]);
    const Certificate server =
        makeCertificate(serverKey.get(), {"Tarvo Testes", "127.0.0.1"}, ca.get(), caKey.get(),
                        {{NID_basic_constraints, "critical,CA:FALSE"},
                         {NID_key_usage, "critical,digitalSignature,keyEncipherment"},
                         {NID_ext_key_usage, "serverAuth"},
                         {NID_subject_alt_name, "IP:127.0.0.1"}});
    pki.serverCertificatePem = certificatePem(server.get());
    pki.serverKeyPem = keyPem(serverKey.get());

    const auto clientExtensions = {
        std::pair<int, const char *>{NID_basic_constraints, "critical,CA:FALSE"},
        std::pair<int, const char *>{NID_key_usage,
                                     "critical,digitalSignature,nonRepudiation,keyEncipherment"},
        std::pair<int, const char *>{NID_ext_key_usage, "clientAuth,emailProtection"}};
    const Key clientKey = std::move(keys[2]);
    const Certificate client = makeCertificate(clientKey.get(), {"Tarvo Testes", holder}, ca.get(),
                                               caKey.get(), clientExtensions);
    pki.clientPkcs12 = pkcs12(clientKey.get(), client.get(), pki.password);

    const Key strangerKey = std::move(keys[3]);
    const Certificate stranger = makeCertificate(strangerKey.get(), {"Tarvo Testes", holder},
                                                 nullptr, nullptr, clientExtensions);
    pki.untrustedClientPkcs12 = pkcs12(strangerKey.get(), stranger.get(), pki.password);
    return pki;
}

} // namespace

const TestPki &testPki()
{
    static std::once_flag once;
    static TestPki pki;
    std::call_once(once, [] { pki = makePki(); });
    return pki;
}

void setTestPkiKeyFile(const QString &path)
{
    keyFile() = path;
}

} // namespace tarvo::nfe::testing
