/*
 * Turns the parameters of stock reports into checked values, SQL conditions and balances. The
 * parameter checks return the accepted value, or throw an Error naming the parameter, so they can
 * wrap an argument in place.
 */
#include "purchasing/stock_report_params.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

QDate DataParametroRelatorio(const QString &name, const QDate &value)
{
    if (!value.isValid())
        throw Error(u"Data inválida em @%1: \"%2\"."_s.arg(name, value.toString().left(20)));
    return value;
}

int OpcaoParametroRelatorio(const QString &name, int value, int low, int high)
{
    // Both bounds are accepted: with 0 to 2, the value 2 passes and 3 is refused.
    if (value < low || value > high)
        throw Error(u"Valor inválido em @%1: \"%2\"."_s.arg(name).arg(value));
    return value;
}

bool FlagParametroRelatorio(const QString &name, const QString &value)
{
    const QString v = value.trimmed().toUpper();
    if (v != u"S"_s && v != u"N"_s)
        throw Error(u"Valor inválido em @%1: \"%2\"."_s.arg(name, v));
    return v == u"S"_s;
}

// Values are appended to `params` only when the text returned holds placeholders, so the caller
// must add this text to its statement in the same order as the values.
QString FiltroListaCodigos(const QString &codigos, const QString &column, QVariantList &params)
{
    const db::ListParameter list = db::parseListParameter(codigos, db::ListKind::Integers);
    if (list.holdsAll())
        return {};
    // An empty list selects nothing, as an empty IN would.
    if (list.isEmpty())
        return u" AND 1 = 0"_s;
    params += list.values;
    return u" AND "_s + column + u" IN "_s + list.sql;
}

QHash<int, SaldoRelatorio> SaldosAteData(db::Database &db, int empresa, int filial,
                                         const QList<int> &produtos, const QDateTime &limite,
                                         stock::QuantidadesMovimento quais)
{
    QHash<int, SaldoRelatorio> out;
    const auto somas = stock::SomasMovimentosPorCodigo(db, empresa, filial, produtos, limite, quais);
    // Only products present in the sums get an entry; a caller should read a missing key as zero
    // balances.
    for (auto it = somas.cbegin(); it != somas.cend(); ++it)
        out.insert(it.key(), {it->fisico, it->fiscal});
    return out;
}

QString CodigoExibicao(const QVariant &textCode, const QVariant &code)
{
    // A text code of blanks counts as none, so the number is shown.
    const QString text = textCode.toString().trimmed();
    return text.isEmpty() ? code.toString() : text;
}

} // namespace tarvo::purchasing
