/*
 * Turns what the user does in the batch receipt window into changes of two lists in memory, the
 * batch's document lines and its payments, and redraws the widgets from them. A typed or
 * wizard-chosen title goes through one lookup that refuses it or adds its lines; a recorded or
 * removed payment has the paid amounts spread over the lines again. The grids are views rebuilt
 * whole from the lists, so a handler changes the list first and redraws afterwards. The current
 * grid row decides which line the settlement type and balance fields act on. Saving checks and
 * writes a copy of the lines, while deleting a title and clearing the batch go to the database at
 * once.
 */
#include "logistics/ui/frm_rec_lote_roma.h"

#include "collection/ui/campos_roma_cob.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/evento_romaneio.h"
#include "logistics/recebimento_lote_romaneio.h"
#include "logistics/ocorrencias_romaneio.h"
#include "logistics/ui/campos_composicao.h"
#include "receivables/romaneio_cobranca.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;
using collection::dataCurta;
using collection::dinheiroRomaCob;
using collection::textoDataCurta;
using collection::valorDigitado;
using receivables::PagamentoRecebimento;
using receivables::RecebimentoParcela;

namespace {

void informa(const QString &m)
{
    MensagemSistema(m, u"I"_s);
}

// The item has no owner until setItem hands it to a table, which then deletes it.
QTableWidgetItem *celula(const QString &texto, bool direita = false)
{
    auto *i = new QTableWidgetItem(texto);
    if (direita)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

// Zero-based positions in the value list built by mostraLinhas. They decide which cells can be
// edited and which field an edit goes to, so reordering that list means changing them too.
constexpr int kColunaDesconto = 4;
constexpr int kColunaJuros = 5;

// An invalid date, such as the one a null QVariant converts to, becomes an empty cell.
QString dataTexto(const QDate &d)
{
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
}

} // namespace

// The branch number is read from the first three characters of the combo text: "12 - Centro" gives
// "12 ", trimmed to 12. Text that is not a number becomes 0 in the branch, number and instalment
// alike.
TituloLote TfrmRecLoteRoma::titulo() const
{
    return {cbbFilial->currentText().left(3).trimmed().toInt(), cbbTipo->currentText().trimmed(),
            edtNumPed->text().trimmed().toInt(), edtSerie->text().trimmed(),
            edtPar->text().trimmed().toInt()};
}

void TfrmRecLoteRoma::mostraTitulo(const TituloLote &t)
{
    // With signals blocked, no change handler of the combos can run while number, series and
    // instalment still belong to the previous title.
    const QSignalBlocker filial(cbbFilial), tipo(cbbTipo);
    cbbFilial->setCurrentIndex(collection::indiceFilialRomaCob(cbbFilial, t.filial));
    cbbTipo->setCurrentIndex(collection::indiceTipoDoctoRomaCob(cbbTipo, t.tipo));
    edtNumPed->setText(QString::number(t.numero));
    edtSerie->setText(t.serie);
    edtPar->setText(QString::number(t.parcela));
}

// Falls back to the last line when the grid has no usable current row: with three lines and row -1
// the result is 2. An empty batch gives -1, which callers must test before indexing.
int TfrmRecLoteRoma::linhaAtual() const
{
    const int r = dbgRecLote->currentRow();
    return r >= 0 && r < linhas_.size() ? r : int(linhas_.size()) - 1;
}

// These are copies: a change made to them reaches the window only if it is written back to
// linhas_, as Calc_Vlr_Pago_Roma_Lote does.
QList<RecebimentoParcela> TfrmRecLoteRoma::recebimentos() const
{
    QList<RecebimentoParcela> lista;
    for (const LinhaRecebimentoLote &l : linhas_)
        lista << l.recebimento;
    return lista;
}

// Rebuilds the grid from linhas_. The blocker keeps the cells filled here from being reported as
// edits typed by the user.
void TfrmRecLoteRoma::mostraLinhas()
{
    // Read before the rows are dropped, because setRowCount(0) loses the current row that is
    // restored at the end.
    const int atual = dbgRecLote->currentRow();
    const QSignalBlocker bloqueio(dbgRecLote);
    dbgRecLote->setRowCount(0);
    for (const LinhaRecebimentoLote &l : linhas_) {
        const RecebimentoParcela &r = l.recebimento;
        const int i = dbgRecLote->rowCount();
        dbgRecLote->insertRow(i);
        const QList<std::pair<QString, bool>> valores{
            {QString::number(r.titulo), true},
            {QString::number(r.parcela), true},
            {r.serie, false},
            {dataTexto(l.vencimento), false},
            {dinheiroRomaCob(r.desconto), true},
            {dinheiroRomaCob(r.juros), true},
            {dataTexto(r.dataPagto), false},
            {dinheiroRomaCob(r.valorDocto), true},
            {dinheiroRomaCob(r.valorPago), true},
            {r.tipo, false},
            {r.lote > 0 ? QString::number(r.lote) : QString(), true},
            {r.tipoLiq, false},
            {r.vrSaldo.isNull() ? QString() : dinheiroRomaCob(r.vrSaldo.toDouble()), true},
            {dataTexto(r.dtVenctoTransp.toDate()), false}};
        for (int c = 0; c < valores.size(); ++c) {
            QTableWidgetItem *item = celula(valores[c].first, valores[c].second);
            // Only discount and interest are typed in the grid; the balance has its own fields.
            if (baixado_ || (c != kColunaDesconto && c != kColunaJuros))
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            dbgRecLote->setItem(i, c, item);
        }
    }
    // The earlier row is kept if it still exists; otherwise the first line is chosen, for example
    // when row 2 was current and only two lines remain.
    if (!linhas_.isEmpty())
        dbgRecLote->setCurrentCell(atual >= 0 && atual < linhas_.size() ? atual : 0, 0);
    // The grid's signals are still blocked here, so the fields that follow the current row are
    // refreshed by a direct call.
    mostraLinhaAtual();
}

// Copies the current line into the fields beside the grid. The combo is blocked because a choice
// made by code must not count as the user's: dbcbbTipoLiqChange alters the line and redraws, which
// would lead back here.
void TfrmRecLoteRoma::mostraLinhaAtual()
{
    const QSignalBlocker bloqueio(dbcbbTipoLiq);
    const int i = linhaAtual();
    if (i < 0) {
        dbcbbTipoLiq->setCurrentIndex(0);
        dbeVlrSaldo->clear();
        dbeVectoSaldo->clear();
        edtCli->clear();
        return;
    }
    const LinhaRecebimentoLote &l = linhas_.at(i);
    // A settlement type missing from the combo shows the first entry, while the line itself keeps
    // its own type.
    const int tipo = dbcbbTipoLiq->findText(l.recebimento.tipoLiq.trimmed());
    dbcbbTipoLiq->setCurrentIndex(tipo < 0 ? 0 : tipo);
    dbeVlrSaldo->setText(l.recebimento.vrSaldo.isNull()
                             ? QString()
                             : dinheiroRomaCob(l.recebimento.vrSaldo.toDouble()));
    dbeVectoSaldo->setText(textoDataCurta(l.recebimento.dtVenctoTransp.toDate()));
    edtCli->setText(l.cliente);
}

void TfrmRecLoteRoma::mostraPagamentos()
{
    dbgPagtos->setRowCount(0);
    for (const PagamentoRecebimento &p : pagamentos_) {
        const int i = dbgPagtos->rowCount();
        dbgPagtos->insertRow(i);
        dbgPagtos->setItem(i, 0, celula(p.fpgDescricao));
        dbgPagtos->setItem(i, 1, celula(dinheiroRomaCob(p.valorPago), true));
        dbgPagtos->setItem(i, 2, celula(dataTexto(p.dataPagto)));
        dbgPagtos->setItem(i, 3, celula(dataTexto(p.dataMovto)));
        dbgPagtos->setItem(i, 4, celula(p.cmc7));
    }
    // Selecting the newest payment also makes it the one btnExcluirClick removes, unless the user
    // picks another row.
    if (!pagamentos_.isEmpty())
        dbgPagtos->setCurrentCell(int(pagamentos_.size()) - 1, 0);
}

// Adds the document values, not the amounts paid, so it needs to run again when lines come or go
// but not when a payment changes.
void TfrmRecLoteRoma::somaDocumentos()
{
    double total = 0;
    for (const LinhaRecebimentoLote &l : linhas_)
        total += l.recebimento.valorDocto;
    edtVlrTotDoc->setText(dinheiroRomaCob(total));
}

// The enabled state of edtNumPed is also a state of the window: entraTitulo takes nothing while it
// is disabled.
void TfrmRecLoteRoma::habilitaEntrada(bool sim)
{
    for (QWidget *w : {static_cast<QWidget *>(edtNumPed), static_cast<QWidget *>(cbbFilial),
                       static_cast<QWidget *>(cbbTipo), static_cast<QWidget *>(edtPar),
                       static_cast<QWidget *>(edtSerie)})
        w->setEnabled(sim);
}

// The button that deletes a title is not switched here; ExcluiTituloLote tests baixado_ itself.
void TfrmRecLoteRoma::habilitaAlteracao(bool sim)
{
    for (QPushButton *b : {btnAdicionarTit, btnAdicionarFpg, btnNovaFpg, btnExcluir, btnSalvar})
        b->setEnabled(sim);
}

void TfrmRecLoteRoma::limpaPagamento()
{
    collection::limpaPagamentoRomaCob(pagamento_, cheque_);
}

// Empties the window only, the database is not touched. Both lists are cleared before the redraws
// and sums, which read them. Branch and type stay as chosen, and the instalment returns to 1.
void TfrmRecLoteRoma::esvazia()
{
    linhas_.clear();
    pagamentos_.clear();
    for (QLineEdit *e : {edtNumPed, edtCli, edtTipoMovto, edtComplemento})
        e->clear();
    cbbOcorrencia->setCurrentIndex(0);
    edtPar->setText(u"1"_s);
    ultimoTitulo_ = {};
    limpaPagamento();
    mostraLinhas();
    mostraPagamentos();
    somaDocumentos();
    CalcVlrTotRec();
}

void TfrmRecLoteRoma::edtSerieExit()
{
    // Leaving the field to close or cancel must not start a lookup, whose messages would get in
    // the way of going out.
    if (btnFechar->hasFocus() || btnCancelar->hasFocus())
        return;
    entraTitulo();
}

// Takes the title in the fields into the batch and returns true only when its lines were added.
// The lookup receives the lines already held and answers with new lines, warnings, or a reason to
// refuse.
bool TfrmRecLoteRoma::entraTitulo()
{
    // After a title is taken the number is cleared and the entry disabled, so leaving the series
    // field again does nothing until another title is asked for.
    if (edtNumPed->text().trimmed().isEmpty() || !edtNumPed->isEnabled())
        return false;
    // An empty or non-numeric instalment also converts to 0 and stops here.
    if (edtPar->text().trimmed().toInt() == 0) {
        informa(u"Informe a Parcela"_s);
        edtPar->setFocus();
        return false;
    }
    const int company = db::currentCompany();
    const EntradaTituloLote e =
        ConsultaTituloRecLote(db_, company, romId_, titulo(), linhas_, razaoSocial_);
    // Remembered even when the title is refused below; dbeDatPagtoExit uses it to find the issue
    // date.
    ultimoTitulo_ = e.titulo;
    // The lookup can answer with another number or type than the one typed, and the fields then
    // follow the answer.
    if (e.titulo.numero != titulo().numero || e.titulo.tipo != titulo().tipo)
        mostraTitulo(e.titulo);
    for (const QString &aviso : e.avisos)
        informa(aviso);
    // Tested ahead of the general message. The typed number stays in its field, whereas the
    // refusal below clears it.
    if (e.boleto) {
        const receivables::TituloRomaneio t{e.titulo.filial, e.titulo.tipo, e.titulo.numero,
                                            e.titulo.serie, e.titulo.parcela};
        collection::boletoImpedeRecebimento(db_, t);
        edtSerie->setFocus();
        return false;
    }
    if (!e.mensagem.isEmpty()) {
        MensagemSistema(e.mensagem, e.tipoMensagem);
        edtNumPed->clear();
        edtNumPed->setFocus();
        return false;
    }
    // Lines are appended but payments are replaced: a reopened batch brings its own payments,
    // while a title that brings none leaves those already entered untouched.
    linhas_ << e.linhas;
    if (!e.pagamentos.isEmpty())
        pagamentos_ = e.pagamentos;
    habilitaEntrada(false);
    edtTipoMovto->setText(
        ObtemTipoVendaDocumento(db_, company, e.titulo.numero, e.titulo.filial, e.titulo.tipo));
    // On a read-only load the title can be looked at but not changed, so only the ways out are
    // explicitly enabled again.
    if (baixado_) {
        habilitaAlteracao(false);
        btnCancelar->setEnabled(true);
        btnFechar->setEnabled(true);
    }
    mostraLinhas();
    // mostraLinhas went back to the earlier row. The last added line is made current so that the
    // settlement type and balance fields act on it.
    dbgRecLote->setCurrentCell(int(linhas_.size()) - 1, 0);
    mostraPagamentos();
    somaDocumentos();
    CalcVlrTotRec();
    edtNumPed->clear();
    return true;
}

void TfrmRecLoteRoma::btnAdicionarTitClick()
{
    if (!linhas_.isEmpty()) {
        // The next title of a batch may be of any branch of the company.
        preencheFiliais(true);
        cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
        edtSerie->setText(collection::serieDoTipoRomaCob(db_, cbbFilial, cbbTipo));
        // A line with a batch number above 0 comes from a stored batch, which accepts no more
        // titles. The return comes before the entry is enabled, so nothing can be typed after the
        // refusal.
        for (const LinhaRecebimentoLote &l : linhas_)
            if (l.recebimento.lote > 0) {
                MensagemSistema(u"Não é permitido adicionar títulos a um lote de recebimento já"
                                " existente!"_s,
                                u"E"_s);
                edtNumPed->clear();
                return;
            }
    }
    habilitaEntrada(true);
    edtTipoMovto->clear();
    edtNumPed->clear();
    edtNumPed->setFocus();
}

void TfrmRecLoteRoma::btnAssistenteClick()
{
    // Calling an empty std::function throws, hence the test before the wizard is opened.
    if (baixado_ || !AbreAssistente)
        return;
    ProcessaAssistente(AbreAssistente());
}

// Drives the same steps as typing: fill the fields, take the title, prepare for the next. Lookup,
// warnings and refusals are therefore those of a typed title.
void TfrmRecLoteRoma::ProcessaAssistente(const QList<ParcelaAssistente> &escolhidas)
{
    const int company = db::currentCompany();
    setUpdatesEnabled(false);
    // Repainting is turned on again by the destructor, so an exception from a database call cannot
    // leave the window frozen.
    struct Restaura {
        QWidget *w;
        ~Restaura() { w->setUpdatesEnabled(true); }
    } restaura{this};
    for (qsizetype i = 0; i < escolhidas.size(); ++i) {
        const ParcelaAssistente &p = escolhidas.at(i);
        bool naJanela = false;
        // The lines are read afresh on each turn, so an instalment added earlier in this same loop
        // is also found. All five fields must match.
        for (const LinhaRecebimentoLote &l : linhas_) {
            const RecebimentoParcela &r = l.recebimento;
            naJanela =
                naJanela || (r.codFil == p.codFil && r.titulo == p.documento &&
                             r.parcela == p.parcela && r.serie == p.serie && r.tipo == p.tipo);
        }
        if (naJanela || ParcelaJaRecebida(db_, company, p))
            continue;
        // The previous title left the entry disabled, and entraTitulo would return without doing
        // anything.
        habilitaEntrada(true);
        mostraTitulo({p.codFil, p.tipo, p.documento, p.serie, p.parcela});
        entraTitulo();
        if (i + 1 < escolhidas.size())
            btnAdicionarTitClick();
    }
}

// Spreads the payments over the lines. The shared function works on a copy that is written back by
// position, so it must keep the order and number of lines. The namespace is spelled out because
// this method hides the function of the same name.
void TfrmRecLoteRoma::Calc_Vlr_Pago_Roma_Lote()
{
    QList<RecebimentoParcela> lista = recebimentos();
    logistics::Calc_Vlr_Pago_Roma_Lote(lista, pagamentos_);
    for (int i = 0; i < lista.size(); ++i)
        linhas_[i].recebimento = lista.at(i);
    mostraLinhas();
}

void TfrmRecLoteRoma::CalcVlrTotRec()
{
    double total = 0;
    for (const PagamentoRecebimento &p : pagamentos_)
        total += p.valorPago;
    edtVlrTotRec->setText(dinheiroRomaCob(total));
}

// False means the typed payment was refused. True means it was recorded, or that there was no line
// to record and no refusal; the callers then clear the fields in both cases.
bool TfrmRecLoteRoma::registraPagamento(bool exigeValor)
{
    const collection::PagamentoDigitadoRomaCob digitado =
        collection::lePagamentoDigitadoRomaCob(pagamento_, cheque_, exigeValor);
    if (!digitado.linha)
        return !digitado.recusado;
    PagamentoRecebimento p = *digitado.linha;
    p.seq = int(pagamentos_.size()) + 1;
    // The movement date comes from the server's clock, not from the workstation.
    p.dataMovto = db::DataServidor(db_).date();
    pagamentos_ << p;
    mostraPagamentos();
    // The whole spread is redone over all payments, since each new one changes what the lines have
    // received.
    Calc_Vlr_Pago_Roma_Lote();
    CalcVlrTotRec();
    return true;
}

void TfrmRecLoteRoma::btnAdicionarFpgClick()
{
    if (!registraPagamento(true))
        return;
    limpaPagamento();
    dbeVlrRec->setFocus();
}

void TfrmRecLoteRoma::btnNovaFpgClick()
{
    // Unlike btnAdicionarFpgClick, a value is not demanded: with nothing typed and nothing
    // refused, the fields are just cleared for the next payment.
    if (!registraPagamento(false))
        return;
    limpaPagamento();
    dbeVlrRec->setFocus();
}

void TfrmRecLoteRoma::btnExcluirClick()
{
    if (pagamentos_.isEmpty()) {
        informa(u"Não há Ítens a serem excluídos"_s);
        return;
    }
    const int r = dbgPagtos->currentRow();
    // Without a valid current row the last payment goes. The spread must then be recalculated, or
    // the lines would still count the removed money.
    pagamentos_.removeAt(r >= 0 && r < pagamentos_.size() ? r : pagamentos_.size() - 1);
    mostraPagamentos();
    Calc_Vlr_Pago_Roma_Lote();
    CalcVlrTotRec();
    limpaPagamento();
}

void TfrmRecLoteRoma::dblcboxFormaPagtoExit()
{
    collection::formaPagamentoEscolhidaRomaCob(db_, pagamento_);
}

void TfrmRecLoteRoma::dbeCmc7Exit()
{
    collection::LeCMC7Pagamento(*dbeCmc7, *btnCancelar, cheque_);
}

void TfrmRecLoteRoma::btnCadChqClick()
{
    // With no dialog set, a default-constructed cheque is applied. The result waits in cheque_
    // until the payment is recorded or the fields are cleared.
    collection::AplicaChequeDigitado(DigitaCheque ? DigitaCheque() : treasury::ChequeDigitado(),
                                     cheque_);
    dbeCmc7->setText(cheque_.cmc7);
    dbeDatPagto->setFocus();
}

void TfrmRecLoteRoma::dbeDatPagtoExit()
{
    const QDate data = dataCurta(dbeDatPagto->text());
    // An unreadable date is left alone, and before a first title there is no issue date to compare
    // with.
    if (!data.isValid() || ultimoTitulo_.numero == 0)
        return;
    const QDate emissao =
        EmissaoDocumentoRomaneio(db_, db::currentCompany(), romId_, ultimoTitulo_);
    // A payment on the issue day itself passes; an earlier one is replaced by the server's current
    // date.
    if (emissao.isValid() && data < emissao) {
        informa(u"A data de pagamento não pode ser inferior a data de emissão do documento"_s);
        dbeDatPagto->setText(textoDataCurta(db::DataServidor(db_).date()));
    }
}

void TfrmRecLoteRoma::cbbOcorrenciaExit()
{
    const QVariant codOrm = cbbOcorrencia->currentData();
    if (codOrm.isNull())
        return;
    for (const OcorrenciaRomaneio &o : OcorrenciasEmpresa(db_, db::currentCompany()))
        if (o.codOrm == codOrm.toInt() && o.aceitaDevolucao) {
            informa(u"Não é permitido a ocorrência ser Devolução"_s);
            cbbOcorrencia->setFocus();
        }
}

// Sets the type on the current line, then has the receipt rule work on the line with the new type,
// and only then redraws, so the grid shows the outcome.
void TfrmRecLoteRoma::dbcbbTipoLiqChange(const QString &tipo)
{
    const int i = linhaAtual();
    if (i < 0 || baixado_)
        return;
    RecebimentoParcela &r = linhas_[i].recebimento;
    r.tipoLiq = tipo;
    receivables::AtualizaTipoLiquidacao(db_, r);
    receivables::AplicaRegraRecebimento(r);
    mostraLinhas();
}

void TfrmRecLoteRoma::dbgRecLoteEdited(int linha, int coluna)
{
    if (linha < 0 || linha >= linhas_.size() || baixado_)
        return;
    RecebimentoParcela &r = linhas_[linha].recebimento;
    const double valor = valorDigitado(dbgRecLote->item(linha, coluna)->text());
    if (coluna == kColunaDesconto)
        r.desconto = valor;
    else if (coluna == kColunaJuros)
        r.juros = valor;
    else
        return;
    receivables::AplicaRegraRecebimento(r);
    // The grid is rebuilt once its editor has let go of the cell.
    QMetaObject::invokeMethod(
        this, [this] { mostraLinhas(); }, Qt::QueuedConnection);
}

// An empty balance is stored as null, not as zero: the grid shows null as a blank cell and zero as
// an amount. The due date follows the same rule, with unreadable text stored as null.
void TfrmRecLoteRoma::dbeSaldoExit()
{
    const int i = linhaAtual();
    if (i < 0 || baixado_)
        return;
    RecebimentoParcela &r = linhas_[i].recebimento;
    const QString saldo = dbeVlrSaldo->text().trimmed();
    r.vrSaldo = saldo.isEmpty() ? QVariant() : QVariant(valorDigitado(saldo));
    const QDate vencimento = dataCurta(dbeVectoSaldo->text());
    r.dtVenctoTransp = vencimento.isValid() ? QVariant(vencimento) : QVariant();
    receivables::AplicaRegraRecebimento(r);
    mostraLinhas();
}

void TfrmRecLoteRoma::btnTotaisClick()
{
    double desconto = 0, juros = 0, recebido = 0;
    for (const LinhaRecebimentoLote &l : linhas_) {
        desconto += l.recebimento.desconto;
        juros += l.recebimento.juros;
        recebido += l.recebimento.valorPago;
    }
    // Pads to 15 characters so the three amounts line up: an eight-character amount gets seven
    // leading spaces.
    const auto coluna = [](double v) { return dinheiroRomaCob(v).rightJustified(15); };
    informa(u"******* Totais Recebido *******\nDesconto_____: "_s + coluna(desconto) +
            u"\nJuros________: "_s + coluna(juros) + u"\nValor Recebido: "_s + coluna(recebido));
}

// The checks run in a fixed order: missing payment date or form, missing occurrence, the payment
// still in the entry fields, then the remaining refusals. Returns true only after the write
// succeeded.
bool TfrmRecLoteRoma::btnSalvarClick()
{
    if (baixado_ || !btnSalvar->isEnabled())
        return false;
    const int company = db::currentCompany();
    // Checks and writing work on this copy, so a failed save leaves the lines in the window as
    // they were.
    QList<RecebimentoParcela> lista = recebimentos();
    const QVariant codOrm = cbbOcorrencia->currentData();
    const QString recusa = ConfereRecebimentoLote(db_, company, lista, pagamentos_, codOrm);
    // The payment line being typed is checked after the occurrence and before the kinds.
    const bool antesDaLinha = recusa.startsWith(u"Não há data de pagamento"_s) ||
                              recusa == u"Não há forma de pagamento para este Título"_s ||
                              recusa == u"Informe a Ocorrência"_s;
    if (antesDaLinha) {
        informa(recusa);
        if (recusa == u"Informe a Ocorrência"_s)
            cbbOcorrencia->setFocus();
        return false;
    }
    const QString linha = receivables::ConfereLinhaPagamento(valorDigitado(dbeVlrRec->text()),
                                                             dblcboxFormaPagto->currentData(),
                                                             dataCurta(dbeDatPagto->text()));
    if (!linha.isEmpty()) {
        informa(linha);
        (linha == u"Informe a Forma de Pagamento"_s ? static_cast<QWidget *>(dblcboxFormaPagto)
                                                    : dbeDatPagto)
            ->setFocus();
        return false;
    }
    if (!recusa.isEmpty()) {
        informa(recusa);
        if (recusa == u"Não é permitido a ocorrência ser Devolução"_s)
            cbbOcorrencia->setFocus();
        return false;
    }
    try {
        // Lives only inside the try block, so it is already destroyed when the error message
        // appears.
        CursorEsperaCompo espera;
        GravaRecebimentoLoteRomaneio(db_, company, romId_, lista, pagamentos_, codOrm,
                                     edtComplemento->text(), db::currentNickname());
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao Gravar o recebimento em Lote. Mensagem Original : "_s +
                            errorMessage(e),
                        u"E"_s);
        return false;
    }
    // Reached only after a successful write; on an error the window stays open with everything
    // still in it.
    esvazia();
    accept();
    return true;
}

void TfrmRecLoteRoma::ExcluiTituloLote()
{
    const int i = linhaAtual();
    if (i < 0 || !btnExcluirTit->isEnabled() || baixado_)
        return;
    if (!ConfirmacaoSistema(u"Deseja excluir este registro?"_s, u"S"_s))
        return;
    // The database goes first: if this throws, the line is still in the window. The positions in
    // linhas_ are unchanged since linhaAtual, so i still points to the confirmed line.
    ExcluiTituloLoteRomaneio(db_, db::currentCompany(), romId_, linhas_.at(i).recebimento);
    linhas_.removeAt(i);
    mostraLinhas();
    somaDocumentos();
}

void TfrmRecLoteRoma::btnLimparClick()
{
    if (linhas_.isEmpty() && pagamentos_.isEmpty()) {
        informa(u"Não há registro de recebimento para este Título."_s);
        return;
    }
    const int i = linhaAtual();
    // The current line decides whether the batch counts as stored; without a batch number there is
    // nothing in the database to clear.
    const bool loteNaLinha = i >= 0 && linhas_.at(i).recebimento.lote > 0;
    if (!loteNaLinha) {
        informa(u"Necessário salvar o recebimento em lote antes de fazer a limpeza."_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja realmente limpar o recebimento em lote?"_s, u"S"_s))
        return;
    // Must come before the lists are emptied, because it is given their contents.
    LimpaLoteRomaneio(db_, db::currentCompany(), romId_, recebimentos(), pagamentos_);
    linhas_.clear();
    pagamentos_.clear();
    mostraLinhas();
    mostraPagamentos();
    somaDocumentos();
    CalcVlrTotRec();
    // The window is empty again: it takes titles as at its start.
    habilitaEntrada(true);
}

// Discards what is in the window without asking and without touching the database. The entry is
// enabled before the focus is set, since a disabled field cannot take it.
void TfrmRecLoteRoma::btnCancelarClick()
{
    esvazia();
    habilitaEntrada(true);
    habilitaAlteracao(!baixado_);
    edtSerie->setText(collection::serieDoTipoRomaCob(db_, cbbFilial, cbbTipo));
    edtNumPed->setFocus();
}

} // namespace tarvo::logistics
