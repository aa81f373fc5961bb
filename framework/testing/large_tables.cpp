#include "framework/testing/large_tables.h"

namespace tarvo::testing {

const QStringList &LargeTables()
{
    // Catalogue and customers; orders with their items; invoices with their items and orders;
    // the receivable titles of the invoices, their instalments and boletos.
    static const QStringList tables{
        QStringLiteral("CE_PRODUTOS"),      QStringLiteral("CE_ESTOQUEFILIAL"),
        QStringLiteral("TCLIENTES"),        QStringLiteral("PV_PEDIDO"),
        QStringLiteral("PV_PED_ITEM"),      QStringLiteral("NF_LANC"),
        QStringLiteral("NF_LANC_ITEM"),     QStringLiteral("NF_PEDIDO"),
        QStringLiteral("CR_TITULO"),        QStringLiteral("CR_PARCELAS"),
        QStringLiteral("CB_BOLETOCOBRANCA")};
    return tables;
}

bool IsLargeTable(const QString &table)
{
    return LargeTables().contains(table, Qt::CaseInsensitive);
}

} // namespace tarvo::testing
