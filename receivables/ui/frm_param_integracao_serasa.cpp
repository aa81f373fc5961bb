#include "receivables/ui/frm_param_integracao_serasa.h"

#include "framework/app/audit_log.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/frm_dir.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "receivables/receivables_menu.h"
#include "receivables/serasa_reciprocidade.h"
#include "receivables/ui/filtros_relatorio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

const QString tabela = u"CR_PARAMETROS_SERASA"_s;

QString escolheComTfrmDir(QWidget *parent)
{
    TfrmDir dir(parent);
    dir.move(550, 200);
    const QString antes = DiretorioSelecionado();
    DiretorioSelecionado().clear();
    dir.exec();
    const QString escolhida = DiretorioSelecionado();
    DiretorioSelecionado() = antes;
    return escolhida;
}

} // namespace

TfrmParamIntegracaoSerasa::TfrmParamIntegracaoSerasa(QWidget *parent)
    : TfrmParamIntegracaoSerasa(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmParamIntegracaoSerasa::TfrmParamIntegracaoSerasa(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, u"frmParamIntegracaoSerasa"_s, Caption(), tabela,
                            SistemaContasReceber(), kMenuSerasa, kItemParamSerasa),
      escolhePasta(escolheComTfrmDir)
{
    setConsulta(u"SELECT * FROM CR_PARAMETROS_SERASA"_s, u"COD_EMP"_s, u"COD_DIV"_s);
    setOpcoes({{u"Filial"_s, u"COD_DIV"_s, true, u"COD_DIV"_s}});
    setGridColumns({{u"COD_DIV"_s, u"Filial"_s},
                    {u"DIR_ARQ_REMESSA"_s, u"Diretório Arquivo Remessa"_s},
                    {u"PERIODO_ARQ"_s, u"Periodicidade"_s},
                    {u"TIPO_CLI"_s, u"Visualização Cliente"_s}});
    ckbSYSValidarCamposObrigatorios->setChecked(true);
    mmFieldsReq->setPlainText(u"COD_DIV\nDIR_ARQ_REMESSA\nPERIODO_ARQ"_s);
    mmFieldsReqMsg->setPlainText(u"Filial\nDiretório Arquivo Remessa\nPeriodicidade de Envio"_s);

    dblcbFilial = addCombo("dblcbFilial", "COD_DIV", u"Filial"_s, {});
    PreencheComboFiliais(conexao(), EscopoUsuario(conexao()), false, dblcbFilial);
    dblcbFilial->setCurrentIndex(-1);
    dbedtDirRemessa =
        addText("dbedtDirRemessa", "DIR_ARQ_REMESSA", u"Arquivo de Remessa - Gravação"_s, 1000);
    dbedtDirRemessa->setMinimumWidth(520);
    btnDirRemessa = new QPushButton(u"..."_s, tbsDetalhe);
    btnDirRemessa->setObjectName(u"btnDirRemessa"_s);
    addRow(QString(), btnDirRemessa);
    dbedtDirConciliacao =
        addText("dbedtDirConciliacao", "DIR_ARQ_CONC", u"Arquivo de Conciliação - Upload"_s, 1000);
    dbedtDirConciliacao->setMinimumWidth(520);
    btnDirConciliacao = new QPushButton(u"..."_s, tbsDetalhe);
    btnDirConciliacao->setObjectName(u"btnDirConciliacao"_s);
    addRow(QString(), btnDirConciliacao);
    dbcbbPeriodo = addCombo("dbcbbPeriodo", "PERIODO_ARQ", u"Periodicidade de Envio"_s,
                            {{u"D"_s, u"Diário"_s}, {u"S"_s, u"Semanal"_s}});
    dbcbbTipoCli = addCombo("dbcbbTipoCli", "TIPO_CLI", u"Visualização Cliente"_s,
                            {{u"F"_s, u"Nome Fantasia"_s}, {u"R"_s, u"Razão Social"_s}});
    connect(btnDirRemessa, &QPushButton::clicked, this, [this] { btnDirRemessaClick(); });
    connect(btnDirConciliacao, &QPushButton::clicked, this, [this] { btnDirConciliacaoClick(); });
}

QString TfrmParamIntegracaoSerasa::Caption()
{
    return u":: Parâmetros Integração Serasa ::"_s;
}

void TfrmParamIntegracaoSerasa::novoRegistro()
{
    db::Dataset &rows = registros();
    // The branch the list starts with; the user picks another in the combo.
    if (dblcbFilial->count() > 0)
        rows.FieldByName(u"COD_DIV"_s).SetValue(dblcbFilial->itemData(0).toInt());
    rows.FieldByName(u"PERIODO_ARQ"_s).SetValue(u"D"_s);
    rows.FieldByName(u"TIPO_CLI"_s).SetValue(u"F"_s);
}

void TfrmParamIntegracaoSerasa::actSalvarExecute()
{
    db::Dataset &rows = registros();
    if (rows.State() == db::DatasetState::Insert) {
        const db::Field &filial = rows.FieldByName(u"COD_DIV"_s);
        if (!filial.IsNull() && FilialSemParametro(conexao(), empresa(), filial.AsInteger())) {
            MensagemSistema(u"Já existe um parâmetro cadastrado para a filial "_s +
                                dblcbFilial->currentText() + u". Operação cancelada"_s,
                            u"I"_s);
            actCancelarExecute();
            return;
        }
    }
    TfrmRegistroComercial::actSalvarExecute();
}

void TfrmParamIntegracaoSerasa::btnDirRemessaClick()
{
    escolhePastaPara(u"DIR_ARQ_REMESSA"_s);
}

void TfrmParamIntegracaoSerasa::btnDirConciliacaoClick()
{
    escolhePastaPara(u"DIR_ARQ_CONC"_s);
}

void TfrmParamIntegracaoSerasa::escolhePastaPara(const QString &field)
{
    if (!editando())
        return;
    const QString pasta = escolhePasta(this);
    if (pasta.trimmed().isEmpty())
        return;
    registros().FieldByName(field).SetValue(pasta);
    binder().load();
}

void TfrmParamIntegracaoSerasa::antesDeGravar(bool inserindo)
{
    imagemAnterior_.clear();
    if (!inserindo)
        app::MontaImagemRegistro(registros(), u"OV"_s, imagemAnterior_);
}

void TfrmParamIntegracaoSerasa::depoisDeGravar(bool)
{
    QString atual;
    app::MontaImagemRegistro(registros(), u"VA"_s, atual);
    gravaAuditoria(u"SALVAR"_s, imagemAnterior_, atual);
}

void TfrmParamIntegracaoSerasa::antesDeExcluir()
{
    app::MontaImagemRegistro(registros(), u"VA"_s, imagemExcluida_);
}

void TfrmParamIntegracaoSerasa::aoExcluir()
{
    gravaAuditoria(u"EXCLUIR"_s, QString(), imagemExcluida_);
}

void TfrmParamIntegracaoSerasa::gravaAuditoria(const QString &acao, const QString &anterior,
                                               const QString &atual)
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::GravaLogTabela(conexao(), u"UF_frmParamIntegracaoSerasa"_s, tabela, user.name, acao,
                        conexao().serverDateTime(), anterior, atual);
}

} // namespace tarvo::receivables
