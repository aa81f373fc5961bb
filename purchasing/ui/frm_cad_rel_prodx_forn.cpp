/*
 * Keeps the relations between products and suppliers, one per company, branch, product and
 * supplier, with the supplier's own product code and units. The binder ties most editors to the
 * current row of relacoes_, while the supplier and product details are displays filled by separate
 * lookups. Saving copies the row into a RelacionamentoProdForn, writes it with
 * GravaRelacionamento, cancels the pending row and searches again. The branch, supplier and
 * product form the key, so they can be edited only during an insert. The report prints the rows of
 * the current search.
 */
#include "purchasing/ui/frm_cad_rel_prodx_forn.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "purchasing/cadastro_rel_prod_forn_report.h"
#include "purchasing/relacionamento_prod_forn.h"
#include "purchasing/ui/consultas_compras.h"
#include "stock/product_helpers.h"
#include "stock/tdm_est.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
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

namespace tarvo::purchasing {

namespace {

using namespace Qt::StringLiterals;

// The position of each label must match the order of the values LeFornecedor returns, because
// CarregaFornecedor pairs them by index. The labels are also the keys of the map forn: a repeated
// label would lose an editor, and dbeCodFornExit looks up the trade name by its exact text.
const QStringList kRotulosFornecedor{
    u"Razão Social"_s, u"Nome Fantasia"_s, u"CNPJ"_s, u"Vendedor"_s,
    u"E-mail"_s,       u"Cidade"_s,        u"UF"_s};
// In the order LeProduto returns them.
const QStringList kRotulosProduto{u"Descrição"_s, u"Código de Barras"_s, u"Unid."_s,
                                  u"Fator"_s,     u"Fator Unid."_s,      u"PE"_s,
                                  u"PE Unid."_s,  u"PE Cód. Barras"_s};

QToolButton *botaoPesquisa(QWidget *parent, const QString &nome)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nome);
    b->setText(u"..."_s);
    return b;
}

// Read-only displays, two captions and edits a line, from `linha0`.
QMap<QString, QLineEdit *> displays(QWidget *parent, QGridLayout *grade, const QStringList &rotulos,
                                    int linha0)
{
    // The map gives access to each editor by its caption; the parent widget owns the editors.
    QMap<QString, QLineEdit *> edits;
    for (int i = 0; i < rotulos.size(); ++i) {
        auto *e = new QLineEdit(parent);
        e->setReadOnly(true);
        edits.insert(rotulos.at(i), e);
        // Two pairs fit on a line, captions in columns 0 and 2 and editors in 1 and 3. With linha0
        // = 1, i = 3 gives row 1 + 3 / 2 = 2, caption in column 2 and editor in column 3.
        grade->addWidget(new QLabel(rotulos.at(i), parent), linha0 + i / 2, (i % 2) * 2);
        grade->addWidget(e, linha0 + i / 2, (i % 2) * 2 + 1);
    }
    return edits;
}

// The editor spans columns 1 to 3, so it fills the width that two pairs of displays take in the
// same grid.
QLineEdit *editavel(QWidget *parent, QGridLayout *grade, int linha, const QString &rotulo,
                    const QString &nome, int tamanho)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setMaxLength(tamanho);
    grade->addWidget(new QLabel(rotulo, parent), linha, 0);
    grade->addWidget(e, linha, 1, 1, 3);
    return e;
}

} // namespace

// Adapts the template to the relation list: two more search options, the grid columns, the detail
// page and a print action. No rows are read here; that waits for FormShow.
TfrmCadRelProdxForn::TfrmCadRelProdxForn(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), db_(db), relacoes_(db)
{
    setObjectName(u"frmCadRelProdxForn"_s);
    setWindowTitle(Caption());
    setRoutine(u"Compras"_s, 1, 9);
    relacoes_.setUpdateTable(u"CC_REL_PROD_FORN"_s);
    setDataset(&relacoes_);
    edtUniqueTable->setText(u"CC_REL_PROD_FORN"_s);
    rdbOpc1->setText(u"Cód. Prod."_s);
    rdbOpc2->setText(u"Descrição"_s);
    rdbOpc3->setText(u"Cód. Forn."_s);
    // The cast is unchecked and relies on the template's search panel using a QHBoxLayout. The two
    // new options are placed by index right after rdbOpc3, which keeps the five in numeric order.
    auto *busca = static_cast<QHBoxLayout *>(pnlPesquisa->layout());
    rdbOpc4 = new QRadioButton(u"Razão Social"_s, pnlPesquisa);
    rdbOpc4->setObjectName(u"rdbOpc4"_s);
    rdbOpc5 = new QRadioButton(u"Nome Fantasia"_s, pnlPesquisa);
    rdbOpc5->setObjectName(u"rdbOpc5"_s);
    busca->insertWidget(busca->indexOf(rdbOpc3) + 1, rdbOpc4);
    busca->insertWidget(busca->indexOf(rdbOpc4) + 1, rdbOpc5);
    // Description is the starting option, the same one PesquisaRelacionamentos falls back to.
    rdbOpc2->setChecked(true);
    for (QRadioButton *opcao : {rdbOpc1, rdbOpc2, rdbOpc3, rdbOpc4, rdbOpc5})
        connect(opcao, &QRadioButton::clicked, this, [this] { rdbOpc1Click(); });
    connect(ckbTodosRegistros, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { ckbTodosRegistrosClick(); }); });
    connect(pgcPrincipal, &QTabWidget::currentChanged, this,
            [this] { ui::guarded([this] { pgcPrincipalChange(); }); });
    // Lets eventFilter refuse keys that do not fit the chosen search option.
    edtTxtPesquisa->installEventFilter(this);
    // COD_PROD_EXIB, the product code meant for display, is the one listed; COD_PROD, the number
    // kept in the relation, is not shown.
    model()->setColumns({{u"COD_DIV"_s, u"Filial"_s},
                         {u"COD_PROD_EXIB"_s, u"Cód. Prod."_s},
                         {u"DESC_PROD"_s, u"Descrição"_s},
                         {u"COD_FORN"_s, u"Cód. Forn."_s},
                         {u"RAZAO_SOCIAL"_s, u"Razão Social"_s},
                         {u"FANTASIA"_s, u"Nome Fantasia"_s},
                         {u"CNPJ"_s, u"CNPJ"_s},
                         {u"DESC_CID"_s, u"Cidade"_s},
                         {u"UF"_s, u"UF"_s},
                         {u"PROCODBAR"_s, u"Cód. Barra"_s},
                         {u"UNID"_s, u"Unid."_s},
                         {u"FATOR"_s, u"Fator"_s},
                         {u"FATORUN"_s, u"Fator Unid."_s},
                         {u"PE_QTD"_s, u"PE"_s},
                         {u"PE_UNID"_s, u"PE Unid."_s},
                         {u"PROCODBARPE"_s, u"PE Cód. Barra"_s}});
    montaDetalhe();

    actImprimir = new QAction(u"Imprimir"_s, this);
    actImprimir->setObjectName(u"actImprimir"_s);
    tlbPrincipal->addAction(actImprimir);
    connect(actImprimir, &QAction::triggered, this,
            [this] { ui::guarded([this] { actImprimirExecute(); }); });
    rebindAction(actNovo, &TfrmCadRelProdxForn::actNovoExecute);
    rebindAction(actAlterar, &TfrmCadRelProdxForn::actAlterarExecute);
    rebindAction(actSalvar, &TfrmCadRelProdxForn::actSalvarExecute);
    rebindAction(actCancelar, &TfrmCadRelProdxForn::actCancelarExecute);
    rebindAction(actExcluir, &TfrmCadRelProdxForn::actExcluirExecute);
}

TfrmCadRelProdxForn::~TfrmCadRelProdxForn()
{
    // relacoes_ is destroyed before the template's destructor runs, so the template is detached
    // from it first.
    setDataset(nullptr);
}

QString TfrmCadRelProdxForn::Caption()
{
    return u":: Relação Produto x Fornecedor - Cadastro ::"_s;
}

// Builds the detail page and binds the editors to fields of relacoes_. dbeCodProd is left unbound
// because it shows the display code while the row keeps COD_PROD; dbeCodProdExit and
// btnPesquisaProdClick translate between the two.
void TfrmCadRelProdxForn::montaDetalhe()
{
    binder_ = new ui::DatasetEditorBinder(relacoes_, this);
    auto *pagina = new QVBoxLayout(tbsDetalhe);

    grbFilial = new QGroupBox(u"Filial"_s, tbsDetalhe);
    grbFilial->setObjectName(u"grbFilial"_s);
    auto *lf = new QHBoxLayout(grbFilial);
    dblckFilial = new QComboBox(grbFilial);
    dblckFilial->setObjectName(u"dblckFilial"_s);
    dblckFilial->setMinimumWidth(320);
    lf->addWidget(dblckFilial);
    lf->addStretch(1);
    binder_->bindCombo(dblckFilial, u"COD_DIV"_s);
    pagina->addWidget(grbFilial);

    grbFornecedor = new QGroupBox(u"Fornecedor"_s, tbsDetalhe);
    grbFornecedor->setObjectName(u"grbFornecedor"_s);
    auto *gf = new QGridLayout(grbFornecedor);
    dbeCodForn = new QLineEdit(grbFornecedor);
    dbeCodForn->setObjectName(u"dbeCodForn"_s);
    // At most nine digits, so the toInt() calls on this text cannot overflow. Blank is accepted
    // too, which lets editingFinished fire on an empty field and open the supplier choice.
    dbeCodForn->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,9}"_s), dbeCodForn));
    btnPesquisaForn = botaoPesquisa(grbFornecedor, u"btnPesquisaForn"_s);
    auto *codForn = new QHBoxLayout;
    codForn->addWidget(dbeCodForn);
    codForn->addWidget(btnPesquisaForn);
    gf->addWidget(new QLabel(u"Código"_s, grbFornecedor), 0, 0);
    gf->addLayout(codForn, 0, 1);
    forn = displays(grbFornecedor, gf, kRotulosFornecedor, 1);
    binder_->bindNumber(dbeCodForn, u"COD_FORN"_s, 0);
    gf->setRowStretch(gf->rowCount(), 1);
    // Supplier and product groups share this row with equal stretch, so they get the same share of
    // extra width.
    auto *lado = new QHBoxLayout;
    lado->addWidget(grbFornecedor, 1);
    pagina->addLayout(lado, 1);

    grbProduto = new QGroupBox(u"Produto"_s, tbsDetalhe);
    grbProduto->setObjectName(u"grbProduto"_s);
    auto *gp = new QGridLayout(grbProduto);
    dbeCodProd = new QLineEdit(grbProduto);
    dbeCodProd->setObjectName(u"dbeCodProd"_s);
    btnPesquisaProd = botaoPesquisa(grbProduto, u"btnPesquisaProd"_s);
    auto *codProd = new QHBoxLayout;
    codProd->addWidget(dbeCodProd);
    codProd->addWidget(btnPesquisaProd);
    gp->addWidget(new QLabel(u"Código"_s, grbProduto), 0, 0);
    gp->addLayout(codProd, 0, 1);
    prod = displays(grbProduto, gp, kRotulosProduto, 1);
    // First free row below the displays, rounded up for an odd number of labels. With eight labels
    // it is 1 + (8 + 1) / 2 = 5, since the displays take rows 1 to 4.
    const int linha = 1 + (kRotulosProduto.size() + 1) / 2;
    dbeCodProdForn = editavel(grbProduto, gp, linha, u"Código do produto no Fornecedor"_s,
                              u"dbeCodProdForn"_s, 60);
    binder_->bindText(dbeCodProdForn, u"COD_PROD_FORN"_s, true);
    dbeUnidForn = new QLineEdit(grbProduto);
    dbeUnidForn->setObjectName(u"dbeUnidForn"_s);
    dbeUnidForn->setMaxLength(5);
    binder_->bindText(dbeUnidForn, u"UNID_FORN"_s, true);
    dblckUnidProd = new QComboBox(grbProduto);
    dblckUnidProd->setObjectName(u"dblckUnidProd"_s);
    dblckUnidProd->setToolTip(u"Ctrl+Del limpa a unidade"_s);
    // The combo has no blank entry, so Ctrl+Del, caught in eventFilter, is how the unit is
    // cleared.
    dblckUnidProd->installEventFilter(this);
    binder_->bindCombo(dblckUnidProd, u"UNID_PROD"_s);
    gp->addWidget(new QLabel(u"Unid.Forn"_s, grbProduto), linha + 1, 0);
    gp->addWidget(dbeUnidForn, linha + 1, 1);
    gp->addWidget(new QLabel(u"Unid.Prod"_s, grbProduto), linha + 1, 2);
    gp->addWidget(dblckUnidProd, linha + 1, 3);
    gp->setRowStretch(gp->rowCount(), 1);
    lado->addWidget(grbProduto, 1);

    connect(dbeCodForn, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { dbeCodFornExit(); }); });
    connect(btnPesquisaForn, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisaFornClick(); }); });
    connect(dbeCodProd, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { dbeCodProdExit(); }); });
    connect(btnPesquisaProd, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisaProdClick(); }); });
    // Product codes are upper-cased as they are typed. setText() does not emit textEdited, so this
    // does not repeat itself.
    connect(dbeCodProd, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper())
            dbeCodProd->setText(t.toUpper());
    });
    // Keeps the displays in step when the current row changes with the detail page open. During an
    // insert or edit it stays out, because mostraLinha would overwrite the product code being
    // typed.
    connect(model(), &db::DatasetModel::currentRowChanged, this, [this] {
        if (pgcPrincipal->currentWidget() == tbsDetalhe && !editando())
            ui::guarded([this] { mostraLinha(); });
    });
    // The lookup buttons are enabled only by actNovoExecute, as supplier and product can be chosen
    // only for a new relation.
    btnPesquisaForn->setEnabled(false);
    btnPesquisaProd->setEnabled(false);
}

// Fills the branch and unit combos with item data equal to what the row stores, so that the binder
// can match them. The branch code is cut from the text before the first hyphen: "3 - Centro" gives
// "3 ", trimmed and converted to 3. A hyphen inside the name does no harm, as only the first
// section is taken.
void TfrmCadRelProdxForn::preencheListas()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    PreencheComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), usuario.userCode), false,
                         dblckFilial);
    // The items read "code - name": the code is what the row keeps.
    for (int i = 0; i < dblckFilial->count(); ++i)
        dblckFilial->setItemData(i, dblckFilial->itemText(i).section(u'-', 0, 0).trimmed().toInt());
    dblckUnidProd->clear();
    QSqlQuery q = db_.exec(u"SELECT COD_UNID, DESCRICAO FROM CE_UNIDADES WHERE COD_EMP = ? "
                           "ORDER BY COD_UNID"_s,
                           {db::currentCompany()});
    // The trimmed unit code is both the start of the caption and the item data; the description is
    // only for reading.
    while (q.next())
        dblckUnidProd->addItem(
            u"%1 - %2"_s.arg(q.value(0).toString().trimmed(), q.value(1).toString().trimmed()),
            q.value(0).toString().trimmed());
    // Adding to an empty combo selects its first item, so the selection is removed; otherwise a
    // branch and a unit would appear that no row holds.
    dblckFilial->setCurrentIndex(-1);
    dblckUnidProd->setCurrentIndex(-1);
}

// The combos are filled first, because binder_->load() further down has to find the row's branch
// and unit among their items.
void TfrmCadRelProdxForn::FormShow()
{
    preencheListas();
    ui::TfrmTempManut::FormShow();
    // The list opens with every relation of the company.
    purchasing::PesquisaRelacionamentos(relacoes_, db::currentCompany(),
                                        OpcaoPesquisaRel::Descricao, QString(), false, true);
    // Loaded after the search, so the editors show the row the new list stands on.
    binder_->load();
    binder_->updateEditable();
    actImprimir->setEnabled(true);
}

// A pending insert or edit is dropped before the template closes the window, without asking the
// user.
void TfrmCadRelProdxForn::FormClose()
{
    if (editando())
        relacoes_.Cancel();
    ui::TfrmTempManut::FormClose();
}

bool TfrmCadRelProdxForn::editando() const
{
    return relacoes_.State() == db::DatasetState::Insert ||
           relacoes_.State() == db::DatasetState::Edit;
}

void TfrmCadRelProdxForn::rdbOpc1Click()
{
    edtTxtPesquisa->setFocus();
}

// Checking the box disables the five search options and lists everything at once. Unchecking
// enables them again but leaves the list as it is until the next search.
void TfrmCadRelProdxForn::ckbTodosRegistrosClick()
{
    TfrmTempManut::ckbTodosRegistrosClick();
    const bool todos = ckbTodosRegistros->isChecked();
    for (QRadioButton *opcao : {rdbOpc1, rdbOpc2, rdbOpc3, rdbOpc4, rdbOpc5})
        opcao->setEnabled(!todos);
    if (todos)
        PesquisaRelacionamentos();
}

void TfrmCadRelProdxForn::Pesquisar()
{
    PesquisaRelacionamentos();
}

// Runs the search chosen on screen. Description is the default, so rdbOpc2 needs no test of its
// own. Saving and printing call this as well, and therefore follow the options as they stand at
// that moment.
void TfrmCadRelProdxForn::PesquisaRelacionamentos()
{
    OpcaoPesquisaRel opcao = OpcaoPesquisaRel::Descricao;
    if (rdbOpc1->isChecked())
        opcao = OpcaoPesquisaRel::CodProd;
    else if (rdbOpc3->isChecked())
        opcao = OpcaoPesquisaRel::CodForn;
    else if (rdbOpc4->isChecked())
        opcao = OpcaoPesquisaRel::RazaoSocial;
    else if (rdbOpc5->isChecked())
        opcao = OpcaoPesquisaRel::Fantasia;
    purchasing::PesquisaRelacionamentos(relacoes_, db::currentCompany(), opcao,
                                        edtTxtPesquisa->text(), ckbPorSemelhanca->isChecked(),
                                        ckbTodosRegistros->isChecked());
}

// Tells whether a key may go into the search text. Only the supplier code option restricts it, to
// digits, backspace and the % sign; the other options take any character.
bool TfrmCadRelProdxForn::edtTxtPesquisaKeyPress(QChar key) const
{
    if (!rdbOpc3->isChecked())
        return true;
    return key.isDigit() || key == u'\b' || key == u'%';
}

// Handles two cases before the template: unsuitable characters in the search text and Ctrl+Del on
// the unit combo. Returning true consumes the key, so the widget never receives it.
bool TfrmCadRelProdxForn::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        if (watched == edtTxtPesquisa) {
            const QString texto = tecla->text();
            // Only printable characters are tested, so Enter, Tab and other control keys pass even
            // when a digit is required.
            if (!texto.isEmpty() && texto.at(0).isPrint() && !edtTxtPesquisaKeyPress(texto.at(0)))
                return true;
        } else if (watched == dblckUnidProd && tecla->key() == Qt::Key_Delete &&
                   (tecla->modifiers() & Qt::ControlModifier)) {
            // The field is set to null and the combo is emptied along with it. Outside an insert
            // or edit the row must not change, yet the key is still consumed.
            if (editando()) {
                relacoes_.FieldByName(u"UNID_PROD"_s).SetValue(QVariant());
                dblckUnidProd->setCurrentIndex(-1);
            }
            return true;
        }
    }
    return ui::TfrmTempManut::eventFilter(watched, event);
}

// Clears the displays and the unbound product code. Bound editors are left out, since their
// content comes from the row through binder_->load().
void TfrmCadRelProdxForn::LimpaCampos()
{
    for (QLineEdit *e : std::as_const(forn))
        e->clear();
    for (QLineEdit *e : std::as_const(prod))
        e->clear();
    dbeCodProd->clear();
}

// Looks up the supplier by the code in the editor, not in the row, so dbeCodForn must hold the
// right text before the call. The displays are cleared first and stay blank when the code is empty
// or not found; both cases return false.
bool TfrmCadRelProdxForn::CarregaFornecedor()
{
    for (QLineEdit *e : std::as_const(forn))
        e->clear();
    const QString codigo = dbeCodForn->text().trimmed();
    if (codigo.isEmpty())
        return false;
    const auto valores = LeFornecedor(db_, db::currentCompany(), codigo.toInt());
    if (!valores)
        return false;
    // Value i belongs to label i, as laid down by kRotulosFornecedor.
    for (int i = 0; i < kRotulosFornecedor.size(); ++i)
        forn[kRotulosFornecedor.at(i)]->setText(valores->value(i));
    return true;
}

// Unlike CarregaFornecedor, this reads COD_PROD from the row, because the editor holds the display
// code. Callers must set the field first. It returns false, with blank displays, for no row, no
// product or an unknown one.
bool TfrmCadRelProdxForn::CarregaProduto()
{
    for (QLineEdit *e : std::as_const(prod))
        e->clear();
    // An insert into an empty list already has a row to read, hence the editando() test beside
    // IsEmpty().
    const int produto = relacoes_.Active() && (!relacoes_.IsEmpty() || editando())
                            ? relacoes_.FieldByName(u"COD_PROD"_s).AsInteger()
                            : 0;
    if (produto <= 0)
        return false;
    const auto valores = LeProduto(db_, db::currentCompany(), produto);
    if (!valores)
        return false;
    for (int i = 0; i < kRotulosProduto.size(); ++i)
        prod[kRotulosProduto.at(i)]->setText(valores->value(i));
    return true;
}

// Fills what the binder does not cover: the product's display code and both sets of displays.
// Since the supplier is looked up by the text of dbeCodForn, callers that reload the binder do so
// before calling this.
void TfrmCadRelProdxForn::mostraLinha()
{
    LimpaCampos();
    if (!relacoes_.Active() || (relacoes_.IsEmpty() && !editando()))
        return;
    dbeCodProd->setText(relacoes_.FieldByName(u"COD_PROD_EXIB"_s).AsString());
    CarregaFornecedor();
    CarregaProduto();
}

// Locks or unlocks the editors of the key: branch, supplier and product. The two lookup buttons
// are not touched; callers set them separately, because in browse mode the editors are enabled
// here while the buttons stay off.
void TfrmCadRelProdxForn::habilitaChaves(bool habilita)
{
    grbFilial->setEnabled(habilita);
    dbeCodForn->setEnabled(habilita);
    for (QLineEdit *e : std::as_const(forn))
        e->setEnabled(habilita);
    dbeCodProd->setEnabled(habilita);
}

// Shows the current row when the detail page is opened. During an insert or edit nothing is read
// again, so what was typed survives a visit to the search page.
void TfrmCadRelProdxForn::pgcPrincipalChange()
{
    if (!relacoes_.Active() || (relacoes_.IsEmpty() && !editando())) {
        LimpaCampos();
        return;
    }
    if (pgcPrincipal->currentWidget() == tbsDetalhe && !editando())
        mostraLinha();
}

// Starts a new relation. The state is tested after the template's part, and without a started
// insert the page is left untouched.
void TfrmCadRelProdxForn::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    if (relacoes_.State() != db::DatasetState::Insert)
        return;
    LimpaCampos();
    habilitaChaves(true);
    btnPesquisaForn->setEnabled(true);
    btnPesquisaProd->setEnabled(true);
    binder_->load();
    binder_->updateEditable();
    actImprimir->setEnabled(false);
    dblckFilial->setFocus();
}

// Only the supplier's product code and the two units can change here. The key stays locked, and
// ValidaRelacionamento relies on that to skip its branch and duplicate checks.
void TfrmCadRelProdxForn::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    if (relacoes_.State() != db::DatasetState::Edit)
        return;
    mostraLinha();
    habilitaChaves(false);
    btnPesquisaForn->setEnabled(false);
    btnPesquisaProd->setEnabled(false);
    binder_->updateEditable();
    actImprimir->setEnabled(false);
    dbeCodProdForn->setFocus();
}

void TfrmCadRelProdxForn::dbeCodFornExit()
{
    // Leaving the field matters only while a key is being typed; during an edit the editor is
    // disabled and the supplier is fixed.
    if (!editando() || !dbeCodForn->isEnabled())
        return;
    const QString codigo = dbeCodForn->text().trimmed();
    // Leaving the code blank opens the supplier choice instead of showing a message.
    if (codigo.isEmpty()) {
        btnPesquisaFornClick();
        return;
    }
    // Zero skips the lookup and its message; ValidaRelacionamento refuses a COD_FORN of 0 when
    // saving.
    if (codigo == u"0"_s) {
        forn[u"Nome Fantasia"_s]->clear();
        return;
    }
    relacoes_.FieldByName(u"COD_FORN"_s).SetValue(codigo.toInt());
    if (!CarregaFornecedor()) {
        MensagemSistema(u"Fornecedor não cadastrado !"_s, u"I"_s);
        dbeCodForn->setFocus();
    }
}

void TfrmCadRelProdxForn::btnPesquisaFornClick()
{
    if (!editando())
        return;
    // An abandoned choice returns nothing and leaves row and editor as they were. Otherwise the
    // editor's text is set before CarregaFornecedor, which reads the code from it.
    if (const auto escolhido = EscolheFornecedor(db_, this)) {
        relacoes_.FieldByName(u"COD_FORN"_s).SetValue(escolhido->codigo);
        dbeCodForn->setText(QString::number(escolhido->codigo));
        CarregaFornecedor();
    }
}

void TfrmCadRelProdxForn::dbeCodProdExit()
{
    if (!editando() || !dbeCodProd->isEnabled())
        return;
    const QString codigo = dbeCodProd->text().trimmed();
    if (codigo.isEmpty()) {
        btnPesquisaProdClick();
        return;
    }
    // Turns the typed display code into the number the relation stores. A result of 0 or less
    // counts as not found, and the field is then set to null; otherwise the previously chosen
    // product would remain in the row under a different typed code. CarregaProduto then fails,
    // which brings the message.
    const int produto = ProdutoPorCodigoExibicao(db_, db::currentCompany(), codigo);
    relacoes_.FieldByName(u"COD_PROD"_s).SetValue(produto > 0 ? QVariant(produto) : QVariant());
    if (!CarregaProduto())
        MensagemSistema(u"Produto não cadastrado!"_s, u"I"_s);
}

void TfrmCadRelProdxForn::btnPesquisaProdClick()
{
    if (!editando())
        return;
    if (const auto escolhido = EscolheProduto(db_, estoque_, this)) {
        // The number goes to the row and its display code to the editor. CarregaProduto needs the
        // row set first, as it reads COD_PROD from there.
        relacoes_.FieldByName(u"COD_PROD"_s).SetValue(escolhido->codigo);
        dbeCodProd->setText(
            stock::RetornaCodigoProdutoExibicao(db_, db::currentCompany(), escolhido->codigo));
        CarregaProduto();
    }
}

// Returns -1 when no branch is chosen. Converting a null directly would give 0, which the check in
// ValidaRelacionamento accepts as a branch.
int TfrmCadRelProdxForn::filialEscolhida() const
{
    const QVariant filial = relacoes_.FieldByName(u"COD_DIV"_s).Value();
    return filial.isNull() ? -1 : filial.toInt();
}

// Checks the row before saving, supplier first, then product, and stops at the first refusal. An
// edit needs nothing more, since its key is locked; an insert must also have a branch and must not
// repeat an existing relation.
bool TfrmCadRelProdxForn::ValidaRelacionamento()
{
    // Shows the message, then the detail page, then moves the focus: an editor on a hidden page
    // could not take it. It returns false so that a check can refuse in one statement.
    const auto recusa = [this](const QString &texto, QWidget *foco) {
        MensagemSistema(texto, u"I"_s);
        pgcPrincipal->setCurrentWidget(tbsDetalhe);
        foco->setFocus();
        return false;
    };
    if (relacoes_.FieldByName(u"COD_FORN"_s).AsInteger() <= 0)
        return recusa(u"Informe o fornecedor para o relacionamento!"_s, dbeCodForn);
    if (relacoes_.FieldByName(u"COD_PROD"_s).AsInteger() <= 0)
        return recusa(u"Informe o produto para o relacionamento!"_s, dbeCodProd);
    if (relacoes_.State() != db::DatasetState::Insert)
        return true;
    // The key needs a branch: asked for here rather than left to the database's refusal.
    if (filialEscolhida() < 0)
        return recusa(u"Informe a filial para o relacionamento!"_s, dblckFilial);
    if (RelacionamentoExiste(db_, db::currentCompany(), filialEscolhida(),
                             relacoes_.FieldByName(u"COD_PROD"_s).AsInteger(),
                             relacoes_.FieldByName(u"COD_FORN"_s).AsInteger())) {
        MensagemSistema(u"Relacionamento já existe!"_s, u"I"_s);
        return false;
    }
    return true;
}

// Copies the row into a plain record, checks the right and writes it. The copy is what makes the
// cancel possible: the key is still at hand for finding the relation in the new list.
void TfrmCadRelProdxForn::actSalvarExecute()
{
    if (!editando() || !ValidaRelacionamento())
        return;
    // Read before Cancel() ends the insert; it decides the company, the right required and whether
    // GravaRelacionamento inserts.
    const bool inserindo = relacoes_.State() == db::DatasetState::Insert;
    RelacionamentoProdForn r;
    r.empresa = inserindo ? db::currentCompany() : relacoes_.FieldByName(u"COD_EMP"_s).AsInteger();
    r.filial = filialEscolhida();
    r.produto = relacoes_.FieldByName(u"COD_PROD"_s).AsInteger();
    r.fornecedor = relacoes_.FieldByName(u"COD_FORN"_s).AsInteger();
    r.codProdForn = relacoes_.FieldByName(u"COD_PROD_FORN"_s).AsString().trimmed();
    r.unidForn = relacoes_.FieldByName(u"UNID_FORN"_s).AsString().trimmed();
    r.unidProd = relacoes_.FieldByName(u"UNID_PROD"_s).AsString().trimmed();

    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    // The result is not used, so a missing right can stop the save only by an exception, and then
    // the edit stays open.
    app::exigeDireito(db_, db::currentCompany(), usuario.userCode, sistema(), menu(), item(),
                      inserindo ? app::Direito::Incluir : app::Direito::Alterar);
    GravaRelacionamento(db_, r, inserindo);
    // The dataset's pending row is dropped, not posted, as GravaRelacionamento has done the
    // writing. This comes before concluiGravacao, which reopens the list.
    relacoes_.Cancel();
    concluiGravacao({r.empresa, r.filial, r.produto, r.fornecedor});
}

// Returns the window to browsing after a save and moves to the saved relation. The values in chave
// must follow the order of the field names given to Locate: company, branch, product, supplier.
void TfrmCadRelProdxForn::concluiGravacao(const QVariantList &chave)
{
    habilitaChaves(true);
    btnPesquisaForn->setEnabled(false);
    btnPesquisaProd->setEnabled(false);
    dbGridMain->setEnabled(true);
    SetBrowseMode(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    setStatus(u"Gravado"_s);
    // The search on screen is repeated with its filter, so a saved relation that does not match it
    // is not in the list and Locate cannot reach it.
    PesquisaRelacionamentos();
    relacoes_.Locate(u"COD_EMP;COD_DIV;COD_PROD;COD_FORN"_s, chave);
    binder_->load();
    binder_->updateEditable();
    actImprimir->setEnabled(true);
}

// The template's cancel comes first, then the binder reloads the stored row, and mostraLinha
// follows because it takes the supplier code from the reloaded editor.
void TfrmCadRelProdxForn::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    actImprimir->setEnabled(true);
    habilitaChaves(true);
    btnPesquisaForn->setEnabled(false);
    btnPesquisaProd->setEnabled(false);
    binder_->load();
    binder_->updateEditable();
    mostraLinha();
}

// Works only on an open list with no insert or edit pending. The row's details are shown before
// the template's delete runs, and afterwards the page is loaded again from whatever row is now
// current, or blanked if none is left.
void TfrmCadRelProdxForn::actExcluirExecute()
{
    if (relacoes_.State() != db::DatasetState::Browse)
        return;
    mostraLinha();
    ui::TfrmTempManut::actExcluirExecute();
    binder_->load();
    mostraLinha();
}

// Builds the report from the current search and returns it, showing the preview only when asked.
// It returns an empty document during an insert or edit, because the new search would disturb the
// pending row, and also when the search finds nothing.
report::Document TfrmCadRelProdxForn::actImprimirExecute(bool preview)
{
    if (editando())
        return {};
    // The search below reopens the list, so the position is noted first and given back afterwards.
    const int recNo = relacoes_.Active() ? relacoes_.RecNo() : 0;
    PesquisaRelacionamentos();
    if (relacoes_.IsEmpty())
        return {};
    // The layout follows the search option: product code or description groups the report by
    // product, and the three supplier options by supplier.
    const bool porProduto = rdbOpc1->isChecked() || rdbOpc2->isChecked();
    const db::RowSet linhas = LinhasDoDataset(relacoes_);
    // The list may have shrunk since: with position 12 noted and 10 rows now, nothing is restored.
    // The position is a row number, not a key.
    if (recNo > 0 && recNo <= relacoes_.RecordCount())
        relacoes_.SetRecNo(recNo);
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    report::Document documento =
        ImprimeCadastroRelProdForn(porProduto, linhas, NomesFiliais(db_, db::currentCompany()),
                                   empresa.corporateName, db_.serverDateTime());
    if (preview)
        report::ShowPreview(documento, windowTitle(), this);
    return documento;
}

} // namespace tarvo::purchasing
