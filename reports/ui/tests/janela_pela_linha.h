#pragma once

// The window a sales menu row creates by its class name, as the menu opens it.

#include "commercial/sales_menu_table.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "reports/ui/reports_windows.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace tarvo::reports::testing {

// Null, with a failure, when no row has the caption; the area's windows are registered only
// while the window is created.
inline std::unique_ptr<QWidget> CriadaPelaLinha(db::Database &db, const QString &caption)
{
    const commercial::LinhaMenuVendas *linha = commercial::LinhaMenuVendasPorCaption(caption);
    EXPECT_NE(linha, nullptr) << caption.toStdString();
    if (!linha)
        return nullptr;
    db::TRyApplicationContext::SetConnections(&db);
    forgetFormClasses();
    registerReportsWindows();
    std::unique_ptr<QWidget> janela(CriaFormPorNome(linha->classe));
    forgetFormClasses();
    return janela;
}

} // namespace tarvo::reports::testing
