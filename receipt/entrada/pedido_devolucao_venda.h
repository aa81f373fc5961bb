#pragma once

// The sales return order written when an entry of a customer's returned goods is processed:
// inside the entry's transaction, the allowance of each returned order is given back
// (SP_ERP_INCVBEXTRATO_MOVIM), a finalised order of movement type 2 with negative "DEV" items,
// its cost and commission is written, and, when the return link asked for it, a receivable
// title of type "PD" with one instalment; the posted movement notes the order's number.

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

struct EntradaDevolucaoVenda {
    int COD_EMP = 0;
    int COD_DIV = 0;
    int LANC = 0;        // the unprocessed entry
    int lancEstoque = 0; // the posted CE_MOVIM LANC
    QDate DATA;
    QDate DT_SAIDA;
    int COD_DEST = 0; // the customer
    int CPG = 0;
    QString FINANCEIRO_CR;
    bool estorno = false; // the return CFOP's ESTORNO is "S": values negated
};

// True when the entry's CFOP returns sales orders (DEVOLUCAO_PEDVDA "S"), with its ESTORNO in
// `estorno`; false when it does not or cannot be read.
bool CFOPDevolucaoVenda(db::Database &db, int company, const QString &cfop, bool &estorno);

// True when an item of the unprocessed entry names a sales order.
bool EntradaTemItemDevolvido(db::Database &db, int company, int lanc);

// Writes the return order in the caller's transaction and returns its number. A failing step
// throws Error with its message ("Erro ao … cod(N) Msg.Original: " + the error), leaving the
// caller to roll the whole entry back; so does an order number that could not be drawn.
int GeraPedidoDevolucaoVenda(db::Database &db, const EntradaDevolucaoVenda &entrada);

} // namespace tarvo::receipt
