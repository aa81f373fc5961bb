#pragma once

// The claim every operation on a van load takes first (the effectuation, the recharge, the
// cancellation, the closing): inside the operation's own transaction the load's PE_CARREGAMENTO
// row is locked (db::lockRows) and its status read again, so that two workstations never work
// on one load at once: the second waits for the first to end and then sees what it left.

#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

struct CarregamentoReservado {
    QString status; // STATUS read under the lock (trimmed); empty when there is no such load
    int filial = 0; // COD_DIV_PE
    QString recusa; // why the operation may not go on; empty when it may
    explicit operator bool() const { return recusa.isEmpty(); }
};

// Claims load `idCarregto` of the company for an operation that accepts the statuses `aceitos`
// ("A", "E", "N" for the effectuation). A load of another company or none is refused with
// "Carregamento nº … não encontrado!"; any other status with
// "Carregamento nº … está na situação "…" e não pode seguir nesta operação. …". Throws
// tarvo::Error outside a transaction, as lockRows does.
CarregamentoReservado ReservaCarregamento(db::Database &db, int empresa, int idCarregto,
                                          const QStringList &aceitos);

} // namespace tarvo::retail
