#pragma once

// A handheld draft order (movement type "PED RASCUNHO AFV") executed from the order list's
// customer-service page: the server routine processes it and the draft is finalised ('F'), all
// or nothing.
//
// Server routine registered here (registerRascunhoAfvRoutines):
// - PRC_ERP_INSERE_PVPEDIDORASCUNHOAFV (@PCOD_EMP, @PCOD_PED, @PCODUSER_CADASTRO,
//   @PUSUARIO_CADASTRO text 30): the company's order must be an open draft; the executing user
//   is recorded as the order's USUARIO_ALTERACAO. Anything else fails with "Pedido <n> não é um
//   Rascunho AFV em aberto.".

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// Executes the draft: holds the order (refused with "Pedido de Venda já está sendo utilizado por
// outro usuário." while another desk holds it, 'B', or billing does, 'H'), runs the routine,
// then SITUACAO 'A' → 'F' conditionally on the situation being still 'A'. Inside the caller's
// transaction it runs in a savepoint, so a failure undoes only its own work and never ends the
// caller's transaction; otherwise in a transaction of its own. Throws Error with the reason
// (nothing changed).
void ExecutaRascunhoAfv(db::Database &db, int company, int order, int user,
                        const QString &userName);

void registerRascunhoAfvRoutines();

} // namespace tarvo::sales
