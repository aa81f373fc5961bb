/*
 * Maps window class names to factories, so that a goal register or monthly goal report can be
 * opened from its name alone. The one function fills the form registry with a lambda per window,
 * and each lambda builds its window on the connection that TRyApplicationContext hands out.
 * Registering builds no window and fetches no connection; both happen when a factory is called.
 */
#include "commissions/ui/metas_windows.h"

#include "commissions/ui/frm_cad_met_emp.h"
#include "commissions/ui/frm_metas_com_vend.h"
#include "commissions/ui/frm_processa_meta_pda.h"
#include "commissions/ui/rpt_rel_meta_mensal_dimensao.h"
#include "commissions/ui/rpt_rel_meta_mensal_vend.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"

namespace tarvo::commissions {

// Each string is a lookup key that nothing here checks against the class built beside it, so
// adding or renaming a window means editing both together.
void registerMetasWindows()
{
    // The goal registers: a new window each time their row is chosen.
    registerFormClass(QStringLiteral("TfrmMetasComVendFabric"), []() -> QWidget * {
        return new TfrmMetasComVendFabric(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmMetasComVendClasse"), []() -> QWidget * {
        return new TfrmMetasComVendClasse(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmMetasComVendProd"), []() -> QWidget * {
        return new TfrmMetasComVendProd(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmMetasComVend"), []() -> QWidget * {
        return new TfrmMetasComVend(db::TRyApplicationContext::ADOConnection());
    });
    // The older company goals, goal periods and seller goals.
    registerFormClass(QStringLiteral("TfrmCadMetEmp"), []() -> QWidget * {
        return new TfrmCadMetEmp(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmCadMetPer"), []() -> QWidget * {
        return new TfrmCadMetPer(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmCadMetVdr"), []() -> QWidget * {
        return new TfrmCadMetVdr(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmProcessaMetaPDA"), []() -> QWidget * {
        return new TfrmProcessaMetaPDA(db::TRyApplicationContext::ADOConnection());
    });
    // The monthly reports are built without a parent and set WA_DeleteOnClose in their
    // constructors, so a pointer obtained from these four factories must not be used after the
    // window closes.
    registerFormClass(QStringLiteral("TrptrelMetaMensalVend"), []() -> QWidget * {
        return new TrptrelMetaMensalVend(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TrptrelMetaMensalVendFabric"), []() -> QWidget * {
        return new TrptrelMetaMensalVendFabric(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TrptrelMetaMensalVendClasse"), []() -> QWidget * {
        return new TrptrelMetaMensalVendClasse(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TrptrelMetaMensalVendProd"), []() -> QWidget * {
        return new TrptrelMetaMensalVendProd(db::TRyApplicationContext::ADOConnection());
    });
}

} // namespace tarvo::commissions
