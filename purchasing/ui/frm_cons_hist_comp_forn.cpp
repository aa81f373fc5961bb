/*
 * Runs a master and detail query over purchase orders: pedidos_ feeds the upper grid and the item
 * dataset of dm_ the lower one. The constructor builds the filter row, installs the dataset hooks
 * and then opens both datasets on no row, so the hooks already shape the first empty grids.
 * Lookups only store a code and its text; nothing is read until actLocalizarExecute turns them
 * into SQL with positional parameters. From then on the scroll hook of pedidos_ reopens the items
 * for the order under the cursor. AbreDoPedido takes the same path with its filters filled in by
 * code.
 */
#include "purchasing/ui/frm_cons_hist_comp_forn.h"

#include "framework/core/dates.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "purchasing/pedido_compra_regras.h"
#include "purchasing/ui/consultas_compras.h"
#include "stock/tdm_est.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::purchasing {

namespace {

using namespace Qt::StringLiterals;

// "Situação": the status code of each item ("TODOS": none).
const char *const kSituacoes[][2] = {{"TODOS", ""},
                                     {"ABERTO", "A"},
                                     {"APROVADO", "P"},
                                     {"FINALIZADO", "F"},
                                     {"FINALIZ. DIVERGENTE", "D"}};

QPushButton *botao(QWidget *pai, const QString &nome, const QString &texto, const QString &dica)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setToolTip(dica);
    return b;
}

// The orders' columns and their buyer, before the filter's WHERE.
QString selectPedidos()
{
    // The LEFT JOIN keeps orders whose buyer is not registered, with an empty name. Callers append
    // their WHERE directly, so the text must end in a blank and keep the alias P. COD_EMP,
    // SITUACAO and GERADO_XML get no column in the grid but are read by the double click and the
    // calculated status.
    return u"SELECT P.COD_EMP, P.COD_PED, P.DATA, P.VALOR, C.NOME, P.SITUACAO, "
           "P.GERADO_XML, P.PREV_ENTREGA, P.AUTORIZADOR, P.DT_HORA_AUT, P.COD_FORN "
           "FROM CC_PEDIDO P LEFT JOIN CC_COMPRADOR C ON C.COD_EMP = P.COD_EMP "
           "AND C.COD_COMPRADOR = P.COD_COMPRADOR "_s;
}

} // namespace

TfrmConsHistCompForn::TfrmConsHistCompForn(db::Database &db, QWidget *parent)
    : TfrmTempGridToGrid(parent), db_(db), dm_(db), pedidos_(db)
{
    setObjectName(u"frmConsHistCompForn"_s);
    setWindowTitle(Caption());
    lblGridSup->setText(u"Pedido"_s);
    lblGridInf->setText(u"Detalhes do Pedido"_s);
    ckbSYSPerObrigatorio->setChecked(true);
    for (QToolButton *b : {spbTdsBaixo, spbBaixo, spbCima, spbTdsCima})
        b->hide();

    auto *topo = new QGridLayout;
    topo->addWidget(new QLabel(u"Fornecedor"_s, this), 0, 0);
    edtFornecedor = new QLineEdit(this);
    edtFornecedor->setObjectName(u"edtFornecedor"_s);
    edtFornecedor->setReadOnly(true);
    topo->addWidget(edtFornecedor, 1, 0);
    btnPesqForn = botao(this, u"btnPesqForn"_s, u"..."_s, u"Pesquisar Fornecedor"_s);
    btnPesqForn->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    btnCancForn = botao(this, u"btnCancForn"_s, u"X"_s, QString());
    topo->addWidget(btnPesqForn, 1, 1);
    topo->addWidget(btnCancForn, 1, 2);
    topo->addWidget(new QLabel(u"Produto"_s, this), 0, 3);
    edtProduto = new QLineEdit(this);
    edtProduto->setObjectName(u"edtProduto"_s);
    edtProduto->setReadOnly(true);
    topo->addWidget(edtProduto, 1, 3);
    btnPesqProd = botao(this, u"btnPesqProd"_s, u"..."_s, u"Pesquisar Produto"_s);
    btnPesqProd->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    btnCancProd = botao(this, u"btnCancProd"_s, u"X"_s, QString());
    topo->addWidget(btnPesqProd, 1, 4);
    topo->addWidget(btnCancProd, 1, 5);
    topo->addWidget(new QLabel(u"Situação"_s, this), 0, 6);
    cbbSituacao = new QComboBox(this);
    cbbSituacao->setObjectName(u"cbbSituacao"_s);
    // The status code travels as item data, so the search reads currentData() and the captions can
    // change without touching the SQL.
    for (const auto &[texto, codigo] : kSituacoes)
        cbbSituacao->addItem(QString::fromUtf8(texto), QLatin1String(codigo));
    topo->addWidget(cbbSituacao, 1, 6);
    topo->addWidget(new QLabel(u"Total"_s, this), 0, 7);
    lblTotal = new QLabel(u"0"_s, this);
    lblTotal->setObjectName(u"lblTotal"_s);
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    topo->addWidget(lblTotal, 1, 7);
    // Relies on the base form's top layout being a QVBoxLayout; index 0 puts the filter row above
    // everything the base has laid out.
    qobject_cast<QVBoxLayout *>(layout())->insertLayout(0, topo);

    connect(btnPesqForn, &QPushButton::clicked, this, [this] { actPesqFornExecute(); });
    connect(btnPesqProd, &QPushButton::clicked, this, [this] { actPesqProdExecute(); });
    // Clearing means code 0 and an empty text, the pair that the search takes as no filter. The
    // list on screen stays as it is until the next search.
    connect(btnCancForn, &QPushButton::clicked, this, [this] { escolheFornecedor(0, {}); });
    connect(btnCancProd, &QPushButton::clicked, this, [this] { escolheProduto(0, {}); });
    connect(dbGridMainSup, &QTableView::doubleClicked, this, [this] { dbGridMainSupDblClick(); });

    // Declared before the first Open because AfterOpen looks DESCR_SITUACAO up by name.
    pedidos_.addCalculatedText("DESCR_SITUACAO", 30);
    // The status shown depends on two columns, SITUACAO and GERADO_XML; both are trimmed so that
    // padding blanks do not reach the rule.
    pedidos_.OnCalcFields = [](db::Dataset &d) {
        d.FieldByName(u"DESCR_SITUACAO"_s)
            .SetValue(DescricaoSituacaoPedido(d.FieldByName(u"SITUACAO"_s).AsString().trimmed(),
                                              d.FieldByName(u"GERADO_XML"_s).AsString().trimmed()));
    };
    // Hides every field first and then shows the listed ones, so a column added to the SELECT
    // stays out of the grid until it gets a title here, yet remains readable by code.
    pedidos_.AfterOpen = [](db::Dataset &d) {
        for (int i = 0; i < d.FieldCount(); ++i)
            d.Fields(i).SetVisible(false);
        for (const auto &[nome, titulo] :
             QList<QPair<QString, QString>>{{u"COD_PED"_s, u"Pedido"_s},
                                            {u"DATA"_s, u"Data"_s},
                                            {u"VALOR"_s, u"Valor Total"_s},
                                            {u"NOME"_s, u"Comprador"_s},
                                            {u"DESCR_SITUACAO"_s, u"Situação"_s},
                                            {u"PREV_ENTREGA"_s, u"Prev.Entrega"_s},
                                            {u"AUTORIZADOR"_s, u"Autorizador"_s},
                                            {u"DT_HORA_AUT"_s, u"Dt/Hora Autorização"_s}}) {
            d.FieldByName(nome).SetDisplayLabel(titulo);
            d.FieldByName(nome).SetVisible(true);
        }
        d.FieldByName(u"VALOR"_s).SetDisplayFormat(u"#,##0.00"_s);
    };
    // Keeps the lower grid on the current order. An empty list passes a null order, which leaves
    // the items without rows instead of showing those of an earlier order.
    pedidos_.AfterScroll = [this](db::Dataset &d) {
        dm_.AbreItens(d.IsEmpty() ? QVariant() : d.FieldByName(u"COD_PED"_s).Value());
    };
    // Same hide-then-show scheme for the items; it is set before AbreItens is first called below,
    // so the titles are there from the start.
    dm_.adodtsPed_Compra_Item.AfterOpen = [](db::Dataset &d) {
        for (int i = 0; i < d.FieldCount(); ++i)
            d.Fields(i).SetVisible(false);
        for (const auto &[nome, titulo] :
             QList<QPair<QString, QString>>{{u"ITEM"_s, u"Item"_s},
                                            {u"COD_PED"_s, u"Pedido"_s},
                                            {u"DESCRICAO"_s, u"Descrição"_s},
                                            {u"UNID"_s, u"Unid."_s},
                                            {u"VR_UNIT"_s, u"Vr. Unit."_s},
                                            {u"VR_TOTAL"_s, u"Vt. Total"_s},
                                            {u"DESCR_SITUACAO"_s, u"Situação"_s},
                                            {u"OBS"_s, u"Observação"_s},
                                            {u"QTD"_s, u"QTD"_s}}) {
            d.FieldByName(nome).SetDisplayLabel(titulo);
            d.FieldByName(nome).SetVisible(true);
        }
    };
    // Opened on no order: both grids show their titles, and no row, before the first search.
    pedidos_.setSql(selectPedidos() + u"WHERE P.COD_EMP = ? AND 1 = 0"_s);
    pedidos_.setParams({db::currentCompany()});
    pedidos_.Open();
    dm_.AbreItens(QVariant());
    setDatasets(&pedidos_, &dm_.adodtsPed_Compra_Item);
}

// The scroll hook captures this and uses dm_, so it is removed before the members are destroyed.
// Being defined here also matters: estoque_ is a unique_ptr to a type the header only declares,
// and deleting it needs the full type included above.
TfrmConsHistCompForn::~TfrmConsHistCompForn()
{
    pedidos_.AfterScroll = nullptr;
}

QString TfrmConsHistCompForn::Caption()
{
    return u":: Consulta Histórico de Compras por Fornecedor ::"_s;
}

// Code and text are set together because the search tests both; setting one alone would leave the
// filter out.
void TfrmConsHistCompForn::escolheFornecedor(int codigo, const QString &fantasia)
{
    fornecedor_ = codigo;
    edtFornecedor->setText(fantasia);
}

void TfrmConsHistCompForn::escolheProduto(int codigo, const QString &descricao)
{
    produto_ = codigo;
    edtProduto->setText(descricao);
}

// A lookup that returns nothing leaves the earlier supplier in place.
void TfrmConsHistCompForn::actPesqFornExecute()
{
    if (const auto fornecedor = EscolheFornecedor(db_, this))
        escolheFornecedor(fornecedor->codigo, fornecedor->fantasia);
}

void TfrmConsHistCompForn::actPesqProdExecute()
{
    if (const auto produto = EscolheProduto(db_, estoque_, this))
        escolheProduto(produto->codigo, produto->descricao);
}

// Returns false when the base form refuses the search or a date cannot be read, and the current
// list is then untouched. A search that finds no order still returns true, after its message.
bool TfrmConsHistCompForn::actLocalizarExecute()
{
    if (!TfrmTempGridToGrid::actLocalizarExecute())
        return false;
    const std::optional<QDate> inicio = lerDataBR(mskDtIni->text());
    const std::optional<QDate> fim = lerDataBR(mskDtFim->text());
    if (!inicio || !fim)
        return false;
    // The period is half open because DATA can carry a time: for 01/03 to 31/03 the bounds are
    // 01/03 00:00 and 01/04 00:00, so an order of 31/03 at 18:30 is included.
    QString sql = selectPedidos() + u"WHERE P.COD_EMP = ? AND P.DATA >= ? AND P.DATA < ?"_s;
    QVariantList valores{db::currentCompany(), QDateTime(*inicio, QTime(0, 0)),
                         QDateTime(fim->addDays(1), QTime(0, 0))};
    const QString situacao = cbbSituacao->currentData().toString();
    // Each condition adds its mark and its value in the same step, which keeps the positional
    // parameters aligned. With every status, supplier 12 and product 7 the values are company,
    // start, end, 12 and "7".
    if (!situacao.isEmpty()) {
        sql += u" AND P.SITUACAO = ?"_s;
        valores << situacao;
    }
    if (fornecedor_ != 0 && !edtFornecedor->text().isEmpty()) {
        sql += u" AND P.COD_FORN = ?"_s;
        valores << fornecedor_;
    }
    if (produto_ != 0 && !edtProduto->text().isEmpty()) {
        // EXISTS keeps an order with two lines of the product once; the lines' company no
        // constant of theirs (+ 0), so that PostgreSQL on a database never analysed does not
        // read the company's lines again for each order.
        sql += u" AND EXISTS (SELECT 1 FROM CC_PED_ITEM I WHERE I.COD_EMP = P.COD_EMP + 0 "
               "AND I.COD_PED = P.COD_PED AND I.COD_PROD = ?)"_s;
        // The product code is bound as text, unlike the supplier's, which is bound as an integer.
        valores << QString::number(produto_);
    }
    sql += u" ORDER BY P.DATA DESC, P.COD_PED DESC"_s;
    pedidos_.Close();
    pedidos_.setSql(sql);
    pedidos_.setParams(valores);
    pedidos_.Open();
    setDatasets(&pedidos_, &dm_.adodtsPed_Compra_Item);
    // Adds up the orders by walking the dataset itself, which moves the cursor to the end; the
    // First() below brings it back to the newest order.
    double total = 0;
    for (pedidos_.First(); !pedidos_.Eof(); pedidos_.Next())
        total += pedidos_.FieldByName(u"VALOR"_s).AsFloat();
    lblTotal->setText(formatFloat(u"#,###,##0.00"_s, total));
    pedidos_.First();
    // The items are emptied explicitly, so none from the previous search remain below an empty
    // list.
    if (pedidos_.IsEmpty()) {
        dm_.AbreItens(QVariant());
        MensagemSistema(u"Pedido não encontrado neste intervalo de datas"_s, u"I"_s);
    }
    return true;
}

void TfrmConsHistCompForn::AbreDoPedido(int fornecedor, const QDate &dataPedido)
{
    const auto dados = LeFornecedor(db_, db::currentCompany(), fornecedor);
    escolheFornecedor(fornecedor, dados ? dados->value(1) : QString());
    edtFornecedor->setEnabled(false);
    btnCancForn->setEnabled(false);
    cbbSituacao->setCurrentIndex(0);
    mskDtIni->setText(dataPedido.toString(u"dd/MM/yy"_s));
    // Today is taken from the database server, not from the workstation's clock. Both dates go in
    // as text because the search reads them back from the edits.
    mskDtFim->setText(db_.serverDateTime().date().toString(u"dd/MM/yy"_s));
    actLocalizarExecute();
}

// Returns null when there is no order under the cursor. Company and order number are both read
// from the row, since together they identify the order.
QWidget *TfrmConsHistCompForn::dbGridMainSupDblClick()
{
    if (!pedidos_.Active() || pedidos_.IsEmpty())
        return nullptr;
    return AbrePedidoCompra(db_, pedidos_.FieldByName(u"COD_EMP"_s).AsInteger(),
                            pedidos_.FieldByName(u"COD_PED"_s).AsInteger());
}

} // namespace tarvo::purchasing
