#pragma once

// The record of what a generation run sent to a handheld (PDA_REGISTRO_ENVIO): the product
// list, the customers and the price lists with their product counts. The run writes it, with
// the marks of the pre-registered customers sent back, in one transaction once the pack has
// reached the handheld (Windows) or the pack is finished (Palm), never before.

#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

struct SP_ERP_MOVTOPDA_PRODUTOS_Args {
    int PCOD_EMP = 0;
    QString PID_PDA;
    QDate PDATA;
    int PCOD_FIL = 0;           // the van-sales branch
    QString PHAB_PRONTAENTREGA; // "S": the list was the van-sales branch's
};
// The product list went to the handheld on PDATA.
void SP_ERP_MOVTOPDA_PRODUTOS(db::Database &db, const SP_ERP_MOVTOPDA_PRODUTOS_Args &args);

// The customers went to the handheld now (the server's clock).
void SP_ERP_SINCPDA_CLIENTE(db::Database &db, int PCOD_EMP, const QString &PID_PDA);

// The handheld price lists and how many of their products a handheld receives: COD_LISTA,
// QTD, by list. The active items of the active lists flagged for handhelds (HAB_LST_PDA 'S')
// over products not deactivated; with PHAB_PRONTAENTREGA "S" only the lists of the van-sales
// branch PCOD_FIL or of none.
db::RowSet SP_ERP_TOTPDA_LSTPRCPROD(db::Database &db, int PCOD_EMP, int PCOD_FIL,
                                    const QString &PHAB_PRONTAENTREGA);

struct SP_ERP_SINCPDA_LSTPRCPROD_Args {
    int PCOD_EMP = 0;
    QString PID_PDA;
    QString PLISTA;
    int PQTD_PRODUTOS = 0;
    QDate PDATA;
};
// The price list PLISTA went to the handheld on PDATA with PQTD_PRODUTOS products.
void SP_ERP_SINCPDA_LSTPRCPROD(db::Database &db, const SP_ERP_SINCPDA_LSTPRCPROD_Args &args);

// What a run sent to one handheld.
struct EnvioPda {
    int empresa = 0;
    QString idPda;
    QDate data;
    int filialProntaEntrega = 0;  // PDAS_PDA.FIL_PRONTA_ENTREGA
    QString habProntaEntrega;     // PDAS_PDA.HAB_PRONTA_ENTREGA
    QList<int> preClientesEnviados; // marked as sent back (SP_PDA_ATUALIZA_PRE_CLIENTES)
};
// The products, the customers, each price list and the pre-registered customers, in one
// transaction: all of it is recorded, or none.
void RegistraEnvioPda(db::Database &db, const EnvioPda &envio);

} // namespace tarvo::salesforce
