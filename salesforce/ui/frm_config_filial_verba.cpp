/*
 * Runs two more maintenance screens on the same base form: one switches an option on or off per
 * branch, the other assigns an application rule to a price list. Both edit the dataset row through
 * a binder and build a plain record from that row when saving. The branch screen locks its branch
 * combo while an existing row is edited. The price list screen rebuilds its combo whenever the row
 * or the editing state may have changed, because the lists on offer depend on both.
 */
#include "salesforce/ui/frm_config_filial_verba.h"

#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "salesforce/pdas_config.h"
#include "salesforce/regras_alertas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

// ---- Branches

TfrmConfigComFilial::TfrmConfigComFilial(QWidget *parent)
    : TfrmCadastroComercial(parent), lista_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmConfigComFilial"_s);
    setWindowTitle(Caption());
    setRoutine(SistemaAdmAfv(), kMenuComercialAfv, kItemConfigComFilial);
    lista_.setName(u"adodtsConfigComFilial"_s);
    setDataset(&lista_);
    model()->setColumns({{u"COD_DIV"_s, u"Cód. Filial"_s},
                         {u"COD_DIV_INTEGRACAO"_s, u"Cód. Integração"_s},
                         {u"HAB_SUG_CLASSE_POR_PRODUTO"_s, u"Habilita Sugestão Classe"_s},
                         {u"RAZAO_SOCIAL"_s, u"Razão Social"_s}});
    montaOpcoes({u"Código"_s, u"Razão Social"_s});
    montaDetalhe();
    rebindAction(actNovo, &TfrmConfigComFilial::actNovoExecute);
    rebindAction(actAlterar, &TfrmConfigComFilial::actAlterarExecute);
    rebindAction(actSalvar, &TfrmConfigComFilial::actSalvarExecute);
    // Cancel is redirected too, so that the branch group locked by an edit is enabled again.
    rebindAction(actCancelar, &TfrmConfigComFilial::actCancelarExecute);
    rebindAction(actExcluir, &TfrmConfigComFilial::actExcluirExecute);
}

// The base form must release lista_ here, because the member is destroyed before the base
// destructor runs.
TfrmConfigComFilial::~TfrmConfigComFilial()
{
    setDataset(nullptr);
}

QString TfrmConfigComFilial::Caption()
{
    return u":: Configuração Comercial de Filiais"_s;
}

void TfrmConfigComFilial::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    grbFilial = new QGroupBox(u"Filial"_s, tbsDetalhe);
    grbFilial->setObjectName(u"grbFilial"_s);
    auto *linha = new QHBoxLayout(grbFilial);
    lckFilial = new QComboBox(grbFilial);
    lckFilial->setObjectName(u"lckFilial"_s);
    lckFilial->setMinimumWidth(320);
    linha->addWidget(lckFilial);
    linha->addStretch(1);
    layout->addWidget(grbFilial);
    ckbSugestaoClasse =
        new QCheckBox(u"Habilita Sugestão de Prazos por Classe de Produto"_s, tbsDetalhe);
    ckbSugestaoClasse->setObjectName(u"ckbSugestaoClasse"_s);
    layout->addWidget(ckbSugestaoClasse);
    layout->addStretch(1);
    // The binder must exist before the first pesquisaCom, which loads the editors through it
    // unchecked.
    binder_ = new ui::DatasetEditorBinder(lista_, this);
    binder_->bindCombo(lckFilial, u"COD_DIV"_s);
    binder_->bindCheck(ckbSugestaoClasse, u"HAB_SUG_CLASSE_POR_PRODUTO"_s);
}

void TfrmConfigComFilial::FormShow()
{
    TfrmCadastroComercial::FormShow();
    // Only the current company's rows, from the show on.
    pesquisaCom({.todos = true});
    db::Database &db = conexao();
    // The setting changes only the code shown; COD_DIV remains the stored value. A branch with
    // COD_DIV 3 and integration code 1003 would be listed by 1003 and still save 3.
    const QString codigo = FilialPeloCodigoIntegracao(db) ? u"COD_DIV_INTEGRACAO"_s : u"COD_DIV"_s;
    // The column name is put in with arg because a query parameter can stand for a value but not a
    // column. It is one of the two literals above, and the company goes in as a real parameter.
    preencheLookup(lckFilial, itensDaConsulta(db,
                                              u"SELECT COD_DIV, %1, RAZAO_SOCIAL FROM TDIVISAO"
                                              " WHERE COD_EMP = ? ORDER BY COD_DIV"_s.arg(codigo),
                                              {db::currentCompany()}));
    // The search loaded the editors before this combo was filled, so they are loaded again to
    // select the row's branch.
    binder_->load();
}

void TfrmConfigComFilial::pesquisaCom(const PesquisaComercial &p)
{
    PesquisaConfigFilial(lista_, p);
    binder_->load();
}

QWidget *TfrmConfigComFilial::controlForField(const QString &fieldName) const
{
    return binder_->editor(fieldName);
}

// A new row starts with the option off. The value is set directly in the dataset, so the binder
// has to load it into the check box.
void TfrmConfigComFilial::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    if (browseMode())
        return;
    lista_.FieldByName(u"HAB_SUG_CLASSE_POR_PRODUTO"_s).SetValue(u"N"_s);
    binder_->load();
    grbFilial->setEnabled(true);
}

// The branch identifies the row, so it is locked during an edit and only the option can change.
void TfrmConfigComFilial::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    if (!browseMode())
        grbFilial->setEnabled(false);
}

// Undoes the lock set by actAlterarExecute, which would otherwise remain for the next insert.
void TfrmConfigComFilial::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    grbFilial->setEnabled(true);
}

void TfrmConfigComFilial::actSalvarExecute()
{
    if (!editando())
        return;
    ConfigFilial c;
    const db::Field &div = lista_.FieldByName(u"COD_DIV"_s);
    // With no branch chosen the field is null and 0 is passed, leaving GravaConfigFilial to judge
    // it.
    c.COD_DIV = div.IsNull() ? 0 : div.AsInteger();
    c.HAB_SUG_CLASSE_POR_PRODUTO = lista_.FieldByName(u"HAB_SUG_CLASSE_POR_PRODUTO"_s).AsString();
    const auto recusa = GravaConfigFilial(conexao(), c, inserindo());
    // After a refusal editing goes on, and the branch group keeps the state it had.
    if (recusa) {
        mostraRecusa(*recusa);
        return;
    }
    concluiGravacao(u"COD_DIV"_s, {c.COD_DIV});
    grbFilial->setEnabled(true);
}

// The branch code alone is enough to identify the row to delete.
void TfrmConfigComFilial::actExcluirExecute()
{
    if (!confirmaExclusao())
        return;
    ExcluiConfigFilial(conexao(), lista_.FieldByName(u"COD_DIV"_s).AsInteger());
    concluiExclusao();
}

// ---- Allowance per price list

TfrmConfigVerbaLista::TfrmConfigVerbaLista(QWidget *parent)
    : TfrmCadastroComercial(parent), lista_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmConfigVerbaLista"_s);
    setWindowTitle(Caption());
    setRoutine(SistemaAdmAfv(), kMenuComercialAfv, kItemConfigVerbaLista);
    lista_.setName(u"adodtsConfigVerbaLista"_s);
    setDataset(&lista_);
    model()->setColumns({{u"COD_CONFIG"_s, u"Config"_s},
                         {u"COD_LSTPRC"_s, u"Cód. Lista de Preço"_s},
                         {u"REGRA_TRAD"_s, u"Regra de Aplicação"_s}});
    montaOpcoes({u"Lista de Preços"_s, u"Regra de Aplicação"_s, u"ID"_s}, {3});
    montaDetalhe();
    // Opening a tab rebuilds the price lists, as the current row may have changed since the last
    // time.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this,
            [this] { ui::guarded([this] { reconstroiListas(); }); });
    rebindAction(actNovo, &TfrmConfigVerbaLista::actNovoExecute);
    rebindAction(actAlterar, &TfrmConfigVerbaLista::actAlterarExecute);
    rebindAction(actSalvar, &TfrmConfigVerbaLista::actSalvarExecute);
    rebindAction(actCancelar, &TfrmConfigVerbaLista::actCancelarExecute);
    rebindAction(actExcluir, &TfrmConfigVerbaLista::actExcluirExecute);
}

// Same order as in the branch form: the base lets go of the dataset before it is destroyed.
TfrmConfigVerbaLista::~TfrmConfigVerbaLista()
{
    setDataset(nullptr);
}

QString TfrmConfigVerbaLista::Caption()
{
    return u":: Configuração Verba Comercial x Lista de Preços ::"_s;
}

void TfrmConfigVerbaLista::montaDetalhe()
{
    auto *layout = new QFormLayout(tbsDetalhe);
    lckListaPreco = new QComboBox(tbsDetalhe);
    lckListaPreco->setObjectName(u"lckListaPreco"_s);
    lckListaPreco->setMinimumWidth(300);
    layout->addRow(u"Lista de Preços"_s, lckListaPreco);
    cbbRegra = new QComboBox(tbsDetalhe);
    cbbRegra->setObjectName(u"cbbRegra"_s);
    QList<QPair<QVariant, QString>> regras;
    const QStringList textos = RegrasAplicacaoVerba();
    // Rules are numbered from 1 in the order of the texts, so the first text is stored as 1 and
    // the second as 2. Reordering the texts would change the meaning of saved rows. The value 0 is
    // left for no rule chosen, as actSalvarExecute uses it.
    for (int i = 0; i < textos.size(); ++i)
        regras.append({i + 1, textos.at(i)});
    preencheLookup(cbbRegra, regras);
    layout->addRow(u"Regra de Aplicação"_s, cbbRegra);
    dbeId = new QLineEdit(tbsDetalhe);
    dbeId->setObjectName(u"dbeId"_s);
    dbeId->setMaximumWidth(90);
    layout->addRow(u"ID"_s, dbeId);
    binder_ = new ui::DatasetEditorBinder(lista_, this);
    binder_->bindCombo(lckListaPreco, u"COD_LSTPRC"_s);
    binder_->bindCombo(cbbRegra, u"REGRA_APLICACAO"_s);
    // The id is only displayed: a new row gets its number from the save.
    binder_->bindDisplay(dbeId, u"COD_CONFIG"_s);
}

// Asks for the lists that fit the present state, refills the combo and enables both combos only
// while editing. An insert passes no current list, since the new row has none yet. The load comes
// last because refilling the combo loses its selection.
void TfrmConfigVerbaLista::reconstroiListas()
{
    // FormShow calls this before its search, so the dataset may not be open or may have no row;
    // the current list is then empty.
    const QString atual = lista_.Active() && !lista_.IsEmpty()
                              ? lista_.FieldByName(u"COD_LSTPRC"_s).AsString()
                              : QString();
    QList<QPair<QVariant, QString>> itens;
    // The code is both the stored value and the start of the text: code 10 with description Varejo
    // is shown as "10 - Varejo" and saves 10.
    for (const auto &[codigo, descricao] :
         ListasPrecoVerba(conexao(), editando(), inserindo() ? QString() : atual))
        itens.append({codigo, codigo + u" - "_s + descricao});
    preencheLookup(lckListaPreco, itens);
    lckListaPreco->setEnabled(editando());
    cbbRegra->setEnabled(editando());
    binder_->load();
}

void TfrmConfigVerbaLista::FormShow()
{
    TfrmCadastroComercial::FormShow();
    // The combo gets its items before the search, whose load then has something to select from.
    reconstroiListas();
    Pesquisar();
}

void TfrmConfigVerbaLista::pesquisaCom(const PesquisaComercial &p)
{
    PesquisaConfigVerba(lista_, p);
    binder_->load();
}

// When all records are wanted, the search text and its options have no effect and are disabled.
// The loop covers the three options given to montaOpcoes, so its limit must follow any change
// there.
void TfrmConfigVerbaLista::todosRegistrosMudou()
{
    const bool todos = ckbTodosRegistros->isChecked();
    for (int i = 1; i <= 3; ++i)
        botaoOpcao(i)->setEnabled(!todos);
    edtTxtPesquisa->setEnabled(!todos);
    ckbPorSemelhanca->setEnabled(!todos);
    TfrmCadastroComercial::todosRegistrosMudou();
}

QWidget *TfrmConfigVerbaLista::controlForField(const QString &fieldName) const
{
    return binder_->editor(fieldName);
}

void TfrmConfigVerbaLista::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    if (browseMode())
        return;
    // The rebuild has to follow the base call, because it reads the editing and inserting state
    // that the call has just changed. It also enables the combo before it takes the focus.
    reconstroiListas();
    lckListaPreco->setFocus();
}

void TfrmConfigVerbaLista::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    if (browseMode())
        return;
    reconstroiListas();
    lckListaPreco->setFocus();
}

void TfrmConfigVerbaLista::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    // Editing is over at this point, so the rebuild locks the combos and shows the stored row
    // again.
    reconstroiListas();
}

void TfrmConfigVerbaLista::actSalvarExecute()
{
    if (!editando())
        return;
    ConfigVerba c;
    // The id 0 marks a new row; an edit sends the id of the row being changed.
    c.COD_CONFIG = inserindo() ? 0 : lista_.FieldByName(u"COD_CONFIG"_s).AsInteger();
    c.COD_LSTPRC = lista_.FieldByName(u"COD_LSTPRC"_s).AsString();
    const db::Field &regra = lista_.FieldByName(u"REGRA_APLICACAO"_s);
    c.REGRA_APLICACAO = regra.IsNull() ? 0 : regra.AsInteger();
    const ResultadoConfigVerba r = GravaConfigVerba(conexao(), c);
    if (r.recusa) {
        mostraRecusa(*r.recusa);
        return;
    }
    // The id comes from the result and not from c, which still holds 0 after an insert.
    concluiGravacao(u"COD_CONFIG"_s, {r.COD_CONFIG});
    // Rebuilt after editing has ended, so that the combos are locked and the lists match the saved
    // row.
    reconstroiListas();
}

// Nothing is deleted unless the user confirms, and the id alone identifies the row.
void TfrmConfigVerbaLista::actExcluirExecute()
{
    if (!confirmaExclusao())
        return;
    ExcluiConfigVerba(conexao(), lista_.FieldByName(u"COD_CONFIG"_s).AsInteger());
    concluiExclusao();
}

} // namespace tarvo::salesforce
