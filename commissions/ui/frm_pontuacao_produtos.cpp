/*
 * Builds the two-page window that lists product scores and lets one be added, changed or deleted.
 * Pesquisa loads the rows into lista_ and draws them in the same order, so a grid row number is
 * also the index by which mostraLinha and actExcluirExecute find the product. defineEdicao
 * switches between browsing and editing; it works out the enabled controls from novo_, the user's
 * rights and whether lista_ is empty, so it has to run again after any of these change. Saving and
 * deleting are left to the commissions functions, and a refused save is shown while the form stays
 * open.
 */
#include "commissions/ui/frm_pontuacao_produtos.h"

#include "framework/app/rights.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::commissions::ui {

using namespace Qt::StringLiterals;

namespace {

// Object name and single-instance key in one: constructor and destructor must pass the same text,
// or the registration would not be withdrawn.
const QString kClasse = u"TfrmPontuacaoProdutos"_s;

// The list's columns: title, column, number mask ("" for text).
struct ColunaLista {
    QString titulo, coluna, mascara;
};
// An entry's place here is its grid column; the headings and Pesquisa both walk this array, so
// columns are added or moved in this one spot. A filled mask only marks a column as a number:
// Pesquisa then formats it through numero and aligns it right.
const ColunaLista kColunas[] = {
    {u"Produto"_s, u"DESCRICAO"_s, {}},          {u"Qtd"_s, u"QTD"_s, u"0.00"_s},
    {u"Unid"_s, u"UNID"_s, {}},                  {u"Pontos Unid."_s, u"PONTOS_UNID"_s, u"0.00"_s},
    {u"Fator Conv."_s, u"FATOR"_s, u"0.00"_s},   {u"Fator Unid."_s, u"FATORUN"_s, {}},
    {u"Pontos Fator"_s, u"PONTOS_FATOR"_s, u"0.00"_s},
    {u"Padr. Encaix."_s, u"PE_QTD"_s, u"0.00"_s}, {u"Padr. Encaix. Unid."_s, u"PE_UNID"_s, {}},
    {u"Pontos Padr. Encaix."_s, u"PONTOS_PE"_s, u"0.00"_s}};

QLineEdit *somenteLeitura(QWidget *parent, const QString &nome)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setReadOnly(true);
    return e;
}

// Accepts up to ten digits and, after a comma or a point, up to two decimals: "12,5" and "12.50"
// can be typed, "1,234" cannot. Empty text passes too, so a score may be left blank.
QLineEdit *pontos(QWidget *parent, const QString &nome)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d{0,10}([,.]\\d{0,2})?"_s), e));
    return e;
}

// A null stays blank while a stored zero is printed with its decimals, so the user can tell "no
// value" from "zero".
QString numero(const QVariant &v)
{
    return v.isNull() ? QString() : formatFloat(u"0.00"_s, v.toDouble());
}

} // namespace

// Runs on the program's shared connection; the other constructor takes the connection from its
// caller and does the real work.
TfrmPontuacaoProdutos::TfrmPontuacaoProdutos(QWidget *parent)
    : TfrmPontuacaoProdutos(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmPontuacaoProdutos::TfrmPontuacaoProdutos(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(kClasse);
    setWindowTitle(Caption());
    // Closing destroys the window, so a pointer to it must not be used after close; the destructor
    // then withdraws the registration made below.
    setAttribute(Qt::WA_DeleteOnClose);
    monta();
    tarvo::ui::registraInstanciaUnica(kClasse, this);
}

TfrmPontuacaoProdutos::~TfrmPontuacaoProdutos()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    tarvo::ui::cutChildSignals(this);
    tarvo::ui::retiraInstanciaUnica(kClasse, this);
}

QString TfrmPontuacaoProdutos::Caption()
{
    return u":: Pontuação de Produtos ::"_s;
}

// Creates every control that the other methods use without a null test, so it has to run before
// any of them. The searches and the page handler are connected last: checking a box or adding a
// tab during the build therefore starts no query.
void TfrmPontuacaoProdutos::monta()
{
    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    auto *lista = new QWidget(pgcPrincipal);
    auto *opcoes = new QGroupBox(u"Pesquisa"_s, lista);
    rgOpcoes = new QButtonGroup(opcoes);
    auto *linha = new QHBoxLayout(opcoes);
    const QStringList textos{u"Produto"_s, u"Pontuação"_s, u"Quantidade"_s};
    for (int i = 0; i < textos.size(); ++i) {
        auto *b = new QRadioButton(textos[i], opcoes);
        // The ids 0, 1 and 2 follow textos, and Pesquisa turns them into PesquisaPontuacao by
        // adding 1: "Quantidade" has id 2 and becomes value 3. Reordering the captions without the
        // enum would search the wrong column.
        rgOpcoes->addButton(b, i);
        linha->addWidget(b);
    }
    rgOpcoes->button(0)->setChecked(true);
    edtTxtPesquisa = new QLineEdit(opcoes);
    edtTxtPesquisa->setObjectName(u"edtTxtPesquisa"_s);
    ckbSemelhanca = new QCheckBox(u"Por Semelhança"_s, opcoes);
    ckbSemelhanca->setChecked(true);
    ckbTodos = new QCheckBox(u"Todos os registros"_s, opcoes);
    linha->addWidget(edtTxtPesquisa, 1);
    linha->addWidget(ckbSemelhanca);
    linha->addWidget(ckbTodos);
    dbGridMain = new QTableWidget(0, int(std::size(kColunas)), lista);
    dbGridMain->setObjectName(u"dbGridMain"_s);
    QStringList titulos;
    for (const ColunaLista &c : kColunas)
        titulos << c.titulo;
    dbGridMain->setHorizontalHeaderLabels(titulos);
    dbGridMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbGridMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, because showing, changing and deleting all work on currentRow.
    dbGridMain->setSelectionMode(QAbstractItemView::SingleSelection);
    dbGridMain->verticalHeader()->hide();
    dbGridMain->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    dbGridMain->horizontalHeader()->setStretchLastSection(true);
    auto *listaLayout = new QVBoxLayout(lista);
    listaLayout->addWidget(opcoes);
    listaLayout->addWidget(dbGridMain);
    pgcPrincipal->addTab(lista, u"Lista"_s);

    auto *detalhe = new QWidget(pgcPrincipal);
    edtCodProd = new QLineEdit(detalhe);
    edtCodProd->setObjectName(u"edtCodProd"_s);
    // Nine digits at most keep the code within an int, so toInt cannot overflow on what is typed
    // here.
    edtCodProd->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), edtCodProd));
    edtDescricao = somenteLeitura(detalhe, u"edtDescricao"_s);
    edtUnid = somenteLeitura(detalhe, u"edtUnid"_s);
    edtFator = somenteLeitura(detalhe, u"edtFator"_s);
    edtFatorUn = somenteLeitura(detalhe, u"edtFatorUn"_s);
    edtPeQtd = somenteLeitura(detalhe, u"edtPeQtd"_s);
    edtPeUnid = somenteLeitura(detalhe, u"edtPeUnid"_s);
    edtPontosUnid = pontos(detalhe, u"edtPontosUnid"_s);
    edtPontosFator = pontos(detalhe, u"edtPontosFator"_s);
    edtPontosPe = pontos(detalhe, u"edtPontosPe"_s);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(u"Produto"_s, detalhe), 0, 0);
    grid->addWidget(edtCodProd, 0, 1);
    grid->addWidget(new QLabel(u"Descrição"_s, detalhe), 0, 2);
    grid->addWidget(edtDescricao, 0, 3, 1, 3);
    auto *grupo = new QGroupBox(u"Pontos"_s, detalhe);
    auto *g = new QGridLayout(grupo);
    g->addWidget(new QLabel(u"Pontuação"_s, grupo), 0, 3);
    // The sale unit's quantity is fixed at one, so this field needs no member; the other two lines
    // get their quantities from the product.
    auto *um = somenteLeitura(grupo, u"edtQtdUnid"_s);
    um->setText(u"1,00"_s);
    // One tuple per line of the box: caption, quantity, unit, score. Row 0 holds the "Pontuação"
    // heading, hence i + 1 below: the second tuple, the conversion factor, lands in row 2.
    const QList<std::tuple<QString, QLineEdit *, QLineEdit *, QLineEdit *>> linhas{
        {u"Unidade de Venda"_s, um, edtUnid, edtPontosUnid},
        {u"Fator de Conversão"_s, edtFator, edtFatorUn, edtPontosFator},
        {u"Padrão de Encaixotamento"_s, edtPeQtd, edtPeUnid, edtPontosPe}};
    for (int i = 0; i < linhas.size(); ++i) {
        const auto &[rotulo, qtd, unid, pts] = linhas[i];
        g->addWidget(new QLabel(rotulo, grupo), i + 1, 0);
        g->addWidget(qtd, i + 1, 1);
        g->addWidget(unid, i + 1, 2);
        g->addWidget(pts, i + 1, 3);
    }
    auto *detalheLayout = new QVBoxLayout(detalhe);
    detalheLayout->addLayout(grid);
    detalheLayout->addWidget(grupo);
    detalheLayout->addStretch();
    pgcPrincipal->addTab(detalhe, u"Detalhe"_s);

    auto *barra = new QToolBar(this);
    barra->setObjectName(u"tblBottom"_s);
    // The inner lambda copies the member pointer f, since this helper's own variables are gone by
    // the time the action is triggered.
    auto acao = [this, barra](const QString &nome, const QString &t,
                              void (TfrmPontuacaoProdutos::*f)()) {
        auto *a = barra->addAction(t);
        a->setObjectName(nome);
        connect(a, &QAction::triggered, this,
                [this, f] { tarvo::ui::guarded([this, f] { (this->*f)(); }); });
        return a;
    };
    actNovo = acao(u"actNovo"_s, u"Novo"_s, &TfrmPontuacaoProdutos::actNovoExecute);
    actAlterar = acao(u"actAlterar"_s, u"Alterar"_s, &TfrmPontuacaoProdutos::actAlterarExecute);
    actSalvar = acao(u"actSalvar"_s, u"Salvar"_s, &TfrmPontuacaoProdutos::actSalvarExecute);
    actCancelar = acao(u"actCancelar"_s, u"Cancelar"_s, &TfrmPontuacaoProdutos::actCancelarExecute);
    actExcluir = acao(u"actExcluir"_s, u"Excluir"_s, &TfrmPontuacaoProdutos::actExcluirExecute);
    actFechar = barra->addAction(u"Fechar"_s);
    actFechar->setObjectName(u"actFechar"_s);
    connect(actFechar, &QAction::triggered, this, &QWidget::close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcPrincipal);
    layout->addWidget(barra);
    // textEdited fires only on the user's typing, not on setText, and each keystroke runs the
    // search again.
    connect(edtTxtPesquisa, &QLineEdit::textEdited, this,
            [this] { tarvo::ui::guarded([this] { Pesquisa(); }); });
    connect(ckbTodos, &QCheckBox::toggled, this,
            [this] { tarvo::ui::guarded([this] { Pesquisa(); }); });
    connect(edtCodProd, &QLineEdit::editingFinished, this,
            [this] { tarvo::ui::guarded([this] { edtCodProdExit(); }); });
    // Opening the detail page while browsing loads the selected row. During an edit it must not,
    // or it would overwrite what is being typed.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this](int pagina) {
        tarvo::ui::guarded([this, pagina] {
            if (pagina == 1 && !editando_)
                mostraLinha();
        });
    });
}

void TfrmPontuacaoProdutos::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. Together with mostrada_ this test makes FormShow run on the first real show only,
    // so a later show does not reset the list.
    if (!event->spontaneous() && !mostrada_) {
        mostrada_ = true;
        tarvo::ui::guarded([this] { FormShow(); });
    }
}

// The rights and the list both have to be in place before defineEdicao, which reads them to enable
// Novo, Alterar and Excluir.
void TfrmPontuacaoProdutos::FormShow()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const app::DireitosRotina d =
        app::DireitosPorItemMenu(db_, user.userCode, db::currentCompany(), u"Vendas"_s, 15, 1);
    podeIncluir_ = d.incluir;
    podeAlterar_ = d.alterar;
    podeExcluir_ = d.excluir;
    Pesquisa();
    defineEdicao(false);
}

void TfrmPontuacaoProdutos::Pesquisa()
{
    // An empty search text counts as "all records" whatever option is marked, so the first show
    // and a cleared box give the full list.
    const bool todos = ckbTodos->isChecked() || edtTxtPesquisa->text().isEmpty();
    lista_ = PesquisaPontuacaoProdutos(
        db_, db::currentCompany(),
        todos ? PesquisaPontuacao::Todos : static_cast<PesquisaPontuacao>(rgOpcoes->checkedId() + 1),
        edtTxtPesquisa->text(), ckbSemelhanca->isChecked());
    // Rows past the new count are dropped with their items; in the remaining ones setItem takes
    // ownership of the new item and deletes the one it replaces.
    dbGridMain->setRowCount(int(lista_.size()));
    for (int r = 0; r < int(lista_.size()); ++r)
        for (int c = 0; c < int(std::size(kColunas)); ++c) {
            const QVariant v = lista_.value(r, kColunas[c].coluna);
            auto *item = new QTableWidgetItem(kColunas[c].mascara.isEmpty()
                                                  ? v.toString().trimmed()
                                                  : numero(v));
            if (!kColunas[c].mascara.isEmpty())
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbGridMain->setItem(r, c, item);
        }
    // Makes the first row current, so the detail page and the actions have a row to work on. With
    // no rows currentRow is -1, which mostraLinha and actExcluirExecute test for.
    if (!lista_.isEmpty())
        dbGridMain->selectRow(0);
}

// Fills the six read-only product fields and leaves the scores alone, so points already typed
// survive a change of product code. When the lookup finds nothing all six are blanked; callers
// pass 0 to clear them.
void TfrmPontuacaoProdutos::mostraProduto(int produto)
{
    const std::optional<db::RowSet> p = ProdutoPontuacao(db_, db::currentCompany(), produto);
    edtDescricao->setText(p ? p->value(0, u"DESCRICAO"_s).toString().trimmed() : QString());
    edtUnid->setText(p ? p->value(0, u"UNID"_s).toString().trimmed() : QString());
    edtFator->setText(p ? numero(p->value(0, u"FATOR"_s)) : QString());
    edtFatorUn->setText(p ? p->value(0, u"FATORUN"_s).toString().trimmed() : QString());
    edtPeQtd->setText(p ? numero(p->value(0, u"PE_QTD"_s)) : QString());
    edtPeUnid->setText(p ? p->value(0, u"PE_UNID"_s).toString().trimmed() : QString());
}

// The scores come from lista_, as of the last search, while the product's own data is read again
// from the database. Without a valid row the fields keep their content.
void TfrmPontuacaoProdutos::mostraLinha()
{
    const int r = dbGridMain->currentRow();
    if (r < 0 || r >= lista_.size())
        return;
    const int produto = lista_.value(r, u"COD_PROD"_s).toInt();
    edtCodProd->setText(QString::number(produto));
    mostraProduto(produto);
    edtPontosUnid->setText(numero(lista_.value(r, u"PONTOS_UNID"_s)));
    edtPontosFator->setText(numero(lista_.value(r, u"PONTOS_FATOR"_s)));
    edtPontosPe->setText(numero(lista_.value(r, u"PONTOS_PE"_s)));
}

void TfrmPontuacaoProdutos::defineEdicao(bool editando)
{
    // Stored before the tabs are touched, because the page handler reads it when the page changes.
    editando_ = editando;
    actNovo->setEnabled(!editando && podeIncluir_);
    actAlterar->setEnabled(!editando && podeAlterar_ && !lista_.isEmpty());
    actExcluir->setEnabled(!editando && podeExcluir_ && !lista_.isEmpty());
    actSalvar->setEnabled(editando);
    actCancelar->setEnabled(editando);
    // The code identifies the record, so it is open for a new one only; a change keeps the product
    // and edits its points.
    edtCodProd->setEnabled(editando && novo_);
    for (QLineEdit *e : {edtPontosUnid, edtPontosFator, edtPontosPe})
        e->setEnabled(editando);
    // The list is locked during an edit, so the selected row cannot change underneath the form.
    pgcPrincipal->setTabEnabled(0, !editando);
}

// The order matters: novo_ decides whether defineEdicao opens the code field, and editing must be
// on before the page changes, or the page handler would load the selected row into the fields just
// cleared.
void TfrmPontuacaoProdutos::actNovoExecute()
{
    novo_ = true;
    defineEdicao(true);
    for (QLineEdit *e : {edtCodProd, edtPontosUnid, edtPontosFator, edtPontosPe})
        e->clear();
    mostraProduto(0);
    pgcPrincipal->setCurrentIndex(1);
    edtCodProd->setFocus();
}

void TfrmPontuacaoProdutos::actAlterarExecute()
{
    // Needed although defineEdicao disables the action for an empty list: a search typed later can
    // empty the list without the buttons being worked out again.
    if (lista_.isEmpty())
        return;
    novo_ = false;
    // Called here because the page handler skips its own loading once editing is on.
    mostraLinha();
    defineEdicao(true);
    pgcPrincipal->setCurrentIndex(1);
}

void TfrmPontuacaoProdutos::edtCodProdExit()
{
    // editingFinished comes on Enter and on leaving the field, so the code is checked only while a
    // new record is being typed and is not blank.
    if (!editando_ || !novo_ || edtCodProd->text().isEmpty())
        return;
    const int produto = edtCodProd->text().toInt();
    // "0" or "000" is treated as no code at all: the field and the product data are cleared
    // without a message.
    if (produto == 0) {
        edtCodProd->clear();
        mostraProduto(0);
        return;
    }
    if (!ProdutoPontuacao(db_, db::currentCompany(), produto)) {
        MensagemSistema(u"Produto não cadastrado !"_s, u"I"_s);
        edtCodProd->setFocus();
        return;
    }
    mostraProduto(produto);
}

void TfrmPontuacaoProdutos::actSalvarExecute()
{
    if (!editando_)
        return;
    PontuacaoProduto p;
    p.novo = novo_;
    p.produto = edtCodProd->text().toInt();
    p.unidade = ValorDigitado(edtPontosUnid->text());
    p.fator = ValorDigitado(edtPontosFator->text());
    p.padrao = ValorDigitado(edtPontosPe->text());
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const ContextoComissao ctx{db::currentCompany(), user.userCode, user.name, user.nickname};
    // A refusal returns with editing still on, so the typed values stay for correction.
    if (const auto recusa = SalvaPontuacaoProduto(db_, ctx, p)) {
        MensagemSistema(recusa->mensagem, recusa->tipo);
        return;
    }
    // The record is stored by now, so editing ends before the search. The call is repeated after
    // it because Alterar and Excluir depend on the new list: the first score saved into an empty
    // list turns them on, rights permitting.
    defineEdicao(false);
    Pesquisa();
    defineEdicao(false);
    pgcPrincipal->setCurrentIndex(0);
    edtTxtPesquisa->setFocus();
}

// Nothing needs restoring: mostraLinha refills the fields from the list the next time the detail
// page is opened.
void TfrmPontuacaoProdutos::actCancelarExecute()
{
    defineEdicao(false);
    pgcPrincipal->setCurrentIndex(0);
}

void TfrmPontuacaoProdutos::actExcluirExecute()
{
    const int r = dbGridMain->currentRow();
    // The row is tested before the question, so the user is not asked to confirm when nothing is
    // selected.
    if (r < 0 || r >= lista_.size() ||
        !ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    ExcluiPontuacaoProduto(db_, lista_.value(r, u"COD_PROD"_s).toInt());
    Pesquisa();
    // Deleting the last row has to switch Alterar and Excluir off again.
    defineEdicao(false);
}

} // namespace tarvo::commissions::ui
