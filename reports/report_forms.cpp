/*
 * Turns what a report filter window holds (two dates, a combo item, a code list) into checked
 * values, query limits and header text. The functions keep no state and can be called in any
 * order.
 */
#include "reports/report_forms.h"

#include "framework/core/errors.h"

#include <QStringList>

namespace tarvo::reports {

QString ConferePeriodo(const QDate &ini, const QDate &fim, const QString &mensagem)
{
    return fim < ini ? mensagem : QString();
}

QString TextoPeriodo(const QDate &ini, const QDate &fim)
{
    const QString formato = QStringLiteral("dd/MM/yyyy");
    return ini.toString(formato) + QStringLiteral(" à ") + fim.toString(formato);
}

LimitesPeriodo Limites(const QDate &ini, const QDate &fim)
{
    // The end is the midnight after the last day: 10/03 to 25/03 gives 26/03 00:00, so an order at
    // 25/03 23:59 still counts.
    return {QDateTime(ini, QTime(0, 0)), QDateTime(fim.addDays(1), QTime(0, 0))};
}

int CodigoItem(const QString &item)
{
    // "005-X" gives 5; "-5" has nothing before the dash and is refused.
    const QString codigo = item.section(QLatin1Char('-'), 0, 0).trimmed();
    bool ok = false;
    const int valor = codigo.toInt(&ok);
    if (!ok)
        throw ConversionError(
            QStringLiteral("Item inválido na seleção: \"%1\". O código deve ser um número.")
                .arg(item));
    return valor;
}

bool SemRestricao(const app::InListFilter &lista)
{
    return lista.values.size() == 1 && lista.values.constFirst().toLongLong() == 0;
}

QString TextoLista(const app::InListFilter &lista)
{
    if (SemRestricao(lista))
        return QStringLiteral("(000)");
    QStringList codigos;
    for (const QVariant &v : lista.values)
        codigos << v.toString();
    return QLatin1Char('(') + codigos.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace tarvo::reports
