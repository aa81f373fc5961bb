#pragma once

// Whether invoicing an item with negative or zero stock may go on: the supervisor decides
// through the release prompt of senha_item_saldo_negativo.h (the program's TfrmNF_DesbloqItem,
// ":: Desbloquear Fat. de item negativo::"; tests install a scripted one).

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::invoicing {

// True at once when the company's HABFATITESLDNEG is not 'S'; otherwise what the supervisor's
// prompt answers (false when it is cancelled or closed, or when no prompt is installed).
bool LiberaFaturamentoItemSaldoNegativo(db::Database &db, int company);

} // namespace tarvo::invoicing
