#pragma once

// Leaving the return wizard's search page: the ticked documents become the return's. They must
// belong to one partner and one branch; each document's items are loaded once (the lists start
// empty at every attempt); the recipient, the header figures, the weights and the remark are
// filled. Coupons go to the identified customer among them, or to one the clerk picks or
// registers.

#include "invoicing/return_draft.h"

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

struct EscolhaDevolucao {
    std::optional<AvisoDevolucao> aviso; // a refusal: the wizard stays on the search page
    bool marcaNotaSelecionada = false;   // mark the group "Nota Fiscal selecionada"
    // Consumer coupons only: the clerk must pick a customer (or, with the register's right,
    // register one) and try again with it.
    bool precisaCliente = false;
    bool podeCadastrarCliente = false;
};

// The user's right to the customer register (PRINCIPAL, product 1, menu 1, item 6).
bool PodeCadastrarClienteDevolucao(db::Database &db, int company, int user);

// The explanation shown before the customer lookup to a user without the register's right.
QString MensagemSemCadastroCliente(const QString &apelido);
// The question put to a user with the right.
QString PerguntaCadastroCliente();

// The search page's Next over the draft. `clienteCupom` is the customer the clerk picked for
// consumer coupons (none on the first attempt).
EscolhaDevolucao EscolheDocumentosDevolucao(db::Database &db, int company, int user,
                                            DevolucaoRascunho &draft,
                                            std::optional<int> clienteCupom = std::nullopt);

} // namespace tarvo::invoicing
