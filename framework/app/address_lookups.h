#pragma once

// Small lookups that several registers and documents share: the address of a postal code
// (CEP), the greeting by the server's clock, a customer's e-mail addresses, an invoice's NF-e
// protocol, a branch's fiscal date type, the handheld client identification and the customer
// search that honours the user's supervisor visibility.
//
// Every routine reads the company it is given; none reads across companies.

#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::app {

class CepWebService;

// Street ("<type> <name>"), district and state of a CEP from the postal-code web service, and
// the code of the company's city (TCIDADES) of that name in that state. Street, district and
// state are cleared first; the city code changes only when the city is found. What the answer
// lacks is told in an information message. False, after a message, when the service gives no
// usable answer or cannot be asked. Asks the installed service (cep_web_service.h).
bool BuscaEnderecoPorCEP(db::Database &db, int company, const QString &cep, QString &street,
                         QString &district, QString &state, int &cityCode);
bool BuscaEnderecoPorCEP(CepWebService &service, db::Database &db, int company, const QString &cep,
                         QString &street, QString &district, QString &state, int &cityCode);

// "Bom dia ", "Boa tarde " or "Boa noite " and the name trimmed, by the server's time of day.
QString RetornaSaudacao(const QString &name, db::Database &db);

// The customer's own e-mail and those of its additional contacts that receive the kinds of
// mail asked (any of them; every contact when none is asked), without repeats, joined by
// ", ". A failed read shows its error and gives "".
QString RetornaEmailsCliente(int company, int customer, bool financial, bool commercial,
                             bool fiscal, db::Database &db);

// Whether the invoice (company, branch, number and series as typed) holds an NF-e protocol.
bool RetornaProtocoloNFe(db::Database &db, const QString &company, const QString &branch,
                         const QString &number, const QString &series);

// TIPO_DATAFISCAL of the company's branch (branch 0: of its first branch); 0 when missing.
int RetornaTipoDataFiscal(db::Database &db, int company, int branch);

// ID_AUTENTICACAO_CLI of the company's handheld configuration; "" when there is none.
void RetornaIdAutenticacaoCliente(db::Database &db, int company, QString &id);

// Opens `query` (on its own database) on the company's customer of that code; a user whose
// HABVISSUPER is "S" sees only customers whose seller belongs to one of the user's supervisors.
// True when found; otherwise an information message and false (the query stays open, empty).
bool PesquisaClienteVisivel(db::Dataset &query, int company, const QString &customerCode,
                            const QString &userCode);

} // namespace tarvo::app
