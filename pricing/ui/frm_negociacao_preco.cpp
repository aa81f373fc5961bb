/*
 * Runs the price negotiation register, a searchable list plus a detail tab for adding, changing
 * and deleting records, over the dataset adodtsNegocPreco. Searches rebuild its SQL from sqlBase_,
 * and the current record is copied into the detail editors only in Browse state. binder_ ties the
 * negotiated values, radio buttons and user to their fields; codes and dates are moved by hand,
 * with cliente_ and produto_ holding the last codes found. A save writes the dates, validates,
 * checks for conflicts and hands the base class's save to GravaNegociacao. senha_ holds the drawn
 * code from the start of an insert until it is saved or cancelled.
 */
#include "pricing/ui/frm_negociacao_preco.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/rights.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "pricing/negociacao_precos.h"
#include "pricing/ui/consultas_modais.h"
#include "pricing/ui/frm_negoc_preco_aglutina.h"
#include "sales/tdm_venda.h"

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::pricing {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Builds a grey display field that Tab and the mouse skip. A width of 0 sets no fixed width, so
// the layout may stretch the field.
QLineEdit *somenteLeitura(QWidget *parent, const char *name, int width)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, QColor(236, 236, 236));
    e->setPalette(p);
    if (width > 0)
        e->setFixedWidth(width);
    return e;
}

// Nine digits at most keep the code within an int. Empty text is acceptable to the validator as
// well, so leaving a blank field still emits editingFinished and reaches the exit handlers.
QLineEdit *codigo(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setFixedWidth(90);
    e->setAlignment(Qt::AlignRight);
    // Only digits (backspace is never blocked by a validator).
    e->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), e));
    return e;
}

QToolButton *botaoPesquisa(QWidget *parent, const char *name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QStringLiteral("..."));
    b->setToolTip(S("Pesquisar Alt + P"));
    return b;
}

// Qt reads a two-digit year as 19yy, so years before 1950 are moved up a century: 15/03/26 is read
// as 1926 and becomes 2026, while 15/03/75 stays 1975. The window is therefore 1950 to 2049. A
// blank or incomplete date gives an invalid QDate, which callers must test.
QDate leData(const QString &texto)
{
    QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yy"));
    if (d.isValid() && d.year() < 1950)
        d = d.addYears(100);
    return d;
}

// The list's columns in order with their titles; kept by the grid while the search reopens the
// dataset, so any path that opens it shows these titles.
const QList<QPair<const char *, const char *>> &colunasLista()
{
    // Built once and shared by the constructor, which gives the model its columns, and by
    // rotulaLista, which also takes the grid's left-to-right order from it. Reordering entries
    // here reorders the list on screen.
    static const QList<QPair<const char *, const char *>> colunas{
        {"NOME_FANTASIA", "Cliente"},
        {"DESCRICAO", "Produto"},
        {"VLR_VENDA", "Vlr.Venda"},
        {"VLR_COMPRA", "Vlr.Compra"},
        {"PERC_COMISSAO", "% Com."},
        {"VLR_NEGOC", "Vlr.Negoc."},
        {"PERC_COMISSAO_NEGOC", "% Com.Negoc."},
        {"Desc_TipoValidade", "Tipo.Validade"},
        {"DT_VAL_INI", "Dt.Val.Ini."},
        {"DT_VAL_FIM", "Dt.Val.Fim"},
        {"Desc_Status", "Status"},
        {"DT_NEGOCIACAO", "Dt.Negoc."},
        {"DT_ALTERA", "Dt.Alteração"},
        {"USUARIO", "Usuário"}};
    return colunas;
}

} // namespace

// Without a data module from the caller the form creates its own and owns it through proprio_; a
// module passed in is only borrowed. Members are initialised in declaration order, so proprio_ has
// to be declared before venda_, and venda_ before db_, because each initialiser reads the one
// before it.
TfrmNegociacaoPreco::TfrmNegociacaoPreco(sales::Tdm_venda *venda, QWidget *parent)
    : ui::TfrmTempManut(parent), proprio_(venda ? nullptr
                                                : std::make_unique<sales::Tdm_venda>(
                                                      db::TRyApplicationContext::ADOConnection())),
      venda_(venda ? venda : proprio_.get()), db_(venda_->Connection())
{
    setObjectName(QStringLiteral("TfrmNegociacaoPreco"));
    setWindowTitle(S(":: Negociação de Preços ::"));
    db::Dataset &d = venda_->adodtsNegocPreco;
    // Keeps the query as it stood before any filter. Each search starts from this copy, so
    // conditions don't pile up from one search to the next.
    sqlBase_ = d.sql();
    d.setUpdateTable(QStringLiteral("VD_NEGOCPRECO"));
    setDataset(&d);
    QList<db::DatasetModel::Column> colunas;
    for (const auto &[nome, titulo] : colunasLista())
        colunas.append({QLatin1String(nome), S(titulo)});
    model()->setColumns(colunas);
    setRoutine(QStringLiteral("Vendas"), 7, 1);
    edtUniqueTable->setText(QStringLiteral("VD_NEGOCPRECO"));
    rdbOpc1->setText(QStringLiteral("Cliente"));
    rdbOpc2->setText(QStringLiteral("Produto"));
    rdbOpc3->hide();

    ActAglutinar = new QAction(QStringLiteral("Aglutinar Senhas"), this);
    ActAglutinar->setObjectName(QStringLiteral("ActAglutinar"));
    ActAglutinar->setToolTip(S("Junta senhas de negociação"));
    auto *aglutinar = new QToolButton(tlbPrincipal);
    aglutinar->setObjectName(QStringLiteral("tlbAglutinar"));
    aglutinar->setDefaultAction(ActAglutinar);
    aglutinar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // addWidget wraps the button in a second action, and QToolBar shows or hides the widget
    // through that one. It is kept so that the handler below can pass on ActAglutinar's
    // visibility.
    QAction *noToolbar = tlbPrincipal->addWidget(aglutinar);
    // The toolbar shows the button only while the action is visible.
    connect(ActAglutinar, &QAction::changed, noToolbar,
            [this, noToolbar] { noToolbar->setVisible(ActAglutinar->isVisible()); });
    connect(ActAglutinar, &QAction::triggered, this,
            [this] { ui::guarded([this] { ActAglutinarExecute(); }); });

    buildDetail();
    rebindAction(actNovo, &TfrmNegociacaoPreco::actNovoExecute);
    rebindAction(actAlterar, &TfrmNegociacaoPreco::actAlterarExecute);
    rebindAction(actSalvar, &TfrmNegociacaoPreco::actSalvarExecute);
    rebindAction(actCancelar, &TfrmNegociacaoPreco::actCancelarExecute);
    rebindAction(actExcluir, &TfrmNegociacaoPreco::actExcluirExecute);
    // Drops the handlers already on this signal before adding the form's own.
    // ckbTodosRegistrosClick calls the base version itself, so a connection left in place could
    // run that work twice.
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, nullptr, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { ckbTodosRegistrosClick(); }); });
    // Each tab change reloads the customer and product of the current record, which does nothing
    // during an insert or edit, and offers the merge only on the search tab.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        ui::guarded([this] {
            CarregaClienteProduto();
            ActAglutinar->setVisible(pgcPrincipal->currentWidget() == tbsPesquisa);
        });
    });
    // Moving through the list refreshes the dates, which binder_ doesn't handle. While a record is
    // being edited the refresh is skipped, as it would replace dates typed but not yet written by
    // gravaDatas.
    d.AfterScroll = [this](db::Dataset &) {
        if (!editando())
            mostraDatas();
    };
}

// The dataset can outlive the form when the caller supplied the data module, so the callback that
// captures this is removed first. The binder goes next, while the dataset it refers to still
// exists, and the dataset is closed only once the form has let go of it.
TfrmNegociacaoPreco::~TfrmNegociacaoPreco()
{
    venda_->adodtsNegocPreco.AfterScroll = nullptr;
    delete binder_;
    setDataset(nullptr);
    venda_->adodtsNegocPreco.Close();
}

int TfrmNegociacaoPreco::empresa() const
{
    return db::currentCompany();
}

// Insert and Edit both count as editing. Handlers that reload or reopen the dataset ask this
// first, so that a pending record isn't lost.
bool TfrmNegociacaoPreco::editando() const
{
    const db::DatasetState s = venda_->adodtsNegocPreco.State();
    return s == db::DatasetState::Insert || s == db::DatasetState::Edit;
}

bool TfrmNegociacaoPreco::inserindo() const
{
    return venda_->adodtsNegocPreco.State() == db::DatasetState::Insert;
}

// Builds the detail tab and decides who fills each editor. Those given to binder_ follow their
// field; the codes, names, product values, dates and change time are filled by this class's own
// methods. binder_ is created first because the lambdas and radio groups below register with it.
void TfrmNegociacaoPreco::buildDetail()
{
    db::Dataset &d = venda_->adodtsNegocPreco;
    binder_ = new ui::DatasetEditorBinder(d);
    auto *page = new QVBoxLayout(tbsDetalhe);

    auto *grbCliente = new QGroupBox(QStringLiteral("Cliente"), tbsDetalhe);
    auto *linhaCli = new QHBoxLayout(grbCliente);
    dbeCodCli = codigo(grbCliente, "dbeCodCli");
    btnPesqCliente = botaoPesquisa(grbCliente, "btnPesqCliente");
    edtNomeCliente = somenteLeitura(grbCliente, "edtNomeCliente", 0);
    linhaCli->addWidget(dbeCodCli);
    linhaCli->addWidget(btnPesqCliente);
    linhaCli->addWidget(edtNomeCliente, 1);
    page->addWidget(grbCliente);

    auto *grbProduto = new QGroupBox(QStringLiteral("Produto"), tbsDetalhe);
    auto *produto = new QVBoxLayout(grbProduto);
    auto *linhaProd = new QHBoxLayout;
    dbeCodProd = codigo(grbProduto, "dbeCodProd");
    btnPesqProduto = botaoPesquisa(grbProduto, "btnPesqProduto");
    edtDescProduto = somenteLeitura(grbProduto, "edtDescProduto", 0);
    linhaProd->addWidget(dbeCodProd);
    linhaProd->addWidget(btnPesqProduto);
    linhaProd->addWidget(edtDescProduto, 1);
    produto->addLayout(linhaProd);
    auto *valores = new QHBoxLayout;
    // Adds a label and a display field to the product row. These show what BuscaProduto read from
    // the product table and aren't tied to the negotiation's own fields.
    const auto valor = [&](const char *rotulo, const char *nome) {
        valores->addWidget(new QLabel(S(rotulo), grbProduto));
        QLineEdit *e = somenteLeitura(grbProduto, nome, 100);
        e->setAlignment(Qt::AlignRight);
        valores->addWidget(e);
        return e;
    };
    edtVrVenda = valor("Valor de Venda", "edtVrVenda");
    edtVrCompra = valor("Valor de Compra", "edtVrCompra");
    edtComissao = valor("% Comissão", "edtComissao");
    edtEstoque = valor("Saldo Estoque", "edtEstoque");
    valores->addStretch(1);
    produto->addLayout(valores);
    page->addWidget(grbProduto);

    auto *negociado = new QHBoxLayout;
    // Adds a label and an editor tied to a numeric field with two decimals, so ValidaNegociacao
    // can read the value from the dataset instead of parsing text.
    const auto numero = [&](const char *rotulo, const char *nome, const char *campo) {
        negociado->addWidget(new QLabel(S(rotulo), tbsDetalhe));
        auto *e = new QLineEdit(tbsDetalhe);
        e->setObjectName(QLatin1String(nome));
        e->setFixedWidth(100);
        e->setAlignment(Qt::AlignRight);
        binder_->bindNumber(e, QLatin1String(campo), 2);
        negociado->addWidget(e);
        return e;
    };
    dbeVlrNegoc = numero("Vlr.Venda Negociado", "dbeVlrNegoc", "VLR_NEGOC");
    dbePercComissaoNegoc =
        numero("% Comissão Negociado", "dbePercComissaoNegoc", "PERC_COMISSAO_NEGOC");
    negociado->addStretch(1);
    page->addLayout(negociado);

    auto *linhaValStatus = new QHBoxLayout;
    auto *grbValidade = new QGroupBox(QStringLiteral("Validade"), tbsDetalhe);
    auto *validade = new QFormLayout(grbValidade);
    auto *tipo = new QHBoxLayout;
    rdbProxPedido = new QRadioButton(S("Próx.Pedido"), grbValidade);
    rdbProxPedido->setObjectName(QStringLiteral("rdbProxPedido"));
    rdbPeriodo = new QRadioButton(S("Período"), grbValidade);
    rdbPeriodo->setObjectName(QStringLiteral("rdbPeriodo"));
    tipo->addWidget(rdbProxPedido);
    tipo->addWidget(rdbPeriodo);
    tipo->addStretch(1);
    validade->addRow(QStringLiteral("Tipo Validade"), tipo);
    auto *periodo = new QHBoxLayout;
    edtDtValIni = new QLineEdit(grbValidade);
    edtDtValIni->setObjectName(QStringLiteral("edtDtValIni"));
    // With no digits typed the masked text still contains the slashes, so emptiness can't be
    // tested with isEmpty. leData turns such text into an invalid date and gravaDatas stores it as
    // null.
    edtDtValIni->setInputMask(QStringLiteral("99/99/99;_"));
    edtDtValIni->setFixedWidth(80);
    edtDtValFim = new QLineEdit(grbValidade);
    edtDtValFim->setObjectName(QStringLiteral("edtDtValFim"));
    edtDtValFim->setInputMask(QStringLiteral("99/99/99;_"));
    edtDtValFim->setFixedWidth(80);
    periodo->addWidget(edtDtValIni);
    periodo->addWidget(new QLabel(S("até"), grbValidade));
    periodo->addWidget(edtDtValFim);
    periodo->addStretch(1);
    validade->addRow(S("Período de Validade"), periodo);
    // The field holds P for the next order and D for a period. actNovoExecute starts a record with
    // P.
    binder_->bindRadios({{rdbProxPedido, QStringLiteral("P")}, {rdbPeriodo, QStringLiteral("D")}},
                        QStringLiteral("TIPO_VALIDADE"));
    linhaValStatus->addWidget(grbValidade, 2);

    auto *grbStatus = new QGroupBox(QStringLiteral("Status"), tbsDetalhe);
    auto *status = new QHBoxLayout(grbStatus);
    rdbCadastrado = new QRadioButton(QStringLiteral("Cadastrado"), grbStatus);
    rdbCadastrado->setObjectName(QStringLiteral("rdbCadastrado"));
    rdbUtilizado = new QRadioButton(QStringLiteral("Utilizado"), grbStatus);
    rdbUtilizado->setObjectName(QStringLiteral("rdbUtilizado"));
    status->addWidget(rdbCadastrado);
    status->addWidget(rdbUtilizado);
    // The field holds A for a registered negotiation and F for a used one. Records already at F
    // are refused by actAlterarExecute and actExcluirExecute.
    binder_->bindRadios({{rdbCadastrado, QStringLiteral("A")}, {rdbUtilizado, QStringLiteral("F")}},
                        QStringLiteral("STATUS"));
    linhaValStatus->addWidget(grbStatus, 1);
    page->addLayout(linhaValStatus);
    page->addStretch(1);

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(S("Usuário"), tbsDetalhe));
    dbeUsuario = somenteLeitura(tbsDetalhe, "dbeUsuario", 200);
    binder_->bindDisplay(dbeUsuario, QStringLiteral("USUARIO"));
    rodape->addWidget(dbeUsuario);
    rodape->addWidget(new QLabel(S("Data Alteração"), tbsDetalhe));
    dbeDtAltera = somenteLeitura(tbsDetalhe, "dbeDtAltera", 130);
    rodape->addWidget(dbeDtAltera);
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(S("Senha Negociação"), tbsDetalhe));
    lblSenha = new QLabel(tbsDetalhe);
    lblSenha->setObjectName(QStringLiteral("lblSenha"));
    lblSenha->setMinimumWidth(60);
    QFont grande = lblSenha->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 4);
    lblSenha->setFont(grande);
    rodape->addWidget(lblSenha);
    page->addLayout(rodape);

    // The codes are typed only while inserting or editing.
    dbeCodCli->setReadOnly(true);
    dbeCodProd->setReadOnly(true);
    connect(dbeCodCli, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { dbeCodCliExit(); }); });
    connect(dbeCodProd, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { dbeCodProdExit(); }); });
    connect(btnPesqCliente, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { btnPesqClienteClick(); }); });
    connect(btnPesqProduto, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { btnPesqProdutoClick(); }); });
}

// Sets titles, formats and column order on the open dataset. PesquisaNegociacoes and a successful
// save call it again.
void TfrmNegociacaoPreco::rotulaLista()
{
    db::Dataset &d = venda_->adodtsNegocPreco;
    if (!d.Active())
        return;
    const auto &colunas = colunasLista();
    // Hides every field first, so columns the query returns beyond the list, such as keys, stay
    // out of view. The loop after it shows the listed ones again.
    for (int i = 0; i < d.FieldCount(); ++i)
        d.Fields(i).SetVisible(false);
    for (const auto &[nome, titulo] : colunas)
        if (db::Field *f = d.FindField(QLatin1String(nome))) {
            f->SetVisible(true);
            f->SetDisplayLabel(S(titulo));
        }
    for (const char *n :
         {"VLR_VENDA", "VLR_COMPRA", "PERC_COMISSAO", "VLR_NEGOC", "PERC_COMISSAO_NEGOC"})
        d.FieldByName(QLatin1String(n)).SetDisplayFormat(QStringLiteral("#,##0.00"));
    for (const char *n : {"DT_VAL_INI", "DT_VAL_FIM", "DT_NEGOCIACAO", "DT_ALTERA"})
        d.FieldByName(QLatin1String(n)).SetDisplayFormat(QStringLiteral("dd/mm/yy"));
    // moveSection works with screen positions, and each move shifts other columns, so the current
    // position is asked for anew each time. If DESCRICAO sits at position 3 when its turn comes
    // second, it moves from 3 to 1. A column the model lacks is skipped without using up a
    // position.
    QHeaderView *header = dbGridMain->horizontalHeader();
    int visual = 0;
    for (const auto &coluna : colunas) {
        const int logical = model()->columnOf(QLatin1String(coluna.first));
        if (logical >= 0)
            header->moveSection(header->visualIndex(logical), visual++);
    }
    dbGridMain->resizeColumnsToContents();
}

void TfrmNegociacaoPreco::FormShow()
{
    TfrmTempManut::FormShow();
    ActAglutinar->setVisible(true);
}

// The base class handles the event first and its result is returned unchanged; the refresh is only
// an addition on window activation.
bool TfrmNegociacaoPreco::event(QEvent *event)
{
    const bool r = TfrmTempManut::event(event);
    if (event->type() == QEvent::WindowActivate)
        ui::guarded([this] { FormActivate(); });
    return r;
}

// Repeats the last kind of search when the user comes back to the window. Closing a lookup opened
// during an edit also activates the window, and a search closes the dataset, so the test on
// editando keeps the pending record alive. With neither the box ticked nor a text typed, the list
// stays as it is.
void TfrmNegociacaoPreco::FormActivate()
{
    if (pgcPrincipal->currentWidget() != tbsPesquisa || editando())
        return;
    if (ckbTodosRegistros->isChecked())
        PesquisaNegociacoes(false);
    else if (!edtTxtPesquisa->text().isEmpty())
        PesquisaNegociacoes(true);
}

void TfrmNegociacaoPreco::Pesquisar()
{
    PesquisaNegociacoes(true);
}

// Ticking the box lists everything at once. Unticking runs no search here.
void TfrmNegociacaoPreco::ckbTodosRegistrosClick()
{
    TfrmTempManut::ckbTodosRegistrosClick();
    if (ckbTodosRegistros->isChecked())
        PesquisaNegociacoes(false);
}

// Reopens the list for the current company, filtered by the search text or whole. The dataset is
// closed before its SQL changes, and the parameters are set after setSql because they belong to
// the new text.
void TfrmNegociacaoPreco::PesquisaNegociacoes(bool filtrado)
{
    db::Dataset &d = venda_->adodtsNegocPreco;
    d.Close();
    QString sql = sqlBase_;
    // The condition has to go in front of the ORDER BY. It starts with AND, so sqlBase_ must
    // contain both a WHERE clause and a final ORDER BY written in capitals after a space.
    const int ordem = sql.lastIndexOf(QStringLiteral(" ORDER BY"));
    if (filtrado) {
        const QString coluna = rdbOpc2->isChecked() ? QStringLiteral("P.DESCRICAO")
                                                    : QStringLiteral("C.NOME_FANTASIA");
        // The column name comes from the two fixed choices above, while the typed text travels
        // only as the TEXTO parameter. The same check box picks the operator here and the form of
        // the value below, and the two must agree: likeContains goes with likeOperator, plain text
        // with the equals sign.
        const QString condicao =
            ckbPorSemelhanca->isChecked()
                ? QStringLiteral(" AND ") + coluna + db::likeOperator(QStringLiteral(":TEXTO"))
                : QStringLiteral(" AND ") + coluna + QStringLiteral(" = :TEXTO");
        sql.insert(ordem, condicao);
    }
    d.setSql(sql);
    d.ParamByName(QStringLiteral("COD_EMP")).SetValue(empresa());
    if (filtrado) {
        const QString texto = edtTxtPesquisa->text();
        d.ParamByName(QStringLiteral("TEXTO"))
            .SetValue(ckbPorSemelhanca->isChecked() ? db::likeContains(texto) : texto);
    }
    d.Open();
    rotulaLista();
}

// Looks the customer up in the current company and is the place where cliente_ gets a valid code.
// For an unknown code cliente_ becomes 0, the name is cleared and focus returns to the code, whose
// text stays so the user can correct it.
bool TfrmNegociacaoPreco::BuscaCliente(int codigo)
{
    const auto nome = app::NomeFantasiaCliente(db_, empresa(), codigo);
    if (!nome) {
        cliente_ = 0;
        edtNomeCliente->clear();
        MensagemSistema(S("Cliente não cadastrado!"), QStringLiteral("I"));
        dbeCodCli->setFocus();
        return false;
    }
    cliente_ = codigo;
    dbeCodCli->setText(QString::number(codigo));
    edtNomeCliente->setText(nome->trimmed());
    return true;
}

// Reads the product's present values into vrVenda_, vrCompra_ and comissao_, from where
// actSalvarExecute copies them into a new record. A null column reads as 0.
bool TfrmNegociacaoPreco::BuscaProduto(int codigo)
{
    QSqlQuery q = db_.exec(QStringLiteral("SELECT DESCRICAO, VR_VENDA, VR_COMPRA, COMISSAO, ESTOQUE"
                                          " FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"),
                           {empresa(), codigo});
    if (!q.next()) {
        // produto_ must be 0 before mostraProduto runs, since that is what makes it blank the
        // fields. The stock field isn't covered there and is cleared separately.
        produto_ = 0;
        vrVenda_ = vrCompra_ = comissao_ = 0;
        edtDescProduto->clear();
        mostraProduto();
        edtEstoque->clear();
        MensagemSistema(S("Produto não cadastrado!"), QStringLiteral("I"));
        dbeCodProd->setFocus();
        return false;
    }
    produto_ = codigo;
    dbeCodProd->setText(QString::number(codigo));
    edtDescProduto->setText(q.value(0).toString().trimmed());
    vrVenda_ = q.value(1).toDouble();
    vrCompra_ = q.value(2).toDouble();
    comissao_ = q.value(3).toDouble();
    mostraProduto();
    edtEstoque->setText(formatFloat(QStringLiteral("#,##0.000"), q.value(4).toDouble()));
    return true;
}

// With produto_ at 0 the fields are left empty instead of showing zero, so a missing product
// differs from one whose price really is 0.
void TfrmNegociacaoPreco::mostraProduto()
{
    const QString fmt = QStringLiteral("#,##0.00");
    edtVrVenda->setText(produto_ ? formatFloat(fmt, vrVenda_) : QString());
    edtVrCompra->setText(produto_ ? formatFloat(fmt, vrCompra_) : QString());
    edtComissao->setText(produto_ ? formatFloat(fmt, comissao_) : QString());
}

// Copies the dates of the current record to the editors. A closed or empty dataset, a field the
// query lacks and a null value all end as an empty editor.
void TfrmNegociacaoPreco::mostraDatas()
{
    const db::Dataset &d = venda_->adodtsNegocPreco;
    const bool linha = d.Active() && !d.IsEmpty();
    const auto data = [&](const char *campo) {
        const db::Field *f = linha ? d.FindField(QLatin1String(campo)) : nullptr;
        return f && !f->IsNull() ? f->AsDateTime().date() : QDate();
    };
    const QDate ini = data("DT_VAL_INI");
    const QDate fim = data("DT_VAL_FIM");
    edtDtValIni->setText(ini.isValid() ? ini.toString(QStringLiteral("dd/MM/yy")) : QString());
    edtDtValFim->setText(fim.isValid() ? fim.toString(QStringLiteral("dd/MM/yy")) : QString());
    // In Qt's date formats MM is the month and mm the minutes, so the two can't be swapped here.
    const db::Field *alt = linha ? d.FindField(QStringLiteral("DT_ALTERA")) : nullptr;
    dbeDtAltera->setText(alt && !alt->IsNull()
                             ? alt->AsDateTime().toString(QStringLiteral("dd/MM/yy hh:mm"))
                             : QString());
}

// Moves the typed dates into the record, so the dataset must be in Insert or Edit. Text that isn't
// a complete date is stored as null.
void TfrmNegociacaoPreco::gravaDatas()
{
    db::Dataset &d = venda_->adodtsNegocPreco;
    for (const auto &[editor, campo] :
         {QPair<QLineEdit *, const char *>{edtDtValIni, "DT_VAL_INI"},
          QPair<QLineEdit *, const char *>{edtDtValFim, "DT_VAL_FIM"}}) {
        const QDate data = leData(editor->text());
        d.FieldByName(QLatin1String(campo)).SetValue(data.isValid() ? QVariant(data) : QVariant());
    }
}

// Fills the detail tab from the current record. During an insert or edit it returns at once, so
// changing tabs doesn't overwrite what was typed. The product values shown are those of the
// product table today, which can differ from the VLR_VENDA and VLR_COMPRA saved with the
// negotiation.
void TfrmNegociacaoPreco::CarregaClienteProduto()
{
    const db::Dataset &d = venda_->adodtsNegocPreco;
    if (d.State() != db::DatasetState::Browse || d.IsEmpty())
        return;
    const db::Field &cli = d.FieldByName(QStringLiteral("COD_CLI"));
    const db::Field &prod = d.FieldByName(QStringLiteral("COD_PROD"));
    if (!cli.IsNull())
        BuscaCliente(cli.AsInteger());
    if (!prod.IsNull())
        BuscaProduto(prod.AsInteger());
    mostraDatas();
    lblSenha->clear();
}

// Starts an insert with empty editors, default field values and a freshly drawn code.
void TfrmNegociacaoPreco::actNovoExecute()
{
    db::Dataset &d = venda_->adodtsNegocPreco;
    // An insert needs an open dataset, and the user may come here without having searched, so the
    // list is opened for the current company first.
    if (!d.Active()) {
        d.ParamByName(QStringLiteral("COD_EMP")).SetValue(empresa());
        d.Open();
    }
    TfrmTempManut::actNovoExecute();
    // If the base class did not reach Insert, nothing below may run, as the SetValue calls need a
    // record under edit.
    if (!inserindo())
        return;
    ActAglutinar->setVisible(false);
    statusAlterar_.clear();
    // Resets the looked-up codes and values along with the editors; otherwise the previous
    // record's customer and product could be saved with this one.
    cliente_ = produto_ = 0;
    vrVenda_ = vrCompra_ = comissao_ = 0;
    for (QLineEdit *e : {dbeCodCli, edtNomeCliente, dbeCodProd, edtDescProduto, edtEstoque,
                         edtDtValIni, edtDtValFim, dbeDtAltera})
        e->clear();
    mostraProduto();
    dbeCodCli->setReadOnly(false);
    dbeCodProd->setReadOnly(false);
    d.FieldByName(QStringLiteral("COD_EMP")).SetValue(empresa());
    d.FieldByName(QStringLiteral("STATUS")).SetValue(QStringLiteral("A"));
    d.FieldByName(QStringLiteral("TIPO_VALIDADE")).SetValue(QStringLiteral("P"));
    d.FieldByName(QStringLiteral("USUARIO")).SetValue(db::currentNickname());
    // The code is only drawn and shown here. Whether it is already in use can be checked only once
    // customer and product are known, which happens in actSalvarExecute.
    senha_ = SorteiaSenhaNegociacao();
    lblSenha->setText(QString::number(senha_));
    // Loads the bound editors after the defaults are set, so that they show them.
    binder_->load();
    dbeCodCli->setFocus();
}

// Opens the current record for editing, unless it was already used.
void TfrmNegociacaoPreco::actAlterarExecute()
{
    db::Dataset &d = venda_->adodtsNegocPreco;
    if (!d.Active() || d.IsEmpty() || d.State() != db::DatasetState::Browse)
        return;
    if (d.FieldByName(QStringLiteral("STATUS")).AsString().trimmed() == u"F") {
        MensagemSistema(S("Alteração não permitida, negociação já está utilizada!"),
                        QStringLiteral("I"));
        return;
    }
    // Has to run before the base class starts the edit, because it does nothing outside Browse. It
    // sets cliente_ and produto_ to this record's codes, which the save checks rely on.
    CarregaClienteProduto();
    TfrmTempManut::actAlterarExecute();
    if (!editando())
        return;
    ActAglutinar->setVisible(false);
    // Remembers the status the edit began with, so the save can tell whether the user changed it.
    // An insert leaves this empty.
    statusAlterar_ = d.FieldByName(QStringLiteral("STATUS")).AsString().trimmed();
    senha_ = 0;
    dbeCodCli->setReadOnly(false);
    dbeCodProd->setReadOnly(false);
}

// Leaving a read-only field also ends up here, hence the test on editando. A blank or zero code
// opens the lookup; any other is checked at once.
void TfrmNegociacaoPreco::dbeCodCliExit()
{
    if (!editando())
        return;
    const int codigo = dbeCodCli->text().toInt();
    if (codigo > 0)
        BuscaCliente(codigo);
    else
        btnPesqClienteClick();
}

void TfrmNegociacaoPreco::dbeCodProdExit()
{
    if (!editando())
        return;
    const int codigo = dbeCodProd->text().toInt();
    if (codigo > 0)
        BuscaProduto(codigo);
    else
        btnPesqProdutoClick();
}

// A cancelled lookup returns 0 and changes nothing: cliente_ keeps its earlier code even if the
// field has been emptied. ValidaNegociacao allows for that.
void TfrmNegociacaoPreco::btnPesqClienteClick()
{
    const int codigo = pesquisaCliente ? pesquisaCliente() : ConsultaClienteModal(this);
    if (codigo > 0)
        BuscaCliente(codigo);
}

void TfrmNegociacaoPreco::btnPesqProdutoClick()
{
    const int codigo = pesquisaProduto ? pesquisaProduto() : ConsultaProdutoModal();
    if (codigo > 0)
        BuscaProduto(codigo);
}

// Maps a field name to the editor that should take the focus when the field is refused. Fields not
// listed are left to the base class.
QWidget *TfrmNegociacaoPreco::controlForField(const QString &fieldName) const
{
    // The table stores pointers to members, not widgets, so one static copy serves every instance
    // of the form. The return below applies the pointer to this object.
    static const QHash<QString, QLineEdit * TfrmNegociacaoPreco::*> editores{
        {QStringLiteral("COD_CLI"), &TfrmNegociacaoPreco::dbeCodCli},
        {QStringLiteral("COD_PROD"), &TfrmNegociacaoPreco::dbeCodProd},
        {QStringLiteral("VLR_NEGOC"), &TfrmNegociacaoPreco::dbeVlrNegoc},
        {QStringLiteral("PERC_COMISSAO_NEGOC"), &TfrmNegociacaoPreco::dbePercComissaoNegoc},
        {QStringLiteral("DT_VAL_INI"), &TfrmNegociacaoPreco::edtDtValIni},
        {QStringLiteral("DT_VAL_FIM"), &TfrmNegociacaoPreco::edtDtValFim}};
    if (fieldName == u"STATUS")
        return rdbCadastrado;
    const auto it = editores.constFind(fieldName);
    return it == editores.constEnd() ? TfrmTempManut::controlForField(fieldName) : this->*(*it);
}

// Collects the form's data for the rule check in pricing::ValidaNegociacao and, if it is refused,
// shows the reason and focuses the field at fault.
bool TfrmNegociacaoPreco::ValidaNegociacao()
{
    db::Dataset &d = venda_->adodtsNegocPreco;
    DadosNegociacao dados;
    // A code counts only if the lookup found it and the field still holds text. With cliente_ at
    // 120, a user who empties the field and cancels the lookup leaves 120 behind; the text test
    // turns that into a null, meaning no customer.
    dados.cliente = cliente_ > 0 && !dbeCodCli->text().isEmpty() ? QVariant(cliente_) : QVariant();
    dados.produto = produto_ > 0 && !dbeCodProd->text().isEmpty() ? QVariant(produto_) : QVariant();
    dados.valorNegociado = d.FieldByName(QStringLiteral("VLR_NEGOC")).Value();
    dados.comissaoNegociada = d.FieldByName(QStringLiteral("PERC_COMISSAO_NEGOC")).Value();
    dados.periodo = rdbPeriodo->isChecked();
    dados.inicio = leData(edtDtValIni->text());
    dados.fim = leData(edtDtValFim->text());
    dados.hoje = db::DataServidor(db_).date();
    dados.inserindo = inserindo();
    dados.status = d.FieldByName(QStringLiteral("STATUS")).AsString();
    // A new record is judged against the purchase value just read from the product, an existing
    // one against the value stored when it was created.
    dados.valorCompra =
        inserindo() ? vrCompra_ : d.FieldByName(QStringLiteral("VLR_COMPRA")).AsFloat();
    // The qualifier is required: inside the class the bare name means this method, which hides the
    // free function.
    const std::optional<RecusaNegociacao> recusa = pricing::ValidaNegociacao(dados);
    if (!recusa)
        return true;
    MensagemSistema(recusa->mensagem, QStringLiteral("I"));
    if (QWidget *w = controlForField(recusa->campo))
        w->setFocus();
    return false;
}

// Each check that fails returns with the record still under edit, so the user can correct it and
// save again.
void TfrmNegociacaoPreco::actSalvarExecute()
{
    db::Dataset &d = venda_->adodtsNegocPreco;
    if (!editando())
        return;
    gravaDatas();
    if (!ValidaNegociacao())
        return;
    const QString status = d.FieldByName(QStringLiteral("STATUS")).AsString().trimmed();
    // Applies only when an edit changed the status; for an insert statusAlterar_ is empty and the
    // test is skipped.
    if (!statusAlterar_.isEmpty() && status != statusAlterar_ &&
        ExisteNegociacaoAberta(db_, empresa(), cliente_, produto_)) {
        MensagemSistema(S("Não foi possível salvar o registro, existe(m) negociações em aberto"
                          " para este cliente/produto !"),
                        QStringLiteral("I"));
        return;
    }
    if (inserindo()) {
        // A code may not repeat for the same customer and product. Accepting a new one only draws
        // and shows it; the user has to press save again, and that pass checks the new code too.
        if (SenhaNegociacaoExiste(db_, empresa(), cliente_, senha_, produto_)) {
            MensagemSistema(S("Senha já cadastrada para esse cliente e para esse produto!"),
                            QStringLiteral("E"));
            if (ConfirmacaoSistema(S("Deseja gerar uma nova senha?"), QStringLiteral("S"))) {
                senha_ = SorteiaSenhaNegociacao();
                lblSenha->setText(QString::number(senha_));
            }
            return;
        }
        // Customer and product are written only now, from the codes the lookups found. The
        // product's prices and commission are copied with them, so later changes to the product
        // don't alter what this negotiation was based on.
        d.FieldByName(QStringLiteral("COD_CLI")).SetValue(cliente_);
        d.FieldByName(QStringLiteral("COD_PROD")).SetValue(produto_);
        d.FieldByName(QStringLiteral("VLR_VENDA")).SetValue(vrVenda_);
        d.FieldByName(QStringLiteral("VLR_COMPRA")).SetValue(vrCompra_);
        d.FieldByName(QStringLiteral("PERC_COMISSAO")).SetValue(comissao_);
    }
    // The base save is passed as a callback, to be run from within GravaNegociacao. inserindo is
    // read before that call, while the state is still Insert; an edit passes 0 in place of a code.
    // If it returns false, the code stays visible and the fields stay open.
    if (!GravaNegociacao(db_, d, inserindo() ? senha_ : 0,
                         [this] { TfrmTempManut::actSalvarExecute(); }))
        return;
    senha_ = 0;
    lblSenha->clear();
    dbeCodCli->setReadOnly(true);
    dbeCodProd->setReadOnly(true);
    ActAglutinar->setVisible(true);
    rotulaLista();
}

// Besides the base class's cancel, this forgets the drawn code, locks the code fields again and
// brings the merge action back.
void TfrmNegociacaoPreco::actCancelarExecute()
{
    TfrmTempManut::actCancelarExecute();
    senha_ = 0;
    lblSenha->clear();
    dbeCodCli->setReadOnly(true);
    dbeCodProd->setReadOnly(true);
    ActAglutinar->setVisible(true);
}

// Deletes the current record only from Browse and only if it wasn't used. The status is trimmed
// before the comparison, so padding blanks don't hide an F.
void TfrmNegociacaoPreco::actExcluirExecute()
{
    db::Dataset &d = venda_->adodtsNegocPreco;
    if (!d.Active() || d.IsEmpty() || d.State() != db::DatasetState::Browse)
        return;
    if (d.FieldByName(QStringLiteral("STATUS")).AsString().trimmed() == u"F") {
        MensagemSistema(S("Exclusão não permitida, negociação já utilizada!"), QStringLiteral("E"));
        return;
    }
    ActAglutinar->setVisible(false);
    TfrmTempManut::actExcluirExecute();
    ActAglutinar->setVisible(true);
}

// A pending insert or edit is cancelled first, because the refresh after the merge skips a form
// that is still editing.
void TfrmNegociacaoPreco::ActAglutinarExecute()
{
    if (editando())
        actCancelarExecute();
    // When set, this hook replaces the dialog entirely, including the refresh through aoFechar.
    if (abreAglutina) {
        abreAglutina();
        return;
    }
    auto *dialogo = new TfrmNegocPrecoAglutina(db_, this);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    // The callback captures this form, which is the dialog's parent and so outlives it. It repeats
    // the current search, so the list is read again after the merge.
    dialogo->aoFechar = [this] { FormActivate(); };
    dialogo->exec();
}

} // namespace tarvo::pricing
