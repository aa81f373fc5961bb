#include "framework/ui/window_opener.h"

#include "framework/ui/form_registry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace tarvo::ui {

namespace {

void resize(QWidget *form, const ModoAbertura &modo)
{
    if (modo.largura > 0)
        form->resize(modo.largura, modo.altura > 0 ? modo.altura : form->height());
}

WindowOpener *&installed()
{
    static WindowOpener *opener = nullptr;
    return opener;
}

struct Unica {
    QString className;
    QPointer<QWidget> form;
};

std::vector<Unica> &unicas()
{
    static std::vector<Unica> all;
    return all;
}

} // namespace

QWidget *WindowOpener::open(const QString &className, const ModoAbertura &modo)
{
    using I = ModoAbertura::Instancia;
    if (modo.instancia != I::Nova) {
        if (QWidget *open = instance(className)) {
            if (modo.instancia == I::UnicaSeFechada)
                return nullptr;
            resize(open, modo);
            show(open, modo);
            return open;
        }
    }
    QWidget *form = CriaFormPorNome(className);
    if (!form)
        return nullptr;
    form->setAttribute(Qt::WA_DeleteOnClose);
    resize(form, modo);
    std::erase_if(abertas_, [](const Aberta &a) { return a.form.isNull(); });
    abertas_.push_back({className, form});
    show(form, modo);
    return form;
}

QWidget *WindowOpener::instance(const QString &className) const
{
    if (QWidget *single = instanciaUnica(className))
        return single;
    for (const Aberta &a : abertas_)
        if (a.className == className && a.form)
            return a.form.data();
    return nullptr;
}

bool WindowOpener::isOpen(const QString &className) const
{
    return instance(className) != nullptr;
}

void WindowOpener::closeAll(const QString &className)
{
    // Taken off the list at once: a closed window is freed only when the events run.
    std::vector<QPointer<QWidget>> closing;
    std::erase_if(abertas_, [&](const Aberta &a) {
        if (a.className != className)
            return false;
        closing.push_back(a.form);
        return true;
    });
    for (const QPointer<QWidget> &form : closing)
        if (form)
            form->close();
}

void WindowOpener::show(QWidget *form, const ModoAbertura &modo)
{
    if (modo.modal)
        form->setWindowModality(Qt::ApplicationModal);
    if (modo.centralizada) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            form->move(screen->availableGeometry().center() - form->rect().center());
    } else if (modo.temPosicao()) {
        form->move(modo.left, modo.top);
    }
    form->show();
    showsItsControls(form);
    form->raise();
    form->activateWindow();
}

namespace {

void growToItsControls(QWidget *form)
{
    // The need is known only once the window is polished and laid out.
    const QSize need = form->minimumSizeHint().boundedTo(form->maximumSize());
    if (!need.isValid())
        return;
    const QSize missing = need.expandedTo(form->size()) - form->size();
    if (missing.width() == 0 && missing.height() == 0)
        return;
    QWidget *frame = form->isWindow() ? form : form->parentWidget();
    if (!frame)
        return;
    QSize size = frame->size() + missing;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    frame->resize(size);
}

} // namespace

void showsItsControls(QWidget *form)
{
    growToItsControls(form);
    // Frames, icons and status panels some windows add once shown are laid out by the events
    // still pending: measured again after them.
    QTimer::singleShot(0, form, [form] { growToItsControls(form); });
}

void registraInstanciaUnica(const QString &className, QWidget *form)
{
    if (!form)
        return;
    std::erase_if(unicas(),
                  [&](const Unica &u) { return u.form.isNull() || u.className == className; });
    unicas().push_back({className, form});
}

void retiraInstanciaUnica(const QString &className, const QWidget *form)
{
    std::erase_if(unicas(), [&](const Unica &u) {
        return u.form.isNull() || (u.className == className && u.form.data() == form);
    });
}

QWidget *instanciaUnica(const QString &className)
{
    for (const Unica &u : unicas())
        if (u.className == className && u.form)
            return u.form.data();
    return nullptr;
}

std::function<QWidget *()> fabricaInstanciaUnica(const QString &className,
                                                 std::function<QWidget *()> make)
{
    return [className, make = std::move(make)]() -> QWidget * {
        if (QWidget *open = instanciaUnica(className))
            return open;
        return make();
    };
}

WindowOpener &windowOpener()
{
    static WindowOpener plain;
    return installed() ? *installed() : plain;
}

void installWindowOpener(WindowOpener *opener)
{
    installed() = opener;
}

} // namespace tarvo::ui
