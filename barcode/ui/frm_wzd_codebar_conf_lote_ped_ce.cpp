/*
 * Drives the checking of a sales order by barcode in four steps: pick a lot, pick one of its
 * orders, read labels against its items, then restart or close. The row sets lotes_, pedidos_ and
 * itens_ mirror the three grids, and the current grid row is the index used to look up their
 * values. An order is held while its items are open: pedidoTravado_ keeps its number, and leaving
 * the step, cancelling or closing the window releases it. Each reading goes through Le, which
 * resolves it to a label code, records it and reloads the items.
 */
#include "barcode/ui/frm_wzd_codebar_conf_lote_ped_ce.h"

#include "barcode/expedicao/conferencia_pedido.h"
#include "barcode/ui/frm_codebar_conf_car.h"
#include "barcode/ui/grade_codebar.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "sales/parametros_venda.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

using T = ColunaGrade::Tipo;

// Each entry gives the field read from the row set, the grid title and the value type. The same
// list builds the grid and fills it, so both sides agree on the column order.
const QList<ColunaGrade> &colunasLotes()
{
    static const QList<ColunaGrade> c{{u"COD_LOTE"_s, u"Lote"_s, T::Inteiro},      {u"ITNDES"_s, u"Itinerário"_s, T::Texto},
                                      {u"QTD_PEDIDOS"_s, u"Qtd. Peds"_s, T::Quantidade}, {u"DATA"_s, u"Data"_s, T::Data},
                                      {u"VEICULO"_s, u"Veículo"_s, T::Texto},       {u"ITN_COD"_s, u"Cód. Itn."_s, T::Inteiro},
                                      {u"STATUS_LOTE"_s, u"Status"_s, T::Texto}};
    return c;
}

const QList<ColunaGrade> &colunasPedidos()
{
    static const QList<ColunaGrade> c{{u"COD_PED"_s, u"Pedido"_s, T::Inteiro},
                                      {u"RAZAO_SOCIAL"_s, u"Cliente"_s, T::Texto},
                                      {u"QTD_ITENS"_s, u"Qtd. Itens"_s, T::Quantidade},
                                      {u"DESCRICAO_STATUS_PED"_s, u"Situação"_s, T::Texto}};
    return c;
}

// Returned by value because the list varies: nine columns with the total boxes, eight without.
QList<ColunaGrade> colunasItens(bool caixas)
{
    QList<ColunaGrade> c{{u"DESCRICAO"_s, u"Descrição"_s, T::Texto}, {u"QTD_FORMATADA"_s, u"Pdr.Enc.(PE)"_s, T::Texto}};
    if (caixas)
        c << ColunaGrade{u"QTD_TOTAL_CXS"_s, u"Total Caixas"_s, T::Texto};
    c << ColunaGrade{u"QTDCONF_FAT"_s, u"Qtd. Conf."_s, T::Quantidade} << ColunaGrade{u"QTD"_s, u"Qtd.Solic."_s, T::Quantidade}
      << ColunaGrade{u"ITEM"_s, u"Item"_s, T::Inteiro}
      << ColunaGrade{u"PERC_TOLERANCIA_FC"_s, u"% Tolerância"_s, T::Quantidade}
      << ColunaGrade{u"COD_PROD"_s, u"Cód. Prod."_s, T::Texto} << ColunaGrade{u"SITUACAO"_s, u"Situação"_s, T::Texto};
    return c;
}

// Colours just the first cell of the row, as a status mark; a row without an item there is left
// alone.
void pinta(QTableWidget *grade, int linha, const QColor &cor)
{
    if (QTableWidgetItem *it = grade->item(linha, 0))
        it->setBackground(cor);
}

} // namespace

QString TfrmWzdCodeBarConfLotePedCE::Caption()
{
    return u":: Conferência ZodeZev - Lote x Pedidos ::"_s;
}

TfrmWzdCodeBarConfLotePedCE::TfrmWzdCodeBarConfLotePedCE(QWidget *parent)
    : ui::Wizard(parent), db_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmWzdCodeBarConfLotePedCE"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    addStep(u"Lotes"_s, u"Lotes"_s, u"* Selecione um Lote, e avance para os pedidos."_s, paginaLotes());
    addStep(u"Pedidos"_s, u"Pedidos"_s, u"* Selecione o pedido e avance para conferir os Itens"_s, paginaPedidos());
    addStep(u"Itens"_s, u"Itens"_s, QString(), paginaItens());
    addStep(u"Fim"_s, u"Fim"_s, u"O que deseja fazer agora?"_s, paginaFim());
    // The lots are read again on each entry, from either direction, so the list reflects checks
    // finished in the meantime.
    setEnterHook(Lotes, [this](Direction) { carregaLotes(); });
    // With no open lots there is nothing to choose, so Next jumps straight to the last step.
    setNextTarget(Lotes, [this] { return lotes_.isEmpty() ? int(Fim) : int(Pedidos); });
    setEnterHook(Pedidos, [this](Direction) { carregaPedidos(); });
    // An empty order list or a blocked order sends Next back to the lots; only an order that may
    // be edited leads to the items.
    setNextTarget(Pedidos, [this] {
        if (pedidos_.isEmpty())
            return int(Lotes);
        if (pedidos_.value(grdPedidos->currentRow(), u"DESCRICAO_STATUS_PED"_s).toString() == u"Bloqueado"_s) {
            MensagemSistema(u"Pedido Bloqueado para edição!"_s, u"I"_s);
            return int(Lotes);
        }
        return int(Itens);
    });
    // Entering the items by Next holds the order as a double click does.
    setLeaveHook(Pedidos, [this](Direction d) {
        // Returning true here lets the step be left without a hold. It covers moves other than
        // Next, and the empty and blocked cases that the next target sends to the lots.
        if (d != Direction::Next || pedidos_.isEmpty() ||
            pedidos_.value(grdPedidos->currentRow(), u"DESCRICAO_STATUS_PED"_s).toString() == u"Bloqueado"_s)
            return true;
        const QString r = AlteraConferenciaPedido(db_, ConferenteAtual(), pedidoAtual(), AcaoConferenciaPedido::Trava);
        if (!r.isEmpty()) {
            MensagemSistema(u"Pedido de venda bloqueado(em separação ou finalizado).\rMsg.Orig.: "_s + r, u"I"_s);
            // A non-empty answer means the hold was refused, and false keeps the user on the
            // orders.
            return false;
        }
        // The number is kept apart from the grid's current row, so the release addresses the order
        // that was held even if the selection or the list changes later.
        pedidoTravado_ = pedidoAtual();
        return true;
    });
    setEnterHook(Itens, [this](Direction) {
        carregaItens();
        limpaGs1();
        edtLeitura->setFocus();
    });
    // Releases in any direction. After a successful close the number is already zero and the call
    // does nothing.
    setLeaveHook(Itens, [this](Direction) {
        liberaPedido();
        return true;
    });
    setBackTarget(Itens, [] { return int(Pedidos); });
    setNextTarget(Itens, [] { return int(Fim); });
    // Cancelling gives the order back too, and true lets the cancel go on.
    onCancel = [this] {
        liberaPedido();
        return true;
    };
    resize(1000, 620);
}

TfrmWzdCodeBarConfLotePedCE::~TfrmWzdCodeBarConfLotePedCE() = default;

QWidget *TfrmWzdCodeBarConfLotePedCE::paginaLotes()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    grdLotes = NovaGradeCodeBar(w, u"grdLotes"_s, colunasLotes());
    l->addWidget(grdLotes);
    connect(grdLotes, &QTableWidget::cellDoubleClicked, this, [this] {
        if (!goTo(Pedidos))
            MensagemSistema(u"Erro não especificado! Refaça o processo."_s, u"I"_s);
    });
    return w;
}

QWidget *TfrmWzdCodeBarConfLotePedCE::paginaPedidos()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    lblItinerario = new QLabel(w);
    l->addWidget(lblItinerario);
    grdPedidos = NovaGradeCodeBar(w, u"grdPedidos"_s, colunasPedidos());
    l->addWidget(grdPedidos);
    connect(grdPedidos, &QTableWidget::cellDoubleClicked, this, [this] { EntraPedido(); });
    return w;
}

QWidget *TfrmWzdCodeBarConfLotePedCE::paginaItens()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    lblPedido = new QLabel(w);
    l->addWidget(lblPedido);
    auto *leitura = new QHBoxLayout;
    leitura->addWidget(new QLabel(u"Leitura"_s, w));
    edtLeitura = new QLineEdit(w);
    edtLeitura->setObjectName(u"edtLeitura"_s);
    edtLeitura->setMinimumWidth(300);
    leitura->addWidget(edtLeitura, 1);
    l->addLayout(leitura);
    auto *gs1 = new QHBoxLayout;
    // The loop variable is a reference to the pointer, so each new editor is stored in edtGs1
    // itself and not in a copy.
    for (QLineEdit *&e : edtGs1) {
        e = new QLineEdit(w);
        e->setReadOnly(true);
        e->setMinimumWidth(200);
        gs1->addWidget(e);
    }
    btnLimparGs1 = new QPushButton(u"Limpar GS1 128"_s, w);
    gs1->addWidget(btnLimparGs1);
    gs1->addStretch(1);
    l->addLayout(gs1);
    // Created with the wider column list; carregaItens sets the real columns on each load.
    grdItens = NovaGradeCodeBar(w, u"grdItens"_s, colunasItens(true));
    l->addWidget(grdItens, 1);
    auto *legenda = new QHBoxLayout;
    // The legend explains the marks that carregaItens puts on the rows; maroon is the QColor(128,
    // 0, 0) used there.
    for (const auto &[texto, cor] : {std::pair{u"Item não Conferido"_s, u"red"_s},
                                     std::pair{u"Item Conferido\ncom Divergência"_s, u"maroon"_s},
                                     std::pair{u"Item Conferido"_s, u"green"_s}}) {
        auto *lbl = new QLabel(texto, w);
        lbl->setStyleSheet(u"color: %1"_s.arg(cor));
        legenda->addWidget(lbl);
    }
    legenda->addStretch(1);
    btnLimparPedido = new QPushButton(u"Limpar Pedido"_s, w);
    btnFecharPedido = new QPushButton(u"Fechar Pedido"_s, w);
    legenda->addWidget(btnLimparPedido);
    legenda->addWidget(btnFecharPedido);
    l->addLayout(legenda);
    lblStatus = new QLabel(w);
    lblStatus->setObjectName(u"lblStatus"_s);
    lblStatus->setStyleSheet(u"color: red"_s);
    l->addWidget(lblStatus);
    connect(btnLimparGs1, &QPushButton::clicked, this, [this] {
        limpaGs1();
        edtLeitura->clear();
    });
    connect(grdItens, &QTableWidget::cellDoubleClicked, this, [this] { LimpaItem(); });
    connect(btnLimparPedido, &QPushButton::clicked, this, [this] { LimpaPedido(); });
    connect(btnFecharPedido, &QPushButton::clicked, this, [this] { FechaPedido(); });
    // Lets eventFilter see the Enter key before the editor and the wizard do.
    edtLeitura->installEventFilter(this);
    return w;
}

QWidget *TfrmWzdCodeBarConfLotePedCE::paginaFim()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    btnVoltarInicio = new QPushButton(u"Voltar ao início"_s, w);
    btnEncerrar = new QPushButton(u"Encerrar"_s, w);
    l->addWidget(btnVoltarInicio);
    l->addWidget(btnEncerrar);
    l->addStretch(1);
    // Going back to the lots runs that step's enter hook, so the next round starts from a fresh
    // list.
    connect(btnVoltarInicio, &QPushButton::clicked, this, [this] { goTo(Lotes); });
    connect(btnEncerrar, &QPushButton::clicked, this, [this] { close(); });
    return w;
}

// Gives 0 when no row is selected or the set has no COD_PED column, as before the first load, so
// callers need not test the grid themselves.
int TfrmWzdCodeBarConfLotePedCE::pedidoAtual() const
{
    const int linha = grdPedidos->currentRow();
    return pedidos_.columnIndex(u"COD_PED"_s) < 0 || linha < 0 ? 0 : pedidos_.value(linha, u"COD_PED"_s).toInt();
}

void TfrmWzdCodeBarConfLotePedCE::carregaLotes()
{
    lotes_ = PRC_WS_CB_GetLotesAbertos(db_);
    PreencheGradeCodeBar(grdLotes, colunasLotes(), lotes_);
    // Grid row r is read as row r of lotes_, so the grid's order must stay that of the set.
    for (int r = 0; r < grdLotes->rowCount(); ++r)
        pinta(grdLotes, r, lotes_.value(r, u"STATUS_LOTE"_s).toString() == u"Conferido"_s ? Qt::blue : Qt::red);
    if (grdLotes->rowCount() > 0)
        grdLotes->setCurrentCell(0, 0);
}

void TfrmWzdCodeBarConfLotePedCE::carregaPedidos()
{
    const int linha = grdLotes->currentRow();
    // Without a selected lot the number is 0, and the orders are then queried for lot 0.
    const int lote = linha < 0 || lotes_.isEmpty() ? 0 : lotes_.value(linha, u"COD_LOTE"_s).toInt();
    setStepSubtitle(Pedidos, u"Pedidos Vinculados ao Lote %1"_s.arg(lote));
    lblItinerario->setText(u"Itinerário: "_s + (linha < 0 ? QString() : lotes_.value(linha, u"ITNDES"_s).toString()));
    pedidos_ = PRC_WS_CB_GetPedidosPorLote(db_, db::currentCompany(), lote);
    PreencheGradeCodeBar(grdPedidos, colunasPedidos(), pedidos_);
    for (int r = 0; r < grdPedidos->rowCount(); ++r) {
        const QString s = pedidos_.value(r, u"DESCRICAO_STATUS_PED"_s).toString();
        // Blocked is red and checked is green; any other status is blue, which marks the orders
        // still to be worked on.
        pinta(grdPedidos, r, s == u"Bloqueado"_s ? Qt::red : s == u"Conferido"_s ? Qt::green : Qt::blue);
    }
    if (grdPedidos->rowCount() > 0)
        grdPedidos->setCurrentCell(0, 0);
}

// Reloads the items after each reading or clearing and keeps the cursor in place as far as it can.
void TfrmWzdCodeBarConfLotePedCE::carregaItens()
{
    // An unselected grid reports row -1, which is raised to 0. The row must be noted now, before
    // the grid is refilled.
    const int antes = std::max(0, grdItens->currentRow());
    const int pedido = pedidoAtual();
    const int linha = grdPedidos->currentRow();
    lblPedido->setText(u"Pedido: %1 / Cliente: %2"_s.arg(pedido).arg(
        linha < 0 ? QString() : pedidos_.value(linha, u"RAZAO_SOCIAL"_s).toString()));
    itens_ = PRC_WS_CB_GETITENSPEDIDO(db_, db::currentCompany(), pedido);
    // The parameter is read on each load, so a change in it shows up at the next reading. The
    // total boxes column appears only for the value 4.
    const QList<ColunaGrade> colunas = colunasItens(sales::ParametrosVenda::le(db_).PROD_PARA_CONF == 4);
    // The count and the titles are set before the filling, as the grid may go from nine columns to
    // eight or back.
    grdItens->setColumnCount(int(colunas.size()));
    QStringList titulos;
    for (const ColunaGrade &c : colunas)
        titulos << c.titulo;
    grdItens->setHorizontalHeaderLabels(titulos);
    PreencheGradeCodeBar(grdItens, colunas, itens_);
    for (int r = 0; r < grdItens->rowCount(); ++r) {
        const QString s = itens_.value(r, u"SITUACAO"_s).toString();
        // Green is checked and dark red is a quantity outside the tolerance. Any other text, an
        // unchecked item included, falls to red.
        pinta(grdItens, r, s == u"ITEM CONFERIDO"_s                 ? Qt::green
                           : s == u"QTD CONF. FORA DA TOLERANCIA"_s ? QColor(128, 0, 0)
                                                                     : Qt::red);
    }
    // If the cursor was on row 4 and three rows come back, min(4, 2) puts it on row 2, the last
    // one. The row count test keeps the limit from being -1.
    if (grdItens->rowCount() > 0)
        grdItens->setCurrentCell(std::min(antes, grdItens->rowCount() - 1), 0);
}

// Drops the parts collected so far and hides their boxes, so the next prefixed reading starts a
// new set.
void TfrmWzdCodeBarConfLotePedCE::limpaGs1()
{
    partes_.limpa();
    for (QLineEdit *e : edtGs1) {
        e->clear();
        e->setStyleSheet(QString());
        e->hide();
    }
    btnLimparGs1->hide();
}

// The double-click way into the items. It takes the hold itself and lets the answer decide,
// without looking at the status text in the grid.
void TfrmWzdCodeBarConfLotePedCE::EntraPedido()
{
    if (pedidos_.isEmpty())
        return;
    const QString r = AlteraConferenciaPedido(db_, ConferenteAtual(), pedidoAtual(), AcaoConferenciaPedido::Trava);
    if (!r.isEmpty()) {
        MensagemSistema(u"Pedido de venda bloqueado(em separação ou finalizado).\rMsg.Orig.: "_s + r, u"I"_s);
        return;
    }
    pedidoTravado_ = pedidoAtual();
    goTo(Itens, false);
}

// May be called from several exits in a row: the first call releases the hold and later ones find
// zero and return.
void TfrmWzdCodeBarConfLotePedCE::liberaPedido()
{
    if (pedidoTravado_ <= 0)
        return;
    const QString r = AlteraConferenciaPedido(db_, ConferenteAtual(), pedidoTravado_, AcaoConferenciaPedido::Libera);
    // Cleared before the message is shown, whether or not the release worked, so a close or cancel
    // that follows does not ask for the same release again.
    pedidoTravado_ = 0;
    if (!r.isEmpty())
        MensagemSistema(u"Erro ao desbloquear pedido. \rMsg.Orig.: "_s + r, u"I"_s);
}

// Handles one reading. A prefixed GS1 128 part is collected until the set is complete; other
// readings lose their leading non-digits. The result may be looked up as GS1 data to find the
// label code, and is then recorded for the order.
void TfrmWzdCodeBarConfLotePedCE::Le()
{
    lblStatus->clear();
    QString leitura = edtLeitura->text().trimmed();
    // The prefix belongs to the company and is read for each label. When it is blank, readings are
    // never treated as parts.
    const QString prefixo =
        db_.scalar(u"SELECT RECEB_PREFIX_IDENTIF_GS1_128 FROM LG_PARAMS_LEITURA_GS1_128 WHERE COD_EMP = ?"_s,
                   {db::currentCompany()})
            .toString()
            .trimmed();
    if (!prefixo.isEmpty() && leitura.size() >= 2 && leitura.startsWith(prefixo)) {
        // With a prefix "]C1", the reading "]C10112345" gives the part "0112345".
        const QString parte = leitura.mid(prefixo.size());
        const PartesGs1Carga::Resultado r = partes_.adiciona(parte);
        edtLeitura->clear();
        // A repeated part is reported and the reading ends here, before the boxes are touched.
        if (r == PartesGs1Carga::Resultado::Repetida) {
            MensagemSistema(u"Código de Barras GS1 128 repetido, repita o processo!"_s, u"I"_s);
            return;
        }
        btnLimparGs1->show();
        for (int i = 0; i < 3; ++i) {
            edtGs1[i]->show();
            // value(i) gives an empty text past the end of the list. After the first of the parts,
            // box 0 is filled and green while boxes 1 and 2 show blank and plain.
            edtGs1[i]->setText(partes_.partes().value(i));
            edtGs1[i]->setStyleSheet(i < partes_.partes().size() ? u"background: lightgreen"_s : QString());
        }
        // An incomplete set ends the reading without recording anything; the next part carries on
        // from partes_.
        if (r != PartesGs1Carga::Resultado::Completa)
            return;
        // The joined reading must be taken first, because limpaGs1 empties partes_.
        leitura = partes_.leitura();
        limpaGs1();
    } else {
        // Strips from the front only: "AB123C" becomes "123C", and a reading without digits
        // becomes empty.
        while (!leitura.isEmpty() && !leitura.front().isDigit())
            leitura.remove(0, 1);
    }
    try {
        if (leitura.contains(u'|') || (buscaGs1SemSeparador && !leitura.isEmpty())) {
            // A reading without separators gets two zero fields, so "789" is searched as 789, 0
            // and 0. If a separated reading has fewer than three fields, value() supplies empty
            // texts for the rest.
            QStringList p = (leitura.contains(u'|') ? leitura : leitura + u"|0|0"_s).split(u'|');
            const db::RowSet e = PRC_WS_CB_GetEtiqCodeBarViaGS1(db_, db::currentCompany(), pedidoAtual(), p.value(0),
                                                                p.value(1), p.value(2));
            // A match replaces the reading with its label code. Without a match, a separated
            // reading is passed on as the text "false", while a plain one goes on unchanged
            // because it may itself be a label code.
            leitura = !e.isEmpty() ? e.value(0, u"COD_ETIQUETA"_s).toString()
                      : leitura.contains(u'|') ? u"false"_s
                                              : leitura;
        }
        // The answer "true" means recorded; any other text is shown in the status line, which was
        // cleared at the start of the reading.
        const QString r = GravaCaixaEtiquetaPedido(db_, ConferenteAtual(), pedidoAtual(), leitura);
        if (r != u"true"_s)
            lblStatus->setText(r);
        // Reloaded after a refusal as well, so the grid shows the stored quantities either way.
        carregaItens();
    } catch (const Error &) {
        MensagemSistema(u"Erro não especificado! refaça o processo."_s, u"I"_s);
    }
    // Emptied after success, refusal or error, so the next label does not join on to this one.
    edtLeitura->clear();
}

void TfrmWzdCodeBarConfLotePedCE::LimpaItem()
{
    const int linha = grdItens->currentRow();
    if (itens_.isEmpty() || linha < 0)
        return;
    // A checked order can only be cleared as a whole. The status tested is the one loaded with the
    // orders list.
    if (pedidos_.value(grdPedidos->currentRow(), u"DESCRICAO_STATUS_PED"_s).toString() == u"Conferido"_s) {
        MensagemSistema(u"Pedido Conferido. Permitido apenas limpeza geral do pedido."_s, u"I"_s);
        return;
    }
    const int item = itens_.value(linha, u"ITEM"_s).toInt();
    if (!ConfirmacaoSistema(u"Deseja limpar conferÊncia do item: %1 %2 ?"_s.arg(item).arg(
                                itens_.value(linha, u"DESCRICAO"_s).toString().trimmed()),
                            u"N"_s))
        return;
    // The item number goes as the extra argument; the other actions on the order leave it out.
    const QString r = AlteraConferenciaPedido(db_, ConferenteAtual(), pedidoAtual(), AcaoConferenciaPedido::LimpaItem, item);
    if (!r.isEmpty())
        MensagemSistema(u"Não foi possível realizar a limpa do item!\rVerifique e tente novamente.\rMsg. Orig.: "_s + r,
                        u"I"_s);
    // The items are reloaded even if the clearing failed, and a half-read GS1 set is dropped so
    // that it does not run on into the next reading.
    carregaItens();
    limpaGs1();
}

// Clears the whole order after a confirmation and keeps the hold, so checking can start again at
// once.
void TfrmWzdCodeBarConfLotePedCE::LimpaPedido()
{
    if (pedidos_.isEmpty() || !ConfirmacaoSistema(u"Deseja limpar a conferência do pedido ?"_s, u"N"_s))
        return;
    const QString r = AlteraConferenciaPedido(db_, ConferenteAtual(), pedidoAtual(), AcaoConferenciaPedido::LimpaPedido);
    if (!r.isEmpty())
        MensagemSistema(u"Erro ao limpar o pedido! Msg.Orig.:"_s + r, u"I"_s);
    carregaItens();
}

void TfrmWzdCodeBarConfLotePedCE::FechaPedido()
{
    if (!ConfirmacaoSistema(u"Deseja finalizar conferência do pedido ?"_s, u"N"_s) || pedidos_.isEmpty())
        return;
    const QString r = AlteraConferenciaPedido(db_, ConferenteAtual(), pedidoAtual(), AcaoConferenciaPedido::Fecha);
    if (!r.isEmpty()) {
        MensagemSistema(u"Erro ao Fechar o pedido! Msg.Orig.:"_s + r, u"I"_s);
        return;
    }
    // A closed order has no hold left to release. This must come before the move, or leaving the
    // items could ask to release an order already finished.
    pedidoTravado_ = 0;
    goTo(Pedidos, false);
}

// Closing by the window frame or by the "Encerrar" button arrives here, so a held order is given
// back before the window goes.
void TfrmWzdCodeBarConfLotePedCE::closeEvent(QCloseEvent *event)
{
    liberaPedido();
    ui::Wizard::closeEvent(event);
}

bool TfrmWzdCodeBarConfLotePedCE::eventFilter(QObject *watched, QEvent *event)
{
    // Enter belongs to the reading box, never to Next or Finish.
    if (watched == edtLeitura && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            Le();
            // Returning true consumes the key, for both the main Return and the keypad Enter;
            // other keys go on to the editor.
            return true;
        }
    }
    return ui::Wizard::eventFilter(watched, event);
}

} // namespace tarvo::barcode
