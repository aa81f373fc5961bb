#pragma once

// The window of a module's menu: a tree named "menu" of the routines of one system that the
// user holds, filled when the window is made. A click or Enter opens the chosen routine as the
// module says; expanding or collapsing a group by the keys (and Left, Right) swallows the next
// click, and Escape closes the window. A window given no system fills the tree itself.

#include <QString>
#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace tarvo::ui {

class RoutineMenuWindow : public QWidget {
    Q_OBJECT
public:
    QTreeWidget *menu() const { return menu_; }

    // Opens the routine of the selected node, unless the skip flag swallows it.
    void menuClick();
    // Set by expanding or collapsing a node and by the Left and Right keys: the next click
    // or double click is swallowed.
    bool skip() const { return skip_; }

    QSize sizeHint() const override;

protected:
    RoutineMenuWindow(const QString &objectName, const QString &caption, const QString &system,
                      QSize size, QWidget *parent);

    // Opens what the node names; nothing for a group, an unknown caption or no node.
    virtual void dispatch(QTreeWidgetItem *node) = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate(const QString &system);

    QTreeWidget *menu_;
    bool skip_ = false;
};

} // namespace tarvo::ui
