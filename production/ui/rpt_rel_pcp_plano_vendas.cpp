#include "production/ui/rpt_rel_pcp_plano_vendas.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "production/relatorio_plano_vendas.h"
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

TrptrelPCPPlanoVendas::TrptrelPCPPlanoVendas(QWidget *parent)
    : TfrmTempRel(parent), db_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TrptrelPCPPlanoVendas"_s);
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
    form->addRow(u"Plano de Vendas"_s, linha);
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

QString TrptrelPCPPlanoVendas::Caption()
{
    return u":: PCP - Plano de Vendas ::"_s;
}

void TrptrelPCPPlanoVendas::ConfereCodigo()
{
    if (edtCodPlano->text().trimmed().isEmpty()) {
        TfrmPCPPesqPlanoVendas busca(db_, this);
        busca.exec();
        const QVariantMap escolhido = busca.Escolhido();
        if (escolhido.isEmpty())
            return;
        edtCodPlano->setText(escolhido.value(u"COD_PLANO"_s).toString());
    }
    const QVariant desc = db_.scalar(u"SELECT DESCRICAO FROM PCP_PLANO_VENDAS WHERE COD_EMP"
                                     " = ? AND COD_PLANO = ?"_s,
                                     {db::currentCompany(), edtCodPlano->text().toInt()});
    if (desc.isNull()) {
        edtDescPlano->clear();
        MensagemSistema(u"Plano de Vendas não encontrado!"_s, u"I"_s);
        edtCodPlano->setFocus();
        return;
    }
    edtDescPlano->setText(desc.toString());
}

bool TrptrelPCPPlanoVendas::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    int plano = CodPlanoVendas;
    const int empresa = db::currentCompany();
    if (plano == 0) {
        if (edtCodPlano->text().trimmed().isEmpty()) {
            stbPainel0->clear();
            MensagemSistema(u"Informe o Plano de Vendas!"_s, u"I"_s);
            edtCodPlano->setFocus();
            return false;
        }
        plano = edtCodPlano->text().toInt();
    }
    db::RowSet itens;
    try {
        if (db_.scalar(u"SELECT COUNT(*) FROM PCP_PLANO_VENDAS WHERE COD_EMP = ? AND"
                       " COD_PLANO = ?"_s,
                       {empresa, plano})
                .toInt() == 0) {
            stbPainel0->clear();
            MensagemSistema(u"Plano de Vendas não encontrado!"_s, u"I"_s);
            return false;
        }
        itens = PRC_ERP_PCP_CONS_PLANO_VENDAS(db_, empresa, plano);
        CodPlanoVendas = 0;
    } catch (const std::exception &e) {
        stbPainel0->clear();
        MensagemSistema(u"Erro ao realizar pesquisa do Plano de Vendas! Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return false;
    }
    report::ShowPreview(ImprimePlanoVendas(itens, rdbAnalitico->isChecked(), EmissaoAtualPcp(db_)),
                        Caption(), this);
    stbPainel0->clear();
    return true;
}

} // namespace tarvo::production
