#pragma once

// The goods received in a period, per stock entry and product.
//
// PRC_ERP_CONS_CEMOVIM_RECEB_POR_PROD (@PCOD_EMP, @PDT_INI, @PDT_FIM, @PCOD_DIV, @PCOD_FORN):
// one row per received item, by entry date, entry and item. A receipt is a supplier's entry
// (FLAG 'F') under an entry CFOP (first digit 1, 2 or 3); items without a product are left
// out. Branch 0 and supplier 0 mean every branch and supplier. Dates as dates or
// "yyyy-mm-dd", whole days. VR_COMPRA is the item's unit value, VR_VENDA the product's current
// sale value; the sector is the product's.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::stock {

// Registers the routine (again: replaces it).
void registerReceiptByProductRoutine();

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
