// The kit wizard's composition page: the item editor, the kit's number and price (spread over
// the items, the below-list price only on the customer's release), and "Incluir >" with its
// checks of prices, packing multiples and the stock of all kits of the order, the packaging and
// the writing of the composition into the order.

#include "sales/ui/frm_assistente_composicao_kit.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/locale_brasil.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "sales/composicao_kit_pedido.h"
#include "sales/embalagens_kit.h"
#include "sales/kits_pedido.h"
#include "sales/parametros_venda.h"
#include "sales/tdm_venda.h"
#include "sales/ui/f_pedido.h"
#include "sales/ui/frm_assistente_composicao_kit_grade.h"
#include "sales/ui/frm_embalagem_kit.h"

#include <QDoubleValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

// Adds nothing to ProdutoEditor. It gives the lookup result a name the header can declare ahead,
// and lets CarregaProdutoEditor keep a found product by plain assignment to editor_.
struct TfrmAssistenteComposicaoKit::ProdutoPesquisado : ProdutoEditor {};

namespace {

// Formats the editor's fields and "Valor Unitário". Most of these texts are read back by lido, so
// the two must agree on the number format; the read-only kit totals use the "#,##0" patterns
// instead because nothing reads them back.
QString numero(double v, int casas)
{
    return formatFloat(v, casas, false);
}

// Reads a number field back. Empty text and text that can't be parsed both give 0, so a caller
// can't tell them from a typed zero: btnSalvarClick refuses 0 as a missing quantity, while
// dbedtVrInseridoExit takes it as a price of 0.
double lido(const QLineEdit *e)
{
    try {
        return e->text().trimmed().isEmpty() ? 0.0 : TextoParaValor(e->text().trimmed());
    } catch (const std::exception &) {
        // The error stops here because lido runs inside signal handlers, where a half-typed number
        // such as a lone comma is ordinary input.
        return 0.0;
    }
}

// The composition's columns, as the copied items show them too.
QList<ColunaGrade> colunasItens()
{
    // Eleven columns, and both grids put one more in front: CONS for the composition, the
    // composition number for the copied items. The value lists in mostraComposicao and
    // mostraCopiados are matched to these by position, so a column added or moved here must be
    // added or moved in both.
    return {{u"Cód. Produto"_s, ColunaGrade::Inteiro},
            {u"Descrição"_s, ColunaGrade::Texto},
            {u"Unid"_s, ColunaGrade::Texto},
            {u"Qtd."_s, ColunaGrade::Quantidade},
            {u"Vr. Venda"_s, ColunaGrade::Dinheiro},
            {u"Vr. Total"_s, ColunaGrade::Dinheiro},
            {u"Vr. Venda Atual"_s, ColunaGrade::Dinheiro},
            {u"Vr. Total Atual"_s, ColunaGrade::Dinheiro},
            {u"Peso (KG)"_s, ColunaGrade::Peso},
            {u"Peso Total (KG)"_s, ColunaGrade::Peso},
            {u"Saldo Estoque"_s, ColunaGrade::Quantidade}};
}

db::TRyApplicationContextUserData usuarioLogado()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

} // namespace

// Builds the page once and wires its fields to the public handlers. Order counts in two places:
// the grid gets its model before its selection model is connected, and estadoEdicao(false) runs
// last because it touches the buttons and editor fields created above it.
QWidget *TfrmAssistenteComposicaoKit::criaComposicao()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    auto *editor = new QGroupBox(u"Produto"_s, w);
    auto *g = new QGridLayout(editor);
    edtComposicaoCodProd = new QLineEdit(editor);
    edtComposicaoCodProd->setObjectName(u"edtComposicaoCodProd"_s);
    edtComposicaoCodProd->setValidator(new QIntValidator(0, 999999999, edtComposicaoCodProd));
    edtComposicaoCodProd->setMaximumWidth(90);
    btnPesquisarProduto = new QToolButton(editor);
    btnPesquisarProduto->setText(u"..."_s);
    edtComposicaoDescricao = campoLeitura(editor, u"edtComposicaoDescricao"_s);
    edtComposicaoVrVenda = campoLeitura(editor, u"edtComposicaoVrVenda"_s, true);
    edtComposicaoSaldoEstoque = campoLeitura(editor, u"edtComposicaoSaldoEstoque"_s, true);
    edtComposicaoUnid = campoLeitura(editor, u"edtComposicaoUnid"_s);
    edtComposicaoPeso = campoLeitura(editor, u"edtComposicaoPeso"_s, true);
    edtComposicaoQuantidade = new QLineEdit(editor);
    edtComposicaoQuantidade->setObjectName(u"edtComposicaoQuantidade"_s);
    edtComposicaoQuantidade->setAlignment(Qt::AlignRight);
    auto *qv = new QDoubleValidator(0, 999999999, 3, edtComposicaoQuantidade);
    // With the Brazilian locale the validator takes the comma as decimal separator, so "2,5" is a
    // valid quantity. The three decimals match what btnEditarClick writes into the field.
    qv->setLocale(localeBrasil());
    edtComposicaoQuantidade->setValidator(qv);
    g->addWidget(new QLabel(u"Produto"_s, editor), 0, 0);
    auto *cod = new QHBoxLayout;
    cod->addWidget(edtComposicaoCodProd);
    cod->addWidget(btnPesquisarProduto);
    cod->addWidget(edtComposicaoDescricao, 1);
    g->addLayout(cod, 0, 1, 1, 5);
    g->addWidget(new QLabel(u"Vr. Venda"_s, editor), 1, 0);
    g->addWidget(edtComposicaoVrVenda, 1, 1);
    g->addWidget(new QLabel(u"Saldo Estoque"_s, editor), 1, 2);
    g->addWidget(edtComposicaoSaldoEstoque, 1, 3);
    g->addWidget(new QLabel(u"Unid"_s, editor), 1, 4);
    g->addWidget(edtComposicaoUnid, 1, 5);
    g->addWidget(new QLabel(u"Peso Bruto (kg)"_s, editor), 2, 0);
    g->addWidget(edtComposicaoPeso, 2, 1);
    g->addWidget(new QLabel(u"Quantidade"_s, editor), 2, 2);
    g->addWidget(edtComposicaoQuantidade, 2, 3);
    auto *botoes = new QHBoxLayout;
    btnAdicionar = new QPushButton(u"Adicionar"_s, editor);
    btnEditar = new QPushButton(u"Editar"_s, editor);
    btnSalvar = new QPushButton(u"Salvar"_s, editor);
    btnCancelar = new QPushButton(u"Cancelar"_s, editor);
    btnExcluir = new QPushButton(u"Excluir"_s, editor);
    for (QPushButton *b : {btnAdicionar, btnEditar, btnSalvar, btnCancelar, btnExcluir}) {
        // Inside a dialog a push button is an auto-default one and would answer Enter. Enter in
        // the quantity field has to reach btnSalvarClick instead.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    btnExibirCopiados = new QPushButton(u"Exibir dados copiados"_s, editor);
    btnExibirCopiados->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(btnExibirCopiados);
    g->addLayout(botoes, 3, 0, 1, 6);
    v->addWidget(editor);

    wwdbgrdComposicao = criaGrade(w, u"wwdbgrdComposicao"_s);
    composicaoModel_ = new QStandardItemModel(this);
    wwdbgrdComposicao->setModel(composicaoModel_);
    ordenaPeloTitulo(wwdbgrdComposicao);
    wwdbgrdComposicao->setMinimumHeight(125);
    v->addWidget(wwdbgrdComposicao, 1);

    grbCopiados = new QGroupBox(u"Dados copiados"_s, w);
    auto *cv = new QVBoxLayout(grbCopiados);
    lblCopiados = new QLabel(grbCopiados);
    lblCopiados->setWordWrap(true);
    cv->addWidget(lblCopiados);
    grdItensCopiados = criaGrade(grbCopiados, u"grdItensCopiados"_s);
    copiadosModel_ = new QStandardItemModel(this);
    grdItensCopiados->setModel(copiadosModel_);
    grdItensCopiados->setMaximumHeight(70);
    cv->addWidget(grdItensCopiados);
    grbCopiados->setVisible(false);
    v->addWidget(grbCopiados);

    auto *kit = new QGroupBox(u"Composição"_s, w);
    auto *k = new QGridLayout(kit);
    dbedtDescComp = new QLineEdit(kit);
    dbedtDescComp->setObjectName(u"dbedtDescComp"_s);
    dbedtDescComp->setMaxLength(30);
    dbedtQtdComp = new QLineEdit(kit);
    dbedtQtdComp->setObjectName(u"dbedtQtdComp"_s);
    dbedtQtdComp->setValidator(new QIntValidator(0, 999999, dbedtQtdComp));
    dbedtQtdComp->setAlignment(Qt::AlignRight);
    dbedtVrInserido = new QLineEdit(kit);
    dbedtVrInserido->setObjectName(u"dbedtVrInserido"_s);
    dbedtVrInserido->setAlignment(Qt::AlignRight);
    // Digits, "," and Backspace only.
    dbedtVrInserido->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]*,?[0-9]*"_s), dbedtVrInserido));
    dbedtVrAtualKit = campoLeitura(kit, u"dbedtVrAtualKit"_s, true);
    dbedtDiferencaKit = campoLeitura(kit, u"dbedtDiferencaKit"_s, true);
    dbedtVrTotalKit = campoLeitura(kit, u"dbedtVrTotalKit"_s, true);
    dbedtPesoUnit = campoLeitura(kit, u"dbedtPesoUnit"_s, true);
    dbedtPesoTotal = campoLeitura(kit, u"dbedtPesoTotal"_s, true);
    dbedtQtdItens = campoLeitura(kit, u"dbedtQtdItens"_s, true);
    mskDescPerc = new QLineEdit(kit);
    mskDescPerc->setObjectName(u"mskDescPerc"_s);
    mskDescPerc->setAlignment(Qt::AlignRight);
    mskDescPerc->setMaximumWidth(80);
    btnMais = new QToolButton(kit);
    btnMais->setText(u"+"_s);
    btnMenos = new QToolButton(kit);
    btnMenos->setText(u"-"_s);
    for (QToolButton *b : {btnMais, btnMenos})
        b->setCheckable(true);
    // Auto-exclusive buttons under the same parent release each other, so exactly one of "+" and
    // "-" stays down. "-" starts pressed, and mskDescPercExit reads only that button, so a
    // percentage typed without touching either goes in with the minus sign.
    btnMais->setAutoExclusive(true);
    btnMenos->setAutoExclusive(true);
    btnMenos->setChecked(true);
    k->addWidget(new QLabel(u"Descrição"_s, kit), 0, 0);
    k->addWidget(dbedtDescComp, 0, 1, 1, 3);
    k->addWidget(new QLabel(u"Quantidade"_s, kit), 0, 4);
    k->addWidget(dbedtQtdComp, 0, 5);
    k->addWidget(new QLabel(u"Qtd. Itens"_s, kit), 0, 6);
    k->addWidget(dbedtQtdItens, 0, 7);
    k->addWidget(new QLabel(u"Valor Unitário\nLista de Preço"_s, kit), 1, 0);
    k->addWidget(dbedtVrAtualKit, 1, 1);
    k->addWidget(new QLabel(u"Valor Unitário"_s, kit), 1, 2);
    k->addWidget(dbedtVrInserido, 1, 3);
    k->addWidget(new QLabel(u"Diferença Unitária"_s, kit), 1, 4);
    k->addWidget(dbedtDiferencaKit, 1, 5);
    k->addWidget(new QLabel(u"Valor Total"_s, kit), 1, 6);
    k->addWidget(dbedtVrTotalKit, 1, 7);
    k->addWidget(new QLabel(u"Peso Bruto Unitário (kg)"_s, kit), 2, 0);
    k->addWidget(dbedtPesoUnit, 2, 1);
    k->addWidget(new QLabel(u"Peso Bruto Total (kg)"_s, kit), 2, 2);
    k->addWidget(dbedtPesoTotal, 2, 3);
    k->addWidget(new QLabel(u"% Alteração"_s, kit), 2, 4);
    auto *perc = new QHBoxLayout;
    perc->addWidget(mskDescPerc);
    perc->addWidget(btnMais);
    perc->addWidget(btnMenos);
    perc->addStretch();
    k->addLayout(perc, 2, 5, 1, 3);
    v->addWidget(kit);

    connect(btnAdicionar, &QPushButton::clicked, this, [this] { btnAdicionarClick(); });
    connect(btnEditar, &QPushButton::clicked, this, [this] { btnEditarClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });
    connect(btnPesquisarProduto, &QToolButton::clicked, this, [this] {
        // The code is emptied first because CarregaProdutoEditor takes a typed code over the
        // lookup; with text left in the field the "..." button would just reload that product.
        edtComposicaoCodProd->clear();
        CarregaProdutoEditor();
    });
    connect(edtComposicaoCodProd, &QLineEdit::editingFinished, this, [this] {
        // editingFinished comes on Enter and also on losing focus. Without the test for empty
        // text, merely leaving the field would open the product lookup, and without adicionando_ a
        // late signal would load a product after the editing had ended.
        if (adicionando_ && !edtComposicaoCodProd->text().trimmed().isEmpty())
            CarregaProdutoEditor();
    });
    // Qt sends returnPressed only when the validator accepts the text, so Enter on an empty
    // quantity does nothing, while the "Salvar" button answers it with a message.
    connect(edtComposicaoQuantidade, &QLineEdit::returnPressed, this, [this] { btnSalvarClick(); });
    connect(dbedtVrInserido, &QLineEdit::editingFinished, this, [this] { dbedtVrInseridoExit(); });
    connect(mskDescPerc, &QLineEdit::editingFinished, this, [this] { mskDescPercExit(); });
    connect(dbedtQtdComp, &QLineEdit::editingFinished, this, [this] { dbedtQtdCompExit(); });
    connect(dbedtDescComp, &QLineEdit::editingFinished, this, [this] { dbedtDescCompExit(); });
    connect(btnExibirCopiados, &QPushButton::clicked, this, [this] { btnExibirCopiadosClick(); });
    connect(wwdbgrdComposicao, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        // Column 0 is CONS, the stock mark. A double click there offers a replacement product, and
        // linhaDaLista turns the clicked grid row into the item's index in the list, since sorting
        // by a title can make the two differ.
        if (i.column() == 0)
            TrocaProdutoLinha(linhaDaLista(i));
    });
    // The selection model belongs to the model set above; setting another model on the grid later
    // would leave this connection on the old one. The copied items follow the current row through
    // it.
    connect(wwdbgrdComposicao->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { mostraCopiados(); });
    auto *apaga = new QShortcut(QKeySequence::Delete, wwdbgrdComposicao);
    // Limits the Delete key to the grid having the focus, so that in the text fields it still
    // erases characters.
    apaga->setContext(Qt::WidgetShortcut);
    connect(apaga, &QShortcut::activated, this, [this] { btnExcluirClick(); });
    estadoEdicao(false);
    return w;
}

// ---------------------------------------------------------------- showing

void TfrmAssistenteComposicaoKit::mostraComposicao()
{
    // The current row is read before the grid is refilled and put back afterwards, held within the
    // new size. With index 4 current and one of five items gone, min(4, 3) selects index 3. No
    // current row counts as 0, and an empty list gives -1, which selecionaLinha has to meet with
    // no selection.
    const int atual = std::max(0, linhaAtual());
    const QList<ColunaGrade> colunas = QList<ColunaGrade>{{u"CONS"_s, ColunaGrade::Inteiro}} + colunasItens();
    QList<LinhaGrade> linhas;
    for (const ItemComposicaoKit &i : cdsComposicao.itens) {
        LinhaGrade l;
        // CONS 5 means the stock doesn't cover the quantity for all kits, -1 that it does. The red
        // row is also the one TrocaProdutoLinha agrees to change.
        l.vermelha = i.CONS == 5;
        l.valores = {i.CONS,       i.COD_PROD,     i.DESCRICAO,      i.UNID,           i.QTD,
                     i.VR_VENDA,   i.VR_TOTAL,     i.VR_VENDA_ATUAL, i.VR_TOTAL_ATUAL, i.PESO_BRUTO,
                     i.PESO_TOTAL, i.SALDO_ESTOQUE};
        linhas << l;
    }
    preencheGrade(wwdbgrdComposicao, composicaoModel_, colunas, linhas);
    selecionaLinha(std::min<int>(atual, int(cdsComposicao.itens.size()) - 1));
    mostraCabecalho();
    mostraCopiados();
}

// Writes the header of cdsComposicao into the fields. setText doesn't raise editingFinished, so
// refreshing them here can't start the exit handlers again. "Valor Unitário" shows two decimals
// even when VR_COMP_INSERIDO holds more, which dbedtVrInseridoExit allows for.
void TfrmAssistenteComposicaoKit::mostraCabecalho()
{
    const ComposicaoKit &c = cdsComposicao;
    dbedtDescComp->setText(c.DESCRICAO_COMP);
    dbedtQtdComp->setText(QString::number(c.QTD_COMP));
    dbedtVrInserido->setText(numero(c.VR_COMP_INSERIDO, 2));
    dbedtVrAtualKit->setText(formatFloat(u"#,##0.00"_s, c.VR_COMP_ATUAL));
    dbedtDiferencaKit->setText(formatFloat(u"#,##0.00"_s, c.DIF_VR_ATUAL_INSERIDO));
    dbedtVrTotalKit->setText(formatFloat(u"#,##0.00"_s, c.VR_TOTAL));
    dbedtPesoUnit->setText(formatFloat(u"#,##0.000"_s, c.PESO_COMP));
    dbedtPesoTotal->setText(formatFloat(u"#,##0.000"_s, c.PESO_TOTAL));
    dbedtQtdItens->setText(QString::number(c.QTD_ITENS));
}

// Gives an index into cdsComposicao.itens, not a grid row, because the grid can be sorted by its
// titles. Callers must test for a negative value and for the upper bound before using it.
int TfrmAssistenteComposicaoKit::linhaAtual() const
{
    return linhaDaLista(wwdbgrdComposicao->currentIndex());
}

// The reverse of linhaAtual: takes a list index and finds the grid row that shows it now. An index
// that has no row leaves the selection alone.
void TfrmAssistenteComposicaoKit::selecionaLinha(int row)
{
    if (const int r = linhaDaGrade(wwdbgrdComposicao, row); r >= 0)
        wwdbgrdComposicao->setCurrentIndex(composicaoModel_->index(r, 1));
}

// ---------------------------------------------------------------- item editor

void TfrmAssistenteComposicaoKit::limpaEditor()
{
    // Empties only what is on screen. The looked-up data in editor_ stays until btnAdicionarClick
    // or CarregaProdutoEditor resets it.
    for (QLineEdit *e :
         {edtComposicaoCodProd, edtComposicaoDescricao, edtComposicaoVrVenda,
          edtComposicaoSaldoEstoque, edtComposicaoUnid, edtComposicaoPeso, edtComposicaoQuantidade})
        e->clear();
}

// Switches between browsing and editing. It empties the editor in both directions, so a caller
// that fills the fields must do so afterwards. Leaving the editing also drops both mode flags and
// locks the inputs; entering it unlocks no input, since adding and editing open different ones.
void TfrmAssistenteComposicaoKit::estadoEdicao(bool editando)
{
    btnSalvar->setEnabled(editando);
    btnCancelar->setEnabled(editando);
    btnAdicionar->setEnabled(!editando);
    btnEditar->setEnabled(!editando);
    btnExcluir->setEnabled(!editando);
    limpaEditor();
    if (!editando) {
        adicionando_ = editando_ = false;
        edtComposicaoCodProd->setEnabled(false);
        edtComposicaoQuantidade->setEnabled(false);
        btnPesquisarProduto->setEnabled(false);
    }
}

void TfrmAssistenteComposicaoKit::btnAdicionarClick()
{
    adicionando_ = true;
    editando_ = false;
    estadoEdicao(true);
    // Forgets the previous lookup, so that its packing data can't be stored with the item now
    // being added.
    editor_ = {};
    edtComposicaoCodProd->setEnabled(true);
    edtComposicaoQuantidade->setEnabled(true);
    btnPesquisarProduto->setEnabled(true);
    edtComposicaoCodProd->setFocus();
}

void TfrmAssistenteComposicaoKit::btnEditarClick()
{
    const int row = linhaAtual();
    if (row < 0 || row >= cdsComposicao.itens.size())
        return;
    editando_ = true;
    adicionando_ = false;
    // Must come before the fields are filled, because it clears them. They are filled in full,
    // even the read-only ones, since btnSalvarClick takes description, price, stock, unit and
    // weight back from their text.
    estadoEdicao(true);
    const ItemComposicaoKit &i = cdsComposicao.itens[row];
    edtComposicaoCodProd->setText(QString::number(i.COD_PROD));
    edtComposicaoDescricao->setText(i.DESCRICAO);
    edtComposicaoQuantidade->setText(numero(i.QTD, 3));
    edtComposicaoVrVenda->setText(numero(i.VR_VENDA, 2));
    edtComposicaoSaldoEstoque->setText(numero(i.SALDO_ESTOQUE, 3));
    edtComposicaoPeso->setText(numero(i.PESO_BRUTO, 3));
    edtComposicaoUnid->setText(i.UNID);
    // Editing changes the quantity alone. With the code locked, the packing data already stored in
    // the item keeps matching its product.
    edtComposicaoCodProd->setEnabled(false);
    btnPesquisarProduto->setEnabled(false);
    edtComposicaoQuantidade->setEnabled(true);
    edtComposicaoQuantidade->setFocus();
}

void TfrmAssistenteComposicaoKit::btnCancelarClick()
{
    estadoEdicao(false);
}

void TfrmAssistenteComposicaoKit::btnExcluirClick()
{
    const int row = linhaAtual();
    if (cdsComposicao.itens.isEmpty() || row < 0)
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este item?"_s, u"S"_s))
        return;
    cdsComposicao.itens.removeAt(row);
    // The kit's totals come from its items, so they are worked out again before the header is
    // shown.
    RecalculaComposicao(cdsComposicao);
    mostraComposicao();
    // Moves to the item before the deleted one: deleting index 3 selects 2, and deleting index 0
    // stays at 0. This replaces the row that mostraComposicao had restored.
    selecionaLinha(std::max(0, row - 1));
}

// Stores the editor into the composition, as a new item or over an existing one. The visible
// values come from the field texts and so carry the decimals shown there; the packing data has no
// fields and comes from editor_.
void TfrmAssistenteComposicaoKit::btnSalvarClick()
{
    const QString apelido = apelidoUsuario();
    const int codigo = edtComposicaoCodProd->text().trimmed().toInt();
    if (codigo <= 0) {
        MensagemSistema(apelido + u", informe o produto que deseja."_s, u"I"_s);
        edtComposicaoCodProd->setFocus();
        return;
    }
    const double qtd = lido(edtComposicaoQuantidade);
    if (!(qtd > 0)) {
        MensagemSistema(apelido + u", informe a quantidade do produto selecionado."_s, u"I"_s);
        edtComposicaoQuantidade->setFocus();
        return;
    }
    // Repeated products are refused only when the parameter is "N" and only while adding. In an
    // edit the item's own code is in the list and would always match.
    if (adicionando_ && ParametrosVenda::le(dm_.Connection()).PERMITE_ITEM_DUPL_COMP == u"N"_s &&
        std::any_of(cdsComposicao.itens.begin(), cdsComposicao.itens.end(),
                    [&](const ItemComposicaoKit &i) { return i.COD_PROD == codigo; })) {
        MensagemSistema(u"Produto "_s + QString::number(codigo) + u" já inserido!"_s, u"I"_s);
        return;
    }
    ItemComposicaoKit novo;
    ItemComposicaoKit *i = &novo;
    const int row = linhaAtual();
    // An edit writes straight into the list through the pointer, while an addition fills novo and
    // appends it at the end. Nothing may insert into or remove from the list in between, or the
    // pointer would no longer be valid.
    if (!adicionando_) {
        if (row < 0 || row >= cdsComposicao.itens.size())
            return;
        i = &cdsComposicao.itens[row];
    }
    i->COD_PROD = codigo;
    i->DESCRICAO = edtComposicaoDescricao->text();
    i->QTD = qtd;
    i->VR_VENDA = lido(edtComposicaoVrVenda);
    i->SALDO_ESTOQUE = lido(edtComposicaoSaldoEstoque);
    i->UNID = edtComposicaoUnid->text();
    // QTD is per kit, so the need is the number of kits times it. With 10 kits of 3 units, a stock
    // of 30 gives -1 and a stock of 29 gives 5. Equal stock is enough.
    i->CONS = i->SALDO_ESTOQUE >= cdsComposicao.QTD_COMP * qtd ? -1 : 5;
    i->VR_TOTAL = qtd * i->VR_VENDA;
    i->VR_VENDA_ATUAL = i->VR_VENDA;
    i->VR_TOTAL_ATUAL = i->VR_TOTAL;
    i->PESO_BRUTO = lido(edtComposicaoPeso);
    i->PESO_TOTAL = i->PESO_BRUTO * qtd;
    // An edited item keeps its own packing data. btnEditarClick doesn't load editor_, which may
    // still hold another product's values.
    if (adicionando_) {
        i->PE_QTD = editor_.PE_QTD;
        i->PE_UNID = editor_.PE_UNID;
        i->FATOR = editor_.FATOR;
        i->FATORUN = editor_.FATORUN;
        i->FAT_OBRGMULTUNDSAUX = editor_.FAT_OBRGMULTUNDSAUX;
        i->PERC_TOLERANCIA_FC = editor_.PERC_TOLERANCIA_FC;
    }
    i->EMB = u"N"_s;
    if (adicionando_)
        cdsComposicao.itens << novo;
    // Worked out before estadoEdicao(false), which resets adicionando_. A new item is the last of
    // the list; an edited one keeps its index.
    const int alvo = adicionando_ ? int(cdsComposicao.itens.size()) - 1 : row;
    estadoEdicao(false);
    RecalculaComposicao(cdsComposicao);
    mostraComposicao();
    selecionaLinha(alvo);
    btnAdicionar->setFocus();
}

// Loads a product as sold in the chosen price list and branch. The inner join on the list makes a
// product without a price there count as not found. False covers both that case and a database
// error, and p must not be used then. A failed stock reading doesn't make the search fail: SALDO
// is then 0.
bool TfrmAssistenteComposicaoKit::pesquisaProduto(int codigo, ProdutoPesquisado &p, bool silencioso)
{
    db::Database &db = dm_.Connection();
    const int company = db::currentCompany();
    try {
        QString sql =
            u"SELECT P.COD_PROD, P.DESCRICAO, P.UNID, LI.VR_VENDA, P.PESO_BRUTO, P.PE_QTD,"
            " P.PE_UNID, P.FATOR, P.FATORUN, P.FAT_OBRGMULTUNDSAUX, P.PERC_TOLERANCIA_FC"
            " FROM CE_PRODUTOS P"
            " INNER JOIN VD_LISTAPRECO_ITEM LI ON LI.COD_EMP = P.COD_EMP AND LI.COD_PROD ="
            " P.COD_PROD AND LI.COD_LSTPRC = ?"
            " LEFT JOIN CE_PRODUTOS_FILIAL PF ON PF.COD_EMP = P.COD_EMP AND PF.COD_PROD ="
            " P.COD_PROD AND PF.COD_FIL = ?"
            " WHERE P.COD_EMP = ? AND P.COD_PROD = ?"_s;
        // The branch's own situation wins, and the product's general mark counts where the branch
        // has none. The branch table is outer joined for this reason, so a product with no row
        // there is still considered.
        if (ParametrosVenda::le(db).PROD_ATI_INA_PED_VEN == u"N"_s)
            sql += u" AND COALESCE(PF.SITUACAO, P.INC_ICM) = 'S'"_s;
        // Values go in the order of the question marks: price list and branch stand in the joins,
        // ahead of the company and product of the WHERE.
        QSqlQuery q = db.exec(sql, {codLstPrc_, codDiv_, company, codigo});
        if (!q.next()) {
            // In copy mode the code is only collected, whatever silencioso says, and
            // PrecificaComposicoesCopia asks once about all of them at the end.
            if (copia_)
                naoEncontrados_ << codigo;
            else if (!silencioso)
                MensagemSistema(u"Produto "_s + QString::number(codigo) +
                                    u" não localizado!\rVerifique se produto está cadastrado,"
                                    " ativo ou na lista de preço atual!"_s,
                                u"I"_s);
            return false;
        }
        p.COD_PROD = q.value(0).toInt();
        p.DESCRICAO = q.value(1).toString().trimmed();
        p.UNID = q.value(2).toString().trimmed();
        p.VR_VENDA = q.value(3).toDouble();
        p.PESO = q.value(4).toDouble();
        p.PE_QTD = q.value(5).toDouble();
        p.PE_UNID = q.value(6).toString().trimmed();
        p.FATOR = q.value(7).toDouble();
        p.FATORUN = q.value(8).toString().trimmed();
        p.FAT_OBRGMULTUNDSAUX = q.value(9).toString().trimmed();
        p.PERC_TOLERANCIA_FC = q.value(10).toDouble();
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao pesquisar Produto!\rMsg.Original: "_s + errorMessage(e), u"E"_s);
        return false;
    }
    // Read outside the block above because estoque reports its own errors and answers 0 for them.
    p.SALDO = estoque(codigo);
    return true;
}

// Stock of a product in the chosen branch, kept under its master product when it has one: if
// product 120 names 100 as PROD_MESTRE, the balance of 100 is returned. A missing row or a failed
// query gives 0, which the callers can't tell from an empty shelf and treat as short stock. It may
// show a message, even when called in a loop.
double TfrmAssistenteComposicaoKit::estoque(int produto)
{
    db::Database &db = dm_.Connection();
    const int company = db::currentCompany();
    int alvo = produto;
    try {
        QSqlQuery m = db.exec(
            u"SELECT COALESCE(PROD_MESTRE, 0) FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s,
            {company, produto});
        if (m.next() && m.value(0).toInt() > 0)
            alvo = m.value(0).toInt();
    } catch (const std::exception &e) {
        // A failure here doesn't end the search; it goes on with the product's own code.
        MensagemSistema(u"ERRO ao pesquisar Produto Mestre!\rMsg.Original: "_s + errorMessage(e),
                        u"E"_s);
    }
    try {
        // With HAB_EMPENHO on, the balance comes from the sales data module and not from the plain
        // stock table read below. Both use the master product's code.
        if (dm_.Parametros().HAB_EMPENHO == u"S"_s)
            return dm_.RetornaEstoqueReal(company, codDiv_, alvo);
        QSqlQuery q = db.exec(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = ? AND"
                              " COD_PROD = ? AND COD_FIL = ?"_s,
                              {company, alvo, codDiv_});
        if (!q.next()) {
            if (!copia_)
                MensagemSistema(u"O produto não se encontra cadastrado na filial selecionada!"
                                " Impossível continuar!"_s,
                                u"I"_s);
            return 0;
        }
        return q.value(0).toDouble();
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao pesquisar Estoque do Produto. Msg Orig.: "_s + errorMessage(e),
                        u"E"_s);
        return 0;
    }
}

// A product chosen in the lookup needs a price in the chosen list.
bool TfrmAssistenteComposicaoKit::produtoEscolhido(int codigo, ProdutoPesquisado &p)
{
    QSqlQuery q = dm_.Connection().exec(
        u"SELECT VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = ? AND COD_PROD = ? AND"
        " COD_LSTPRC = ?"_s,
        {db::currentCompany(), codigo, codLstPrc_});
    if (!q.next()) {
        MensagemSistema(u"O produto não se encontra na lista de preço selecionada! Impossível"
                        " continuar!"_s,
                        u"I"_s);
        limpaEditor();
        return false;
    }
    // A price of zero or less is refused without a message. This applies to products picked in the
    // lookup; a typed code goes straight to pesquisaProduto and is held back later by the price
    // check of IncluiComposicao.
    if (!(q.value(0).toDouble() > 0))
        return false;
    return pesquisaProduto(codigo, p, false);
}

// Fills the editor from the typed code, or from the lookup when the field holds none. When nothing
// usable comes back the editing ends altogether and the focus returns to "Adicionar", so the next
// attempt starts clean.
void TfrmAssistenteComposicaoKit::CarregaProdutoEditor()
{
    editor_ = {};
    ProdutoPesquisado p;
    bool achou = false;
    const int digitado = edtComposicaoCodProd->text().trimmed().toInt();
    if (digitado > 0) {
        achou = pesquisaProduto(digitado, p, false);
    } else {
        // The test hook comes first, then the lookup registered for the entry window. With neither
        // present the answer is 0, the same as a lookup closed without a choice.
        const int escolhido = consultaProduto               ? consultaProduto(codDiv_, QString())
                              : ConsultaProdutoTabelaPedido ? ConsultaProdutoTabelaPedido(codDiv_)
                                                            : 0;
        achou = escolhido > 0 && produtoEscolhido(escolhido, p);
    }
    if (!achou) {
        estadoEdicao(false);
        btnAdicionar->setFocus();
        return;
    }
    // Keeps the packing data that no field shows, until btnSalvarClick copies it into the new
    // item.
    editor_ = p;
    edtComposicaoCodProd->setText(QString::number(p.COD_PROD));
    edtComposicaoDescricao->setText(p.DESCRICAO);
    edtComposicaoVrVenda->setText(numero(p.VR_VENDA, 2));
    edtComposicaoSaldoEstoque->setText(numero(p.SALDO, 3));
    edtComposicaoPeso->setText(numero(p.PESO, 3));
    edtComposicaoUnid->setText(p.UNID);
    edtComposicaoQuantidade->setFocus();
}

// Replaces the product of an item that is short of stock, offering similar ones by its
// description. Rows with enough stock are left alone. The quantity per kit is kept, while price,
// weight, stock, unit and packing data come from the new product; a lookup without a usable choice
// changes nothing.
void TfrmAssistenteComposicaoKit::TrocaProdutoLinha(int row)
{
    if (row < 0 || row >= cdsComposicao.itens.size() || cdsComposicao.itens[row].CONS != 5)
        return;
    ItemComposicaoKit &i = cdsComposicao.itens[row];
    const int escolhido = consultaProduto ? consultaProduto(codDiv_, i.DESCRICAO)
                          : ConsultaProdutoSimilarPedido
                              ? ConsultaProdutoSimilarPedido(codDiv_, i.DESCRICAO)
                              : 0;
    ProdutoPesquisado p;
    if (escolhido <= 0 || !produtoEscolhido(escolhido, p))
        return;
    i.COD_PROD = p.COD_PROD;
    i.DESCRICAO = p.DESCRICAO;
    i.VR_VENDA = p.VR_VENDA;
    i.SALDO_ESTOQUE = p.SALDO;
    i.PESO_BRUTO = p.PESO;
    i.PESO_TOTAL = p.PESO * i.QTD;
    i.UNID = p.UNID;
    i.FATOR = p.FATOR;
    i.FATORUN = p.FATORUN;
    i.PE_QTD = p.PE_QTD;
    i.PE_UNID = p.PE_UNID;
    i.FAT_OBRGMULTUNDSAUX = p.FAT_OBRGMULTUNDSAUX;
    i.PERC_TOLERANCIA_FC = p.PERC_TOLERANCIA_FC;
    i.VR_TOTAL = i.QTD * i.VR_VENDA;
    // The new product may be short as well. The row then stays red and can be changed again.
    i.CONS = i.SALDO_ESTOQUE >= cdsComposicao.QTD_COMP * i.QTD ? -1 : 5;
    RecalculaComposicao(cdsComposicao);
    mostraComposicao();
}

// ---------------------------------------------------------------- kit value

bool TfrmAssistenteComposicaoKit::confereDesconto(double fator)
{
    // Customer and list are set anew before each check, since both can change while the wizard is
    // open. The rest of conferencia_ lives on between checks, and DescontoListaLiberado and
    // Reserva answer from it.
    conferencia_.customer = dm_.tbPedido.FieldByName(u"COD_CLI"_s).AsInteger();
    conferencia_.priceList = codLstPrc_;
    return ConfereDescontoKitLista(dm_.Connection(), conferencia_, fator);
}

void TfrmAssistenteComposicaoKit::AplicaValor()
{
    // AplicaValorKit spreads VR_COMP_INSERIDO over the items and asks confereDesconto, through the
    // callback, whether the resulting factor may be used. Callers set VR_COMP_INSERIDO first.
    const bool aceito =
        AplicaValorKit(cdsComposicao, [this](double fator) { return confereDesconto(fator); });
    if (!aceito) {
        // The price can be refused while another page is showing. The user is brought to the
        // composition page, where it can be corrected.
        if (currentId() != jvwComposicao)
            goTo(jvwComposicao, false);
        mskDescPerc->clear();
    }
    // Runs after a refusal too, so the fields show what the composition really holds and not what
    // was typed.
    mostraComposicao();
}

void TfrmAssistenteComposicaoKit::dbedtVrInseridoExit()
{
    const double valor = ArredondaValor(lido(dbedtVrInserido), 2);
    // The signal also comes when the field is left unchanged. Both sides are rounded to two
    // decimals because the field shows no more: a kit held at 149.9967 reads 150,00, both sides
    // give 150.00, and the finer price survives. Comparing the raw values would spread the price
    // again on every visit to the field.
    if (valor == ArredondaValor(cdsComposicao.VR_COMP_INSERIDO, 2))
        return;
    cdsComposicao.VR_COMP_INSERIDO = valor;
    AplicaValor();
}

void TfrmAssistenteComposicaoKit::mskDescPercExit()
{
    // An empty percentage means no change. A typed 0, or text that can't be read, does go on and
    // sets the price from a percentage of 0.
    if (mskDescPerc->text().trimmed().isEmpty())
        return;
    cdsComposicao.VR_COMP_INSERIDO =
        ValorKitPorPercentual(cdsComposicao, lido(mskDescPerc), btnMenos->isChecked());
    AplicaValor();
}

void TfrmAssistenteComposicaoKit::dbedtQtdCompExit()
{
    // Item quantities are per kit, so a new number of kits only needs the totals brought up to
    // date and no new spreading of the price. An empty field gives 0 kits, which IncluiComposicao
    // refuses.
    cdsComposicao.QTD_COMP = dbedtQtdComp->text().trimmed().toInt();
    AtualizaTotaisComposicao(cdsComposicao);
    mostraComposicao();
}

void TfrmAssistenteComposicaoKit::dbedtDescCompExit()
{
    cdsComposicao.DESCRICAO_COMP = dbedtDescComp->text().trimmed();
}

// ---------------------------------------------------------------- "Incluir >"

bool TfrmAssistenteComposicaoKit::IncluiComposicao()
{
    // Takes over a name still being typed, in case the step is called before the field has lost
    // the focus. From here the checks run in a fixed order: prices, packing multiples and stock,
    // then the header, then the packaging. The order is written only after all of them.
    dbedtDescCompExit();
    ComposicaoKit &c = cdsComposicao;
    if (c.itens.isEmpty()) {
        MensagemSistema(u"Não existem produtos na composição atual! Impossível continuar"_s,
                        u"I"_s);
        return false;
    }
    db::Database &db = dm_.Connection();
    const ParametrosVenda pv = ParametrosVenda::le(db);
    const bool foraMultiplos = [&] {
        QSqlQuery q = db.exec(u"SELECT HAB_FAT_FORAMULTIPLOS_FATOR_PE FROM TUSUARIOS WHERE"
                              " COD_EMPRESA = ? AND COD_USER = ?"_s,
                              {db::currentCompany(), usuarioLogado().userCode});
        // A user without a row counts as not allowed to sell outside the packing multiples.
        return q.next() && q.value(0).toString().trimmed() == u"S"_s;
    }();
    bool semPreco = false;
    QString motivo;
    QString multiplos;
    // One pass over all items gathers the problems before anything is refused, so the multiples
    // message can name every product concerned and the grid can show fresh stock first.
    for (ItemComposicaoKit &i : c.itens) {
        if (!(i.VR_VENDA > 0))
            semPreco = true;
        // Stock is read again because it may have moved since the item was loaded.
        i.SALDO_ESTOQUE = estoque(i.COD_PROD);
        if (i.SALDO_ESTOQUE < c.QTD_COMP * i.QTD)
            motivo = u"Há produtos com saldo de estoque insuficiente para a Operação!"_s;
        if (!MultiploEmbalagemValido(i, foraMultiplos))
            multiplos += QString::number(i.COD_PROD) + u"\r"_s;
    }
    // An item can pass on its own and still be short for the order: with 10 in stock, 6 needed
    // here and 5 in another composition, the sum of 11 is too much. This composition's number is
    // handed over so that its own earlier version isn't counted as another one.
    const QList<int> faltam = ConfereEstoqueKits(c, NecessidadeOutrasComposicoes(dm_, c.NUM_COMP),
                                                 [this](int produto) { return estoque(produto); });
    if (!faltam.isEmpty())
        motivo = u"Insira a senha de Desbloqueio para Continuar a Operação!"_s;
    mostraComposicao();
    if (semPreco) {
        MensagemSistema(u"Existem produtos sem valor definido, impossível continuar!"_s, u"I"_s);
        return false;
    }
    if (!multiplos.isEmpty()) {
        MensagemSistema(u"A quantidade atribuída para o(s) produto(s) "_s + multiplos +
                            u"difere da quantidade permitida pelo Padrão de Encaixotamento ou"
                            " Fator de Conversão!"_s,
                        u"I"_s);
        return false;
    }
    if (!faltam.isEmpty()) {
        QString lista;
        for (int produto : faltam)
            for (const ItemComposicaoKit &i : c.itens)
                if (i.COD_PROD == produto) {
                    lista += QString::number(produto) + u"-"_s + i.DESCRICAO + u"\r"_s;
                    // Stops at the first row of the product, so one that appears twice in the kit
                    // is named once.
                    break;
                }
        MensagemSistema(u"Não há estoque suficiente para os produtos abaixo para suprir esta e as"
                        " demais composições:\r"_s +
                            lista,
                        u"I"_s);
        // With both parameters at "S" short stock needs a release, and without a release dialog in
        // place the answer is no. In every other combination the user only confirms.
        if (pv.BLOQ_COMP_ESTQ_ZER == u"S"_s && pv.BLOQ_PED_ESTQ_ZER == u"S"_s) {
            if (!liberaEstoque || !liberaEstoque(motivo))
                return false;
        } else if (!ConfirmacaoSistema(
                       u"Deseja continuar a operação mesmo que não haja estoque suficiente?"_s,
                       u"S"_s)) {
            return false;
        }
    }
    if (c.DESCRICAO_COMP.trimmed().isEmpty()) {
        MensagemSistema(u"É necessário definir um nome à composição!"_s, u"I"_s);
        dbedtDescComp->setFocus();
        return false;
    }
    if (c.QTD_COMP <= 0) {
        MensagemSistema(u"Quantidade de composições inválida!"_s, u"I"_s);
        dbedtQtdComp->setFocus();
        return false;
    }
    if (c.VR_COMP_INSERIDO == 0) {
        MensagemSistema(u"É necessário definir um valor para a composição!"_s, u"I"_s);
        dbedtVrInserido->setFocus();
        return false;
    }
    // The packaging comes last because atribuiEmbalagem adds an item and changes the kit's price.
    // Once it has succeeded no check below can refuse, so a failed attempt never leaves a
    // packaging behind for the next one to double.
    bool comEmbalagem = false;
    if (pv.HAB_INS_EMB_AUTO == u"S"_s)
        comEmbalagem = atribuiEmbalagem();
    if (!comEmbalagem) {
        if (pv.EMB_OBRIG_COMP == u"S"_s) {
            MensagemSistema(u"É necessário atribuir uma embalagem à composição! Impossível"
                            " continuar!"_s,
                            u"I"_s);
            return false;
        }
        if (!ConfirmacaoSistema(
                u"Nenhuma embalagem foi atribuída à composição atual, deseja prosseguir?"_s,
                u"S"_s))
            return false;
    }
    GravaComposicaoKitNoPedido(dm_, c);
    MensagemSistema(u"Composição foi incluída no pedido!"_s, u"I"_s);
    estadoEdicao(false);
    return true;
}

// Offers the packagings that suit the kit and adds the chosen one as an item. False stands alike
// for a failed search, no packaging found, a dialog closed without a choice and a product that
// can't be loaded; in those cases the composition is unchanged and the caller decides whether to
// go on.
bool TfrmAssistenteComposicaoKit::atribuiEmbalagem()
{
    ComposicaoKit &c = cdsComposicao;
    db::RowSet embalagens;
    try {
        FiltroEmbalagensKit f;
        f.company = db::currentCompany();
        f.branch = codDiv_;
        f.priceList = codLstPrc_;
        // The weight of one kit, since each kit gets its own packaging.
        f.pesoKit = c.PESO_COMP;
        f.somenteAtivos = ParametrosVenda::le(dm_.Connection()).PROD_ATI_INA_PED_VEN == u"N"_s;
        embalagens = PesquisaEmbalagensKit(dm_.Connection(), f,
                                           [this](int produto) { return estoque(produto); });
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao pesquisar Embalagens!\rMsg.Original: "_s + errorMessage(e),
                        u"E"_s);
        return false;
    }
    if (embalagens.rows.isEmpty())
        return false;
    const int escolhida = escolheEmbalagem
                              ? escolheEmbalagem(embalagens, c.QTD_COMP)
                              : TfrmEmbalagemKit::Escolhe(embalagens, c.QTD_COMP, this);
    if (escolhida < 0)
        return false;
    ProdutoPesquisado p;
    // The search row supplies only the code. Loading the product again brings its price, stock and
    // packing data, and requires it to be in the chosen price list.
    if (!pesquisaProduto(embalagens.value(escolhida, u"COD_PROD"_s).toInt(), p, false))
        return false;
    ItemComposicaoKit e;
    e.COD_PROD = p.COD_PROD;
    e.DESCRICAO = p.DESCRICAO;
    e.QTD = 1;
    e.VR_VENDA = e.VR_TOTAL = e.VR_VENDA_ATUAL = e.VR_TOTAL_ATUAL = p.VR_VENDA;
    e.SALDO_ESTOQUE = p.SALDO;
    e.PESO_BRUTO = e.PESO_TOTAL = p.PESO;
    e.UNID = p.UNID;
    e.FATOR = p.FATOR;
    e.FATORUN = p.FATORUN;
    e.PE_QTD = p.PE_QTD;
    e.PE_UNID = p.PE_UNID;
    e.FAT_OBRGMULTUNDSAUX = p.FAT_OBRGMULTUNDSAUX;
    e.PERC_TOLERANCIA_FC = p.PERC_TOLERANCIA_FC;
    // Marks the item as packaging. PrecificaComposicoesCopia leaves out items with this mark when
    // an order is copied.
    e.EMB = u"S"_s;
    c.itens << e;
    // The packaging is charged on top, at its list price, in both the entered and the list value,
    // so their difference stays as it was. A kit entered at 150 against 160 in the list becomes
    // 155 against 165 with a packaging of 5, and four kits total 620.
    c.VR_COMP_INSERIDO = ArredondaValor(c.VR_COMP_INSERIDO + e.VR_TOTAL, 4);
    c.VR_COMP_ATUAL = ArredondaValor(c.VR_COMP_ATUAL + e.VR_TOTAL, 4);
    c.VR_TOTAL = ArredondaValor(c.QTD_COMP * c.VR_COMP_INSERIDO, 4);
    c.PESO_COMP += e.PESO_BRUTO;
    c.PESO_TOTAL = c.QTD_COMP * c.PESO_COMP;
    c.QTD_ITENS = int(c.itens.size());
    return true;
}

bool TfrmAssistenteComposicaoKit::AbandonaComposicao()
{
    if (!ConfirmacaoSistema(u"Deseja realmente abandonar o processo atual?"_s, u"S"_s)) {
        dbedtDescComp->setFocus();
        return false;
    }
    // Only the composition in memory is discarded; nothing is written to the order here.
    cdsComposicao = {};
    estadoEdicao(false);
    return true;
}

// ---------------------------------------------------------------- copy mode

void TfrmAssistenteComposicaoKit::btnExibirCopiadosClick()
{
    exibeCopiados_ = !exibeCopiados_;
    mostraCopiados();
}

void TfrmAssistenteComposicaoKit::mostraCopiados()
{
    // The panel needs both copy mode and the button's switch. When it is hidden the composition
    // grid takes over part of its height, and the rest of the work is skipped.
    const bool visivel = copia_ && exibeCopiados_;
    grbCopiados->setVisible(visivel);
    wwdbgrdComposicao->setMinimumHeight(visivel ? 125 : 175);
    if (!visivel)
        return;
    // Finds the old composition by the number now in numComp_. The pointer refers into copiadas_,
    // which mustn't change while it is used.
    const TDadosPrincipaisExibicaoCopia *d = nullptr;
    for (const TDadosPrincipaisExibicaoCopia &c : copiadas_)
        if (c.NUM_COMP.toInt() == numComp_)
            d = &c;
    if (!d) {
        lblCopiados->clear();
        return;
    }
    // The first arg call fills the nine lowest markers, %1 to %9, and the second the remaining %10
    // to %13. Moving a value between the calls would shift the others.
    lblCopiados->setText(
        u"Filial: %1   Lista: %2   Cliente: %3 - %4 (%5)   %6/%7\nQtd. Comp: %8   Peso Unit.:"
        " %9   Vr. Unit.: %10   Vr. Total: %11   Peso Total: %12   Vr. Lista: %13"_s
            .arg(d->Filial, d->ListaPreco, d->CodCliente, d->NomeCliente, d->RazaoSocial, d->Cidade,
                 d->UF, d->QTD_COMP, d->PESO_COMP)
            .arg(d->VR_COMP, d->VR_COMP_TOTAL, d->PESO_TOTAL, d->VR_ORIG));
    // The old item of the product chosen in the composition.
    QList<LinhaGrade> linhas;
    // Old items are matched by product code, not by position. After TrocaProdutoLinha puts another
    // product in the row there may be no match, and the lower grid is then empty.
    const int row = linhaAtual();
    if (row >= 0 && row < cdsComposicao.itens.size())
        for (const TDadosItensExibicaoCopia &i : d->itens)
            if (i.COD_PROD == cdsComposicao.itens[row].COD_PROD) {
                LinhaGrade l;
                // The list price goes under "Vr. Venda" and the price sold under "Vr. Venda
                // Atual", so the old original values come before the old final ones.
                l.valores = {
                    i.NUM_COMP,      i.COD_PROD,      i.DESCRICAO,          i.UNID,
                    i.QTD_PROD,      i.VR_VENDA_ORIG, i.VR_TOTAL_ORIG_COMP, i.VR_VENDA,
                    i.VR_TOTAL_COMP, i.PESO_BRUTO,    i.PESO_TOTAL_COMP,    i.SALDO_ESTOQUE};
                linhas << l;
            }
    preencheGrade(grdItensCopiados, copiadosModel_,
                  QList<ColunaGrade>{{u"Composição"_s, ColunaGrade::Inteiro}} + colunasItens(), linhas);
}

bool TfrmAssistenteComposicaoKit::PrecificaComposicoesCopia()
{
    LeListaFilial();
    // Codes from an earlier run would otherwise appear in this run's question.
    naoEncontrados_.clear();
    cdsComposicao = {};
    // Every old composition's rows go into the one list; its header starts again after each,
    // over the rows so far, so it stands for the last one.
    ComposicaoKit &c = cdsComposicao;
    for (const TDadosPrincipaisExibicaoCopia &antiga : copiadas_) {
        numComp_ = antiga.NUM_COMP.toInt();
        c.NUM_COMP = numComp_;
        // A missing or unreadable number of kits counts as one, so the stock mark below is never
        // tested against zero kits.
        const int kits = std::max(1, antiga.QTD_COMP.toInt());
        for (const TDadosItensExibicaoCopia &i : antiga.itens) {
            // The packaging is left out, and never asked about.
            ProdutoPesquisado p;
            // The packaging test stands first so that the search isn't made at all for such an
            // item; otherwise its code could be collected among the products not found.
            if (i.EMB == u"S"_s || !pesquisaProduto(i.COD_PROD, p, true))
                continue;
            ItemComposicaoKit r;
            r.COD_PROD = p.COD_PROD;
            r.DESCRICAO = p.DESCRICAO;
            // Quantity and unit stay as they were sold. Price, weight, stock and packing data are
            // those of today in the chosen list and branch.
            r.QTD = i.QTD_PROD;
            r.UNID = i.UNID;
            r.VR_VENDA = r.VR_VENDA_ATUAL = p.VR_VENDA;
            r.VR_TOTAL = r.VR_TOTAL_ATUAL = r.QTD * p.VR_VENDA;
            r.PESO_BRUTO = p.PESO;
            r.PESO_TOTAL = r.QTD * p.PESO;
            r.SALDO_ESTOQUE = p.SALDO;
            r.FATOR = p.FATOR;
            r.FATORUN = p.FATORUN;
            r.PE_QTD = p.PE_QTD;
            r.PE_UNID = p.PE_UNID;
            r.FAT_OBRGMULTUNDSAUX = p.FAT_OBRGMULTUNDSAUX;
            r.PERC_TOLERANCIA_FC = p.PERC_TOLERANCIA_FC;
            r.EMB = i.EMB.isEmpty() ? u"N"_s : i.EMB;
            r.CONS = r.SALDO_ESTOQUE < kits * r.QTD ? 5 : -1;
            c.itens << r;
        }
        // The list grows over all old compositions, so this stops only when neither this one nor
        // any before it has left a product.
        if (c.itens.isEmpty()) {
            MensagemSistema(u"Nenhum produto foi encontrado para essa lista de preço"_s, u"I"_s);
            return false;
        }
        c.DESCRICAO_COMP = antiga.DESCRICAO_COMP;
        c.VR_COMP_ORIG = 0;
        // The recalculation runs for a single kit with no original value. Only afterwards is
        // VR_COMP_ATUAL ready to become VR_COMP_ORIG, and only then does the real number of kits
        // go in. AtualizaTotaisComposicao must close the sequence, or the totals would still be
        // those of one kit.
        c.QTD_COMP = 1;
        RecalculaComposicao(c);
        c.VR_COMP_ORIG = c.VR_COMP_ATUAL;
        // Priced in the chosen list: the kit starts at its list value.
        c.QTD_COMP = kits;
        AtualizaTotaisComposicao(c);
    }
    if (!naoEncontrados_.isEmpty()) {
        QString codigos;
        for (int codigo : naoEncontrados_)
            codigos += QString::number(codigo) + u", "_s;
        const QString pergunta =
            naoEncontrados_.size() > 1
                ? u"Os produtos "_s + codigos + u" não foram encontrados na lista de preço "_s +
                      codLstPrc_ + u". Deseja continuar sem incluir os produtos?"_s
                : u"O produto "_s + codigos + u" não foi encontrado na lista de preço "_s +
                      codLstPrc_ + u". Deseja continuar sem incluir o produto?"_s;
        // Asked before the order's datasets are closed, so stopping here leaves them as they were.
        if (!ConfirmacaoSistema(pergunta, u"S"_s))
            return false;
    }
    // Closed first, and only where open, so that CriaComposicoesKitPedido sets both up again
    // without the rows of an earlier attempt.
    for (db::Dataset *d : {&dm_.cdsComposicoesPed, &dm_.cdsItensComposicoesPed})
        if (d->Active())
            d->Close();
    CriaComposicoesKitPedido(dm_);
    return true;
}

} // namespace tarvo::sales
