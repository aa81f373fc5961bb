#include "receivables/ui/frm_tipo_doctos.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "receivables/receivables_menu.h"
#include "receivables/tipos_docto.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {
// The rights item of the register.
constexpr int kMenuTiposDoctos = 1;
} // namespace

TfrmTipoDoctos::TfrmTipoDoctos(QWidget *parent)
    : TfrmTipoDoctos(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmTipoDoctos::TfrmTipoDoctos(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsTipoDocto(db)
{
    setObjectName(u"frmTipoDoctos"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    rdbOpc1->setText(u"Tipo"_s);
    rdbOpc2->setText(u"Descrição"_s);
    rdbOpc3->hide();
    rdbOpc2->setChecked(true);
    ckbSYSPorSemelhanca->setChecked(true);
    adodtsTipoDocto.setSql(u"SELECT * FROM CR_TIPODOCTO WHERE COD_EMP = ? ORDER BY COD_TIP"_s);
    adodtsTipoDocto.setParams({db::currentCompany()});
    setDataset(&adodtsTipoDocto);
    model()->setColumns({{u"COD_TIP"_s, u"Tipo"_s}, {u"DESCRICAO"_s, u"Descrição"_s}});
    montaDetalhe();
    // "Tipo" searches by equality, "Descrição" by likeness.
    connect(rdbOpc1, &QRadioButton::toggled, this,
            [this](bool tipo) { ckbPorSemelhanca->setChecked(!tipo); });
    rebindAction(actNovo, &TfrmTipoDoctos::actNovoExecute);
    rebindAction(actAlterar, &TfrmTipoDoctos::actAlterarExecute);
    rebindAction(actSalvar, &TfrmTipoDoctos::actSalvarExecute);
    rebindAction(actExcluir, &TfrmTipoDoctos::actExcluirExecute);
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        ui::guarded([this] {
            ckbTodosRegistrosClick();
            PesquisaTipos(ckbTodosRegistros->isChecked());
        });
    });
    auto *unidade = new QLabel(u"UF_frmTiposDoctos"_s, this);
    stbPrincipal->addPermanentWidget(unidade);
}

TfrmTipoDoctos::~TfrmTipoDoctos()
{
    dbGridMain->setModel(nullptr);
}

QString TfrmTipoDoctos::Caption()
{
    return u":: Tipos de Doctos ::"_s;
}

void TfrmTipoDoctos::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *campos = new QFormLayout;
    edtTipo = new QLineEdit(tbsDetalhe);
    edtTipo->setObjectName(u"edtTipo"_s);
    edtTipo->setMaxLength(4);
    edtDescricao = new QLineEdit(tbsDetalhe);
    edtDescricao->setObjectName(u"edtDescricao"_s);
    edtDescricao->setMaxLength(30);
    chkDestacaIntegracao = new QCheckBox(u"Destaca Integração Contábil"_s, tbsDetalhe);
    chkDestacaIntegracao->setObjectName(u"chkDestacaIntegracao"_s);
    campos->addRow(u"Tipo"_s, edtTipo);
    campos->addRow(u"Descrição"_s, edtDescricao);
    campos->addRow(QString(), chkDestacaIntegracao);
    layout->addLayout(campos);
    layout->addStretch(1);
    binder_ = new ui::DatasetEditorBinder(adodtsTipoDocto, this);
    binder_->bindText(edtTipo, u"COD_TIP"_s, true);
    binder_->bindText(edtDescricao, u"DESCRICAO"_s, true);
    binder_->bindCheck(chkDestacaIntegracao, u"DESTACA_INTEGRACAO_CONT"_s);
}

void TfrmTipoDoctos::FormShow()
{
    setRoutine(SistemaContasReceber(), kMenuTiposDoctos, kItemTiposDoctos);
    TfrmTempManut::FormShow();
    PesquisaTipos(false);
}

void TfrmTipoDoctos::PesquisaTipos(bool todos)
{
    QString sql = u"SELECT * FROM CR_TIPODOCTO"_s;
    QVariantList params;
    const QString texto = edtTxtPesquisa->text().trimmed().toUpper();
    const bool porTipo = rdbOpc1->isChecked();
    // Every row is the company's: another company's types are not this one's to see.
    sql += u" WHERE COD_EMP = ?"_s;
    params << db::currentCompany();
    if (!todos) {
        if (!texto.isEmpty()) {
            const QString coluna = porTipo ? u"COD_TIP"_s : u"DESCRICAO"_s;
            if (ckbPorSemelhanca->isChecked()) {
                sql += u" AND UPPER("_s + coluna + u")"_s + db::likeOperator();
                params << db::likeContains(texto);
            } else {
                sql += u" AND "_s + coluna + u" = ?"_s;
                params << texto;
            }
        }
    }
    sql += porTipo ? u" ORDER BY COD_TIP"_s : u" ORDER BY DESCRICAO"_s;
    adodtsTipoDocto.Close();
    adodtsTipoDocto.setSql(sql);
    adodtsTipoDocto.setParams(params);
    adodtsTipoDocto.Open();
    binder_->load();
}

QString TfrmTipoDoctos::codigoAtual() const
{
    return adodtsTipoDocto.Active() && !adodtsTipoDocto.IsEmpty()
               ? adodtsTipoDocto.FieldByName(u"COD_TIP"_s).AsString().trimmed()
               : QString();
}

void TfrmTipoDoctos::actNovoExecute()
{
    TfrmTempManut::actNovoExecute();
    if (adodtsTipoDocto.State() != db::DatasetState::Insert)
        return;
    adodtsTipoDocto.FieldByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    adodtsTipoDocto.FieldByName(u"DESTACA_INTEGRACAO_CONT"_s).SetValue(u"N"_s);
    binder_->load();
    codigoEditado_.clear();
    edtTipo->setReadOnly(false);
    edtTipo->setFocus();
}

void TfrmTipoDoctos::actAlterarExecute()
{
    codigoEditado_ = codigoAtual();
    TfrmTempManut::actAlterarExecute();
    // The code is the record's key: only a new type takes one.
    edtTipo->setReadOnly(true);
    edtDescricao->setFocus();
}

void TfrmTipoDoctos::voltaLista(const QString &codigo)
{
    if (adodtsTipoDocto.State() != db::DatasetState::Browse)
        adodtsTipoDocto.Cancel();
    PesquisaTipos(ckbTodosRegistros->isChecked());
    if (!codigo.isEmpty())
        adodtsTipoDocto.Locate(u"COD_TIP"_s, codigo);
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    binder_->load();
}

void TfrmTipoDoctos::actSalvarExecute()
{
    const db::DatasetState estado = adodtsTipoDocto.State();
    if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
        return;
    TipoDocto tipo;
    tipo.codigo = edtTipo->text();
    tipo.descricao = edtDescricao->text();
    tipo.destacaIntegracaoContabil = chkDestacaIntegracao->isChecked();
    const bool novo = estado == db::DatasetState::Insert;
    const RecusaTipoDocto recusa = GravaTipoDocto(*adodtsTipoDocto.database(), db::currentCompany(),
                                                  tipo, novo, codigoEditado_);
    if (recusa) {
        MensagemSistema(recusa.mensagem, u"I"_s);
        (recusa.campo == CampoTipoDocto::Descricao ? edtDescricao : edtTipo)->setFocus();
        return;
    }
    voltaLista(tipo.codigo.trimmed().toUpper());
    setStatus(u"Gravado"_s);
}

void TfrmTipoDoctos::actExcluirExecute()
{
    const QString codigo = codigoAtual();
    if (codigo.isEmpty() || !browseMode())
        return;
    db::Database &db = *adodtsTipoDocto.database();
    if (const QString recusa = VerificaExclusaoTipoDocto(db, db::currentCompany(), codigo);
        !recusa.isEmpty()) {
        MensagemSistema(recusa, codigo == QStringView(TipoDoctoBoletoTeste) ? u"I"_s : u"E"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    ExcluiTipoDocto(db, db::currentCompany(), codigo);
    voltaLista(QString());
    setStatus(u"Excluido"_s);
}

} // namespace tarvo::receivables
