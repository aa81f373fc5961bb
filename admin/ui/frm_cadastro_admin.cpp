/*
 * Carries the flow common to the registration windows: a searchable list, editors bound to the
 * dataset registros, and save and delete actions. A descendant calls configuraLista while it is
 * being built; FormShow then loads the list, and Pesquisa rebuilds the SQL for later searches.
 * Writing is left to gravaRegistro and excluiRegistro, after which voltaLista drops the pending
 * edit, reloads and returns to the list. A descendant with an address can also set up a CEP lookup
 * that fills several fields at once.
 */
#include "admin/ui/frm_cadastro_admin.h"

#include "admin/cadastro_empresa.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>

namespace tarvo::admin::ui {

using namespace Qt::StringLiterals;

TfrmCadastroAdmin::TfrmCadastroAdmin(db::Database &db, const QString &objeto,
                                     const QString &titulo, QWidget *parent)
    : tarvo::ui::TfrmTempManut(parent), registros(db)
{
    setObjectName(objeto);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(titulo);
    binder_ = new tarvo::ui::DatasetEditorBinder(registros, this);
    rebindAction(actSalvar, &TfrmCadastroAdmin::actSalvarExecute);
    rebindAction(actExcluir, &TfrmCadastroAdmin::actExcluirExecute);
    // clicked answers the user and not setChecked, so code that sets the box does not start a
    // query. Pesquisa reads the box itself, hence the false.
    connect(ckbTodosRegistros, &QCheckBox::clicked, this,
            [this] { guardedCall([this] { Pesquisa(false); }); });
}

// registros is a member of this class and is destroyed before the base part, so the base has to
// let go of it first.
TfrmCadastroAdmin::~TfrmCadastroAdmin()
{
    setDataset(nullptr);
}

db::Database &TfrmCadastroAdmin::database() const
{
    return *registros.database();
}

int TfrmCadastroAdmin::empresa()
{
    return db::currentCompany();
}

AutorCadastro TfrmCadastroAdmin::autor()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return {user.userCode, user.name};
}

// A maximo of 0 keeps Qt's own length limit.
QLineEdit *TfrmCadastroAdmin::edicao(QWidget *parent, const QString &nome, int largura,
                                     int maximo)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setMaximumWidth(largura);
    if (maximo > 0)
        e->setMaxLength(maximo);
    return e;
}

// Stores the pieces that Pesquisa later joins and attaches the dataset without opening it here.
// ordem has to begin with a space, as it is appended directly. Call it once per window, since
// another call would connect the buttons again.
void TfrmCadastroAdmin::configuraLista(const QString &base, const QVariantList &parametros,
                                       const QString &ordem, const QString &chave,
                                       const QList<OpcaoPesquisa> &opcoes)
{
    base_ = base;
    parametros_ = parametros;
    ordem_ = ordem;
    chave_ = chave;
    opcoes_ = opcoes;
    registros.setSql(base_ + ordem_);
    registros.setParams(parametros_);
    setDataset(&registros);
    ckbSYSFechaDataSet->setChecked(true);
    for (const OpcaoPesquisa &o : opcoes_)
        connect(o.botao, &QRadioButton::toggled, this, [this] { aplicaFiltroTeclas(); });
    // The descendant may have checked an option before the signals were connected, so the filter
    // is applied once by hand.
    aplicaFiltroTeclas();
}

void TfrmCadastroAdmin::aplicaFiltroTeclas()
{
    for (const OpcaoPesquisa &o : opcoes_) {
        if (!o.botao->isChecked())
            continue;
        // setValidator does not take ownership, so the old validator is deleted here or it would
        // stay as a child of the edit. The text is then cleared, because the new pattern may not
        // accept it.
        delete edtTxtPesquisa->validator();
        edtTxtPesquisa->setValidator(
            o.aceita.isEmpty()
                ? nullptr
                : new QRegularExpressionValidator(QRegularExpression(o.aceita), edtTxtPesquisa));
        edtTxtPesquisa->clear();
    }
}

QWidget *TfrmCadastroAdmin::controlForField(const QString &fieldName) const
{
    return binder_->editor(fieldName);
}

void TfrmCadastroAdmin::FormShow()
{
    if (botaoCep_) {
        const QVariant busca = database().scalar(
            u"SELECT BUSCA_CEP FROM TPARAMETROS WHERE COD_EMP = ?"_s, {empresa()});
        // Zero turns the lookup on; null or another number leaves it off and hides the button.
        buscaCep_ = !busca.isNull() && busca.toInt() == 0;
        botaoCep_->setVisible(buscaCep_);
    }
    tarvo::ui::TfrmTempManut::FormShow();
    Pesquisa(true);
}

void TfrmCadastroAdmin::configuraBuscaCEP(QLineEdit *cep, QPushButton *botao, QWidget *numero,
                                          bool cidadePorNome)
{
    cep_ = cep;
    botaoCep_ = botao;
    numeroCep_ = numero;
    cidadePorNome_ = cidadePorNome;
    botao->setVisible(false);
    connect(botao, &QPushButton::clicked, this,
            [this] { guardedCall([this] { PesquisaCEP(); }); });
    connect(cep, &QLineEdit::editingFinished, this,
            [this] { guardedCall([this] { SaidaCEP(); }); });
}

void TfrmCadastroAdmin::PesquisaCEP()
{
    if (cep_ && emEdicao())
        preencheEnderecoCEP(false);
}

// Runs when the CEP edit is left. On a change, a CEP equal to the stored one is skipped, so
// passing through the field does not overwrite an address corrected by hand. Both sides go through
// CEPSemMascara, so that formatting does not count as a difference.
void TfrmCadastroAdmin::SaidaCEP()
{
    if (!cep_ || !emEdicao() || !buscaCep_)
        return;
    const QString cep = CEPSemMascara(cep_->text());
    if (cep.isEmpty())
        return;
    if (!inserindo() && CEPSemMascara(registros.FieldByName(u"CEP"_s).OldValue().toString()) == cep)
        return;
    preencheEnderecoCEP(true);
}

// An unknown CEP changes nothing. CIDADE receives the name or the code, depending on the window; a
// code of 0 leaves it as it was. On leaving the field NUMERO is emptied too, as it belonged to the
// former address, and the focus goes to the number control if there is one.
void TfrmCadastroAdmin::preencheEnderecoCEP(bool saida)
{
    const QString cep = CEPSemMascara(cep_->text());
    const std::optional<EnderecoCEP> e = EnderecoDoCEP(database(), empresa(), cep);
    if (!e)
        return;
    db::Dataset &d = registros;
    d.FieldByName(u"CEP"_s).SetAsString(cep);
    d.FieldByName(u"ENDERECO"_s).SetAsString(e->endereco);
    d.FieldByName(u"BAIRRO"_s).SetAsString(e->bairro);
    d.FieldByName(u"UF"_s).SetAsString(e->uf);
    if (cidadePorNome_)
        d.FieldByName(u"CIDADE"_s).SetAsString(e->cidade);
    else if (e->codCidade > 0)
        d.FieldByName(u"CIDADE"_s).SetAsInteger(e->codCidade);
    if (saida)
        d.FieldByName(u"NUMERO"_s).SetAsString(QString());
    binder_->load();
    if (numeroCep_)
        numeroCep_->setFocus();
}

// Adds the checked option's condition unless all rows are wanted or the text is blank. For banks
// by name, typing itau without similarity gives the base SQL, then AND UPPER(CAST(NOME AS
// VARCHAR(60))) = ?, then the order, with the company and ITAU as parameters. The typed value
// comes last because its placeholder follows those of the base.
void TfrmCadastroAdmin::Pesquisa(bool todos)
{
    QString sql = base_;
    QVariantList params = parametros_;
    const QString t = edtTxtPesquisa->text().trimmed();
    if (!todos && !ckbTodosRegistros->isChecked() && !t.isEmpty()) {
        for (const OpcaoPesquisa &o : opcoes_) {
            if (!o.botao->isChecked())
                continue;
            const QString coluna = u"UPPER(CAST(%1 AS VARCHAR(60)))"_s.arg(o.coluna);
            // Looks for WHERE in capitals with a space on both sides, so a base SQL with a
            // condition has to be written that way.
            const QString liga = sql.contains(u" WHERE "_s) ? u" AND "_s : u" WHERE "_s;
            if (ckbPorSemelhanca->isChecked()) {
                sql += liga + coluna + db::likeOperator();
                params << db::likeContains(t.toUpper());
            } else if (o.aceita == u"[0-9]*") {
                // A code or document typed whole finds its row by the column's own index.
                sql += liga + o.coluna + u" = ?"_s;
                params << t;
            } else {
                sql += liga + coluna + u" = ?"_s;
                params << t.toUpper();
            }
        }
    }
    registros.Close();
    registros.setSql(sql + ordem_);
    registros.setParams(params);
    registros.Open();
    binder_->load();
}

bool TfrmCadastroAdmin::emEdicao() const
{
    const db::DatasetState s = registros.State();
    return s == db::DatasetState::Insert || s == db::DatasetState::Edit;
}

bool TfrmCadastroAdmin::inserindo() const
{
    return registros.State() == db::DatasetState::Insert;
}

QString TfrmCadastroAdmin::texto(const QString &campo) const
{
    return registros.FieldByName(campo).AsString().trimmed();
}

// The hook does the writing, not the dataset. On an Error the method returns before voltaLista, so
// the dataset is still in edit and the typed values can be corrected.
void TfrmCadastroAdmin::actSalvarExecute()
{
    if (!emEdicao())
        return;
    QVariant chave;
    try {
        chave = gravaRegistro();
    } catch (const Error &err) {
        MensagemSistema(err.message(), u"E"_s);
        return;
    }
    // No key: the window already told why it stopped, the record is still being edited.
    if (!chave.isValid())
        return;
    voltaLista(chave);
    setStatus(u"Gravado"_s);
}

void TfrmCadastroAdmin::actExcluirExecute()
{
    if (!browseMode() || !registros.Active() || registros.IsEmpty())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"N"_s))
        return;
    try {
        excluiRegistro();
    } catch (const Error &err) {
        MensagemSistema(err.message(), u"E"_s);
        return;
    }
    // An empty key means no row is looked up after the reload.
    voltaLista({});
    setStatus(u"Excluido"_s);
}

// Cancels the dataset's edit because the hook has already written the record. It reloads without
// the search condition, so a saved row that no longer matches the typed text can still be found by
// its key.
void TfrmCadastroAdmin::voltaLista(const QVariant &chave)
{
    if (registros.State() != db::DatasetState::Browse)
        registros.Cancel();
    Pesquisa(true);
    if (chave.isValid())
        registros.Locate(chave_, chave);
    // Signals are held back so that this change of tab does not run the handlers for a tab change
    // made by the user.
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    // Locate may have moved to another row since Pesquisa filled the editors, so they are loaded
    // again.
    binder_->load();
}

} // namespace tarvo::admin::ui
