#pragma once

// Opens the routine chosen in the tree, the navigation bar or the quick search: the catalogue
// row decides (shell/menu_dispatch.h), the user's right is checked, registered form classes
// open in sub-windows of the MDI area that free themselves on close, and fixed-table rows
// write the usage-log row first. Addresses go to a replaceable opener, and only http or https
// ones reach it.

#include "shell/menu_dispatch.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QLineEdit;
class QMdiArea;
class QToolBox;
class QTreeWidget;
class QWidget;

namespace tarvo::shell {

class RoutineDispatcher : public QObject {
    Q_OBJECT
public:
    RoutineDispatcher(QMdiArea *area, db::Database &db, ContextoAbertura ctx,
                      QObject *parent = nullptr);

    // Hands an address to the browser; QDesktopServices::openUrl unless replaced.
    using Opener = std::function<bool(const QUrl &)>;
    void setOpener(Opener opener) { opener_ = std::move(opener); }
    // Runs before each dispatch (the shared datasets' reload).
    void setBeforeDispatch(std::function<void()> hook) { before_ = std::move(hook); }
    // The main window's actions reused by kind A rows, by name; an action that cannot run
    // (false: its panel is not there) or was never set opens the placeholder. An empty
    // function forgets the name.
    void setAction(const QString &name, std::function<bool()> action);
    bool hasAction(const QString &name) const { return bool(actions_.value(name)); }
    // Opens a published routine in the web portal; without it nothing opens there.
    void setPortalOpener(std::function<void(const ChaveRotina &)> opener)
    {
        portal_ = std::move(opener);
    }
    // Whether the handheld sales module is enabled ("Distribuição", "Captura"); false unless set.
    void setAfvEnabled(std::function<bool()> enabled) { afv_ = std::move(enabled); }
    // Shows a dashboard's name in the status bar when the bar has none.
    void setDashboardStatus(std::function<void(const QString &)> status)
    {
        dashboardStatus_ = std::move(status);
    }

    // Choosing an entry of these dispatches it: a click or Enter in the tree, a link in the bar,
    // a caption chosen in the quick search (the first menu entry with that caption).
    void connectTree(QTreeWidget *tree);
    void connectBar(QToolBox *bar);
    void connectQuickSearch(QLineEdit *search, const QList<NoMenu> &menu);

    // Opens the routine of the catalogue row; false when nothing opened (refused, unknown,
    // unregistered or failed; the user was told).
    bool dispatch(const ChaveRotina &key);

    // The windows the fixed table keeps while open, by class name.
    QWidget *openWindow(const QString &className) const;

private:
    bool runStep(const PlanoAbertura &plan, const PassoAbertura &step);
    bool openFixed(const RotinaFixa &row, const ChaveRotina &key);
    bool openAddress(const QString &key);
    // A new window of the class, handed the catalogue row it opens from.
    QWidget *create(const QString &className, const QString &caption, const ChaveRotina &key);
    void showInArea(QWidget *form);
    void showPlaceholder(const QString &caption);

    QMdiArea *area_;
    db::Database &db_;
    ContextoAbertura ctx_;
    Opener opener_;
    std::function<void()> before_;
    std::function<void(const ChaveRotina &)> portal_;
    std::function<bool()> afv_;
    std::function<void(const QString &)> dashboardStatus_;
    QHash<QString, std::function<bool()>> actions_;
    QHash<QString, QPointer<QWidget>> single_;
};

} // namespace tarvo::shell
