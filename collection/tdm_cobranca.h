#pragma once

// The collection data module, as far as the receivables rules need it today: the wallet query
// with its boleto costs and the receipt batch of a collection route. The boleto engines and the
// bank-file centre add their members when they land. The program makes it once at start, on the
// main connection, and keeps it to the end.

#include "framework/db/dataset.h"

#include <memory>

class QObject;

namespace tarvo::db {
class Database;
class StoredProc;
} // namespace tarvo::db

namespace tarvo::collection {

class TdmCobranca {
    db::Database *db_;

public:
    // The module on the program's connection (not owned).
    explicit TdmCobranca(db::Database &connection);
    ~TdmCobranca();
    TdmCobranca(const TdmCobranca &) = delete;
    TdmCobranca &operator=(const TdmCobranca &) = delete;

    db::Database &Connection() const { return *db_; }

    // One wallet of CB_CARCOB (every column, the boleto costs VLR_MINCUSEMI and VLR_CUSEMIBOL
    // among them), by :pCOD_EMP, :pCOD_BAN and :pCOD_CAR; the caller sets them and opens it.
    db::Dataset qry_CarCob{db_};

    // SP_ERP_CONSLOTE_COB (@PCOD_EMP, @PLOTE, @PLOTE_COB in/out): the receipt batch of a
    // collection route. Each call makes a new object.
    std::unique_ptr<db::StoredProc> prc_ObtemLoteCob();
};

// Positions the module's wallet query on one wallet (opened again with the three values); false
// when the company has no such wallet.
bool PosicionaCarteira(TdmCobranca &dm, int company, const QString &bank, const QString &wallet);

// Makes the program's module on the connection and keeps it with `owner` (the main window),
// which destroys it; the program reaches it through dmCobranca() while it lives.
TdmCobranca &CriaDmCobranca(db::Database &connection, QObject &owner);
// The program's module; nullptr before CriaDmCobranca and after its owner is gone.
TdmCobranca *dmCobranca();

} // namespace tarvo::collection
