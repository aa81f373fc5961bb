/*
 * Walks an operator through weighing the goods of a batch: the batch number fills the products
 * grid, Iniciar() fills the orders grid for the current product, and Pesa() turns a bar-code
 * reading into a weight recorded for the current order. Each grid is backed by a row set, and
 * produto() and pedido() look up the current grid row in it, so grid and set have to be refilled
 * together. After a weight is recorded or cleared, atualiza() reloads both lists, products first,
 * because the orders query takes its product code from the current product row. The scale, the
 * label print and the password prompt are reached through replaceable function members that the
 * constructor fills.
 */
#include "barcode/ui/frm_codebar_conf_peso_prod_ped.h"

#include "barcode/balanca_rotina.h"
#include "barcode/captura_peso.h"
#include "barcode/expedicao/conferencia_carregamento.h"
#include "barcode/expedicao/conferencia_pedido.h"
#include "barcode/expedicao/leitura_carga.h"
#include "barcode/pesagem_etiqueta.h"
#include "barcode/ui/frm_codebar_conf_car.h"
#include "barcode/ui/grade_codebar.h"
#include "catalogue/tdm_codebar.h"
#include "framework/app/release_password_check.h"
#include "framework/core/app_home.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/grid_defaults.h"
#include "logistics/impressao_etiquetas.h"
#include "sales/ui/frm_ped_desbloqueio_geral.h"
#include "sales/ui/frm_pesq_cad_lot_ped.h"
#include "sales/ui/impressoes_lista_pedidos.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <thread>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

using T = ColunaGrade::Tipo;

// The order counts: carregaProdutos() paints column 9, which is "Situação" here, so a column
// inserted before it means changing that index as well.
const QList<ColunaGrade> &colunasProdutos()
{
    static const QList<ColunaGrade> c{
        {u"COD_PROD"_s, u"Cód.Prod"_s, T::Texto},          {u"DESCRICAO"_s, u"Produto"_s, T::Texto},
        {u"UNID"_s, u"Unid."_s, T::Texto},                 {u"PROCODBAR"_s, u"Cód.Barras"_s, T::Texto},
        {u"PROCODBARPE"_s, u"Cód.Barras PE"_s, T::Texto},  {u"QTD_FORMATADA"_s, u"Qtd.Convertida"_s, T::Texto},
        {u"QTD"_s, u"Qtd.Solic."_s, T::Quantidade},        {u"QTDCONF_FAT"_s, u"Qtd.Conf."_s, T::Quantidade},
        {u"PERC_TOLERANCIA_FC"_s, u"% Toler."_s, T::Quantidade}, {u"SITUACAO"_s, u"Situação"_s, T::Texto},
        {u"PESO_EMBALAGEM"_s, u"Peso Embalagem"_s, T::Quantidade}, {u"PE_QTD"_s, u"P.E Qtd"_s, T::Quantidade}};
    return c;
}

const QList<ColunaGrade> &colunasPedidos()
{
    static const QList<ColunaGrade> c{
        {u"COD_PED"_s, u"Pedido"_s, T::Inteiro},       {u"COD_CLI"_s, u"Cód.Cli"_s, T::Inteiro},
        {u"RAZAO_SOCIAL"_s, u"Cliente"_s, T::Texto},   {u"QTD"_s, u"Qtd.Solic."_s, T::Quantidade},
        {u"QTDCONF_FAT"_s, u"Qtd.Conf."_s, T::Quantidade}, {u"UNID"_s, u"Unid."_s, T::Texto},
        {u"QTD_FORMATADA"_s, u"Qtd.Convertida"_s, T::Texto}, {u"SITUACAO"_s, u"Situação"_s, T::Texto},
        {u"ITEM"_s, u"Item"_s, T::Inteiro}};
    return c;
}

// Builds a weight box. The decimals are set before the maximum because QDoubleSpinBox rounds its
// limits to the decimals in force: with the default two, 999999.999 would become 1000000.00. The
// minimum stays at Qt's default of 0, so a negative value is shown as 0.
QDoubleSpinBox *peso(QWidget *parent, bool somenteLeitura)
{
    auto *s = new QDoubleSpinBox(parent);
    s->setDecimals(3);
    s->setMaximum(999999.999);
    s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    s->setReadOnly(somenteLeitura);
    s->setMaximumWidth(110);
    return s;
}

} // namespace

QString TfrmCodeBarConfPesoProdPed::Caption()
{
    return u":: Conferência de Peso - Produto X Pedido ::"_s;
}

TfrmCodeBarConfPesoProdPed::TfrmCodeBarConfPesoProdPed(QWidget *parent)
    : QDialog(parent), db_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmCodeBarConfPesoProdPed"_s);
    setWindowTitle(Caption());
    // Closing destroys the window, so it has to be created with new, and its pointer is invalid
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // Looks up the scale registered for this company, routine and computer. A driver exists only
    // if a registration was found, so b->MULTIPLICADOR is read only when b holds a value; without
    // a driver the weight comes from CapturaPesoBalancaDupla(). An Error is shown here and becomes
    // 0, which Pesa() refuses to record.
    pesaBalanca = [this](int balanca) {
        const QString rotina = RotinaBalancaDupla(u"UF_frmCodeBarConfPesoProdPed_"_s, balanca);
        const std::optional<BalancaCadastrada> b =
            PesquisaBalancaRotina(db_, db::currentCompany(), rotina, NomeComputador());
        std::unique_ptr<ScaleDriver> driver = b ? ConfiguraBalanca(*b) : nullptr;
        // The capture holds a bare pointer to the driver, so the unique_ptr is declared before it
        // and outlives it.
        CapturaPeso c{driver.get(), homePath(QString()),
                      [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }};
        try {
            return driver ? LePesoEtiqueta(c, b->MULTIPLICADOR) : CapturaPesoBalancaDupla(c, balanca);
        } catch (const Error &e) {
            MensagemSistema(e.message(), u"E"_s);
            return 0.0;
        }
    };
    imprimeEtiqueta = [this](int filial, int pedido, double pesoTotal, int item) {
        logistics::ImprimeEtiquetaPesoItem(db_, filial, pedido, 0, u"I"_s, pesoTotal, item,
                                           sales::DestinosEtiquetaPadrao());
    };
    pedeSenha = [this](const QString &caption, const QString &motivo) {
        return sales::PedeSenhaDesbloqueioGeral(caption, motivo, this);
    };
    auto *layout = new QVBoxLayout(this);
    auto *grpLote = new QGroupBox(u"Lote Digitação"_s, this);
    auto *gl = new QHBoxLayout(grpLote);
    gl->addWidget(new QLabel(u"Código"_s, grpLote));
    edtLote = new QLineEdit(grpLote);
    // At most nine digits, so the number fits an int: 999999999 is below 2147483647. An empty box
    // is accepted too and reads as 0.
    edtLote->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), edtLote));
    edtLote->setMaximumWidth(90);
    gl->addWidget(edtLote);
    btnPesqLote = new QPushButton(u"..."_s, grpLote);
    btnPesqLote->setMaximumWidth(30);
    gl->addWidget(btnPesqLote);
    gl->addWidget(new QLabel(u"Itinerário"_s, grpLote));
    edtItinerario = new QLineEdit(grpLote);
    edtItinerario->setReadOnly(true);
    gl->addWidget(edtItinerario, 1);
    gl->addWidget(new QLabel(u"Veículo"_s, grpLote));
    edtVeiculo = new QLineEdit(grpLote);
    edtVeiculo->setReadOnly(true);
    gl->addWidget(edtVeiculo, 1);
    layout->addWidget(grpLote);
    auto *grpProd = new QGroupBox(u"Produtos"_s, this);
    auto *gp = new QVBoxLayout(grpProd);
    grdProdutos = NovaGradeCodeBar(grpProd, u"grdProdutos"_s, colunasProdutos());
    grdProdutos->setMinimumHeight(100);
    // The check's lists scroll their columns: the window stays beside the main tree.
    ui::scrollsInsteadOfGrowing(grdProdutos);
    gp->addWidget(grdProdutos);
    layout->addWidget(grpProd, 1);
    auto *barra = new QHBoxLayout;
    barra->addWidget(new QLabel(u"Produto Selecionado"_s, this));
    lblProdutoSelecionado = new QLabel(this);
    lblProdutoSelecionado->setObjectName(u"lblProdutoSelecionado"_s);
    barra->addWidget(lblProdutoSelecionado, 1);
    btnIniciar = new QPushButton(u"Iniciar"_s, this);
    barra->addWidget(btnIniciar);
    layout->addLayout(barra);
    auto *grpPed = new QGroupBox(u"Pedidos"_s, this);
    auto *gpe = new QVBoxLayout(grpPed);
    grdPedidos = NovaGradeCodeBar(grpPed, u"grdPedidos"_s, colunasPedidos());
    grdPedidos->setMinimumHeight(90);
    ui::scrollsInsteadOfGrowing(grdPedidos);
    gpe->addWidget(grdPedidos);
    layout->addWidget(grpPed, 1);
    auto *ind = new QGroupBox(u"Indicadores"_s, this);
    auto *gi = new QGridLayout(ind);
    lblBalanca1 = new QLabel(u"<F10> Balança 1"_s, ind);
    lblBalanca2 = new QLabel(u"<F11> Balança 2"_s, ind);
    lblTara = new QLabel(u"<F8> Tara"_s, ind);
    gi->addWidget(lblBalanca1, 0, 0);
    gi->addWidget(lblBalanca2, 0, 1);
    gi->addWidget(new QLabel(u"<F12> Limpa Peso"_s, ind), 0, 2);
    gi->addWidget(new QLabel(u"<ENTER> Peso + Etiqueta"_s, ind), 0, 3);
    gi->addWidget(lblTara, 0, 4);
    gi->addWidget(new QLabel(u"Código de Barras"_s, ind), 1, 0);
    edtLeitura = new QLineEdit(ind);
    edtLeitura->setObjectName(u"edtLeitura"_s);
    edtLeitura->setMinimumWidth(200);
    gi->addWidget(edtLeitura, 2, 0, 1, 2);
    gi->addWidget(new QLabel(u"Tara"_s, ind), 1, 2);
    edtTara = peso(ind, false);
    gi->addWidget(edtTara, 2, 2);
    gi->addWidget(new QLabel(u"Qtd.Impressões"_s, ind), 1, 3);
    edtQtdImpressoes = new QSpinBox(ind);
    edtQtdImpressoes->setRange(0, 999);
    edtQtdImpressoes->setValue(1);
    edtQtdImpressoes->setButtonSymbols(QAbstractSpinBox::NoButtons);
    gi->addWidget(edtQtdImpressoes, 2, 3);
    lblPesoLiquido = new QLabel(u"Peso Balança - Tara"_s, ind);
    gi->addWidget(lblPesoLiquido, 1, 4);
    edtPesoLiquido = peso(ind, true);
    gi->addWidget(edtPesoLiquido, 2, 4);
    gi->addWidget(new QLabel(u"Último Peso Balança"_s, ind), 1, 5);
    edtUltimoPeso = peso(ind, true);
    gi->addWidget(edtUltimoPeso, 2, 5);
    layout->addWidget(ind);
    connect(edtLote, &QLineEdit::returnPressed, this, [this] { PesquisaLote(); });
    connect(btnPesqLote, &QPushButton::clicked, this, [this] {
        sales::TfrmPesqCadLotPed pesquisa(db_, this);
        pesquisa.exec();
        // setText() does not emit returnPressed, so a picked batch has to start the search itself.
        // With no batch picked, the box and the lists stay as they were.
        if (pesquisa.CodLote() > 0) {
            edtLote->setText(QString::number(pesquisa.CodLote()));
            PesquisaLote();
        }
    });
    connect(btnIniciar, &QPushButton::clicked, this, [this] { Iniciar(); });
    connect(edtLeitura, &QLineEdit::returnPressed, this, [this] { Pesa(); });
    connect(edtQtdImpressoes, &QSpinBox::valueChanged, this, [this] { QtdImpressoesAlterada(); });
    // Also runs when the grid is emptied; produto() then returns empty strings and the label shows
    // just the dash.
    connect(grdProdutos, &QTableWidget::currentCellChanged, this, [this] {
        lblProdutoSelecionado->setText(produto(u"COD_PROD"_s).trimmed() + u" - "_s + produto(u"DESCRICAO"_s));
    });
    // The grids would otherwise receive Enter and F12 themselves; the filter lets the window act
    // on them first.
    grdProdutos->installEventFilter(this);
    grdPedidos->installEventFilter(this);
    // Buttons in a QDialog are auto-default, which would let Enter click one of them. Enter is
    // needed here for the batch box, the reading box and the products grid.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    SelecionaBalanca(1);
    // Two flips bring tara_ back to its starting value, true, while setting the caption, the
    // colour and the read-only state to match. A single call would open the window with the tare
    // off.
    AlternaTara();
    AlternaTara();
    resize(1000, 640);
}

// Gives an empty string when no row is current or the set lacks the column, as a cleared set does.
// Grid row n has to be row n of produtos_: sorting the grid alone would pair the line on screen
// with another product's data.
QString TfrmCodeBarConfPesoProdPed::produto(const QString &campo) const
{
    const int linha = grdProdutos->currentRow();
    return produtos_.columnIndex(campo) < 0 || linha < 0 ? QString() : produtos_.value(linha, campo).toString();
}

QVariant TfrmCodeBarConfPesoProdPed::pedido(const QString &campo) const
{
    const int linha = grdPedidos->currentRow();
    return pedidos_.columnIndex(campo) < 0 || linha < 0 ? QVariant() : pedidos_.value(linha, campo);
}

void TfrmCodeBarConfPesoProdPed::PesquisaLote()
{
    // Both sets are emptied before their grids, since emptying the products grid can fire the
    // handler that calls produto(). While the sets are empty, Iniciar(), Pesa() and LimpaPeso()
    // return at once, so a failed search leaves nothing to weigh.
    produtos_ = {};
    pedidos_ = {};
    grdProdutos->setRowCount(0);
    grdPedidos->setRowCount(0);
    try {
        const std::optional<LoteCarga> l =
            LeLoteCarga(db_, db::currentCompany(), edtLote->text().trimmed().toInt(), false, true);
        if (!l) {
            MensagemSistema(u"Lote não encontrado."_s, u"I"_s);
            edtLote->clear();
            return;
        }
        lote_ = l->codLote;
        edtItinerario->setText(l->itinerario);
        edtVeiculo->setText(l->veiculo);
    } catch (const Error &e) {
        MensagemSistema(u"Erro ao pesquisar lote - Msg. Org: "_s + e.message(), u"E"_s);
        return;
    }
    carregaProdutos();
    grdProdutos->setFocus();
}

// Reloads the products of lote_ and returns to the row that was current, so a weighing does not
// throw the operator back to the top. If the query throws, the assignment does not happen and the
// previous rows remain in both set and grid.
void TfrmCodeBarConfPesoProdPed::carregaProdutos()
{
    const int antes = std::max(0, grdProdutos->currentRow());
    try {
        produtos_ = PRC_ERP_CB_ITENSLOTE_PESO(db_, db::currentCompany(), lote_);
    } catch (const Error &e) {
        MensagemSistema(u"Erro ao pesquisar itens do Lote indicado. Msg Orig.: "_s + e.message(), u"E"_s);
        return;
    }
    PreencheGradeCodeBar(grdProdutos, colunasProdutos(), produtos_);
    // Marks the status cell green with the same tolerance test that atualiza() applies to an
    // order, here on the product's totals.
    for (int r = 0; r < grdProdutos->rowCount(); ++r)
        if (ConferidoNaTolerancia(produtos_.value(r, u"QTD"_s).toDouble(), produtos_.value(r, u"QTDCONF_FAT"_s).toDouble(),
                                  produtos_.value(r, u"PERC_TOLERANCIA_FC"_s).toDouble()))
            grdProdutos->item(r, 9)->setBackground(QColor(0, 192, 0));
    // The list may come back shorter: with row 7 current before and 5 rows now, min(7, 4) selects
    // row 4, the last one.
    if (grdProdutos->rowCount() > 0)
        grdProdutos->setCurrentCell(std::min(antes, grdProdutos->rowCount() - 1), 0);
}

// Lists the orders of the current product, so the products grid must have its row set before this
// runs. Like carregaProdutos(), it keeps the row position, and the old rows if the query fails.
void TfrmCodeBarConfPesoProdPed::carregaPedidos()
{
    const int antes = std::max(0, grdPedidos->currentRow());
    try {
        pedidos_ = PRC_ERP_CB_ITEMPEDLOTE_PESO(db_, db::currentCompany(), lote_, produto(u"COD_PROD"_s));
    } catch (const Error &e) {
        MensagemSistema(u"Erro ao pesquisar pedidos relacionados ao produto selecionado do Lote. Msg Orig.: "_s +
                            e.message(),
                        u"E"_s);
        return;
    }
    PreencheGradeCodeBar(grdPedidos, colunasPedidos(), pedidos_);
    if (grdPedidos->rowCount() > 0)
        grdPedidos->setCurrentCell(std::min(antes, grdPedidos->rowCount() - 1), 0);
}

void TfrmCodeBarConfPesoProdPed::Iniciar()
{
    if (produtos_.isEmpty())
        return;
    // Without a current row, carregaPedidos() computes position 0 and starts at the first order.
    // Otherwise the row reached for the previous product would be kept.
    grdPedidos->setCurrentCell(-1, -1);
    carregaPedidos();
    if (pedidos_.isEmpty())
        return;
    edtQtdImpressoes->setValue(1);
    // setValue(1) emits no signal if the count was already 1, so the tare for the new product and
    // order has to be computed explicitly.
    recalculaTara();
    grdPedidos->setFocus();
}

// Takes the print count, the product's packaging weight and P.E quantity, and the current order's
// quantity. It overwrites a tare typed by hand, so a change of the count discards that typing.
void TfrmCodeBarConfPesoProdPed::recalculaTara()
{
    edtTara->setValue(TaraConferenciaPeso(edtQtdImpressoes->value(), produto(u"PESO_EMBALAGEM"_s).toDouble(),
                                          produto(u"PE_QTD"_s).toDouble(), pedido(u"QTD"_s).toDouble()));
}

void TfrmCodeBarConfPesoProdPed::QtdImpressoesAlterada()
{
    recalculaTara();
}

// Turning the tare off locks its box but keeps the value in it; Pesa() then ignores it. A net
// weight already on screen is not recomputed.
void TfrmCodeBarConfPesoProdPed::AlternaTara()
{
    tara_ = !tara_;
    lblPesoLiquido->setText(tara_ ? u"Peso Balança - Tara"_s : u"Peso Balança"_s);
    lblTara->setStyleSheet(tara_ ? u"color: green"_s : u"color: red"_s);
    edtTara->setReadOnly(!tara_);
}

// The number kept here is what Pesa() hands to pesaBalanca. F10 and F11 pass 1 and 2; another
// number would leave both labels black.
void TfrmCodeBarConfPesoProdPed::SelecionaBalanca(int balanca)
{
    balanca_ = balanca;
    lblBalanca1->setStyleSheet(balanca == 1 ? u"color: green"_s : u"color: black"_s);
    lblBalanca2->setStyleSheet(balanca == 2 ? u"color: green"_s : u"color: black"_s);
}

void TfrmCodeBarConfPesoProdPed::Pesa()
{
    const QString leitura = edtLeitura->text().trimmed();
    if (leitura.isEmpty() || pedidos_.isEmpty())
        return;
    if (leitura.size() != 38) {
        // The reading must equal one of the current product's two codes. It is known to be
        // non-empty by now, so a product without a bar code cannot match through its empty field.
        if (leitura != produto(u"PROCODBAR"_s).trimmed() && leitura != produto(u"PROCODBARPE"_s).trimmed()) {
            MensagemSistema(u"Código de Barras não confere com item posicionado."_s, u"I"_s);
            edtLeitura->clear();
            return;
        }
        const double lido = pesaBalanca ? pesaBalanca(balanca_) : 0;
        // With 12.500 read and a tare of 0.300 the net is 12.200; with the tare off it stays
        // 12.500. A reading of 0.200 would give -0.100, which is shown as 0 and stopped by the
        // check below.
        const double liquido = tara_ && edtTara->value() > 0 ? lido - edtTara->value() : lido;
        edtPesoLiquido->setValue(std::max(0.0, liquido));
        edtUltimoPeso->setValue(lido);
    }
    // Taken back from the box, so the recorded weight is the one on screen, rounded to three
    // decimals.
    const double liquido = edtPesoLiquido->value();
    // A scale failure also ends up here as 0. The reading is left in its box, so Enter tries the
    // scale again.
    if (liquido <= 0) {
        MensagemSistema(u"Não retornado peso da balança. Peso zerado ou problema no cálculo da tara."_s, u"I"_s);
        return;
    }
    const QString r = GravaPesagemItemPedido(db_, ConferenteAtual(), pedido(u"COD_PED"_s).toInt(),
                                             pedido(u"ITEM"_s).toInt(), produto(u"COD_PROD"_s), liquido, leitura,
                                             edtQtdImpressoes->value());
    // Success is the text "true" and anything else is the error message. LimpaPesoItemPedido()
    // differs: there an empty string means success.
    if (r != u"true"_s) {
        MensagemSistema(u"Erro ao gravar dados da leitura de peso. Msg Orig.: "_s + r, u"E"_s);
        edtLeitura->clear();
        edtPesoLiquido->setValue(0);
        return;
    }
    atualiza();
}

// Reloads both lists, prints the labels if the current order's item is now within tolerance, moves
// to the next order and resets the boxes for the next weighing.
void TfrmCodeBarConfPesoProdPed::atualiza()
{
    carregaProdutos();
    carregaPedidos();
    // The percentage comes from the product's row and is applied to the order's own quantities.
    const double p = produto(u"PERC_TOLERANCIA_FC"_s).toDouble();
    if (!pedidos_.isEmpty() && ConferidoNaTolerancia(pedido(u"QTD"_s).toDouble(), pedido(u"QTDCONF_FAT"_s).toDouble(), p)) {
        const int ped = pedido(u"COD_PED"_s).toInt();
        const int item = pedido(u"ITEM"_s).toInt();
        const EtiquetasPesoItem e = EtiquetasDoItemPesado(db_, db::currentCompany(), ped, item);
        // The print call is not given the text, so each text is stored just before its own print;
        // storing them all first would break that pairing. A failure is shown and the loop goes on
        // with the next label, the weight being recorded already.
        for (const QString &texto : e.textos) {
            try {
                PRC_ERP_INSERE_TEXTO_AUX_ETIQUETA(db_, db::currentCompany(), ped, item, texto);
                imprimeEtiqueta(pedido(u"COD_DIV"_s).toInt(), ped, e.pesoTotal, item);
            } catch (const Error &err) {
                MensagemSistema(u"ERRO ao imprimir etiqueta!\rMsg.Original : "_s + err.message(), u"E"_s);
            }
        }
        // On the last order the row stays where it is; moving to another product is left to the
        // operator.
        if (grdPedidos->currentRow() + 1 < grdPedidos->rowCount())
            grdPedidos->setCurrentCell(grdPedidos->currentRow() + 1, 0);
    }
    edtLeitura->clear();
    edtPesoLiquido->setValue(0);
    edtQtdImpressoes->setValue(1);
    edtQtdImpressoes->setFocus();
}

// Clears the recorded weight of the current order's item after a confirmation and, if the
// company's parameters demand it, a password. Declining either step leaves the data untouched.
void TfrmCodeBarConfPesoProdPed::LimpaPeso()
{
    if (pedidos_.isEmpty())
        return;
    if (!ConfirmacaoSistema(u"Deseja limpar o item %1-%2 ?"_s.arg(produto(u"COD_PROD"_s).trimmed(),
                                                                   produto(u"DESCRICAO"_s).trimmed()),
                            u"N"_s))
        return;
    // Uses the company's parameter row with the lowest division. With no row at all, no password
    // is asked.
    QSqlQuery p = db_.exec(u"SELECT COD_DIV, EXIGE_SENHA_LIMPAR_PROD_PED FROM LG_CODEBAR_PARAM WHERE COD_EMP = ?"
                           " ORDER BY COD_DIV LIMIT 1"_s,
                           {db::currentCompany()});
    const bool exigeSenha = p.next() && p.value(1).toString().trimmed() == u"S"_s;
    const int divisao = exigeSenha ? p.value(0).toInt() : 0;
    // Ends the query before the password check uses the same connection. Both values have to be
    // read before this, since finish() drops the result.
    p.finish();
    if (exigeSenha) {
        const QString senha = pedeSenha(u":: Desbloquear Limpar Peso ::"_s,
                                        u"Senha para desbloqueio para limpeza do peso do produto:"_s);
        if (senha.isEmpty())
            return;
        // Static, so one instance serves all windows of this class until the program ends, and
        // what it holds between attempts is not lost by closing the window.
        static app::ReleasePasswordCheck guarda;
        if (catalogue::LiberaSenhaCodeBar(db_, guarda, db::currentCompany(), divisao,
                                          catalogue::SenhaCodeBar::LimparProdPed,
                                          senha) != app::ResultadoLiberacao::Concedida) {
            MensagemSistema(u"Senha inválida!"_s, u"E"_s);
            return;
        }
    }
    const QString r = LimpaPesoItemPedido(db_, ConferenteAtual(), pedido(u"COD_PED"_s).toInt(),
                                          pedido(u"ITEM"_s).toInt(), NomeComputador());
    if (!r.isEmpty())
        MensagemSistema(u"Erro ao realizar limpeza da conferência do item. Msg Orig.: "_s + r, u"E"_s);
    // Runs after a failure too, so the grids show what the database holds.
    atualiza();
}

void TfrmCodeBarConfPesoProdPed::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // Swallowed here, because QDialog would answer Enter by clicking its default button. The line
    // edits still emit returnPressed, which does not depend on this handler.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return;
    case Qt::Key_F8:
        AlternaTara();
        return;
    case Qt::Key_F10:
        SelecionaBalanca(1);
        return;
    case Qt::Key_F11:
        SelecionaBalanca(2);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Enter in the products grid acts as "Iniciar", and F12 clears a weight only while the orders grid
// has the focus. Returning true keeps the key from the grid.
bool TfrmCodeBarConfPesoProdPed::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (watched == grdProdutos && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
            Iniciar();
            return true;
        }
        if (watched == grdPedidos && k == Qt::Key_F12) {
            LimpaPeso();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvo::barcode
