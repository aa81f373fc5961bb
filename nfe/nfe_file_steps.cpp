#include "nfe/nfe_file_steps.h"

#include "framework/core/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tarvo::nfe {

namespace {

std::filesystem::path caminhoNativo(const QString &caminho)
{
    return std::filesystem::path(QFile::encodeName(caminho).toStdString());
}

[[noreturn]] void falha(const QString &acao, const QString &caminho, const QString &motivo)
{
    throw Error(QStringLiteral("Não foi possível ") + acao + QStringLiteral(" o arquivo ") +
                caminho + QStringLiteral(": ") + motivo);
}

} // namespace

QString NormalizaPastaNFe(const QString &pasta)
{
    QString p = pasta.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!p.isEmpty() && !p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

QStringList ListaArquivosNFe(const QString &pasta, const QString &mascara)
{
    if (pasta.trimmed().isEmpty())
        throw Error(QStringLiteral("A pasta dos arquivos XML da NF-e não está informada nos "
                                   "parâmetros da filial."));
    const QDir dir(pasta);
    if (!dir.exists())
        return {};
    // QDir matches name filters case-insensitively unless told otherwise, as the Windows file
    // system did.
    return dir.entryList({mascara}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

bool ExisteArquivoNFe(const QString &pasta, const QString &mascara)
{
    return !ListaArquivosNFe(pasta, mascara).isEmpty();
}

QByteArray LeArquivoNFe(const QString &caminho)
{
    QFile file(caminho);
    if (!file.open(QIODevice::ReadOnly))
        falha(QStringLiteral("ler"), caminho, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        falha(QStringLiteral("ler"), caminho, file.errorString());
    return bytes;
}

void GravaArquivoNFe(const QString &caminho, const QByteArray &bytes)
{
    const QFileInfo info(caminho);
    // Hidden, so that no listing of the steps (nor the windows' counts) ever sees it.
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!temp.open())
        falha(QStringLiteral("criar"), caminho, temp.errorString());
    if (temp.write(bytes) != bytes.size() || !temp.flush())
        falha(QStringLiteral("gravar"), caminho, temp.errorString());
    temp.close();
    // QTemporaryFile makes its file owner-only; the documents get the usual permissions.
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    std::error_code erro;
    std::filesystem::rename(caminhoNativo(temp.fileName()), caminhoNativo(caminho), erro);
    if (erro)
        falha(QStringLiteral("gravar"), caminho, QString::fromStdString(erro.message()));
    temp.setAutoRemove(false);
}

void MoveArquivoNFe(const QString &origem, const QString &destino, Colisao colisao)
{
    if (!QFileInfo::exists(origem))
        falha(QStringLiteral("mover"), origem, QStringLiteral("o arquivo não existe"));
    if (colisao == Colisao::Recusa && QFileInfo::exists(destino))
        falha(QStringLiteral("mover"), origem,
              QStringLiteral("o arquivo ") + destino + QStringLiteral(" já existe"));
    std::error_code erro;
    std::filesystem::rename(caminhoNativo(origem), caminhoNativo(destino), erro);
    if (erro)
        falha(QStringLiteral("mover"), origem,
              destino + QStringLiteral(": ") + QString::fromStdString(erro.message()));
}

void CopiaArquivoNFe(const QString &origem, const QString &destino)
{
    if (QFileInfo::exists(destino))
        falha(QStringLiteral("copiar"), origem,
              QStringLiteral("o arquivo ") + destino + QStringLiteral(" já existe"));
    GravaArquivoNFe(destino, LeArquivoNFe(origem));
}

void SincronizaArquivoNFe(const QString &caminho)
{
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        falha(QStringLiteral("gravar"), caminho, QString::fromLocal8Bit(std::strerror(errno)));
    const int resultado = ::fsync(fd);
    const int erro = errno;
    ::close(fd);
    if (resultado != 0)
        falha(QStringLiteral("gravar"), caminho, QString::fromLocal8Bit(std::strerror(erro)));
}

void ApagaArquivoNFe(const QString &caminho)
{
    QFile file(caminho);
    if (!file.exists())
        return;
    if (!file.remove())
        falha(QStringLiteral("excluir"), caminho, file.errorString());
}

} // namespace tarvo::nfe
