/*
 * Maintains production workstations on the maintenance template, with a searchable list and a
 * detail tab that share one dataset, dados_. The binder carries values between that dataset and
 * the editors, while abreLista rebuilds the query, reopens the dataset and reloads the binder.
 * Saving does not post the dataset: the fields are copied into a PostoTrabalho, GravaPostoTrabalho
 * writes it, the pending edit is cancelled and the list is read again. Deleting and printing hand
 * the same dataset to shared helpers along with the workstation's own function.
 */
#include "production/ui/frm_pcp_posto_trab.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/dataset_editor_binder.h"
#include "production/postos_trabalho.h"
#include "production/ui/pcp_janela.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>

namespace tarvo::production {

using namespace Qt::StringLiterals;

TfrmPCPPostoTrab::TfrmPCPPostoTrab(QWidget *parent)
    : ui::TfrmTempManut(parent), dados_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmPCPPostoTrab"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    setRoutine(SistemaPcp(), 1, 2);
    setDataset(&dados_);
    rdbOpc1->setText(u"Posto Trabalho"_s);
    // Only one search option applies here, so the other two are hidden and the remaining one is
    // checked.
    rdbOpc2->hide();
    rdbOpc3->hide();
    rdbOpc1->setChecked(true);
    connect(ckbTodosRegistros, &QCheckBox::toggled, this, [this] { abreLista(true); });
    // Must run before the first abreLista, which loads the editors only once binder_ exists.
    montaDetalhe();
    abreLista(true);
    rebindAction(actNovo, &TfrmPCPPostoTrab::actNovoExecute);
    rebindAction(actSalvar, &TfrmPCPPostoTrab::actSalvarExecute);
    rebindAction(actExcluir, &TfrmPCPPostoTrab::actExcluirExecute);
    actImprimir = AcaoImprimirPcp(this, [this] { actImprimirExecute(); });
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] { mostraTextoEstoque(); });
}

TfrmPCPPostoTrab::~TfrmPCPPostoTrab()
{
    // dados_ is a member, so it is destroyed before the base class destructor runs; detaching it
    // here keeps the template from holding a pointer to a dead dataset.
    setDataset(nullptr);
}

QString TfrmPCPPostoTrab::Caption()
{
    return u":: PCP - Postos de Trabalho ::"_s;
}

void TfrmPCPPostoTrab::montaDetalhe()
{
    auto *l = new QGridLayout(tbsDetalhe);
    dbeCodigo = CampoPcp(tbsDetalhe, u"dbeCodigo"_s, true);
    dbeCodigo->setMaximumWidth(100);
    dblcbFilial = FiliaisPcp(*dados_.database(), tbsDetalhe, u"dblcbFilial"_s);
    dbeDescricao = CampoPcp(tbsDetalhe, u"dbeDescricao"_s);
    dbeDescricao->setMaxLength(100);
    dbeEquipe = CampoPcp(tbsDetalhe, u"dbeEquipe"_s);
    dbeEquipe->setMaximumWidth(120);
    dbcEstoqueInter = SimNaoPcp(tbsDetalhe, u"dbcEstoqueInter"_s);
    lblEstoqueInter = new QLabel(tbsDetalhe);
    lblEstoqueInter->setObjectName(u"lblEstoqueInter"_s);
    dbeUsuarioCad = CampoPcp(tbsDetalhe, u"dbeUsuarioCad"_s, true);
    dbeDataCad = CampoPcp(tbsDetalhe, u"dbeDataCad"_s, true);
    dbeUsuarioAlt = CampoPcp(tbsDetalhe, u"dbeUsuarioAlt"_s, true);
    dbeDataAlt = CampoPcp(tbsDetalhe, u"dbeDataAlt"_s, true);
    l->addWidget(new QLabel(u"Código"_s, tbsDetalhe), 0, 0);
    l->addWidget(dbeCodigo, 0, 1);
    l->addWidget(new QLabel(u"Filial"_s, tbsDetalhe), 1, 0);
    l->addWidget(dblcbFilial, 1, 1, 1, 2);
    l->addWidget(new QLabel(u"Descrição"_s, tbsDetalhe), 2, 0);
    l->addWidget(dbeDescricao, 2, 1, 1, 3);
    l->addWidget(new QLabel(u"Equipe (Quantidade de pessoas):"_s, tbsDetalhe), 3, 0);
    l->addWidget(dbeEquipe, 3, 1);
    l->addWidget(new QLabel(u"Controla Estoque Intermediário ?"_s, tbsDetalhe), 4, 0);
    l->addWidget(dbcEstoqueInter, 4, 1);
    l->addWidget(lblEstoqueInter, 4, 2, 1, 2);
    l->addWidget(GrupoCarimboPcp(tbsDetalhe, u"Cadastro"_s, dbeUsuarioCad, dbeDataCad), 5, 0, 1, 2);
    l->addWidget(GrupoCarimboPcp(tbsDetalhe, u"Alteração"_s, dbeUsuarioAlt, dbeDataAlt), 5, 2, 1, 2);
    l->setRowStretch(6, 1);
    l->setColumnStretch(3, 1);
    binder_ = new ui::DatasetEditorBinder(dados_, this);
    binder_->bindDisplay(dbeCodigo, u"COD_POSTO"_s);
    binder_->bindCombo(dblcbFilial, u"COD_DIV"_s);
    binder_->bindText(dbeDescricao, u"DESCRICAO"_s, true);
    binder_->bindNumber(dbeEquipe, u"EQUIPE_QTD"_s, 3);
    binder_->bindCombo(dbcEstoqueInter, u"ESTOQUE_INTER"_s);
    binder_->bindDisplay(dbeUsuarioCad, u"USUARIO_CAD"_s);
    binder_->bindDisplay(dbeDataCad, u"DT_HR_CAD"_s);
    binder_->bindDisplay(dbeUsuarioAlt, u"USUARIO_ALT"_s);
    binder_->bindDisplay(dbeDataAlt, u"DT_HR_ALT"_s);
    // The label follows the combo's choice, but a reload that leaves the index unchanged emits no
    // signal, which is why methods that load the binder also call mostraTextoEstoque themselves.
    connect(dbcEstoqueInter, &QComboBox::currentIndexChanged, this,
            [this] { mostraTextoEstoque(); });
}

void TfrmPCPPostoTrab::mostraTextoEstoque()
{
    // Only the value "S" counts as yes; an empty selection gives the same text as a no.
    lblEstoqueInter->setText(TextoEstoqueIntermediario(dbcEstoqueInter->currentData() == u"S"_s));
}

void TfrmPCPPostoTrab::abreLista(bool todos)
{
    const ConsultaPcp c = ConsultaPostosCadastro(db::currentCompany(), edtTxtPesquisa->text(),
                                                 ckbPorSemelhanca->isChecked(),
                                                 todos || edtTxtPesquisa->text().isEmpty());
    dados_.Close();
    dados_.setSql(c.sql);
    dados_.setParams(c.params);
    try {
        dados_.Open();
    } catch (const std::exception &e) {
        // After a failed open there are no fields to label, so the method stops here and the
        // editors are not reloaded.
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    const struct {
        const char16_t *campo;
        const char16_t *titulo;
    } titulos[] = {{u"FILIAL", u"Filial"},
                   {u"COD_POSTO", u"Cód.Posto"},
                   {u"DESCRICAO", u"Descrição"},
                   {u"EQUIPE_QTD", u"Qtd.Equipe"},
                   {u"DESC_ESTOQUE", u"Utiliza Estoque Interm."},
                   {u"USUARIO_CAD", u"Usuário Cad."},
                   {u"DT_HR_CAD", u"Dt./Hr Cad."},
                   {u"USUARIO_ALT", u"Usuário Alt."},
                   {u"DT_HR_ALT", u"Dt./Hr Alt."}};
    // Labels and visibility are applied after each successful Open, since they are set on the
    // fields of the opened dataset.
    for (const auto &t : titulos)
        dados_.FieldByName(QString::fromUtf16(t.campo)).SetDisplayLabel(QString::fromUtf16(t.titulo));
    // These columns stay in the query because the branch and stock combos and the save read
    // COD_DIV and ESTOQUE_INTER; they are only kept out of view. A column absent from the result
    // is skipped.
    for (const char16_t *oculto : {u"COD_EMP", u"COD_DIV", u"ESTOQUE_INTER"})
        if (db::Field *f = dados_.FindField(QString::fromUtf16(oculto)))
            f->SetVisible(false);
    if (binder_)
        binder_->load();
}

void TfrmPCPPostoTrab::Pesquisar()
{
    // The search honours the check box, unlike the refreshes after a save or delete, which ask for
    // the full list.
    abreLista(ckbTodosRegistros->isChecked());
}

void TfrmPCPPostoTrab::FormShow()
{
    ui::TfrmTempManut::FormShow();
    binder_->load();
    mostraTextoEstoque();
}

// Starts a new record through the template, then fills in its defaults. With no branch selected,
// the first one in the combo is used; if the combo is empty, the value stays invalid.
void TfrmPCPPostoTrab::actNovoExecute()
{
    // The branch chosen before the empty record clears the list.
    const QVariant filial = dblcbFilial->currentData().isValid() ? dblcbFilial->currentData()
                                                                 : dblcbFilial->itemData(0);
    ui::TfrmTempManut::actNovoExecute();
    // The template may not have entered insert mode, and the defaults must not be written over an
    // existing record.
    if (dados_.State() != db::DatasetState::Insert)
        return;
    // A default-constructed PostoTrabalho supplies the initial team size and stock flag, so those
    // defaults are kept in one place.
    const PostoTrabalho novo;
    dados_.FieldByName(u"COD_DIV"_s).SetValue(filial);
    dados_.FieldByName(u"EQUIPE_QTD"_s).SetValue(novo.equipeQtd);
    dados_.FieldByName(u"ESTOQUE_INTER"_s).SetAsString(novo.estoqueInter);
    binder_->load();
    mostraTextoEstoque();
    dblcbFilial->setFocus();
}

void TfrmPCPPostoTrab::actSalvarExecute()
{
    const db::DatasetState estado = dados_.State();
    if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
        return;
    PostoTrabalho p;
    // Code 0 marks a record not yet written; an edit keeps the code of the current row.
    p.codPosto = estado == db::DatasetState::Insert ? 0
                                                    : dados_.FieldByName(u"COD_POSTO"_s).AsInteger();
    p.filial = dados_.FieldByName(u"COD_DIV"_s).AsInteger();
    p.descricao = dados_.FieldByName(u"DESCRICAO"_s).AsString();
    p.equipeQtd = dados_.FieldByName(u"EQUIPE_QTD"_s).AsFloat();
    p.estoqueInter = dados_.FieldByName(u"ESTOQUE_INTER"_s).AsString();
    RecusaPcp r;
    try {
        r = GravaPostoTrabalho(*dados_.database(), p, UsuarioAtualPcp());
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    // A refusal leaves the dataset in insert or edit state, so the typed values remain for
    // correction. Focus goes to the branch when COD_DIV was refused and to the description for any
    // other field.
    if (!r.aceita()) {
        MensagemSistema(r.mensagem, u"I"_s);
        (r.campo == u"COD_DIV"_s ? static_cast<QWidget *>(dblcbFilial) : dbeDescricao)->setFocus();
        return;
    }
    // The record is already written from p, so the dataset's own pending edit is dropped before
    // the list is reopened.
    ui::TfrmTempManut::actCancelarExecute();
    setStatus(u"Gravado"_s);
    abreLista(true);
    // The reopened list has lost its position, so the saved row is found by code. For a new record
    // this depends on GravaPostoTrabalho having replaced the initial 0 in p.codPosto. The editors
    // are then loaded again, because abreLista filled them before the move.
    dados_.Locate(u"COD_POSTO"_s, p.codPosto);
    binder_->load();
}

void TfrmPCPPostoTrab::actExcluirExecute()
{
    // A false result means nothing was deleted, so the status and the list stay as they were.
    if (!ExcluiRegistroPcp(dados_, u"COD_POSTO"_s, ExcluiPostoTrabalho))
        return;
    setStatus(u"Excluido"_s);
    abreLista(true);
}

void TfrmPCPPostoTrab::actImprimirExecute()
{
    ImprimeListaPcp(dados_, ImprimePostosTrabalho, Caption(), this);
}

} // namespace tarvo::production
