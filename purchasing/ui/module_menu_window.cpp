#include "purchasing/ui/module_menu_window.h"

#include "framework/app/current_module.h"
#include "framework/app/rights.h"
#include "framework/app/usage_log.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/menu_items_tree.h"
#include "framework/ui/window_opener.h"
#include "purchasing/module_menus.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPoint>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvo::purchasing {

namespace {

ui::ModoAbertura modoDe(const LinhaMenuModulo &linha)
{
    using I = LinhaMenuModulo::Instancia;
    ui::ModoAbertura modo;
    modo.instancia = linha.instancia == I::Nova    ? ui::ModoAbertura::Instancia::Nova
                     : linha.instancia == I::Unica ? ui::ModoAbertura::Instancia::Unica
                                                   : ui::ModoAbertura::Instancia::UnicaSeFechada;
    modo.modal = linha.modal;
    modo.centralizada = linha.centralizada;
    modo.top = linha.top;
    modo.left = linha.left;
    return modo;
}

} // namespace

ModuleMenuWindow::ModuleMenuWindow(const QString &objectName, const QString &caption,
                                   const QString &system, const QList<LinhaMenuModulo> &table,
                                   QWidget *parent)
    : QWidget(parent), system_(system), table_(table)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    menu_ = new QTreeWidget(this);
    menu_->setObjectName(QStringLiteral("menu"));
    menu_->setHeaderHidden(true);
    menu_->setIndentation(16);
    menu_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(menu_);
    setFixedSize(234, 360);

    // Qt sends no click for the expand sign, and none for the release of a double click.
    connect(menu_, &QTreeWidget::itemClicked, this, [this] { menuClick(); });
    connect(menu_, &QTreeWidget::itemDoubleClicked, this, [this] { skip_ = false; });
    // Only expansions by the keys set the flag: a mouse expansion sends no click to swallow.
    const auto expansion = [this] {
        if (QGuiApplication::mouseButtons() == Qt::NoButton)
            skip_ = true;
    };
    connect(menu_, &QTreeWidget::itemExpanded, this, expansion);
    connect(menu_, &QTreeWidget::itemCollapsed, this, expansion);
    menu_->installEventFilter(this);

    FormCreate();
}

void ModuleMenuWindow::FormCreate()
{
    QString message;
    ui::PreencheArvoreItensMenu(db::TRyApplicationContext::ADOConnection(), system_, menu_,
                                message);
    if (!message.trimmed().isEmpty())
        MensagemSistema(message, QStringLiteral("E"));
}

void ModuleMenuWindow::menuClick()
{
    if (skip_) {
        skip_ = false;
        return;
    }
    dispatch(menu_->currentItem());
}

bool ModuleMenuWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == menu_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            skip_ = false;
            dispatch(menu_->currentItem());
            return true;
        }
        if (key == Qt::Key_Left || key == Qt::Key_Right)
            skip_ = true;
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ModuleMenuWindow::showEvent(QShowEvent *event)
{
    // A sub-window fits the menu's fixed size instead of keeping its default one.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->adjustSize();
    QWidget::showEvent(event);
}

void ModuleMenuWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ModuleMenuWindow::dispatch(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const QString caption = node->text(0);
    const LinhaMenuModulo *linha = LinhaPorCaption(table_, caption);
    if (!linha)
        return;
    try {
        db::Database &db = db::TRyApplicationContext::ADOConnection();
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        db::TRyApplicationContextCompanyData company;
        db::TRyApplicationContext::GetCompanyData(company);
        // The right may have been taken away since the tree was built: checked again on the
        // catalogue row the node came from, as the main tree does.
        const QPoint chave = node->data(0, Qt::UserRole).toPoint();
        if (!app::UsuarioTemAcessoItemMenu(db, company.companyCode, user.userCode, 1, chave.x(),
                                           chave.y(), system_, QStringLiteral("S"))) {
            MensagemSistema(QStringLiteral("Usuário sem acesso à rotina %1.").arg(caption),
                            QStringLiteral("E"));
            return;
        }
        if (linha->especial == EspecialMenu::OrigemMenu)
            app::setFlagOrigemMenu(true);
        if (linha->gravaUso)
            app::GravaAuditoriaRotina(db, user.name, caption);
        const QString recusa = RecusaEmpenho(db, linha->especial);
        if (!recusa.isEmpty()) {
            MensagemSistema(recusa, QStringLiteral("I"));
            return;
        }
        abre(*linha);
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), QStringLiteral("E"));
    }
}

void ModuleMenuWindow::abre(const LinhaMenuModulo &linha)
{
    // Written before the window exists: the shared registers read their rights system when
    // they are shown.
    if (!linha.moduloOrigem.isEmpty())
        app::setModuloAtual(linha.moduloOrigem);
    ui::windowOpener().open(linha.classe, modoDe(linha));
}

} // namespace tarvo::purchasing
