#pragma once

// The delivery-registration layouts' own writes: the copy a layout starts from and the deletion
// of a layout with its procedures.

#include <QByteArray>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// A layout of LG_LAYOUT_REG_ENTREGAS as the copy reads it.
struct LayoutRegistroEntrega {
    int company = 0;
    int divisao = 0;
    int codigo = 0;
    QString nome;
    QByteArray modelo; // TEMPLATE
    QString titulo1, titulo2, titulo3;
};

LayoutRegistroEntrega LeLayoutRegistroEntrega(db::Database &db, int company, int divisao,
                                              int codigo);

// The new layout "Copiar" starts: template and column titles of the source, no branch, code 0,
// named "CÓPIA DE FILIAL <branch> LAYOUT <code>"; its procedures start empty.
LayoutRegistroEntrega CopiaLayoutRegistroEntrega(const LayoutRegistroEntrega &origem);

// Deletes the layout and its procedures in one transaction (joined when one is open), so no
// procedure outlives its layout.
void ExcluiLayoutRegistroEntrega(db::Database &db, int company, int divisao, int codigo);

} // namespace tarvo::logistics
