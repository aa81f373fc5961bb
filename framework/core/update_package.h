#pragma once

// What an update package is known by, read from outside files: the version of a package name,
// the package versao.ini names for a company, and the detached Ed25519 signature that must
// verify before a downloaded package is used. Versions are four whole numbers compared one by
// one.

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

// Whether `assinatura` (64 bytes) is the Ed25519 signature of `conteudo` under `chavePublica`
// (32 bytes).
bool AssinaturaConfere(const QByteArray &conteudo, const QByteArray &assinatura,
                       const QByteArray &chavePublica);

} // namespace tarvo
