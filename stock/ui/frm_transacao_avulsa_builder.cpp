/*
 * Builds the detail page of the manual stock transaction window and wires it to the items dataset.
 * buildDetail stacks the groups from top to bottom, then ligaItens attaches dataset events and
 * widget signals, so it needs the widgets of the earlier steps to exist. Entry and exit share this
 * code and differ only in some captions, object names and hidden grid columns. Grid and dataset
 * follow each other: a row picked in the grid moves the dataset record, and a scroll or post on
 * the dataset calls back into the window. Clicks and finished edits reach their handlers through
 * guarded.
 */
#include "stock/ui/frm_transacao_avulsa.h"

#include "framework/db/dataset_model.h"
#include "framework/ui/tarvo_application.h"
#include "stock/tdm_est.h"
#include "stock/ui/frm_transacao_avulsa_shared.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::stock {

using namespace transacao_avulsa;

namespace {

// Pairs of dataset field and grid title, handed to rotulaColunas whenever the items dataset opens.
// The key must match the field name the dataset delivers; the exit's hidden list in ligaItens uses
// the same names.
const Coluna colunasItens[] = {
    {"COD_PROD", "Cód. Prod."},
    {"DESCRICAO", "Descrição"},
    {"QTD", "Qtd."},
    {"UNID", "Unid Padrão "},
    {"EAN", "EAN"},
    {"UNID_FATOR", "Conversão Unid"},
    {"FATOR", "Fator"},
    {"UNID_PE", "Encaixotamento Unid"},
    {"FATOR_PE", "Fator P.E"},
    {"VAL_CUSTO", "Val. Custo"},
    // Titled as the window's own choice, "Gera CR - Vasilhame", not by the column name.
    {"GERA_CR_VASILHAME", "Gera CR - Vasilhame"},
};

// The item grid edits the quantity alone, and only while the transaction is being edited.
class ItensModel : public db::DatasetModel {
public:
    // The predicate is stored, not its result, so flags sees the window's state at the moment the
    // grid asks and nothing has to tell the model when editing starts or ends.
    ItensModel(db::Dataset *dataset, QObject *parent, std::function<bool()> editavel)
        : db::DatasetModel(dataset, parent), editavel_(std::move(editavel))
    {
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Starts from the base flags and can only take the editable bit away, so a cell the base
        // model keeps read-only stays read-only here.
        Qt::ItemFlags result = db::DatasetModel::flags(index);
        const db::Field *field = fieldAt(index.column());
        // The order of the tests matters: a column without a field is refused before its name is
        // read, and the predicate is asked only for QTD. For DESCRICAO the name test alone clears
        // the bit; for QTD the predicate decides.
        if (!field || field->FieldName().compare(QLatin1String("QTD"), Qt::CaseInsensitive) != 0 ||
            !editavel_())
            result &= ~Qt::ItemIsEditable;
        return result;
    }

private:
    std::function<bool()> editavel_;
};

// Makes an edit box that belongs to owner, so Qt deletes it with its group. The caller still has
// to place it in a layout.
QLineEdit *caixa(QWidget *owner, const char *name, bool readOnly = false)
{
    auto *e = new QLineEdit(owner);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    return e;
}

} // namespace

// --- Building.

void TfrmTransacaoAvulsa::buildDetail()
{
    // The order of the calls is the order on screen, except for ligaItens, which adds no widget.
    // It must come last because it dereferences boxes and buttons made by montaVasilhames and
    // montaItens, for the exit window too.
    auto *page = new QVBoxLayout(tbsDetalhe);
    montaMestre(page);
    montaAuditoria(page);
    montaVasilhames(page);
    montaItens(page);
    ligaItens();
}

void TfrmTransacaoAvulsa::montaMestre(QVBoxLayout *page)
{
    auto *mestre = new QGroupBox(QStringLiteral("Mestre"), tbsDetalhe);
    mestre->setObjectName(QStringLiteral("grpMestre"));
    auto *form = new QGridLayout(mestre);
    cbbFilial = new QComboBox(mestre);
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    dbedtCodLanc = caixa(mestre, "dbedtCodLanc", true);
    dbedtData = new QDateEdit(mestre);
    dbedtData->setObjectName(QStringLiteral("dbedtData"));
    dbedtData->setCalendarPopup(true);
    dbedtData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dbedtDtDoc = new QDateTimeEdit(mestre);
    dbedtDtDoc->setObjectName(QStringLiteral("dbedtDtDoc"));
    dbedtDtDoc->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    dbedtObservacao = caixa(mestre, "dbedtObservacao");
    dbedtObservacao->setMaxLength(100);
    cbbTipoEstoque = new QComboBox(mestre);
    cbbTipoEstoque->setObjectName(QStringLiteral("cbbTipoEstoque"));
    // The second argument is the item's data, a string code kept apart from the caption. Code that
    // selects or reads by data depends on these strings, not on the position or the text shown.
    cbbTipoEstoque->addItem(u8("Físico"), QStringLiteral("0"));
    cbbTipoEstoque->addItem(QStringLiteral("Fiscal"), QStringLiteral("1"));
    cbbTipoEstoque->addItem(QStringLiteral("Ambos"), QStringLiteral("2"));
    cbbStatus = new QComboBox(mestre);
    cbbStatus->setObjectName(QStringLiteral("cbbStatus"));
    cbbStatus->addItem(QStringLiteral("Cadastrado"), QStringLiteral("0"));
    cbbStatus->addItem(QStringLiteral("Processado"), QStringLiteral("1"));
    // The user cannot pick the status; the combo can only be changed from code.
    cbbStatus->setEnabled(false);
    dbedtDtProcesso = caixa(mestre, "dbedtDtProcesso", true);
    dbedtResponsavel = caixa(mestre, "dbedtResponsavel", true);
    lblData = new QLabel(texto("Data Entrada", "Data Saída"), mestre);
    int row = 0;
    const auto add = [&](const QString &label, QWidget *w, QLabel *given = nullptr) {
        form->addWidget(given ? given : new QLabel(label, mestre), row / 3, (row % 3) * 2);
        form->addWidget(w, row / 3, (row % 3) * 2 + 1);
        ++row;
    };
    add(QStringLiteral("Filial"), cbbFilial);
    add(QStringLiteral("Código"), dbedtCodLanc);
    // Passes its own label because lblData is a member whose caption was chosen by kind; the empty
    // text is then unused.
    add(QString(), dbedtData, lblData);
    add(QStringLiteral("Data Lancto"), dbedtDtDoc);
    add(u8("Observação"), dbedtObservacao);
    add(QStringLiteral("Tipo Estoque"), cbbTipoEstoque);
    add(QStringLiteral("Status"), cbbStatus);
    add(QStringLiteral("Data Processo"), dbedtDtProcesso);
    add(u8("Responsável"), dbedtResponsavel);
    page->addWidget(mestre);
}

// Who registered and who last changed the entry.
void TfrmTransacaoAvulsa::montaAuditoria(QVBoxLayout *page)
{
    // Both groups share one line under the header group, and their boxes are read-only, so they
    // can be filled only from code.
    auto *auditoria = new QHBoxLayout;
    auto *cadastro = new QGroupBox(QStringLiteral("Cadastro"), tbsDetalhe);
    auto *cadLayout = new QHBoxLayout(cadastro);
    dbedtUsuCriacao = caixa(cadastro, "dbedtUsuCriacao", true);
    dbedtDataCriacao = caixa(cadastro, "dbedtDataCriacao", true);
    cadLayout->addWidget(dbedtUsuCriacao);
    cadLayout->addWidget(dbedtDataCriacao);
    auto *alteracao = new QGroupBox(u8("Alteração"), tbsDetalhe);
    auto *altLayout = new QHBoxLayout(alteracao);
    dbedtUsuAlteracao = caixa(alteracao, "dbedtUsuAlteracao", true);
    dbedtDataAlteracao = caixa(alteracao, "dbedtDataAlteracao", true);
    altLayout->addWidget(dbedtUsuAlteracao);
    altLayout->addWidget(dbedtDataAlteracao);
    auditoria->addWidget(cadastro);
    auditoria->addWidget(alteracao);
    page->addLayout(auditoria);
}

// Runs for the exit as well, which leaves the member pointers valid for both kinds; the group is
// hidden at the end and appears only when other code shows it.
void TfrmTransacaoAvulsa::montaVasilhames(QVBoxLayout *page)
{
    // Containers (entry only).
    grpVasilhames = new QGroupBox(QStringLiteral("Vasilhames"), tbsDetalhe);
    grpVasilhames->setObjectName(QStringLiteral("grpVasilhames"));
    auto *vasLayout = new QHBoxLayout(grpVasilhames);
    auto *geraCr = new QGroupBox(QStringLiteral("Gera CR - Vasilhame"), grpVasilhames);
    geraCr->setObjectName(QStringLiteral("rdgGeraCrVasilhame"));
    auto *geraLayout = new QHBoxLayout(geraCr);
    rdbGeraCrSim = new QRadioButton(QStringLiteral("Sim"), geraCr);
    rdbGeraCrSim->setObjectName(QStringLiteral("rdbGeraCrSim"));
    rdbGeraCrNao = new QRadioButton(u8("Não"), geraCr);
    rdbGeraCrNao->setObjectName(QStringLiteral("rdbGeraCrNao"));
    // Buttons with the same parent exclude each other in Qt, so one of the two is on from the
    // start and checking Não unchecks this one.
    rdbGeraCrSim->setChecked(true);
    geraLayout->addWidget(rdbGeraCrSim);
    geraLayout->addWidget(rdbGeraCrNao);
    vasLayout->addWidget(geraCr);
    grpCliente = new QGroupBox(QStringLiteral("Cliente"), grpVasilhames);
    grpCliente->setObjectName(QStringLiteral("grpCliente"));
    auto *cliLayout = new QHBoxLayout(grpCliente);
    edtCodCli = caixa(grpCliente, "edtCodCli");
    // Digits only, but an empty box is also acceptable. That matters because QLineEdit emits
    // editingFinished only for acceptable text: clearing the code and leaving the box still
    // reaches edtCodCliExit.
    edtCodCli->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edtCodCli));
    btnPesqCli = new QPushButton(QStringLiteral("..."), grpCliente);
    btnPesqCli->setObjectName(QStringLiteral("btnPesqCli"));
    edtNomeCli = caixa(grpCliente, "edtNomeCli", true);
    cliLayout->addWidget(edtCodCli);
    cliLayout->addWidget(btnPesqCli);
    cliLayout->addWidget(edtNomeCli, 1);
    vasLayout->addWidget(grpCliente, 1);
    lblCRBaixado = new QLabel(u8("Não é possivel alterar esse produto, pois o contas a receber do"
                                 " vasilhame já foi finalizado."),
                              grpVasilhames);
    lblCRBaixado->setObjectName(QStringLiteral("lblCRBaixado"));
    // Hidden on its own, not just through the group, so that showing grpVasilhames does not bring
    // this message up with it.
    lblCRBaixado->setVisible(false);
    vasLayout->addWidget(lblCRBaixado);
    page->addWidget(grpVasilhames);
    grpVasilhames->setVisible(false);
}

void TfrmTransacaoAvulsa::montaItens(QVBoxLayout *page)
{
    // Items.
    auto *grpItens = new QGroupBox(QStringLiteral("Itens"), tbsDetalhe);
    grpItens->setObjectName(QStringLiteral("grpItens"));
    auto *itensLayout = new QVBoxLayout(grpItens);
    auto *boxes = new QGridLayout;
    edtCodProd = caixa(grpItens, "edtCodProd");
    edtCodProd->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edtCodProd));
    BitBtn1 = new QPushButton(QStringLiteral("..."), grpItens);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    edtDescricao = caixa(grpItens, "edtDescricao", true);
    // The object name depends on the kind, so code that finds the box by name must use the right
    // one; the member pointer is the same for both.
    edtQtd = caixa(grpItens, entrada() ? "dbedtQtdProd" : "dbedtQtdadeProd");
    // Up to 12 digits, then optionally a comma or point and up to 3 decimals: "1250,5" is
    // accepted, while the fourth decimal of "1,2345" cannot be typed. Empty text and a lone
    // separator pass as well, so the pattern does not prove that a quantity was given.
    edtQtd->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,12}([.,]\\d{0,3})?")), edtQtd));
    edtUnid = caixa(grpItens, "edtUnid", true);
    edtEAN = caixa(grpItens, "edtEAN", true);
    edtUnidFator = caixa(grpItens, "edtUnidFator", true);
    edtFator = caixa(grpItens, "edtFator", true);
    edtUnidPE = caixa(grpItens, "edtUnidPE", true);
    edtFatorPE = caixa(grpItens, "edtFatorPE", true);
    // Each box under the title of its column in the items grid.
    const struct {
        QWidget *box;
        const char *title;
    } itemBoxes[] = {{edtCodProd, "Cód. Prod."},         {BitBtn1, ""},
                     {edtDescricao, "Descrição"},        {edtQtd, "Qtd."},
                     {edtUnid, "Unid Padrão"},           {edtEAN, "EAN"},
                     {edtUnidFator, "Conversão Unid"},   {edtFator, "Fator"},
                     {edtUnidPE, "Encaixotamento Unid"}, {edtFatorPE, "Fator P.E"}};
    for (int c = 0; c < int(std::size(itemBoxes)); ++c) {
        // The lookup button has an empty title and gets no label, yet it keeps its column, so the
        // later titles stay above their own boxes.
        if (*itemBoxes[c].title) {
            auto *title = new QLabel(u8(itemBoxes[c].title), grpItens);
            title->setBuddy(itemBoxes[c].box);
            boxes->addWidget(title, 0, c);
        }
        boxes->addWidget(itemBoxes[c].box, 1, c);
    }
    // Column 2 holds the description, which takes the spare width when the window grows.
    boxes->setColumnStretch(2, 1);
    itensLayout->addLayout(boxes);
    auto *buttons = new QHBoxLayout;
    // Appends each button to the row as it is created, so the sequence of calls below is the
    // sequence on screen.
    const auto button = [&](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, grpItens);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
        return b;
    };
    cxbtnAdicionar = button(QStringLiteral("Adicionar"), "cxbtnAdicionar");
    cxbtnEditar = button(QStringLiteral("Editar"), "cxbtnEditar");
    cxbtnSalvar = button(QStringLiteral("Salvar"), "cxbtnSalvar");
    cxbtnCancelar =
        button(QStringLiteral("Cancelar"), entrada() ? "cxbtnCacelar" : "cxbtnCancelar");
    cxbtnExcluir = button(QStringLiteral("Excluir"), "cxbtnExcluir");
    cxbtnProcessar =
        button(QStringLiteral("Processar"), entrada() ? "cxbtnProcesssar" : "cxbtnProcessar");
    buttons->addStretch(1);
    itensLayout->addLayout(buttons);
    wwdbgridItens = new QTableView(grpItens);
    wwdbgridItens->setObjectName(QStringLiteral("wwdbgridItens"));
    wwdbgridItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwdbgridItens->setSelectionMode(QAbstractItemView::SingleSelection);
    wwdbgridItens->setEditTriggers(QAbstractItemView::DoubleClicked |
                                   QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
    // Quantities can be typed in the grid only while the transaction is being edited, no item is
    // being edited, and the product code box is disabled. The last test keeps grid editing apart
    // from keying an item in the boxes above.
    itensModel_ = new ItensModel(&itens(), this, [this] {
        return editando() && !itensEditando() && !edtCodProd->isEnabled();
    });
    wwdbgridItens->setModel(itensModel_);
    itensLayout->addWidget(wwdbgridItens, 1);
    page->addWidget(grpItens, 1);
}

// The items' columns and edits, and what the buttons do.
void TfrmTransacaoAvulsa::ligaItens()
{
    // The exit hides the cost and receivable columns; the entry hides none.
    const QStringList hidden =
        entrada() ? QStringList()
                  : QStringList{QStringLiteral("VAL_CUSTO"), QStringLiteral("GERA_CR_VASILHAME")};
    // Set as an event so that titles and hidden columns are applied again each time the dataset is
    // opened. The list is captured by value because the event outlives this method.
    itens().AfterOpen = [hidden](db::Dataset &d) {
        rotulaColunas(d, std::begin(colunasItens), std::end(colunasItens), hidden);
    };
    itens().AfterScroll = [this](db::Dataset &) { wwdbgridItensRowChanged(); };
    // A quantity typed in the grid is kept only when above 0; a kept one updates the
    // container list.
    itens().BeforePost = [](db::Dataset &d) {
        // Applies to every post on this dataset, not just those from the grid: 0 is refused and
        // 0.001 goes through.
        if (d.FieldByName(QStringLiteral("QTD")).AsFloat() <= 0)
            db::Abort();
    };
    itens().AfterPost = [this](db::Dataset &) {
        if (atualizandoVasilhame_)
            return;
        // While the flag is set, a further post on the items returns at once, so an update that
        // itself posts an item cannot start the work over again. The small struct clears the flag
        // on every way out, including an exception; otherwise later posts would be ignored.
        atualizandoVasilhame_ = true;
        struct Reset {
            bool &flag;
            ~Reset() { flag = false; }
        } reset{atualizandoVasilhame_};
        AtualizaVasilhameItem();
    };

    // Takes the handler as a member pointer so that every button gets the same guarded wrapper; a
    // new button should be connected through it too.
    const auto click = [this](QPushButton *b, void (TfrmTransacaoAvulsa::*handler)()) {
        connect(b, &QPushButton::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    click(cxbtnAdicionar, &TfrmTransacaoAvulsa::cxbtnAdicionarClick);
    click(cxbtnEditar, &TfrmTransacaoAvulsa::cxbtnEditarClick);
    click(cxbtnSalvar, &TfrmTransacaoAvulsa::cxbtnSalvarClick);
    click(cxbtnCancelar, &TfrmTransacaoAvulsa::cxbtnCancelarClick);
    click(cxbtnExcluir, &TfrmTransacaoAvulsa::cxbtnExcluirClick);
    click(cxbtnProcessar, &TfrmTransacaoAvulsa::cxbtnProcessarClick);
    click(BitBtn1, &TfrmTransacaoAvulsa::BitBtn1Click);
    click(btnPesqCli, &TfrmTransacaoAvulsa::actPesqCliExecute);
    // editingFinished comes on Enter as well as on loss of focus, so the handler may run while the
    // cursor is still in the box.
    connect(edtCodProd, &QLineEdit::editingFinished, this,
            [this] { guarded([this] { edtCodProdExit(); }); });
    connect(edtCodCli, &QLineEdit::editingFinished, this,
            [this] { guarded([this] { edtCodCliExit(); }); });
    // The selection model exists only after setModel, which montaItens has already called. Giving
    // the grid another model would replace it and leave this connection on the old one.
    connect(wwdbgridItens->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                guarded([this, current] {
                    // Grid rows count from 0 and records from 1, so row 0 is record 1. Nothing
                    // moves if the dataset is already on that record, which avoids a needless
                    // scroll. While an item is being edited the record also stays put, even though
                    // the grid's current row changes.
                    if (current.isValid() && itens().Active() && !itensEditando() &&
                        itens().RecNo() != current.row() + 1)
                        itens().SetRecNo(current.row() + 1);
                });
            });
    habilitaCabecalho(false);
}

void TfrmTransacaoAvulsa::rebindActions()
{
    // Ties five inherited actions to this class's own handlers; a handler for a further action
    // would need its own line here.
    rebindAction(actNovo, &TfrmTransacaoAvulsa::actNovoExecute);
    rebindAction(actAlterar, &TfrmTransacaoAvulsa::actAlterarExecute);
    rebindAction(actSalvar, &TfrmTransacaoAvulsa::actSalvarExecute);
    rebindAction(actCancelar, &TfrmTransacaoAvulsa::actCancelarExecute);
    rebindAction(actExcluir, &TfrmTransacaoAvulsa::actExcluirExecute);
}

} // namespace tarvo::stock
