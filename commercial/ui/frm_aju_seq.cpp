/*
 * Keeps a grid and the list pedidos_ in step: abrePedidos() fills both from one query, so a grid
 * row number is also an index into pedidos_. AbreLote() must run first, because it sets loteLido_,
 * and abrePedidos() queries only when that is above 0. A move does not touch the grid directly: it
 * has the two sequences exchanged through the database, then reads the list again with the moved
 * order as the current one.
 */
#include "commercial/ui/frm_aju_seq.h"

#include "commercial/lotes_pedido.h"
#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "sales/lote_digitacao.h"
#include "sales/ui/frm_pesq_cad_lot_ped.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::commercial {

namespace {

// The order must match the header labels and the width array in the constructor, which are matched
// to these columns by position alone.
enum Coluna { colSeq, colPedido, colCodCli, colCliente, colVlrTotal, colSitPedido, colData };

// The match is exact, so the caller trims the code first. A code other than F or A gives an empty
// cell.
QString situacaoPedido(const QString &codigo)
{
    if (codigo == QLatin1String("F"))
        return QStringLiteral("FINALIZADO");
    if (codigo == QLatin1String("A"))
        return QStringLiteral("ABERTO");
    return QString();
}

} // namespace

TfrmAjuSeq::TfrmAjuSeq(QWidget *parent)
    : TfrmAjuSeq(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Only a reference to the connection is kept, so it must outlive the window.
TfrmAjuSeq::TfrmAjuSeq(db::Database &db, QWidget *parent) : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(QStringLiteral("frmAjuSeq"));
    setWindowTitle(QStringLiteral(":: Ajustes Sequencia ::"));

    auto *layout = new QVBoxLayout(body());
    auto *topo = new QHBoxLayout;
    auto *lote = new QGroupBox(QString::fromUtf8("Lote Digitação"), body());
    auto *campos = new QHBoxLayout(lote);
    btnPesquisar = new QToolButton(lote);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnPesquisar->setText(QStringLiteral("..."));
    btnPesquisar->setToolTip(QStringLiteral("Pesquisar"));
    campos->addWidget(btnPesquisar);
    auto *form = new QFormLayout;
    edtItinerario = new QLineEdit(lote);
    edtItinerario->setObjectName(QStringLiteral("edtItinerario"));
    edtVeiculo = new QLineEdit(lote);
    edtVeiculo->setObjectName(QStringLiteral("edtVeiculo"));
    for (QLineEdit *e : {edtItinerario, edtVeiculo}) {
        e->setReadOnly(true);
        e->setMinimumWidth(320);
    }
    form->addRow(QString::fromUtf8("Itinerário"), edtItinerario);
    form->addRow(QString::fromUtf8("Veículo"), edtVeiculo);
    campos->addLayout(form);
    topo->addWidget(lote);
    topo->addStretch(1);
    auto *botoes = new QVBoxLayout;
    btnAcima = new QPushButton(QStringLiteral("Acima"), body());
    btnAcima->setObjectName(QStringLiteral("btnAcima"));
    btnAbaixo = new QPushButton(QStringLiteral("Abaixo"), body());
    btnAbaixo->setObjectName(QStringLiteral("btnAbaixo"));
    botoes->addWidget(btnAcima);
    botoes->addWidget(btnAbaixo);
    botoes->addStretch(1);
    topo->addLayout(botoes);
    layout->addLayout(topo);

    dbgPedidos = new QTableWidget(0, 7, body());
    dbgPedidos->setObjectName(QStringLiteral("dbgPedidos"));
    dbgPedidos->setHorizontalHeaderLabels({QStringLiteral("Seq."), QStringLiteral("Pedido"),
                                           QStringLiteral("Cód.Cli."), QStringLiteral("Cliente"),
                                           QStringLiteral("Vlr. Total"),
                                           QStringLiteral("Sit.Pedido"), QStringLiteral("Data")});
    dbgPedidos->horizontalHeaderItem(colVlrTotal)
        ->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // move() works on the single current row, so selection is limited to one full row at a time.
    dbgPedidos->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgPedidos->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgPedidos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgPedidos->verticalHeader()->setVisible(false);
    // Widths follow the order of Coluna; 380, the fourth, goes to the customer name.
    const int larguras[] = {60, 90, 90, 380, 120, 110, 100};
    for (int c = 0; c < 7; ++c)
        dbgPedidos->setColumnWidth(c, larguras[c]);
    layout->addWidget(dbgPedidos, 1);

    connect(btnPesquisar, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisarClick(); }); });
    connect(btnAbaixo, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAbaixoClick(); }); });
    connect(btnAcima, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAcimaClick(); }); });
}

void TfrmAjuSeq::btnPesquisarClick()
{
    // The dialog's result is not looked at: a batch code of 0 stands for no choice and leaves the
    // batch on screen as it was.
    sales::TfrmPesqCadLotPed pesquisa(db_, this);
    pesquisa.exec();
    if (pesquisa.CodLote() == 0)
        return;
    AbreLote(pesquisa.CodLote());
}

void TfrmAjuSeq::AbreLote(int codLote)
{
    // The code asked for is kept even when no batch is found, so CodLote() may name a batch that
    // loteLido_ reports as 0.
    codLote_ = codLote;
    const std::optional<sales::LoteDigitacao> lote =
        sales::LocalizaLoteAberto(db_, codLote, codLote == 0);
    loteLido_ = lote ? lote->COD_LOTE : 0;
    edtItinerario->setText(lote ? lote->ITNDES : QString());
    edtVeiculo->setText(lote ? lote->MODELO : QString());
    // With 0 as the order to look for, the selection starts at the first row unless an order has
    // code 0.
    abrePedidos(0);
}

void TfrmAjuSeq::abrePedidos(int codPed)
{
    pedidos_.clear();
    dbgPedidos->setUpdatesEnabled(false);
    dbgPedidos->setRowCount(0);
    db::RowSet rows;
    // Without a batch, rows stays empty: the column lookups below find nothing, the loop does not
    // run and the grid ends up blank.
    if (loteLido_ > 0) {
        QSqlQuery q = db_.exec(consultaSequenciaEntrega(), {db::currentCompany(), loteLido_});
        rows = db::RowSet::fromQuery(q);
    }
    // Columns are found by name, so the order of the query's select list does not matter here.
    const auto coluna = [&rows](const char *nome) {
        return rows.columns.indexOf(QString::fromLatin1(nome));
    };
    const int cSeq = coluna("SEQ_ENTREGA"), cPed = coluna("COD_PED"), cCli = coluna("COD_CLI"),
              cNome = coluna("NOME_FANTASIA"), cValor = coluna("VR_PEDIDO"),
              cSit = coluna("SITUACAO"), cData = coluna("DATA");
    dbgPedidos->setRowCount(int(rows.rows.size()));
    int atual = 0;
    for (int linha = 0; linha < int(rows.rows.size()); ++linha) {
        const QVariantList &r = rows.rows.at(linha);
        // The table takes ownership of the item. Callers pass only the horizontal alignment;
        // vertical centring is added here.
        const auto celula = [&](int col, const QString &texto, Qt::Alignment alinhamento) {
            auto *item = new QTableWidgetItem(texto);
            item->setTextAlignment(alinhamento | Qt::AlignVCenter);
            dbgPedidos->setItem(linha, col, item);
        };
        // A null sequence stays null instead of becoming 0: the cell is blank and move() hands the
        // null on. A stored 0 would show as "0".
        const QVariant seq = r.value(cSeq);
        const int pedido = r.value(cPed).toInt();
        // Appended once per grid row and in the same order, which is what lets move() index
        // pedidos_ by the current row.
        pedidos_.append({pedido, seq.isNull() ? QVariant() : QVariant(seq.toInt())});
        if (pedido == codPed)
            atual = linha;
        celula(colSeq, seq.isNull() ? QString() : QString::number(seq.toInt()), Qt::AlignRight);
        celula(colPedido, QString::number(pedido), Qt::AlignRight);
        celula(colCodCli, r.value(cCli).isNull() ? QString() : r.value(cCli).toString(),
               Qt::AlignRight);
        celula(colCliente, r.value(cNome).toString(), Qt::AlignLeft);
        celula(colVlrTotal, formatFloat(QStringLiteral("#,##0.00"), r.value(cValor).toDouble()),
               Qt::AlignRight);
        celula(colSitPedido, situacaoPedido(r.value(cSit).toString().trimmed()), Qt::AlignLeft);
        celula(colData, db::toDate(r.value(cData)).toString(QStringLiteral("dd/MM/yyyy")),
               Qt::AlignCenter);
    }
    dbgPedidos->setUpdatesEnabled(true);
    // selectRow() also sets the current row, the one move() reads, so repeated clicks keep moving
    // the same order.
    if (!pedidos_.isEmpty())
        dbgPedidos->selectRow(atual);
}

// The step is +1 for the row below and -1 for the row above. On row 2 with step -1 the neighbour
// is row 1, and the two orders exchange the sequences last read for them.
void TfrmAjuSeq::move(int passo)
{
    // The row is -1 when nothing is current, as in an empty list.
    const int linha = dbgPedidos->currentRow();
    if (linha < 0 || linha >= pedidos_.size())
        return;
    const Pedido atual = pedidos_.at(linha);
    const int vizinha = linha + passo;
    // At the ends there is no neighbour: row 0 with step -1 gives -1, so nothing is written.
    if (vizinha >= 0 && vizinha < pedidos_.size()) {
        const Pedido outro = pedidos_.at(vizinha);
        TrocaSequenciaEntrega(db_, db::currentCompany(), atual.codPed, atual.seq, outro.codPed,
                              outro.seq);
    }
    // The list is read again even at the ends, and the moved order stays current.
    abrePedidos(atual.codPed);
}

void TfrmAjuSeq::btnAbaixoClick()
{
    move(+1);
}

void TfrmAjuSeq::btnAcimaClick()
{
    move(-1);
}

} // namespace tarvo::commercial
