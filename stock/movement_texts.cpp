#include "stock/movement_texts.h"

#include "framework/core/errors.h"

namespace tarvo::stock {

QString textoDaColunaMovimento(const QString &texto, const char *coluna, int tamanho)
{
    if (texto.size() > tamanho)
        throw Error(QStringLiteral("Valor longo demais para a coluna %1: %2 caracteres, o máximo "
                                   "é %3.")
                        .arg(QString::fromLatin1(coluna))
                        .arg(texto.size())
                        .arg(tamanho));
    return texto;
}

} // namespace tarvo::stock
