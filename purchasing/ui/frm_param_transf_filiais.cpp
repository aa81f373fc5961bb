/*
 * Lists, edits and deletes the rules for transfers between a company's branches, on the
 * maintenance template's search and detail tabs. One dataset feeds both the grid and, through a
 * binder, the detail editors, so code that changes a field directly reloads the binder to show it.
 * The lists must be filled and the query opened before editing, which FormShow does in that order.
 * Saving and deleting go through the sales functions with the row as a map; the dataset is then
 * requeried to show what was stored. antes_ carries the row as it stood before an edit, and is
 * empty for a new one.
 */
#include "purchasing/ui/frm_param_transf_filiais.h"

#include "framework/app/current_module.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "sales/parametros_transferencia_filial.h"
#include "sales/ui/f_con_cliente.h"
#include "stock/ui/f_cons_forn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

// The query must return the key in column 0 and the label in column 1. An empty entry with a null
// key comes first, so a field can be left unset. With texto the key is kept as trimmed text;
// otherwise it goes through toInt, so a key that is not a number becomes 0.
void preenche(QComboBox *c, db::Database &db, const QString &sql, const QVariantList &params,
              bool texto = false)
{
    c->clear();
    c->addItem(QString(), QVariant());
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        c->addItem(q.value(1).toString().trimmed(), texto
                                                        ? QVariant(q.value(0).toString().trimmed())
                                                        : QVariant(q.value(0).toInt()));
}

// The name held in the application context, handed to the save and the delete as the user doing
// them.
QString usuario()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.name;
}

} // namespace

// Sets up the search options, the grid columns and the two lookups, then builds the detail tab and
// takes over the template's actions. The dataset receives its SQL here, and PesquisaParametros
// opens it when FormShow runs.
TfrmParamTransfFiliais::TfrmParamTransfFiliais(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsParamTransf(&db), db_(db)
{
    setObjectName(u"frmParamTransfFiliais"_s);
    // Qt destroys the window once it closes, so it must be created with new, and a pointer kept to
    // it is dangling after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u":: Parâmetros Transferência entre Filiais ::"_s);
    rdbOpc1->setText(u"Filial Origem"_s);
    rdbOpc2->setText(u"Código Cliente"_s);
    rdbOpc3->setText(u"Código Fornecedor"_s);
    rdbOpc1->setChecked(true);
    const invoicing::ConsultaRegistro c = sales::PesquisaParametrosTransferencia(
        db::currentCompany(), sales::OpcaoPesquisaTransf::FilialOrigem, {}, false, true);
    adodtsParamTransf.setSql(c.sql);
    adodtsParamTransf.setParams(c.params);
    setDataset(&adodtsParamTransf);
    model()->setColumns({{u"COD_DIV"_s, u"Filial Origem"_s},
                         {u"COD_DIV_DEST"_s, u"Filial Destino"_s},
                         {u"TIPO_MOVTO"_s, u"Tipo Movto."_s},
                         {u"NOME_CLI"_s, u"Cliente"_s},
                         {u"NOME_FORN"_s, u"Fornecedor"_s},
                         {u"COD_DIV_NFE"_s, u"Filial NFe"_s},
                         {u"CFOP"_s, u"CFOP"_s},
                         {u"COD_TRAT_FISC"_s, u"Cód. Trat. Fiscal"_s},
                         {u"COD_TRANSP"_s, u"Transportadora"_s},
                         {u"TIPO_ESTQ"_s, u"Movimenta Est. Fiscal"_s},
                         {u"HAB_EDC_VR_UNIT"_s, u"Hab. Alt. Vr.Unit."_s}});
    // The choice is read from CodCli() and not from the result of exec(). Zero or less counts as
    // nothing chosen and gives nullopt.
    pesquisaCliente = [this]() -> std::optional<int> {
        sales::TF_conCliente consulta(db_, this);
        consulta.exec();
        return consulta.CodCli() > 0 ? std::optional<int>(consulta.CodCli()) : std::nullopt;
    };
    // The search window works over a dataset local to this lambda, and the current row after
    // Accepted is the choice. The dataset is declared before the window so that it outlives it. A
    // cancelled search or an empty list gives nullopt.
    pesquisaFornecedor = [this]() -> std::optional<int> {
        db::Dataset fornecedores(&db_);
        fornecedores.setSql(u"SELECT * FROM TFORNECEDOR WHERE COD_EMP = ? ORDER BY FANTASIA"_s);
        fornecedores.setParams({db::currentCompany()});
        fornecedores.Open();
        stock::TF_consForn consulta(fornecedores, this);
        if (consulta.exec() != QDialog::Accepted || fornecedores.IsEmpty())
            return std::nullopt;
        return fornecedores.FieldByName(u"COD_FORN"_s).AsInteger();
    };
    montaDetalhe();
    // These four actions now run this class's methods. New and edit still call the template's
    // version by its qualified name; save and delete replace it completely.
    rebindAction(actNovo, &TfrmParamTransfFiliais::actNovoExecute);
    rebindAction(actAlterar, &TfrmParamTransfFiliais::actAlterarExecute);
    rebindAction(actSalvar, &TfrmParamTransfFiliais::actSalvarExecute);
    rebindAction(actExcluir, &TfrmParamTransfFiliais::actExcluirExecute);
    // Drops whatever this window had connected to the click before connecting its own handler.
    // Otherwise an earlier connection would still fire, and the template's step could run twice
    // for one click.
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        ui::guarded([this] {
            ckbTodosRegistrosClick();
            PesquisaParametros(false);
        });
    });
}

TfrmParamTransfFiliais::~TfrmParamTransfFiliais()
{
    // The dataset is a member of this class and is destroyed before the base class and its
    // widgets. Detaching the model first keeps the grid from reading a dataset that is already
    // gone.
    dbGridMain->setModel(nullptr);
}

// Creates the detail editors, lays them out and binds each to its column. The combos are still
// empty here; preencheListas fills them when the window is shown.
void TfrmParamTransfFiliais::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *campos = new QFormLayout;
    const auto combo = [this](const char *name) {
        auto *c = new QComboBox(tbsDetalhe);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    const auto edit = [this](const char *name, bool leitura = false) {
        auto *e = new QLineEdit(tbsDetalhe);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(leitura);
        return e;
    };
    dblckFilialOrigem = combo("dblckFilialOrigem");
    dblckFilialDestino = combo("dblckFilialDestino");
    dblckTipoMovto = combo("dblckTipoMovto");
    edtCodCli = edit("edtCodCli");
    edtNomeCli = edit("edtNomeCli", true);
    edtCodForn = edit("edtCodForn");
    edtNomeForn = edit("edtNomeForn", true);
    dblckCFOP = combo("dblckCFOP");
    dblckTransp = combo("dblckTransp");
    dblckTratFisc = combo("dblckTratFisc");
    dblckFilialNFe = combo("dblckFilialNFe");
    chkTipoEstq = new QCheckBox(u"Movimenta Estoque Fiscal"_s, tbsDetalhe);
    chkTipoEstq->setObjectName(u"chkTipoEstq"_s);
    chkHabEdcVrUnit = new QCheckBox(u"Habilita alteração Valor unitário"_s, tbsDetalhe);
    chkHabEdcVrUnit->setObjectName(u"chkHabEdcVrUnit"_s);
    // Puts the code, the "..." button and the name on one line, with the name taking the spare
    // width. The button is returned with the layout so its click can be connected below.
    const auto linhaParte = [this](QLineEdit *codigo, QLineEdit *nome, const char *botao) {
        auto *linha = new QHBoxLayout;
        auto *b = new QPushButton(u"..."_s, tbsDetalhe);
        b->setObjectName(QString::fromLatin1(botao));
        linha->addWidget(codigo);
        linha->addWidget(b);
        linha->addWidget(nome, 1);
        return std::make_pair(linha, b);
    };
    const auto cliente = linhaParte(edtCodCli, edtNomeCli, "btnPesqCli");
    const auto fornecedor = linhaParte(edtCodForn, edtNomeForn, "btnPesqForn");
    campos->addRow(u"Filial Origem"_s, dblckFilialOrigem);
    campos->addRow(u"Filial Destino"_s, dblckFilialDestino);
    campos->addRow(u"Tipo de Movimento "_s, dblckTipoMovto);
    campos->addRow(u"Cliente "_s, cliente.first);
    campos->addRow(u"Fornecedor "_s, fornecedor.first);
    campos->addRow(u"CFOP "_s, dblckCFOP);
    campos->addRow(u"Transportadora"_s, dblckTransp);
    campos->addRow(u"Tratamento Fiscal"_s, dblckTratFisc);
    campos->addRow(u"Filial Padrão NFe"_s, dblckFilialNFe);
    campos->addRow(QString(), chkTipoEstq);
    campos->addRow(QString(), chkHabEdcVrUnit);
    layout->addLayout(campos);
    layout->addStretch(1);

    // The editors must exist by this point, since the binder receives the pointers themselves. The
    // two names are bound for display; their values come from the query or from escolheParte.
    binder_ = new ui::DatasetEditorBinder(adodtsParamTransf, this);
    binder_->bindCombo(dblckFilialOrigem, u"COD_DIV"_s);
    binder_->bindCombo(dblckFilialDestino, u"COD_DIV_DEST"_s);
    binder_->bindCombo(dblckTipoMovto, u"TIPO_MOVTO"_s);
    binder_->bindNumber(edtCodCli, u"COD_CLI"_s, 0);
    binder_->bindDisplay(edtNomeCli, u"NOME_CLI"_s);
    binder_->bindNumber(edtCodForn, u"COD_FORN"_s, 0);
    binder_->bindDisplay(edtNomeForn, u"NOME_FORN"_s);
    binder_->bindCombo(dblckCFOP, u"CFOP"_s);
    binder_->bindCombo(dblckTransp, u"COD_TRANSP"_s);
    binder_->bindCombo(dblckTratFisc, u"COD_TRAT_FISC"_s);
    binder_->bindCombo(dblckFilialNFe, u"COD_DIV_NFE"_s);
    binder_->bindCheck(chkTipoEstq, u"TIPO_ESTQ"_s);
    binder_->bindCheck(chkHabEdcVrUnit, u"HAB_EDC_VR_UNIT"_s);
    connect(cliente.second, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actPesqCliExecute(); }); });
    connect(fornecedor.second, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actPesqFornExecute(); }); });
    // Leaving a code the clerk changed looks it up; focus passing by does not.
    for (QLineEdit *codigo : {edtCodCli, edtCodForn})
        connect(codigo, &QLineEdit::editingFinished, this, [this, codigo] {
            // Qt sets this flag when the user edits the text and clears it on setText, so codes
            // loaded by program do not start a lookup.
            if (!codigo->isModified())
                return;
            // Cleared before the lookup, because the lookup can open a window or a message. The
            // focus change that causes may raise editingFinished again, which then stops at the
            // test above.
            codigo->setModified(false);
            ui::guarded([this, codigo] { escolheParte(codigo == edtCodCli); });
        });
}

// Refills every combo for the current company.
void TfrmParamTransfFiliais::preencheListas()
{
    const int empresa = db::currentCompany();
    // The prefix '00' is fixed, not padding to a width: branch 3 is shown as 003-NAME and branch
    // 12 as 0012-NAME.
    const QString filiais = u"SELECT COD_DIV, '00' || CAST(COD_DIV AS VARCHAR(10)) || '-' ||"
                            " RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? ORDER BY COD_DIV"_s;
    for (QComboBox *c : {dblckFilialOrigem, dblckFilialDestino, dblckFilialNFe})
        preenche(c, db_, filiais, {empresa});
    preenche(dblckTipoMovto, db_,
             u"SELECT COD_TIPO_OP, APELIDO FROM VD_TIPOMOVTO WHERE COD_EMP = ?"
             " ORDER BY COD_TIPO_OP"_s,
             {empresa});
    // CFOP keys are kept as text here, unlike the numeric keys of the other lists.
    preenche(dblckCFOP, db_,
             u"SELECT COD_FISCAL, COD_FISCAL || ' - ' || DESCRICAO FROM TCFO WHERE COD_EMP = ?"
             " ORDER BY COD_FISCAL"_s,
             {empresa}, true);
    preenche(dblckTransp, db_,
             u"SELECT COD_TRANSP, CAST(COD_TRANSP AS VARCHAR(10)) || ' - ' || RAZAO_SOCIAL FROM"
             " NF_TRANSP WHERE COD_EMP = ? ORDER BY COD_TRANSP"_s,
             {empresa});
    // The key stored is COD_TRAT_FISC, while the label starts with COD_FISCAL, so the number the
    // clerk sees is not the one saved.
    preenche(dblckTratFisc, db_,
             u"SELECT COD_TRAT_FISC, COD_FISCAL || ' - ' || DESCRICAO FROM NF_TRAT_FISC"
             " WHERE COD_EMP = ? ORDER BY COD_TRAT_FISC"_s,
             {empresa});
}

void TfrmParamTransfFiliais::FormShow()
{
    // The same window is opened from two places, and the flag decides under which of the two
    // routines it runs.
    if (app::FlagOrigemMenu())
        setRoutine(u"Estoques"_s, 2, 12);
    else
        setRoutine(u"Nota Fiscal"_s, 1, 26);
    TfrmTempManut::FormShow();
    // Filled before the search, because loading the binder selects entries by key and a key
    // missing from a combo cannot be selected.
    preencheListas();
    PesquisaParametros(false);
    antes_.clear();
}

// Closes the dataset, swaps in the query for the chosen option and opens it again, then reloads
// the detail editors. The first option is the fallback when neither of the others is checked. With
// filtro false the last argument is true, as in the constructor's query.
void TfrmParamTransfFiliais::PesquisaParametros(bool filtro)
{
    const sales::OpcaoPesquisaTransf opcao =
        rdbOpc2->isChecked()   ? sales::OpcaoPesquisaTransf::Cliente
        : rdbOpc3->isChecked() ? sales::OpcaoPesquisaTransf::Fornecedor
                               : sales::OpcaoPesquisaTransf::FilialOrigem;
    const invoicing::ConsultaRegistro c =
        sales::PesquisaParametrosTransferencia(db::currentCompany(), opcao, edtTxtPesquisa->text(),
                                               ckbPorSemelhanca->isChecked(), !filtro);
    adodtsParamTransf.Close();
    adodtsParamTransf.setSql(c.sql);
    adodtsParamTransf.setParams(c.params);
    adodtsParamTransf.Open();
    binder_->load();
}

// Copies the current row into a map, limited to the columns the table definition lists. A listed
// column that the query did not return is left out of the map, not stored as null.
QVariantMap TfrmParamTransfFiliais::linhaAtual() const
{
    QVariantMap l;
    for (const QString &c : sales::TabelaParamTransfFilial().colunas)
        if (const db::Field *f = adodtsParamTransf.FindField(c))
            l.insert(c, f->Value());
    return l;
}

void TfrmParamTransfFiliais::actNovoExecute()
{
    TfrmTempManut::actNovoExecute();
    // The defaults below may be written only if the template really started an insert.
    if (adodtsParamTransf.State() != db::DatasetState::Insert)
        return;
    const QVariantMap novo = sales::NovoParametroTransferencia(db::currentCompany());
    for (auto it = novo.cbegin(); it != novo.cend(); ++it)
        adodtsParamTransf.FieldByName(it.key()).SetValue(it.value());
    // An empty antes_ tells the validation and the save that there is no earlier row.
    antes_.clear();
    binder_->load();
    dblckFilialOrigem->setFocus();
}

void TfrmParamTransfFiliais::actAlterarExecute()
{
    // Taken before editing starts, so it holds the stored values. The validation and the save
    // receive it beside the edited row.
    antes_ = linhaAtual();
    TfrmTempManut::actAlterarExecute();
}

// Shared by the buttons and by leaving a code field. Typing 15 looks up the name of 15; an empty
// field opens the search window instead. Text that is not a number, or a cancelled search, gives 0
// and ends in the not-found message. Outside insert or edit it does nothing.
void TfrmParamTransfFiliais::escolheParte(bool cliente)
{
    const db::DatasetState estado = adodtsParamTransf.State();
    if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
        return;
    QLineEdit *codigo = cliente ? edtCodCli : edtCodForn;
    const QString campo = cliente ? u"COD_CLI"_s : u"COD_FORN"_s;
    const QString nomeCampo = cliente ? u"NOME_CLI"_s : u"NOME_FORN"_s;
    int escolhido = codigo->text().trimmed().toInt();
    if (codigo->text().trimmed().isEmpty()) {
        const auto &pesquisa = cliente ? pesquisaCliente : pesquisaFornecedor;
        escolhido = pesquisa ? pesquisa().value_or(0) : 0;
    }
    const QString nome =
        cliente ? sales::NomeClienteTransferencia(db_, db::currentCompany(), escolhido)
                : sales::NomeFornecedorTransferencia(db_, db::currentCompany(), escolhido);
    // Only a code the clerk typed or looked up is told missing, never a row being drawn.
    if (escolhido <= 0 || nome.isEmpty()) {
        // Code and name are cleared together, so a name cannot remain beside a code it does not
        // belong to.
        adodtsParamTransf.FieldByName(campo).SetValue(QVariant());
        adodtsParamTransf.FieldByName(nomeCampo).SetValue(QVariant());
        binder_->load();
        MensagemSistema(cliente ? u"Cliente não encontrado!"_s : u"Fornecedor não encontrado!"_s,
                        u"I"_s);
        return;
    }
    adodtsParamTransf.FieldByName(campo).SetValue(escolhido);
    adodtsParamTransf.FieldByName(nomeCampo).SetValue(nome);
    binder_->load();
}

void TfrmParamTransfFiliais::actPesqCliExecute()
{
    escolheParte(true);
}

void TfrmParamTransfFiliais::actPesqFornExecute()
{
    escolheParte(false);
}

// Common ending of a save and a delete: back to the search tab, with an empty search text and a
// fresh query.
void TfrmParamTransfFiliais::voltaLista()
{
    // The save writes through db_ and not through this dataset, so the dataset's own pending edit
    // is dropped here and the requery brings the stored row.
    if (adodtsParamTransf.State() != db::DatasetState::Browse)
        adodtsParamTransf.Cancel();
    edtTxtPesquisa->clear();
    PesquisaParametros(false);
    // Signals are blocked so that nothing connected to the tab change reacts to a switch made by
    // the program.
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    binder_->load();
}

// Validates the row, saves it and returns to the list. A refusal or an exception leaves the form
// in editing with the typed values and antes_ intact, so the clerk can correct and save again.
void TfrmParamTransfFiliais::actSalvarExecute()
{
    const db::DatasetState estado = adodtsParamTransf.State();
    if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
        return;
    const QVariantMap linha = linhaAtual();
    const invoicing::RecusaRegistro recusa =
        sales::ValidaParametroTransferencia(db_, db::currentCompany(), linha, antes_);
    if (!recusa.vazia()) {
        MensagemSistema(recusa.mensagem, u"I"_s);
        // The refusal names a column, and the binder gives its editor, so focus lands on the field
        // to correct. A refusal without a bound editor shows just the message.
        if (QWidget *w = binder_->editor(recusa.campo))
            w->setFocus();
        return;
    }
    QString erroLog;
    try {
        erroLog =
            sales::GravaParametroTransferencia(db_, db::currentCompany(), linha, antes_, usuario());
    } catch (const std::exception &e) {
        MensagemSistema(
            u"Erro ao salvar Parâmetros da Transferência entre Filiais! Msg.Original: "_s +
                errorMessage(e),
            u"E"_s);
        return;
    }
    antes_.clear();
    voltaLista();
    setStatus(u"Gravado"_s);
    // This text comes back from a save that did not throw, so it is shown after the return to the
    // list and does not undo the saved status.
    if (!erroLog.isEmpty())
        MensagemSistema(erroLog, u"E"_s);
}

// Works from the list with a row selected, not during an edit.
void TfrmParamTransfFiliais::actExcluirExecute()
{
    if (!browseMode() || !adodtsParamTransf.Active() || adodtsParamTransf.IsEmpty())
        return;
    // Asked before any transaction begins: a No leaves nothing open.
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    // The row is identified by company, origin branch and destination branch, read from the
    // current record before voltaLista requeries.
    const QVariantMap l = linhaAtual();
    try {
        sales::ExcluiParametroTransferencia(db_, db::currentCompany(),
                                            l.value(u"COD_DIV"_s).toInt(),
                                            l.value(u"COD_DIV_DEST"_s).toInt(), usuario());
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
        return;
    }
    voltaLista();
    setStatus(u"Excluido"_s);
}

} // namespace tarvo::purchasing
