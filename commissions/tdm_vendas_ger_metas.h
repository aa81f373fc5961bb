#pragma once

// The goals data module (Tdm_VendasGerMetas): the older company goals, goal periods and seller
// goals of the current company, read-only (their writes are commissions/metas_empresa.h), on
// the program's one connection. The program makes it once at start.

#include "framework/db/dataset.h"

class QObject;

namespace tarvo::db {
class Database;
}

namespace tarvo::commissions {

class Tdm_VendasGerMetas {
public:
    explicit Tdm_VendasGerMetas(db::Database &connection);

    db::Database &Connection() const { return *db_; }
    // Opens the three datasets with the company in :COD_EMP.
    void Abre(int empresa);

    db::Dataset adodts_vd_metaempresa;  // by year and month
    db::Dataset adodts_vd_metaperiodos; // by year, month and period
    db::Dataset adodts_vd_metavendedor; // by year, month and seller

private:
    db::Database *db_;
};

// Makes the program's module, owned by `owner`; dmVendasGerMetas finds it there.
Tdm_VendasGerMetas &CriaDmVendasGerMetas(db::Database &connection, QObject &owner);
Tdm_VendasGerMetas *dmVendasGerMetas(const QObject &owner);

} // namespace tarvo::commissions
