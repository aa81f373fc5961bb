#include "pricing/routine_values.h"

#include "framework/core/errors.h"

namespace tarvo::pricing {

namespace {

[[noreturn]] void recusa(const char *parametro, const QString &valor)
{
    throw Error(
        QStringLiteral("Valor inválido em @%1: \"%2\".").arg(QString::fromLatin1(parametro), valor));
}

} // namespace

int OpcaoRotina(const char *parametro, int valor, int menor, int maior)
{
    if (valor < menor || valor > maior)
        recusa(parametro, QString::number(valor));
    return valor;
}

bool FlagRotina(const char *parametro, const QString &valor)
{
    const QString v = valor.trimmed().toUpper();
    if (v == QLatin1String("S"))
        return true;
    if (v != QLatin1String("N"))
        recusa(parametro, v);
    return false;
}

} // namespace tarvo::pricing
