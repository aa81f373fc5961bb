/*
 * Lets the clerk pick a production order and previews its report. The search button opens a search
 * dialog, and its chosen row goes through UsaOrdem, which writes the order's number and
 * description into the two fields. Printing reads the number back from edtCodOp, so that text
 * carries the choice from the search to the report. A caller that wants a given order sets
 * CodOpRelatorio before printing, and it takes precedence over the field while it is above zero.
 */
#include "production/ui/rpt_rel_pcp_ordem_producao.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/tarvo_application.h"
#include "production/relatorio_ordem_producao.h"
#include "production/ui/frm_pesquisas_pcp.h"
#include "production/ui/pcp_janela.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::production {

using namespace Qt::StringLiterals;

// The window deletes itself on close, so it has to be created with new and not be used after
// closing.
TrptrelPCPOrdemProducao::TrptrelPCPOrdemProducao(QWidget *parent)
    : TfrmTempRel(parent), db_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TrptrelPCPOrdemProducao"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    // The inherited period controls are hidden, since the order number is the one criterion here.
    // The casts give the braced list a single element type, which the loop needs to deduce it.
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
    edtCodOp = CampoPcp(criterios, u"edtCodOp"_s, true);
    edtCodOp->setFixedWidth(80);
    btnPesqOp = new QPushButton(u"..."_s, criterios);
    btnPesqOp->setObjectName(u"btnPesqOp"_s);
    btnPesqOp->setFixedWidth(30);
    edtDescOp = CampoPcp(criterios, u"edtDescOp"_s, true);
    edtDescOp->setMinimumWidth(300);
    linha->addWidget(edtCodOp);
    linha->addWidget(btnPesqOp);
    linha->addWidget(edtDescOp);
    form->addRow(u"Ordem de Produção"_s, linha);
    // The search reads the database, so the click runs inside ui::guarded instead of calling
    // PesquisaOrdem directly.
    connect(btnPesqOp, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { PesquisaOrdem(); }); });
}

QString TrptrelPCPOrdemProducao::Caption()
{
    return u":: Ordem de Produção ::"_s;
}

void TrptrelPCPOrdemProducao::PesquisaOrdem()
{
    TfrmPCPPesqOP busca(db_, this);
    busca.move(0, 0);
    busca.exec();
    const QVariantMap escolhido = busca.Escolhido();
    // An empty row means nothing was chosen, and returning here keeps the order already in the
    // fields.
    if (escolhido.isEmpty())
        return;
    UsaOrdem(escolhido.value(u"COD_DIV"_s).toInt(), escolhido.value(u"COD_OP"_s).toInt());
}

void TrptrelPCPOrdemProducao::UsaOrdem(int filial, int codOp)
{
    // The number is written before the description is looked up; a null answer from the query
    // becomes an empty description.
    edtCodOp->setText(QString::number(codOp));
    edtDescOp->setText(db_.scalar(u"SELECT DESC_OP FROM PCP_OP WHERE COD_EMP = ? AND COD_DIV = ?"
                                  " AND COD_OP = ?"_s,
                                  {db::currentCompany(), filial, codOp})
                           .toString());
}

bool TrptrelPCPOrdemProducao::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    // No order chosen prints order 0: the layout without lines.
    const int codOp = CodOpRelatorio > 0 ? CodOpRelatorio : edtCodOp->text().toInt();
    stbPainel0->setText(u"Aguarde pesquisando ..."_s);
    // Declared outside the try so that the preview runs after the catch. An error while showing
    // the report is therefore not announced as a failed search.
    report::Document documento;
    try {
        documento = ImprimeOrdemProducao(PRC_ERP_PCP_OP(db_, db::currentCompany(), codOp), codOp,
                                         EmissaoAtualPcp(db_));
        // Cleared once the report is built, so a failed attempt keeps the caller's order for the
        // next one. With 57 here and 12 in the field, the first successful print is order 57 and
        // the following one order 12.
        CodOpRelatorio = 0;
    } catch (const std::exception &e) {
        stbPainel0->clear();
        MensagemSistema(u"Erro ao realizar pesquisa da Ordem de Produção! Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return false;
    }
    report::ShowPreview(documento, u":: PCP - Ordem de Produção ::"_s, this);
    stbPainel0->clear();
    return true;
}

} // namespace tarvo::production
