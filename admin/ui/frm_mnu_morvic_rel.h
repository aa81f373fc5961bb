#pragma once

// ":: Gerador de Relatórios ::": the report generator's folders and reports granted to the
// signed-in user in the current company. A report opens in the report explorer, which this
// program does not have yet: choosing one says so.

#include "framework/ui/routine_menu_window.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::admin::ui {

class TfrmMnuMorvicRel : public tarvo::ui::RoutineMenuWindow {
    Q_OBJECT
public:
    explicit TfrmMnuMorvicRel(QWidget *parent = nullptr);
    TfrmMnuMorvicRel(db::Database &db, QWidget *parent);

    static QString Caption(); // ":: Gerador de Relatórios ::"

protected:
    void dispatch(QTreeWidgetItem *node) override;

private:
    db::Database &db_;
};

} // namespace tarvo::admin::ui
