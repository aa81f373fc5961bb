/*
 * Carries out the receiving window's actions on the one load held in cab_, with its documents in
 * itens_ and its arrival data in chegada_. InstSelectRecRoma brings a load in, header first and
 * then documents. AlterarExecute turns alterando_ on, which adding, excluding and saving require;
 * a save or a cancel turns it off and reads the load again. Child windows change the database, so
 * the grid is re-read after them. proximaSeq_ and fronteira_ record where the documents ended
 * before any were added here.
 */
#include "logistics/ui/frm_rec_romaneio.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/ficha_financeira_romaneio.h"
#include "logistics/mapa_recebimento.h"
#include "logistics/ui/campos_composicao.h"
#include "logistics/ui/frm_ocorr_coletiva_lg.h"
#include "logistics/ui/frm_rec_lote_roma.h"
#include "receivables/romaneio_cobranca.h"
#include "receivables/ui/frm_pesq_viagem.h"
#include "sales/ui/frm_evento_roma.h"
#include "sales/ui/frm_rec_roma_itens.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// SalvarExecute compares the refusal text of GravaRecebimentoRomaneio with this string to tell a
// load already closed from other refusals, so both texts must stay identical.
const QString kBaixado = u"Romaneio baixado pelo processo automático"_s;
const QString kSemRecebimento = u"Não há pedido recebido por este romaneio"_s;

// "Aguarde Pesquisando..." in the window's bar while a sheet is read, cleared also on failure.
struct Pesquisando {
    explicit Pesquisando(QStatusBar *bar) : bar_(bar)
    {
        bar_->showMessage(u"Aguarde Pesquisando..."_s);
    }
    ~Pesquisando() { bar_->clearMessage(); }
    Pesquisando(const Pesquisando &) = delete;
    Pesquisando &operator=(const Pesquisando &) = delete;
    QStatusBar *bar_;
    CursorEsperaCompo cursor;
};

} // namespace

void TfrmRecRomaneio::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    ui::guarded([this] { FormShow(); });
}

// Prepares the window on its first showing. A load chosen earlier through InstSelectRecRoma or
// MostraRomaneio is kept, because cab_ is then already filled.
void TfrmRecRomaneio::FormShow()
{
    const int company = db::currentCompany();
    ui::AplicaPermissoesPorRotina(db_, usuarioCompo(), company, u"Logística"_s,
                                  u"Recebimento Romaneio"_s, nullptr, Alterar, nullptr);
    razaoSocial_ = receivables::TipoExibicaoUsuario(db_, company, usuarioCompo()) == 1;
    dbgItens->setHorizontalHeaderItem(
        5, new QTableWidgetItem(razaoSocial_ ? u"Razão Social"_s : u"Nome Fantasia"_s));
    // No caller chose a load: the company's most recent.
    if (!cab_) {
        const int ultimo = UltimoRomaneioEmpresa(db_, company);
        InstSelectRecRoma(QString::number(ultimo > 0 ? ultimo : 1));
    }
    pgcRec->setCurrentIndex(0);
    // The documents are read again after this call, since that read fixes the boundary only while
    // proximaSeq_ is 0.
    zeraContadores();
    ConsultaItinerario();
    ConsultaItensRecRomaneio(dbeNum->text());
    botoesNavegacao();
}

// Replaces the load shown. Text that is not a number converts to 0; when no load comes back, the
// arrival data is reset and an empty number clears the grid, so nothing of the previous load
// remains.
void TfrmRecRomaneio::InstSelectRecRoma(const QString &numero)
{
    const int company = db::currentCompany();
    const int n = numero.trimmed().toInt();
    cab_ = LeRomaneio(db_, company, n);
    chegada_ = cab_ ? LeChegadaRomaneio(db_, company, n) : ChegadaRomaneio();
    mostraCabecalho();
    ConsultaItensRecRomaneio(cab_ ? QString::number(n) : QString());
}

void TfrmRecRomaneio::MostraRomaneio(int romId)
{
    // This flag also stops AlterarExecute and PesquisarExecute when they are called directly,
    // which the disabled toolbar alone would not do.
    somenteConsulta_ = true;
    tlbRec->setEnabled(false);
    InstSelectRecRoma(QString::number(romId));
    botoesNavegacao();
}

// A number that is blank, invalid or not above zero gives an empty list. The logistics:: prefix is
// needed to reach the free function, as the method of the same name hides it.
void TfrmRecRomaneio::ConsultaItensRecRomaneio(const QString &numero)
{
    const int n = numero.trimmed().toInt();
    itens_ = n > 0 ? logistics::ConsultaItensRecRomaneio(db_, db::currentCompany(), n)
                   : QList<DocumentoRecebimento>();
    // The boundary is taken from the last document read while proximaSeq_ is 0. With a last
    // sequence of 12, fronteira_ becomes 12 and proximaSeq_ 13; a later read that ends in 13
    // leaves fronteira_ at 12.
    if (proximaSeq_ == 0 && !itens_.isEmpty()) {
        fronteira_ = itens_.last().documento.seq;
        proximaSeq_ = fronteira_ + 1;
    }
    mostraItens();
}

void TfrmRecRomaneio::ConsultaItinerario()
{
    edtItnDes->setText(
        cab_ ? logistics::ConsultaItinerario(db_, cab_->codEmp(), cab_->valor(u"ITNCOD"_s))
             : QString());
}

QString TfrmRecRomaneio::situacaoAtual() const
{
    return cab_ ? cab_->texto(u"SITUACAO"_s) : QString();
}

// Asks the database whether the load can still be received, as it may have changed since it was
// shown. A reason returned leaves alterando_ off and shows the load afresh.
void TfrmRecRomaneio::AlterarExecute()
{
    if (!cab_ || alterando_ || somenteConsulta_)
        return;
    const QString motivo = VerificaRecebimento(db_, cab_->codEmp(), cab_->romId());
    if (!motivo.isEmpty()) {
        MensagemSistema(motivo, u"I"_s);
        InstSelectRecRoma(QString::number(cab_->romId()));
        botoesBaixado();
        return;
    }
    pgcRec->setCurrentIndex(0);
    alterando_ = true;
    ConsultaItensRecRomaneio(dbeNum->text());
    // An arrival time already filled in is kept; the server's clock replaces only a blank or
    // unreadable one.
    if (!dataHoraCompo(dbeDatHorChg->text()).isValid())
        dbeDatHorChg->setText(textoDataHoraCompo(db::DataHoraServidor(db_)));
    botoesEdicao();
    dbeDatHorChg->setFocus();
}

// Validates the fields in order and stops at the first refusal. The values other than the arrival
// time are copied after the last check, so on false chegada is incomplete and must not be saved.
bool TfrmRecRomaneio::ConsistirDadosRecebimento(ChegadaRomaneio &chegada)
{
    const int company = cab_->codEmp();
    const auto recusa = [this](const QString &m, int pagina, QWidget *campo) {
        MensagemSistema(m, u"I"_s);
        pgcRec->setCurrentIndex(pagina);
        campo->setFocus();
        return false;
    };
    chegada.datHorChg = dataHoraCompo(dbeDatHorChg->text());
    if (!chegada.datHorChg.isValid())
        return recusa(u"Informe a Data e Hora da Chegada"_s, 0, dbeDatHorChg);
    if (dbeKMFim->text().trimmed().isEmpty())
        return recusa(u"Informe a Kilometragem da Chegada"_s, 0, dbeKMFim);
    if (ExigeEngradadosChegada(db_, company) && dbeQtdEngChg->text().trimmed().isEmpty()) {
        calculaPesos();
        return recusa(u"Informe a quantidade de engradados na chegada"_s, 1, dbeQtdEngChg);
    }
    // The question comes up only for an amount without a reason; declining it leads to the reason
    // field, accepting it lets the blank through.
    if (!dbeVlrRetDsp->text().trimmed().isEmpty() && dbeObsRetDsp->text().trimmed().isEmpty() &&
        !ConfirmacaoSistema(u"Deseja cadastrar em branco o campo Motivo?"_s, u"S"_s)) {
        pgcRec->setCurrentIndex(2);
        dbeObsRetDsp->setFocus();
        return false;
    }
    if (DocumentosSemOcorrencia(db_, company, cab_->romId()) > 0) {
        MensagemSistema(u"Existem pedidos não conferidos"_s, u"I"_s);
        return false;
    }
    chegada.kmFim = dbeKMFim->text().trimmed().toInt();
    const QString engradados = dbeQtdEngChg->text().trimmed();
    // A blank becomes a null value while a typed 0 stays 0, which keeps "not informed" apart from
    // "none". The withdrawn amount follows the same rule.
    chegada.qtdEngChg = engradados.isEmpty() ? QVariant() : QVariant(engradados.toInt());
    const QString retirada = dbeVlrRetDsp->text().trimmed();
    chegada.vlrRetDsp = retirada.isEmpty() ? QVariant() : QVariant(TextoParaValor(retirada));
    chegada.obsRetDsp = dbeObsRetDsp->text().trimmed().toUpper();
    chegada.obsEnt = dbeObsEnt->text().trimmed().toUpper();
    chegada.codVei = dbeVeiculo->currentData();
    chegada.codMot = dbeMotorista->currentData();
    return true;
}

// The calculation runs on a copy of the load, so cab_ keeps its own weights. A missing or negative
// weight is shown as zero.
void TfrmRecRomaneio::calculaPesos()
{
    if (!cab_)
        return;
    CursorEsperaCompo espera;
    Romaneio r = *cab_;
    CalcPesoLiqPesoBruto(db_, r);
    const auto peso = [&r](const QString &c) {
        const double v = r.valor(c).toDouble();
        return formatFloat(v > 0 ? v : 0.0, 2);
    };
    dbePesLiq->setText(peso(u"PESLIQ"_s));
    dbePesBru->setText(peso(u"PESBRU"_s));
}

// A refusal normally leaves alterando_ on, with the typed values in place for another try. Success
// reads the load back from the database, so the window shows what was stored.
bool TfrmRecRomaneio::SalvarExecute()
{
    if (!cab_ || !alterando_)
        return false;
    ChegadaRomaneio chegada;
    if (!ConsistirDadosRecebimento(chegada))
        return false;
    const int company = cab_->codEmp(), n = cab_->romId();
    ResultadoRecebimento res;
    {
        CursorEsperaCompo espera;
        // Whatever the trackings must ask or read happens here, before the transaction.
        std::unique_ptr<RastreiosRecebimento> rastreios =
            CriaRastreios ? CriaRastreios(company, n) : nullptr;
        res = GravaRecebimentoRomaneio(db_, company, n, chegada, db::currentNickname(),
                                       db::DataHoraServidor(db_), rastreios.get());
    }
    if (!res) {
        MensagemSistema(res.recusa, res.tipoRecusa);
        // Trying again cannot save a load closed in the meantime, so editing ends and the stored
        // load is shown.
        if (res.recusa == kBaixado) {
            alterando_ = false;
            zeraContadores();
            InstSelectRecRoma(QString::number(n));
            botoesBaixado();
        }
        return false;
    }
    // Warnings come with a receipt already written, so they do not change the result.
    for (const QString &aviso : res.avisos)
        MensagemSistema(aviso, u"E"_s);
    alterando_ = false;
    zeraContadores();
    InstSelectRecRoma(QString::number(n));
    botoesNavegacao();
    return true;
}

void TfrmRecRomaneio::CancelarExecute()
{
    if (!alterando_)
        return;
    alterando_ = false;
    zeraContadores();
    seqItens_ = 0;
    InstSelectRecRoma(dbeNum->text());
    botoesNavegacao();
}

void TfrmRecRomaneio::PesquisarExecute()
{
    if (alterando_ || somenteConsulta_)
        return;
    zeraContadores();
    receivables::TfrmPesqComposicao::ModoChamada() = u"Recebimento"_s;
    receivables::TfrmPesqComposicao busca(db_, this);
    if (receivables::TfrmPesqViagem::executa(busca))
        InstSelectRecRoma(QString::number(busca.romIdEscolhido()));
    botoesNavegacao();
    // Tests the load now shown, whether just chosen or left from before a cancelled search.
    if (situacaoAtual() == u"3"_s) {
        MensagemSistema(kBaixado, u"I"_s);
        botoesBaixado();
    }
}

// The window for adding documents calls back to refresh the grid while it is open; a last read
// covers changes made up to its closing.
void TfrmRecRomaneio::actIncluirExecute()
{
    if (!cab_ || !alterando_)
        return;
    const int company = cab_->codEmp(), n = cab_->romId();
    seqItens_ = ProximaSequenciaRecebimento(db_, company, n);
    // A nonzero proximaSeq_ keeps the refreshes from moving fronteira_. On a load that had no
    // documents, the first one added would otherwise be taken as the boundary.
    proximaSeq_ = seqItens_;
    sales::TfrmRecRomaItens itens(
        db_, n, seqItens_, [this](const QString &carga) { ConsultaItensRecRomaneio(carga); }, this);
    executaModalCompo(itens);
    seqItens_ = 0;
    ConsultaItensRecRomaneio(QString::number(n));
}

// Does not require alterando_. The event window gets a function rather than a number, so each call
// gives the load current at that moment.
void TfrmRecRomaneio::actAlterarExecute()
{
    if (dbeNum->text().trimmed().isEmpty() || !cab_) {
        MensagemSistema(u"O número do Recebimento não pode estar vazio.\nClick no botão Pesquisa"
                        " para pesquisar um Recebimento válido"_s,
                        u"I"_s);
        return;
    }
    sales::TfrmEventoRoma evento(
        db_, [this] { return romId(); }, this);
    executaModalCompo(evento);
    ConsultaItensRecRomaneio(dbeNum->text());
}

void TfrmRecRomaneio::actExcluirExecute()
{
    if (!cab_ || !alterando_)
        return;
    if (itens_.isEmpty()) {
        MensagemSistema(u"Não há ítens a serem excluídos"_s, u"I"_s);
        return;
    }
    // With no row selected, the last document is the one excluded.
    const int linha = dbgItens->currentRow() >= 0 ? dbgItens->currentRow() : int(itens_.size()) - 1;
    const DocumentoComposicao d = itens_.at(linha).documento;
    QString recusa;
    {
        CursorEsperaCompo espera;
        recusa = ExcluiDocumentoRecebimento(db_, cab_->codEmp(), cab_->romId(), d.codPed,
                                            d.tipoDocto, d.serie, fronteira_);
    }
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        return;
    }
    // Only the document count is refreshed, in cab_ and in its field; the header is not read
    // again, as the arrival is still being typed.
    cab_->set(u"QTDENT"_s, QuantidadeItensComposicao(db_, cab_->codEmp(), cab_->romId()));
    dbeQtdEnt->setText(cab_->texto(u"QTDENT"_s));
    ConsultaItensRecRomaneio(dbeNum->text());
}

// Moves the selected document, C for up and B for down, and selects it again in its new row. With
// no selection the first row is taken.
void TfrmRecRomaneio::moveDocumento(QChar direcao)
{
    if (!cab_ || itens_.isEmpty())
        return;
    const int linha = std::max(0, dbgItens->currentRow());
    // Copied because the read below replaces itens_, and the document is needed afterwards to find
    // its new row.
    const DocumentoComposicao d = itens_.at(linha).documento;
    AjustaSeq(db_, cab_->codEmp(), cab_->romId(), d, direcao);
    ConsultaItensRecRomaneio(dbeNum->text());
    for (int i = 0; i < itens_.size(); ++i)
        if (itens_.at(i).documento.codPed == d.codPed &&
            itens_.at(i).documento.tipoDocto == d.tipoDocto)
            dbgItens->setCurrentCell(i, 0);
}

void TfrmRecRomaneio::btnCimaUmClick()
{
    moveDocumento(u'C');
}

void TfrmRecRomaneio::btnBaixoUmClick()
{
    moveDocumento(u'B');
}

void TfrmRecRomaneio::actOcorenciasExecute()
{
    if (!cab_)
        return;
    TfrmOcorrColetivaLg::Abre(
        db_, cab_->codEmp(), cab_->romId(), [this] { ConsultaItensRecRomaneio(dbeNum->text()); },
        this);
}

void TfrmRecRomaneio::btnRecLoteClick()
{
    if (!cab_ || !btnRecLote->isEnabled())
        return;
    TfrmRecLoteRoma lote(db_, cab_->romId(), situacaoAtual(), this);
    executaModalCompo(lote);
    ConsultaItensRecRomaneio(dbeNum->text());
}

// Needs a filled cab_, which the callers check first. The hour comes from this computer's clock,
// not the server's.
RotulosFichaRomaneio TfrmRecRomaneio::rotulos() const
{
    RotulosFichaRomaneio r;
    r.romId = cab_->romId();
    r.data = cab_->valor(u"DATA"_s).toDate();
    r.hora = QTime::currentTime();
    r.usuario = db_.scalar(u"SELECT NOME FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                           {cab_->codEmp(), usuarioCompo()})
                    .toString()
                    .trimmed();
    return r;
}

// A true result also guarantees that cab_ is filled, which the sheets rely on. Without a load it
// refuses silently; otherwise the situation decides.
bool TfrmRecRomaneio::fichaPermitida()
{
    if (!cab_)
        return false;
    const QString recusa = ConfereFichaFinanceira(situacaoAtual());
    if (recusa.isEmpty())
        return true;
    MensagemSistema(recusa, u"I"_s);
    return false;
}

void TfrmRecRomaneio::btnFichaClick()
{
    if (!fichaPermitida())
        return;
    // Declared outside the block so that the waiting message and cursor are gone before the
    // preview opens; an early return clears them too.
    report::Document documento;
    {
        Pesquisando espera(stbRec);
        const FichaFinanceiraRomaneio ficha =
            ConsultaFichaFinanceira(db_, cab_->codEmp(), cab_->romId());
        if (!ficha.recusa.isEmpty()) {
            MensagemSistema(ficha.recusa, u"I"_s);
            return;
        }
        documento = Tqrp_Ficha_Financ_Roma(ficha, rotulos());
    }
    report::ShowPreview(documento, u":: Ficha Financeira Romaneio ::"_s, this);
}

void TfrmRecRomaneio::ImprimeFichaAnalitica(int folha)
{
    if (!fichaPermitida())
        return;
    report::Document documento;
    {
        Pesquisando espera(stbRec);
        const db::RowSet linhas =
            RecebimentosFichaAnaliticaRomaneio(db_, cab_->codEmp(), cab_->romId(), razaoSocial_);
        if (linhas.isEmpty()) {
            MensagemSistema(kSemRecebimento, u"I"_s);
            return;
        }
        // Only a folha of 2 selects sheet II; other values give sheet I.
        documento = Tqrp_Ficha_Financ_RomaSint(linhas, folha == 2, rotulos());
    }
    report::ShowPreview(documento, u"Ficha Financeira Analítica"_s, this);
}

// Unlike the financial sheets, the map does not test the load's situation. Standard exceptions
// from the query, the building or the preview are caught here and shown with their original
// message.
void TfrmRecRomaneio::btnMapaClick()
{
    if (!cab_)
        return;
    try {
        report::Document documento;
        {
            CursorEsperaCompo espera;
            const MapaRecebimento mapa =
                ConsultaMapaRecebimento(db_, cab_->codEmp(), cab_->romId(), razaoSocial_ ? 1 : 0);
            documento = MapaRecebimentoRomaneio(mapa, cab_->romId(), rotulos().usuario,
                                                QDateTime::currentDateTime());
        }
        report::ShowPreview(documento, u"Mapa de Recebimento"_s, this);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao gerar Mapa de Recebimento! Msg.Original: "_s + errorMessage(e),
                        u"E"_s);
    }
}

// Closing ends the editing without asking and without saving, so alterando_ does not stay on for a
// closed window.
void TfrmRecRomaneio::closeEvent(QCloseEvent *event)
{
    alterando_ = false;
    zeraContadores();
    seqItens_ = 0;
    QWidget::closeEvent(event);
}

} // namespace tarvo::logistics
