#pragma once

// The bonus order of a sales order keyed with handheld bonuses (the items'
// QTD_BONIFICACAO_INTDUAL), written by the order save inside its transaction.
//
// PRC_ERP_INSERE_BONIF (company PCOD_EMP, order PCOD_PED, PINTERNO): the order's items that are not
//   cancelled and carry a bonus quantity above 0 make its bonus order. Without such items
//   nothing is written. The bonus order is the one PV_PEDIDO_BONIF already links to the order
//   (its items are written again), or a new one numbered by the company's order counter; its
//   header takes the order's branch, customer, seller, dates, terms, address, situation and
//   internal flag, COD_PED_ORIGEM the order, and the movement type named as the bonus type of
//   the order's own (VD_TIPOMOVTO.COD_TIPO_OP_BONIFICACAO_DORI), the order's own when none is
//   named. Each bonus item is the product and unit with the bonus quantity as QTD and QTD_SOLIC
//   at the order item's unit price, its total to the cent; VR_PEDIDO is their sum.
//   PV_PED_ITEM_BONIF lists its products. PINTERNO ("S" from the order entry) is accepted and
//   changes nothing here.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

void PRC_ERP_INSERE_BONIF(db::Database &db, int PCOD_EMP, int PCOD_PED, const QString &PINTERNO);

} // namespace tarvo::sales
