#include "framework/ui/window_opener.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/grid_defaults.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace tarvo::ui {

namespace {

constexpr const char *sizeAskedProperty = "tarvoSizeAsked";
constexpr const char *fittedProperty = "tarvoFittedToArea";

void resize(QWidget *form, const ModoAbertura &modo)
{
    if (modo.largura > 0) {
        form->resize(modo.largura, modo.altura > 0 ? modo.altura : form->height());
        form->setProperty(sizeAskedProperty, true);
    }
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

// A window that is another menu routine's opens only for a user who holds that routine, as the
// menu checks it: the refusal when the catalogue lists the class and the user holds none of its
// rows; empty for a class the catalogue does not list (a window of the routine that asked).
QString recusaSemDireito(const QString &className)
{
    db::Database *db = nullptr;
    try {
        db = &db::TRyApplicationContext::ADOConnection();
    } catch (const Error &) {
        return {}; // no program running: no user to check
    }
    if (!db->qt().tables().contains(QStringLiteral("TMENU"), Qt::CaseInsensitive))
        return {};
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    QSqlQuery q = db->exec(QStringLiteral("SELECT SISTEMA, MENU, ITEM, DESCRICAO FROM TMENU"
                                          " WHERE FORMUL = ? AND ROTINA_VISIVEL = 'S'"
                                          " AND USO_ERP = 'S' AND PRODUTO = 1"
                                          " ORDER BY SISTEMA, MENU, ITEM"),
                           {className});
    QString descricao;
    bool listada = false;
    while (q.next()) {
        if (!listada)
            descricao = q.value(3).toString().trimmed();
        listada = true;
        if (app::UsuarioTemAcessoItemMenu(*db, company.companyCode, user.userCode, 1,
                                          q.value(1).toInt(), q.value(2).toInt(),
                                          q.value(0).toString(), QStringLiteral("S")))
            return {};
    }
    return listada ? QStringLiteral("Usuário sem acesso à rotina %1.").arg(descricao) : QString();
}

} // namespace

QWidget *WindowOpener::open(const QString &className, const ModoAbertura &modo)
{
    using I = ModoAbertura::Instancia;
    refused_ = false;
    if (const QString recusa = recusaSemDireito(className); !recusa.isEmpty()) {
        refused_ = true;
        MensagemSistema(recusa, QStringLiteral("E"));
        return nullptr;
    }
    if (modo.instancia != I::Nova) {
        if (QWidget *open = instance(className)) {
            if (modo.instancia == I::UnicaSeFechada)
                return nullptr;
            if (!modo.exibe) {
                QWidget *frame = open->parentWidget() ? open->parentWidget() : open;
                if (modo.temPosicao())
                    frame->move(modo.left, modo.top);
                return open;
            }
            resize(open, modo);
            show(open, modo);
            return open;
        }
    }
    QWidget *form = CriaFormPorNome(className);
    if (!form)
        return nullptr;
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (modo.chave)
        entregaChaveMenu(form, *modo.chave);
    resize(form, modo);
    std::erase_if(abertas_, [](const Aberta &a) { return a.form.isNull(); });
    abertas_.push_back({className, form});
    if (!modo.liberaSeFalhar) {
        show(form, modo);
        return form;
    }
    try {
        show(form, modo);
    } catch (...) {
        QWidget *frame = form->parentWidget() ? form->parentWidget() : form;
        delete frame;
        throw;
    }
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

// The width a sub-window needs to show its whole title beside its icon and its three buttons,
// each about a title bar's height wide; 0 for a window of its own, whose frame is the system's.
int titleWidth(const QWidget *frame)
{
    const auto *sub = qobject_cast<const QMdiSubWindow *>(frame);
    if (!sub || sub->windowTitle().isEmpty())
        return 0;
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    const int button = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub);
    return sub->fontMetrics().horizontalAdvance(sub->windowTitle()) + 4 * button + 10;
}

// How much wider the window's widest-cut grid would have to be to show all its columns; a grid
// told to scroll instead of growing its window asks for nothing.
int columnsShortfall(const QWidget *form)
{
    int shortfall = 0;
    for (const QTableView *grid : form->findChildren<QTableView *>()) {
        if (!grid->isVisibleTo(form) || !grid->model() || scrollsInsteadOfGrowingAsked(grid))
            continue;
        const int columns = grid->horizontalHeader()->length();
        shortfall = std::max(shortfall, columns - grid->viewport()->width());
    }
    return shortfall;
}

// The room a window is shown in: the MDI area's for a sub-window, else the screen's.
QRect roomOf(const QWidget *frame)
{
    if (const auto *sub = qobject_cast<const QMdiSubWindow *>(frame))
        if (const QMdiArea *area = sub->mdiArea())
            return area->viewport()->rect();
    if (const QScreen *screen = frame->screen())
        return screen->availableGeometry();
    return {};
}

void growToItsControls(QWidget *form)
{
    QWidget *frame = form->isWindow() ? form : form->parentWidget();
    if (!frame)
        return;
    const QRect room = roomOf(frame);
    if (room.isValid())
        fitsTheArea(frame, room);
}

} // namespace

void refitsItsWindow(QWidget *control)
{
    for (QWidget *w = control; w; w = w->parentWidget()) {
        QWidget *frame = qobject_cast<QMdiSubWindow *>(w->parentWidget()) ? w->parentWidget()
                         : w->isWindow()                                  ? w
                                                                          : nullptr;
        if (!frame)
            continue;
        // In the room it was fitted to last.
        const QRect room = frame->property(fittedProperty).toRect();
        if (room.isValid() && frame->isVisible())
            fitsTheArea(frame, room);
        return;
    }
}

void fitsTheArea(QWidget *frame, const QRect &area)
{
    frame->setProperty(fittedProperty, area);
    // The need is known only once the window is polished and laid out.
    const QWidget *form = frame;
    if (const auto *sub = qobject_cast<const QMdiSubWindow *>(frame); sub && sub->widget())
        form = sub->widget();
    QSize size = frame->size();
    const QSize around = frame->size() - form->size();
    if (form->property(sizeAskedProperty).toBool()) {
        // The size its menu row asks for, grown only to what its controls must have.
        const QSize need = form->minimumSizeHint().boundedTo(form->maximumSize());
        if (need.isValid())
            size = size.expandedTo(need + around);
    } else {
        // As large as its layout would have it (a grid or a list inside asks for more than
        // it must have), as far as the room allows.
        const QSize need = form->sizeHint().expandedTo(form->minimumSizeHint()).boundedTo(
            form->maximumSize());
        if (need.isValid())
            size = size.expandedTo(need + around + QSize(columnsShortfall(form), 0));
        // A window that wants more than the room takes all of it, its lists showing their
        // most; a modal one, over the main window, only the way it wants more, so that a tall
        // one leaves the main tree in view beside it.
        const bool modal = frame->isWindow() && frame->windowModality() != Qt::NonModal;
        if (!modal && (size.width() >= area.width() || size.height() >= area.height()))
            size = area.size().boundedTo(form->maximumSize() + around);
    }
    // Its title whole, so that the clerk tells the open windows apart.
    size.setWidth(std::max(size.width(), titleWidth(frame)));
    size = size.boundedTo(area.size()).expandedTo(frame->minimumSize());
    if (size != frame->size())
        frame->resize(size);
    // Inside the room: never at a negative position, moved back when it reaches past the
    // right or the bottom.
    const int x = std::max(area.left(), std::min(frame->x(), area.right() + 1 - frame->width()));
    const int y = std::max(area.top(), std::min(frame->y(), area.bottom() + 1 - frame->height()));
    if (QPoint(x, y) != frame->pos())
        frame->move(x, y);
}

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
