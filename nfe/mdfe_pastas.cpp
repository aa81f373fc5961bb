#include "nfe/mdfe_pastas.h"

#include "framework/core/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace tarvo::nfe {

QString PastaMDFe(const QString &stored)
{
    QString p = stored.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

bool PastaMDFeExiste(const QString &stored)
{
    const QString p = PastaMDFe(stored);
    return !p.isEmpty() && QFileInfo(p).isDir();
}

QString CaminhoMDFe(const QString &stored, const QString &nome)
{
    QString n = nome;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir(PastaMDFe(stored)).filePath(n);
}

void GravaArquivoMDFe(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("Erro ao gravar o arquivo ") + QDir::toNativeSeparators(path) +
                    QStringLiteral(": ") + file.errorString());
}

} // namespace tarvo::nfe
