/*
 * Implements the suppliers register: a two-page window that browses, adds, changes, deletes,
 * searches and prints suppliers. Its records come from a dataset shared by the program or, without
 * one, from a dataset of its own, and a binder ties the fields to the edits. Novo and Alterar open
 * a row and switch the window to editing, which lasts until Salvar succeeds or Cancelar drops the
 * row. The dataset serves as the editing buffer: saving copies it into a Fornecedor, lets the
 * purchasing rules write that, then cancels the buffer and reads the rows again.
 */
#include "purchasing/ui/tf_cadforn.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "purchasing/cadastro_fornecedor.h"
#include "stock/ui/f_cons_forn.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::purchasing {

namespace {

// Used for captions with accents, whose bytes in the source are UTF-8.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// The source sits in a function's static so that it exists from the first call, whichever part of
// the program makes it. It is returned by reference to let setProgramSupplierRecords replace it.
std::function<db::Dataset *()> &fonteFornecedores()
{
    static std::function<db::Dataset *()> fonte;
    return fonte;
}

// Null when no source was set, or when the source itself has nothing to give; the constructor then
// reads the suppliers on its own.
db::Dataset *fornecedoresDoPrograma()
{
    return fonteFornecedores() ? fonteFornecedores()() : nullptr;
}

// This pair names the routine in the rights tables. Showing the window, saving and deleting pass
// the same two texts, so they are judged by the same rights.
const QString kSistema = QStringLiteral("Principal");
const QString kRotina = QStringLiteral("Fornecedores");

} // namespace

// The function is kept and called for each window built without an explicit dataset, so it may
// return a different one over time. What it returns must outlive the window, which uses it until
// its destructor.
void setProgramSupplierRecords(std::function<db::Dataset *()> source)
{
    fonteFornecedores() = std::move(source);
}

TF_cadforn::TF_cadforn(QWidget *parent)
    : TF_cadforn(db::TRyApplicationContext::ADOConnection(), fornecedoresDoPrograma(), parent)
{
}

// A dataset passed in stays the caller's; one made here belongs to proprio_, and forn_ points to
// whichever is in use. The order below matters: the controls must exist before the lists are
// filled, and the lists before the first load, so that a record's city and payment term have an
// entry to match.
TF_cadforn::TF_cadforn(db::Database &db, db::Dataset *fornecedores, QWidget *parent)
    : QWidget(parent), db_(db), forn_(fornecedores)
{
    setObjectName(QStringLiteral("F_cadforn"));
    setWindowTitle(S(":: Fornecedores ::"));
    // Closing deletes the window, so it has to be created on the heap.
    setAttribute(Qt::WA_DeleteOnClose);
    if (!forn_) {
        // No program module to share: the company's suppliers, read here.
        proprio_ = std::make_unique<db::Dataset>(db_);
        proprio_->setName(QStringLiteral("tbForn"));
        proprio_->setSql(QStringLiteral("SELECT * FROM TFORNECEDOR WHERE COD_EMP = :EMPRESA"));
        // The company is set at each opening, not once here, so a later reabre() follows the
        // company current at that time.
        proprio_->BeforeOpen = [](db::Dataset &rows) {
            if (db::Param *p = rows.FindParam(QStringLiteral("EMPRESA")))
                p->SetValue(db::currentCompany());
        };
        forn_ = proprio_.get();
    }
    build();
    preencheListas();
    // Opened with its current command: the company's suppliers, or another window's search.
    if (!forn_->Active())
        forn_->Open();
    binder_->load();
    modoNavegacao();
}

TF_cadforn::~TF_cadforn()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
    // The dataset may be shared and live on, so an unfinished insertion or change is cancelled and
    // not left pending for its next user.
    if (forn_ && forn_->State() != db::DatasetState::Browse &&
        forn_->State() != db::DatasetState::Inactive)
        forn_->Cancel();
    // The binder holds a reference to the dataset. It is deleted here because proprio_, a member,
    // is destroyed just after this body.
    delete binder_;
    binder_ = nullptr;
}

int TF_cadforn::empresa() const
{
    return db::currentCompany();
}

// The binder comes first because both page builders attach their controls through it.
void TF_cadforn::build()
{
    binder_ = new ui::DatasetEditorBinder(*forn_);
    auto *layout = new QVBoxLayout(this);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    layout->addWidget(ToolBar1);
    // Makes one command: a toolbar button with a Ctrl shortcut whose handler runs inside
    // ui::guarded. The shortcut works while the focus is in this window or a child of it, so other
    // open windows can use the same keys.
    const auto acao = [this](const char *nome, const QString &texto, Qt::Key tecla,
                             void (TF_cadforn::*handler)()) {
        auto *a = new QAction(texto, this);
        a->setObjectName(QLatin1String(nome));
        a->setShortcut(QKeySequence(Qt::CTRL | tecla));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The action is also added to the window itself, since its shortcut is tied to the widgets
        // that hold it.
        addAction(a);
        ToolBar1->addAction(a);
        connect(a, &QAction::triggered, this,
                [this, handler] { ui::guarded([this, handler] { (this->*handler)(); }); });
        return a;
    };
    Novo = acao("Novo", QStringLiteral("Novo"), Qt::Key_N, &TF_cadforn::NovoExecute);
    Alterar = acao("Alterar", QStringLiteral("Alterar"), Qt::Key_A, &TF_cadforn::AlterarExecute);
    Salvar = acao("Salvar", QStringLiteral("Salvar"), Qt::Key_S, &TF_cadforn::SalvarExecute);
    Cancelar =
        acao("Cancelar", QStringLiteral("Cancelar"), Qt::Key_C, &TF_cadforn::CancelarExecute);
    Excluir = acao("Excluir", QStringLiteral("Excluir"), Qt::Key_E, &TF_cadforn::ExcluirExecute);
    Imprimir =
        acao("Imprimir", QStringLiteral("Imprimir"), Qt::Key_I, &TF_cadforn::ImprimirExecute);
    Pesquisar =
        acao("Pesquisar", QStringLiteral("Pesquisar"), Qt::Key_P, &TF_cadforn::PesquisarExecute);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tbsFornecedor = buildFornecedor();
    tbsComercial = buildComercial();
    PageControl1->addTab(tbsFornecedor, QStringLiteral("Fornecedor"));
    PageControl1->addTab(tbsComercial, QStringLiteral("Comercial"));
    layout->addWidget(PageControl1, 1);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    // Closing in the middle of an edit saves nothing: the deletion that follows reaches the
    // destructor, which cancels the row.
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(btnFechar, 0, Qt::AlignRight);
}

// Lays the page out as two caption and edit pairs per line, in columns 0-1 and 2-3. The helper
// captures linha by reference, so each ++linha moves the following fields one line down.
QWidget *TF_cadforn::buildFornecedor()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tbsFornecedor"));
    auto *grid = new QGridLayout(page);
    int linha = 0;
    const auto texto = [&](const char *nome, const char *campo, const QString &rotulo,
                           int tamanho, int coluna, bool maiusculas = true) {
        auto *e = new QLineEdit(page);
        e->setObjectName(QLatin1String(nome));
        e->setMaxLength(tamanho);
        // Half the width of an M per character, counted up to 40. A field of 14 characters gets 7
        // M widths, and one of 50 gets 20, the same as one of 40.
        e->setMinimumWidth(qMin(tamanho, 40) * e->fontMetrics().horizontalAdvance(u'M') / 2);
        grid->addWidget(new QLabel(rotulo, page), linha, coluna);
        grid->addWidget(e, linha, coluna + 1);
        binder_->bindText(e, QLatin1String(campo), maiusculas);
        return e;
    };
    dbcodigo = new QLineEdit(page);
    dbcodigo->setObjectName(QStringLiteral("dbcodigo"));
    dbcodigo->setMaximumWidth(100);
    grid->addWidget(new QLabel(S("Código"), page), linha, 0);
    grid->addWidget(dbcodigo, linha, 1);
    // Bound for display, since the user does not choose the code: a new supplier goes to the save
    // with 0.
    binder_->bindDisplay(dbcodigo, QStringLiteral("COD_FORN"));
    auto *pessoa = new QWidget(page);
    auto *h = new QHBoxLayout(pessoa);
    h->setContentsMargins(0, 0, 0, 0);
    rdbJuridica = new QRadioButton(S("Jurídica"), pessoa);
    rdbJuridica->setObjectName(QStringLiteral("rdbJuridica"));
    rdbFisica = new QRadioButton(S("Física"), pessoa);
    rdbFisica->setObjectName(QStringLiteral("rdbFisica"));
    h->addWidget(rdbJuridica);
    h->addWidget(rdbFisica);
    grid->addWidget(new QLabel(S("Tipo de Pessoa"), page), linha, 2);
    grid->addWidget(pessoa, linha, 3);
    // PESSOA holds J or F. It can be picked here, but leaving a valid document number sets it too,
    // in dbcnpjExit.
    binder_->bindRadios({{rdbJuridica, QStringLiteral("J")}, {rdbFisica, QStringLiteral("F")}},
                        QStringLiteral("PESSOA"));
    ++linha;
    dbrazao = texto("dbrazao", "RAZAO_SOCIAL", S("Razão Social"), 50, 0);
    dbfantasia = texto("dbfantasia", "FANTASIA", S("Nome Fantasia"), 40, 2);
    ++linha;
    dbcnpj = texto("dbcnpj", "CNPJ", S("CPF/CNPJ"), 14, 0);
    dbcnpj->setValidator(nullptr);
    // This signal also comes outside an edit, when the field merely loses the focus, and
    // dbcnpjExit filters that case out.
    connect(dbcnpj, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { dbcnpjExit(); }); });
    dbie = texto("dbie", "IE", S("RG/Inscr.Estadual"), 18, 2);
    ++linha;
    dbendereco = texto("dbendereco", "ENDERECO", S("Endereço"), 50, 0);
    dbnumero = texto("dbnumero", "NUMERO", S("Número"), 10, 2);
    ++linha;
    dbcomplemento = texto("dbcomplemento", "COMPLEMENTO", S("Complemento"), 50, 0);
    dbbairro = texto("dbbairro", "BAIRRO", S("Bairro"), 40, 2);
    ++linha;
    dblkuCid = new QComboBox(page);
    dblkuCid->setObjectName(QStringLiteral("dblkuCid"));
    dblkuCid->setMinimumWidth(220);
    // The caption opens the cities register, where a city's state is kept.
    auto *Label9 = new QLabel(QStringLiteral("<a href=\"cidades\">Cidade</a>"), page);
    Label9->setObjectName(QStringLiteral("Label9"));
    connect(Label9, &QLabel::linkActivated, this, [this] { ui::guarded([this] { Label9Click(); }); });
    grid->addWidget(Label9, linha, 0);
    grid->addWidget(dblkuCid, linha, 1);
    binder_->bindCombo(dblkuCid, QStringLiteral("CIDADE"));
    // activated() comes from a choice by the user and not from a change made by code. Loading a
    // record into the combo therefore does not overwrite its stored state.
    connect(dblkuCid, &QComboBox::activated, this,
            [this] { ui::guarded([this] { dblkuCidClick(); }); });
    dbuf = texto("dbuf", "UF", QStringLiteral("U.F."), 2, 2);
    ++linha;
    dbcep = texto("dbcep", "CEP", QStringLiteral("CEP"), 8, 0);
    dbtelefones = texto("dbtelefones", "TELEFONES", QStringLiteral("Telefones"), 30, 2);
    ++linha;
    dbfax = texto("dbfax", "FAX", QStringLiteral("Fax"), 15, 0);
    // The empty line below the last one takes the spare height, which keeps the fields together at
    // the top.
    grid->setRowStretch(linha + 1, 1);
    return page;
}

// Same helper as on the first page, but on a form layout with one field per line, and with the
// capitals setting given for each field.
QWidget *TF_cadforn::buildComercial()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tbsComercial"));
    auto *form = new QFormLayout(page);
    const auto texto = [&](const char *nome, const char *campo, const QString &rotulo,
                           int tamanho, bool maiusculas) {
        auto *e = new QLineEdit(page);
        e->setObjectName(QLatin1String(nome));
        e->setMaxLength(tamanho);
        e->setMinimumWidth(qMin(tamanho, 40) * e->fontMetrics().horizontalAdvance(u'M') / 2);
        form->addRow(rotulo, e);
        binder_->bindText(e, QLatin1String(campo), maiusculas);
        return e;
    };
    dbvendedor = texto("dbvendedor", "VENDEDOR", QStringLiteral("Vendedor"), 30, true);
    // E-mail and site keep the case in which they were typed.
    dbemail = texto("dbemail", "EMAIL", QStringLiteral("E-mail"), 80, false);
    dbsite = texto("dbsite", "SITE", QStringLiteral("Site"), 80, false);
    dblkuCpg = new QComboBox(page);
    dblkuCpg->setObjectName(QStringLiteral("dblkuCpg"));
    dblkuCpg->setMinimumWidth(220);
    form->addRow(QStringLiteral("Cond.Pagto"), dblkuCpg);
    binder_->bindCombo(dblkuCpg, QStringLiteral("CPG"));
    // The dates are texts; an alteration's holds a four-digit year, so the edit takes ten.
    dbdtcadastro = texto("dbdtcadastro", "DT_CADASTRO", QStringLiteral("Dt.Cadastro"), 10, true);
    dbdtalteracao = texto("dbdtalteracao", "DT_ALTERACAO", S("Dt.Alteração"), 10, true);
    // The usual formula would give ten characters only five M widths, so the minimum is measured
    // on a full date instead, plus 16 pixels for the frame and margins.
    for (QLineEdit *data : {dbdtcadastro, dbdtalteracao})
        data->setMinimumWidth(data->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) +
                              16);
    dbobs = new QPlainTextEdit(page);
    dbobs->setObjectName(QStringLiteral("dbobs"));
    dbobs->setMinimumHeight(80);
    form->addRow(S("Observações"), dbobs);
    binder_->bindMemo(dbobs, QStringLiteral("OBS"));
    return page;
}

// Reads the cities and payment terms of the current company. The description is shown and the code
// is kept as the item's data, which is what the binder and SalvarExecute work with.
void TF_cadforn::preencheListas()
{
    const int emp = empresa();
    // The collation clause depends on the database engine. It is appended straight after the ORDER
    // BY column, so nothing may be put between the two.
    const QString ordem = db::textCollationClause(db_.engine());
    dblkuCid->clear();
    QSqlQuery cidades = db_.exec(QStringLiteral("SELECT COD_CID, DESCRICAO FROM TCIDADES"
                                                " WHERE COD_EMP = ? ORDER BY DESCRICAO") +
                                     ordem,
                                 {emp});
    while (cidades.next())
        dblkuCid->addItem(cidades.value(1).toString(), cidades.value(0).toInt());
    dblkuCpg->clear();
    QSqlQuery condicoes = db_.exec(QStringLiteral("SELECT COD_PAGTO, DESCRICAO FROM TCPG"
                                                  " WHERE COD_EMP = ? ORDER BY DESCRICAO") +
                                       ordem,
                                   {emp});
    while (condicoes.next())
        dblkuCpg->addItem(condicoes.value(1).toString(), condicoes.value(0).toInt());
    // A combo selects its first entry when it is filled. Without this, a supplier with no city
    // could appear to have the first one in the list.
    dblkuCid->setCurrentIndex(-1);
    dblkuCpg->setCurrentIndex(-1);
}

void TF_cadforn::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window is restored.
    // Running FormShow then would put the window back in navigation in the middle of an edit.
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

void TF_cadforn::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TF_cadforn::FormShow()
{
    PageControl1->setCurrentWidget(tbsFornecedor);
    modoNavegacao();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // Has to follow modoNavegacao, which enables the three commands without looking at rights; in
    // the other order the restrictions would be lost.
    ui::AplicaPermissoesPorRotina(db_, user.userCode, empresa(), kSistema, kRotina, Novo,
                                  Alterar, Excluir);
}

// The state outside an edit. Call it after the dataset has been cancelled or reopened, because it
// loads the current row into the controls. The two combos are switched here, apart from the
// binder's own update.
void TF_cadforn::modoNavegacao()
{
    Novo->setEnabled(true);
    Alterar->setEnabled(true);
    Excluir->setEnabled(true);
    Salvar->setEnabled(false);
    Cancelar->setEnabled(false);
    dblkuCid->setEnabled(false);
    dblkuCpg->setEnabled(false);
    binder_->load();
    binder_->updateEditable();
}

// The mirror of modoNavegacao. Call it after Append or Edit and after the starting values are set,
// so that the load shows them.
void TF_cadforn::modoEdicao()
{
    Novo->setEnabled(false);
    Alterar->setEnabled(false);
    Excluir->setEnabled(false);
    Salvar->setEnabled(true);
    Cancelar->setEnabled(true);
    dblkuCid->setEnabled(true);
    dblkuCpg->setEnabled(true);
    binder_->load();
    binder_->updateEditable();
}

void TF_cadforn::NovoExecute()
{
    // At most one of the two tags is set, and a set tag means an edit is under way. A second Novo
    // or Alterar is then ignored instead of disturbing the open row.
    if (novoTag_ || alterarTag_)
        return;
    novoTag_ = 1;
    PageControl1->setCurrentWidget(tbsFornecedor);
    forn_->Append();
    forn_->FieldByName(QStringLiteral("COD_EMP")).SetValue(empresa());
    // The date comes from the database server, not from the workstation's clock. A new supplier
    // starts with the same text in both date fields.
    const QString hoje = dataCadastroFornecedor(db_.serverDateTime().date());
    forn_->FieldByName(QStringLiteral("DT_CADASTRO")).SetValue(hoje);
    forn_->FieldByName(QStringLiteral("DT_ALTERACAO")).SetValue(hoje);
    modoEdicao();
    dbrazao->setFocus();
}

void TF_cadforn::AlterarExecute()
{
    // Unlike Novo, a change needs an open dataset with a row to change.
    if (novoTag_ || alterarTag_ || !forn_->Active() || forn_->IsEmpty())
        return;
    alterarTag_ = 1;
    PageControl1->setCurrentWidget(tbsFornecedor);
    forn_->Edit();
    // The alteration date is set as soon as the edit opens, and Cancelar drops it with the rest of
    // the row.
    forn_->FieldByName(QStringLiteral("DT_ALTERACAO"))
        .SetValue(dataAlteracaoFornecedor(db_.serverDateTime().date()));
    modoEdicao();
}

void TF_cadforn::CancelarExecute()
{
    // Cancel is called just when a row is open; the tags and the buttons are reset either way.
    if (forn_->State() == db::DatasetState::Insert || forn_->State() == db::DatasetState::Edit)
        forn_->Cancel();
    novoTag_ = 0;
    alterarTag_ = 0;
    PageControl1->setCurrentWidget(tbsFornecedor);
    modoNavegacao();
}

// ConfereDocumento answers with the error text, so an empty answer means the number is accepted.
// Otherwise the user is told and taken back to the field, whose page must be in front before it
// can take the focus.
bool TF_cadforn::documentoCerto()
{
    const QString errado = ConfereDocumento(dbcnpj->text().trimmed());
    if (errado.isEmpty())
        return true;
    MensagemSistema(errado, QStringLiteral("E"));
    PageControl1->setCurrentWidget(tbsFornecedor);
    dbcnpj->setFocus();
    return false;
}

// Informs and returns nothing, so another supplier with the same number does not stop the save.
// The current record's own code goes along with the query.
void TF_cadforn::avisoDuplicado()
{
    const QString aviso =
        AvisoMesmoCnpj(db_, empresa(), forn_->FieldByName(QStringLiteral("COD_FORN")).AsInteger(),
                       dbcnpj->text().trimmed());
    if (!aviso.isEmpty())
        MensagemSistema(aviso, QStringLiteral("I"));
}

void TF_cadforn::dbcnpjExit()
{
    if (!novoTag_ && !alterarTag_)
        return;
    const QString documento = dbcnpj->text().trimmed();
    // A blank number skips the check, and a blank or refused one leaves PESSOA as it was. An
    // accepted number decides the type of person, and the load below brings the radio buttons up
    // to date.
    if (!documento.isEmpty() && documentoCerto())
        forn_->FieldByName(QStringLiteral("PESSOA")).SetValue(DefinirTipoPessoa(documento));
    binder_->load();
    avisoDuplicado();
}

void TF_cadforn::dblkuCidClick()
{
    if (!novoTag_ && !alterarTag_)
        return;
    // The state is taken from the chosen city and replaces whatever was in the field; a city with
    // no state leaves it empty. It is written to the dataset first, and the load then shows it.
    const QVariant uf = db_.scalar(QStringLiteral("SELECT UF FROM TCIDADES WHERE COD_EMP = ?"
                                                  " AND COD_CID = ?"),
                                   {empresa(), dblkuCid->currentData()});
    forn_->FieldByName(QStringLiteral("UF")).SetValue(uf.toString());
    binder_->load();
}

void TF_cadforn::Label9Click()
{
    ui::ModoAbertura modo;
    // Asks for a single instance of the cities window, which is opened by its registered name so
    // that its class is not needed here.
    modo.instancia = ui::ModoAbertura::Instancia::Unica;
    modo.top = 0;
    modo.left = 0;
    ui::windowOpener().open(QStringLiteral("TF_cidades"), modo);
}

void TF_cadforn::SalvarExecute()
{
    if (!novoTag_ && !alterarTag_)
        return;
    // Ctrl+S leaves the focus in the edit being typed in. Moving it away ends that editing, so its
    // handlers run before the fields are read below.
    ToolBar1->setFocus();
    const auto texto = [this](const char *campo) {
        return forn_->FieldByName(QLatin1String(campo)).AsString();
    };
    Fornecedor f;
    f.empresa = empresa();
    // A new supplier has no number yet, so it goes as 0. After the save, f.codigo is read again to
    // find the record.
    f.codigo = novoTag_ ? 0 : forn_->FieldByName(QStringLiteral("COD_FORN")).AsInteger();
    f.razaoSocial = texto("RAZAO_SOCIAL");
    f.fantasia = texto("FANTASIA");
    f.cnpj = texto("CNPJ");
    f.ie = texto("IE");
    f.endereco = texto("ENDERECO");
    f.numero = texto("NUMERO");
    f.complemento = texto("COMPLEMENTO");
    f.bairro = texto("BAIRRO");
    // Taken from the combo and not from the dataset; no selection becomes 0. The payment term is
    // read in the same way.
    f.cidade = dblkuCid->currentIndex() < 0 ? 0 : dblkuCid->currentData().toInt();
    f.uf = texto("UF");
    f.cep = texto("CEP");
    f.telefones = texto("TELEFONES");
    f.fax = texto("FAX");
    f.vendedor = texto("VENDEDOR");
    f.email = texto("EMAIL");
    f.site = texto("SITE");
    f.cpg = dblkuCpg->currentIndex() < 0 ? 0 : dblkuCpg->currentData().toInt();
    f.dtCadastro = texto("DT_CADASTRO");
    f.dtAlteracao = texto("DT_ALTERACAO");
    f.obs = texto("OBS");

    // The order is fixed: the data rules first, then the duplicate notice, then the right, and the
    // write last. A record refused by the rules thus brings up neither of the next two steps.
    RecusaFornecedor recusa = ConsistirDadosForn(f);
    if (!recusa.recusado()) {
        avisoDuplicado();
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        // The right is asked for again at the moment of writing, for insertion or change according
        // to the tag, and does not rest on which buttons were enabled.
        app::exigeDireitoRotina(db_, f.empresa, user.userCode, kSistema, kRotina,
                                novoTag_ ? app::Direito::Incluir : app::Direito::Alterar);
        recusa = SalvaFornecedor(db_, f, novoTag_ == 1);
    }
    // Tested again because SalvaFornecedor can refuse as well. On a refusal the tags and the
    // dataset stay as they are, so the user corrects the field and saves again.
    if (recusa.recusado()) {
        MensagemSistema(recusa.mensagem, recusa.tipo);
        // The page comes before the focus, since a control on a hidden page cannot receive it. A
        // page name other than Comercial leads to the first page.
        PageControl1->setCurrentWidget(recusa.pagina == QStringLiteral("Comercial") ? tbsComercial
                                                                                  : tbsFornecedor);
        QWidget *controle = nullptr;
        switch (recusa.campo) {
        case CampoFornecedor::RazaoSocial:
            controle = dbrazao;
            break;
        case CampoFornecedor::Fantasia:
            controle = dbfantasia;
            break;
        case CampoFornecedor::Cnpj:
            controle = dbcnpj;
            break;
        case CampoFornecedor::Ie:
            controle = dbie;
            break;
        case CampoFornecedor::Endereco:
            controle = dbendereco;
            break;
        case CampoFornecedor::Cidade:
            controle = dblkuCid;
            break;
        case CampoFornecedor::Cpg:
            controle = dblkuCpg;
            break;
        // A refusal tied to no field shows its message and page and leaves the focus alone.
        case CampoFornecedor::Nenhum:
            break;
        }
        if (controle)
            controle->setFocus();
        return;
    }
    // The rules wrote the supplier; the records are read again, on it.
    forn_->Cancel();
    novoTag_ = 0;
    alterarTag_ = 0;
    reabre(f.codigo);
    PageControl1->setCurrentWidget(tbsFornecedor);
    modoNavegacao();
}

// Closing and opening reads the rows afresh, which is how changes written outside the dataset
// become visible. The result of Locate is not used: a code absent from the reopened rows raises no
// message.
void TF_cadforn::reabre(int codigo)
{
    forn_->Close();
    forn_->Open();
    forn_->Locate(QStringLiteral("COD_FORN"), codigo);
}

void TF_cadforn::ExcluirExecute()
{
    if (novoTag_ || alterarTag_ || !forn_->Active() || forn_->IsEmpty())
        return;
    // The question comes before the check of the right, and a No ends here with nothing touched.
    if (!ConfirmacaoSistema(QStringLiteral("Deseja realmente excluir este registro?"),
                            QStringLiteral("S")))
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::exigeDireitoRotina(db_, empresa(), user.userCode, kSistema, kRotina,
                            app::Direito::Excluir);
    // The row is removed through the purchasing rules by its code, not by the dataset, so the rows
    // must be read again. There is no supplier left to return to, hence the 0.
    ExcluiFornecedor(db_, empresa(), forn_->FieldByName(QStringLiteral("COD_FORN")).AsInteger());
    reabre(0);
    PageControl1->setCurrentWidget(tbsFornecedor);
    modoNavegacao();
}

// Prints the rows the dataset holds at the moment: the company's suppliers or, if another window's
// search is loaded, just its results.
void TF_cadforn::ImprimirExecute()
{
    if (!forn_->Active())
        return;
    QList<LinhaListaFornecedor> linhas;
    // The loop moves the cursor to the end. The bookmark brings it back, so the record on screen
    // is still the dataset's current one.
    const db::Bookmark marca = forn_->GetBookmark();
    for (forn_->First(); !forn_->Eof(); forn_->Next())
        linhas << LinhaListaFornecedor{forn_->FieldByName(QStringLiteral("RAZAO_SOCIAL")).AsString(),
                                       forn_->FieldByName(QStringLiteral("ENDERECO")).AsString(),
                                       forn_->FieldByName(QStringLiteral("NUMERO")).AsString(),
                                       forn_->FieldByName(QStringLiteral("TELEFONES")).AsString()};
    forn_->GotoBookmark(marca);
    report::ShowPreview(ImprimeListaFornecedores(linhas), S("Relação de Fornecedores"), this);
}

void TF_cadforn::PesquisarExecute()
{
    // The search works on this same dataset and can move it, so it is not allowed while a row is
    // being edited.
    if (novoTag_ || alterarTag_)
        return;
    stock::TF_consForn consulta(*forn_, this);
    consulta.exec();
    PageControl1->setCurrentWidget(tbsFornecedor);
    // The dialog has no result to pass on: whichever row the dataset stands on when it closes is
    // the one shown.
    binder_->load();
}

} // namespace tarvo::purchasing
