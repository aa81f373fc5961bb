/*
 * Runs the order window used while serving one customer, built on TF_pedido: the base class keeps
 * the order and item workflow, and the code here adds pickers, checks and a panel of customer
 * information around it. The constructor swaps two base edits for combos, and FormShow then loads
 * the customer, payment terms and item lists. From there the event filter turns focus changes into
 * enter and exit steps, which reread lists and write prices into the item being edited. Payment
 * terms live in a dataset and a combo that must be moved together, because the due date is worked
 * out from the dataset's current row. Price lists and promotions are kept as vectors whose
 * positions match the combo rows, so each reload has to refill both.
 */
#include "sales/ui/frm_pedido_atend_cli.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "sales/condicao_pagto_frete_pedido.h"
#include "sales/lista_pedidos.h"
#include "sales/order_item_products.h"
#include "sales/parametros_venda.h"
#include "sales/preco_item_pedido.h"
#include "sales/tdm_venda.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// Used for money. Quantities have masks of their own, with up to three decimals for promotion
// ranges and three decimals for recent purchases.
const QString kMascara = u"#,##0.00"_s;

// The user is asked from the application context on each call and not cached here.
int usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

// A drop-down whose opening the window follows (a browsed item's lists are read again then).
class ComboColunas : public QComboBox {
public:
    using QComboBox::QComboBox;
    // May be left empty; the drop-down then opens like that of a plain QComboBox.
    std::function<void()> aoAbrir;
    void showPopup() override
    {
        // Runs before the base call so that the rows are already rebuilt when the list is drawn.
        if (aoAbrir)
            aoAbrir();
        QComboBox::showPopup();
    }
};

// A combo whose drop-down is a table of the given columns; it shows the first.
ComboColunas *comboColunas(QWidget *parent, const char *name, const QStringList &titles,
                           QStandardItemModel *&model)
{
    // The combo parents both the model and the view, so the pointer handed back through `model` is
    // valid only as long as the combo lives.
    auto *combo = new ComboColunas(parent);
    combo->setObjectName(QString::fromLatin1(name));
    model = new QStandardItemModel(0, static_cast<int>(titles.size()), combo);
    model->setHorizontalHeaderLabels(titles);
    combo->setModel(model);
    auto *view = new QTableView(combo);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->setVisible(false);
    view->horizontalHeader()->setStretchLastSection(true);
    // Gives 90 pixels per column, so three titles make a table at least 270 pixels wide even when
    // the combo itself is narrower.
    view->setMinimumWidth(90 * static_cast<int>(titles.size()));
    combo->setView(view);
    combo->setModelColumn(0);
    return combo;
}

// Builds a read-only cell with numbers aligned right. It has no owner until appendRow hands it to
// a model.
QStandardItem *celula(const QString &text, bool number)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// The box layout (and position) directly holding a widget, searched from `root` down.
QBoxLayout *layoutDe(QLayout *root, QWidget *w, int &index)
{
    // Reached for each item that is not a nested layout: the recursion passes it->layout(), which
    // is null for widgets and spacers.
    if (!root)
        return nullptr;
    for (int i = 0; i < root->count(); ++i) {
        QLayoutItem *it = root->itemAt(i);
        if (it->widget() == w) {
            // A widget held by a grid gives no result, since callers need a box layout to insert
            // at a position. `index` is written only on a hit, so it must not be used when null
            // comes back.
            if (auto *box = qobject_cast<QBoxLayout *>(root)) {
                index = i;
                return box;
            }
        }
        if (QBoxLayout *found = layoutDe(it->layout(), w, index))
            return found;
    }
    return nullptr;
}

// The caption whose buddy is `old` now names `editor`.
void trocaRotulo(QWidget *window, QWidget *old, QWidget *editor, const QString &caption = {})
{
    // The old editor gets hidden, so a label still pointing at it would send its shortcut to a
    // widget that cannot take focus. An empty caption keeps the label's text.
    for (QLabel *l : window->findChildren<QLabel *>())
        if (l->buddy() == old) {
            l->setBuddy(editor);
            if (!caption.isEmpty())
                l->setText(caption);
        }
}

// A failed query and a null value both come back as empty text, so callers cannot tell an error
// from a parameter that is not set.
QString textoParametro(db::Database &db, const QString &sql, const QVariantList &params = {})
{
    try {
        return db.scalar(sql, params).toString().trimmed();
    } catch (const std::exception &) {
        return {}; // a missing row or column reads as empty
    }
}

// Totals over no rows can come back null; these show as 0,00 instead of a blank.
QString moedaOuZero(const QVariant &v)
{
    return v.isNull() ? u"0,00"_s : formatFloat(kMascara, v.toDouble());
}

} // namespace

QString TfrmPedidoAtendCli::Caption()
{
    return u":: Pedido - Atendimento Cliente ::"_s;
}

TfrmPedidoAtendCli::TfrmPedidoAtendCli(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent)
    : TF_pedido(dm, lista, parent), adodtsCpg(dm.Connection()), adodtsCpgItens(dm.Connection())
{
    setObjectName(u"TfrmPedidoAtendCli"_s);
    setWindowTitle(Caption());
    setWindowModality(Qt::ApplicationModal);
    adodtsCpg.setName(u"adodtsCpg"_s);
    adodtsCpgItens.setName(u"adodtsCpgItens"_s);
    // The parameters carry the names of the master fields linked below, so the instalments follow
    // whichever term adodtsCpg stands on. Moving that dataset is therefore enough to change the
    // instalment rows.
    adodtsCpgItens.setSql(u"SELECT * FROM TCPG_ITENS WHERE COD_EMP = :COD_EMP AND"
                          " COD_PAGTO = :COD_PAGTO ORDER BY PARCELA"_s);
    adodtsCpgItens.SetMasterSource(&adodtsCpg, u"COD_EMP;COD_PAGTO"_s);
    buildAtendimento();
    buildSidePanel();
    // The flag is raised only when Criado() holds. It is lowered by an accepted close and once
    // more by the destructor, which covers a window destroyed without being closed.
    if (Criado())
        dm.PedidoAtendCliAberto = true;
}

TfrmPedidoAtendCli::~TfrmPedidoAtendCli()
{
    dm_.PedidoAtendCliAberto = false;
}

// ---------------------------------------------------------------- layout

void TfrmPedidoAtendCli::buildAtendimento()
{
    // The item's price list: a drop-down of the product's current lists in place of the edit.
    auto *produtos = static_cast<QGridLayout *>(grbProdutos->layout());
    // The cast above is unchecked: this code relies on grbProdutos having a grid layout.
    auto *listas = comboColunas(grbProdutos, "wwlckListaPreco",
                                {u"Lista Preço"_s, u"Vr. Venda"_s, u"Vr. Mínimo"_s}, listasModel_);
    wwlckListaPreco = listas;
    // Rereads the lists only while the item is being browsed. During editing they were already
    // loaded when lcbunid or DBEdit4 got the focus, and the rows stay as they are under the open
    // drop-down.
    listas->aoAbrir = [this] {
        if (!itemEmEdicao())
            wwlckListaPrecoDropDown();
    };
    int r = 0, c = 0, rs = 0, cs = 0;
    // The combo takes over the exact cell and span of dbeLstPrc, which stays in the grid but
    // hidden.
    produtos->getItemPosition(produtos->indexOf(dbeLstPrc), &r, &c, &rs, &cs);
    produtos->addWidget(wwlckListaPreco, r, c, rs, cs);
    trocaRotulo(this, dbeLstPrc, wwlckListaPreco, u"Lst.Preço"_s);
    dbeLstPrc->setVisible(false);
    wwlckListaPreco->setMinimumWidth(90);

    dblckPromoQtdCrit =
        comboColunas(grbProdutos, "dblckPromoQtdCrit",
                     {u"Vlr Venda"_s, u"Qtd Mín."_s, u"Qtd Máx."_s}, promocoesModel_);
    dbedtDescItem = new QLineEdit(grbProdutos);
    dbedtDescItem->setObjectName(u"dbedtDescItem"_s);
    dbedtDescItem->setAlignment(Qt::AlignRight);
    dbeObsItem = new QLineEdit(grbProdutos);
    dbeObsItem->setObjectName(u"dbeObsItem"_s);
    dbeObsItem->setMaxLength(40);
    const auto rotulo = [this](const QString &caption, QWidget *buddy) {
        auto *l = new QLabel(caption, grbProdutos);
        l->setBuddy(buddy);
        return l;
    };
    // Taken once, before anything is added, because rowCount grows with each new row. In a grid of
    // 4 rows the captions go to row 4 and their editors to row 5.
    const int linha = produtos->rowCount();
    produtos->addWidget(rotulo(u"Promoção"_s, dblckPromoQtdCrit), linha, 0);
    produtos->addWidget(rotulo(u"Observação Item"_s, dbeObsItem), linha, 1, 1, 3);
    produtos->addWidget(rotulo(u"% Desconto"_s, dbedtDescItem), linha, 4);
    produtos->addWidget(dblckPromoQtdCrit, linha + 1, 0);
    produtos->addWidget(dbeObsItem, linha + 1, 1, 1, 3);
    produtos->addWidget(dbedtDescItem, linha + 1, 4);
    // A second binder beside the base's binder_, for the two item fields edited only here. Code
    // that changes the item has to call load() on it as well, or the discount and note keep
    // showing old values.
    atendBinder_ = new ui::DatasetEditorBinder(dm_.tbPed_item, this);
    atendBinder_->bindNumber(dbedtDescItem, u"DESC_ATEND_CLI"_s, 2);
    atendBinder_->bindText(dbeObsItem, u"OBS"_s, true);
    atendBinder_->load();
    atendBinder_->updateEditable();

    // The payment term picked in a combo in place of the customer's term shown.
    dblcboxCpg = new QComboBox(DBEdit11->parentWidget());
    dblcboxCpg->setObjectName(u"dblcboxCpg"_s);
    dblcboxCpg->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    dblcboxCpg->setMinimumContentsLength(12);
    int pos = 0;
    // The combo is inserted where DBEdit11 stands, and DBEdit11 is then hidden. `pos` has a
    // meaning only inside this branch.
    if (QBoxLayout *condicao = layoutDe(DBEdit11->parentWidget()->layout(), DBEdit11, pos))
        condicao->insertWidget(pos, dblcboxCpg, 1);
    trocaRotulo(this, DBEdit11, dblcboxCpg);
    DBEdit11->setVisible(false);

    // The order's freight total beside its total.
    lblFreteTotal = new QLabel(u"FreteTotal  :"_s, this);
    lblFreteTotal->setObjectName(u"lblFreteTotal"_s);
    lblFreteTotal->setBuddy(dbeFrete);
    if (QBoxLayout *totais = layoutDe(layout(), lbltotal, pos)) {
        // With lbltotal at position 3, `antes` is 2: the freight label goes to 2, its edit to 3
        // and the gap to 4, which pushes the total's caption to 5. The max keeps the position
        // valid when lbltotal comes first.
        const int antes = std::max(0, pos - 1); // before "Total do Pedido:"
        totais->insertWidget(antes, lblFreteTotal);
        totais->insertWidget(antes + 1, dbeFrete);
        totais->insertSpacing(antes + 2, 16);
    }
    dbeFrete->setAlignment(Qt::AlignRight);
    dbeFrete->setMaximumWidth(110);
    dbeFrete->setVisible(true);

    // QComboBox::activated is sent for picks by the user and not for setCurrentIndex, so the code
    // can reposition these combos without running the click handlers.
    connect(wwlckListaPreco, &QComboBox::activated, this,
            [this](int index) { ui::guarded([this, index] { wwlckListaPrecoClick(index); }); });
    connect(dblckPromoQtdCrit, &QComboBox::activated, this,
            [this](int index) { ui::guarded([this, index] { dblckPromoQtdCritClick(index); }); });
    connect(dblcboxCpg, &QComboBox::activated, this,
            [this](int index) { ui::guarded([this, index] { dblcboxCpgClick(index); }); });
    connect(dbchkFreteUF, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { dbchkFreteUFClick(); }); });
    // These widgets get their enter and exit steps from eventFilter. A new case there has no
    // effect until its widget is given the filter, as here or, for spnDias, in buildSidePanel.
    for (QWidget *w : std::initializer_list<QWidget *>{wwlckListaPreco, dbedtDescItem, dblcboxCpg,
                                                       cbinterno, lcbunid})
        w->installEventFilter(this);
}

void TfrmPedidoAtendCli::buildSidePanel()
{
    pnlDadosCli = new QWidget(this);
    pnlDadosCli->setObjectName(u"pnlDadosCli"_s);
    auto *lado = new QVBoxLayout(pnlDadosCli);
    lado->setContentsMargins(0, 0, 0, 0);

    grbUltCompras = new QGroupBox(pnlDadosCli);
    grbUltCompras->setObjectName(u"grbUltCompras"_s);
    auto *compras = new QGridLayout(grbUltCompras);
    compras->setContentsMargins(6, 4, 6, 4);
    compras->setVerticalSpacing(2);
    spnDias = new QSpinBox(grbUltCompras);
    spnDias->setObjectName(u"spnDias"_s);
    // Zero is allowed and switches the search off: CarregaUltimasCompras returns at once for it.
    spnDias->setRange(0, 1500);
    spnDias->setSingleStep(1);
    spnDias->setValue(30);
    // The filter catches both the Enter key and the loss of focus on this field.
    spnDias->installEventFilter(this);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(u"Compras nos últimos"_s, grbUltCompras));
    periodo->addWidget(spnDias);
    periodo->addWidget(new QLabel(u"dias "_s, grbUltCompras));
    periodo->addStretch(1);
    compras->addLayout(periodo, 0, 0, 1, 4);
    const auto valor = [this](const char *name) {
        auto *l = new QLabel(u"0"_s, grbUltCompras);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    lblTotFaturado = valor("lblTotFaturado");
    lblTicketMedio = valor("lblTicketMedio");
    lblQtdItens = valor("lblQtdItens");
    lblQtdPedidos = valor("lblQtdPedidos");
    lblTotFaturado->setText(u"0,00"_s);
    lblTicketMedio->setText(u"0,00"_s);
    compras->addWidget(new QLabel(u"Total Faturado: R$"_s, grbUltCompras), 1, 0);
    compras->addWidget(lblTotFaturado, 1, 1);
    compras->addWidget(new QLabel(u"Qtd Itens :"_s, grbUltCompras), 1, 2);
    compras->addWidget(lblQtdItens, 1, 3);
    compras->addWidget(new QLabel(u"Ticket Médio   :  R$"_s, grbUltCompras), 2, 0);
    compras->addWidget(lblTicketMedio, 2, 1);
    compras->addWidget(new QLabel(u"Qtd Pedidos :"_s, grbUltCompras), 2, 2);
    compras->addWidget(lblQtdPedidos, 2, 3);
    grdUltCompras = new QTableView(grbUltCompras);
    grdUltCompras->setObjectName(u"grdUltCompras"_s);
    // Short when the screen is: the side panel must not make the window taller than 720 px.
    grdUltCompras->setMinimumHeight(46);
    comprasModel_ = new QStandardItemModel(0, 3, grdUltCompras);
    comprasModel_->setHorizontalHeaderLabels({u"Produto"_s, u"Valor R$"_s, u"Quantidade"_s});
    grdUltCompras->setModel(comprasModel_);
    grdUltCompras->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdUltCompras->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdUltCompras->verticalHeader()->setVisible(false);
    grdUltCompras->verticalHeader()->setDefaultSectionSize(20);
    grdUltCompras->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdUltCompras->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    grdUltCompras->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    compras->addWidget(grdUltCompras, 3, 0, 1, 4);
    auto *nota =
        new QLabel(u"* Considerados Tipos de Movimento que geraram Venda"_s, grbUltCompras);
    QFont pequena = nota->font();
    pequena.setItalic(true);
    nota->setFont(pequena);
    compras->addWidget(nota, 4, 0, 1, 4);
    compras->setColumnStretch(1, 1);
    compras->setColumnStretch(3, 1);
    compras->setRowStretch(3, 1);
    lado->addWidget(grbUltCompras, 3);

    grbRelacionamento = new QGroupBox(u"Relacionamento"_s, pnlDadosCli);
    grbRelacionamento->setObjectName(u"grbRelacionamento"_s);
    auto *notas = new QVBoxLayout(grbRelacionamento);
    notas->setContentsMargins(6, 4, 6, 4);
    rchRelacionamento = new QTextEdit(grbRelacionamento);
    rchRelacionamento->setObjectName(u"rchRelacionamento"_s);
    rchRelacionamento->setReadOnly(true);
    rchRelacionamento->setMinimumHeight(40);
    notas->addWidget(rchRelacionamento);
    lado->addWidget(grbRelacionamento, 2);
    pnlDadosCli->setFixedWidth(420);

    // Beside the items, which keep the rest of the width.
    auto *principal = static_cast<QVBoxLayout *>(layout());
    // The position is read before DBGrid1 is taken out, so the new row of grid and panel lands
    // where the grid stood. Removing a widget from a layout does not destroy it. If the grid is
    // not found, the row goes to the end.
    const int pos = principal->indexOf(DBGrid1);
    principal->removeWidget(DBGrid1);
    auto *meio = new QHBoxLayout;
    meio->addWidget(DBGrid1, 1);
    meio->addWidget(pnlDadosCli);
    principal->insertLayout(pos < 0 ? principal->count() : pos, meio, 1);
}

// ---------------------------------------------------------------- show and activation

void TfrmPedidoAtendCli::FormShow()
{
    // The base prepares the window first; the lock, the texts and the enabled states set below are
    // meant to have the last word.
    TF_pedido::FormShow();
    btnEditaComposicao->setVisible(true);
    // The customer is the one the list serves.
    binder_->setLocked(u"COD_CLI"_s, true);
    // The text must be in RelacionamentoLista before the window is shown. It is set as plain text,
    // so any markup in it appears literally.
    rchRelacionamento->setPlainText(RelacionamentoLista);
    // Each showing starts with no term picked by the user; FormActivate passes this flag on when
    // it decides which term to propose.
    FCondPagtoEscolhida = false;
    db::Database &db = dm_.Connection();
    db::Dataset &pedido = dm_.tbPedido;
    try {
        recarregaCondicoes();
        if (!FCodClienteAtendimento.trimmed().isEmpty()) {
            // The customer is written only while the order is being edited or inserted; a browsed
            // order keeps its own.
            if (editing())
                pedido.FieldByName(u"COD_CLI"_s).SetValue(FCodClienteAtendimento.trimmed().toInt());
            // The edits must show the new customer before dbcod_cliExit runs. That call does by
            // hand what leaving the field would do, including the proposal of the customer's term,
            // and the focus then moves on to cbinterno.
            binder_->load();
            dbcod_cli->setFocus();
            dbcod_cliExit();
            CarregaUltimasCompras();
            cbinterno->setFocus();
        } else if (pedido.Active() && pedido.FieldByName(u"COD_CLI"_s).AsInteger() > 0) {
            // No customer was handed over, so the purchases shown are those of the customer
            // already on the order.
            CarregaUltimasCompras();
        }
        db::Dataset &itens = dm_.tbPed_item;
        if (itens.Active() && !itens.IsEmpty()) {
            // The item the window opens on gets its lists and promotions at once. Without a list
            // code or a product there is nothing to look up.
            const ItemPedido item = itemAtual();
            if (!item.COD_LSTPRC.trimmed().isEmpty() && item.COD_PROD > 0) {
                AtualizaLckLstPrc(db::currentCompany(), item.COD_PROD);
                AtualizaPromoCriterio(db::currentCompany(), item.COD_PROD, item.QTD,
                                      item.COD_LSTPRC);
            }
        }
    } catch (const std::exception &e) {
        // An error above is only reported: the enabled states below are still set, so the window
        // never stays with those of an earlier showing.
        MensagemSistema(errorMessage(e), u"E"_s);
    }
    // The permission is decided from a company parameter and from the user's own setting. The
    // latter reads as empty when the row is missing or the query fails.
    dblcboxCpg->setEnabled(CondicaoPagtoAlteravel(
        ParametrosVenda::le(db).HABDESABALTCONDPAGTO,
        textoParametro(db,
                       u"SELECT HAB_ALTCPG_PEDVDA FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                       " COD_USER = ?"_s,
                       {db::currentCompany(), usuarioAtual()})));
    // Only "N" closes the price list; an empty parameter leaves it open.
    listaAlteravel_ = Parametros().HAB_ALT_LSTPRC_PEDIDO.trimmed() != u"N"_s;
    wwlckListaPreco->setEnabled(listaAlteravel_);
    dbeFrete->setEnabled(!dbchkFreteUF->isChecked());
    atendBinder_->load();
    atendBinder_->updateEditable();
}

// Activation can come many times while the window is open, for instance when a message box closes,
// so this must not undo a term the user has picked.
void TfrmPedidoAtendCli::FormActivate()
{
    TF_pedido::FormActivate();
    if (!Criado() || !dm_.tbPedido.Active())
        return;
    try {
        const int cpg = clienteCpg();
        // Zero stands for no order, no customer or a customer without a term. The combo then stays
        // as it is.
        if (cpg <= 0)
            return;
        recarregaCondicoes();
        db::Dataset &pedido = dm_.tbPedido;
        const db::DatasetState s = pedido.State();
        // Kept as a variant because a null term, meaning none chosen yet, has to stay distinct
        // from a number.
        const QVariant condicao = pedido.FieldByName(u"COD_PAGTO"_s).Value();
        switch (PropostaAtivacao(cpg, lista_.AlteraPedido(), s == db::DatasetState::Edit,
                                 s == db::DatasetState::Insert, !condicao.isNull(),
                                 FCondPagtoEscolhida)) {
        case PropostaCondicao::DoPedido:
            // The order's own term is only displayed; the due date stays as stored, unlike in the
            // customer case below.
            propoeCondicao(condicao.toInt());
            break;
        case PropostaCondicao::DoCliente:
            // The due date follows the customer's term, so the list moves to it first.
            propoeCondicao(cpg);
            atualizaVencimento();
            break;
        case PropostaCondicao::Nenhuma:
            break;
        }
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
    }
}

void TfrmPedidoAtendCli::closeEvent(QCloseEvent *event)
{
    // The base may refuse the close. The window is then still in use, so the flag falls only once
    // the event is accepted.
    TF_pedido::closeEvent(event);
    if (event->isAccepted())
        dm_.PedidoAtendCliAberto = false;
}

// ---------------------------------------------------------------- payment term

int TfrmPedidoAtendCli::clienteCpg() const
{
    // Read from the customer's record and not from the order. A null CPG also converts to 0, which
    // callers treat as nothing to propose.
    const db::Dataset &pedido = dm_.tbPedido;
    if (!pedido.Active() || pedido.IsEmpty())
        return 0;
    const int cliente = pedido.FieldByName(u"COD_CLI"_s).AsInteger();
    if (cliente <= 0)
        return 0;
    return dm_.Connection()
        .scalar(u"SELECT CPG FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"_s,
                {db::currentCompany(), cliente})
        .toInt();
}

void TfrmPedidoAtendCli::recarregaCondicoes()
{
    // Rereads the terms and refills the combo, storing the term's code as item data so that
    // findData can look it up later.
    RecarregaCondicoesPagto(adodtsCpg, adodtsCpgItens);
    const QSignalBlocker quiet(dblcboxCpg);
    dblcboxCpg->clear();
    for (adodtsCpg.First(); !adodtsCpg.Eof(); adodtsCpg.Next())
        dblcboxCpg->addItem(adodtsCpg.FieldByName(u"DESCRICAO"_s).AsString().trimmed(),
                            adodtsCpg.FieldByName(u"COD_PAGTO"_s).AsInteger());
    // The loop leaves the dataset past its last row. Code that needs the instalments or due date
    // of a given term must still call propoeCondicao or PosicionaCondicaoPagto after this.
    adodtsCpg.First();
    // The combo shows the order's term; the list stands on its first.
    const QVariant condicao = dm_.tbPedido.Active() && !dm_.tbPedido.IsEmpty()
                                  ? dm_.tbPedido.FieldByName(u"COD_PAGTO"_s).Value()
                                  : QVariant();
    // A null term, or one no longer in the list, gives index -1 and the combo shows no selection.
    dblcboxCpg->setCurrentIndex(condicao.isNull() ? -1 : dblcboxCpg->findData(condicao.toInt()));
}

void TfrmPedidoAtendCli::propoeCondicao(int condition)
{
    // Moves the combo and the dataset to the same term but writes nothing to the order's
    // COD_PAGTO; dblcboxCpgClick does that when the user picks. A term not in the list leaves the
    // combo without a selection.
    const QSignalBlocker quiet(dblcboxCpg);
    dblcboxCpg->setCurrentIndex(dblcboxCpg->findData(condition));
    PosicionaCondicaoPagto(adodtsCpg, condition);
}

void TfrmPedidoAtendCli::atualizaVencimento()
{
    // The due date is recomputed only for an order in edit or insert, so browsing changes nothing.
    if (!editing())
        return;
    // Works from the current row of adodtsCpg, so the dataset has to be positioned first. Straight
    // after recarregaCondicoes it would take the first term of the list.
    AtualizaPrimeiroVencimento(dm_.Connection(), adodtsCpg, adodtsCpgItens, dm_.tbPedido,
                               dm_.tbpedido_parc);
    binder_->load();
}

void TfrmPedidoAtendCli::dbcod_cliExit()
{
    // The base goes first because it handles the customer just keyed, and the term is looked up
    // from the customer the order holds afterwards.
    TF_pedido::dbcod_cliExit();
    try {
        const int cpg = clienteCpg();
        if (cpg > 0) {
            // The order matters: the reload leaves the dataset on its first row, the proposal
            // moves it to the customer's term, and the due date is then taken from there.
            recarregaCondicoes();
            propoeCondicao(cpg);
            atualizaVencimento();
        }
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
    }
}

void TfrmPedidoAtendCli::dblcboxCpgEnter()
{
    if (clienteCpg() > 0)
        recarregaCondicoes();
}

void TfrmPedidoAtendCli::dblcboxCpgClick(int index)
{
    // The pick is ignored outside editing, since it would have to write to the order.
    if (index < 0 || !editing())
        return;
    const int condicao = dblcboxCpg->itemData(index).toInt();
    db::Dataset &pedido = dm_.tbPedido;
    pedido.FieldByName(u"COD_PAGTO"_s).SetValue(condicao);
    // Without a loaded term there are no instalments to compute from: the code is stored and
    // shown, but the due date and the authorisation stay as they were.
    if (!adodtsCpg.Active() || adodtsCpg.IsEmpty()) {
        binder_->load();
        return;
    }
    PosicionaCondicaoPagto(adodtsCpg, condicao);
    atualizaVencimento();
    // From here on FormActivate reports the term as chosen by the user, until the order is closed
    // or the window is shown again.
    FCondPagtoEscolhida = true;
    const QString autorizacao =
        AutorizacaoCondicaoEscolhida(dm_.Connection(), db::currentCompany(), condicao);
    // Clearing removes an authorisation left by a term picked earlier, and keeps the field null
    // instead of storing an empty text.
    if (autorizacao.isEmpty())
        pedido.FieldByName(u"AUTORIZACAO"_s).Clear();
    else
        pedido.FieldByName(u"AUTORIZACAO"_s).SetValue(autorizacao);
    // Needed besides the load in atualizaVencimento, because AUTORIZACAO changed after that one.
    binder_->load();
}

void TfrmPedidoAtendCli::cbinternoEnter()
{
    const QVariant condicao = dm_.tbPedido.Active() && !dm_.tbPedido.IsEmpty()
                                  ? dm_.tbPedido.FieldByName(u"COD_PAGTO"_s).Value()
                                  : QVariant();
    if (condicao.isNull())
        return;
    // The reload returns the dataset to its first row, so the order's own term is put back right
    // after it. An order without a term has nothing to restore and returns above.
    recarregaCondicoes();
    propoeCondicao(condicao.toInt());
}

// ---------------------------------------------------------------- price lists and promotions

void TfrmPedidoAtendCli::AtualizaLckLstPrc(int company, int product)
{
    try {
        // The vector is replaced only when the query succeeds. After an error it still matches the
        // rows in the combo, so an index picked there stays valid.
        adodtsLckLstPrc = ListasPrecoProduto(dm_.Connection(), company, product);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao carregar listas de preço. Msg Orig.: "_s + errorMessage(e),
                        u"E"_s);
        return;
    }
    mostraListas();
}

void TfrmPedidoAtendCli::AtualizaPromoCriterio(int company, int product, double quantity,
                                               const QString &list)
{
    try {
        // The query takes the list before the product, unlike the parameters of this method. As
        // with the price lists, an error leaves the vector and the combo as they were.
        adodtsLckPromoQtdCrit =
            PromocoesQuantidade(dm_.Connection(), company, list, product, quantity);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao pesquisar Promoção da Lista de Preço. Msg Orig.: "_s +
                            errorMessage(e),
                        u"E"_s);
        return;
    }
    mostraPromocoes();
}

void TfrmPedidoAtendCli::mostraListas()
{
    // Row i of the model is entry i of adodtsLckLstPrc, and the click and confirm handlers index
    // the vector with the combo's position. Filtering or sorting only one of the two would apply
    // the wrong price.
    const QSignalBlocker quiet(wwlckListaPreco);
    listasModel_->removeRows(0, listasModel_->rowCount());
    for (const ListaPrecoProduto &l : adodtsLckLstPrc)
        listasModel_->appendRow({celula(l.COD_LSTPRC, false),
                                 celula(formatFloat(kMascara, l.VR_VENDA), true),
                                 celula(formatFloat(kMascara, l.VLR_MIN), true)});
    // Removing the rows lost the selection, so it is found again from the item's list code.
    posicionaListaDoItem();
}

void TfrmPedidoAtendCli::mostraPromocoes()
{
    const QSignalBlocker quiet(dblckPromoQtdCrit);
    promocoesModel_->removeRows(0, promocoesModel_->rowCount());
    for (const PromocaoCriterio &p : adodtsLckPromoQtdCrit)
        promocoesModel_->appendRow({celula(formatFloat(kMascara, p.faixa.VLR_VENDA), true),
                                    celula(formatFloat(u"#,##0.###"_s, p.faixa.QTD_MIN), true),
                                    celula(formatFloat(u"#,##0.###"_s, p.faixa.QTD_MAX), true)});
    // Starts with no promotion selected; callers that want the one matching the item's price call
    // posicionaPromocaoDoPreco afterwards.
    dblckPromoQtdCrit->setCurrentIndex(-1);
}

// The combo shows the item's list when the product's current lists hold it.
void TfrmPedidoAtendCli::posicionaListaDoItem()
{
    const QSignalBlocker quiet(wwlckListaPreco);
    int index = -1;
    const db::Dataset &itens = dm_.tbPed_item;
    if (itens.Active() && !itens.IsEmpty()) {
        const QString lista = itemAtual().COD_LSTPRC.trimmed();
        // An item without a list code never enters the loop and stays at -1. The loop does not
        // stop at a match, so a repeated code would select its last row.
        for (qsizetype i = 0; i < adodtsLckLstPrc.size() && !lista.isEmpty(); ++i)
            if (adodtsLckLstPrc[i].COD_LSTPRC == lista)
                index = static_cast<int>(i);
    }
    wwlckListaPreco->setCurrentIndex(index);
}

void TfrmPedidoAtendCli::posicionaPromocaoDoPreco()
{
    const QSignalBlocker quiet(dblckPromoQtdCrit);
    const db::Dataset &itens = dm_.tbPed_item;
    // An item still being inserted counts even when the dataset holds no stored rows.
    const bool temItem = itens.Active() && (itemEmEdicao() || !itens.IsEmpty());
    dblckPromoQtdCrit->setCurrentIndex(
        temItem ? PromocaoDoPreco(adodtsLckPromoQtdCrit, itemAtual().VR_UNIT) : -1);
}

bool TfrmPedidoAtendCli::AplicaComissaoListaPreco()
{
    db::Dataset &pedido = dm_.tbPedido;
    // The commission depends on the order as well as the item, so the branch, customer, seller and
    // service flag are collected from the order first.
    ContextoPrecoPedido contexto;
    contexto.empresa = db::currentCompany();
    contexto.filial = pedido.FieldByName(u"COD_DIV"_s).AsInteger();
    contexto.cliente = pedido.FieldByName(u"COD_CLI"_s).AsInteger();
    contexto.vendedor = pedido.FieldByName(u"COD_VEND"_s).AsInteger();
    contexto.atendimentoInterno = pedido.FieldByName(u"FLAG"_s).AsString().trimmed();
    ItemPedido item = itemAtual();
    try {
        // The qualifier is required: without it the name would find this method and not the free
        // function. The item is written back only when the function returns true, and the method
        // itself returns false only after an exception.
        if (sales::AplicaComissaoListaPreco(dm_.Connection(), contexto, item)) {
            gravaItem(item);
            posicionaListaDoItem();
        }
        return true;
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao obter comissão da lista de preço escolhida!\nMsg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
        return false;
    }
}

// ---------------------------------------------------------------- item keying

void TfrmPedidoAtendCli::DBEdit3Exit(QWidget *destino)
{
    TF_pedido::DBEdit3Exit(destino);
    // Called directly so that the lists of the product just keyed are loaded wherever the focus
    // goes next.
    lcbunidEnter();
}

void TfrmPedidoAtendCli::lcbunidEnter()
{
    if (!itemEmEdicao())
        return;
    const int produto = itemAtual().COD_PROD;
    if (produto <= 0)
        return;
    AtualizaLckLstPrc(db::currentCompany(), produto);
    // Asks with product 0, quantity 0 and list "0" so that the promotions held from before are
    // replaced. The item's real values are used in DBEdit5Exit, once the quantity is known.
    AtualizaPromoCriterio(db::currentCompany(), 0, 0, u"0"_s);
}

void TfrmPedidoAtendCli::DBEdit4Enter()
{
    TF_pedido::DBEdit4Enter();
    if (!itemEmEdicao())
        return;
    const int produto = itemAtual().COD_PROD;
    if (produto > 0)
        AtualizaLckLstPrc(db::currentCompany(), produto);
    // Refreshes the discount and the note after the base step, as binder_ does not cover them.
    atendBinder_->load();
}

bool TfrmPedidoAtendCli::DBEdit5Exit(QWidget *destino)
{
    // A quantity refused by the base is refused here too, before anything is computed from it.
    if (!TF_pedido::DBEdit5Exit(destino))
        return false;
    // Going back to DBEdit3 skips the lookups.
    if (!itemEmEdicao() || destino == DBEdit3)
        return true;
    const ItemPedido item = itemAtual();
    if (!item.COD_LSTPRC.trimmed().isEmpty()) {
        // Promotions depend on both list and quantity, so they are reread whenever the quantity is
        // left. The selection has to come second, because the reload clears it.
        AtualizaPromoCriterio(db::currentCompany(), item.COD_PROD, item.QTD, item.COD_LSTPRC);
        posicionaPromocaoDoPreco();
    }
    try {
        calculaEmbalagens();
    } catch (const std::exception &e) {
        // A failure here is reported but does not hold the focus: the quantity itself was already
        // accepted.
        MensagemSistema(errorMessage(e), u"E"_s);
    }
    return true;
}

void TfrmPedidoAtendCli::calculaEmbalagens()
{
    db::Dataset &itens = dm_.tbPed_item;
    OrderItemProducts produtos(dm_.Connection());
    produtos.setCompany(db::currentCompany());
    const OrderItemProducts::Product *produto = produtos.byCode(itemAtual().COD_PROD);
    // An unknown product leaves the four packaging fields untouched.
    if (!produto)
        return;
    EmbalagemItem e;
    e.FATOR_QTD = itens.FieldByName(u"FATOR_QTD"_s).AsFloat();
    e.FATOR_UND = itens.FieldByName(u"FATOR_UND"_s).AsString().trimmed();
    e.PE_QTD = itens.FieldByName(u"PE_QTD"_s).AsFloat();
    e.PE_UND = itens.FieldByName(u"PE_UND"_s).AsString().trimmed();
    // Receives the values now on the item and may change them in `e`; the four fields are then
    // written back whether they changed or not.
    CalculaEmbalagensAtendimento(e, itemAtual().QTD, *produto,
                                 ParametrosVenda::le(dm_.Connection()).CALCULA_PE_FATOR_PED_VENDA,
                                 dm_.Parametros());
    // Zero and empty text are stored as null: a FATOR_QTD of 0 clears the field, while 12 is
    // written as 12.
    const auto grava = [&itens](const QString &campo, const QVariant &v, bool vazio) {
        if (vazio)
            itens.FieldByName(campo).Clear();
        else
            itens.FieldByName(campo).SetValue(v);
    };
    grava(u"FATOR_QTD"_s, e.FATOR_QTD, e.FATOR_QTD == 0);
    grava(u"FATOR_UND"_s, e.FATOR_UND, e.FATOR_UND.isEmpty());
    grava(u"PE_QTD"_s, e.PE_QTD, e.PE_QTD == 0);
    grava(u"PE_UND"_s, e.PE_UND, e.PE_UND.isEmpty());
}

void TfrmPedidoAtendCli::wwlckListaPrecoClick(int index)
{
    // While this is set eventFilter skips its own focus steps, so a message box opened below
    // cannot start the exit handler in the middle of the change. The previous value comes back on
    // every way out, exceptions included.
    const QScopedValueRollback guarda(tratandoItem_, true);
    if (!itemEmEdicao()) {
        // A browsed item takes no new list; the reload puts the combo back on the list the item
        // has.
        wwlckListaPrecoDropDown();
        return;
    }
    if (index < 0 || index >= adodtsLckLstPrc.size())
        return;
    // A reference into the vector that is still read after gravaItem. Calling AtualizaLckLstPrc
    // before the last use would leave it dangling.
    const ListaPrecoProduto &lista = adodtsLckLstPrc[index];
    ItemPedido item = itemAtual();
    item.COD_LSTPRC = lista.COD_LSTPRC;
    // A list without a price is still recorded on the item, but the unit price, the promotions and
    // the commission stay as they were.
    if (lista.VR_VENDA > 0) {
        item.VR_UNIT = ArredondaValor(lista.VR_VENDA, 2);
        // The percentage discount is taken on the chosen list's price.
        item.VR_VENDA_ORIG = item.VR_UNIT;
    }
    // Written before the commission step, which reads the item again through itemAtual() and would
    // otherwise work with the old list.
    gravaItem(item);
    if (lista.VR_VENDA > 0) {
        if (item.QTD > 0)
            AtualizaPromoCriterio(db::currentCompany(), item.COD_PROD, item.QTD, item.COD_LSTPRC);
        AplicaComissaoListaPreco();
    }
    // Comes after the promotion reload, which clears the selection.
    posicionaPromocaoDoPreco();
    atendBinder_->load();
}

void TfrmPedidoAtendCli::wwlckListaPrecoExit()
{
    if (!itemEmEdicao())
        return;
    const int index = wwlckListaPreco->currentIndex();
    // Leaving the combo applies the list shown, even if it was not changed. For a list priced at
    // 50,00 the unit price is set from 50,00 again, replacing a promotional or discounted price.
    if (index >= 0)
        wwlckListaPrecoClick(index);
    if (itemEmEdicao()) {
        // The unit price was just taken from the list, so a percentage keyed earlier no longer
        // describes it and returns to zero.
        dm_.tbPed_item.FieldByName(u"DESC_ATEND_CLI"_s).SetValue(0);
        atendBinder_->load();
    }
}

void TfrmPedidoAtendCli::wwlckListaPrecoDropDown()
{
    const db::Dataset &itens = dm_.tbPed_item;
    if (!itens.Active() || itens.IsEmpty())
        return;
    const ItemPedido item = itemAtual();
    // Without a list and a product the combos keep their present rows.
    if (item.COD_LSTPRC.trimmed().isEmpty() || item.COD_PROD <= 0)
        return;
    AtualizaLckLstPrc(db::currentCompany(), item.COD_PROD);
    AtualizaPromoCriterio(db::currentCompany(), item.COD_PROD, item.QTD, item.COD_LSTPRC);
    // A browsed item is not changed: its commission is applied when it is edited.
    if (itemEmEdicao())
        AplicaComissaoListaPreco();
}

void TfrmPedidoAtendCli::dblckPromoQtdCritClick(int index)
{
    if (!itemEmEdicao() || index < 0 || index >= adodtsLckPromoQtdCrit.size())
        return;
    ItemPedido item = itemAtual();
    // Only the unit price changes. VR_VENDA_ORIG keeps the list's price, so a discount keyed later
    // is taken on the list price and not on the promotional one.
    item.VR_UNIT = ArredondaValor(adodtsLckPromoQtdCrit[index].faixa.VLR_VENDA, 2);
    gravaItem(item);
}

void TfrmPedidoAtendCli::DBEdit6Enter()
{
    // The price may have changed since the promotions were loaded, so the selection is matched to
    // it again before the base step.
    posicionaPromocaoDoPreco();
    TF_pedido::DBEdit6Enter();
}

void TfrmPedidoAtendCli::dbedtDescItemExit()
{
    if (itemEmEdicao()) {
        ItemPedido item = itemAtual();
        const double desconto = dm_.tbPed_item.FieldByName(u"DESC_ATEND_CLI"_s).AsFloat();
        // Computed from VR_VENDA_ORIG and not from the current unit price, so leaving the field
        // repeatedly does not add up: 10% on 100,00 starts from 100,00 each time, not from 90,00
        // the second time.
        item.VR_UNIT = PrecoDescontoAtendimento(item.VR_VENDA_ORIG, desconto);
        gravaItem(item);
        atendBinder_->load();
    }
    // A nonzero value locks the price list, because picking another would overwrite the item's
    // price. BitBtn1Click can open it again.
    if (itemAtual().SENHA_NEGOC_ESPECIFICA != 0)
        wwlckListaPreco->setEnabled(false);
}

void TfrmPedidoAtendCli::BitBtn1Click()
{
    // With no item in edit there is no price to check, and the base handles the button alone.
    if (!itemEmEdicao()) {
        TF_pedido::BitBtn1Click();
        return;
    }
    const ItemPedido item = itemAtual();
    try {
        const int cliente = dm_.tbPedido.FieldByName(u"COD_CLI"_s).AsInteger();
        // An active negotiation for this customer and product skips the list, promotion and
        // minimum price checks below.
        if (!NegociacaoPrecoAtiva(dm_.Connection(), db::currentCompany(), cliente, item.COD_PROD)) {
            // A list is demanded only when the combo is enabled, since otherwise the user could
            // not supply one.
            if (wwlckListaPreco->isEnabled() && item.COD_LSTPRC.trimmed().isEmpty()) {
                MensagemSistema(u"Necessário vincular a Lista de Preço."_s, u"I"_s);
                wwlckListaPreco->setFocus();
                return;
            }
            // Puts the combo on the list stored in the item, so that the minimum price read from
            // its index belongs to that list.
            posicionaListaDoItem();
            const int lista = wwlckListaPreco->currentIndex();
            const int promocao = dblckPromoQtdCrit->currentIndex();
            // An empty text means accepted; otherwise it is the message to show. With no promotion
            // or list selected, 0.0 goes in place of its price, and `lista >= 0` tells the check
            // whether a list was found.
            const QString recusa =
                VerificaPrecoAtendimento(adodtsLckPromoQtdCrit, lista >= 0, item.QTD, item.VR_UNIT,
                                         promocao >= 0 && promocao < adodtsLckPromoQtdCrit.size()
                                             ? adodtsLckPromoQtdCrit[promocao].faixa.VLR_VENDA
                                             : 0.0,
                                         lista >= 0 ? adodtsLckLstPrc[lista].VLR_MIN : 0.0);
            if (!recusa.isEmpty()) {
                MensagemSistema(recusa, u"I"_s);
                if (DBEdit6->isEnabled())
                    DBEdit6->setFocus();
                return;
            }
        }
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
        // When the check itself fails the item is not confirmed and stays in edit.
        return;
    }
    // Undoes the lock set by dbedtDescItemExit, provided the parameter is "S", so that it does not
    // carry over to the next item.
    if (item.SENHA_NEGOC_ESPECIFICA != 0 && Parametros().HAB_ALT_LSTPRC_PEDIDO.trimmed() == u"S"_s)
        wwlckListaPreco->setEnabled(true);
    TF_pedido::BitBtn1Click();
    // The base may have stored the item or moved on, so the discount and note are read again.
    atendBinder_->load();
}

// ---------------------------------------------------------------- recent purchases

void TfrmPedidoAtendCli::CarregaUltimasCompras()
{
    // With zero days no search is made and the figures on screen stay as they are.
    if (spnDias->value() <= 0)
        return;
    // Everything is queried before any label changes, so an error leaves the earlier figures
    // complete instead of half replaced.
    UltimasCompras compras;
    try {
        compras = ConsultaUltimasCompras(dm_.Connection(), db::currentCompany(), usuarioAtual(),
                                         dm_.tbPedido.FieldByName(u"COD_CLI"_s).AsInteger(),
                                         spnDias->value());
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao pesquisar dados de últimas compras. Msg. Orig.: "_s +
                            errorMessage(e),
                        u"E"_s);
        return;
    }
    lblTotFaturado->setText(moedaOuZero(compras.totalFaturado));
    lblTicketMedio->setText(moedaOuZero(compras.media));
    lblQtdPedidos->setText(compras.pedidos.isNull() ? u"0"_s
                                                    : QString::number(compras.pedidos.toInt()));
    // Counts the product rows returned, not the quantities sold: two products with 10 units each
    // show as 2.
    lblQtdItens->setText(QString::number(compras.produtos.size()));
    comprasModel_->removeRows(0, comprasModel_->rowCount());
    for (qsizetype i = 0; i < compras.produtos.size(); ++i)
        comprasModel_->appendRow(
            {celula(compras.produtos.value(i, u"DESCRICAO"_s).toString(), false),
             celula(formatFloat(kMascara, compras.produtos.value(i, u"VALOR"_s).toDouble()), true),
             celula(formatFloat(u"#,##0.000"_s, compras.produtos.value(i, u"QTD"_s).toDouble()),
                    true)});
}

void TfrmPedidoAtendCli::spnDiasExit()
{
    // Blocked so that correcting the number of days does not announce itself as a change made by
    // the user.
    const QSignalBlocker quiet(spnDias);
    spnDias->setValue(DiasUltimasCompras(spnDias->value()));
    CarregaUltimasCompras();
    // The focus goes to DBEdit8 whichever way the field was left.
    DBEdit8->setFocus();
}

void TfrmPedidoAtendCli::spnDiasEnter()
{
    // Runs on the Enter key, not when the field gets the focus. It searches with the days as typed
    // and leaves the focus where it is.
    CarregaUltimasCompras();
}

// ---------------------------------------------------------------- freight, save and finalise

void TfrmPedidoAtendCli::dbchkFreteUFClick()
{
    const bool porUF = dbchkFreteUF->isChecked();
    // FormShow applies the same rule when the window opens; the two must agree.
    dbeFrete->setEnabled(!porUF);
    if (porUF && editing()) {
        // Ticking the box drops any freight keyed by hand. Unticking only reopens the edit and
        // does not bring the old value back.
        dm_.tbPedido.FieldByName(u"VLR_FRETE"_s).SetValue(0);
        binder_->load();
    }
}

bool TfrmPedidoAtendCli::fechaAtendimento(bool finalizar)
{
    // Read before the save, since afterwards the dataset may be closed or stand on another order.
    const QString apelido =
        dm_.tbPedido.Active() && !dm_.tbPedido.IsEmpty()
            ? dm_.tbPedido.FieldByName(u"APELIDO_TIPO_MOVTO"_s).AsString().trimmed()
            : QString();
    // A refused or failed save keeps the window and what was keyed.
    if (!fechaPedido(finalizar))
        return false;
    // Can hold only when finalising. The window then stays open and the picked term remains marked
    // as the user's choice, so the next activation still takes it into account.
    const bool rascunho = finalizar && MantemCondicaoEscolhida(apelido);
    if (!rascunho) {
        FCondPagtoEscolhida = false;
        // When the save was started by the window closing, a second close() from here would enter
        // the closing steps again.
        if (!fechando_)
            close();
    }
    return true;
}

void TfrmPedidoAtendCli::bbSalvarClick()
{
    fechaAtendimento(false);
}

void TfrmPedidoAtendCli::bbFinalizaClick()
{
    fechaAtendimento(true);
}

// ---------------------------------------------------------------- focus

bool TfrmPedidoAtendCli::eventFilter(QObject *watched, QEvent *event)
{
    // Focus also moves while the window is being built and while a price list is being applied;
    // the extra steps are skipped then, but the base still gets the event.
    if (!tratandoItem_ && Criado()) {
        const QEvent::Type tipo = event->type();
        if (tipo == QEvent::FocusIn) {
            // Each of these steps rereads its lists on entry, so changes made elsewhere show up
            // without reopening the window.
            if (watched == lcbunid)
                ui::guarded([this] { lcbunidEnter(); });
            else if (watched == dblcboxCpg)
                ui::guarded([this] { dblcboxCpgEnter(); });
            else if (watched == cbinterno)
                ui::guarded([this] { cbinternoEnter(); });
        } else if (tipo == QEvent::FocusOut &&
                   static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
            // Opening a combo's drop-down also takes the focus away, with the popup reason, and is
            // excluded above: otherwise the exit step would reapply the old list before the user
            // could pick another.
            if (watched == wwlckListaPreco)
                ui::guarded([this] { wwlckListaPrecoExit(); });
            else if (watched == dbedtDescItem)
                ui::guarded([this] { dbedtDescItemExit(); });
            else if (watched == spnDias)
                ui::guarded([this] { spnDiasExit(); });
        } else if (tipo == QEvent::KeyPress && watched == spnDias) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ui::guarded([this] { spnDiasEnter(); });
                // The key is consumed, so Enter runs the search without also reaching the base
                // filter or a default button.
                return true;
            }
        }
    }
    // Focus events handled above still reach the base, which has steps of its own for some of the
    // same widgets.
    return TF_pedido::eventFilter(watched, event);
}

} // namespace tarvo::sales
