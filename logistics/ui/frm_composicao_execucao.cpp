#include "logistics/ui/frm_composicao.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "logistics/rotinas_romaneio.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/lote_composicao.h"
#include "logistics/ui/campos_composicao.h"
#include "logistics/ui/frm_compo_itens.h"
#include "receivables/ui/frm_pesq_viagem.h"
#include "sales/ui/frm_pesq_itinerario.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

void TfrmComposicao::NovoExecute()
{
    if (incluindo_ || alterando_ || !Novo->isEnabled())
        return;
    Romaneio r;
    r.set(u"COD_EMP"_s, db::currentCompany());
    // The load's date and its default departure come from the server's clock, as every
    // document date, not from the workstation's.
    const QDateTime agora = db::DataHoraServidor(db_);
    r.set(u"DATA"_s, QDateTime(agora.date(), QTime()));
    r.set(u"MDFE_SITUACAO"_s, 0);
    r.set(u"DATHORSAI"_s, agora.addMSecs(-agora.time().msec()));
    const std::optional<LoteComposicao> lote = LoteParaComposicao();
    if (lote)
        PreencheCabecalhoDoLote(db_, db::currentCompany(), *lote, r);
    cab_ = r;
    MaxCodComposicao();
    ctes_.clear();
    percurso_.clear();
    pgcCompo->setCurrentIndex(0);
    incluindo_ = true;
    cabecalhoGravado_ = false;
    mostraCabecalho();
    dbeRomId->setText(QString::number(cab_->romId()));
    edicao(true);
    ConsultaItensComposicao();
    if (!lote) {
        dblFilialMDFe->setFocus();
        return;
    }
    // The batch fixes vehicle and itinerary; the vehicle's voucher defaults still apply.
    veiculoEscolhido();
    edtItnCod->setEnabled(false);
    btnPesqItinerario->setEnabled(false);
    dblAjudante->setFocus();
}

void TfrmComposicao::AlterarExecute()
{
    if (!cab_ || incluindo_ || alterando_ || !Alterar->isEnabled())
        return;
    // The stored situation decides, not the one shown when the load was opened.
    if (const QString motivo = VerificaAlteracao(db_, cab_->codEmp(), cab_->romId());
        !motivo.isEmpty()) {
        MensagemSistema(motivo, u"I"_s);
        return;
    }
    const std::optional<Romaneio> atual = LeRomaneio(db_, cab_->codEmp(), cab_->romId());
    if (!atual)
        return;
    cab_ = atual;
    ctes_ = CarregaDadosCTE(db_, cab_->codEmp(), cab_->romId());
    percurso_ = CarregaDadosPercurso(db_, cab_->codEmp(), cab_->romId());
    mostraCabecalho();
    pgcCompo->setCurrentIndex(0);
    alterando_ = true;
    cabecalhoGravado_ = true;
    ultimaSeqGravada_ = 0;
    edicao(true);
    ConsultaItensComposicao();
    dblVeiculo->setFocus();
}

bool TfrmComposicao::SalvarExecute()
{
    if (!cab_ || !(incluindo_ || alterando_))
        return false;
    pgcCompo->setCurrentIndex(0);
    dblVeiculo->setFocus();
    if (!ConsistirDadosComposicao())
        return false;
    ComposicaoRomaneio c{*cab_, ctes_, percurso_};
    if (const RecusaMDFe f = ConsistirMDFe(db_, c, itens_)) {
        mostraRecusaMDFe(f);
        return false;
    }
    edtChaveCTe->clear();
    edtSegCodBarras->clear();
    edtSegCodBarras->setEnabled(false);
    edtUF->clear();
    if (const Recusa f = ConsistirEngradados(db_, *cab_)) {
        MensagemSistema(f.mensagem, u"I"_s);
        pgcCompo->setCurrentIndex(1);
        dbeQtdEngSai->setFocus();
        return false;
    }
    if (!cabecalhoGravado_)
        c.cabecalho.set(u"ROMID"_s, 0);
    Recusa recusa;
    {
        CursorEsperaCompo espera;
        recusa = SalvaComposicao(
            db_, c,
            {incluindo_, salvandoImpressao_, db::currentNickname(), db::DataHoraServidor(db_)});
    }
    if (recusa) {
        mostraRecusa(recusa);
        return false;
    }
    cab_ = c.cabecalho;
    limpaModos();
    InstSelectCompo(cab_->romId());
    VerificaDadosComposicao();
    return true;
}

void TfrmComposicao::desfazInclusoes()
{
    // A new load whose header was never stored wrote nothing: its number may be another
    // workstation's load by now.
    if (!cab_ || !(incluindo_ || alterando_) || (incluindo_ && !cabecalhoGravado_))
        return;
    CancelaComposicao(db_, cab_->codEmp(), cab_->romId(), incluindo_, cabecalhoGravado_,
                      ultimaSeqGravada_);
}

void TfrmComposicao::CancelarExecute()
{
    if (!(incluindo_ || alterando_))
        return;
    const bool novo = incluindo_;
    const int romId = cab_ ? cab_->romId() : 0;
    desfazInclusoes();
    limpaModos();
    edtChaveCTe->clear();
    edtSegCodBarras->clear();
    edtUF->clear();
    pnlCopia->hide();
    if (novo)
        InstSelectCompo(logistics::MaxCodComposicao(db_) - 1);
    else
        InstSelectCompo(romId);
    VerificaDadosComposicao();
}

void TfrmComposicao::ExcluirExecute()
{
    if (!Excluir->isVisible() || !cab_ || incluindo_ || alterando_)
        return;
    if (const QString m = MotivoSemExclusao(cab_->texto(u"SITUACAO"_s)); !m.isEmpty()) {
        MensagemSistema(m, u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    Recusa r;
    {
        CursorEsperaCompo espera;
        r = ExcluiComposicao(db_, cab_->codEmp(), cab_->romId());
    }
    if (r) {
        MensagemSistema(r.mensagem, u"I"_s);
        InstSelectCompo(cab_->romId());
    } else {
        InstSelectCompo(logistics::MaxCodComposicao(db_) - 1);
    }
    VerificaDadosComposicao();
}

void TfrmComposicao::PesquisarExecute()
{
    if (incluindo_ || alterando_)
        return;
    receivables::TfrmPesqComposicao::ModoChamada() = u"Composição"_s;
    receivables::TfrmPesqComposicao busca(db_, this);
    if (receivables::TfrmPesqViagem::executa(busca))
        InstSelectCompo(busca.romIdEscolhido());
    else if (cab_)
        InstSelectCompo(cab_->romId());
    VerificaDadosComposicao();
}

void TfrmComposicao::actIncluirExecute()
{
    if (!actIncluir->isEnabled() || !cab_ || !ConsistirDadosComposicao())
        return;
    if (!ctes_.isEmpty()) {
        MensagemSistema(u"Não é possível inserir Notas Fiscais neste romaneio pois existem CTes"
                        " no mesmo.\rO romaneio deve ser exclusivo para Notas Fiscas ou"
                        " Conhecimentos de Transporte, para geração do MDFe."_s,
                        u"E"_s);
        return;
    }
    if (incluindo_ && !cabecalhoGravado_) {
        // The number is taken again when the header is first stored.
        cab_->set(u"USUARIO"_s, db::currentNickname());
        GravaCabecalhoNovo(db_, *cab_);
        cabecalhoGravado_ = true;
        dbeRomId->setText(QString::number(cab_->romId()));
    }
    if (const std::optional<LoteComposicao> lote = LoteParaComposicao(); lote && incluindo_) {
        // The batch's orders go on the load at once; afterwards the batch is at its end.
        const QStringList recusas =
            IncluiPedidosLote(db_, cab_->codEmp(), cab_->romId(), lote->pedidos);
        EsqueceLoteComposicao();
        ConsultaItensComposicao();
        for (const QString &r : recusas)
            MensagemSistema(r, u"I"_s);
        return;
    }
    TfrmCompoItens itens(
        db_, cab_->romId(), cab_->valor(u"MDFE_DIV"_s).toInt(), std::nullopt,
        [this] { ConsultaItensComposicao(); }, this);
    executaModalCompo(itens);
    ConsultaItensComposicao();
}

void TfrmComposicao::actAlterarExecute()
{
    if (!actAlterar->isEnabled() || !cab_)
        return;
    if (itens_.isEmpty()) {
        MensagemSistema(u"Não há ítem a ser Alterado"_s, u"I"_s);
        return;
    }
    TfrmCompoItens itens(
        db_, cab_->romId(), cab_->valor(u"MDFE_DIV"_s).toInt(), itens_[linhaAtual()],
        [this] { ConsultaItensComposicao(); }, this);
    executaModalCompo(itens);
    ConsultaItensComposicao();
}

void TfrmComposicao::actExcluirExecute()
{
    if (!actExcluir->isEnabled() || !cab_)
        return;
    const QString situacao = cab_->texto(u"SITUACAO"_s);
    if (situacao == u"1"_s || situacao == u"2"_s) {
        MensagemSistema(u"Não é permitido excluir ítens deste Romaneio.\rPorque o romaneio está"
                        " em Andamento ou já foi Conferido"_s,
                        u"I"_s);
        return;
    }
    if (itens_.isEmpty()) {
        MensagemSistema(u"Não há ítens a serem excluídos"_s, u"I"_s);
        return;
    }
    const QString m =
        ExcluiItemComposicao(db_, cab_->codEmp(), cab_->romId(), itens_[linhaAtual()]);
    if (!m.isEmpty())
        MensagemSistema(m, u"I"_s);
    ConsultaItensComposicao();
}

void TfrmComposicao::btnCimaUmClick()
{
    if (!cab_ || itens_.isEmpty())
        return;
    const DocumentoComposicao d = itens_[linhaAtual()];
    AjustaSeq(db_, cab_->codEmp(), cab_->romId(), d, u'C');
    ConsultaItensComposicao();
    for (int r = 0; r < itens_.size(); ++r)
        if (itens_[r].codPed == d.codPed && itens_[r].tipoDocto == d.tipoDocto)
            dbgItens->setCurrentCell(r, 0);
}

void TfrmComposicao::btnBaixoUmClick()
{
    if (!cab_ || itens_.isEmpty())
        return;
    const DocumentoComposicao d = itens_[linhaAtual()];
    AjustaSeq(db_, cab_->codEmp(), cab_->romId(), d, u'B');
    ConsultaItensComposicao();
    for (int r = 0; r < itens_.size(); ++r)
        if (itens_[r].codPed == d.codPed && itens_[r].tipoDocto == d.tipoDocto)
            dbgItens->setCurrentCell(r, 0);
}

void TfrmComposicao::btnCopiaClick(bool carga)
{
    copiaCarga_ = carga;
    pnlCopia->setTitle(carga ? u"Código Rom. Carga"_s : u"Código Rom. Cobrança"_s);
    pnlCopia->show();
    edtCodCopia->clear();
    edtCodCopia->setFocus();
}

void TfrmComposicao::btnConfirmarCopiaClick()
{
    if (!cab_)
        return;
    bool ok = false;
    const int origem = edtCodCopia->text().trimmed().toInt(&ok);
    if (!ok) {
        MensagemSistema(u"'%1' não é um valor inteiro válido"_s.arg(edtCodCopia->text()), u"E"_s);
        return;
    }
    const int romId = cab_->romId();
    // The copy runs only over a stored load.
    if (!SalvarExecute())
        return;
    if (copiaCarga_)
        SP_ERP_COPIA_CARGA_PARA_CARGA(db_, romId, origem);
    else
        SP_ERP_COPIA_COB_PARA_CARGA(db_, romId, origem);
    MensagemSistema(u"A janela será fechada para atualização dos dados"_s, u"I"_s);
    close();
}

void TfrmComposicao::cxbtnAddPercursoClick()
{
    if (!(incluindo_ || alterando_))
        return;
    if (const RecusaMDFe f = AdicionaUfPercurso(db_, percurso_, edtUF->text())) {
        mostraRecusaMDFe(f);
        edtUF->setFocus();
        return;
    }
    edtUF->clear();
    mostraMDFe();
}

void TfrmComposicao::cxbtnDelPercursoClick()
{
    const int r = grdPercurso->currentRow();
    if (!(incluindo_ || alterando_) || r < 0 || r >= percurso_.size())
        return;
    percurso_.removeAt(r);
    mostraMDFe();
}

void TfrmComposicao::cxbtnAddCvAcessoClick()
{
    if (!(incluindo_ || alterando_))
        return;
    const RecusaMDFe f =
        AdicionaCte(ctes_, int(itens_.size()), edtChaveCTe->text(), edtSegCodBarras->text(),
                    cbbCidadeCTe->currentData().toInt(), cbbCidadeCTe->currentText());
    if (f) {
        mostraRecusaMDFe(f);
        if (f.campo == u"SEG_COD_BARRAS"_s) {
            edtSegCodBarras->setEnabled(true);
            edtSegCodBarras->setFocus();
        }
        return;
    }
    edtChaveCTe->clear();
    edtSegCodBarras->clear();
    edtSegCodBarras->setEnabled(false);
    mostraMDFe();
}

void TfrmComposicao::cxbtnDelCvAcessoClick()
{
    const int r = grdCTe->currentRow();
    if (!(incluindo_ || alterando_) || r < 0 || r >= ctes_.size())
        return;
    ctes_.removeAt(r);
    mostraMDFe();
}

void TfrmComposicao::closeEvent(QCloseEvent *event)
{
    ui::guarded([this] { desfazInclusoes(); });
    limpaModos();
    QWidget::closeEvent(event);
}

void TfrmComposicao::btnPesqItinerarioClick()
{
    if (!cab_)
        return;
    sales::TfrmPesqItinerario busca(db_, this);
    executaModalCompo(busca);
    if (busca.ItnCodPesq > 0) {
        edtItnCod->setText(QStringLiteral("%1").arg(busca.ItnCodPesq, 3, 10, QLatin1Char('0')));
        lblItnDes->setText(busca.ItnDesPesq);
    } else if (edtItnCod->text().trimmed().isEmpty()) {
        lblItnDes->clear();
    }
}

} // namespace tarvo::logistics
