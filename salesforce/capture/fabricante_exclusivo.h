#pragma once

// The split of captured orders by exclusive manufacturer (CE_FABRICANTE.GERA_PEDIDO_EXCLUSIVO
// "S"): the manufacturer's items leave the order for a new one, numbered as every sales order
// is, which takes the manufacturer's movement type and the customer's payment term for
// exclusive manufacturers. Each manufacturer of each order is one transaction; the run's
// failure flag is never set here, problems only reach the log.

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

class SaidaCaptura;

// PRC_PDA_CONS_PEDS_FABRIC_EXCLUSIVO: one row per exclusive manufacturer among the order's
// items that are not cancelled.
struct LinhaFabricanteExclusivo {
    int COD_PED = 0;
    int COD_FABRIC = 0;
    int QTD_IT_EXCLUSIVO = 0;
    int QTD_IT_PEDIDO = 0;
};
QList<LinhaFabricanteExclusivo> PRC_PDA_CONS_PEDS_FABRIC_EXCLUSIVO(db::Database &db, int PCOD_EMP,
                                                                   int PCOD_PED);
// The source order's header copied as the new order.
void PRC_AFV_FABEXCLUSIVO_PDORIG_TO_PDNOVO(db::Database &db, int PCOD_EMP, int PCOD_PED_ORIG,
                                           int PCOD_PED_NOVO);
// The manufacturer's live items copied into the new order, renumbered from 1.
void PRC_AFV_FABEXCLUSIVO_ITPDORIG_TO_PDNOVO(db::Database &db, int PCOD_EMP, int PCOD_PED_ORIG,
                                             int PCOD_PED_NOVO, int PCOD_FABRIC_EXCLUSIV);
// The manufacturer's items cancelled in the source order.
void PRC_AFV_FABEXCLUSIVO_CANCIT_PDORIG(db::Database &db, int PCOD_EMP, int PCOD_PED_ORIG,
                                        int PCOD_PED_NOVO, int PCOD_FABRIC_EXCLUSIV);
// The manufacturer's conditions on the order: its movement type and the customer's exclusive
// manufacturer payment term, each when set.
void PRC_AFV_FABEXCLUSIVO_FINALIZAPD(db::Database &db, int PCOD_EMP, int PCOD_PED,
                                     int PCOD_FABRIC);

// Whether the order's live items (CANCELADO not "S") are not `quantidade`.
bool PedidoTemOutrosItens(db::Database &db, int empresa, int pedido, int quantidade);

// Splits every order of `pedidos` ("1, 2,3"), logging through `saida`.
void ProcessaFabricanteExclusivo(db::Database &db, int empresa, const QString &pedidos,
                                 SaidaCaptura &saida);

} // namespace tarvo::salesforce
