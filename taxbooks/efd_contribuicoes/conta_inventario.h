#pragma once

// The default inventory ledger account for products that have none: the current company's
// accounts marked for the tax files, and the copy of one of them to its products without an
// inventory account.

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks::efd_contribuicoes {

struct ContaInventario {
    QString codigo;   // TS_CONTARESULTADO.COD_CONTA_EFD
    int reduzido = 0; // COD_REDUZIDO
    QString apelido;  // APELIDO, or the description when it has none
};

// The company's result accounts with EFD 'S' and a code, by code.
QList<ContaInventario> ContasInventario(db::Database &db, int empresa);

// "Selecione a conta contábil": the copy without a chosen account (an empty chart).
QString mensagemSemContaInventario();

// Gives `conta` to the company's products without an inventory account whose TIPO_ITEM is not
// 7, 8 or 9, in one statement; returns how many it changed. Throws Error with
// mensagemSemContaInventario() for an empty account, which would leave the products as they
// were while looking done.
int CopiaContaInventario(db::Database &db, int empresa, const QString &conta);

} // namespace tarvo::taxbooks::efd_contribuicoes
