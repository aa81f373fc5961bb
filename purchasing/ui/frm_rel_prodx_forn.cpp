/*
 * Shows the stored product and supplier relation from either side, one tab for a product's
 * suppliers and one for a supplier's products, and prints the list on display. A code entered or
 * looked up fills the read-only displays, and focus on the first display opens the matching list
 * through the event filter. abreLista is the one place that opens the two datasets, always with
 * company, branch and code in that order. Display edits are kept in maps keyed by their captions,
 * so the same caption text links building, loading and printing.
 */
#include "purchasing/ui/frm_rel_prodx_forn.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "purchasing/relacao_prod_forn_report.h"
#include "purchasing/ui/consultas_compras.h"
#include "stock/product_helpers.h"
#include "stock/tdm_est.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::purchasing {

namespace {

using namespace Qt::StringLiterals;

// The left joins keep a relation whose supplier or city record does not exist; those columns are
// then null. The three placeholders must stay in the order company, branch, code, because
// abreLista binds them by position.
const QString kFornecedoresDoProduto =
    u"SELECT R.COD_FORN, F.RAZAO_SOCIAL, F.FANTASIA, F.CNPJ, C.DESCRICAO AS DESC_CID, C.UF, "
    "R.COD_PROD_FORN FROM CC_REL_PROD_FORN R "
    "LEFT JOIN TFORNECEDOR F ON F.COD_EMP = R.COD_EMP AND F.COD_FORN = R.COD_FORN "
    "LEFT JOIN TCIDADES C ON C.COD_EMP = F.COD_EMP AND C.COD_CID = F.CIDADE "
    "WHERE R.COD_EMP = ? AND R.COD_DIV = ? AND R.COD_PROD = ? ORDER BY R.COD_FORN"_s;

// The code shown is the product's own text code when it has one, otherwise the internal number. A
// COD_PROD_STRING of blanks trims to '', NULLIF turns it into null, and COD_PROD 125 appears as
// '125'. Sorting follows the internal number, so displayed codes may look out of order.
const QString kProdutosDoFornecedor =
    u"SELECT COALESCE(NULLIF(TRIM(P.COD_PROD_STRING), ''), CAST(R.COD_PROD AS TEXT)) "
    "AS COD_PROD_EXIB, P.DESCRICAO AS DESC_PROD, P.PROCODBAR, R.COD_PROD_FORN, P.UNID, "
    "P.FATORUN, P.FATOR, P.PE_UNID, P.PE_QTD, P.PROCODBARPE FROM CC_REL_PROD_FORN R "
    "LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = R.COD_EMP AND P.COD_PROD = R.COD_PROD "
    "WHERE R.COD_EMP = ? AND R.COD_DIV = ? AND R.COD_FORN = ? ORDER BY R.COD_PROD"_s;

// Names must match the query's columns or aliases, since rotula finds fields by name; a name
// without a match is passed over.
const QList<QPair<QString, QString>> kColunasFornecedores{
    {u"COD_FORN"_s, u"Cód. Forn."_s},
    {u"RAZAO_SOCIAL"_s, u"Razão Social"_s},
    {u"FANTASIA"_s, u"Nome Fantasia"_s},
    {u"CNPJ"_s, u"CNPJ"_s},
    {u"DESC_CID"_s, u"Cidade"_s},
    {u"UF"_s, u"UF"_s},
    {u"COD_PROD_FORN"_s, u"Cód. Prod. Forn."_s}};

const QList<QPair<QString, QString>> kColunasProdutos{{u"COD_PROD_EXIB"_s, u"Cód. Prod."_s},
                                                      {u"DESC_PROD"_s, u"Descrição"_s},
                                                      {u"PROCODBAR"_s, u"Código de Barras"_s},
                                                      {u"COD_PROD_FORN"_s, u"Cód. Prod. Forn."_s},
                                                      {u"UNID"_s, u"Unid."_s},
                                                      {u"FATORUN"_s, u"Fator Un."_s},
                                                      {u"FATOR"_s, u"Fator"_s},
                                                      {u"PE_UNID"_s, u"PE Unid."_s},
                                                      {u"PE_QTD"_s, u"PE Qtd."_s},
                                                      {u"PROCODBARPE"_s, u"PE Cód. de Barras"_s}};

// Runs after each opening, so the captions are set again whenever abreLista reopens a dataset.
// Columns not listed keep the label they had.
void rotula(db::Dataset &d, const QList<QPair<QString, QString>> &colunas)
{
    for (const auto &[nome, titulo] : colunas)
        if (db::Field *f = d.FindField(nome))
            f->SetDisplayLabel(titulo);
}

QToolButton *botaoPesquisa(QWidget *parent, const QString &nome)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nome);
    b->setText(u"..."_s);
    return b;
}

// Read-only displays in a grid of two columns of captions and edits.
QMap<QString, QLineEdit *> displays(QWidget *parent, QGridLayout *grade, const QStringList &rotulos,
                                    int linha0)
{
    QMap<QString, QLineEdit *> edits;
    for (int i = 0; i < rotulos.size(); ++i) {
        auto *e = new QLineEdit(parent);
        e->setReadOnly(true);
        // The caption is the lookup key, so captions must be unique within a page; a repeated one
        // would replace the earlier edit in the map.
        edits.insert(rotulos.at(i), e);
        // Each pair takes two grid columns. With linha0 1, item 3 lands in row 1 + 3 / 2 = 2,
        // caption in column 2 and edit in column 3.
        grade->addWidget(new QLabel(rotulos.at(i), parent), linha0 + i / 2, (i % 2) * 2);
        grade->addWidget(e, linha0 + i / 2, (i % 2) * 2 + 1);
    }
    return edits;
}

} // namespace

// Builds both pages, then connects signals, then sets the AfterOpen handlers, and calls FormShow
// last because it opens the lists and uses the widgets.
TfrmRelProdxForn::TfrmRelProdxForn(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), fornecedores_(db), produtos_(db)
{
    setObjectName(u"frmRelProdxForn"_s);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(body());
    auto *topo = new QFormLayout;
    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(u"cbbFilial"_s);
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    PreencheComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), usuario.userCode), false,
                         cbbFilial);
    // abreLista reads the branch number from this combo, so a first choice is made before any list
    // is opened.
    if (cbbFilial->count() > 0)
        cbbFilial->setCurrentIndex(0);
    topo->addRow(u"Filial"_s, cbbFilial);
    layout->addLayout(topo);
    pgcConsulta = new QTabWidget(body());
    pgcConsulta->setObjectName(u"pgcConsulta"_s);

    auto *pagProd = new QWidget(pgcConsulta);
    auto *gp = new QGridLayout;
    edtCodProd = new QLineEdit(pagProd);
    edtCodProd->setObjectName(u"edtCodProd"_s);
    btnPesquisaProd = botaoPesquisa(pagProd, u"btnPesquisaProd"_s);
    auto *codProd = new QHBoxLayout;
    codProd->addWidget(edtCodProd);
    codProd->addWidget(btnPesquisaProd);
    gp->addWidget(new QLabel(u"Produto"_s, pagProd), 0, 0);
    gp->addLayout(codProd, 0, 1);
    // These captions are repeated in CarregaProduto, eventFilter and actImprimirExecute.
    // operator[] on a caption the map lacks inserts a null pointer, so a rename has to be made in
    // all of them. Rows start at 1 because row 0 holds the code.
    prod = displays(pagProd, gp,
                    {u"Descrição"_s, u"Código de Barras"_s, u"Unid. Venda"_s, u"Fator"_s,
                     u"Fator Unid."_s, u"PE"_s, u"PE Unid."_s, u"PE Cód. Barras"_s},
                    1);
    prod[u"Descrição"_s]->setObjectName(u"dbeProdDesc"_s);
    // Lets eventFilter see focus reaching this display, which is what opens the supplier list.
    prod[u"Descrição"_s]->installEventFilter(this);
    dbgFornecedores = new QTableView(pagProd);
    dbgFornecedores->setObjectName(u"dbgFornecedores"_s);
    dbgFornecedores->setModel(new db::DatasetModel(&fornecedores_, this));
    auto *lp = new QVBoxLayout(pagProd);
    lp->addLayout(gp);
    lp->addWidget(dbgFornecedores, 1);
    pgcConsulta->addTab(pagProd, u"..Produto.."_s);

    auto *pagForn = new QWidget(pgcConsulta);
    auto *gf = new QGridLayout;
    edtCodForn = new QLineEdit(pagForn);
    edtCodForn->setObjectName(u"edtCodForn"_s);
    // returnPressed is emitted only for acceptable input. The pattern accepts empty text, so Enter
    // on an empty edit still reaches the handler that opens the lookup.
    edtCodForn->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edtCodForn));
    btnPesquisaForn = botaoPesquisa(pagForn, u"btnPesquisaForn"_s);
    auto *codForn = new QHBoxLayout;
    codForn->addWidget(edtCodForn);
    codForn->addWidget(btnPesquisaForn);
    gf->addWidget(new QLabel(u"Fornecedor"_s, pagForn), 0, 0);
    gf->addLayout(codForn, 0, 1);
    forn = displays(pagForn, gf,
                    {u"Razão Social"_s, u"Nome Fantasia"_s, u"CNPJ"_s, u"Vendedor"_s, u"E-mail"_s,
                     u"Cidade"_s, u"UF"_s},
                    1);
    forn[u"Razão Social"_s]->setObjectName(u"dbeFornRazao"_s);
    forn[u"Razão Social"_s]->installEventFilter(this);
    dbgProdutos = new QTableView(pagForn);
    dbgProdutos->setObjectName(u"dbgProdutos"_s);
    dbgProdutos->setModel(new db::DatasetModel(&produtos_, this));
    auto *lf = new QVBoxLayout(pagForn);
    lf->addLayout(gf);
    lf->addWidget(dbgProdutos, 1);
    pgcConsulta->addTab(pagForn, u"..Fornecedor.."_s);
    layout->addWidget(pgcConsulta, 1);

    actImprimir = new QAction(u"Imprimir"_s, this);
    actImprimir->setObjectName(u"actImprimir"_s);
    tlbButton->insertAction(actFechar, actImprimir);
    connect(actImprimir, &QAction::triggered, this, [this] { actImprimirExecute(); });
    // Connected after both tabs exist: adding the first tab already emits currentChanged, and the
    // handler uses edits and lists from both pages.
    connect(pgcConsulta, &QTabWidget::currentChanged, this, [this] { pgcConsultaChange(); });
    connect(btnPesquisaProd, &QToolButton::clicked, this, [this] { btnPesquisaProdClick(); });
    connect(btnPesquisaForn, &QToolButton::clicked, this, [this] { btnPesquisaFornClick(); });
    // Enter on a code loads it (an empty one opens the lookup); leaving it elsewhere loads
    // nothing.
    connect(edtCodProd, &QLineEdit::returnPressed, this, [this] {
        if (edtCodProd->text().trimmed().isEmpty())
            btnPesquisaProdClick();
        else
            CarregaProduto();
    });
    connect(edtCodForn, &QLineEdit::returnPressed, this, [this] {
        if (edtCodForn->text().trimmed().isEmpty())
            btnPesquisaFornClick();
        else
            CarregaFornecedor();
    });
    // Keeps typed codes in upper case. setText does not emit textEdited, so the correction does
    // not call this handler again.
    connect(edtCodProd, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper())
            edtCodProd->setText(t.toUpper());
    });
    // Must be in place before FormShow, which opens both lists for the first time.
    fornecedores_.AfterOpen = [](db::Dataset &d) { rotula(d, kColunasFornecedores); };
    produtos_.AfterOpen = [](db::Dataset &d) { rotula(d, kColunasProdutos); };
    FormShow();
}

TfrmRelProdxForn::~TfrmRelProdxForn()
{
    fornecedores_.AfterOpen = nullptr;
    produtos_.AfterOpen = nullptr;
}

QString TfrmRelProdxForn::Caption()
{
    return u":: Relação Produto x Fornecedor - Consulta ::"_s;
}

// Reads the number before the first hyphen: "3 - Loja" gives 3, and an empty combo gives 0.
int TfrmRelProdxForn::filial() const
{
    return cbbFilial->currentText().section(u'-', 0, 0).trimmed().toInt();
}

// Closes the dataset before changing its SQL, then binds company, branch and code to the three
// placeholders. The branch is read at the moment of opening.
void TfrmRelProdxForn::abreLista(db::Dataset &lista, const QString &sql, const QVariant &codigo)
{
    lista.Close();
    lista.setSql(sql);
    lista.setParams({db::currentCompany(), filial(), codigo});
    lista.Open();
}

// Resets both pages and returns to the product tab. The first tab is already current during
// construction, so setCurrentIndex emits nothing then and the lists come from the two clearing
// calls.
void TfrmRelProdxForn::FormShow()
{
    LimpaProduto();
    LimpaFornecedor();
    pgcConsulta->setCurrentIndex(0);
    cbbFilial->setFocus();
}

// Opens the list of the tab just shown with code 0, this form's value for none chosen, and moves
// focus to its code. The list for a code still in the edit comes back when its first display
// receives focus.
void TfrmRelProdxForn::pgcConsultaChange()
{
    if (pgcConsulta->currentIndex() == 0) {
        abreLista(fornecedores_, kFornecedoresDoProduto, 0);
        edtCodProd->setFocus();
    } else {
        abreLista(produtos_, kProdutosDoFornecedor, 0);
        edtCodForn->setFocus();
    }
}

// Resets the resolved product along with the texts, because dbeProdDescEnter queries by produto_
// and not by what is typed.
void TfrmRelProdxForn::LimpaProduto()
{
    produto_ = 0;
    edtCodProd->clear();
    for (QLineEdit *e : std::as_const(prod))
        e->clear();
    abreLista(fornecedores_, kFornecedoresDoProduto, 0);
}

void TfrmRelProdxForn::LimpaFornecedor()
{
    edtCodForn->clear();
    for (QLineEdit *e : std::as_const(forn))
        e->clear();
    abreLista(produtos_, kProdutosDoFornecedor, 0);
}

// Turns the display code into the internal number kept in produto_, fills the displays and opens
// the supplier list. Displays are cleared before the check, so an unknown code leaves them blank.
bool TfrmRelProdxForn::CarregaProduto()
{
    const int empresa = db::currentCompany();
    produto_ = ProdutoPorCodigoExibicao(db_, empresa, edtCodProd->text());
    for (QLineEdit *e : std::as_const(prod))
        e->clear();
    if (produto_ == 0) {
        MensagemSistema(u"Produto não cadastrado!"_s, u"I"_s);
        edtCodProd->setFocus();
        return false;
    }
    // Values are matched to captions by position: index 0 is the description, index 7 the last
    // barcode. This order has to follow LeProduto's. If no record is returned the displays stay
    // blank and the relation list is opened all the same.
    if (const auto valores = LeProduto(db_, empresa, produto_)) {
        const QStringList rotulos{u"Descrição"_s, u"Código de Barras"_s, u"Unid. Venda"_s,
                                  u"Fator"_s,     u"Fator Unid."_s,      u"PE"_s,
                                  u"PE Unid."_s,  u"PE Cód. Barras"_s};
        for (int i = 0; i < rotulos.size(); ++i)
            prod[rotulos.at(i)]->setText(valores->value(i));
    }
    // Focus alone is not enough: no FocusIn arrives when the display already has focus or the
    // window is inactive. The direct call makes sure the list is opened, and repeating the query
    // gives the same rows.
    prod[u"Descrição"_s]->setFocus();
    dbeProdDescEnter();
    return true;
}

// The typed number is itself the supplier key, so no translation step is needed as there is for
// products.
bool TfrmRelProdxForn::CarregaFornecedor()
{
    const QString codigo = edtCodForn->text().trimmed();
    for (QLineEdit *e : std::as_const(forn))
        e->clear();
    // Code 0 counts as valid but loads nothing: the displays stay blank and the list is not
    // reopened.
    if (codigo == u"0"_s)
        return true;
    const auto valores = LeFornecedor(db_, db::currentCompany(), codigo.toInt());
    if (!valores) {
        MensagemSistema(u"Fornecedor não cadastrado !"_s, u"I"_s);
        edtCodForn->setFocus();
        return false;
    }
    const QStringList rotulos{u"Razão Social"_s, u"Nome Fantasia"_s, u"CNPJ"_s, u"Vendedor"_s,
                              u"E-mail"_s,       u"Cidade"_s,        u"UF"_s};
    // Matched by position again, so this caption order has to follow the values of LeFornecedor.
    for (int i = 0; i < rotulos.size(); ++i)
        forn[rotulos.at(i)]->setText(valores->value(i));
    forn[u"Razão Social"_s]->setFocus();
    dbeFornRazaoEnter();
    return true;
}

void TfrmRelProdxForn::btnPesquisaProdClick()
{
    // A cancelled lookup leaves the page as it was. The chosen internal number is turned into its
    // display code, since CarregaProduto resolves the text in the edit.
    if (const auto escolhido = EscolheProduto(db_, estoque_, this)) {
        edtCodProd->setText(
            stock::RetornaCodigoProdutoExibicao(db_, db::currentCompany(), escolhido->codigo));
        CarregaProduto();
    }
}

void TfrmRelProdxForn::btnPesquisaFornClick()
{
    if (const auto escolhido = EscolheFornecedor(db_, this)) {
        edtCodForn->setText(QString::number(escolhido->codigo));
        CarregaFornecedor();
    }
}

// Also runs when the user merely tabs into the description, so an empty code is skipped and the
// list left alone. It uses produto_, the last code resolved, because the typed text is a display
// code that the query does not take.
void TfrmRelProdxForn::dbeProdDescEnter()
{
    if (!edtCodProd->text().trimmed().isEmpty())
        abreLista(fornecedores_, kFornecedoresDoProduto, produto_);
}

// Unlike the product side, the number is read straight from the edit.
void TfrmRelProdxForn::dbeFornRazaoEnter()
{
    if (!edtCodForn->text().trimmed().isEmpty())
        abreLista(produtos_, kProdutosDoFornecedor, edtCodForn->text().trimmed().toInt());
}

bool TfrmRelProdxForn::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // value() returns null for a missing key without inserting it, so events that arrive
        // before forn is filled simply do not match. The event always goes on to the base class,
        // so the display still gains focus normally.
        if (watched == prod.value(u"Descrição"_s))
            dbeProdDescEnter();
        else if (watched == forn.value(u"Razão Social"_s))
            dbeFornRazaoEnter();
    }
    return TfrmTempNewForm::eventFilter(watched, event);
}

// Prints what is on screen: the current tab chooses the dataset and heading, and the rows come
// from the open list with no new query. With the list closed or empty it shows a message and
// returns an empty document.
report::Document TfrmRelProdxForn::actImprimirExecute(bool preview)
{
    const bool porProduto = pgcConsulta->currentIndex() == 0;
    db::Dataset &lista = porProduto ? fornecedores_ : produtos_;
    if (!lista.Active() || lista.IsEmpty()) {
        MensagemSistema(u"Pesquise o relacionamento para impressão!"_s, u"I"_s);
        return {};
    }
    QStringList cabecalho{u"Filial: "_s + cbbFilial->currentText()};
    if (porProduto)
        cabecalho
            << u"Produto: %1 - %2"_s.arg(edtCodProd->text(), prod[u"Descrição"_s]->text())
            << u"Unid.: %1   Cód. Barra: %2   Fator: %3 %4   PE: %5 %6   PE C. Barra: %7"_s.arg(
                   prod[u"Unid. Venda"_s]->text(), prod[u"Código de Barras"_s]->text(),
                   prod[u"Fator"_s]->text(), prod[u"Fator Unid."_s]->text(), prod[u"PE"_s]->text(),
                   prod[u"PE Unid."_s]->text(), prod[u"PE Cód. Barras"_s]->text());
    else
        cabecalho << u"Fornecedor: %1 - %2 - %3"_s.arg(edtCodForn->text(),
                                                       forn[u"Razão Social"_s]->text(),
                                                       forn[u"Nome Fantasia"_s]->text())
                  << u"Vend: %1   Cidade: %2   UF: %3   CNPJ: %4"_s.arg(
                         forn[u"Vendedor"_s]->text(), forn[u"Cidade"_s]->text(),
                         forn[u"UF"_s]->text(), forn[u"CNPJ"_s]->text());
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    // The report time is the database server's, not the workstation's.
    report::Document doc = ImprimeRelacaoProdForn(porProduto, cabecalho, LinhasDoDataset(lista),
                                                  empresa.corporateName, db_.serverDateTime());
    // The document is returned either way, so a caller can build it without opening the preview
    // window.
    if (preview)
        report::ShowPreview(doc, windowTitle(), this);
    return doc;
}

} // namespace tarvo::purchasing
