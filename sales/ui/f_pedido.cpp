/*
 * Builds and runs the sales order window: header, product area, item grid and footer, all working
 * on the datasets of dm_. The constructor creates the widgets, binds them to tbPedido and then
 * lets FormCreate decide between a new order and a stored one; criado_ tells whether the order was
 * taken. The first show runs FormShow, which fills the lists before the binder loads the fields,
 * and each show ends in FormActivate. The focus and key events of the item area pass through
 * eventFilter, with tratandoItem_ blocking re-entry. Closing goes through closeEvent and sets
 * fechando_; the destructor frees the order's lock when that did not happen.
 */
#include "sales/ui/f_pedido.h"
#include "sales/ui/frm_detalhes_endereco.h"

#include "sales/ui/variantes_pedido.h"

#include "catalogue/tdm_codebar.h"
#include "framework/app/step_log.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "sales/cliente_pedido.h"
#include "sales/lista_pedidos.h"
#include "sales/preco_item_pedido.h"
#include "sales/tdm_venda.h"
#include "sales/ui/desbloqueios_pedido.h"
#include "sales/ui/dialogos_pedido.h"
#include "sales/ui/f_con_cliente.h"
#include "sales/ui/frm_lib_desc_lista.h"
#include "sales/ui/janelas_cliente_pedido.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvo::sales {

namespace {

// Turns every notice of a dataset, whatever its kind, into one plain callback. The dataset is
// handed a bare pointer, so the owner must remove the observer before destroying it.
class AvisaPedido final : public db::DatasetObserver {
public:
    explicit AvisaPedido(std::function<void()> aviso) : aviso_(std::move(aviso)) {}
    void datasetNotice(db::Dataset &, db::DatasetNotice, int) override { aviso_(); }
    void datasetDestroyed(db::Dataset &) override {}

private:
    std::function<void()> aviso_;
};

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

int currentUserCode()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

// A maxLength of 0 means no limit of its own: the field then keeps Qt's default length.
QLineEdit *lineEdit(QWidget *parent, const char *name, bool readOnly = false, int maxLength = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(text(name));
    e->setReadOnly(readOnly);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(text(caption), parent);
    b->setObjectName(text(name));
    // Inside a dialog, push buttons are auto-default and Enter in a field would press one. This
    // window uses Enter to walk through the item fields, so its buttons must not react to it.
    b->setAutoDefault(false);
    return b;
}

// The label is made without a parent; the layout it is added to gives it to the widget that layout
// manages, which then owns it.
QLabel *caption(const char *label, QWidget *buddy)
{
    auto *l = new QLabel(text(label));
    l->setBuddy(buddy);
    return l;
}

// Fills a combo from a dataset (item data: the key), keeping the selection by key.
void fillCombo(QComboBox *combo, db::Dataset &rows, const char *key, const char *shown)
{
    // Clearing and refilling emits index changes, and the first item added to an empty combo
    // becomes current by itself. Listeners must not take these for a choice made by the clerk.
    const QSignalBlocker quiet(combo);
    const QVariant selected = combo->currentData();
    combo->clear();
    if (!rows.Active())
        return;
    // The loop below leaves the dataset past its last row, so the current position is kept here
    // and restored afterwards if the bookmark still holds.
    const db::Bookmark mark = rows.GetBookmark();
    for (rows.First(); !rows.Eof(); rows.Next())
        combo->addItem(rows.FieldByName(text(shown)).AsString(),
                       rows.FieldByName(text(key)).Value());
    if (rows.BookmarkValid(mark))
        rows.GotoBookmark(mark);
    // A key that is gone from the new rows ends with nothing selected, not with the first row: if
    // 7 was selected and no row has 7, findData gives -1. The same index is set when nothing was
    // selected before.
    combo->setCurrentIndex(selected.isValid() ? combo->findData(selected) : -1);
}

} // namespace

QString TF_pedido::Caption()
{
    return text(":: Pedidos de Vendas ::");
}

// lista_ is initialised from the wrapper held by listaJanela_, so the window's calls go through
// that wrapper and not straight to the caller's list. Members are initialised in their declaration
// order, which must keep listaJanela_ ahead of lista_.
TF_pedido::TF_pedido(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent)
    : QWidget(parent), adodtsEndClientes(dm.Connection()),
      listaJanela_(std::make_unique<ListaJanelaPedido>(lista)), dm_(dm), lista_(*listaJanela_)
{
    setObjectName(text("TF_pedido"));
    setWindowTitle(Caption());
    // An accepted close also deletes the window, so it must live on the heap and no pointer to it
    // may be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    adodtsEndClientes.setName(text("adodtsEndClientes"));
    param_ = ParametrosPedido::read(dm_.Connection(), db::currentCompany(), currentUserCode());
    paramItem_ =
        ParametrosItemPedido::le(dm_.Connection(), db::currentCompany(), currentUserCode());
    // Takes the item parameters, so it is created only after they have been read.
    preco_ = std::make_unique<PrecoItemPedido>(dm_.Connection(), paramItem_, estado_);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    // The build methods come before the bind methods, which use the widget pointers they fill, and
    // all of them before FormCreate, which already shows, hides and disables those widgets.
    buildHeader();
    buildProducts();
    buildItems();
    buildFooter();
    bindHeader();
    bindItem();
    connectItemArea();
    dbcod_cli->installEventFilter(this);
    DBEdit8->installEventFilter(this);
    conectaAcoesLaterais();
    FormCreate();
    // Only a window that took its order is registered. One whose FormCreate failed stays out of
    // both registries, and its closeEvent lets it go without asking anything.
    if (criado_) {
        ui::registraInstanciaUnica(QStringLiteral("TF_pedido"), this);
        RegistraJanelaPedido(this);
    }
}

TF_pedido::~TF_pedido()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
    // Freed without closing (the program or the list went away): the order is not left locked.
    if (criado_ && !fechando_) {
        // A destructor may not let an exception out: the program would end. A failed status update
        // is therefore dropped here.
        try {
            db::Dataset &pedido = dm_.tbPedido;
            if (pedido.Active() && !pedido.IsEmpty()) {
                const int order = pedido.FieldByName(text("COD_PED")).AsInteger();
                // An order without a number yet, or one whose STATUS_PED is "C", keeps its status;
                // any other gets "D". Pending header changes are cancelled after that, and only in
                // an insert or edit state.
                if (order > 0 && pedido.FieldByName(text("STATUS_PED")).AsString().trimmed() !=
                                     QLatin1String("C"))
                    lista_.AtualizaStatusPedido(order, text("D"));
                if (editing())
                    pedido.Cancel();
            }
        } catch (const std::exception &) {
            // An administrator can still clear the lock.
        }
    }
    // The model is a child object, destroyed only with the QWidget part, after this body has run.
    // Detaching it now keeps it from following a dataset on behalf of a window half gone.
    if (itemModel_)
        itemModel_->setDataset(nullptr);
    if (condicaoObserver_)
        dm_.tbPedido.removeObserver(condicaoObserver_.get());
    // The handler installed by buildItems captures this window. Left in place, the next opening of
    // the item table would call into a destroyed object, so the one found at construction is put
    // back.
    dm_.tbPed_item.AfterOpen = itemAfterOpen_;
    RemoveJanelaPedido(this);
    ui::retiraInstanciaUnica(QStringLiteral("TF_pedido"), this);
}

// ---------------------------------------------------------------- layout

void TF_pedido::buildHeader()
{
    auto *box = new QGroupBox(this);
    box->setObjectName(text("grbCabecalho"));
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);

    buildHeaderFields(box);
    layoutHeader(box, grid);
    // The cast relies on the constructor having installed a QVBoxLayout. The same holds in
    // buildItems and buildFooter, and the order of those calls is the order from top to bottom.
    static_cast<QVBoxLayout *>(layout())->addWidget(box);
    connectHeader();
}

// The header's fields in their focus order, with the customer's history menu.
void TF_pedido::buildHeaderFields(QGroupBox *box)
{
    // Qt's tab order follows the order in which widgets are created, not their place in the grid.
    // Moving one of these lines changes how the focus travels through the header.
    DBEdit1 = lineEdit(box, "DBEdit1", true);
    DBEdit2 = lineEdit(box, "DBEdit2", true);
    DBEdit7 = lineEdit(box, "DBEdit7", true);
    DBEdit10 = lineEdit(box, "DBEdit10", false, 10);
    dblcboxFil = new QComboBox(box);
    dblcboxFil->setObjectName(text("dblcboxFil"));
    dbcod_cli = lineEdit(box, "dbcod_cli", false, 9);
    dbnome_cli = lineEdit(box, "dbnome_cli", true);
    dberazao_social = lineEdit(box, "dberazao_social", true);
    DBEdit11 = lineEdit(box, "DBEdit11", true);
    DBEdit9 = lineEdit(box, "DBEdit9", true);
    SpeedButton1 = button(box, "SpeedButton1", "...");
    SpeedButton1->setToolTip(text("Histórico do cliente"));
    SpeedButton1->setFixedWidth(28);
    mnuHistorico = new QMenu(this);
    mnuHistorico->setObjectName(text("mnuHistorico"));
    QAction *financeiro = mnuHistorico->addAction(text("Financeiro"));
    financeiro->setObjectName(text("Romaneiodeseparao1"));
    QAction *observacoes = mnuHistorico->addAction(text("Observações"));
    observacoes->setObjectName(text("Pedido1"));
    connect(financeiro, &QAction::triggered, this, [this] {
        // The customer is read when the menu item is chosen, not when the menu is built, so the
        // history shown belongs to the customer the order has at that moment.
        ExibeBloqueioVendaCliente(dm_.Connection(), db::currentCompany(),
                                  dm_.tbPedido.FieldByName(text("COD_CLI")).AsInteger(),
                                  text(":: Histórico do Cliente :: "), QString(), this);
    });
    connect(observacoes, &QAction::triggered, this, [this] {
        ExibeHistoricoConsultasCredito(dm_.Connection(), db::currentCompany(),
                                       dm_.tbPedido.FieldByName(text("COD_CLI")).AsInteger(), this);
    });
    // The menu opens just under the button, and only when the order already has a customer; its
    // actions pass COD_CLI on without checking it.
    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        if (dm_.tbPedido.Active() && dm_.tbPedido.FieldByName(text("COD_CLI")).AsInteger() > 0)
            mnuHistorico->popup(SpeedButton1->mapToGlobal(QPoint(0, SpeedButton1->height())));
    });
    dblckVendedor = new QComboBox(box);
    dblckVendedor->setObjectName(text("dblckVendedor"));
    DBText1 = new QLabel(box);
    DBText1->setObjectName(text("DBText1"));
    DBText1->setStyleSheet(text("color: red; font-weight: bold;"));
    dblckTipoMovto = new QComboBox(box);
    dblckTipoMovto->setObjectName(text("dblckTipoMovto"));
    cbxOperacao = new QComboBox(box);
    cbxOperacao->setObjectName(text("cbxOperacao"));
    cbxOperacao->addItems({text("VDA"), text("DEV"), text("TRC")});
    wwdblckEndereco = new QComboBox(box);
    wwdblckEndereco->setObjectName(text("wwdblckEndereco"));
    btnDetalhesEndereco = button(box, "btnDetalhesEndereco", "...");
    btnDetalhesEndereco->setToolTip(text("Detalhes do endereço"));
    btnDetalhesEndereco->setFixedWidth(28);
    // As wide as PV_PEDIDO.OBS, so that saving a captured order never cuts its note.
    DBEdit8 = lineEdit(box, "DBEdit8", false, 301);
    cbinterno = new QCheckBox(text("Atend. interno"), box);
    cbinterno->setObjectName(text("cbinterno"));
    dbcGerAutNF = new QCheckBox(text("Geração Automática NF"), box);
    dbcGerAutNF->setObjectName(text("dbcGerAutNF"));
    dbeCXAPAL = lineEdit(box, "dbeCXAPAL", false, 250);
    dbeFuncSep = lineEdit(box, "dbeFuncSep", false, 40);
    DBEdit15 = lineEdit(box, "DBEdit15", true);
    DBEdit16 = lineEdit(box, "DBEdit16", true);
    dbeFrete = lineEdit(box, "dbeFrete");
    dbeFrete->setVisible(false);
    dbchkFreteUF = new QCheckBox(text("Calcula Frete da UF"), box);
    dbchkFreteUF->setObjectName(text("dbchkFreteUF"));
    // Starts hidden; AtualizaFreteUF shows it once the addresses of the customer have been loaded.
    dbchkFreteUF->setVisible(false);
    btnDocumentoRelacional = button(box, "btnDocumentoRelacional", "Doc. Relacional");
    btnDocumentoRelacional->setVisible(false);
}

// The header's rows and the typing batch box, fitted to a 1280-pixel screen.
void TF_pedido::layoutHeader(QGroupBox *box, QGridLayout *grid)
{
    for (QLineEdit *e : {DBEdit1, DBEdit2, DBEdit7, DBEdit10, dbcod_cli})
        e->setMaximumWidth(110);
    // A date is read whole ("28/12/2026"), never cut to its end.
    for (QLineEdit *e : {DBEdit2, DBEdit7, DBEdit10})
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(text("00/00/0000")) + 16);
    // The moment the order was keyed in, date and time.
    DBEdit16->setMinimumWidth(
        DBEdit16->fontMetrics().horizontalAdvance(text("00/00/0000 00:00:00")) + 16);
    for (QLineEdit *e : {DBEdit1, dbcod_cli, DBEdit9})
        e->setAlignment(Qt::AlignRight);

    // r is the current grid row. The last two arguments of addWidget are the row and column spans,
    // so "r, 7, 1, 4" covers columns 7 to 10, the last one in use.
    int r = 0;
    grid->addWidget(caption("Pedido", DBEdit1), r, 0);
    grid->addWidget(DBEdit1, r, 1);
    grid->addWidget(caption("Data", DBEdit2), r, 2);
    grid->addWidget(DBEdit2, r, 3);
    grid->addWidget(caption("Vencimento", DBEdit7), r, 4);
    grid->addWidget(DBEdit7, r, 5);
    grid->addWidget(caption("Entrega", DBEdit10), r, 6);
    grid->addWidget(DBEdit10, r, 7);
    grid->addWidget(caption("Filial", dblcboxFil), r, 8);
    grid->addWidget(dblcboxFil, r, 9, 1, 2);
    ++r;
    grid->addWidget(caption("Cliente", dbcod_cli), r, 0);
    grid->addWidget(dbcod_cli, r, 1);
    grid->addWidget(dbnome_cli, r, 2, 1, 4);
    grid->addWidget(caption("Razão Social", dberazao_social), r, 6);
    grid->addWidget(dberazao_social, r, 7, 1, 4);
    ++r;
    grid->addWidget(caption("Cond. Pagto.", DBEdit11), r, 0);
    auto *condition = new QHBoxLayout;
    condition->addWidget(DBEdit11, 1);
    condition->addWidget(SpeedButton1);
    grid->addLayout(condition, r, 1, 1, 3);
    grid->addWidget(caption("Desc. Cliente", DBEdit9), r, 4);
    grid->addWidget(DBEdit9, r, 5);
    grid->addWidget(caption("Vendedor", dblckVendedor), r, 6);
    grid->addWidget(dblckVendedor, r, 7, 1, 2);
    // Shares its cell with dblckVendedor. FormShow shows one and hides the other according to
    // HABALTVENDEDORVDA, so they never overlap on screen.
    grid->addWidget(DBText1, r, 7, 1, 2);
    // The check boxes one under the other at the right, so the header fits a 1280-pixel screen.
    auto *marcas = new QVBoxLayout;
    marcas->setSpacing(2);
    marcas->addWidget(cbinterno);
    marcas->addWidget(dbcGerAutNF);
    marcas->addWidget(dbchkFreteUF);
    // At this point r is 2 and the block spans two rows, 2 and 3. The fields of row 3 must
    // therefore stop at column 8, as the address does.
    grid->addLayout(marcas, r, 9, 2, 2);
    ++r;
    grid->addWidget(caption("Tipo Movto.", dblckTipoMovto), r, 0);
    grid->addWidget(dblckTipoMovto, r, 1, 1, 3);
    grid->addWidget(caption("Operação", cbxOperacao), r, 4);
    grid->addWidget(cbxOperacao, r, 5);
    grid->addWidget(caption("Endereço Entrega", wwdblckEndereco), r, 6);
    auto *address = new QHBoxLayout;
    address->addWidget(wwdblckEndereco, 1);
    address->addWidget(btnDetalhesEndereco);
    grid->addLayout(address, r, 7, 1, 2);
    ++r;
    grid->addWidget(caption("Observação", DBEdit8), r, 0);
    grid->addWidget(DBEdit8, r, 1, 1, 5);
    grid->addWidget(caption("Caixa/Palete", dbeCXAPAL), r, 6);
    grid->addWidget(dbeCXAPAL, r, 7);
    grid->addWidget(caption("Separador", dbeFuncSep), r, 8);
    grid->addWidget(dbeFuncSep, r, 9, 1, 2);
    ++r;
    grid->addWidget(caption("Cadastrado por", DBEdit15), r, 0);
    grid->addWidget(DBEdit15, r, 1, 1, 3);
    grid->addWidget(caption("Em", DBEdit16), r, 4);
    // The moment takes the next column too, so its width widens no column of the header.
    auto *moment = new QHBoxLayout;
    moment->addWidget(DBEdit16, 1);
    moment->addWidget(btnDocumentoRelacional);
    grid->addLayout(moment, r, 5, 1, 2);

    grbLotDig = new QGroupBox(text("Lote Digitação"), box);
    grbLotDig->setObjectName(text("grbLotDig"));
    auto *batch = new QHBoxLayout(grbLotDig);
    batch->setContentsMargins(6, 0, 6, 2);
    dbeSeq = lineEdit(grbLotDig, "dbeSeq");
    dbeSeq->setMaximumWidth(60);
    edtItn = lineEdit(grbLotDig, "edtItn", true);
    edtVei = lineEdit(grbLotDig, "edtVei", true);
    batch->addWidget(caption("Seq.", dbeSeq));
    batch->addWidget(dbeSeq);
    batch->addWidget(caption("Itinerário", edtItn));
    batch->addWidget(edtItn, 2);
    batch->addWidget(caption("Veículo", edtVei));
    batch->addWidget(edtVei, 1);
    grid->addWidget(grbLotDig, r, 7, 1, 4);
    // The odd columns hold the fields and the even ones their labels. Only the fields share the
    // spare width, so the labels stay next to what they name.
    for (int c : {1, 3, 5, 7, 9})
        grid->setColumnStretch(c, 1);
    // Long customer, branch and address texts must not widen the window past the screen.
    for (QComboBox *combo : {dblcboxFil, dblckVendedor, dblckTipoMovto, wwdblckEndereco}) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(12);
    }
}

void TF_pedido::connectHeader()
{
    connect(dbcod_cli, &QLineEdit::editingFinished, this, [this] {
        // The search for a customer not typed opens only for a clerk moving on inside the
        // window: the focus leaving for the window's frame (its close button) or another
        // window asks nothing.
        QWidget *destino = QApplication::focusWidget();
        // focusWidget() is null when no widget of the program has the focus, which counts as
        // outside, just like a widget of another window.
        const bool dentro = destino && (destino == dbcod_cli || isAncestorOf(destino));
        // Both must be missing: nothing typed in the field and no customer stored in the order.
        // With a stored customer the exit is handled even when the focus goes outside.
        const bool semCodigo = dbcod_cli->text().trimmed().isEmpty() &&
                               dm_.tbPedido.FieldByName(text("COD_CLI")).AsInteger() <= 0;
        if (fechando_ || (semCodigo && !dentro))
            return;
        // Passing through the field without typing does not check the customer again. The checks
        // run for a changed code, or while the order has no customer.
        if (dbcod_cli->isModified() || dm_.tbPedido.FieldByName(text("COD_CLI")).AsInteger() <= 0)
            dbcod_cliExit();
        // editingFinished comes both with Enter and with the loss of focus. Clearing the mark
        // keeps the second signal from repeating the checks for the same code.
        dbcod_cli->setModified(false);
    });
    connect(wwdblckEndereco, &QComboBox::currentIndexChanged, this,
            [this] { wwdblckEnderecoChange(); });
    // activated is emitted only for a choice made by the user, so refilling the combo or loading
    // the order does not come here.
    connect(dblcboxFil, &QComboBox::activated, this, [this] { dblcboxFilClick(); });
    connect(btnDetalhesEndereco, &QPushButton::clicked, this,
            [this] { btnDetalhesEnderecoClick(); });
    DBEdit10->setInputMask(text("99/99/9999"));
    connect(DBEdit10, &QLineEdit::editingFinished, this, [this] {
        if (!editing() || !DBEdit10->isModified())
            return;
        // Cleared before any message: a message that takes the focus can emit editingFinished
        // again, and the second pass then stops at the isModified() test.
        DBEdit10->setModified(false);
        // The mask asks only for digits in their places. A date such as 31/02/2026 satisfies it
        // and is refused here, after which the field goes back to the date stored in the order.
        const QDate typed = QDate::fromString(DBEdit10->text(), text("dd/MM/yyyy"));
        if (!typed.isValid()) {
            MensagemSistema(text("Data de entrega inválida."), text("I"));
            mostraDataEntrega();
            DBEdit10->setFocus();
            return;
        }
        dm_.tbPedido.FieldByName(text("DT_ENTREGA")).SetValue(QDateTime(typed, QTime(0, 0)));
        DBEdit10Exit();
        // Filled again from the order after the exit rule has run, so the field shows what is
        // stored and not merely what was typed.
        mostraDataEntrega();
    });
    connect(dblckVendedor, &QComboBox::activated, this, [this] {
        if (!VendedorClique(dm_))
            dbcod_cli->setFocus();
    });
    connect(cbinterno, &QCheckBox::clicked, this,
            [this](bool checked) { AtendimentoInternoClique(dm_, checked); });
}

void TF_pedido::DBEdit10Exit()
{
    if (!DataEntregaSaida(dm_))
        DBEdit10->setFocus();
}

void TF_pedido::buildItems()
{
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(text("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setVisible(false);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    itemModel_ = new db::DatasetModel(nullptr, this);
    itemModel_->setReadOnly(true);
    // The item fields are made again at every opening: their titles follow.
    itemAfterOpen_ = dm_.tbPed_item.AfterOpen;
    // The handler found before is called first, and the titles are set after it. It is chained,
    // not replaced, so whatever it does at each opening still happens while this window is open.
    dm_.tbPed_item.AfterOpen = [this](db::Dataset &d) {
        if (itemAfterOpen_)
            itemAfterOpen_(d);
        configureItemColumns();
    };
    // AfterOpen does not fire for a table that is already open, so its columns are prepared here,
    // before the model is attached to it.
    if (dm_.tbPed_item.Active())
        configureItemColumns();
    itemModel_->setDataset(&dm_.tbPed_item);
    DBGrid1->setModel(itemModel_);
    // The model lists its columns from the dataset, so after a reset their numbers may differ; the
    // order, the hidden margin and the resize modes are applied again.
    connect(itemModel_, &QAbstractItemModel::modelReset, this, [this] { orderItemColumns(); });
    orderItemColumns();
    connect(DBGrid1, &QTableView::doubleClicked, this,
            [this] { ExibeLoteValidadeItem(dm_, this); });
    static_cast<QVBoxLayout *>(layout())->addWidget(DBGrid1, 1);
}

// The position in this list is the position in the grid, from left to right. configureItemColumns
// takes titles and widths from it, orderItemColumns the order; a field missing here is not shown.
QList<TF_pedido::ColunaItem> TF_pedido::ColunasItens() const
{
    return {{"ITEM", "Item", 5},
            {"COD_PROD_EXIBE", "Código", 12},
            {"DESCRICAO", "Descrição", 40},
            {"MARGEM_LUCRO", "Margem Lucro (%)", 8},
            {"QTD", "Qtd", 10},
            {"VR_UNIT", "Vlr.Unit.", 12},
            {"VR_TOTAL", "Vlr.Total", 12},
            {"COD_LSTPRC", "L.Prec.", 8},
            {"UNID1", "Encaix.", 10},
            {"UNID2", "Fator", 10},
            {"TIPO_OPER", "Tipo Op.", 5},
            // The product's own code, beside the code shown: titled apart from it.
            {"COD_PROD", "Cód. Interno", 10}};
}

void TF_pedido::configureItemColumns()
{
    db::Dataset &items = dm_.tbPed_item;
    // One reset of the grid for all the fields, not one for each field shown or hidden.
    items.DisableControls();
    // The guard enables the controls again on every way out, an exception included. Without it the
    // grid would stay frozen.
    const auto oneReset = qScopeGuard([&] { items.EnableControls(); });
    // All fields are hidden first, so a field added to the query stays out of the grid until it is
    // listed in ColunasItens.
    for (int i = 0; i < items.FieldCount(); ++i)
        items.Fields(i).SetVisible(false);
    // A listed field that the dataset does not have is skipped, so the query may leave some of
    // them out.
    for (const ColunaItem &c : ColunasItens())
        if (db::Field *f = items.FindField(text(c.field))) {
            f->SetVisible(true);
            f->SetDisplayLabel(text(c.title));
            f->SetDisplayWidth(c.width);
            // ITEM is a sequence number and keeps its plain form. Other numeric fields get two
            // decimals, and those whose name starts with QTD get three: a VR_UNIT of 24.9 has two
            // places shown, a QTD of 2.5 has three.
            if (f->IsNumeric() && QByteArray(c.field) != "ITEM")
                f->SetDisplayFormat(QByteArray(c.field).startsWith("QTD") ? text("#,##0.000")
                                                                          : text("#,##0.00"));
        }
    // The item area shows these two in its own fields: money with two decimals ("24,90"),
    // quantities with three.
    if (db::Field *f = items.FindField(text("VR_VENDA_ORIG")))
        f->SetDisplayFormat(text("#,##0.00"));
    if (db::Field *f = items.FindField(text("QTD_SOLIC")))
        f->SetDisplayFormat(text("#,##0.000"));
}

// The model lists the fields in the dataset's order; the grid shows them in the clerk's.
void TF_pedido::orderItemColumns()
{
    QHeaderView *header = DBGrid1->horizontalHeader();
    // Columns fitted to their contents would measure every row at each move; the modes are set
    // again below.
    header->setSectionResizeMode(QHeaderView::Interactive);
    int visual = 0;
    for (const ColunaItem &c : ColunasItens()) {
        // Logical numbers are those of the model, visual ones the places on screen. A column that
        // the model lacks gives a negative number and uses up no place.
        const int logical = itemModel_->columnOf(text(c.field));
        if (logical < 0)
            continue;
        // Columns are placed from the left, so each move leaves the earlier ones alone. With
        // DESCRICAO and ITEM in the model's order, ITEM goes to place 0 and pushes DESCRICAO to 1;
        // later columns then slot in between.
        header->moveSection(header->visualIndex(logical), visual++);
    }
    // The header keeps hidden sections by position across resets: only the margin may hide.
    const int margin = itemModel_->columnOf(text("MARGEM_LUCRO"));
    for (int c = 0; c < itemModel_->columnCount(); ++c)
        DBGrid1->setColumnHidden(c, c == margin && !margemVisivel_);
    const int description = itemModel_->columnOf(text("DESCRICAO"));
    // The description column takes the spare width instead of the last one, which buildItems had
    // set to stretch.
    header->setStretchLastSection(false);
    for (int c = 0; c < itemModel_->columnCount(); ++c)
        header->setSectionResizeMode(c, c == description ? QHeaderView::Stretch
                                                         : QHeaderView::ResizeToContents);
}

void TF_pedido::buildFooter()
{
    auto *footer = new QHBoxLayout;
    bbI_prod = button(this, "bbI_prod", "&Inclui Produto");
    bbE_prod = button(this, "bbE_prod", "&Exclui Produto");
    btnDesbloqPed = button(this, "btnDesbloqPed", "Desbloquear");
    // The button only triggers this action, so whatever is connected to the action runs in the
    // same way from any other place that uses it.
    actDesbloqPD = new QAction(text("Desbloquear"), this);
    actDesbloqPD->setObjectName(text("actDesbloqPD"));
    btnDesconto = button(this, "btnDesconto", "Desconto");
    btnParcelas = button(this, "btnParcelas", "&Definir Vencimentos");
    btnLibDesc = button(this, "btnLibDesc", "Lib. Desc.");
    btnEditaComposicao = button(this, "btnEditaComposicao", "Editar Composição");
    bbSalvar = button(this, "bbSalvar", "&Salvar");
    bbFinaliza = button(this, "bbFinaliza", "Finalizar");
    lbl1 = new QLabel(text("Margem de Lucro Pedido  :"), this);
    lbl1->setObjectName(text("lbl1"));
    lblMargemPedido = new QLabel(text("0,00"), this);
    lblMargemPedido->setObjectName(text("lblMargemPedido"));
    lbl2 = new QLabel(text("%"), this);
    lbl2->setObjectName(text("lbl2"));
    auto *totalCaption = new QLabel(text("Total do Pedido:"), this);
    lbltotal = new QLabel(text("0,00"), this);
    lbltotal->setObjectName(text("lbltotal"));
    lbltotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbltotal->setMinimumWidth(120);
    QFont big = lbltotal->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    lbltotal->setFont(big);

    for (QWidget *w :
         std::initializer_list<QWidget *>{bbI_prod, bbE_prod, btnDesbloqPed, btnDesconto,
                                          btnParcelas, btnLibDesc, btnEditaComposicao})
        footer->addWidget(w);
    footer->addStretch(1);
    // The total and the closing buttons on their own line, so the window fits 1280 pixels.
    auto *totals = new QHBoxLayout;
    SpeedButton2 = button(this, "SpeedButton2", "Totais do Pedido");
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    totals->addWidget(SpeedButton2);
    totals->addSpacing(12);
    totals->addWidget(lbl1);
    totals->addWidget(lblMargemPedido);
    totals->addWidget(lbl2);
    totals->addStretch(1);
    totals->addWidget(totalCaption);
    totals->addWidget(lbltotal);
    totals->addSpacing(16);
    totals->addWidget(bbSalvar);
    totals->addWidget(bbFinaliza);
    static_cast<QVBoxLayout *>(layout())->addLayout(footer);
    static_cast<QVBoxLayout *>(layout())->addLayout(totals);

    actAjuda = new QAction(text("Ajuda"), this);
    actAjuda->setObjectName(text("actAjuda"));
    actAjuda->setShortcut(QKeySequence(Qt::Key_F1));
    // F1 answers only while the focus is in this window or one of its children, so other open
    // windows can keep the same key for their own help. The action must also be added to the
    // window to be reachable.
    actAjuda->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actAjuda);
    connect(actAjuda, &QAction::triggered, this, [this] { actAjudaExecute(); });
    connect(btnDesbloqPed, &QPushButton::clicked, actDesbloqPD, &QAction::trigger);
    connect(btnDesconto, &QPushButton::clicked, this,
            [this] { ExibeDescontoTotalPedido(dm_, this); });
    connect(btnParcelas, &QPushButton::clicked, this, [this] { ExibeParcelasPedido(dm_, this); });
    connect(btnLibDesc, &QPushButton::clicked, this, [this] {
        ui::guarded([this] {
            ExibeLiberacaoDescontoLista(
                dm_.Connection(), dm_.tbPedido.FieldByName(text("COD_CLI")).AsInteger(), this);
        });
    });
    conectaGravacao();
}

void TF_pedido::bindHeader()
{
    // The combos are bound while still empty. Their lists are filled in FormShow, and the binder's
    // load() after that places each selection. Delivery date and payment condition are not bound
    // here: mostraDataEntrega and mostraCondicao fill them.
    binder_ = new ui::DatasetEditorBinder(dm_.tbPedido, this);
    binder_->bindCombo(dblcboxFil, text("COD_DIV"));
    binder_->bindNumber(dbcod_cli, text("COD_CLI"), 0);
    binder_->bindDisplay(dbnome_cli, text("NOME_CLI"));
    binder_->bindDisplay(dberazao_social, text("RAZAO_SOCIAL"));
    binder_->bindDisplay(DBEdit1, text("COD_PED"));
    binder_->bindDisplay(DBEdit2, text("DATA"));
    binder_->bindDisplay(DBEdit7, text("DT_VECTO"));
    binder_->bindCombo(dblckVendedor, text("COD_VEND"));
    binder_->bindCombo(dblckTipoMovto, text("TIPO_MOVTO"));
    binder_->bindCombo(wwdblckEndereco, text("COD_ENDERECO"));
    binder_->bindText(DBEdit8, text("OBS"), true);
    binder_->bindCheck(cbinterno, text("FLAG"));
    // The ticked box stores "0".
    binder_->bindCheck(dbcGerAutNF, text("GERAUTNF"), text("0"), text("1"));
    binder_->bindText(dbeCXAPAL, text("CXAPAL"), true);
    binder_->bindText(dbeFuncSep, text("FUNC_SEP"), true);
    binder_->bindDisplay(DBEdit15, text("USUARIO_CADASTRO"));
    binder_->bindDisplay(DBEdit16, text("DATA_HORA_CADASTRO"));
    binder_->bindNumber(dbeFrete, text("VLR_FRETE"), 2);
    // Here the ticked box stores "1", the other way round from dbcGerAutNF above. AtualizaFreteUF
    // depends on it when it compares TIPO_CALC_FRETE with 1.
    binder_->bindCheck(dbchkFreteUF, text("TIPO_CALC_FRETE"), text("1"), text("0"));
    binder_->bindNumber(dbeSeq, text("SEQ_ENTREGA"), 0);
    // The payment condition is shown by its description, which is not a field of the order, so it
    // is looked up whenever the order reports a change.
    condicaoObserver_ = std::make_unique<AvisaPedido>([this] { mostraCondicao(); });
    dm_.tbPedido.addObserver(condicaoObserver_.get());
    mostraCondicao();
}

// Runs at every notice of the order, a very frequent event, so it queries the database only when
// COD_PAGTO differs from the code last shown. A closed table, an absent field or a null code
// counts as no code and leaves the field blank.
void TF_pedido::mostraCondicao()
{
    db::Dataset &p = dm_.tbPedido;
    db::Field *campo = p.Active() ? p.FindField(text("COD_PAGTO")) : nullptr;
    const QVariant codigo = campo && !campo->IsNull() ? QVariant(campo->AsInteger()) : QVariant();
    if (codigo == condicaoMostrada_)
        return;
    // Remembered before the query, so notices with the same code stop at the test above. After a
    // failed query the memory is cleared again, and the next notice makes a new attempt.
    condicaoMostrada_ = codigo;
    QString descricao;
    if (codigo.isValid()) {
        try {
            QSqlQuery q = dm_.Connection().exec(
                text("SELECT DESCRICAO FROM TCPG WHERE COD_EMP = ? AND COD_PAGTO = ?"),
                {p.FieldByName(text("COD_EMP")).AsInteger(), codigo});
            if (q.next())
                descricao = q.value(0).toString().trimmed();
        } catch (const std::exception &) {
            // Shown again at the next change.
            condicaoMostrada_ = QVariant();
        }
    }
    DBEdit11->setText(descricao);
}

// True only while the order is being inserted or changed. The handlers that write to tbPedido test
// it first; a closed or merely browsed order gives false.
bool TF_pedido::editing() const
{
    const db::DatasetState s = dm_.tbPedido.State();
    return s == db::DatasetState::Insert || s == db::DatasetState::Edit;
}

// ---------------------------------------------------------------- life cycle

void TF_pedido::FormCreate()
{
    FormularioExibido = false;
    // The item table's tag is 0 while the order is being prepared and 15 afterwards. Both ways out
    // of this method set 15, and a new return must do the same.
    dm_.tbPed_item.SetTag(0);
    grbLotDig->setVisible(ParametrosPedido::ligado(param_.HABLOTDIG));
    // Any one of the three makes a new order: the list asks for it, the table is closed, or it is
    // only being browsed. A table already in edit without a request for a new order is a stored
    // order: its customer is locked and the opening mode is "2".
    novo_ = lista_.NovoPedido() || !dm_.tbPedido.Active() ||
            dm_.tbPedido.State() == db::DatasetState::Browse;
    const db::DatasetState state = dm_.tbPedido.State();
    if (state == db::DatasetState::Edit && !novo_) {
        dbcod_cli->setEnabled(false);
        estado_.ModoAberturaPedido = text("2");
    } else {
        estado_.ModoAberturaPedido = text("0");
    }
    estado_.InclusaoItem = 0;
    try {
        FiltrosTipoMovimento filtros;
        filtros.TIPO = text("S");
        filtros.ATIVO = text("S");
        filtros.DEVOLUCAO = text("N");
        CarregaTiposMovimento(dm_.adodtslckTipoMovVda, db::currentCompany(), filtros);
        CarregaFiliaisUsuario(dm_.adodtsFilParam, db::currentCompany(), param_.COD_USER,
                              param_.HABVISFIL);
        if (novo_) {
            // A new order starts in the first branch the user may see.
            dm_.adodtsFilParam.First();
            const QVariant branch = dm_.adodtsFilParam.IsEmpty()
                                        ? QVariant()
                                        : dm_.adodtsFilParam.FieldByName(text("COD_DIV")).Value();
            // A user with no branch gives a null value, which toInt() turns into 0. COD_DIV is
            // cleared right after, so that 0 is not left in the order as if it were a branch.
            PreparaNovoPedido(dm_, estado_, param_, branch.toInt());
            if (branch.isNull())
                dm_.tbPedido.FieldByName(text("COD_DIV")).Clear();
            bbE_prod->setVisible(true);
            criado_ = true;
        } else {
            bbI_prod->setVisible(true);
            bbE_prod->setVisible(true);
            // A stored order can be refused here. criado_ then stays false, and the block below
            // cancels the edit and leaves without loading anything more.
            criado_ = AbrePedidoExistente(dm_, estado_, lista_);
            if (!dm_.tbPed_item.Active())
                dm_.tbPed_item.Open();
            if (criado_) {
                // The containers of the stored items, for the changes the clerk makes.
                ListaVasilhames.CarregaVasilhamesPedido(ItensDoPedido(dm_.tbPed_item),
                                                        dm_.Connection(), db::currentCompany());
            }
        }
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), text("E"));
        // A failure anywhere in the preparation counts as an order not taken, even when criado_
        // was already true, so the cancelling below covers it too.
        criado_ = false;
    }
    if (!criado_) {
        // Nothing is kept of an order the window could not take.
        if (editing())
            dm_.tbPedido.Cancel();
        dm_.tbPed_item.SetTag(15);
        return;
    }
    CarregaLoteDigitacao();
    carregaParametrosCodeBar();
    // A reopened finalised order cannot be closed from the caption.
    if (lista_.MarcaReabertura().trimmed() == QLatin1String("S"))
        setWindowFlags(windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint));
    dm_.tbPed_item.SetTag(15);
}

// Show events also come when the window is restored from its minimised state. The lists and
// parameters are loaded only the first time; the activation step runs every time.
void TF_pedido::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!FormularioExibido && criado_)
        FormShow();
    FormActivate();
}

void TF_pedido::FormShow()
{
    // Set before anything else, so a show event arriving while a message of this method is open
    // does not start the loading again.
    FormularioExibido = true;
    estado_.AtendInternoInicial.clear();
    try {
        fillBranches();
        dblckVendedor->setVisible(ParametrosPedido::ligado(param_.HABALTVENDEDORVDA));
        // isVisible() is true only when the parents are visible as well. It works here because
        // showEvent runs with the window already shown; called earlier, it would disable the
        // seller combo and show the label in its place.
        dblckVendedor->setEnabled(dblckVendedor->isVisible());
        DBText1->setVisible(!dblckVendedor->isVisible());
        cbxOperacao->setEnabled(param_.HABTRCDEV.trimmed() != QLatin1String("N"));

        lbltotal->setText(RestauraTotalPedido(dm_.tbPedido));
        estado_.DesbloqueioVerba = false;
        fillMovementTypes();

        const bool inserting = dm_.tbPedido.State() == db::DatasetState::Insert;
        if (inserting) {
            bbE_prod->setVisible(true);
            CarregaVendedores(dm_.adodtsLckVendedor, db::currentCompany(), text("NOME"), true);
        } else {
            // An existing order may keep a seller that left.
            CarregaVendedores(dm_.adodtsLckVendedor, db::currentCompany(), text("NOME"), false);
            // On a stored order the delete button needs both the edit state and the parameter; on
            // a new order it is always offered.
            bbE_prod->setVisible(dm_.tbPedido.State() == db::DatasetState::Edit &&
                                 ParametrosPedido::ligado(param_.HABDESAB_BTEXCLUIR_PEDVENDA));
        }
        fillSellers();
        // The margin depends on the movement type of this order, so HAB_VENDA is looked up by its
        // TIPO_MOVTO. A minimum margin of 0 hides the margin even when the type has "S".
        const QVariant habVenda = dm_.adodtslckTipoMovVda.Lookup(
            text("COD_TIPO_OP"), {dm_.tbPedido.FieldByName(text("TIPO_MOVTO")).Value()},
            text("HAB_VENDA"));
        const bool margin =
            param_.PERC_LUCRO_MIN_PED > 0 && habVenda.toString().trimmed() == QLatin1String("S");
        for (QLabel *l : {lbl1, lblMargemPedido, lbl2})
            l->setVisible(margin);
        // orderItemColumns reads this flag to hide or show the margin column, so it is set first.
        // The call is explicit because changing the flag resets no model.
        margemVisivel_ = margin;
        orderItemColumns();
        if (dm_.tbPedido.State() == db::DatasetState::Edit)
            estado_.AtendInternoInicial = dm_.tbPedido.FieldByName(text("FLAG")).AsString();

        ReiniciaBotaoDesbloqueio();
        carregaParametrosCodeBar();
        estado_.LogDesempenhoPedido = app::LogDesempenhoAtivo(text("UF_PEDIDO"), dm_.Connection());
        // Must come before the instalments block below, which looks at whether btnParcelas is
        // visible.
        applyParameters();
        btnDocumentoRelacional->setVisible(ExibeBotaoDocumentoRelacional(dm_));
        CarregaEnderecosCliente();

        if (btnParcelas->isVisible()) {
            if (inserting) {
                // The instalment table belongs to dm_ and outlives the window, so a new order must
                // not start with the instalments of the one before it.
                if (dm_.tbpedido_parc.Active()) {
                    dm_.tbpedido_parc.EmptyDataSet();
                    dm_.tbpedido_parc.Close();
                }
            } else {
                // Closed first, so that it opens again with this order's company and number as
                // parameters and not with the rows it already had.
                dm_.tbpedido_parc.Close();
                dm_.tbpedido_parc.ParamByName(text("COD_EMP"))
                    .SetValue(dm_.tbPedido.FieldByName(text("COD_EMP")).Value());
                dm_.tbpedido_parc.ParamByName(text("COD_PED"))
                    .SetValue(dm_.tbPedido.FieldByName(text("COD_PED")).Value());
                dm_.tbpedido_parc.Open();
            }
        }
        CarregaLotesValidadeManuais();
        btnEditaComposicao->setEnabled(dm_.cdsComposicoesPed.Active() &&
                                       dm_.cdsItensComposicoesPed.Active());
        estado_.ComposicaoKitAplicada = false;
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), text("E"));
    }
    // Comes after the lists are filled, because a combo can only select a key it contains. It
    // stands outside the try block, so the order's fields are shown even when some list failed to
    // load.
    binder_->load();
    binder_->updateEditable();
    mostraDataEntrega();
    try {
        carregaUnidades();
        AtualizaMargemPedido(0);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), text("E"));
    }
}

// Fills the date from the order, blank when the table is closed or empty or the date is not valid.
// Typing is allowed only while the order is being edited, and this is settled again at every call.
void TF_pedido::mostraDataEntrega()
{
    const QDate date = dm_.tbPedido.Active() && !dm_.tbPedido.IsEmpty()
                           ? dm_.tbPedido.FieldByName(text("DT_ENTREGA")).AsDate()
                           : QDate();
    DBEdit10->setText(date.isValid() ? date.toString(text("dd/MM/yyyy")) : QString());
    DBEdit10->setModified(false);
    DBEdit10->setReadOnly(!editing());
}

void TF_pedido::applyParameters()
{
    btnDesconto->setVisible(ParametrosPedido::ligado(param_.HAB_DESCONTO_TOTAL) &&
                            ParametrosPedido::ligado(param_.HAB_DESCONTO_TOTAL_PEDIDO));
    btnParcelas->setVisible(ParametrosPedido::ligado(param_.HAB_DEF_VENC_PED));
    btnLibDesc->setVisible(ParametrosPedido::ligado(param_.PERMITE_DESC_FORA_LISTA) &&
                           ParametrosPedido::ligado(param_.DESC_FORA_LISTA));
}

// Brings the due date up to date at each show, for TIPOFORMPED "1" only, and loads the fields
// again because the order may have changed beneath them.
void TF_pedido::FormActivate()
{
    if (criado_ && param_.TIPOFORMPED.trimmed() == QLatin1String("1")) {
        try {
            AtualizaVencimentoAtivacao(dm_, lista_);
            binder_->load();
        } catch (const std::exception &e) {
            MensagemSistema(errorMessage(e), text("E"));
        }
    }
    dblckTipoMovto->setEnabled(!ParametrosPedido::ligado(param_.BLOQ_ALT_TIPOMOVTO));
}

void TF_pedido::closeEvent(QCloseEvent *event)
{
    // An order that was not taken has nothing to save or release, so the window just closes.
    if (!criado_) {
        event->accept();
        return;
    }
    // Closing drops what was keyed and not saved: the clerk is asked first (the broker wizard
    // takes its window back on its own terms).
    if (!estado_.OperacaoBrokerAtiva && lista_.MarcaReabertura().trimmed() != QLatin1String("S") &&
        temItensNaoGravados() &&
        !ConfirmacaoSistema(text("Os itens digitados neste pedido ainda não foram gravados. "
                                 "Deseja fechar a janela e descartá-los?"),
                            text("N"))) {
        event->ignore();
        return;
    }
    // Nothing has been torn down yet at this point, so when the closing is refused the window
    // stays open and fully usable.
    if (!FechaPedido(dm_, lista_)) {
        event->ignore();
        return;
    }
    // From here on the destructor leaves the order's status alone, and the customer field's
    // editingFinished, sent as the focus goes, starts no check or search.
    fechando_ = true;
    gravaTrace(text("ATUALIZA_STATUS_PED"));
    gravaTrace(text("PESQ_PED_TELA"));
    gravaTrace(text("CLOSE_UF_PEDIDO"));
    try {
        CarregaVendedores(dm_.adodtsLckVendedor, db::currentCompany(), text("COD_VEND"), true);
    } catch (const std::exception &) {
        // The list is read again by the next window that needs it.
    }
    if (dm_.tbpedido_parc.Active())
        dm_.tbpedido_parc.EmptyDataSet();
    for (db::Dataset *d : {&dm_.cdsComposicoesPed, &dm_.cdsItensComposicoesPed})
        d->Close();
    // Deletion on close is deferred to the event loop. Leaving the registries now keeps the
    // closing window from being found as the open one in between; the destructor's own calls cover
    // a window freed without closing.
    RemoveJanelaPedido(this);
    ui::retiraInstanciaUnica(QStringLiteral("TF_pedido"), this);
    fechando_ = true;
    event->accept();
}

// Three cases count as unsaved: an item under edit that already has a product code, any item in a
// new order, and changes to a stored order still waiting in the cache. An item just started with
// no code is not worth a question.
bool TF_pedido::temItensNaoGravados() const
{
    const db::Dataset &items = dm_.tbPed_item;
    if (!items.Active())
        return false;
    if (itemEmEdicao() && !items.FieldByName(text("COD_PROD")).AsString().trimmed().isEmpty())
        return true;
    if (novo_ && items.RecordCount() > 0)
        return true;
    return items.CachedUpdates() && items.UpdatesPending();
}

// ---------------------------------------------------------------- lists

void TF_pedido::fillBranches()
{
    fillCombo(dblcboxFil, dm_.adodtsFilParam, "COD_DIV", "Filial");
}

void TF_pedido::fillSellers()
{
    fillCombo(dblckVendedor, dm_.adodtsLckVendedor, "COD_VEND", "NOME");
}

void TF_pedido::fillMovementTypes()
{
    fillCombo(dblckTipoMovto, dm_.adodtslckTipoMovVda, "COD_TIPO_OP", "APELIDO");
}

void TF_pedido::fillAddresses()
{
    // Each added item could otherwise pass for a change of address and recalculate the freight.
    // The caller loads the binder afterwards to select the order's address.
    const QSignalBlocker quiet(wwdblckEndereco);
    wwdblckEndereco->clear();
    if (!adodtsEndClientes.Active())
        return;
    for (adodtsEndClientes.First(); !adodtsEndClientes.Eof(); adodtsEndClientes.Next()) {
        const auto v = [this](const char *f) {
            return adodtsEndClientes.FieldByName(text(f)).AsString().trimmed();
        };
        // Empty parts are left out together with their separators. APELIDO "Casa", ENDERECO "Rua
        // A", NUMERO "10", BAIRRO "Centro", CIDADE "Santos" and UF "SP" give "Casa: Rua A, 10 -
        // Centro - Santos/SP"; with no number and no APELIDO it is "Rua A - Centro - Santos/SP".
        QString shown = v("ENDERECO");
        if (!v("NUMERO").isEmpty())
            shown += text(", ") + v("NUMERO");
        if (!v("BAIRRO").isEmpty())
            shown += text(" - ") + v("BAIRRO");
        shown += text(" - ") + v("CIDADE") + text("/") + v("UF");
        if (!v("APELIDO").isEmpty())
            shown = v("APELIDO") + text(": ") + shown;
        wwdblckEndereco->addItem(shown,
                                 adodtsEndClientes.FieldByName(text("COD_ENDERECO")).Value());
    }
    adodtsEndClientes.First();
}

// ---------------------------------------------------------------- customer and address

void TF_pedido::dbcod_cliEnter()
{
    // Releases granted for one customer must not serve the next, so both are withdrawn as soon as
    // the clerk goes back to the code.
    estado_.DesbloqueioCliente = false;
    estado_.DesbloqueioValorMinimo = false;
    if (dm_.tbPedido.State() == db::DatasetState::Insert)
        lbltotal->setText(text("0,00"));
}

void TF_pedido::dbcod_cliExit()
{
    // The windows opened below take the focus from the field, which can emit editingFinished
    // again; VerificandoCliente stops that second pass. With the focus on the branch combo nothing
    // is checked, so the clerk can choose the branch before the customer.
    if (!criado_ || VerificandoCliente || dblcboxFil->hasFocus() || !editing())
        return;
    db::Dataset &pedido = dm_.tbPedido;
    const QString typed = dbcod_cli->text().trimmed();
    VerificandoCliente = true;
    // Resets the flag on each of the returns below and on an exception. Left set, it would block
    // every later check of the customer.
    const auto done = qScopeGuard([this] { VerificandoCliente = false; });
    if (typed == QLatin1String("0")) {
        MensagemSistema(text("Cliente não encontrado "), text("I"));
        pedido.FieldByName(text("COD_CLI")).Clear();
        binder_->load();
        dbcod_cli->setFocus();
        return;
    }
    // With no customer in the order, one is chosen: by escolheCliente when that function is set,
    // otherwise in the search window. Giving up returns to the code without touching the order.
    if (pedido.FieldByName(text("COD_CLI")).AsInteger() <= 0) {
        int chosen = 0;
        if (escolheCliente) {
            chosen = escolheCliente();
        } else {
            TF_conCliente consulta(dm_.Connection(), this);
            consulta.setWindowModality(Qt::ApplicationModal);
            if (consulta.exec() == QDialog::Accepted)
                chosen = consulta.CodCli();
        }
        if (chosen <= 0) {
            dbcod_cli->setFocus();
            return;
        }
        pedido.FieldByName(text("COD_CLI")).SetValue(chosen);
    }
    pedido.FieldByName(text("USUARIO_CADASTRO")).SetValue(param_.NOME);

    // These callbacks let the customer rules open their windows with this form as parent, without
    // the rules having to know the form.
    GanchosClientePedido ganchos;
    ganchos.DesbloqueiaCliente = [this](const QString &motivo) {
        ExibeDesbloqueioCliente(dm_.Connection(), estado_, motivo, this);
    };
    ganchos.ExibeBloqueioVenda = [this](int customer, const QString &title,
                                        const QString &mensagem) {
        ExibeBloqueioVendaCliente(dm_.Connection(), db::currentCompany(), customer, title, mensagem,
                                  this);
    };
    const ResultadoClientePedido r = PreparaClientePedido(
        dm_, estado_, lista_, pedido.FieldByName(text("COD_CLI")).AsString(), ganchos);
    // The preparation works on the order's dataset, so the fields are read again before any
    // decision about the focus.
    binder_->load();
    mostraDataEntrega();
    // The focus sent back to the code ends the work here: the addresses are not loaded and the
    // clerk has to deal with the customer first.
    if (r.foco == FocoCliente::CodigoCliente) {
        dbcod_cli->setFocus();
        return;
    }
    if (!CarregaEnderecosCliente()) {
        dbcod_cli->setFocus();
        return;
    }
    if (r.foco == FocoCliente::Observacao)
        DBEdit8->setFocus();
}

bool TF_pedido::CarregaEnderecosCliente()
{
    // The sales:: prefix is needed: this method has the same name and would hide the free
    // function. AtualizaFreteUF below does the same.
    const ResultadoEnderecos r = sales::CarregaEnderecosCliente(dm_.tbPedido, adodtsEndClientes);
    wwdblckEndereco->setEnabled(r.comboHabilitado);
    // On success with the combo disabled the list is left as it is. On failure it is emptied, so
    // the addresses of another customer cannot be picked.
    if (r.ok && r.comboHabilitado && adodtsEndClientes.Active())
        fillAddresses();
    else if (!r.ok)
        wwdblckEndereco->clear();
    // Changes made to the combo while the binder loads are ignored by wwdblckEnderecoChange, so
    // the freight is updated by the explicit call that follows.
    binder_->load();
    if (r.ok)
        AtualizaFreteUF();
    return r.ok;
}

void TF_pedido::wwdblckEnderecoChange()
{
    if (binder_->loading())
        return;
    AtualizaFreteUF();
}

void TF_pedido::AtualizaFreteUF()
{
    const FreteUF f = sales::AtualizaFreteUF(dm_.Connection(), dm_.tbPedido, adodtsEndClientes,
                                             param_.BLOQ_CALCULO_FRETE_PED);
    ValorFreteUF = f.valor;
    dbchkFreteUF->setVisible(f.visivel);
    dbchkFreteUF->setEnabled(f.habilitado);
    // The tick only mirrors TIPO_CALC_FRETE as the order already holds it. Without the blocker it
    // could be taken for a change by the clerk and written back.
    const QSignalBlocker quiet(dbchkFreteUF);
    dbchkFreteUF->setChecked(dm_.tbPedido.FieldByName(text("TIPO_CALC_FRETE")).AsInteger() == 1);
}

void TF_pedido::dblcboxFilClick()
{
    carregaParametrosCodeBar();
}

void TF_pedido::gravaTrace(const QString &step)
{
    // Writes only when FormShow read "S" for the performance log, so a normal closing costs no
    // file access.
    if (estado_.LogDesempenhoPedido != QLatin1String("S"))
        return;
    try {
        app::GravaLogDesempenho(text("GRAVAR PEDIDO"), param_.NOME, step);
    } catch (const std::exception &e) {
        // The trace is a diagnostic: a folder that cannot be written does not hold the order.
        qWarning("%s", qPrintable(errorMessage(e)));
    }
}

void TF_pedido::carregaParametrosCodeBar()
{
    // Labels and bar codes are read with the parameters of the order's branch. The program's
    // barcode module reports its own failure; without it (tests) there is nothing to load.
    if (!catalogue::dm_CodeBar() || !dm_.tbPedido.Active() || dm_.tbPedido.IsEmpty())
        return;
    catalogue::CarregaParametrosCodeBar(
        QString::number(db::currentCompany()),
        QString::number(dm_.tbPedido.FieldByName(text("COD_DIV")).AsInteger()));
}

void TF_pedido::btnDetalhesEnderecoClick()
{
    // An order with FLAG_EC "S" can show its details without a loaded address list; any other
    // needs at least one address. Both need a customer.
    const bool ecommerce =
        dm_.tbPedido.FieldByName(text("FLAG_EC")).AsString().trimmed() == QLatin1String("S");
    if (dm_.tbPedido.FieldByName(text("COD_CLI")).AsInteger() <= 0 ||
        (!ecommerce && (!adodtsEndClientes.Active() || adodtsEndClientes.IsEmpty())))
        return;
    TfrmDetalhesEndereco detalhes(
        TextoEnderecoPedido(dm_.Connection(), db::currentCompany(),
                            dm_.tbPedido.FieldByName(text("COD_PED")).AsInteger(), ecommerce,
                            &adodtsEndClientes, wwdblckEndereco->currentData()),
        this);
    detalhes.setWindowFlag(Qt::Window);
    detalhes.exec();
}

void TF_pedido::actAjudaExecute()
{
    TfrmTemplateAjuda::ShowHelp(this);
}

// ---------------------------------------------------------------- batches and releases

void TF_pedido::CarregaLoteDigitacao()
{
    if (!ParametrosPedido::ligado(param_.HABLOTDIG))
        return;
    const auto lote = sales::CarregaLoteDigitacao(dm_.Connection(), dm_.tbPedido, lista_);
    if (!lote)
        return;
    edtItn->setText(lote->ITNDES);
    edtVei->setText(lote->MODELO);
    grbLotDig->setTitle(lote->caption());
}

// Starts with an empty table of manual lots, then copies into it those of a stored order; a new
// order has none to read. Only rows with TIPO_INCLUSAO 'M' are taken.
void TF_pedido::CarregaLotesValidadeManuais()
{
    db::Dataset &links = dm_.tbItemLoteValidade;
    try {
        if (links.Active())
            links.EmptyDataSet();
        else if (links.FieldCount() > 0 || !links.FieldDefs().isEmpty())
            links.CreateDataSet();
        if (!links.Active() || novo_)
            return;
        QSqlQuery q = dm_.Connection().exec(
            text("SELECT COD_EMP, COD_PROD, COD_PED, ITEM, NUM_LOTE, QTD_UTILIZ_LOTE, DT_BAIXA, "
                 "TIPO_INCLUSAO FROM PV_PED_ITEM_LOTVAL WHERE COD_EMP = ? AND COD_PED = ? "
                 "AND TIPO_INCLUSAO = 'M'"),
            {dm_.tbPedido.FieldByName(text("COD_EMP")).Value(),
             dm_.tbPedido.FieldByName(text("COD_PED")).Value()});
        while (q.next()) {
            links.Append();
            // The 8 is the number of columns in the SELECT above, and the two must change
            // together. Values are matched by upper-case field name, and a column the table does
            // not have is skipped.
            for (int i = 0; i < 8; ++i)
                if (db::Field *f = links.FindField(q.record().fieldName(i).toUpper()))
                    f->SetValue(q.value(i));
            links.Post();
        }
    } catch (const std::exception &e) {
        // After an error halfway, the rows already copied are dropped, so the window works with
        // all the manual lots or with none.
        if (links.Active())
            links.EmptyDataSet();
        MensagemSistema(
            text("ERRO ao pesquisar Lote Validade de inserção manual! \rMsg.Original: ") +
                errorMessage(e),
            text("E"));
    }
}

void TF_pedido::ReiniciaBotaoDesbloqueio()
{
    estado_.DesbloqueioTpMovtoPendente = false;
    estado_.PiscaBotaoDesbloqueio = 0;
    btnDesbloqPed->setIcon(Image1);
}

// Keying over a number replaces it; a click places its cursor after the focus came, so the
// selection is made again once the click is over.
void TF_pedido::selecionaNumero(QLineEdit *edit, Qt::FocusReason reason)
{
    edit->selectAll();
    // A delay of zero runs the selection after the events already waiting, the click among them.
    // With the field as context the call is dropped if the field is destroyed, and the focus test
    // covers a clerk who has already moved on.
    if (reason == Qt::MouseFocusReason)
        QTimer::singleShot(0, edit, [edit] {
            if (edit->hasFocus())
                edit->selectAll();
        });
}

// A handler that moved the focus to a number filled it afterwards: it is selected now.
void TF_pedido::numeroRecebeuFoco(QObject *watched) const
{
    // The watched field itself is left out, since selecionaNumero already looks after it. Both
    // possible targets are line edits, which makes the cast below valid.
    QWidget *agora = QApplication::focusWidget();
    if (agora != watched && (agora == DBEdit5 || agora == DBEdit6))
        static_cast<QLineEdit *>(agora)->selectAll();
}

bool TF_pedido::eventFilter(QObject *watched, QEvent *event)
{
    // The product area follows the focus as the clerk moves through it; handlers that move
    // the focus themselves are not re-entered.
    if (!tratandoItem_ && criado_ && watched == DBGrid1 && event->type() == QEvent::KeyRelease) {
        // Handled on release because by then the grid has already moved its current row; on the
        // key press the old row would still be current.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
            key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End)
            DBGrid1CellClick();
    }
    if (!tratandoItem_ && criado_ &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut ||
         event->type() == QEvent::KeyPress)) {
        // During a focus-out event Qt already reports the widget that receives the focus, so the
        // exit handlers can tell where the clerk is going. It may be null when the focus leaves
        // the program.
        QWidget *destino = QApplication::focusWidget();
        if (event->type() == QEvent::FocusIn) {
            if (watched == DBEdit3)
                DBEdit3Enter();
            else if (watched == DBEdit4)
                DBEdit4Enter();
            else if (watched == DBEdit5)
                DBEdit5Enter();
            else if (watched == DBEdit6)
                DBEdit6Enter();
            // The entry handler may have sent the focus elsewhere. The number is selected only if
            // the field still has it; a number field that received it instead is handled by
            // numeroRecebeuFoco.
            if ((watched == DBEdit5 || watched == DBEdit6) && QApplication::focusWidget() == watched)
                selecionaNumero(static_cast<QLineEdit *>(watched),
                                static_cast<QFocusEvent *>(event)->reason());
            numeroRecebeuFoco(watched);
        } else if (event->type() == QEvent::FocusOut) {
            if (watched == DBEdit3)
                DBEdit3Exit(destino);
            else if (watched == DBEdit5)
                DBEdit5Exit(destino);
            else if (watched == dbeLstPrc)
                dbeLstPrcExit();
            else if (watched == DBEdit6)
                DBEdit6Exit(destino);
            else if (watched == dbcbbTipoOper && itemEmEdicao())
                DBEdit5Exit(destino);
            // An item is left only by saving it or by Esc.
            else if (watched == BitBtn1 && BitBtn1->isEnabled() && itemEmEdicao() &&
                     destino != DBEdit5)
                BitBtn1->setFocus();
            numeroRecebeuFoco(watched);
        } else {
            const int key = static_cast<QKeyEvent *>(event)->key();
            const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
            if (watched == DBEdit3 && key == Qt::Key_Escape) {
                DBEdit3Esc();
                return true;
            }
            // A handler that gave the code the focus (after an item save, "Inclui Produto")
            // did not start the next item: the clerk's first key in the code starts it.
            const bool modificador = key == Qt::Key_Shift || key == Qt::Key_Control ||
                                     key == Qt::Key_Alt || key == Qt::Key_Meta;
            // Modifiers and Tab only pass through and start nothing. When DBEdit3Enter refuses to
            // start an item the key is swallowed; otherwise it goes on to the field and becomes
            // the first character typed.
            if (watched == DBEdit3 && !itemEmEdicao() && !modificador && key != Qt::Key_Tab &&
                key != Qt::Key_Backtab && !DBEdit3Enter())
                return true;
            if (watched == DBGrid1 && enter) {
                DBGrid1Enter();
                return true;
            }
            // The clerk keys the whole item with Enter: on "OK" it saves the item.
            if (watched == BitBtn1 && enter) {
                // The key is consumed even while the button is disabled, so Enter never travels on
                // to another widget.
                if (BitBtn1->isEnabled())
                    BitBtn1Click();
                return true;
            }
            if (enter && (watched == DBEdit3 || watched == dbeLstPrc || watched == lcbunid ||
                          watched == DBEdit5 || watched == DBEdit6 || watched == DBEdit14)) {
                // Enter goes from DBEdit5 to DBEdit6, or straight to the button when DBEdit6 is
                // disabled. lcbunid and DBEdit14 lead to DBEdit5, and the remaining fields follow
                // the tab order.
                if (watched == DBEdit5)
                    (DBEdit6->isEnabled() ? static_cast<QWidget *>(DBEdit6) : BitBtn1)->setFocus();
                else if (watched == lcbunid || watched == DBEdit14)
                    DBEdit5->setFocus();
                else
                    focusNextChild();
                return true;
            }
            if (watched == BitBtn1 && key == Qt::Key_Escape) {
                // Disabled before the focus moves: disabling a focused button already makes Qt
                // pass the focus on, and the focus-out branch above would pull it back to a button
                // still enabled.
                BitBtn1->setEnabled(false);
                DBEdit5->setFocus();
                return true;
            }
        }
    }
    // These two header fields stand outside the tratandoItem_ and criado_ test, so they answer to
    // the focus even while an item handler is at work.
    if (watched == dbcod_cli && event->type() == QEvent::FocusIn)
        dbcod_cliEnter();
    if (watched == DBEdit8 && event->type() == QEvent::FocusIn && editing() &&
        ObservacaoEntrada(dm_) == FocoCliente::CodigoCliente)
        dbcod_cli->setFocus();
    // Only the keys dealt with above return true and stop there. All other events, including each
    // focus change, still reach the widget.
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvo::sales
