/*
 * Runs the company register over TEMPRESA: search, editing, address lookup by CEP, logo, saving
 * and deletion. PesquisaEmpresas() rebuilds and reopens the statement of adodtsEmpresas, and
 * binder_ ties the detail editors to its current row. Saving turns the fields into a
 * CadastroEmpresa, which RecusaCadastroEmpresa checks and GravaEmpresa writes; voltaLista() then
 * reopens the list on that company. Methods that set fields in code call binder_->load() so that
 * the editors follow. The main window's logo is refreshed when the current row is the signed-in
 * company.
 */
#include "admin/ui/frm_empresas.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/main_window_service.h"
#include "framework/ui/tarvo_application.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo::admin::ui {

using namespace Qt::StringLiterals;

namespace {

// GetUserData fills its argument; this turns it into a return value, read at the moment of the
// action so that the author is whoever is signed in then.
db::TRyApplicationContextUserData usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user;
}

// A `maximo` of 0 leaves Qt's default limit in place; the code and date editors, which are bound
// for display, use it.
QLineEdit *edicao(QWidget *parent, const QString &nome, int largura, int maximo)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setMaximumWidth(largura);
    if (maximo > 0)
        e->setMaxLength(maximo);
    return e;
}

} // namespace

TfrmEmpresas::TfrmEmpresas(QWidget *parent)
    : TfrmEmpresas(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmEmpresas::TfrmEmpresas(db::Database &db, QWidget *parent)
    : tarvo::ui::TfrmTempManut(parent), adodtsEmpresas(db)
{
    setObjectName(u"frmEmpresas"_s);
    // Qt deletes the window when it closes, so it must be created with new and a pointer to it
    // must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    const app::MenuRoutine direito = DireitoCadastroEmpresas();
    setRoutine(direito.system, direito.menu, direito.item);
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Razão Social"_s);
    rdbOpc3->setText(u"Nome Fantasia"_s);
    rdbOpc2->setChecked(true);
    // This statement lasts until FormShow(), which runs the search and replaces it with one of its
    // own.
    adodtsEmpresas.setSql(u"SELECT * FROM TEMPRESA ORDER BY COD_EMP"_s);
    setDataset(&adodtsEmpresas);
    ckbSYSFechaDataSet->setChecked(true);
    model()->setColumns({{u"COD_EMP"_s, u"Código"_s},
                         {u"RAZAO_SOCIAL"_s, u"Razão Social"_s},
                         {u"FANTASIA"_s, u"Nome Fantasia"_s},
                         {u"ENDERECO"_s, u"Endereço"_s},
                         {u"NUMERO"_s, u"Número"_s},
                         {u"COMPLEMENTO"_s, u"Complemento"_s},
                         {u"BAIRRO"_s, u"Bairro"_s},
                         {u"CIDADE"_s, u"Cidade"_s},
                         {u"UF"_s, u"UF"_s},
                         {u"CEP"_s, u"CEP"_s},
                         {u"TELEFONES"_s, u"Telefones"_s},
                         {u"FAX"_s, u"Fax"_s},
                         {u"CELULAR"_s, u"Celular"_s},
                         {u"EMAIL"_s, u"Email"_s},
                         {u"SITE"_s, u"Site"_s},
                         {u"DT_CADASTRO"_s, u"Data Cadastro"_s},
                         {u"DT_ALTERACAO"_s, u"Data Alteracao"_s},
                         {u"OBS"_s, u"Observação"_s}});
    // Has to come before montaDetalhe(), which binds each editor through it.
    binder_ = new tarvo::ui::DatasetEditorBinder(adodtsEmpresas, this);
    montaDetalhe();
    rebindAction(actNovo, &TfrmEmpresas::actNovoExecute);
    rebindAction(actAlterar, &TfrmEmpresas::actAlterarExecute);
    rebindAction(actSalvar, &TfrmEmpresas::actSalvarExecute);
    rebindAction(actExcluir, &TfrmEmpresas::actExcluirExecute);
    rebindAction(actCancelar, &TfrmEmpresas::actCancelarExecute);
    // Kept as a callable member, so the way a file is chosen can be replaced without touching
    // btnUploadClick(). The dialog returns an empty string when it is cancelled.
    escolheArquivoLogo = [this] {
        return QFileDialog::getOpenFileName(this, u"Logotipo"_s, homePath(QString()),
                                            u"Imagens (*.png *.jpg *.jpeg *.bmp)"_s);
    };
}

// Members are destroyed before the base class's destructor runs, so the base is detached from
// adodtsEmpresas while the dataset still exists.
TfrmEmpresas::~TfrmEmpresas()
{
    setDataset(nullptr);
}

QString TfrmEmpresas::Caption()
{
    return u":: Empresas ::"_s;
}

// The connection is taken from the dataset, so the list and the rules work on the same database.
db::Database &TfrmEmpresas::database() const
{
    return *adodtsEmpresas.database();
}

void TfrmEmpresas::montaDetalhe()
{
    auto *grade = new QGridLayout(tbsDetalhe);
    int linha = 0;
    // Places a label and editor on the current row, `coluna` 0 in grid columns 0 and 1, `coluna` 1
    // in 2 and 3, and moves to the next row after the right-hand one. The left editor must
    // therefore be added first: "Cod. Empresa" and "Dt. Cadastro" share row 0, and "Razão Social"
    // starts row 1.
    const auto campo = [&](const QString &rotulo, QWidget *editor, int coluna = 0) {
        grade->addWidget(new QLabel(rotulo, tbsDetalhe), linha, coluna * 2);
        grade->addWidget(editor, linha, coluna * 2 + 1);
        if (coluna == 1)
            ++linha;
    };
    dbeCodigo = edicao(tbsDetalhe, u"dbeCodigo"_s, 80, 0);
    dbeRazaoSocial = edicao(tbsDetalhe, u"dbeRazaoSocial"_s, 380, 50);
    dbeFantasia = edicao(tbsDetalhe, u"dbeFantasia"_s, 320, 40);
    dbeEndereco = edicao(tbsDetalhe, u"dbeEndereco"_s, 380, 50);
    dbeNumero = edicao(tbsDetalhe, u"dbeNumero"_s, 100, 10);
    dbeComplemento = edicao(tbsDetalhe, u"dbeComplemento"_s, 380, 50);
    dbeCEP = edicao(tbsDetalhe, u"dbeCEP"_s, 100, 9);
    btnPesquisaCEP = new QPushButton(u"Pesquisa endereço através do CEP"_s, tbsDetalhe);
    btnPesquisaCEP->setObjectName(u"btnPesquisaCEP"_s);
    dbeBairro = edicao(tbsDetalhe, u"dbeBairro"_s, 320, 40);
    dbeCidade = edicao(tbsDetalhe, u"dbeCidade"_s, 320, 40);
    dblUF = new QComboBox(tbsDetalhe);
    dblUF->setObjectName(u"dblUF"_s);
    dbeTelefones = edicao(tbsDetalhe, u"dbeTelefones"_s, 240, 30);
    dbeCelular = edicao(tbsDetalhe, u"dbeCelular"_s, 160, 15);
    dbeFax = edicao(tbsDetalhe, u"dbeFax"_s, 160, 15);
    dbeEmail = edicao(tbsDetalhe, u"dbeEmail"_s, 380, 80);
    dbeSite = edicao(tbsDetalhe, u"dbeSite"_s, 380, 80);
    dbeDtCadastro = edicao(tbsDetalhe, u"dbeDtCadastro"_s, 160, 0);
    dbeDtAlteracao = edicao(tbsDetalhe, u"dbeDtAlteracao"_s, 160, 0);
    dbeObs = edicao(tbsDetalhe, u"dbeObs"_s, 380, 80);
    dbeLogo = edicao(tbsDetalhe, u"dbeLogo"_s, 380, 60);
    btnUpload = new QPushButton(u"Upload"_s, tbsDetalhe);
    btnUpload->setObjectName(u"btnUpload"_s);
    auto *cep = new QHBoxLayout;
    cep->addWidget(dbeCEP);
    cep->addWidget(btnPesquisaCEP);
    cep->addStretch();
    auto *logo = new QHBoxLayout;
    logo->addWidget(dbeLogo);
    logo->addWidget(btnUpload);
    campo(u"Cod. Empresa"_s, dbeCodigo);
    campo(u"Dt. Cadastro"_s, dbeDtCadastro, 1);
    campo(u"Razão Social"_s, dbeRazaoSocial);
    campo(u"Dt. Alteração"_s, dbeDtAlteracao, 1);
    campo(u"Nome Fantasia"_s, dbeFantasia);
    campo(u"Telefones"_s, dbeTelefones, 1);
    campo(u"Endereço"_s, dbeEndereco);
    campo(u"Celular"_s, dbeCelular, 1);
    campo(u"Número"_s, dbeNumero);
    campo(u"Fax"_s, dbeFax, 1);
    campo(u"Complemento"_s, dbeComplemento);
    campo(u"Email"_s, dbeEmail, 1);
    // The CEP cell holds a layout, which `campo` cannot take, so it is placed by hand; the "Site"
    // call that follows advances the row.
    grade->addWidget(new QLabel(u"CEP"_s, tbsDetalhe), linha, 0);
    grade->addLayout(cep, linha, 1);
    campo(u"Site"_s, dbeSite, 1);
    campo(u"Bairro"_s, dbeBairro);
    campo(u"Obs."_s, dbeObs, 1);
    campo(u"Cidade"_s, dbeCidade);
    // Here the right-hand cell is the one placed by hand, so the row has to be advanced
    // explicitly.
    grade->addWidget(new QLabel(u"Logotipo"_s, tbsDetalhe), linha, 2);
    grade->addLayout(logo, linha, 3);
    ++linha;
    campo(u"UF"_s, dblUF);
    lblNotaLogo = new QLabel(tbsDetalhe);
    lblNotaLogo->setObjectName(u"lblNotaLogo"_s);
    // "UF" was added on the left and did not advance the row, so the note sits beside it.
    grade->addWidget(lblNotaLogo, linha, 2, 1, 2);
    grade->setRowStretch(linha + 1, 1);
    grade->setColumnStretch(4, 1);
    binder_->bindDisplay(dbeCodigo, u"COD_EMP"_s);
    binder_->bindText(dbeRazaoSocial, u"RAZAO_SOCIAL"_s, true);
    binder_->bindText(dbeFantasia, u"FANTASIA"_s, true);
    binder_->bindText(dbeEndereco, u"ENDERECO"_s, true);
    binder_->bindText(dbeNumero, u"NUMERO"_s);
    binder_->bindText(dbeComplemento, u"COMPLEMENTO"_s, true);
    binder_->bindText(dbeCEP, u"CEP"_s);
    binder_->bindText(dbeBairro, u"BAIRRO"_s);
    binder_->bindText(dbeCidade, u"CIDADE"_s);
    binder_->bindCombo(dblUF, u"UF"_s);
    binder_->bindText(dbeTelefones, u"TELEFONES"_s);
    binder_->bindText(dbeCelular, u"CELULAR"_s);
    binder_->bindText(dbeFax, u"FAX"_s);
    binder_->bindText(dbeEmail, u"EMAIL"_s);
    binder_->bindText(dbeSite, u"SITE"_s);
    binder_->bindDisplay(dbeDtCadastro, u"DT_CADASTRO"_s);
    binder_->bindDisplay(dbeDtAlteracao, u"DT_ALTERACAO"_s);
    binder_->bindText(dbeObs, u"OBS"_s);
    binder_->bindText(dbeLogo, u"CAMINHO_IMAGEM_LOGO"_s);
    connect(btnPesquisaCEP, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { btnPesquisaCEPClick(); }); });
    // Qt emits editingFinished on Return as well as when the focus leaves, so the handler can run
    // with the cursor still in the CEP.
    connect(dbeCEP, &QLineEdit::editingFinished, this,
            [this] { tarvo::ui::guarded([this] { dbeCEPExit(); }); });
    connect(btnUpload, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { btnUploadClick(); }); });
}

// Resolved through the bindings made in montaDetalhe(), so a new editor needs no entry here.
QWidget *TfrmEmpresas::controlForField(const QString &fieldName) const
{
    return binder_->editor(fieldName);
}

// The states are loaded before the search at the end, because that search loads a record into the
// editors and the UF combo needs its items to show one.
void TfrmEmpresas::FormShow()
{
    db::Database &db = database();
    dblUF->clear();
    QSqlQuery q = db.exec(u"SELECT SIGLA FROM T_ESTADOS ORDER BY SIGLA"_s);
    while (q.next())
        dblUF->addItem(q.value(0).toString().trimmed(), q.value(0).toString().trimmed());
    // BUSCA_CEP 0 ("Sim") shows the CEP lookup.
    const QVariant busca =
        db.scalar(u"SELECT BUSCA_CEP FROM TPARAMETROS WHERE COD_EMP = ?"_s, {db::currentCompany()});
    // The null test matters because toInt() on a null value gives 0, the very value that turns the
    // lookup on. The flag also guards both CEP handlers, not just the button.
    buscaCep_ = !busca.isNull() && busca.toInt() == 0;
    btnPesquisaCEP->setVisible(buscaCep_);
    lblNotaLogo->setText(u"Imagem deve estar no diretório da aplicação: "_s + homePath(QString()) +
                         u"\nA imagem deve ter até 35 pixels de altura."_s);
    tarvo::ui::TfrmTempManut::FormShow();
    // Lists the whole register whatever the search line holds.
    PesquisaEmpresas(true);
}

// Builds the statement for the chosen option. Option 1 with "12" compares CAST(COD_EMP AS
// VARCHAR(50)) with "12"; option 2 with " silva " and similarity on trims and uppercases the text
// and looks for "SILVA" within the uppercased RAZAO_SOCIAL. Without similarity the text is
// compared as typed, apart from the trim.
void TfrmEmpresas::PesquisaEmpresas(bool todos)
{
    QString sql = u"SELECT * FROM TEMPRESA"_s;
    QVariantList params;
    const QString texto = edtTxtPesquisa->text().trimmed();
    // Any one of the three, the argument, the check box or a blank search line, is enough to drop
    // the filter.
    if (!todos && !ckbTodosRegistros->isChecked() && !texto.isEmpty()) {
        // A column name cannot be a statement parameter, so it is picked from three fixed names
        // and inserted in the text, while what the user typed travels as a parameter.
        const QString coluna = rdbOpc1->isChecked()   ? u"COD_EMP"_s
                               : rdbOpc2->isChecked() ? u"RAZAO_SOCIAL"_s
                                                      : u"FANTASIA"_s;
        if (ckbPorSemelhanca->isChecked()) {
            sql += u" WHERE UPPER(CAST(%1 AS VARCHAR(50)))"_s.arg(coluna) + db::likeOperator();
            params << db::likeContains(texto.toUpper());
        } else {
            sql += u" WHERE CAST(%1 AS VARCHAR(50)) = ?"_s.arg(coluna);
            params << texto;
        }
    }
    // The dataset is closed before its statement and parameters change. `params` is set even when
    // empty, otherwise values from an earlier filtered search would remain.
    adodtsEmpresas.Close();
    adodtsEmpresas.setSql(sql + u" ORDER BY COD_EMP"_s);
    adodtsEmpresas.setParams(params);
    adodtsEmpresas.Open();
    binder_->load();
}

// Guards the handlers that write fields or save; in the other states they return without doing
// anything.
bool TfrmEmpresas::emEdicao() const
{
    const db::DatasetState s = adodtsEmpresas.State();
    return s == db::DatasetState::Insert || s == db::DatasetState::Edit;
}

// The inherited method starts the insert; when the dataset did not enter that state, no field is
// written.
void TfrmEmpresas::actNovoExecute()
{
    tarvo::ui::TfrmTempManut::actNovoExecute();
    if (adodtsEmpresas.State() != db::DatasetState::Insert)
        return;
    // The empty time becomes midnight in Qt, so the field holds just the day.
    adodtsEmpresas.FieldByName(u"DT_CADASTRO"_s).SetValue(QDateTime(QDate::currentDate(), {}));
    if (dblUF->count() > 0)
        dblUF->setCurrentIndex(0);
    binder_->load();
    dbeRazaoSocial->setFocus();
}

// Same pattern as actNovoExecute(), but it expects the Edit state and stamps the alteration date.
void TfrmEmpresas::actAlterarExecute()
{
    tarvo::ui::TfrmTempManut::actAlterarExecute();
    if (adodtsEmpresas.State() != db::DatasetState::Edit)
        return;
    adodtsEmpresas.FieldByName(u"DT_ALTERACAO"_s).SetValue(QDateTime(QDate::currentDate(), {}));
    binder_->load();
    dbeRazaoSocial->setFocus();
}

// Copies the current fields, trimmed, into the form the rules take. codEmp stays empty for a new
// company, so its presence tells an alteration from an insert. The two dates are not carried over.
CadastroEmpresa TfrmEmpresas::cadastro() const
{
    const db::Dataset &d = adodtsEmpresas;
    const auto t = [&](const char16_t *campo) {
        return d.FieldByName(QString::fromUtf16(campo)).AsString().trimmed();
    };
    CadastroEmpresa e;
    if (d.State() != db::DatasetState::Insert)
        e.codEmp = d.FieldByName(u"COD_EMP"_s).AsInteger();
    e.razaoSocial = t(u"RAZAO_SOCIAL");
    e.fantasia = t(u"FANTASIA");
    e.endereco = t(u"ENDERECO");
    e.numero = t(u"NUMERO");
    e.complemento = t(u"COMPLEMENTO");
    e.cep = t(u"CEP");
    e.bairro = t(u"BAIRRO");
    e.cidade = t(u"CIDADE");
    e.uf = t(u"UF");
    e.telefones = t(u"TELEFONES");
    e.celular = t(u"CELULAR");
    e.fax = t(u"FAX");
    e.email = t(u"EMAIL");
    e.site = t(u"SITE");
    e.obs = t(u"OBS");
    e.caminhoImagemLogo = t(u"CAMINHO_IMAGEM_LOGO");
    return e;
}

// Writes back what the CEP rules left in `e`, NUMERO included because they may have changed it.
// The focus then goes to the number, the part of the address the user still has to confirm.
void TfrmEmpresas::mostraEndereco(const CadastroEmpresa &e)
{
    db::Dataset &d = adodtsEmpresas;
    d.FieldByName(u"CEP"_s).SetAsString(e.cep);
    d.FieldByName(u"ENDERECO"_s).SetAsString(e.endereco);
    d.FieldByName(u"BAIRRO"_s).SetAsString(e.bairro);
    d.FieldByName(u"CIDADE"_s).SetAsString(e.cidade);
    d.FieldByName(u"UF"_s).SetAsString(e.uf);
    d.FieldByName(u"NUMERO"_s).SetAsString(e.numero);
    binder_->load();
    dbeNumero->setFocus();
}

// The CEP comes from the editor's text, so the lookup uses what is on screen at that moment. The
// fields stay as they are when the lookup returns false.
void TfrmEmpresas::btnPesquisaCEPClick()
{
    if (!emEdicao() || !buscaCep_)
        return;
    CadastroEmpresa e = cadastro();
    e.cep = dbeCEP->text();
    if (PreencheEnderecoPorCEP(database(), db::currentCompany(), e))
        mostraEndereco(e);
}

// Gives SaidaCEPEmpresa what it needs to decide on a lookup: whether the record is new, the CEP
// stored in the database and the one just typed. The address is shown when it returns true.
void TfrmEmpresas::dbeCEPExit()
{
    if (!emEdicao() || !buscaCep_)
        return;
    CadastroEmpresa e = cadastro();
    e.cep = dbeCEP->text();
    // Also protects the read of *e.codEmp below, since cadastro() leaves the code empty during an
    // insert.
    const bool inserindo = adodtsEmpresas.State() == db::DatasetState::Insert;
    // The CEP as stored, not as being edited.
    const std::optional<CadastroEmpresa> gravada =
        inserindo ? std::nullopt : LeCadastroEmpresa(database(), *e.codEmp);
    // An empty text stands for a new record and for a row that could not be read back.
    const QString gravado = gravada ? gravada->cep : QString();
    if (SaidaCEPEmpresa(database(), db::currentCompany(), inserindo, gravado, e))
        mostraEndereco(e);
}

// Puts the chosen path in the field and shows the logo in the main window at once, before the
// record is saved; actCancelarExecute() reverts that preview.
void TfrmEmpresas::btnUploadClick()
{
    if (!emEdicao())
        return;
    const QString arquivo = escolheArquivoLogo();
    if (arquivo.isEmpty())
        return;
    adodtsEmpresas.FieldByName(u"CAMINHO_IMAGEM_LOGO"_s).SetAsString(arquivo);
    binder_->load();
    atualizaLogo();
}

// The inherited cancel must run first, so that atualizaLogo() reads the field with its previous
// value restored.
void TfrmEmpresas::actCancelarExecute()
{
    tarvo::ui::TfrmTempManut::actCancelarExecute();
    atualizaLogo();
}

// Needs an open dataset standing on a row, because it reads the path from the current record,
// saved or still being edited.
void TfrmEmpresas::atualizaLogo()
{
    const db::Dataset &d = adodtsEmpresas;
    if (!d.Active() || d.IsEmpty())
        return;
    // The header shows the signed-in company: another company's logo never replaces it.
    const db::Field &cod = d.FieldByName(u"COD_EMP"_s);
    // A company being inserted may have no code yet, and null is tested first so that it is never
    // compared as a number.
    if (cod.IsNull() || cod.AsInteger() != db::currentCompany())
        return;
    tarvo::ui::mainWindowService().aplicaLogo(
        d.FieldByName(u"CAMINHO_IMAGEM_LOGO"_s).AsString().trimmed());
}

// A refusal or an Error shows its message and returns with the dataset still in edit, so the user
// can correct the record and save again. The return to the list happens after a successful write.
void TfrmEmpresas::actSalvarExecute()
{
    if (!emEdicao())
        return;
    const CadastroEmpresa e = cadastro();
    // An empty text means the record was accepted; anything else is the reason to show.
    if (const QString m = RecusaCadastroEmpresa(e); !m.isEmpty()) {
        MensagemSistema(m, u"I"_s);
        return;
    }
    const db::TRyApplicationContextUserData eu = usuarioAtual();
    int cod = 0;
    try {
        cod = GravaEmpresa(database(), e, db::currentCompany(), {eu.userCode, eu.name});
    } catch (const Error &err) {
        MensagemSistema(err.message(), u"E"_s);
        return;
    }
    // Leaves the list on the saved company, which is what lets atualizaLogo() below read that
    // company's row.
    voltaLista(cod);
    setStatus(u"Gravado"_s);
    atualizaLogo();
}

// Works from the list alone: with a record being inserted or edited, or with no row, it returns
// before asking. A refused deletion leaves the list as it was.
void TfrmEmpresas::actExcluirExecute()
{
    db::Dataset &d = adodtsEmpresas;
    if (!browseMode() || !d.Active() || d.IsEmpty())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"N"_s))
        return;
    const db::TRyApplicationContextUserData eu = usuarioAtual();
    try {
        ExcluiEmpresa(database(), d.FieldByName(u"COD_EMP"_s).AsInteger(), db::currentCompany(),
                      {eu.userCode, eu.name});
    } catch (const Error &err) {
        MensagemSistema(err.message(), u"E"_s);
        return;
    }
    // 0 means there is no record to go back to, as the row is gone.
    voltaLista(0);
    setStatus(u"Excluido"_s);
}

// Ends a save or a deletion: closes the pending edit, rereads the whole register, finds `codEmp`
// when it is above 0 and shows the search tab in browse mode.
void TfrmEmpresas::voltaLista(int codEmp)
{
    // The rules have already written the record themselves, so the dataset's own pending copy is
    // dropped and the fresh query reads the stored row.
    if (adodtsEmpresas.State() != db::DatasetState::Browse)
        adodtsEmpresas.Cancel();
    PesquisaEmpresas(true);
    if (codEmp > 0)
        adodtsEmpresas.Locate(u"COD_EMP"_s, codEmp);
    // With signals blocked, handlers of the tab change do not run in the middle of the switch;
    // browse mode is set explicitly right after.
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    // The search loaded the editors from its own position, and Locate may have moved to another
    // row since.
    binder_->load();
}

} // namespace tarvo::admin::ui
