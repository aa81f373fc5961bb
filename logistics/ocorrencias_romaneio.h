#pragma once

// The delivery occurrences of the load items (LG_OCORRENCIAROMANEIO): codes numbered over the
// whole table, lists and use checks within the current company.

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::logistics {

// Whether a load item of the company carries the occurrence.
bool OcorrenciaEmUso(db::Database &db, int company, int codOrm);

struct OcorrenciaRomaneio {
    int codOrm = 0;
    QString descricao;
    bool aceitaDevolucao = false; // FLAGPEDVENDA 'S'
};
// The company's active occurrences, by description (the event window's list).
QList<OcorrenciaRomaneio> OcorrenciasEmpresa(db::Database &db, int company);

} // namespace tarvo::logistics
