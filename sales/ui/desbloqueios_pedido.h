#pragma once

// The supervisor release dialogs of the order entry, as the entry window and its checks open
// them: each creates its dialog, sets the reason when one is given, shows it modally and frees
// it; the caller then reads the dialog's flag in the order-entry state.

#include <QString>

class QWidget;

namespace tarvo::db {
class Database;
class Dataset;
struct TRyApplicationContextUserData;
} // namespace tarvo::db

namespace tarvo::sales {

struct EstadoPedido;

// The customer release (":: Desbloquear regra de crédito ::") with the caller's reason; sets
// estado.DesbloqueioCliente when the password of the step (inactivity or credit rule) matches.
void ExibeDesbloqueioCliente(db::Database &db, EstadoPedido &estado, const QString &motivo,
                             QWidget *parent);

// The minimum order value release; estado.DesbloqueioValorMinimo.
void ExibeDesbloqueioValorMinimo(db::Database &db, EstadoPedido &estado, const QString &motivo,
                                 QWidget *parent);

// The allowance balance release; estado.DesbloqueioVerba. An empty reason keeps the dialog's.
void ExibeDesbloqueioVerba(db::Database &db, EstadoPedido &estado, const QString &motivo,
                           QWidget *parent);

// The delivery date release; estado.DesbloqueioDataEntrega.
void ExibeDesbloqueioDataEntrega(db::Database &db, EstadoPedido &estado, const QString &motivo,
                                 QWidget *parent);

// The minimum margin release; estado.DesbloqueioMargem. An empty reason keeps the dialog's.
void ExibeDesbloqueioMargem(db::Database &db, EstadoPedido &estado, const QString &motivo,
                            QWidget *parent);

// The negative stock release; estado.DesbloqueioEstoque.
void ExibeDesbloqueioEstoque(db::Database &db, EstadoPedido &estado, const QString &motivo,
                             QWidget *parent);

// The movement-type release of the order in pedido (Tdm_venda::tbPedido); true when the
// justification was written into the header. Refused, with its message and no dialog, when the
// user has not the right to release (TUSUARIOS.HAB_LIB_FAT_TP_MOVTO 'S', read afresh).
bool ExibeDesbloqueioTipoMovimento(db::Database &db, EstadoPedido &estado, db::Dataset &pedido,
                                   const db::TRyApplicationContextUserData &usuario,
                                   QWidget *parent);

} // namespace tarvo::sales
