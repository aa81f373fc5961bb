#pragma once

// The receivable forecast of a sales order: the "PD" title in CR_TITULO with its instalments in
// CR_PARCELAS, and the due-date rule of the payment terms (FN_ERP_RETORNA_VENCIMENTO). The order
// finalisations, the register capture and the NF-e cancellation share them.
//
// Every statement joins the caller's transaction; a failure raises to it.

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::receivables {

class Tdm_crp;

// The due date of instalment `parcela` counted from `base` by the payment term's kind
// `tipoVencimento` with its interval, weekday and fixed day.
QDate RetornaVencimento(db::Database &db, const QDate &base, int tipoVencimento, int parcela,
                        int intervalo, int diaSemanaVenc, int diaFixoVenc);

// The order's "PD" title and its instalments from the PV_PEDIDO row current in `pedido`, the
// payment term row `cpg` (TCPG) and its instalment rows `cpgItens` (TCPG_ITENS). With
// `flagNumero` "N" the title is numbered after COD_PED, with "S" it takes `numero`. When
// `parcelasPedido` (the order's own instalments: PARCELA, DT_VENCTO) is given, its due dates are
// used.
void GeraTituloReceberPedido(Tdm_crp &crp, db::Dataset &pedido, db::Dataset &cpg,
                             db::Dataset &cpgItens, const QString &flagNumero, int numero,
                             db::Dataset *parcelasPedido = nullptr);

} // namespace tarvo::receivables
