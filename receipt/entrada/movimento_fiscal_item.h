#pragma once

// PreencheFiscalItem: the fiscal values a stock movement item receives by default from its
// product and the movement's CFOP, written into the item's current record (CE_MOVIM_ITEM
// columns) while it is being inserted or edited; any other state leaves it as it is. The IPI,
// PIS and COFINS figures come from the tax engine under the entry profile; only what the item
// lacks is taken from the product.
//
// `produto` is the item's product record (CE_PRODUTOS columns IPI, CST_IPI, ALIQ_PIS, CST_PIS,
// ALIQ_COFINS, CST_COFINS, ORIG_MERC, TIPO_INF_FISC); a product of fiscal type '1' takes its IPI
// from its tax line for the partner's state and the CFOP.

#include "receipt/entrada/movimento_entrada.h"

#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::receipt {

void PreencheFiscalItem(db::Database &db, int company, db::Dataset &item,
                        const db::Dataset &produto, const TratamentoFiscalEntrada &tratamento,
                        const QString &ufParceiro, const QString &cfop);

} // namespace tarvo::receipt
