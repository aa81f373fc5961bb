/*
 * Lists payment terms and edits one term together with its two child tables, the instalments and
 * the boleto parameters. cpg_ holds the header rows; abreFilhos reopens itens_ and cobranca_ for
 * the header row the user stands on. Both children use cached updates, so a posted child row stays
 * in memory until actSalvarExecute hands the three datasets to GravaCondicaoPagamento, or
 * actCancelarExecute drops it. The new and alter actions put the header into edit first, and the
 * child handlers check that state through editandoCabecalho. Binders carry values between the
 * fields and the editors, and the instalment buttons are switched through a callback registered by
 * the constructor.
 */
#include "commercial/ui/frm_cpg.h"

#include "commercial/payment_terms.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::commercial {

namespace {

// The literals hold UTF-8 accents such as "Código"; fromLatin1, used elsewhere for plain ASCII
// names, would split each accented letter into two wrong characters.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

using ui::guarded;

// Also serves the instalment percentage: labelsFilhos gives PERC_PARCELA this format as well as
// the amounts.
const char *const moneyFormat = "#,0.00;-#,0.00";

// code becomes the combo item's data and text its caption, so captions can be reworded without
// touching stored values.
struct Item {
    const char *code;
    const char *text;
};

const Item indicadoresPag[] = {{"0", "A Vista"}, {"1", "A Prazo"}, {"2", "Outros"}};

// The codes stay strings because the leading zero is part of them: "01" turned into a number would
// be 1 and match no item. A new term starts with "99", the last entry.
const Item formasPagNFe[] = {
    {"01", "Dinheiro"},
    {"02", "Cheque"},
    {"03", "Cartão de Crédito"},
    {"04", "Cartão de Débito"},
    {"05", "Crédito Loja"},
    {"10", "Vale Alimentação"},
    {"11", "Vale Refeição"},
    {"12", "Vale Presente"},
    {"13", "Vale Combustível"},
    {"15", "Boleto Bancário"},
    {"16", "Depósito Bancário"},
    {"17", "Pagamento Instantâneo (PIX) "},
    {"18", "Transferência bancária, Carteira Digital "},
    {"19", "Programa de fidelidade, Cashback, Crédito Virtual"},
    {"90", "Sem pagamento"},
    {"99", "Outros"},
};

// A column that the query did not return is skipped, since FindField may give null. Without a
// format the field keeps the display format it has.
void label(db::Dataset &d, const char *field, const char *text, const char *format = nullptr)
{
    if (db::Field *f = d.FindField(QString::fromLatin1(field))) {
        f->SetDisplayLabel(u8(text));
        if (format)
            f->SetDisplayFormat(QString::fromLatin1(format));
    }
}

// The queries use SELECT *, so this list decides what a grid shows: a column added to the table
// stays hidden until it is named here. Visibility is set in both directions, and names must match
// in case.
void hideAllBut(db::Dataset &d, const QStringList &shown)
{
    for (int i = 0; i < d.FieldCount(); ++i)
        d.Fields(i).SetVisible(shown.contains(d.Fields(i).FieldName()));
}

// Refills a lookup combo, keeping its current choice; the first item is empty.
void preencheLookup(QComboBox *box, QSqlQuery q, const std::function<QString(QSqlQuery &)> &text)
{
    // Read before clear(), which drops the items and their data with them. The query must return
    // the key in column 0, since that becomes the item data compared below.
    const QVariant atual = box->currentData();
    box->clear();
    box->addItem(QString(), QVariant());
    while (q.next())
        box->addItem(text(q), q.value(0));
    // findData gives -1 for a key that is no longer listed; qMax turns it into 0, the empty item,
    // so the combo does not end up with no current item at all.
    box->setCurrentIndex(qMax(0, box->findData(atual)));
}

// The view does not own the model. The models passed in have the window as parent, so they live as
// long as the window does.
QTableView *grid(QWidget *parent, const char *name, db::DatasetModel *model)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->horizontalHeader()->setStretchLastSection(true);
    view->verticalHeader()->setDefaultSectionSize(22);
    return view;
}

QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(u8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// A width of 0 means no limit, so the field grows with its layout.
QLineEdit *edit(QWidget *parent, const char *name, int width = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (width > 0)
        e->setMaximumWidth(width);
    return e;
}

QComboBox *combo(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

} // namespace

TfrmCPG::TfrmCPG(QWidget *parent) : TfrmCPG(db::TRyApplicationContext::ADOConnection(), parent) {}

// The dataset callbacks set here use widgets, models and binders that buildDetail creates further
// down. No dataset may therefore be opened or posted before buildDetail has run.
TfrmCPG::TfrmCPG(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), db_(db), cpg_(db), itens_(db), cobranca_(db)
{
    setObjectName(QStringLiteral("frmCPG"));
    setWindowTitle(u8(":: Condição de Pagamento ::"));
    setRoutine(sistemaCondicaoPagamento(), kMenuCondicaoPagamento, kItemCondicaoPagamento);
    // Paired with retiraInstanciaUnica, which FormClose and the destructor call with the same key
    // and window.
    ui::registraInstanciaUnica(QStringLiteral("TfrmCPG"), this);

    cpg_.setName(QStringLiteral("adodtsCPG"));
    cpg_.setUpdateTable(QStringLiteral("TCPG"));
    // Runs after each open, so captions and visibility are set again whenever abreLista reopens
    // the list with another statement.
    cpg_.AfterOpen = [this](db::Dataset &) { labelsCabecalho(); };
    // Children follow the header row just while the detail page is in front, which spares two
    // queries per row when the user scrolls the search list. The Browse test matters more:
    // reopening the children during an edit would throw away their cached rows.
    cpg_.AfterScroll = [this](db::Dataset &) {
        if (pgcPrincipal->currentWidget() == tbsDetalhe && cpg_.State() == db::DatasetState::Browse)
            abreFilhos();
    };
    itens_.setName(QStringLiteral("adodtsCPG_Itens"));
    itens_.setSql(QStringLiteral("SELECT * FROM TCPG_ITENS WHERE COD_EMP = :COD_EMP AND "
                                 "COD_PAGTO = :COD_PAGTO ORDER BY PARCELA"));
    itens_.setUpdateTable(QStringLiteral("TCPG_ITENS"));
    // Post then changes memory alone. The rows reach the database with the header in
    // actSalvarExecute, and CancelUpdates can still drop them.
    itens_.SetCachedUpdates(true);
    // Every posted instalment returns the instalment buttons to browse.
    itens_.BeforePost = [](db::Dataset &) { HabilitaEdicaoParcelasNaJanelaAberta(true); };
    cobranca_.setName(QStringLiteral("adodtsCPGCobranca"));
    cobranca_.setSql(QStringLiteral("SELECT * FROM TCPG_COBRANCA WHERE COD_EMP = :COD_EMP AND "
                                    "COD_PAGTO = :COD_PAGTO ORDER BY COD_FIL, TIPO"));
    cobranca_.setUpdateTable(QStringLiteral("TCPG_COBRANCA"));
    cobranca_.SetCachedUpdates(true);
    // Checks the row on every path that posts it, both the Salvar button of the boleto page and
    // the save of the whole term.
    cobranca_.BeforePost = [this](db::Dataset &d) {
        const FaltaParametroBoleto falta = ValidaParametroBoleto(d);
        if (!falta.falta())
            return;
        MensagemSistema(falta.mensagem, QStringLiteral("E"));
        if (QWidget *w = boletoBinder_->editor(falta.campo))
            w->setFocus();
        // Leaves by exception, so the message and the focus have to come first.
        // btnSalvarBoletoClick catches it and keeps the row in edit; in actSalvarExecute it ends
        // the save before anything is written.
        db::Abort();
    };
    // The portfolio choices depend on the bank of the row, so a move to another row needs another
    // list.
    cobranca_.AfterScroll = [this](db::Dataset &) { atualizaCarteiras(); };

    setDataset(&cpg_);
    ckbSYSValidarCamposObrigatorios->setChecked(true);
    // The two lists pair up line by line: INTERVALO, third here, goes with "Interv. Dias", third
    // in the captions below. Add or remove entries in both at the same position.
    mmFieldsReq->setPlainText(QStringLiteral("DESCRICAO\nPARCELAS\nINTERVALO\nNFE_INDICADOR_PAG"));
    mmFieldsReqMsg->setPlainText(u8("Descrição\nParcelas\nInterv. Dias\nIndicador Pagto"));

    rdbOpc1->setText(u8("Código"));
    rdbOpc2->setText(u8("Descrição"));
    rdbOpc3->setText(u8("Parcelas"));
    // Not kept in a member: abreLista finds this button again through its object name, so the name
    // must stay the same in both places.
    auto *rdbOpc4 = new QRadioButton(u8("Intervalo de Dias"), pnlPesquisa);
    rdbOpc4->setObjectName(QStringLiteral("rdbOpc4"));
    if (auto *row = qobject_cast<QHBoxLayout *>(pnlPesquisa->layout()))
        row->insertWidget(row->indexOf(rdbOpc3) + 1, rdbOpc4);
    // Checked before the handlers below are connected, so they do not run for it. Description is
    // the one option that takes free text and needs no validator.
    rdbOpc2->setChecked(true);
    // Code, instalments and interval take digits only.
    auto *digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this);
    // Switching options toggles two buttons, so the handler runs twice. Reading rdbOpc2 instead of
    // the sender's state makes the last run leave the right validator whichever button reports
    // first.
    for (QRadioButton *r : {rdbOpc1, rdbOpc2, rdbOpc3, rdbOpc4})
        connect(r, &QRadioButton::toggled, this, [this, digits] {
            edtTxtPesquisa->setValidator(rdbOpc2->isChecked() ? nullptr : digits);
        });
    connect(ckbTodosRegistros, &QCheckBox::toggled, this,
            [this](bool on) { guarded([this, on] { abreLista(on); }); });

    // Must come before the callback registered below, which uses the instalment buttons, the grid
    // and itensModel_ created here.
    buildDetail();
    rebindActions();
    // The function captures this, so it must be unregistered before the window goes; FormClose and
    // the destructor put an empty one in its place. Model and view are switched together: an
    // editable model under a view without edit triggers, or the reverse, would leave the grid
    // unusable for editing.
    setOpenPaymentTermWindow([this](const InstalmentControls &c) {
        btnAlterarParcela->setEnabled(c.alterEnabled);
        btnSalvarParcela->setEnabled(c.saveEnabled);
        btnCancelarParcela->setEnabled(c.cancelEnabled);
        itensModel_->setReadOnly(c.gridReadOnly);
        dbgParcelas->setEditTriggers(c.gridReadOnly ? QAbstractItemView::NoEditTriggers
                                                    : QAbstractItemView::AllEditTriggers);
    });
}

// Repeats the release done in FormClose, for a window that is destroyed without having been
// closed.
TfrmCPG::~TfrmCPG()
{
    setOpenPaymentTermWindow({});
    ui::retiraInstanciaUnica(QStringLiteral("TfrmCPG"), this);
}

// --- Building.

void TfrmCPG::buildDetail()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    pgcCadastro = new QTabWidget(tbsDetalhe);
    pgcCadastro->setObjectName(QStringLiteral("pgcCadastro"));
    tbsPrincipal = buildPrincipal();
    tbsParamBoletos = buildParamBoletos();
    pgcCadastro->addTab(tbsPrincipal, QStringLiteral("Principal"));
    pgcCadastro->addTab(tbsParamBoletos, QStringLiteral("Param Boletos"));
    layout->addWidget(pgcCadastro);
    // Connected after both tabs were added, because adding the first page to a QTabWidget already
    // emits currentChanged.
    connect(pgcCadastro, &QTabWidget::currentChanged, this, [this](int) {
        if (pgcCadastro->currentWidget() == tbsParamBoletos)
            dbgParamBoletos->setFocus();
    });
}

// Creates the header editors and the instalment panel first and the binder last, since binding
// needs the editors to exist. Editors bound here are also the ones controlForField can find.
QWidget *TfrmCPG::buildPrincipal()
{
    auto *page = new QWidget(pgcCadastro);
    page->setObjectName(QStringLiteral("tbsPrincipal"));
    auto *layout = new QHBoxLayout(page);

    auto *dados = new QGroupBox(page);
    auto *form = new QFormLayout(dados);
    dbeCodigo = edit(dados, "dbeCodigo", 80);
    // The code is shown but not typed: it is bound for display and read back from cpg_ after a
    // save.
    dbeCodigo->setReadOnly(true);
    dbeDescricao = edit(dados, "dbeDescricao");
    dbeDescricao->setMaxLength(40);
    dbeParcelas = edit(dados, "dbeParcelas", 80);
    dbeIntervalo = edit(dados, "dbeIntervalo", 80);
    dbeQtdTitAbe = edit(dados, "dbeQtdTitAbe", 80);
    dbeQtdTitVcd = edit(dados, "dbeQtdTitVcd", 80);
    dblckListaPreco = combo(dados, "dblckListaPreco");
    dbeIndiceCorrecao = edit(dados, "dbeIndiceCorrecao", 100);
    dbcbbIndicadorPag = combo(dados, "dbcbbIndicadorPag");
    // The stored code goes in as item data, so code elsewhere compares currentData with values
    // such as "N" and does not depend on the captions or their order.
    for (const Item &i : indicadoresPag)
        dbcbbIndicadorPag->addItem(u8(i.text), QString::fromLatin1(i.code));
    dbcbbFormaPagNFe = combo(dados, "dbcbbFormaPagNFe");
    for (const Item &i : formasPagNFe)
        dbcbbFormaPagNFe->addItem(u8(i.text), QString::fromLatin1(i.code));
    dbcbbGeraBoleto = combo(dados, "dbcbbGeraBoleto");
    dbcbbGeraBoleto->addItem(QStringLiteral("Sim"), QStringLiteral("S"));
    dbcbbGeraBoleto->addItem(u8("Não"), QStringLiteral("N"));
    dbckbHabParaVenda = new QCheckBox(u8("Automação da Força de Vendas"), dados);
    dbckbHabParaVenda->setObjectName(QStringLiteral("dbckbHabParaVenda"));
    dbckbPedPago = new QCheckBox(u8("Pagamento offline (API)"), dados);
    dbckbPedPago->setObjectName(QStringLiteral("dbckbPedPago"));
    dbeDescMeioPagamento = edit(dados, "dbeDescMeioPagamento");
    dbeDescMeioPagamento->setMaxLength(40);

    form->addRow(u8("Código"), dbeCodigo);
    form->addRow(u8("Descrição"), dbeDescricao);
    // Pairs on one line, so that the page fits a 720 px screen.
    auto *parcelasIntervalo = new QHBoxLayout;
    parcelasIntervalo->addWidget(dbeParcelas);
    parcelasIntervalo->addSpacing(12);
    parcelasIntervalo->addWidget(new QLabel(u8("Interv. Dias"), dados));
    parcelasIntervalo->addWidget(dbeIntervalo);
    parcelasIntervalo->addStretch(1);
    form->addRow(u8("Parcelas"), parcelasIntervalo);
    form->addRow(u8("Qtd.Tit.Abe.permitidos"), dbeQtdTitAbe);
    form->addRow(u8("Qtd.Tit.Vcd.permitidos"), dbeQtdTitVcd);
    form->addRow(u8("Lista de Preço"), dblckListaPreco);
    form->addRow(u8("Índice de Correção"), dbeIndiceCorrecao);
    form->addRow(u8("Indicador Pagto"), dbcbbIndicadorPag);
    form->addRow(u8("Forma de Pagamento NF-e"), dbcbbFormaPagNFe);
    form->addRow(u8("Gera Boletos"), dbcbbGeraBoleto);
    auto *marcas = new QHBoxLayout;
    marcas->addWidget(dbckbHabParaVenda);
    marcas->addWidget(dbckbPedPago);
    marcas->addStretch(1);
    form->addRow(QString(), marcas);
    auto *descMeio =
        new QLabel(u8("Descrição da Condição de Pgto. para preencher a tag <xPag_Opc>"), dados);
    // The caption contains <xPag_Opc>. Left to detect the format itself, QLabel could take that
    // for markup and not show it.
    descMeio->setTextFormat(Qt::PlainText);
    form->addRow(descMeio);
    form->addRow(dbeDescMeioPagamento);
    dados->setMinimumWidth(480);
    layout->addWidget(dados);

    auto *parcelas = new QWidget(page);
    auto *right = new QVBoxLayout(parcelas);
    rdgTipoVencimento = new QGroupBox(u8("Vencimento baseado no "), parcelas);
    rdgTipoVencimento->setObjectName(QStringLiteral("rdgTipoVencimento"));
    auto *radios = new QHBoxLayout(rdgTipoVencimento);
    rdbIntervalo = new QRadioButton(QStringLiteral("Intervalo"), rdgTipoVencimento);
    rdbDiaSemana = new QRadioButton(QStringLiteral("Dia da Semana"), rdgTipoVencimento);
    rdbDiaFixo = new QRadioButton(QStringLiteral("Dia Fixo"), rdgTipoVencimento);
    rdbIntervalo->setObjectName(QStringLiteral("rdbIntervalo"));
    rdbDiaSemana->setObjectName(QStringLiteral("rdbDiaSemana"));
    rdbDiaFixo->setObjectName(QStringLiteral("rdbDiaFixo"));
    for (QRadioButton *r : {rdbIntervalo, rdbDiaSemana, rdbDiaFixo}) {
        radios->addWidget(r);
        // A change of option toggles two buttons, one off and one on. Reacting to the one switched
        // on runs rdgTipoVencimentoChange once per change.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                guarded([this] { rdgTipoVencimentoChange(); });
        });
    }
    radios->addStretch(1);
    right->addWidget(rdgTipoVencimento);
    lblDicaVencimento = new QLabel(parcelas);
    lblDicaVencimento->setObjectName(QStringLiteral("lblDicaVencimento"));
    right->addWidget(lblDicaVencimento);
    // Created while itens_ is still closed, so it has no columns yet; abreFilhos sets the dataset
    // again once the query is open.
    itensModel_ = new db::DatasetModel(&itens_, this);
    dbgParcelas = grid(parcelas, "dbgParcelas", itensModel_);
    right->addWidget(dbgParcelas, 1);
    auto *buttons = new QHBoxLayout;
    btnAlterarParcela = button(parcelas, "btnAlterarParcela", "Alterar");
    btnSalvarParcela = button(parcelas, "btnSalvarParcela", "Salvar");
    btnCancelarParcela = button(parcelas, "btnCancelarParcela", "Cancelar");
    for (QPushButton *b : {btnAlterarParcela, btnSalvarParcela, btnCancelarParcela})
        buttons->addWidget(b);
    buttons->addStretch(1);
    right->addLayout(buttons);
    layout->addWidget(parcelas, 1);

    connect(btnAlterarParcela, &QPushButton::clicked, this,
            [this] { guarded([this] { btnAlterarParcelaClick(); }); });
    connect(btnSalvarParcela, &QPushButton::clicked, this,
            [this] { guarded([this] { btnSalvarParcelaClick(); }); });
    connect(btnCancelarParcela, &QPushButton::clicked, this,
            [this] { guarded([this] { btnCancelarParcelaClick(); }); });
    // The grid's context menu does what Alterar and Salvar do, when they may.
    actEditarParcela = new QAction(u8("Editar Parcela..."), dbgParcelas);
    actEditarParcela->setObjectName(QStringLiteral("EditarParcela1"));
    actSalvarParcela = new QAction(u8("Salvar Alterações..."), dbgParcelas);
    actSalvarParcela->setObjectName(QStringLiteral("SalvarAlteracoes1"));
    dbgParcelas->addAction(actEditarParcela);
    dbgParcelas->addAction(actSalvarParcela);
    dbgParcelas->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The second half covers a browsing term, whose Alterar button is off: btnAlterarParcelaClick
    // then starts the header edit itself. With the header already in edit, the state of the button
    // alone decides.
    connect(actEditarParcela, &QAction::triggered, this, [this] {
        // While the term is browsing the menu edits it first, as far as the user may alter.
        if (btnAlterarParcela->isEnabled() || (!editandoCabecalho() && actAlterar->isEnabled()))
            guarded([this] { btnAlterarParcelaClick(); });
    });
    connect(actSalvarParcela, &QAction::triggered, this, [this] {
        if (btnSalvarParcela->isEnabled())
            guarded([this] { btnSalvarParcelaClick(); });
    });
    // editingFinished comes on Enter or when the field is left, not for each key, so typing 12
    // generates twelve instalments once and not first a single one for the 1. While browsing,
    // leaving the field changes nothing.
    for (QLineEdit *e : {dbeParcelas, dbeIntervalo})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            if (editandoCabecalho())
                guarded([this] { GeraParcelas(); });
        });
    // activated is emitted for a choice made by the user and not for setCurrentIndex, so loading a
    // term with "N" does not bring up the confirmation.
    connect(dbcbbGeraBoleto, &QComboBox::activated, this,
            [this](int) { guarded([this] { dbcbbGeraBoletoExit(); }); });

    binder_ = new ui::DatasetEditorBinder(cpg_, this);
    binder_->bindDisplay(dbeCodigo, QStringLiteral("COD_PAGTO"));
    binder_->bindText(dbeDescricao, QStringLiteral("DESCRICAO"), true);
    binder_->bindNumber(dbeParcelas, QStringLiteral("PARCELAS"), 0);
    binder_->bindNumber(dbeIntervalo, QStringLiteral("INTERVALO"), 0);
    binder_->bindNumber(dbeQtdTitAbe, QStringLiteral("QTDTITABEPDR"), 0);
    binder_->bindNumber(dbeQtdTitVcd, QStringLiteral("QTDTITVCDPDR"), 0);
    binder_->bindCombo(dblckListaPreco, QStringLiteral("COD_LSTPRC"));
    binder_->bindNumber(dbeIndiceCorrecao, QStringLiteral("INDICE_CORRECAO_IMP_PED_VENDA"), 2);
    binder_->bindCombo(dbcbbIndicadorPag, QStringLiteral("NFE_INDICADOR_PAG"));
    binder_->bindCombo(dbcbbFormaPagNFe, QStringLiteral("FPG_NFE"));
    binder_->bindCombo(dbcbbGeraBoleto, QStringLiteral("GERA_BOLETO"));
    binder_->bindCheck(dbckbHabParaVenda, QStringLiteral("HAB_PARA_VENDA"));
    binder_->bindCheck(dbckbPedPago, QStringLiteral("PED_PAGO"));
    binder_->bindText(dbeDescMeioPagamento, QStringLiteral("DESCRICAO_MEIODEPAGAMENTO"), true);
    // TIPO_VENCIMENTO holds 0 for interval, 1 for weekday and 2 for fixed day. actNovoExecute
    // starts new terms with 0.
    binder_->bindRadios({{rdbIntervalo, 0}, {rdbDiaSemana, 1}, {rdbDiaFixo, 2}},
                        QStringLiteral("TIPO_VENCIMENTO"));
    return page;
}

// The grid is for choosing a row and stays read-only. Values are changed in the editors below it,
// which boletoBinder_ ties to the current row of cobranca_.
QWidget *TfrmCPG::buildParamBoletos()
{
    auto *page = new QWidget(pgcCadastro);
    page->setObjectName(QStringLiteral("tbsParamBoletos"));
    auto *layout = new QVBoxLayout(page);
    cobrancaModel_ = new db::DatasetModel(&cobranca_, this);
    cobrancaModel_->setReadOnly(true);
    dbgParamBoletos = grid(page, "dbgParamBoletos", cobrancaModel_);
    dbgParamBoletos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(dbgParamBoletos, 1);

    auto *box = new QGroupBox(page);
    auto *g = new QGridLayout(box);
    dblckFilial = combo(box, "dblckFilial");
    dbcbbTipo = combo(box, "dbcbbTipo");
    for (const char *t : {"PD", "NF", "BT"})
        dbcbbTipo->addItem(QString::fromLatin1(t), QString::fromLatin1(t));
    dblckBanco = combo(box, "dblckBanco");
    dblckCarteira = combo(box, "dblckCarteira");
    dbeVlrMinEmi = edit(box, "dbeVlrMinEmi", 120);
    dbeVlrMinCusEmi = edit(box, "dbeVlrMinCusEmi", 120);
    dbeVlrCusEmiBol = edit(box, "dbeVlrCusEmiBol", 120);
    dbeParcelaCusto = edit(box, "dbeParcelaCusto", 120);
    dbeVlrDespNF = edit(box, "dbeVlrDespNF", 120);
    // Each logical column takes two grid columns, caption and editor. add(3, 1, ...) puts the
    // caption in grid column 2 and the editor in column 3 of row 3.
    const auto add = [&](int row, int col, const char *caption, QWidget *w) {
        g->addWidget(new QLabel(u8(caption), box), row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
    };
    add(0, 0, "Filial", dblckFilial);
    add(1, 0, "Tipo", dbcbbTipo);
    add(2, 0, "Banco", dblckBanco);
    add(3, 0, "Carteira", dblckCarteira);
    add(0, 1, "Vlr.Min.Emissão", dbeVlrMinEmi);
    add(1, 1, "Boleto c/ vlr. inf. à", dbeVlrMinCusEmi);
    add(2, 1, "Cobrar (Lâmina/Custo)", dbeVlrCusEmiBol);
    add(3, 1, "A partir da parcela n°", dbeParcelaCusto);
    add(4, 1, "Cobrar (Desp.Acess. NF)", dbeVlrDespNF);
    for (QComboBox *c : {dblckFilial, dbcbbTipo, dblckBanco, dblckCarteira})
        c->setMinimumWidth(380);
    // Columns 0 to 3 are taken by the two caption and editor pairs. Stretching the empty column 4
    // lets it absorb spare width, so the pairs stay together on the left.
    g->setColumnStretch(4, 1);
    layout->addWidget(box);

    auto *buttons = new QHBoxLayout;
    btnAdicionarBoleto = button(page, "btnAdicionarBoleto", "Adicionar");
    btnEditarBoleto = button(page, "btnEditarBoleto", "Editar");
    btnRemoverBoleto = button(page, "btnRemoverBoleto", "Remover");
    btnSalvarBoleto = button(page, "btnSalvarBoleto", "Salvar");
    btnCancelarBoleto = button(page, "btnCancelarBoleto", "Cancelar");
    for (QPushButton *b : {btnAdicionarBoleto, btnEditarBoleto, btnRemoverBoleto, btnSalvarBoleto,
                           btnCancelarBoleto})
        buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(btnAdicionarBoleto, &QPushButton::clicked, this,
            [this] { guarded([this] { btnAdicionarBoletoClick(); }); });
    connect(btnEditarBoleto, &QPushButton::clicked, this,
            [this] { guarded([this] { btnEditarBoletoClick(); }); });
    connect(btnRemoverBoleto, &QPushButton::clicked, this,
            [this] { guarded([this] { btnRemoverBoletoClick(); }); });
    connect(btnSalvarBoleto, &QPushButton::clicked, this,
            [this] { guarded([this] { btnSalvarBoletoClick(); }); });
    connect(btnCancelarBoleto, &QPushButton::clicked, this,
            [this] { guarded([this] { btnCancelarBoletoClick(); }); });
    connect(dblckBanco, &QComboBox::activated, this,
            [this](int) { guarded([this] { atualizaCarteiras(); }); });
    // Entering the portfolio choice lists the portfolios of the row's bank as they are now.
    dblckCarteira->installEventFilter(this);

    boletoBinder_ = new ui::DatasetEditorBinder(cobranca_, this);
    boletoBinder_->bindCombo(dblckFilial, QStringLiteral("COD_FIL"));
    boletoBinder_->bindCombo(dbcbbTipo, QStringLiteral("TIPO"));
    boletoBinder_->bindCombo(dblckBanco, QStringLiteral("COD_BAN"));
    boletoBinder_->bindCombo(dblckCarteira, QStringLiteral("COD_CAR"));
    boletoBinder_->bindNumber(dbeVlrMinEmi, QStringLiteral("VLR_MIN_EMI"), 2);
    boletoBinder_->bindNumber(dbeVlrMinCusEmi, QStringLiteral("VLR_MINCUSEMI"), 2);
    boletoBinder_->bindNumber(dbeVlrCusEmiBol, QStringLiteral("VLR_CUSEMIBOL"), 2);
    boletoBinder_->bindNumber(dbeParcelaCusto, QStringLiteral("PARCELA_CUSTO"), 0);
    boletoBinder_->bindNumber(dbeVlrDespNF, QStringLiteral("VLR_DESPNF"), 2);
    return page;
}

// Points the template's actions at this class's handlers, which mostly call the template's version
// and add the work on the child tables.
void TfrmCPG::rebindActions()
{
    rebindAction(actNovo, &TfrmCPG::actNovoExecute);
    rebindAction(actAlterar, &TfrmCPG::actAlterarExecute);
    rebindAction(actSalvar, &TfrmCPG::actSalvarExecute);
    rebindAction(actCancelar, &TfrmCPG::actCancelarExecute);
    rebindAction(actExcluir, &TfrmCPG::actExcluirExecute);
    // AfterScroll skips the children while the search page is in front, so they are loaded here on
    // entering the detail page. During an edit they are left alone, as reopening them would lose
    // the cached rows.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this](int) {
        if (pgcPrincipal->currentWidget() == tbsDetalhe && cpg_.Active() &&
            cpg_.State() == db::DatasetState::Browse)
            guarded([this] { mostraDetalhe(); });
    });
}

// Called from AfterOpen, when the fields of the result exist. Columns such as COD_EMP are read by
// the code but kept out of the list.
void TfrmCPG::labelsCabecalho()
{
    hideAllBut(cpg_, {QStringLiteral("COD_PAGTO"), QStringLiteral("DESCRICAO"),
                      QStringLiteral("PARCELAS"), QStringLiteral("INTERVALO"),
                      QStringLiteral("QTDTITABEPDR"), QStringLiteral("QTDTITVCDPDR"),
                      QStringLiteral("COD_LSTPRC")});
    label(cpg_, "COD_PAGTO", "Código");
    label(cpg_, "DESCRICAO", "Descrição");
    label(cpg_, "PARCELAS", "Parcelas");
    label(cpg_, "INTERVALO", "Interv. Dias");
    label(cpg_, "QTDTITABEPDR", "Qtd.Tit.Abe.permitidos");
    label(cpg_, "QTDTITVCDPDR", "Qtd.Tit.Vcd.permitidos");
    label(cpg_, "COD_LSTPRC", "Lista de Preço");
}

// Needs both children open, because captions belong to the fields of the result. FormActivate
// calls it after reopening just itens_; setting cobranca_ again gives the same result.
void TfrmCPG::labelsFilhos()
{
    hideAllBut(itens_, {QStringLiteral("PARCELA"), QStringLiteral("PERC_PARCELA"),
                        QStringLiteral("INTERVALO"), QStringLiteral("DIA_SEMANA_VENC"),
                        QStringLiteral("DIA_FIXO_VENC")});
    label(itens_, "PARCELA", "Parcela");
    label(itens_, "PERC_PARCELA", "Perc. Parcela", moneyFormat);
    label(itens_, "INTERVALO", "Intervalo");
    label(itens_, "DIA_SEMANA_VENC", "Dia Semana Vencimento");
    label(itens_, "DIA_FIXO_VENC", "Dia Fixo Vencimento");
    hideAllBut(cobranca_,
               {QStringLiteral("COD_FIL"), QStringLiteral("TIPO"), QStringLiteral("COD_BAN"),
                QStringLiteral("COD_CAR"), QStringLiteral("VLR_MIN_EMI"),
                QStringLiteral("VLR_MINCUSEMI"), QStringLiteral("VLR_CUSEMIBOL"),
                QStringLiteral("PARCELA_CUSTO"), QStringLiteral("VLR_DESPNF")});
    label(cobranca_, "COD_FIL", "Filial");
    label(cobranca_, "TIPO", "Tipo");
    label(cobranca_, "COD_BAN", "Banco");
    label(cobranca_, "COD_CAR", "Carteira");
    label(cobranca_, "VLR_MIN_EMI", "Vlr.Min.Emissão", moneyFormat);
    label(cobranca_, "VLR_MINCUSEMI", "Boleto c/ vlr. inf. à", moneyFormat);
    label(cobranca_, "VLR_CUSEMIBOL", "Cobrar (Lâmina/Custo)", moneyFormat);
    label(cobranca_, "PARCELA_CUSTO", "A partir da parcela n°");
    label(cobranca_, "VLR_DESPNF", "Cobrar (Desp.Acess. NF)", moneyFormat);
}

// --- Lists.

int TfrmCPG::empresa() const
{
    // Asked from the application context on each call and not kept, so the next query uses
    // whatever company is current then.
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    return company.companyCode;
}

int TfrmCPG::usuario() const
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

// Looks at the header alone: a child row in edit does not make this true. Edit and Insert both
// count, so handlers treat new and existing terms alike.
bool TfrmCPG::editandoCabecalho() const
{
    return cpg_.State() == db::DatasetState::Edit || cpg_.State() == db::DatasetState::Insert;
}

void TfrmCPG::abreLista(bool todos)
{
    // Closing cpg_ below would discard a header edit in progress, so the list stays as it is until
    // the edit is saved or cancelled.
    if (editandoCabecalho())
        return;
    QString sql = QStringLiteral("SELECT * FROM TCPG WHERE COD_EMP = :COD_EMP");
    QString texto = edtTxtPesquisa->text().trimmed();
    if (!todos && !texto.isEmpty()) {
        // The column comes from the fixed options.
        QString coluna = QStringLiteral("DESCRICAO");
        bool numero = false;
        if (rdbOpc1->isChecked()) {
            coluna = QStringLiteral("COD_PAGTO");
            numero = true;
        } else if (rdbOpc3->isChecked()) {
            coluna = QStringLiteral("PARCELAS");
            numero = true;
        } else if (auto *opc4 = pnlPesquisa->findChild<QRadioButton *>(QStringLiteral("rdbOpc4"));
                   opc4 && opc4->isChecked()) {
            coluna = QStringLiteral("INTERVALO");
            numero = true;
        }
        // An exact search on a number column binds an integer, so "007" finds 7. setSql comes
        // before ParamByName in each branch because the parameter belongs to the statement.
        if (numero && !ckbPorSemelhanca->isChecked()) {
            sql += QStringLiteral(" AND %1 = :TEXTO").arg(coluna);
            cpg_.setSql(sql);
            cpg_.ParamByName(QStringLiteral("TEXTO")).SetValue(texto.toLongLong());
        } else if (ckbPorSemelhanca->isChecked()) {
            // LIKE compares text, so the column is cast first; that lets code, instalments and
            // interval be searched by similarity like the description.
            sql += QStringLiteral(" AND CAST(%1 AS VARCHAR(40))").arg(coluna) +
                   db::likeOperator(QStringLiteral(":TEXTO"));
            cpg_.setSql(sql);
            cpg_.ParamByName(QStringLiteral("TEXTO")).SetValue(db::likeContains(texto));
        } else {
            sql += QStringLiteral(" AND %1 = :TEXTO").arg(coluna);
            cpg_.setSql(sql);
            cpg_.ParamByName(QStringLiteral("TEXTO")).SetValue(texto);
        }
    } else {
        // The code as second sort key gives terms with equal descriptions a fixed order.
        cpg_.setSql(sql + QStringLiteral(" ORDER BY DESCRICAO") +
                    db::textCollationClause(db_.engine()) + QStringLiteral(", COD_PAGTO"));
    }
    // Set once after the branches, since each variant of the statement contains :COD_EMP and
    // setSql has run by then in all of them.
    cpg_.ParamByName(QStringLiteral("COD_EMP")).SetValue(empresa());
    cpg_.Close();
    cpg_.Open();
}

void TfrmCPG::Pesquisar()
{
    abreLista(ckbTodosRegistros->isChecked());
}

// Reloads both child tables for the current header row and resets the page around them. Cached
// child rows are lost here, so call it while the header browses, or right after an insert when
// there is nothing to lose yet.
void TfrmCPG::abreFilhos()
{
    for (db::Dataset *d : {&itens_, &cobranca_}) {
        d->Close();
        d->ParamByName(QStringLiteral("COD_EMP")).SetValue(empresa());
        // With no header row the children are still opened, using code 0, so the grids and binders
        // have a dataset with fields to work on.
        d->ParamByName(QStringLiteral("COD_PAGTO"))
            .SetValue(cpg_.Active() && !cpg_.IsEmpty()
                          ? cpg_.FieldByName(QStringLiteral("COD_PAGTO")).Value()
                          : QVariant(0));
        d->Open();
    }
    // The order counts: captions need open fields, the models are then given the reopened
    // datasets, and rdgTipoVencimentoChange needs the model's columns to hide the ones that do not
    // apply.
    labelsFilhos();
    itensModel_->setDataset(&itens_);
    cobrancaModel_->setDataset(&cobranca_);
    rdgTipoVencimentoChange();
    botoesBoleto(false);
    pgcCadastro->setCurrentWidget(tbsPrincipal);
}

// Kept apart from atualizaListas because FormActivate refreshes the price lists alone each time
// the window becomes active.
void TfrmCPG::atualizaListaPreco()
{
    preencheLookup(dblckListaPreco,
                   db_.exec(QStringLiteral("SELECT COD_LSTPRC, DESCRICAO FROM VD_LISTAPRECO "
                                           "WHERE COD_EMP = ? ORDER BY DESCRICAO") +
                                db::textCollationClause(db_.engine()),
                            {empresa()}),
                   [](QSqlQuery &q) {
                       return q.value(0).toString().trimmed() + QStringLiteral(" - ") +
                              q.value(1).toString().trimmed();
                   });
}

void TfrmCPG::atualizaListas()
{
    const int company = empresa();
    const auto &fill = preencheLookup;
    atualizaListaPreco();
    fill(dblckFilial,
         db_.exec(QStringLiteral("SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? "
                                 "ORDER BY COD_DIV"),
                  {company}),
         [](QSqlQuery &q) {
             // "00" is a fixed prefix and not padding: branch 1 shows as "001-" and branch 12 as
             // "0012-", followed by the name. The item data stays the plain COD_DIV.
             return QStringLiteral("00") + q.value(0).toString() + QStringLiteral("-") +
                    q.value(1).toString().trimmed();
         });
    fill(dblckBanco,
         db_.exec(QStringLiteral("SELECT COD_BAN, NOME FROM CB_BANCOB WHERE COD_EMP = ? ORDER BY "
                                 "COD_BAN"),
                  {company}),
         [](QSqlQuery &q) {
             return q.value(0).toString().trimmed() + QStringLiteral(" - ") +
                    q.value(1).toString().trimmed();
         });
    // Comes after the bank list, because without a boleto row the portfolios are chosen by the
    // bank combo's current item.
    atualizaCarteiras();
    // Refilling keeps the earlier choice of each combo, which may belong to another row. Loading
    // afterwards shows what the current rows hold.
    binder_->load();
    boletoBinder_->load();
}

// Lists the portfolios of one bank and selects the one stored in the row. It takes the selection
// from the field and not from the combo, so preencheLookup, which keeps the combo's choice, would
// not do here.
void TfrmCPG::atualizaCarteiras()
{
    // A boleto row decides the bank whenever there is one; the combo is the fallback for a closed
    // or empty cobranca_.
    const QString banco = cobranca_.Active() && !cobranca_.IsEmpty()
                              ? cobranca_.FieldByName(QStringLiteral("COD_BAN")).AsString()
                              : dblckBanco->currentData().toString();
    const QVariant atual = cobranca_.Active() && !cobranca_.IsEmpty()
                               ? cobranca_.FieldByName(QStringLiteral("COD_CAR")).Value()
                               : QVariant();
    dblckCarteira->clear();
    dblckCarteira->addItem(QString(), QVariant());
    QSqlQuery q = db_.exec(QStringLiteral("SELECT COD_CAR, DESCRICAO FROM CB_CARCOB WHERE COD_EMP "
                                          "= ? AND COD_BAN = ? ORDER BY DESCRICAO") +
                               db::textCollationClause(db_.engine()) + QStringLiteral(", COD_CAR"),
                           {empresa(), banco.trimmed()});
    while (q.next())
        dblckCarteira->addItem(q.value(0).toString().trimmed() + QStringLiteral(" - ") +
                                   q.value(1).toString().trimmed(),
                               q.value(0));
    // A portfolio that does not belong to the bank is not found, and -1 becomes 0, the empty item.
    dblckCarteira->setCurrentIndex(qMax(0, dblckCarteira->findData(atual)));
}

// --- Template handlers.

void TfrmCPG::FormShow()
{
    ui::TfrmTempManut::FormShow();
    // From here on changeEvent may run FormActivate. Without this flag an activation before the
    // first show would already query the tables.
    mostrada_ = true;
    abreLista(true);
    atualizaListas();
    // The window opens browsing, so instalment editing and the boleto page are off until
    // actNovoExecute or actAlterarExecute turns them on.
    desabilitaParcelas();
    botoesBoleto(false);
    tbsParamBoletos->setEnabled(false);
}

// Closes the datasets and gives up both registrations, since the window object may live on after
// closing. If it becomes active again, FormActivate finds cpg_ closed and opens the list anew.
void TfrmCPG::FormClose()
{
    ui::TfrmTempManut::FormClose();
    itens_.Close();
    cobranca_.Close();
    cpg_.Close();
    setOpenPaymentTermWindow({});
    ui::retiraInstanciaUnica(QStringLiteral("TfrmCPG"), this);
}

// Rereads what other windows may have changed meanwhile. A closed list is opened in full;
// otherwise just the instalments of a browsing term are refreshed, provided no row is in edit and
// no cached change is waiting.
void TfrmCPG::FormActivate()
{
    if (!cpg_.Active()) {
        abreLista(true);
        abreFilhos();
    } else if (!editandoCabecalho() && itens_.State() == db::DatasetState::Browse &&
               !itens_.UpdatesPending()) {
        // Only a browsing term's instalments: a term being edited keeps its cached rows.
        itens_.Close();
        itens_.ParamByName(QStringLiteral("COD_EMP")).SetValue(empresa());
        itens_.ParamByName(QStringLiteral("COD_PAGTO"))
            .SetValue(cpg_.IsEmpty() ? QVariant(0)
                                     : cpg_.FieldByName(QStringLiteral("COD_PAGTO")).Value());
        itens_.Open();
        labelsFilhos();
        rdgTipoVencimentoChange();
    }
    // Done even during an edit, so a price list created in another window can be chosen at once.
    // The load then shows the header's field values again.
    atualizaListaPreco();
    binder_->load();
}

// ActivationChange arrives both when the window gains and when it loses activation; isActiveWindow
// keeps the gain.
void TfrmCPG::changeEvent(QEvent *event)
{
    ui::TfrmTempManut::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && mostrada_)
        guarded([this] { FormActivate(); });
}

bool TfrmCPG::eventFilter(QObject *watched, QEvent *event)
{
    // The event is passed on after the refill. Returning true here would keep the combo from
    // receiving the focus.
    if (watched == dblckCarteira && event->type() == QEvent::FocusIn)
        guarded([this] { atualizaCarteiras(); });
    return ui::TfrmTempManut::eventFilter(watched, event);
}

void TfrmCPG::mostraDetalhe()
{
    abreFilhos();
}

void TfrmCPG::actNovoExecute()
{
    if (editandoCabecalho())
        return;
    // An insert needs an open dataset, and cpg_ is closed after FormClose.
    if (!cpg_.Active())
        abreLista(true);
    ui::TfrmTempManut::actNovoExecute();
    // The template starts the insert. If it did not, the field assignments below would hit a row
    // that is not in edit, so the state is tested again.
    if (!editandoCabecalho())
        return;
    const auto set = [this](const char *field, const QVariant &value) {
        cpg_.FieldByName(QString::fromLatin1(field)).SetValue(value);
    };
    set("PARCELAS", 0);
    set("INTERVALO", 30);
    set("ENTRADA", QStringLiteral("N"));
    set("PERC_ENTRADA", 0);
    set("DIAS_VENC", QStringLiteral("S"));
    set("BXEST", QStringLiteral("S"));
    set("HAB_PARA_VENDA", QStringLiteral("S"));
    set("GERA_BOLETO", QStringLiteral("N"));
    set("TIPO_VENCIMENTO", 0);
    set("FPG_NFE", QStringLiteral("99"));
    set("PED_PAGO", QStringLiteral("N"));
    // The count that actSalvarExecute compares with the typed one; a new term begins without
    // instalments.
    parcelasLidas_ = 0;
    // Called explicitly because the AfterScroll handler ignores a header in Insert. It follows the
    // defaults, so the children open for the new row and not for the term shown before.
    abreFilhos();
    atualizaListas();
    tbsParamBoletos->setEnabled(true);
    HabilitaEdicaoParcelas(true);
    dbeDescricao->setFocus();
}

void TfrmCPG::actAlterarExecute()
{
    if (editandoCabecalho() || !cpg_.Active() || cpg_.IsEmpty())
        return;
    // Has to run while the header still browses. With the header in edit, the
    // rdgTipoVencimentoChange inside it would put the first instalment into edit at once.
    abreFilhos();
    ui::TfrmTempManut::actAlterarExecute();
    if (!editandoCabecalho())
        return;
    // Keeps the stored count, so that saving can tell whether the term went from no instalments to
    // some or the other way round.
    parcelasLidas_ = cpg_.FieldByName(QStringLiteral("PARCELAS")).AsInteger();
    atualizaListas();
    tbsParamBoletos->setEnabled(true);
    HabilitaEdicaoParcelas(true);
}

void TfrmCPG::actSalvarExecute()
{
    if (!editandoCabecalho())
        return;
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    // Taking the focus away from dbeParcelas or dbeIntervalo makes them emit editingFinished, so a
    // number typed just before saving still generates its instalments. The detail page is brought
    // forward first because a hidden editor does not take the focus.
    dbeDescricao->setFocus();
    // A child row still in edit is not among the cached updates yet. Posting the boleto row runs
    // its parameter check, which can end the save here.
    if (itens_.State() != db::DatasetState::Browse)
        itens_.Post();
    if (cobranca_.State() != db::DatasetState::Browse)
        cobranca_.Post();

    const QString digitadas = dbeParcelas->text().trimmed();
    // An empty field counts as zero, as it does in GeraParcelas.
    const bool zero = digitadas.isEmpty() || digitadas == QLatin1String("0");
    if (zero) {
        if (!ConfirmacaoSistema(u8("Quantidade de parcelas igual a zero. Deseja realmente incluir "
                                   "a condição de pagamento?"),
                                QStringLiteral("N"))) {
            dbeParcelas->setFocus();
            return;
        }
    }
    // Covers just the step between none and some: 0 read and 3 typed, or 3 read and 0 typed. A
    // change from 3 to 4 was handled when the field was left, where GeraParcelas also updated
    // parcelasLidas_.
    if ((parcelasLidas_ == 0 && !zero) || (parcelasLidas_ != 0 && zero))
        GeraParcelas();
    if (!ValidateRequiredFields())
        return;

    // The three datasets go in together, header first. On a refusal the callback shows the
    // instalments and the message, and the handler below stays on the detail page so that the user
    // can correct the term.
    const bool gravou = GravaCondicaoPagamento(db_, {cpg_, itens_, cobranca_}, empresa(), usuario(),
                                               [this](const RecusaGravacao &r) {
                                                   pgcCadastro->setCurrentWidget(tbsPrincipal);
                                                   dbgParcelas->setFocus();
                                                   MensagemSistema(r.mensagem, QStringLiteral("I"));
                                               });
    if (!gravou) {
        binder_->load();
        return;
    }
    // Read before abreLista reopens cpg_ and loses the position; Locate uses it to return to the
    // saved term.
    const int codigo = cpg_.FieldByName(QStringLiteral("COD_PAGTO")).AsInteger();
    dbGridMain->setEnabled(true);
    // Leaving the detail page before the list is reopened keeps the AfterScroll events of
    // abreLista and Locate from loading the children.
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    SetBrowseMode(true);
    setStatus(QStringLiteral("Gravado"));
    abreLista(ckbTodosRegistros->isChecked() || edtTxtPesquisa->text().trimmed().isEmpty());
    cpg_.Locate(QStringLiteral("COD_PAGTO"), codigo);
    desabilitaParcelas();
    tbsParamBoletos->setEnabled(false);
}

void TfrmCPG::actCancelarExecute()
{
    if (!editandoCabecalho())
        return;
    ui::TfrmTempManut::actCancelarExecute();
    // Cancel gives up the row in edit and CancelUpdates then drops the rows already posted to the
    // cache. Either call alone would leave part of the changes behind.
    if (itens_.Active()) {
        itens_.Cancel();
        itens_.CancelUpdates();
    }
    if (cobranca_.Active()) {
        cobranca_.Cancel();
        cobranca_.CancelUpdates();
    }
    desabilitaParcelas();
    botoesBoleto(false);
    tbsParamBoletos->setEnabled(false);
}

void TfrmCPG::actExcluirExecute()
{
    if (editandoCabecalho() || !cpg_.Active() || cpg_.IsEmpty())
        return;
    // The company comes from the row itself, so the check and the deletion use the same key as the
    // term shown.
    const int company = cpg_.FieldByName(QStringLiteral("COD_EMP")).AsInteger();
    const int codigo = cpg_.FieldByName(QStringLiteral("COD_PAGTO")).AsInteger();
    // A non-empty text is the reason why the term cannot go. It is tested before the user is
    // asked, so nobody confirms a deletion that is then refused.
    const QString vinculo = VerificaVinculos(db_, company, codigo);
    if (!vinculo.isEmpty()) {
        MensagemSistema(vinculo, QStringLiteral("E"));
        return;
    }
    // Shows the term behind the question; the page change also loads its children through
    // mostraDetalhe.
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    setStatus(QStringLiteral("Excluir"));
    if (!ConfirmacaoSistema(QStringLiteral("Deseja realmente excluir este registro?"),
                            QStringLiteral("S"))) {
        setStatus(QStringLiteral("Cancelado"));
        return;
    }
    // Deletes by key and not through cpg_, so the list still holds the row until abreLista reads
    // it again.
    ExcluiCondicaoPagamento(db_, company, usuario(), codigo);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    SetBrowseMode(true);
    setStatus(QStringLiteral("Excluido"));
    abreLista(true);
}

// The binder knows the header editors bound in buildPrincipal; any other field name is left to the
// template.
QWidget *TfrmCPG::controlForField(const QString &fieldName) const
{
    if (QWidget *w = binder_->editor(fieldName))
        return w;
    return ui::TfrmTempManut::controlForField(fieldName);
}

// --- Instalments.

void TfrmCPG::GeraParcelas()
{
    // An empty field is shown as 0, so that the user sees the number that is used below.
    for (QLineEdit *e : {dbeParcelas, dbeIntervalo}) {
        if (e->text().trimmed().isEmpty())
            e->setText(QStringLiteral("0"));
    }
    // The header must be in edit or insert here; both callers test it. Writing the fields directly
    // keeps them equal to the numbers given to the generator.
    cpg_.FieldByName(QStringLiteral("PARCELAS")).SetValue(dbeParcelas->text().toInt());
    cpg_.FieldByName(QStringLiteral("INTERVALO")).SetValue(dbeIntervalo->text().toInt());
    if (!itens_.Active())
        abreFilhos();
    // The namespace is needed: the plain name would find this method, which takes no arguments.
    commercial::GeraParcelas(itens_, cpg_.FieldByName(QStringLiteral("COD_EMP")).AsInteger(),
                             cpg_.FieldByName(QStringLiteral("COD_PAGTO")).AsInteger(),
                             dbeParcelas->text().toInt(), dbeIntervalo->text().toInt());
    // Makes the new count the one to compare with. After 3 is typed into a new term this becomes
    // 3, so saving does not generate again over instalments changed by hand since.
    parcelasLidas_ = dbeParcelas->text().toInt();
    itens_.First();
}

// true stands for no instalment in edit, false follows itens_.Edit(). It uses the same function as
// the BeforePost of itens_, so the buttons change the same way by either route.
void TfrmCPG::HabilitaEdicaoParcelas(bool browse)
{
    HabilitaEdicaoParcelasNaJanelaAberta(browse);
}

// The third state besides the two of HabilitaEdicaoParcelas: everything off, for a term that is
// not being edited. It sets the widgets itself and does not use the callback.
void TfrmCPG::desabilitaParcelas()
{
    for (QPushButton *b : {btnAlterarParcela, btnSalvarParcela, btnCancelarParcela})
        b->setEnabled(false);
    itensModel_->setReadOnly(true);
    dbgParcelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// Adapts the instalment grid and the hint to the way due dates are worked out. The type is read
// from the radio buttons, and none checked counts as interval.
void TfrmCPG::rdgTipoVencimentoChange()
{
    const int tipo = rdbDiaSemana->isChecked() ? VencimentoDiaSemana
                     : rdbDiaFixo->isChecked() ? VencimentoDiaFixo
                                               : VencimentoIntervalo;
    const auto show = [this](const char *field, bool visible) {
        // Negative when the model has no such column, for instance before itens_ was opened.
        const int column = itensModel_->columnOf(QString::fromLatin1(field));
        if (column >= 0)
            dbgParcelas->setColumnHidden(column, !visible);
    };
    // The weekday type shows INTERVALO as well as DIA_SEMANA_VENC, since it still counts in days;
    // the hint asks for multiples of 7, such as 14 or 21. Fixed day shows DIA_FIXO_VENC and hides
    // the interval.
    show("INTERVALO", tipo != VencimentoDiaFixo);
    show("DIA_SEMANA_VENC", tipo == VencimentoDiaSemana);
    show("DIA_FIXO_VENC", tipo == VencimentoDiaFixo);
    if (tipo == VencimentoIntervalo)
        lblDicaVencimento->clear();
    else if (tipo == VencimentoDiaSemana)
        lblDicaVencimento->setText(u8("* Para correta utilização deste modelo de cálculo, informar "
                                      "intervalo de dias em múltiplos de 7"));
    else
        lblDicaVencimento->setText(u8("* Informando dia fixo como 30 ou 31, será considerado como "
                                      "vencimento o último dia do mês"));
    lblDicaVencimento->setVisible(tipo != VencimentoIntervalo);
    // While the term is edited, a change of type puts the current instalment into edit, ready for
    // the column that has just appeared. An instalment already in edit is left as it is.
    if (editandoCabecalho() && itens_.Active() && !itens_.IsEmpty() &&
        itens_.State() == db::DatasetState::Browse) {
        itens_.Edit();
        HabilitaEdicaoParcelas(false);
    }
}

void TfrmCPG::btnAlterarParcelaClick()
{
    // Starting from a browsing term, the header goes into edit first, because instalments are
    // saved together with it.
    if (!editandoCabecalho())
        actAlterarExecute();
    if (!itens_.Active() || itens_.IsEmpty())
        return;
    itens_.Edit();
    HabilitaEdicaoParcelas(false);
}

// Posts to the cache; the database is written by actSalvarExecute. The buttons are reset here too,
// for the case where no row was in edit and BeforePost did not run.
void TfrmCPG::btnSalvarParcelaClick()
{
    if (itens_.Active() && itens_.State() != db::DatasetState::Browse)
        itens_.Post();
    HabilitaEdicaoParcelas(true);
}

// Takes back the row in edit. Instalments posted earlier in the same edit stay in the cache until
// the whole term is cancelled.
void TfrmCPG::btnCancelarParcelaClick()
{
    if (itens_.Active())
        itens_.Cancel();
    HabilitaEdicaoParcelas(true);
}

void TfrmCPG::dbcbbGeraBoletoExit()
{
    // The question is about boletos of a term being altered, so a new one, in Insert, is not asked
    // about, nor is a change to "S".
    if (cpg_.State() != db::DatasetState::Edit ||
        dbcbbGeraBoleto->currentData().toString() != QLatin1String("N"))
        return;
    if (!ConfirmacaoSistema(u8("Tornar a opção Gerar Boletos = NÃO, poderá fazer com que boletos "
                               "relacionados a condição de pagamento alterada não sejam gerados. "
                               "Está de acordo com a alteração?"),
                            QStringLiteral("S"))) {
        // A refusal puts "S" back into the field, and the load brings the combo in line with it.
        cpg_.FieldByName(QStringLiteral("GERA_BOLETO")).SetValue(QStringLiteral("S"));
        binder_->load();
    }
}

// --- Boleto parameters.

void TfrmCPG::botoesBoleto(bool editando)
{
    btnSalvarBoleto->setEnabled(editando);
    btnCancelarBoleto->setEnabled(editando);
    btnAdicionarBoleto->setEnabled(!editando);
    btnEditarBoleto->setEnabled(!editando);
    btnRemoverBoleto->setEnabled(!editando);
    // A disabled grid keeps the user from moving to another row while the editors below hold
    // changes to this one.
    dbgParamBoletos->setEnabled(!editando);
}

void TfrmCPG::btnAdicionarBoletoClick()
{
    if (!editandoCabecalho())
        return;
    cobranca_.Append();
    // The grid and editors do not offer the key fields, so they are filled here. COD_PAGTO is the
    // value the header has now.
    cobranca_.FieldByName(QStringLiteral("COD_EMP")).SetValue(empresa());
    cobranca_.FieldByName(QStringLiteral("COD_PAGTO"))
        .SetValue(cpg_.FieldByName(QStringLiteral("COD_PAGTO")).Value());
    cobranca_.FieldByName(QStringLiteral("TIPO")).SetValue(QStringLiteral("PD"));
    // Besides refreshing the choices, this loads the new or edited row into the editors, so it
    // comes after the fields were set.
    atualizaListas();
    botoesBoleto(true);
    dblckFilial->setFocus();
}

void TfrmCPG::btnEditarBoletoClick()
{
    if (!editandoCabecalho() || cobranca_.IsEmpty())
        return;
    cobranca_.Edit();
    atualizaListas();
    botoesBoleto(true);
    dblckFilial->setFocus();
}

void TfrmCPG::btnRemoverBoletoClick()
{
    if (!editandoCabecalho() || cobranca_.IsEmpty())
        return;
    // Removes the row from the cache alone: cancelling the term brings it back, and saving the
    // term makes the removal final.
    cobranca_.Delete();
}

void TfrmCPG::btnSalvarBoletoClick()
{
    if (cobranca_.State() == db::DatasetState::Browse)
        return;
    // The check in BeforePost aborts the post and has already told the user, so this ends quietly
    // with the row and buttons still in edit. Other errors pass on to the guarded call around the
    // click.
    try {
        cobranca_.Post();
    } catch (const db::AbortError &) {
        return; // the missing field was shown
    }
    // Checked after the post, when the row stands among the others in the dataset. A duplicate
    // goes back into edit, and the early return leaves the buttons in their editing state to
    // match.
    if (ParametroBoletoDuplicado(cobranca_)) {
        MensagemSistema(msgParametroBoletoDuplicado(), QStringLiteral("I"));
        cobranca_.Edit();
        return;
    }
    botoesBoleto(false);
}

void TfrmCPG::btnCancelarBoletoClick()
{
    // Gives up the row in edit, which for one just added means that it disappears. Rows posted
    // earlier are kept.
    cobranca_.Cancel();
    botoesBoleto(false);
}

} // namespace tarvo::commercial
