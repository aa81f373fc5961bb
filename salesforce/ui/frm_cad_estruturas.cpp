/*
 * Maintains the structure records on the shared maintenance form: search, insert, change and
 * delete. The binder ties the edits to the dataset, and saving reads the values from the dataset,
 * not from the edits. GravaEstrutura and ExcluiEstrutura do the storing and may refuse, in which
 * case the form stays as it was and the user is told. The concluding steps of the base form run
 * only after they succeed.
 */
#include "salesforce/ui/frm_cad_estruturas.h"

#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "salesforce/pdas_config.h"

#include <QAction>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

// Without dados the form creates and owns its own data module; one passed in belongs to the caller
// and must outlive the form. proprios_ is declared before dados_ in the class, so it is already
// built when dados_ takes its pointer.
TfrmCadEstruturas::TfrmCadEstruturas(DadosSegmentacao *dados, QWidget *parent)
    : TfrmCadastroAfv(parent),
      proprios_(dados ? nullptr
                      : std::make_unique<DadosSegmentacao>(
                            db::TRyApplicationContext::ADOConnection())),
      dados_(dados ? dados : proprios_.get())
{
    setObjectName(u"TfrmCadEstruturas"_s);
    setWindowTitle(Caption());
    setRoutine(SistemaAdmAfv(), kMenuSegmentacao, kItemEstruturas);
    setDataset(&dados_->adodtsAFVC_Estrutura_Emp);
    montaOpcoes({u"ID"_s, u"Sequência"_s, u"Nome"_s}, {1, 2}, true);

    auto *form = new QFormLayout(tbsDetalhe);
    auto campo = [this](const char *nome, bool leitura) {
        auto *e = new QLineEdit(tbsDetalhe);
        e->setObjectName(QString::fromLatin1(nome));
        // Read-only fields also refuse focus, so the Tab key goes straight to the sequence and the
        // name.
        if (leitura) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        }
        return e;
    };
    dbeID = campo("dbeID", true);
    dbeDtCriacao = campo("dbeDtCriacao", true);
    dbeDtAlteracao = campo("dbeDtAlteracao", true);
    dbeSeq = campo("dbeSeq", false);
    // Nine digits at most keep the number within a 32-bit integer: 999999999 fits, while ten
    // digits might not.
    dbeSeq->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,9}"_s), dbeSeq));
    dbeNome = campo("dbeNome", false);
    dbeNome->setMaxLength(200);
    dbeNome->setMinimumWidth(360);
    for (QLineEdit *e : {dbeID, dbeSeq})
        e->setMaximumWidth(90);
    for (QLineEdit *e : {dbeDtCriacao, dbeDtAlteracao})
        e->setMaximumWidth(160);
    form->addRow(u"ID"_s, dbeID);
    form->addRow(u"Data Criação"_s, dbeDtCriacao);
    form->addRow(u"Data Alteração"_s, dbeDtAlteracao);
    form->addRow(u"Sequência"_s, dbeSeq);
    form->addRow(u"Nome"_s, dbeNome);
    binder_ = new ui::DatasetEditorBinder(dados_->adodtsAFVC_Estrutura_Emp, this);
    binder_->bindDisplay(dbeID, u"ID_ESTRUTURA"_s);
    binder_->bindDisplay(dbeDtCriacao, u"DT_CRIACAO"_s);
    binder_->bindDisplay(dbeDtAlteracao, u"DT_ALTERACAO"_s);
    binder_->bindNumber(dbeSeq, u"SEQ"_s, 0);
    binder_->bindText(dbeNome, u"NOME"_s, true);

    rebindAction(actNovo, &TfrmCadEstruturas::actNovoExecute);
    rebindAction(actAlterar, &TfrmCadEstruturas::actAlterarExecute);
    rebindAction(actSalvar, &TfrmCadEstruturas::actSalvarExecute);
    rebindAction(actExcluir, &TfrmCadEstruturas::actExcluirExecute);
}

// The base class is destroyed after this class's members, so it must let go of the dataset before
// proprios_ takes it away.
TfrmCadEstruturas::~TfrmCadEstruturas()
{
    setDataset(nullptr);
}

QString TfrmCadEstruturas::Caption()
{
    return u":: Cadastro de Estruturas ::"_s;
}

// Covers the two columns that can be typed; the ID and the dates give null because they are
// display only.
QWidget *TfrmCadEstruturas::controlForField(const QString &fieldName) const
{
    if (fieldName == u"SEQ"_s)
        return dbeSeq;
    return fieldName == u"NOME"_s ? dbeNome : nullptr;
}

void TfrmCadEstruturas::FormShow()
{
    TfrmCadastroAfv::FormShow();
    // Fills the edits once the base form has done its own work on showing.
    binder_->load();
}

void TfrmCadEstruturas::pesquisaCom(const Pesquisa &p)
{
    dados_->PesquisaEstruturas(p);
}

void TfrmCadEstruturas::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    // The template may leave the form in browse mode, so the focus moves only if an insert really
    // began.
    if (!browseMode())
        dbeSeq->setFocus();
}

void TfrmCadEstruturas::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    if (!browseMode())
        dbeSeq->setFocus();
}

void TfrmCadEstruturas::actSalvarExecute()
{
    db::Dataset &d = dados_->adodtsAFVC_Estrutura_Emp;
    if (browseMode() || d.State() == db::DatasetState::Browse)
        return;
    RegistroEstrutura e;
    // ID 0 marks a new record for GravaEstrutura; a change passes the row's own ID.
    e.ID_ESTRUTURA =
        d.State() == db::DatasetState::Insert ? 0 : d.FieldByName(u"ID_ESTRUTURA"_s).AsInteger();
    // An empty sequence leaves e.SEQ as it was initialised instead of being read as a number.
    if (!d.FieldByName(u"SEQ"_s).IsNull())
        e.SEQ = d.FieldByName(u"SEQ"_s).AsInteger();
    e.NOME = d.FieldByName(u"NOME"_s).AsString();
    const ResultadoCadastro r = GravaEstrutura(conexao(), e);
    if (r.recusa) {
        mostraRecusa(*r.recusa);
        return;
    }
    // Passes on the ID returned by the save, since a new record had only 0 until then.
    concluiGravacao(u"ID_ESTRUTURA"_s, r.id);
}

void TfrmCadEstruturas::actExcluirExecute()
{
    db::Dataset &d = dados_->adodtsAFVC_Estrutura_Emp;
    if (!browseMode() || !d.Active() || d.IsEmpty())
        return;
    const int id = d.FieldByName(u"ID_ESTRUTURA"_s).AsInteger();
    // Checked before the confirmation, so the user is not asked about a deletion that cannot go
    // ahead.
    if (EstruturaVinculadaPda(conexao(), id)) {
        MensagemSistema(MensagemEstruturaVinculada(), u"I"_s);
        return;
    }
    if (!confirmaExclusao())
        return;
    // The deletion itself can still be refused after the user confirms, and then the record stays
    // in the list.
    if (const auto recusa = ExcluiEstrutura(conexao(), id)) {
        MensagemSistema(*recusa, u"I"_s);
        return;
    }
    concluiExclusao();
}

} // namespace tarvo::salesforce
