#include "framework/core/caminhos.h"

#include <algorithm>

namespace tarvo {

QStringList SeparaDiretorioArquivo(const QString &caminho)
{
    const qsizetype barra = std::max(caminho.lastIndexOf(u'\\'), caminho.lastIndexOf(u'/'));
    return {caminho.left(barra + 1), caminho.mid(barra + 1)};
}

} // namespace tarvo
