#include "collection/boleto_modelo.h"

#include "framework/core/errors.h"

namespace tarvo::collection {

void DefineNossoNumero(BoletoTitulo &titulo, const BoletoBanco &banco, const QString &numero)
{
    QString digitos;
    for (const QChar c : numero)
        if (c.isDigit())
            digitos += c;
    const int tamanho = banco.TamanhoMaximoNossoNum;
    if (tamanho > 0 && digitos.size() > tamanho)
        throw Error(QStringLiteral("Tamanho Máximo do Nosso Número é: %1").arg(tamanho));
    titulo.NossoNumero = tamanho > 0 ? digitos.rightJustified(tamanho, QLatin1Char('0')) : digitos;
}

} // namespace tarvo::collection
