/*
 * Lists the prices agreed with single customers, lets the user add or change one, and readjusts
 * the prices of one product by a percentage. The precos dataset is the shared state: a search
 * rebuilds its SQL and reopens it, the detail page edits its current row through binder_, and the
 * lookups show names and write picked codes into it. Leaving the price box turns vrCompra_, kept
 * from the last product lookup, into a new LUCRO. Saving runs its checks first and then hands the
 * base class's save to GravaPrecoDiferenciado. The readjustment panel keeps its own product in
 * produtoPainel_.
 */
#include "pricing/ui/frm_preco_dif_cliente.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "pricing/preco_diferenciado.h"
#include "pricing/ui/consultas_modais.h"

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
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
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::pricing {

namespace {

// Captions with accents go through here, because the bytes of the literal have to be decoded as
// UTF-8; object names are plain ASCII and use QLatin1String instead.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// A box for a looked-up name or a derived figure. It takes no focus, so tabbing goes straight from
// one input to the next, and the grey base colour marks it as not editable.
QLineEdit *somenteLeitura(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, QColor(236, 236, 236));
    e->setPalette(p);
    return e;
}

// The validator takes up to nine digits, so the largest code, 999999999, still fits the int that
// toInt gives. Empty text has to be acceptable too: QLineEdit emits editingFinished only for
// acceptable text, and leaving the customer or product box empty is what opens the picker.
QLineEdit *codigo(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setFixedWidth(90);
    e->setAlignment(Qt::AlignRight);
    e->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), e));
    return e;
}

// The base query of the list, without an order. The parentheses round the COD_REDE test matter,
// because PesquisaPrecosDiferenciados appends a further AND to this text and AND binds tighter
// than OR. LEFT JOIN keeps a price whose customer, product or salesperson is missing, and COALESCE
// keeps PRODUTO from turning null then: code 12 without a description reads "12 - ". The
// salesperson comes from the customer's record, not from the price.
const QString sqlLista = QStringLiteral(
    "SELECT CP.COD_EMP, CP.COD_CLI, CP.COD_PROD, CP.VALOR_VENDA, CP.LUCRO, CP.COMISSAO,"
    " CP.COD_REDE, C.RAZAO_SOCIAL, C.NOME_FANTASIA, P.DESCRICAO,"
    " CAST(CP.COD_PROD AS VARCHAR(12)) || ' - ' || COALESCE(P.DESCRICAO, '') AS PRODUTO, V.NOME"
    " FROM VD_CLIENTEPRECO CP LEFT JOIN TCLIENTES C ON C.COD_EMP = CP.COD_EMP AND"
    " C.COD_CLI = CP.COD_CLI LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = CP.COD_EMP AND"
    " P.COD_PROD = CP.COD_PROD LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = C.COD_EMP AND"
    " V.COD_VEND = C.VENDEDOR WHERE CP.COD_EMP = :COD_EMP AND (CP.COD_REDE IS NULL OR"
    " CP.COD_REDE = 0)");

} // namespace

TfrmPrecoDifCliente::TfrmPrecoDifCliente(QWidget *parent)
    : TfrmPrecoDifCliente(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// db is kept by reference here and in precos, so it has to outlive the form.
TfrmPrecoDifCliente::TfrmPrecoDifCliente(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), precos(db), db_(db)
{
    setObjectName(QStringLiteral("TfrmPrecoDifCliente"));
    setWindowTitle(S(":: Preço Diferenciado por Cliente ::"));
    precos.setName(QStringLiteral("adodtsPrecoDifCliente"));
    precos.setSql(sqlLista);
    // The query joins four tables, so the one that takes the writes has to be named.
    precos.setUpdateTable(QStringLiteral("VD_CLIENTEPRECO"));
    setDataset(&precos);
    setRoutine(QStringLiteral("Vendas"), 7, 2);
    edtUniqueTable->setText(QStringLiteral("VD_CLIENTEPRECO"));
    // The three options choose the column that PesquisaPrecosDiferenciados filters and sorts by;
    // the captions must stay in step with the choice made there.
    rdbOpc1->setText(S("Razão Social"));
    rdbOpc2->setText(QStringLiteral("Nome Fantasia"));
    rdbOpc3->setText(QStringLiteral("Produto"));
    ckbSYSValidarCamposObrigatorios->setChecked(true);
    // The two lists run in parallel, a field on one line and its caption on the same line of the
    // other. LUCRO is required although its box is read-only, so it has to come from the product's
    // record or from dbeValorExit.
    mmFieldsReq->setPlainText(QStringLiteral("COD_CLI\nCOD_PROD\nVALOR_VENDA\nLUCRO"));
    mmFieldsReqMsg->setPlainText(QStringLiteral("Cliente\nProduto\nValor Venda\nLucro"));

    actReajustar = new QAction(QStringLiteral("&Reajustar"), this);
    actReajustar->setObjectName(QStringLiteral("actReajustar"));
    actReajustar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // Ctrl+R works while the focus is in this form or one of its children, so another open window
    // does not react to it.
    actReajustar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actReajustar);
    auto *reajustar = new QToolButton(tlbPrincipal);
    reajustar->setObjectName(QStringLiteral("tlbReajustar"));
    reajustar->setDefaultAction(actReajustar);
    reajustar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // A widget in a QToolBar is shown or hidden through the action that addWidget returns, so that
    // action is kept for the connection below.
    QAction *noToolbar = tlbPrincipal->addWidget(reajustar);
    // The toolbar shows the button only while the action is visible.
    connect(actReajustar, &QAction::changed, noToolbar,
            [this, noToolbar] { noToolbar->setVisible(actReajustar->isVisible()); });
    connect(actReajustar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actReajustarExecute(); }); });

    buildDetail();
    // The four actions are tied to this form's methods, which run the base class's step themselves
    // and put the lookups, flags and checks around it.
    rebindAction(actNovo, &TfrmPrecoDifCliente::actNovoExecute);
    rebindAction(actAlterar, &TfrmPrecoDifCliente::actAlterarExecute);
    rebindAction(actSalvar, &TfrmPrecoDifCliente::actSalvarExecute);
    rebindAction(actCancelar, &TfrmPrecoDifCliente::actCancelarExecute);
    // Drops the receivers that clicked has so far. ckbTodosRegistrosClick calls the base handler
    // itself, so one left connected would run it a second time.
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, nullptr, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { ckbTodosRegistrosClick(); }); });
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        ui::guarded([this] {
            if (pgcPrincipal->currentWidget() != tbsDetalhe)
                return;
            // While a row is only being viewed, its customer and product names are looked up on
            // entry to the page. During an insert or edit this is skipped, because a lookup could
            // then open a picker or write into the row.
            if (!editando() && precos.Active() && !precos.IsEmpty()) {
                BuscaClientePrecoDif(precos.FieldByName(QStringLiteral("COD_CLI")).AsString());
                BuscaProdutoPrecoDif(precos.FieldByName(QStringLiteral("COD_PROD")).AsString(),
                                     false);
            }
            actReajustar->setVisible(!editando());
        });
    });
}

// Order matters here: precos is a member of this class and is gone before the base destructor
// runs, so the binder that refers to it is deleted first and the base class is made to let go of
// it.
TfrmPrecoDifCliente::~TfrmPrecoDifCliente()
{
    delete binder_;
    setDataset(nullptr);
}

// Reads the state from the dataset on each call, so the answer follows whatever the base class's
// actions have just done to the row.
bool TfrmPrecoDifCliente::editando() const
{
    return precos.State() == db::DatasetState::Insert || precos.State() == db::DatasetState::Edit;
}

// Widgets get a parent on creation, so Qt deletes them with the form; binder_ is given none and is
// deleted in the destructor.
void TfrmPrecoDifCliente::buildDetail()
{
    binder_ = new ui::DatasetEditorBinder(precos);
    auto *page = new QVBoxLayout(tbsDetalhe);
    auto *form = new QFormLayout;
    auto *cli = new QHBoxLayout;
    dbeCodCli = codigo(tbsDetalhe, "dbeCodCli");
    dbeCodCli->setProperty("dataField", QStringLiteral("COD_CLI"));
    auto *sbtPesqCli = new QToolButton(tbsDetalhe);
    sbtPesqCli->setObjectName(QStringLiteral("sbtPesqCli"));
    sbtPesqCli->setText(QStringLiteral("..."));
    edtRazaoSocial = somenteLeitura(tbsDetalhe, "edtRazaoSocial");
    edtNomeFantasia = somenteLeitura(tbsDetalhe, "edtNomeFantasia");
    cli->addWidget(dbeCodCli);
    cli->addWidget(sbtPesqCli);
    cli->addWidget(edtRazaoSocial, 2);
    cli->addWidget(edtNomeFantasia, 1);
    form->addRow(QStringLiteral("Cliente"), cli);
    auto *prod = new QHBoxLayout;
    dbeCodProd = codigo(tbsDetalhe, "dbeCodProd");
    dbeCodProd->setProperty("dataField", QStringLiteral("COD_PROD"));
    auto *sbtPesqProd = new QToolButton(tbsDetalhe);
    sbtPesqProd->setObjectName(QStringLiteral("sbtPesqProd"));
    sbtPesqProd->setText(QStringLiteral("..."));
    edtDescricao = somenteLeitura(tbsDetalhe, "edtDescricao");
    prod->addWidget(dbeCodProd);
    prod->addWidget(sbtPesqProd);
    prod->addWidget(edtDescricao, 1);
    form->addRow(QStringLiteral("Produto"), prod);
    dbeValor = new QLineEdit(tbsDetalhe);
    dbeValor->setObjectName(QStringLiteral("dbeValor"));
    dbeValor->setFixedWidth(110);
    dbeValor->setAlignment(Qt::AlignRight);
    dbeValor->setProperty("dataField", QStringLiteral("VALOR_VENDA"));
    form->addRow(QStringLiteral("Valor Venda"), dbeValor);
    dbeLucro = somenteLeitura(tbsDetalhe, "dbeLucro");
    dbeLucro->setFixedWidth(110);
    dbeLucro->setAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("Lucro"), dbeLucro);
    page->addLayout(form);
    // The boxes are bound before the handlers below are connected, and Qt runs slots in the order
    // of connection. This matters for dbeValorExit, which reads VALOR_VENDA from the dataset and
    // not from the box, so the typed text has to be in the field by then.
    binder_->bindNumber(dbeCodCli, QStringLiteral("COD_CLI"), 0);
    binder_->bindNumber(dbeCodProd, QStringLiteral("COD_PROD"), 0);
    binder_->bindNumber(dbeValor, QStringLiteral("VALOR_VENDA"), 2);
    binder_->bindDisplay(dbeLucro, QStringLiteral("LUCRO"));

    // The readjustment panel, on the list page.
    pnlReajuste = new QGroupBox(QStringLiteral("Reajuste"), tbsPesquisa);
    pnlReajuste->setObjectName(QStringLiteral("pnlReajuste"));
    auto *painel = new QHBoxLayout(pnlReajuste);
    painel->addWidget(new QLabel(QStringLiteral("Produto"), pnlReajuste));
    edtCodProd = codigo(pnlReajuste, "edtCodProd");
    auto *speedButton1 = new QToolButton(pnlReajuste);
    speedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    speedButton1->setText(QStringLiteral("..."));
    edtDescProd = somenteLeitura(pnlReajuste, "edtDescProd");
    edtDescProd->setMinimumWidth(260);
    painel->addWidget(edtCodProd);
    painel->addWidget(speedButton1);
    painel->addWidget(edtDescProd, 1);
    painel->addWidget(new QLabel(QStringLiteral("Perc. Reajuste"), pnlReajuste));
    edtPercReajuste = new QLineEdit(pnlReajuste);
    edtPercReajuste->setObjectName(QStringLiteral("edtPercReajuste"));
    edtPercReajuste->setFixedWidth(80);
    edtPercReajuste->setAlignment(Qt::AlignRight);
    painel->addWidget(edtPercReajuste);
    auto *tlbReajusta = new QPushButton(QStringLiteral("Reajustar Valor Produto"), pnlReajuste);
    tlbReajusta->setObjectName(QStringLiteral("tlbReajusta"));
    auto *fechar = new QPushButton(QStringLiteral("Fechar Reajuste"), pnlReajuste);
    fechar->setObjectName(QStringLiteral("btnFecharReajuste"));
    painel->addWidget(tlbReajusta);
    painel->addWidget(fechar);
    tbsPesquisa->layout()->addWidget(pnlReajuste);
    pnlReajuste->hide();

    // Connects a signal to a method of this form through ui::guarded, so that an exception from a
    // query or a save does not pass through Qt's event loop, which is not built to carry it.
    const auto liga = [this](auto *sender, auto signal, void (TfrmPrecoDifCliente::*h)()) {
        connect(sender, signal, this, [this, h] { ui::guarded([this, h] { (this->*h)(); }); });
    };
    liga(dbeCodCli, &QLineEdit::editingFinished, &TfrmPrecoDifCliente::dbeCodCliExit);
    liga(dbeCodProd, &QLineEdit::editingFinished, &TfrmPrecoDifCliente::dbeCodProdExit);
    liga(dbeValor, &QLineEdit::editingFinished, &TfrmPrecoDifCliente::dbeValorExit);
    liga(edtPercReajuste, &QLineEdit::editingFinished, &TfrmPrecoDifCliente::edtPercReajusteExit);
    liga(tlbReajusta, &QPushButton::clicked, &TfrmPrecoDifCliente::tlbReajustaClick);
    liga(fechar, &QPushButton::clicked, &TfrmPrecoDifCliente::actFecharReajusteExecute);
    // The picker buttons of the detail page pass an empty code, which converts to 0 and so makes
    // the lookup open the picker. They do nothing while the row is only viewed, since a choice
    // belongs to a row being edited.
    connect(sbtPesqCli, &QToolButton::clicked, this, [this] {
        ui::guarded([this] {
            if (editando())
                BuscaClientePrecoDif(QString());
        });
    });
    connect(sbtPesqProd, &QToolButton::clicked, this, [this] {
        ui::guarded([this] {
            if (editando())
                BuscaProdutoPrecoDif(QString(), false);
        });
    });
    // No editing check here: the panel's product belongs to the readjustment and is not written
    // into precos.
    connect(speedButton1, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { BuscaProdutoPrecoDif(QString(), true); }); });
    connect(edtCodProd, &QLineEdit::editingFinished, this, [this] {
        ui::guarded([this] {
            // Closing the panel can take the focus out of this box, which emits editingFinished;
            // fechandoPainel_ keeps that from starting another lookup. An empty box is left alone
            // too, where the detail boxes would open the picker.
            if (!fechandoPainel_ && !edtCodProd->text().isEmpty())
                BuscaProdutoPrecoDif(edtCodProd->text(), true);
        });
    });
}

// Hides all fields, then shows and labels the six listed ones, and finally moves their grid
// sections into the order of the list. It runs after each search and after a successful save. A
// closed dataset is left as it is.
void TfrmPrecoDifCliente::rotulaLista()
{
    if (!precos.Active())
        return;
    const QList<QPair<const char *, const char *>> colunas{{"NOME", "Vendedor"},
                                                           {"COD_CLI", "Cód.Cliente"},
                                                           {"RAZAO_SOCIAL", "Razão Social"},
                                                           {"NOME_FANTASIA", "Nome Fantasia"},
                                                           {"PRODUTO", "Produto"},
                                                           {"VALOR_VENDA", "Valor Venda"}};
    for (int i = 0; i < precos.FieldCount(); ++i)
        precos.Fields(i).SetVisible(false);
    for (const auto &[nome, titulo] : colunas)
        if (db::Field *f = precos.FindField(QLatin1String(nome))) {
            f->SetVisible(true);
            f->SetDisplayLabel(S(titulo));
        }
    precos.FieldByName(QStringLiteral("VALOR_VENDA")).SetDisplayFormat(QStringLiteral("#,##0.00"));
    precos.FieldByName(QStringLiteral("LUCRO")).SetDisplayFormat(QStringLiteral("#,##0.00"));
    QHeaderView *header = dbGridMain->horizontalHeader();
    int visual = 0;
    for (const auto &coluna : colunas) {
        // A field's model column and its place on screen differ once sections have moved, so
        // visualIndex is asked anew on each pass. visual advances only for a column that was
        // found, which leaves no gap: if NOME were absent, COD_CLI would take place 0.
        const int logical = model()->columnOf(QLatin1String(coluna.first));
        if (logical >= 0)
            header->moveSection(header->visualIndex(logical), visual++);
    }
    dbGridMain->resizeColumnsToContents();
}

void TfrmPrecoDifCliente::FormShow()
{
    TfrmTempManut::FormShow();
    edtTxtPesquisa->setFocus();
    PesquisaPrecosDiferenciados(false);
}

void TfrmPrecoDifCliente::Pesquisar()
{
    // On key release, with the text as it now stands.
    PesquisaPrecosDiferenciados(true);
}

// Ticking the box reloads the full list. Unticking it does not start a search here.
void TfrmPrecoDifCliente::ckbTodosRegistrosClick()
{
    TfrmTempManut::ckbTodosRegistrosClick();
    if (ckbTodosRegistros->isChecked())
        PesquisaPrecosDiferenciados(false);
}

// Starts from sqlLista each time, so conditions of an earlier search do not pile up. The column
// chosen by the option buttons serves both as filter and as first sort key, with the price second.
// The user's text goes in as the parameter TEXTO; the column joined into the SQL is one of three
// fixed names.
void TfrmPrecoDifCliente::PesquisaPrecosDiferenciados(bool filtrado)
{
    const QString coluna = rdbOpc1->isChecked()   ? QStringLiteral("C.RAZAO_SOCIAL")
                           : rdbOpc2->isChecked() ? QStringLiteral("C.NOME_FANTASIA")
                                                  : QStringLiteral("P.DESCRICAO");
    QString sql = sqlLista;
    // With Razão Social chosen and ckbPorSemelhanca off, the text gains " AND C.RAZAO_SOCIAL =
    // :TEXTO". With it on, likeOperator supplies the comparison and likeContains prepares the
    // value below, so both places have to follow the same check box.
    if (filtrado)
        sql += QStringLiteral(" AND ") + coluna +
               (ckbPorSemelhanca->isChecked() ? db::likeOperator(QStringLiteral(":TEXTO"))
                                              : QStringLiteral(" = :TEXTO"));
    // The collation clause follows the column directly because it qualifies that sort key and not
    // the price.
    sql += QStringLiteral(" ORDER BY ") + coluna +
           db::textCollationClause(precos.database()->engine()) +
           QStringLiteral(", CP.VALOR_VENDA");
    // The order is close, set the SQL, fill the parameters, open: the parameters belong to the new
    // text and cannot be filled earlier. TEXTO exists only in the filtered form and is set only
    // then.
    precos.Close();
    precos.setSql(sql);
    precos.ParamByName(QStringLiteral("COD_EMP")).SetValue(db::currentCompany());
    if (filtrado) {
        const QString texto = edtTxtPesquisa->text();
        precos.ParamByName(QStringLiteral("TEXTO"))
            .SetValue(ckbPorSemelhanca->isChecked() ? db::likeContains(texto) : texto);
    }
    precos.Open();
    rotulaLista();
}

void TfrmPrecoDifCliente::limpaCliente()
{
    edtRazaoSocial->clear();
    edtNomeFantasia->clear();
}

// Clears the purchase price together with the name, so that dbeValorExit does not work out a
// profit from the product of an earlier row.
void TfrmPrecoDifCliente::limpaProduto()
{
    edtDescricao->clear();
    vrCompra_ = 0;
}

// Shows the names of a customer, from a typed code or from the picker. An empty, zero or
// non-numeric code opens the picker while editing and does nothing otherwise. A picked code is
// written to COD_CLI here, whereas for a typed one only the names are fetched. A picker closed
// without a choice leaves the row as it was.
void TfrmPrecoDifCliente::BuscaClientePrecoDif(const QString &codigo)
{
    int cod = codigo.trimmed().toInt();
    if (cod <= 0) {
        if (!editando())
            return;
        cod = pesquisaCliente ? pesquisaCliente() : ConsultaClienteModal(this);
        if (cod <= 0)
            return;
        precos.FieldByName(QStringLiteral("COD_CLI")).SetValue(cod);
        // The box is refreshed before the focus moves. Leaving dbeCodCli runs dbeCodCliExit, which
        // would otherwise read the old text, and an empty one would open the picker again.
        binder_->load();
        dbeCodProd->setFocus();
    }
    const std::optional<app::NomesCadastro> nomes =
        app::NomesCliente(db_, db::currentCompany(), cod);
    // The names are cleared for an unknown code, or those of the previous customer would stand
    // beside it.
    if (!nomes) {
        limpaCliente();
        MensagemSistema(S("Cliente não cadastrado!"), QStringLiteral("I"));
        dbeCodCli->setFocus();
        return;
    }
    edtRazaoSocial->setText(nomes->razaoSocial.trimmed());
    edtNomeFantasia->setText(nomes->fantasia.trimmed());
}

// Serves two places: with painel set it fills the readjustment panel, otherwise the detail page. A
// code that does not convert to a positive number opens the picker, and pesquisou remembers this
// so that the focus moves on to the percentage or the price; after a typed code that is found, the
// focus stays where the user put it.
void TfrmPrecoDifCliente::BuscaProdutoPrecoDif(const QString &codigo, bool painel)
{
    int cod = codigo.trimmed().toInt();
    const bool pesquisou = cod <= 0;
    if (pesquisou) {
        cod = pesquisaProduto ? pesquisaProduto() : ConsultaProdutoModal();
        if (cod <= 0)
            return;
    }
    // The values are read below by position: 0 description, 1 sale price, 2 profit, 3 commission,
    // 4 purchase price. A change to the column order has to be carried through to the q.value
    // calls.
    QSqlQuery q = db_.exec(QStringLiteral("SELECT DESCRICAO, VR_VENDA, LUCRO, COMISSAO, VR_COMPRA"
                                          " FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"),
                           {db::currentCompany(), cod});
    if (!q.next()) {
        MensagemSistema(S("Produto não cadastrado!"), QStringLiteral("I"));
        (painel ? edtCodProd : dbeCodProd)->setFocus();
        return;
    }
    const QString descricao = q.value(0).toString().trimmed();
    // The panel's branch returns before the code that writes into precos. The product found is
    // kept in produtoPainel_, which tlbReajustaClick passes on.
    if (painel) {
        produtoPainel_ = cod;
        edtCodProd->setText(QString::number(cod));
        edtDescProd->setText(descricao);
        if (pesquisou)
            edtPercReajuste->setFocus();
        return;
    }
    edtDescricao->setText(descricao);
    // Kept for dbeValorExit, which needs the purchase price when the sale price changes, in an
    // edited row as in a new one. A null in the database converts to 0.
    vrCompra_ = q.value(4).toDouble();
    // A row being edited keeps its own price; a new one may take three values from the product's
    // record. The code is stored whatever the answer, so the load at the end is needed in both
    // cases.
    if (precos.State() == db::DatasetState::Insert && !editandoMarca_) {
        precos.FieldByName(QStringLiteral("COD_PROD")).SetValue(cod);
        if (ConfirmacaoSistema(S("Deseja atribuir os valores de venda, lucro e comissão do"
                                 " cadastro do produto?"),
                               pesquisou ? QStringLiteral("S") : QStringLiteral("N"))) {
            precos.FieldByName(QStringLiteral("VALOR_VENDA")).SetValue(q.value(1).toDouble());
            precos.FieldByName(QStringLiteral("LUCRO")).SetValue(q.value(2).toDouble());
            precos.FieldByName(QStringLiteral("COMISSAO")).SetValue(q.value(3).toDouble());
        }
        binder_->load();
    }
    if (pesquisou)
        dbeValor->setFocus();
}

// An insert needs an open dataset, so a closed one is opened first, with the company parameter its
// query calls for. Once the base class has started the row, the names and purchase price of the
// previous record are cleared, or they would stand beside the new entry. Readjusting is hidden
// until the row is saved or cancelled.
void TfrmPrecoDifCliente::actNovoExecute()
{
    if (!precos.Active()) {
        precos.ParamByName(QStringLiteral("COD_EMP")).SetValue(db::currentCompany());
        precos.Open();
    }
    TfrmTempManut::actNovoExecute();
    limpaCliente();
    limpaProduto();
    editandoMarca_ = false;
    actReajustar->setVisible(false);
    binder_->load();
    dbeCodCli->setFocus();
}

// The state is tested after the base class's step, because without an edit in progress the flag
// and the action must stay as they are. The lookups then fill the names and vrCompra_, on which a
// later change of price depends.
void TfrmPrecoDifCliente::actAlterarExecute()
{
    TfrmTempManut::actAlterarExecute();
    if (!editando())
        return;
    // Set before the lookups, because BuscaProdutoPrecoDif tests it before offering the product's
    // values.
    editandoMarca_ = true;
    BuscaClientePrecoDif(precos.FieldByName(QStringLiteral("COD_CLI")).AsString());
    BuscaProdutoPrecoDif(precos.FieldByName(QStringLiteral("COD_PROD")).AsString(), false);
    actReajustar->setVisible(false);
}

// Also the way out for an entry that actSalvarExecute turns down, so it has to leave the form as
// ready for the next action as a cancel by the user does.
void TfrmPrecoDifCliente::actCancelarExecute()
{
    TfrmTempManut::actCancelarExecute();
    editandoMarca_ = false;
    limpaCliente();
    limpaProduto();
    actReajustar->setVisible(true);
}

// Leaving the box empty during an edit opens the picker, since the text converts to 0. Outside an
// edit the text is ignored.
void TfrmPrecoDifCliente::dbeCodCliExit()
{
    if (editando())
        BuscaClientePrecoDif(dbeCodCli->text());
}

// Follows the customer's pattern, with one addition: on a new row, a product that is found also
// leads to the question about taking over its values.
void TfrmPrecoDifCliente::dbeCodProdExit()
{
    if (editando())
        BuscaProdutoPrecoDif(dbeCodProd->text(), false);
}

// Works out LUCRO anew from the purchase price and the price just entered. An empty or zero price
// leaves the old figure, and so does a calculation without a result. Otherwise the boxes are
// loaded again, since dbeLucro shows what the field holds.
void TfrmPrecoDifCliente::dbeValorExit()
{
    if (!editando())
        return;
    const db::Field &valor = precos.FieldByName(QStringLiteral("VALOR_VENDA"));
    if (valor.IsNull() || valor.AsFloat() == 0)
        return;
    if (const std::optional<double> lucro = CalculaLucro(vrCompra_, valor.AsFloat())) {
        precos.FieldByName(QStringLiteral("LUCRO")).SetValue(*lucro);
        binder_->load();
    }
}

// Checks in a fixed order: required fields, an earlier price for the same customer and product
// (new rows only), a network price. A missing field or a failed write returns without cancelling,
// so the user can correct the entry; a refused question or a network price cancels it through
// actCancelarExecute.
void TfrmPrecoDifCliente::actSalvarExecute()
{
    if (!editando())
        return;
    const bool inserindo = precos.State() == db::DatasetState::Insert;
    const QString acao = inserindo ? QStringLiteral("inserir") : QStringLiteral("editar");
    const int empresa = db::currentCompany();
    const int cliente = precos.FieldByName(QStringLiteral("COD_CLI")).AsInteger();
    const int produto = precos.FieldByName(QStringLiteral("COD_PROD")).AsInteger();
    // Every check and question before anything is written.
    if (!ValidateRequiredFields())
        return;
    // Only notes the user's consent. Removing the earlier price is left to GravaPrecoDiferenciado,
    // so that it is still there if the network check below stops the save.
    bool excluiAnterior = false;
    if (inserindo) {
        if (const std::optional<PrecoAnterior> anterior =
                PrecoDiferenciadoExiste(db_, empresa, cliente, produto)) {
            if (!ConfirmacaoSistema(PerguntaPrecoAnterior(*anterior), QStringLiteral("S"))) {
                actCancelarExecute();
                return;
            }
            excluiAnterior = true;
        }
    }
    // Applies to new and edited rows alike; acao merely puts the right verb, "inserir" or
    // "editar", into the message.
    if (const std::optional<PrecoRede> rede = VerificaPrecoRede(db_, empresa, cliente, produto)) {
        MensagemSistema(MensagemPrecoRede(*rede, acao), QStringLiteral("I"));
        actCancelarExecute();
        return;
    }
    try {
        // The base class's save goes in as a callback, so GravaPrecoDiferenciado decides when it
        // runs in relation to the earlier price. A false result and an exception both return
        // before the flag and the action are reset.
        if (!GravaPrecoDiferenciado(db_, precos, empresa, excluiAnterior,
                                    [this] { TfrmTempManut::actSalvarExecute(); }))
            return;
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
        return;
    }
    editandoMarca_ = false;
    actReajustar->setVisible(true);
    rotulaLista();
}

void TfrmPrecoDifCliente::actReajustarExecute()
{
    painel_ = true;
    // Lets the panel's product box look codes up again after an earlier close raised the flag.
    fechandoPainel_ = false;
    pnlReajuste->show();
    edtCodProd->setFocus();
}

void TfrmPrecoDifCliente::actFecharReajusteExecute()
{
    // Has to precede the setFocus below, which can make edtCodProd emit editingFinished.
    fechandoPainel_ = true;
    painel_ = false;
    edtTxtPesquisa->setFocus();
    pnlReajuste->hide();
}

// Rewrites the percentage with two decimals. A point is turned into a comma first, so 2.5 and 2,5
// read alike. An empty box stays empty, which lets tlbReajustaClick tell a missing value from
// zero.
void TfrmPrecoDifCliente::edtPercReajusteExit()
{
    const QString texto = edtPercReajuste->text().trimmed();
    if (texto.isEmpty())
        return;
    edtPercReajuste->setText(
        formatFloat(QStringLiteral("0.00"), TextoParaValor(QString(texto).replace(u'.', u','))));
}

// Checks product and percentage first, and a refusal puts the focus on the box concerned. The
// endings differ: failure and success close and empty the panel, while a product with no price to
// adjust leaves it open with its entries.
void TfrmPrecoDifCliente::tlbReajustaClick()
{
    if (produtoPainel_ <= 0 || edtCodProd->text().isEmpty()) {
        MensagemSistema(S("Produto deve ser informado!"), QStringLiteral("I"));
        edtCodProd->setFocus();
        return;
    }
    const QString texto = edtPercReajuste->text().trimmed();
    if (texto.isEmpty()) {
        MensagemSistema(S("Percentual de reajuste deve ser informado!"), QStringLiteral("I"));
        edtPercReajuste->setFocus();
        return;
    }
    const double percentual = TextoParaValor(QString(texto).replace(u'.', u','));
    // Written as a negated test so that a NaN is refused along with 0 and negative numbers;
    // percentual <= 0 would let it pass.
    if (!(percentual > 0)) {
        MensagemSistema(S("Percentual de reajuste deve ser maior que zero!"), QStringLiteral("I"));
        edtPercReajuste->setFocus();
        return;
    }
    // Closes the panel before emptying its boxes, with fechandoPainel_ raised by then.
    // produtoPainel_ returns to 0, so the next readjustment must name its product again, and the
    // list is read anew to show the prices now stored.
    const auto limpa = [this] {
        stbPrincipal->clearMessage();
        actFecharReajusteExecute();
        edtCodProd->clear();
        edtDescProd->clear();
        edtPercReajuste->clear();
        produtoPainel_ = 0;
        PesquisaPrecosDiferenciados(false);
    };
    stbPrincipal->showMessage(S("Processando reajuste..."));
    int reajustados = 0;
    try {
        reajustados = ReajustaPrecosProduto(db_, db::currentCompany(), produtoPainel_, percentual);
    } catch (const std::exception &e) {
        // Runs before the message, so panel and list are already reset while the message box is
        // open.
        limpa();
        MensagemSistema(S("Problemas ao reajustar o produto! Msg Org: ") + errorMessage(e),
                        QStringLiteral("I"));
        return;
    }
    if (reajustados == 0) {
        stbPrincipal->clearMessage();
        MensagemSistema(S("Não existe nenhum preço diferenciado a ser reajustado para o produto"
                          " selecionado."),
                        QStringLiteral("I"));
        PesquisaPrecosDiferenciados(false);
        return;
    }
    limpa();
    MensagemSistema(S("Reajuste efetuado com sucesso!"), QStringLiteral("I"));
}

} // namespace tarvo::pricing
