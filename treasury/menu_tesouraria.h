#pragma once

// The treasury menu ":: Tesouraria ::" (system "Tesouraria"): its fixed dispatch table and its
// catalogue rows. The rights keys the treasury windows check: menu 1 item 2 "Conta Corrente",
// 3 "Alíneas", 6 "Histórico Padrão", 7 "Contas de Resultado" (the cost centres their own item 8);
// "Manutenção de Cheques" and "Saldo Diário CC" by their captions. Rows whose window is not built
// yet open the placeholder.

#include "framework/app/module_menu_table.h"

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

inline constexpr int kMenuCadastrosTesouraria = 1;
inline constexpr int kItemContaCorrente = 2;
inline constexpr int kItemAlineas = 3;
inline constexpr int kItemHistoricoPadrao = 6;
inline constexpr int kItemContasResultado = 7;
inline constexpr int kItemCentroCustos = 8;

QString SistemaTesouraria(); // "Tesouraria"
const QList<app::LinhaMenuModulo> &TabelaMenuTesouraria();

// Inserts the menu's catalogue rows or brings their captions back; other columns are kept.
void seedMenuTesouraria(db::Database &db);

} // namespace tarvo::treasury
