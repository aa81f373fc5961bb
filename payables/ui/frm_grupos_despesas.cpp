/*
 * Runs the window that lists, searches, edits and deletes the current company's expense groups. A
 * single dataset feeds the grid and, through binder_, the two detail fields, and it holds the
 * input while a group is edited. Saving copies the fields into a GrupoDespesa for
 * GravaGrupoDespesa; deleting goes through ExcluiGrupoDespesa. Both then meet in voltaLista, which
 * cancels a pending edit, runs the search again and returns to the search page.
 */
#include "payables/ui/frm_grupos_despesas.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "payables/contas_despesas.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

int usuarioAtual()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.userCode;
}

} // namespace

// montaDetalhe() has to run before any listing, because ListaGruposDespesas() uses binder_ without
// a null test. The query set here is the unfiltered one; FormShow() replaces it with the search.
TfrmGruposDespesas::TfrmGruposDespesas(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsGruposDespesas(&db)
{
    setObjectName(u"frmGruposDespesas"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    setRoutine(u"Contas a Pagar"_s, 1, 5);
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Descrição"_s);
    rdbOpc3->hide();
    rdbOpc2->setChecked(true);
    ckbSYSPorSemelhanca->setChecked(true);
    const ConsultaDespesas base = PesquisaGruposDespesas(db::currentCompany(),
                                                         OpcaoPesquisaDespesa::Codigo, {}, false,
                                                         true);
    adodtsGruposDespesas.setSql(base.sql);
    adodtsGruposDespesas.setParams(base.params);
    setDataset(&adodtsGruposDespesas);
    model()->setColumns({{u"COD_GRUPO"_s, u"Código"_s}, {u"NOME"_s, u"Descrição"_s}});
    montaDetalhe();
    // "Código" takes digits only.
    auto *digitos = new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), this);
    connect(rdbOpc1, &QRadioButton::toggled, this, [this, digitos](bool codigo) {
        edtTxtPesquisa->setValidator(codigo ? digitos : nullptr);
        if (codigo)
            edtTxtPesquisa->clear();
    });
    rebindAction(actNovo, &TfrmGruposDespesas::actNovoExecute);
    rebindAction(actAlterar, &TfrmGruposDespesas::actAlterarExecute);
    rebindAction(actSalvar, &TfrmGruposDespesas::actSalvarExecute);
    rebindAction(actExcluir, &TfrmGruposDespesas::actExcluirExecute);
    // This removes every connection from the signal to this form, so it must stay ahead of the
    // connect below.
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        ui::guarded([this] {
            ckbTodosRegistrosClick();
            ListaGruposDespesas(ckbTodosRegistros->isChecked());
        });
    });
}

TfrmGruposDespesas::~TfrmGruposDespesas()
{
    // The dataset member is destroyed before the base class deletes the grid, so the grid has to
    // let go of its model first.
    dbGridMain->setModel(nullptr);
}

QString TfrmGruposDespesas::Caption()
{
    return u":: Grupos de Despesas ::"_s;
}

// The field labelled "Descrição" is bound to the column NOME. Saving reads the dataset, so what is
// typed counts once the binder has put it there.
void TfrmGruposDespesas::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *grade = new QGridLayout;
    edtCodigo = new QLineEdit(tbsDetalhe);
    edtCodigo->setObjectName(u"edtCodigo"_s);
    edtCodigo->setMaximumWidth(100);
    edtDescricao = new QLineEdit(tbsDetalhe);
    edtDescricao->setObjectName(u"edtDescricao"_s);
    edtDescricao->setMaxLength(40);
    grade->addWidget(new QLabel(u"Código"_s, tbsDetalhe), 0, 0);
    grade->addWidget(edtCodigo, 0, 1);
    grade->addWidget(new QLabel(u"Descrição"_s, tbsDetalhe), 1, 0);
    grade->addWidget(edtDescricao, 1, 1);
    grade->setColumnStretch(2, 1);
    layout->addLayout(grade);
    layout->addStretch(1);
    binder_ = new ui::DatasetEditorBinder(adodtsGruposDespesas, this);
    binder_->bindDisplay(edtCodigo, u"COD_GRUPO"_s);
    binder_->bindText(edtDescricao, u"NOME"_s, true);
}

bool TfrmGruposDespesas::editando() const
{
    return adodtsGruposDespesas.State() == db::DatasetState::Insert ||
           adodtsGruposDespesas.State() == db::DatasetState::Edit;
}

void TfrmGruposDespesas::FormShow()
{
    TfrmTempManut::FormShow();
    ListaGruposDespesas(false);
}

// The third search option is hidden in this window, so whatever is not a code search is a
// description search. SQL and parameters belong together and are changed while the dataset is
// closed.
void TfrmGruposDespesas::ListaGruposDespesas(bool todos)
{
    const ConsultaDespesas c = PesquisaGruposDespesas(
        db::currentCompany(),
        rdbOpc1->isChecked() ? OpcaoPesquisaDespesa::Codigo : OpcaoPesquisaDespesa::Descricao,
        edtTxtPesquisa->text().trimmed(), ckbPorSemelhanca->isChecked(), todos);
    adodtsGruposDespesas.Close();
    adodtsGruposDespesas.setSql(c.sql);
    adodtsGruposDespesas.setParams(c.params);
    adodtsGruposDespesas.Open();
    binder_->load();
}

void TfrmGruposDespesas::actNovoExecute()
{
    TfrmTempManut::actNovoExecute();
    binder_->load();
    edtDescricao->setFocus();
}

void TfrmGruposDespesas::actAlterarExecute()
{
    TfrmTempManut::actAlterarExecute();
    edtDescricao->setFocus();
}

// A codigo above 0 is located after the reread, and 0 skips that. The last load() is needed
// because Locate() may have left the row whose fields were loaded by the listing.
void TfrmGruposDespesas::voltaLista(int codigo)
{
    if (adodtsGruposDespesas.State() != db::DatasetState::Browse)
        adodtsGruposDespesas.Cancel();
    ListaGruposDespesas(ckbTodosRegistros->isChecked());
    if (codigo > 0)
        adodtsGruposDespesas.Locate(u"COD_GRUPO"_s, codigo);
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    binder_->load();
}

void TfrmGruposDespesas::actSalvarExecute()
{
    if (!editando())
        return;
    GrupoDespesa g;
    // A null code gives 0 from toInt(). The code returned by GravaGrupoDespesa() is the one used
    // to find the row afterwards.
    g.codigo = adodtsGruposDespesas.FieldByName(u"COD_GRUPO"_s).Value().toInt();
    g.nome = adodtsGruposDespesas.FieldByName(u"NOME"_s).AsString();
    int codigo = 0;
    try {
        codigo = GravaGrupoDespesa(*adodtsGruposDespesas.database(), db::currentCompany(),
                                   usuarioAtual(), g);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"I"_s);
        edtDescricao->setFocus();
        return;
    }
    voltaLista(codigo);
    setStatus(u"Gravado"_s);
}

void TfrmGruposDespesas::actExcluirExecute()
{
    if (!browseMode() || !adodtsGruposDespesas.Active() || adodtsGruposDespesas.IsEmpty())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    // The position is read before the list is reopened, then capped at the new count: linha 3 with
    // 2 rows left gives row 2. If ExcluiGrupoDespesa() throws, the method ends there, with the
    // list not reread and the status not set.
    const int linha = adodtsGruposDespesas.RecNo();
    ExcluiGrupoDespesa(*adodtsGruposDespesas.database(), db::currentCompany(), usuarioAtual(),
                       adodtsGruposDespesas.FieldByName(u"COD_GRUPO"_s).Value().toInt());
    voltaLista(0);
    if (!adodtsGruposDespesas.IsEmpty())
        adodtsGruposDespesas.SetRecNo(std::min(linha, adodtsGruposDespesas.RecordCount()));
    setStatus(u"Excluido"_s);
}

} // namespace tarvo::payables
