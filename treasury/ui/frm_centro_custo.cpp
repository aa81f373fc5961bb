/*
 * Maintains the current company's cost centres, with a searchable grid and a detail tab for one
 * centre. Showing the form, clicking a search option, toggling the all-records box and returning
 * from a save or deletion all go through PesquisaCentros, which reopens the dataset and reloads
 * the bound controls. A save copies the controls into a CentroCusto, has it validated and then
 * written by the treasury functions, after which the dataset's own pending edit is cancelled. The
 * code is typed by the user, so it is open on a new centre and locked while an existing one is
 * changed.
 */
#include "treasury/ui/frm_centro_custo.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "treasury/historicos_centros.h"
#include "treasury/menu_tesouraria.h"
#include "treasury/ui/registros_resultado_ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// The only placeholder is the company. COD_EMPR is selected although the grid does not show it,
// because actNovoExecute sets it on the new record.
const QString kSelect = u"SELECT COD_CUSTOS, FLAG_SINTANALIT, DESCRICAO, APELIDO, COD_EMPR FROM"
                        " CP_CUSTOS WHERE COD_EMPR = ?"_s;

} // namespace

TfrmCentroCusto::TfrmCentroCusto(QWidget *parent)
    : TfrmCentroCusto(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmCentroCusto::TfrmCentroCusto(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), adodtsCentroCusto(db)
{
    setObjectName(u"frmCentroCusto"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    // Its own catalogue item: the result accounts' item cannot carry two captions.
    setRoutine(SistemaTesouraria(), kMenuCadastrosTesouraria, kItemCentroCustos);
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Tipo"_s);
    rdbOpc3->setText(u"Descrição"_s);
    // The fourth option must exist before the loop below, which connects all four buttons.
    rdbOpc4 = AcrescentaOpcao4(*this, u"Apelido"_s);
    rdbOpc1->setChecked(true);
    // One validator is shared by every switch of option; the form is its parent, so clearing it
    // from the edit does not delete it.
    auto *digitos = new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), this);
    edtTxtPesquisa->setValidator(digitos);
    // The clicked signal comes from the user's action and not from setChecked, so voltaLista can
    // select the code option without starting an extra search.
    for (QRadioButton *opcao : {rdbOpc1, rdbOpc2, rdbOpc3, rdbOpc4})
        connect(opcao, &QRadioButton::clicked, this, [this, digitos] {
            // Only the code is numeric; the other three options need letters, so they search with
            // no validator.
            edtTxtPesquisa->setValidator(rdbOpc1->isChecked() ? digitos : nullptr);
            PesquisaCentros();
            edtTxtPesquisa->setFocus();
        });
    connect(ckbTodosRegistros, &QCheckBox::toggled, this, [this] { PesquisaCentros(); });
    adodtsCentroCusto.setSql(kSelect);
    adodtsCentroCusto.setParams({db::currentCompany()});
    setDataset(&adodtsCentroCusto);
    ckbSYSFechaDataSet->setChecked(true);
    model()->setColumns({{u"COD_CUSTOS"_s, u"Código"_s},
                         {u"FLAG_SINTANALIT"_s, u"Tipo"_s},
                         {u"DESCRICAO"_s, u"Descrição"_s},
                         {u"APELIDO"_s, u"Apelido"_s}});
    binder_ = new ui::DatasetEditorBinder(adodtsCentroCusto, this);
    montaDetalhe();
    rebindAction(actNovo, &TfrmCentroCusto::actNovoExecute);
    rebindAction(actAlterar, &TfrmCentroCusto::actAlterarExecute);
    rebindAction(actSalvar, &TfrmCentroCusto::actSalvarExecute);
    rebindAction(actExcluir, &TfrmCentroCusto::actExcluirExecute);
}

TfrmCentroCusto::~TfrmCentroCusto()
{
    // The dataset member is destroyed before the template's destructor runs, so the template must
    // release it first.
    setDataset(nullptr);
}

QString TfrmCentroCusto::Caption()
{
    return u":: Centro de Custo ::"_s;
}

void TfrmCentroCusto::montaDetalhe()
{
    auto *form = new QFormLayout(tbsDetalhe);
    dbeCodigo = new QLineEdit(tbsDetalhe);
    dbeCodigo->setObjectName(u"dbeCodigo"_s);
    // A code beyond the integer column's range would not fit: nine digits at most.
    dbeCodigo->setMaxLength(9);
    dbeCodigo->setMaximumWidth(120);
    dbeCodigo->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s),
                                                            dbeCodigo));
    wwcbbSintAnalit = new QComboBox(tbsDetalhe);
    wwcbbSintAnalit->setObjectName(u"wwcbbSintAnalit"_s);
    // The binder and the save use the item data, not the label: choosing "1 - Sintético" stores S,
    // and "2 - Analítico" stores A.
    wwcbbSintAnalit->addItem(u"1 - Sintético"_s, u"S"_s);
    wwcbbSintAnalit->addItem(u"2 - Analítico"_s, u"A"_s);
    wwcbbSintAnalit->setMaximumWidth(200);
    dbeApelido = new QLineEdit(tbsDetalhe);
    dbeApelido->setObjectName(u"dbeApelido"_s);
    dbeApelido->setMaxLength(50);
    dbeApelido->setMaximumWidth(360);
    dbeDesc = new QLineEdit(tbsDetalhe);
    dbeDesc->setObjectName(u"dbeDesc"_s);
    dbeDesc->setMaxLength(250);
    form->addRow(u"Código"_s, dbeCodigo);
    form->addRow(u"Sintético / Analítico"_s, wwcbbSintAnalit);
    form->addRow(u"Apelido"_s, dbeApelido);
    form->addRow(u"Descrição"_s, dbeDesc);
    binder_->bindNumber(dbeCodigo, u"COD_CUSTOS"_s, 0);
    binder_->bindCombo(wwcbbSintAnalit, u"FLAG_SINTANALIT"_s);
    binder_->bindText(dbeApelido, u"APELIDO"_s, true);
    binder_->bindText(dbeDesc, u"DESCRICAO"_s, true);
}

// Gives the detail control of a field, or null for a field without one, such as COD_EMPR. It must
// agree with the bindings made in montaDetalhe.
QWidget *TfrmCentroCusto::controlForField(const QString &fieldName) const
{
    if (fieldName == u"COD_CUSTOS"_s)
        return dbeCodigo;
    if (fieldName == u"FLAG_SINTANALIT"_s)
        return wwcbbSintAnalit;
    if (fieldName == u"APELIDO"_s)
        return dbeApelido;
    if (fieldName == u"DESCRICAO"_s)
        return dbeDesc;
    return nullptr;
}

void TfrmCentroCusto::FormShow()
{
    ui::TfrmTempManut::FormShow();
    // Runs after the template's own opening, so the rows finally shown follow the search controls.
    PesquisaCentros();
}

// Passes the whole state of the search controls to AbrePesquisaRegistro. The third value is true
// only for the code column; Apelido is the column left when none of the first three options is
// checked.
void TfrmCentroCusto::PesquisaCentros()
{
    const QString coluna = rdbOpc1->isChecked()   ? u"COD_CUSTOS"_s
                           : rdbOpc2->isChecked() ? u"FLAG_SINTANALIT"_s
                           : rdbOpc3->isChecked() ? u"DESCRICAO"_s
                                                  : u"APELIDO"_s;
    AbrePesquisaRegistro(adodtsCentroCusto, db::currentCompany(),
                         {kSelect, coluna, rdbOpc1->isChecked(), edtTxtPesquisa->text(),
                          ckbPorSemelhanca->isChecked(), ckbTodosRegistros->isChecked()});
    binder_->load();
}

void TfrmCentroCusto::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    if (adodtsCentroCusto.State() != db::DatasetState::Insert)
        return;
    adodtsCentroCusto.FieldByName(u"COD_EMPR"_s).SetAsInteger(db::currentCompany());
    // A new centre starts as Sintético. These values go into the dataset before the binder is
    // loaded, otherwise the combo would not show them.
    adodtsCentroCusto.FieldByName(u"FLAG_SINTANALIT"_s).SetAsString(u"S"_s);
    // An earlier Alterar may have left the code locked, and a new centre needs it typed.
    binder_->setLocked(u"COD_CUSTOS"_s, false);
    binder_->load();
    dbeCodigo->setFocus();
}

void TfrmCentroCusto::actAlterarExecute()
{
    // The code identifies the centre being changed, so it is locked before the template starts the
    // edit.
    binder_->setLocked(u"COD_CUSTOS"_s, true);
    ui::TfrmTempManut::actAlterarExecute();
}

void TfrmCentroCusto::actSalvarExecute()
{
    const db::DatasetState s = adodtsCentroCusto.State();
    if (s != db::DatasetState::Insert && s != db::DatasetState::Edit)
        return;
    const bool novo = s == db::DatasetState::Insert;
    // The texts are copied here, before voltaLista reloads the controls, so c.codigo still holds
    // the typed code after the write.
    const CentroCusto c{db::currentCompany(), dbeCodigo->text(),
                        wwcbbSintAnalit->currentData().toString(), dbeDesc->text(),
                        dbeApelido->text()};
    db::Database &db = *adodtsCentroCusto.database();
    // A refusal converts to true and carries the message, its type and the name of the field at
    // fault. The focus follows that name: "tipo" goes to the type combo, and a name other than the
    // three tested goes to the description. The casts give the conditional expression one common
    // pointer type.
    if (const RecusaCentroCusto r = ValidaCentroCusto(db, c, novo)) {
        MensagemSistema(r.mensagem, r.tipo);
        if (QWidget *foco = r.campo == u"codigo"_s ? static_cast<QWidget *>(dbeCodigo)
                            : r.campo == u"tipo"_s  ? static_cast<QWidget *>(wwcbbSintAnalit)
                            : r.campo == u"apelido"_s ? static_cast<QWidget *>(dbeApelido)
                                                      : static_cast<QWidget *>(dbeDesc))
            foco->setFocus();
        return;
    }
    try {
        GravaCentroCusto(db, c, novo);
    } catch (const Error &err) {
        // Nothing is reset on failure: the dataset stays in its state and, in a change, the code
        // stays locked, so the user can try again.
        MensagemSistema(err.message(), u"E"_s);
        return;
    }
    binder_->setLocked(u"COD_CUSTOS"_s, false);
    // The edit takes at most nine digits, so toInt cannot overflow: 999999999 is below 2147483647.
    // A code typed as 0042 is looked up as 42.
    voltaLista(c.codigo.trimmed().toInt());
    setStatus(u"Gravado"_s);
}

void TfrmCentroCusto::actExcluirExecute()
{
    db::Dataset &d = adodtsCentroCusto;
    if (!browseMode() || !d.Active() || d.IsEmpty())
        return;
    db::Database &db = *d.database();
    const int codigo = d.FieldByName(u"COD_CUSTOS"_s).AsInteger();
    // The refusal is checked before the confirmation, so the user is not asked to confirm a
    // deletion that will not be made.
    if (const QString r = RecusaExclusaoCentroCusto(db, db::currentCompany(), codigo);
        !r.isEmpty()) {
        MensagemSistema(r, u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    try {
        ExcluiCentroCusto(db, db::currentCompany(), codigo);
    } catch (const Error &err) {
        MensagemSistema(err.message(), u"I"_s);
        return;
    }
    voltaLista(0);
    setStatus(u"Excluido"_s);
}

// Ends a save or a deletion by returning to the search tab in browse mode. A non-zero codigo turns
// the search into one for that centre; 0 leaves the user's search as it was.
void TfrmCentroCusto::voltaLista(int codigo)
{
    // The write did not go through the dataset, so cancelling loses nothing that was saved and
    // frees it to be queried again.
    if (adodtsCentroCusto.State() != db::DatasetState::Browse)
        adodtsCentroCusto.Cancel();
    if (codigo != 0) {
        // For code 42 the search becomes option Código, text 42 and no similarity, so that 42 is
        // not matched as part of a longer code.
        rdbOpc1->setChecked(true);
        edtTxtPesquisa->setText(QString::number(codigo));
        ckbPorSemelhanca->setChecked(false);
    }
    PesquisaCentros();
    // The tab is changed with signals blocked, so the page control's handlers do not take it for a
    // user's move.
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    dbGridMain->setEnabled(true);
    SetBrowseMode(true);
    binder_->load();
}

} // namespace tarvo::treasury
