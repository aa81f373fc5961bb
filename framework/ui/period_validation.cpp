/*
 * Checks a typed period step by step and stops at the first failure, which shows a message, moves
 * the focus and returns false. Required ends come first, then each date, then their order.
 */
#include "framework/ui/period_validation.h"

#include "framework/core/dates.h"
#include "framework/core/messages.h"

#include <QLineEdit>

namespace tarvo {

namespace {

// An untouched mask leaves only spaces once the slashes go; "12/  /" leaves "12" and counts as
// filled.
bool isEmptyDate(const QLineEdit *edit)
{
    QString t = edit->text();
    t.remove(QLatin1Char('/'));
    return t.trimmed().isEmpty();
}

bool refuse(QLineEdit *focus, const QString &message)
{
    MensagemSistema(message, QStringLiteral("I"));
    focus->setFocus();
    return false;
}

} // namespace

bool ValidaPeriodo(QLineEdit *initial, QLineEdit *final, const QString &required)
{
    const bool initialEmpty = isEmptyDate(initial);
    const bool finalEmpty = isEmptyDate(final);
    if (required == QLatin1String("S")) {
        if (initialEmpty)
            return refuse(initial, QStringLiteral("Informe a data Inicial"));
        if (finalEmpty)
            return refuse(final, QStringLiteral("Informe a data Final"));
    }
    // An open-ended period passes here, before any parsing or comparison.
    if (initialEmpty || finalEmpty)
        return true;
    const auto from = lerDataBR(initial->text());
    if (!from)
        return refuse(initial, QStringLiteral("Data ") + initial->text() + QStringLiteral(" é uma data inválida"));
    const auto to = lerDataBR(final->text());
    if (!to)
        return refuse(final, QStringLiteral("Data ") + final->text() + QStringLiteral(" é uma data inválida"));
    // Equal dates pass, as a one-day period.
    if (*to < *from)
        return refuse(initial, QStringLiteral("A data inicial é maior que a data final"));
    return true;
}

} // namespace tarvo
