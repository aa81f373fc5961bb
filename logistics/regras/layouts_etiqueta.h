#pragma once

// Label layouts (VD_LAYOUT_ETIQUETAS): one row per layout of a company and branch, bound to a
// label type, its design kept as report template text. Only the item-weight type is limited to
// one layout per branch.

#include "commercial/registros_comerciais.h"
#include "logistics/impressao_etiquetas.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// The five types in code order (0 item weight … 4 order volumes), as the type list shows them.
QStringList TiposEtiquetaLayout();

struct LayoutEtiqueta {
    int codLayout = 0; // 0 for a new layout
    QVariant codDiv;   // null: no branch chosen
    QString nome;
    int tipo = 0;
};

// Saves the layout of the current company: the branch and name required, one item-weight
// layout per branch ("Já existe um layout criado para esta filial!", also when another desk
// saved one meanwhile); a new one numbered above every company's and stamped with the user's
// nickname and the server's time, a change stamped as altered. The name is kept in upper case.
// Fills `codLayout` of a new layout.
commercial::Recusa GravaLayoutEtiqueta(db::Database &db, LayoutEtiqueta &layout);

// Stores the design (report template text) of the company's layout.
void GravaDesignLayoutEtiqueta(db::Database &db, int codLayout, const QString &modelo);

// The design of the company's layout; empty when it has none yet.
QString DesignLayoutEtiqueta(db::Database &db, int codLayout);

} // namespace tarvo::logistics
