/*
 * Maintains the parameters of each branch: default customer, price list, movement type and a set
 * of fiscal treatments. The single fields are edited through binder_ on the current dataset row,
 * while the treatments sit in tratamentos_ and are drawn by mostraTratamentos(). Saving does not
 * post the dataset: actSalvarExecute() gathers both parts into one ParametroConsorcio, which the
 * sales functions validate and write. voltaLista() then cancels the pending row and reads the list
 * again. The add and remove buttons do nothing unless the dataset is in Insert or Edit.
 */
#include "purchasing/ui/frm_param_cons_emp.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "sales/ui/f_con_cliente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

// The LEFT JOIN keeps a parameter row in the list even when its customer is not found;
// DESCRICAO_CLI is then null.
const QString kSelect =
    u"SELECT P.*, C.RAZAO_SOCIAL AS DESCRICAO_CLI FROM CE_PARAM_CONS_EMP P LEFT JOIN TCLIENTES C"
    " ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI WHERE P.COD_EMP = ? ORDER BY P.COD_DIV"_s;

// The query must return the code in column 0 and the label in column 1. The blank first row
// carries a null value, so a field can be left empty. texto keeps the code as trimmed text: a
// price list code "01" read as a number would become 1 and no longer match the stored value.
void preenche(QComboBox *c, db::Database &db, const QString &sql, const QVariantList &params,
              bool texto = false)
{
    c->clear();
    c->addItem(QString(), QVariant());
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        c->addItem(q.value(1).toString().trimmed(), texto
                                                        ? QVariant(q.value(0).toString().trimmed())
                                                        : QVariant(q.value(0).toInt()));
}

} // namespace

TfrmParamConsEmp::TfrmParamConsEmp(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsParamConsEmp(&db), db_(db)
{
    setObjectName(u"frmParamConsEmp"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u":: Parâmetros - Consórcio Empresarial ::"_s);
    for (QRadioButton *r : {rdbOpc1, rdbOpc2, rdbOpc3})
        r->hide();
    ckbPorSemelhanca->setChecked(false);
    // Sets the query without running it; abreParametros() opens it from FormShow().
    adodtsParamConsEmp.setSql(kSelect);
    adodtsParamConsEmp.setParams({db::currentCompany()});
    setDataset(&adodtsParamConsEmp);
    model()->setColumns({{u"COD_DIV"_s, u"Filial"_s},
                         {u"COD_CLI"_s, u"Cód Cli Padrão"_s},
                         {u"DESCRICAO_CLI"_s, u"Cliente Padrão"_s},
                         {u"COD_LSTPRC"_s, u"Lista de Preço"_s},
                         {u"COD_TIPO_OP"_s, u"Tipo Movto"_s},
                         {u"USUARIO_CAD"_s, u"Usuário Cad"_s},
                         {u"DT_HR_CAD"_s, u"Data Cad"_s},
                         {u"USUARIO_ALT"_s, u"Usuário Alt"_s},
                         {u"DT_HR_ALT"_s, u"Data Alt"_s},
                         {u"ID_PARAM"_s, u"ID"_s}});
    // A customer code of 0 or less means the dialog was closed without a choice, and becomes
    // nullopt.
    pesquisaCliente = [this]() -> std::optional<int> {
        sales::TF_conCliente consulta(db_, this);
        consulta.move(50, 50);
        consulta.exec();
        return consulta.CodCli() > 0 ? std::optional<int>(consulta.CodCli()) : std::nullopt;
    };
    montaDetalhe();
    rebindAction(actNovo, &TfrmParamConsEmp::actNovoExecute);
    rebindAction(actAlterar, &TfrmParamConsEmp::actAlterarExecute);
    rebindAction(actSalvar, &TfrmParamConsEmp::actSalvarExecute);
    rebindAction(actExcluir, &TfrmParamConsEmp::actExcluirExecute);
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        // Browsing to the detail tab loads the treatments of the current row. During an edit this
        // is skipped, since reloading would throw away treatments added or removed but not yet
        // saved.
        if (pgcPrincipal->currentWidget() == tbsDetalhe && !editando())
            ui::guarded([this] { CarregaTratFisc(); });
    });
}

TfrmParamConsEmp::~TfrmParamConsEmp()
{
    // The dataset is a member and is destroyed before the base class and its grid, so the grid
    // lets go of the model first.
    dbGridMain->setModel(nullptr);
}

void TfrmParamConsEmp::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *campos = new QFormLayout;
    const auto combo = [](const char *name, QWidget *pai) {
        auto *c = new QComboBox(pai);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    dblckFilial = combo("dblckFilial", tbsDetalhe);
    edtCodCli = new QLineEdit(tbsDetalhe);
    edtCodCli->setObjectName(u"edtCodCli"_s);
    edtNomeCli = new QLineEdit(tbsDetalhe);
    edtNomeCli->setObjectName(u"edtNomeCli"_s);
    edtNomeCli->setReadOnly(true);
    btnPesquisarCli = new QPushButton(u"Pesquisar"_s, tbsDetalhe);
    btnPesquisarCli->setObjectName(u"btnPesquisarCli"_s);
    auto *cliente = new QHBoxLayout;
    cliente->addWidget(edtCodCli);
    cliente->addWidget(edtNomeCli, 1);
    cliente->addWidget(btnPesquisarCli);
    dblckListaPreco = combo("dblckListaPreco", tbsDetalhe);
    dblckTipoMovto = combo("dblckTipoMovto", tbsDetalhe);
    campos->addRow(u"Filial"_s, dblckFilial);
    campos->addRow(u"Cliente Padrão"_s, cliente);
    campos->addRow(u"Lista de Preço"_s, dblckListaPreco);
    campos->addRow(u"Tipo de Movimento"_s, dblckTipoMovto);
    layout->addLayout(campos);
    auto *grupo = new QGroupBox(u"Tratamento Fiscal - Considerar "_s, tbsDetalhe);
    grupo->setObjectName(u"grpTratFisc"_s);
    auto *g = new QVBoxLayout(grupo);
    auto *linha = new QHBoxLayout;
    dblckTratFisc = combo("dblckTratFisc", grupo);
    btnAdicionar = new QPushButton(u"Adicionar"_s, grupo);
    btnAdicionar->setObjectName(u"btnAdicionar"_s);
    btnRemover = new QPushButton(u"Remover"_s, grupo);
    btnRemover->setObjectName(u"btnRemover"_s);
    linha->addWidget(dblckTratFisc, 1);
    linha->addWidget(btnAdicionar);
    linha->addWidget(btnRemover);
    g->addLayout(linha);
    wwdbgrdTratFisc = new QTableWidget(0, 2, grupo);
    wwdbgrdTratFisc->setObjectName(u"wwdbgrdTratFisc"_s);
    wwdbgrdTratFisc->setHorizontalHeaderLabels({u"Código"_s, u"Tratamento Fiscal"_s});
    wwdbgrdTratFisc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwdbgrdTratFisc->horizontalHeader()->setStretchLastSection(true);
    g->addWidget(wwdbgrdTratFisc);
    layout->addWidget(grupo, 1);

    // Editors are tied to fields by name. The same names come back from the validation in
    // actSalvarExecute(), which asks the binder for the editor to focus, so a renamed field has to
    // change in both places.
    binder_ = new ui::DatasetEditorBinder(adodtsParamConsEmp, this);
    binder_->bindCombo(dblckFilial, u"COD_DIV"_s);
    binder_->bindNumber(edtCodCli, u"COD_CLI"_s, 0);
    binder_->bindDisplay(edtNomeCli, u"DESCRICAO_CLI"_s);
    binder_->bindCombo(dblckListaPreco, u"COD_LSTPRC"_s);
    binder_->bindCombo(dblckTipoMovto, u"COD_TIPO_OP"_s);
    connect(btnPesquisarCli, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actPesquisarCliente(); }); });
    connect(btnAdicionar, &QPushButton::clicked, this, [this] { actIncluirTratFiscExecute(); });
    connect(btnRemover, &QPushButton::clicked, this, [this] { acExcluirTratFiscExecute(); });
}

// The order matters. The parameters are opened first, and a failure there ends the method before
// anything else is queried. The combos are filled before binder_->load(), because a combo can show
// a stored code only if it already has a row for it.
void TfrmParamConsEmp::FormShow()
{
    setRoutine(u"Estoques"_s, 1, 10);
    TfrmTempManut::FormShow();
    const int empresa = db::currentCompany();
    try {
        abreParametros();
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao pesquisar parâmetros. Msg Orig: "_s + errorMessage(e), u"E"_s);
        return;
    }
    // The two zeros are a fixed prefix and not padding to a width: branch 3 reads "003-" plus its
    // name, branch 12 reads "0012-".
    preenche(dblckFilial, db_,
             u"SELECT COD_DIV, '00' || CAST(COD_DIV AS VARCHAR(10)) || '-' || RAZAO_SOCIAL"
             " FROM TDIVISAO WHERE COD_EMP = ? ORDER BY COD_DIV"_s,
             {empresa});
    preenche(dblckListaPreco, db_,
             u"SELECT COD_LSTPRC, COD_LSTPRC || ' - ' || COALESCE(DESCRICAO, '') FROM"
             " VD_LISTAPRECO WHERE COD_EMP = ? ORDER BY COD_LSTPRC"_s,
             {empresa}, true);
    preenche(dblckTipoMovto, db_,
             u"SELECT COD_TIPO_OP, APELIDO FROM VD_TIPOMOVTO WHERE COD_EMP = ? AND TIPO = 'S'"
             " AND ATIVO = 'S' AND HAB_VENDA = 'S' ORDER BY COD_TIPO_OP"_s,
             {empresa});
    // Kept in a member because it serves twice: it fills the combo here and gives
    // mostraTratamentos() its descriptions. It must therefore be loaded before CarregaTratFisc()
    // below.
    lista_ = sales::TratamentosConsorcio(db_, empresa);
    dblckTratFisc->clear();
    for (const sales::TratamentoConsorcio &t : lista_)
        dblckTratFisc->addItem(QString::number(t.COD_TRAT_FISC) + u" - "_s + t.COD_FISCAL +
                                   u" - "_s + t.DESCRICAO,
                               t.COD_TRAT_FISC);
    binder_->load();
    CarregaTratFisc();
}

// Company and statement are set again at each call, so the list follows the company that is
// current at that moment.
void TfrmParamConsEmp::abreParametros()
{
    adodtsParamConsEmp.Close();
    adodtsParamConsEmp.setSql(kSelect);
    adodtsParamConsEmp.setParams({db::currentCompany()});
    adodtsParamConsEmp.Open();
}

bool TfrmParamConsEmp::editando() const
{
    const db::DatasetState s = adodtsParamConsEmp.State();
    return s == db::DatasetState::Insert || s == db::DatasetState::Edit;
}

// Empties the list before anything can fail, so a missing row, a new row or a read error leaves an
// empty table and not the treatments of the row shown before. The treatments are looked up by
// company and branch; ID_PARAM only tells whether the row has been stored.
void TfrmParamConsEmp::CarregaTratFisc()
{
    tratamentos_.clear();
    const db::Field *id = adodtsParamConsEmp.FindField(u"ID_PARAM"_s);
    const db::Field *filial = adodtsParamConsEmp.FindField(u"COD_DIV"_s);
    if (adodtsParamConsEmp.Active() && !adodtsParamConsEmp.IsEmpty() && id && !id->IsNull() &&
        filial) {
        sales::ParametroConsorcio p;
        try {
            // tratamentos_ is replaced only when the parameter was found; an exception is reported
            // and the table is still redrawn, empty.
            if (sales::LeParametroConsorcio(db_, db::currentCompany(), filial->AsInteger(), p))
                tratamentos_ = p.tratamentos;
        } catch (const std::exception &e) {
            MensagemSistema(u"Erro ao pesquisar tratamentos fiscais liberados ao processo. Msg "
                            "Orig: "_s +
                                errorMessage(e),
                            u"E"_s);
        }
    }
    mostraTratamentos();
}

// Rows are drawn in the order of tratamentos_, so a table row number is also an index into that
// list; acExcluirTratFiscExecute() depends on this. A code missing from lista_ is still shown,
// with an empty description.
void TfrmParamConsEmp::mostraTratamentos()
{
    wwdbgrdTratFisc->setRowCount(int(tratamentos_.size()));
    for (int i = 0; i < tratamentos_.size(); ++i) {
        QString descricao;
        for (const sales::TratamentoConsorcio &t : lista_)
            if (t.COD_TRAT_FISC == tratamentos_[i])
                descricao = t.DESCRICAO;
        // setItem() takes ownership and deletes the item it replaces, so redrawing does not leak
        // the old cells.
        wwdbgrdTratFisc->setItem(i, 0, new QTableWidgetItem(QString::number(tratamentos_[i])));
        wwdbgrdTratFisc->setItem(i, 1, new QTableWidgetItem(descricao));
    }
}

void TfrmParamConsEmp::actNovoExecute()
{
    // The base class starts the new record first; the treatments left from the previous row are
    // then dropped and the editors loaded from the new one.
    TfrmTempManut::actNovoExecute();
    tratamentos_.clear();
    mostraTratamentos();
    binder_->load();
}

void TfrmParamConsEmp::actAlterarExecute()
{
    TfrmTempManut::actAlterarExecute();
    // Editing starts from the stored treatments, even if the detail tab was never opened for this
    // row.
    CarregaTratFisc();
}

// The search can be opened while just browsing, but its result is then dropped. During an edit,
// closing the dialog without a choice leaves both values null, which clears the customer code and
// name. A chosen customer without a registered name keeps its code and gets a null name.
void TfrmParamConsEmp::actPesquisarCliente()
{
    std::optional<int> escolhido;
    if (pesquisaCliente)
        escolhido = pesquisaCliente();
    if (!editando())
        return;
    QVariant codigo, nome;
    if (escolhido.has_value()) {
        codigo = escolhido.value();
        if (const std::optional<QString> razao =
                app::RazaoSocialCliente(db_, db::currentCompany(), escolhido.value());
            razao && !razao->isNull())
            nome = *razao;
    }
    adodtsParamConsEmp.FieldByName(u"COD_CLI"_s).SetValue(codigo);
    adodtsParamConsEmp.FieldByName(u"DESCRICAO_CLI"_s).SetValue(nome);
    // The fields were written directly on the dataset, so the editors have to be loaded again to
    // show them.
    binder_->load();
}

void TfrmParamConsEmp::actIncluirTratFiscExecute()
{
    if (!editando())
        return;
    // Changes the list in memory; the database sees it when the record is saved.
    tratamentos_ << dblckTratFisc->currentData().toInt();
    mostraTratamentos();
    wwdbgrdTratFisc->setFocus();
}

void TfrmParamConsEmp::acExcluirTratFiscExecute()
{
    const int linha = wwdbgrdTratFisc->currentRow();
    if (!editando() || tratamentos_.isEmpty())
        return;
    // Without a usable current row the last treatment goes: with three entries and currentRow() at
    // -1, index 2 is removed. The emptiness test above keeps that index from becoming -1.
    tratamentos_.removeAt(linha >= 0 && linha < tratamentos_.size() ? linha
                                                                    : tratamentos_.size() - 1);
    mostraTratamentos();
}

// Common ending of saving and deleting. The pending row is cancelled before the list is reopened,
// and the reread shows what was really stored. Tab signals are blocked during the switch so that
// currentChanged handlers do not run while the window is still leaving edit mode. The treatments
// are not reread here; that happens when the detail tab is next opened.
void TfrmParamConsEmp::voltaLista()
{
    if (adodtsParamConsEmp.State() != db::DatasetState::Browse)
        adodtsParamConsEmp.Cancel();
    abreParametros();
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    binder_->load();
}

void TfrmParamConsEmp::actSalvarExecute()
{
    if (!editando())
        return;
    // An absent field yields an empty QVariant, so it ends up as 0 or as empty text below, the
    // same as a null one. Telling whether such a value is acceptable is left to
    // ValidaParametroConsorcio.
    const auto campo = [this](const char *nome) {
        const db::Field *f = adodtsParamConsEmp.FindField(QString::fromLatin1(nome));
        return f ? f->Value() : QVariant();
    };
    sales::ParametroConsorcio p;
    p.ID_PARAM = campo("ID_PARAM").toInt();
    p.COD_DIV = campo("COD_DIV").toInt();
    p.COD_CLI = campo("COD_CLI").toInt();
    p.COD_LSTPRC = campo("COD_LSTPRC").toString();
    p.COD_TIPO_OP = campo("COD_TIPO_OP").toInt();
    p.tratamentos = tratamentos_;
    const invoicing::RecusaRegistro recusa =
        sales::ValidaParametroConsorcio(db_, db::currentCompany(), p);
    if (!recusa.vazia()) {
        MensagemSistema(recusa.mensagem, u"I"_s);
        // The treatments have no bound editor, so a refusal about them sends the focus to the add
        // button. For other fields the binder supplies the editor, and the null test covers a name
        // it does not know. The edit stays open with its values.
        if (QWidget *w =
                recusa.campo == u"tratamentos"_s ? btnAdicionar : binder_->editor(recusa.campo))
            w->setFocus();
        return;
    }
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    // A failed write returns before voltaLista(), so the row stays in edit mode and the user can
    // correct it and save again without retyping.
    try {
        sales::GravaParametroConsorcio(db_, db::currentCompany(), p, u.name);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro na gravação do registro (cod 01) Msg.Original: "_s + errorMessage(e),
                        u"E"_s);
        return;
    }
    // The record was written through db_, so the row still pending in the dataset is discarded and
    // the list read again.
    voltaLista();
    setStatus(u"Gravado"_s);
}

void TfrmParamConsEmp::actExcluirExecute()
{
    // Deleting needs an existing row and is ignored in the middle of an insert or edit.
    if (!browseMode() || !adodtsParamConsEmp.Active() || adodtsParamConsEmp.IsEmpty())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    // If the deletion fails the message is shown and the list stays as it was, since voltaLista()
    // is not reached.
    try {
        sales::ExcluiParametroConsorcio(db_, db::currentCompany(),
                                        adodtsParamConsEmp.FieldByName(u"ID_PARAM"_s).AsInteger());
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
        return;
    }
    voltaLista();
    setStatus(u"Excluido"_s);
}

} // namespace tarvo::purchasing
