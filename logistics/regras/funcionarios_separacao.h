#pragma once

// The separation staff (LG_FUNCIONARIO_SEPARACAO): saving an employee with the collector's
// sign-in, whose user is unique in the company and whose password is kept only as a salted hash,
// and the one check of a collector's sign-in.

#include "commercial/registros_comerciais.h"

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

struct FuncionarioSeparacao {
    int codEmp = 0;
    int codFunc = 0; // 0: a new employee, numbered by the save
    QString nome;
    QString funcao = QStringLiteral("S");         // 'S' separação, 'R' recebimento, 'A' ambos
    QString funcionarioEmp = QStringLiteral("S"); // 'S' employed by the company
    QString ativo = QStringLiteral("S");
    QString usuarioCodebar; // empty: no collector sign-in
    QString senhaCodebar;   // as typed; empty keeps the stored hash
};

// Checks the user's right, the name and the collector user (another employee of the company
// with it refuses the save naming that employee, also when another workstation saved it at the
// same moment), numbers a new employee, stamps who and when, and writes the row; the refusal
// comes back after the rollback.
commercial::Recusa GravaFuncionarioSeparacao(db::Database &db, FuncionarioSeparacao &funcionario);

// The employee of the company whose collector user and password these are; 0 for none.
int VerificaAcessoColetor(db::Database &db, int company, const QString &usuario,
                          const QString &senha);

} // namespace tarvo::logistics
