/*
 * Builds the pricing window in code: the widgets and layouts, the grids over their datasets, and
 * the connections to the handlers. Each grid shows its dataset through two models: a DatasetModel,
 * which knows the current row, and a ColunasGrade over it, which picks the columns and captions. A
 * pair of signal handlers per grid keeps the grid's row and the dataset's row equal. While
 * editando_ is true the item list stays on its row and the ranges come from estagio_; otherwise
 * the live datasets are followed. monta is the entry point, and itens_, vivas_ and vivasFaixas_
 * must exist before it runs, as must similares_ in the window with similar products.
 */
#include "pricing/ui/f_altera_preco_ii.h"

#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/tarvo_application.h"
#include "pricing/price_formation.h"
#include "pricing/ui/f_altera_preco_ii_shared.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::pricing {

namespace {

// The "Lista" column offers the codes the staging allows on the row; the commission columns
// refuse to open when the list's commission type forbids them.
class DelegadoListas : public QStyledItemDelegate {
public:
    // Both callbacks are asked again each time an editor opens, so the codes offered and the
    // refusals follow the current state and nothing has to be refreshed here. The column model is
    // only referred to, not owned, and must outlive the delegate's use.
    DelegadoListas(ColunasGrade *modelo, std::function<QStringList()> listas,
                   std::function<QString(const QString &)> recusa, QObject *parent)
        : QStyledItemDelegate(parent), modelo_(modelo), listas_(std::move(listas)),
          recusa_(std::move(recusa))
    {
    }
    // The refusal is tested before the kind of editor is chosen, so it applies to whichever column
    // the callback names. An empty reason means the column may open.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        const QString campo = modelo_->campo(index.column());
        const QString motivo = recusa_(campo);
        if (!motivo.isEmpty()) {
            MensagemSistema(motivo, QStringLiteral("I"));
            // With a null editor the view opens nothing and the cell keeps its value; the user has
            // already been told why.
            return nullptr;
        }
        if (campo == QLatin1String("COD_LSTPRC")) {
            auto *combo = new QComboBox(parent);
            // The combo is not editable, so only a code offered by the staging can be chosen. The
            // view disposes of it when the editing ends.
            combo->addItems(listas_());
            return combo;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    // When the row's code is not among those offered, findText gives -1 and the combo opens with
    // nothing selected. Example: the row holds 7 and the offer is 1 and 2, so the combo is blank,
    // and closing it without a choice leaves the 7 in place through the test in setModelData.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // A blank combo means that no choice was made; writing it would wipe the list code of
            // the row.
            if (!combo->currentText().isEmpty())
                model->setData(index, combo->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    ColunasGrade *modelo_;
    std::function<QStringList()> listas_;
    std::function<QString(const QString &)> recusa_;
};

// Makes a right-aligned field of fixed width, suited to numbers. With `leitura` true the field
// starts read-only, as the cost, margin and sale price do here; only the two ST fields are created
// open for typing.
QLineEdit *campoTexto(QWidget *parent, const char *nome, bool leitura, int largura = 110)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(leitura);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setFixedWidth(largura);
    return e;
}

QPushButton *botao(QWidget *parent, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

// Common look of the window's grids: whole-row, single selection, which the row handlers in
// montaGrades and montaSimilares rely on. The edit triggers stay at Qt's default, so each caller
// has to set its own.
QTableView *grade(QWidget *parent, const char *nome)
{
    auto *g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(nome));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setDefaultSectionSize(22);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    return g;
}

} // namespace

// --- Layout ---------------------------------------------------------------------------------

void TF_alteraprecoII::monta()
{
    // The order matters. montaImpressao has to come before montaListas, which places the box it
    // returns, and montaGrades has to come after the views exist because it sets their models. The
    // stretch factors 3, 2 and 2 give the item grid the largest share of the spare height, while
    // the product panel and the buttons, with no factor, keep about their natural height.
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 6);
    raiz->setSpacing(6);

    DBGrid1 = grade(this, "DBGrid1");
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets the window's eventFilter see the grid's events before the grid handles them.
    DBGrid1->installEventFilter(this);
    auto *topo = new QHBoxLayout;
    topo->addWidget(DBGrid1, 1);
    // Only the price change III window gets this panel. In the other one grpSimilares,
    // DBGridSimilares, lblQtdSimilares and the two models of similares_ stay null, so code shared
    // by both windows must test comSimilares_ or the pointer before using them.
    if (comSimilares_)
        montaSimilares(topo);
    raiz->addLayout(topo, 3);
    montaProduto(raiz);
    QGroupBox *impressao = montaImpressao();
    montaListas(raiz, impressao);
    montaBotoes(raiz);
    montaCasasDecimais();
    montaGrades();
}

void TF_alteraprecoII::montaProduto(QVBoxLayout *raiz)
{
    // The product panel.
    auto *meio = new QHBoxLayout;
    auto *painel = new QGroupBox(QStringLiteral("Produto"), this);
    painel->setObjectName(QStringLiteral("grpProduto"));
    auto *g = new QGridLayout(painel);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(3);
    edtCodProd = campoTexto(painel, "edtCodProd", true, 80);
    edtCodProd->setFocusPolicy(Qt::NoFocus);
    edtDescProd = new QLineEdit(painel);
    edtDescProd->setObjectName(QStringLiteral("edtDescProd"));
    edtDescProd->setReadOnly(true);
    edtDescProd->setFocusPolicy(Qt::NoFocus);
    g->addWidget(edtCodProd, 0, 0);
    g->addWidget(edtDescProd, 0, 1, 1, 5);

    // The label is named only when a name is given; the plain captions need none, as no member
    // points to them.
    auto rotulo = [painel](const QString &texto, const char *nome = nullptr) {
        auto *l = new QLabel(texto, painel);
        if (nome)
            l->setObjectName(QString::fromLatin1(nome));
        return l;
    };
    lblCusto = rotulo(QStringLiteral("Custo Anterior"), "lblCusto");
    lblMargem = rotulo(QStringLiteral("Lucro %"), "lblMargem");
    DBEdit1 = campoTexto(painel, "DBEdit1", true);
    DBEdit3 = campoTexto(painel, "DBEdit3", true);
    DBEdit4 = campoTexto(painel, "DBEdit4", true);
    edtEstqAnterior = campoTexto(painel, "edtEstqAnterior", true, 90);
    edtQtCompra = campoTexto(painel, "edtQtCompra", true, 90);
    edtDtUltCompra = campoTexto(painel, "edtDtUltCompra", true, 90);
    edtEstqAtual = campoTexto(painel, "edtEstqAtual", true, 90);
    Edit1 = campoTexto(painel, "Edit1", true);
    Edit2 = campoTexto(painel, "Edit2", true);
    // These fields only display values, so neither Tab nor a click stops on them. edtEstqAtual is
    // left out on purpose of this loop's effect: it keeps its focus policy and serves below as the
    // starting point of the tab order.
    for (QLineEdit *e : {edtEstqAnterior, edtQtCompra, edtDtUltCompra, Edit1, Edit2})
        e->setFocusPolicy(Qt::NoFocus);
    // The three values of the pricing are watched by the window's eventFilter, unlike the display
    // fields around them.
    for (QLineEdit *e : {DBEdit1, DBEdit3, DBEdit4})
        e->installEventFilter(this);

    g->addWidget(lblCusto, 1, 0);
    g->addWidget(lblMargem, 1, 1);
    g->addWidget(rotulo(QStringLiteral("Vr. Venda")), 1, 2);
    g->addWidget(rotulo(QStringLiteral("Vr.Venda\nAnterior")), 1, 3);
    g->addWidget(rotulo(QStringLiteral("Vr.Custo\nAnterior")), 1, 4);
    g->addWidget(DBEdit1, 2, 0);
    g->addWidget(DBEdit3, 2, 1);
    g->addWidget(DBEdit4, 2, 2);
    g->addWidget(Edit1, 2, 3);
    g->addWidget(Edit2, 2, 4);
    g->addWidget(rotulo(QStringLiteral("Estq.Anterior")), 3, 0);
    g->addWidget(rotulo(QStringLiteral("Qt.Compra")), 3, 1);
    g->addWidget(rotulo(QStringLiteral("Dt.Ult.Compra")), 3, 2);
    g->addWidget(rotulo(QStringLiteral("Estq.Atual")), 3, 3);
    g->addWidget(edtEstqAnterior, 4, 0);
    g->addWidget(edtQtCompra, 4, 1);
    g->addWidget(edtDtUltCompra, 4, 2);
    g->addWidget(edtEstqAtual, 4, 3);

    // The group sits in column 5 and spans rows 1 to 4, beside the captions and values of both
    // field rows.
    rdgTipoST = new QGroupBox(QStringLiteral("Utilização ST"), painel);
    rdgTipoST->setObjectName(QStringLiteral("rdgTipoST"));
    auto *st = new QGridLayout(rdgTipoST);
    st->setVerticalSpacing(2);
    rdgTipoSTItens = new QButtonGroup(rdgTipoST);
    auto *dentro = new QRadioButton(QStringLiteral("Por Dentro"), rdgTipoST);
    auto *fora = new QRadioButton(QStringLiteral("Por Fora"), rdgTipoST);
    // The ids are the contract with the rest of the class: 0 is \"Por Dentro\" and 1 is \"Por
    // Fora\". Swapping the buttons on screen is harmless as long as the ids stay with their texts.
    rdgTipoSTItens->addButton(dentro, 0);
    rdgTipoSTItens->addButton(fora, 1);
    dentro->setChecked(true);
    lblCustoSST = new QLabel(QStringLiteral("Custo sem ST"), rdgTipoST);
    lblValorST = new QLabel(QStringLiteral("Valor ST"), rdgTipoST);
    edtCustoSST = campoTexto(rdgTipoST, "edtCustoSST", false, 90);
    edtValorST = campoTexto(rdgTipoST, "edtValorST", false, 90);
    st->addWidget(dentro, 0, 0);
    st->addWidget(fora, 1, 0);
    st->addWidget(lblCustoSST, 0, 1);
    st->addWidget(edtCustoSST, 0, 2);
    st->addWidget(lblValorST, 1, 1);
    st->addWidget(edtValorST, 1, 2);
    g->addWidget(rdgTipoST, 1, 5, 4, 1);
    // Column 6 holds no widget and takes the spare width, so the fields stay together at the left
    // when the window grows.
    g->setColumnStretch(6, 1);
    // idClicked comes only from the user's click, not from setChecked. Code that sets the choice
    // itself must therefore call rdgTipoSTClick if it needs the same effects.
    connect(rdgTipoSTItens, &QButtonGroup::idClicked, this,
            [this](int) { ui::guarded([this] { rdgTipoSTClick(); }); });
    // Tab goes from the current stock field straight to the cost, the first value to be edited.
    setTabOrder(edtEstqAtual, DBEdit1);
    meio->addWidget(painel, 1);
    raiz->addLayout(meio);
}

// The print choices.
QGroupBox *TF_alteraprecoII::montaImpressao()
{
    // The box is a child of the window but in no layout yet; the caller has to hand it to
    // montaListas, which gives it its place.
    auto *impressao = new QGroupBox(QStringLiteral("Impressão"), this);
    impressao->setObjectName(QStringLiteral("grpImpressao"));
    auto *gi = new QGridLayout(impressao);
    gi->setVerticalSpacing(3);
    cbbListaPreco = new QComboBox(impressao);
    cbbListaPreco->setObjectName(QStringLiteral("cbbListaPreco"));
    cbbFilial = new QComboBox(impressao);
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    cbbFilial->setMinimumWidth(180);
    gi->addWidget(new QLabel(QStringLiteral("Lista Preço"), impressao), 0, 0);
    gi->addWidget(cbbListaPreco, 1, 0);
    gi->addWidget(new QLabel(QStringLiteral("Filial"), impressao), 0, 1);
    gi->addWidget(cbbFilial, 1, 1);
    // Builds a titled box of radio buttons and hands the button group back through `itens`. The
    // position of a text becomes its button id, so {\"Argox\", \"Padrão\"} gives 0 and 1;
    // reordering the texts changes the meaning of checkedId for its readers.
    auto grupo = [impressao](const QString &titulo, const char *nome, QButtonGroup *&itens,
                             const QStringList &textos) {
        auto *box = new QGroupBox(titulo, impressao);
        box->setObjectName(QString::fromLatin1(nome));
        auto *l = new QVBoxLayout(box);
        l->setSpacing(1);
        itens = new QButtonGroup(box);
        for (int i = 0; i < textos.size(); ++i) {
            auto *r = new QRadioButton(textos[i], box);
            itens->addButton(r, i);
            l->addWidget(r);
        }
        // Starts with the first choice, so checkedId is never -1 after building. `textos` must
        // hold at least one entry, since button(0) would be null otherwise.
        itens->button(0)->setChecked(true);
        return box;
    };
    rdgTipoImpressao =
        grupo(QStringLiteral("Tipo Impressão"), "rdgTipoImpressao", rdgTipoImpressaoItens,
              {QStringLiteral("Resumido"), QStringLiteral("Completo")});
    rdgFormatacao = grupo(QStringLiteral("Formatação"), "rdgFormatacao", rdgFormatacaoItens,
                          {QStringLiteral("Argox"), QStringLiteral("Padrão")});
    gi->addWidget(rdgTipoImpressao, 2, 0);
    gi->addWidget(rdgFormatacao, 2, 1);
    // The empty row 3 takes the remaining height and keeps the choices at the top of the box.
    gi->setRowStretch(3, 1);
    return impressao;
}

void TF_alteraprecoII::montaListas(QVBoxLayout *raiz, QGroupBox *impressao)
{
    // List and range grids.
    auto *listas = new QHBoxLayout;
    wwdbgrdListas = grade(this, "wwdbgrdListas");
    wwdbgrdPromCrit = grade(this, "wwdbgrdPromCrit");
    for (QTableView *t : {wwdbgrdListas, wwdbgrdPromCrit}) {
        t->installEventFilter(this);
        // Leaves room for the captions on two lines, such as \"% Comissão\" over \"Mínima\".
        t->horizontalHeader()->setMinimumHeight(36);
        // An editor opens on a double click, on typing or on the edit key. Merely moving to a cell
        // does not open one, so the rows can be walked without starting an edit.
        t->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                           QAbstractItemView::EditKeyPressed);
    }
    // The list rows take the whole width; the ranges of the current row sit under them, beside
    // the print choices.
    raiz->addWidget(wwdbgrdListas, 2);
    listas->addWidget(wwdbgrdPromCrit);
    // The eight range columns set in montaGrades add up to 566 pixels (five of 66 wide would not
    // be enough to guess it: 6 x 66 + 96 + 74); the other 24 are left for the frame and the scroll
    // bar. Change both together.
    wwdbgrdPromCrit->setFixedWidth(590);
    listas->addWidget(impressao);
    listas->addStretch(1);
    raiz->addLayout(listas, 2);
}

void TF_alteraprecoII::montaBotoes(QVBoxLayout *raiz)
{
    // Buttons.
    auto *botoes = new QHBoxLayout;
    bbAlterar = botao(this, "bbAlterar", QStringLiteral("&Alterar Custo"));
    bbsalvar = botao(this, "bbsalvar", QStringLiteral("&Salvar"));
    bbCancelar = botao(this, "bbCancelar", QStringLiteral("&Cancelar"));
    bbFinalizar = botao(this, "bbFinalizar", QStringLiteral("&Imp.Alterações/Finalizar"));
    btnFormacaoVenda =
        botao(this, "btnFormacaoVenda", QStringLiteral("Formação do Preço de Venda"));
    SpeedButton1 = botao(this, "SpeedButton1", QStringLiteral("Calcular Imposto"));
    btnCalculoCustoMedio = botao(this, "btnCalculoCustoMedio", QStringLiteral("Custo Médio"));
    btnCalculoCustoMedio->setToolTip(QStringLiteral("Formação de cálculo por custo médio"));
    btnAjuda = botao(this, "btnAjuda", QStringLiteral("Ajuda"));
    bbFechar = botao(this, "bbFechar", QStringLiteral("&Fechar"));
    for (QPushButton *b : {bbAlterar, bbsalvar, bbCancelar, bbFinalizar, btnFormacaoVenda,
                           SpeedButton1, btnCalculoCustoMedio})
        botoes->addWidget(b);
    botoes->addStretch(1);
    botoes->addWidget(btnAjuda);
    botoes->addWidget(bbFechar);
    raiz->addLayout(botoes);

    // Connects a button to a method without parameters, dropping the checked flag of the click.
    // The method pointer is captured by value, since the lambda outlives this call.
    auto liga = [this](QPushButton *b, void (TF_alteraprecoII::*acao)()) {
        connect(b, &QPushButton::clicked, this,
                [this, acao] { ui::guarded([this, acao] { (this->*acao)(); }); });
    };
    liga(bbAlterar, &TF_alteraprecoII::bbAlterarClick);
    liga(bbsalvar, &TF_alteraprecoII::bbsalvarClick);
    liga(bbCancelar, &TF_alteraprecoII::bbCancelarClick);
    liga(bbFinalizar, &TF_alteraprecoII::bbFinalizarClick);
    liga(btnFormacaoVenda, &TF_alteraprecoII::btnFormacaoVendaClick);
    liga(SpeedButton1, &TF_alteraprecoII::SpeedButton1Click);
    liga(btnCalculoCustoMedio, &TF_alteraprecoII::btnCalculoCustoMedioClick);
    connect(btnAjuda, &QPushButton::clicked, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    auto *ajuda = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // F1 answers only while the focus is in this window or in one of its children, so it does not
    // take the key from other windows.
    ajuda->setContext(Qt::WidgetWithChildrenShortcut);
    connect(ajuda, &QShortcut::activated, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    // Goes through close(), so the button passes by the same closeEvent as the window's own close
    // control.
    connect(bbFechar, &QPushButton::clicked, this, &QWidget::close);
}

void TF_alteraprecoII::montaCasasDecimais()
{
    // The hidden decimals of the item texts: changing them while browsing rebuilds the list.
    spnCasasDecimais = new QSpinBox(this);
    spnCasasDecimais->setObjectName(QStringLiteral("spnCasasDecimais"));
    spnCasasDecimais->setRange(2, 4);
    spnCasasDecimais->setValue(2);
    spnCasasDecimais->hide();
    // Connected after the range and the initial value are set, so building the window does not
    // reopen the list. While a product is being priced a change rebuilds nothing, which keeps the
    // current item in place.
    connect(spnCasasDecimais, &QSpinBox::valueChanged, this, [this] {
        if (!editando_)
            ui::guarded([this] {
                abreItens();
                // Reopening the list can change the current item, so the product panel is loaded
                // again after it.
                CarregaProdutoEntrada();
            });
    });
}

void TF_alteraprecoII::montaGrades()
{
    const bool r = true;
    // The handlers below pass row numbers between the grid and the DatasetModel unchanged, so
    // ColunasGrade must keep the rows one to one and in the same order as its source.
    itensFonte_ = new db::DatasetModel(itens_.get());
    itensModelo_ = new ColunasGrade(
        {{QStringLiteral("PRODUTO"), QStringLiteral("Produto")},
         {QStringLiteral("DT_SAIDA"), QStringLiteral("Dt.Entrada")},
         {QStringLiteral("VR"), QStringLiteral("Vr.Entrada"), r},
         {QStringLiteral("VR_ST"), QStringLiteral("Custo Total"), r},
         {QStringLiteral("VR_CMV"), QStringLiteral("CMV"), r},
         {QStringLiteral("FANTASIA"), QStringLiteral("Fornecedor")},
         {QStringLiteral("CFOP"), QStringLiteral("CFOP")},
         {QStringLiteral("VRUNITSIPI"), QStringLiteral("Vlr.Unit."), r, kMoeda},
         {QStringLiteral("VLR_IPICALC"), QStringLiteral("Vlr.IPI"), r},
         {QStringLiteral("VR_ST_UNIT"), QStringLiteral("Vr.Sub.Trib."), r},
         {QStringLiteral("VR_ICMS_UNIT"),
          comSimilares_ ? QStringLiteral("Vr ICMS Original") : QStringLiteral("Vr. ICMS"), r},
         {QStringLiteral("VR_FRETE"), QStringLiteral("Vr.Frete"), r},
         {QStringLiteral("VR_FRETE_CTE"), QStringLiteral("Frete CTe"), r},
         {QStringLiteral("VR_SEGURO"), QStringLiteral("Vr.Seguro"), r},
         {QStringLiteral("VR_OUTRAS"), QStringLiteral("Vr.Outras"), r},
         {QStringLiteral("VR_DESCONTO"), QStringLiteral("Vr.Desc."), r},
         {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
         {QStringLiteral("ST_PERC_MVA"), QStringLiteral("MVA/IVA-ST"), r},
         {QStringLiteral("ICMS"), QStringLiteral("Aliq.ICMS"), r},
         {QStringLiteral("RED_BASE_ICMS"), QStringLiteral("%Red.BC ICMS"), r},
         {QStringLiteral("DOC"), QStringLiteral("Nr.Docto"), r},
         {QStringLiteral("LANC"), QStringLiteral("Lanc."), r},
         {QStringLiteral("COD_DIV"), QStringLiteral("Filial"), r}},
        itensFonte_, nullptr);
    if (comSimilares_) {
        // The entry value in sky blue, the costs in money green.
        itensModelo_->setFundo(QStringLiteral("VR"), QColor(166, 202, 240));
        itensModelo_->setFundo(QStringLiteral("VR_ST"), QColor(192, 220, 192));
        itensModelo_->setFundo(QStringLiteral("VR_CMV"), QColor(192, 220, 192));
    }
    // The view creates its selection model here, so the connection to selectionModel() has to come
    // afterwards. Setting another model later would replace the selection model and lose that
    // connection.
    DBGrid1->setModel(itensModelo_);
    // From dataset to grid. A negative row has no line to select. The row test stops the two
    // handlers from answering each other, and it keeps the column the user clicked: without it a
    // click in column 5 would jump back to column 0.
    connect(itensFonte_, &db::DatasetModel::currentRowChanged, this, [this](int row) {
        if (row >= 0 && DBGrid1->currentIndex().row() != row)
            DBGrid1->setCurrentIndex(itensModelo_->index(row, 0));
    });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                // During loading and during a pricing the dataset does not follow the grid, so the
                // item being priced stays current even if another line gets selected.
                if (!atual.isValid() || carregando_ || editando_)
                    return;
                ui::guarded([this, row = atual.row()] {
                    if (itensFonte_->currentRow() != row)
                        itensFonte_->setCurrentRow(row);
                    // Runs even when the dataset is already on the row, so a move that began in
                    // the dataset also refreshes the product panel.
                    CarregaProdutoEntrada();
                });
            });

    // Live list rows: the calculated "% Lucro" and "Base de Reajuste" as the staged rows have.
    vivas_->addField(QStringLiteral("LUCRO_CALC"), db::FieldType::Float, db::FieldKind::Calculated);
    vivas_->addCalculatedText("BASE_REAJUSTE", 20);
    // The margin is worked out against custo_, the cost held by the window, and not against a
    // field of the row. After custo_ changes the shown margins are right only once the rows are
    // calculated again. Where no margin can be given, 0 is shown.
    vivas_->OnCalcFields = [this](db::Dataset &d) {
        const double custoProduto = custo_;
        const double vv = d.FieldByName(QStringLiteral("VR_VENDA")).AsFloat();
        d.FieldByName(QStringLiteral("LUCRO_CALC"))
            .SetAsFloat(margemSobreCusto(vv, custoProduto).value_or(0));
        // 1 means the cost price and 0 the standard sale price; another value leaves the text
        // empty instead of naming a base.
        const int tipo = d.FieldByName(QStringLiteral("TIPO_ALTERACAO")).AsInteger();
        d.FieldByName(QStringLiteral("BASE_REAJUSTE"))
            .SetAsString(tipo == 1   ? QStringLiteral("Preço de Custo")
                         : tipo == 0 ? QStringLiteral("Vlr Venda Padrão")
                                     : QString());
    };
    vivasFaixas_->addCalculatedText("UNID", 5);
    vivasFaixas_->addCalculatedText("UNID2", 5);
    vivasFaixas_->addField(QStringLiteral("VLR_MIN_CALC"), db::FieldType::Float,
                           db::FieldKind::Calculated);
    // The unit belongs to the product, not to the range, so it is read from produto_ and shown
    // beside both the minimum and the maximum quantity. With the product closed or empty the text
    // stays blank.
    vivasFaixas_->OnCalcFields = [this](db::Dataset &d) {
        const QString unid = produto_->Active() && !produto_->IsEmpty()
                                 ? produto_->FieldByName(QStringLiteral("UNID")).AsString()
                                 : QString();
        d.FieldByName(QStringLiteral("UNID")).SetAsString(unid);
        d.FieldByName(QStringLiteral("UNID2")).SetAsString(unid);
        const double venda = d.FieldByName(QStringLiteral("VLR_VENDA")).AsFloat();
        // The discount is a percentage: a range at 50.00 with a discount of 10 has the minimum
        // price (1 - 10 / 100) * 50 = 45.00.
        const double desc = d.FieldByName(QStringLiteral("PERC_DESCONTO")).AsFloat();
        if (qint64(venda) != 0)
            d.FieldByName(QStringLiteral("VLR_MIN_CALC"))
                .SetAsFloat(ArredondaValor((1 - desc / 100) * venda, 2));
    };

    listasFonte_ = new db::DatasetModel(vivas_.get());
    // \"% Lucro\" is a calculated column, so a typed margin cannot simply be stored in it and goes
    // to LucroInformado of the staging. That method takes text: typed text is passed as it is, and
    // a number is converted first.
    auto editaLucro = [this](const QVariant &v) {
        ui::guarded([this, v] {
            db::Dataset &l = estagio_->listas;
            // Opens and posts the row only when it was at rest. If the row is already being edited
            // it stays open, so its other pending values are not posted early.
            const bool posta = l.State() == db::DatasetState::Browse;
            if (posta)
                l.Edit();
            estagio_->LucroInformado(v.typeId() == QMetaType::QString ? v.toString()
                                                                      : floatToText(v.toDouble()));
            if (posta)
                l.Post();
        });
    };
    listasModelo_ = new ColunasGrade(
        {{QStringLiteral("COD_LSTPRC"), QStringLiteral("Lista")},
         {QStringLiteral("LUCRO_CALC"), QStringLiteral("% Lucro"), r, kMoeda, editaLucro},
         {QStringLiteral("PERC_LUCRO"), QStringLiteral("Reajuste"), r, kMoeda},
         {QStringLiteral("VR_VENDA"), QStringLiteral("Vr. Venda"), r, kMoeda},
         {QStringLiteral("DESCONTO_MAXIMO"), QStringLiteral("Descto."), r, kMoeda},
         {QStringLiteral("VLR_MIN"), QStringLiteral("Vr. Min."), r, kMoeda},
         {QStringLiteral("PER_COMISSAO"), QStringLiteral("% Comissão"), r, kMoeda},
         {QStringLiteral("ATIVO"), QStringLiteral("Ativo")},
         {QStringLiteral("COMISSAO_MIN"), QStringLiteral("% Comissão\nMínima"), r, kMoeda},
         {QStringLiteral("COMISSAO_MAX"), QStringLiteral("% Comissão\nMáxima"), r, kMoeda},
         {QStringLiteral("DESTAQUE"), QStringLiteral("Destaque")},
         {QStringLiteral("OBS"), QStringLiteral("Obs.")},
         {QStringLiteral("BASE_REAJUSTE"), QStringLiteral("Base de Reajuste")}},
        listasFonte_, nullptr);
    listasModelo_->campoAlterado = [this](const QString &campo) { listaAlterada(campo); };
    wwdbgrdListas->setModel(listasModelo_);
    // The view does not take ownership of its delegate; making the grid its parent is what frees
    // it with the grid.
    wwdbgrdListas->setItemDelegate(new DelegadoListas(
        listasModelo_, [this] { return estagio_->ListasOferecidas(); },
        [this](const QString &campo) {
            // The commission rule belongs to the staged row, so it is asked only during a pricing;
            // outside it the empty text refuses nothing.
            return editando_ ? estagio_->RecusaTeclaComissao(campo) : QString();
        },
        wwdbgrdListas));

    faixasFonte_ = new db::DatasetModel(vivasFaixas_.get());
    // Same pattern as editaLucro, for the staged ranges: the typed minimum price goes to
    // FaixaMinimoInformado, which takes a number, so here it is the text that has to be converted.
    auto editaMinimo = [this](const QVariant &v) {
        ui::guarded([this, v] {
            db::Dataset &f = estagio_->faixas;
            const bool posta = f.State() == db::DatasetState::Browse;
            if (posta)
                f.Edit();
            estagio_->FaixaMinimoInformado(
                v.typeId() == QMetaType::QString ? TextoParaValor(v.toString()) : v.toDouble());
            if (posta)
                f.Post();
        });
    };
    faixasModelo_ = new ColunasGrade(
        {{QStringLiteral("QTD_MIN"), QStringLiteral("Qtd.Min."), r, kQtd},
         {QStringLiteral("UNID"), QStringLiteral("Unid.Mín.")},
         {QStringLiteral("QTD_MAX"), QStringLiteral("Qtd.Máx."), r, kQtd},
         {QStringLiteral("UNID2"), QStringLiteral("Unid.Máx.")},
         {QStringLiteral("PERC_REAJUSTE"), QStringLiteral("Reajuste (%)"), r, kMoeda},
         {QStringLiteral("VLR_VENDA"), QStringLiteral("Vlr. Venda"), r, kMoeda},
         {QStringLiteral("PERC_DESCONTO"), QStringLiteral("Desc. (%)"), r, kMoeda},
         {QStringLiteral("VLR_MIN_CALC"), QStringLiteral("Vlr. Min."), r, kMoeda, editaMinimo}},
        faixasFonte_, nullptr);
    faixasModelo_->campoAlterado = [this](const QString &campo) { faixaAlterada(campo); };
    wwdbgrdPromCrit->setModel(faixasModelo_);

    // The range grid follows the current list row.
    connect(listasFonte_, &db::DatasetModel::currentRowChanged, this, [this](int row) {
        if (row >= 0 && wwdbgrdListas->currentIndex().row() != row)
            wwdbgrdListas->setCurrentIndex(listasModelo_->index(row, 0));
        ui::guarded([this] {
            // During a pricing the staged ranges are reopened only when the list row is at rest.
            // With a row still in edit or insert, the ranges shown stay as they are until it is
            // posted or cancelled and the row changes again.
            if (editando_) {
                if (estagio_->listas.State() == db::DatasetState::Browse)
                    estagio_->AbreFaixas();
            } else {
                abreFaixasVivas();
            }
        });
    });
    // Unlike the item grid, this one may move during a pricing, because the buyer adjusts the
    // product's price in several lists before saving.
    connect(wwdbgrdListas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                if (atual.isValid() && listasFonte_->currentRow() != atual.row())
                    listasFonte_->setCurrentRow(atual.row());
            });
    connect(faixasFonte_, &db::DatasetModel::currentRowChanged, this, [this](int row) {
        if (row >= 0 && wwdbgrdPromCrit->currentIndex().row() != row)
            wwdbgrdPromCrit->setCurrentIndex(faixasModelo_->index(row, 0));
    });
    connect(wwdbgrdPromCrit->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                if (atual.isValid() && faixasFonte_->currentRow() != atual.row())
                    faixasFonte_->setCurrentRow(atual.row());
            });
    // Only these two grids accept typing; the item and similar product grids have no edit
    // triggers, so a refused edit is reported just for these.
    for (db::DatasetModel *m : {listasFonte_, faixasFonte_})
        connect(m, &db::DatasetModel::editFailed, this,
                [](const QString &texto) { MensagemSistema(texto, QStringLiteral("E")); });

    // Widths go by position: 23 here, 13 for the lists and 8 for the ranges, in the order of the
    // column tables above. Adding or moving a column means changing its width list too. They are
    // set after setModel because the header ignores sections it does not have yet.
    const QList<int> larguras{60, 80, 76, 80, 70, 150, 220, 70, 60, 80, 65, 62,
                              70, 70, 66, 62, 36, 80,  66,  90, 70, 50, 45};
    for (int i = 0; i < larguras.size(); ++i)
        DBGrid1->setColumnWidth(i, larguras[i]);
    const QList<int> largurasListas{70, 80, 80, 90, 80, 80, 96, 50, 96, 96, 70, 200, 120};
    for (int i = 0; i < largurasListas.size(); ++i)
        wwdbgrdListas->setColumnWidth(i, largurasListas[i]);
    const QList<int> largurasFaixas{66, 66, 66, 66, 96, 74, 66, 66};
    for (int i = 0; i < largurasFaixas.size(); ++i)
        wwdbgrdPromCrit->setColumnWidth(i, largurasFaixas[i]);
}

// --- Similar products (price change III) ------------------------------------------------------

void TF_alteraprecoII::montaSimilares(QHBoxLayout *linha)
{
    grpSimilares = new QGroupBox(QStringLiteral("Produtos - Similaridade Precificação"), this);
    grpSimilares->setObjectName(QStringLiteral("grpSimilares"));
    auto *l = new QVBoxLayout(grpSimilares);
    DBGridSimilares = grade(grpSimilares, "DBGridSimilares");
    // The rows are not typed into; the SELEC mark changes only through the double click and header
    // click connected below.
    DBGridSimilares->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridSimilares->installEventFilter(this);
    lblQtdSimilares = new QLabel(QStringLiteral("Qtd. Prods. Similares: 0"), grpSimilares);
    lblQtdSimilares->setObjectName(QStringLiteral("lblQtdSimilares"));
    l->addWidget(DBGridSimilares, 1);
    l->addWidget(lblQtdSimilares);
    grpSimilares->setFixedWidth(640);
    grpSimilares->hide();
    linha->addWidget(grpSimilares);

    // An in-memory table: the fields are defined first and CreateDataSet then creates it from
    // them, so a new field has to be added before that call. COD_EMP, COD_SIMIL and TIPO travel
    // with the row but have no column in the grid.
    db::Dataset &d = *similares_;
    d.setName(QStringLiteral("cdsSimilares"));
    d.addFieldDef(QStringLiteral("SELEC"), db::FieldType::String, 1);
    d.addFieldDef(QStringLiteral("COD_PROD"), db::FieldType::Integer);
    d.addFieldDef(QStringLiteral("DESCRICAO"), db::FieldType::String, 60);
    d.addFieldDef(QStringLiteral("PROCODBAR"), db::FieldType::String, 25);
    d.addFieldDef(QStringLiteral("FLAG_C_ENTRADA"), db::FieldType::String, 36);
    d.addFieldDef(QStringLiteral("COD_EMP"), db::FieldType::Integer);
    d.addFieldDef(QStringLiteral("COD_SIMIL"), db::FieldType::Integer);
    d.addFieldDef(QStringLiteral("TIPO"), db::FieldType::String, 1);
    d.CreateDataSet();

    similaresFonte_ = new db::DatasetModel(similares_.get());
    similaresModelo_ =
        new ColunasGrade({{QStringLiteral("SELEC"), QStringLiteral("#")},
                          {QStringLiteral("COD_PROD"), QStringLiteral("Cód. Prod."), true},
                          {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                          {QStringLiteral("PROCODBAR"), QStringLiteral("Cód. Barras")},
                          {QStringLiteral("FLAG_C_ENTRADA"), QStringLiteral("Situação")}},
                         similaresFonte_, nullptr);
    DBGridSimilares->setModel(similaresModelo_);
    // The columns add up to 594 pixels, which leaves 46 of the box's fixed 640 for margins, frame
    // and scroll bar.
    const QList<int> larguras{24, 78, 182, 110, 200};
    for (int i = 0; i < larguras.size(); ++i)
        DBGridSimilares->setColumnWidth(i, larguras[i]);
    // The same two-way row matching as in the item grid, with the same tests against echoes. It
    // does not look at editando_, so the buyer can move through the similar products during a
    // pricing.
    connect(similaresFonte_, &db::DatasetModel::currentRowChanged, this, [this](int row) {
        if (row >= 0 && DBGridSimilares->currentIndex().row() != row)
            DBGridSimilares->setCurrentIndex(similaresModelo_->index(row, 0));
    });
    connect(DBGridSimilares->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                if (atual.isValid() && similaresFonte_->currentRow() != atual.row())
                    similaresFonte_->setCurrentRow(atual.row());
            });
    // alternaSelecao receives no row: the press has already made the clicked row current through
    // the handler above. Column 0 is SELEC, so it must stay first in the column table, or this
    // test and the one for the header have to change.
    connect(DBGridSimilares, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.column() == 0)
            ui::guarded([this] { alternaSelecao(); });
    });
    // A click on the \"#\" caption acts on the whole list, while the captions of the other columns
    // do nothing here.
    connect(DBGridSimilares->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) {
                if (coluna == 0)
                    ui::guarded([this] { marcaTodosSimilares(); });
            });
}

} // namespace tarvo::pricing
