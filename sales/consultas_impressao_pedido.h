#pragma once

// Queries the wide text layouts share: the weights and the instalments of an order, or of its
// invoice once it is invoiced. All within the company.

#include "framework/db/row_set.h"
#include "logistics/pesos_pedido.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// The weight routine for a document: an invoiced order passes the invoice's branch, series,
// "NF" and number, any other order its own branch, "0", "PD" and its number.
logistics::PesosPedido ConsultaPesoPedidoOuNF(db::Database &db, int company, int branch,
                                              const QString &serie, const QString &especie,
                                              int numero);

struct ParcelaTitulo {
    QDate DT_VECTO;
    double VR_PAR = 0;
    int PARCELA = 0;
};

// The instalments of the title (branch, series, type, number), by due date; with `todas`
// false only the first three.
QList<ParcelaTitulo> ConsultaParcelasTitulo(db::Database &db, int company, int branch, bool todas,
                                            const QString &serie, const QString &tipo, int titulo);

// Layout 20's lines (PRC_ERP_IMP_PED_20): the order's items not cancelled with the goods of its
// bonus order (`bonificacao`, 0 for none) of the same product added to their quantity, and the
// bonus products the order does not sell as lines of their own. The paid total spread over the
// quantity gives VR_UNIT_AJ and VR_TOTAL_AJ; DESC_IT is the percentage below the item's price
// (100 on a bonus line). `ordem` as TIPO_ORD_IMPITPEDVEN.
db::RowSet ConsultaItensImpressaoPedido20(db::Database &db, int company, int order,
                                          int bonificacao, int ordem);
// PRC_ERP_IMP_PED_20: ConsultaItensImpressaoPedido20 of company PCOD_EMP, order PCOD_PED, bonus
// order PCOD_PED_BON and item order PORDEM.
db::RowSet PRC_ERP_IMP_PED_20(db::Database &db, int PCOD_EMP, int PCOD_PED, int PCOD_PED_BON,
                              int PORDEM);

} // namespace tarvo::sales
