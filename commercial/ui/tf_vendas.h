#pragma once

// The sales menu ":: Vendas ::": the tree of the sales routines the user holds; choosing one
// writes the usage row and opens its window as the sales menu's table says
// (commercial/sales_menu_table.h), through the program's window opener.

#include "framework/ui/chave_menu.h"
#include "framework/ui/routine_menu_window.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace tarvo::commercial {

struct LinhaMenuVendas;

class TF_vendas : public ui::RoutineMenuWindow {
    Q_OBJECT
public:
    explicit TF_vendas(QWidget *parent = nullptr);

    static QString Caption(); // ":: Vendas ::"
    static QString Sistema(); // "Vendas"

protected:
    void dispatch(QTreeWidgetItem *node) override;

private:
    void abre(const LinhaMenuVendas &linha, const ui::ChaveMenu &chave);
};

} // namespace tarvo::commercial
