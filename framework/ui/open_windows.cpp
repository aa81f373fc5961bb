/*
 * Closes the program's forms from the last listed to the first, without letting one refuse. A
 * snapshot of the screen is taken as guarded pointers, each form is matched by class name against
 * the kept list, and the rest are closed under a shared event filter. Because closing one form can
 * destroy others, the pointers are checked again before each use.
 */
#include "framework/ui/open_windows.h"

#include "framework/core/messages.h"
#include "framework/db/ry_connection_manager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace tarvo::ui {

namespace {

// A form of the screen: a window of the program, or a routine window inside an MDI area.
struct Form {
    QPointer<QWidget> widget;
    QPointer<QMdiSubWindow> subWindow; // set for MDI routine windows
};

// Hidden windows do not count, nor do the other kinds of top-level widget Qt lists, such as popup
// menus, tooltips and splash screens.
bool isFormWindow(const QWidget *w)
{
    if (!w->isWindow() || !w->isVisible())
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

QList<Form> screenForms()
{
    QList<Form> forms;
    const QWidgetList topLevel = QApplication::topLevelWidgets();
    for (QWidget *w : topLevel) {
        if (!isFormWindow(w))
            continue;
        // A top-level window goes in before the routine windows found inside it; CloseOpenWindows
        // relies on this order.
        forms.append({w, nullptr});
        const QList<QMdiArea *> areas = w->findChildren<QMdiArea *>();
        for (QMdiArea *area : areas) {
            const QList<QMdiSubWindow *> subs = area->subWindowList();
            // The routine's own widget stands for the form, since its class is the one to compare
            // with the kept names; an empty subwindow stands for itself.
            for (QMdiSubWindow *sub : subs)
                forms.append({sub->widget() ? sub->widget() : sub, sub});
        }
    }
    return forms;
}

// Drops the namespaces: "tarvo::ui::TParentForm" gives "TParentForm". Qt reports the nearest class
// that has Q_OBJECT, so a window declared without it goes by its base class's name here.
QString bareClassName(const QObject *object)
{
    const QString name = QString::fromLatin1(object->metaObject()->className());
    const qsizetype sep = name.lastIndexOf(QLatin1String("::"));
    return sep < 0 ? name : name.mid(sep + 2);
}

bool isKept(const QWidget *form)
{
    const QString name = bareClassName(form);
    for (const QString &kept : windowsKeptOpen()) {
        if (name.compare(kept, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Accepts the close before the window's own close handling can refuse it.
class ForcedClose final : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close) {
            event->accept();
            // Stopping delivery here means the form's closeEvent does not run, so neither its
            // questions nor its saving happen.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

void closeForm(const Form &form, ForcedClose &forcedClose)
{
    QPointer<QWidget> widget = form.widget;
    QPointer<QMdiSubWindow> sub = form.subWindow;
    // For a routine window the filter sits on the inner widget: QMdiSubWindow closes that widget
    // first and gives up if it refuses.
    widget->installEventFilter(&forcedClose);
    bool deleteOnClose = false;
    if (sub) {
        deleteOnClose = sub->testAttribute(Qt::WA_DeleteOnClose);
        // Forces the subwindow to be freed rather than just hidden. A top-level window keeps its
        // own setting.
        sub->setAttribute(Qt::WA_DeleteOnClose, true);
        sub->close();
    } else {
        widget->close();
    }
    QCoreApplication::processEvents();
    // The pointer is null if the form was destroyed meanwhile. A form that survives gets its
    // normal close handling back.
    if (widget)
        widget->removeEventFilter(&forcedClose);
    // Still on screen, so it did not close: it gets its earlier setting back.
    if (sub && sub->isVisible())
        sub->setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
}

} // namespace

const QStringList &windowsKeptOpen()
{
    static const QStringList names = {
        QStringLiteral("TfrmDestaca"),
        QStringLiteral("TParentForm"),
        QStringLiteral("TF_kelm"),
        QStringLiteral("TfrmRyProcessLoader"),
    };
    return names;
}

void CloseOpenWindows()
{
    if (!screenForms().isEmpty())
        MensagemSistema(
            QStringLiteral("A conexão com o banco de dados foi reestabelecida com sucesso!\n\n"
                           "Todas as janelas abertas serão fechadas e as alterações não salvas "
                           "antes da perda de conexão infelizmente serão perdidas."),
            QStringLiteral("I"));

    ForcedClose forcedClose;
    // Listed again, because windows may have come or gone while the message was up.
    const QList<Form> forms = screenForms();
    // Backwards, so routine windows close before the window that holds them: main, A, B closes as
    // B, A, main.
    for (qsizetype i = forms.size() - 1; i >= 0; --i) {
        const Form &form = forms[i];
        if (!form.widget || isKept(form.widget))
            continue;
        // A failure in one form is reported and the loop goes on with the next.
        try {
            closeForm(form, forcedClose);
        } catch (const std::exception &) {
            MensagemSistema(QStringLiteral("Houve um erro ao fechar as janelas!"),
                            QStringLiteral("E"));
        }
    }
}

void installOpenWindowsCloser()
{
    db::TRyConnectionManager::SetCloseOpenWindowsHook(&CloseOpenWindows);
}

} // namespace tarvo::ui
