/*
 * Builds the stock count window, connects its controls to their handlers and runs the search for
 * counts. The constructor creates the models first, then a search tab and a detail tab, and only
 * then connects signals, since the wiring uses the widgets the builders create. A search fills
 * header_, which headerModel_ shows in the search grid; turning to the detail tab loads the
 * current row unless an edit is open. The detail tab keeps a common header above a stack of three
 * pages: plain items, inventory panel and spreadsheet import. Actions run inside ui::guarded,
 * except the one that closes the window.
 */
#include "inventory/ui/frm_transacao_avulsa_contagem.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "inventory/count_transaction_search.h"
#include "stock/ui/count_dialogs.h"
#include "stock/ui/ry_custom_progress_bar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::inventory {

namespace {

// Returns the pointer it was given with its concrete type intact, so a widget or action can be
// created, named and stored in its typed field in one expression. The name is read as Latin-1, so
// keep accented letters out of a UTF-8 source literal here.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Read-only rather than disabled: the user can still focus the field and copy from it, and code
// can still set its text.
QLineEdit *readOnlyEdit(const char *name, QWidget *parent)
{
    auto *edit = named(new QLineEdit(parent), name);
    edit->setReadOnly(true);
    return edit;
}

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    return named(new QPushButton(text, parent), name);
}

// The view does not take ownership of the model. headerModel_ and itemsModel_ are children of the
// form, so they outlive a change of view. Selection is one whole row at a time, which lets a grid
// stand for one current record.
QTableView *grid(const char *name, QAbstractItemModel *model, QWidget *parent)
{
    auto *view = named(new QTableView(parent), name);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->hide();
    return view;
}

} // namespace

// The order matters. The models come before the pages because the grids receive them on creation,
// and the pages come before wireActions, setupItemGrid and the filling of the combos because
// buildDetailPage creates those widgets. The rights are applied at the end, after
// setEditing(false).
TfrmTransacaoAvulsaContagem::TfrmTransacaoAvulsaContagem(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db), header_(std::make_unique<db::Dataset>(db))
{
    setObjectName(QStringLiteral("frmTransacaoAvulsaContagem"));
    setWindowTitle(Caption());
    // Closing the window destroys it, so it must be created with new and no pointer to it may be
    // used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    header_->setName(QStringLiteral("adodtsTransacaoAvulsaEstoque"));
    headerModel_ = new db::DatasetModel(header_.get(), this);
    // The search grid is for browsing only; header_ is not to be changed through its cells.
    headerModel_->setReadOnly(true);
    // The 10 columns match the ten labels below. A column added in one place needs the other, and
    // code that addresses cells by number depends on this order.
    itemsModel_ = new QStandardItemModel(0, 10, this);
    itemsModel_->setHorizontalHeaderLabels(
        {QStringLiteral("Cód. Prod."), QStringLiteral("Descrição"), QStringLiteral("Qtd."),
         QStringLiteral("Unid Padrão "), QStringLiteral("EAN"), QStringLiteral("Conversão Unid"),
         QStringLiteral("Fator"), QStringLiteral("Encaixotamento Unid"),
         QStringLiteral("Fator P.E"), QStringLiteral("Val. Custo")});

    tlbPrincipal = named(new QToolBar(this), "tlbPrincipal");
    // The toolbar owns the actions it creates, and they appear in the order of these calls.
    const auto action = [this](const QString &text, const char *name) {
        return named(tlbPrincipal->addAction(text), name);
    };
    actNovo = action(QStringLiteral("Novo"), "actNovo");
    actAlterar = action(QStringLiteral("Alterar"), "actAlterar");
    actSalvar = action(QStringLiteral("Salvar"), "actSalvar");
    actCancelar = action(QStringLiteral("Cancelar"), "actCancelar");
    actExcluir = action(QStringLiteral("Excluir"), "actExcluir");
    actPesquisar = action(QStringLiteral("Pesquisar"), "actPesquisar");
    actImprimir = action(QStringLiteral("Imprimir"), "actImprimir");
    actFechar = action(QStringLiteral("Fechar"), "actFechar");

    pgcPrincipal = named(new QTabWidget(this), "pgcPrincipal");
    // Tab order is part of the logic: the search is index 0 and the data index 1, and both the
    // double click on the grid and pgcPrincipalChange test or set that 1. Adding the first tab
    // makes it current and emits currentChanged, which goes unheard because wireActions has not
    // run yet.
    pgcPrincipal->addTab(buildSearchPage(), QStringLiteral("Pesquisa"));
    pgcPrincipal->addTab(buildDetailPage(), QStringLiteral("Dados"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tlbPrincipal);
    layout->addWidget(pgcPrincipal, 1);
    wireActions();
    setupItemGrid();
    stock::TRyDBComboTipoMercadoria::Prepare(*cbxTipoMercadoria);
    // The list shows the branch text and keeps its code as item data, so read the choice with
    // currentData. It holds the branches returned for the current company and user.
    for (const auto &[code, text] :
         stock::FiliaisContagem(db_, db::currentCompany(), userCode()))
        cbxFilial->addItem(text, code);
    // Qt selects the first item added to an empty combo. Going back to -1 leaves no branch chosen,
    // so currentData is an invalid QVariant until one is picked.
    cbxFilial->setCurrentIndex(-1);
    setEditing(false);
    // The rights of "Transações Estoque - Contagem"; each write path checks them again.
    ui::AplicaPermissoesPorItemMenu(db_, userCode(), db::currentCompany(), QStringLiteral("Estoques"),
                                    11, 3, actNovo, actAlterar, actExcluir);
}

// Left to themselves the two would go in the wrong order: header_ is destroyed with the members,
// whereas headerModel_, a child object, would last until the QObject base is torn down. Deleting a
// child by hand also takes it off its parent's list, so it is not deleted twice.
TfrmTransacaoAvulsaContagem::~TfrmTransacaoAvulsaContagem()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
    // The model observes the dataset: it goes first.
    delete headerModel_;
}

QString TfrmTransacaoAvulsaContagem::Caption()
{
    return QStringLiteral(":: Transações Estoque - Contagem ::");
}

// The two radio buttons share a parent, which makes them exclude each other. PesquisaTransacoes
// therefore needs to look only at rdbOpc1 to know the search field.
QWidget *TfrmTransacaoAvulsaContagem::buildSearchPage()
{
    auto *page = named(new QWidget(pgcPrincipal), "tbsPesquisa");
    rdbOpc1 = named(new QRadioButton(QStringLiteral("Código"), page), "rdbOpc1");
    rdbOpc1->setChecked(true);
    rdbOpc2 = named(new QRadioButton(QStringLiteral("Filial"), page), "rdbOpc2");
    chkSemelhanca = named(new QCheckBox(QStringLiteral("Por Semelhança"), page), "chkSemelhanca");
    edtTxtPesquisa = named(new QLineEdit(page), "edtTxtPesquisa");
    // Both search fields are numbers.
    edtTxtPesquisa->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtTxtPesquisa));
    // Key releases in this field reach eventFilter, which starts the search as the user types.
    edtTxtPesquisa->installEventFilter(this);
    auto *all = button(QStringLiteral("Todos os registros"), "btnTodos", page);
    // Passing false lists without a criterion: the text and the options stay on screen but are
    // ignored.
    connect(all, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { PesquisaTransacoes(false); }); });
    grdPesquisa = grid("grdPesquisa", headerModel_, page);
    // Only the tab is changed here. The resulting currentChanged signal leads to
    // pgcPrincipalChange, which does the loading, so calling a load here as well would do it
    // twice.
    connect(grdPesquisa, &QTableView::doubleClicked, this,
            [this] { pgcPrincipal->setCurrentIndex(1); });
    auto *options = new QHBoxLayout;
    options->addWidget(rdbOpc1);
    options->addWidget(rdbOpc2);
    options->addWidget(chkSemelhanca);
    options->addWidget(edtTxtPesquisa, 1);
    options->addWidget(all);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(options);
    layout->addWidget(grdPesquisa, 1);
    return page;
}

// Creates the fields common to all three item pages. The combos keep the stored code as item data
// and the caption as text.
QWidget *TfrmTransacaoAvulsaContagem::buildHeader(QWidget *parent)
{
    auto *box = named(new QGroupBox(parent), "grpCabecalho");
    edtCodLanc = readOnlyEdit("edtCodLanc", box);
    cbxFilial = named(new QComboBox(box), "cbxFilial");
    // A long branch name is shown cut rather than widening the window past a clerk's screen.
    cbxFilial->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With the policy above, the width is worked out from these 10 characters and not from the
    // longest branch name.
    cbxFilial->setMinimumContentsLength(10);
    edtDtDoc = readOnlyEdit("edtDtDoc", box);
    edtData = named(new QDateEdit(box), "edtData");
    edtData->setCalendarPopup(true);
    edtData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    cbxTipoEstoque = named(new QComboBox(box), "cbxTipoEstoque");
    // The data are the texts "0", "1" and "2", not integers. Two of the captions end in a blank,
    // so identify a choice by its data, not by its caption.
    cbxTipoEstoque->addItem(QStringLiteral("Físico "), QStringLiteral("0"));
    cbxTipoEstoque->addItem(QStringLiteral("Fiscal "), QStringLiteral("1"));
    cbxTipoEstoque->addItem(QStringLiteral("Ambos"), QStringLiteral("2"));
    edtObservacao = named(new QLineEdit(box), "edtObservacao");
    // The limit also holds for text set by code: QLineEdit cuts anything beyond 100 characters
    // without an error. The same goes for the 25 of edtApelido.
    edtObservacao->setMaxLength(100);
    edtSituacao = readOnlyEdit("edtSituacao", box);
    edtResponsavel = readOnlyEdit("edtResponsavel", box);
    edtDtProcesso = readOnlyEdit("edtDtProcesso", box);
    edtTipoFechto = readOnlyEdit("edtTipoFechto", box);
    cbxTipoInventario = named(new QComboBox(box), "cbxTipoInventario");
    cbxTipoInventario->addItem(QStringLiteral("Inventário Parcial"), QStringLiteral("P"));
    cbxTipoInventario->addItem(QStringLiteral("Inventário Total"), QStringLiteral("T"));
    edtApelido = named(new QLineEdit(box), "edtApelido");
    edtApelido->setMaxLength(25);
    cbxTipoMercadoria = named(new TRyCheckCombo(box), "cbxTipoMercadoria");
    chkImportacao =
        named(new QCheckBox(QStringLiteral("Importar os produtos via planilha"), box), "chkImportacao");
    btnK280 = button(QStringLiteral("SPED Fiscal - Inclusão no Registro K280"), "btnK280", box);

    auto *layout = new QGridLayout(box);
    // Each logical column takes two grid columns, the label in column * 2 and the field right
    // after it. For example, add(1, 2, ...) puts the "Status" label in grid column 4 and
    // edtSituacao in column 5 of row 1.
    const auto add = [layout, box](int row, int column, const QString &caption, QWidget *w) {
        layout->addWidget(new QLabel(caption, box), row, column * 2);
        layout->addWidget(w, row, column * 2 + 1);
    };
    add(0, 0, QStringLiteral("Cód. Lancto"), edtCodLanc);
    add(0, 1, QStringLiteral("Filial"), cbxFilial);
    add(0, 2, QStringLiteral("Data Lancto"), edtDtDoc);
    add(1, 0, QStringLiteral("Data Entrada"), edtData);
    add(1, 1, QStringLiteral("Tipo Estoque"), cbxTipoEstoque);
    add(1, 2, QStringLiteral("Status"), edtSituacao);
    add(2, 0, QStringLiteral("Observação"), edtObservacao);
    add(2, 1, QStringLiteral("Responsável "), edtResponsavel);
    add(2, 2, QStringLiteral("Data Processo "), edtDtProcesso);
    add(3, 0, QStringLiteral("Tipo de inventário"), cbxTipoInventario);
    add(3, 1, QStringLiteral("Apelido para o inventário"), edtApelido);
    add(3, 2, QStringLiteral("Tipo de Mercadoria"), cbxTipoMercadoria);
    add(4, 0, QStringLiteral("Tipo Fechto"), edtTipoFechto);
    // Row 4 has only one label and field pair, in grid columns 0 and 1. The check box spans 2 and
    // 3 and the button 4 and 5, filling the places of the other two pairs.
    layout->addWidget(chkImportacao, 4, 2, 1, 2);
    layout->addWidget(btnK280, 4, 4, 1, 2);
    return box;
}

// The item is typed in the fields above the grid, whose cells are created without edit triggers.
// The description is read-only; the product code, quantity and cost are the entries.
QWidget *TfrmTransacaoAvulsaContagem::buildPlainItems(QWidget *parent)
{
    tsItensNormal = named(new QWidget(parent), "tsItensNormal");
    edtCodProd = named(new QLineEdit(tsItensNormal), "edtCodProd");
    edtDescricao = readOnlyEdit("edtDescricao", tsItensNormal);
    edtQtd = named(new QLineEdit(tsItensNormal), "edtQtd");
    edtCusto = named(new QLineEdit(tsItensNormal), "edtCusto");
    btnAdicionar = button(QStringLiteral("Adicionar"), "btnAdicionar", tsItensNormal);
    btnEditarItem = button(QStringLiteral("Editar"), "btnEditarItem", tsItensNormal);
    btnSalvarItem = button(QStringLiteral("Salvar"), "btnSalvarItem", tsItensNormal);
    btnCancelarItem = button(QStringLiteral("Cancelar"), "btnCancelarItem", tsItensNormal);
    btnExcluirItem = button(QStringLiteral("Excluir"), "btnExcluirItem", tsItensNormal);
    btnProcessar = button(QStringLiteral("Processar"), "btnProcessar", tsItensNormal);
    grdItens = grid("grdItens", itemsModel_, tsItensNormal);
    auto *entry = new QHBoxLayout;
    entry->addWidget(new QLabel(QStringLiteral("Produto"), tsItensNormal));
    entry->addWidget(edtCodProd);
    entry->addWidget(edtDescricao, 2);
    entry->addWidget(new QLabel(QStringLiteral("Qtd."), tsItensNormal));
    entry->addWidget(edtQtd);
    entry->addWidget(new QLabel(QStringLiteral("Val. Custo"), tsItensNormal));
    entry->addWidget(edtCusto);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnAdicionar, btnEditarItem, btnSalvarItem, btnCancelarItem, btnExcluirItem,
                           btnProcessar})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(tsItensNormal);
    layout->addLayout(entry);
    layout->addLayout(buttons);
    layout->addWidget(grdItens, 1);
    return tsItensNormal;
}

// The labels created without text are placeholders kept in fields, so that the summary can be
// written later without rebuilding the layout. Only the fixed captions are set here.
QWidget *TfrmTransacaoAvulsaContagem::buildPanel(QWidget *parent)
{
    tsItensInventario = named(new QWidget(parent), "tsItensInventario");
    auto *details = new QGroupBox(QStringLiteral("Detalhes dos Itens do Inventário"), tsItensInventario);
    lblStatus = named(new QLabel(details), "lblStatus");
    lblTotal = named(new QLabel(details), "lblTotal");
    lblModo = named(new QLabel(details), "lblModo");
    lblLabelStatus1 = named(new QLabel(details), "lblLabelStatus1");
    lblLabelStatus2 = named(new QLabel(details), "lblLabelStatus2");
    lblLabelStatus3 = named(new QLabel(details), "lblLabelStatus3");
    lblStatus1 = named(new QLabel(details), "lblStatus1");
    lblStatus2 = named(new QLabel(details), "lblStatus2");
    lblStatus3 = named(new QLabel(details), "lblStatus3");
    pbProgress = named(new QWidget(details), "pbProgress");
    // A bare QWidget without a layout gives no size hint, so the grid could squeeze the bar's host
    // to nothing without this minimum height.
    pbProgress->setMinimumHeight(22);
    progress_ = new stock::TRyCustomProgressBar(pbProgress);
    auto *grid = new QGridLayout(details);
    grid->addWidget(new QLabel(QStringLiteral("Status do Inventario:"), details), 0, 0);
    grid->addWidget(lblStatus, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Total de itens no inventário:"), details), 1, 0);
    grid->addWidget(lblTotal, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Modo de operação:"), details), 2, 0);
    grid->addWidget(lblModo, 2, 1);
    grid->addWidget(lblLabelStatus1, 0, 2);
    grid->addWidget(lblStatus1, 0, 3);
    grid->addWidget(lblLabelStatus2, 1, 2);
    grid->addWidget(lblStatus2, 1, 3);
    grid->addWidget(lblLabelStatus3, 2, 2);
    grid->addWidget(lblStatus3, 2, 3);
    grid->addWidget(pbProgress, 3, 0, 1, 4);
    btnItensInventario = button(QStringLiteral("Itens do Inventário"), "btnItensInventario", tsItensInventario);
    btnStatusContagem = button(QStringLiteral("Status da Contagem"), "btnStatusContagem", tsItensInventario);
    btnProcessarInventario =
        button(QStringLiteral("Processar Inventário"), "btnProcessarInventario", tsItensInventario);
    btnLocais = button(QStringLiteral("Locais de Contagem"), "btnLocais", tsItensInventario);
    btnAvancarCiclo =
        button(QStringLiteral("Avançar Ciclo de Contagem"), "btnAvancarCiclo", tsItensInventario);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnItensInventario, btnStatusContagem, btnProcessarInventario, btnLocais,
                           btnAvancarCiclo})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(tsItensInventario);
    layout->addWidget(details);
    layout->addLayout(buttons);
    layout->addStretch(1);
    return tsItensInventario;
}

// Page order in pgcItens is 0 for plain items, 1 for the inventory panel and 2 for the import.
// Page 0 shows until another is chosen. The header sits outside the stack and stays visible
// whichever page is up.
QWidget *TfrmTransacaoAvulsaContagem::buildDetailPage()
{
    auto *page = named(new QWidget(pgcPrincipal), "tbsDetalhe");
    pgcItens = named(new QStackedWidget(page), "pgcItens");
    pgcItens->addWidget(buildPlainItems(pgcItens));
    pgcItens->addWidget(buildPanel(pgcItens));
    tsImportacao = named(new QWidget(pgcItens), "tsImportacao");
    btnImportarPlanilha = button(QStringLiteral("Importar planilha"), "btnImportarPlanilha", tsImportacao);
    btnProcessarImportacao = button(QStringLiteral("Processar"), "btnProcessarImportacao", tsImportacao);
    auto *importLayout = new QHBoxLayout(tsImportacao);
    importLayout->addWidget(btnImportarPlanilha);
    importLayout->addWidget(btnProcessarImportacao);
    importLayout->addStretch(1);
    pgcItens->addWidget(tsImportacao);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(buildHeader(page));
    layout->addWidget(pgcItens, 1);
    return page;
}

void TfrmTransacaoAvulsaContagem::wireActions()
{
    // Takes only void member functions without parameters and drops the signal's own arguments,
    // such as the checked flag of clicked. A handler with another signature needs its own lambda,
    // as PesquisaTransacoes(bool) has below. With this as context, the connections end when the
    // form is destroyed.
    const auto on = [this](auto *sender, auto signal, void (TfrmTransacaoAvulsaContagem::*slot)()) {
        connect(sender, signal, this, [this, slot] { ui::guarded([this, slot] { (this->*slot)(); }); });
    };
    on(actNovo, &QAction::triggered, &TfrmTransacaoAvulsaContagem::actNovoExecute);
    on(actAlterar, &QAction::triggered, &TfrmTransacaoAvulsaContagem::actAlterarExecute);
    connect(actSalvar, &QAction::triggered, this, [this] { ui::guarded([this] { actSalvarExecute(); }); });
    on(actCancelar, &QAction::triggered, &TfrmTransacaoAvulsaContagem::actCancelarExecute);
    on(actExcluir, &QAction::triggered, &TfrmTransacaoAvulsaContagem::actExcluirExecute);
    on(actImprimir, &QAction::triggered, &TfrmTransacaoAvulsaContagem::actImprimirExecute);
    connect(actPesquisar, &QAction::triggered, this,
            [this] { ui::guarded([this] { PesquisaTransacoes(true); }); });
    connect(actFechar, &QAction::triggered, this, &QWidget::close);
    on(btnK280, &QPushButton::clicked, &TfrmTransacaoAvulsaContagem::btnK280Click);
    on(btnAdicionar, &QPushButton::clicked, &TfrmTransacaoAvulsaContagem::btnAdicionarClick);
    // editingFinished comes on Enter as well as on leaving the field, so the handler must not
    // assume that the focus has moved away.
    on(edtCodProd, &QLineEdit::editingFinished, &TfrmTransacaoAvulsaContagem::edtCodProdExit);
    on(btnEditarItem, &QPushButton::clicked, &TfrmTransacaoAvulsaContagem::btnEditarItemClick);
    on(btnSalvarItem, &QPushButton::clicked, &TfrmTransacaoAvulsaContagem::btnSalvarItemClick);
    on(btnCancelarItem, &QPushButton::clicked, &TfrmTransacaoAvulsaContagem::btnCancelarItemClick);
    on(btnExcluirItem, &QPushButton::clicked, &TfrmTransacaoAvulsaContagem::btnExcluirItemClick);
    on(edtData, &QDateEdit::editingFinished, &TfrmTransacaoAvulsaContagem::edtDataExit);
    // One processing button per item page, all leading to the same handler. It is not told which
    // was pressed, so the kind of processing has to come from the state of the count.
    for (QPushButton *b : {btnProcessar, btnProcessarInventario, btnProcessarImportacao})
        on(b, &QPushButton::clicked, &TfrmTransacaoAvulsaContagem::actProcessarExecute);
    on(btnAvancarCiclo, &QPushButton::clicked, &TfrmTransacaoAvulsaContagem::btnAvancarCicloClick);
    on(btnLocais, &QPushButton::clicked, &TfrmTransacaoAvulsaContagem::btnLocaisClick);
    // clicked, unlike toggled, is not emitted by setChecked, so filling the form from code does
    // not run this handler.
    on(chkImportacao, &QCheckBox::clicked, &TfrmTransacaoAvulsaContagem::chkImportacaoClick);
    on(btnItensInventario, &QPushButton::clicked, &TfrmTransacaoAvulsaContagem::btnItensInventarioClick);
    on(btnImportarPlanilha, &QPushButton::clicked, &TfrmTransacaoAvulsaContagem::btnImportarPlanilhaClick);
    on(btnStatusContagem, &QPushButton::clicked, &TfrmTransacaoAvulsaContagem::btnStatusContagemClick);
    // activated reports only a choice made by the user, so setCurrentIndex from code changes
    // neither the header nor the summary.
    connect(cbxTipoInventario, &QComboBox::activated, this, [this] {
        ui::guarded([this] {
            // Stored first, so that both calls below run with the new "P" or "T" already in
            // count_.header.
            count_.header.insert(QStringLiteral("TIPO_CONTAGEM_COLETOR"), cbxTipoInventario->currentData());
            applyEnabling();
            AtualizaResumo();
        });
    });
    // Here the branch is not written to count_.header; picking one only refreshes the summary.
    connect(cbxFilial, &QComboBox::activated, this, [this] { ui::guarded([this] { AtualizaResumo(); }); });
    connect(pgcPrincipal, &QTabWidget::currentChanged, this,
            [this] { ui::guarded([this] { pgcPrincipalChange(); }); });
}

// The criterion is filled in either way but handed over only when comCondicao is true; a null
// pointer asks for the list without it. With rdbOpc2 and chkSemelhanca checked and "12" typed, it
// carries porCodigo false, semelhanca true and texto "12". A std::exception ends here as an error
// message, so callers get no sign that the search failed.
void TfrmTransacaoAvulsaContagem::PesquisaTransacoes(bool comCondicao)
{
    CriterioContagem criterio;
    criterio.porCodigo = rdbOpc1->isChecked();
    criterio.semelhanca = chkSemelhanca->isChecked();
    criterio.texto = edtTxtPesquisa->text();
    try {
        PesquisaContagens(*header_, db::currentCompany(), userCode(),
                          comCondicao ? &criterio : nullptr);
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("ERRO ao pesquisar registros!\rMsg.Original: ") +
                            QString::fromUtf8(e.what()),
                        QStringLiteral("E"));
    }
}

// The release is used rather than the press because by then the field has taken in the key and
// text() includes the new digit. The event is passed on to the base class and not consumed, so the
// field still gets it.
bool TfrmTransacaoAvulsaContagem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtTxtPesquisa && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        ui::guarded([this, key] { edtTxtPesquisaKeyUp(key); });
    }
    return QWidget::eventFilter(watched, event);
}

// The navigation keys move to the grid only when the list is open and has rows; otherwise they
// fall through, so Enter over an empty list searches again. Other keys search at each release:
// typing "15" runs one search for "1" and another for "15". A blank text starts none and leaves
// the present list as it is.
void TfrmTransacaoAvulsaContagem::edtTxtPesquisaKeyUp(int key)
{
    static const QList<int> toTheList{Qt::Key_Return, Qt::Key_Enter,  Qt::Key_PageUp,
                                      Qt::Key_PageDown, Qt::Key_Up, Qt::Key_Down};
    if (toTheList.contains(key) && header_->Active() && !header_->IsEmpty()) {
        grdPesquisa->setFocus();
        return;
    }
    if (!edtTxtPesquisa->text().trimmed().isEmpty())
        PesquisaTransacoes(true);
}

void TfrmTransacaoAvulsaContagem::pgcPrincipalChange()
{
    // While an edit is open, going to the search tab and back must not load the current row over
    // what has been typed.
    if (pgcPrincipal->currentIndex() != 1 || editing_)
        return;
    loadCurrentRow();
}

// Asks the application context on each call and keeps no copy, so the search, the branch list and
// the rights go by the same source.
int TfrmTransacaoAvulsaContagem::userCode()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

} // namespace tarvo::inventory
