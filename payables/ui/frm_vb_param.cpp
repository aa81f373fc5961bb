/*
 * Keeps the allowance parameters of the current company, which the window treats as a single row:
 * "new" is offered only while none exists, and delete is hidden. The dataset feeds the grid and
 * holds the insert or edit state, while the detail page is filled by LeParametrosVerba and written
 * by GravaParametrosVerba. The controls are therefore not bound to the dataset, and carregaDetalhe
 * and actSalvarExecute have to map the same fields in the same order. After a save, voltaLista
 * cancels the dataset's pending state and reads the row again.
 */
#include "payables/ui/frm_vb_param.h"

#include "framework/app/rights.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "payables/verba_comercial.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// GetUserData fills the structure it is given; only the user's code is needed, for the rights
// check on saving.
int usuarioAtual()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.userCode;
}

// The columns of the eight event combos, in their order.
const std::array<const char *, 8> kColunasEventos{
    "COD_EVTO_COMP_PEDVDA",       "COD_EVTO_EST_COMP_PEDVDA",   "COD_EVTO_COMP_DEVOL_PEDVDA",
    "COD_EVTO_EST_COMP_DEVOL_PEDVDA", "COD_FECHTO_VBCOMERCIAL", "COD_REAB_FECHTO_VBCOMERCIAL",
    "COD_EVTO_COMP_DED_TP_MOVTO", "COD_EVTO_EST_DED_TP_MOVTO"};

} // namespace

TfrmVbParam::TfrmVbParam(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsVbParam(&db)
{
    setObjectName(u"frmVbParam"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    setRoutine(SistemaVerbaComercial(), kMenuVerbaParametros, kItemVerbaParametros);
    // The base form's search options are hidden because the query always takes the one row of the
    // current company.
    for (QWidget *w : std::initializer_list<QWidget *>{rdbOpc1, rdbOpc2, rdbOpc3, edtTxtPesquisa,
                                                      ckbPorSemelhanca, ckbTodosRegistros})
        w->hide();
    setDataset(&adodtsVbParam);
    model()->setColumns({{u"COD_EMP"_s, u"Empresa"_s},
                         {u"COD_EVTO_COMP_PEDVDA"_s, u"Evento Composição"_s},
                         {u"COD_FECHTO_VBCOMERCIAL"_s, u"Fechto Verba Comercial"_s},
                         {u"TIPO_COMP_VERBA"_s, u"Tipo Composição Verba"_s}});
    montaDetalhe();
    // The three actions are pointed at this class's methods, which add the single-row rule and
    // save through the allowance rules.
    rebindAction(actNovo, &TfrmVbParam::actNovoExecute);
    rebindAction(actAlterar, &TfrmVbParam::actAlterarExecute);
    rebindAction(actSalvar, &TfrmVbParam::actSalvarExecute);
    actExcluir->setVisible(false);
    // Opening the detail page loads the stored values, but not during an edit, where that would
    // overwrite what the user has typed.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (pgcPrincipal->currentWidget() == tbsDetalhe && !editando())
            carregaDetalhe();
    });
    // Changes made while merely displaying a row are ignored; only during an edit may the new type
    // clear the check box.
    connect(wwdbcbbCompTpVb, &QComboBox::currentIndexChanged, this, [this] {
        if (editando())
            ajustaCheck(true);
    });
}

TfrmVbParam::~TfrmVbParam()
{
    // adodtsVbParam is a member and is destroyed before the base class deletes the grid, so the
    // grid must let go of its model first.
    dbGridMain->setModel(nullptr);
}

QString TfrmVbParam::Caption()
{
    return u":: Parâmetros ::"_s;
}

void TfrmVbParam::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *g = new QGridLayout;
    // The position in this list is the index of the combo in cbbEventos. The arrays in
    // carregaDetalhe and actSalvarExecute use the same order: index 4, for instance, is the
    // "Fechto Verba Comercial" combo and COD_FECHTO_VBCOMERCIAL in both. Inserting an event means
    // changing all three, and the grid rows from 8 on as well.
    const QStringList rotulos{u"Evento Composição (Pedido de Venda)"_s,
                              u"Evento Estorno (Pedido de Venda)"_s,
                              u"Evento Composição (Devolução)"_s,
                              u"Evento Estorno (Devolução)"_s,
                              u"Fechto Verba Comercial"_s,
                              u"Reab. Fechto Verba Comercial"_s,
                              u"Evento Dedução Verba x Tipo Movto Compo."_s,
                              u"Evento Dedução Verba x Tipo Movto Estorno"_s};
    for (int i = 0; i < int(cbbEventos.size()); ++i) {
        cbbEventos[i] = new QComboBox(tbsDetalhe);
        cbbEventos[i]->setObjectName(u"cbbEvento%1"_s.arg(i));
        cbbEventos[i]->setMinimumWidth(240);
        g->addWidget(new QLabel(rotulos[i], tbsDetalhe), i, 0);
        g->addWidget(cbbEventos[i], i, 1);
    }
    edtDtUltFechto = new QLineEdit(tbsDetalhe);
    edtDtUltFechto->setObjectName(u"edtDtUltFechto"_s);
    // With this mask an empty box still returns its separators, so text() is not an empty string
    // when no date was entered.
    edtDtUltFechto->setInputMask(u"99/99/99;_"_s);
    edtDtUltFechto->setMaximumWidth(100);
    g->addWidget(new QLabel(u"Dt. Ult. Fechto Global Verba Comercial"_s, tbsDetalhe), 8, 0);
    g->addWidget(edtDtUltFechto, 8, 1);
    cbbVlrVenda = new QComboBox(tbsDetalhe);
    cbbVlrVenda->setObjectName(u"cbbVlrVenda"_s);
    // In both combos the item's index equals its code, which lets carregaDetalhe select by index.
    // The codes here are text, while those of wwdbcbbCompTpVb are integers, matching how each
    // field is compared.
    cbbVlrVenda->addItem(u"0-Valor Venda"_s, u"0"_s);
    cbbVlrVenda->addItem(u"1-Valor Mínimo"_s, u"1"_s);
    wwdbcbbCompTpVb = new QComboBox(tbsDetalhe);
    wwdbcbbCompTpVb->setObjectName(u"wwdbcbbCompTpVb"_s);
    wwdbcbbCompTpVb->addItem(u"0 - Valor Total gerado na Venda"_s, 0);
    wwdbcbbCompTpVb->addItem(u"1 - Percentual por Contas"_s, 1);
    ckbVbNegContaVerba =
        new QCheckBox(u"Se verba negativa, considera valor na conta Verba"_s, tbsDetalhe);
    ckbVbNegContaVerba->setObjectName(u"ckbVbNegContaVerba"_s);
    g->addWidget(new QLabel(u"Tipo do Valor de Venda"_s, tbsDetalhe), 9, 0);
    g->addWidget(cbbVlrVenda, 9, 1);
    g->addWidget(new QLabel(u"Tipo Composição Verba"_s, tbsDetalhe), 10, 0);
    g->addWidget(wwdbcbbCompTpVb, 10, 1);
    g->addWidget(ckbVbNegContaVerba, 11, 1);
    g->setColumnStretch(2, 1);
    layout->addLayout(g);
    layout->addStretch(1);
}

void TfrmVbParam::FormShow()
{
    TfrmTempManut::FormShow();
    // The lists are rebuilt each time the form is shown, so repeated calls do not duplicate items.
    // The blank item at index 0 has null data and stands for "no event".
    for (QComboBox *c : cbbEventos) {
        c->clear();
        c->addItem(QString(), QVariant());
    }
    QSqlQuery q = adodtsVbParam.database()->exec(
        u"SELECT COD_EVTO, DESCRICAO FROM VD_VBEVENTO WHERE COD_EMP = ? ORDER BY DESCRICAO"_s,
        {db::currentCompany()});
    // One pass over the query fills all eight combos, so they share the same items and order.
    while (q.next())
        for (QComboBox *c : cbbEventos)
            c->addItem(q.value(1).toString(), q.value(0));
    AbreParametros();
}

void TfrmVbParam::AbreParametros()
{
    // Closed before the SQL and the company are set, so that Open runs the query anew and picks up
    // what was saved outside the dataset.
    adodtsVbParam.Close();
    adodtsVbParam.setSql(u"SELECT * FROM VD_VBPARAM WHERE COD_EMP = ?"_s);
    adodtsVbParam.setParams({db::currentCompany()});
    adodtsVbParam.Open();
    HabilitaNovoParametro();
}

void TfrmVbParam::HabilitaNovoParametro()
{
    // An insert is allowed only while the company has no row and no edit is under way.
    actNovo->setEnabled(adodtsVbParam.Active() && adodtsVbParam.IsEmpty() && !editando());
}

bool TfrmVbParam::editando() const
{
    return adodtsVbParam.State() == db::DatasetState::Insert ||
           adodtsVbParam.State() == db::DatasetState::Edit;
}

// Shows the stored parameters in the controls, reading them through LeParametrosVerba and not from
// the dataset. It must run after FormShow has filled the combos, as events are selected by
// searching their items.
void TfrmVbParam::carregaDetalhe()
{
    const ParametrosVerba p = LeParametrosVerba(*adodtsVbParam.database(), db::currentCompany());
    const std::array<QVariant, 8> eventos{p.COD_EVTO_COMP_PEDVDA,
                                          p.COD_EVTO_EST_COMP_PEDVDA,
                                          p.COD_EVTO_COMP_DEVOL_PEDVDA,
                                          p.COD_EVTO_EST_COMP_DEVOL_PEDVDA,
                                          p.COD_FECHTO_VBCOMERCIAL,
                                          p.COD_REAB_FECHTO_VBCOMERCIAL,
                                          p.COD_EVTO_COMP_DED_TP_MOVTO,
                                          p.COD_EVTO_EST_DED_TP_MOVTO};
    // A null event selects the blank item. findData returns -1 for a code that is not in the list,
    // and max turns that into 0, the blank item too.
    for (int i = 0; i < int(eventos.size()); ++i)
        cbbEventos[i]->setCurrentIndex(
            eventos[i].isNull() ? 0 : std::max(0, cbbEventos[i]->findData(eventos[i].toInt())));
    edtDtUltFechto->setText(p.DT_ULT_FECHTO_GLOBAL_VBCOMERCIAL.isValid()
                                ? p.DT_ULT_FECHTO_GLOBAL_VBCOMERCIAL.toString(u"dd/MM/yy"_s)
                                : QString());
    cbbVlrVenda->setCurrentIndex(p.VLRVENDA_VLRMINIMO == u"1"_s ? 1 : 0);
    wwdbcbbCompTpVb->setCurrentIndex(p.TIPO_COMP_VERBA == 1 ? 1 : 0);
    ckbVbNegContaVerba->setChecked(p.VB_NEG_CONTAB_CTA_VB == u"S"_s);
    // Passing false keeps the stored check mark and only sets whether the box can be changed.
    ajustaCheck(false);
}

// At "0" the check box is off and disabled; at "1" enabled.
void TfrmVbParam::ajustaCheck(bool limpa)
{
    // The box can be changed only with type 1 and during an edit. With limpa true, going from type
    // 1 to 0 also removes the mark; with false the mark stays as loaded.
    const bool contas = wwdbcbbCompTpVb->currentData().toInt() == 1;
    if (!contas && limpa)
        ckbVbNegContaVerba->setChecked(false);
    ckbVbNegContaVerba->setEnabled(contas && editando());
}

void TfrmVbParam::actNovoExecute()
{
    if (!adodtsVbParam.Active() || !adodtsVbParam.IsEmpty())
        return;
    // The base call comes first because ajustaCheck asks editando() whether to enable the box. The
    // combo is enabled explicitly, since an earlier actAlterarExecute may have disabled it.
    TfrmTempManut::actNovoExecute();
    carregaDetalhe();
    wwdbcbbCompTpVb->setEnabled(true);
    ajustaCheck(true);
}

void TfrmVbParam::actAlterarExecute()
{
    if (!adodtsVbParam.Active() || adodtsVbParam.IsEmpty())
        return;
    // Loaded before the edit starts, so the type combo's change signal is still ignored and cannot
    // clear the stored check mark.
    carregaDetalhe();
    TfrmTempManut::actAlterarExecute();
    // Entries split into accounts are never read again as one total.
    wwdbcbbCompTpVb->setEnabled(
        LeParametrosVerba(*adodtsVbParam.database(), db::currentCompany()).TIPO_COMP_VERBA == 0);
    // Needed again although carregaDetalhe has just called it: at that point no edit was active,
    // so the box was left disabled.
    ajustaCheck(false);
}

void TfrmVbParam::actSalvarExecute()
{
    if (!editando())
        return;
    ParametrosVerba p;
    // Pointers to the fields, in combo order, let one loop collect the eight codes. The blank item
    // yields a null QVariant, so "no event" is stored as null and not as 0.
    std::array<QVariant *, 8> destinos{&p.COD_EVTO_COMP_PEDVDA,         &p.COD_EVTO_EST_COMP_PEDVDA,
                                       &p.COD_EVTO_COMP_DEVOL_PEDVDA,
                                       &p.COD_EVTO_EST_COMP_DEVOL_PEDVDA,
                                       &p.COD_FECHTO_VBCOMERCIAL,
                                       &p.COD_REAB_FECHTO_VBCOMERCIAL,
                                       &p.COD_EVTO_COMP_DED_TP_MOVTO,
                                       &p.COD_EVTO_EST_DED_TP_MOVTO};
    for (int i = 0; i < int(destinos.size()); ++i)
        *destinos[i] = cbbEventos[i]->currentData();
    const QString data = edtDtUltFechto->text();
    // When no date can be read from the text, an invalid QDate is passed on; carregaDetalhe shows
    // such a value as an empty box.
    p.DT_ULT_FECHTO_GLOBAL_VBCOMERCIAL = lerDataBR(data).value_or(QDate());
    p.VLRVENDA_VLRMINIMO = cbbVlrVenda->currentData().toString();
    p.TIPO_COMP_VERBA = wwdbcbbCompTpVb->currentData().toInt();
    p.VB_NEG_CONTAB_CTA_VB = ckbVbNegContaVerba->isChecked() ? u"S"_s : u"N"_s;
    // The state tells whether the right to include or the right to alter is required, and it has
    // to be read before voltaLista resets it.
    const bool novo = adodtsVbParam.State() == db::DatasetState::Insert;
    try {
        db::Database &db = *adodtsVbParam.database();
        // exigeDireito comes before the write, so when it throws an Error nothing is stored. On
        // any Error the method returns with the edit still open and the typed values in place.
        app::exigeDireito(db, db::currentCompany(), usuarioAtual(), SistemaVerbaComercial(),
                          kMenuVerbaParametros, kItemVerbaParametros,
                          novo ? app::Direito::Incluir : app::Direito::Alterar);
        GravaParametrosVerba(db, db::currentCompany(), p);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"I"_s);
        return;
    }
    voltaLista();
    setStatus(u"Gravado"_s);
}

void TfrmVbParam::voltaLista()
{
    // The values were written by GravaParametrosVerba, so the dataset's own pending insert or edit
    // is discarded, not posted, before it is reopened.
    if (adodtsVbParam.State() != db::DatasetState::Browse)
        adodtsVbParam.Cancel();
    AbreParametros();
    // Signals are blocked so that the page change does not trigger the currentChanged handlers
    // while the form is still leaving edit mode.
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    // AbreParametros has already applied the rule, but SetBrowseMode ran since; repeating it gives
    // the single-row rule the last word on actNovo.
    HabilitaNovoParametro();
}

} // namespace tarvo::payables
