/*
 * Builds the purchase suggestion window: the filters, the suggestion options, the choice of
 * columns and the result grid over model_. The constructor creates all the widgets and only then
 * calls FormShow, which fills the lists and sets the starting values from company parameters,
 * stored suggestion parameters and the user's own columns and buyer. Some radio groups and combos
 * have a small Atualiza method that shows or enables the fields depending on them. Codes of
 * checked items are read from the text before the first hyphen and joined into a list in
 * parentheses.
 */
#include "purchasing/ui/frm_sug_nec_compra.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/grid_layout_store.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/ry_check_combo.h"
#include "purchasing/parametros_compras.h"
#include "purchasing/sugestao_compras.h"
#include "purchasing/ui/consultas_compras.h"
#include "purchasing/ui/frm_atualiza_dados_comerciais_produtos.h"
#include "purchasing/ui/sugestao_compras_model.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

// A titled group of radio buttons numbered from 0, the first one checked.
QButtonGroup *radios(QWidget *owner, const QString &name, const QString &title,
                     const QStringList &items, QBoxLayout *row, QGroupBox **boxOut = nullptr)
{
    auto *box = new QGroupBox(title, owner);
    box->setObjectName(name);
    auto *lay = new QHBoxLayout(box);
    lay->setContentsMargins(4, 2, 4, 2);
    auto *group = new QButtonGroup(box);
    group->setObjectName(name);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items.at(i), box);
        // The button's id is its position, so stored option numbers can go straight to check and
        // checkedId can be compared with plain numbers. Changing the order of the captions changes
        // what those numbers select.
        group->addButton(b, i);
        lay->addWidget(b);
    }
    // Requires at least one caption, since button(0) is used without a test.
    group->button(0)->setChecked(true);
    row->addWidget(box);
    // The button group is not a widget, so a caller that needs to hide the whole set asks for the
    // box here.
    if (boxOut)
        *boxOut = box;
    return group;
}

// An id with no button is ignored and the current choice stays. Checking by code does not emit
// idClicked, so callers must run the dependent Atualiza method themselves.
void check(QButtonGroup *g, int id)
{
    if (QAbstractButton *b = g->button(id))
        b->setChecked(true);
}

// The validator limits what the user types, to digits or digits and commas. Text set by code with
// setText does not pass through it.
QLineEdit *digitos(QWidget *owner, const QString &name, bool comma = false)
{
    auto *e = new QLineEdit(owner);
    e->setObjectName(name);
    e->setValidator(
        new QRegularExpressionValidator(QRegularExpression(comma ? u"[0-9,]*"_s : u"[0-9]*"_s), e));
    e->setMaximumWidth(70);
    return e;
}

TRyCheckCombo *checkCombo(QWidget *owner, const QString &name)
{
    auto *c = new TRyCheckCombo(owner);
    c->setObjectName(name);
    c->setMinimumWidth(170);
    return c;
}

QDateEdit *campoData(QWidget *owner, const QString &name)
{
    auto *d = new QDateEdit(owner);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    return d;
}

// Unchecks every item and checks the first (the "all" item).
void primeiroItem(TRyCheckCombo *c)
{
    c->unselectAll();
    // An empty list has no first item to check, so it is left with nothing checked.
    if (c->itemCount() > 0)
        c->setChecked(0, true);
}

// The small "X" that clears a filter, after its control.
QPushButton *botaoLimpa(QWidget *owner, QHBoxLayout *row, const QString &name)
{
    auto *b = new QPushButton(u"X"_s, owner);
    b->setObjectName(name);
    b->setMaximumWidth(30);
    b->setToolTip(u"Limpar"_s);
    row->addWidget(b);
    return b;
}

// Joins the window's own message and the exception's text, read as UTF-8, for the error boxes of
// the database calls below.
QString erroOriginal(const QString &texto, const std::exception &e)
{
    return texto + u"\rMsg.Original: "_s + QString::fromUtf8(e.what());
}

} // namespace

// The order matters: FormShow uses widgets from all the tabs, the grid and the status bar, so it
// runs once everything exists. The stored grid layout is applied last.
TfrmSugNecCompra::TfrmSugNecCompra(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db), model_(new SugestaoComprasModel(this))
{
    setObjectName(u"frmSugNecCompra"_s);
    setWindowTitle(Caption());
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    paineis = new QTabWidget(this);
    paineis->setObjectName(u"dckPaineis"_s);
    paineis->addTab(criaFiltros(), u"Filtros"_s);
    paineis->addTab(criaSugestao(), u"Sugestão"_s);
    paineis->addTab(criaColunas(), u"Colunas"_s);
    // With a Maximum height the tabs take no more than they need, and the spare height goes to the
    // result area, added with stretch 1.
    paineis->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    lay->addWidget(paineis);
    lay->addWidget(criaResultado(), 1);
    stbStatus = new QStatusBar(this);
    stbStatus->setObjectName(u"stbStatus"_s);
    stbPainel1 = new QLabel(stbStatus);
    stbPainel2 = new QLabel(stbStatus);
    stbStatus->addWidget(stbPainel1, 1);
    stbStatus->addWidget(stbPainel2, 1);
    lay->addWidget(stbStatus);
    FormShow();
    CarregaLayoutGrade(wwdbgdProdutosSugeridos, NomeLayoutGrade(),
                       SugestaoComprasModel::colunas());
}

TfrmSugNecCompra::~TfrmSugNecCompra()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

// One key serves both saving and loading the grid layout. Changing it means layouts already stored
// are no longer found.
QString TfrmSugNecCompra::NomeLayoutGrade()
{
    return u"frmSugNecCompra.wwdbgdProdutosSugeridos"_s;
}

// Saves the grid's layout on the way out. A failure is swallowed so that it cannot keep the window
// from closing.
void TfrmSugNecCompra::closeEvent(QCloseEvent *event)
{
    try {
        GravaLayoutGrade(wwdbgdProdutosSugeridos, NomeLayoutGrade(),
                         SugestaoComprasModel::colunas());
    } catch (const std::exception &) {
        // An unwritable store keeps the default layout next time.
    }
    QWidget::closeEvent(event);
}

// Help text for the two options of rdgTipoCalcPP. With 300 consumed in 30 days, a lead time of 10
// and a minimum of 50, the first formula gives 300 / 30 * 10 + 50 = 150. The second takes the
// larger of its product and the minimum stock.
QString TfrmSugNecCompra::AjudaTipoCalculoPontoPedido()
{
    return u"Tipos de cálculo para o Ponto de Pedido (PP)\n\n"
           "Cálculo -> (Consumo * Lead Time) + Est Min :\n"
           "PP = ((Qtd. Consumo no Período / Período em Dias) * Lead Time) + Qtd. Estoque Mínimo"
           "\n\nCálculo -> Consumo * (Lead Time + Margem) :\n"
           "SE (Qtd. Consumo no Período * (Lead Time + Margem)) > Qtd. Estoque Mínimo ENTÃO\n"
           "  PP = Qtd. Consumo no Período * (Lead Time + Margem)\n"
           "SENÃO\n"
           "  PP = Qtd. Estoque Mínimo"_s;
}

QString TfrmSugNecCompra::Caption()
{
    return u":: Sugestão/Necessidade de Compras ::"_s;
}

// Builds the filter tab row by row and connects it. Most handlers listen to signals sent only by
// the user's own action, such as idClicked and activated, so FormShow can set starting values
// without setting them off.
QWidget *TfrmSugNecCompra::criaFiltros()
{
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(4, 2, 4, 2);
    v->setSpacing(2);
    // Each call adds a new row to the tab; v takes ownership of the layout.
    const auto linha = [v] {
        auto *h = new QHBoxLayout;
        v->addLayout(h);
        return h;
    };
    const auto rotulo = [w](QBoxLayout *h, const QString &texto) {
        h->addWidget(new QLabel(texto, w));
    };
    QHBoxLayout *r0 = linha();
    rotulo(r0, u"Filial"_s);
    // Two controls exist for the branch, a plain combo and a check list. FormShow shows one of
    // them according to multiplasFiliais_, and listaFiliais reads that same one.
    cbbFilial = new QComboBox(w);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cxckhbxFilial = checkCombo(w, u"cxckhbxFilial"_s);
    r0->addWidget(cbbFilial);
    r0->addWidget(cxckhbxFilial);
    btnLimpaFilial = botaoLimpa(w, r0, u"btnLimpaFilial"_s);
    chkAgrupado = new QCheckBox(u"Agrupar resultados"_s, w);
    chkAgrupado->setObjectName(u"chkAgrupado"_s);
    chkAgrupado->setToolTip(u"Agrupar resultados das filiais selecionadas"_s);
    r0->addWidget(chkAgrupado);
    rotulo(r0, u"Fornecedor"_s);
    edtCodForn = digitos(w, u"edtCodForn"_s);
    edtFantasia = new QLineEdit(w);
    edtFantasia->setObjectName(u"edtFantasia"_s);
    edtFantasia->setReadOnly(true);
    btnPesqForn = new QPushButton(u"..."_s, w);
    btnPesqForn->setObjectName(u"btnPesqForn"_s);
    btnPesqForn->setMaximumWidth(30);
    btnPesqForn->setToolTip(u"Pesquisar fornecedor"_s);
    r0->addWidget(edtCodForn);
    r0->addWidget(btnPesqForn);
    r0->addWidget(edtFantasia, 1);
    QPushButton *limpaForn = botaoLimpa(w, r0, u"btnLimpaForn"_s);

    QHBoxLayout *r1 = linha();
    lblComprador = new QLabel(u"Comprador"_s, w);
    cxckhbxComprador = checkCombo(w, u"cxckhbxComprador"_s);
    r1->addWidget(lblComprador);
    r1->addWidget(cxckhbxComprador);
    btnLimpaComprador = botaoLimpa(w, r1, u"btnLimpaComprador"_s);
    rotulo(r1, u"Tipo de Movimento"_s);
    cxckhbxTipoMovto = checkCombo(w, u"cxckhbxTipoMovto"_s);
    r1->addWidget(cxckhbxTipoMovto);
    QPushButton *limpaTipoMovto = botaoLimpa(w, r1, u"btnLimpaTipoMovto"_s);
    rotulo(r1, u"Classe"_s);
    cxckhbxClasse = checkCombo(w, u"cxckhbxClasse"_s);
    r1->addWidget(cxckhbxClasse);
    QPushButton *limpaClasse = botaoLimpa(w, r1, u"btnLimpaClasse"_s);
    r1->addStretch();

    QHBoxLayout *r2 = linha();
    rotulo(r2, u"Fabricante"_s);
    cxckhbxFabricante = checkCombo(w, u"cxckhbxFabricante"_s);
    r2->addWidget(cxckhbxFabricante);
    QPushButton *limpaFabricante = botaoLimpa(w, r2, u"btnLimpaFabricante"_s);
    rotulo(r2, u"Mercadoria"_s);
    cxckhbxMercadoria = checkCombo(w, u"cxckhbxMercadoria"_s);
    r2->addWidget(cxckhbxMercadoria);
    QPushButton *limpaMercadoria = botaoLimpa(w, r2, u"btnLimpaMercadoria"_s);
    rotulo(r2, u"Período para Vendas"_s);
    dtpIni = campoData(w, u"dtpIni"_s);
    dtpFim = campoData(w, u"dtpFim"_s);
    r2->addWidget(dtpIni);
    r2->addWidget(dtpFim);
    r2->addStretch();

    QHBoxLayout *r3 = linha();
    // The captions of these groups follow the numbers kept in the suggestion parameters;
    // SITUACAO_PRODUTOS 2, for example, selects "Ambos".
    rdgProdutosAtivos = radios(w, u"rdgProdutosAtivos"_s, u"Produtos"_s,
                               {u"Ativos"_s, u"Inativos"_s, u"Ambos"_s}, r3);
    rdgOrdem = radios(w, u"rdgOrdem"_s, u"Ordenação"_s, {u"Descrição"_s, u"Código"_s}, r3);
    // The positions match the letters T, A, B and C that aplicaParametrosSugestao looks up in
    // GRUPO_ABC.
    rdgGrupo = radios(w, u"rdgGrupo"_s, u"Grupo"_s, {u"Todos"_s, u"A"_s, u"B"_s, u"C"_s}, r3);
    r3->addStretch();

    QHBoxLayout *r4 = linha();
    rdgUnidade = radios(w, u"rdgUnidade"_s, u"Quantidade destacada em "_s,
                        {u"Unidade"_s, u"Fator"_s, u"P.E"_s}, r4);
    rdgExibeUltCompra = radios(w, u"rdgExibeUltCompra"_s, u"Exibe dados da última compra"_s,
                               {u"Sim"_s, u"Não"_s}, r4);
    // The box is kept besides the group because FormShow hides this filter altogether when the
    // company does not show CD stock.
    QGroupBox *cd = nullptr;
    rdgExibeProdSemEstoqueCD =
        radios(w, u"rdgExibeProdSemEstoqueCD"_s, u"Somente produtos com estoque CD"_s,
               {u"Sim"_s, u"Não"_s}, r4, &cd);
    grpExibeProdSemEstoqueCD = cd;
    r4->addStretch();

    QHBoxLayout *r5 = linha();
    grpPedCompraAbertos = radios(w, u"grpPedCompraAbertos"_s, u"Pedidos de Compra em Aberto"_s,
                                 {u"Total"_s, u"Período "_s}, r5);
    rotulo(r5, u"Período para Compras"_s);
    dtpIniCompras = campoData(w, u"dtpIniCompras"_s);
    dtpFimCompras = campoData(w, u"dtpFimCompras"_s);
    r5->addWidget(dtpIniCompras);
    r5->addWidget(dtpFimCompras);
    rdgEstoqueMinimo = radios(w, u"rdgEstoqueMinimo"_s, u"Produtos (Qtd. em Estoque)"_s,
                              {u"Abaixo Est.Min."_s, u"Abaixo Est.Min. + Perc."_s, u"Todos"_s}, r5);
    edtPerc = digitos(w, u"edtPerc"_s, true);
    r5->addWidget(edtPerc);
    r5->addStretch();

    QHBoxLayout *r6 = linha();
    rdgPontoPedido = radios(w, u"rdgPontoPedido"_s, u"Ponto de Pedido"_s,
                            {u"Abaixo P.P"_s, u"Abaixo P.P + Perc."_s, u"Todos"_s}, r6);
    edtPercPP = digitos(w, u"edtPercPP"_s, true);
    r6->addWidget(edtPercPP);
    rdgTipoCalcPP =
        radios(w, u"rdgTipoCalcPP"_s, u"Tipo de Cálculo do Ponto de Pedido"_s,
               {u"(Consumo * Lead Time) + Est Min"_s, u"Consumo * (Lead Time + Margem)"_s}, r6);
    // The margin takes whole numbers only, unlike the two percentage fields, which accept a comma.
    edtMargemPP = digitos(w, u"edtMargemPP"_s);
    r6->addWidget(edtMargemPP);
    cxbtnAjudaTipoCalcPP = new QPushButton(u"?"_s, w);
    cxbtnAjudaTipoCalcPP->setObjectName(u"cxbtnAjudaTipoCalcPP"_s);
    cxbtnAjudaTipoCalcPP->setMaximumWidth(30);
    cxbtnAjudaTipoCalcPP->setToolTip(u"Tipos de cálculo para o Ponto de Pedido"_s);
    r6->addWidget(cxbtnAjudaTipoCalcPP);
    connect(cxbtnAjudaTipoCalcPP, &QPushButton::clicked, this,
            [] { MensagemSistema(AjudaTipoCalculoPontoPedido(), u"I"_s); });
    r6->addStretch();
    btnPesquisar = new QPushButton(u"Pesquisar"_s, w);
    btnPesquisar->setObjectName(u"actLocalizar"_s);
    // Added after that row's stretch, so the button sits at its right end although it is created
    // last.
    r3->addWidget(btnPesquisar);

    connect(btnPesquisar, &QPushButton::clicked, this, [this] { actLocalizarExecute(); });
    connect(limpaForn, &QPushButton::clicked, this, [this] {
        edtCodForn->clear();
        edtFantasia->clear();
    });
    connect(edtCodForn, &QLineEdit::editingFinished, this, [this] { ValidaFornecedor(); });
    connect(btnPesqForn, &QPushButton::clicked, this, [this] {
        ui::guarded([this] {
            // Closing the search without a choice leaves the supplier already typed untouched.
            if (const std::optional<FornecedorEscolhido> f = EscolheFornecedor(db_, this)) {
                edtCodForn->setText(QString::number(f->codigo));
                edtFantasia->setText(f->fantasia);
            }
        });
    });
    // Each list's "X" leaves only its first ("all") item checked; the buyers' checks the
    // user's own buyer again.
    connect(btnLimpaFilial, &QPushButton::clicked, this, [this] { primeiroItem(cxckhbxFilial); });
    for (const auto &[botao, lista] : {std::pair{limpaTipoMovto, cxckhbxTipoMovto},
                                       std::pair{limpaClasse, cxckhbxClasse},
                                       std::pair{limpaFabricante, cxckhbxFabricante},
                                       std::pair{limpaMercadoria, cxckhbxMercadoria}}) {
        // The lambda runs long after the loop has ended, so it captures its own copy of the
        // pointer.
        TRyCheckCombo *c = lista;
        connect(botao, &QPushButton::clicked, this, [c] { primeiroItem(c); });
    }
    connect(btnLimpaComprador, &QPushButton::clicked, this, [this] {
        cxckhbxComprador->unselectAll();
        // The index is set by CarregaCompradores and stays 0 when the user is not a buyer, which
        // checks the first item as in the other lists.
        if (cxckhbxComprador->itemCount() > 0)
            cxckhbxComprador->setChecked(indiceCompradorUsuario_, true);
    });
    connect(rdgEstoqueMinimo, &QButtonGroup::idClicked, this,
            [this] { AtualizaOpcaoEstoqueMinimo(); });
    connect(rdgPontoPedido, &QButtonGroup::idClicked, this, [this] { AtualizaOpcaoPontoPedido(); });
    connect(rdgTipoCalcPP, &QButtonGroup::idClicked, this, [this] { AtualizaMargemPontoPedido(); });
    // activated comes only from the user's choice, so filling the combo in preencheListas does not
    // load parameters before the other lists are ready.
    connect(cbbFilial, &QComboBox::activated, this, [this] { CarregaParametrosSugestao(); });
    // Rows already shown were built for the previous grouping, so they are dropped. Unlike
    // idClicked, toggled also fires when the code changes the box, as FormShow may do.
    connect(chkAgrupado, &QCheckBox::toggled, this, [this] { model_->limpa(); });
    // A change of highlighted unit also empties the results, which then have to be searched again.
    connect(rdgUnidade, &QButtonGroup::idClicked, this, [this] { model_->limpa(); });
    return w;
}

// Builds the tab with the rules for suggested quantity and value. Positions in both combos are the
// stored option numbers, tested as plain numbers in AtualizaCamposSugQtd, AtualizaCamposSugValor
// and aplicaParametrosSugestao, so new options belong at the end.
QWidget *TfrmSugNecCompra::criaSugestao()
{
    auto *w = new QWidget(this);
    auto *g = new QGridLayout(w);
    g->addWidget(new QLabel(u"Sugestão para quantidade de compra"_s, w), 0, 0);
    cbbSugQtd = new QComboBox(w);
    cbbSugQtd->setObjectName(u"cbbSugQtd"_s);
    cbbSugQtd->addItems({u"0 - Nenhuma"_s, u"1 - Qtd. para X dias de faturamento"_s,
                         u"2 - Estoque Real - Estoque Mínimo"_s,
                         u"3 - Estoque Mínimo + Percentual"_s, u"4 - Estoque Mínimo - Real"_s,
                         u"5 - Estoque Máximo - Estoque Mínimo"_s,
                         u"6 - Qtd. para X dias de faturamento - Estoque Real"_s,
                         u"7 - Estoque Máximo - Estoque dia da Entrega - Pedido de Compra em "
                         "Aberto"_s});
    // The option texts are long; sizing by a minimum of 45 characters keeps the longest one from
    // setting the width of the window.
    cbbSugQtd->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbbSugQtd->setMinimumContentsLength(45);
    g->addWidget(cbbSugQtd, 0, 1);
    edtVariavel = digitos(w, u"edtVariavel"_s, true);
    lblVarSugQtd = new QLabel(w);
    lblVarSugQtd->setObjectName(u"lblVarSugQtd"_s);
    g->addWidget(edtVariavel, 0, 2);
    g->addWidget(lblVarSugQtd, 0, 3);
    g->addWidget(new QLabel(u"Sugestão para valor unitário de compra"_s, w), 1, 0);
    cbbSugValor = new QComboBox(w);
    cbbSugValor->setObjectName(u"cbbSugValor"_s);
    cbbSugValor->addItems({u"0 - Nenhuma"_s, u"1 - Valor da última compra"_s,
                           u"2 - Valor de custo atual"_s, u"3 - Lista de Preço"_s});
    g->addWidget(cbbSugValor, 1, 1);
    lblListaPreco = new QLabel(u"Lista de Preço"_s, w);
    dblckListaPreco = new QComboBox(w);
    dblckListaPreco->setObjectName(u"dblckListaPreco"_s);
    g->addWidget(lblListaPreco, 1, 2);
    g->addWidget(dblckListaPreco, 1, 3);
    auto *fator = new QHBoxLayout;
    rdgUtilizaFator =
        radios(w, u"rdgUtilizaFator"_s, u"Sugere quantidades mínimas ao fator de conversão"_s,
               {u"Sim"_s, u"Não"_s}, fator);
    g->addLayout(fator, 2, 0, 1, 2);
    // radios checks the first button, so "Não" has to be selected here as the starting value.
    check(rdgUtilizaFator, 1);
    btnAplicarSugestoes = new QPushButton(u"Aplicar Sugestões"_s, w);
    btnAplicarSugestoes->setObjectName(u"btnAplicarSugestoes"_s);
    g->addWidget(btnAplicarSugestoes, 2, 3);
    g->setColumnStretch(4, 1);
    // Connected after the items were added, so the first selection made by addItems does not reach
    // the handler; FormShow calls it once for the starting state.
    connect(cbbSugQtd, &QComboBox::currentIndexChanged, this, [this] { AtualizaCamposSugQtd(); });
    connect(cbbSugValor, &QComboBox::currentIndexChanged, this,
            [this] { AtualizaCamposSugValor(); });
    connect(btnAplicarSugestoes, &QPushButton::clicked, this,
            [this] { btnAplicarSugestoesClick(); });
    return w;
}

// Creates one box for each optional column. titulos runs parallel to colunasOpcionaisSugestao: a
// column added or moved there needs its title at the same position here, or boxes get wrong
// captions and an index past the end fails.
QWidget *TfrmSugNecCompra::criaColunas()
{
    static const QStringList titulos{u"Estoque Mínimo"_s,
                                     u"Estoque Máximo"_s,
                                     u"Ponto de Pedido"_s,
                                     u"Estoque Atual"_s,
                                     u"Qtd. Venda Abertos"_s,
                                     u"Estoque - Qtd. em Aberto"_s,
                                     u"Qtd. Compra Abertos"_s,
                                     u"Consumo no período"_s,
                                     u"Qtd. Bonif. p/ Compra"_s,
                                     u"Dias para Estoque"_s,
                                     u"Lead Time"_s,
                                     u"Qtd. na Data de Entrega"_s,
                                     u"Estoque CD"_s,
                                     u"Filial CD"_s,
                                     u"Fabricante"_s,
                                     u"Classe"_s,
                                     u"Data Última Compra"_s,
                                     u"Qtd. Última Compra"_s,
                                     u"Vr. Unit. Última Compra"_s,
                                     u"Qtd. Compra Original"_s,
                                     u"Alerta"_s,
                                     u"Ícone Alerta"_s};
    auto *w = new QWidget(this);
    auto *g = new QGridLayout(w);
    const QStringList &cols = colunasOpcionaisSugestao();
    for (int i = 0; i < cols.size(); ++i) {
        auto *c = new QCheckBox(titulos.at(i), w);
        c->setObjectName(u"chk"_s + cols.at(i));
        // Checked before toggled is connected, so building the tab does not call ExibeColuna while
        // the grid has yet to be created.
        c->setChecked(true);
        // Five boxes to a row: index 21 lands on row 4, column 1.
        g->addWidget(c, i / 5, i % 5);
        // The list keeps the order of colunasOpcionaisSugestao. Loading, saving and applying the
        // user's choice all pair the two by index.
        caixasColunas << c;
        connect(c, &QCheckBox::toggled, this,
                [this, col = cols.at(i)](bool on) { ExibeColuna(col, on); });
    }
    cxbtnSalvarExib = new QPushButton(u"Salvar"_s, w);
    cxbtnSalvarExib->setObjectName(u"cxbtnSalvarExib"_s);
    cxbtnSalvarExib->setToolTip(u"Salvar exibição de colunas no cadastro do usuário"_s);
    // The button shares the fifth row with the last boxes. Its cell would be taken by a box with
    // index 24, so there is room for 24 columns.
    g->addWidget(cxbtnSalvarExib, 4, 4);
    connect(cxbtnSalvarExib, &QPushButton::clicked, this, [this] { cxbtnSalvarExibClick(); });
    return w;
}

// Builds the grid with its quick filters above and the action buttons below. The filters act
// through AplicaFiltroGrid each time one changes.
QWidget *TfrmSugNecCompra::criaResultado()
{
    auto *w = new QWidget(this);
    auto *lay = new QVBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *faixa = new QHBoxLayout;
    faixa->addWidget(new QLabel(u"Filtrar no Grid"_s, w));
    edtFiltroAdicional = new QLineEdit(w);
    edtFiltroAdicional->setObjectName(u"edtFiltroAdicional"_s);
    faixa->addWidget(edtFiltroAdicional);
    wwrdgFiltroAdicional =
        radios(w, u"wwrdgFiltroAdicional"_s, QString(),
               {u"Cód.Produto"_s, u"Desc.Produto"_s, u"Fabricante"_s, u"Classe"_s}, faixa);
    lay->addLayout(faixa);
    auto *apenas = new QHBoxLayout;
    apenas->addWidget(new QLabel(u"Apenas produtos com"_s, w));
    // Each caption is paired with the address of the member that will hold its box, so the loop
    // below can create, place and connect them all the same way, four to a row.
    const QList<QPair<QString, QCheckBox **>> caixas{
        {u"Estoques Mínimo e Máximo"_s, &chkEstMinMax},
        {u"Estoque Positivo"_s, &chkEstPositivo},
        {u"Estoque = 0"_s, &chkEstZero},
        {u"Pedidos de Compra em Aberto"_s, &chkPedCompraAberto},
        {u"Consumo no Período"_s, &chkConsumo},
        {u"Quantidade p/ Compra"_s, &chkQtdCompra},
        {u"Alerta de Sugestão"_s, &chkAlerta}};
    auto *grade = new QGridLayout;
    for (int i = 0; i < caixas.size(); ++i) {
        *caixas.at(i).second = new QCheckBox(caixas.at(i).first, w);
        grade->addWidget(*caixas.at(i).second, i / 4, i % 4);
        connect(*caixas.at(i).second, &QCheckBox::toggled, this, [this] { AplicaFiltroGrid(); });
    }
    apenas->addLayout(grade);
    apenas->addStretch();
    lay->addLayout(apenas);
    // textEdited reports typing only, not changes made by code.
    connect(edtFiltroAdicional, &QLineEdit::textEdited, this, [this] { AplicaFiltroGrid(); });
    connect(wwrdgFiltroAdicional, &QButtonGroup::idClicked, this, [this] {
        edtFiltroAdicional->clear();
        edtFiltroAdicional->setFocus();
        // Clearing the text above emits no textEdited, so the filter must be applied again by
        // hand; otherwise rows hidden by the old text would stay hidden.
        AplicaFiltroGrid();
    });

    wwdbgdProdutosSugeridos = new QTableView(w);
    wwdbgdProdutosSugeridos->setObjectName(u"wwdbgdProdutosSugeridos"_s);
    wwdbgdProdutosSugeridos->setModel(model_);
    wwdbgdProdutosSugeridos->setAlternatingRowColors(true);
    // Column numbers refer to the model, so this has to follow setModel.
    wwdbgdProdutosSugeridos->setColumnHidden(
        int(SugestaoComprasModel::colunas().indexOf(u"COD_FIL"_s)), false);
    lay->addWidget(wwdbgdProdutosSugeridos, 1);
    connect(wwdbgdProdutosSugeridos, &QTableView::doubleClicked, this,
            [this] { ui::guarded([this] { wwdbgdProdutosSugeridosDblClick(); }); });

    auto *rodape = new QHBoxLayout;
    progresso = new QProgressBar(w);
    progresso->setObjectName(u"pgbProgresso"_s);
    progresso->setValue(0);
    rodape->addWidget(progresso, 1);
    auto *dadosComerciais = new QPushButton(u"Atualizar Dados Comerciais"_s, w);
    dadosComerciais->setObjectName(u"btnAtualizaDadosComerciais"_s);
    rodape->addWidget(dadosComerciais);
    connect(dadosComerciais, &QPushButton::clicked, this, [this] {
        // The window has no parent and deletes itself on closing. show() returns at once, and the
        // application-wide modality is what keeps the user from working here meanwhile.
        auto *janela = new TfrmAtualizaDadosComerciaisProdutos(db_);
        janela->setAttribute(Qt::WA_DeleteOnClose);
        janela->setWindowModality(Qt::ApplicationModal);
        janela->show();
    });
    btnGerarPedido = new QPushButton(u"Gerar Pedido"_s, w);
    btnGerarPedido->setObjectName(u"btnGerarPedido"_s);
    // The progress bar is already in the row, so the four buttons are inserted at positions 0 to 3
    // to stand on its left.
    rodape->insertWidget(0, btnGerarPedido);
    connect(btnGerarPedido, &QPushButton::clicked, this, [this] { GeraPedidoCompra(); });
    btnImprimir = new QPushButton(u"Imprimir"_s, w);
    btnImprimir->setObjectName(u"btnImprimir"_s);
    rodape->insertWidget(1, btnImprimir);
    connect(btnImprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
    btnHistoricoCompras = new QPushButton(u"Histórico de compras"_s, w);
    btnHistoricoCompras->setObjectName(u"btnHistoricoCompras"_s);
    rodape->insertWidget(2, btnHistoricoCompras);
    connect(btnHistoricoCompras, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { HistoricoComprasClick(); }); });
    btnCalcularImposto = new QPushButton(u"Calcular Imposto"_s, w);
    btnCalcularImposto->setObjectName(u"btnCalcularImposto"_s);
    rodape->insertWidget(3, btnCalcularImposto);
    connect(btnCalcularImposto, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { CalcularImpostoClick(); }); });
    auto *dica = new QLabel(u"Duplo clique no produto para mais informações"_s, w);
    dica->setWordWrap(true); // the row of buttons must fit the clerk's screen
    rodape->addWidget(dica);
    lay->addLayout(rodape);
    return w;
}

// Fills the filter lists for the current company and user. multiplasFiliais_ must be set
// beforehand, as it decides which branch control is filled.
void TfrmSugNecCompra::preencheListas()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), usuario.userCode);
    if (multiplasFiliais_) {
        PreencheCheckComboFiliais(db_, scope, true, true, cxckhbxFilial);
        primeiroItem(cxckhbxFilial);
    } else {
        PreencheComboFiliais(db_, scope, false, cbbFilial);
        // The first branch is selected so that the parameters can be loaded for it; an empty list
        // gets -1.
        cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
    }
    PreencheCheckComboGrupos(db_, scope, u"A"_s, true, true, cxckhbxMercadoria, false);
    PreencheCheckComboFabricantes(db_, scope, u"A"_s, true, true, cxckhbxFabricante);
    PreencheCheckComboClasses(db_, scope, u"A"_s, true, true, cxckhbxClasse);
    app::TiposMovimentoFiltro vendas;
    // Narrows the movement types to those with habVenda "S", in keeping with the sales period this
    // tab asks for.
    vendas.habVenda = u"S"_s;
    PreencheCheckComboTiposMovimento(db_, scope, vendas, true, true, cxckhbxTipoMovto);
    for (TRyCheckCombo *c : {cxckhbxMercadoria, cxckhbxFabricante, cxckhbxClasse, cxckhbxTipoMovto})
        primeiroItem(c);
    dblckListaPreco->clear();
    QSqlQuery q = db_.exec(u"SELECT COD_LSTPRC, DESCRICAO FROM VD_LISTAPRECO WHERE COD_EMP = ? "
                           "ORDER BY DESCRICAO"_s,
                           {db::currentCompany()});
    // The code is stored as text because aplicaParametrosSugestao searches for it with a string.
    while (q.next())
        dblckListaPreco->addItem(q.value(1).toString(), q.value(0).toString());
}

// Sets the starting state in a fixed order: the kind of branch filter, the lists, general
// defaults, stored suggestion parameters, then the user's columns and buyer. Later steps override
// earlier ones, so moving a call can change which value wins.
void TfrmSugNecCompra::FormShow()
{
    const int empresa = db::currentCompany();
    const ParametrosCompras par = LeParametrosCompras(db_, empresa);
    const QString exibeCd = db_.scalar(u"SELECT EXIBE_ESTOQUE_CD FROM CC_PARAMETROS WHERE "
                                       "COD_EMP = ?"_s,
                                       {empresa})
                                .toString();
    // Parameter 513 means "show products without CD stock": its "N" starts the radio at "Sim".
    const QString semEstoqueCd = db_.scalar(u"SELECT EXIBE_PROD_SEM_ESTOQUE_CD FROM "
                                            "CC_PARAMETROS WHERE COD_EMP = ?"_s,
                                            {empresa})
                                     .toString();
    // Anything other than "N", an empty parameter included, gives the check list of several
    // branches.
    multiplasFiliais_ = par.multiplasFiliaisSugestao != u"N"_s;
    cbbFilial->setVisible(!multiplasFiliais_);
    cxckhbxFilial->setVisible(multiplasFiliais_);
    btnLimpaFilial->setVisible(multiplasFiliais_);
    preencheListas();
    edtCodForn->clear();
    edtFantasia->clear();
    // The dates start from the server's day, so a wrong clock on the workstation does not shift
    // the period.
    const QDate hoje = db_.serverDateTime().date();
    for (QDateEdit *d : {dtpIni, dtpFim, dtpIniCompras, dtpFimCompras})
        d->setDate(hoje);
    const bool porFilial =
        db_.scalar(u"SELECT HAB_ESTOQPORFILIAL FROM CE_PARAMETRO"_s).toString() == u"S"_s;
    // Without stock kept per branch, grouping is checked and locked; with it, the box starts
    // unchecked and free.
    chkAgrupado->setEnabled(porFilial);
    chkAgrupado->setChecked(!porFilial);
    if (!multiplasFiliais_) {
        check(rdgEstoqueMinimo, 2);
        chkAgrupado->setVisible(false);
    }
    const bool comCd = exibeCd == u"S"_s;
    grpExibeProdSemEstoqueCD->setVisible(comCd);
    // The CD quantity and the column right after it are treated as a pair. QTD_ESTOQUE_CD must be
    // in the list and its companion must directly follow it, or the wrong box is hidden.
    const int iCd = int(colunasOpcionaisSugestao().indexOf(u"QTD_ESTOQUE_CD"_s));
    for (int i : {iCd, iCd + 1}) {
        caixasColunas.at(i)->setChecked(comCd);
        caixasColunas.at(i)->setVisible(comCd);
    }
    // With CD stock in use, open purchase orders start at the period option and quantities at
    // "Fator", unless the stored parameters say otherwise just below.
    if (comCd) {
        check(rdgExibeProdSemEstoqueCD, semEstoqueCd == u"N"_s ? 0 : 1);
        check(grpPedCompraAbertos, 1);
        check(rdgUnidade, 1);
    }
    // Comes after preencheListas because it reads the selected branch and selects a price list,
    // and after the defaults so that stored values replace them.
    CarregaParametrosSugestao();
    CarregaColunasUsuario();
    CarregaCompradores();
    AtualizaOpcaoEstoqueMinimo();
    check(rdgPontoPedido, 2);
    AtualizaOpcaoPontoPedido();
    // These calls settle which dependent fields show, since choices made by check emit no
    // idClicked.
    AtualizaMargemPontoPedido();
    AtualizaCamposSugQtd();
    AtualizaCamposSugValor();
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    db::TRyApplicationContextCompanyData dadosEmpresa;
    db::TRyApplicationContext::GetCompanyData(dadosEmpresa);
    stbPainel1->setText(dadosEmpresa.tradeName + u" - "_s + usuario.name);
}

// Sets a period that ends today on the server's clock. Type 1 goes back numero days, 2 counts
// months of 30 days, 3 is a week and 4 is 15 days; type 2 with "3" starts 90 days ago. The end
// field comes before the start field in the parameters, and swapping them would still compile.
void TfrmSugNecCompra::DefinePeriodo(int tipo, const QString &numero, QDateEdit *fim,
                                     QDateEdit *inicio)
{
    const QDate hoje = db_.serverDateTime().date();
    // Text that is not a number reads as 0, which makes types 1 and 2 start and end today.
    const int n = numero.trimmed().toInt();
    QDate ini;
    switch (tipo) {
    case 1:
        ini = hoje.addDays(-n);
        break;
    case 2:
        ini = hoje.addDays(-30 * n);
        break;
    case 3:
        ini = hoje.addDays(-7);
        break;
    case 4:
        ini = hoje.addDays(-15);
        break;
    default:
        // An unknown type leaves both dates as they were.
        return;
    }
    fim->setDate(hoje);
    inicio->setDate(ini);
}

// Reads the stored suggestion parameters for the selected branch and applies them. When no row is
// found, or the query fails, the fields keep their present values.
void TfrmSugNecCompra::CarregaParametrosSugestao()
{
    const QString filiais = listaFiliais();
    // The length stands for the number of branches: "(001)" has 5 characters and goes on,
    // "(001,002)" has 9 and stops, as there is no single branch whose parameters would apply.
    if (multiplasFiliais_ && filiais.size() > 5)
        return;
    QString sql = u"SELECT * FROM CC_PARAM_SUGESTAO_COMPRAS WHERE COD_EMP = ?"_s;
    QVariantList params{db::currentCompany()};
    // Strips the parentheses and splits: "(001)" gives "001", while "()" gives an empty list and
    // so no branch condition.
    const QStringList codigos = filiais.mid(1, filiais.size() - 2).split(u',', Qt::SkipEmptyParts);
    // "000" is not taken as a branch: the query then covers the company and, through the order by
    // COD_DIV, uses the row with the lowest branch.
    if (!codigos.isEmpty() && codigos != QStringList{u"000"_s})
        sql += u" AND COD_DIV = ?"_s, params << codigos.first().toInt();
    QVariantMap row;
    try {
        QSqlQuery q = db_.exec(sql + u" ORDER BY COD_DIV"_s, params);
        if (!q.next())
            return;
        const QSqlRecord rec = q.record();
        // Keys are put in upper case because the lookups in aplicaParametrosSugestao are
        // case-sensitive and drivers differ in how they return names.
        for (int i = 0; i < rec.count(); ++i)
            row.insert(rec.fieldName(i).toUpper(), q.value(i));
    } catch (const std::exception &e) {
        MensagemSistema(erroOriginal(u"ERRO ao pesquisar parâmetros para a filial!"_s, e), u"E"_s);
        return;
    }
    aplicaParametrosSugestao(row);
}

// Copies one parameter row into the filter and suggestion fields. A missing or null column reads
// as 0 or an empty string, so it selects the first option of a numbered group.
void TfrmSugNecCompra::aplicaParametrosSugestao(const QVariantMap &r)
{
    const auto i = [&](const char *c) { return r.value(QLatin1String(c)).toInt(); };
    const auto s = [&](const char *c) { return r.value(QLatin1String(c)).toString().trimmed(); };
    const auto perc = [&](const char *c) {
        return formatFloat(u"#,0.00;-#,0.00"_s, r.value(QLatin1String(c)).toDouble());
    };
    check(rdgProdutosAtivos, i("SITUACAO_PRODUTOS"));
    check(rdgOrdem, i("ORDENACAO_PRODUTOS"));
    check(rdgUnidade, i("DESTAQUE_QTD"));
    // The position in this list is the radio's id: "B" gives 2. A letter outside the list gives -1
    // and leaves the current choice.
    const int abc = QStringList{u"T"_s, u"A"_s, u"B"_s, u"C"_s}.indexOf(s("GRUPO_ABC"));
    if (abc >= 0)
        check(rdgGrupo, abc);
    // Here 'S' means only products with CD stock (the opposite of the general parameter 513).
    check(rdgExibeProdSemEstoqueCD, s("EXIBE_PROD_SEM_ESTOQUE_CD") == u"S"_s ? 0 : 1);
    check(rdgPontoPedido, i("QTD_EST_VS_PONTO_PED"));
    // The percentage is read only for the option that uses it; otherwise the field keeps its text.
    if (i("QTD_EST_VS_PONTO_PED") == 1)
        edtPercPP->setText(perc("PERC_EST_VS_PONTO_PED"));
    check(rdgEstoqueMinimo, i("QTD_EST_VS_EST_MIN"));
    if (i("QTD_EST_VS_EST_MIN") == 1)
        edtPerc->setText(perc("PERC_EST_VS_EST_MIN"));
    check(grpPedCompraAbertos, i("TIPO_PED_COMPRA_ABE"));
    // The dates are touched only when orders are limited to a period and a period type is stored;
    // 0 leaves them alone.
    if (i("TIPO_PED_COMPRA_ABE") == 1 && i("PERIODO_COMPRAS") > 0)
        DefinePeriodo(i("PERIODO_COMPRAS"), s("VAR_PERIODO_COMPRAS"), dtpFimCompras, dtpIniCompras);
    if (i("PERIODO_VENDAS") > 0)
        DefinePeriodo(i("PERIODO_VENDAS"), s("VAR_PERIODO_VENDAS"), dtpFim, dtpIni);
    // Any value other than 0 counts as the second formula.
    check(rdgTipoCalcPP, i("TIPO_CALC_PONTO_PEDIDO") != 0 ? 1 : 0);
    if (i("TIPO_CALC_PONTO_PEDIDO") != 0)
        edtMargemPP->setText(QString::number(i("MARGEM_LEAD_TIME")));
    // A number out of range is moved to the nearest option, so 9 becomes 7, whereas check simply
    // ignores unknown ids. It comes before the text below because a change of option also swaps
    // that field's validator.
    cbbSugQtd->setCurrentIndex(std::clamp(i("TIPO_SUG_QTD"), 0, 7));
    // Option 3 is a percentage and gets two decimals; the others are counted in days and get none.
    edtVariavel->setText(
        formatFloat(r.value(u"VAR_SUG_QTD"_s).toDouble(), i("TIPO_SUG_QTD") == 3 ? 2 : 0, false));
    cbbSugValor->setCurrentIndex(std::clamp(i("TIPO_SUG_VALOR"), 0, 3));
    // A price list that no longer exists is not found and leaves the combo without a selection.
    if (i("TIPO_SUG_VALOR") == 3)
        dblckListaPreco->setCurrentIndex(dblckListaPreco->findData(s("COD_LST_PRC_VALOR")));
    check(rdgUtilizaFator, s("UTILIZA_FATOR") == u"S"_s ? 0 : 1);
    check(rdgExibeUltCompra, s("EXIBE_ULT_COMPRA") == u"S"_s ? 0 : 1);
    // Called outright because check sends no idClicked, and the combos send no signal when the
    // stored option was already selected.
    AtualizaMargemPontoPedido();
    AtualizaCamposSugQtd();
    AtualizaCamposSugValor();
}

// Shows the buyer filter only when the company has buyers linked to products, then fills it and
// checks the user's own buyer. If the first query fails, the controls stay as they were.
void TfrmSugNecCompra::CarregaCompradores()
{
    const int empresa = db::currentCompany();
    bool ha = false;
    try {
        ha =
            db_.scalar(u"SELECT COUNT(*) FROM CC_REL_COMPRADOR_PROD WHERE COD_EMP = ?"_s, {empresa})
                .toInt() > 0;
    } catch (const std::exception &e) {
        MensagemSistema(erroOriginal(u"ERRO ao pesquisar relação entre comprador e produto!"_s, e),
                        u"E"_s);
        return;
    }
    lblComprador->setVisible(ha);
    cxckhbxComprador->setVisible(ha);
    btnLimpaComprador->setVisible(ha);
    // The hidden list is left unfilled.
    if (!ha)
        return;
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    PreencheCheckComboCompradores(db_, app::lookupScope(db_, empresa, usuario.userCode), u"A"_s,
                                  true, true, cxckhbxComprador);
    QVariant comprador;
    try {
        comprador = db_.scalar(u"SELECT COD_COMPRADOR FROM CC_COMPRADOR WHERE COD_EMP = ? AND "
                               "COD_USER = ?"_s,
                               {empresa, usuario.userCode});
    } catch (const std::exception &e) {
        MensagemSistema(erroOriginal(u"ERRO ao pesquisar código do comprador relacionado ao "
                                     "usuário!"_s,
                                     e),
                        u"E"_s);
        return;
    }
    // Index 0, the first item, is the fallback for a user who is not a buyer or whose buyer is not
    // listed.
    indiceCompradorUsuario_ = 0;
    // A user without a buyer row gives an invalid or null value, and the loop is then skipped.
    // Otherwise codes are compared as numbers, so an item starting with "012 -" matches buyer 12.
    for (int i = 0; comprador.isValid() && !comprador.isNull() && i < cxckhbxComprador->itemCount();
         ++i) {
        if (cxckhbxComprador->itemText(i).section(u'-', 0, 0).trimmed().toInt() ==
            comprador.toInt()) {
            indiceCompradorUsuario_ = i;
            break;
        }
    }
    cxckhbxComprador->unselectAll();
    if (cxckhbxComprador->itemCount() > 0)
        cxckhbxComprador->setChecked(indiceCompradorUsuario_, true);
}

// Restores the boxes from the user's saved row. Without one they keep the state they already have.
// Each change goes on to ExibeColuna through the toggled signal.
void TfrmSugNecCompra::CarregaColunasUsuario()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    try {
        // The field list comes from colunasOpcionaisSugestao, so result position i belongs to box
        // i.
        QSqlQuery q = db_.exec(u"SELECT "_s + colunasOpcionaisSugestao().join(u", "_s) +
                                   u" FROM CC_SUGESTAO_COLUNAS_USUARIO WHERE COD_EMP = ? AND "
                                   "COD_USER = ?"_s,
                               {db::currentCompany(), usuario.userCode});
        if (!q.next())
            return;
        // Only "S" checks a box; null or any other value clears it.
        for (int i = 0; i < caixasColunas.size(); ++i)
            caixasColunas.at(i)->setChecked(q.value(i).toString() == u"S"_s);
    } catch (const std::exception &e) {
        MensagemSistema(erroOriginal(u"ERRO ao pesquisar vínculo entre usuário e exibição de "
                                     "colunas!"_s,
                                     e),
                        u"E"_s);
    }
}

// Saves the state of all the boxes for the current company and user through the stored procedure.
// The success message is reached only if the call did not throw.
void TfrmSugNecCompra::cxbtnSalvarExibClick()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    PRC_ERP_ATUALIZA_CC_SUGESTAO_COLUNAS_USUARIO_Args p{.PCOD_EMP = db::currentCompany(),
                                                        .PCOD_USER = usuario.userCode};
    // membrosColunasOpcionaisSugestao gives pointers to the argument's fields in the order of the
    // boxes, which lets one loop fill them. It must grow together with the list of optional
    // columns.
    for (int i = 0; i < caixasColunas.size(); ++i)
        p.*membrosColunasOpcionaisSugestao().at(std::size_t(i)) =
            caixasColunas.at(i)->isChecked() ? u"S"_s : u"N"_s;
    try {
        PRC_ERP_ATUALIZA_CC_SUGESTAO_COLUNAS_USUARIO(db_, p);
    } catch (const std::exception &e) {
        MensagemSistema(erroOriginal(u"ERRO ao salvar vínculo entre exibição de colunas e "
                                     "usuário logado!"_s,
                                     e),
                        u"E"_s);
        return;
    }
    MensagemSistema(u"Visualização de colunas salva com sucesso para seu usuário!"_s, u"I"_s);
}

// Shows or hides one grid column. Without an open model holding rows it does nothing; the box
// keeps the choice until AplicaExibicaoColunas runs.
void TfrmSugNecCompra::ExibeColuna(const QString &coluna, bool visivel)
{
    if (!model_->aberto() || model_->rowCount() == 0)
        return;
    const int c = int(SugestaoComprasModel::colunas().indexOf(coluna));
    // A name the model does not have gives -1 and is skipped.
    if (c >= 0)
        wwdbgdProdutosSugeridos->setColumnHidden(c, !visivel);
}

// Applies the state of all the boxes at once, for choices made while the grid had no rows. It has
// an effect only once the model has been filled.
void TfrmSugNecCompra::AplicaExibicaoColunas()
{
    for (int i = 0; i < caixasColunas.size(); ++i)
        ExibeColuna(colunasOpcionaisSugestao().at(i), caixasColunas.at(i)->isChecked());
}

// Id 1 is "Abaixo Est.Min. + Perc.", the only option that uses the percentage.
void TfrmSugNecCompra::AtualizaOpcaoEstoqueMinimo()
{
    edtPerc->setEnabled(rdgEstoqueMinimo->checkedId() == 1);
}

// As with the minimum stock, only id 1, the option with a percentage, opens the field.
void TfrmSugNecCompra::AtualizaOpcaoPontoPedido()
{
    edtPercPP->setEnabled(rdgPontoPedido->checkedId() == 1);
}

// The margin belongs to the second formula only, so it is hidden rather than disabled for the
// first.
void TfrmSugNecCompra::AtualizaMargemPontoPedido()
{
    edtMargemPP->setVisible(rdgTipoCalcPP->checkedId() == 1);
}

// Options 1, 3 and 6 take a typed value. Option 7 shows just the label, because its days come from
// the product, and the others show neither.
void TfrmSugNecCompra::AtualizaCamposSugQtd()
{
    const int r = cbbSugQtd->currentIndex();
    edtVariavel->setVisible(r == 1 || r == 3 || r == 6);
    lblVarSugQtd->setVisible(r == 1 || r == 3 || r == 6 || r == 7);
    lblVarSugQtd->setText(r == 3   ? u"%"_s
                          : r == 7 ? u"* dias de faturamento obtido no produto"_s
                                   : u"dias de faturamento"_s);
    // Days are whole; the percentage takes a comma.
    edtVariavel->setValidator(new QRegularExpressionValidator(
        QRegularExpression(r == 3 ? u"[0-9,]*"_s : u"[0-9]*"_s), edtVariavel));
}

// Only option 3, "Lista de Preço", needs a list to be chosen.
void TfrmSugNecCompra::AtualizaCamposSugValor()
{
    const bool lista = cbbSugValor->currentIndex() == 3;
    lblListaPreco->setVisible(lista);
    dblckListaPreco->setVisible(lista);
}

// Looks up the typed supplier and shows its name. An empty code is valid and means no supplier
// filter; false is returned only for a code that is not found, after the message and with the
// focus back on the field.
bool TfrmSugNecCompra::ValidaFornecedor()
{
    if (edtCodForn->text().trimmed().isEmpty())
        return true;
    const std::optional<QString> fantasia = app::FantasiaFornecedor(
        db_, db::currentCompany(), edtCodForn->text().trimmed().toInt());
    // A supplier whose name is null is treated as not registered.
    if (!fantasia || fantasia->isNull()) {
        MensagemSistema(u"Fornecedor não cadastrado"_s, u"I"_s);
        edtFantasia->clear();
        edtCodForn->setFocus();
        return false;
    }
    edtFantasia->setText(*fantasia);
    return true;
}

// Joins the codes of the checked items: "001 - A" and "002 - B" give "(001,002)", and nothing
// checked gives "()". Leading zeros are kept. Items must start with the code and a hyphen, since
// the text is the only source.
QString TfrmSugNecCompra::listaDoCombo(const TRyCheckCombo *combo)
{
    QStringList codigos;
    for (const QString &item : combo->checkedTexts())
        codigos << item.section(u'-', 0, 0).trimmed();
    return u"("_s + codigos.join(u',') + u")"_s;
}

// Gives the selected branches in the same parenthesised form for either control. From the plain
// combo the code passes through a number, so "001 - A" becomes "(1)", without the zeros the check
// list keeps; no selection gives "()".
QString TfrmSugNecCompra::listaFiliais() const
{
    if (multiplasFiliais_)
        return listaDoCombo(cxckhbxFilial);
    if (cbbFilial->currentIndex() < 0)
        return u"()"_s;
    return u"("_s +
           QString::number(cbbFilial->currentText().section(u'-', 0, 0).trimmed().toInt()) + u")"_s;
}

} // namespace tarvo::purchasing
