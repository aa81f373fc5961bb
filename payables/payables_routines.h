#pragma once

// The server routines of the cancelled-payables log. Both run inside the caller's transaction
// and raise their failures to it; the first raises when no title matches, so that nothing is
// cancelled unlogged.

#include <QString>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::payables {

struct SP_ERP_INSERE_TITULO_EXC_CP_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PTITULO = 0;
    int PSEQ = 0;
    QString PTIPO;
    QString PUSUARIO;
    QString PMOTIVO;
};

// Copies the company's titles numbered PTITULO of type PTIPO into CP_TITULOS_EXC under the
// sequence PSEQ, with the branch (PCOD_DIV), user, reason and time of the cancellation.
void SP_ERP_INSERE_TITULO_EXC_CP(db::Database &db, const SP_ERP_INSERE_TITULO_EXC_CP_Args &args);

// Copies the instalments of the titles logged under PSEQ into CP_PARCELAS_EXC under the same
// sequence.
void SP_ERP_INSERE_PARCELA_EXC_CP(db::Database &db, int PCOD_EMP, int PTITULO, int PSEQ,
                                  const QString &PTIPO);

// Remove those copies again when the deletion of the title failed: the company's title copies
// of PTITULO and PTIPO under PSEQ (of branch PCOD_DIV), and their instalments.
void SP_ERP_EXCLUI_TITULO_EXC_CP(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PTITULO,
                                 int PSEQ, const QString &PTIPO);
void SP_ERP_EXCLUI_PARCELA_EXC_CP(db::Database &db, int PCOD_EMP, int PTITULO, int PSEQ,
                                  const QString &PTIPO);

} // namespace tarvo::payables
