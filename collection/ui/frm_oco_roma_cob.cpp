#include "collection/ui/frm_oco_roma_cob.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/menus_financeiros.h"
#include "receivables/ocorrencias_romaneio.h"
#include "receivables/tdm_roma_cob.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace tarvo::collection {

using namespace Qt::StringLiterals;

namespace {

receivables::TdmRomaCob *moduloDoPrograma()
{
    return receivables::dmRomaCob();
}

} // namespace

TfrmOcoRomaCob::TfrmOcoRomaCob(receivables::TdmRomaCob *dm, QWidget *parent)
    : ui::TfrmTempManut(parent),
      proprio_(dm || moduloDoPrograma()
                   ? nullptr
                   : std::make_unique<receivables::TdmRomaCob>(
                         db::TRyApplicationContext::ADOConnection())),
      dm_(dm ? dm : (moduloDoPrograma() ? moduloDoPrograma() : proprio_.get()))
{
    setObjectName(u"TfrmOcoRomaCob"_s);
    setWindowTitle(Caption());
    setRoutine(receivables::SistemaCobranca(), receivables::kMenuRomaneioCobranca,
               receivables::kItemOcorrenciaCobranca);
    edtUniqueTable->setText(u"CR_OCORRENCIAROMANEIO"_s);
    // Closing closes the shared dataset.
    ckbSYSFechaDataSet->setChecked(true);
    setDataset(&dm_->adoqryRomaCobOcorr);

    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Descrição"_s);
    rdbOpc3->hide();
    rdbOpc2->setChecked(true);
    ckbPorSemelhanca->setChecked(true);
    for (QRadioButton *opcao : {rdbOpc1, rdbOpc2})
        connect(opcao, &QRadioButton::clicked, this, [this] { opcaoMudou(); });

    auto *form = new QFormLayout(tbsDetalhe);
    dbeCodigo = new QLineEdit(tbsDetalhe);
    dbeCodigo->setObjectName(u"dbeCodigo"_s);
    dbeCodigo->setMaximumWidth(90);
    dbeDescricao = new QLineEdit(tbsDetalhe);
    dbeDescricao->setObjectName(u"dbeDescricao"_s);
    dbeDescricao->setMaxLength(40);
    dbeDescricao->setMinimumWidth(320);
    form->addRow(u"Código"_s, dbeCodigo);
    form->addRow(u"Descrição"_s, dbeDescricao);
    binder_ = new ui::DatasetEditorBinder(dm_->adoqryRomaCobOcorr, this);
    binder_->bindDisplay(dbeCodigo, u"COD_ORM"_s);
    binder_->bindText(dbeDescricao, u"DESCRICAO"_s, true);

    rebindAction(actNovo, &TfrmOcoRomaCob::actNovoExecute);
    rebindAction(actAlterar, &TfrmOcoRomaCob::actAlterarExecute);
    rebindAction(actSalvar, &TfrmOcoRomaCob::actSalvarExecute);
    rebindAction(actExcluir, &TfrmOcoRomaCob::actExcluirExecute);
}

TfrmOcoRomaCob::~TfrmOcoRomaCob()
{
    setDataset(nullptr);
}

QString TfrmOcoRomaCob::Caption()
{
    return u":: Ocorrências do Romaneio de Cobrança ::"_s;
}

QWidget *TfrmOcoRomaCob::controlForField(const QString &fieldName) const
{
    return fieldName == u"DESCRICAO"_s ? dbeDescricao : nullptr;
}

void TfrmOcoRomaCob::opcaoMudou()
{
    const bool codigo = rdbOpc1->isChecked();
    // Only digits are typed under "Código".
    edtTxtPesquisa->setValidator(
        codigo ? new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), edtTxtPesquisa)
               : nullptr);
    ckbPorSemelhanca->setChecked(!codigo);
    edtTxtPesquisa->clear();
}

void TfrmOcoRomaCob::FormShow()
{
    // Every row the first time, as the shared dataset's own query reads them.
    if (!dm_->adoqryRomaCobOcorr.Active())
        dm_->adoqryRomaCobOcorr.Open();
    ui::TfrmTempManut::FormShow();
    binder_->load();
}

void TfrmOcoRomaCob::FormClose()
{
    ui::TfrmTempManut::FormClose();
    db::Dataset &d = dm_->adoqryRomaCobOcorr;
    d.Close();
    d.setSql(u"SELECT * FROM CR_OCORRENCIAROMANEIO"_s);
    d.setParams({});
}

void TfrmOcoRomaCob::PesquisaOcorrencias()
{
    receivables::PesquisaOcorrencias(dm_->adoqryRomaCobOcorr, db::currentCompany(),
                                     rdbOpc1->isChecked(), edtTxtPesquisa->text(),
                                     ckbPorSemelhanca->isChecked(),
                                     ckbTodosRegistros->isChecked());
}

void TfrmOcoRomaCob::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    db::Dataset &d = dm_->adoqryRomaCobOcorr;
    if (d.State() != db::DatasetState::Insert)
        return;
    d.FieldByName(u"COD_EMP"_s).SetAsInteger(db::currentCompany());
    dbeDescricao->setFocus();
}

void TfrmOcoRomaCob::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    if (dm_->adoqryRomaCobOcorr.State() == db::DatasetState::Edit)
        dbeDescricao->setFocus();
}

void TfrmOcoRomaCob::actSalvarExecute()
{
    db::Dataset &d = dm_->adoqryRomaCobOcorr;
    if (d.State() == db::DatasetState::Browse)
        return;
    const QString descricao = dbeDescricao->text().trimmed();
    if (descricao.isEmpty()) {
        MensagemSistema(u"Informe a Descrição"_s, u"I"_s);
        dbeDescricao->setFocus();
        return;
    }
    d.FieldByName(u"DESCRICAO"_s).SetAsString(descricao.toUpper().left(40));
    // One sequence for every company.
    if (d.State() == db::DatasetState::Insert)
        d.FieldByName(u"COD_ORM"_s)
            .SetAsInteger(app::ProximoCodigo(dm_->db(), u"COD_ORM"_s, u"CR_OCORRENCIAROMANEIO"_s));
    ui::TfrmTempManut::actSalvarExecute();
}

bool TfrmOcoRomaCob::OcorrenciaUtilizada()
{
    db::Dataset &d = dm_->adoqryRomaCobOcorr;
    return receivables::OcorrenciaUtilizada(dm_->db(), d.FieldByName(u"COD_ORM"_s).AsInteger());
}

void TfrmOcoRomaCob::actExcluirExecute()
{
    db::Dataset &d = dm_->adoqryRomaCobOcorr;
    if (!d.Active() || d.IsEmpty())
        return;
    if (OcorrenciaUtilizada()) {
        MensagemSistema(u"Exclusão não permitida! Ocorrência já utilizada."_s, u"E"_s);
        return;
    }
    ui::TfrmTempManut::actExcluirExecute();
}

} // namespace tarvo::collection
