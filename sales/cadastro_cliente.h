#pragma once

// The save and the delete of the full customer register (TfrmCliente): the ordered checks of
// the record, its addresses and sequences, then one transaction that draws the code and writes
// the customer, its addresses, contacts, relationship posts and fiscal laws, the handheld
// queue and the audit row. A refusal or a failure writes nothing and leaves the caller's
// values as they were, so the window stays in edit with what the user typed.
//
// The checks show their messages and ask their questions through the message service; a
// refusal comes back with the page and field to focus.

#include "sales/enderecos_cliente.h"
#include "sales/regras_cliente.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::app {
class Geolocalizador;
}

namespace tarvo::sales {

struct ContatoCliente {
    QVariant codigo; // null for a new contact
    QString nome, telefone, email;
    QString comercial = QStringLiteral("N");
    QString financeiro = QStringLiteral("N");
    QString fiscal = QStringLiteral("N");
    QString loginPrestashop = QStringLiteral("N");
    int idRef = 0;
    int idLoja = 0;
};

struct PostCliente {
    int usuario = 0;
    QDateTime dataHora;
    QString mensagem;
    QVariant sistema;
    QString nomeUsuario;
};

// What the window hands to the save: the record as edited (TCLIENTES columns by name) and the
// side lists as they stand in memory, with the values remembered when the alteration began.
struct CadastroCliente {
    QVariantMap cliente;
    bool novo = true;
    QList<EnderecoCliente> enderecos;
    QList<ContatoCliente> contatos;
    QList<PostCliente> posts; // the whole list, newest first: stored posts and new ones
    QList<int> leis;
    // Remembered at the start of the alteration (empty / 0 for a new customer).
    QString cnpjLembrado;
    bool duplicadoAceito = false;
    int vendedorLembrado = 0;
    QVariant itinerarioLembrado, sequenciaLembrada, itinerarioSecLembrado, sequenciaSecLembrada;
    QString enderecoLembrado; // TextoEnderecoCliente at the start of the alteration
    // Audit images of an alteration ("OV" changed fields as read, "VA" every field).
    QString imagemAnterior, imagemAtual;
};

// Who saves, and when.
struct ContextoCliente {
    int company = 0;
    int user = 0;
    QString nome;    // TUSUARIOS.NOME
    QString apelido; // TUSUARIOS.APELIDO
    QDate hoje;
    QDateTime agora;        // the server's date and time
    QString idAutenticacao; // the installation's id, sent to the geolocation server
    ModuloHandheld handheld; // the handheld module the saved customer is handed to
};

// --- The ordered checks (each shows its message before it refuses).

// Digits, length and check digits of the CNPJ/CPF; the person type and "ISENTO" for a CPF
// without IE are set on the record; then the duplicate question. `aceito` becomes true when
// the user goes on with a duplicate.
std::optional<RecusaCliente> ValidaCNPJCPF(db::Database &db, int company, QVariantMap &cliente,
                                           bool &aceito);
// Mandatory fields and their consistency, in the register's order.
std::optional<RecusaCliente> ValidaCamposCliente(const QVariantMap &cliente);
// The state registration; an invalid one is asked about.
std::optional<RecusaCliente> ValidaIE(const QVariantMap &cliente);
// Another customer (any company) at the main address's CEP and number, or at one of this
// customer's further addresses; governed by VAL_END_DUP ('S' ask, 'B' block).
std::optional<RecusaCliente> VerificaEnderecoDuplicado(db::Database &db, int company,
                                                       const QVariantMap &cliente,
                                                       const QList<EnderecoCliente> &enderecos);
// Whether another customer (any company) holds the sequence on the itinerary; 999 never does.
bool SequenciaEmUso(db::Database &db, bool principal, const QVariant &itinerario,
                    const QVariant &sequencia, int codigoProprio);
// The two sequence checks of the save; an itinerary without sequence gets 999.
std::optional<RecusaCliente> ValidaSequenciasEntrega(db::Database &db, CadastroCliente &c);

// The remembered address text: street, ", ", number, " CEP:", CEP, " Cód.Cidade: ", city,
// " UF: ", state.
QString TextoEnderecoCliente(const QVariantMap &cliente);

// --- The save.

struct ResultadoGravacao {
    bool gravado = false;
    int codigo = 0;
    std::optional<RecusaCliente> recusa;
};

// Runs the checks and, when they pass, writes everything in one transaction (the code drawn
// inside it). Geocoding of a new or changed main address runs before the transaction, through
// `geolocalizador` when one is given (nullptr: the address change is recorded, no request). A
// database failure is thrown with nothing written. `c` gets the values the checks set (person
// type, "ISENTO", sequences 999, main addresses) whether the save went through or not.
ResultadoGravacao GravaCadastroCliente(db::Database &db, CadastroCliente &c,
                                       const ContextoCliente &ctx,
                                       app::Geolocalizador *geolocalizador);

// Deletes the customer with its addresses, contacts, laws and posts, and writes the "EXCLUIR"
// audit row, in one transaction. A customer with orders, invoices or receivable titles is
// refused with "Cliente possui pedidos, notas fiscais ou títulos e não pode ser excluído."
// (nothing deleted). Rights are checked again (Principal, menu 1, item 6, EXCLUIR).
std::optional<RecusaCliente> ExcluiCadastroCliente(db::Database &db, int codigo,
                                                   const QString &imagem,
                                                   const ContextoCliente &ctx);

// The columns the credit right (Principal, menu 5, item 5, ALTERAR) guards.
const QStringList &ColunasCreditoCliente();

// --- The customer row alone, as the commercial area's customer window (TF_Clientes) keeps it.

// The row as edited (TCLIENTES columns by name) and the credit values read when the editing
// began.
struct RegistroCliente {
    QVariantMap cliente;
    QVariantMap creditoLembrado;
};

// Its checks, in its order, each showing its message: the city, the payment term (both taken
// as the full register takes them: a code above 0), the sale type against the CFOP, and the
// credit values, which change only with the right to the credit settings. A document another
// customer holds is told ("I"), not refused. The full register's further checks (document,
// address, sellers...) are not asked: this window records customers without them.
std::optional<RecusaCliente> ValidaRegistroCliente(db::Database &db, const RegistroCliente &r,
                                                   const ContextoCliente &ctx);

// Runs the checks on the current record of `clientes` (a dataset over TCLIENTES in insert or
// edit) and posts it in one transaction, a new customer's code drawn inside it, with USUARIO and
// DESCONTO 0 when empty. A refusal writes nothing and leaves the record being keyed; a failure
// is thrown with nothing written and the new record's code back at 0. The handheld hand-off is
// the caller's, after the commit.
ResultadoGravacao GravaRegistroCliente(db::Dataset &clientes, const QVariantMap &creditoLembrado,
                                       const ContextoCliente &ctx);

} // namespace tarvo::sales
