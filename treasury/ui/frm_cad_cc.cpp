/*
 * Lets the user search, insert, change and delete the current company's bank accounts on the
 * template's search and detail tabs. One dataset feeds the grid and, through the binder, the
 * detail controls, so PesquisaContas and actNovoExecute both end by loading the binder. Saving
 * takes its values from the controls and deleting takes the code from the current row; both write
 * through treasury functions, not by posting the dataset. After either one, voltaLista drops any
 * pending edit, queries again and puts the form back in browse mode.
 */
#include "treasury/ui/frm_cad_cc.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "treasury/contas_correntes.h"
#include "treasury/ui/registros_caixa_ui.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabWidget>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// The single placeholder is the company, so its value must stay first in the parameter list when a
// search condition is appended. COD_EMP and COD_FIL are not grid columns, but the insert and the
// branch combo need them in the dataset.
const QString kSelect = u"SELECT COD_CC, COD_BAN, AGENCIA, CONTACORRENTE, COD_EMP, COD_FIL FROM"
                        " TS_CONTACORRENTE WHERE COD_EMP = ?"_s;

} // namespace

TfrmCadCC::TfrmCadCC(QWidget *parent)
    : TfrmCadCC(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmCadCC::TfrmCadCC(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), ADODataSet1(db)
{
    setObjectName(u"frmCadCC"_s);
    // Qt deletes the form once it is closed, so it must be created with new and its pointer
    // dropped after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    setRoutine(u"Tesouraria"_s, 1, 2);
    rdbOpc1->setText(u"Banco"_s);
    rdbOpc2->setText(u"Agência"_s);
    rdbOpc3->setText(u"Conta Corrente"_s);
    rdbOpc1->setChecked(true);
    // The search takes digits only.
    edtTxtPesquisa->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edtTxtPesquisa));
    ADODataSet1.setSql(kSelect + u" ORDER BY COD_CC"_s);
    ADODataSet1.setParams({db::currentCompany()});
    setDataset(&ADODataSet1);
    ckbSYSAbreDataSetFormShow->setChecked(true);
    ckbSYSFechaDataSet->setChecked(true);
    model()->setColumns({{u"COD_CC"_s, u"Código"_s},
                         {u"COD_BAN"_s, u"Banco"_s},
                         {u"AGENCIA"_s, u"Agência"_s},
                         {u"CONTACORRENTE"_s, u"Conta"_s}});
    binder_ = new ui::DatasetEditorBinder(ADODataSet1, this);
    montaDetalhe();
    // The four actions run this class's methods. Novo and Alterar still call the template's
    // version by its qualified name; Salvar and Excluir replace it entirely.
    rebindAction(actNovo, &TfrmCadCC::actNovoExecute);
    rebindAction(actAlterar, &TfrmCadCC::actAlterarExecute);
    rebindAction(actSalvar, &TfrmCadCC::actSalvarExecute);
    rebindAction(actExcluir, &TfrmCadCC::actExcluirExecute);
}

TfrmCadCC::~TfrmCadCC()
{
    // ADODataSet1 is a member of this class and is destroyed before the template's destructor
    // runs, so the template must let go of it here or it would be left pointing at a dead dataset.
    setDataset(nullptr);
}

QString TfrmCadCC::Caption()
{
    return u":: Cadastro de Conta Corrente ::"_s;
}

void TfrmCadCC::montaDetalhe()
{
    auto *form = new QFormLayout(tbsDetalhe);
    dblckFilial = new QComboBox(tbsDetalhe);
    dblckFilial->setObjectName(u"dblckFilial"_s);
    dblckFilial->setMinimumWidth(260);
    dblckBanco = new QComboBox(tbsDetalhe);
    dblckBanco->setObjectName(u"dblckBanco"_s);
    dblckBanco->setMinimumWidth(260);
    dbeAgencia = new QLineEdit(tbsDetalhe);
    dbeAgencia->setObjectName(u"dbeAgencia"_s);
    dbeAgencia->setMaxLength(20);
    dbeAgencia->setMaximumWidth(200);
    dbeContaCorrente = new QLineEdit(tbsDetalhe);
    dbeContaCorrente->setObjectName(u"dbeContaCorrente"_s);
    dbeContaCorrente->setMaxLength(25);
    dbeContaCorrente->setMaximumWidth(240);
    form->addRow(u"Filial"_s, dblckFilial);
    form->addRow(u"Banco"_s, dblckBanco);
    form->addRow(u"Agência"_s, dbeAgencia);
    form->addRow(u"Conta Corrente"_s, dbeContaCorrente);
    // The field names must match columns of kSelect, and controlForField must return the same
    // control for each of them.
    binder_->bindCombo(dblckFilial, u"COD_FIL"_s);
    binder_->bindCombo(dblckBanco, u"COD_BAN"_s);
    binder_->bindText(dbeAgencia, u"AGENCIA"_s, false);
    binder_->bindText(dbeContaCorrente, u"CONTACORRENTE"_s, false);
}

QWidget *TfrmCadCC::controlForField(const QString &fieldName) const
{
    if (fieldName == u"COD_FIL"_s)
        return dblckFilial;
    if (fieldName == u"COD_BAN"_s)
        return dblckBanco;
    if (fieldName == u"AGENCIA"_s)
        return dbeAgencia;
    if (fieldName == u"CONTACORRENTE"_s)
        return dbeContaCorrente;
    return nullptr;
}

void TfrmCadCC::FormShow()
{
    // Both combos are filled before the template's FormShow and the search, so that the binder
    // finds the branch and bank of the loaded row among the items. The bank list is cleared first,
    // so showing the form again does not duplicate it.
    db::Database &db = *ADODataSet1.database();
    PreencheFiliaisCaixa(db, dblckFilial);
    dblckBanco->clear();
    // The blank item stands for no bank chosen: its data is an empty string, which
    // actSalvarExecute refuses.
    dblckBanco->addItem(QString(), QString());
    QSqlQuery q = db.exec(u"SELECT COD_BAN, NOME FROM CB_BANCOB WHERE COD_EMP = ? ORDER BY NOME"_s,
                          {db::currentCompany()});
    while (q.next())
        dblckBanco->addItem(q.value(1).toString().trimmed(), q.value(0).toString().trimmed());
    ui::TfrmTempManut::FormShow();
    // The company's accounts only, also on opening.
    PesquisaContas(true);
}

void TfrmCadCC::PesquisaContas(bool todos)
{
    QString sql = kSelect;
    QVariantList params{db::currentCompany()};
    const QString texto = edtTxtPesquisa->text().trimmed();
    if (!todos && !texto.isEmpty()) {
        const QString coluna = rdbOpc1->isChecked()   ? u"COD_BAN"_s
                               : rdbOpc2->isChecked() ? u"AGENCIA"_s
                                                      : u"CONTACORRENTE"_s;
        acrescentaPesquisa(sql, params, coluna, texto, ckbPorSemelhanca->isChecked());
    }
    // The dataset is closed before its SQL and parameters change, and params must hold one value
    // per placeholder in the order they appear in sql.
    ADODataSet1.Close();
    ADODataSet1.setSql(sql + (rdbOpc1->isChecked() ? u" ORDER BY COD_BAN, COD_CC"_s
                                                   : u" ORDER BY COD_CC"_s));
    ADODataSet1.setParams(params);
    ADODataSet1.Open();
    binder_->load();
}

void TfrmCadCC::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    // The template may not have started the insert; writing the fields is only valid once the
    // dataset is in Insert state.
    if (ADODataSet1.State() != db::DatasetState::Insert)
        return;
    ADODataSet1.FieldByName(u"COD_EMP"_s).SetAsInteger(db::currentCompany());
    // Zero is a provisional code. The real one is returned by GravaContaCorrente, and the binder
    // is loaded afterwards so the controls show the new record.
    ADODataSet1.FieldByName(u"COD_CC"_s).SetAsInteger(0);
    binder_->load();
    dblckFilial->setFocus();
}

void TfrmCadCC::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    if (ADODataSet1.State() == db::DatasetState::Edit)
        dblckFilial->setFocus();
}

void TfrmCadCC::actSalvarExecute()
{
    const db::DatasetState s = ADODataSet1.State();
    if (s != db::DatasetState::Insert && s != db::DatasetState::Edit)
        return;
    ContaCorrenteRegistro c;
    c.codEmp = db::currentCompany();
    // A code of 0 marks a new account; an existing one keeps the code of the row being edited.
    c.codCc = s == db::DatasetState::Insert ? 0 : ADODataSet1.FieldByName(u"COD_CC"_s).AsInteger();
    c.codFil = dblckFilial->currentData().toInt();
    c.codBan = dblckBanco->currentData().toString();
    c.agencia = dbeAgencia->text();
    c.contaCorrente = dbeContaCorrente->text();
    // Each entry pairs a message, empty when the field is filled, with the control to focus. The
    // loop stops at the first non-empty one, so the order here is the order in which the user is
    // asked. With no branch selected, currentData().toInt() gives 0 and the branch message comes
    // first.
    const std::pair<QString, QWidget *> vazios[] = {
        {c.codFil <= 0 ? u"Informe a Filial"_s : QString(), dblckFilial},
        {c.codBan.trimmed().isEmpty() ? u"Informe o Banco"_s : QString(), dblckBanco},
        {c.agencia.trimmed().isEmpty() ? u"Informe a Agência"_s : QString(), dbeAgencia},
        {c.contaCorrente.trimmed().isEmpty() ? u"Informe a Conta Corrente"_s : QString(),
         dbeContaCorrente}};
    for (const auto &[mensagem, foco] : vazios)
        if (!mensagem.isEmpty()) {
            MensagemSistema(mensagem, u"I"_s);
            foco->setFocus();
            return;
        }
    int codigo = 0;
    try {
        codigo = GravaContaCorrente(*ADODataSet1.database(), c);
    } catch (const Error &err) {
        // The dataset stays in Insert or Edit and the controls keep their text, so the user can
        // correct the values and save again.
        MensagemSistema(err.message(), u"I"_s);
        return;
    }
    // The returned code, not c.codCc, is passed on, because c.codCc is still 0 for a new account.
    voltaLista(codigo);
    setStatus(u"Gravado"_s);
}

void TfrmCadCC::actExcluirExecute()
{
    db::Dataset &d = ADODataSet1;
    if (!browseMode() || !d.Active() || d.IsEmpty())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    try {
        ExcluiContaCorrente(*d.database(), db::currentCompany(),
                            d.FieldByName(u"COD_CC"_s).AsInteger());
    } catch (const Error &err) {
        MensagemSistema(err.message(), u"E"_s);
        return;
    }
    voltaLista(0);
    setStatus(u"Excluido"_s);
}

// Common return to the list after a save or a deletion. A non-zero codCc places the cursor on that
// account; 0, used after a deletion, leaves the cursor where the reopened query puts it.
void TfrmCadCC::voltaLista(int codCc)
{
    // The record was already written by GravaContaCorrente, so Cancel discards only the dataset's
    // own pending copy; the query below reads the stored values.
    if (ADODataSet1.State() != db::DatasetState::Browse)
        ADODataSet1.Cancel();
    // All accounts are listed whatever the search text says, otherwise a saved account that does
    // not match the text could not be located.
    PesquisaContas(true);
    if (codCc != 0)
        ADODataSet1.Locate(u"COD_CC"_s, QVariantList{codCc});
    // Signals are blocked so that changing the tab in code does not run the handlers connected to
    // the page control.
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    // The template's Novo and Alterar disabled the grid; this return is the save's.
    dbGridMain->setEnabled(true);
    SetBrowseMode(true);
    binder_->load();
}

} // namespace tarvo::treasury
