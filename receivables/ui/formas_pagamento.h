#pragma once

// The payment-form list of the receivables windows: a blank item, then "001-DINHEIRO" and so on
// for the signed-in company's forms (PV_FPG), the blank one selected.

class QComboBox;

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

// Adds to the combo without clearing it, and returns it.
QComboBox *CarregaFormasPagamento(db::Database &db, QComboBox *combo);

} // namespace tarvo::receivables
