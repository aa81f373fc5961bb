/*
 * Turns a chosen tree node into an open window. The node's texts find its row in the module's
 * table, the right is checked again, the two refusal hooks are asked on either side of the usage
 * row, and abre() hands the row to the program's window opener. A step that refuses shows a
 * message and ends the dispatch.
 */
#include "framework/ui/module_menu_window.h"

#include "framework/app/current_module.h"
#include "framework/app/rights.h"
#include "framework/app/usage_log.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/menu_items_tree.h"
#include "framework/ui/window_opener.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPoint>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvo::ui {

namespace {

ModoAbertura modoDe(const app::LinhaMenuModulo &linha)
{
    using I = app::LinhaMenuModulo::Instancia;
    ModoAbertura modo;
    // Whatever is neither Nova nor Unica becomes UnicaSeFechada, so a new value in the table's
    // enumeration needs its own case here or it silently opens that way.
    modo.instancia = linha.instancia == I::Nova    ? ModoAbertura::Instancia::Nova
                     : linha.instancia == I::Unica ? ModoAbertura::Instancia::Unica
                                                   : ModoAbertura::Instancia::UnicaSeFechada;
    modo.modal = linha.modal;
    modo.centralizada = linha.centralizada;
    modo.top = linha.top;
    modo.left = linha.left;
    modo.exibe = linha.exibe;
    modo.liberaSeFalhar = linha.liberada;
    return modo;
}

} // namespace

// The table is kept by reference, not copied: it must outlive the window, so pass a static table
// and never a temporary.
ModuleMenuWindow::ModuleMenuWindow(const QString &objectName, const QString &caption,
                                   const QString &system,
                                   const QList<app::LinhaMenuModulo> &table,
                                   QWidget *parent)
    : RoutineMenuWindow(objectName, caption, system, QSize(234, 360), parent), system_(system),
      table_(table)
{
}

void ModuleMenuWindow::dispatch(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const QString caption = node->text(0);
    const QString pai = node->parent() ? node->parent()->text(0) : QString();
    // The row is looked up by the node's caption and its parent's caption, so the table's texts
    // have to follow the menu's. A node without a row, such as a plain header, does nothing.
    const app::LinhaMenuModulo *linha = app::LinhaPorNo(table_, caption, pai);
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
        const QString semUso = recusaSemUso(db, *linha);
        if (!semUso.isEmpty()) {
            MensagemSistema(semUso, QStringLiteral("I"));
            return;
        }
        // Set before the window opens, so that it can already read the flag; rows with another
        // especial leave the flag as it was.
        if (linha->especial == app::EspecialMenu::OrigemMenu)
            app::setFlagOrigemMenu(true);
        if (linha->especial == app::EspecialMenu::OrigemMenuNotaFiscal)
            app::setFlagOrigemMenu(false);
        // Has to be worked out before abre(), after which the window would count as open. With
        // usoSoPrimeira set, the first opening writes a usage row and choosing the routine again
        // while its window is open writes none.
        const bool aberta =
            windowOpener().isOpen(linha->classe) || instanciaUnica(linha->classe) != nullptr;
        if (linha->gravaUso && !(linha->usoSoPrimeira && aberta))
            app::GravaAuditoriaRotina(db, user.name, caption);
        const QString refused = recusa(db, *linha);
        if (!refused.isEmpty()) {
            MensagemSistema(refused, QStringLiteral("I"));
            return;
        }
        // abre() receives only the table row, so the key of the chosen node travels through this
        // member.
        chave_ = {system_, chave.x(), chave.y()};
        abre(*linha);
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), QStringLiteral("E"));
    }
}

QString ModuleMenuWindow::recusa(db::Database &, const app::LinhaMenuModulo &)
{
    return {};
}

QString ModuleMenuWindow::recusaSemUso(db::Database &, const app::LinhaMenuModulo &)
{
    return {};
}

// An override does not see chave_, which is private; it passes the key on only by calling this
// version.
void ModuleMenuWindow::abre(const app::LinhaMenuModulo &linha)
{
    // Written before the window exists: the shared registers read their rights system when
    // they are shown.
    if (!linha.moduloOrigem.isEmpty())
        app::setModuloAtual(linha.moduloOrigem);
    ModoAbertura modo = modoDe(linha);
    // Before the first dispatch the key has no system, and the mode then keeps its default key.
    if (!chave_.sistema.isEmpty())
        modo.chave = chave_;
    windowOpener().open(linha.classe, modo);
}

} // namespace tarvo::ui
