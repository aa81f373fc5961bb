#pragma once

// The drop-down lists of the logistics registers, each the current company's rows (a state list
// is the country's), as (stored value, shown text) pairs.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

using ItensLista = QList<QPair<QVariant, QString>>;

ItensLista ListaFiliais(db::Database &db, int company); // code in three digits + "-" + name
// The company's branches as every branch combo shows them (app::ComboFiliais): code in three
// digits, "-", name; cut down to the user's branches when his visibility says so.
ItensLista ListaFiliaisDoUsuario(db::Database &db, int company, int user);
ItensLista ListaMotoristas(db::Database &db, int company);  // by name
ItensLista ListaCidades(db::Database &db, int company);     // by description
ItensLista ListaEstados(db::Database &db);                  // abbreviations
ItensLista ListaRedes(db::Database &db, int company);       // networks by description
ItensLista ListaVeiculos(db::Database &db, int company);    // by model
// The event types of one branch (all branches when codFil is 0), by description.
ItensLista ListaEventos(db::Database &db, int company, int codFil);

} // namespace tarvo::logistics
