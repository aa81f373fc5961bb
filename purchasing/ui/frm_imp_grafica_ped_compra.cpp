/*
 * Searches the current company's purchase orders of one supplier within a date range, then prints
 * or mails the order on the current row. The supplier code is kept in fornecedor_ and the result
 * in pedidos_, the dataset shared by the table, the print and the mail. A supplier has to be
 * chosen before a search runs, and opening the supplier choice closes the previous result, so the
 * orders listed do not belong to a supplier other than the one shown. Printing reports its errors
 * as messages and then returns an empty document.
 */
#include "purchasing/ui/frm_imp_grafica_ped_compra.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/grid_defaults.h"
#include "purchasing/impressao_pedido_compra.h"
#include "purchasing/ui/consultas_compras.h"
#include "purchasing/ui/frm_env_ped_compra_email.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::purchasing {

namespace {

using namespace Qt::StringLiterals;

QDateEdit *criaData(QWidget *parent, const QString &nome)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(nome);
    edit->setDisplayFormat(u"dd/MM/yyyy"_s);
    edit->setCalendarPopup(true);
    return edit;
}

} // namespace

TfrmImpGraficaPedCompra::TfrmImpGraficaPedCompra(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), pedidos_(db)
{
    setObjectName(u"frmImpGraficaPedCompra"_s);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(body());
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(u"Fornecedor"_s, body()));
    edtFornecedor = new QLineEdit(body());
    edtFornecedor->setObjectName(u"edtFornecedor"_s);
    edtFornecedor->setReadOnly(true);
    topo->addWidget(edtFornecedor, 1);
    btnPesqCli = new QPushButton(u"..."_s, body());
    btnPesqCli->setObjectName(u"btnPesqCli"_s);
    btnPesqCli->setToolTip(u"Pesquisar Alt + P"_s);
    topo->addWidget(btnPesqCli);
    auto *periodo = new QGroupBox(u"Período"_s, body());
    auto *lp = new QGridLayout(periodo);
    lp->addWidget(new QLabel(u"Data Inicial"_s, periodo), 0, 0);
    lp->addWidget(new QLabel(u"Data Final"_s, periodo), 0, 1);
    dtpInicial = criaData(periodo, u"dtpInicial"_s);
    dtpFinal = criaData(periodo, u"dtpFinal"_s);
    lp->addWidget(dtpInicial, 1, 0);
    lp->addWidget(dtpFinal, 1, 1);
    topo->addWidget(periodo);
    BtnPesqPed = new QPushButton(u"Pesquisar"_s, body());
    BtnPesqPed->setObjectName(u"BtnPesqPed"_s);
    BtnPesqPed->setToolTip(u"Pesquisar Alt + P"_s);
    topo->addWidget(BtnPesqPed);
    layout->addLayout(topo);

    dbgPedidos = new QTableView(body());
    dbgPedidos->setObjectName(u"dbgPedidos"_s);
    dbgPedidos->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui::applyGridDefaults(dbgPedidos);
    dbgPedidos->setModel(new db::DatasetModel(&pedidos_, this));
    layout->addWidget(dbgPedidos, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnImp = new QPushButton(u"Imprimir"_s, body());
    btnImp->setObjectName(u"btnImp"_s);
    btnEmail = new QPushButton(u"  E-mail"_s, body());
    btnEmail->setObjectName(u"btnEmail"_s);
    btnEmail->setToolTip(u"Enviar pedido de compra por e-mail"_s);
    // "Ajuda" and "Fechar" are the template's own bar.
    for (QPushButton *b : {btnImp, btnEmail})
        botoes->addWidget(b);
    layout->addLayout(botoes);

    // Runs after the dataset opens, as the fields come from the query, and therefore relies on the
    // column names in the SELECT of BtnPesqPedClick: a column renamed there must be renamed here.
    // COD_FORN is hidden because it repeats the one supplier searched for. VALOR gets digit
    // grouping and two decimals, so 1234.5 is shown as one thousand two hundred thirty-four and
    // fifty hundredths.
    pedidos_.AfterOpen = [](db::Dataset &d) {
        for (const auto &[nome, titulo] :
             QList<QPair<QString, QString>>{{u"COD_PED"_s, u"Pedido"_s},
                                            {u"VALOR"_s, u"Valor"_s},
                                            {u"DATA"_s, u"Data"_s},
                                            {u"PREV_ENTREGA"_s, u"Prev. Entrega"_s},
                                            {u"VENDEDOR"_s, u"Vendedor"_s}})
            d.FieldByName(nome).SetDisplayLabel(titulo);
        d.FieldByName(u"COD_FORN"_s).SetVisible(false);
        d.FieldByName(u"VALOR"_s).SetDisplayFormat(u"#,##0.00"_s);
    };
    connect(btnPesqCli, &QPushButton::clicked, this, [this] { btnPesqCliClick(); });
    connect(BtnPesqPed, &QPushButton::clicked, this, [this] { BtnPesqPedClick(); });
    // The lambda matters here: clicked carries a bool that is false for a plain button, and a
    // direct connection would pass it as preview and suppress the preview window. Called without
    // arguments, btnImpClick uses its default of true.
    connect(btnImp, &QPushButton::clicked, this, [this] { btnImpClick(); });
    connect(btnEmail, &QPushButton::clicked, this, [this] { btnEmailClick(); });
}

TfrmImpGraficaPedCompra::~TfrmImpGraficaPedCompra() = default;

QString TfrmImpGraficaPedCompra::Caption()
{
    return u":: Impressão Pedido de Compra ::"_s;
}

// Sets both dates to the database server's current day, so the workstation clock plays no part.
// Spontaneous events, such as restoring a minimised window, are skipped, and so is a window with
// an open result, whose dates must keep matching the rows listed.
void TfrmImpGraficaPedCompra::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (!event->spontaneous() && !pedidos_.Active()) {
        dtpInicial->setDate(db_.serverDateTime().date());
        dtpFinal->setDate(dtpInicial->date());
    }
}

// Only records the choice: it neither closes the current result nor starts a search. A code of 0
// counts as no supplier in BtnPesqPedClick.
void TfrmImpGraficaPedCompra::escolheFornecedor(int codigo, const QString &fantasia)
{
    fornecedor_ = codigo;
    edtFornecedor->setText(fantasia);
}

void TfrmImpGraficaPedCompra::btnPesqCliClick()
{
    // Closed before the choice is made, so cancelling it also clears the list, while the former
    // supplier stays selected and can be searched again.
    pedidos_.Close();
    if (const auto fornecedor = EscolheFornecedor(db_, this))
        escolheFornecedor(fornecedor->codigo, fornecedor->fantasia);
}

// Both checks come before the dataset is touched, so a refused search leaves the earlier result
// open. Equal dates are accepted and mean a single day.
void TfrmImpGraficaPedCompra::BtnPesqPedClick()
{
    if (fornecedor_ == 0) {
        MensagemSistema(u"Informe o fornecedor!"_s, u"I"_s);
        btnPesqCli->setFocus();
        return;
    }
    if (dtpFinal->date() < dtpInicial->date()) {
        MensagemSistema(u"A data inicial não pode ser maior que a data final"_s, u"I"_s);
        dtpInicial->setFocus();
        return;
    }
    stbPainel0->setText(u"Aguarde Pesquisando..."_s);
    pedidos_.Close();
    // The upper limit is exclusive and lies on the day after the final date, so orders with a time
    // of day on the last day are included. With 10/03 in both fields the range runs from 10/03
    // 00:00 up to, but not including, 11/03 00:00, and an order of 10/03 17:30 is found.
    pedidos_.setSql(u"SELECT COD_PED, DATA, VALOR, PREV_ENTREGA, VENDEDOR, COD_FORN "
                    "FROM CC_PEDIDO WHERE COD_EMP = ? AND COD_FORN = ? AND DATA >= ? "
                    "AND DATA < ? ORDER BY DATA, COD_PED"_s);
    // The values follow the order of the question marks in the SQL: company, supplier, start, end.
    // The company is read at each search, not kept from the window's creation.
    pedidos_.setParams({db::currentCompany(), fornecedor_,
                        QDateTime(dtpInicial->date(), QTime(0, 0)),
                        QDateTime(dtpFinal->date().addDays(1), QTime(0, 0))});
    pedidos_.Open();
    if (pedidos_.IsEmpty())
        MensagemSistema(u"Não há pedido feito neste intervalo de datas"_s, u"I"_s);
    stbPainel0->clear();
}

// With preview false the document is built and returned without opening a window. An empty
// document means either that no order was available or that an error has already been shown.
report::Document TfrmImpGraficaPedCompra::btnImpClick(bool preview)
{
    if (!pedidos_.Active() || pedidos_.IsEmpty())
        return {};
    const int pedido = pedidos_.FieldByName(u"COD_PED"_s).AsInteger();
    try {
        report::Document d = ImprimePedidoCompra(db_, db::currentCompany(), pedido);
        if (preview)
            report::ShowPreview(d, Caption(), this);
        return d;
    } catch (const Error &e) {
        // The kind of message is chosen by the beginning of its text: a print refused with this
        // wording is a notice, any other Error is an error. Rewording that text where it is raised
        // would turn the notice into an error here.
        const bool cancelado = e.message().startsWith(u"Não é possível fazer a impressão"_s);
        MensagemSistema(e.message(), cancelado ? u"I"_s : u"E"_s);
        return {};
    }
}

// Unlike the print, this does not stop without an order: a closed or empty result passes 0, and
// EnviaPedidoCompraEmail deals with it.
void TfrmImpGraficaPedCompra::btnEmailClick()
{
    const int pedido = pedidos_.Active() && !pedidos_.IsEmpty()
                           ? pedidos_.FieldByName(u"COD_PED"_s).AsInteger()
                           : 0;
    EnviaPedidoCompraEmail(db_, db::currentCompany(), pedido, this);
}

} // namespace tarvo::purchasing
