#pragma once

// The ABC classification of a branch's products for purchasing.
//
// PRC_ERP_PROCESSA_GRUPO_ABC (@PCOD_EMP, @PCOD_DIV, @PDT_INI, @PDT_FIM). The rule: each
// product's average daily sales value over the period is the value of its uncancelled items
// on the branch's invoiced ('F') sales orders dated in the period, divided by the period's
// days and rounded to the cent. The company's products are sorted by it, highest first (then
// by code); a product is A while the share of the total held by the products before it is
// below 80 %, B while below 95 % (the next 15 %), and C after (the rest, and every product
// without sales). The group and the average go to the product's CE_PRODUTOS_FILIAL row of the
// branch where it has one, else to CE_PRODUTOS. All in one transaction.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

// Classifies the products of company PCOD_EMP at branch PCOD_DIV by their sales from PDT_INI to
// PDT_FIM (both valid, the first not after the last), in one transaction.
void PRC_ERP_PROCESSA_GRUPO_ABC(db::Database &db, int PCOD_EMP, int PCOD_DIV, const QDate &PDT_INI,
                                const QDate &PDT_FIM);

// The products of one group letter: COD_PROD (display code), DESCRICAO, FATURAMENTO_MEDIO,
// GRUPO_ABC; the branch row's classification for a product that has one, the company's for
// the others; highest average first.
db::RowSet ProdutosGrupoABC(db::Database &db, int empresa, int filial, const QString &letra);

} // namespace tarvo::purchasing
