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
    for (QWidget *w = page ? page->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            tabs->setCurrentWidget(page);
            return;
        }
}

void mostraControle(QWidget *form, const char *name, bool visible)
{
    if (auto *control = form->findChild<QWidget *>(QLatin1String(name)))
        control->setVisible(visible);
}

} // namespace

TF_vendas::TF_vendas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TF_vendas"));
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    menu_ = new QTreeWidget(this);
    menu_->setObjectName(QStringLiteral("menu"));
    menu_->setHeaderHidden(true);
    menu_->setIndentation(16);
    menu_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    menu_->setFont(QFont(QStringLiteral("Arial"), 8));
    layout->addWidget(menu_);
    setFixedSize(234, 302);

    // Qt sends no click for the expand sign, and none for the release of a double click.
    connect(menu_, &QTreeWidget::itemClicked, this, [this] { menuClick(); });
    // A double click opens nothing more than its first click did.
    connect(menu_, &QTreeWidget::itemDoubleClicked, this, [this] { skip_ = false; });
    // A mouse expansion (the expand sign, a double click) sends no click of its own to
    // swallow; only expansions by the keys set the flag.
    const auto expansion = [this] {
        if (QGuiApplication::mouseButtons() == Qt::NoButton)
            skip_ = true;
    };
    connect(menu_, &QTreeWidget::itemExpanded, this, expansion);
    connect(menu_, &QTreeWidget::itemCollapsed, this, expansion);
    menu_->installEventFilter(this);

    FormCreate();
}

QString TF_vendas::Caption()
{
    return QStringLiteral(":: Vendas ::");
}

QString TF_vendas::Sistema()
{
    return QStringLiteral("Vendas");
}

void TF_vendas::FormCreate()
{
    QString message;
    ui::PreencheArvoreItensMenu(db::TRyApplicationContext::ADOConnection(), Sistema(), menu_,
                                message);
    if (!message.trimmed().isEmpty())
        MensagemSistema(message, QStringLiteral("E"));
}

void TF_vendas::menuClick()
{
    if (skip_) {
        skip_ = false;
        return;
    }
    dispatch(menu_->currentItem());
}

bool TF_vendas::eventFilter(QObject *watched, QEvent *event)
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

void TF_vendas::showEvent(QShowEvent *event)
{
    // A sub-window fits the menu's fixed size instead of keeping its default one.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->adjustSize();
    QWidget::showEvent(event);
}

void TF_vendas::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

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
        app::GravaAuditoriaRotina(db, user.name, caption);
        abre(*linha);
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), QStringLiteral("E"));
    }
}

void TF_vendas::abre(const LinhaMenuVendas &linha)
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

    if (!isFormClassRegistered(alvo.classe)) {
        MensagemSistema(alvo.caption + QStringLiteral(" não encontrado"), QStringLiteral("E"));
        return;
    }
    QWidget *form = opener.open(alvo.classe, modo);
    if (!form)
        return;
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
