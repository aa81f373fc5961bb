/*
 * Lists purchase order lines in a single grid, fed by a row source function instead of an SQL text
 * set on the dataset. The constructor hides the lower half of the base form, installs the hooks of
 * linhas_ and opens it on a source that gives only the columns. A search checks both dates, packs
 * company, period and product into a filter and reopens linhas_ on a source that runs
 * LinhasHistoricoProduto with it. The double click then reads company and order from the current
 * line.
 */
#include "purchasing/ui/frm_cons_hist_comp_prod.h"

#include "framework/core/dates.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "purchasing/historico_compras_produto.h"
#include "purchasing/pedido_compra_regras.h"
#include "purchasing/ui/consultas_compras.h"
#include "stock/tdm_est.h"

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

// A date of the period, or a refusal shown.
std::optional<QDate> dataInformada(QLineEdit *edit, const QString &nome)
{
    // An untouched date edit still holds the slashes of its mask, so they are removed before
    // testing for blank: "  /  /  " counts as not informed, while "01/13/24" goes on to the parser
    // and is refused as invalid.
    if (QString(edit->text()).remove(u'/').trimmed().isEmpty()) {
        MensagemSistema(nome + u" deve ser informada !"_s, u"I"_s);
        edit->setFocus();
        return std::nullopt;
    }
    const std::optional<QDate> data = lerDataBR(edit->text());
    // The typed text is repeated in the message, and the focus goes back to the edit so that it
    // can be corrected. The empty result tells the caller to stop.
    if (!data) {
        MensagemSistema(nome + u" "_s + edit->text() + u" inválida"_s, u"I"_s);
        edit->setFocus();
    }
    return data;
}

} // namespace

TfrmConsHistCompProd::TfrmConsHistCompProd(db::Database &db, QWidget *parent)
    : TfrmTempGridToGrid(parent), db_(db), linhas_(db)
{
    setObjectName(u"frmConsHistCompProd"_s);
    setWindowTitle(Caption());
    lblGridSup->setText(u"Pedido"_s);
    ckbSYSPerObrigatorio->setChecked(true);
    for (QWidget *w : std::initializer_list<QWidget *>{spbTdsBaixo, spbBaixo, spbCima, spbTdsCima,
                                                       lblGridInf, dbGridMainInf})
        w->hide();
    actLocalizar->setText(u"Pesquisar"_s);

    auto *topo = new QGridLayout;
    topo->addWidget(new QLabel(u"Produto"_s, this), 0, 0);
    edtProduto = new QLineEdit(this);
    edtProduto->setObjectName(u"edtProduto"_s);
    edtProduto->setReadOnly(true);
    topo->addWidget(edtProduto, 1, 0);
    btnPesqProd = new QPushButton(u"..."_s, this);
    btnPesqProd->setObjectName(u"btnPesqProd"_s);
    btnPesqProd->setToolTip(u"Pesquisar Produto"_s);
    btnPesqProd->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    btnCancProd = new QPushButton(u"X"_s, this);
    btnCancProd->setObjectName(u"btnCancProd"_s);
    topo->addWidget(btnPesqProd, 1, 1);
    topo->addWidget(btnCancProd, 1, 2);
    qobject_cast<QVBoxLayout *>(layout())->insertLayout(0, topo);
    connect(btnPesqProd, &QPushButton::clicked, this, [this] { actPesqProdExecute(); });
    connect(btnCancProd, &QPushButton::clicked, this, [this] { escolheProduto(0, {}); });
    connect(dbGridMainSup, &QTableView::doubleClicked, this, [this] { dbGridMainSupDblClick(); });

    // The calculated column and both hooks are set before Open, since AfterOpen looks the column
    // up by name.
    linhas_.addCalculatedText("DESCR_SITUACAO", 30);
    linhas_.OnCalcFields = [](db::Dataset &d) {
        d.FieldByName(u"DESCR_SITUACAO"_s)
            .SetValue(DescricaoSituacaoPedido(d.FieldByName(u"SITUACAO"_s).AsString().trimmed(),
                                              d.FieldByName(u"GERADO_XML"_s).AsString().trimmed()));
    };
    // Hides all fields and shows the listed ones; COD_EMP stays hidden but is still needed by the
    // double click.
    linhas_.AfterOpen = [](db::Dataset &d) {
        for (int i = 0; i < d.FieldCount(); ++i)
            d.Fields(i).SetVisible(false);
        for (const auto &[nome, titulo] :
             QList<QPair<QString, QString>>{{u"COD_PED"_s, u"Pedido"_s},
                                            {u"FORNECEDOR"_s, u"Fornecedor"_s},
                                            {u"DESC_CPG"_s, u"Cond.Pagamento"_s},
                                            {u"DATA"_s, u"Data"_s},
                                            {u"VR_UNIT"_s, u"Vr. Unit"_s},
                                            {u"DESCR_SITUACAO"_s, u"Situação"_s},
                                            {u"VALOR"_s, u"VALOR"_s},
                                            {u"QTD"_s, u"QTD"_s}}) {
            d.FieldByName(nome).SetDisplayLabel(titulo);
            d.FieldByName(nome).SetVisible(true);
        }
        // Unit prices show ten decimals and line values two, so a price such as 0.0125 is not
        // displayed as 0.01.
        d.FieldByName(u"VR_UNIT"_s).SetDisplayFormat(u"#,##0.0000000000"_s);
        d.FieldByName(u"VALOR"_s).SetDisplayFormat(u"#,##0.00"_s);
    };
    // Opened on no line: the grid shows its titles, and no row, before the first search.
    linhas_.setRowSource(ColunasHistoricoProduto);
    linhas_.Open();
    // The null second dataset tells the base form that there is no detail list.
    setDatasets(&linhas_, nullptr);
}

// Defined here and not in the header, because destroying estoque_ needs the full type
// stock::Tdm_est, which the header only declares.
TfrmConsHistCompProd::~TfrmConsHistCompProd() = default;

QString TfrmConsHistCompProd::Caption()
{
    return u":: Consulta Sugestão de Compras por Produto ::"_s;
}

// Stores the filter only; the grid changes at the next search. Code 0 with an empty text means
// every product.
void TfrmConsHistCompProd::escolheProduto(int codigo, const QString &descricao)
{
    produto_ = codigo;
    edtProduto->setText(descricao);
}

void TfrmConsHistCompProd::actPesqProdExecute()
{
    if (const auto produto = EscolheProduto(db_, estoque_, this))
        escolheProduto(produto->codigo, produto->descricao);
}

// Checks run in order and stop at the first failure, so the user gets one message at a time and
// the previous list stays open. Unlike the date checks, a missing product does not stop the
// search.
bool TfrmConsHistCompProd::actLocalizarExecute()
{
    if (!TfrmTempGridToGrid::actLocalizarExecute())
        return false;
    const std::optional<QDate> inicio = dataInformada(mskDtIni, u"Data Inicial"_s);
    if (!inicio)
        return false;
    const std::optional<QDate> fim = dataInformada(mskDtFim, u"Data Final"_s);
    if (!fim)
        return false;
    FiltroHistoricoProduto filtro;
    filtro.empresa = db::currentCompany();
    // Orders carry a time: the period ends before the day after the final date.
    filtro.inicio = QDateTime(*inicio, QTime(0, 0));
    filtro.fim = QDateTime(fim->addDays(1), QTime(0, 0));
    // Without a chosen product the field keeps its default. The code goes in as text, as the
    // filter expects.
    if (produto_ != 0 && !edtProduto->text().isEmpty())
        filtro.produto = QString::number(produto_);
    linhas_.Close();
    // The filter is captured by value because the source is kept by linhas_ and may run after this
    // method has returned, when the local filter no longer exists.
    linhas_.setRowSource([this, filtro] { return LinhasHistoricoProduto(db_, filtro); });
    linhas_.Open();
    setDatasets(&linhas_, nullptr);
    return true;
}

QWidget *TfrmConsHistCompProd::dbGridMainSupDblClick()
{
    // An inactive or empty dataset has no line to read, so no window is opened and null is
    // returned.
    if (!linhas_.Active() || linhas_.IsEmpty())
        return nullptr;
    return AbrePedidoCompra(db_, linhas_.FieldByName(u"COD_EMP"_s).AsInteger(),
                            linhas_.FieldByName(u"COD_PED"_s).AsInteger());
}

} // namespace tarvo::purchasing
