#pragma once

// The two personnel menus: "Departamento Pessoal" (menu 1 "Cadastros": 1 employees, 2 sectors,
// 3 positions, the places those windows check their rights on) and "Depto Pessoal" (menu 1:
// 1 "Colaborador", 2 "Ficha Financeira", 3 "Tipo Despesa"), their catalogue rows and their
// fixed dispatch tables. "Depto Pessoal" writes no usage row.

#include "framework/app/menu_catalogue.h"
#include "framework/app/module_menu_table.h"

#include <QList>

namespace tarvo::db {
class Database;
}

namespace tarvo::hr {

const QList<app::LinhaMenuModulo> &TabelaMenuDepartamentoPessoal();
const QList<app::LinhaMenuModulo> &TabelaMenuDpPessoal();

const QList<app::LinhaCatalogoMenu> &LinhasCatalogoRH();

// Inserts the catalogue rows or brings their captions back; other columns are kept.
void seedMenusRH(db::Database &db);

} // namespace tarvo::hr
