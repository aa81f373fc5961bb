// What the automatic settlement window does: loading a trip, the checks, the settlement and the
// boleto panel of the route page.

#include "receivables/ui/frm_baixa_auto.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "receivables/settlement_work_rows.h"
#include "receivables/ui/frm_cons_baixado_romaneio.h"
#include "receivables/ui/frm_pesq_viagem.h"
#include "receivables/ui/grades.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

// Message kind handed to MensagemSistema for notices the user only has to read; failures in this
// window pass "E" instead.
QString info()
{
    return u"I"_s;
}

// Reads a two-digit-year mask. Qt places "yy" in the 1900s, so 05/03/24 parses as 1924 and is
// moved to 2024. Blank or incomplete text gives an invalid QDate, returned as it is for the
// callers to test.
QDate dataDaMascara(const QString &texto)
{
    QDate d = QDate::fromString(texto.trimmed(), u"dd/MM/yy"_s);
    if (d.isValid() && d.year() < 2000)
        d = d.addYears(100);
    return d;
}

} // namespace

// The page index is the only record of which kind of trip is being worked on: index 0 is the
// delivery load, any other the route. Reordering the tabs would swap the two.
Viagem TfrmBaixaAuto::viagemAtiva() const
{
    return pgcBaixa->currentIndex() == 0 ? Viagem::Carga : Viagem::Cobranca;
}

// Empty or non-numeric text gives 0, so callers that need a real trip check the field first.
int TfrmBaixaAuto::romIdDe(Viagem v) const
{
    return (v == Viagem::Carga ? edtRom : edtCob)->text().trimmed().toInt();
}

QDate TfrmBaixaAuto::dataMovto(Viagem v) const
{
    return dataDaMascara((v == Viagem::Carga ? mskDtMovtoCar : mskDtMovtoCob)->text());
}

// checkedId() is -1 while no option is checked; it is raised to 0, the first mode. The result also
// indexes the three error texts in preencheIntegracao, so button ids, enum values and that array
// must keep the same order.
ModoIntegracao TfrmBaixaAuto::modo() const
{
    return ModoIntegracao(std::max(0, grpTipointCX->checkedId()));
}

UsuarioBaixa TfrmBaixaAuto::usuario() const
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return {db::currentCompany(), u.nickname.trimmed(), u.name.trimmed()};
}

// Opens the work rows, returns to the load page and collapses the integration panel if a former
// use left it expanded. limpa comes last because it chooses the number field to focus from the
// page then active.
void TfrmBaixaAuto::FormShow()
{
    rows_->Abre();
    pgcBaixa->setCurrentIndex(0);
    if (integracaoExpandida())
        btnIntegracaoCXClick();
    limpa();
}

// Empties both pages and the state behind them, whichever page is active. The date masks are only
// disabled, not cleared: pgcBaixaChange and baixa clear them on their own, while btnCancelarClick
// leaves their text in place.
void TfrmBaixaAuto::limpa()
{
    btnBaixar->setEnabled(true);
    for (QLineEdit *e :
         {edtRom, edtCob, edtVlrTotalCar, edtVlrTotalCob, edtVlrTotRec, edtVeiculo, edtMotorista,
          edtItinerario, edtDataCar, edtQtdTitCar, edtVendedor, edtDataCob, edtQtdTitCob})
        e->clear();
    for (QTableWidget *g : {dbgTitBaixa, dbgFichaFinanc, dbgTitBaixaCob, dbgFichaFinancCob,
                            dbgIntegracaoCX, dbgBoletos})
        iniciaGrade(g, 0);
    titulos_.clear();
    linhas_.clear();
    // A set that is not open yet is opened instead of emptied, so limpa can also run before any
    // trip has been loaded.
    if (rows_->cds_TabTemp.Active()) {
        rows_->Esvazia();
    } else {
        rows_->Abre();
    }
    mskDtMovtoCar->setEnabled(false);
    mskDtMovtoCob->setEnabled(false);
    btnCancelarBoletos->setVisible(false);
    // Both numbers are already empty here, so an exit handler set off by this focus change finds
    // nothing to load. A hidden window is not given focus.
    QLineEdit *numero = viagemAtiva() == Viagem::Carga ? edtRom : edtCob;
    if (isVisible() && !numero->hasFocus())
        numero->setFocus();
}

void TfrmBaixaAuto::btnCancelarClick()
{
    limpa();
}

// The page index has already changed when this runs, so limpa puts the focus on the number of the
// page being entered. The dates go too, as neither belongs to the new page's trip.
void TfrmBaixaAuto::pgcBaixaChange()
{
    limpa();
    mskDtMovtoCar->clear();
    mskDtMovtoCob->clear();
}

// The order matters: the page is chosen first because limpa reads it to place the focus, and the
// number is written after limpa, which would erase it. The exit handler is then called directly,
// so loading does not depend on the focus leaving the field.
void TfrmBaixaAuto::CarregaEscolhido(Viagem viagem, int romId)
{
    pgcBaixa->setCurrentIndex(viagem == Viagem::Carga ? 0 : 1);
    limpa();
    (viagem == Viagem::Carga ? edtRom : edtCob)->setText(QString::number(romId));
    if (viagem == Viagem::Carga)
        edtRomExit();
    else
        edtCobExit();
}

void TfrmBaixaAuto::edtRomExit()
{
    if (!edtRom->text().trimmed().isEmpty())
        carrega(Viagem::Carga);
}

// The boleto button is hidden first because carrega decides its visibility only at its end; a
// route refused halfway leaves it hidden.
void TfrmBaixaAuto::edtCobExit()
{
    btnCancelarBoletos->setVisible(false);
    if (!edtCob->text().trimmed().isEmpty())
        carrega(Viagem::Cobranca);
}

// Loads the typed trip in a fixed order: header, situation, instalments, receipts, boleto or
// payment date checks, then integration lines. Returns false when the trip is refused. True means
// it is on screen, not that it can be settled: a settled trip, or a route with payment dates
// missing, also returns true with btnBaixar disabled. That button's state steers the later steps.
bool TfrmBaixaAuto::carrega(Viagem v)
{
    const bool carga = v == Viagem::Carga;
    db::Database &db = *db_;
    const int company = db::currentCompany();
    const int romId = romIdDe(v);
    // Loading again (the focus left the number twice) starts over: the work rows only ever
    // hold the trip on screen.
    rows_->Esvazia();
    titulos_.clear();
    linhas_.clear();
    // Enabled again before anything is judged, since the previous trip may have left it disabled
    // and preencheTitulos reads it to decide whether to write work rows.
    btnBaixar->setEnabled(true);
    const CabecalhoViagem c = ConsultaRomaLote(db, company, v, romId);
    if (carga) {
        edtVeiculo->setText(c.veiculo);
        edtMotorista->setText(c.motorista);
        edtItinerario->setText(c.itinerario);
    } else {
        edtVendedor->setText(c.vendedor);
    }
    (carga ? edtDataCar : edtDataCob)->setText(c.data.toString(u"dd/MM/yyyy"_s));
    (carga ? edtQtdTitCar : edtQtdTitCob)
        ->setText(c.encontrado ? QString::number(c.qtdTitulos) : QString());
    (carga ? edtVlrTotalCar : edtVlrTotalCob)->setText(formatFloat(u"#,##0.00"_s, c.valorTotal));
    // The situation is compared as text. "3" is already settled and is loaded for viewing only;
    // "2" can be settled; "1" or an empty value sorts below "2" and is refused as not checked.
    const bool baixado = c.encontrado && c.situacao == u"3"_s;
    if (baixado) {
        MensagemSistema(carga ? u"Romaneio já baixado pelo processo automático"_s
                              : u"Romaneio de Cobrança já baixado pelo processo automático"_s,
                        info());
        // Besides blocking the click, this keeps preencheIntegracao from being called further
        // down.
        btnBaixar->setEnabled(false);
    } else if (!c.encontrado || c.situacao < u"2"_s) {
        MensagemSistema(carga ? u"Este Romaneio não foi conferido ou não foi encontrado na base"
                                " de dados."_s
                              : u"Este Romaneio de Cobrança não foi conferido ou não foi"
                                " encontrado na base de dados."_s,
                        info());
        (carga ? edtRom : edtCob)->setFocus();
        return false;
    }
    // Has to run before the boleto and payment date checks, which both work on the titulos_ it
    // fills.
    preencheTitulos(v, baixado);
    QLineEdit *data = carga ? mskDtMovtoCar : mskDtMovtoCob;
    data->setEnabled(!baixado);
    // Each load of an unsettled trip proposes the server's date, not the workstation's, and
    // replaces a date typed earlier.
    if (!baixado)
        data->setText(db.serverDateTime().date().toString(u"dd/MM/yy"_s));
    preencheFicha(v);
    if (carga) {
        // On a load, a boleto message undoes everything just shown: limpa empties the window and
        // the trip counts as not loaded.
        const QString boleto = MensagemBoletoCarga(titulos_);
        if (!boleto.isEmpty()) {
            MensagemSistema(boleto, info());
            limpa();
            return false;
        }
    } else {
        const QString semData = TitulosSemDataPagto(db, company, romId, titulos_);
        if (!semData.isEmpty()) {
            MensagemSistema(u"Existem Títulos do Romaneio de Cobrança que não foram definidos a"
                            " Data de Pagamento:\r"_s +
                                semData,
                            info());
            // Unlike the boleto refusal of a load, the route stays on screen so the user can see
            // the instalments named in the message; only settling is blocked.
            btnBaixar->setEnabled(false);
        }
    }
    if (btnBaixar->isEnabled())
        preencheIntegracao(v);
    // The same bolId > 0 test picks the rows of the boleto panel, so the button appears only when
    // the panel would have something to list. Enabling it here also undoes the disabling left by
    // btnConfirmarClick.
    if (!carga) {
        const bool temBoleto = std::any_of(titulos_.cbegin(), titulos_.cend(),
                                           [](const TituloViagem &t) { return t.bolId > 0; });
        btnCancelarBoletos->setVisible(temBoleto);
        btnCancelarBoletos->setEnabled(temBoleto);
    }
    return true;
}

// Fills titulos_, the page's grid and, for a trip that can still be settled, one work row per
// instalment. An error is shown here and not passed on, so carrega continues after it.
void TfrmBaixaAuto::preencheTitulos(Viagem v, bool baixado)
{
    const int company = db::currentCompany();
    try {
        titulos_ = ConsultaRomaLoteTitulo(*db_, company, v, romIdDe(v), baixado);
        QTableWidget *g = v == Viagem::Carga ? dbgTitBaixa : dbgTitBaixaCob;
        iniciaGrade(g, int(titulos_.size()));
        db::Dataset &w = rows_->cds_TabTemp;
        int seq = 0;
        for (int r = 0; r < titulos_.size(); ++r) {
            const TituloViagem &t = titulos_[r];
            celulaInteiro(g, r, 0, t.titulo);
            celulaInteiro(g, r, 1, t.parcela);
            celulaTexto(g, r, 2, t.tipo);
            celulaTexto(g, r, 3, t.serie);
            celulaData(g, r, 4, t.dtVecto);
            celulaValor(g, r, 5, t.juros);
            celulaValor(g, r, 6, t.desconto);
            celulaValor(g, r, 7, t.vrPar);
            celulaValor(g, r, 8, t.valorPago);
            celulaTexto(g, r, 9, t.nomeFantasia);
            celulaTexto(g, r, 10, t.tipoLiq);
            // A null balance leaves the cell blank, which keeps it apart from a balance of zero.
            if (!t.vrSaldo.isNull())
                celulaValor(g, r, 11, t.vrSaldo.toDouble());
            celulaData(g, r, 12, t.dtVenctoTransp);
            // Settled trips get grid rows only. Without work rows there are no instalments to hand
            // to a settlement.
            if (baixado || !btnBaixar->isEnabled())
                continue;
            const auto set = [&w](const char *n, const QVariant &value) {
                w.FieldByName(QString::fromLatin1(n)).SetValue(value);
            };
            // baixa builds its request from these rows, not from the grid, so a value the
            // settlement needs must be written here. Seq counts from 1, and dates that are not
            // valid go in as null.
            w.Append();
            set("Seq", ++seq);
            set("Titulo", t.titulo);
            set("Parcela", t.parcela);
            set("DataVenc", t.dtVecto.isValid() ? QVariant(t.dtVecto.startOfDay()) : QVariant());
            set("Desconto", t.desconto);
            set("Juros", t.juros);
            set("ValorDocto", t.vrPar);
            set("ValorPago", t.valorPago);
            set("Tipo", t.tipo);
            set("Cod_Emp", company);
            set("Cod_Fil", t.codFil);
            set("Lote", t.lote);
            set("DataPagto",
                t.dataPagto.isValid() ? QVariant(t.dataPagto.startOfDay()) : QVariant());
            set("TIPOLIQ", t.tipoLiq);
            set("VR_SALDO", t.vrSaldo);
            set("DT_VENCTO_TRANSP",
                t.dtVenctoTransp.isValid() ? QVariant(t.dtVenctoTransp.startOfDay()) : QVariant());
            set("PARC_TRANSP", t.parcTransp);
            set("SERIE", t.serie);
            w.Post();
        }
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao Gravar a forma de pagamento\rMensagem Original : "_s +
                            errorMessage(e),
                        u"E"_s);
    }
}

// Uses two queries: one already grouped by payment form for the grid, and one with the single
// payments, which are stored as work rows and summed. Payments of 100.00 and 50.50 show a total of
// 150.50. Both pages share the total field.
void TfrmBaixaAuto::preencheFicha(Viagem v)
{
    const int company = db::currentCompany();
    try {
        const auto ficha = ConsultaRomaLoteFichaFinanc(*db_, company, v, romIdDe(v));
        QTableWidget *g = v == Viagem::Carga ? dbgFichaFinanc : dbgFichaFinancCob;
        iniciaGrade(g, int(ficha.size()));
        for (int r = 0; r < ficha.size(); ++r) {
            celulaInteiro(g, r, 0, ficha[r].codFpg);
            celulaTexto(g, r, 1, ficha[r].descricao);
            celulaData(g, r, 2, ficha[r].dataPagto);
            celulaValor(g, r, 3, ficha[r].total);
            celulaInteiro(g, r, 4, ficha[r].qtd);
        }
        // Rows are only appended here; emptying the earlier ones is left to the start of carrega.
        db::Dataset &p = rows_->cds_Exibir_Rec_Parc;
        double total = 0;
        for (const PagamentoBaixa &pg : PagamentosViagem(*db_, company, v, romIdDe(v))) {
            p.Append();
            p.FieldByName(u"Cod_Fpg"_s).SetValue(pg.codFpg);
            p.FieldByName(u"Valor_Pago"_s).SetValue(pg.valorPago);
            p.FieldByName(u"Dt_Pagto"_s).SetValue(pg.dtPagto.startOfDay());
            p.FieldByName(u"Dt_Movto"_s).SetValue(pg.dtMovto.startOfDay());
            p.FieldByName(u"Usuario"_s).SetValue(pg.usuario);
            p.FieldByName(u"CMC7"_s).SetValue(pg.cmc7);
            p.Post();
            total += pg.valorPago;
        }
        edtVlrTotRec->setText(formatFloat(u"#,##0.00"_s, total));
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao Gravar a forma de pagamento\rMensagem Original : "_s +
                            errorMessage(e),
                        u"E"_s);
    }
}

// Rebuilds the integration grid for the chosen mode. Everything is read before the grid is
// touched, so on an error the method returns with the grid as it was. The new combos start blank,
// so earlier choices are lost on every call.
void TfrmBaixaAuto::preencheIntegracao(Viagem v)
{
    static const QString erros[] = {
        u"ERRO ao obter integração por Tipo Docto!\rMsg.Original: "_s,
        u"ERRO ao obter integração por Forma de Pagamento!\rMsg.Original: "_s,
        u"ERRO ao obter integração por Tipo Docto + Forma de Pagamento + Data!\rMsg.Original: "_s};
    const int company = db::currentCompany();
    try {
        treasury::TdmCaixaeBancos cx(*db_);
        db::TRyApplicationContextUserData u;
        db::TRyApplicationContext::GetUserData(u);
        portadores_ = cx.PortadoresDoUsuario(company, u.userCode);
        contas_ = cx.ContasCredito(company);
        // Row r of the grid stands for linhas_[r]; baixa relies on this when it copies the combo
        // choices back, so neither may be sorted or filtered alone.
        linhas_ = LinhasIntegracao(*db_, company, v, romIdDe(v), modo());
    } catch (const std::exception &e) {
        MensagemSistema(erros[int(modo())] + errorMessage(e), u"E"_s);
        return;
    }
    iniciaGrade(dbgIntegracaoCX, int(linhas_.size()));
    for (int r = 0; r < linhas_.size(); ++r) {
        celulaTexto(dbgIntegracaoCX, r, 0, linhas_[r].tipo);
        celulaValor(dbgIntegracaoCX, r, 1, linhas_[r].valor);
        celulaInteiro(dbgIntegracaoCX, r, 2, linhas_[r].qtd);
        auto *portador = new QComboBox(dbgIntegracaoCX);
        portador->setObjectName(u"cbbPortador%1"_s.arg(r));
        // The blank first entry carries 0, which podeBaixar takes as no portador chosen.
        portador->addItem(QString(), 0);
        for (const auto &p : portadores_)
            portador->addItem(QString::number(p.codPort) + u" - "_s + p.descricao, p.codPort);
        // The table takes ownership of the combo. baixa looks for the portador in column 3 and the
        // account in column 4.
        dbgIntegracaoCX->setCellWidget(r, 3, portador);
        auto *conta = new QComboBox(dbgIntegracaoCX);
        conta->setObjectName(u"cbbConta%1"_s.arg(r));
        conta->addItem(QString(), QString());
        for (const auto &c : contas_)
            conta->addItem(c.codCta + u" - "_s + c.descricao, c.codCta);
        dbgIntegracaoCX->setCellWidget(r, 4, conta);
    }
}

// Asks the rules whether this user may use the typed date, and shows the refusal itself.
// podeBaixar calls it again and relies on both the message and the result. A blank mask reaches
// the rule as an invalid date.
bool TfrmBaixaAuto::mskDtMovtoCarExit()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    if (DataMovtoPermitida(*db_, db::currentCompany(), u.userCode, dataMovto(Viagem::Carga)))
        return true;
    MensagemSistema(u"A data informada não pode ser menor que a data atual."_s, info());
    return false;
}

bool TfrmBaixaAuto::mskDtMovtoCobExit()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    if (DataMovtoPermitida(*db_, db::currentCompany(), u.userCode, dataMovto(Viagem::Cobranca)))
        return true;
    MensagemSistema(u"A data informada não pode ser menor que a data atual."_s, info());
    return false;
}

// The call mode is set on the class before the search window is constructed. Unless the search is
// accepted with a number above 0, the window here keeps its present trip.
void TfrmBaixaAuto::btnPesqRomClick()
{
    TfrmPesqComposicao::ModoChamada() = u"Baixa Automátca"_s;
    TfrmPesqComposicao busca(*db_, this);
    if (TfrmPesqViagem::executa(busca) && busca.romIdEscolhido() > 0)
        CarregaEscolhido(Viagem::Carga, busca.romIdEscolhido());
}

void TfrmBaixaAuto::btnPesqCobClick()
{
    TfrmRomaCobPesq::ModoChamada() = u"Baixa Automátca"_s;
    TfrmRomaCobPesq busca(*db_, this);
    if (TfrmPesqViagem::executa(busca) && busca.romIdEscolhido() > 0)
        CarregaEscolhido(Viagem::Cobranca, busca.romIdEscolhido());
}

// Looks up the number now in the field, whether or not it was loaded; an empty field asks for trip
// 0.
void TfrmBaixaAuto::btnExibirTitBxRomaClick()
{
    TfrmCons_Baixado_Romaneio::Exibe(
        this,
        TitulosBaixadosViagem(*db_, db::currentCompany(), Viagem::Carga, romIdDe(Viagem::Carga)));
}

void TfrmBaixaAuto::btnExibirTitBxRomaCobClick()
{
    TfrmCons_Baixado_Romaneio::Exibe(this, TitulosBaixadosViagem(*db_, db::currentCompany(),
                                                                 Viagem::Cobranca,
                                                                 romIdDe(Viagem::Cobranca)));
}

} // namespace tarvo::receivables
