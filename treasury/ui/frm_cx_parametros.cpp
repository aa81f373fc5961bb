/*
 * Maintains one settings row per branch of the current company in CX_PARAMETROS: the two
 * settlement accounts, the double-entry switch and the integration date choice. The combos are
 * tied to the dataset by the binder, but the Sim and Não buttons are not, so
 * mostraPartidaDobrada() has to set them each time the row shown changes and parametros() reads
 * them back on saving. Both account lists depend on the branch, so they are refilled before the
 * binder selects their values. Rows are written and deleted by treasury functions, after which
 * voltaLista() cancels the pending edit and reads the list again.
 */
#include "treasury/ui/frm_cx_parametros.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "treasury/ui/registros_caixa_ui.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// Rows whose events are missing do not appear: the list joins both.
const QString kSelect =
    u"SELECT P.COD_EMP, P.COD_FIL, P.COD_CTA_LIQREC, P.COD_CTA_LIQPAG,"
    " P.HAB_LANCPARTIDADOBRADA, P.DT_INTEGRACAO, R.DESCRICAO AS CTA_LIQREC_DESC,"
    " G.DESCRICAO AS CTA_LIQPAG_DESC FROM CX_PARAMETROS P"
    " JOIN CX_CONTAS R ON R.COD_EMP = P.COD_EMP AND R.COD_FIL = P.COD_FIL AND"
    " R.COD_CTA = P.COD_CTA_LIQREC"
    " JOIN CX_CONTAS G ON G.COD_EMP = P.COD_EMP AND G.COD_FIL = P.COD_FIL AND"
    " G.COD_CTA = P.COD_CTA_LIQPAG"
    " WHERE P.COD_EMP = ?"_s;

} // namespace

TfrmCXParametros::TfrmCXParametros(QWidget *parent)
    : TfrmCXParametros(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmCXParametros::TfrmCXParametros(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), adodtsCXParametros(db)
{
    setObjectName(u"frmCXParametros"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    setRoutine(u"Caixa e Bancos"_s, 1, 6);
    rdbOpc1->setText(u"Filial"_s);
    // Only the branch can be searched, so the other two options are hidden and the remaining one
    // stays checked.
    rdbOpc2->hide();
    rdbOpc3->hide();
    rdbOpc1->setChecked(true);
    adodtsCXParametros.setSql(kSelect + u" ORDER BY P.COD_FIL"_s);
    adodtsCXParametros.setParams({db::currentCompany()});
    setDataset(&adodtsCXParametros);
    ckbSYSFechaDataSet->setChecked(true);
    ckbSYSValidarCamposObrigatorios->setChecked(true);
    // Captions are matched to fields by position, so both lists must keep the same order and
    // length. The switch and the integration date are not required.
    mmFieldsReq->setPlainText(u"COD_FIL\nCOD_CTA_LIQREC\nCOD_CTA_LIQPAG"_s);
    mmFieldsReqMsg->setPlainText(u"Filial\nCta. Liq. Recebto.\nCta. Liq. Pagto."_s);
    model()->setColumns({{u"COD_FIL"_s, u"Filial"_s},
                         {u"CTA_LIQREC_DESC"_s, u"Conta Liq. Rec."_s},
                         {u"CTA_LIQPAG_DESC"_s, u"Conta Liq. Pag."_s}});
    // Has to exist before montaDetalhe(), which registers the combos with it.
    binder_ = new ui::DatasetEditorBinder(adodtsCXParametros, this);
    montaDetalhe();
    rebindAction(actNovo, &TfrmCXParametros::actNovoExecute);
    rebindAction(actAlterar, &TfrmCXParametros::actAlterarExecute);
    rebindAction(actSalvar, &TfrmCXParametros::actSalvarExecute);
    rebindAction(actExcluir, &TfrmCXParametros::actExcluirExecute);
    // Changing tabs may show another row, so both the account lists and the unbound buttons are
    // refreshed.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        ui::guarded([this] {
            dblFilialExit();
            mostraPartidaDobrada();
        });
    });
}

// Detaches the base from the dataset while it still exists: members of this class are gone by the
// time the base destructor runs.
TfrmCXParametros::~TfrmCXParametros()
{
    setDataset(nullptr);
}

QString TfrmCXParametros::Caption()
{
    return u" :: Parâmetros ::"_s;
}

void TfrmCXParametros::montaDetalhe()
{
    auto *form = new QFormLayout(tbsDetalhe);
    dblFilial = new QComboBox(tbsDetalhe);
    dblFilial->setObjectName(u"dblFilial"_s);
    dblFilial->setMinimumWidth(260);
    dblContaRec = new QComboBox(tbsDetalhe);
    dblContaRec->setObjectName(u"dblContaRec"_s);
    dblContaRec->setMinimumWidth(320);
    dblContaPag = new QComboBox(tbsDetalhe);
    dblContaPag->setObjectName(u"dblContaPag"_s);
    dblContaPag->setMinimumWidth(320);
    auto *partida = new QGroupBox(u"Habilita Lançamento de Partida-Dobrada"_s, tbsDetalhe);
    partida->setObjectName(u"rdgPartidaDobrada"_s);
    auto *partidaLayout = new QHBoxLayout(partida);
    // The two buttons share a parent, so checking one unchecks the other. mostraPartidaDobrada()
    // relies on this and sets just one of them.
    rdbPartidaSim = new QRadioButton(u"Sim"_s, partida);
    rdbPartidaNao = new QRadioButton(u"Não"_s, partida);
    partidaLayout->addWidget(rdbPartidaSim);
    partidaLayout->addWidget(rdbPartidaNao);
    partidaLayout->addStretch();
    dbcDtIntegracao = new QComboBox(tbsDetalhe);
    dbcDtIntegracao->setObjectName(u"dbcDtIntegracao"_s);
    dbcDtIntegracao->setMaximumWidth(260);
    // The number stored as item data is what goes into DT_INTEGRACAO; the digit in the text is
    // only for the reader.
    dbcDtIntegracao->addItem(u"0-Data de Movimento"_s, 0);
    dbcDtIntegracao->addItem(u"1-Data de Pagamento"_s, 1);
    form->addRow(u"Filial"_s, dblFilial);
    form->addRow(u"Cta. Liq. Recebto."_s, dblContaRec);
    form->addRow(u"Cta. Liq. Pagto."_s, dblContaPag);
    form->addRow(QString(), partida);
    form->addRow(u"Data da Integração"_s, dbcDtIntegracao);
    binder_->bindCombo(dblFilial, u"COD_FIL"_s);
    binder_->bindCombo(dblContaRec, u"COD_CTA_LIQREC"_s);
    binder_->bindCombo(dblContaPag, u"COD_CTA_LIQPAG"_s);
    binder_->bindCombo(dbcDtIntegracao, u"DT_INTEGRACAO"_s);
    // Only a choice made by the user fires activated, so selecting the branch through the binder
    // does not refill the accounts a second time.
    connect(dblFilial, &QComboBox::activated, this,
            [this] { ui::guarded([this] { dblFilialExit(); }); });
}

QWidget *TfrmCXParametros::controlForField(const QString &fieldName) const
{
    if (fieldName == u"COD_FIL"_s)
        return dblFilial;
    if (fieldName == u"COD_CTA_LIQREC"_s)
        return dblContaRec;
    if (fieldName == u"COD_CTA_LIQPAG"_s)
        return dblContaPag;
    return nullptr;
}

// Loads the accounts of the branch in the current row into both combos with a single query.
// COD_FIL is read from the dataset, so a new branch must be there before this is called.
void TfrmCXParametros::dblFilialExit()
{
    db::Database &db = *adodtsCXParametros.database();
    const db::Field &filial = adodtsCXParametros.FieldByName(u"COD_FIL"_s);
    // A closed dataset or an empty branch is treated as branch 0, so the lists are still rebuilt
    // instead of keeping another branch's accounts.
    const int codFil = adodtsCXParametros.Active() && !filial.IsNull() ? filial.AsInteger() : 0;
    QSqlQuery q = db.exec(u"SELECT COD_CTA, DESCRICAO FROM CX_CONTAS WHERE COD_EMP = ? AND"
                          " COD_FIL = ? ORDER BY DESCRICAO, COD_CTA"_s,
                          {db::currentCompany(), codFil});
    dblContaRec->clear();
    dblContaPag->clear();
    while (q.next()) {
        // The code is trimmed before it becomes item data, and parametros() trims the field as
        // well, so padding in the column does not reach the saved value.
        const QString cod = q.value(0).toString().trimmed();
        const QString descricao = q.value(1).toString().trimmed();
        dblContaRec->addItem(descricao, cod);
        dblContaPag->addItem(descricao, cod);
    }
    // Clearing the combos lost their selection; this selects the row's accounts again, provided
    // the branch has them.
    binder_->load();
}

// Sim is checked only for a current row holding S. A closed or empty dataset, or any other value,
// gives Não, so there is always one button checked.
void TfrmCXParametros::mostraPartidaDobrada()
{
    const bool sim = adodtsCXParametros.Active() && !adodtsCXParametros.IsEmpty()
                     && adodtsCXParametros.FieldByName(u"HAB_LANCPARTIDADOBRADA"_s)
                                .AsString()
                                .trimmed()
                            == u"S"_s;
    (sim ? rdbPartidaSim : rdbPartidaNao)->setChecked(true);
}

void TfrmCXParametros::FormShow()
{
    // The branches must be in the combo before the search below makes the binder load a row.
    PreencheFiliaisCaixa(*adodtsCXParametros.database(), dblFilial);
    ui::TfrmTempManut::FormShow();
    PesquisaParametros(true);
}

void TfrmCXParametros::PesquisaParametros(bool todos)
{
    QString sql = kSelect;
    QVariantList params{db::currentCompany()};
    const QString texto = edtTxtPesquisa->text().trimmed();
    if (!todos && !texto.isEmpty())
        acrescentaPesquisa(sql, params, u"P.COD_FIL"_s, texto, false, true);
    adodtsCXParametros.Close();
    // The order is added last, since any search condition belongs to the WHERE clause that ends
    // kSelect.
    adodtsCXParametros.setSql(sql + u" ORDER BY P.COD_FIL"_s);
    adodtsCXParametros.setParams(params);
    adodtsCXParametros.Open();
    dblFilialExit();
    mostraPartidaDobrada();
}

void TfrmCXParametros::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    db::Dataset &d = adodtsCXParametros;
    // Without an insert in progress there is no new row to fill in, so the defaults are skipped.
    if (d.State() != db::DatasetState::Insert)
        return;
    d.FieldByName(u"COD_EMP"_s).SetAsInteger(db::currentCompany());
    // Branch 1 is only a starting value. It is set before dblFilialExit(), which then offers that
    // branch's accounts, and the user can change it because the combo is unlocked just below.
    d.FieldByName(u"COD_FIL"_s).SetAsInteger(1);
    // Starts the date choice at item 0, "Data de Movimento".
    d.FieldByName(u"DT_INTEGRACAO"_s).SetAsInteger(0);
    binder_->setLocked(u"COD_FIL"_s, false);
    dblFilialExit();
    mostraPartidaDobrada();
    dblFilial->setFocus();
}

void TfrmCXParametros::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    if (adodtsCXParametros.State() != db::DatasetState::Edit)
        return;
    // The branch is the row's key.
    binder_->setLocked(u"COD_FIL"_s, true);
    dblFilialExit();
    mostraPartidaDobrada();
    // Focus goes to the first control that can be changed, as the branch is locked.
    dblContaRec->setFocus();
}

// Copies the row being edited into the structure that is saved. The switch comes from the buttons
// and becomes S or N; the remaining values come from the dataset.
ParametrosFilialCaixa TfrmCXParametros::parametros() const
{
    const db::Dataset &d = adodtsCXParametros;
    ParametrosFilialCaixa p;
    p.codEmp = db::currentCompany();
    p.codFil = d.FieldByName(u"COD_FIL"_s).AsInteger();
    p.codCtaLiqRec = d.FieldByName(u"COD_CTA_LIQREC"_s).AsString().trimmed();
    p.codCtaLiqPag = d.FieldByName(u"COD_CTA_LIQPAG"_s).AsString().trimmed();
    p.habLancPartidaDobrada = rdbPartidaSim->isChecked() ? u"S"_s : u"N"_s;
    p.dtIntegracao = d.FieldByName(u"DT_INTEGRACAO"_s).AsInteger();
    return p;
}

void TfrmCXParametros::actSalvarExecute()
{
    db::Dataset &d = adodtsCXParametros;
    const db::DatasetState s = d.State();
    if (s != db::DatasetState::Insert && s != db::DatasetState::Edit)
        return;
    if (!ValidateRequiredFields())
        return;
    // The values are taken now because voltaLista() cancels the edit and resets the buttons.
    const ParametrosFilialCaixa p = parametros();
    const bool novo = s == db::DatasetState::Insert;
    db::Database &db = *d.database();
    // Only an insert can collide with an existing row, as a change keeps its branch. If branch 2
    // already has settings, a second insert for it shows the message and the list goes to the row
    // of branch 2.
    if (novo
        && !db.scalar(u"SELECT COD_FIL FROM CX_PARAMETROS WHERE COD_EMP = ? AND COD_FIL = ?"_s,
                      {p.codEmp, p.codFil})
                .isNull()) {
        // The branch already has its row: the insert is given up.
        MensagemSistema(u"Já existe um parâmetro cadastrado para a filial "_s
                            + dblFilial->currentText() + u". Operação cancelada"_s,
                        u"I"_s);
        voltaLista(p.codFil);
        return;
    }
    try {
        GravaParametrosCaixa(db, p, novo, NomeUsuarioCaixa());
    } catch (const Error &err) {
        // The edit stays open after an error, so the user can correct the values and save again.
        MensagemSistema(err.message(), u"I"_s);
        return;
    }
    voltaLista(p.codFil);
    setStatus(u"Gravado"_s);
}

void TfrmCXParametros::actExcluirExecute()
{
    db::Dataset &d = adodtsCXParametros;
    // The branch to delete is read from the current row, so there must be one and no edit may be
    // in progress.
    if (!browseMode() || !d.Active() || d.IsEmpty())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    try {
        ExcluiParametrosCaixa(*d.database(), db::currentCompany(),
                              d.FieldByName(u"COD_FIL"_s).AsInteger(), NomeUsuarioCaixa());
    } catch (const Error &err) {
        MensagemSistema(err.message(), u"E"_s);
        return;
    }
    // 0 tells voltaLista() that there is no row to go back to.
    voltaLista(0);
    setStatus(u"Excluido"_s);
}

// Common end of saving, deleting and a refused insert: leaves edit mode, returns to the search tab
// and shows the fresh list.
void TfrmCXParametros::voltaLista(int codFil)
{
    if (adodtsCXParametros.State() != db::DatasetState::Browse)
        adodtsCXParametros.Cancel();
    // An earlier change may have locked the branch; it is freed here so that the lock lasts no
    // longer than the edit.
    binder_->setLocked(u"COD_FIL"_s, false);
    // The tab change is kept silent, since its handler would refresh the controls from a list that
    // is read again two steps later.
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    PesquisaParametros(true);
    // Positioning follows the new read, because reopening loses the old position.
    if (codFil != 0)
        adodtsCXParametros.Locate(u"COD_FIL"_s, QVariant(codFil));
    SetBrowseMode(true);
    // Locate() may have moved to another row after the search refreshed the controls, so the
    // combos and then the buttons are set once more.
    binder_->load();
    mostraPartidaDobrada();
}

} // namespace tarvo::treasury
