/*
 * Opens the release dialogs of the order entry, each as a local object that lives only while its
 * function runs. Six of them share one template and return nothing: their outcome is what the
 * dialog leaves in estado. The movement-type release differs, as it checks the user's right first
 * and returns its result.
 */
#include "sales/ui/desbloqueios_pedido.h"

#include "sales/ui/frm_desbloq_ped_tp_movto.h"
#include "sales/ui/frm_desbloquear_estoq_zer.h"
#include "sales/ui/frm_ped_desbloquear.h"
#include "sales/verificacoes_pedido.h"

#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"

#include <QLabel>

namespace tarvo::sales {

namespace {

// Dialogo must be constructible from the database, the state and the parent, and must expose
// lblMotivo. The result of exec is dropped, so callers have to look at estado to know how it
// ended.
template <typename Dialogo>
void exibe(db::Database &db, EstadoPedido &estado, const QString &motivo, QWidget *parent)
{
    Dialogo dialogo(db, estado, parent);
    // Without a reason the label keeps the text the dialog gave it.
    if (!motivo.isEmpty())
        dialogo.lblMotivo->setText(motivo);
    dialogo.exec();
}

} // namespace

void ExibeDesbloqueioCliente(db::Database &db, EstadoPedido &estado, const QString &motivo,
                             QWidget *parent)
{
    exibe<Tfrm_Ped_Desbloquear>(db, estado, motivo, parent);
}

void ExibeDesbloqueioValorMinimo(db::Database &db, EstadoPedido &estado, const QString &motivo,
                                 QWidget *parent)
{
    exibe<Tfrm_DesbloquearVlrMin>(db, estado, motivo, parent);
}

void ExibeDesbloqueioVerba(db::Database &db, EstadoPedido &estado, const QString &motivo,
                           QWidget *parent)
{
    exibe<TfrmPedDesbloquearVerba>(db, estado, motivo, parent);
}

void ExibeDesbloqueioDataEntrega(db::Database &db, EstadoPedido &estado, const QString &motivo,
                                 QWidget *parent)
{
    exibe<TfrmPedDesbDtEntrega>(db, estado, motivo, parent);
}

void ExibeDesbloqueioMargem(db::Database &db, EstadoPedido &estado, const QString &motivo,
                            QWidget *parent)
{
    exibe<Tfrm_DesbloqMargLucroMin>(db, estado, motivo, parent);
}

void ExibeDesbloqueioEstoque(db::Database &db, EstadoPedido &estado, const QString &motivo,
                             QWidget *parent)
{
    exibe<Tfrm_DesbloquearEstoqZer>(db, estado, motivo, parent);
}

bool ExibeDesbloqueioTipoMovimento(db::Database &db, EstadoPedido &estado, db::Dataset &pedido,
                                   const db::TRyApplicationContextUserData &usuario,
                                   QWidget *parent)
{
    // The right is read again here: holding the window open does not keep a revoked right.
    if (!UsuarioLiberaTipoMovimento(db, db::currentCompany(), usuario.userCode)) {
        // The refusal comes before the dialog is created, so estado and pedido have not been
        // handed to anything yet.
        MensagemSistema(MensagemSemPermissaoTipoMovimento(), QStringLiteral("I"));
        return false;
    }
    TfrmDesbloqPedTpMovto dialogo(db, estado, pedido, usuario, parent);
    // Closing or cancelling the dialog gives false, the same result as a refused right.
    return dialogo.exec() == QDialog::Accepted;
}

} // namespace tarvo::sales
