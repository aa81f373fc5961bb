#pragma once

// The catalogue data module of the newer side registers: one dataset per register, each
// reading every column of its table for the current company and writing its changes back by
// the table's key, on the program's connection (so writes join the caller's transaction). The
// register windows replace the statements with their searches. Each window makes a module of
// its own, so closing one register never closes another's rows.

#include "framework/db/dataset.h"

#include <QList>

namespace tarvo::db {
class Database;
}

namespace tarvo::catalogue {

class Tdm_est2 {
    db::Database *db_;

public:
    explicit Tdm_est2(db::Database &connection);
    Tdm_est2(const Tdm_est2 &) = delete;
    Tdm_est2 &operator=(const Tdm_est2 &) = delete;

    db::Database &Connection() const { return *db_; }
    QList<db::Dataset *> Datasets();

    db::Dataset adodtsGrupos{db_};     // CE_GRUPOS
    db::Dataset adodts_Fiscal{db_};    // CE_FISCAL (the goods groups' fiscal-code list)
    db::Dataset adodtsMarcas{db_};     // CE_MARCAS
    db::Dataset adodtsClasses{db_};    // CE_CLASSES
    db::Dataset adodtsUnidades{db_};   // CE_UNIDADES
    db::Dataset adodtsFabricante{db_}; // CE_FABRICANTE
    db::Dataset adodtsTipos{db_};      // CE_TIPOS
    db::Dataset adodtsEmbalagem{db_};  // CE_EMBALAGEM
    db::Dataset adodtsSetEstoque{db_}; // CE_SETORESTOQUE
    db::Dataset adodtsSetBalanca{db_}; // CE_LOCAL
    db::Dataset adodtsClasseSIF{db_};  // CE_CLASSE_SIF
    db::Dataset adodtsTipoSetorEstoque{db_}; // CE_TIPO_SETORESTOQUE (the sector types register)
    // Lists (read only): the company's stock-sector kinds and outgoing movement types.
    db::Dataset adodtsLckTipoSetorEst{db_}; // CE_TIPO_SETORESTOQUE
    db::Dataset adodtsTiposMovimento{db_};  // VD_TIPOMOVTO
};

} // namespace tarvo::catalogue
