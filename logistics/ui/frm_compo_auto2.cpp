/*
 * Places a delivery batch's open orders in one step and lets the dispatcher adjust them, with a
 * dialog that searches for further orders to add. Changes go to the database at once, so the
 * window remembers the batch in codLote_ and the orders it placed in colocados_, and desfaz() uses
 * both to take an unconfirmed composition back. After a change mostraLista() reads lista_ again
 * and refills the grid, whose rows match lista_ by index. Confirming writes nothing: it forgets
 * the batch, which leaves desfaz() with nothing to undo.
 */
#include "logistics/ui/frm_compo_auto2.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/regras/lotes_entrega.h"
#include "sales/pesquisa_lote_pedido.h"
#include "sales/ui/frm_pesq_cad_lot_ped.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// Window name handed over as author of the composition, of its undo and of removals; orders added
// by hand go under a longer name, set in AdicionaPedido().
const QString janela = u"COMPOSIÇÃO AUTOMÁTICA II"_s;

// Reads the user afresh on each call. Both fields of the result are filled by position, window
// first and user second, so swapping them would go unnoticed.
AutorMovimentoLote autor(const QString &nomeJanela)
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return {nomeJanela, user.name};
}

// Options for taking an order out of the batch. AdicionaPedido() builds its own set, which leaves
// reauditaRenumerados at its default.
OpcoesMovimentoLote opcoesComposicaoII()
{
    OpcoesMovimentoLote o;
    o.gravaUltimaPosicao = false;
    o.reauditaRenumerados = true;
    return o;
}

// One grid column: campo is the field read from the row set, titulo the UTF-8 heading. The flags
// are independent: data decides how the text is written, numero decides the alignment.
struct ColunaGrade {
    const char *campo;
    const char *titulo;
    bool data;
    bool numero;
};

// Fills a read-only grid from rows, dates as dd/MM/yyyy, numbers to the right.
void preencheGrade(QTableWidget *grade, const db::RowSet &rows, const QList<ColunaGrade> &colunas)
{
    // Going through zero rows drops the old items first, so no cell of an earlier, longer list can
    // survive.
    grade->setRowCount(0);
    grade->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < colunas.size(); ++c) {
            const QVariant v = rows.value(r, QString::fromLatin1(colunas[c].campo));
            auto *item = new QTableWidgetItem(
                colunas[c].data ? db::toDate(v).toString(u"dd/MM/yyyy"_s) : v.toString().trimmed());
            item->setTextAlignment((colunas[c].numero ? Qt::AlignRight : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
            // The table takes ownership of the item here, which is why nothing deletes it.
            grade->setItem(r, c, item);
        }
}

QTableWidget *novaGrade(QWidget *pai, const QString &nome, const QList<ColunaGrade> &colunas)
{
    auto *g = new QTableWidget(0, int(colunas.size()), pai);
    g->setObjectName(nome);
    QStringList titulos;
    for (const ColunaGrade &c : colunas)
        titulos << QString::fromUtf8(c.titulo);
    g->setHorizontalHeaderLabels(titulos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::applyGridDefaults(g);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return g;
}

// The position in this list is the column index in the grid. The constructor stretches column 5,
// NOME_FANTASIA, by number, so inserting a column before it means changing that number too.
const QList<ColunaGrade> colunasLote = {
    {"SEQ_ENTREGA", "Seq.", false, true},
    {"COD_DIV", "Filial", false, true},
    {"COD_PED", "Pedido", false, true},
    {"DATA", "Data", true, false},
    {"COD_CLI", "Cod.Cli", false, true},
    {"NOME_FANTASIA", "Cliente", false, false},
    {"MOVTO_VDA", "Tipo de Movimento", false, false},
};

// Same rule as colunasLote, but here the dialog stretches column 4, which is NOME_FANTASIA in this
// list.
const QList<ColunaGrade> colunasAbertos = {
    {"COD_DIV", "Filial", false, true},
    {"COD_PED", "Pedido", false, true},
    {"DATA", "Data", true, false},
    {"COD_CLI", "Cód.Cli.", false, true},
    {"NOME_FANTASIA", "Cliente", false, false},
    {"DT_ENTREGA", "Entrega", true, false},
    {"BAIRRO", "Bairro", false, false},
    {"CIDADE", "Cidade", false, false},
    {"VENDEDOR", "Vendedor", false, false},
};

} // namespace

TfrmCompoAuto2::TfrmCompoAuto2(QWidget *parent)
    : TfrmCompoAuto2(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Keeps db by reference, so the database object must outlive the window. The two public callbacks
// get their default dialogs here and can be replaced afterwards by the owner.
TfrmCompoAuto2::TfrmCompoAuto2(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"frmCompoAuto2"_s);
    setWindowTitle(u":: Composição Automática II ::"_s);
    auto *layout = new QVBoxLayout(this);
    auto *grpLote = new QGroupBox(u"Lote Digitação"_s, this);
    grpLote->setObjectName(u"grpLote"_s);
    auto *loteLayout = new QHBoxLayout(grpLote);
    edtItinerario = new QLineEdit(grpLote);
    edtItinerario->setObjectName(u"edtItinerario"_s);
    edtVeiculo = new QLineEdit(grpLote);
    edtVeiculo->setObjectName(u"edtVeiculo"_s);
    for (QLineEdit *e : {edtItinerario, edtVeiculo})
        e->setReadOnly(true);
    btnPesqLot = new QPushButton(u"Pesquisar"_s, grpLote);
    btnPesqLot->setObjectName(u"btnPesqLot"_s);
    loteLayout->addWidget(new QLabel(u"Itinerário"_s, grpLote));
    loteLayout->addWidget(edtItinerario, 1);
    loteLayout->addWidget(new QLabel(u"Veículo"_s, grpLote));
    loteLayout->addWidget(edtVeiculo, 1);
    loteLayout->addWidget(btnPesqLot);
    layout->addWidget(grpLote);

    auto *meio = new QHBoxLayout;
    dbgPedidos = novaGrade(this, u"dbgPedidos"_s, colunasLote);
    dbgPedidos->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Stretch);
    meio->addWidget(dbgPedidos, 1);
    auto *lado = new QVBoxLayout;
    auto *grpSeq = new QGroupBox(u"Ajustar Seq."_s, this);
    auto *seq = new QVBoxLayout(grpSeq);
    btnCimaUm = new QPushButton(u"Acima"_s, grpSeq);
    btnCimaUm->setObjectName(u"btnCimaUm"_s);
    btnBaixoUm = new QPushButton(u"Abaixo"_s, grpSeq);
    btnBaixoUm->setObjectName(u"btnBaixoUm"_s);
    seq->addWidget(btnCimaUm);
    seq->addWidget(btnBaixoUm);
    lado->addWidget(grpSeq);
    btnExcPed = new QPushButton(u"&Excluir Pedido"_s, this);
    btnExcPed->setObjectName(u"btnExcPed"_s);
    btnAdicPed = new QPushButton(u"&Adicionar Pedido"_s, this);
    btnAdicPed->setObjectName(u"btnAdicPed"_s);
    btnFecharComp = new QPushButton(u"Fechar Composição"_s, this);
    btnFecharComp->setObjectName(u"btnFecharComp"_s);
    for (QPushButton *b : {btnExcPed, btnAdicPed, btnFecharComp})
        lado->addWidget(b);
    lado->addStretch(1);
    meio->addLayout(lado);
    layout->addLayout(meio, 1);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    layout->addWidget(btnFechar, 0, Qt::AlignRight);

    // The search dialog lives on the stack: the chosen batch has to be read after exec() returns
    // and before the dialog goes out of scope.
    escolheLote = [this] {
        sales::TfrmPesqCadLotPed pesquisa(db_, this);
        pesquisa.exec();
        return pesquisa.CodLote();
    };
    // The dialog stays open while orders are added: each one comes back through the callback, and
    // AdicionaPedido() refreshes the grid behind it.
    abreConsultaPedidos = [this] {
        TfrmPesqPedAbe consulta(
            db_, [this](int codPed) { AdicionaPedido(codPed); }, this);
        consulta.exec();
    };
    // Connects a button to a method through ui::guarded, so the handlers themselves carry no error
    // handling. btnFechar goes straight to close(), and closeEvent() does the guarded work.
    const auto liga = [this](QPushButton *b, void (TfrmCompoAuto2::*f)()) {
        connect(b, &QPushButton::clicked, this,
                [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    liga(btnPesqLot, &TfrmCompoAuto2::btnPesqLotClick);
    liga(btnCimaUm, &TfrmCompoAuto2::btnCimaUmClick);
    liga(btnBaixoUm, &TfrmCompoAuto2::btnBaixoUmClick);
    liga(btnExcPed, &TfrmCompoAuto2::btnExcPedClick);
    liga(btnAdicPed, &TfrmCompoAuto2::btnAdicPedClick);
    liga(btnFecharComp, &TfrmCompoAuto2::btnFecharCompClick);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

TfrmCompoAuto2::~TfrmCompoAuto2() = default;

// Takes the grid row as an index into lista_, so the grid must keep the order of lista_; sorting
// it on its own would return the wrong order number.
int TfrmCompoAuto2::pedidoSelecionado() const
{
    return lista_.value(dbgPedidos->currentRow(), u"COD_PED"_s).toInt();
}

// Reads the batch again instead of patching the grid, since one move or removal can change the
// sequence of other orders. Without a batch it empties both the list and the grid.
void TfrmCompoAuto2::mostraLista(int codPedSelecionado)
{
    lista_ = codLote_ == 0 ? db::RowSet{} : ConsultaPedidosComposicaoII(db_, codLote_);
    preencheGrade(dbgPedidos, lista_, colunasLote);
    for (int r = 0; r < lista_.size(); ++r)
        if (lista_.value(r, u"COD_PED"_s).toInt() == codPedSelecionado || r == 0)
            dbgPedidos->selectRow(r);
}

// Takes back an unconfirmed composition and empties the window. With codLote_ at 0 the database is
// not touched, so a second call does no harm. If DesfazComposicao() throws, codLote_ and
// colocados_ are still set and the undo can be tried again.
void TfrmCompoAuto2::desfaz()
{
    if (codLote_ != 0 && !colocados_.isEmpty())
        DesfazComposicao(db_, codLote_, colocados_, autor(janela));
    codLote_ = 0;
    colocados_.clear();
    edtItinerario->clear();
    edtVeiculo->clear();
    mostraLista();
}

void TfrmCompoAuto2::btnPesqLotClick()
{
    // The undo comes before the search, so leaving the search without a choice still gives up the
    // previous unconfirmed composition.
    desfaz();
    const int escolhido = escolheLote ? escolheLote() : 0;
    if (escolhido == 0)
        return;
    const db::RowSet lote = sales::CarregaLoteCadastrado(db_, db::currentCompany(), escolhido);
    // Goes on only with a batch that was found and whose SITUACAO is "0" once trimmed; otherwise
    // the window stays empty, without a message.
    if (lote.isEmpty() || lote.value(0, u"SITUACAO"_s).toString().trimmed() != u"0"_s)
        return;
    const QList<int> colocados = ComposicaoAutomaticaII(db_, escolhido, autor(janela));
    if (colocados.isEmpty()) {
        MensagemSistema(u"Não existe pedidos em abertos para este itinerário"_s, u"I"_s);
        return;
    }
    // Batch and placed orders are set together, as desfaz() needs both, and before the name
    // lookups below: if one of those throws, closing the window can still undo the composition.
    codLote_ = escolhido;
    colocados_ = colocados;
    const QVariant itn = lote.value(0, u"ITN_COD"_s);
    const QVariant vei = lote.value(0, u"COD_VEI"_s);
    edtItinerario->setText(db_.scalar(u"SELECT ITNDES FROM LG_ITINERARIO WHERE COD_EMP = ? AND"
                                      " ITNCOD = ?"_s,
                                      {db::currentCompany(), itn})
                               .toString());
    edtVeiculo->setText(db_.scalar(u"SELECT MODELO FROM LG_VEICULO WHERE COD_EMP = ? AND"
                                   " COD_VEI = ?"_s,
                                   {db::currentCompany(), vei})
                            .toString());
    mostraLista();
}

// Moves the selected order by passo, -1 towards the start and +1 towards the end. The order is
// selected again by its number because its row changes, so repeated clicks keep moving the same
// one.
void TfrmCompoAuto2::move(int passo)
{
    if (codLote_ == 0 || lista_.isEmpty())
        return;
    const int codPed = pedidoSelecionado();
    MovePedidoNoLote(db_, codLote_, codPed, passo);
    mostraLista(codPed);
}

void TfrmCompoAuto2::btnCimaUmClick()
{
    move(-1);
}
void TfrmCompoAuto2::btnBaixoUmClick()
{
    move(+1);
}

void TfrmCompoAuto2::btnExcPedClick()
{
    if (codLote_ == 0 || lista_.isEmpty())
        return;
    const int codPed = pedidoSelecionado();
    RemovePedidoLote(db_, codLote_, codPed, autor(janela), opcoesComposicaoII());
    // Once out of the batch, the order must also leave colocados_, or a later undo would try to
    // release it again. This follows the removal, so a failed removal leaves the list as it was.
    colocados_.removeAll(codPed);
    mostraLista();
}

void TfrmCompoAuto2::btnAdicPedClick()
{
    if (codLote_ == 0 || lista_.isEmpty())
        return;
    if (abreConsultaPedidos)
        abreConsultaPedidos();
}

// Called back by the open-orders dialog. Without a current batch it does nothing.
void TfrmCompoAuto2::AdicionaPedido(int codPed)
{
    if (codLote_ == 0)
        return;
    OpcoesMovimentoLote opcoes;
    opcoes.gravaUltimaPosicao = false;
    AdicionaPedidoLote(db_, codLote_, codPed,
                       autor(u"COMPOSIÇÃO AUTOMÁTICA II - ADICIONADO MANUALMENTE"_s), opcoes);
    // An order added by hand counts as placed by this window, so desfaz() releases it along with
    // the automatic ones.
    colocados_.append(codPed);
    mostraLista(codPed);
}

// Makes the composition final just by forgetting it: with codLote_ at 0 and colocados_ empty,
// neither closing the window nor choosing another batch has anything to undo.
void TfrmCompoAuto2::btnFecharCompClick()
{
    if (codLote_ == 0 || lista_.isEmpty())
        return;
    if (!ConfirmacaoSistema(u"Confirma o fechamento da composição?"_s, u"S"_s))
        return;
    // Confirmed: the orders keep their batch and positions.
    codLote_ = 0;
    colocados_.clear();
    edtItinerario->clear();
    edtVeiculo->clear();
    mostraLista();
}

// Closing by button or by the window frame both pass through here, so an unconfirmed composition
// is undone either way, before the base class handles the event.
void TfrmCompoAuto2::closeEvent(QCloseEvent *event)
{
    ui::guarded([this] { desfaz(); });
    QWidget::closeEvent(event);
}

// The adiciona callback must hold a function, since btnAdicionarClick() calls it without a test.
// db is kept by reference and has to outlive the dialog.
TfrmPesqPedAbe::TfrmPesqPedAbe(db::Database &db, std::function<void(int)> adiciona, QWidget *parent)
    : QDialog(parent), db_(db), adiciona_(std::move(adiciona))
{
    setObjectName(u"frmPesqPedAbe"_s);
    setWindowTitle(u":: Consulta Pedidos em Aberto ::"_s);
    auto *layout = new QVBoxLayout(this);
    auto *filtros = new QHBoxLayout;
    ckbData = new QCheckBox(u"Data"_s, this);
    ckbData->setObjectName(u"ckbData"_s);
    // Starts on the database server's date, so a wrong clock on the workstation does not shift the
    // default day.
    dtpData = new QDateEdit(db_.serverDateTime().date(), this);
    dtpData->setObjectName(u"dtpData"_s);
    dtpData->setDisplayFormat(u"dd/MM/yy"_s);
    dtpData->setCalendarPopup(true);
    cboxVend = new QComboBox(this);
    cboxVend->setObjectName(u"cboxVend"_s);
    cboxVend->setMinimumWidth(260);
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheComboVendedores(db_, app::lookupScope(db_, db::currentCompany(), user.userCode), true,
                            cboxVend);
    cboxVend->setCurrentIndex(cboxVend->count() > 0 ? 0 : -1);
    btnPesqPedAberto = new QPushButton(u"Pesquisar"_s, this);
    btnPesqPedAberto->setObjectName(u"btnPesqPedAberto"_s);
    filtros->addWidget(ckbData);
    filtros->addWidget(dtpData);
    filtros->addWidget(new QLabel(u"Vendedor"_s, this));
    filtros->addWidget(cboxVend, 1);
    filtros->addWidget(btnPesqPedAberto);
    layout->addLayout(filtros);
    dbgPesqPedAbe = novaGrade(this, u"dbgPesqPedAbe"_s, colunasAbertos);
    dbgPesqPedAbe->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    layout->addWidget(dbgPesqPedAbe, 1);
    auto *botoes = new QHBoxLayout;
    btnAdicionar = new QPushButton(u"&Adicionar"_s, this);
    btnAdicionar->setObjectName(u"btnAdicionar"_s);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    botoes->addStretch(1);
    botoes->addWidget(btnAdicionar);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    resize(900, 460);
    connect(btnPesqPedAberto, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesqPedAbertoClick(); }); });
    connect(btnAdicionar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAdicionarClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmPesqPedAbe::btnPesqPedAbertoClick()
{
    // An unticked box passes a null QDate, whatever day the picker shows.
    const QDate data = ckbData->isChecked() ? dtpData->date() : QDate();
    // The seller's code is the text before the first hyphen: "12 - NOME" gives "12 ", trimmed to
    // 12. A blank entry or one with no leading number gives 0, which goes on as a null QVariant.
    const int vendedor = cboxVend->currentText().section(u'-', 0, 0).trimmed().toInt();
    resultado_ = ConsultaPedidosAbertosSemLote(db_, data, vendedor == 0 ? QVariant() : vendedor);
    preencheGrade(dbgPesqPedAbe, resultado_, colunasAbertos);
    if (resultado_.isEmpty()) {
        MensagemSistema(u"Não existem pedidos em aberto"_s, u"I"_s);
        return;
    }
    dbgPesqPedAbe->selectRow(0);
}

// Hands over the selected order and repeats the search with the current filters, so the list is
// read again after the batch has changed. The selection returns to the first row, and adding the
// last order found brings up the "no open orders" message.
void TfrmPesqPedAbe::btnAdicionarClick()
{
    const int codPed = resultado_.value(dbgPesqPedAbe->currentRow(), u"COD_PED"_s).toInt();
    if (codPed == 0)
        return;
    adiciona_(codPed);
    btnPesqPedAbertoClick();
}

} // namespace tarvo::logistics
