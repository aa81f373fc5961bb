/*
 * Maintains the percentages deducted from the commercial allowance, as a search grid over a joined
 * query plus a detail page of plain widgets. The widgets are not bound to the dataset:
 * carregaDetalhe copies the current row into them, and saving gathers them into a DeducaoVerba
 * that GravaDeducaoVerba writes. The dataset's own insert or edit state serves as a marker that
 * editing is under way and is cancelled afterwards. Saving and deleting both end in voltaLista,
 * which queries again and returns to the grid. The lookup lists must be loaded before a row is
 * shown, because the combos are positioned by searching their item data.
 */
#include "payables/ui/frm_param_vb_x_tipo_movto.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/lookup_lists_movement_types.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "payables/verba_comercial.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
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

// Fills a combo from lookup items, keeping a blank entry at index 0. That entry carries an empty
// QVariant, so currentData().toInt() gives 0 when nothing is chosen, and carregaDetalhe falls back
// to index 0 for codes it does not find.
void preenche(QComboBox *combo, const app::LookupItems &itens)
{
    combo->clear();
    combo->addItem(QString(), QVariant());
    for (const app::LookupItem &i : itens)
        combo->addItem(i.text, i.code);
}

} // namespace

TfrmParamVbXTipoMovto::TfrmParamVbXTipoMovto(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsDeducoes(&db)
{
    setObjectName(u"frmParamVbXTipoMovto"_s);
    // Closing destroys the window, so it has to be created on the heap and callers must not use
    // their pointer after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    setRoutine(SistemaVerbaComercial(), kMenuVerbaParametros, kItemVerbaDeducoes);
    rdbOpc1->setText(u"Filial"_s);
    rdbOpc2->setText(u"Tipo de Movimento"_s);
    rdbOpc3->setText(u"Vendedor"_s);
    // One of the three search options must start checked: AbreDeducoes tests the first two and
    // treats anything else as a search by salesperson.
    rdbOpc3->setChecked(true);
    setDataset(&adodtsDeducoes);
    model()->setColumns({{u"COD_VERBAXTPMOVTO"_s, u"Código"_s},
                         {u"COD_DIV"_s, u"Filial"_s},
                         {u"TIPO_MOVTO"_s, u"Tipo de Movimento"_s},
                         {u"VENDEDOR"_s, u"Vendedor"_s},
                         {u"PERC_DEDUCAO"_s, u"% Dedução"_s},
                         {u"ATIVO"_s, u"Ativo"_s},
                         {u"COD_LSTPRC_AFV"_s, u"Lista AFV"_s}});
    montaDetalhe();
    // Points the base window's actions at this class's handlers. The Novo and Alterar handlers
    // still call the base version themselves, by qualified name, at the moment they need it.
    rebindAction(actNovo, &TfrmParamVbXTipoMovto::actNovoExecute);
    rebindAction(actAlterar, &TfrmParamVbXTipoMovto::actAlterarExecute);
    rebindAction(actSalvar, &TfrmParamVbXTipoMovto::actSalvarExecute);
    rebindAction(actExcluir, &TfrmParamVbXTipoMovto::actExcluirExecute);
}

TfrmParamVbXTipoMovto::~TfrmParamVbXTipoMovto()
{
    // adodtsDeducoes is a member of this class and is destroyed before the base class and its
    // widgets. Detaching the grid first keeps it from reaching a dataset that is already gone.
    dbGridMain->setModel(nullptr);
}

QString TfrmParamVbXTipoMovto::Caption()
{
    return u":: Cadastro Dedução Verba x Tipo de Movimento ::"_s;
}

void TfrmParamVbXTipoMovto::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *g = new QGridLayout;
    edtCodigo = new QLineEdit(tbsDetalhe);
    edtCodigo->setObjectName(u"edtCodigo"_s);
    edtCodigo->setReadOnly(true);
    edtCodigo->setMaximumWidth(100);
    // Both radio buttons have the same parent, which is what makes Qt treat them as an exclusive
    // pair. Another radio button placed directly on this page would join the pair.
    rdbAtivoSim = new QRadioButton(u"Sim"_s, tbsDetalhe);
    rdbAtivoSim->setObjectName(u"rdbAtivoSim"_s);
    rdbAtivoNao = new QRadioButton(u"Não"_s, tbsDetalhe);
    rdbAtivoNao->setObjectName(u"rdbAtivoNao"_s);
    auto *ativo = new QHBoxLayout;
    ativo->addWidget(rdbAtivoSim);
    ativo->addWidget(rdbAtivoNao);
    ativo->addStretch(1);
    cbbFilial = new QComboBox(tbsDetalhe);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbTipoMovto = new QComboBox(tbsDetalhe);
    cbbTipoMovto->setObjectName(u"cbbTipoMovto"_s);
    cbbVendedor = new QComboBox(tbsDetalhe);
    cbbVendedor->setObjectName(u"cbbVendedor"_s);
    edtPercentual = new QLineEdit(tbsDetalhe);
    edtPercentual->setObjectName(u"edtPercentual"_s);
    edtPercentual->setMaximumWidth(120);
    edtPercentual->setAlignment(Qt::AlignRight);
    cbbListaPreco = new QComboBox(tbsDetalhe);
    cbbListaPreco->setObjectName(u"cbbListaPreco"_s);
    const QList<QPair<QString, QWidget *>> linhas{
        {u"Código"_s, edtCodigo},           {u"Filial"_s, cbbFilial},
        {u"Tipo de Movimento"_s, cbbTipoMovto}, {u"Vendedor"_s, cbbVendedor},
        {u"Percentual de Dedução (%)"_s, edtPercentual},
        {u"Lista de Preço Exclusiva AFV"_s, cbbListaPreco}};
    g->addWidget(new QLabel(u"Ativo"_s, tbsDetalhe), 0, 0);
    g->addLayout(ativo, 0, 1);
    // Row 0 holds the Ativo buttons, so entry i goes to row i + 1: Código, at index 0, lands on
    // row 1.
    for (int i = 0; i < linhas.size(); ++i) {
        g->addWidget(new QLabel(linhas[i].first, tbsDetalhe), i + 1, 0);
        g->addWidget(linhas[i].second, i + 1, 1);
    }
    g->setColumnStretch(2, 1);
    layout->addLayout(g);
    layout->addStretch(1);
}

// Reloads all four combos from the database for the current company and user. Clearing them loses
// the selection, so this runs before a row is shown and not during an edit.
void TfrmParamVbXTipoMovto::carregaListas()
{
    db::Database &db = *adodtsDeducoes.database();
    const app::LookupScope escopo = app::lookupScope(db, db::currentCompany(), usuarioAtual());
    preenche(cbbFilial, app::ComboFiliais(db, escopo, false));
    app::TiposMovimentoFiltro saidas;
    saidas.tipo = u"S"_s;
    preenche(cbbTipoMovto, app::ComboTiposMovimento(db, escopo, saidas, false, true));
    preenche(cbbVendedor, app::ComboVendedores(db, escopo, false));
    cbbListaPreco->clear();
    cbbListaPreco->addItem(QString(), QVariant());
    QSqlQuery q = db.exec(u"SELECT COD_LSTPRC, DESCRICAO FROM VD_LISTAPRECO WHERE COD_EMP = ?"
                          " ORDER BY DESCRICAO"_s,
                          {db::currentCompany()});
    while (q.next())
        cbbListaPreco->addItem(q.value(0).toString().trimmed() + u"-"_s + q.value(1).toString(),
                               q.value(0).toString().trimmed());
}

void TfrmParamVbXTipoMovto::FormShow()
{
    TfrmTempManut::FormShow();
    carregaListas();
    AbreDeducoes();
}

void TfrmParamVbXTipoMovto::AbreDeducoes()
{
    // The outer joins keep a deduction in the list even when its movement type or salesperson has
    // no matching row; the name is then null. Once a filter on one of those names is added below,
    // such rows drop out, since null matches no comparison.
    QString sql = u"SELECT D.COD_VERBAXTPMOVTO, D.COD_DIV, D.COD_TIPO_OP, D.COD_VEND,"
                  " D.PERC_DEDUCAO, D.ATIVO, D.COD_LSTPRC_AFV, M.APELIDO AS TIPO_MOVTO,"
                  " V.NOME AS VENDEDOR FROM VD_PARAM_VERBAXTPMOVTO D"
                  " LEFT JOIN VD_TIPOMOVTO M ON M.COD_EMP = D.COD_EMP AND"
                  " M.COD_TIPO_OP = D.COD_TIPO_OP"
                  " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = D.COD_EMP AND V.COD_VEND = D.COD_VEND"
                  " WHERE D.COD_EMP = ?"_s;
    QVariantList params{db::currentCompany()};
    // The text is upper-cased here and the name columns are wrapped in UPPER, so the search
    // ignores case. The filter is skipped when the text is blank or when all records are asked
    // for.
    const QString texto = edtTxtPesquisa->text().trimmed().toUpper();
    if (!texto.isEmpty() && !ckbTodosRegistros->isChecked()) {
        if (rdbOpc1->isChecked()) {
            // A branch is a number: compared whole.
            sql += u" AND D.COD_DIV = ?"_s;
            params << texto.toInt();
        } else {
            const QString coluna = rdbOpc2->isChecked() ? u"UPPER(M.APELIDO)"_s
                                                        : u"UPPER(V.NOME)"_s;
            const bool semelhanca = ckbPorSemelhanca->isChecked();
            // The operator and the parameter must change together: likeOperator goes with the
            // pattern from likeContains, and plain equality with the bare text.
            sql += u" AND "_s + coluna + (semelhanca ? db::likeOperator() : u" = ?"_s);
            params << (semelhanca ? db::likeContains(texto) : texto);
        }
    }
    adodtsDeducoes.Close();
    adodtsDeducoes.setSql(sql + u" ORDER BY D.COD_VERBAXTPMOVTO"_s);
    adodtsDeducoes.setParams(params);
    adodtsDeducoes.Open();
    // The format is applied after each opening, once the field can be looked up in the opened
    // dataset.
    if (db::Field *p = adodtsDeducoes.FindField(u"PERC_DEDUCAO"_s))
        p->SetDisplayFormat(u"#,##0.00"_s);
}

bool TfrmParamVbXTipoMovto::editando() const
{
    return adodtsDeducoes.State() == db::DatasetState::Insert ||
           adodtsDeducoes.State() == db::DatasetState::Edit;
}

// Copies the current row to the detail widgets. With the dataset closed, empty or inserting, it
// gives a blank form instead, with Ativo set to "Sim". A code missing from its combo makes
// findData return -1, which std::max turns into 0, the blank entry.
void TfrmParamVbXTipoMovto::carregaDetalhe()
{
    const db::Dataset &d = adodtsDeducoes;
    const bool vazio = !d.Active() || d.IsEmpty() || d.State() == db::DatasetState::Insert;
    const auto campo = [&](const char *nome) {
        return vazio ? QVariant() : d.FieldByName(QString::fromLatin1(nome)).Value();
    };
    edtCodigo->setText(campo("COD_VERBAXTPMOVTO").toString());
    const bool ativo = vazio || campo("ATIVO").toString().trimmed() == u"S"_s;
    rdbAtivoSim->setChecked(ativo);
    rdbAtivoNao->setChecked(!ativo);
    cbbFilial->setCurrentIndex(vazio ? 0 : std::max(0, cbbFilial->findData(campo("COD_DIV"))));
    cbbTipoMovto->setCurrentIndex(
        vazio ? 0 : std::max(0, cbbTipoMovto->findData(campo("COD_TIPO_OP"))));
    cbbVendedor->setCurrentIndex(vazio ? 0
                                       : std::max(0, cbbVendedor->findData(campo("COD_VEND"))));
    edtPercentual->setText(vazio ? QString()
                                 : formatFloat(u"#,##0.00"_s, campo("PERC_DEDUCAO").toDouble()));
    cbbListaPreco->setCurrentIndex(
        vazio ? 0
              : std::max(0, cbbListaPreco->findData(campo("COD_LSTPRC_AFV").toString().trimmed())));
}

void TfrmParamVbXTipoMovto::actNovoExecute()
{
    if (!adodtsDeducoes.Active())
        AbreDeducoes();
    // The base action comes before carregaDetalhe here, because the form is cleared on the
    // strength of the dataset's Insert state. Loading first would show the values of the row the
    // grid was on.
    TfrmTempManut::actNovoExecute();
    novo_ = true;
    carregaDetalhe();
    cbbFilial->setFocus();
}

void TfrmParamVbXTipoMovto::actAlterarExecute()
{
    // With no row to change, nothing happens, and novo_ keeps its value.
    if (!adodtsDeducoes.Active() || adodtsDeducoes.IsEmpty())
        return;
    novo_ = false;
    carregaDetalhe();
    TfrmTempManut::actAlterarExecute();
}

// Checks the form, then the user's right, then writes. On an Error it shows the message and
// returns with the typed values still on screen, so the user can correct them and save again.
void TfrmParamVbXTipoMovto::actSalvarExecute()
{
    if (!editando())
        return;
    DeducaoVerba d;
    // Only a change takes the code from the current row; for a new record d.codigo keeps its
    // default. The same flag selects the Incluir or Alterar right below.
    if (!novo_)
        d.codigo = adodtsDeducoes.FieldByName(u"COD_VERBAXTPMOVTO"_s).Value().toInt();
    d.filial = cbbFilial->currentData().toInt();
    d.tipoMovto = cbbTipoMovto->currentData().toInt();
    d.vendedor = cbbVendedor->currentData().toInt();
    d.ativo = !rdbAtivoNao->isChecked();
    d.listaPrecoAfv = cbbListaPreco->currentData().toString();
    const QString texto = edtPercentual->text().trimmed();
    int codigo = 0;
    try {
        // The missing percentage is reported only when branch, movement type and salesperson are
        // all chosen. Otherwise a blank percentage goes on as 0 and GravaDeducaoVerba receives the
        // incomplete record. A typed "0" is not blank and passes this test.
        if (texto.isEmpty() && d.filial > 0 && d.tipoMovto > 0 && d.vendedor > 0)
            throw Error(u"Informe o Percentual de Redução!"_s);
        d.percentual = texto.isEmpty() ? 0 : TextoParaValor(texto);
        db::Database &db = *adodtsDeducoes.database();
        app::exigeDireito(db, db::currentCompany(), usuarioAtual(), SistemaVerbaComercial(),
                          kMenuVerbaParametros, kItemVerbaDeducoes,
                          novo_ ? app::Direito::Incluir : app::Direito::Alterar);
        codigo = GravaDeducaoVerba(db, db::currentCompany(), d);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"I"_s);
        return;
    }
    voltaLista(codigo);
    setStatus(u"Gravado"_s);
}

void TfrmParamVbXTipoMovto::actExcluirExecute()
{
    if (!browseMode() || !adodtsDeducoes.Active() || adodtsDeducoes.IsEmpty())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    try {
        db::Database &db = *adodtsDeducoes.database();
        // The right is checked after the confirmation but before the delete, inside the try, so
        // that a refusal raised as an Error reaches the user as a message and the row stays.
        app::exigeDireito(db, db::currentCompany(), usuarioAtual(), SistemaVerbaComercial(),
                          kMenuVerbaParametros, kItemVerbaDeducoes, app::Direito::Excluir);
        ExcluiDeducaoVerba(db, db::currentCompany(),
                           adodtsDeducoes.FieldByName(u"COD_VERBAXTPMOVTO"_s).Value().toInt());
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"I"_s);
        return;
    }
    voltaLista(0);
    setStatus(u"Excluido"_s);
}

// Common ending of save and delete. It drops the dataset's pending insert or edit, since the
// record was written separately, and reads the list again. A positive codigo puts the grid back on
// that record; the 0 passed after a delete skips the search.
void TfrmParamVbXTipoMovto::voltaLista(int codigo)
{
    if (adodtsDeducoes.State() != db::DatasetState::Browse)
        adodtsDeducoes.Cancel();
    novo_ = false;
    AbreDeducoes();
    if (codigo > 0)
        adodtsDeducoes.Locate(u"COD_VERBAXTPMOVTO"_s, codigo);
    // Signals are blocked so that this page change does not run whatever is connected to the tab
    // widget's currentChanged. The browse state is set explicitly just after.
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
}

} // namespace tarvo::payables
