/*
 * Builds and drives a maintenance window for one-product rules, either a bonus with a multiple or
 * a fixed discount, the rule type picking fields, labels and queries. Two datasets carry the
 * state: adodtsRegras holds the rules being listed and edited, adodtsProdutos the products of the
 * detail grid. Searches refill the first through pesquisaCom, panel input refills the second
 * through pesquisaProdutos. Saving joins them: the figures come from the rule record, the product
 * from the current record of the grid. The two classes at the end just fix the type and the title.
 */
#include "salesforce/ui/frm_bonificacao.h"

#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "salesforce/pdas_config.h"
#include "salesforce/regras_alertas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

bool bonificacao(TipoRegraProduto tipo)
{
    return tipo == TipoRegraProduto::Bonificacao;
}

// The validator limits which characters and how many can be typed, not the shape of the number:
// both an empty text and 1.234,56 pass. It is a child of the edit, so it is destroyed with it.
QLineEdit *valor(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9.,]{0,16}"_s), e));
    e->setMaximumWidth(120);
    return e;
}

} // namespace

// With dados null the window creates and owns its datasets; otherwise it borrows the caller's,
// which must outlive it because the destructor and all the handlers still use them. dados_ reads
// proprios_, so proprios_ has to stay declared before it in the class.
TfrmRegraProdutoAfv::TfrmRegraProdutoAfv(TipoRegraProduto tipo, DadosRegrasProduto *dados,
                                         QWidget *parent)
    : TfrmCadastroComercial(parent), tipo_(tipo),
      proprios_(dados ? nullptr
                      : std::make_unique<DadosRegrasProduto>(
                            db::TRyApplicationContext::ADOConnection(), tipo)),
      dados_(dados ? dados : proprios_.get())
{
    setRoutine(SistemaAdmAfv(), kMenuComercialAfv,
               bonificacao(tipo) ? kItemBonificacao : kItemDescontosFixos);
    setDataset(&dados_->adodtsRegras);
    // The position in this list is the option number tested later: 1 is Código, 2 Descrição and 3
    // Classe, the one that swaps the text edit for lckClasse.
    montaOpcoes({u"Código"_s, u"Descrição"_s, u"Classe"_s}, {1});
    lckClasse = new QComboBox(pnlPesquisa);
    lckClasse->setObjectName(u"lckClasse"_s);
    lckClasse->setMinimumWidth(200);
    lckClasse->setVisible(false);
    // The insertion relies on pnlPesquisa having a QHBoxLayout, since any other layout makes the
    // cast null. The combo goes right after the text edit, so whichever of the two is visible
    // fills the same place.
    auto *linha = qobject_cast<QHBoxLayout *>(pnlPesquisa->layout());
    linha->insertWidget(linha->indexOf(edtTxtPesquisa) + 1, lckClasse, 1);
    // activated comes from a choice by the user, not from setCurrentIndex, so filling the combo or
    // preselecting a class starts no search.
    connect(lckClasse, &QComboBox::activated, this,
            [this] { ui::guarded([this] { Pesquisar(); }); });
    montaDetalhe();
    // Restricted to browsing because the current grid record is the product that will be saved:
    // refreshing the grid on a tab change during an edit would discard the user's choice.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (browseMode() && pgcPrincipal->currentWidget() == tbsDetalhe)
            ui::guarded([this] { mostraProdutoDaRegra(); });
    });
    rebindAction(actNovo, &TfrmRegraProdutoAfv::actNovoExecute);
    rebindAction(actAlterar, &TfrmRegraProdutoAfv::actAlterarExecute);
    rebindAction(actSalvar, &TfrmRegraProdutoAfv::actSalvarExecute);
    rebindAction(actCancelar, &TfrmRegraProdutoAfv::actCancelarExecute);
    rebindAction(actExcluir, &TfrmRegraProdutoAfv::actExcluirExecute);
}

TfrmRegraProdutoAfv::~TfrmRegraProdutoAfv()
{
    // Must happen in the destructor body: an owned proprios_ is destroyed after the body but
    // before the base class, which would otherwise be left holding a pointer to a dead dataset.
    setDataset(nullptr);
}

void TfrmRegraProdutoAfv::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *valores = new QFormLayout;
    binder_ = new ui::DatasetEditorBinder(dados_->adodtsRegras, this);
    if (bonificacao(tipo_)) {
        dbeMultiplos = valor(tbsDetalhe, "dbeMultiplos");
        valores->addRow(u"Múltiplos"_s, dbeMultiplos);
        binder_->bindNumber(dbeMultiplos, u"MULTIPLOS"_s, 3);
    }
    dbePercentual = valor(tbsDetalhe, bonificacao(tipo_) ? "dbePercBonificacao" : "dbeDesconto");
    valores->addRow(bonificacao(tipo_) ? u"Perc. Bonificação"_s : u"Desconto"_s, dbePercentual);
    binder_->bindNumber(dbePercentual, ColunaPercentualRegraProduto(tipo_), 2);
    layout->addLayout(valores);
    layout->addWidget(montaPainelProduto(), 1);
}

QWidget *TfrmRegraProdutoAfv::montaPainelProduto()
{
    grbProduto = new QGroupBox(u"Produto"_s, tbsDetalhe);
    grbProduto->setObjectName(u"grbProduto"_s);
    auto *layout = new QVBoxLayout(grbProduto);
    auto *linha = new QHBoxLayout;
    // Creates one radio button of the panel. The click handler compares with rdbProdClasse through
    // this, so it reads the member at click time, when it is already assigned. clicked is not
    // emitted by setChecked, which lets the default be set below before edtProduto exists for
    // ajustaPainel to use.
    const auto opcao = [this, linha](const QString &titulo, const char *nome) {
        auto *b = new QRadioButton(titulo, grbProduto);
        b->setObjectName(QString::fromLatin1(nome));
        linha->addWidget(b);
        connect(b, &QRadioButton::clicked, this, [this, b] {
            ui::guarded([this, b] {
                if (b == rdbProdClasse) {
                    preencheClasses(lckClasseProduto);
                    lckClasseProduto->setCurrentIndex(lckClasseProduto->count() > 0 ? 0 : -1);
                }
                ajustaPainel();
            });
        });
        return b;
    };
    rdbProdCodigo = opcao(u"Código"_s, "rdbProdCodigo");
    rdbProdDescricao = opcao(u"Descrição"_s, "rdbProdDescricao");
    rdbProdClasse = opcao(u"Classe"_s, "rdbProdClasse");
    rdbProdDescricao->setChecked(true);
    edtProduto = new QLineEdit(grbProduto);
    edtProduto->setObjectName(u"edtProduto"_s);
    // setText does not emit textEdited, so the upper-casing cannot call itself again. It does emit
    // textChanged, which feeds the search.
    connect(edtProduto, &QLineEdit::textEdited, this, [this](const QString &texto) {
        if (texto != texto.toUpper())
            edtProduto->setText(texto.toUpper());
    });
    connect(edtProduto, &QLineEdit::textChanged, this, [this] {
        // The discount window searches only while a rule is being written.
        if (bonificacao(tipo_) || editando())
            ui::guarded([this] { pesquisaProdutos(); });
    });
    linha->addWidget(edtProduto, 1);
    lckClasseProduto = new QComboBox(grbProduto);
    lckClasseProduto->setObjectName(u"lckClasseProduto"_s);
    lckClasseProduto->setMinimumWidth(200);
    lckClasseProduto->setVisible(false);
    connect(lckClasseProduto, &QComboBox::activated, this,
            [this] { ui::guarded([this] { pesquisaProdutos(); }); });
    linha->addWidget(lckClasseProduto, 1);
    ckbProdSemelhanca = new QCheckBox(u"Por Semelhança"_s, grbProduto);
    ckbProdSemelhanca->setObjectName(u"ckbProdSemelhanca"_s);
    ckbProdSemelhanca->setChecked(true);
    connect(ckbProdSemelhanca, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { pesquisaProdutos(); }); });
    linha->addWidget(ckbProdSemelhanca);
    ckbProdTodos = new QCheckBox(u"Todos os registros"_s, grbProduto);
    ckbProdTodos->setObjectName(u"ckbProdTodos"_s);
    connect(ckbProdTodos, &QCheckBox::clicked, this, [this] {
        ui::guarded([this] {
            const bool todos = ckbProdTodos->isChecked();
            for (QWidget *w : std::initializer_list<QWidget *>{
                     edtProduto, lckClasseProduto, rdbProdCodigo, rdbProdDescricao, rdbProdClasse})
                w->setEnabled(!todos);
            // Unticking goes through ajustaPainel, which empties the text, so the search that
            // follows runs with a blank text or with the class selected in the combo.
            if (!todos)
                ajustaPainel();
            pesquisaProdutos();
        });
    });
    linha->addWidget(ckbProdTodos);
    layout->addLayout(linha);

    auto *modelo = new db::DatasetModel(&dados_->adodtsProdutos, this);
    modelo->setReadOnly(true);
    modelo->setColumns({{u"COD_PROD"_s, u"Código"_s}, {u"DESCRICAO"_s, u"Produto"_s}});
    dbgProdutos = new QTableView(grbProduto);
    dbgProdutos->setObjectName(u"dbgProdutos"_s);
    dbgProdutos->setModel(modelo);
    dbgProdutos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgProdutos->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgProdutos->horizontalHeader()->setStretchLastSection(true);
    dbgProdutos->setMinimumHeight(120);
    // Keeps the dataset on the row chosen in the grid, as actSalvarExecute reads COD_PROD from the
    // dataset and not from the view. Rows count from 0 and records from 1: row 4 becomes record 5.
    connect(dbgProdutos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                if (atual.isValid() && dados_->adodtsProdutos.Active())
                    dados_->adodtsProdutos.SetRecNo(atual.row() + 1);
            });
    layout->addWidget(dbgProdutos, 1);
    grbProduto->setEnabled(false);
    return grbProduto;
}

// Walks the shared adodtsClasses to its end after reopening it, so both class combos get the
// current classes, each entry pairing the integer code with the trimmed description.
void TfrmRegraProdutoAfv::preencheClasses(QComboBox *combo)
{
    dados_->ReabreClasses();
    QList<QPair<QVariant, QString>> itens;
    db::Dataset &c = dados_->adodtsClasses;
    for (c.First(); !c.Eof(); c.Next())
        itens.append({c.FieldByName(u"COD_CLASSES"_s).AsInteger(),
                      c.FieldByName(u"DESCRICAO"_s).AsString().trimmed()});
    preencheLookup(combo, itens);
}

void TfrmRegraProdutoAfv::FormShow()
{
    TfrmCadastroComercial::FormShow();
    preencheClasses(lckClasse);
    // Starts with the empty list, which also sets listaVazia_; the first save looks at that flag
    // to decide whether to list the rules.
    pesquisaCom({.vazia = true});
    binder_->load();
}

void TfrmRegraProdutoAfv::pesquisaCom(const PesquisaComercial &p)
{
    PesquisaComercial q = p;
    // A class search carries the code of the class as its text: a combo entry with data 12 gives
    // the text "12". With no class selected the method leaves the previous list and listaVazia_ as
    // they were.
    if (q.opcao == 3 && !q.vazia && !q.todos) {
        if (lckClasse->currentIndex() < 0)
            return;
        q.texto = lckClasse->currentData().toString();
    }
    PesquisaRegrasProduto(dados_->adodtsRegras, tipo_, q);
    listaVazia_ = q.vazia;
    binder_->load();
}

void TfrmRegraProdutoAfv::todosRegistrosMudou()
{
    const bool todos = ckbTodosRegistros->isChecked();
    lckClasse->setEnabled(!todos);
    for (int i = 1; i <= 3; ++i)
        botaoOpcao(i)->setEnabled(!todos);
    // Ticked or unticked, the company's every rule.
    PesquisaComercial p = pesquisa();
    p.todos = true;
    pesquisaCom(p);
}

void TfrmRegraProdutoAfv::opcaoMudou()
{
    const bool classe = opcao() == 3;
    edtTxtPesquisa->setVisible(!classe);
    lckClasse->setVisible(classe);
    if (!classe)
        return;
    // The discount window rereads the classes each time the option is chosen and preselects the
    // first, or none if there are no classes. The bonus window keeps the list filled in FormShow
    // and its current selection.
    if (!bonificacao(tipo_)) {
        preencheClasses(lckClasse);
        lckClasse->setCurrentIndex(lckClasse->count() > 0 ? 0 : -1);
    }
    lckClasse->setFocus();
}

// Resets the product panel for the chosen option, dropping the text typed for the previous one.
// Enabling and showing come before setFocus, because a disabled widget does not take the focus.
// The blocker keeps clear() from firing textChanged and so a product search.
void TfrmRegraProdutoAfv::ajustaPainel()
{
    grbProduto->setEnabled(editando());
    const QSignalBlocker bloqueio(edtProduto);
    edtProduto->clear();
    const bool classe = rdbProdClasse->isChecked();
    edtProduto->setVisible(!classe);
    lckClasseProduto->setVisible(classe);
    (classe ? static_cast<QWidget *>(lckClasseProduto) : edtProduto)->setFocus();
}

PesquisaComercial TfrmRegraProdutoAfv::pesquisaProduto() const
{
    PesquisaComercial p;
    p.opcao = rdbProdCodigo->isChecked() ? 1 : rdbProdDescricao->isChecked() ? 2 : 3;
    p.texto = p.opcao == 3 ? lckClasseProduto->currentData().toString() : edtProduto->text();
    p.semelhanca = ckbProdSemelhanca->isChecked();
    p.todos = ckbProdTodos->isChecked();
    return p;
}

// Selecting the first row makes it current, which moves the dataset to record 1 through the
// handler in montaPainelProduto; a product is thus already chosen after a search that finds
// something. A class search without a selected class leaves the grid untouched.
void TfrmRegraProdutoAfv::pesquisaProdutos()
{
    PesquisaComercial p = pesquisaProduto();
    if (p.opcao == 3 && !p.todos && lckClasseProduto->currentIndex() < 0)
        return;
    PesquisaProdutosRegra(dados_->adodtsProdutos, p);
    if (!dados_->adodtsProdutos.IsEmpty())
        dbgProdutos->selectRow(0);
}

// The rule's own product alone in the grid (every product while a rule is inserted).
void TfrmRegraProdutoAfv::mostraProdutoDaRegra()
{
    db::Dataset &r = dados_->adodtsRegras;
    if (inserindo()) {
        PesquisaProdutosRegra(dados_->adodtsProdutos, {.todos = true});
        return;
    }
    if (!r.Active() || r.IsEmpty())
        return;
    const QString codigo = r.FieldByName(u"COD_PROD"_s).AsString();
    {
        // Without the blocker, setText could trigger pesquisaProdutos with whatever options the
        // panel has, just before the exact search by code below.
        const QSignalBlocker bloqueio(edtProduto);
        edtProduto->setText(codigo);
    }
    PesquisaProdutosRegra(dados_->adodtsProdutos,
                          {.opcao = 1, .texto = codigo, .semelhanca = false});
    if (!dados_->adodtsProdutos.IsEmpty())
        dbgProdutos->selectRow(0);
}

// Gives nullopt when the list is closed or empty, which actExcluirExecute takes as nothing to
// delete. MULTIPLOS is filled just for bonuses, as the discount has no such field.
std::optional<RegraProduto> TfrmRegraProdutoAfv::regraAtual() const
{
    db::Dataset &r = dados_->adodtsRegras;
    if (!r.Active() || r.IsEmpty())
        return std::nullopt;
    RegraProduto regra;
    regra.COD_PROD = r.FieldByName(u"COD_PROD"_s).AsInteger();
    if (bonificacao(tipo_))
        regra.MULTIPLOS = r.FieldByName(u"MULTIPLOS"_s).AsFloat();
    regra.PERCENTUAL = r.FieldByName(ColunaPercentualRegraProduto(tipo_)).AsFloat();
    return regra;
}

QWidget *TfrmRegraProdutoAfv::controlForField(const QString &fieldName) const
{
    if (fieldName == u"COD_PROD"_s)
        return dbgProdutos;
    if (fieldName == u"MULTIPLOS"_s)
        return dbeMultiplos;
    return dbePercentual;
}

void TfrmRegraProdutoAfv::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    // Still browsing here means the base action did not start the insertion, so the panel stays as
    // it was.
    if (browseMode())
        return;
    original_.reset();
    ajustaPainel();
    // Closing the products leaves no product chosen until the user searches; saving before that
    // sends COD_PROD 0.
    dados_->adodtsProdutos.Close();
}

void TfrmRegraProdutoAfv::actAlterarExecute()
{
    // Taken before the edit begins, so it keeps the stored values. If product 10 is changed to 20,
    // original_ still says 10 and GravaRegraProduto receives both.
    original_ = regraAtual();
    ui::TfrmTempManut::actAlterarExecute();
    if (browseMode())
        return;
    ajustaPainel();
    mostraProdutoDaRegra();
}

void TfrmRegraProdutoAfv::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    grbProduto->setEnabled(false);
}

void TfrmRegraProdutoAfv::actSalvarExecute()
{
    db::Dataset &r = dados_->adodtsRegras;
    if (!editando())
        return;
    // Keeps a blank field apart from a typed zero: null gives nullopt, 0 gives 0.0.
    const auto numero = [&r](const QString &campo) {
        const db::Field &f = r.FieldByName(campo);
        return f.IsNull() ? std::nullopt : std::optional<double>(f.AsFloat());
    };
    RegraProduto regra;
    db::Dataset &p = dados_->adodtsProdutos;
    regra.COD_PROD = p.Active() && !p.IsEmpty() ? p.FieldByName(u"COD_PROD"_s).AsInteger() : 0;
    if (bonificacao(tipo_))
        regra.MULTIPLOS = numero(u"MULTIPLOS"_s);
    regra.PERCENTUAL = numero(ColunaPercentualRegraProduto(tipo_));
    const bool inclusao = inserindo();
    const auto recusa =
        GravaRegraProduto(conexao(), tipo_, regra, inclusao ? std::nullopt : original_);
    // A refusal returns before concluiGravacao, so the panel stays enabled and what was entered
    // can be corrected.
    if (recusa) {
        mostraRecusa(*recusa);
        return;
    }
    concluiGravacao();
    // The saved rule stays in view, as in a list that was still the empty one of the show.
    if (listaVazia_)
        pesquisaCom({.todos = true});
    // Comes last because the new search above reloads the list and would lose the position on the
    // saved product.
    r.Locate(u"COD_PROD"_s, regra.COD_PROD);
    grbProduto->setEnabled(false);
}

void TfrmRegraProdutoAfv::actExcluirExecute()
{
    // The rule is read before the question, so with no current rule the user is not asked to
    // confirm anything.
    const auto regra = regraAtual();
    if (!regra || !confirmaExclusao())
        return;
    ExcluiRegraProduto(conexao(), tipo_, *regra);
    concluiExclusao();
}

TfrmBonificacao::TfrmBonificacao(DadosRegrasProduto *dados, QWidget *parent)
    : TfrmRegraProdutoAfv(TipoRegraProduto::Bonificacao, dados, parent)
{
    setObjectName(u"TfrmBonificacao"_s);
    setWindowTitle(Caption());
}

QString TfrmBonificacao::Caption()
{
    return u":: Regras de Bonificação ::"_s;
}

TfrmDescontosFixos::TfrmDescontosFixos(DadosRegrasProduto *dados, QWidget *parent)
    : TfrmRegraProdutoAfv(TipoRegraProduto::Desconto, dados, parent)
{
    setObjectName(u"TfrmDescontosFixos"_s);
    setWindowTitle(Caption());
}

QString TfrmDescontosFixos::Caption()
{
    return u":: Descontos Fixos ::"_s;
}

} // namespace tarvo::salesforce
