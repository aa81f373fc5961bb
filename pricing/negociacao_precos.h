#pragma once

// Prices negotiated with one customer for one product (VD_NEGOCPRECO), each under a four-digit
// code the sales desk tells the seller. The code is kept only as a salted slow hash (the sales
// module's GravaSenhaNegocPreco / ConfereSenhaNegocPreco): it is shown when drawn and when a
// merge announces it, never read back.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::pricing {

// A new negotiation code, 1000 to 9998, from the system's secure generator.
int SorteiaSenhaNegociacao();

// The customer's next SEQUENCIA in the company (1 for the first). Must run inside the
// transaction that inserts the row: the numbering is serialised until it ends.
int ProximaSequencia(db::Database &db, int empresa, int cliente);

// True when a negotiation of that company, customer and product already carries the code.
bool SenhaNegociacaoExiste(db::Database &db, int empresa, int cliente, int senha, int produto);

// Open negotiations (STATUS 'A') of the customer, all products.
int ContaNegociacoesAbertas(db::Database &db, int empresa, int cliente);
// True when the customer has an open negotiation of the product.
bool ExisteNegociacaoAberta(db::Database &db, int empresa, int cliente, int produto);

struct SP_ERP_CONS_SENHA_NEG_PRECO_Args {
    int PCOD_EMP = 0;
    int PCOD_CLI = 0;
    int PCOD_PROD = 0;
    QString PINFSENHA; // 'S': only the negotiations of the code PSENHA
    int PSENHA = 0;
};

// The negotiations of that company, customer and product (columns of VD_NEGOCPRECO, the hash
// left out); with PINFSENHA 'S' only those whose hash matches the code PSENHA.
db::RowSet SP_ERP_CONS_SENHA_NEG_PRECO(db::Database &db,
                                       const SP_ERP_CONS_SENHA_NEG_PRECO_Args &args);

struct SP_ERP_AGLUTINA_SENHAS_NEGOCPRECO_Result {
    int PSENHANEGOC = 0; // the common code
};

// Draws a new common code and stores its hash on every open negotiation (STATUS 'A') of the
// customer PCOD_CLI in the company PCOD_EMP, in one transaction, and returns the code. With no
// open negotiation it fails and announces nothing.
SP_ERP_AGLUTINA_SENHAS_NEGOCPRECO_Result
SP_ERP_AGLUTINA_SENHAS_NEGOCPRECO(db::Database &db, int PCOD_EMP, int PCOD_CLI);

// What the save of a negotiation checks, in the window's terms.
struct DadosNegociacao {
    QVariant cliente;
    QVariant produto;
    QVariant valorNegociado;
    QVariant comissaoNegociada;
    bool periodo = false; // "Período" chosen
    QDate inicio;
    QDate fim;
    QDate hoje; // the server's date
    bool inserindo = false;
    QString status; // "A" or "F"
    // The product's VR_COMPRA when inserting, the stored VLR_COMPRA when editing.
    double valorCompra = 0;
};

// A refused save: the message (kind "I") and the field whose control takes the focus.
struct RecusaNegociacao {
    QString mensagem;
    QString campo;
};

std::optional<RecusaNegociacao> ValidaNegociacao(const DadosNegociacao &d);

// Writes the negotiation being inserted or edited in `negociacoes` in one transaction (joined
// when one is open): a new one takes the customer's next SEQUENCIA and the hash of its drawn
// code `senha` (stored as Tdm_venda::GravaSenhaNegocPreco stores it); both take the server's clock
// in DT_NEGOCIACAO and DT_ALTERA. `posta` posts the record (the window passes its template's save);
// unset, the dataset is posted. False, with nothing written, when the record was not posted.
bool GravaNegociacao(db::Database &db, db::Dataset &negociacoes, int senha,
                     const std::function<void()> &posta = {});

} // namespace tarvo::pricing
