#include "sales/ui/f_orcamentos.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "sales/pedido_entrada.h"
#include "sales/pedidos_ecommerce.h"
#include "sales/tdm_venda.h"
#include "sales/ui/f_pedido.h"
#include "sales/ui/variantes_pedido.h"
#include "sales/variante_pedido.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlQuery>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::sales {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// The list shows the latest orders; older ones are reached by the order query.
constexpr int maxRows = 500;

} // namespace

QString TF_orcamentos::Caption()
{
    return text(":: Orçamentos / Pedidos de Vendas ::");
}

TF_orcamentos::TF_orcamentos(Tdm_venda *venda, QWidget *parent)
    : QWidget(parent), adodtsPedidos(db::TRyApplicationContext::ADOConnection()),
      own_(venda ? nullptr
                 : std::make_unique<Tdm_venda>(db::TRyApplicationContext::ADOConnection())),
      dm_(venda ? venda : own_.get())
{
    setObjectName(text("TF_orcamentos"));
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    adodtsPedidos.setName(text("adodtsPedidos"));
    adodtsPedidos.setDatabase(&dm_->Connection());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *bar = new QToolBar(this);
    bar->setObjectName(text("ToolBar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto tool = [&](const char *name, const char *caption, const char *hint) {
        auto *b = new QToolButton(bar);
        b->setObjectName(text(name));
        b->setText(text(caption));
        b->setToolTip(text(hint));
        b->setCheckable(true);
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    tbnovo = tool("tbnovo", "Novo", "Novo orçamento");
    tbaltera = tool("tbaltera", "Alterar", "Alterar");
    tbatualiza = tool("tbatualiza", "Atualizar", "Atualizar a lista");
    tbatualiza->setCheckable(false);
    alterar = new QAction(text("Alterar"), this);
    alterar->setObjectName(text("alterar"));
    addAction(alterar);
    buildSeparacao(bar);
    layout->addWidget(bar);

    adodtsPedidos.setSql(
        text("SELECT P.COD_PED, P.DATA, P.COD_CLI, "
             "COALESCE(C.NOME_FANTASIA, C.RAZAO_SOCIAL) AS NOME_CLI, P.VR_PEDIDO, "
             "CASE P.SITUACAO WHEN 'A' THEN 'ABERTO' WHEN 'S' THEN 'P/SEPARAÇÃO' "
             "WHEN 'P' THEN 'EM PROCESSO' WHEN 'F' THEN 'CONCLUIDO' WHEN 'C' THEN 'CANCELADO' "
             "ELSE '' END AS DESC_SIT, "
             "CASE P.STATUS_PED WHEN 'B' THEN 'EM USO' WHEN 'H' THEN 'FATURAMENTO' "
             "WHEN 'C' THEN 'CONFERIDO' ELSE '' END AS DESC_STATUS, "
             "P.USUARIO_STATUS_PED "
             "FROM PV_PEDIDO P LEFT JOIN TCLIENTES C ON (C.COD_EMP = P.COD_EMP "
             "AND C.COD_CLI = P.COD_CLI) WHERE P.COD_EMP = :COD_EMP "
             "ORDER BY P.COD_PED DESC LIMIT ") +
        QString::number(maxRows));
    adodtsPedidos.AfterOpen = [](db::Dataset &d) {
        struct Column {
            const char *field;
            const char *title;
            int width;
            const char *format;
        };
        static const Column columns[] = {{"COD_PED", "Pedido", 9, nullptr},
                                         {"DATA", "Data", 10, "dd/MM/yyyy"},
                                         {"COD_CLI", "Cliente", 8, nullptr},
                                         {"NOME_CLI", "Nome", 40, nullptr},
                                         {"VR_PEDIDO", "Valor", 12, "#,##0.00"},
                                         {"DESC_SIT", "Situação", 14, nullptr},
                                         {"DESC_STATUS", "Bloqueio", 12, nullptr},
                                         {"USUARIO_STATUS_PED", "Em uso por", 20, nullptr}};
        for (const Column &c : columns)
            if (db::Field *f = d.FindField(text(c.field))) {
                f->SetDisplayLabel(text(c.title));
                f->SetDisplayWidth(c.width);
                if (c.format)
                    f->SetDisplayFormat(text(c.format));
            }
    };
    grdPedidos = new QTableView(this);
    grdPedidos->setObjectName(text("grdPedidos"));
    grdPedidos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPedidos->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPedidos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPedidos->verticalHeader()->setVisible(false);
    model_ = new db::DatasetModel(&adodtsPedidos, this);
    model_->setReadOnly(true);
    grdPedidos->setModel(model_);
    layout->addWidget(buildPaginas(grdPedidos), 1);

    connect(tbnovo, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { tbnovoClick(); }); });
    connect(tbaltera, &QToolButton::clicked, alterar, &QAction::trigger);
    connect(alterar, &QAction::triggered, this,
            [this] { ui::guarded([this] { tbalteraClick(); }); });
    connect(tbatualiza, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { RadioButton2Click(); }); });
    connect(grdPedidos, &QTableView::doubleClicked, alterar, &QAction::trigger);
    connect(model_, &db::DatasetModel::currentRowChanged, this,
            [this] { atualizaBotaoSeparacao(); });
    ui::guarded([this] { RadioButton2Click(); });
}

TF_orcamentos::~TF_orcamentos()
{
    // The entry window works on this list's data module: it goes first.
    if (pedido_) {
        pedido_->setAttribute(Qt::WA_DeleteOnClose, false);
        delete pedido_.data();
    }
    model_->setDataset(nullptr);
}

void TF_orcamentos::closeEvent(QCloseEvent *event)
{
    if (pedido_) {
        MensagemSistema(text("Feche a janela do pedido antes de fechar a lista de pedidos."),
                        text("I"));
        event->ignore();
        return;
    }
    event->accept();
}

void TF_orcamentos::RadioButton2Click()
{
    const QVariant current = adodtsPedidos.Active() && !adodtsPedidos.IsEmpty()
                                 ? adodtsPedidos.FieldByName(text("COD_PED")).Value()
                                 : QVariant();
    adodtsPedidos.Close();
    adodtsPedidos.ParamByName(text("COD_EMP")).SetValue(db::currentCompany());
    adodtsPedidos.Open();
    if (!current.isNull())
        adodtsPedidos.Locate(text("COD_PED"), current);
    // The customer's name takes the room left by the short columns.
    QHeaderView *header = grdPedidos->horizontalHeader();
    const int name = model_->columnOf(text("NOME_CLI"));
    for (int c = 0; c < model_->columnCount(); ++c)
        header->setSectionResizeMode(c, c == name ? QHeaderView::Stretch
                                                  : QHeaderView::ResizeToContents);
    atualizaBotaoSeparacao();
}

TF_pedido *TF_orcamentos::Pedido() const
{
    return pedido_.data();
}

bool TF_orcamentos::NovoPedido() const
{
    return tbnovo->isChecked();
}

bool TF_orcamentos::AlteraPedido() const
{
    return tbaltera->isChecked();
}

void TF_orcamentos::raiseButtons()
{
    tbnovo->setChecked(false);
    tbaltera->setChecked(false);
    alterar->setEnabled(true);
}

void TF_orcamentos::tbnovoClick()
{
    if (pedido_) {
        tbnovo->setChecked(false);
        pedido_->activateWindow();
        return;
    }
    if (recusaAtendimentoSemCliente())
        return;
    tbnovo->setChecked(true);
    tbaltera->setChecked(false);
    db::Dataset &pedido = dm_->tbPedido;
    if (pedido.Active())
        pedido.Close();
    openEntry();
}

void TF_orcamentos::tbalteraClick()
{
    if (pedido_) {
        tbaltera->setChecked(false);
        pedido_->activateWindow();
        return;
    }
    if (!adodtsPedidos.Active() || adodtsPedidos.IsEmpty()) {
        tbaltera->setChecked(false);
        return;
    }
    const int company = db::currentCompany();
    const int order = adodtsPedidos.FieldByName(text("COD_PED")).AsInteger();
    const auto trava = LeTravaPedido(dm_->Connection(), company, order);
    if (!trava) {
        tbaltera->setChecked(false);
        MensagemSistema(text("Pedido %1 não encontrado.").arg(order), text("I"));
        RadioButton2Click();
        return;
    }
    const QString refused = MensagemPedidoTravado(*trava, order);
    if (!refused.isEmpty()) {
        tbaltera->setChecked(false);
        MensagemSistema(refused, text("I"));
        RadioButton2Click();
        return;
    }
    tbnovo->setChecked(false);
    tbaltera->setChecked(true);
    db::Dataset &pedido = dm_->tbPedido;
    pedido.Close();
    pedido.ParamByName(text("COD_EMP")).SetValue(company);
    pedido.ParamByName(text("COD_PED")).SetValue(order);
    pedido.Open();
    if (pedido.IsEmpty()) {
        raiseButtons();
        return;
    }
    pedido.Edit();
    openEntry();
}

void TF_orcamentos::openEntry()
{
    alterar->setEnabled(false);
    if (abreAtendimentoCliente())
        return;
    // The installation's variant of the entry window.
    QString tipo;
    QString pesoPorVolume;
    bool modal = false;
    QSqlQuery q = dm_->Connection().exec(
        text("SELECT TIPOFORMPED, HAB_PESO_POR_VOLUME, ABE_PED_SHOWMODAL FROM VD_PARAMETRO"));
    if (q.next()) {
        tipo = q.value(0).toString();
        pesoPorVolume = q.value(1).toString();
        modal = q.value(2).toString().trimmed() == text("S");
    }
    const bool novo = NovoPedido();
    std::unique_ptr<TF_pedido> janela =
        CriaJanelaPedido(ClasseJanelaPedido(tipo, pesoPorVolume, novo), *dm_, *this);
    if (!janela || !janela->Criado()) {
        if (janela)
            janela->setAttribute(Qt::WA_DeleteOnClose, false);
        raiseButtons();
        RadioButton2Click();
        return;
    }
    const int numero = dm_->tbPedido.Active() && !dm_->tbPedido.IsEmpty()
                           ? dm_->tbPedido.FieldByName(text("COD_PED")).AsInteger()
                           : 0;
    if (janela->objectName() != text("Tfrm_pedido6"))
        janela->setWindowTitle(CaptionJanelaPedido(tipo, novo, numero));
    TF_pedido *form = janela.release();
    pedido_ = form;
    QMdiSubWindow *sub = nullptr;
    for (QWidget *w = parentWidget(); w && !sub; w = w->parentWidget())
        sub = qobject_cast<QMdiSubWindow *>(w);
    // Variant 4 may be kept over the whole program until it is closed.
    if (modal && form->objectName() == text("Tfrm_pedido4")) {
        form->setParent(window(), Qt::Window);
        form->setWindowModality(Qt::ApplicationModal);
        form->resize(1100, 640);
        form->move(window()->geometry().center() - form->rect().center());
        form->show();
    } else if (sub && sub->mdiArea()) {
        QMdiSubWindow *child = sub->mdiArea()->addSubWindow(form);
        child->setAttribute(Qt::WA_DeleteOnClose);
        child->resize(1100, 640);
        child->show();
    } else {
        form->resize(1100, 640);
        form->show();
    }
}

bool TF_orcamentos::AtualizaStatusPedido(int order, const QString &status)
{
    return AtualizaStatusPedidoBanco(dm_->Connection(), db::currentCompany(), order, status);
}

bool TF_orcamentos::PedidoInfracommercePagtoAprovado(int company, int order)
{
    return sales::PedidoInfracommercePagtoAprovado(dm_->Connection(), company, order);
}

void TF_orcamentos::ConsultaLoteDigitacao()
{
    lote_.ConsultaLoteDigitacao(dm_->Connection(), db::currentCompany());
}

void TF_orcamentos::PedidoFechado()
{
    raiseButtons();
    ui::guarded([this] { RadioButton2Click(); });
}

} // namespace tarvo::sales
