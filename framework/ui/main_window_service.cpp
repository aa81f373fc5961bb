/*
 * Keeps the main window service in one process-wide pointer and hands out a do-nothing object
 * while none is installed, so callers need no null test.
 */
#include "framework/ui/main_window_service.h"

namespace tarvo::ui {

namespace {

class NoMainWindow final : public MainWindowService {
public:
    void aplicaCoresCabecalho(const QString &, const QString &) override {}
    void aplicaLogo(const QString &) override {}
    void aplicaEstiloMenu(int) override {}
};

MainWindowService *installed = nullptr;

} // namespace

void installMainWindowService(MainWindowService *service)
{
    // Only the pointer is kept: the service must outlive its installation, so remove it with
    // nullptr before destroying it.
    installed = service;
}

MainWindowService &mainWindowService()
{
    static NoMainWindow none;
    return installed ? *installed : none;
}

} // namespace tarvo::ui
