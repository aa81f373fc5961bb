#pragma once

// The sales menu ":: Vendas ::": the tree of the sales routines the user holds; choosing one
// writes the usage row and opens its window as the sales menu's table says
// (commercial/sales_menu_table.h), through the program's window opener.

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace tarvo::commercial {

struct LinhaMenuVendas;

class TF_vendas : public QWidget {
    Q_OBJECT
public:
    explicit TF_vendas(QWidget *parent = nullptr);

    static QString Caption(); // ":: Vendas ::"
    static QString Sistema(); // "Vendas"

    QTreeWidget *menu() const { return menu_; }

    // Opens the routine of the selected node (a click or Enter), unless the skip flag swallows
    // it. Nothing for a group, a caption the table lacks or no selection.
    void menuClick();
    // Set by expanding or collapsing a node and by the Left and Right keys: the next click
    // or double click is swallowed.
    bool skip() const { return skip_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void dispatch(QTreeWidgetItem *node);
    void abre(const LinhaMenuVendas &linha);

    QTreeWidget *menu_;
    bool skip_ = false;
};

} // namespace tarvo::commercial
