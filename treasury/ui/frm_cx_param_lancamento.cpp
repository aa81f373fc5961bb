/*
 * Maintains the CX_PARAMLANCTO rows of the current company, with a search list on one tab and four
 * bound combos on the other. The dataset is shared by the list, the binder and the handlers, and
 * the holder combo depends on the branch in the current row, so it is refilled by dblFilialExit()
 * whenever that row or branch may have changed. Saving and deleting do not go through the dataset:
 * the row is copied into a plain structure or identified by its key, handed to a treasury
 * function, and the list is then read again. Combos must be filled before the binder loads them,
 * because a value can only be selected if its item exists.
 */
#include "treasury/ui/frm_cx_param_lancamento.h"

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
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// The descriptions come through left joins, so a parameter whose document type, payment form or
// holder no longer exists is still listed, with a blank description. Holders are matched by branch
// as well as code. The text stops at the WHERE clause so that a search condition and then the
// ORDER BY can be added to it.
const QString kSelect =
    u"SELECT L.COD_EMP, L.COD_PARAM, L.TIPO_DOCTO, L.COD_FIL, L.COD_FPG, L.COD_PORT,"
    " T.DESCRICAO AS DCTO_DESC, F.DESCRICAO AS FPG_DESC, P.DESCRICAO AS PORT_DESC"
    " FROM CX_PARAMLANCTO L"
    " LEFT JOIN CR_TIPODOCTO T ON T.COD_EMP = L.COD_EMP AND T.COD_TIP = L.TIPO_DOCTO"
    " LEFT JOIN PV_FPG F ON F.COD_EMP = L.COD_EMP AND F.COD_FPG = L.COD_FPG"
    " LEFT JOIN CX_PORTADOR P ON P.COD_EMP = L.COD_EMP AND P.COD_FIL = L.COD_FIL AND"
    " P.COD_PORT = L.COD_PORT"
    " WHERE L.COD_EMP = ?"_s;

// Expects the code in the query's first column and the text in its second. Clearing the combo
// loses its selection, so a bound combo needs binder_->load() afterwards.
void preenche(db::Database &db, QComboBox *combo, const QString &sql, const QVariantList &params)
{
    combo->clear();
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        combo->addItem(q.value(1).toString().trimmed(), q.value(0));
}

} // namespace

TfrmCXParamLancamento::TfrmCXParamLancamento(QWidget *parent)
    : TfrmCXParamLancamento(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmCXParamLancamento::TfrmCXParamLancamento(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), adodtsCXParamLancamento(db)
{
    setObjectName(u"frmCXParamLancamento"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    setRoutine(u"Caixa e Bancos"_s, 1, 7);
    // The order of these captions matters: PesquisaParametros() maps the second button to the
    // document type, the third to the payment form, and otherwise searches by holder.
    rdbOpc1->setText(u"Portador"_s);
    rdbOpc2->setText(u"Tp. Docto"_s);
    rdbOpc3->setText(u"Forma Pgto"_s);
    rdbOpc1->setChecked(true);
    adodtsCXParamLancamento.setSql(kSelect + u" ORDER BY L.COD_PARAM"_s);
    adodtsCXParamLancamento.setParams({db::currentCompany()});
    setDataset(&adodtsCXParamLancamento);
    ckbSYSFechaDataSet->setChecked(true);
    ckbSYSValidarCamposObrigatorios->setChecked(true);
    // The two lists run in parallel, one line per field, so a field added to one needs its caption
    // at the same position in the other. controlForField() should know the field too.
    mmFieldsReq->setPlainText(u"TIPO_DOCTO\nCOD_FIL\nCOD_FPG\nCOD_PORT"_s);
    mmFieldsReqMsg->setPlainText(u"Tipo de documento\nFilial\nForma de pagamento\nPotador"_s);
    model()->setColumns({{u"TIPO_DOCTO"_s, u"Tipo Dcto."_s},
                         // Two columns of one caption could not be told apart.
                         {u"DCTO_DESC"_s, u"Desc. Tipo Dcto."_s},
                         {u"FPG_DESC"_s, u"Forma Pgto."_s},
                         {u"PORT_DESC"_s, u"Portador"_s}});
    // Created before montaDetalhe(), which binds the combos through it.
    binder_ = new ui::DatasetEditorBinder(adodtsCXParamLancamento, this);
    montaDetalhe();
    rebindAction(actNovo, &TfrmCXParamLancamento::actNovoExecute);
    rebindAction(actAlterar, &TfrmCXParamLancamento::actAlterarExecute);
    rebindAction(actSalvar, &TfrmCXParamLancamento::actSalvarExecute);
    rebindAction(actExcluir, &TfrmCXParamLancamento::actExcluirExecute);
    // Connected last, when the combos and the binder that dblFilialExit() uses exist.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this,
            [this] { ui::guarded([this] { dblFilialExit(); }); });
}

// The dataset is a member of this class and is destroyed before the base class, so the base must
// let go of it here or it would be left pointing at a dead object.
TfrmCXParamLancamento::~TfrmCXParamLancamento()
{
    setDataset(nullptr);
}

QString TfrmCXParamLancamento::Caption()
{
    return u" :: Parametrização de Lançamentos ::"_s;
}

void TfrmCXParamLancamento::montaDetalhe()
{
    auto *form = new QFormLayout(tbsDetalhe);
    const auto lista = [this](const QString &nome, int largura) {
        auto *c = new QComboBox(tbsDetalhe);
        c->setObjectName(nome);
        c->setMinimumWidth(largura);
        return c;
    };
    dblTipoDocto = lista(u"dblTipoDocto"_s, 260);
    dblFilial = lista(u"dblFilial"_s, 260);
    dblFormaPgto = lista(u"dblFormaPgto"_s, 260);
    dblPortador = lista(u"dblPortador"_s, 260);
    form->addRow(u"Tipo de Documento"_s, dblTipoDocto);
    form->addRow(u"Filial"_s, dblFilial);
    form->addRow(u"Forma de Pagamento"_s, dblFormaPgto);
    form->addRow(u"Portador"_s, dblPortador);
    binder_->bindCombo(dblTipoDocto, u"TIPO_DOCTO"_s);
    binder_->bindCombo(dblFilial, u"COD_FIL"_s);
    binder_->bindCombo(dblFormaPgto, u"COD_FPG"_s);
    binder_->bindCombo(dblPortador, u"COD_PORT"_s);
    // activated fires only when the user picks an item, so the binder's load() inside
    // dblFilialExit() does not set this handler off again.
    connect(dblFilial, &QComboBox::activated, this,
            [this] { ui::guarded([this] { dblFilialExit(); }); });
}

// Maps a field to the combo that edits it; a name that is not one of the four gives null.
QWidget *TfrmCXParamLancamento::controlForField(const QString &fieldName) const
{
    if (fieldName == u"TIPO_DOCTO"_s)
        return dblTipoDocto;
    if (fieldName == u"COD_FIL"_s)
        return dblFilial;
    if (fieldName == u"COD_FPG"_s)
        return dblFormaPgto;
    if (fieldName == u"COD_PORT"_s)
        return dblPortador;
    return nullptr;
}

// Refills the holder combo for the branch of the current row. The branch is taken from the dataset
// and not from dblFilial, so COD_FIL must already hold the new value.
void TfrmCXParamLancamento::dblFilialExit()
{
    const db::Dataset &d = adodtsCXParamLancamento;
    const db::Field &filial = d.FieldByName(u"COD_FIL"_s);
    // With the dataset closed or no branch in the row, the query runs for branch 0.
    const int codFil = d.Active() && !filial.IsNull() ? filial.AsInteger() : 0;
    preenche(*d.database(), dblPortador,
             u"SELECT COD_PORT, DESCRICAO FROM CX_PORTADOR WHERE COD_EMP = ? AND COD_FIL = ?"
             " ORDER BY DESCRICAO, COD_PORT"_s,
             {db::currentCompany(), codFil});
    // Refilling dropped the combo's selection; loading puts the row's holder back if it is among
    // the new items.
    binder_->load();
}

void TfrmCXParamLancamento::FormShow()
{
    db::Database &db = *adodtsCXParamLancamento.database();
    const int company = db::currentCompany();
    // The lists that do not depend on the row are filled once, before the first search loads the
    // controls.
    PreencheFiliaisCaixa(db, dblFilial);
    dblTipoDocto->clear();
    QSqlQuery q = db.exec(u"SELECT COD_TIP, DESCRICAO FROM CR_TIPODOCTO WHERE COD_EMP = ?"
                          " ORDER BY DESCRICAO, COD_TIP"_s,
                          {company});
    while (q.next()) {
        const QString cod = q.value(0).toString().trimmed();
        // The code is shown with the description but stored alone: code DP with description
        // Duplicata appears as "DP - Duplicata" and its data is DP.
        dblTipoDocto->addItem(cod + u" - "_s + q.value(1).toString().trimmed(), cod);
    }
    preenche(db, dblFormaPgto,
             u"SELECT COD_FPG, DESCRICAO FROM PV_FPG WHERE COD_EMP = ? ORDER BY DESCRICAO,"
             " COD_FPG"_s,
             {company});
    ui::TfrmTempManut::FormShow();
    PesquisaParametros(true);
}

void TfrmCXParamLancamento::PesquisaParametros(bool todos)
{
    QString sql = kSelect;
    // The company comes first because its placeholder is the first one in kSelect; search values
    // have to follow in the order of their own placeholders.
    QVariantList params{db::currentCompany()};
    const QString texto = edtTxtPesquisa->text().trimmed();
    if (!todos && !texto.isEmpty()) {
        const QString coluna = rdbOpc2->isChecked()   ? u"T.DESCRICAO"_s
                               : rdbOpc3->isChecked() ? u"F.DESCRICAO"_s
                                                      : u"P.DESCRICAO"_s;
        acrescentaPesquisa(sql, params, coluna, texto, ckbPorSemelhanca->isChecked());
    }
    adodtsCXParamLancamento.Close();
    adodtsCXParamLancamento.setSql(sql + u" ORDER BY L.COD_PARAM"_s);
    adodtsCXParamLancamento.setParams(params);
    adodtsCXParamLancamento.Open();
    dblFilialExit();
}

void TfrmCXParamLancamento::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    db::Dataset &d = adodtsCXParamLancamento;
    // The base may not have started an insert, and the fields may be written only if it did.
    if (d.State() != db::DatasetState::Insert)
        return;
    d.FieldByName(u"COD_EMP"_s).SetAsInteger(db::currentCompany());
    // A new row starts on branch 1, set before dblFilialExit() so that the holder list offered is
    // that branch's.
    d.FieldByName(u"COD_FIL"_s).SetAsInteger(1);
    dblFilialExit();
    dblTipoDocto->setFocus();
}

void TfrmCXParamLancamento::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    if (adodtsCXParamLancamento.State() != db::DatasetState::Edit)
        return;
    dblFilialExit();
    dblTipoDocto->setFocus();
}

ParametroLancamentoCaixa TfrmCXParamLancamento::parametro() const
{
    const db::Dataset &d = adodtsCXParamLancamento;
    ParametroLancamentoCaixa p;
    p.codEmp = db::currentCompany();
    // A row being inserted has no COD_PARAM yet, so the structure keeps its initial value.
    if (d.State() != db::DatasetState::Insert)
        p.codParam = d.FieldByName(u"COD_PARAM"_s).AsInteger();
    p.codFil = d.FieldByName(u"COD_FIL"_s).AsInteger();
    p.tipoDocto = d.FieldByName(u"TIPO_DOCTO"_s).AsString().trimmed();
    p.codFpg = d.FieldByName(u"COD_FPG"_s).AsInteger();
    p.codPort = d.FieldByName(u"COD_PORT"_s).AsInteger();
    return p;
}

void TfrmCXParamLancamento::actSalvarExecute()
{
    const db::DatasetState s = adodtsCXParamLancamento.State();
    if (s != db::DatasetState::Insert && s != db::DatasetState::Edit)
        return;
    if (!ValidateRequiredFields())
        return;
    int codParam = 0;
    try {
        // The number returned identifies the saved row, new or changed, and lets voltaLista() find
        // it. On an error the message is shown and the form stays in edit mode with the typed
        // values.
        codParam = GravaParametroLancamentoCaixa(*adodtsCXParamLancamento.database(),
                                                 parametro(), NomeUsuarioCaixa());
    } catch (const Error &err) {
        MensagemSistema(err.message(), u"I"_s);
        return;
    }
    voltaLista(codParam);
    setStatus(u"Gravado"_s);
}

void TfrmCXParamLancamento::actExcluirExecute()
{
    db::Dataset &d = adodtsCXParamLancamento;
    // Deletion is allowed only from browse mode with a current row, since the key is read from
    // that row.
    if (!browseMode() || !d.Active() || d.IsEmpty())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    try {
        ExcluiParametroLancamentoCaixa(*d.database(), db::currentCompany(),
                                       d.FieldByName(u"COD_PARAM"_s).AsInteger(),
                                       NomeUsuarioCaixa());
    } catch (const Error &err) {
        MensagemSistema(err.message(), u"E"_s);
        return;
    }
    voltaLista(QVariant());
    setStatus(u"Excluido"_s);
}

void TfrmCXParamLancamento::voltaLista(const QVariant &codParam)
{
    // The pending edit is discarded, not posted: by now the row has been written by the treasury
    // function or the operation given up.
    if (adodtsCXParamLancamento.State() != db::DatasetState::Browse)
        adodtsCXParamLancamento.Cancel();
    // Signals are held back during the tab change so that the currentChanged handler does not
    // refill the holders for a row that is about to be read again.
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    // The whole list is read, not the last search, so the saved row can be found even if it does
    // not match the search text. An invalid codParam, as after a deletion, skips the positioning.
    PesquisaParametros(true);
    if (codParam.isValid())
        adodtsCXParamLancamento.Locate(u"COD_PARAM"_s, codParam);
    SetBrowseMode(true);
    binder_->load();
}

} // namespace tarvo::treasury
