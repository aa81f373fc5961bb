#pragma once

// The customer lookup's search: the statement of the result list and the three-character rule,
// without the window. The caller says who opened the lookup (the seller limit follows it) and
// may narrow the list to one seller's customers; both are typed, every value is bound, and
// only the current company's customers are listed.

#include <QString>
#include <QVariantList>

namespace tarvo::db {
class Database;
class Dialect;
} // namespace tarvo::db

namespace tarvo::sales {

// Who opened the lookup.
enum class ModoConsultaCliente {
    Geral,
    // The kit composition wizard and the order consult/cancel window: a seller user sees the
    // customers that have orders of that seller in the company.
    AssistenteKit,
    CancelaPedido,
    // The order list: a seller user sees the customers whose seller is that user.
    ListaPedidos,
    // The boleto windows: each customer loaded is handed to the window's callback.
    Boleto,
    // The returns wizard: a close without confirming a row hands back no customer.
    Devolucao
};

enum class CampoConsultaCliente { NomeFantasia, RazaoSocial, Cnpj, Codigo };

// What the lookup reads of the logged-in user.
struct UsuarioConsultaCliente {
    int codUser = 0;
    int codVend = 0;          // the seller the user is; 0 for none
    bool habVisSuper = false; // HABVISSUPER 'S'
    int tipoExibicao = 0;     // 1: company names first
    bool semelhanca = false;  // holds the rights row VENDAS 1/7: "Por Semelhança" ticked
};

struct FiltroConsultaCliente {
    int company = 0;
    CampoConsultaCliente campo = CampoConsultaCliente::NomeFantasia;
    bool semelhanca = false;
    QString texto;
    ModoConsultaCliente modo = ModoConsultaCliente::Geral;
    UsuarioConsultaCliente usuario;
    // Only the customers of this seller as first, second or third seller; 0: no such limit.
    int vendedorCarteira = 0;
};

struct ComandoConsultaCliente {
    QString sql;
    QVariantList params;
};

// The result list's statement: CodigoCliente, NomeFantasia, CNPJ/CPF, Cidade, Estado, Endereco,
// Bairro, Contato, Vendedor, CondPagto, Telefone, RazaoSocial. Text searches are case- and
// accent-insensitive; a CNPJ/CPF typed in digits, with or without its mask, compares the
// digits the register keeps; a code that is not a number finds nothing.
ComandoConsultaCliente MontaConsultaCliente(const db::Dialect &dialect,
                                            const FiltroConsultaCliente &filtro);

// The three-character rule: with PESQ_TRES_DIGITOS 'S', a text search shorter than three
// characters is held back, unless the released key is Backspace (erasing refreshes the list).
// The code search is never held back; an empty text never searches.
bool PesquisaClienteRetida(bool tresDigitos, CampoConsultaCliente campo, const QString &texto,
                           bool backspace);

// PESQ_TRES_DIGITOS of the company's general parameters is 'S'.
bool PesquisaTresDigitos(db::Database &db, int company);

// The user's flags the lookup reads; a user without a row gets the defaults.
UsuarioConsultaCliente LeUsuarioConsultaCliente(db::Database &db, int company, int user);

} // namespace tarvo::sales
