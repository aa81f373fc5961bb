#pragma once

// The expense groups and expense accounts registers' writes, and who may see a restricted
// account. Codes run over the whole table (every company), reserved; each write checks the
// user's right again ("Contas a Pagar", menu 1: item 5 groups, item 1 accounts) and runs in one
// transaction. A refusal raises tarvo::Error with the text to show.

#include "framework/db/row_set.h"

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

struct GrupoDespesa {
    int codigo = 0; // 0: a new group
    QString nome;   // required, up to 40
};

// Saves the company's group; a new one takes the table's highest COD_GRUPO plus one. Returns
// its code. An empty name: "Descrição deve ser preenchido(a) !".
int GravaGrupoDespesa(db::Database &db, int empresa, int usuario, const GrupoDespesa &g);

struct ContaDespesa {
    int codigo = 0;    // 0: a new account
    QString descricao; // required, up to 30
    QString codIntCtb; // COD_INTCTB, up to 15
    std::optional<int> grupo;
    std::optional<int> contaResultadoRed;
    std::optional<int> histPadrao;
    std::optional<int> rateioCusto; // months, 1 to 12
    QString habVisulPorUsuario = QStringLiteral("N");
};

// Saves the company's account; a new one takes the table's highest COD_CONTA plus one.
int GravaContaDespesa(db::Database &db, int empresa, int usuario, const ContaDespesa &c);

// Deletes the company's account with its user links. An account any expense title (of any
// company) points to: "Não é possível excluir uma despesa que gerou títulos!", nothing deleted.
void ExcluiContaDespesa(db::Database &db, int empresa, int usuario, int conta);

// The company's users without, and with, a link to the account: COD_USER, NOME, by name.
db::RowSet UsuariosSemPermissaoConta(db::Database &db, int empresa, int conta);
db::RowSet UsuariosComPermissaoConta(db::Database &db, int empresa, int conta);

// The links, written at once. "All" adds every user of the company that has no link to this
// account code in any company, and removes every link of the company's account.
void IncluiUsuarioConta(db::Database &db, int empresa, int usuario, int conta, int codUser);
void IncluiTodosUsuariosConta(db::Database &db, int empresa, int usuario, int conta);
void RemoveUsuarioConta(db::Database &db, int empresa, int usuario, int conta, int codUser);
void RemoveTodosUsuariosConta(db::Database &db, int empresa, int usuario, int conta);

} // namespace tarvo::payables
