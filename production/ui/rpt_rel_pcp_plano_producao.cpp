#include "production/ui/rpt_rel_pcp_plano_producao.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "production/relatorio_plano_producao.h"
#include "production/ui/frm_pesquisas_pcp.h"
#include "production/ui/pcp_janela.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::production {

using namespace Qt::StringLiterals;

TrptrelPCPPlanoProducao::TrptrelPCPPlanoProducao(QWidget *parent)
    : TfrmTempRel(parent), db_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TrptrelPCPPlanoProducao"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim),
                       static_cast<QWidget *>(ckbSYSPerObrigatorio)})
        w->hide();
    ckbSYSPerObrigatorio->setChecked(false);
    auto *criterios = new QWidget(body());
    criterios->setMaximumWidth(560);
    auto *corpo = new QVBoxLayout(body());
    corpo->addWidget(criterios, 0, Qt::AlignLeft);
    corpo->addStretch(1);
    auto *form = new QFormLayout(criterios);
    auto *linha = new QHBoxLayout;
    edtCodPlano = CampoPcp(criterios, u"edtCodPlano"_s);
    edtCodPlano->setMaximumWidth(90);
    edtCodPlano->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9,]*"_s), edtCodPlano));
    btnPesqPlano = new QPushButton(u"..."_s, criterios);
    btnPesqPlano->setObjectName(u"btnPesqPlano"_s);
    edtDescPlano = CampoPcp(criterios, u"edtDescPlano"_s, true);
    edtDescPlano->setMinimumWidth(260);
    linha->addWidget(edtCodPlano);
    linha->addWidget(btnPesqPlano);
    linha->addWidget(edtDescPlano);
    form->addRow(u"Plano de Produção"_s, linha);
    auto *tipo = new QGroupBox(u"Tipo de Exibição"_s, criterios);
    auto *tipoLayout = new QHBoxLayout(tipo);
    rdbSintetico = new QRadioButton(u"Sintético"_s, tipo);
    rdbSintetico->setObjectName(u"rdbSintetico"_s);
    rdbAnalitico = new QRadioButton(u"Analítico"_s, tipo);
    rdbAnalitico->setObjectName(u"rdbAnalitico"_s);
    rdbSintetico->setChecked(true);
    tipoLayout->addWidget(rdbSintetico);
    tipoLayout->addWidget(rdbAnalitico);
    form->addRow(tipo);
    connect(edtCodPlano, &QLineEdit::editingFinished, this, [this] {
        if (!edtCodPlano->text().isEmpty())
            ConfereCodigo();
    });
    connect(btnPesqPlano, &QPushButton::clicked, this, [this] { ConfereCodigo(); });
}

QString TrptrelPCPPlanoProducao::Caption()
{
    return u":: PCP - Plano de Produção ::"_s;
}

void TrptrelPCPPlanoProducao::ConfereCodigo()
{
    if (edtCodPlano->text().trimmed().isEmpty()) {
        TfrmPCPPesqPlanoProd busca(db_, this);
        busca.exec();
        const QVariantMap escolhido = busca.Escolhido();
        if (escolhido.isEmpty())
            return;
        edtCodPlano->setText(escolhido.value(u"COD_PLANO_PROD"_s).toString());
    }
    const QVariant desc = db_.scalar(u"SELECT DESC_PLANO_PROD FROM PCP_PLANO_PRODUCAO WHERE"
                                     " COD_EMP = ? AND COD_PLANO_PROD = ?"_s,
                                     {db::currentCompany(), edtCodPlano->text().toInt()});
    if (desc.isNull()) {
        edtDescPlano->clear();
        MensagemSistema(u"Plano de Produção não encontrado!"_s, u"I"_s);
        edtCodPlano->setFocus();
        return;
    }
    edtDescPlano->setText(desc.toString());
}

bool TrptrelPCPPlanoProducao::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    int plano = CodPlanoRelatorio;
    const int empresa = db::currentCompany();
    if (plano == 0) {
        if (edtCodPlano->text().trimmed().isEmpty()) {
            stbPainel0->clear();
            MensagemSistema(u"Informe o Plano de Produção!"_s, u"I"_s);
            edtCodPlano->setFocus();
            return false;
        }
        plano = edtCodPlano->text().toInt();
    }
    db::RowSet itens;
    try {
        if (db_.scalar(u"SELECT COUNT(*) FROM PCP_PLANO_PRODUCAO WHERE COD_EMP = ? AND"
                       " COD_PLANO_PROD = ?"_s,
                       {empresa, plano})
                .toInt() == 0) {
            stbPainel0->clear();
            MensagemSistema(u"Plano de Produção não encontrado!"_s, u"I"_s);
            return false;
        }
        itens = PRC_ERP_PCP_CONS_PLANO_PRODUCAO(db_, empresa, plano);
    } catch (const std::exception &e) {
        stbPainel0->clear();
        MensagemSistema(u"Erro ao realizar pesquisa do Plano de Produção! Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return false;
    }
    report::ShowPreview(
        ImprimePlanoProducao(itens, rdbAnalitico->isChecked(), EmissaoAtualPcp(db_)), Caption(),
        this);
    stbPainel0->clear();
    return true;
}

} // namespace tarvo::production
