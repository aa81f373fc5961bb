/*
 * Runs the customer-service page of the order list: a customer code typed or searched for fills
 * the customer's data, dashboards, posts, non-sale entries and orders. EcliExit is the centre of
 * it; it loads cliente_, and the other loaders and the insert actions work from that value, so it
 * has to be set before them. The two datasets feed the grids through their models, and the current
 * row of the orders decides which buttons apply. Changing an order passes a chain of checks and
 * then goes to the owning list's own action. The page uses the list's connection and calls back
 * into the list for new, change, kit, copy and refresh.
 */
#include "sales/ui/f_orcamentos_atendimento.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/usage_log.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "sales/atendimento_cliente_pedido.h"
#include "sales/consulta_pedidos.h"
#include "sales/dashboards_cliente.h"
#include "sales/kits_pedido.h"
#include "sales/rascunho_afv.h"
#include "sales/situacao_pedido.h"
#include "sales/trava_pedido.h"
#include "sales/tdm_venda.h"
#include "sales/ui/dashboards_cliente_graficos.h"
#include "sales/ui/f_cancela.h"
#include "sales/ui/f_con_cliente.h"
#include "sales/ui/f_orcamentos.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// Read anew at each call, so the handlers work with the user in the context at that moment and not
// one kept from when the page was built.
db::TRyApplicationContextUserData usuario()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user;
}

// The minimum width keeps a place for the value while no customer is loaded and the label is
// empty.
QLabel *valor(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setMinimumWidth(60);
    return l;
}

// Whole-row, single selection matches the way the page works, with one current order at a time;
// the in-place editors are off.
QTableView *grade(QWidget *parent, const QString &name)
{
    auto *g = new QTableView(parent);
    g->setObjectName(name);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

} // namespace

// The four monta methods create the controls and models, and ligaSinais connects them, so it must
// come last: it uses pointers from each of them and the selection model that wwDBGrid1 gets with
// its model. The page keeps a reference to the list, which therefore has to outlive it.
PaginaAtendimentoCliente::PaginaAtendimentoCliente(TF_orcamentos &lista, QWidget *parent)
    : QWidget(parent), adodtsNaoVenda(lista.Venda().Connection()),
      adodtsPedidosCli(lista.Venda().Connection()), lista_(lista)
{
    setObjectName(u"tbsAtendCli"_s);
    // The page scrolls rather than widen the order page, which shares the page control.
    auto *rolagem = new QScrollArea(this);
    rolagem->setObjectName(u"scbAtendCli"_s);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    auto *externo = new QVBoxLayout(this);
    externo->setContentsMargins(0, 0, 0, 0);
    externo->addWidget(rolagem);
    // Adding a group box to this widget's grid layout reparents it here, so the boxes created with
    // the page as parent still scroll with the content.
    auto *conteudo = new QWidget(rolagem);
    auto *pagina = new QGridLayout(conteudo);
    pagina->setContentsMargins(4, 4, 4, 4);
    pagina->setSpacing(4);
    montaCliente(pagina);
    montaRelacionamento(pagina);
    montaNaoVenda(pagina);
    montaPedidos(pagina);
    rolagem->setWidget(conteudo);
    ligaSinais();
}

void PaginaAtendimentoCliente::montaCliente(QGridLayout *pagina)
{
    // "Cliente".
    auto *cliente = new QGroupBox(u"Cliente"_s, this);
    cliente->setObjectName(u"grbCliente"_s);
    auto *dados = new QGridLayout(cliente);
    dados->setVerticalSpacing(2);
    Ecli = new QLineEdit(cliente);
    Ecli->setObjectName(u"Ecli"_s);
    Ecli->setMaximumWidth(90);
    Ecli->setAlignment(Qt::AlignRight);
    // Only digits: the code is a customer number.
    Ecli->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), Ecli));
    spbPesq = new QToolButton(cliente);
    spbPesq->setObjectName(u"spbPesq"_s);
    spbPesq->setText(u"..."_s);
    spbPesq->setToolTip(u"Pesquisar cliente"_s);
    DBEdit1 = new QLineEdit(cliente);
    DBEdit1->setObjectName(u"DBEdit1"_s);
    DBEdit1->setReadOnly(true);
    auto *codigo = new QHBoxLayout;
    auto *rotulo = new QLabel(u"Código"_s, cliente);
    rotulo->setBuddy(Ecli);
    codigo->addWidget(rotulo);
    codigo->addWidget(Ecli);
    codigo->addWidget(spbPesq);
    codigo->addWidget(DBEdit1, 1);
    dados->addLayout(codigo, 0, 0, 1, 4);
    // Each logical column takes two grid columns, the caption in col * 2 and the value in the
    // next: column 1 uses 2 and 3. A span of 3 from column 0 covers 1 to 3, the full width. The
    // caption is returned for the one row whose caption changes with the customer.
    const auto linha = [&](int row, int col, const QString &caption, const QString &name,
                           QLabel *&campo, int span = 1) {
        auto *l = new QLabel(caption, cliente);
        dados->addWidget(l, row, col * 2, Qt::AlignRight);
        campo = valor(cliente, name);
        dados->addWidget(campo, row, col * 2 + 1, 1, span);
        return l;
    };
    linha(1, 0, u"Razão Social:"_s, u"lblRazaosocial"_s, lblRazaosocial, 3);
    lblDesc_CPF_CNPJ = linha(2, 0, u"CNPJ:"_s, u"lblCPF_CNPJ"_s, lblCPF_CNPJ);
    lblDesc_CPF_CNPJ->setObjectName(u"lblDesc_CPF_CNPJ"_s);
    linha(2, 1, u"Telefone:"_s, u"lblTelefone"_s, lblTelefone);
    linha(3, 0, u"Contato:"_s, u"lblContato"_s, lblContato);
    linha(3, 1, u"Cond.Pagto:"_s, u"lblCondPagto"_s, lblCondPagto);
    linha(4, 0, u"Vendedor:"_s, u"lblVendedor"_s, lblVendedor);
    linha(4, 1, u"Cidade:"_s, u"lblCidade"_s, lblCidade);
    linha(5, 0, u"Bairro:"_s, u"lblBairro"_s, lblBairro);
    linha(5, 1, u"Itinerário:"_s, u"lblItinerario"_s, lblItinerario);
    lblBloqRegraCred = new QLabel(cliente);
    lblBloqRegraCred->setObjectName(u"lblBloqRegraCred"_s);
    QFont negrito = lblBloqRegraCred->font();
    negrito.setBold(true);
    lblBloqRegraCred->setFont(negrito);
    // Hidden until a customer is shown; ExibeDadosCliente gives it text and colour, and
    // limpaCliente hides it again.
    lblBloqRegraCred->hide();
    dados->addWidget(lblBloqRegraCred, 6, 1, 1, 3);
    dados->setColumnStretch(1, 1);
    dados->setColumnStretch(3, 1);
    pagina->addWidget(cliente, 0, 0);
}

void PaginaAtendimentoCliente::montaRelacionamento(QGridLayout *pagina)
{
    // The dashboards.
    wbDashboardFinanc = new DashboardCreditoView(this);
    wbDashboardVendas = new DashboardVendasView(this);
    pagina->addWidget(wbDashboardFinanc, 0, 1);
    pagina->addWidget(wbDashboardVendas, 1, 1);

    // "Relacionamento".
    auto *relacionamento = new QGroupBox(u"Relacionamento"_s, this);
    relacionamento->setObjectName(u"grbRelacionamento"_s);
    auto *posts = new QGridLayout(relacionamento);
    wwdbrchNewPost = new QTextEdit(relacionamento);
    wwdbrchNewPost->setObjectName(u"wwdbrchNewPost"_s);
    wwdbrchNewPost->setAcceptRichText(false);
    wwdbrchNewPost->setPlainText(TextoModeloPost());
    wwdbrchNewPost->setMaximumHeight(40);
    // Mouse presses on a scrolling editor arrive at its viewport, so a filter on the editor itself
    // would miss them.
    wwdbrchNewPost->viewport()->installEventFilter(this);
    cxbtnAdicionarPost = new QToolButton(relacionamento);
    cxbtnAdicionarPost->setObjectName(u"cxbtnAdicionarPost"_s);
    cxbtnAdicionarPost->setText(u"+"_s);
    cxbtnAdicionarPost->setToolTip(u"Adicionar novo post sobre o cliente"_s);
    wwdbrchPosts = new QTextEdit(relacionamento);
    wwdbrchPosts->setObjectName(u"wwdbrchPosts"_s);
    wwdbrchPosts->setReadOnly(true);
    wwdbrchPosts->setMinimumHeight(60);
    posts->addWidget(wwdbrchNewPost, 0, 0);
    posts->addWidget(cxbtnAdicionarPost, 0, 1, Qt::AlignTop);
    posts->addWidget(wwdbrchPosts, 1, 0, 1, 2);
    pagina->addWidget(relacionamento, 1, 0);
}

void PaginaAtendimentoCliente::montaNaoVenda(QGridLayout *pagina)
{
    // "Não Venda".
    auto *naoVenda = new QGroupBox(u"Não Venda"_s, this);
    naoVenda->setObjectName(u"grbNaoVenda"_s);
    auto *nv = new QGridLayout(naoVenda);
    nv->addWidget(new QLabel(u"Motivo"_s, naoVenda), 0, 0);
    cbbNaoVenda = new QComboBox(naoVenda);
    cbbNaoVenda->setObjectName(u"cbbNaoVenda"_s);
    nv->addWidget(cbbNaoVenda, 0, 1);
    nv->addWidget(new QLabel(u"Filial"_s, naoVenda), 0, 2);
    cbbFilialNVenda = new QComboBox(naoVenda);
    cbbFilialNVenda->setObjectName(u"cbbFilialNVenda"_s);
    nv->addWidget(cbbFilialNVenda, 0, 3);
    nv->addWidget(new QLabel(u"Observação"_s, naoVenda), 1, 0);
    edtObsNVenda = new QLineEdit(naoVenda);
    edtObsNVenda->setObjectName(u"edtObsNVenda"_s);
    edtObsNVenda->setMaxLength(250);
    nv->addWidget(edtObsNVenda, 1, 1, 1, 2);
    btnInsereNVenda = new QPushButton(u"Inserir"_s, naoVenda);
    btnInsereNVenda->setObjectName(u"btnInsereNVenda"_s);
    nv->addWidget(btnInsereNVenda, 1, 3);
    wwdbgrdNVenda = grade(naoVenda, u"wwdbgrdNVenda"_s);
    // The model reads the page's dataset directly, so opening or closing adodtsNaoVenda is what
    // fills or empties the grid.
    modeloNaoVenda_ = new db::DatasetModel(&adodtsNaoVenda, this);
    modeloNaoVenda_->setReadOnly(true);
    modeloNaoVenda_->setColumns({{u"DATA_NVENDA"_s, u"Data"_s},
                                 {u"S_HORACAD"_s, u"Hora"_s},
                                 {u"MOTIVO"_s, u"Motivo"_s},
                                 {u"OBS"_s, u"Observação"_s}});
    wwdbgrdNVenda->setModel(modeloNaoVenda_);
    nv->addWidget(wwdbgrdNVenda, 2, 0, 1, 4);
    nv->setColumnStretch(1, 1);
    pagina->addWidget(naoVenda, 2, 1);
}

void PaginaAtendimentoCliente::montaPedidos(QGridLayout *pagina)
{
    // "Pedidos - Último Ano".
    auto *pedidos = new QGroupBox(u"Pedidos - Último Ano"_s, this);
    pedidos->setObjectName(u"grbPedidosCli"_s);
    auto *pv = new QVBoxLayout(pedidos);
    auto *barra = new QToolBar(pedidos);
    barra->setObjectName(u"tlbPedidosCli"_s);
    QAction *acao = nullptr;
    // Besides returning the button, this leaves its tool bar action in acao. Each call overwrites
    // it, so an action that is needed later must be copied before the next button is made.
    const auto botao = [&](const QString &name, const QString &caption) {
        auto *b = new QToolButton(barra);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(caption);
        b->setAutoRaise(true);
        acao = barra->addWidget(b);
        return b;
    };
    tlbNovo = botao(u"tlbNovo"_s, u"Novo"_s);
    tlbAlterar = botao(u"tlbAlterar"_s, u"Alterar"_s);
    tlbImprimir = botao(u"tlbImprimir"_s, u"Imprimir"_s);
    tlbRascunhoAFV = botao(u"tlbRascunhoAFV"_s, u"Rascunho AFV"_s);
    acaoRascunho_ = acao;
    tlbComporKit = botao(u"tlbComporKit"_s, u"Compor Kit"_s);
    tlbCopiarPedido = botao(u"tlbCopiarPedido"_s, u"Cópia Pedido"_s);
    acaoCopia_ = acao;
    // Both start hidden: tbsAtendCliShow reveals the draft button by a company parameter, and
    // wwDBGrid1RowChanged the copy button by the order. Hiding goes through the action because a
    // tool bar decides its widgets' visibility by their actions.
    acaoRascunho_->setVisible(false);
    acaoCopia_->setVisible(false);
    // The tool bar keeps its buttons' state in their actions.
    acaoRascunho_->setEnabled(false);
    pv->addWidget(barra);
    wwDBGrid1 = grade(pedidos, u"wwDBGrid1"_s);
    modeloPedidos_ = new db::DatasetModel(&adodtsPedidosCli, this);
    modeloPedidos_->setReadOnly(true);
    modeloPedidos_->setColumns({{u"COD_PED"_s, u"Pedido"_s},
                                {u"DATA"_s, u"Data Emissão"_s},
                                {u"DT_ENTREGA"_s, u"Data Entrega"_s},
                                {u"APELIDO_TIPO_MOVTO"_s, u"Tipo Movto"_s},
                                {u"VR_PEDIDO"_s, u"Valor Pedido"_s},
                                {u"SIT_PED"_s, u"Situação"_s}});
    wwDBGrid1->setModel(modeloPedidos_);
    wwDBGrid1->installEventFilter(this);
    pv->addWidget(wwDBGrid1, 1);
    pagina->addWidget(pedidos, 2, 0);
    pagina->setColumnStretch(0, 1);
    pagina->setColumnStretch(1, 1);
    // Spare height is shared one part to the middle row and two to the bottom one, where the grids
    // are; the customer box on top gets none of it.
    pagina->setRowStretch(1, 1);
    pagina->setRowStretch(2, 2);
}

// Formats of the customer's lists, and what the page's controls do.
void PaginaAtendimentoCliente::ligaSinais()
{
    // Runs each time the customer's orders are opened. The formats belong to the fields of the
    // open dataset, so they are set here again, and FindField lets a result without one of the
    // columns pass.
    adodtsPedidosCli.AfterOpen = [this](db::Dataset &d) {
        if (QHeaderView *h = wwDBGrid1->horizontalHeader(); h && modeloPedidos_)
            h->resizeSections(QHeaderView::ResizeToContents);
        if (db::Field *f = d.FindField(u"VR_PEDIDO"_s))
            f->SetDisplayFormat(u"#,##0.00"_s);
        if (db::Field *f = d.FindField(u"DATA"_s))
            f->SetDisplayFormat(u"dd/mm/yyyy"_s);
        if (db::Field *f = d.FindField(u"DT_ENTREGA"_s))
            f->SetDisplayFormat(u"dd/mm/yyyy"_s);
        // Sets the buttons for the order the list opens on, without relying on a row change signal
        // for it.
        if (!d.IsEmpty())
            wwDBGrid1RowChanged();
    };
    adodtsNaoVenda.AfterOpen = [](db::Dataset &d) {
        if (db::Field *f = d.FindField(u"DATA_NVENDA"_s))
            f->SetDisplayFormat(u"dd/mm/yyyy"_s);
    };

    connect(Ecli, &QLineEdit::editingFinished, this, [this] { ui::guarded([this] { EcliExit(); }); });
    connect(edtObsNVenda, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { EcliExit(); }); });
    connect(spbPesq, &QToolButton::clicked, this, [this] { ui::guarded([this] { spbPesqClick(); }); });
    connect(cxbtnAdicionarPost, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { cxbtnAdicionarPostClick(); }); });
    connect(btnInsereNVenda, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnInsereNVendaClick(); }); });
    // A change of the customer's name empties the new-post editor.
    connect(DBEdit1, &QLineEdit::textChanged, this, [this] { wwdbrchNewPost->clear(); });
    // A row chosen in the grid travels in two steps: the selection model below hands it to
    // modeloPedidos_->setCurrentRow, and the model's own signal then updates the buttons.
    // PedidoAtual reads the dataset's current record, so a selection that did not reach the model
    // would leave the actions on another order.
    connect(modeloPedidos_, &db::DatasetModel::currentRowChanged, this,
            [this] { ui::guarded([this] { wwDBGrid1RowChanged(); }); });
    connect(wwDBGrid1, &QTableView::doubleClicked, this,
            [this] { ui::guarded([this] { wwDBGrid1DblClick(); }); });
    // This selection model came with setModel. Giving the grid another model would replace it and
    // silently lose this connection.
    connect(wwDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    modeloPedidos_->setCurrentRow(current.row());
            });
    connect(tlbNovo, &QToolButton::clicked, this, [this] { ui::guarded([this] { lista_.tbnovoClick(); }); });
    connect(tlbAlterar, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { lista_.tbalteraClick(); }); });
    connect(tlbRascunhoAFV, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { actRascunhoAFVExecute(); }); });
    // "Imprimir" is the list's own print menu.
    tlbImprimir->setMenu(lista_.PopupMenu1);
    // A plain click opens the menu at once; the button has no action of its own.
    tlbImprimir->setPopupMode(QToolButton::InstantPopup);
    connect(tlbComporKit, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { lista_.actComporKitExecute(); }); });
    connect(tlbCopiarPedido, &QToolButton::clicked, this, [this] {
        ui::guarded([this] {
            if (const std::optional<int> pedido = PedidoAtual())
                lista_.actCopiarPedExecute(*pedido);
        });
    });

    // The reasons and branches depend on the company and user, not on the customer, so they are
    // filled with the page.
    ui::guarded([this] { CarregaMotivosNaoVenda(); });
}

PaginaAtendimentoCliente::~PaginaAtendimentoCliente()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

db::Database &PaginaAtendimentoCliente::conexao() const
{
    return lista_.Venda().Connection();
}

// A press in the new-post editor is handled and then passed on, so the editor still places its
// cursor. Return and Enter on the grid are consumed, so the view does not act on the same key as
// well.
bool PaginaAtendimentoCliente::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == wwdbrchNewPost->viewport() && event->type() == QEvent::MouseButtonPress)
        wwdbrchNewPostClick();
    if (watched == wwDBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::guarded([this] { lista_.tbalteraClick(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Brings the page back to having no customer. Ecli is left alone because the callers differ on it:
// EcliExit clears a refused code but keeps one whose reading failed.
void PaginaAtendimentoCliente::limpaCliente()
{
    cliente_.reset();
    for (QLabel *l : {lblRazaosocial, lblCPF_CNPJ, lblTelefone, lblContato, lblCondPagto,
                      lblVendedor, lblCidade, lblBairro, lblItinerario})
        l->clear();
    // If a name was shown, this also empties the new-post editor through the textChanged
    // connection.
    DBEdit1->clear();
    lblDesc_CPF_CNPJ->setText(u"CNPJ:"_s);
    lblBloqRegraCred->hide();
    wwdbrchPosts->clear();
    // With the datasets closed, PedidoAtual and SituacaoAtual answer empty, so the order actions
    // of this page find nothing to work on.
    adodtsNaoVenda.Close();
    adodtsPedidosCli.Close();
    wbDashboardFinanc->ExibeDashCarregando();
    wbDashboardVendas->ExibeDashCarregando();
}

// Loads the page for the code in Ecli, also when called by the list or after a search. Order
// matters: cliente_ first, then everything that reads it.
void PaginaAtendimentoCliente::EcliExit()
{
    // The field's validator allows at most nine digits, so the largest code, 999999999, still fits
    // the int it is turned into below.
    const QString codigo = Ecli->text().trimmed();
    // An empty field is no request to clear: what the page shows stays.
    if (codigo.isEmpty())
        return;
    const int company = db::currentCompany();
    const UsuarioListaPedidos user = LeUsuarioListaPedidos(conexao(), usuario().userCode);
    try {
        cliente_ = CarregaClienteAtendimento(conexao(), company, user.vendedor, codigo.toInt());
    } catch (const std::exception &e) {
        // After a throw cliente_ still holds the previous customer, since the assignment did not
        // happen. Clearing keeps later actions from working on that one under the newly typed
        // code, which stays in the field for another try.
        limpaCliente();
        MensagemSistema(u"Erro ao pesquisar dados do Cliente. Msg Orig.: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    // No value means the customer does not exist or is out of this user's reach; the message does
    // not say which. The code is cleared and the cursor put back for another one.
    if (!cliente_) {
        limpaCliente();
        MensagemSistema(u"Cliente inexistente ou não está acessível para o Usuário Logado!"_s,
                        u"I"_s);
        Ecli->clear();
        Ecli->setFocus();
        return;
    }
    ExibeDadosCliente();
    exibeDashboards();
    CarregaRelacionamentoCliente();
    CarregaNaoVendaCliente();
    CarregaPedidosCliente(codigo);
}

void PaginaAtendimentoCliente::ExibeDadosCliente()
{
    if (!cliente_)
        return;
    const ClienteAtendimento &c = *cliente_;
    db::Database &db = conexao();
    const int company = db::currentCompany();
    // The textChanged signal comes only when the name differs, so reloading the same customer
    // keeps a post being written, while another customer's name empties it.
    DBEdit1->setText(c.NOME_FANTASIA);
    lblRazaosocial->setText(c.RAZAO_SOCIAL);
    lblDesc_CPF_CNPJ->setText(LegendaDocumento(c.PESSOA_FJ));
    lblCPF_CNPJ->setText(c.CNPJ);
    lblBairro->setText(c.BAIRRO);
    lblTelefone->setText(c.TELEFONES);
    // The seller, contact, payment terms, city and route are asked one by one through
    // ConsultaDescricaoCliente; the values above come ready in the loaded record.
    lblVendedor->setText(ConsultaDescricaoCliente(db, company, c, DescricaoCliente::Vendedor));
    lblContato->setText(ConsultaDescricaoCliente(db, company, c, DescricaoCliente::Contato));
    lblCondPagto->setText(ConsultaDescricaoCliente(db, company, c, DescricaoCliente::CondPagto));
    lblCidade->setText(ConsultaDescricaoCliente(db, company, c, DescricaoCliente::Cidade));
    lblItinerario->setText(
        ConsultaDescricaoCliente(db, company, c, DescricaoCliente::Itinerario));
    // The rule's text and its blocked flag come together: red when blocked, green otherwise. The
    // label is shown last, once both are set.
    const RotuloRegraCredito rotulo = RotuloRegraCreditoDe(
        ConsultaDescricaoCliente(db, company, c, DescricaoCliente::RegraCredito));
    lblBloqRegraCred->setText(rotulo.texto);
    QPalette p = lblBloqRegraCred->palette();
    p.setColor(QPalette::WindowText, rotulo.bloqueado ? Qt::red : QColor(0, 128, 0));
    lblBloqRegraCred->setPalette(p);
    lblBloqRegraCred->show();
}

// Reads cliente_ without testing it, so call it only with a customer loaded, as EcliExit does.
// Each panel is put in its loading state before its own query, which leaves no figures of the
// previous customer under the new name if that query throws.
void PaginaAtendimentoCliente::exibeDashboards()
{
    const int company = db::currentCompany();
    wbDashboardFinanc->ExibeDashCarregando();
    wbDashboardFinanc->Exibe(CarregaFinanceiroCliente(conexao(), company, cliente_->COD_CLI));
    wbDashboardVendas->ExibeDashCarregando();
    wbDashboardVendas->Exibe(
        CarregaVendasCliente(conexao(), company, usuario().userCode, cliente_->COD_CLI));
}

// Zero stands for no choice: a cancelled dialog or an error leaves it so, and the page keeps its
// customer. A consultaCliente function, when set, takes the place of the dialog.
void PaginaAtendimentoCliente::spbPesqClick()
{
    int escolhido = 0;
    try {
        if (consultaCliente) {
            escolhido = consultaCliente();
        } else {
            TF_conCliente consulta(conexao(), this);
            if (QScreen *screen = QGuiApplication::primaryScreen())
                consulta.move(screen->availableGeometry().center() - consulta.rect().center());
            if (consulta.exec() == QDialog::Accepted)
                escolhido = consulta.CodCli();
        }
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao carregar pesquisa de clientes. Msg Orig.: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
    }
    if (escolhido > 0) {
        // Setting the text from code does not send editingFinished, so EcliExit has to be called
        // by hand to load the customer.
        Ecli->setText(QString::number(escolhido));
        EcliExit();
    }
}

// Cleared before anything else, so a customer without posts, or none at all, does not show the
// previous one's history.
void PaginaAtendimentoCliente::CarregaRelacionamentoCliente()
{
    wwdbrchPosts->clear();
    if (!cliente_)
        return;
    const QString texto =
        TextoRelacionamentoCliente(conexao(), db::currentCompany(), cliente_->COD_CLI);
    if (!texto.isEmpty())
        wwdbrchPosts->setPlainText(texto);
}

void PaginaAtendimentoCliente::wwdbrchNewPostClick()
{
    wwdbrchNewPost->clear();
}

// A post without text of its own, or with no customer loaded, ends quietly before the question is
// asked.
void PaginaAtendimentoCliente::cxbtnAdicionarPostClick()
{
    const QString msg = wwdbrchNewPost->toPlainText();
    if (PostSemTexto(msg) || !cliente_)
        return;
    const db::TRyApplicationContextUserData user = usuario();
    if (!ConfirmacaoSistema(user.name.trimmed() +
                                u", deseja realmente inserir este post para o cliente?"_s,
                            u"S"_s))
        return;
    // The saved post is joined to the history on screen instead of reading it all again. Should
    // the insert throw, the two lines after it do not run and the text stays in the editor.
    const PostGravado post = InserePostCliente(conexao(), db::currentCompany(),
                                               cliente_->COD_CLI, user.userCode, user.name, msg);
    wwdbrchPosts->setPlainText(HistoricoComNovoPost(wwdbrchPosts->toPlainText(), post, msg));
    wwdbrchNewPost->setPlainText(TextoModeloPost());
}

// Both combos are emptied before being filled, so a second call does not double their items. Their
// texts carry the code that CodigoDoItem takes out again when a non-sale is inserted.
void PaginaAtendimentoCliente::CarregaMotivosNaoVenda()
{
    db::Database &db = conexao();
    const int company = db::currentCompany();
    cbbNaoVenda->clear();
    cbbNaoVenda->addItems(MotivosNaoVenda(db, company, false));
    cbbFilialNVenda->clear();
    PreencheComboFiliais(db, app::lookupScope(db, company, usuario().userCode), false,
                         cbbFilialNVenda);
}

void PaginaAtendimentoCliente::CarregaNaoVendaCliente()
{
    if (cliente_)
        AbreNaoVendaCliente(adodtsNaoVenda, db::currentCompany(), cliente_->COD_CLI);
}

void PaginaAtendimentoCliente::btnInsereNVendaClick()
{
    const QString motivo = CodigoDoItem(cbbNaoVenda->currentText());
    // A reason is required and its absence is told to the user with the cursor moved to the combo.
    // A missing customer, tested next, ends the action without a message.
    if (motivo.isEmpty()) {
        MensagemSistema(u"Informe o Motivo da Não Venda."_s, u"I"_s);
        cbbNaoVenda->setFocus();
        return;
    }
    if (!cliente_)
        return;
    try {
        InsereNaoVenda(conexao(), db::currentCompany(),
                       CodigoDoItem(cbbFilialNVenda->currentText()).toInt(),
                       Ecli->text().trimmed().toInt(), cliente_->VENDEDOR, motivo.toInt(),
                       edtObsNVenda->text());
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao inserir Não Venda. Msg Orig.: "_s + QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    // Reopens the list so the new entry shows. A failed insert has returned before this, with the
    // typed values still in the fields.
    CarregaNaoVendaCliente();
}

// Loads the orders only while the given code is that of the loaded customer. With 150 loaded and
// 200 already typed in Ecli, a reload after running a draft does nothing, rather than show orders
// of 150 beside the code 200.
void PaginaAtendimentoCliente::CarregaPedidosCliente(const QString &codigo)
{
    if (codigo.trimmed().isEmpty() || !cliente_ ||
        codigo.trimmed() != QString::number(cliente_->COD_CLI))
        return;
    // The user's seller goes along with the customer to the query, as it does when the customer is
    // loaded.
    const UsuarioListaPedidos user = LeUsuarioListaPedidos(conexao(), usuario().userCode);
    try {
        AbrePedidosCliente(adodtsPedidosCli, db::currentCompany(), cliente_->COD_CLI,
                           user.vendedor);
    } catch (const std::exception &e) {
        // A failure is told here and not passed on, so the customer's data already on the page
        // stays.
        MensagemSistema(u"Erro ao pesquisar pedidos do cliente. Msg Orig.:"_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
    }
}

// No value when the list is closed or empty, so a caller must test it before use. The list asks
// this method for its chosen order while this page is in front.
std::optional<int> PaginaAtendimentoCliente::PedidoAtual() const
{
    if (!adodtsPedidosCli.Active() || adodtsPedidosCli.IsEmpty())
        return std::nullopt;
    return adodtsPedidosCli.FieldByName(u"COD_PED"_s).AsInteger();
}

// Trimmed, so padding from the database does not spoil the comparisons with single letters. Empty
// when there is no order.
QString PaginaAtendimentoCliente::SituacaoAtual() const
{
    if (!adodtsPedidosCli.Active() || adodtsPedidosCli.IsEmpty())
        return {};
    return adodtsPedidosCli.FieldByName(u"SITUACAO"_s)
        .AsString()
        .trimmed();
}

// Follows the current order: the draft button is enabled or not by its movement type and
// situation, and the copy button shows when it has a kit. With no order, both keep their last
// state.
void PaginaAtendimentoCliente::wwDBGrid1RowChanged()
{
    const std::optional<int> pedido = PedidoAtual();
    if (!pedido)
        return;
    db::Dataset &d = adodtsPedidosCli;
    // The flag comes from tbsAtendCliShow. While it is false the draft button is hidden and its
    // state does not matter, so it is not worked out.
    if (rascunhoAfv_)
        acaoRascunho_->setEnabled(RascunhoExecutavel(d.FieldByName(u"APELIDO_TIPO_MOVTO"_s).AsString(),
                                                      SituacaoAtual()));
    acaoCopia_->setVisible(PedidoTemKit(conexao(), db::currentCompany(), *pedido));
}

// The path from a double click to changing an order. Situation first, then the user's right, use
// by others, the order's kits, the movement type block, and the right to change orders in
// separation or process. Each failed check returns, so tbalteraClick at the end is reached only
// when all have passed. The checks that are likely to have met an outdated row refresh the list
// before leaving.
void PaginaAtendimentoCliente::wwDBGrid1DblClick()
{
    const std::optional<int> pedido = PedidoAtual();
    if (!pedido)
        return;
    const QString situacao = SituacaoAtual();
    // Orders in situation A, S or P can go on to be changed. Any other value, an empty one
    // included, opens the order management window instead, which makes its own access check.
    if (situacao != u"A"_s && situacao != u"S"_s && situacao != u"P"_s) {
        AbreGestaoPedido();
        return;
    }
    db::Database &db = conexao();
    const int company = db::currentCompany();
    const int user = usuario().userCode;
    const DireitosPedidoUsuario direitos = DireitosPedidoUsuario::le(db, company, user);
    if (!VerificaPermissaoAlteracao(direitos))
        return;
    // In use on another desk or by billing: its message, and the page shows it as it is now.
    if (BloqueiaConcorrenciaDePedido(db, company, *pedido)) {
        lista_.RadioButton2Click();
        return;
    }
    // Read from the table now rather than from the grid's row, which dates from when the list was
    // opened. An order that is no longer there ends the action.
    QSqlQuery q = db.exec(u"SELECT PED_BLOQUEADO_TPMOVTO, COD_DIV FROM PV_PEDIDO WHERE"
                          " COD_EMP = ? AND COD_PED = ?"_s,
                          {company, *pedido});
    if (!q.next())
        return;
    const bool bloqueado = q.value(0).toString().trimmed() == u"S"_s;
    const int divisao = q.value(1).toInt();
    // Releases the result before the next statements run on the same connection; the values needed
    // were copied above.
    q.finish();
    // The order's kit compositions go with it to the entry window.
    if (!CarregaComposicoesKitPedido(lista_.Venda(), *pedido, divisao))
        return;
    QSqlQuery u = db.exec(u"SELECT HAB_LIB_FAT_TP_MOVTO, HAB_ALT_PED_SEP_PRO FROM TUSUARIOS"
                          " WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                          {company, user});
    QString liberaTpMovto, alteraSepPro;
    if (u.next()) {
        liberaTpMovto = u.value(0).toString().trimmed();
        alteraSepPro = u.value(1).toString().trimmed();
    }
    u.finish();
    // The refusal needs both: the order blocked by its movement type and the user's release right
    // marked N. A blocked order with any other mark goes on.
    if (bloqueado && liberaTpMovto == u"N"_s) {
        MensagemSistema(u"Pedido de venda está bloqueado, e seu usuário não possui acesso\rao "
                        "desbloqueio por tipo de movimento. Alteração cancelada!"_s,
                        u"I"_s);
        lista_.RadioButton2Click();
        return;
    }
    // Applies to S and P alone: a user marked N here can still change an order in situation A.
    if ((situacao == u"S"_s || situacao == u"P"_s) && alteraSepPro == u"N"_s) {
        MensagemSistema(u"Usuário não possui permissão para alterar Pedido em "
                        "Separação/Processo. \rAlteração cancelada!"_s,
                        u"I"_s);
        lista_.RadioButton2Click();
        return;
    }
    if (!VerificaUsuarioEmProcesso(db, company, *pedido, direitos))
        return;
    // The list's change action: the customer-service order window.
    lista_.StatusBar1->showMessage(u"Aguarde abertura do pedido de venda..."_s);
    // The guard removes the status message when the method is left, even if the change action
    // throws. It must stay a named variable; a temporary would clear the message at once.
    const auto limpa = qScopeGuard([this] { lista_.StatusBar1->clearMessage(); });
    lista_.tbalteraClick();
}

// Opens order management for the given order, or for the current one when none is given. The
// access check comes first, so a user without the right gets the message even with no order
// chosen.
void PaginaAtendimentoCliente::AbreGestaoPedido(std::optional<int> pedido)
{
    const db::TRyApplicationContextUserData user = usuario();
    db::Database &db = conexao();
    if (!VerificaAcessoRotina(db, db::currentCompany(), user.userCode, u"Vendas"_s, 1, 2, 2)) {
        MensagemSistema(user.name.trimmed() +
                            u", você não possui acesso a rotina de Gestão do Pedido."_s,
                        u"I"_s);
        return;
    }
    if (!pedido)
        pedido = PedidoAtual();
    if (!pedido)
        return;
    // Written once both the right and the order are certain, and before the window opens, so the
    // audit entry exists even if the window then does not open.
    app::GravaAuditoriaRotina(db, user.name, u"Gestão do Pedido"_s);
    ui::ModoAbertura modo;
    modo.modal = true;
    modo.centralizada = true;
    auto *consulta =
        qobject_cast<TF_cancela *>(ui::windowOpener().open(u"TF_cancela"_s, modo));
    // Null both when nothing was opened and when the opened window is of another class.
    if (!consulta)
        return;
    // Filling the field from code does not send editingFinished, so its exit handler is called
    // directly.
    consulta->Eped->setText(QString::number(*pedido));
    consulta->EpedExit();
}

// Works from the code in Ecli, not from cliente_, so a typed code is enough here.
void PaginaAtendimentoCliente::tbTitulosCliClick()
{
    if (Ecli->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o cliente."_s, u"I"_s);
        Ecli->setFocus();
        return;
    }
    const db::TRyApplicationContextUserData user = usuario();
    db::Database &db = conexao();
    if (!VerificaAcessoRotina(db, db::currentCompany(), user.userCode, u"Contas a Receber"_s, 1,
                              2, 1)) {
        MensagemSistema(user.name.trimmed() +
                            u", você não possui acesso a rotina de Títulos por Cliente."_s,
                        u"I"_s);
        return;
    }
    app::GravaAuditoriaRotina(db, user.name, u"Titulos por cliente"_s);
    ui::ModoAbertura modo;
    modo.modal = true;
    modo.centralizada = true;
    QWidget *form = ui::windowOpener().open(u"TF_tituloscli"_s, modo);
    // This page knows the window only as a QWidget and looks the method up by its exact signature,
    // CarregaCliente(int). If the method were renamed, or no longer known to Qt's meta-object
    // system, the code would still compile and the window would open without a customer.
    if (form && form->metaObject()->indexOfMethod("CarregaCliente(int)") >= 0)
        QMetaObject::invokeMethod(form, "CarregaCliente",
                                  Q_ARG(int, Ecli->text().trimmed().toInt()));
}

// Runs the draft for the current order. The same RascunhoExecutavel test that enables the button
// is repeated here, so the action does not depend on the button's state being current.
void PaginaAtendimentoCliente::actRascunhoAFVExecute()
{
    const std::optional<int> pedido = PedidoAtual();
    if (!pedido || !RascunhoExecutavel(
                       adodtsPedidosCli.FieldByName(u"APELIDO_TIPO_MOVTO"_s).AsString(),
                       SituacaoAtual()))
        return;
    const db::TRyApplicationContextUserData user = usuario();
    // Executing finalises the order: the user needs the alteration right.
    if (!VerificaPermissaoAlteracao(
            DireitosPedidoUsuario::le(conexao(), db::currentCompany(), user.userCode)))
        return;
    // Asked after the right is checked, so a user who cannot go on is not asked to confirm.
    if (!ConfirmacaoSistema(
            u"Confirma execução de Rascunho AFV para o pedido %1?"_s.arg(*pedido), u"N"_s))
        return;
    try {
        ExecutaRascunhoAfv(conexao(), db::currentCompany(), *pedido, user.userCode, user.name);
    } catch (const std::exception &e) {
        MensagemSistema(u"Não foi possível executar Pedido Rascunho AFV!\rMsg. Orig.: "_s +
                            errorMessage(e),
                        u"I"_s);
        // Leaves before the reload, so after a failure the grid and its selection stay as they
        // were.
        return;
    }
    // The grid comes back to the same row number.
    const int linha = modeloPedidos_->currentRow();
    CarregaPedidosCliente(Ecli->text());
    // The reload may return fewer rows. Row 5 with five rows left (0 to 4) fails the test, and the
    // grid keeps the position it opened with.
    if (linha >= 0 && linha < modeloPedidos_->rowCount())
        wwDBGrid1->setCurrentIndex(modeloPedidos_->index(linha, 0));
    // Called directly because choosing a row that is already current sends no signal, and the
    // draft button has to follow the order's new type and situation.
    wwDBGrid1RowChanged();
}

// The company's parameter is read each time the page is shown, so a change to it reaches an open
// window. A missing row or any value but S leaves the flag false.
void PaginaAtendimentoCliente::tbsAtendCliShow()
{
    QSqlQuery q = conexao().exec(u"SELECT HAB_RASCUNHOPED_AFV FROM TPARAMETROS WHERE COD_EMP = ?"_s,
                                 {db::currentCompany()});
    rascunhoAfv_ = q.next() && q.value(0).toString().trimmed() == u"S"_s;
    if (rascunhoAfv_)
        acaoRascunho_->setVisible(true);
}

} // namespace tarvo::sales
