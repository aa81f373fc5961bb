#pragma once

// What an update package is known by, read from outside files: the version of a package name,
// the package versao.ini names for a company, and the signed manifest (name, version, size and
// hash) that must verify before a downloaded package is used. Versions are four whole numbers
// compared one by one.

#include <QByteArray>
#include <QString>

#include <array>
#include <compare>
#include <optional>

namespace tarvo {

struct VersaoPacote {
    std::array<qint64, 4> partes{};
    auto operator<=>(const VersaoPacote &) const = default;
};

// "11_18_16_0", "11_18_17", "12", or the running version "11.18.16.0": up to four numbers, a
// missing or empty one counting 0; nullopt for anything else.
std::optional<VersaoPacote> LeVersao(const QString &texto);
// The version text of a package name: what follows the first "V" from its second character on;
// without one, the name less its first character.
QString VersaoDoNomePacote(const QString &pacote);

// Whether a package name versao.ini gives may name the package's remote folder and its file in
// the local one: a single name, with no folder separator, drive, "." or ".." and no control
// character.
bool NomePacoteAceito(const QString &pacote);

// The value of the key `fantasia` (exactly) in section "EMPRESA" of versao.ini's bytes; "ERRO"
// when there is none. Reads at most kMaiorVersaoIni bytes' worth of lines.
inline constexpr qint64 kMaiorVersaoIni = 1024 * 1024;
QString PacoteDaEmpresa(const QByteArray &versaoIni, const QString &fantasia);

// What the publisher signs for a package, so that a signature vouches for which package and
// which version the bytes are and not only for the bytes: an older package's valid signature
// cannot pass for a newer name. The text is "PACOTE TARVO 1" and the lines NOME=, VERSAO=,
// TAMANHO= and SHA256= (64 lower-case hexadecimal digits), in that order, each ended by LF.
struct ManifestoPacote {
    QString nome;
    QString versao; // as the publisher wrote it; VERSAO of a package's own name
    qint64 tamanho = 0;
    QByteArray sha256; // 32 bytes
    bool operator==(const ManifestoPacote &) const = default;
};
// The manifest of `conteudo` published under `nome`, its version read from the name.
ManifestoPacote ManifestoDe(const QString &nome, const QByteArray &conteudo);
QByteArray TextoManifesto(const ManifestoPacote &m);
// nullopt for any text that is not a manifest exactly as TextoManifesto writes one.
std::optional<ManifestoPacote> LeManifesto(const QByteArray &texto);

// The publisher's side: the package's ".sig", the Ed25519 signature under `chaveSecreta`
// (64 bytes) followed by the manifest it signs.
QByteArray AssinaManifesto(const ManifestoPacote &m, const QByteArray &chaveSecreta);
QByteArray AssinaPacote(const QString &nome, const QByteArray &conteudo,
                        const QByteArray &chaveSecreta);
// The checker's side: the manifest of a ".sig" whose signature verifies under `chavePublica`
// (32 bytes); nullopt when it does not verify or what it signs is not a manifest.
std::optional<ManifestoPacote> ManifestoAssinado(const QByteArray &assinado,
                                                 const QByteArray &chavePublica);
// Whether the bytes are the ones the manifest names (size and SHA-256).
bool ConteudoConfere(const ManifestoPacote &m, const QByteArray &conteudo);

// The publisher's files (the tool tarvo-assina-pacote). A new key pair: the secret key, base64,
// in a new owner-only file (an existing one is never replaced); returns the public key, base64,
// for [ATUALIZACAO] CHAVE_PUBLICA of the workstations' KELM.INI.
QString CriaChavesPublicacao(const QString &arquivoChaveSecreta);
// Signs the package file under the key of that file, its name being the file's less ".rys", and
// writes package + ".sig" beside it; returns that file's path. Throws Error naming what failed.
QString AssinaArquivoPacote(const QString &arquivoChaveSecreta, const QString &arquivoPacote);

} // namespace tarvo
