/*
 * Supplies the system names and the small text checks on rows that the personnel rules share.
 */
#include "hr/rh_comum.h"

#include "framework/core/errors.h"

namespace tarvo::hr {

using namespace Qt::StringLiterals;

QString SistemaDepartamentoPessoal()
{
    return u"Departamento Pessoal"_s;
}

QString SistemaDeptoPessoal()
{
    return u"Depto Pessoal"_s;
}

QString textoDe(const LinhaRH &linha, const QString &coluna)
{
    return linha.value(coluna).toString().trimmed();
}

bool vazio(const LinhaRH &linha, const QString &coluna)
{
    // An absent column gives an invalid QVariant, which is null as well.
    const QVariant v = linha.value(coluna);
    return v.isNull() || v.toString().trimmed().isEmpty();
}

void exigeTamanho(const QString &campo, const QString &texto, int tamanho)
{
    // A text of exactly the given length passes; the length counts UTF-16 units, not bytes.
    if (texto.size() > tamanho)
        throw Error(u"O campo %1 aceita até %2 caracteres (informados %3)."_s.arg(campo)
                        .arg(tamanho)
                        .arg(texto.size()));
}

} // namespace tarvo::hr
