#pragma once

// The customer sheet II: every product a customer bought in a period with its latest purchase,
// printed on continuous forms with blank columns for the next order.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"
#include "framework/report/text_print.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

// Counted: the company's customer's orders dated in the period (both days whole); with
// PCONS_CANCELADO "N" neither a cancelled order (SITUACAO 'C') nor a cancelled item
// (CANCELADO 'S'). Products in the print order: by description, then code.
struct SP_ERP_PRODUTOS_FICHA_DO_CLIENTE_II_Args {
    int PCOD_EMP = 0;
    int PCOD_CLI = 0;
    QDate PDT_INICIAL;
    QDate PDT_FINAL;
    QString PCONS_CANCELADO = QStringLiteral("N");
};
// Column COD_PROD (integer).
db::RowSet SP_ERP_PRODUTOS_FICHA_DO_CLIENTE_II(db::Database &db,
                                               const SP_ERP_PRODUTOS_FICHA_DO_CLIENTE_II_Args &a);

struct SP_ERP_FICHA_DO_CLIENTE_II_Args {
    int PCOD_PROD = 0; // 0: every product of the list, one row each, in the list's order
    int PCOD_EMP = 0;
    int PCOD_CLI = 0;
    QDate PDT_INICIAL;
    QDate PDT_FINAL;
    QString PCONS_CANCELADO = QStringLiteral("N");
};
// The latest purchase of the product among the counted items (latest order date, then order
// and item). Columns COD_PED, COD_PROD (text), DESCRICAO, DATA, QTD, FATOR_QTD, VR_UNIT,
// CLIENTE ("code - corporate name"), TELEFONES, DESC_CPG (the customer's payment condition).
db::RowSet SP_ERP_FICHA_DO_CLIENTE_II(db::Database &db, const SP_ERP_FICHA_DO_CLIENTE_II_Args &a);

using SP_ERP_CONS_FICHA_CLIENTE_II_VISUALIZA_Args = SP_ERP_PRODUTOS_FICHA_DO_CLIENTE_II_Args;
// Every counted item, by the products' print order, newest first. Columns COD_PROD (integer),
// DESC_PROD, DATA, QTD, FATOR_QTD, VR_UNIT, CLIENTE, TELEFONE, COND_PAGTO.
db::RowSet
SP_ERP_CONS_FICHA_CLIENTE_II_VISUALIZA(db::Database &db,
                                       const SP_ERP_CONS_FICHA_CLIENTE_II_VISUALIZA_Args &a);

inline constexpr int kProdutosPorFolha = 22;

// The text print: the products of `produtos` in order, each with its row of `ultimas` (the
// latest purchases, matched by code), 22 a page, each page closed by its filler lines. The
// dates are the date boxes' texts.
report::TextPrint ImprimeFichaClienteII(const db::RowSet &produtos, const db::RowSet &ultimas,
                                        const QString &dataInicial, const QString &dataFinal);

// The preview: a group per product, its purchases, the last three columns left to write in.
report::Document DesenhaFichaClienteII(const db::RowSet &rows, const QString &dataInicial,
                                       const QString &dataFinal, const QDateTime &emissao);

} // namespace tarvo::reports
