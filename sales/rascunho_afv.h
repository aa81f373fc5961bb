#pragma once

// A handheld draft order (movement type "PED RASCUNHO AFV") executed from the order list's
// customer-service page: the server routine processes it and the draft is finalised ('F'), all
// or nothing.

#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// PRC_ERP_INSERE_PVPEDIDORASCUNHOAFV: the order PCOD_PED of company PCOD_EMP must be an open
// draft; the executing user (PUSUARIO_CADASTRO, text 30) is recorded as the order's
// USUARIO_ALTERACAO. Anything else fails with "Pedido <n> não é um Rascunho AFV em aberto.".
void PRC_ERP_INSERE_PVPEDIDORASCUNHOAFV(db::Database &db, int PCOD_EMP, int PCOD_PED,
                                        int PCODUSER_CADASTRO, const QString &PUSUARIO_CADASTRO);

// Executes the draft: holds the order (refused with "Pedido de Venda já está sendo utilizado por
// outro usuário." while another desk holds it, 'B', or billing does, 'H'), runs the routine,
// then SITUACAO 'A' → 'F' conditionally on the situation being still 'A'. Inside the caller's
// transaction it runs in a savepoint, so a failure undoes only its own work and never ends the
// caller's transaction; otherwise in a transaction of its own. Throws Error with the reason
// (nothing changed). `processa` is the draft routine (tests make it fail).
using ProcessaRascunhoAfv = std::function<void(db::Database &, int, int, int, const QString &)>;
void ExecutaRascunhoAfv(db::Database &db, int company, int order, int user,
                        const QString &userName,
                        const ProcessaRascunhoAfv &processa = &PRC_ERP_INSERE_PVPEDIDORASCUNHOAFV);

} // namespace tarvo::sales
