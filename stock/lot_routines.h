#pragma once

// The server routines of lots with validity (CE_LOTEVALIDADE) and their links to order items
// (PV_PED_ITEM_LOTVAL). Quantities are taken to three decimals. A lot that the company, branch
// and product do not name is refused with an error, so a failed posting never passes for a done
// one.

#include "framework/db/row_set.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

// The product's lots of the branch that still hold a balance, the negative lot left out, the
// earliest validity first; lots expired at the server's date come after every valid one.
struct SP_ERP_CONS_LOTE_VALIDADE_Result {
    int returnValue = 0;
    db::RowSet rows;
};
SP_ERP_CONS_LOTE_VALIDADE_Result SP_ERP_CONS_LOTE_VALIDADE(db::Database &db, int PCOD_EMP,
                                                           int PCOD_FIL, int PCOD_PROD);

// One link of the order item to the lot, posted at the server's date and time.
struct SP_ERP_INSERE_ITEM_LOTEVAL_Args {
    int PCOD_EMP = 0;
    int PCOD_PED = 0;
    int PCOD_PROD = 0;
    int PITEM = 0;
    int PID_LOTEVAL = 0;
    double PQTD = 0;
    QString PTIPO_INCLUSAO;
};
struct SP_ERP_INSERE_ITEM_LOTEVAL_Result {
    int returnValue = 0;
};
SP_ERP_INSERE_ITEM_LOTEVAL_Result SP_ERP_INSERE_ITEM_LOTEVAL(db::Database &db,
                                                             const SP_ERP_INSERE_ITEM_LOTEVAL_Args &args);

// The quantity goes out of the lot (SAIDAS up, SLD_FINAL down).
struct SP_ERP_ATUALIZA_LOTE_VALIDADE_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    int PCOD_PROD = 0;
    int PID_LOTEVAL = 0;
    double PQTD = 0;
};
struct SP_ERP_ATUALIZA_LOTE_VALIDADE_Result {
    int returnValue = 0;
};
SP_ERP_ATUALIZA_LOTE_VALIDADE_Result
SP_ERP_ATUALIZA_LOTE_VALIDADE(db::Database &db, const SP_ERP_ATUALIZA_LOTE_VALIDADE_Args &args);

// A new negative lot holding the (negative) quantity: SLD_INICIAL 0, SLD_FINAL the quantity,
// SAIDAS its opposite.
struct SP_ERP_LANCA_LOTEVAL_NEGATIVO_Args {
    int PID_LOTEVAL = 0;
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    int PNUM_LOTE = 0;
    int PCOD_PROD = 0;
    double PQTD = 0;
};
struct SP_ERP_LANCA_LOTEVAL_NEGATIVO_Result {
    int returnValue = 0;
};
SP_ERP_LANCA_LOTEVAL_NEGATIVO_Result
SP_ERP_LANCA_LOTEVAL_NEGATIVO(db::Database &db, const SP_ERP_LANCA_LOTEVAL_NEGATIVO_Args &args);

// A batch received by the stock entry PLANC, under the key the caller reserved (ProximoCodigo
// of ID_LOTEVALIDADE); texts cut to their columns. A null text, an invalid date or date-time
// is written null.
struct SP_ERP_LANCA_LOTEVALIDADE_Args {
    int PID_LOTEVAL = 0;
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    int PCOD_PROD = 0;
    int PNUM_LOTE = 0;
    int PLANC = 0;
    QDate PDT_VALIDADE;
    QDate PDT_FABRIC;
    double PSLD_INICIAL = 0;
    double PSAIDAS = 0;
    double PSLD_FINAL = 0;
    QString POBS;
    QDateTime PDT_CADASTRO;
    QDateTime PDT_ALTERACAO;
    QString PUSR_CADASTRO;
    QString PUSR_ALTERACAO;
    int PTIPO_INCLUSAO = 0;
    QString PLOTE_FORNECEDOR;
};
struct SP_ERP_LANCA_LOTEVALIDADE_Result {
    int returnValue = 0;
};
SP_ERP_LANCA_LOTEVALIDADE_Result SP_ERP_LANCA_LOTEVALIDADE(db::Database &db,
                                                           const SP_ERP_LANCA_LOTEVALIDADE_Args &args);

// The batch of that key in the company rewritten for the stock entry PLANC (kept again, or
// taken over from no movement); a text longer than its column is refused naming it.
struct SP_ERP_ATUALIZA_LOTEVALIDADE_Args {
    int PID_LOTEVAL = 0;
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    int PCOD_PROD = 0;
    int PNUM_LOTE = 0;
    int PLANC = 0;
    QDate PDT_VALIDADE;
    QDate PDT_FABRIC;
    double PSLD_INICIAL = 0;
    double PSAIDAS = 0;
    double PSLD_FINAL = 0;
    QString POBS;
    QDateTime PDT_ALTERACAO;
    QString PUSR_ALTERACAO;
    int PTIPO_INCLUSAO = 0;
};
struct SP_ERP_ATUALIZA_LOTEVALIDADE_Result {
    int returnValue = 0;
};
SP_ERP_ATUALIZA_LOTEVALIDADE_Result
SP_ERP_ATUALIZA_LOTEVALIDADE(db::Database &db, const SP_ERP_ATUALIZA_LOTEVALIDADE_Args &args);

// A further (negative) quantity on the negative lot.
struct SP_ERP_ATUALIZA_LOTE_VALIDADE_NEGATIVO_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    int PCOD_PROD = 0;
    int PID_LOTE = 0;
    double PQTD = 0;
};
struct SP_ERP_ATUALIZA_LOTE_VALIDADE_NEGATIVO_Result {
    int returnValue = 0;
};
SP_ERP_ATUALIZA_LOTE_VALIDADE_NEGATIVO_Result
SP_ERP_ATUALIZA_LOTE_VALIDADE_NEGATIVO(db::Database &db,
                                       const SP_ERP_ATUALIZA_LOTE_VALIDADE_NEGATIVO_Args &args);

// A link's quantity goes back to its lot; with PNEGATIVO 'S' the negative quantity is taken
// back off the negative lot.
struct SP_ERP_ESTORNA_LOTE_VALIDADE_Args {
    int PCOD_EMP = 0;
    int PID_LOTE = 0;
    int PCOD_PROD = 0;
    double PQTD = 0;
    QString PNEGATIVO;
};
struct SP_ERP_ESTORNA_LOTE_VALIDADE_Result {
    int returnValue = 0;
};
SP_ERP_ESTORNA_LOTE_VALIDADE_Result
SP_ERP_ESTORNA_LOTE_VALIDADE(db::Database &db, const SP_ERP_ESTORNA_LOTE_VALIDADE_Args &args);

// The links of one link number of the order's product, listed or deleted.
struct SP_ERP_CONSULTA_RELACIONAMENTO_PEDIDO_LOTE_VALIDADE_Result {
    int returnValue = 0;
    db::RowSet rows;
};
SP_ERP_CONSULTA_RELACIONAMENTO_PEDIDO_LOTE_VALIDADE_Result
SP_ERP_CONSULTA_RELACIONAMENTO_PEDIDO_LOTE_VALIDADE(db::Database &db, int PCOD_EMP, int PCOD_PED,
                                                    int PCOD_PROD, int PITEM);
struct SP_ERP_DELETA_RELACIONAMENTO_PEDIDO_LOTE_VALIDADE_Result {
    int returnValue = 0;
};
SP_ERP_DELETA_RELACIONAMENTO_PEDIDO_LOTE_VALIDADE_Result
SP_ERP_DELETA_RELACIONAMENTO_PEDIDO_LOTE_VALIDADE(db::Database &db, int PCOD_EMP, int PCOD_PED,
                                                  int PCOD_PROD, int PITEM);

// ITEM, the order's highest link number (null without links).
struct SP_ERP_CONS_MAX_ITEM_PV_PED_ITEM_LOTVAL_Result {
    int returnValue = 0;
    db::RowSet rows;
};
SP_ERP_CONS_MAX_ITEM_PV_PED_ITEM_LOTVAL_Result
SP_ERP_CONS_MAX_ITEM_PV_PED_ITEM_LOTVAL(db::Database &db, int PCOD_EMP, int PCOD_PED);

// Takes up to `wanted` out of the lot without ever taking it below zero, and returns what it
// took (0 when the lot is empty). `balance` is the lot's balance as the caller read it; when
// another workstation has taken from the lot since, the take is read again and lowered.
double takeAvailableFromLot(db::Database &db, int company, int branch, int product, int lotId,
                            double balance, double wanted);

} // namespace tarvo::stock
