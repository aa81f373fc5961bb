#include "stock/routine_params.h"

#include "framework/core/errors.h"

#include <QStringList>
#include <QVariant>

namespace tarvo::stock {

namespace {

[[noreturn]] void refuse(const QString &parameter, const QVariant &value)
{
    throw Error(QStringLiteral("Valor inválido em @%1: \"%2\".").arg(parameter, value.toString()));
}

} // namespace

int OpcaoParametro(int value, const QString &parameter, int low, int high)
{
    if (value < low || value > high)
        refuse(parameter, value);
    return value;
}

int CodigoParametro(const QString &value, const QString &parameter)
{
    if (value.isNull())
        throw Error(QStringLiteral("Parâmetro @%1 não informado.").arg(parameter));
    bool ok = false;
    const int code = value.trimmed().toInt(&ok);
    if (!ok)
        refuse(parameter, value);
    return code;
}

bool FlagParametro(const QString &value, const QString &parameter)
{
    const QString flag = value.trimmed().toUpper();
    if (flag == QLatin1String("S"))
        return true;
    if (flag == QLatin1String("N"))
        return false;
    refuse(parameter, flag);
}

QString FiltroCodigos(const QString &column, const QList<int> &codes, QVariantList &params)
{
    if (codes.isEmpty())
        return QString();
    QStringList marks;
    for (int code : codes) {
        marks << QStringLiteral("?");
        params << code;
    }
    return QStringLiteral(" AND %1 IN (%2)").arg(column, marks.join(QStringLiteral(", ")));
}

QString MontaListaCodigos(const QList<int> &codes)
{
    if (codes.isEmpty())
        return QStringLiteral("0");
    QStringList texts;
    for (int code : codes)
        texts << QString::number(code);
    return texts.join(QStringLiteral(", "));
}

} // namespace tarvo::stock
