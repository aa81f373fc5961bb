#pragma once

// The goods received in a period, per stock entry and product.
//
// PRC_ERP_CONS_CEMOVIM_RECEB_POR_PROD: one row per received item of the company, by entry
// date, entry and item. A receipt is a supplier's entry (FLAG 'F') under an entry CFOP (first
// digit 1, 2 or 3); items without a product are left out. Branch 0 and supplier 0 mean every
// branch and supplier. Whole days; an invalid date is refused. VR_COMPRA is the item's unit
// value, VR_VENDA the product's current sale value; the sector is the product's.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

struct PRC_ERP_CONS_CEMOVIM_RECEB_POR_PROD_Args {
    int PCOD_EMP = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PCOD_DIV = 0;
    int PCOD_FORN = 0;
};

struct PRC_ERP_CONS_CEMOVIM_RECEB_POR_PROD_Result {
    int returnValue = 0;
    db::RowSet rows;
};

PRC_ERP_CONS_CEMOVIM_RECEB_POR_PROD_Result
PRC_ERP_CONS_CEMOVIM_RECEB_POR_PROD(db::Database &db,
                                    const PRC_ERP_CONS_CEMOVIM_RECEB_POR_PROD_Args &args);

struct RecebimentoPorProdLabels {
    QString filial; // the branch list's text
    QDate inicial, final_;
    bool valoresComerciais = false; // "Destacar": values instead of the stock sector
    int tipoExibicao = 0;           // the user's name setting: 1 company name, else trade name
    QDateTime emissao;
};

// The supplier's name as the user's display setting asks: 0 the trade name, 1 the company
// name; any other setting leaves `current` as it was.
QString nomeFornecedorExibicao(int tipoExibicao, const QString &fantasia,
                               const QString &razaoSocial, const QString &current = QString());

// One group per entry with its count of lines; the report closes with the number of entries.
report::Document ImprimeRecebimentoPorProd(const db::RowSet &rows,
                                           const RecebimentoPorProdLabels &labels);

} // namespace tarvo::stock
