/*
 * Lets the user pick a seller and a default customer, lists the orders concerned and puts that
 * customer in place of the ones they carry. The window's state is clientePadrao_, where 0 means
 * none chosen, and pedidos_, the rows behind the grid. The steps build on each other: a customer
 * first, then CarregaPedidos, then btnSubstituirClick, which works on the rows already loaded.
 * After a replacement the old rows go into a report and the list is read again.
 * RelacaoSubstituicao lays out that report from its arguments alone, without database or window.
 */
#include "commercial/ui/frm_substitui_clientes.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/rights.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/band_report.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "sales/ui/f_con_cliente.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShowEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::commercial {

namespace {

using report::Align;
using report::Font;

Font fonte(double size, bool negrito = false)
{
    Font f;
    f.pointSize = size;
    f.bold = negrito;
    return f;
}

// Left edge and width of a report column, in millimetres. Neighbours are 2 mm apart: kVendPed
// starts at 18 and is 62 wide, so it ends at 80 and kDocumento starts at 82. The last column ends
// at 277. Widening one means moving all those to its right.
struct Col {
    double x;
    double largura;
};
constexpr Col kPedido{0, 16};
constexpr Col kVendPed{18, 62};
constexpr Col kDocumento{82, 30};
constexpr Col kCliCad{114, 84};
constexpr Col kVendCad{200, 77};

} // namespace

// Builds the document in two stages: first the bands are described, then ReportRun is fed one row
// per order. Both totals are printed as passed in and are not counted from pedidos, so the caller
// must supply figures that belong to the same run.
report::Document RelacaoSubstituicao(const CabecalhoRelacaoSubstituicao &c,
                                     const QList<PedidoSubstituicao> &pedidos, int substituidos,
                                     int naoEncontrados)
{
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    const double largura = r.setup().contentWidthMm();
    const Font titulos = fonte(8, true);
    const Font valores = fonte(8);
    // The column titles sit in the page header so that they repeat with it. They use the same Col
    // positions as the detail fields, which keeps titles and values aligned. The lower rule at 28
    // must stay within the height of 30.
    r.pageHeader()
        .height(30)
        .text(0, 0, QStringLiteral(":: ERP - Tarvo ::"), fonte(9, true))
        .pageNumber(largura - 40, 0, 40, QStringLiteral("Página: %1"), Align::Right, valores)
        .text(largura - 40, 4.5,
              QStringLiteral("Emissão: ") + c.emissao.toString(QStringLiteral("dd/MM/yyyy")),
              valores, Align::Right, 40)
        .text(0, 5, QStringLiteral(":: Substituição de Clientes ::"), fonte(11, true),
              Align::Center, largura)
        .text(0, 12, QStringLiteral("Vendedor      :"), titulos)
        .text(26, 12, c.vendedor, valores)
        .text(170, 12, QStringLiteral("Usuário:"), titulos)
        .text(185, 12, c.usuario, valores)
        .text(0, 16.5, QStringLiteral("Cliente Padrão:"), titulos)
        .text(26, 16.5, c.clientePadrao, valores)
        .line(0, 22, largura, 22)
        .text(kPedido.x, 23.5, QStringLiteral("Pedido"), titulos, Align::Right, kPedido.largura)
        .text(kVendPed.x, 23.5, QStringLiteral("Vendedor Pedido"), titulos)
        .text(kDocumento.x, 23.5, QStringLiteral("Documento"), titulos)
        .text(kCliCad.x, 23.5, QStringLiteral("Cliente substituído"), titulos)
        .text(kVendCad.x, 23.5, QStringLiteral("Vendedor substituído"), titulos)
        .line(0, 28, largura, 28);
    // The field names here are the keys of the rows added below; a name changed in one place must
    // be changed in the other, or the column loses its value.
    r.detail()
        .height(4.5)
        .field(kPedido.x, 0.5, kPedido.largura, QStringLiteral("COD_PED"), QString(), Align::Right,
               valores)
        .field(kVendPed.x, 0.5, kVendPed.largura, QStringLiteral("VENDPED"), QString(), Align::Left,
               valores)
        .field(kDocumento.x, 0.5, kDocumento.largura, QStringLiteral("DOC"), QString(), Align::Left,
               valores)
        .field(kCliCad.x, 0.5, kCliCad.largura, QStringLiteral("CLICAD"), QString(), Align::Left,
               valores)
        .field(kVendCad.x, 0.5, kVendCad.largura, QStringLiteral("VENDCAD"), QString(), Align::Left,
               valores);
    r.summary()
        .height(12)
        .line(0, 1, largura, 1)
        .text(0, 2.5, QStringLiteral("Total de clientes substituídos:"), titulos)
        .text(56, 2.5, QString::number(substituidos), titulos, Align::Right, 12)
        .text(0, 7, QStringLiteral("Total de clientes não encontrados:"), titulos)
        .text(56, 7, QString::number(naoEncontrados), titulos, Align::Right, 12);
    report::ReportRun run(r);
    for (const PedidoSubstituicao &p : pedidos)
        run.addRow({{QStringLiteral("COD_PED"), p.codPed},
                    {QStringLiteral("VENDPED"), p.vendPed},
                    {QStringLiteral("DOC"), p.doc},
                    {QStringLiteral("CLICAD"), p.cliCad},
                    {QStringLiteral("VENDCAD"), p.vendCad}});
    return run.finish();
}

TfrmSubstituiClientes::TfrmSubstituiClientes(QWidget *parent)
    : TfrmSubstituiClientes(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Keeps a reference to db, which must outlive the window. The seller list is not filled here but
// in FormShow, when the window is shown.
TfrmSubstituiClientes::TfrmSubstituiClientes(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(QStringLiteral("TfrmSubstituiClientes"));
    setWindowTitle(Caption());

    auto *filtros = new QGroupBox(QStringLiteral("Filtros"), body());
    auto *grid = new QGridLayout(filtros);
    cbbVendedor = new QComboBox(filtros);
    cbbVendedor->setObjectName(QStringLiteral("cbbVendedor"));
    cbbVendedor->setMinimumWidth(320);
    edtCodCli = new QLineEdit(filtros);
    edtCodCli->setObjectName(QStringLiteral("edtCodCli"));
    edtCodCli->setFixedWidth(90);
    // Lets through digits and slashes only. A text such as "12/3" can therefore be typed, but it
    // is no integer and edtCodCliExit rejects it.
    edtCodCli->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]*")), edtCodCli));
    // Both the click that clears the field and the check on leaving it arrive through eventFilter.
    edtCodCli->installEventFilter(this);
    // A tool button takes focus by Tab but not by mouse click, so clicking it does not first
    // trigger edtCodCliExit, which would open the search itself for an empty code.
    btnPesquisar = new QToolButton(filtros);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnPesquisar->setText(QStringLiteral("..."));
    btnPesquisar->setToolTip(QStringLiteral("Pesquisar cliente"));
    edtNomeCli = new QLineEdit(filtros);
    edtNomeCli->setObjectName(QStringLiteral("edtNomeCli"));
    edtNomeCli->setReadOnly(true);
    // The name is filled from the chosen code only, so Tab passes over it.
    edtNomeCli->setFocusPolicy(Qt::NoFocus);
    edtNomeCli->setMinimumWidth(300);
    btnPedidos = new QPushButton(QStringLiteral("Pedidos"), filtros);
    btnPedidos->setObjectName(QStringLiteral("btnPedidos"));
    btnSubstituir = new QPushButton(QStringLiteral("Substituir"), filtros);
    btnSubstituir->setObjectName(QStringLiteral("btnSubstituir"));
    grid->addWidget(new QLabel(QStringLiteral("Vendedor"), filtros), 0, 0);
    grid->addWidget(cbbVendedor, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Cliente Padrão"), filtros), 1, 0);
    grid->addWidget(edtCodCli, 1, 1);
    grid->addWidget(btnPesquisar, 1, 2);
    grid->addWidget(edtNomeCli, 1, 3);
    grid->addWidget(btnPedidos, 1, 4);
    grid->addWidget(btnSubstituir, 1, 5);
    grid->setColumnStretch(3, 1);

    grdPedidos = new QTableWidget(0, 5, body());
    grdPedidos->setObjectName(QStringLiteral("grdPedidos"));
    grdPedidos->setHorizontalHeaderLabels(
        {QStringLiteral("Pedido"), QStringLiteral("Vendedor Pedido"), QStringLiteral("Documento"),
         QStringLiteral("Cliente a ser substituído"),
         QStringLiteral("Vendedor a ser substituído")});
    grdPedidos->verticalHeader()->hide();
    grdPedidos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPedidos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPedidos->setColumnWidth(ColPedido, 70);
    grdPedidos->setColumnWidth(ColVendPed, 220);
    grdPedidos->setColumnWidth(ColDocumento, 130);
    grdPedidos->setColumnWidth(ColCliCad, 280);
    grdPedidos->horizontalHeader()->setStretchLastSection(true);

    auto *layout = new QVBoxLayout(body());
    layout->addWidget(filtros);
    layout->addWidget(grdPedidos, 1);

    connect(btnPesquisar, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisarClick(); }); });
    connect(btnPedidos, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPedidosClick(); }); });
    connect(btnSubstituir, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnSubstituirClick(); }); });
}

TfrmSubstituiClientes::~TfrmSubstituiClientes() = default;

QString TfrmSubstituiClientes::Caption()
{
    return QStringLiteral(":: Substituição de Clientes ::");
}

// Spontaneous show events come from the window system, for instance on restoring a minimized
// window. Reloading then would put the seller back to the first entry while the user is at work.
void TfrmSubstituiClientes::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

// Reacts to the code field and then passes the event on, so a click still places the cursor and a
// focus change still completes.
bool TfrmSubstituiClientes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtCodCli) {
        if (event->type() == QEvent::MouseButtonPress) {
            edtCodCliClick();
        } else if (event->type() == QEvent::FocusOut) {
            // Only the user leaving the edit: closing or switching windows chooses nothing.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // A plain setFocus() reports OtherFocusReason, so the focus moves made by this class
            // do not run the exit step again.
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                reason == Qt::MouseFocusReason)
                ui::guarded([this] { edtCodCliExit(); });
        }
    }
    return TfrmTempNewForm::eventFilter(watched, event);
}

// Offers the sellers within the scope of the current company and user and selects the first, or
// none when the list is empty.
void TfrmSubstituiClientes::FormShow()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheComboVendedores(db_, app::lookupScope(db_, db::currentCompany(), user.userCode), true,
                            cbbVendedor);
    cbbVendedor->setCurrentIndex(cbbVendedor->count() > 0 ? 0 : -1);
}

// Clears list and grid together, since the grid rows mirror pedidos_ by index. With the list
// empty, btnSubstituirClick refuses to run.
void TfrmSubstituiClientes::limpaPedidos()
{
    pedidos_.clear();
    grdPedidos->setRowCount(0);
}

// A click in the field starts over: code, name, chosen customer and loaded orders all go, so
// orders listed for the former customer cannot be replaced with the next one.
void TfrmSubstituiClientes::edtCodCliClick()
{
    limpaPedidos();
    edtCodCli->clear();
    edtNomeCli->clear();
    clientePadrao_ = 0;
}

// An empty code opens the search; a typed one is looked up in the current company. On success the
// focus moves on to btnPedidos, on failure it returns to the field with the typed text left in
// place.
void TfrmSubstituiClientes::edtCodCliExit()
{
    const QString codigo = edtCodCli->text().trimmed();
    if (codigo.isEmpty()) {
        btnPesquisarClick();
        return;
    }
    bool ok = false;
    const int cod = codigo.toInt(&ok);
    // A customer without a trade name is still found.
    const std::optional<QString> nome =
        ok ? app::NomeFantasiaCliente(db_, db::currentCompany(), cod) : std::nullopt;
    // Reached when the text is no integer, as with "12/3" or a number too large for int, and when
    // no customer has the code. Setting clientePadrao_ to 0 makes btnPedidosClick refuse although
    // the field is not empty.
    if (!nome) {
        clientePadrao_ = 0;
        edtNomeCli->clear();
        MensagemSistema(QStringLiteral("Cliente não cadastrado!"), QStringLiteral("I"));
        edtCodCli->setFocus();
        return;
    }
    clientePadrao_ = cod;
    // Writes the number back in plain form, so "0012" becomes "12". The report header later prints
    // this text.
    edtCodCli->setText(QString::number(cod));
    edtNomeCli->setText(*nome);
    btnPedidos->setFocus();
}

// When pesquisaCliente is set it supplies the customer and the dialog is not opened. Cancelling
// leaves the former code, name and clientePadrao_ as they were, and the focus goes to btnPedidos
// either way.
void TfrmSubstituiClientes::btnPesquisarClick()
{
    std::optional<ClienteEscolhido> escolhido;
    if (pesquisaCliente) {
        escolhido = pesquisaCliente();
    } else {
        sales::TF_conCliente consulta(db_, this);
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            consulta.move(screen->availableGeometry().center() - consulta.rect().center());
        // Accepting the dialog without a customer, code 0, counts as no choice.
        if (consulta.exec() == QDialog::Accepted && consulta.CodCli() > 0)
            escolhido = ClienteEscolhido{consulta.CodCli(), consulta.NomeFantasia()};
    }
    // Only a confirmed choice replaces the customer.
    if (escolhido) {
        clientePadrao_ = escolhido->codigo;
        edtCodCli->setText(QString::number(escolhido->codigo));
        edtNomeCli->setText(escolhido->nomeFantasia);
    }
    btnPedidos->setFocus();
}

// Reads the orders for the chosen customer and seller and rebuilds the grid, so that row r shows
// pedidos_.at(r). btnSubstituirClick calls it again to show what is left after a replacement.
void TfrmSubstituiClientes::CarregaPedidos()
{
    const QString item = cbbVendedor->currentText();
    // The seller code is the part before the first hyphen: "12-NAME" gives 12. Without a hyphen
    // indexOf returns -1 and left(-1) keeps the whole text, so "12" still gives 12; a text that is
    // no number gives 0.
    const int vendedor = item.left(item.indexOf(QLatin1Char('-'))).trimmed().toInt();
    pedidos_ = PedidosSubstituicao(db_, db::currentCompany(), clientePadrao_, vendedor);
    // Going through zero rows drops the old items before the new count is set. The table owns the
    // items given to setItem and deletes them.
    grdPedidos->setRowCount(0);
    grdPedidos->setRowCount(static_cast<int>(pedidos_.size()));
    for (int r = 0; r < pedidos_.size(); ++r) {
        const PedidoSubstituicao &p = pedidos_.at(r);
        auto *pedido = new QTableWidgetItem(QString::number(p.codPed));
        pedido->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdPedidos->setItem(r, ColPedido, pedido);
        grdPedidos->setItem(r, ColVendPed, new QTableWidgetItem(p.vendPed));
        grdPedidos->setItem(r, ColDocumento, new QTableWidgetItem(p.doc));
        grdPedidos->setItem(r, ColCliCad, new QTableWidgetItem(p.cliCad));
        grdPedidos->setItem(r, ColVendCad, new QTableWidgetItem(p.vendCad));
    }
}

// Needs both a code in the field and an accepted customer, because a rejected code stays visible
// while clientePadrao_ is 0.
void TfrmSubstituiClientes::btnPedidosClick()
{
    if (edtCodCli->text().trimmed().isEmpty() || clientePadrao_ == 0) {
        MensagemSistema(QStringLiteral("Informe o cliente padrão!"), QStringLiteral("I"));
        edtCodCli->setFocus();
        return;
    }
    CarregaPedidos();
}

// Works on pedidos_ as last loaded, not on a fresh query. An exception or a result of zero leaves
// the list and grid as they are, so the user can try again; only a real replacement leads to the
// report and the reload.
void TfrmSubstituiClientes::btnSubstituirClick()
{
    if (pedidos_.isEmpty()) {
        MensagemSistema(QStringLiteral("Não há pedidos a serem substituídos!"),
                        QStringLiteral("I"));
        grdPedidos->setFocus();
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const int empresa = db::currentCompany();
    ResultadoSubstituicao resultado;
    // The right is checked before the replacement inside the same try, so an exception from the
    // check ends with the error message and no order is touched.
    try {
        // A mass change: the routine's own right, not only the menu's visibility.
        app::exigeDireito(db_, empresa, user.userCode, QStringLiteral("Vendas"), 1, 19,
                          app::Direito::Alterar);
        resultado = SubstituiClientesPedidos(db_, empresa, clientePadrao_, pedidos_);
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("Erro ao substituir clientes! Msg.Original: ") +
                            QString::fromUtf8(e.what()),
                        QStringLiteral("E"));
        return;
    }
    if (resultado.substituidos == 0) {
        MensagemSistema(QStringLiteral("Não há pedidos a serem substituídos!"),
                        QStringLiteral("I"));
        grdPedidos->setFocus();
        return;
    }
    MensagemSistema(QStringLiteral("Substituição dos pedidos efetuada com sucesso!"),
                    QStringLiteral("I"));
    // The report needs the rows as they stood before the replacement, with the former customers.
    // The copy keeps them apart from pedidos_, which CarregaPedidos overwrites below, so printing
    // has to use it and not a new query.
    const QList<PedidoSubstituicao> impressas = pedidos_;
    ui::guarded(
        [&] { ImprimeRelacao(impressas, resultado.substituidos, resultado.naoEncontrados); });
    CarregaPedidos();
}

// Takes the issue date from the database server, so a wrong workstation clock does not show on the
// report. Seller and customer are read from the window as displayed, for example "12 - NAME", so
// those fields must still hold the values used for the replacement.
void TfrmSubstituiClientes::ImprimeRelacao(const QList<PedidoSubstituicao> &linhas,
                                           int substituidos, int naoEncontrados)
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const CabecalhoRelacaoSubstituicao cabecalho{
        db::DataServidor(db_).date(), cbbVendedor->currentText(), user.nickname,
        edtCodCli->text() + QStringLiteral(" - ") + edtNomeCli->text()};
    report::ShowPreview(RelacaoSubstituicao(cabecalho, linhas, substituidos, naoEncontrados),
                        Caption(), this);
}

} // namespace tarvo::commercial
