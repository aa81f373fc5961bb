#pragma once

// The commission summaries V (on settlement) and VI (on invoicing): per seller and commission
// percentage, the sales value and the commission, from the same commission lines as the
// reports III and IV (the summary lines: items summed per percentage; an item with a
// differentiated commission counts at percentage 0 with its value per unit × quantity).
// VR_VENDAS is the lines' base, VR_COMISSAO their commission; rows ordered by seller name and
// percentage.

#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::commissions {

struct SP_ERP_COMISSAO_POR_VENDEDOR_LIQ_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0; // 0: every branch
    QDate PDT_INI, PDT_FIM;
    int PCOD_VEND = 0;  // 0: every seller
    int PTIPO_CONS = 1; // 1 open, 2 settled
};
// The orders with DT_PG in the period (as report III); NOME, COMISSAO, VR_VENDAS, VR_COMISSAO.
db::RowSet SP_ERP_COMISSAO_POR_VENDEDOR_LIQ(db::Database &db,
                                           const SP_ERP_COMISSAO_POR_VENDEDOR_LIQ_Args &a);

struct SP_ERP_COMISSAO_POR_VENDEDOR_FAT_Args {
    int PCOD_EMP = 0;
    QList<int> PCOD_DIV; // the ticked branches, bound one by one; 0 among them: every branch
    int PTIPO_DATA = 1;  // 1 order date, 2 delivery date
    QDate PDT_INI, PDT_FIM;
    int PCOD_VEND = 0;
    int PTIPO_CONS = 1;
};
// The orders whose chosen date lies in the period at the listed branches (none listed: none).
db::RowSet SP_ERP_COMISSAO_POR_VENDEDOR_FAT(db::Database &db,
                                           const SP_ERP_COMISSAO_POR_VENDEDOR_FAT_Args &a);

// The checks of VI's print, in order: "Informe ao menos uma filial!", then "A data inicial é
// maior que a final".
std::optional<QString> ValidaComissaoVI(const QList<int> &filiais, const QDate &inicio,
                                        const QDate &fim);

// The summary of a V or VI result: rows, sales and commission, and per seller name its sums.
struct TotaisResumo {
    int registros = 0;
    double vendas = 0, comissao = 0;
};
TotaisResumo TotalizaResumo(const db::RowSet &rows, const QString &nome = QString());

} // namespace tarvo::commissions
