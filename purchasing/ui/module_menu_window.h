#pragma once

// A module's menu window: a tree named "menu" of the routines of one system that the user
// holds, filled when the window is made; choosing a routine writes the usage row and opens its
// window as the module's fixed table says (purchasing/module_menus.h), through the program's
// window opener. Expanding or collapsing a group by the keys swallows the next click.

#include <QList>
#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace tarvo::purchasing {

struct LinhaMenuModulo;

class ModuleMenuWindow : public QWidget {
    Q_OBJECT
public:
    QTreeWidget *menu() const { return menu_; }

    // Opens the routine of the selected node (a click or Enter), unless the skip flag swallows
    // it. Nothing for a group, a caption the table lacks or no selection.
    void menuClick();
    bool skip() const { return skip_; }

protected:
    ModuleMenuWindow(const QString &objectName, const QString &caption, const QString &system,
                     const QList<LinhaMenuModulo> &table, QWidget *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void dispatch(QTreeWidgetItem *node);
    void abre(const LinhaMenuModulo &linha);

    QString system_;
    const QList<LinhaMenuModulo> &table_;
    QTreeWidget *menu_;
    bool skip_ = false;
};

} // namespace tarvo::purchasing
