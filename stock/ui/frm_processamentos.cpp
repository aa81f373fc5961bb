/*
 * Lists the stock processings of the current company and edits one of them: a single outgoing
 * product, the incoming items and the loss between the two. The list dataset lista_ gives the
 * selected COD_LANC, and mostraProcessamento loads that record into atual_, the working copy
 * shared by the handlers. During an edit, editando_ guards the record and itemEditando_ the item
 * being typed. Items change in atual_ alone until actSalvarExecute copies the header fields into
 * it and hands the whole to GravaProcessamento. After a write the list is reopened, since the
 * dataset itself does not carry the change.
 */
#include "stock/ui/frm_processamentos.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "stock/tdm_est.h"
#include "stock/ui/f_cons_prod.h"
#include "stock/ui/stock_windows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {

using ui::guarded;

// Quantities show three decimals, so 1234.5 becomes "1.234,500". leNumero reads the same text
// back, which lets the editors serve both for display and as the source when saving.
QString qtd(double value)
{
    return formatFloat(value, 3); // "#,###0.000"
}

// Money shows two decimals. The cost editors are read back at saving, so a cost filled in through
// this function is stored with the two decimals shown.
QString valor(double value)
{
    return formatFloat(value, 2); // "#,##0.00"
}

// "1.234,500" as shown, or "2.5" as typed.
double leNumero(const QString &text)
{
    // Text that gives no number counts as 0, so a product of two fields is 0 while one of them is
    // still blank. Where a missing value must be refused, the check has to be made on the text
    // itself, as actSalvarItemExecute does through ValidaItem.
    return ValorDigitado(text).value_or(0);
}

// For fields the code fills and the user may not type in. They stay enabled, so their text can
// still be selected and copied.
QLineEdit *somenteLeitura(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}

QLineEdit *edit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

} // namespace

// The order matters: the list is opened before it is attached to the form, and the detail page is
// built before the page signal is connected, because that signal leads to mostraProcessamento,
// which writes to the detail editors.
TfrmProcessamentos::TfrmProcessamentos(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), db_(db), lista_(db)
{
    setObjectName(QStringLiteral("frmProcessamentos"));
    setWindowTitle(QStringLiteral(":: Processamento de Produtos ::"));
    setRoutine(QStringLiteral("Estoques"), 1, 3);
    rdbOpc1->setText(QStringLiteral("Produto"));
    rdbOpc1->setChecked(true);
    rdbOpc2->setVisible(false);
    rdbOpc3->setVisible(false);
    ckbSYSAbreDataSetFormShow->setChecked(true);
    ckbSYSPorSemelhanca->setChecked(true);
    ckbSYSFechaDataSet->setChecked(true);
    ckbSYSBatchOpt->setChecked(true);
    ckbSYSUniqueTable->setChecked(true);
    edtUniqueTable->setText(QStringLiteral("CE_PROCESSAMENTO"));
    lista_.setName(QStringLiteral("adodtsProcessamento"));
    AbreProcessamentos();
    setDataset(&lista_);
    model()->setColumns({{QStringLiteral("COD_LANC"), QStringLiteral("Lancto")},
                         {QStringLiteral("DATAHORAMANIP"), QStringLiteral("Data")},
                         {QStringLiteral("COD_PROD_SAI"), QStringLiteral("Cod.Prod")},
                         {QStringLiteral("DESCRICAO"), QString::fromUtf8("Descrição")},
                         {QStringLiteral("DESCR_SITUACAO"), QString::fromUtf8("Situação")},
                         {QStringLiteral("UNID"), QStringLiteral("Unid")},
                         {QStringLiteral("QTD_SAI"), QString::fromUtf8("Qtd.Saída")},
                         {QStringLiteral("QTD_QUEBRA"), QStringLiteral("Qtd.Quebra")}});
    buildDetail();
    rebindActions();

    // This action belongs to this form and not to the base toolbar, so it is created and connected
    // here while the inherited ones go through rebindActions.
    actProcessarMovto = new QAction(QStringLiteral("Processar Movto"), this);
    actProcessarMovto->setObjectName(QStringLiteral("actProcessarMovto"));
    tlbPrincipal->addAction(actProcessarMovto);
    connect(actProcessarMovto, &QAction::triggered, this,
            [this] { guarded([this] { actProcessarMovtoExecute(); }); });
    // Ticking the box reopens the list without the search text; unticking it leaves the list as it
    // is until the next search. The clicked signal comes from the user's click, not from
    // setChecked in code.
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this](bool all) {
        if (all)
            guarded([this] { AbreProcessamentos(); });
    });
    // Changing page reloads the record under the list cursor. During an edit this must not happen:
    // mostraProcessamento replaces atual_ with the stored record, and the header and items typed
    // so far would be lost.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        guarded([this] {
            if (!editando_)
                mostraProcessamento();
        });
    });
    // The product choice is kept in a function member so that it can be replaced without showing
    // the lookup window. It returns 0 when nothing was chosen or the stock module is not there;
    // otherwise the code is read from the row on which the lookup left tbProd.
    escolheProduto_ = [this]() -> int {
        Tdm_est *est = programStockModule();
        if (!est || !TF_consProd::SelecionaProduto(*est, this))
            return 0;
        return est->tbProd.FieldByName(QStringLiteral("COD_PROD")).AsInteger();
    };
    ui::registraInstanciaUnica(QStringLiteral("TfrmProcessamentos"), this);
}

TfrmProcessamentos::~TfrmProcessamentos()
{
    // lista_ is a member of this class and is destroyed before the base part of the form, so the
    // base must let go of it here or it would keep a pointer to a dataset that no longer exists.
    setDataset(nullptr);
    ui::retiraInstanciaUnica(QStringLiteral("TfrmProcessamentos"), this);
}

// Builds the detail page in three bands: header, items and loss footer. The editors must exist
// before the connections at the end, and the page starts with the item toolbar disabled because no
// record is being edited yet.
void TfrmProcessamentos::buildDetail()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *cab = new QGridLayout;
    layout->addLayout(cab);
    const auto label = [this](const char *text) {
        return new QLabel(QString::fromUtf8(text), tbsDetalhe);
    };
    edtCodLanc = somenteLeitura(tbsDetalhe, "edtCodLanc");
    cbbFilial = new QComboBox(tbsDetalhe);
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    edtData = new QDateEdit(tbsDetalhe);
    edtData->setObjectName(QStringLiteral("edtData"));
    edtData->setDisplayFormat(QStringLiteral("dd/MM/yy"));
    edtSituacao = somenteLeitura(tbsDetalhe, "edtSituacao");
    edtCodProdSai = edit(tbsDetalhe, "edtCodProdSai");
    btnPesqProdSai = new QPushButton(QStringLiteral("..."), tbsDetalhe);
    btnPesqProdSai->setObjectName(QStringLiteral("btnPesqProdSai"));
    edtDescProdSai = somenteLeitura(tbsDetalhe, "edtDescProdSai");
    edtUnidSai = somenteLeitura(tbsDetalhe, "edtUnidSai");
    edtQtdSai = edit(tbsDetalhe, "edtQtdSai");
    edtCustoUnit = edit(tbsDetalhe, "edtCustoUnit");
    edtCustoTotal = somenteLeitura(tbsDetalhe, "edtCustoTotal");
    cab->addWidget(label("Lancto Nº"), 0, 0);
    cab->addWidget(edtCodLanc, 0, 1);
    cab->addWidget(label("Filial"), 0, 2);
    cab->addWidget(cbbFilial, 0, 3);
    cab->addWidget(label("Data"), 0, 4);
    cab->addWidget(edtData, 0, 5);
    cab->addWidget(label("Situação"), 0, 6);
    cab->addWidget(edtSituacao, 0, 7);
    cab->addWidget(label("Produto"), 1, 0);
    cab->addWidget(edtCodProdSai, 1, 1);
    cab->addWidget(btnPesqProdSai, 1, 2);
    cab->addWidget(edtDescProdSai, 1, 3, 1, 3);
    cab->addWidget(edtUnidSai, 1, 6);
    cab->addWidget(label("Qtd Saída"), 2, 0);
    cab->addWidget(edtQtdSai, 2, 1);
    cab->addWidget(label("Custo Unit."), 2, 2);
    cab->addWidget(edtCustoUnit, 2, 3);
    cab->addWidget(label("Custo Total"), 2, 4);
    cab->addWidget(edtCustoTotal, 2, 5);

    grbItens = new QGroupBox(QStringLiteral("Itens"), tbsDetalhe);
    grbItens->setObjectName(QStringLiteral("grbItens"));
    layout->addWidget(grbItens);
    auto *itensLayout = new QVBoxLayout(grbItens);
    tlbItens = new QToolBar(grbItens);
    tlbItens->setObjectName(QStringLiteral("tlbItens"));
    itensLayout->addWidget(tlbItens);
    // Creates an item action, puts it on the item toolbar and ties it to a method of this form.
    // The method pointer is captured by value because the lambda outlives this call.
    const auto itemAction = [this](const char *name, const char *caption, const char *keys,
                                   void (TfrmProcessamentos::*handler)()) {
        auto *a = new QAction(QString::fromUtf8(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(QKeySequence(QString::fromLatin1(keys)));
        tlbItens->addAction(a);
        connect(a, &QAction::triggered, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
        return a;
    };
    actNovoItem = itemAction("actNovoItem", "Novo Item", "Ctrl+Alt+N",
                             &TfrmProcessamentos::actNovoItemExecute);
    actAlterarItem = itemAction("actAlterarItem", "Alterar Item", "Ctrl+Alt+A",
                                &TfrmProcessamentos::actAlterarItemExecute);
    actSalvarItem = itemAction("actSalvarItem", "Salvar Item", "Ctrl+Alt+S",
                               &TfrmProcessamentos::actSalvarItemExecute);
    actCancelarItem = itemAction("actCancelarItem", "Cancelar", "Ctrl+Alt+C",
                                 &TfrmProcessamentos::actCancelarItemExecute);
    actExcluirItem = itemAction("actExcluirItem", "Excluir Item", "Ctrl+Alt+E",
                                &TfrmProcessamentos::actExcluirItemExecute);
    auto *item = new QGridLayout;
    itensLayout->addLayout(item);
    edtCodProdEnt = edit(grbItens, "edtCodProdEnt");
    btnPesqProdEnt = new QPushButton(QStringLiteral("..."), grbItens);
    btnPesqProdEnt->setObjectName(QStringLiteral("btnPesqProdEnt"));
    edtDescProdEnt = somenteLeitura(grbItens, "edtDescProdEnt");
    cbbUnidEnt = new QComboBox(grbItens);
    cbbUnidEnt->setObjectName(QStringLiteral("cbbUnidEnt"));
    edtQtdEnt = edit(grbItens, "edtQtdEnt");
    edtVrUnitEnt = edit(grbItens, "edtVrUnitEnt");
    edtVrTotalEnt = somenteLeitura(grbItens, "edtVrTotalEnt");
    const char *captions[] = {"Produto", "Descrição",  "Unidade",
                              "Qtde.",   "Vlr. Unit.", "Vlr. Total"};
    // Parallel to captions: position i of both arrays makes column i of the grid, with the caption
    // in row 0 and the editor in row 1. A new field needs an entry in both, a higher loop limit
    // and another column for the lookup button, which now takes column 6.
    QWidget *editors[] = {edtCodProdEnt, edtDescProdEnt, cbbUnidEnt,
                          edtQtdEnt,     edtVrUnitEnt,   edtVrTotalEnt};
    for (int i = 0; i < 6; ++i) {
        item->addWidget(new QLabel(QString::fromUtf8(captions[i]), grbItens), 0, i);
        item->addWidget(editors[i], 1, i);
    }
    item->addWidget(btnPesqProdEnt, 1, 6);
    grdItens = new QTableWidget(0, 4, grbItens);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    grdItens->setHorizontalHeaderLabels({QStringLiteral("Cód.Prod."), QStringLiteral("Descrição"),
                                         QStringLiteral("Qtd.Entrada"),
                                         QStringLiteral("Vr.Custo Ent.")});
    grdItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItens->setSelectionMode(QAbstractItemView::SingleSelection);
    itensLayout->addWidget(grdItens);

    auto *rodape = new QHBoxLayout;
    layout->addLayout(rodape);
    edtQuebra = somenteLeitura(tbsDetalhe, "edtQuebra");
    edtPorcQuebra = somenteLeitura(tbsDetalhe, "edtPorcQuebra");
    rodape->addWidget(label("Quebra"));
    rodape->addWidget(edtQuebra);
    rodape->addWidget(label("%"));
    rodape->addWidget(edtPorcQuebra);
    rodape->addStretch();

    // editingFinished comes on Enter and on loss of focus, also while the user is just browsing.
    // That is why the exit handlers test the edit flags first and return without touching
    // anything.
    connect(btnPesqProdSai, &QPushButton::clicked, this,
            [this] { guarded([this] { btnPesqProdSaiClick(); }); });
    connect(edtCodProdSai, &QLineEdit::editingFinished, this,
            [this] { guarded([this] { edtCodProdSaiExit(); }); });
    connect(edtQtdSai, &QLineEdit::editingFinished, this,
            [this] { guarded([this] { edtQtdSaiExit(); }); });
    connect(edtCodProdEnt, &QLineEdit::editingFinished, this,
            [this] { guarded([this] { edtCodProdEntExit(); }); });
    connect(btnPesqProdEnt, &QPushButton::clicked, this, [this] {
        guarded([this] {
            if (itemEditando_ && PesquisaProdutoModal(false))
                edtCodProdEntExit();
        });
    });
    // textEdited reports typing and not setText, so code that fills the quantity or the cost has
    // to write the total too, as actAlterarItemExecute does. Typing 2,5 with a unit cost of 4,00
    // shows 10,00.
    connect(edtQtdEnt, &QLineEdit::textEdited, this, [this] {
        edtVrTotalEnt->setText(valor(leNumero(edtQtdEnt->text()) * leNumero(edtVrUnitEnt->text())));
    });
    connect(edtQtdSai, &QLineEdit::textEdited, this, [this] {
        edtCustoTotal->setText(valor(leNumero(edtQtdSai->text()) * leNumero(edtCustoUnit->text())));
    });
    habilitaItens(false);
    tlbItens->setEnabled(false);
}

// Points the inherited toolbar actions at this class's handlers. The ones for a new record and for
// altering still call the base version themselves, after their own checks have passed.
void TfrmProcessamentos::rebindActions()
{
    rebindAction(actNovo, &TfrmProcessamentos::actNovoExecute);
    rebindAction(actAlterar, &TfrmProcessamentos::actAlterarExecute);
    rebindAction(actSalvar, &TfrmProcessamentos::actSalvarExecute);
    rebindAction(actCancelar, &TfrmProcessamentos::actCancelarExecute);
    rebindAction(actExcluir, &TfrmProcessamentos::actExcluirExecute);
}

// --- Helpers.

int TfrmProcessamentos::empresa() const
{
    return db::currentCompany();
}

QString TfrmProcessamentos::apelido() const
{
    return db::currentNickname();
}

// Returns 0 for a closed or empty list, and the callers take 0 as "no record selected". It reads
// the list cursor and not atual_, so the two can differ after the cursor moves on the search page.
int TfrmProcessamentos::codLancAtual() const
{
    if (!lista_.Active() || lista_.IsEmpty())
        return 0;
    return lista_.FieldByName(QStringLiteral("COD_LANC")).AsInteger();
}

// Refills the branches and keeps the one that was chosen if it is still listed; otherwise the
// first is taken, or none (-1) when the company has no branches. The previous choice has to be
// read before clear(), which erases it.
void TfrmProcessamentos::carregaBranches()
{
    const int chosen = cbbFilial->currentData().toInt();
    cbbFilial->clear();
    QSqlQuery q = db_.exec(QStringLiteral("SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE "
                                          "COD_EMP = ? ORDER BY COD_DIV"),
                           {empresa()});
    while (q.next())
        cbbFilial->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
    const int index = cbbFilial->findData(chosen);
    cbbFilial->setCurrentIndex(index >= 0 ? index : (cbbFilial->count() > 0 ? 0 : -1));
}

// Switches between choosing an item and typing one. The grid is locked while an item is open, so
// the row remembered in itemIndice_ still points at the same item when it is saved.
void TfrmProcessamentos::habilitaItens(bool editandoItem)
{
    actNovoItem->setEnabled(!editandoItem);
    actAlterarItem->setEnabled(!editandoItem);
    actExcluirItem->setEnabled(!editandoItem);
    actSalvarItem->setEnabled(editandoItem);
    actCancelarItem->setEnabled(editandoItem);
    grdItens->setEnabled(!editandoItem);
    for (QWidget *w : {static_cast<QWidget *>(edtCodProdEnt), static_cast<QWidget *>(cbbUnidEnt),
                       static_cast<QWidget *>(edtQtdEnt), static_cast<QWidget *>(edtVrUnitEnt),
                       static_cast<QWidget *>(btnPesqProdEnt)})
        w->setEnabled(editandoItem);
}

void TfrmProcessamentos::limpaItem()
{
    for (QLineEdit *e : {edtCodProdEnt, edtDescProdEnt, edtQtdEnt, edtVrUnitEnt, edtVrTotalEnt})
        e->clear();
    cbbUnidEnt->clear();
}

// Redraws the grid from atual_.itens in the same order, so a grid row number is also an index into
// the list; altering and deleting depend on that. The description is looked up per row and stays
// blank for a product not found.
void TfrmProcessamentos::mostraItens()
{
    grdItens->setRowCount(int(atual_.itens.size()));
    for (int row = 0; row < atual_.itens.size(); ++row) {
        const ItemProcessamento &it = atual_.itens[row];
        const std::optional<ProdutoProcessamento> p =
            ConsultaProduto(db_, empresa(), it.codProdEnt);
        const QStringList cells{QString::number(it.codProdEnt), p ? p->descricao : QString(),
                                qtd(it.qtdEnt), valor(it.vrCustoEnt)};
        for (int col = 0; col < cells.size(); ++col)
            grdItens->setItem(row, col, new QTableWidgetItem(cells[col]));
    }
}

// Takes the outgoing quantity from its editor, not from atual_, and stores it there with the loss.
// The editor must therefore hold the right quantity before this is called, or the one in atual_ is
// overwritten. When PorcentagemQuebra gives no value, the percentage field is left blank.
void TfrmProcessamentos::RecalculaQuebra()
{
    atual_.qtdSai = leNumero(edtQtdSai->text());
    atual_.qtdQuebra = CalculaQuebra(atual_.qtdSai, atual_.itens);
    edtQuebra->setText(qtd(atual_.qtdQuebra));
    const std::optional<double> pct = PorcentagemQuebra(atual_.qtdSai, atual_.qtdQuebra);
    edtPorcQuebra->setText(pct ? valor(*pct) : QString());
}

// Reads the selected record from the database again and fills the whole detail page. Without a
// selection, or when the record cannot be loaded, atual_ becomes an empty Processamento and the
// number, product and value fields go blank. Unsaved changes in atual_ are discarded, so it is for
// use outside an edit.
void TfrmProcessamentos::mostraProcessamento()
{
    const int codLanc = codLancAtual();
    std::optional<Processamento> p;
    if (codLanc > 0)
        p = CarregaProcessamento(db_, empresa(), codLanc);
    atual_ = p ? *p : Processamento();
    carregaBranches();
    edtCodLanc->setText(atual_.codLanc > 0 ? QString::number(atual_.codLanc) : QString());
    const int branch = cbbFilial->findData(atual_.codFil);
    if (branch >= 0)
        cbbFilial->setCurrentIndex(branch);
    edtData->setDate(atual_.data.isValid() ? atual_.data : QDate::currentDate());
    edtSituacao->setText(DescricaoSituacao(atual_.situacao));
    edtCodProdSai->setText(atual_.codProdSai > 0 ? QString::number(atual_.codProdSai) : QString());
    const std::optional<ProdutoProcessamento> sai =
        atual_.codProdSai > 0 ? ConsultaProduto(db_, empresa(), atual_.codProdSai) : std::nullopt;
    edtDescProdSai->setText(sai ? sai->descricao : QString());
    edtUnidSai->setText(sai ? sai->unid : QString());
    edtQtdSai->setText(atual_.codLanc > 0 ? qtd(atual_.qtdSai) : QString());
    edtCustoUnit->setText(atual_.codLanc > 0 ? valor(atual_.vrCustoSaida) : QString());
    edtCustoTotal->setText(atual_.codLanc > 0 ? valor(atual_.qtdSai * atual_.vrCustoSaida)
                                              : QString());
    limpaItem();
    mostraItens();
    // Comes after edtQtdSai has been filled, because the quantity is read back from that field.
    RecalculaQuebra();
}

// Puts the chosen code in the outgoing or the incoming product field and reports whether there was
// a choice. Without one the field is cleared and focused. It does not check the product: the
// callers run the exit handler next, since setText does not emit editingFinished.
bool TfrmProcessamentos::PesquisaProdutoModal(bool saida)
{
    const int code = escolheProduto_ ? escolheProduto_() : 0;
    QLineEdit *target = saida ? edtCodProdSai : edtCodProdEnt;
    if (code == 0) {
        target->clear();
        target->setFocus();
        return false;
    }
    target->setText(QString::number(code));
    return true;
}

// Common end of an edit, whether saved or cancelled. Both flags are cleared here, so a page change
// made afterwards reloads the detail from the database.
void TfrmProcessamentos::sairDaEdicao(const QString &status)
{
    // The record is written by GravaProcessamento, not by posting the list dataset, so the row
    // pending in it is dropped even after a successful save. Reopening the list then brings in
    // what was stored.
    if (lista_.State() == db::DatasetState::Insert || lista_.State() == db::DatasetState::Edit)
        lista_.Cancel();
    editando_ = false;
    itemEditando_ = false;
    dbGridMain->setEnabled(true);
    SetBrowseMode(true);
    habilitaItens(false);
    tlbItens->setEnabled(false);
    setStatus(status);
}

// --- Handlers.

void TfrmProcessamentos::FormShow()
{
    ui::TfrmTempManut::FormShow();
    // The form opens on the search page, with the item toolbar off until a record is being
    // inserted or altered.
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    tlbItens->setEnabled(false);
}

void TfrmProcessamentos::FormClose()
{
    ui::TfrmTempManut::FormClose();
}

void TfrmProcessamentos::AbreProcessamentos()
{
    // The stock:: prefix is needed: the method of the same name hides the free function inside the
    // class.
    stock::AbreProcessamentos(lista_, empresa());
}

void TfrmProcessamentos::Pesquisar()
{
    // The selected record is remembered before the list is reopened and looked for afterwards, so
    // a search that still contains it keeps the selection.
    const int keep = codLancAtual();
    stock::AbreProcessamentos(lista_, empresa(), edtTxtPesquisa->text(),
                              ckbPorSemelhanca->isChecked(), false);
    if (keep > 0)
        lista_.Locate(QStringLiteral("COD_LANC"), keep);
}

// Starts a record in memory; nothing is written until it is saved. The base handler runs while
// editando_ is still false, so a page change made by it may reload the old record into atual_.
// Resetting atual_ afterwards makes sure the new one starts empty.
void TfrmProcessamentos::actNovoExecute()
{
    if (editando_)
        return;
    ui::TfrmTempManut::actNovoExecute();
    editando_ = true;
    atual_ = Processamento();
    atual_.codEmp = empresa();
    carregaBranches();
    atual_.codFil = cbbFilial->currentData().toInt();
    // The processing is a stock document: its date is the server's, not the workstation's.
    atual_.dataHoraManip = db::DataHoraServidor(db_);
    atual_.data = atual_.dataHoraManip.date();
    atual_.usuario = apelido();
    // "0" is the situation of a record not yet processed; actProcessarMovtoExecute refuses one
    // whose situation is "1".
    atual_.situacao = QStringLiteral("0");
    edtCodLanc->clear();
    edtData->setDate(atual_.data);
    edtSituacao->setText(DescricaoSituacao(atual_.situacao));
    for (QLineEdit *e : {edtCodProdSai, edtDescProdSai, edtUnidSai, edtQtdSai, edtCustoUnit,
                         edtCustoTotal, edtQuebra, edtPorcQuebra})
        e->clear();
    limpaItem();
    // atual_ has no items at this point, so this empties the grid of the record shown before.
    mostraItens();
    tlbItens->setEnabled(true);
    habilitaItens(false);
    edtCodProdSai->setFocus();
}

void TfrmProcessamentos::actAlterarExecute()
{
    if (editando_ || codLancAtual() == 0)
        return;
    // The record is read again first, so the test for a processed one looks at the stored state
    // and not at a list row that may be older. A processed record is refused before the base
    // handler starts the edit.
    mostraProcessamento();
    if (atual_.processado()) {
        MensagemSistema(msg_processamento::alteracaoProcessado(), QStringLiteral("E"));
        return;
    }
    ui::TfrmTempManut::actAlterarExecute();
    editando_ = true;
    tlbItens->setEnabled(true);
    habilitaItens(false);
}

// Checks the outgoing product and fills in its description and unit. It does nothing while an item
// is open, so that a message and a focus change here do not interrupt the typing of the item. A
// blank code is accepted at this point; text that is not a number is looked up as code 0.
void TfrmProcessamentos::edtCodProdSaiExit()
{
    if (!editando_ || itemEditando_)
        return;
    const QString typed = edtCodProdSai->text().trimmed();
    if (typed.isEmpty())
        return; // the lookup button chooses one
    const std::optional<ProdutoProcessamento> p = ConsultaProduto(db_, empresa(), typed.toInt());
    if (!p) {
        edtDescProdSai->clear();
        edtUnidSai->clear();
        MensagemSistema(msg_processamento::saidaNaoCadastrado(), QStringLiteral("I"));
        edtCodProdSai->setFocus();
        return;
    }
    atual_.codProdSai = p->codigo;
    edtDescProdSai->setText(p->descricao);
    edtUnidSai->setText(p->unid);
}

void TfrmProcessamentos::btnPesqProdSaiClick()
{
    if (!editando_)
        return;
    if (edtCodProdSai->text().trimmed() == QLatin1String("0"))
        edtCodProdSai->clear();
    if (!PesquisaProdutoModal(true))
        return;
    // The exit handler is called directly because a code set by the program does not trigger it.
    // The focus then goes to the quantity, the next value to type.
    edtCodProdSaiExit();
    edtQtdSai->setFocus();
}

void TfrmProcessamentos::edtQtdSaiExit()
{
    if (!editando_)
        return;
    // During an insertion, leaving the quantity fills the unit cost with the product's vrCompra.
    // When altering, the cost stored with the record stays in the field. With a quantity of 10 and
    // a vrCompra of 2.50 the total shows 25,00.
    if (lista_.State() == db::DatasetState::Insert && atual_.codProdSai > 0) {
        if (const auto p = ConsultaProduto(db_, empresa(), atual_.codProdSai))
            edtCustoUnit->setText(valor(p->vrCompra));
    }
    edtCustoTotal->setText(valor(leNumero(edtQtdSai->text()) * leNumero(edtCustoUnit->text())));
    RecalculaQuebra();
}

// Opens the item editors for a new item. itemIndice_ at -1 tells actSalvarItemExecute to append
// instead of replacing; the item list itself is not touched yet.
void TfrmProcessamentos::actNovoItemExecute()
{
    if (!editando_ || itemEditando_)
        return;
    itemEditando_ = true;
    itemIndice_ = -1;
    limpaItem();
    habilitaItens(true);
    edtCodProdEnt->setFocus();
}

void TfrmProcessamentos::actAlterarItemExecute()
{
    if (!editando_ || itemEditando_ || atual_.itens.isEmpty())
        return;
    // With no row selected the first item is taken, which exists because an empty list was refused
    // above.
    const int row = grdItens->currentRow() >= 0 ? grdItens->currentRow() : 0;
    const ItemProcessamento &it = atual_.itens[row];
    // The flag has to be set before edtCodProdEntExit is called, which otherwise returns at once
    // and leaves the description and the units unfilled.
    itemEditando_ = true;
    itemIndice_ = row;
    habilitaItens(true);
    edtCodProdEnt->setText(QString::number(it.codProdEnt));
    // Runs before the item's values are shown because it writes the product's registered cost in
    // the cost field. The stored quantity and cost are put in after it, and the focus, which it
    // moves to the quantity, is set back to the code at the end.
    edtCodProdEntExit();
    edtQtdEnt->setText(qtd(it.qtdEnt));
    edtVrUnitEnt->setText(valor(it.vrCustoEnt));
    edtVrTotalEnt->setText(valor(it.qtdEnt * it.vrCustoEnt));
    edtCodProdEnt->setFocus();
}

// Checks the incoming product and fills in its description, units and registered cost. It returns
// false when the code is refused, that is, equal to the outgoing product or not registered. A
// blank code returns true, as does a call with no item open, so true alone does not mean that a
// product was found.
bool TfrmProcessamentos::edtCodProdEntExit()
{
    if (!editando_ || !itemEditando_)
        return true;
    const QString typed = edtCodProdEnt->text().trimmed();
    if (typed.isEmpty())
        return true; // the lookup button chooses one
    if (typed == edtCodProdSai->text().trimmed()) {
        MensagemSistema(msg_processamento::produtosIguais(), QStringLiteral("I"));
        edtCodProdEnt->setFocus();
        return false;
    }
    const std::optional<ProdutoProcessamento> p = ConsultaProduto(db_, empresa(), typed.toInt());
    if (!p) {
        edtDescProdEnt->clear();
        cbbUnidEnt->clear();
        MensagemSistema(msg_processamento::entradaNaoCadastrado(), QStringLiteral("I"));
        edtCodProdEnt->setFocus();
        return false;
    }
    // PreencheItemProduto: the product with its registered cost, its units listed.
    edtDescProdEnt->setText(p->descricao);
    cbbUnidEnt->clear();
    // Lists the company's units that the product refers to in UNID, FATORUN or PE_UNID. A unit
    // named by two of those columns comes out once, since the OR tests one row of CE_UNIDADES at a
    // time.
    QSqlQuery units = db_.exec(
        QStringLiteral("SELECT U.COD_UNID FROM CE_UNIDADES U, CE_PRODUTOS P WHERE U.COD_EMP = ? "
                       "AND P.COD_EMP = U.COD_EMP AND P.COD_PROD = ? AND (U.COD_UNID = P.UNID OR "
                       "U.COD_UNID = P.FATORUN OR U.COD_UNID = P.PE_UNID) ORDER BY U.COD_UNID"),
        {empresa(), p->codigo});
    while (units.next())
        cbbUnidEnt->addItem(units.value(0).toString().trimmed());
    // The product's own unit is preselected. If the query found no units at all, that unit is
    // added by itself, so the box is empty only for a product that has no unit.
    const int own = cbbUnidEnt->findText(p->unid);
    if (own >= 0)
        cbbUnidEnt->setCurrentIndex(own);
    else if (!p->unid.isEmpty() && cbbUnidEnt->count() == 0)
        cbbUnidEnt->addItem(p->unid);
    edtVrUnitEnt->setText(valor(p->vrCompra));
    edtQtdEnt->setFocus();
    return true;
}

void TfrmProcessamentos::actSalvarItemExecute()
{
    // Shows the item editors before a message or a focus change refers to them. During an edit the
    // page signal does not reload the record, so atual_ is kept.
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    if (!itemEditando_)
        return;
    QString message;
    const CampoItemProcessamento field =
        ValidaItem(edtCodProdEnt->text(), cbbUnidEnt->currentText(), edtQtdEnt->text(),
                   edtVrUnitEnt->text(), &message);
    // ValidaItem names the field at fault, and that decides where the focus goes. The item stays
    // open, with what was typed, for another try.
    if (field != CampoItemProcessamento::Nenhum) {
        MensagemSistema(message, QStringLiteral("I"));
        QWidget *focus = field == CampoItemProcessamento::Produto ? edtCodProdEnt
                         : field == CampoItemProcessamento::Unidade
                             ? static_cast<QWidget *>(cbbUnidEnt)
                         : field == CampoItemProcessamento::Quantidade ? edtQtdEnt
                                                                       : edtVrUnitEnt;
        focus->setFocus();
        return;
    }
    // The toolbar shortcut can fire while the code field still has the focus, so its exit check
    // may not have run yet. A refused code stops here, before the item list changes.
    if (!edtCodProdEntExit())
        return;
    ItemProcessamento it;
    it.codProdEnt = edtCodProdEnt->text().trimmed().toInt();
    it.qtdEnt = leNumero(edtQtdEnt->text());
    it.vrCustoEnt = leNumero(edtVrUnitEnt->text());
    it.usuario = apelido();
    it.dataHoraManip = db::DataServidor(db_).date();
    // A valid index replaces the item being altered, and -1 appends. Starting from two items,
    // index 1 replaces the second, while -1 makes a third.
    if (itemIndice_ >= 0 && itemIndice_ < atual_.itens.size())
        atual_.itens[itemIndice_] = it;
    else
        atual_.itens << it;
    itemEditando_ = false;
    itemIndice_ = -1;
    limpaItem();
    habilitaItens(false);
    mostraItens();
    // The loss depends on the items, so it is recalculated after each change to the list, here and
    // in actExcluirItemExecute.
    RecalculaQuebra();
    edtCodProdEnt->setFocus();
}

// Nothing has to be restored: the typed values reach atual_.itens only in actSalvarItemExecute, so
// closing the editors leaves the item as it was.
void TfrmProcessamentos::actCancelarItemExecute()
{
    if (!itemEditando_)
        return;
    itemEditando_ = false;
    itemIndice_ = -1;
    limpaItem();
    habilitaItens(false);
}

void TfrmProcessamentos::actExcluirItemExecute()
{
    if (!editando_ || itemEditando_ || atual_.itens.isEmpty())
        return;
    const int row = grdItens->currentRow() >= 0 ? grdItens->currentRow() : 0;
    // Removes the item from the working copy without asking. The stored record changes only when
    // the whole processing is saved, and cancelling the edit brings the item back.
    atual_.itens.removeAt(row);
    mostraItens();
    RecalculaQuebra();
}

// Saves header and items together. Any failure returns with editando_ still true, so the user can
// correct the record and save again.
void TfrmProcessamentos::actSalvarExecute()
{
    if (!editando_)
        return;
    // An item still open is dropped, not saved, and the record goes on with the items already in
    // the list. If that leaves none, the message is shown and a new item is opened.
    if (itemEditando_)
        actCancelarItemExecute();
    if (atual_.itens.isEmpty()) {
        MensagemSistema(msg_processamento::semItens(), QStringLiteral("E"));
        actNovoItemExecute();
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // A code of 0 marks a record not yet stored, which needs the right to include; any other code
    // needs the right to alter. The call stands outside the try below, so an error raised by it is
    // not handled by that catch.
    app::exigeDireito(db_, empresa(), user.userCode, sistema(), menu(), item(),
                      atual_.codLanc == 0 ? app::Direito::Incluir : app::Direito::Alterar);
    atual_.codEmp = empresa();
    atual_.codFil = cbbFilial->currentData().toInt();
    atual_.data = edtData->date();
    atual_.codProdSai = edtCodProdSai->text().trimmed().toInt();
    atual_.qtdSai = leNumero(edtQtdSai->text());
    atual_.vrCustoSaida = leNumero(edtCustoUnit->text());
    try {
        GravaProcessamento(db_, atual_);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        if (atual_.qtdSai <= 0)
            edtQtdSai->setFocus();
        return;
    }
    // The code is copied now because the page change below reloads atual_ from whatever row the
    // list is on. For a new record this relies on GravaProcessamento having put the code it was
    // given in atual_.codLanc.
    const int saved = atual_.codLanc;
    sairDaEdicao(QStringLiteral("Gravado"));
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    AbreProcessamentos();
    lista_.Locate(QStringLiteral("COD_LANC"), saved);
}

void TfrmProcessamentos::actCancelarExecute()
{
    if (!editando_)
        return;
    // The edit ends before the page changes, so the page signal is free to reload the record. The
    // explicit mostraProcessamento covers the case in which the search page was already showing
    // and no signal comes.
    sairDaEdicao(QStringLiteral("Cancelado"));
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    mostraProcessamento();
    if (edtTxtPesquisa->isEnabled())
        edtTxtPesquisa->setFocus();
}

void TfrmProcessamentos::actExcluirExecute()
{
    if (editando_ || codLancAtual() == 0)
        return;
    // As when altering, the stored record is read again so that the processed test and the
    // deletion refer to its present state. The code to delete then comes from atual_, not from the
    // list.
    mostraProcessamento();
    if (atual_.processado()) {
        MensagemSistema(msg_processamento::alteracaoProcessado(), QStringLiteral("E"));
        return;
    }
    if (!ConfirmacaoSistema(QStringLiteral("Deseja realmente excluir este registro?"),
                            QStringLiteral("S")))
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::exigeDireito(db_, empresa(), user.userCode, sistema(), menu(), item(),
                      app::Direito::Excluir);
    // On failure the method leaves before the page change and the reopening of the list, so the
    // record stays on screen.
    try {
        ExcluiProcessamento(db_, empresa(), atual_.codLanc);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        return;
    }
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    AbreProcessamentos();
    setStatus(QStringLiteral("Excluído"));
}

// Processes the record under the list cursor; it is refused during an edit because changes not yet
// saved would not be in the stored record. It takes the code and the situation from the list row,
// so it works from the search page without loading the detail.
void TfrmProcessamentos::actProcessarMovtoExecute()
{
    if (editando_)
        return;
    // Kept in a local because the list is reopened after the processing, and the code is needed
    // then to find the row again.
    const int codLanc = codLancAtual();
    if (codLanc == 0)
        return;
    if (lista_.FieldByName(QStringLiteral("SITUACAO")).AsString().trimmed() == QLatin1String("1")) {
        MensagemSistema(msg_processamento::jaProcessado(), QStringLiteral("E"));
        return;
    }
    if (!ConfirmacaoSistema(msg_processamento::confirma(), QStringLiteral("N")))
        return;
    setStatus(QStringLiteral("Aguarde processando movimento !"));
    try {
        ProcessaMovimento(db_, empresa(), codLanc, apelido());
    } catch (const Error &e) {
        // The waiting text is cleared on failure as well as on success; otherwise it would stay in
        // the status bar after the work had ended.
        setStatus(QString());
        MensagemSistema(e.message(), QStringLiteral("E"));
        return;
    }
    setStatus(QString());
    // The list is read again so that its situation column shows the processed state, which is also
    // what the test above relies on to refuse a second run.
    AbreProcessamentos();
    lista_.Locate(QStringLiteral("COD_LANC"), codLanc);
    MensagemSistema(msg_processamento::concluido(), QStringLiteral("I"));
}

} // namespace tarvo::stock
