#pragma once

// A module's menu window: a tree named "menu" of the routines of one system that the user
// holds, filled when the window is made; choosing a routine writes the usage row and opens its
// window as the module's fixed table says (purchasing/module_menus.h), through the program's
// window opener. Expanding or collapsing a group by the keys swallows the next click.

#include "framework/ui/routine_menu_window.h"

#include <QList>

namespace tarvo::purchasing {

struct LinhaMenuModulo;

class ModuleMenuWindow : public ui::RoutineMenuWindow {
    Q_OBJECT
protected:
    ModuleMenuWindow(const QString &objectName, const QString &caption, const QString &system,
                     const QList<LinhaMenuModulo> &table, QWidget *parent);

    void dispatch(QTreeWidgetItem *node) override;

private:
    void abre(const LinhaMenuModulo &linha);

    QString system_;
    const QList<LinhaMenuModulo> &table_;
};

} // namespace tarvo::purchasing
