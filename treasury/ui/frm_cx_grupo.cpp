/*
 * Keeps the register of cash groups as a search list and a detail page over one dataset,
 * adodtsCXGrupo. The binder carries values between the current row and the edits, while the
 * dataset's state tells whether a group is being inserted or edited. Saving and deleting do not
 * post the dataset: they call GravaGrupoCaixa and ExcluiGrupoCaixa, and voltaLista then cancels
 * the pending row, reads the list again and returns to browsing.
 */
#include "treasury/ui/frm_cx_grupo.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "treasury/ui/registros_caixa_ui.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// Ends inside the WHERE clause so that a search condition can be appended; ORDER BY must come
// last. The single placeholder is the company, so it has to be the first parameter.
const QString kSelect = u"SELECT COD_EMP, COD_FIL, COD_GRUPO, DESCRICAO, TIPO FROM CX_GRUPO"
                        " WHERE COD_EMP = ?"_s;

} // namespace

TfrmCXGrupo::TfrmCXGrupo(QWidget *parent)
    : TfrmCXGrupo(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The binder must exist before montaDetalhe, which binds the edits to it. The actions are pointed
// at this class's methods: New and Edit extend the base versions, while Save and Delete replace
// them.
TfrmCXGrupo::TfrmCXGrupo(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), adodtsCXGrupo(db)
{
    setObjectName(u"frmCXGrupo"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    setRoutine(u"Caixa e Bancos"_s, 1, 2);
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Descrição"_s);
    rdbOpc3->hide();
    rdbOpc2->setChecked(true);
    adodtsCXGrupo.setSql(kSelect + u" ORDER BY DESCRICAO"_s);
    adodtsCXGrupo.setParams({db::currentCompany()});
    setDataset(&adodtsCXGrupo);
    ckbSYSFechaDataSet->setChecked(true);
    ckbSYSValidarCamposObrigatorios->setChecked(true);
    // The two lists are paired line by line: the second field, COD_GRUPO, goes with the second
    // caption, Código. Add or remove lines in both.
    mmFieldsReq->setPlainText(u"COD_FIL\nCOD_GRUPO\nDESCRICAO"_s);
    mmFieldsReqMsg->setPlainText(u"Filial\nCódigo\nDescrição"_s);
    model()->setColumns({{u"COD_FIL"_s, u"Filial"_s},
                         {u"COD_GRUPO"_s, u"Código"_s},
                         {u"DESCRICAO"_s, u"Descrição"_s}});
    binder_ = new ui::DatasetEditorBinder(adodtsCXGrupo, this);
    montaDetalhe();
    rebindAction(actNovo, &TfrmCXGrupo::actNovoExecute);
    rebindAction(actAlterar, &TfrmCXGrupo::actAlterarExecute);
    rebindAction(actSalvar, &TfrmCXGrupo::actSalvarExecute);
    rebindAction(actExcluir, &TfrmCXGrupo::actExcluirExecute);
}

// Members are destroyed before the base class, so the base must let go of adodtsCXGrupo while it
// still exists.
TfrmCXGrupo::~TfrmCXGrupo()
{
    setDataset(nullptr);
}

QString TfrmCXGrupo::Caption()
{
    return u" :: Grupos ::"_s;
}

void TfrmCXGrupo::montaDetalhe()
{
    auto *form = new QFormLayout(tbsDetalhe);
    dblFilial = new QComboBox(tbsDetalhe);
    dblFilial->setObjectName(u"dblFilial"_s);
    dblFilial->setMinimumWidth(260);
    dblFilial->setMaximumWidth(360);
    dbeCodigo = new QLineEdit(tbsDetalhe);
    dbeCodigo->setObjectName(u"dbeCodigo"_s);
    dbeCodigo->setMaximumWidth(120);
    dbeDescricao = new QLineEdit(tbsDetalhe);
    dbeDescricao->setObjectName(u"dbeDescricao"_s);
    dbeDescricao->setMaximumWidth(360);
    dbcTipo = new QComboBox(tbsDetalhe);
    dbcTipo->setObjectName(u"dbcTipo"_s);
    dbcTipo->setMaximumWidth(260);
    // The item data holds the TIPO code, 0 to 2, so the captions may change but the numbers may
    // not. New groups start with 0, Simples.
    dbcTipo->addItem(u"Simples"_s, 0);
    dbcTipo->addItem(u"Transferências"_s, 1);
    dbcTipo->addItem(u"Investimentos"_s, 2);
    form->addRow(u"Filial"_s, dblFilial);
    form->addRow(u"Código"_s, dbeCodigo);
    form->addRow(u"Descrição"_s, dbeDescricao);
    form->addRow(u"Tipo"_s, dbcTipo);
    binder_->bindCombo(dblFilial, u"COD_FIL"_s);
    binder_->bindNumber(dbeCodigo, u"COD_GRUPO"_s, 0);
    binder_->bindText(dbeDescricao, u"DESCRICAO"_s, true);
    binder_->bindCombo(dbcTipo, u"TIPO"_s);
}

// Covers the three required fields named in the constructor; any other name, TIPO included, gives
// null.
QWidget *TfrmCXGrupo::controlForField(const QString &fieldName) const
{
    if (fieldName == u"COD_FIL"_s)
        return dblFilial;
    if (fieldName == u"COD_GRUPO"_s)
        return dbeCodigo;
    if (fieldName == u"DESCRICAO"_s)
        return dbeDescricao;
    return nullptr;
}

// The branches are loaded before the first search, whose binder load needs the combo's entries to
// show the row's branch.
void TfrmCXGrupo::FormShow()
{
    PreencheFiliaisCaixa(*adodtsCXGrupo.database(), dblFilial);
    ui::TfrmTempManut::FormShow();
    PesquisaGrupos(true);
}

void TfrmCXGrupo::PesquisaGrupos(bool todos)
{
    QString sql = kSelect;
    QVariantList params{db::currentCompany()};
    const QString texto = edtTxtPesquisa->text().trimmed();
    if (!todos && !texto.isEmpty()) {
        const bool codigo = rdbOpc1->isChecked();
        acrescentaPesquisa(sql, params, codigo ? u"COD_GRUPO"_s : u"DESCRICAO"_s, texto,
                           ckbPorSemelhanca->isChecked(), codigo);
    }
    adodtsCXGrupo.Close();
    adodtsCXGrupo.setSql(sql + u" ORDER BY DESCRICAO"_s);
    adodtsCXGrupo.setParams(params);
    adodtsCXGrupo.Open();
    binder_->load();
}

void TfrmCXGrupo::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    db::Dataset &d = adodtsCXGrupo;
    // The base action may not have started an insert; the defaults below need a row in that state.
    // They are set before load() so that the edits show them.
    if (d.State() != db::DatasetState::Insert)
        return;
    d.FieldByName(u"COD_EMP"_s).SetAsInteger(db::currentCompany());
    d.FieldByName(u"COD_FIL"_s).SetAsInteger(1);
    d.FieldByName(u"TIPO"_s).SetAsInteger(0);
    binder_->setLocked(u"COD_GRUPO"_s, false);
    binder_->setLocked(u"COD_FIL"_s, false);
    binder_->load();
    dblFilial->setFocus();
}

void TfrmCXGrupo::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    if (adodtsCXGrupo.State() != db::DatasetState::Edit)
        return;
    // The key stays: the events name their group by it.
    binder_->setLocked(u"COD_GRUPO"_s, true);
    binder_->setLocked(u"COD_FIL"_s, true);
    dbeDescricao->setFocus();
}

// The company comes from the session, not from the row. The code is passed as the raw field value
// instead of through AsInteger().
GrupoCaixa TfrmCXGrupo::grupo() const
{
    const db::Dataset &d = adodtsCXGrupo;
    GrupoCaixa g;
    g.codEmp = db::currentCompany();
    g.codFil = d.FieldByName(u"COD_FIL"_s).AsInteger();
    g.codGrupo = d.FieldByName(u"COD_GRUPO"_s).Value();
    g.descricao = d.FieldByName(u"DESCRICAO"_s).AsString().trimmed();
    g.tipo = d.FieldByName(u"TIPO"_s).AsInteger();
    return g;
}

void TfrmCXGrupo::actSalvarExecute()
{
    const db::DatasetState s = adodtsCXGrupo.State();
    if (s != db::DatasetState::Insert && s != db::DatasetState::Edit)
        return;
    if (!ValidateRequiredFields())
        return;
    const GrupoCaixa g = grupo();
    // On an error the dataset stays in Insert or Edit with the typed values, so the user can
    // correct them and save again.
    try {
        GravaGrupoCaixa(*adodtsCXGrupo.database(), g, s == db::DatasetState::Insert,
                        NomeUsuarioCaixa());
    } catch (const Error &err) {
        MensagemSistema(err.message(), u"I"_s);
        return;
    }
    voltaLista(g.codFil, g.codGrupo.toInt());
    setStatus(u"Gravado"_s);
}

void TfrmCXGrupo::actExcluirExecute()
{
    db::Dataset &d = adodtsCXGrupo;
    if (!browseMode() || !d.Active() || d.IsEmpty())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    try {
        ExcluiGrupoCaixa(*d.database(), db::currentCompany(),
                         d.FieldByName(u"COD_FIL"_s).AsInteger(),
                         d.FieldByName(u"COD_GRUPO"_s).AsInteger(), NomeUsuarioCaixa());
    } catch (const Error &err) {
        MensagemSistema(err.message(), u"E"_s);
        return;
    }
    voltaLista(0, 0);
    setStatus(u"Excluido"_s);
}

// Cancelling loses nothing after a save, since GravaGrupoCaixa has already written the group and
// the search reads it back. A codGrupo of 0, as passed after a deletion, means no row is to be
// found again.
void TfrmCXGrupo::voltaLista(int codFil, int codGrupo)
{
    if (adodtsCXGrupo.State() != db::DatasetState::Browse)
        adodtsCXGrupo.Cancel();
    binder_->setLocked(u"COD_GRUPO"_s, false);
    binder_->setLocked(u"COD_FIL"_s, false);
    PesquisaGrupos(true);
    if (codGrupo != 0)
        adodtsCXGrupo.Locate(u"COD_FIL;COD_GRUPO"_s, QVariantList{codFil, codGrupo});
    // The page is switched with signals blocked so that the tab's change handlers do not run in
    // the middle of the return; the mode is set explicitly instead. The last load() is needed
    // because Locate may have moved off the row loaded by the search.
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    binder_->load();
}

} // namespace tarvo::treasury
