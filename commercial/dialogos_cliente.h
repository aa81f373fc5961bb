#pragma once

// Rules behind the small dialogs the customer and order windows open on the customer at hand:
// the credit-bureau history and its right, the customer being edited, and the relationship
// messages.

#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::commercial {

// The customer maintenance window registers the customer dataset it edits while it is open
// (nullptr when it closes), so that dialogs opened from elsewhere work on that record.
void RegistraClienteEmEdicao(db::Dataset *cliente);
db::Dataset *ClienteEmEdicao();

// Whether the user may change the credit-bureau history: ALTERAR of "Principal", menu 5,
// item 5 in the company.
bool PodeAlterarHistoricoCredito(db::Database &db, int company, int user);

// CLIHSTCRED of the company's customer; empty when there is none.
QString HistoricoCreditoCliente(db::Database &db, int company, int customer);

// Prepares a dataset as a customer's relationship messages (parameters COD_EMP and COD_CLI),
// newest first, held as a pending batch (cached updates) with the author NOME_USUARIO_POST:
// the user's name + " - ERP", or for messages of the handhelds (USUARIO 0 or less) the stored
// NOME_USUARIO + " - AFV".
void PreparaRelacionamentoClientes(db::Dataset &relacionamento);

// The messages as one text, newest first: "Criado por " author " em " date and time
// ("dd/MM/yyyy HH:mm"), a line break and the message; one line break between messages.
QString MontaTextoRelacionamento(db::Dataset &relacionamento);

} // namespace tarvo::commercial
