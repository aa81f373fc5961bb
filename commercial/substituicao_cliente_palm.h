#pragma once

// Handheld orders sent under a standard customer with the buyer's document between two "#"
// in the remarks: the orders found, each matched to the registered customer of that CNPJ, and
// their move to that customer and his seller.

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

// The part of the remarks from the first "#" to the next one, both included; empty when the
// remarks hold fewer than two "#".
QString TokenObservacao(const QString &obs);
// Whether an order qualifies by its remarks: a token longer than 12 characters.
bool ObservacaoQualifica(const QString &obs);
// The remarks without the token (only the token's characters go; the blanks around it stay).
QString ObservacaoSemToken(const QString &obs);

struct PedidoSubstituicao {
    int codPed = 0;
    QString cliPed;  // code " - " trade name of the order's customer
    QString vendPed; // code " - " name of the order's seller
    QString token;
    QString obs;
    QString doc;
    QString cliCad; // the matched customer, or "NÃO ENCONTRADO"
    int codCliCad = 0;
    QString vendCad; // his first seller, or "NÃO ENCONTRADO"
    int codVendCad = 0;
    QString substituir; // "S" when the customer was found
};

// The company's open handheld orders (ID_PDA set, SITUACAO neither "C" nor "F") of the standard
// customer, of the seller unless 0, that qualify by their remarks, ordered by the seller's name
// and the customer's trade name, each matched to the first customer of the company whose CNPJ
// is the document.
QList<PedidoSubstituicao> PedidosSubstituicao(db::Database &db, int empresa, int clientePadrao,
                                              int vendedor);

struct ResultadoSubstituicao {
    int substituidos = 0;   // orders actually moved
    int naoEncontrados = 0; // rows without a matching customer
    int ignorados = 0;      // matched rows whose order changed meanwhile and was left alone
};

// Moves the matched rows' orders to their customer and seller, FLAG "S" and the token taken
// out of the remarks, in one transaction (a savepoint inside the caller's). An order is moved
// only while it is still of the standard customer, still an open handheld order (not "C" or
// "F") and not held in an entry window (STATUS_PED "B").
ResultadoSubstituicao SubstituiClientesPedidos(db::Database &db, int empresa, int clientePadrao,
                                               const QList<PedidoSubstituicao> &pedidos);

} // namespace tarvo::commercial
