#include "framework/core/caminhos.h"

#include "framework/core/errors.h"
#include "framework/core/pasta_gravada.h"

#include <QFile>


namespace tarvo {

QStringList SeparaDiretorioArquivo(const QString &caminho)
{
    const qsizetype barra = UltimoSeparador(caminho);
    return {caminho.left(barra + 1), caminho.mid(barra + 1)};
}

QByteArray LeArquivoAte(const QString &caminho, qint64 maior)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                        .arg(caminho, f.errorString()));
    // One byte past the limit tells a file that grew while read from one that fits.
    const QByteArray bytes = f.read(maior + 1);
    if (bytes.size() > maior)
        throw Error(QStringLiteral("O arquivo %1 passa de %2 MB, o maior que se lê.")
                        .arg(caminho)
                        .arg(maior / (1024 * 1024)));
    if (f.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                        .arg(caminho, f.errorString()));
    return bytes;
}

} // namespace tarvo
