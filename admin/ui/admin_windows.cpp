#include "admin/ui/admin_windows.h"

namespace tarvo::admin::ui {

void registerAdminWindows()
{
}

} // namespace tarvo::admin::ui
