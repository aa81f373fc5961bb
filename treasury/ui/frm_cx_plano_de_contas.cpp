/*
 * Edits cash events through one dataset over CX_CONTAS, whose current row a binder ties to the
 * detail editors. A search rebuilds the SQL, reopens the dataset and refills the group list,
 * because the groups offered depend on the row's branch. Saving and deleting do not post the
 * dataset: plain values go to GravaEventoCaixa and ExcluiEventoCaixa, and voltaLista then drops
 * the pending edit and queries again. The dataset's state drives the commands, telling a new event
 * from a changed one and deciding whether the key is locked.
 */
#include "treasury/ui/frm_cx_plano_de_contas.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabWidget>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// The left join keeps an event whose group is not found; its GDESC is then null. The text stops
// inside the WHERE clause, so users of it can append further AND conditions and must add their own
// ORDER BY.
const QString kSelect =
    u"SELECT C.COD_EMP, C.COD_FIL, C.COD_CTA, C.DESCRICAO, C.DEB_CRED, C.COD_GRUPO,"
    " C.HISTORICO_PADRAO, G.DESCRICAO AS GDESC FROM CX_CONTAS C LEFT JOIN CX_GRUPO G ON"
    " G.COD_EMP = C.COD_EMP AND G.COD_FIL = C.COD_FIL AND G.COD_GRUPO = C.COD_GRUPO"
    " WHERE C.COD_EMP = ?"_s;

// Asks the application context on each call instead of keeping a copy, so a save or a deletion
// carries the name in force at that moment.
QString nomeUsuario()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.name;
}

} // namespace

TfrmCXPlanodeContas::TfrmCXPlanodeContas(QWidget *parent)
    : TfrmCXPlanodeContas(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The order matters in two places: the dataset gets its SQL and company before the base form
// receives it, and the binder exists before montaDetalhe, which binds every editor through it.
TfrmCXPlanodeContas::TfrmCXPlanodeContas(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), adodtsCXPlanoContas(db)
{
    setObjectName(u"frmCXPlanodeContas"_s);
    // Closing the window deletes the object, so it has to live on the heap and pointers to it are
    // invalid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    setRoutine(u"Caixa e Bancos"_s, 1, 1);
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Descrição"_s);
    rdbOpc3->hide();
    rdbOpc2->setChecked(true);
    adodtsCXPlanoContas.setSql(kSelect + u" ORDER BY C.DESCRICAO"_s);
    adodtsCXPlanoContas.setParams({db::currentCompany()});
    setDataset(&adodtsCXPlanoContas);
    ckbSYSFechaDataSet->setChecked(true);
    ckbSYSValidarCamposObrigatorios->setChecked(true);
    // The two lists pair up line by line: DEB_CRED is third here and "Tipo" is third below. A new
    // required column needs a line at the same position in both, and a case in controlForField if
    // it is to have a control.
    mmFieldsReq->setPlainText(u"COD_CTA\nDESCRICAO\nDEB_CRED\nCOD_GRUPO"_s);
    mmFieldsReqMsg->setPlainText(u"Código\nDescrição\nTipo\nGrupo"_s);
    model()->setColumns({{u"COD_FIL"_s, u"Filial"_s},
                         {u"COD_CTA"_s, u"Código"_s},
                         {u"DESCRICAO"_s, u"Descrição"_s},
                         {u"DEB_CRED"_s, u"Tipo"_s},
                         {u"GDESC"_s, u"Grupo"_s}});
    binder_ = new ui::DatasetEditorBinder(adodtsCXPlanoContas, this);
    montaDetalhe();
    rebindAction(actNovo, &TfrmCXPlanodeContas::actNovoExecute);
    rebindAction(actAlterar, &TfrmCXPlanodeContas::actAlterarExecute);
    rebindAction(actSalvar, &TfrmCXPlanodeContas::actSalvarExecute);
    rebindAction(actExcluir, &TfrmCXPlanodeContas::actExcluirExecute);
    // The last panel of the status bar names the unit, as the audit rows do.
    stbPrincipal->findChildren<QLabel *>().last()->setText(u"UF_frmCXPlanodeContas"_s);
}

TfrmCXPlanodeContas::~TfrmCXPlanodeContas()
{
    // Members are destroyed before the base class part, so the base has to let go of
    // adodtsCXPlanoContas while it still exists.
    setDataset(nullptr);
}

QString TfrmCXPlanodeContas::Caption()
{
    return u" :: Eventos ::"_s;
}

void TfrmCXPlanodeContas::montaDetalhe()
{
    auto *form = new QFormLayout(tbsDetalhe);
    dblFilial = new QComboBox(tbsDetalhe);
    dblFilial->setObjectName(u"dblFilial"_s);
    dbeCodigo = new QLineEdit(tbsDetalhe);
    dbeCodigo->setObjectName(u"dbeCodigo"_s);
    dbeCodigo->setMaximumWidth(120);
    dbeDescricao = new QLineEdit(tbsDetalhe);
    dbeDescricao->setObjectName(u"dbeDescricao"_s);
    dbeDescricao->setMaximumWidth(360);
    dblGrupo = new QComboBox(tbsDetalhe);
    dblGrupo->setObjectName(u"dblGrupo"_s);
    dblGrupo->setMinimumWidth(260);
    dbeHistorico = new QLineEdit(tbsDetalhe);
    dbeHistorico->setObjectName(u"dbeHistorico"_s);
    dbeHistorico->setMaximumWidth(600);
    auto *tipo = new QGroupBox(u"Tipo"_s, tbsDetalhe);
    auto *tipoLayout = new QHBoxLayout(tipo);
    rdgDebito = new QRadioButton(u"Débito"_s, tipo);
    rdgCredito = new QRadioButton(u"Crédito"_s, tipo);
    tipoLayout->addWidget(rdgDebito);
    tipoLayout->addWidget(rdgCredito);
    tipoLayout->addStretch();
    form->addRow(u"Filial"_s, dblFilial);
    form->addRow(u"Código"_s, dbeCodigo);
    form->addRow(u"Descrição"_s, dbeDescricao);
    form->addRow(u"Grupo"_s, dblGrupo);
    form->addRow(u"Histórico Padrão"_s, dbeHistorico);
    form->addRow(QString(), tipo);
    binder_->bindCombo(dblFilial, u"COD_FIL"_s);
    binder_->bindText(dbeCodigo, u"COD_CTA"_s, true);
    binder_->bindText(dbeDescricao, u"DESCRICAO"_s, true);
    binder_->bindCombo(dblGrupo, u"COD_GRUPO"_s);
    binder_->bindText(dbeHistorico, u"HISTORICO_PADRAO"_s, true);
    // The column holds a letter, not a position: "D" for Débito and "C" for Crédito.
    // actNovoExecute writes the same "D" as its default.
    binder_->bindRadios({{rdgDebito, u"D"_s}, {rdgCredito, u"C"_s}}, u"DEB_CRED"_s);
    // activated is emitted only when the user picks an item. Refilling combos or loading the row
    // from code does not emit it, so dblFilialExit, which ends in a load, does not call itself
    // again.
    connect(dblFilial, &QComboBox::activated, this,
            [this] { ui::guarded([this] { dblFilialExit(); }); });
}

// Covers the same four columns as the required list. DEB_CRED has two radio buttons, and the first
// stands for the pair; any other column gives null.
QWidget *TfrmCXPlanodeContas::controlForField(const QString &fieldName) const
{
    if (fieldName == u"COD_CTA"_s)
        return dbeCodigo;
    if (fieldName == u"DESCRICAO"_s)
        return dbeDescricao;
    if (fieldName == u"COD_GRUPO"_s)
        return dblGrupo;
    if (fieldName == u"DEB_CRED"_s)
        return rdgDebito;
    return nullptr;
}

void TfrmCXPlanodeContas::dblFilialExit()
{
    db::Database &db = *adodtsCXPlanoContas.database();
    QString sql = u"SELECT COD_GRUPO, DESCRICAO FROM CX_GRUPO WHERE COD_EMP = ?"_s;
    QVariantList params{db::currentCompany()};
    const db::Field &filial = adodtsCXPlanoContas.FieldByName(u"COD_FIL"_s);
    // The branch narrows the list only when an open row has one. With COD_FIL 2 the query gains
    // AND COD_FIL = 2; with a null branch the groups of all the company's branches are listed.
    if (adodtsCXPlanoContas.Active() && !filial.IsNull()) {
        sql += u" AND COD_FIL = ?"_s;
        params << filial.AsInteger();
    }
    dblGrupo->clear();
    QSqlQuery q = db.exec(sql + u" ORDER BY DESCRICAO, COD_GRUPO"_s, params);
    while (q.next())
        dblGrupo->addItem(q.value(1).toString().trimmed(), q.value(0));
    // Clearing the combo lost its selection. The load comes after the refill, so that the row's
    // COD_GRUPO has an item to match.
    binder_->load();
}

// The branches are filled in before the search, because PesquisaEventos ends by loading the
// editors and COD_FIL needs its item by then.
void TfrmCXPlanodeContas::FormShow()
{
    db::Database &db = *adodtsCXPlanoContas.database();
    dblFilial->clear();
    QSqlQuery q = db.exec(u"SELECT COD_DIV FROM TDIVISAO WHERE COD_EMP = ? ORDER BY COD_DIV"_s,
                          {db::currentCompany()});
    while (q.next())
        dblFilial->addItem(q.value(0).toString(), q.value(0).toInt());
    ui::TfrmTempManut::FormShow();
    PesquisaEventos(true);
}

void TfrmCXPlanodeContas::PesquisaEventos(bool todos)
{
    QString sql = kSelect;
    QVariantList params{db::currentCompany()};
    const QString texto = edtTxtPesquisa->text().trimmed();
    if (!todos && !texto.isEmpty()) {
        const QString coluna = rdbOpc1->isChecked() ? u"C.COD_CTA"_s : u"C.DESCRICAO"_s;
        // The column name comes from the two literals above, while the typed text only travels as
        // a parameter. Without similarity, "Taxa" under Descrição gives AND C.DESCRICAO = ? with
        // "Taxa" as the second parameter, after the company, in the order of the question marks.
        sql += ckbPorSemelhanca->isChecked() ? u" AND %1"_s.arg(coluna) + db::likeOperator()
                                             : u" AND %1 = ?"_s.arg(coluna);
        params << (ckbPorSemelhanca->isChecked() ? db::likeContains(texto) : texto);
    }
    // The dataset is closed before its SQL and parameters change, and Open runs the new query.
    // dblFilialExit comes last because it reads the branch of the new current row and also loads
    // the editors.
    adodtsCXPlanoContas.Close();
    adodtsCXPlanoContas.setSql(sql + u" ORDER BY C.DESCRICAO"_s);
    adodtsCXPlanoContas.setParams(params);
    adodtsCXPlanoContas.Open();
    dblFilialExit();
}

bool TfrmCXPlanodeContas::emEdicao() const
{
    const db::DatasetState s = adodtsCXPlanoContas.State();
    return s == db::DatasetState::Insert || s == db::DatasetState::Edit;
}

void TfrmCXPlanodeContas::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    db::Dataset &d = adodtsCXPlanoContas;
    // The state tells whether the base form really started an insert; without one there is no new
    // row to receive the defaults.
    if (d.State() != db::DatasetState::Insert)
        return;
    d.FieldByName(u"COD_EMP"_s).SetAsInteger(db::currentCompany());
    // Set before dblFilialExit below, so the group list opens with the groups of branch 1.
    d.FieldByName(u"COD_FIL"_s).SetAsInteger(1);
    d.FieldByName(u"DEB_CRED"_s).SetAsString(u"D"_s);
    // An earlier actAlterarExecute may have left the code locked, and a new event needs it typed.
    binder_->setLocked(u"COD_CTA"_s, false);
    dblFilialExit();
    dblFilial->setFocus();
}

void TfrmCXPlanodeContas::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    if (adodtsCXPlanoContas.State() != db::DatasetState::Edit)
        return;
    // The key stays: entries and parameters find the event by it.
    binder_->setLocked(u"COD_CTA"_s, true);
    binder_->setLocked(u"COD_FIL"_s, true);
    dblFilialExit();
    dbeDescricao->setFocus();
}

// Copies the row into a plain record. The company comes from the session and not from the row,
// texts are trimmed, and the group is passed as the raw field value without conversion.
EventoCaixa TfrmCXPlanodeContas::evento() const
{
    const db::Dataset &d = adodtsCXPlanoContas;
    EventoCaixa e;
    e.codEmp = db::currentCompany();
    e.codFil = d.FieldByName(u"COD_FIL"_s).AsInteger();
    e.codCta = d.FieldByName(u"COD_CTA"_s).AsString().trimmed();
    e.descricao = d.FieldByName(u"DESCRICAO"_s).AsString().trimmed();
    e.debCred = d.FieldByName(u"DEB_CRED"_s).AsString().trimmed();
    e.codGrupo = d.FieldByName(u"COD_GRUPO"_s).Value();
    e.historicoPadrao = d.FieldByName(u"HISTORICO_PADRAO"_s).AsString().trimmed();
    return e;
}

void TfrmCXPlanodeContas::actSalvarExecute()
{
    if (!emEdicao())
        return;
    if (!ValidateRequiredFields())
        return;
    // The copy is taken before anything touches the dataset: voltaLista cancels the edit, and the
    // key is still needed afterwards to find the row.
    const EventoCaixa e = evento();
    try {
        // The Insert state is what marks the event as new; in Edit the same call changes an
        // existing one.
        GravaEventoCaixa(*adodtsCXPlanoContas.database(), e,
                         adodtsCXPlanoContas.State() == db::DatasetState::Insert, nomeUsuario());
    } catch (const Error &err) {
        MensagemSistema(err.message(), u"I"_s);
        // The dataset stays in its insert or edit state after a refusal, so the typed values
        // remain for another try.
        return;
    }
    voltaLista(e.codFil, e.codCta);
    setStatus(u"Gravado"_s);
}

void TfrmCXPlanodeContas::actExcluirExecute()
{
    db::Dataset &d = adodtsCXPlanoContas;
    if (!browseMode() || !d.Active() || d.IsEmpty())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    try {
        ExcluiEventoCaixa(*d.database(), db::currentCompany(),
                          d.FieldByName(u"COD_FIL"_s).AsInteger(),
                          d.FieldByName(u"COD_CTA"_s).AsString(), nomeUsuario());
    } catch (const Error &err) {
        MensagemSistema(err.message(), u"E"_s);
        return;
    }
    // The empty code makes voltaLista skip the search for a row, since the deleted one is gone.
    voltaLista(0, QString());
    setStatus(u"Excluido"_s);
}

void TfrmCXPlanodeContas::voltaLista(int codFil, const QString &codCta)
{
    // After a save the values are already stored by GravaEventoCaixa, so the dataset's own pending
    // edit is dropped and the query below reads the stored row back.
    if (adodtsCXPlanoContas.State() != db::DatasetState::Browse)
        adodtsCXPlanoContas.Cancel();
    binder_->setLocked(u"COD_CTA"_s, false);
    binder_->setLocked(u"COD_FIL"_s, false);
    PesquisaEventos(true);
    // Both parts of the key are used: the code alone could stop at the same code in another
    // branch.
    if (!codCta.isEmpty())
        adodtsCXPlanoContas.Locate(u"COD_FIL;COD_CTA"_s, QVariantList{codFil, codCta});
    // The page is changed with signals blocked so that no tab-change handler runs halfway; browse
    // mode and the editors are then set explicitly.
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    binder_->load();
}

} // namespace tarvo::treasury
