/*
 * Asks for one production plan and a report type, then previews the plan's generated needs. The
 * constructor builds the criteria over the base report window, and both the code field and the
 * "..." button lead to PesquisaPlanoProducao. Printing runs the base check first, confirms the
 * plan again through planoDaEmpresa, runs one or two queries and hands the rows to the report
 * builder. The edit fields and combos are the only record of the criteria, and printing reads them
 * afresh.
 */
#include "production/ui/rpt_rel_pcp_necessidades.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "production/relatorio_necessidades.h"
#include "production/relatorio_plano_producao.h"
#include "production/ui/frm_pesquisas_pcp.h"
#include "production/ui/pcp_janela.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::production {

using namespace Qt::StringLiterals;

TrptrelPCPNecessidades::TrptrelPCPNecessidades(QWidget *parent)
    : TfrmTempRel(parent), db_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TrptrelPCPNecessidades"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    // The base window's period controls have no use here and are hidden. The casts give the braced
    // list a single element type. Hiding leaves a check box's state as it was, so the flag is also
    // cleared by hand below.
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
    wwrdgTipo = new QComboBox(criterios);
    wwrdgTipo->setObjectName(u"wwrdgTipo"_s);
    wwrdgTipo->addItems({u"Todos"_s, u"Por Produto"_s});
    wwrdgTipo->setMaximumWidth(160);
    form->addRow(u"Tipo"_s, wwrdgTipo);
    auto *linha = new QHBoxLayout;
    edtCodPlanoProducao = CampoPcp(criterios, u"edtCodPlanoProducao"_s);
    edtCodPlanoProducao->setFixedWidth(90);
    // Digits only, but the pattern also matches an empty text. That matters because QLineEdit
    // emits editingFinished on acceptable input only, and the empty field is the case that opens
    // the plan search.
    edtCodPlanoProducao->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edtCodPlanoProducao));
    btnPesqPlano = new QPushButton(u"..."_s, criterios);
    btnPesqPlano->setObjectName(u"btnPesqPlano"_s);
    btnPesqPlano->setFixedWidth(30);
    edtDescPlano = CampoPcp(criterios, u"edtDescPlano"_s, true);
    edtDescPlano->setMinimumWidth(260);
    linha->addWidget(edtCodPlanoProducao);
    linha->addWidget(btnPesqPlano);
    linha->addWidget(edtDescPlano);
    form->addRow(u"Plano de Produção"_s, linha);
    cbbExibeProdutos = new QComboBox(criterios);
    cbbExibeProdutos->setObjectName(u"cbbExibeProdutos"_s);
    cbbExibeProdutos->addItems({u"Sim"_s, u"Não"_s});
    cbbExibeProdutos->setCurrentIndex(1);
    cbbExibeProdutos->setMaximumWidth(160);
    form->addRow(u"Exibe Produtos a Produzir"_s, cbbExibeProdutos);
    connect(wwrdgTipo, &QComboBox::currentIndexChanged, this,
            [this](int i) { cbbExibeProdutos->setEnabled(i == 0); });
    connect(edtCodPlanoProducao, &QLineEdit::editingFinished, this,
            [this] { PesquisaPlanoProducao(); });
    connect(btnPesqPlano, &QPushButton::clicked, this, [this] { PesquisaPlanoProducao(); });
}

QString TrptrelPCPNecessidades::Caption()
{
    return u":: PCP - Necessidades ::"_s;
}

// Looks the plan up within the current company. A null result counts as not found: the description
// is emptied, the user is told and the focus returns to the code. On success the description is
// refreshed, so callers need only the returned flag.
bool TrptrelPCPNecessidades::planoDaEmpresa(int codPlano)
{
    const QVariant desc =
        db_.scalar(u"SELECT DESC_PLANO_PROD FROM PCP_PLANO_PRODUCAO WHERE COD_EMP = ? AND"
                   " COD_PLANO_PROD = ?"_s,
                   {db::currentCompany(), codPlano});
    if (desc.isNull()) {
        edtDescPlano->clear();
        MensagemSistema(u"Plano de Produção não encontrado!"_s, u"I"_s);
        edtCodPlanoProducao->setFocus();
        return false;
    }
    edtDescPlano->setText(desc.toString());
    return true;
}

void TrptrelPCPNecessidades::PesquisaPlanoProducao()
{
    if (!edtCodPlanoProducao->text().trimmed().isEmpty()) {
        planoDaEmpresa(edtCodPlanoProducao->text().toInt());
        return;
    }
    // The dialog lives on the stack and exec blocks, so the choice must be read before this method
    // returns. An empty map means nothing was chosen, and both fields then keep their contents.
    TfrmPCPPesqPlanoProd busca(db_, this);
    busca.exec();
    const QVariantMap escolha = busca.Escolhido();
    if (escolha.isEmpty())
        return;
    // setText does not emit editingFinished, so filling the code does not start another lookup.
    edtCodPlanoProducao->setText(escolha.value(u"COD_PLANO_PROD"_s).toString());
    edtDescPlano->setText(escolha.value(u"DESC_PLANO_PROD"_s).toString());
}

bool TrptrelPCPNecessidades::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    // Each return from here on clears stbPainel0 first, and a new early exit should do the same.
    if (edtCodPlanoProducao->text().trimmed().isEmpty()) {
        stbPainel0->clear();
        MensagemSistema(u"Informe o Plano de Produção!"_s, u"I"_s);
        edtCodPlanoProducao->setFocus();
        return false;
    }
    const int plano = edtCodPlanoProducao->text().toInt();
    if (!planoDaEmpresa(plano)) {
        stbPainel0->clear();
        return false;
    }
    const int empresa = db::currentCompany();
    const bool porProduto = wwrdgTipo->currentIndex() == 1;
    // The combo's index may still be 0 ("Sim") from before the type became "Por Produto", when it
    // was merely disabled. Without the !porProduto test that leftover choice would run the
    // products query.
    const bool exibeProdutos = !porProduto && cbbExibeProdutos->currentIndex() == 0;
    db::RowSet necessidades;
    try {
        necessidades = PRC_ERP_PCP_CONS_NECESSIDADES(db_, empresa, plano, porProduto ? 1 : 0);
    } catch (const std::exception &e) {
        stbPainel0->clear();
        MensagemSistema(u"Erro ao realizar pesquisa das Necessidades! Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return false;
    }
    // Stays empty unless the products were asked for. The report builder receives exibeProdutos as
    // well, so it can tell "not requested" from "requested without rows".
    db::RowSet produtos;
    if (exibeProdutos) {
        try {
            // The plan's rows, the semi-finished marked "(*) " by the plan's procedure.
            produtos = PRC_ERP_PCP_CONS_PLANO_PRODUCAO(db_, empresa, plano);
        } catch (const std::exception &e) {
            stbPainel0->clear();
            MensagemSistema(u"Erro ao realizar pesquisa dos produtos a serem produzidos!"
                            " Msg.Original: "_s +
                                QString::fromUtf8(e.what()),
                            u"E"_s);
            return false;
        }
    }
    report::ShowPreview(ImprimeRelatorioNecessidades(necessidades, produtos, porProduto,
                                                     exibeProdutos, EmissaoAtualPcp(db_)),
                        Caption(), this);
    stbPainel0->clear();
    return true;
}

} // namespace tarvo::production
