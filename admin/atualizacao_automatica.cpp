/*
 * Finds out whether the update server has a newer package for a company, downloads it under a
 * signed manifest and hands it over for installation. LeConfigAtualizacao builds the settings the
 * other steps work from; VerificaAtualizacao picks the package and compares versions, then
 * baixaConferido fetches and stores it. RecusaPacoteLocal applies the same manifest rules to a
 * file already on disk. EntregaPacote checks nothing about the package itself, so one of those two
 * checks must have come before it.
 */
#include "admin/atualizacao_automatica.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/locale_brasil.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/kelm_ini.h"
#include "framework/records/delimited_record.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace tarvo::admin {

namespace {

const QString semPacote = QStringLiteral("ERRO");
// A manifest is a few hundred bytes; a package's name is at most 200 characters.
constexpr qint64 kMaiorAssinatura = 4096;

// States only the reason. The callers add what became of the package: discarded after a download,
// not used when chosen by hand.
QString semAssinatura(const QString &pacote)
{
    return QStringLiteral("O pacote de atualizações %1 não tem assinatura.").arg(pacote);
}

QString conteudoDiferente(const QString &pacote)
{
    return QStringLiteral("O conteúdo do pacote de atualizações %1 não é o que foi assinado.")
        .arg(pacote);
}

// Why the signed manifest does not vouch for the package offered as `pacote`, or empty: its
// signature, then the name and the version it was signed with.
QString recusaManifesto(const std::optional<ManifestoPacote> &m, const QString &pacote)
{
    // Comes first because the tests below dereference the manifest.
    if (!m)
        return QStringLiteral("A assinatura do pacote de atualizações %1 não confere.").arg(pacote);
    if (m->nome != pacote)
        return QStringLiteral("O pacote de atualizações %1 foi assinado com o nome %2.")
            .arg(pacote, m->nome);
    // Versions are compared as parsed numbers, not as text, so a different separator is no
    // mismatch. If the package name holds no valid version, the empty result differs from the
    // signed one and the package is refused.
    const auto assinada = LeVersao(m->versao);
    if (!assinada || assinada != LeVersao(VersaoDoNomePacote(pacote)))
        return QStringLiteral("O pacote de atualizações %1 foi assinado com a versão %2.")
            .arg(pacote, m->versao);
    return {};
}

// Downloads the manifest and, when it vouches for the package, the package, keeping both in the
// local folder; otherwise `r` carries the refusal and a local file of the package's name is
// removed.
void baixaConferido(const ConfigAtualizacao &config, const FtpClient::Progress &progresso,
                    VerificacaoAtualizacao &r)
{
    const FtpClient ftp(config.ftp);
    const QString pastaPacote = config.pasta + QLatin1Char('/') + r.pacote;
    const QString nome = r.pacote + QStringLiteral(".rys");
    const QString nomeSig = nome + QStringLiteral(".sig");
    const QString arquivo = QDir(config.pastaLocal).filePath(nome);
    // Removes the package and its signature together, so neither stays behind alone. An exception
    // from the FTP client does not pass through here: files from an earlier run then stay as they
    // were.
    const auto recusa = [&](const QString &motivo) {
        QFile::remove(arquivo);
        QFile::remove(arquivo + QStringLiteral(".sig"));
        r.estado = VerificacaoAtualizacao::Estado::AssinaturaInvalida;
        r.mensagem = motivo + QStringLiteral(" O pacote foi descartado.");
        r.tipo = QStringLiteral("E");
    };
    // Looking in the listing first makes a missing signature a refusal with its own message
    // instead of a failed download.
    if (!ftp.list(pastaPacote, nomeSig).contains(nomeSig, Qt::CaseInsensitive))
        return recusa(semAssinatura(r.pacote));
    // A copy, so the small ceiling holds for the manifest alone and the package still downloads
    // under the configured one.
    FtpConfig pequeno = config.ftp;
    pequeno.largestDownload = kMaiorAssinatura;
    const QByteArray sig = FtpClient(pequeno).download(pastaPacote, nomeSig);
    const auto manifesto = ManifestoAssinado(sig, config.chavePublica);
    if (const QString motivo = recusaManifesto(manifesto, r.pacote); !motivo.isEmpty())
        return recusa(motivo);
    // The server's size is compared with the signed one before the transfer, so a package of the
    // wrong length is refused without downloading it.
    const qint64 total = ftp.size(pastaPacote, nome);
    if (total != manifesto->tamanho)
        return recusa(conteudoDiferente(r.pacote));
    // The total reported to the caller is the size already checked, not the one the client passes.
    // With no progress function the download simply goes on.
    const QByteArray pacote = ftp.download(pastaPacote, nome, [&](qint64 recebidos, qint64) {
        return !progresso || progresso(recebidos, total);
    });
    // An equal size does not prove equal content, so the bytes received are checked too.
    if (!ConteudoConfere(*manifesto, pacote))
        return recusa(conteudoDiferente(r.pacote));
    // Up to here everything was held in memory; the local folder is written only after every check
    // has passed. If the run stops between the two writes, the package lacks its matching ".sig"
    // and RecusaPacoteLocal refuses it.
    QDir().mkpath(config.pastaLocal);
    records::gravaArquivoCompleto(arquivo, pacote);
    records::gravaArquivoCompleto(arquivo + QStringLiteral(".sig"), sig);
    r.estado = VerificacaoAtualizacao::Estado::Baixado;
    r.arquivo = arquivo;
}

} // namespace

QString TextoProgresso(qint64 recebidos, qint64 total)
{
    const QLocale &br = localeBrasil();
    return QStringLiteral("Transferidos: ") + br.toString(recebidos / 1024) +
           QStringLiteral(" Kb de ") + br.toString(total / 1024) + QStringLiteral(" Kb");
}

int PosicaoProgresso(qint64 recebidos, qint64 total)
{
    // Under 1024 bytes the total is 0 KB, and the division below would be by zero.
    const qint64 kb = total / 1024;
    if (kb <= 0)
        return 0;
    // Multiplying before dividing keeps the integer result useful: 500 KB of 2000 KB gives 50000 /
    // 2000 = 25, where 500 / 2000 would already be 0. The clamp keeps the bar in range if more
    // arrives than announced.
    return int(std::clamp<qint64>((recebidos / 1024) * 100 / kb, 0, 100));
}

ConfigAtualizacao LeConfigAtualizacao(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT FTP, FTP_USUARIO, FTP_SENHA, FTP_PASTA FROM"
                                         " TPARAMETROS WHERE COD_EMP = ?"),
                          {empresa});
    // Starts as four empty texts, so a company without a TPARAMETROS row gets empty settings, not
    // an error.
    QStringList valores(4);
    if (q.next())
        for (int i = 0; i < 4; ++i)
            valores[i] = q.value(i).toString();
    // The select is closed before the loop below, which may update the very row it read.
    q.finish();
    static const char *const colunas[] = {"FTP", "FTP_USUARIO", "FTP_SENHA", "FTP_PASTA"};
    for (int i = 0; i < 4; ++i) {
        if (valores[i].isEmpty())
            continue;
        // A column name cannot be a bound parameter, so it is joined into the statement. It comes
        // only from the fixed list above, in the same order as the select.
        const QString coluna = QString::fromLatin1(colunas[i]);
        valores[i] = db::revealCredential(db, valores[i], [&](const QString &selado) {
            db.exec(QStringLiteral("UPDATE TPARAMETROS SET ") + coluna +
                        QStringLiteral(" = ? WHERE COD_EMP = ?"),
                    {selado, empresa});
        });
    }
    ConfigAtualizacao c;
    c.ftp = FtpConfig::fromAddress(valores[0], valores[1], valores[2]);
    // 512 MB, or 536,870,912 bytes. RecusaPacoteLocal applies the same ceiling to a file on disk.
    c.ftp.largestDownload = 512ll * 1024 * 1024;
    c.pasta = valores[3];
    const db::KelmIni ini = db::KelmIni::load(homePath(QStringLiteral("KELM.INI")));
    // A missing entry gives an empty key and no error here; it first matters when a manifest is
    // checked.
    c.chavePublica = QByteArray::fromBase64(
        ini.value(QStringLiteral("ATUALIZACAO"), QStringLiteral("CHAVE_PUBLICA"))
            .value_or(QString())
            .trimmed()
            .toLatin1());
    c.comando = ini.value(QStringLiteral("ATUALIZACAO"), QStringLiteral("COMANDO"))
                    .value_or(QString())
                    .trimmed();
    c.pastaLocal = homePath(QStringLiteral("Atualizacoes"));
    return c;
}

void GravaServidorAtualizacao(db::Database &db, int empresa, const QString &host,
                              const QString &usuario, const QString &senha, const QString &pasta)
{
    // An update only: for a company without a TPARAMETROS row nothing is stored. The sealed values
    // follow the order of the columns.
    db.exec(QStringLiteral("UPDATE TPARAMETROS SET FTP = ?, FTP_USUARIO = ?, FTP_SENHA = ?,"
                           " FTP_PASTA = ? WHERE COD_EMP = ?"),
            {db::sealCredential(db, host), db::sealCredential(db, usuario),
             db::sealCredential(db, senha), db::sealCredential(db, pasta), empresa});
}

VerificacaoAtualizacao VerificaAtualizacao(const ConfigAtualizacao &config, const QString &fantasia,
                                           const QString &versaoAtual,
                                           const FtpClient::Progress &progresso)
{
    using Estado = VerificacaoAtualizacao::Estado;
    // versao.ini is fetched under its own small ceiling, on a copy, so that the package's larger
    // one stays in config.
    FtpConfig pequeno = config.ftp;
    pequeno.largestDownload = kMaiorVersaoIni;
    VerificacaoAtualizacao r;
    r.pacote = PacoteDaEmpresa(FtpClient(pequeno).download(config.pasta, QStringLiteral("versao.ini")),
                               fantasia);
    // Handled before the name and version are parsed, so "no package" ends in a message and not in
    // an exception.
    if (r.pacote == semPacote) {
        r.mensagem = QStringLiteral("Nenhuma atualização disponível!, Favor entrar em contato com o"
                                    " suporte técnico");
        r.tipo = QStringLiteral("E");
        return r;
    }
    // The name becomes a remote folder and a local file: one name only, or a forged versao.ini
    // could have a package written, or a file removed, outside the packages' folder.
    if (!NomePacoteAceito(r.pacote))
        throw Error(QStringLiteral("Nome inválido do pacote de atualizações: %1").arg(r.pacote));
    const auto atual = LeVersao(versaoAtual);
    // The offered version is read from the package name, so nothing more is downloaded to find out
    // that there is no update.
    const auto nova = LeVersao(VersaoDoNomePacote(r.pacote));
    if (!atual || !nova)
        throw Error(QStringLiteral("Versão inválida do pacote de atualizações: %1").arg(r.pacote));
    if (*atual >= *nova) {
        r.estado = Estado::SemNovidade;
        r.mensagem = QStringLiteral("Não há novas atualizações disponíveis!");
        r.tipo = QStringLiteral("I");
        return r;
    }
    baixaConferido(config, progresso, r);
    return r;
}

QString RecusaPacoteLocal(const ConfigAtualizacao &config, const QString &arquivo,
                          const QString &versaoAtual)
{
    // Cuts only the last suffix, so a name with dots stays whole: "app.v1.rys" gives "app.v1".
    const QString pacote = QFileInfo(arquivo).completeBaseName();
    const QString naoUsado = QStringLiteral(" O pacote não será usado.");
    QFile sig(arquivo + QStringLiteral(".sig"));
    if (!sig.open(QIODevice::ReadOnly))
        return semAssinatura(pacote) + naoUsado;
    // Reads one byte past the ceiling, so that an oversized file is not cut to 4096 bytes that
    // might pass for a complete manifest.
    const auto manifesto = ManifestoAssinado(sig.read(kMaiorAssinatura + 1), config.chavePublica);
    if (const QString motivo = recusaManifesto(manifesto, pacote); !motivo.isEmpty())
        return motivo + naoUsado;
    QFile f(arquivo);
    // The order matters: the sizes are compared first, and only a file of exactly the signed
    // length is read into memory.
    if (!f.open(QIODevice::ReadOnly) || f.size() > config.ftp.largestDownload ||
        f.size() != manifesto->tamanho ||
        !ConteudoConfere(*manifesto, f.readAll()))
        return conteudoDiferente(pacote) + naoUsado;
    const auto atual = LeVersao(versaoAtual);
    if (!atual)
        return QStringLiteral("Versão inválida do programa em execução: %1.").arg(versaoAtual);
    // The signed version can be dereferenced because recusaManifesto has already refused one that
    // does not parse. Only an older version is refused, so an equal one passes.
    if (*LeVersao(manifesto->versao) < *atual)
        return QStringLiteral("O pacote de atualizações %1 é da versão %2, anterior à versão"
                              " instalada %3.")
                   .arg(pacote, manifesto->versao, versaoAtual) +
               naoUsado;
    return {};
}

QStringList ArgumentosEntrega(const QString &arquivo, const QString &versaoAtual,
                              const QString &fantasia, const QString &filial,
                              const QString &usuario)
{
    // The receiving command knows these by position alone, so the order is part of the agreement
    // with it.
    return {arquivo, versaoAtual, fantasia, filial, usuario};
}

bool EntregaPacote(const ConfigAtualizacao &config, const QStringList &argumentos,
                   QString &mensagem, QString &tipo)
{
    // Having no command is a normal setup: the result is false, but the message is of kind "I".
    // value(0) gives an empty text if the list is empty, where an index would fail.
    if (config.comando.isEmpty()) {
        mensagem = QStringLiteral("O pacote de atualizações está pronto em %1. Entregue-o ao"
                                  " administrador do sistema para a instalação.")
                       .arg(argumentos.value(0));
        tipo = QStringLiteral("I");
        return false;
    }
    // Program and arguments go separately, with no shell between, so a trade name with spaces
    // stays one argument. The call does not wait: true means the command started, not that the
    // installation finished.
    if (!QProcess::startDetached(config.comando, argumentos)) {
        mensagem = QStringLiteral("Atualizador não encontrado!, Favor entrar em contato com o"
                                  " suporte técnico");
        tipo = QStringLiteral("E");
        return false;
    }
    return true;
}

} // namespace tarvo::admin
