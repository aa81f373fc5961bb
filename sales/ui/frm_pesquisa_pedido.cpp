/*
 * Collects customer, product and date filters, runs the order query and lets the user pick one
 * row. Leaving a customer or product box with text in it looks the record up and writes its code
 * and names back; the lookup windows put a code in the box and then take the same path. The search
 * keeps its rows in pedidos_ and copies them to the grid one for one, so a grid row number is also
 * an index into pedidos_. Double-click and Enter on the grid both hand that row's COD_PED to the
 * callback and then close the window.
 */
#include "sales/ui/frm_pesquisa_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/grid_defaults.h"
#include "sales/pedidos_gestao.h"
#include "sales/ui/f_con_cliente.h"
#include "sales/ui/f_pedido.h"
#include "stock/product_helpers.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

QLineEdit *caixa(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// Seller code of the current user, matched by company and user code. A null or non-numeric
// COD_VEND becomes 0 through toInt. The query runs at each call and may throw, so callers keep it
// inside their try blocks.
int codigoVendedorUsuario(db::Database &db)
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return db.scalar(u"SELECT COD_VEND FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                     {user.companyCode, user.userCode})
        .toInt();
}

} // namespace

// Signals are connected last, once the boxes, buttons and grid they use exist. escolhe may be
// empty; dbgrdPedidosDblClick tests it before the call.
TfrmPesquisaPedido::TfrmPesquisaPedido(db::Database &db, std::function<void(int)> escolhe,
                                       QWidget *parent)
    : QDialog(parent), db_(db), escolhe_(std::move(escolhe))
{
    setObjectName(u"frmPesquisaPedido"_s);
    setWindowTitle(u":: Pesquisa de Pedidos ::"_s);

    auto *cliente = new QGroupBox(u"Cliente"_s, this);
    auto *gc = new QGridLayout(cliente);
    edtCodCli = caixa(u"edtCodCli"_s, cliente);
    edtNomeFantasia = caixa(u"edtNomeFantasia"_s, cliente);
    edtRazaoSocial = caixa(u"edtRazaoSocial"_s, cliente);
    auto *limpaCli = new QPushButton(u"Limpar"_s, cliente);
    limpaCli->setObjectName(u"btnClearCliente"_s);
    // QDialog makes its push buttons auto-default, and Enter in a box would then press one of
    // them. Every button here turns that off, so Enter just ends the edit and starts the box's
    // lookup.
    limpaCli->setAutoDefault(false);
    gc->addWidget(new QLabel(u"Código"_s, cliente), 0, 0);
    gc->addWidget(new QLabel(u"Nome Fantasia"_s, cliente), 0, 1);
    gc->addWidget(new QLabel(u"Razão Social"_s, cliente), 0, 2);
    gc->addWidget(edtCodCli, 1, 0);
    gc->addWidget(edtNomeFantasia, 1, 1);
    gc->addWidget(edtRazaoSocial, 1, 2);
    btnPesquisaCli = new QPushButton(u"Pesquisar"_s, cliente);
    btnPesquisaCli->setObjectName(u"btnPesquisaCli"_s);
    btnPesquisaCli->setAutoDefault(false);
    gc->addWidget(btnPesquisaCli, 1, 3);
    gc->addWidget(limpaCli, 1, 4);
    gc->setColumnStretch(1, 2);
    gc->setColumnStretch(2, 3);

    auto *produto = new QGroupBox(u"Produto"_s, this);
    auto *gp = new QGridLayout(produto);
    edtCodProd = caixa(u"edtCodProd"_s, produto);
    edtDescProd = caixa(u"edtDescProd"_s, produto);
    auto *limpaProd = new QPushButton(u"Limpar"_s, produto);
    limpaProd->setObjectName(u"btnClearFilial"_s);
    limpaProd->setAutoDefault(false);
    gp->addWidget(new QLabel(u"Código"_s, produto), 0, 0);
    gp->addWidget(new QLabel(u"Descrição"_s, produto), 0, 1);
    gp->addWidget(edtCodProd, 1, 0);
    gp->addWidget(edtDescProd, 1, 1);
    btnPesquisaProd = new QPushButton(u"Pesquisar"_s, produto);
    btnPesquisaProd->setObjectName(u"btnPesquisaProd"_s);
    btnPesquisaProd->setAutoDefault(false);
    gp->addWidget(btnPesquisaProd, 1, 2);
    gp->addWidget(limpaProd, 1, 3);
    gp->setColumnStretch(1, 4);

    auto *pedido = new QGroupBox(u"Pedido"_s, this);
    auto *gd = new QHBoxLayout(pedido);
    rbEmissao = new QRadioButton(u"Data de Emissão"_s, pedido);
    rbEmissao->setObjectName(u"rbEmissao"_s);
    rbEmissao->setChecked(true);
    rbEntrega = new QRadioButton(u"Data de Entrega"_s, pedido);
    rbEntrega->setObjectName(u"rbEntrega"_s);
    wwdtpIni = new QDateEdit(QDate::currentDate(), pedido);
    wwdtpIni->setObjectName(u"wwdtpIni"_s);
    wwdtpIni->setCalendarPopup(true);
    wwdtpFim = new QDateEdit(QDate::currentDate(), pedido);
    wwdtpFim->setObjectName(u"wwdtpFim"_s);
    wwdtpFim->setCalendarPopup(true);
    btnBuscar = new QPushButton(u"Buscar"_s, pedido);
    btnBuscar->setObjectName(u"btnBuscar"_s);
    btnBuscar->setAutoDefault(false);
    gd->addWidget(rbEmissao);
    gd->addWidget(rbEntrega);
    gd->addWidget(new QLabel(u"De: "_s, pedido));
    gd->addWidget(wwdtpIni);
    gd->addWidget(new QLabel(u"Até: "_s, pedido));
    gd->addWidget(wwdtpFim);
    gd->addStretch();
    gd->addWidget(btnBuscar);

    // The seven columns follow the order of colunas in btnBuscarClick, which also picks alignment
    // and date format by column number; a column moved here must move there too.
    dbgrdPedidos = new QTableWidget(0, 7, this);
    dbgrdPedidos->setObjectName(u"dbgrdPedidos"_s);
    dbgrdPedidos->setHorizontalHeaderLabels({u"Filial"_s, u"Pedido"_s, u"Cliente"_s,
                                             u"Nome Fantasia"_s, u"Razão Social"_s,
                                             u"Emissão"_s, u"Entrega"_s});
    dbgrdPedidos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgrdPedidos->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrdPedidos->setSelectionMode(QAbstractItemView::SingleSelection);
    ui::applyGridDefaults(dbgrdPedidos);
    dbgrdPedidos->verticalHeader()->setVisible(false);
    dbgrdPedidos->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    dbgrdPedidos->installEventFilter(this);

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(this), 1);
    status->addWidget(new QLabel(u"UF_frmPesquisaPedido"_s, this));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cliente);
    layout->addWidget(produto);
    layout->addWidget(pedido);
    layout->addWidget(dbgrdPedidos, 1);
    layout->addWidget(status);
    resize(900, 520);

    connect(btnBuscar, &QPushButton::clicked, this, &TfrmPesquisaPedido::btnBuscarClick);
    connect(btnPesquisaCli, &QPushButton::clicked, this, &TfrmPesquisaPedido::btnPesquisaCliClick);
    connect(btnPesquisaProd, &QPushButton::clicked, this,
            &TfrmPesquisaPedido::btnPesquisaProdClick);
    connect(limpaCli, &QPushButton::clicked, this, &TfrmPesquisaPedido::btnClearClienteClick);
    connect(limpaProd, &QPushButton::clicked, this, &TfrmPesquisaPedido::btnClearFilialClick);
    connect(dbgrdPedidos, &QTableWidget::cellDoubleClicked, this,
            &TfrmPesquisaPedido::dbgrdPedidosDblClick);
    // editingFinished comes on Enter and when the box loses focus, so tabbing through an empty box
    // would report a customer not found; the text test prevents that. e is captured by value
    // because the loop variable is gone when the signal arrives.
    for (QLineEdit *e : {edtCodCli, edtNomeFantasia, edtRazaoSocial})
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (!e->text().trimmed().isEmpty())
                edtCodCliExit();
        });
    for (QLineEdit *e : {edtCodProd, edtDescProd})
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (!e->text().trimmed().isEmpty())
                edtCodProdExit();
        });
    // setText does not emit textEdited, so the handler does not call itself. Text already in
    // capitals is left alone, which keeps the cursor where it is.
    connect(edtCodProd, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper())
            edtCodProd->setText(t.toUpper());
    });
}

TfrmPesquisaPedido::~TfrmPesquisaPedido()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

// Completes the three customer boxes from the record found and returns true. When nothing matches
// or the search throws, it shows a message, returns false and leaves the boxes as typed.
bool TfrmPesquisaPedido::edtCodCliExit()
{
    // Only the box left with text counts; the code wins over the names.
    const QString codigo = edtCodCli->text().trimmed();
    try {
        // With code "120" both names go in empty; with a blank code the two name boxes go in as
        // typed. The user's seller code is part of the search.
        const auto c = BuscaCliente(db_, db::currentCompany(), codigoVendedorUsuario(db_),
                                    codigo, codigo.isEmpty() ? edtNomeFantasia->text() : QString(),
                                    codigo.isEmpty() ? edtRazaoSocial->text() : QString());
        if (!c) {
            MensagemSistema(u"Cliente não encontrado."_s, u"I"_s);
            return false;
        }
        edtCodCli->setText(QString::number(c->codCli));
        edtNomeFantasia->setText(c->nomeFantasia);
        edtRazaoSocial->setText(c->razaoSocial);
        return true;
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao realizar busca pelo cliente selecionado! Msg. Original: "_s +
                            errorMessage(e),
                        u"E"_s);
        return false;
    }
}

// Product counterpart of edtCodCliExit. On success the box holds codExibe, the code in display
// form, which btnBuscarClick turns back into the internal one.
bool TfrmPesquisaPedido::edtCodProdExit()
{
    const QString codigo = edtCodProd->text().trimmed();
    try {
        const auto p = BuscaProduto(db_, db::currentCompany(), codigo,
                                    codigo.isEmpty() ? edtDescProd->text() : QString());
        if (!p) {
            MensagemSistema(u"Produto não encontrado."_s, u"I"_s);
            return false;
        }
        edtCodProd->setText(p->codExibe);
        edtDescProd->setText(p->descricao);
        return true;
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao realizar busca pelo produto selecionado! Msg. Original: "_s +
                            errorMessage(e),
                        u"E"_s);
        return false;
    }
}

void TfrmPesquisaPedido::btnPesquisaCliClick()
{
    int escolhido = 0;
    if (consultaCliente) {
        escolhido = consultaCliente();
    } else {
        TF_conCliente consulta(db_, this);
        // move places the top left corner, so half the window is taken off the screen's centre: on
        // a 1920 by 1040 area the centre is (959, 519), and an 800 by 600 window, centred on (399,
        // 299), goes to (560, 220). primaryScreen can be null.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            consulta.move(screen->availableGeometry().center() - consulta.rect().center());
        if (consulta.exec() == QDialog::Accepted)
            escolhido = consulta.CodCli();
    }
    if (escolhido <= 0)
        return;
    edtCodCli->setText(QString::number(escolhido));
    edtCodCliExit();
}

void TfrmPesquisaPedido::btnPesquisaProdClick()
{
    int escolhido = 0;
    if (consultaProduto) {
        escolhido = consultaProduto();
    } else if (ConsultaProdutoTabelaPedido) {
        escolhido = ConsultaProdutoTabelaPedido(0);
    } else {
        MensagemSistema(u"Rotina ainda não disponível"_s, u"I"_s);
        return;
    }
    if (escolhido <= 0)
        return;
    // The lookup returns the internal product number, while the box holds the display code, so it
    // is converted before the search.
    edtCodProd->setText(stock::RetornaCodigoProdutoExibicao(db_, db::currentCompany(), escolhido));
    // Emptied first so that a description from an earlier product cannot stay beside the new code
    // if the search below fails.
    edtDescProd->clear();
    edtCodProdExit();
}

void TfrmPesquisaPedido::btnClearClienteClick()
{
    for (QLineEdit *e : {edtCodCli, edtNomeFantasia, edtRazaoSocial})
        e->clear();
}

// Empties the product boxes, despite the name; the button connected to it is the product group's
// "Limpar".
void TfrmPesquisaPedido::btnClearFilialClick()
{
    edtCodProd->clear();
    edtDescProd->clear();
}

// Builds the filter, queries, and redraws the grid from the result. pedidos_ is assigned once the
// query has succeeded, so after an error the old rows and the old grid still belong together.
void TfrmPesquisaPedido::btnBuscarClick()
{
    try {
        FiltroPedidosGestao f;
        // The customer filter is the code alone; a typed name counts once edtCodCliExit has turned
        // it into a code.
        f.codCli = edtCodCli->text();
        if (!edtCodProd->text().trimmed().isEmpty())
            f.codProd = stock::RetornaCodigoProdutoInterno(db_, db::currentCompany(),
                                                           edtCodProd->text().trimmed());
        f.porEmissao = rbEmissao->isChecked();
        f.inicio = wwdtpIni->date();
        f.fim = wwdtpFim->date();
        f.codVend = codigoVendedorUsuario(db_);
        pedidos_ = ConsultaPedidosGestao(db_, db::currentCompany(), f);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao pesquisar pedidos para gestão! Msg Orig.: "_s + errorMessage(e),
                        u"E"_s);
        return;
    }
    // Resizing drops surplus rows, and each remaining cell is replaced below, so nothing of an
    // earlier result survives. An empty result leaves zero rows.
    dbgrdPedidos->setRowCount(int(pedidos_.size()));
    const QStringList colunas{u"COD_DIV"_s,      u"COD_PED"_s, u"COD_CLI"_s,   u"NOME_FANTASIA"_s,
                              u"RAZAO_SOCIAL"_s, u"DATA"_s,    u"DT_ENTREGA"_s};
    for (int r = 0; r < pedidos_.size(); ++r)
        for (int c = 0; c < colunas.size(); ++c) {
            const QVariant v = pedidos_.value(r, colunas[c]);
            // Columns 5 and 6 are DATA and DT_ENTREGA, shown as day/month/year; an invalid date
            // formats as empty text.
            const QString texto = c >= 5 ? db::toDate(v).toString(u"dd/MM/yyyy"_s)
                                         : v.toString().trimmed();
            auto *item = new QTableWidgetItem(texto);
            if (c <= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbgrdPedidos->setItem(r, c, item);
        }
}

void TfrmPesquisaPedido::dbgrdPedidosDblClick()
{
    const int row = dbgrdPedidos->currentRow();
    // Enter can arrive with no current row, where currentRow is -1, or before the first search,
    // when pedidos_ is empty.
    if (pedidos_.isEmpty() || row < 0 || row >= pedidos_.size())
        return;
    const int pedido = pedidos_.value(row, u"COD_PED"_s).toInt();
    if (escolhe_)
        escolhe_(pedido);
    accept();
}

// Enter on the grid chooses the row. Returning true stops the key there; other events go on to
// QDialog.
bool TfrmPesquisaPedido::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbgrdPedidos && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            dbgrdPedidosDblClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvo::sales
