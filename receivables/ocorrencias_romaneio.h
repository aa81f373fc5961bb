#pragma once

// The collection routes' occurrence register (CR_OCORRENCIAROMANEIO): its search and the check
// that keeps an occurrence in use from being deleted.

#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::receivables {

// Reopens the occurrences with the company's rows whose code (`porCodigo`) or description
// equals the text or, with `semelhanca`, contains it; `todos` lists every row. Ordered by code
// when searching by code, by description otherwise.
void PesquisaOcorrencias(db::Dataset &ocorrencias, int empresa, bool porCodigo,
                         const QString &texto, bool semelhanca, bool todos);

// Whether a route item of any company refers to the occurrence: the codes are shared by every
// company, so another company's use counts too.
bool OcorrenciaUtilizada(db::Database &db, int codOrm);

} // namespace tarvo::receivables
