#pragma once

// The commercial allowance data module: the current company's events and parameter row, open
// while the program runs, and the balance of a salesperson by the allowance rules. The program
// keeps one (CriaDmVBComercial).

#include "framework/db/dataset.h"

class QObject;

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

class TdmVBComercial {
public:
    explicit TdmVBComercial(db::Database &connection);
    TdmVBComercial(const TdmVBComercial &) = delete;
    TdmVBComercial &operator=(const TdmVBComercial &) = delete;

    // The current company's events (VD_VBEVENTO) and parameter row (VD_VBPARAM), reopened.
    void AbreEventos();
    void AbreParametros();
    // SaldoVerbaVendedor of verba_comercial.h, on this module's connection.
    double SaldoVerba(int seller);

    db::Dataset adodtsVbComercial;
    db::Dataset adodtsVbParam;

private:
    db::Database *db_;
};

TdmVBComercial &CriaDmVBComercial(db::Database &connection, QObject &owner);
// The program's module; nullptr before the program made it (tests).
TdmVBComercial *dm_vbcomercial();

} // namespace tarvo::payables
