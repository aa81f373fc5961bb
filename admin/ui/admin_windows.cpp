#include "admin/ui/admin_windows.h"

#include "admin/ui/frm_empresas.h"
#include "admin/ui/frm_usuarios.h"
#include "framework/ui/form_registry.h"

namespace tarvo::admin::ui {

void registerAdminWindows()
{
    // The user and company registers.
    registerFormClass(QStringLiteral("TfrmUsuarios"),
                      []() -> QWidget * { return new TfrmUsuarios; });
    registerFormClass(QStringLiteral("TfrmEmpresas"),
                      []() -> QWidget * { return new TfrmEmpresas; });
}

} // namespace tarvo::admin::ui
