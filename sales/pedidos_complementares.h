#pragma once

// Follow-up orders made from an existing order: the complementary order (what the source did
// not serve) and the return order of a consignment sale. The server routines write them in the
// caller's transaction; the two calls below run them in a savepoint and report their failure.
//
// - SP_ERP_INSERE_PV_PEDIDO_COMPLEMENTAR (company PCOD_EMP, source order PCOD_PED, PUSUARIO,
//   PORIGEM; out PCOD_PED_NOVO): a new open order (SP_PED_CPLT 'S', COD_PED_ORIGEM the source) with the
//   source's header and, per item, what was not served: the requested quantity (QTD_SOLIC, or
//   QTD when none was recorded) less the served one (0 for a cancelled item, QTDCONF_FAT when
//   confirmed, else QTD), at the source's price and discount. Nothing is written, and
//   PCOD_PED_NOVO stays empty, when every item was served. A source that already has a
//   complementary order (not cancelled) is refused, so a repeated call cannot order twice.
// - SP_ERP_INSERE_PV_PEDIDO_CONSIGNACAO (PCOD_EMP, PCOD_PED, PUSUARIO, PDATA_ENTREGA,
//   PCOD_MOVTO; out PCOD_PED_NOVO, PEDIDO_EXISTENTE): the open order that receives the goods
//   of the consignment order PCOD_PED when they come back, with its items (cancelled ones left
//   out), the movement type and delivery date given. When the consignment order already has its
//   return order, that one is rewritten (PEDIDO_EXISTENTE 1) as long as it is still open;
//   otherwise a new one is created (0).
//
// A company, order or movement type of 0 or less, or no delivery date, is refused. Both number
// new orders with the company's order counter and stamp the server's time; the
// order values are the items' totals: VR_PEDIDO Σ (VR_UNIT − DESCONTO) × QTD, VR_DESC
// Σ DESCONTO × QTD, each rounded to cents per item.

#include <QDate>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// Origins of a complementary order.
inline constexpr const char *OrigemCentralFaturamento = "CENTRAL DE FATURAMENTO";
inline constexpr const char *OrigemWmsRetorno = "WMS - RETORNO";

// The complementary order of `sourceOrder`: true with its number in `newOrder` (empty when the
// source left nothing unserved); false after "Não foi possível finalizar a geração do pedido
// complementar!" with the error — shown, or handed back in `error` when given (a caller whose
// transaction is open shows it after the rollback).
bool GeraPedidoComplementar(db::Database &db, int sourceOrder, int company, const QString &origin,
                            QString &newOrder, QString *error = nullptr);

// The live complementary order (not cancelled) made from `sourceOrder` with `origin`, if any.
std::optional<int> PedidoComplementarDaOrigem(db::Database &db, int company, int sourceOrder,
                                              const QString &origin);

// The return order of the consignment order: true with its number in `returnOrder` and
// `existed` 1 when it was updated, 0 when created; false with "Não foi possível finalizar a
// geração do pedido!" and the error in `failure` (kind "E"), for the caller to show once its
// transaction has closed. `failure` is empty on success.
bool GeraPedidoConsignacao(db::Database &db, int order, int company, int movementType,
                           QString &returnOrder, const QDate &deliveryDate, int &existed,
                           QString &failure);

struct SP_ERP_INSERE_PV_PEDIDO_COMPLEMENTAR_Result {
    std::optional<int> PCOD_PED_NOVO;
    int returnValue = 0;
};
SP_ERP_INSERE_PV_PEDIDO_COMPLEMENTAR_Result
SP_ERP_INSERE_PV_PEDIDO_COMPLEMENTAR(db::Database &db, int PCOD_EMP, int PCOD_PED,
                                     const QString &PUSUARIO, const QString &PORIGEM);

struct SP_ERP_INSERE_PV_PEDIDO_CONSIGNACAO_Args {
    int PCOD_EMP = 0;
    int PCOD_PED = 0;
    QString PUSUARIO;
    QDate PDATA_ENTREGA;
    int PCOD_MOVTO = 0;
};
struct SP_ERP_INSERE_PV_PEDIDO_CONSIGNACAO_Result {
    std::optional<int> PCOD_PED_NOVO;
    int PEDIDO_EXISTENTE = 0;
    int returnValue = 0;
};
SP_ERP_INSERE_PV_PEDIDO_CONSIGNACAO_Result
SP_ERP_INSERE_PV_PEDIDO_CONSIGNACAO(db::Database &db,
                                    const SP_ERP_INSERE_PV_PEDIDO_CONSIGNACAO_Args &args);

} // namespace tarvo::sales
