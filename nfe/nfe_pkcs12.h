#pragma once

// The key and certificate of an A1 certificate file (PKCS#12) opened with its password. Opening
// one is slow by design (its key derivation), so what was opened is kept for the process, keyed
// by a digest of the file's bytes and of the password: a run over many documents opens it once,
// a changed file or password opens it again. Failures are never kept. The file's key
// derivations are bounded before any runs: a count of iterations past kMaximoIteracoesPkcs12
// (a damaged or hostile file) would hold the program for minutes, so it is refused.

#include <QByteArray>
#include <QString>

#include <openssl/types.h>

#include <memory>

namespace tarvo::nfe {

// The most iterations one key derivation of the file may ask (well above the usual 2.048 to
// 100.000), and the largest certificate file read (a few kilobytes at most).
constexpr long kMaximoIteracoesPkcs12 = 1'000'000;
constexpr qint64 kMaiorArquivoPkcs12 = 1024 * 1024;

struct Pkcs12Aberto {
    enum class Falha { Nenhuma, NaoPkcs12, Senha, SemCertificado, Iteracoes };
    Falha falha = Falha::Nenhuma;
    std::shared_ptr<EVP_PKEY> chave;
    std::shared_ptr<X509> certificado;
    long iteracoes = 0; // with Falha::Iteracoes, the count the file asked for
};

Pkcs12Aberto AbrePkcs12(const QByteArray &bytes, const QString &senha);

// The refusal of Falha::Iteracoes, naming the count and the file.
QString MensagemIteracoesPkcs12(long iteracoes, const QString &arquivo);
// The refusal of a file larger than kMaiorArquivoPkcs12.
QString MensagemArquivoPkcs12Grande(const QString &arquivo);

} // namespace tarvo::nfe
