#pragma once

// Automatic updates: the update server (FTP or FTPS, its settings sealed in TPARAMETROS) names
// in versao.ini the package meant for each company, keyed by its trade name exactly; a newer
// package is downloaded as a job (progress, cancel) with its signed manifest (package +
// ".sig": an Ed25519 signature over the package's name, version, size and SHA-256, see
// ManifestoPacote) and kept in the home folder's Atualizacoes/ only once the signature
// verifies against the public key of the settings and the manifest names the package, the
// version and the bytes it came as. Nothing downloaded is ever run: a verified package is
// handed to the configured command with an argument list, or, with none configured, the
// administrator is told where it is.
//
// Versions are four whole numbers compared one by one ("11_18_16_1" is newer than 11.18.16.0).

#include "framework/core/ftp_client.h"
#include "framework/core/update_package.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::admin {

// "Transferidos: 1.234 Kb de 5.678 Kb" and the bar's position (0 while the total is under 1 KB).
QString TextoProgresso(qint64 recebidos, qint64 total);
int PosicaoProgresso(qint64 recebidos, qint64 total);

struct ConfigAtualizacao {
    FtpConfig ftp;
    QString pasta;            // FTP_PASTA
    QByteArray chavePublica;  // [ATUALIZACAO] CHAVE_PUBLICA of KELM.INI, base64
    QString comando;          // [ATUALIZACAO] COMANDO: the program the package is handed to
    QString pastaLocal;       // where packages are kept (the home folder's Atualizacoes/)
};
// The company's settings: the four TPARAMETROS columns opened from the secret store (an older
// scrambled value is sealed in its place), the key and command from KELM.INI.
ConfigAtualizacao LeConfigAtualizacao(db::Database &db, int empresa);
// Stores the four server settings sealed (the administrator's parameters).
void GravaServidorAtualizacao(db::Database &db, int empresa, const QString &host,
                              const QString &usuario, const QString &senha, const QString &pasta);

struct VerificacaoAtualizacao {
    enum class Estado { SemPacote, SemNovidade, Baixado, AssinaturaInvalida };
    Estado estado = Estado::SemPacote;
    QString pacote;  // the package name versao.ini gave
    QString arquivo; // Baixado: the verified package's path
    QString mensagem;
    QString tipo; // "I" or "E"
};

// Asks the server for the company's package and, when it is newer than `versaoAtual`,
// downloads and verifies it (`progresso` as FtpClient's: false cancels). Throws Error for the
// server's failures, for a version that is not one and for a package name that is not a single
// name (NomePacoteAceito), before anything is downloaded. A package without a signed manifest,
// whose signature does not verify, whose manifest names another package or version, or whose
// bytes are not the ones signed is refused (AssinaturaInvalida) and not kept: a file of its
// name left by an earlier run is removed. The manifest is checked before the package is
// downloaded.
VerificacaoAtualizacao VerificaAtualizacao(const ConfigAtualizacao &config, const QString &fantasia,
                                           const QString &versaoAtual,
                                           const FtpClient::Progress &progresso = {});

// A package chosen by hand, known by its file's name less ".rys": why it may not be used (its
// ".sig" beside it missing or not vouching for that name, its version or its bytes, or a
// version older than `versaoAtual`), or empty when it may. The same version may be installed
// again by hand.
QString RecusaPacoteLocal(const ConfigAtualizacao &config, const QString &arquivo,
                          const QString &versaoAtual);

// The hand-off's arguments: the package, the running version, the company's trade name, the
// branch's name and the user's name (no password: the package carries its signature).
QStringList ArgumentosEntrega(const QString &arquivo, const QString &versaoAtual,
                              const QString &fantasia, const QString &filial,
                              const QString &usuario);
// Starts the configured command with those arguments and true; false, and nothing started,
// when none is configured or it cannot start (`mensagem` says which, kind "I" or "E").
bool EntregaPacote(const ConfigAtualizacao &config, const QStringList &argumentos,
                   QString &mensagem, QString &tipo);

} // namespace tarvo::admin
