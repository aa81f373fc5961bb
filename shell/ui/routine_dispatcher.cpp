#include "shell/ui/routine_dispatcher.h"

#include "framework/core/messages.h"
#include "framework/ui/chave_menu.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "shell/ui/menu_tree_builder.h"
#include "shell/ui/placeholders.h"

#include <QApplication>
#include <QCompleter>
#include <QDesktopServices>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QToolBox>
#include <QTreeWidget>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace tarvo::shell {

namespace {

void plainMessage(const QString &text)
{
    MessageRequest request;
    request.text = text;
    request.buttons = {MessageButton::Ok};
    messagePresenter().present(request);
}

QString className(const std::exception &e)
{
    const char *mangled = typeid(e).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : mangled);
}

// Enter on a tree entry dispatches it, as a click does.
class EnterFilter : public QObject {
public:
    EnterFilter(QTreeWidget *tree, RoutineDispatcher *dispatcher)
        : QObject(tree), tree_(tree), dispatcher_(dispatcher)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == tree_ && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (const auto chave = ChaveDoItem(tree_->currentItem()))
                    dispatcher_->dispatch(*chave);
                return true;
            }
        }
        return false;
    }

private:
    QTreeWidget *tree_;
    RoutineDispatcher *dispatcher_;
};

const QString empresas = QStringLiteral("TfrmEmpresas");
const QString usuarios = QStringLiteral("TfrmUsuarios");

} // namespace

RoutineDispatcher::RoutineDispatcher(QMdiArea *area, db::Database &db, ContextoAbertura ctx,
                                     QObject *parent)
    : QObject(parent), area_(area), db_(db), ctx_(std::move(ctx)),
      opener_([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
}

void RoutineDispatcher::setAction(const QString &name, std::function<bool()> action)
{
    actions_.insert(name, std::move(action));
}

void RoutineDispatcher::connectTree(QTreeWidget *tree)
{
    // Qt sends no click for the expand sign or the arrow keys, so expanding never dispatches.
    connect(tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (const auto chave = ChaveDoItem(item))
            dispatch(*chave);
    });
    tree->installEventFilter(new EnterFilter(tree, this));
}

void RoutineDispatcher::connectBar(QToolBox *bar)
{
    for (int i = 0; i < bar->count(); ++i)
        if (auto *links = qobject_cast<QListWidget *>(bar->widget(i)))
            connect(links, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
                if (const auto chave = ChaveDoItem(item))
                    dispatch(*chave);
            });
}

void RoutineDispatcher::connectQuickSearch(QLineEdit *search, const QList<NoMenu> &menu)
{
    const auto choose = [this, search, menu](const QString &caption) {
        if (const auto chave = ChavePorDescricao(menu, caption.trimmed())) {
            dispatch(*chave);
            search->clear();
        }
    };
    if (search->completer())
        connect(search->completer(), qOverload<const QString &>(&QCompleter::activated), this,
                choose);
    connect(search, &QLineEdit::returnPressed, this, [search, choose] { choose(search->text()); });
}

bool RoutineDispatcher::dispatch(const ChaveRotina &key)
{
    try {
        if (before_)
            before_();
        const PlanoAbertura plan = PlanejaAbertura(db_, ctx_, key);
        if (!plan.encontrada)
            return false;
        if (!plan.permitida) {
            MensagemSistema(MensagemSemAcesso(plan.linha.descricao), QStringLiteral("E"));
            return false;
        }
        // A routine that names no window yet opens the placeholder rather than nothing; a
        // header without a window of its own is only its group.
        if (plan.passos.isEmpty()) {
            if (key.item == 0)
                return false;
            showPlaceholder(plan.linha.descricao);
            return true;
        }
        bool opened = false;
        for (const PassoAbertura &step : plan.passos)
            opened = runStep(plan, step) || opened;
        return opened;
    } catch (const std::exception &e) {
        plainMessage(QStringLiteral("Módulo não encontrado : \r\nMsg: %1\r\nClasse: %2")
                         .arg(QString::fromUtf8(e.what()), className(e)));
        return false;
    }
}

QWidget *RoutineDispatcher::openWindow(const QString &className) const
{
    return single_.value(className).data();
}

bool RoutineDispatcher::runStep(const PlanoAbertura &plan, const PassoAbertura &step)
{
    switch (step.tipo) {
    case PassoAbertura::Tipo::Portal:
        if (portal_)
            portal_(plan.linha.chave);
        return bool(portal_);
    case PassoAbertura::Tipo::Classe: {
        // Opened by class name: a new window each time, and no usage row.
        QWidget *form = create(step.classe, plan.linha.descricao, plan.linha.chave);
        if (!form)
            return false;
        showInArea(form);
        return true;
    }
    case PassoAbertura::Tipo::Fixa:
        return openFixed(step.fixa, plan.linha.chave);
    }
    return false;
}

bool RoutineDispatcher::openFixed(const RotinaFixa &row, const ChaveRotina &key)
{
    using T = TipoRotinaFixa;
    const bool needsAfv = row.alvo == QLatin1String("TfrmMonitorDistrib") ||
                          row.alvo == QLatin1String("TfrmMonitorCaptura");
    if (needsAfv && !(afv_ && afv_()))
        return false;
    GravaUsoRotina(db_, ctx_, {PassoAbertura::Tipo::Fixa, {}, row});
    const bool kept = row.tipo == T::Unica || row.tipo == T::Modal || row.tipo == T::Painel;
    if (kept && single_.value(row.alvo)) {
        QWidget *open = single_.value(row.alvo);
        if (auto *sub = qobject_cast<QMdiSubWindow *>(open->parentWidget()))
            area_->setActiveSubWindow(sub);
        open->activateWindow();
        return true;
    }
    switch (row.tipo) {
    case T::Acao: {
        const auto action = actions_.value(row.alvo);
        if (!action || !action())
            showPlaceholder(row.descricao);
        return true;
    }
    case T::Endereco:
        return openAddress(row.alvo);
    case T::Unica:
    case T::Painel: {
        QWidget *form = create(row.alvo, row.descricao, key);
        if (!form)
            return false;
        if (row.alvo == empresas)
            form->setProperty("codEmpresa", ctx_.company);
        if (row.alvo == usuarios)
            QApplication::beep();
        single_.insert(row.alvo, form);
        showInArea(form);
        if (row.tipo == T::Painel && dashboardStatus_)
            dashboardStatus_(row.unidade);
        return true;
    }
    case T::Modal:
    case T::ModalNova: {
        QWidget *form = create(row.alvo, row.descricao, key);
        if (!form)
            return false;
        if (row.tipo == T::Modal)
            single_.insert(row.alvo, form);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->setWindowModality(Qt::ApplicationModal);
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            form->move(screen->availableGeometry().center() - form->rect().center());
        form->show();
        ui::showsItsControls(form);
        return true;
    }
    }
    return false;
}

bool RoutineDispatcher::openAddress(const QString &key)
{
    const QString address = EnderecoRotina(db_, ctx_.company, key);
    if (address.isEmpty()) {
        MensagemSistema(QStringLiteral("Endereço da rotina não configurado."), QStringLiteral("E"));
        return false;
    }
    const QUrl url(address);
    if (!EnderecoPermitido(url)) {
        MensagemSistema(QStringLiteral("Endereço recusado: somente endereços http ou https "
                                       "podem ser abertos."),
                        QStringLiteral("E"));
        return false;
    }
    return opener_(url);
}

QWidget *RoutineDispatcher::create(const QString &className, const QString &caption,
                                   const ChaveRotina &key)
{
    QWidget *form = CriaFormPorNome(className);
    if (!form)
        plainMessage(caption + QStringLiteral(" não encontrado"));
    else
        ui::entregaChaveMenu(form, {key.sistema, key.menu, key.item});
    return form;
}

void RoutineDispatcher::showPlaceholder(const QString &caption)
{
    auto *form = new TfrmRotinaIndisponivel(QStringLiteral("TfrmRotinaIndisponivel"));
    form->setWindowTitle(caption);
    showInArea(form);
}

void RoutineDispatcher::showInArea(QWidget *form)
{
    QMdiSubWindow *sub = area_->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    form->setAttribute(Qt::WA_DeleteOnClose);
    sub->move(0, 0);
    sub->show();
    ui::showsItsControls(form);
}

} // namespace tarvo::shell
