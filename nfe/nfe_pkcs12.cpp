#include "nfe/nfe_pkcs12.h"

#include <QCryptographicHash>
#include <QHash>

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <mutex>

namespace tarvo::nfe {

namespace {

struct Aberto {
    std::shared_ptr<EVP_PKEY> chave;
    std::shared_ptr<X509> certificado;
};

// A handful of certificates at most (one per branch).
constexpr int kMaximoGuardados = 16;

std::mutex &trava()
{
    static std::mutex m;
    return m;
}

QHash<QByteArray, Aberto> &guardados()
{
    static QHash<QByteArray, Aberto> h;
    return h;
}

QByteArray chaveDe(const QByteArray &bytes, const QString &senha)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(bytes);
    h.addData(QByteArrayView("\0", 1));
    h.addData(QCryptographicHash::hash(senha.toUtf8(), QCryptographicHash::Sha256));
    return h.result();
}

} // namespace

Pkcs12Aberto AbrePkcs12(const QByteArray &bytes, const QString &senha)
{
    const QByteArray chave = chaveDe(bytes, senha);
    {
        std::lock_guard lock(trava());
        const auto it = guardados().constFind(chave);
        if (it != guardados().constEnd())
            return {Pkcs12Aberto::Falha::Nenhuma, it->chave, it->certificado};
    }

    Pkcs12Aberto out;
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(bytes.constData(), int(bytes.size())), &BIO_free);
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(d2i_PKCS12_bio(bio.get(), nullptr),
                                                        &PKCS12_free);
    if (!p12) {
        ERR_clear_error();
        out.falha = Pkcs12Aberto::Falha::NaoPkcs12;
        return out;
    }
    QByteArray secret = senha.toUtf8();
    EVP_PKEY *pkey = nullptr;
    X509 *cert = nullptr;
    STACK_OF(X509) *chain = nullptr;
    const int parsed = PKCS12_parse(p12.get(), secret.constData(), &pkey, &cert, &chain);
    OPENSSL_cleanse(secret.data(), size_t(secret.size()));
    sk_X509_pop_free(chain, X509_free);
    ERR_clear_error();
    out.chave = std::shared_ptr<EVP_PKEY>(pkey, &EVP_PKEY_free);
    out.certificado = std::shared_ptr<X509>(cert, &X509_free);
    if (parsed != 1) {
        out.falha = Pkcs12Aberto::Falha::Senha;
        return out;
    }
    if (!cert) {
        out.falha = Pkcs12Aberto::Falha::SemCertificado;
        return out;
    }
    std::lock_guard lock(trava());
    if (guardados().size() >= kMaximoGuardados)
        guardados().clear();
    guardados().insert(chave, {out.chave, out.certificado});
    return out;
}

} // namespace tarvo::nfe
