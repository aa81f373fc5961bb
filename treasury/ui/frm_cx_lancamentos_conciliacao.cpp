// The entries window's reconciliation behaviour: ticks and their totals, the batch display.

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "treasury/leitor_ofx.h"
#include "treasury/ui/frm_cx_lancamentos.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

#include <cmath>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;


namespace {

// Column of the tick box in both grids; marcaAlterada() and the key handling react to this column
// alone.
constexpr int kMarca = 0;

const QString kDica =
    u"Duplo clique em lançamentos Conciliados mostram as transações vinculadas a este lançamento"_s;

// Totals are kept as whole ten-thousandths and divided only here, for display: 15000000 becomes
// 1500 with two decimals.
QString totalTexto(std::int64_t dezMilesimos)
{
    return formatFloat(u" ,0.00;- ,0.00"_s, double(dezMilesimos) / 10000.0);
}

QLineEdit *totalEdit(QWidget *parent, const QString &nome)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(110);
    return e;
}

} // namespace

// Builds the box and hands it back for the caller to lay out. It starts hidden because nothing is
// ticked yet; from then on mostraTotais() decides whether it shows.
QGroupBox *TfrmCXLancamentos::montaTotaisSelecionados(QWidget *parent)
{
    grpTotSelec = new QGroupBox(u"Total selecionado: "_s, parent);
    grpTotSelec->setObjectName(u"grpTotSelec"_s);
    auto *h = new QHBoxLayout(grpTotSelec);
    h->setContentsMargins(4, 0, 4, 0);
    cxcedtLanc = totalEdit(grpTotSelec, u"cxcedtLanc"_s);
    cxcedtTran = totalEdit(grpTotSelec, u"cxcedtTran"_s);
    h->addWidget(new QLabel(u"- Lançamentos:"_s, grpTotSelec));
    h->addWidget(cxcedtLanc);
    h->addWidget(new QLabel(u"- Transações: "_s, grpTotSelec));
    h->addWidget(cxcedtTran);
    grpTotSelec->hide();
    return grpTotSelec;
}

// Both grids and btnReturn must already exist when this runs. itemChanged also fires when code
// changes a cell, so ticks made by mouse, by key or by marcaLancamento() and marcaTransacao() all
// reach marcaAlterada() by the same path.
void TfrmCXLancamentos::ligaConciliacao()
{
    for (QTableWidget *g : {wwdbgrdPrincipal, wwdbgrdConciliacao}) {
        g->installEventFilter(this);
        connect(g, &QTableWidget::itemChanged, this, [this, g](QTableWidgetItem *item) {
            if (item->column() == kMarca)
                ui::guarded([this, g, item] { marcaAlterada(g, item->row()); });
        });
    }
    connect(wwdbgrdPrincipal, &QTableWidget::cellDoubleClicked, this,
            [this] { ui::guarded([this] { wwdbgrdPrincipalDblClick(); }); });
    connect(wwdbgrdConciliacao, &QTableWidget::cellDoubleClicked, this,
            [this] { ui::guarded([this] { wwdbgrdConciliacaoDblClick(); }); });
    connect(btnReturn, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnReturnClick(); }); });
}

bool TfrmCXLancamentos::eventFilter(QObject *watched, QEvent *event)
{
    auto *g = qobject_cast<QTableWidget *>(watched);
    if (g && (g == wwdbgrdPrincipal || g == wwdbgrdConciliacao)) {
        if (event->type() == QEvent::FocusIn)
            g->setToolTip(simples_ ? QString() : kDica);
        // In the tick column, Space or a key that types visible text toggles the tick. Space needs
        // its own test because trimmed() would reduce it to nothing. Returning true keeps the key
        // from the grid, whose own handling of Space would toggle the box a second time.
        if (event->type() == QEvent::KeyPress && g->currentColumn() == kMarca) {
            const auto *k = static_cast<QKeyEvent *>(event);
            if (k->key() == Qt::Key_Space || !k->text().trimmed().isEmpty()) {
                ui::guarded([this, g] { marcaPorTecla(g); });
                return true;
            }
        }
    }
    return TfrmTempNewForm::eventFilter(watched, event);
}

// Only the check state is changed here; the resulting itemChanged signal updates the sets and
// totals. With no current row, item() gives null and nothing happens.
void TfrmCXLancamentos::marcaPorTecla(QTableWidget *g)
{
    QTableWidgetItem *item = g->item(g->currentRow(), kMarca);
    if (item)
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// Brings the set of ticked keys and the totals in line with one check box. Keys are held instead
// of row numbers, so a tick stays tied to its entry or transaction and not to a position in the
// grid.
void TfrmCXLancamentos::marcaAlterada(QTableWidget *g, int linha)
{
    const bool marcado = g->item(linha, kMarca)->checkState() == Qt::Checked;
    if (g == wwdbgrdPrincipal) {
        if (linha < 0 || linha >= lista_.saldo.linhas.size())
            return;
        const LinhaSaldoCaixa &l = lista_.saldo.linhas[linha];
        // itemChanged reports any change to the cell, not just a tick. When the set already agrees
        // with the box there is nothing to do, which keeps one entry from being added or
        // subtracted twice.
        if (marcadosLanc_.contains(l.seq) == marcado)
            return;
        if (marcado)
            marcadosLanc_.insert(l.seq);
        else
            marcadosLanc_.remove(l.seq);
        if (simples_)
            return;
        // Debits count as negative. The value is rounded to four decimals and passed on as an
        // integer, so a debit of 12.50 goes in as -125000 and sums carry no floating-point
        // residue.
        const double valor = l.debCred == u"D"_s ? -l.vrMovim : l.vrMovim;
        totais_.marcaLancamento(std::llround(ArredondaValor(valor, 4) * 10000.0), marcado);
    } else {
        if (linha < 0 || linha >= extrato_.size())
            return;
        const LinhaExtratoCaixa &l = extrato_[linha];
        if (marcadasExt_.contains(l.seqExt) == marcado)
            return;
        std::int64_t valor = 0;
        // The statement's value is text and is parsed before the mode is known, but a value that
        // cannot be read raises an error only outside simples_, where it is needed for the totals.
        const bool lido = ValorOFX(l.valorTrans, valor);
        if (marcado)
            marcadasExt_.insert(l.seqExt);
        else
            marcadasExt_.remove(l.seqExt);
        if (simples_)
            return;
        if (!lido)
            throw Error(u"'%1' não é um valor válido"_s.arg(l.valorTrans.trimmed()));
        totais_.marcaTransacao(valor, marcado);
    }
    mostraTotais();
}

void TfrmCXLancamentos::mostraTotais()
{
    cxcedtLanc->setText(totalTexto(totais_.lancamentos));
    cxcedtTran->setText(totalTexto(totais_.transacoes));
    grpTotSelec->setVisible(totais_.visivel());
}

// Forgets the ticks without touching the check boxes in the grids. Unticking a box after this
// finds its key absent from the set, so marcaAlterada() subtracts nothing.
void TfrmCXLancamentos::zeraTotais()
{
    totais_ = {};
    marcadosLanc_.clear();
    marcadasExt_.clear();
    mostraTotais();
}

// Answers from the set and not from the cell, so it needs no grid item. A row outside the list
// counts as not ticked.
bool TfrmCXLancamentos::lancamentoMarcado(int linha) const
{
    return linha >= 0 && linha < lista_.saldo.linhas.size() &&
           marcadosLanc_.contains(lista_.saldo.linhas[linha].seq);
}

bool TfrmCXLancamentos::transacaoMarcada(int linha) const
{
    return linha >= 0 && linha < extrato_.size() && marcadasExt_.contains(extrato_[linha].seqExt);
}

// Changing the box is enough: itemChanged carries the change on to the set and totals. A box
// already in the wanted state sends no signal, and a row without an item is skipped.
void TfrmCXLancamentos::marcaLancamento(int linha, bool marcado)
{
    if (QTableWidgetItem *i = wwdbgrdPrincipal->item(linha, kMarca))
        i->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
}

void TfrmCXLancamentos::marcaTransacao(int linha, bool marcado)
{
    if (QTableWidgetItem *i = wwdbgrdConciliacao->item(linha, kMarca))
        i->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
}

// Keeps the current column, or takes column 0 when there is none, since a column of -1 would leave
// the grid with no current cell. If seq is not in the list, the current row stays as it was.
void TfrmCXLancamentos::posicionaLancamento(int seq)
{
    for (int r = 0; r < lista_.saldo.linhas.size(); ++r)
        if (lista_.saldo.linhas[r].seq == seq) {
            wwdbgrdPrincipal->setCurrentCell(
                r, wwdbgrdPrincipal->currentColumn() < 0 ? 0 : wwdbgrdPrincipal->currentColumn());
            return;
        }
}

void TfrmCXLancamentos::posicionaTransacao(qint64 seqExt)
{
    for (int r = 0; r < extrato_.size(); ++r)
        if (extrato_[r].seqExt == seqExt) {
            wwdbgrdConciliacao->setCurrentCell(r, std::max(0, wwdbgrdConciliacao->currentColumn()));
            return;
        }
}

// Gives the current row only when extrato_ has a line for it, otherwise -1, so callers can index
// the list after testing for a negative value.
int TfrmCXLancamentos::linhaTransacaoAtual() const
{
    const int r = wwdbgrdConciliacao->currentRow();
    return r >= 0 && r < extrato_.size() ? r : -1;
}

// With nothing chosen in the combo, this is an empty string.
QString TfrmCXLancamentos::contaPesquisa() const
{
    return dblckConta->currentData().toString();
}

// True when no entry is left to reconcile but at least one transaction is. An empty entry list
// passes the first loop, so it counts as fully reconciled; an empty statement gives false.
bool TfrmCXLancamentos::LancTransacoes() const
{
    for (const LinhaSaldoCaixa &l : lista_.saldo.linhas)
        if (l.flagConciliacao.trimmed() != u"S"_s)
            return false;
    for (const LinhaExtratoCaixa &l : extrato_)
        if (!l.conciliada)
            return true;
    return false;
}

void TfrmCXLancamentos::wwdbgrdPrincipalDblClick()
{
    // The return position is cleared before the tests, so a double click that opens no batch still
    // leaves btnReturnClick() with no row to go back to.
    seqRetorno_ = 0;
    idTransRetorno_.clear();
    const int r = linhaAtual();
    if (filial() <= 0 || portador() <= 0 || simples_ || r < 0 || concPort() != u"S"_s)
        return;
    // An idConc that is empty or not a number converts to 0, which means the entry belongs to no
    // batch.
    const qint64 idConc = lista_.saldo.linhas[r].idConc.toLongLong();
    if (idConc != 0)
        mostraLote(idConc, true);
}

void TfrmCXLancamentos::wwdbgrdConciliacaoDblClick()
{
    seqRetorno_ = 0;
    idTransRetorno_.clear();
    const int r = linhaTransacaoAtual();
    if (filial() <= 0 || portador() <= 0 || simples_ || !carregado_ || r < 0 ||
        concPort() != u"S"_s)
        return;
    const qint64 idConc = extrato_[r].idConc.toLongLong();
    if (idConc != 0)
        mostraLote(idConc, false);
}

// The batch's lines and entries joined pair by pair: an identifier repeats once per entry.
void TfrmCXLancamentos::mostraLote(qint64 idConc, bool doLancamento)
{
    // The filter reads these two fields, so they are set before it runs. doLancamento says which
    // side was double-clicked; the opposite grid is the one narrowed to the batch.
    loteExibido_ = idConc;
    loteDoLancamento_ = doLancamento;
    aplicaFiltroLote();
    QSqlQuery q = db_.exec(u"SELECT E.ID_TRANS, M.SEQ FROM CX_EXTRATO E JOIN CX_MOVIMENTO M ON"
                           " M.COD_EMP = E.COD_EMP AND M.COD_FIL = E.COD_FIL AND M.COD_PORT ="
                           " E.COD_PORT AND M.ID_CONC = E.ID_CONC WHERE E.COD_EMP = ? AND"
                           " E.COD_FIL = ? AND E.COD_PORT = ? AND E.ID_CONC = ? ORDER BY"
                           " E.SEQ_EXT, M.SEQ"_s,
                           {db::currentCompany(), filial(), portador(), idConc});
    QStringList nomes;
    while (q.next()) {
        // Each pass overwrites the return position, so the last pair in SEQ_EXT, SEQ order is
        // kept. A batch of 2 transactions and 3 entries gives 6 rows, and a display opened from an
        // entry lists each transaction three times.
        idTransRetorno_ = q.value(0).toString().trimmed();
        seqRetorno_ = q.value(1).toInt();
        nomes << (doLancamento ? idTransRetorno_ : QString::number(seqRetorno_));
    }
    lblFilter->setText((doLancamento ? u"Transações: "_s : u"Lançamentos: "_s) + nomes.join(u','));
    lblFilter->show();
    btnReturn->show();
    QTableWidget *g = doLancamento ? wwdbgrdConciliacao : wwdbgrdPrincipal;
    // The grid's current row may have just been hidden, so the first row still visible is made
    // current.
    for (int r = 0; r < g->rowCount(); ++r)
        if (!g->isRowHidden(r)) {
            g->setCurrentCell(r, 0);
            break;
        }
}

// The batch display filters one list to the batch; a search keeps it.
void TfrmCXLancamentos::aplicaFiltroLote()
{
    // Both grids are set on each call: the side not being filtered, or both when loteExibido_ is
    // 0, gets its rows shown again. Rows beyond the end of the list are never hidden.
    for (int r = 0; r < wwdbgrdPrincipal->rowCount(); ++r)
        wwdbgrdPrincipal->setRowHidden(
            r, loteExibido_ != 0 && !loteDoLancamento_ && r < lista_.saldo.linhas.size() &&
                   lista_.saldo.linhas[r].idConc.toLongLong() != loteExibido_);
    for (int r = 0; r < wwdbgrdConciliacao->rowCount(); ++r)
        wwdbgrdConciliacao->setRowHidden(r, loteExibido_ != 0 && loteDoLancamento_ &&
                                                r < extrato_.size() &&
                                                extrato_[r].idConc.toLongLong() != loteExibido_);
}

void TfrmCXLancamentos::btnReturnClick()
{
    // The batch is dropped and the filter reapplied first, so the rows sought below are visible
    // again when they are made current.
    loteExibido_ = 0;
    aplicaFiltroLote();
    btnReturn->hide();
    lblFilter->hide();
    if (seqRetorno_ != 0)
        posicionaLancamento(seqRetorno_);
    if (!idTransRetorno_.isEmpty())
        for (int r = 0; r < extrato_.size(); ++r)
            if (extrato_[r].idTrans.trimmed() == idTransRetorno_) {
                wwdbgrdConciliacao->setCurrentCell(r, 0);
                break;
            }
}

// Finds matching pairs, asks once for all of them, then writes them by two routes: pairs that need
// a settlement go one at a time in a batch of their own, and the rest are collected in simples and
// written together.
void TfrmCXLancamentos::ConciliaAut()
{
    seqRetorno_ = 0;
    idTransRetorno_.clear();
    somenteExtrato = false;
    if (concPort() != u"S"_s)
        return;
    const FiltroConciliacao f{db::currentCompany(), filial(), portador(), contaPesquisa()};
    const QList<ParConciliacao> pares =
        ParesConciliacaoAutomatica(CandidatosConciliacaoAutomatica(db_, f));
    if (pares.isEmpty())
        return;
    if (!ConfirmacaoSistema(u"Existem um ou mais lançamentos que condizem com transações do"
                            " arquivo vinculado!\rDeseja realizar a Conciliação Automática de"
                            " todos esses lançamentos?"_s,
                            u"S"_s))
        return;
    // A keyed entry gets its title first; its questions come before anything is written, and
    // its settlement is written with the pair's batch.
    QList<ParConciliacao> simples;
    for (const ParConciliacao &p : pares) {
        Geracao g;
        if (p.tipoMovto == u"N"_s) {
            // geraLanc() works on a grid row, so the pair's entry is made current first and its
            // row is taken from linhaAtual().
            posicionaLancamento(p.seq);
            g = geraLanc(linhaAtual(), -1);
        }
        if (!g.baixa) {
            simples << p;
            continue;
        }
        PedidoConciliacaoBanco pedido = pedidoConciliacao(p.debCred == u"C"_s);
        pedido.lancamentos = {p.seq};
        pedido.transacoes = {p.seqExt};
        pedido.baixas = {*g.baixa};
        // A pair that is not written ends the loop. Later pairs are left alone, while those
        // already gathered in simples are still written below.
        if (!gravaConciliacaoBanco(pedido))
            break;
    }
    int gravados = 0;
    const jobs::JobOutcome r =
        GravaParesConciliacao(db_, f, simples, NomeUsuarioCaixa(), gravados);
    if (r.falhou())
        MensagemSistema(u"Não foi possível finalizar o processo! "_s + r.mensagem, u"E"_s);
    actPesquisarExecute();
    // gravados is used as a count from the front of simples: after 3 pairs the cursor goes to
    // simples[2]. This comes after the search so that the rows are looked up in the lists it
    // leaves. Pairs written with a settlement do not move the cursor.
    if (gravados > 0) {
        posicionaLancamento(simples[gravados - 1].seq);
        posicionaTransacao(simples[gravados - 1].seqExt);
    }
}

} // namespace tarvo::treasury
