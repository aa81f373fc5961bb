/*
 * Lists the current company's VD_VBEVENTO rows and adds, changes or deletes them one at a time.
 * Lista fills adodtsVbComercial for the grid, and carregaDetalhe copies the selected row into
 * plain fields. The dataset's Insert or Edit state marks an open entry, but the typed values are
 * written by GravaEventoVerba rather than posted through the dataset. Saving and deleting check
 * the user's right, write, and end in voltaLista, which drops the pending state and reads the list
 * again.
 */
#include "payables/ui/frm_vb_comercial.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "payables/verba_comercial.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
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

TfrmVbComercial::TfrmVbComercial(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsVbComercial(&db)
{
    setObjectName(u"frmVbComercial"_s);
    // Closing deletes the window and the dataset inside it, so a pointer to either must not be
    // used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    setRoutine(SistemaVerbaComercial(), kMenuVerbaCadastros, kItemVerbaEventos);
    // Searched by description only.
    rdbOpc1->hide();
    rdbOpc3->hide();
    rdbOpc2->setText(u"Descrição"_s);
    rdbOpc2->setChecked(true);
    ckbSYSPorSemelhanca->setChecked(true);
    setDataset(&adodtsVbComercial);
    model()->setColumns({{u"COD_EVTO"_s, u"Evento"_s},
                         {u"DESCRICAO"_s, u"Descrição"_s},
                         {u"HISTORICO"_s, u"Histórico"_s}});
    montaDetalhe();
    // The template's actions are pointed at this class's handlers because writing goes through the
    // functions of verba_comercial.h, not through the dataset.
    rebindAction(actNovo, &TfrmVbComercial::actNovoExecute);
    rebindAction(actAlterar, &TfrmVbComercial::actAlterarExecute);
    rebindAction(actSalvar, &TfrmVbComercial::actSalvarExecute);
    rebindAction(actExcluir, &TfrmVbComercial::actExcluirExecute);
    // Opening the detail tab while browsing loads the selected row. During an entry the fields are
    // left alone, or a change of tab would wipe what was typed.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (pgcPrincipal->currentWidget() == tbsDetalhe && !editando())
            carregaDetalhe();
    });
}

// The dataset is a member and is destroyed before the base class with its widgets. Taking the
// model off the grid first keeps the view from reading rows that are gone.
TfrmVbComercial::~TfrmVbComercial()
{
    dbGridMain->setModel(nullptr);
}

QString TfrmVbComercial::Caption()
{
    return u":: Evento ::"_s;
}

void TfrmVbComercial::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *g = new QGridLayout;
    edtCodigo = new QLineEdit(tbsDetalhe);
    edtCodigo->setObjectName(u"edtCodigo"_s);
    edtCodigo->setReadOnly(true);
    edtCodigo->setMaximumWidth(100);
    edtDescricao = new QLineEdit(tbsDetalhe);
    edtDescricao->setObjectName(u"edtDescricao"_s);
    edtDescricao->setMaxLength(50);
    edtHistorico = new QLineEdit(tbsDetalhe);
    edtHistorico->setObjectName(u"edtHistorico"_s);
    edtHistorico->setMaxLength(100);
    rdbEntrada = new QRadioButton(u"Entrada"_s, tbsDetalhe);
    rdbSaida = new QRadioButton(u"Saída"_s, tbsDetalhe);
    rdbFechamento = new QRadioButton(u"Fechamento"_s, tbsDetalhe);
    rdbEntrada->setObjectName(u"rdbEntrada"_s);
    rdbSaida->setObjectName(u"rdbSaida"_s);
    rdbFechamento->setObjectName(u"rdbFechamento"_s);
    auto *tipo = new QHBoxLayout;
    for (QRadioButton *r : {rdbEntrada, rdbSaida, rdbFechamento})
        tipo->addWidget(r);
    tipo->addStretch(1);
    g->addWidget(new QLabel(u"Código"_s, tbsDetalhe), 0, 0);
    g->addWidget(edtCodigo, 0, 1);
    g->addWidget(new QLabel(u"Descrição"_s, tbsDetalhe), 1, 0);
    g->addWidget(edtDescricao, 1, 1);
    g->addWidget(new QLabel(u"Tipo"_s, tbsDetalhe), 2, 0);
    g->addLayout(tipo, 2, 1);
    g->addWidget(new QLabel(u"Histórico"_s, tbsDetalhe), 3, 0);
    g->addWidget(edtHistorico, 3, 1);
    g->setColumnStretch(1, 1);
    layout->addLayout(g);
    layout->addStretch(1);
}

bool TfrmVbComercial::editando() const
{
    return adodtsVbComercial.State() == db::DatasetState::Insert ||
           adodtsVbComercial.State() == db::DatasetState::Edit;
}

void TfrmVbComercial::FormShow()
{
    TfrmTempManut::FormShow();
    Lista();
}

// The search text is trimmed and upper-cased to match UPPER(DESCRICAO): " bonus " is looked up as
// BONUS, as part of the description or as the whole of it, depending on the similarity box. An
// empty text or the all-records box leaves the company as the sole condition. Values are bound in
// the order of the placeholders, company first.
void TfrmVbComercial::Lista()
{
    QString sql = u"SELECT COD_EVTO, DESCRICAO, TIPO, HISTORICO FROM VD_VBEVENTO"
                  " WHERE COD_EMP = ?"_s;
    QVariantList params{db::currentCompany()};
    const QString texto = edtTxtPesquisa->text().trimmed().toUpper();
    if (!texto.isEmpty() && !ckbTodosRegistros->isChecked()) {
        const bool semelhanca = ckbPorSemelhanca->isChecked();
        sql += u" AND UPPER(DESCRICAO)"_s + (semelhanca ? db::likeOperator() : u" = ?"_s);
        params << (semelhanca ? db::likeContains(texto) : texto);
    }
    adodtsVbComercial.Close();
    adodtsVbComercial.setSql(sql + u" ORDER BY COD_EVTO"_s);
    adodtsVbComercial.setParams(params);
    adodtsVbComercial.Open();
}

// Fills the fields from the selected row, or blanks them when the dataset is closed, empty or
// inserting; no dataset field is read in those cases. A blank entry starts as type E. The radio
// buttons share a parent, so checking one unchecks the others.
void TfrmVbComercial::carregaDetalhe()
{
    const db::Dataset &d = adodtsVbComercial;
    const bool vazio = !d.Active() || d.IsEmpty() || d.State() == db::DatasetState::Insert;
    const auto campo = [&](const char *nome) {
        return vazio ? QString()
                     : d.FieldByName(QString::fromLatin1(nome)).Value().toString().trimmed();
    };
    edtCodigo->setText(campo("COD_EVTO"));
    edtDescricao->setText(campo("DESCRICAO"));
    edtHistorico->setText(campo("HISTORICO"));
    const QString tipo = vazio ? u"E"_s : campo("TIPO");
    rdbEntrada->setChecked(tipo == u"E"_s);
    rdbSaida->setChecked(tipo == u"S"_s);
    rdbFechamento->setChecked(tipo == u"F"_s);
}

// The list is opened first if need be, because the template's handler works on the dataset.
// carregaDetalhe comes after that handler, since the Insert state is what makes it blank the
// fields.
void TfrmVbComercial::actNovoExecute()
{
    if (!adodtsVbComercial.Active())
        Lista();
    TfrmTempManut::actNovoExecute();
    novo_ = true;
    carregaDetalhe();
    edtDescricao->setFocus();
}

// Does nothing without a row to change. Clearing novo_ makes the save take its code from the
// selected row.
void TfrmVbComercial::actAlterarExecute()
{
    if (!adodtsVbComercial.Active() || adodtsVbComercial.IsEmpty())
        return;
    novo_ = false;
    carregaDetalhe();
    TfrmTempManut::actAlterarExecute();
    edtDescricao->setFocus();
}

void TfrmVbComercial::actSalvarExecute()
{
    if (!editando())
        return;
    EventoVerba e;
    // A new event keeps the default codigo of EventoVerba. For a change the code comes from the
    // dataset row, not from the read-only box.
    if (!novo_)
        e.codigo = adodtsVbComercial.FieldByName(u"COD_EVTO"_s).Value().toInt();
    e.descricao = edtDescricao->text();
    e.historico = edtHistorico->text();
    e.tipo = rdbSaida->isChecked()        ? u"S"_s
             : rdbFechamento->isChecked() ? u"F"_s
             : rdbEntrada->isChecked()    ? u"E"_s
                                          : QString();
    int codigo = 0;
    try {
        db::Database &db = *adodtsVbComercial.database();
        // Asks for Incluir on a new event and Alterar on a change. The check stands before the
        // write and inside the try, so an Error it throws is shown and nothing is written. After
        // an Error the entry stays open with the typed values.
        app::exigeDireito(db, db::currentCompany(), usuarioAtual(), SistemaVerbaComercial(),
                          kMenuVerbaCadastros, kItemVerbaEventos,
                          novo_ ? app::Direito::Incluir : app::Direito::Alterar);
        codigo = GravaEventoVerba(db, db::currentCompany(), e);
    } catch (const Error &erro) {
        MensagemSistema(erro.message(), u"I"_s);
        return;
    }
    voltaLista(codigo);
    setStatus(u"Gravado"_s);
}

// Works on the selected row while browsing, so an open entry can't be deleted from under the user.
// The right is checked after the confirmation and just before the deletion.
void TfrmVbComercial::actExcluirExecute()
{
    if (!browseMode() || !adodtsVbComercial.Active() || adodtsVbComercial.IsEmpty())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    try {
        db::Database &db = *adodtsVbComercial.database();
        app::exigeDireito(db, db::currentCompany(), usuarioAtual(), SistemaVerbaComercial(),
                          kMenuVerbaCadastros, kItemVerbaEventos, app::Direito::Excluir);
        ExcluiEventoVerba(db, db::currentCompany(),
                          adodtsVbComercial.FieldByName(u"COD_EVTO"_s).Value().toInt());
    } catch (const Error &erro) {
        MensagemSistema(erro.message(), u"I"_s);
        return;
    }
    voltaLista(0);
    setStatus(u"Excluido"_s);
}

// Ends an entry or a deletion. The pending Insert or Edit is cancelled because the row has already
// been written elsewhere, and Lista then reads it back. A codigo above 0 puts the cursor on that
// event; 0, used after a deletion, leaves it where the query opens.
void TfrmVbComercial::voltaLista(int codigo)
{
    if (adodtsVbComercial.State() != db::DatasetState::Browse)
        adodtsVbComercial.Cancel();
    novo_ = false;
    Lista();
    if (codigo > 0)
        adodtsVbComercial.Locate(u"COD_EVTO"_s, codigo);
    // Signals are blocked so that this change of tab doesn't set off the currentChanged handlers;
    // the page still changes.
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
}

} // namespace tarvo::payables
