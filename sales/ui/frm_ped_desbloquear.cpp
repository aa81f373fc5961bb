/*
 * Supplies what two password dialogs need on top of DialogoSenhaLiberacao: whether a sale
 * parameter turns them on, which password applies and which flag of the order state belongs to
 * them. The texts go to the base constructor, and the overrides work on the base's db_ and
 * estado_.
 */
#include "sales/ui/frm_ped_desbloquear.h"

#include "sales/parametros_venda.h"
#include "sales/pedido_estado.h"

#include <QVariant>

namespace tarvo::sales {

Tfrm_Ped_Desbloquear::Tfrm_Ped_Desbloquear(db::Database &db, EstadoPedido &estado, QWidget *parent)
    : DialogoSenhaLiberacao(db, estado, QStringLiteral(":: Desbloquear regra de crédito ::"),
                            QStringLiteral("Motivo do Bloqueio"), QStringLiteral("UF_Desbloquear"),
                            parent)
{
    setObjectName(QStringLiteral("frm_Ped_Desbloquear"));
}

bool Tfrm_Ped_Desbloquear::Habilitado()
{
    // Asked of the sale parameters at each call; a value other than exactly "S", the empty one
    // included, disables the dialog.
    return ParametrosVenda::le(db_).HAB_DESB_PED_CRED == QLatin1String("S");
}

std::optional<SenhaLiberacao> Tfrm_Ped_Desbloquear::Senha()
{
    // Depends on the order's current state, and may be empty, unlike the fixed answer of the
    // minimum-value dialog.
    return SenhaDesbloqueioCliente(estado_);
}

bool *Tfrm_Ped_Desbloquear::FlagConfirmar()
{
    // Points into the caller's order state, so that object must outlive the dialog.
    return &estado_.DesbloqueioCliente;
}

Tfrm_DesbloquearVlrMin::Tfrm_DesbloquearVlrMin(db::Database &db, EstadoPedido &estado,
                                               QWidget *parent)
    : DialogoSenhaLiberacao(db, estado, QStringLiteral(":: Desbloquear valor mínimo ::"),
                            QStringLiteral("Motivo do Bloqueio"),
                            QStringLiteral("UF_frm_PedDesbloquearVlrMin"), parent)
{
    setObjectName(QStringLiteral("frm_DesbloquearVlrMin"));
}

bool Tfrm_DesbloquearVlrMin::Habilitado()
{
    return ParametrosVenda::le(db_).BLOQ_PED_VLR_MIN == QLatin1String("S");
}

std::optional<SenhaLiberacao> Tfrm_DesbloquearVlrMin::Senha()
{
    return SenhaLiberacao::ValorMinimo;
}

bool *Tfrm_DesbloquearVlrMin::FlagConfirmar()
{
    return &estado_.DesbloqueioValorMinimo;
}

} // namespace tarvo::sales
