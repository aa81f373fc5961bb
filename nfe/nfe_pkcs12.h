#pragma once

// The key and certificate of an A1 certificate file (PKCS#12) opened with its password. Opening
// one is slow by design (its key derivation), so what was opened is kept for the process, keyed
// by a digest of the file's bytes and of the password: a run over many documents opens it once,
// a changed file or password opens it again. Failures are never kept.

#include <QByteArray>
#include <QString>

#include <openssl/types.h>

#include <memory>

namespace tarvo::nfe {

struct Pkcs12Aberto {
    enum class Falha { Nenhuma, NaoPkcs12, Senha, SemCertificado };
    Falha falha = Falha::Nenhuma;
    std::shared_ptr<EVP_PKEY> chave;
    std::shared_ptr<X509> certificado;
};

Pkcs12Aberto AbrePkcs12(const QByteArray &bytes, const QString &senha);

} // namespace tarvo::nfe
