#pragma once

// The customer and minimum-value releases: the password dialogs of the order entry that are not
// built on the stock release (no flag cleared when shown).

#include "sales/ui/frm_desbloquear_estoq_zer.h"

namespace tarvo::sales {

// ":: Desbloquear regra de crédito ::": HAB_DESB_PED_CRED 'S'; the inactivity password for an
// inactive customer at step 0, else the credit-rule password for a customer with the credit
// flag; sets DesbloqueioCliente.
class Tfrm_Ped_Desbloquear : public DialogoSenhaLiberacao {
    Q_OBJECT
public:
    Tfrm_Ped_Desbloquear(db::Database &db, EstadoPedido &estado, QWidget *parent = nullptr);

protected:
    bool Habilitado() override;
    std::optional<SenhaLiberacao> Senha() override;
    bool *FlagConfirmar() override;
};

// ":: Desbloquear valor mínimo ::": BLOQ_PED_VLR_MIN 'S', SEN_DESB_PED_VLR_TOT,
// DesbloqueioValorMinimo.
class Tfrm_DesbloquearVlrMin : public DialogoSenhaLiberacao {
    Q_OBJECT
public:
    Tfrm_DesbloquearVlrMin(db::Database &db, EstadoPedido &estado, QWidget *parent = nullptr);

protected:
    bool Habilitado() override;
    std::optional<SenhaLiberacao> Senha() override;
    bool *FlagConfirmar() override;
};

} // namespace tarvo::sales
