#pragma once

// Opening routine windows by class name, the one place that knows the ways of opening: a new
// window each time or the class's single instance, modal or not, centred on the screen, at a
// position inside the main window or at its own. Module menus and other windows open through
// it, since they cannot reach the main window; the program installs an opener that shows the
// windows in its MDI area. Every window it opens has no owner (it outlives the window that
// asked) and frees itself when closed.

#include "framework/ui/chave_menu.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace tarvo::ui {

struct ModoAbertura {
    enum class Instancia {
        Nova,          // a new window every time
        Unica,         // the class's single instance: created when none is open, else reused
        UnicaSeFechada // as Unica, but an open instance is left alone (not brought forward)
    };
    Instancia instancia = Instancia::Nova;
    bool modal = false;
    bool centralizada = false; // at the centre of the screen (the position below is ignored)
    int top = -1;              // inside the main window; −1: the window's own position
    int left = -1;
    int largura = 0; // 0: the window's own size
    int altura = 0;
    // false: a reused single instance is only moved to its position, neither shown again nor
    // brought forward (a new one shows when created, as any window).
    bool exibe = true;
    // A new window the opener frees at once when placing or showing it fails.
    bool liberaSeFalhar = false;
    // The menu row it is opened from, handed to a new window before it is shown.
    std::optional<ChaveMenu> chave;
    bool temPosicao() const { return top >= 0 && left >= 0; }
};

class WindowOpener {
public:
    WindowOpener() = default;
    virtual ~WindowOpener() = default;
    WindowOpener(const WindowOpener &) = delete;
    WindowOpener &operator=(const WindowOpener &) = delete;

    // Opens a window of the registered class the way asked and returns it; nullptr when the
    // class is not registered or an open single instance was left alone (UnicaSeFechada).
    // A class the menu catalogue lists opens only for a user who holds one of its rows, as the
    // menu checks it; otherwise the menu's refusal is shown and nullptr returned (refused()).
    QWidget *open(const QString &className, const ModoAbertura &modo);
    // Whether the last open() was refused for want of the routine's right.
    bool refused() const { return refused_; }

    // The class's single instance while it is open; nullptr otherwise.
    QWidget *instance(const QString &className) const;
    // Whether a window of the class opened here is still open.
    bool isOpen(const QString &className) const;
    // Closes (and so frees) every open window of the class opened here.
    void closeAll(const QString &className);

protected:
    // Places and shows a window, new or reused. The plain way: a top-level window.
    virtual void show(QWidget *form, const ModoAbertura &modo);

private:
    struct Aberta {
        QString className;
        QPointer<QWidget> form;
    };
    std::vector<Aberta> abertas_;
    bool refused_ = false;
};

// Grows a shown window (or the sub-window around it) to what its controls need once they are
// laid out, and fits it inside the MDI area (a sub-window) or the screen.
void showsItsControls(QWidget *form);

// Fits a window or sub-window inside `area` (in its parent's coordinates): grown to what its
// controls need, never larger than the area, never at a negative position and moved back in
// when it reaches past the right or the bottom. A window whose controls need more than the
// area is cut to it: such a window must scroll or lay out again. One that wants more than the
// area takes all of it, a modal window only the way it wants more.
void fitsTheArea(QWidget *frame, const QRect &area);

// Fits again the window around `control` when the opener fitted it before (its grid, say,
// was filled with rows wider than its columns); nothing for a window the opener never fitted.
void refitsItsWindow(QWidget *control);

// The single-instance windows: a class that keeps one window open enters it when built and
// takes it out when destroyed; its menu factory, its own callers and the opener all ask here,
// so there is one answer to "is it open". The window entered last is the instance.
void registraInstanciaUnica(const QString &className, QWidget *form);
void retiraInstanciaUnica(const QString &className, const QWidget *form);
QWidget *instanciaUnica(const QString &className);
template <typename Form> Form *instanciaUnica(const QString &className)
{
    return static_cast<Form *>(instanciaUnica(className));
}

// A form factory for registerFormClass: the class's open instance, else a new window.
std::function<QWidget *()> fabricaInstanciaUnica(const QString &className,
                                                 std::function<QWidget *()> make);

// The installed opener, or a plain one when none is installed.
WindowOpener &windowOpener();
// Installs the program's opener (not owned); nullptr goes back to the plain one.
void installWindowOpener(WindowOpener *opener);

} // namespace tarvo::ui
