#pragma once

// A module's menu window: a tree named "menu" of the routines of one system that the user
// holds, filled when the window is made; choosing a routine checks its right again, writes the
// usage row and opens its window as the module's fixed table says (framework/app
// module_menu_table.h), through the program's window opener. Expanding or collapsing a group by
// the keys swallows the next click. A module whose rows may be refused before they open (the
// stock commitment rows) says so in `recusa`.

#include "framework/app/module_menu_table.h"
#include "framework/ui/chave_menu.h"
#include "framework/ui/routine_menu_window.h"

#include <QList>

namespace tarvo::db {
class Database;
}

namespace tarvo::ui {

class ModuleMenuWindow : public RoutineMenuWindow {
    Q_OBJECT
protected:
    ModuleMenuWindow(const QString &objectName, const QString &caption, const QString &system,
                     const QList<app::LinhaMenuModulo> &table, QWidget *parent);

    void dispatch(QTreeWidgetItem *node) override;
    // The information message that keeps the row from opening; empty when it may open.
    virtual QString recusa(db::Database &db, const app::LinhaMenuModulo &linha);
    // The same, asked before the usage row, which a refusal then does not write.
    virtual QString recusaSemUso(db::Database &db, const app::LinhaMenuModulo &linha);
    // Opens the row's window; a module with its own way of opening overrides it.
    virtual void abre(const app::LinhaMenuModulo &linha);

private:
    QString system_;
    // The row being opened, handed by abre() to the window it creates.
    ChaveMenu chave_;
    const QList<app::LinhaMenuModulo> &table_;
};

} // namespace tarvo::ui
