#include "nfe/mdfe_pastas.h"

#include "framework/core/errors.h"
#include "framework/core/pasta_gravada.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace tarvo::nfe {

QString PastaMDFe(const QString &stored)
{
    return PastaGravada(stored, QStringLiteral("pasta do MDF-e"));
}

bool PastaMDFeExiste(const QString &stored)
{
    return PastaGravadaExiste(stored);
}

QString CaminhoMDFe(const QString &stored, const QString &nome)
{
    return CaminhoPastaGravada(stored, nome, QStringLiteral("pasta do MDF-e"));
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
