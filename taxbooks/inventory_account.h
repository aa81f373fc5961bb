#pragma once

// The default inventory ledger account for products that have none: the company's accounts
// marked for the tax files, and the copy of one of them to its products without an account.

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

struct ContaInventario {
    QString codigo; // TS_CONTARESULTADO.COD_CONTA_EFD
    QString descricao;
};

// The company's result accounts with EFD 'S', by code.
QList<ContaInventario> ContasInventario(db::Database &db, int empresa);

// Gives `conta` to the company's products without an inventory account whose TIPO_ITEM is not
// 7, 8 or 9, in one statement; returns how many it changed.
int CopiaContaInventario(db::Database &db, int empresa, const QString &conta);

} // namespace tarvo::taxbooks
