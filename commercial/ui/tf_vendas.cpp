/*
 * Opens the sales routines chosen in the menu tree. A chosen node is matched by its caption to a
 * row of the menu table, the user's right is checked again, the usage is logged and the window is
 * opened in the mode the row describes. A few rows carry a special marker that changes how the
 * window is opened or which page and controls it shows afterwards.
 */
#include "commercial/ui/tf_vendas.h"

#include "commercial/sales_menu_table.h"
#include "framework/app/rights.h"
#include "framework/app/usage_log.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/menu_items_tree.h"
#include "framework/ui/window_opener.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPoint>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvo::commercial {

namespace {

const QString orcamentos = QStringLiteral("TF_orcamentos");

// Translates a table row into the opener's settings. The menu key is not part of the row, so
// abre() adds it afterwards.
ui::ModoAbertura modoDe(const LinhaMenuVendas &linha)
{
    ui::ModoAbertura modo;
    modo.instancia =
        linha.unica ? ui::ModoAbertura::Instancia::Unica : ui::ModoAbertura::Instancia::Nova;
    modo.modal = linha.modal;
    modo.centralizada = linha.centralizada;
    modo.top = linha.top;
    modo.left = linha.left;
    modo.largura = linha.largura;
    modo.altura = linha.altura;
    return modo;
}

// Shows the page of a tab control by the page's name; nothing when the window has none.
void mostraPagina(QWidget *form, const char *name)
{
    auto *page = form->findChild<QWidget *>(QLatin1String(name));
    // Climbs through the parents because QTabWidget keeps its pages inside an inner stacked
    // widget, so the page's direct parent is not the tab control. The nearest tab control above
    // the page is the one switched.
    for (QWidget *w = page ? page->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            tabs->setCurrentWidget(page);
            return;
        }
}

// Does nothing when the window has no control of that name.
void mostraControle(QWidget *form, const char *name, bool visible)
{
    if (auto *control = form->findChild<QWidget *>(QLatin1String(name)))
        control->setVisible(visible);
}

} // namespace

TF_vendas::TF_vendas(QWidget *parent)
    : RoutineMenuWindow(QStringLiteral("TF_vendas"), Caption(), Sistema(), QSize(234, 302), parent)
{
    menu()->setFont(QFont(QStringLiteral("Arial"), 8));
}

QString TF_vendas::Caption()
{
    return QStringLiteral(":: Vendas ::");
}

QString TF_vendas::Sistema()
{
    return QStringLiteral("Vendas");
}

// A node whose caption has no row in the table is ignored without a message. Errors from the
// check, the log and the opening are all caught here and shown to the user.
void TF_vendas::dispatch(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const QString caption = node->text(0);
    const LinhaMenuVendas *linha = LinhaMenuVendasPorCaption(caption);
    if (!linha)
        return;
    try {
        db::Database &db = db::TRyApplicationContext::ADOConnection();
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        // The right may have been taken away since the tree was built: checked again here, as
        // the main tree does, on the catalogue row the node came from.
        const QPoint chave = node->data(0, Qt::UserRole).toPoint();
        if (!app::UsuarioTemAcessoItemMenu(db, user.companyCode, user.userCode, 1, chave.x(),
                                           chave.y(), Sistema(), QStringLiteral("S"))) {
            MensagemSistema(QStringLiteral("Usuário sem acesso à rotina %1.").arg(caption),
                            QStringLiteral("E"));
            return;
        }
        // Logged after the right is confirmed and before the window opens, so a refused user
        // leaves no usage row, while a routine that then fails to open does.
        app::GravaAuditoriaRotina(db, user.name, caption);
        abre(*linha, {Sistema(), chave.x(), chave.y()});
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), QStringLiteral("E"));
    }
}

// Works with two rows: linha, the one chosen, decides the special handling to the end, while alvo
// is the one whose window is opened. They differ only for the printing routine, whose row is
// picked by a number of copies read from the database; an empty class there means nothing is
// opened.
void TF_vendas::abre(const LinhaMenuVendas &linha, const ui::ChaveMenu &chave)
{
    using I = ui::ModoAbertura::Instancia;
    ui::WindowOpener &opener = ui::windowOpener();
    LinhaMenuVendas alvo = linha;
    ui::ModoAbertura modo = modoDe(linha);
    switch (linha.especial) {
    case EspecialVendas::Nenhuma:
        break;
    case EspecialVendas::Pedidos:
        // Always a fresh order list.
        opener.closeAll(orcamentos);
        break;
    case EspecialVendas::AtendimentoCliente:
        break;
    case EspecialVendas::ImpGraficaPedido:
        alvo = ImpGraficaPedidoPorParametro(
            QtdViasImpGraficaPedido(db::TRyApplicationContext::ADOConnection()));
        if (alvo.classe.isEmpty())
            return;
        modo = modoDe(alvo);
        break;
    case EspecialVendas::CancelamentoCaptura:
        modo.instancia = I::UnicaSeFechada;
        break;
    }
    // Set after the switch, because the printing case builds the mode anew and would lose a key
    // set earlier.
    modo.chave = chave;

    if (!isFormClassRegistered(alvo.classe)) {
        MensagemSistema(alvo.caption + QStringLiteral(" não encontrado"), QStringLiteral("E"));
        return;
    }
    QWidget *form = opener.open(alvo.classe, modo);
    if (!form)
        return;
    // These steps need the finished window, so they come after opening. Both routines set the same
    // control explicitly, one hiding it and the other showing it.
    if (linha.especial == EspecialVendas::Pedidos) {
        mostraPagina(form, "tbsPedido");
        mostraControle(form, "tbTitulosCli", false);
    } else if (linha.especial == EspecialVendas::AtendimentoCliente) {
        mostraPagina(form, "tbsAtendCli");
        mostraControle(form, "tbTitulosCli", true);
        if (auto *cliente = form->findChild<QWidget *>(QStringLiteral("Ecli")))
            cliente->setFocus();
    }
}

} // namespace tarvo::commercial
