#pragma once

// Point-of-sale customers (TCLIENTE_PDV): the checks before one becomes a customer, the
// creation of that customer (SP_ERP_INT_AUTORIZA_TCLIENTES_CLIENTEPDV) under a new code, and the
// undo when the customer window that completes it is left without saving.

#include <QString>
#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

struct DadosClientePDV {
    QString cpfCnpj;
    QString rgIe;
    QString nome;
    QString cep;
    QString endereco;
    QString numero;
    QString bairro;
    QString cidade;
    QString uf;
};

// A TCIDADES row of the company in the state whose name equals the city text upper-cased
// (accents and the register's own case kept: a name held in mixed case is never found).
bool CidadeCadastrada(db::Database &db, int company, const QString &uf, const QString &cidade);

// Every problem of the row as one text, in the window's order and wording; empty when none.
QString InconsistenciasClientePDV(db::Database &db, int company, const DadosClientePDV &dados);

// Whether the text has the length of a CPF (11) or a CNPJ (14).
bool TamanhoCPFCNPJValido(const QString &cpfCnpj);

struct ClienteGeradoPDV {
    bool gerado = false; // the procedure's code was not 0
    QString mensagem;    // its message when it was 0
    int codigo = 0;      // the new customer's code
};

// Draws the new customer code and runs the procedure in one transaction (a savepoint inside
// the caller's): with @COD_RETORNO 0 nothing stays written. Throws tarvo::Error "Erro ao criar
// cliente. Mensagem orginal: …" when the procedure fails.
ClienteGeradoPDV GeraClientePDV(db::Database &db, int company, int codClientePDV,
                                const QString &usuario);

// Whether a customer of the company has this code.
bool ClienteGerado(db::Database &db, int company, int codigo);

// The undo of the customer window left without saving: deletes the customer `codCliente` made
// from this point-of-sale customer (same CPF/CNPJ) with its addresses, in one transaction. The
// pre-registrations are never touched.
void DesfazClienteGeradoPDV(db::Database &db, int company, int codClientePDV, int codCliente);

// SP_ERP_INT_AUTORIZA_TCLIENTES_CLIENTEPDV: creates TCLIENTES (PCOD_EMP, PCOD_CLI) from the
// point-of-sale customer PCOD_CLI_PDV (name, tax numbers, address, city code of its city name in
// its state, mobile, e-mail, birth date, marital status), recording PUSUARIO as the user who
// registered it.
struct SP_ERP_INT_AUTORIZA_TCLIENTES_CLIENTEPDV_Args {
    int PCOD_EMP = 0;
    int PCOD_CLI_PDV = 0;
    int PCOD_CLI = 0;
    QString PUSUARIO;
};
// COD_RETORNO 1 on success, or 0 with the reason in MENS_RETORNO (no such point-of-sale
// customer, or the code already in use); nothing is written then.
struct SP_ERP_INT_AUTORIZA_TCLIENTES_CLIENTEPDV_Result {
    int COD_RETORNO = 0;
    QString MENS_RETORNO;
};
SP_ERP_INT_AUTORIZA_TCLIENTES_CLIENTEPDV_Result
SP_ERP_INT_AUTORIZA_TCLIENTES_CLIENTEPDV(db::Database &db,
                                         const SP_ERP_INT_AUTORIZA_TCLIENTES_CLIENTEPDV_Args &args);

} // namespace tarvo::commercial
