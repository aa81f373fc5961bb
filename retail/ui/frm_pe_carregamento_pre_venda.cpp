// The loading window's pre-sale groups: the linked batch's orders and items (or products),
// how a read is checked on them, the group swap and the F4 clearings of every grid.

#include "retail/ui/frm_pe_carregamento.h"

#include "framework/core/format_float.h"
#include "framework/core/locale_brasil.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "retail/conferencia_carregamento.h"
#include "framework/report/ui/report_preview.h"
#include "retail/ui/entrada_produto_pe.h"
#include "retail/ui/relatorio_resumo_carregamento.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

// Handles the pre-sale and vehicle groups of the checking page: filling the grids, checking a
// product read against the batch, swapping the groups, clearing with F4 and building the two
// reports. porPedido_ selects the mode, in which a read counts either for the current order or for
// the batch as a whole. A successful check is written to the database and the pre-sale grids are
// then loaded again, because the row colour set while filling is what later tells a finished row
// from an open one. The reports query the database by carga_ and lote_ and do not depend on the
// grids.
QTableWidget *gradePreVenda(const QStringList &colunas, QWidget *parent)
{
    auto *t = new QTableWidget(0, int(colunas.size()), parent);
    t->setHorizontalHeaderLabels(colunas);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    // Order and product codes are read back from the cell texts, so the user must not be able to
    // change them.
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    CorLinhaAtual(*t);
    return t;
}

// Fills the grid with the set's columns as texts (quantities with three decimals) and paints
// the rows whose OK is 'S' money green.
void preenche(QTableWidget &t, const db::RowSet &rs, const QStringList &campos)
{
    t.setRowCount(0);
    // Gives -1 when the set has no OK column. No row is painted in that case, and primeiroAberto
    // would take the first one as open.
    const int ok = rs.columns.indexOf(u"OK"_s);
    for (qsizetype i = 0; i < rs.size(); ++i) {
        const int r = t.rowCount();
        t.insertRow(r);
        for (int c = 0; c < campos.size(); ++c) {
            const QVariant v = rs.value(i, campos[c]);
            // The prefix of the column name decides the format, so a new quantity column must
            // begin with QTD to get three decimals and right alignment.
            const bool qtd = campos[c].startsWith(u"QTD"_s);
            auto *item = new QTableWidgetItem(
                qtd ? localeBrasil().toString(v.toDouble(), 'f', 3) : v.toString().trimmed());
            if (qtd)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The colour is more than decoration: primeiroAberto and conferirPorLote read it from
            // column 0 to know whether a row is finished.
            if (ok >= 0 && rs.rows[i].value(ok).toString() == u"S"_s)
                item->setBackground(kCorConferido);
            t.setItem(r, c, item);
        }
    }
}

// The first row not fully checked, -1 when all are.
int primeiroAberto(const QTableWidget &t)
{
    // An empty grid gives -1 as well, so the callers that announce a fully checked list before a
    // read also test rowCount.
    for (int r = 0; r < t.rowCount(); ++r)
        if (t.item(r, 0)->background().color() != kCorConferido)
            return r;
    return -1;
}

// Returns the number in the current row, or 0 when there is no current row or the text is not a
// number. Callers treat 0 as no order.
int codigoDaLinha(const QTableWidget &t, int coluna = 0)
{
    const int r = t.currentRow();
    return r >= 0 && r < t.rowCount() ? t.item(r, coluna)->text().toInt() : 0;
}

// Without a match the current cell stays where it was, so a caller that needs to know must compare
// the code afterwards. If a code appears twice, the last row wins.
void selecionaCodigo(QTableWidget &t, int codigo)
{
    for (int r = 0; r < t.rowCount(); ++r)
        if (t.item(r, 0)->text().toInt() == codigo)
            t.setCurrentCell(r, 0);
}

// Must keep the order of tblPreVenda's headers. The batch query and the order query both fill the
// grid through this list, so both have to supply these columns.
const QStringList kCamposPreVenda{u"COD_PROD"_s, u"DESCRICAO"_s, u"UNID"_s, u"QTD"_s,
                                  u"QTDCONF_FAT"_s};

} // namespace

// Creates both groups, then the layout that holds them, and only then calls posicionaGrupos, which
// needs all three.
void TfrmPECarregamento::montaPreVenda(QWidget *pagina, QVBoxLayout *layout)
{
    grpPreVenda = new QGroupBox(pagina);
    grpPreVenda->setObjectName(u"grpPreVenda"_s);
    auto *lp = new QHBoxLayout(grpPreVenda);
    tblPedidos = gradePreVenda({u"Pedido"_s, u"Cliente"_s}, grpPreVenda);
    tblPedidos->setObjectName(u"tblPedidos"_s);
    tblPedidos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    tblPreVenda = gradePreVenda({u"Código"_s, u"Descrição"_s, u"Unid"_s, u"Qtd Solic"_s,
                                 u"Qtd Conf"_s},
                                grpPreVenda);
    tblPreVenda->setObjectName(u"tblPreVenda"_s);
    lp->addWidget(tblPedidos, 2);
    lp->addWidget(tblPreVenda, 3);
    // In batch mode there is no order to choose, so this grid is hidden and tblPreVenda lists the
    // products of the batch.
    tblPedidos->setVisible(porPedido_);
    // Moving between columns of the same row changes the cell but not the order, so nothing is
    // loaded. The flag keeps CarregaPreVenda's refill from running a query at each change of row.
    connect(tblPedidos, &QTableWidget::currentCellChanged, this, [this](int atual, int, int antes) {
        if (!preenchendoPedidos_ && atual != antes)
            carregaItensPedido();
    });
    grpProntaEntrega = new QGroupBox(pagina);
    grpProntaEntrega->setObjectName(u"grpProntaEntrega"_s);
    auto *le = new QVBoxLayout(grpProntaEntrega);
    tblProdutos = gradePreVenda({u"Código"_s, u"Descrição"_s, u"Unid"_s, u"Quantidade"_s},
                                grpProntaEntrega);
    tblProdutos->setObjectName(u"tblProdutos"_s);
    le->addWidget(tblProdutos);
    lblNotaRecarga = new QLabel(u"* Quantidade atual: Quantidade carregada anteriormente - "
                                "quantidade vendida"_s,
                                grpProntaEntrega);
    lblNotaRecarga->hide();
    le->addWidget(lblNotaRecarga);
    // Sends the key presses of the three grids through eventFilter, where F4 is handled.
    for (QTableWidget *t : {tblPedidos, tblPreVenda, tblProdutos})
        t->installEventFilter(this);
    grupos_ = new QVBoxLayout;
    layout->addLayout(grupos_, 1);
    posicionaGrupos();
    auto *impressoes = new QHBoxLayout;
    btnSalvarSemEfetivar = new QPushButton(u"Salvar sem efetivar"_s, pagina);
    btnSalvarSemEfetivar->setAutoDefault(false);
    // What was read is already stored: the load stays to be continued.
    connect(btnSalvarSemEfetivar, &QPushButton::clicked, this, [this] { goTo(pgFim, false); });
    impressoes->addWidget(btnSalvarSemEfetivar);
    impressoes->addStretch();
    btnResumo = new QPushButton(u"Resumo da Conferência"_s, pagina);
    btnSeparacao = new QPushButton(u"Relatório de Separação"_s, pagina);
    for (QPushButton *b : {btnResumo, btnSeparacao}) {
        b->setAutoDefault(false);
        impressoes->addWidget(b);
    }
    connect(btnResumo, &QPushButton::clicked, this, [this] {
        report::ShowPreview(RelatorioResumo(), u"Pronta Entrega - Resumo Carregamento"_s, this);
    });
    connect(btnSeparacao, &QPushButton::clicked, this, [this] {
        report::ShowPreview(RelatorioSeparacao(), u"Pronta Entrega - Resumo Carregamento"_s,
                            this);
    });
    layout->addLayout(impressoes);
}

// Serves both the first placing and a later swap. removeWidget takes a group out of the layout
// without deleting it and does nothing if the group is not there yet; adding them again sets the
// new order.
void TfrmPECarregamento::posicionaGrupos()
{
    grupos_->removeWidget(grpPreVenda);
    grupos_->removeWidget(grpProntaEntrega);
    QGroupBox *primeiro = preVendaPrimeiro_ ? grpPreVenda : grpProntaEntrega;
    QGroupBox *segundo = preVendaPrimeiro_ ? grpProntaEntrega : grpPreVenda;
    grupos_->addWidget(primeiro, 1);
    grupos_->addWidget(segundo, 1);
    grpPreVenda->setTitle((preVendaPrimeiro_ ? u"1º - "_s : u"2º - "_s) + u"Pré-Venda"_s);
    grpProntaEntrega->setTitle((preVendaPrimeiro_ ? u"2º - "_s : u"1º - "_s) +
                               u"Pronta Entrega"_s);
}

// Only the position and the numbering of the groups change, not their contents, so running it
// twice brings back the first arrangement.
void TfrmPECarregamento::actInverterGridsExecute()
{
    preVendaPrimeiro_ = !preVendaPrimeiro_;
    posicionaGrupos();
}

// Gives 0 in batch mode or when no order is selected.
int TfrmPECarregamento::pedidoAtual() const
{
    return porPedido_ ? codigoDaLinha(*tblPedidos) : 0;
}

// Loads the pre-sale grids again and puts the user back on the same order and product where these
// still exist. Without a batch it empties them.
void TfrmPECarregamento::CarregaPreVenda()
{
    if (!porPedido_) {
        const db::RowSet rs =
            lote_ > 0 ? PRC_ERP_CONS_PRE_VENDA_LOTE(db_, empresa_, lote_) : db::RowSet();
        // Taken before the refill, because emptying the grid loses the current row.
        const int atual = codigoDaLinha(*tblPreVenda);
        preenche(*tblPreVenda, rs, kCamposPreVenda);
        selecionaCodigo(*tblPreVenda, atual);
        return;
    }
    const int atual = pedidoAtual();
    // While this is set, changes of the current row don't load items. The refill can change the
    // row several times, and the single call at the end is enough.
    preenchendoPedidos_ = true;
    preenche(*tblPedidos, lote_ > 0 ? PedidosPreVendaLote(db_, empresa_, lote_) : db::RowSet(),
             {u"COD_PED"_s, u"CLIENTE"_s});
    // The first order is the fallback. With orders 10, 12 and 15 and 12 selected before, row 0 is
    // set first and row 1 right after; if 12 has left the list, row 0 remains.
    if (tblPedidos->rowCount() > 0)
        tblPedidos->setCurrentCell(0, 0);
    selecionaCodigo(*tblPedidos, atual);
    preenchendoPedidos_ = false;
    carregaItensPedido();
}

// Shows the items of the current order, or none without an order. The cursor stays on the same
// product if the newly chosen order has it too.
void TfrmPECarregamento::carregaItensPedido()
{
    const int pedido = pedidoAtual();
    const int atual = codigoDaLinha(*tblPreVenda);
    preenche(*tblPreVenda, pedido > 0 ? ItensPedidoPreVenda(db_, empresa_, pedido) : db::RowSet(),
             kCamposPreVenda);
    selecionaCodigo(*tblPreVenda, atual);
}

// Checks one read in the mode set by porPedido_ and hands back the result of the operation that
// was carried out.
ResultadoConferencia TfrmPECarregamento::conferirPreVenda(int produto, const QString &unid,
                                                           double qtd)
{
    return porPedido_ ? conferirPorPedido(produto, unid, qtd) : conferirPorLote(produto, unid, qtd);
}

// Tries three cases in order: the batch is finished, this product is finished, or the read still
// counts for the batch. In the first two the user may send the product to the vehicle instead.
ResultadoConferencia TfrmPECarregamento::conferirPorLote(int produto, const QString &unid,
                                                          double qtd)
{
    const auto paraVeiculo = [&] {
        return IncluirProdutoProntaEntrega(db_, empresa_, carga_, produto, unid, qtd, false);
    };
    // The decisions below depend on row colours, so the grid must first show what is stored now.
    CarregaPreVenda();
    // Declining the swap does not end the read. Since the rows are all finished, a product of the
    // batch then meets the second question, about including just that product.
    if (primeiroAberto(*tblPreVenda) < 0 && tblPreVenda->rowCount() > 0 &&
        ConfirmacaoSistema(u"Lote da Pré-Venda já está totalmente conferido. Deseja inverter a "
                           "conferência para os produtos da Pronta Entrega?"_s)) {
        actInverterGridsExecute();
        return paraVeiculo();
    }
    selecionaCodigo(*tblPreVenda, produto);
    const int linha = tblPreVenda->currentRow();
    // The code is compared again because selecionaCodigo leaves the earlier row current when the
    // batch doesn't have the product. Otherwise the colour of a different product would decide.
    if (linha >= 0 && codigoDaLinha(*tblPreVenda) == produto &&
        tblPreVenda->item(linha, 0)->background().color() == kCorConferido) {
        // Declining returns a default result, and nothing is written for this read.
        if (!ConfirmacaoSistema(u"A quantidade conferida deste produto já alcançou a quantidade "
                                "solicitada no lote. Deseja incluir o mesmo na Pronta Entrega?"_s))
            return {};
        return paraVeiculo();
    }
    // A product outside the batch arrives here too, so ConferirProdutoLote gives the answer for
    // it. On a refusal the grid is not loaded again.
    const ResultadoConferencia r =
        ConferirProdutoLote(db_, empresa_, carga_, lote_, produto, unid, qtd);
    if (!r)
        return r;
    CarregaPreVenda();
    selecionaCodigo(*tblPreVenda, produto);
    // When the read completes a product, the cursor moves to the first open row so the next one is
    // in view. If none is open, the batch is done and the swap is offered.
    if (r.completo) {
        const int aberto = primeiroAberto(*tblPreVenda);
        if (aberto >= 0)
            tblPreVenda->setCurrentCell(aberto, 0);
        else if (ConfirmacaoSistema(u"Conferência de produtos Pré-Venda completa! Deseja realizar "
                                    "conferência de produtos para a Pronta Entrega?"_s))
            actInverterGridsExecute();
    }
    return r;
}

// Checks the read against the selected order. The unit is used only when the product goes to the
// vehicle; the check of an order does not receive it.
ResultadoConferencia TfrmPECarregamento::conferirPorPedido(int produto, const QString &unid,
                                                            double qtd)
{
    const int pedido = pedidoAtual();
    if (primeiroAberto(*tblPedidos) < 0 && tblPedidos->rowCount() > 0 &&
        ConfirmacaoSistema(u"Todos os pedidos da Pré-Venda já estão conferidos. Deseja inverter "
                           "a conferência para os produtos da Pronta Entrega?"_s)) {
        actInverterGridsExecute();
        return IncluirProdutoProntaEntrega(db_, empresa_, carga_, produto, unid, qtd, false);
    }
    const ResultadoConferencia r =
        ConferirProdutoPedido(db_, empresa_, carga_, pedido, produto, qtd);
    if (!r)
        return r;
    CarregaPreVenda();
    selecionaCodigo(*tblPreVenda, produto);
    // The product must be complete and the order must have no open item left before the cursor
    // moves on. Setting the current row of tblPedidos also loads the next order's items, through
    // the grid's signal.
    if (r.completo && primeiroAberto(*tblPreVenda) < 0) {
        const int aberto = primeiroAberto(*tblPedidos);
        if (aberto >= 0)
            tblPedidos->setCurrentCell(aberto, 0);
        else if (ConfirmacaoSistema(u"Conferência de pedidos Pré-Venda completa! Deseja realizar "
                                    "conferência de produtos para a Pronta Entrega?"_s))
            actInverterGridsExecute();
    }
    return r;
}

// Decides whether the checking page may be left. A first load needs at least one product for the
// vehicle, even with a batch linked, and a linked batch must be fully checked.
bool TfrmPECarregamento::validarConferencia()
{
    if (operacao_ == Operacao::Recarga)
        return true; // the recharge's own check is the effectuation's
    if (tblProdutos->rowCount() == 0) {
        MensagemSistema(u"Inclua ao menos um produto na Pronta Entrega para continuar!"_s,
                        u"I"_s);
        tblProdutos->setFocus();
        return false;
    }
    if (lote_ <= 0)
        return true;
    // Loaded again so the verdict follows the stored quantities and not colours painted earlier.
    CarregaPreVenda();
    // By order, the list of orders has to be examined, since tblPreVenda holds the items of the
    // current order alone.
    QTableWidget &lista = porPedido_ ? *tblPedidos : *tblPreVenda;
    if (primeiroAberto(lista) < 0)
        return true;
    MensagemSistema(porPedido_
                        ? u"Realize a conferência de todos os pedidos antes de continuar!"_s
                        : u"Realize a conferência de todos os produtos antes de continuar!"_s,
                    u"I"_s);
    lista.setFocus();
    return false;
}

// Passes no product, so the whole batch is cleared; limpaPreVenda calls the same function with a
// product code to clear a single one. After a refusal the grids stay as they are.
void TfrmPECarregamento::cxbtnLimparLoteClick()
{
    if (lote_ <= 0 ||
        !ConfirmacaoSistema(usuario_ + u", deseja remover o lote do carregamento e limpar a "
                                       "conferência de seus pedidos?"_s,
                            u"N"_s))
        return;
    const ResultadoConferencia r = LimparConferenciaLoteCarregamento(db_, empresa_, carga_);
    if (!r) {
        MensagemSistema(r.mensagem, u"I"_s);
        return;
    }
    CarregaProdutos();
}

// Returning true ends the key here, so the grid doesn't process it as well. Other events go on to
// the wizard's own filter.
bool TfrmPECarregamento::eventFilter(QObject *objeto, QEvent *evento)
{
    auto *grade = qobject_cast<QTableWidget *>(objeto);
    if (grade && evento->type() == QEvent::KeyPress &&
        wwdbgrdKeyDown(grade, static_cast<QKeyEvent *>(evento)->key()))
        return true;
    return ui::Wizard::eventFilter(objeto, evento);
}

// F4 clears the row of the grid that has the focus and counts as handled even if there is nothing
// to clear or the user declines. In a recharge the pre-sale grids can't be cleared.
bool TfrmPECarregamento::wwdbgrdKeyDown(QTableWidget *grade, int tecla)
{
    if (tecla != Qt::Key_F4)
        return false;
    // limpaProntaEntrega uses the items of the current row without testing them, so this check
    // must come before it.
    if (grade->currentRow() < 0 || grade->rowCount() == 0)
        return true;
    if (grade == tblProdutos)
        limpaProntaEntrega();
    else if (operacao_ != Operacao::Recarga && limpaPreVenda(grade))
        CarregaPreVenda();
    return true;
}

// Clears a whole order, one product of an order or one product of the batch, depending on the grid
// and the mode. False means nothing was attempted. A refusal by the database function still
// returns true, so the caller loads the grids again.
bool TfrmPECarregamento::limpaPreVenda(QTableWidget *grade)
{
    const int pedido = pedidoAtual();
    // The product comes from the items grid even when the key was pressed on the orders; the order
    // branch ignores it.
    const int linha = tblPreVenda->currentRow();
    const QString produto = linha >= 0 ? tblPreVenda->item(linha, 0)->text() : QString();
    const QString descricao = linha >= 0 ? tblPreVenda->item(linha, 1)->text() : QString();
    ResultadoConferencia r;
    if (grade == tblPedidos) {
        if (tblPreVenda->rowCount() == 0 ||
            !ConfirmacaoSistema(u"Deseja limpar a conferência de todos os produtos do pedido %1 "
                                "da Pré Venda?"_s.arg(pedido),
                                u"N"_s))
            return false;
        r = LimparConferenciaPedido(db_, empresa_, carga_, pedido);
    } else if (porPedido_) {
        if (!ConfirmacaoSistema(u"Deseja limpar a conferência do produto %1 - %2, pedido %3, da "
                                "Pré Venda?"_s.arg(produto, descricao).arg(pedido),
                                u"N"_s))
            return false;
        // The same call as for the whole order, narrowed to one product by the last argument.
        r = LimparConferenciaPedido(db_, empresa_, carga_, pedido, produto.toInt());
    } else {
        if (!ConfirmacaoSistema(u"Deseja limpar a conferência do produto %1 - %2 da Pré Venda?"_s
                                    .arg(produto, descricao),
                                u"N"_s))
            return false;
        r = LimparConferenciaLoteCarregamento(db_, empresa_, carga_, produto.toInt());
    }
    if (!r)
        MensagemSistema(r.mensagem, u"I"_s);
    return true;
}

// Needs a valid current row in tblProdutos, which wwdbgrdKeyDown ensures. It obtains a plan for
// the product first, because the question to the user depends on what clearing would do.
void TfrmPECarregamento::limpaProntaEntrega()
{
    const int linha = tblProdutos->currentRow();
    const int produto = tblProdutos->item(linha, 0)->text().toInt();
    const QString descricao = tblProdutos->item(linha, 1)->text();
    const bool recarga = operacao_ == Operacao::Recarga;
    const auto plano = PlanoLimparProdutoProntaEntrega(db_, carga_, produto, recarga);
    if (!plano)
        return;
    const QString qtd = formatFloat(u"#,##0.000"_s, plano->quantidade);
    QString pergunta;
    // A product without a recharge ends here with a message. Otherwise the question tells the user
    // whether a quantity remains, shown with three decimals, or the product leaves the load.
    switch (plano->acao) {
    case LimpezaProntaEntrega::SemRecarga:
        MensagemSistema(u"Produto não sofreu nenhuma recarga, impossível realizar a limpeza!"_s,
                        u"I"_s);
        return;
    case LimpezaProntaEntrega::Restaura:
        pergunta = recarga ? u"Ao realizar a limpeza, produto permanecerá com a quantidade "
                             "carregada originalmente ou até a última recarga efetivada (%1)."_s
                                 .arg(qtd)
                           : u"Produto %1 - %2 incluso no Carregamento através de fechamento "
                             "anterior, quantidade permanecerá com a informada como restante "
                             "(%3). "_s.arg(produto)
                                 .arg(descricao, qtd);
        pergunta += u"\r"_s + usuario_ + u", confirma a operação ?"_s;
        break;
    case LimpezaProntaEntrega::Remove:
        pergunta = u"Deseja remover o produto %1 - %2 da Pronta Entrega?"_s.arg(produto).arg(
            descricao);
        break;
    }
    if (!ConfirmacaoSistema(pergunta, u"N"_s))
        return;
    // Receives the same recarga value as the plan, so that what is done corresponds to the
    // question just confirmed.
    const ResultadoConferencia r = LimparProdutoProntaEntrega(db_, empresa_, carga_, produto,
                                                              recarga);
    if (!r)
        MensagemSistema(r.mensagem, u"I"_s);
    // The list is loaded again after a refusal too, so it shows what is stored.
    CarregaProdutos();
}

namespace {

// Builds the heading shared by both reports. If the load is not found, the user and load number
// are still set, while date and branch keep their defaults.
CabecalhoResumoCarregamento cabecalhoCarga(db::Database &db, int empresa, int carga,
                                           const QString &usuario)
{
    CabecalhoResumoCarregamento c{.usuario = usuario, .carregamento = carga};
    QSqlQuery q = db.exec(u"SELECT C.DATA, C.COD_DIV_PE, D.RAZAO_SOCIAL FROM PE_CARREGAMENTO C "
                          "LEFT JOIN TDIVISAO D ON D.COD_EMP = C.COD_EMP AND D.COD_DIV = "
                          "C.COD_DIV_PE WHERE C.COD_EMP = ? AND C.ID_CARREGTO = ?"_s,
                          {empresa, carga});
    if (q.next()) {
        c.data = q.value(0).toDateTime().date();
        // The two zeros are a fixed prefix, not padding: branch 3 gives 003- followed by its name.
        // The left join leaves the name blank when the branch is not registered.
        c.filial = u"00"_s + q.value(1).toString() + u"-"_s + q.value(2).toString().trimmed();
    }
    return c;
}

// Reads the vehicle's products from the same stored rows as the summary page, but with the full
// quantity, also in a recharge. The company filters only the product description.
QList<LinhaResumoCarregamento> linhasProntaEntrega(db::Database &db, int empresa, int carga)
{
    QList<LinhaResumoCarregamento> linhas;
    QSqlQuery q = db.exec(u"SELECT C.COD_PROD, P.DESCRICAO, C.UNID, C.QTD FROM "
                          "PE_CARREGTO_CONF_PRODUTOS C LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = ? "
                          "AND P.COD_PROD = C.COD_PROD WHERE C.ID_CARREGTO = ? AND C.TIPO_ER = "
                          "'E' ORDER BY C.COD_PROD"_s,
                          {empresa, carga});
    while (q.next())
        linhas << LinhaResumoCarregamento{u"Pronta Entrega"_s, q.value(0).toString(),
                                          q.value(1).toString().trimmed(),
                                          q.value(2).toString().trimmed(), q.value(3).toDouble()};
    return linhas;
}

} // namespace

// Lists the vehicle's products alone; the pre-sale part of the load is left out.
report::Document TfrmPECarregamento::RelatorioSeparacao()
{
    return RelatorioResumoCarregamento(cabecalhoCarga(db_, empresa_, carga_, usuario_),
                                       linhasProntaEntrega(db_, empresa_, carga_), true);
}

// Puts the pre-sale lines first, by order or by batch as porPedido_ says, and the vehicle's
// products after them. Without a batch only the latter remain.
report::Document TfrmPECarregamento::RelatorioResumo()
{
    QList<LinhaResumoCarregamento> linhas;
    if (lote_ > 0 && porPedido_) {
        // The first text of each line names its order and customer, so the items of one order
        // carry the same text. The quantity is the checked one, not the requested one.
        const db::RowSet itens = PRC_ERP_CONS_PRE_VENDA_ITENS(db_, empresa_, lote_);
        for (qsizetype i = 0; i < itens.size(); ++i)
            linhas << LinhaResumoCarregamento{
                u"Pedido: "_s + itens.value(i, u"COD_PED"_s).toString() + u"   Cliente : "_s +
                    itens.value(i, u"RAZAO_SOCIAL"_s).toString().trimmed(),
                itens.value(i, u"COD_PROD"_s).toString().trimmed(),
                itens.value(i, u"DESCRICAO"_s).toString().trimmed(),
                itens.value(i, u"UNID"_s).toString().trimmed(),
                itens.value(i, u"QTDCONF_FAT"_s).toDouble()};
    } else if (lote_ > 0) {
        const db::RowSet produtos = PRC_ERP_CONS_PRE_VENDA_LOTE(db_, empresa_, lote_);
        for (qsizetype i = 0; i < produtos.size(); ++i)
            linhas << LinhaResumoCarregamento{
                u"Pré Venda - Lote: "_s + QString::number(lote_),
                produtos.value(i, u"COD_PROD"_s).toString().trimmed(),
                produtos.value(i, u"DESCRICAO"_s).toString().trimmed(),
                produtos.value(i, u"UNID"_s).toString().trimmed(),
                produtos.value(i, u"QTDCONF_FAT"_s).toDouble()};
    }
    linhas << linhasProntaEntrega(db_, empresa_, carga_);
    return RelatorioResumoCarregamento(cabecalhoCarga(db_, empresa_, carga_, usuario_), linhas,
                                       false);
}

} // namespace tarvo::retail
