/*
 * Checks comma-separated code lists against one pattern and turns them into integers.
 * CodigosListaGravada repeats the check before parsing, so a caller that skipped it gets Error,
 * and MontaListasTiposMovimento reads its four lists that way before joining them.
 */
#include "framework/app/stored_code_lists.h"

#include "framework/core/errors.h"
#include "framework/db/list_parameter.h"

#include <QRegularExpression>

#include <limits>

namespace tarvo::app {

using namespace Qt::StringLiterals;

bool ListaCodigosValida(const QString &lista)
{
    static const QRegularExpression forma(u"^[0-9]+(,[0-9]+)*$"_s);
    const QString t = lista.trimmed();
    return t.isEmpty() || forma.match(t).hasMatch();
}

QList<int> CodigosListaGravada(const QString &lista)
{
    if (!ListaCodigosValida(lista))
        throw Error(u"Lista de códigos inválida: "_s + lista);
    const db::ListParameter p = db::parseListParameter(lista.trimmed(), db::ListKind::Integers);
    QList<int> out;
    for (const QVariant &v : p.values) {
        const qlonglong c = v.toLongLong();
        // The pattern sets no limit on digits, so 2147483648 passes it; this test keeps such a
        // code from being changed by the narrowing to int.
        if (c > std::numeric_limits<int>::max())
            throw Error(u"Lista de códigos inválida: "_s + lista);
        out << int(c);
    }
    return out;
}

ListasTiposMovimento MontaListasTiposMovimento(const QString &venda, const QString &bonificacao,
                                               const QString &devolucao,
                                               const QString &transferencia)
{
    ListasTiposMovimento l{{},
                           CodigosListaGravada(venda),
                           CodigosListaGravada(bonificacao),
                           CodigosListaGravada(devolucao),
                           CodigosListaGravada(transferencia)};
    for (const QList<int> *parte : {&l.venda, &l.bonificacao, &l.devolucao, &l.transferencia})
        for (int c : *parte)
            if (!l.todos.contains(c))
                l.todos << c;
    return l;
}

} // namespace tarvo::app
