/*
 * Fills a read-only panel of three linked grids: item prices and margins, the price lists of the
 * selected product, and the quantity bands of the selected list. Control runs downwards: a row
 * change in the first grid calls linhaPrecoAlterada, which has the lists reloaded, and
 * listaAlterada then reloads the bands for the current list. A DatasetModel stands between each
 * dataset and its grid; it is detached before the dataset is refilled and attached again
 * afterwards. The product code in produtoListas_ ties lists to bands and saves repeated queries.
 * Loading waits for the first show.
 */
#include "sales/ui/frm_info_adc_itens_ped.h"

#include "framework/core/format_float.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "sales/info_adc_itens_pedido.h"
#include "sales/tdm_venda.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::sales {

namespace {

// The literals hold accented letters, so they are decoded as UTF-8.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// The panel's prices and margins are texts; they line up on the right like numbers.
class AlinhaValores : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Counts on the column order set in carregaPainel: item, product and description take 0 to
        // 2, the two prices and the margin 3 to 5. A column put in before the prices must move
        // this limit.
        if (role == Qt::TextAlignmentRole && index.column() >= 3)
            return QVariant::fromValue(Qt::AlignVCenter | Qt::AlignRight);
        return QIdentityProxyModel::data(index, role);
    }
};

// Editing is shut off in the view and in the model alike. The view does not take ownership of the
// model, which stays with its own parent.
QTableView *criaGrid(QWidget *parent, const char *nome, db::DatasetModel *model)
{
    auto *g = new QTableView(parent);
    g->setObjectName(text(nome));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setDefaultSectionSize(22);
    g->horizontalHeader()->setStretchLastSection(true);
    model->setReadOnly(true);
    g->setModel(model);
    return g;
}

struct Coluna {
    const char *campo, *titulo, *formato;
};

// Titles and formats of a query's columns (after it opened); the others are hidden.
void formataColunas(db::Dataset &d, std::initializer_list<Coluna> colunas)
{
    // Hiding everything first keeps a column the query gains later out of the grid until a caller
    // lists it.
    for (int i = 0; i < d.FieldCount(); ++i)
        d.Fields(i).SetVisible(false);
    for (const Coluna &c : colunas) {
        // A listed name that the dataset lacks is skipped without an error.
        db::Field *f = d.FindField(text(c.campo));
        if (!f)
            continue;
        f->SetVisible(true);
        f->SetDisplayLabel(text(c.titulo));
        // An empty format leaves the field's display format as it was. The pointer must not be
        // null, because its first character is read.
        if (*c.formato)
            f->SetDisplayFormat(text(c.formato));
    }
}

} // namespace

// The price dataset is a client one with no connection, filled from computed values, while the two
// queries run on the connection of `dm`. The window keeps `dm` by reference, so it must outlive
// the window.
TfrmInfoAdcItensPed::TfrmInfoAdcItensPed(Tdm_venda &dm, QWidget *parent)
    : TfrmTempNewForm(parent), cdsPrecosCompra(nullptr, db::Dataset::Kind::Client),
      adoqryConsListaPreco(dm.Connection()), adoqryConsPromCrit(dm.Connection()), dm_(dm)
{
    setObjectName(text("frmInfoAdcItensPed"));
    setWindowTitle(Caption());
    cdsPrecosCompra.setName(text("cdsPrecosCompra"));
    adoqryConsListaPreco.setName(text("adoqryConsListaPreco"));
    adoqryConsPromCrit.setName(text("adoqryConsPromCrit"));

    auto *layout = new QVBoxLayout(body());
    auto *margem = new QHBoxLayout;
    margem->addWidget(new QLabel(text("Margem de Lucro do Pedido (%):"), body()));
    edtMargemPedido = new QLineEdit(body());
    edtMargemPedido->setObjectName(text("edtMargemPedido"));
    edtMargemPedido->setReadOnly(true);
    edtMargemPedido->setAlignment(Qt::AlignRight);
    edtMargemPedido->setMaximumWidth(120);
    margem->addWidget(edtMargemPedido);
    margem->addStretch(1);
    layout->addLayout(margem);

    auto *divisao = new QSplitter(Qt::Vertical, body());
    precosModel_ = new db::DatasetModel(nullptr, this);
    grdPrecosCompra = criaGrid(divisao, "grdPrecosCompra", precosModel_);
    // The proxy replaces the model that criaGrid had set on this grid. It keeps row numbers
    // unchanged, so a row of the grid is the same row in precosModel_.
    auto *alinhados = new AlinhaValores(this);
    alinhados->setSourceModel(precosModel_);
    grdPrecosCompra->setModel(alinhados);
    auto *listas = new QWidget(divisao);
    auto *listasLayout = new QHBoxLayout(listas);
    listasLayout->setContentsMargins(0, 0, 0, 0);
    listasModel_ = new db::DatasetModel(nullptr, this);
    grdListasPreco = criaGrid(listas, "grdListasPreco", listasModel_);
    faixasModel_ = new db::DatasetModel(nullptr, this);
    grdPromCrit = criaGrid(listas, "grdPromCrit", faixasModel_);
    for (QTableView *g : {grdListasPreco, grdPromCrit})
        g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    listasLayout->addWidget(grdListasPreco, 1);
    listasLayout->addWidget(grdPromCrit, 1);
    divisao->addWidget(grdPrecosCompra);
    divisao->addWidget(listas);
    layout->addWidget(divisao, 1);

    connect(precosModel_, &db::DatasetModel::currentRowChanged, this,
            [this] { ui::guarded([this] { linhaPrecoAlterada(); }); });
    connect(listasModel_, &db::DatasetModel::currentRowChanged, this,
            [this] { ui::guarded([this] { listaAlterada(); }); });
    // A click moves the model's current row, and the currentRowChanged connections above do the
    // reloading. The row needs no mapping through the proxy.
    connect(grdPrecosCompra, &QTableView::clicked, this, [this](const QModelIndex &index) {
        ui::guarded([this, index] { precosModel_->setCurrentRow(index.row()); });
    });
    connect(grdListasPreco, &QTableView::clicked, this, [this](const QModelIndex &index) {
        ui::guarded([this, index] { listasModel_->setCurrentRow(index.row()); });
    });
    resize(1080, 560);
}

// The datasets are members and die before the QObject base deletes its child models, so the models
// must let go of them here.
TfrmInfoAdcItensPed::~TfrmInfoAdcItensPed()
{
    precosModel_->setDataset(nullptr);
    listasModel_->setDataset(nullptr);
    faixasModel_->setDataset(nullptr);
}

QString TfrmInfoAdcItensPed::Caption()
{
    return text(":: Informações do Pedido ::");
}

void TfrmInfoAdcItensPed::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (mostrado_)
        return;
    // Set before the load, so a later show does not load again even if this one fails.
    mostrado_ = true;
    ui::guarded([this] { carregaPainel(); });
}

void TfrmInfoAdcItensPed::carregaPainel()
{
    db::Dataset &itens = dm_.tbPed_item;
    // The current item is noted before the item dataset is handed to MontaPainelPrecos; 0 stands
    // for no open or an empty item table.
    const int itemAtual =
        itens.Active() && !itens.IsEmpty() ? itens.FieldByName(text("ITEM")).AsInteger() : 0;
    const PainelPrecos painel =
        MontaPainelPrecos(dm_.Connection(), db::currentCompany(), itens,
                          dm_.tbPedido.FieldByName(text("VR_PEDIDO")).AsFloat());
    // The model is detached while the dataset behind it is refilled.
    precosModel_->setDataset(nullptr);
    PreencheCdsPrecosCompra(cdsPrecosCompra, painel);
    formataColunas(cdsPrecosCompra, {{"ITEM", "Item", ""},
                                     {"PRODUTO", "Produto", ""},
                                     {"DESCRICAO", "Descrição", ""},
                                     {"PRECO_VENDA", "Preço Venda", ""},
                                     {"PRECO_COMPRA", "Preço Compra", ""},
                                     {"MARGEM_LUCRO", "Margem Lucro (%)", ""}});
    // Puts the panel on the item that was current in the order, before the model is attached.
    cdsPrecosCompra.Locate(text("ITEM"), QString::number(itemAtual));
    precosModel_->setDataset(&cdsPrecosCompra);
    grdPrecosCompra->setColumnWidth(0, 50);
    grdPrecosCompra->setColumnWidth(1, 90);
    grdPrecosCompra->setColumnWidth(2, 330);
    grdPrecosCompra->setColumnWidth(3, 110);
    grdPrecosCompra->setColumnWidth(4, 110);
    if (precosModel_->currentRow() >= 0)
        grdPrecosCompra->selectRow(precosModel_->currentRow());
    edtMargemPedido->setText(formatFloat(text("#,##0.00"), painel.margemPedido));
    // Called directly so that the lower grids are filled whether or not attaching the dataset
    // signalled a row change; a second call for the same product returns early.
    linhaPrecoAlterada();
    grdPrecosCompra->setFocus();
}

void TfrmInfoAdcItensPed::linhaPrecoAlterada()
{
    if (!cdsPrecosCompra.Active() || cdsPrecosCompra.IsEmpty())
        return;
    const QString produto = cdsPrecosCompra.FieldByName(text("PRODUTO")).AsString();
    if (!produto.isEmpty())
        CarregaListasPrecoProduto(produto);
}

void TfrmInfoAdcItensPed::CarregaListasPrecoProduto(const QString &produto)
{
    // " 42 " gives code 42; "A12" is no number and leaves the grids as they are.
    bool numero = false;
    const int codigo = produto.trimmed().toInt(&numero);
    // The same product is not queried twice, but a closed query is opened again even for the same
    // code.
    if (!numero || (codigo == produtoListas_ && adoqryConsListaPreco.Active()))
        return;
    // Must be set before listaAlterada runs, which filters the bands by this code.
    produtoListas_ = codigo;
    listasModel_->setDataset(nullptr);
    sales::CarregaListasPrecoProduto(adoqryConsListaPreco, db::currentCompany(), codigo);
    formataColunas(adoqryConsListaPreco, {{"COD_LSTPRC", "Lista", ""},
                                          {"ABREVIACAO", "Abreviação", ""},
                                          {"VR_VENDA", "Valor Venda", "#,##0.00"},
                                          {"ATIVO", "Ativo", ""},
                                          {"DESCONTO_MAXIMO", "Desc. Máximo (%)", "#,##0.00"},
                                          {"VLR_MIN", "Valor Mínimo", "#,##0.00"}});
    listasModel_->setDataset(&adoqryConsListaPreco);
    listaAlterada();
}

void TfrmInfoAdcItensPed::listaAlterada()
{
    // Detached first, since the query behind this grid is either closed or run again below.
    faixasModel_->setDataset(nullptr);
    // Without a price list there is nothing to look up, so the bands of the previous product are
    // closed rather than left on display.
    if (!adoqryConsListaPreco.Active() || adoqryConsListaPreco.IsEmpty()) {
        adoqryConsPromCrit.Close();
        return;
    }
    CarregaPromocoesQuantidade(adoqryConsPromCrit, db::currentCompany(),
                               adoqryConsListaPreco.FieldByName(text("COD_LSTPRC")).AsString(),
                               produtoListas_);
    formataColunas(adoqryConsPromCrit, {{"QTD_MIN", "Qtd. Mínima", "#,##0.000"},
                                        {"QTD_MAX", "Qtd. Máxima", "#,##0.000"},
                                        {"UNID", "Unid.", ""},
                                        {"PERC_DESCONTO", "Desconto (%)", "#,##0.00"},
                                        {"VLR_VENDA", "Valor Venda", "#,##0.00"},
                                        {"PERC_REAJUSTE", "Reajuste (%)", "#,##0.00"}});
    faixasModel_->setDataset(&adoqryConsPromCrit);
}

} // namespace tarvo::sales
