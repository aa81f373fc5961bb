/*
 * Maintains the standard histories through a search list and a detail page that share one dataset.
 * The dataset serves for reading and for holding the edit state; saving and deleting go through
 * GravaHistoricoPadrao() and ExcluiHistoricoPadrao() instead of posting it. After either one,
 * voltaLista() drops the pending edit and queries again, so the list shows what the database
 * holds. PesquisaHistoricos() reloads the list for all of these paths.
 */
#include "treasury/ui/frm_hist_padrao.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "treasury/historicos_centros.h"
#include "treasury/menu_tesouraria.h"
#include "treasury/ui/registros_resultado_ui.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// The one parameter is the company. The constructor opens with this text, and the search passes
// the same text on, so both deliver the same columns.
const QString kSelect = u"SELECT COD_HIST, DESCRICAO, APELIDO, COD_EMP FROM TS_HISTORICOPADRAO"
                        " WHERE COD_EMP = ?"_s;

} // namespace

TfrmHistPadrao::TfrmHistPadrao(QWidget *parent)
    : TfrmHistPadrao(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmHistPadrao::TfrmHistPadrao(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), adodtsHistPadrao(db)
{
    setObjectName(u"frmHistPadrao"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    setRoutine(SistemaTesouraria(), kMenuCadastrosTesouraria, kItemHistoricoPadrao);
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Descrição"_s);
    rdbOpc3->setText(u"Apelido"_s);
    rdbOpc1->setChecked(true);
    // A search by code accepts digits alone. The empty text is valid too, so the field can be
    // cleared.
    auto *digitos = new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), this);
    edtTxtPesquisa->setValidator(digitos);
    for (QRadioButton *opcao : {rdbOpc1, rdbOpc2, rdbOpc3})
        connect(opcao, &QRadioButton::clicked, this, [this, digitos] {
            // Description and nickname are free text, so the validator is taken off for them
            // before the search runs.
            edtTxtPesquisa->setValidator(rdbOpc1->isChecked() ? digitos : nullptr);
            PesquisaHistoricos();
            edtTxtPesquisa->setFocus();
        });
    connect(ckbTodosRegistros, &QCheckBox::toggled, this, [this] { PesquisaHistoricos(); });
    adodtsHistPadrao.setSql(kSelect);
    adodtsHistPadrao.setParams({db::currentCompany()});
    setDataset(&adodtsHistPadrao);
    ckbSYSFechaDataSet->setChecked(true);
    model()->setColumns({{u"COD_HIST"_s, u"Código"_s},
                         {u"DESCRICAO"_s, u"Descrição"_s},
                         {u"APELIDO"_s, u"Apelido"_s}});
    // The binder must exist before montaDetalhe(), which binds its fields through it.
    binder_ = new ui::DatasetEditorBinder(adodtsHistPadrao, this);
    montaDetalhe();
    rebindAction(actNovo, &TfrmHistPadrao::actNovoExecute);
    rebindAction(actSalvar, &TfrmHistPadrao::actSalvarExecute);
    rebindAction(actExcluir, &TfrmHistPadrao::actExcluirExecute);
}

// The dataset is a member and is destroyed before the base class part, so the base must let go of
// it first.
TfrmHistPadrao::~TfrmHistPadrao()
{
    setDataset(nullptr);
}

QString TfrmHistPadrao::Caption()
{
    return u":: Histórico Padrão ::"_s;
}

void TfrmHistPadrao::montaDetalhe()
{
    auto *form = new QFormLayout(tbsDetalhe);
    dbeCodigo = new QLineEdit(tbsDetalhe);
    dbeCodigo->setObjectName(u"dbeCodigo"_s);
    dbeCodigo->setMaximumWidth(100);
    dbeApelido = new QLineEdit(tbsDetalhe);
    dbeApelido->setObjectName(u"dbeApelido"_s);
    dbeApelido->setMaxLength(50);
    dbeApelido->setMaximumWidth(360);
    dbeDescricao = new QLineEdit(tbsDetalhe);
    dbeDescricao->setObjectName(u"dbeDescricao"_s);
    dbeDescricao->setMaxLength(250);
    form->addRow(u"Código"_s, dbeCodigo);
    form->addRow(u"Apelido"_s, dbeApelido);
    form->addRow(u"Descrição"_s, dbeDescricao);
    // The code is bound for display, while the two texts are bound as editable. Their length
    // limits of 50 and 250 were set above.
    binder_->bindDisplay(dbeCodigo, u"COD_HIST"_s);
    binder_->bindText(dbeApelido, u"APELIDO"_s, true);
    binder_->bindText(dbeDescricao, u"DESCRICAO"_s, true);
}

// Finds the edit belonging to a field name; fields without an editable control, COD_HIST among
// them, give null.
QWidget *TfrmHistPadrao::controlForField(const QString &fieldName) const
{
    if (fieldName == u"APELIDO"_s)
        return dbeApelido;
    if (fieldName == u"DESCRICAO"_s)
        return dbeDescricao;
    return nullptr;
}

void TfrmHistPadrao::FormShow()
{
    ui::TfrmTempManut::FormShow();
    PesquisaHistoricos();
}

// The chosen option decides both the column and the flag passed after it, which is true for the
// code alone. The binder is loaded afterwards because the current row may have changed.
void TfrmHistPadrao::PesquisaHistoricos()
{
    const QString coluna = rdbOpc1->isChecked()   ? u"COD_HIST"_s
                           : rdbOpc2->isChecked() ? u"DESCRICAO"_s
                                                  : u"APELIDO"_s;
    AbrePesquisaRegistro(adodtsHistPadrao, db::currentCompany(),
                         {kSelect, coluna, rdbOpc1->isChecked(), edtTxtPesquisa->text(),
                          ckbPorSemelhanca->isChecked(), ckbTodosRegistros->isChecked()});
    binder_->load();
}

void TfrmHistPadrao::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    // The base may leave the dataset outside insert state, and then there is no new row to fill.
    if (adodtsHistPadrao.State() != db::DatasetState::Insert)
        return;
    adodtsHistPadrao.FieldByName(u"COD_EMP"_s).SetAsInteger(db::currentCompany());
    binder_->load();
    dbeApelido->setFocus();
}

// Values are taken from the edits. A blank description is refused, while the nickname may stay
// empty. On an Error the form remains in edit state, so the user can correct the entry and save
// again.
void TfrmHistPadrao::actSalvarExecute()
{
    const db::DatasetState s = adodtsHistPadrao.State();
    if (s != db::DatasetState::Insert && s != db::DatasetState::Edit)
        return;
    if (dbeDescricao->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe a descrição!"_s, u"I"_s);
        dbeDescricao->setFocus();
        return;
    }
    const HistoricoPadrao h{
        db::currentCompany(),
        s == db::DatasetState::Insert ? 0
                                      : adodtsHistPadrao.FieldByName(u"COD_HIST"_s).AsInteger(),
        dbeDescricao->text(), dbeApelido->text()};
    int codigo = 0;
    try {
        codigo = GravaHistoricoPadrao(*adodtsHistPadrao.database(), h);
    } catch (const Error &err) {
        MensagemSistema(err.message(), u"I"_s);
        return;
    }
    voltaLista(codigo);
    setStatus(u"Gravado"_s);
}

void TfrmHistPadrao::actExcluirExecute()
{
    db::Dataset &d = adodtsHistPadrao;
    if (!browseMode() || !d.Active() || d.IsEmpty())
        return;
    db::Database &db = *d.database();
    const int codigo = d.FieldByName(u"COD_HIST"_s).AsInteger();
    // The reason for a refusal is fetched before the question, so the user isn't asked to confirm
    // a deletion that can't be done.
    if (const QString r = RecusaExclusaoHistorico(db, db::currentCompany(), codigo);
        !r.isEmpty()) {
        MensagemSistema(r, u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    try {
        ExcluiHistoricoPadrao(db, db::currentCompany(), codigo);
    } catch (const Error &err) {
        MensagemSistema(err.message(), u"I"_s);
        return;
    }
    voltaLista(0);
    setStatus(u"Excluido"_s);
}

// Returns to the list in browse mode. A nonzero code narrows the search to that record, as after
// saving code 12; 0, as after a deletion, keeps the user's search as it was.
void TfrmHistPadrao::voltaLista(int codigo)
{
    if (adodtsHistPadrao.State() != db::DatasetState::Browse)
        adodtsHistPadrao.Cancel();
    if (codigo != 0) {
        // The saved row shown in the list.
        rdbOpc1->setChecked(true);
        edtTxtPesquisa->setText(QString::number(codigo));
        ckbPorSemelhanca->setChecked(false);
    }
    PesquisaHistoricos();
    // Signals are blocked so that the page change doesn't run its handlers while the form is still
    // between edit and browse mode.
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    dbGridMain->setEnabled(true);
    SetBrowseMode(true);
    binder_->load();
}

} // namespace tarvo::treasury
