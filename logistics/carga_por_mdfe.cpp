#include "logistics/carga_por_mdfe.h"

namespace tarvo::logistics {

namespace {

QString coluna(const QString &alias, const char *column)
{
    return alias.isEmpty() ? QString::fromLatin1(column)
                           : alias + QLatin1Char('.') + QLatin1String(column);
}

} // namespace

QString EmpresaCargaPorMDFe(const QString &alias)
{
    return coluna(alias, "COD_EMP") + QStringLiteral(" + 0");
}

QString CondicaoCargaPorMDFe(const QString &alias)
{
    return EmpresaCargaPorMDFe(alias) + QStringLiteral(" = ? AND ") + coluna(alias, "MDFE_DIV") +
           QStringLiteral(" = ? AND ") + coluna(alias, "MDFE_NUM") + QStringLiteral(" = ?");
}

} // namespace tarvo::logistics
