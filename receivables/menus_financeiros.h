#pragma once

// The finance menus beside receivables, built like it: payables (":: Contas a Pagar ::", system
// "Contas a Pagar"), cash and banks (":: Caixa e Bancos ::", system "Caixa e Bancos") and
// collection routes (":: Cobrança ::", system "Cobrança"): their fixed dispatch tables and
// their catalogue rows. Rows whose window no area has built yet open the placeholder.

#include "framework/app/module_menu_table.h"

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

// The collection routes' group and the occurrence register's item, whose row gives the
// register's rights.
inline constexpr int kMenuRomaneioCobranca = 1;
inline constexpr int kItemOcorrenciaCobranca = 1;

QString SistemaContasPagar();  // "Contas a Pagar"
QString SistemaCaixaeBancos(); // "Caixa e Bancos"
QString SistemaCobranca();     // "Cobrança"

const QList<app::LinhaMenuModulo> &TabelaMenuPagar();
const QList<app::LinhaMenuModulo> &TabelaMenuCaixaeBancos();
const QList<app::LinhaMenuModulo> &TabelaMenuCobranca();

// Inserts the three menus' catalogue rows or brings their captions back; other columns are kept.
void seedMenusFinanceiros(db::Database &db);

} // namespace tarvo::receivables
