/*
 * Builds the filter window of the purchase order report and prints the orders found for a period,
 * supplier, set of statuses and set of buyers. The supplier is not typed: a search fills it or a
 * button clears it, and its code and legal name are kept in members beside the name on display.
 * Printing turns the checked items into list texts, refuses empty lists and reversed periods, then
 * queries and lays out the result. The status bar shows a wait text from the start of printing, so
 * each way out has to clear it.
 */
#include "purchasing/ui/rptrel_pedido_compras.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "purchasing/relatorio_pedido_compra.h"
#include "purchasing/ui/consultas_compras.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

// Both period editors come from here, so they share the calendar popup and the day-first format.
QDateEdit *editorData(QWidget *parent, const char *nome)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QLatin1String(nome));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(u"dd/MM/yyyy"_s);
    return edit;
}

// Returns the positions of the checked items, not codes or texts. What a position means depends on
// the order in which the combo was filled, so ListaSituacoesPedidoCompra and
// PreencheCheckComboStatusPedidoCompra must agree on that order.
QList<int> marcados(const TRyCheckCombo *combo)
{
    QList<int> out;
    for (int i = 0; i < combo->itemCount(); ++i)
        if (combo->isChecked(i))
            out << i;
    return out;
}

} // namespace

// Creates the controls and their connections; dates and lists get their values in FormShow.
TrptrelPedidoCompras::TrptrelPedidoCompras(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(u"rptrelPedidoCompras"_s);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    tlbPrincipal = new QToolBar(this);
    tlbPrincipal->setObjectName(u"tlbPrincipal"_s);
    tlbPrincipal->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    layout->addWidget(tlbPrincipal);
    actImprimir = tlbPrincipal->addAction(u"Imprimir"_s);
    actImprimir->setObjectName(u"actImprimir"_s);
    actImprimir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    actAjuda = tlbPrincipal->addAction(u"Ajuda"_s);
    actAjuda->setObjectName(u"actAjuda"_s);
    actAjuda->setShortcut(QKeySequence(Qt::Key_F1));
    actFechar = tlbPrincipal->addAction(u"Fechar"_s);
    actFechar->setObjectName(u"actFechar"_s);
    actFechar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));

    auto *filtros = new QGridLayout;
    layout->addLayout(filtros);
    auto *periodo = new QGroupBox(u"Período"_s, this);
    periodo->setObjectName(u"grbPeriodo"_s);
    auto *lp = new QHBoxLayout(periodo);
    wwdtpIni = editorData(periodo, "wwdtpIni");
    wwdtpFim = editorData(periodo, "wwdtpFim");
    lp->addWidget(new QLabel(u"De"_s, periodo));
    lp->addWidget(wwdtpIni);
    lp->addWidget(new QLabel(u"Até"_s, periodo));
    lp->addWidget(wwdtpFim);
    filtros->addWidget(periodo, 0, 0);
    auto *tipo = new QGroupBox(u"Tipo de Data"_s, this);
    tipo->setObjectName(u"grbTipoData"_s);
    auto *lt = new QHBoxLayout(tipo);
    // Radio buttons with the same parent exclude each other. With this one checked from the start
    // there is always exactly one choice, which lets printing test just the other button.
    rdbDataPedido = new QRadioButton(u"Data do Pedido"_s, tipo);
    rdbDataPedido->setObjectName(u"rdbDataPedido"_s);
    rdbDataPedido->setChecked(true);
    rdbPrevEntrega = new QRadioButton(u"Previsão de Entrega"_s, tipo);
    rdbPrevEntrega->setObjectName(u"rdbPrevEntrega"_s);
    lt->addWidget(rdbDataPedido);
    lt->addWidget(rdbPrevEntrega);
    filtros->addWidget(tipo, 0, 1);

    auto *forn = new QHBoxLayout;
    dbeForn = new QLineEdit(this);
    dbeForn->setObjectName(u"dbeForn"_s);
    // Read-only because typed text would have no supplier code behind it; the field changes
    // through escolheFornecedor.
    dbeForn->setReadOnly(true);
    dbeForn->setMinimumWidth(260);
    btnPesqCli = new QPushButton(u"..."_s, this);
    btnPesqCli->setObjectName(u"btnPesqCli"_s);
    btnPesqCli->setToolTip(u"Pesquisar Alt + P"_s);
    btnPesqCli->setShortcut(QKeySequence(Qt::ALT | Qt::Key_P));
    btnLimpaForn = new QPushButton(u"X"_s, this);
    btnLimpaForn->setObjectName(u"btnLimpaForn"_s);
    btnLimpaForn->setToolTip(u"Limpar Filtro"_s);
    forn->addWidget(dbeForn);
    forn->addWidget(btnPesqCli);
    forn->addWidget(btnLimpaForn);
    filtros->addWidget(new QLabel(u"Fornecedor"_s, this), 1, 0);
    filtros->addLayout(forn, 2, 0, 1, 2);
    cxckhbxSituacoes = new TRyCheckCombo(this);
    cxckhbxSituacoes->setObjectName(u"cxckhbxSituacoes"_s);
    cxckhbxSituacoes->setDelimiter(u","_s);
    cxckhbxCompradores = new TRyCheckCombo(this);
    cxckhbxCompradores->setObjectName(u"cxckhbxCompradores"_s);
    cxckhbxCompradores->setDelimiter(u","_s);
    filtros->addWidget(new QLabel(u"Situação"_s, this), 3, 0);
    filtros->addWidget(cxckhbxSituacoes, 4, 0);
    filtros->addWidget(new QLabel(u"Comprador"_s, this), 3, 1);
    filtros->addWidget(cxckhbxCompradores, 4, 1);
    layout->addStretch(1);
    stbPrincipal = new QStatusBar(this);
    stbPrincipal->setObjectName(u"stbPrincipal"_s);
    layout->addWidget(stbPrincipal);

    connect(actImprimir, &QAction::triggered, this,
            [this] { ui::guarded([this] { actImprimirExecute(); }); });
    connect(actFechar, &QAction::triggered, this, [this] { close(); });
    connect(btnPesqCli, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesqCliClick(); }); });
    connect(btnLimpaForn, &QPushButton::clicked, this, [this] { btnLimpaFornClick(); });
    // Closing frees the window and its child widgets, so a caller must not keep using the pointer
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
}

QString TrptrelPedidoCompras::Caption()
{
    return u":: Pedido de Compras ::"_s;
}

// Fills the filters at the first show and never again for this window, so hiding and showing it
// keeps what the user selected.
void TrptrelPedidoCompras::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    ui::guarded([this] { FormShow(); });
}

void TrptrelPedidoCompras::FormShow()
{
    const QDate hoje = db_.serverDateTime().date();
    wwdtpIni->setDate(hoje);
    wwdtpFim->setDate(hoje);
    // Unlike the buyers, the statuses are filled without a database or a user scope, so this list
    // does not vary by user.
    PreencheCheckComboStatusPedidoCompra(true, true, true, true, true, true, true,
                                         cxckhbxSituacoes);
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    PreencheCheckComboCompradores(db_,
                                  app::lookupScope(db_, db::currentCompany(), usuario.userCode),
                                  u"A"_s, true, true, cxckhbxCompradores);
    // Clears whatever state the filling left and checks item 0 in both combos, the item that
    // printing later reads as "all". An empty buyer list stays unchecked and is refused at print
    // time.
    cxckhbxSituacoes->unselectAll();
    cxckhbxCompradores->unselectAll();
    if (cxckhbxSituacoes->itemCount() > 0)
        cxckhbxSituacoes->setChecked(0, true);
    if (cxckhbxCompradores->itemCount() > 0)
        cxckhbxCompradores->setChecked(0, true);
}

// The one place that changes the supplier, so the code, the legal name for the heading and the
// trade name on screen stay in step. Code 0 with empty texts means no supplier.
void TrptrelPedidoCompras::escolheFornecedor(int codigo, const QString &razaoSocial,
                                             const QString &fantasia)
{
    fornecedor_ = codigo;
    razaoSocial_ = razaoSocial.trimmed();
    dbeForn->setText(fantasia.trimmed());
}

void TrptrelPedidoCompras::btnPesqCliClick()
{
    // When the search returns no supplier, the previous choice is left as it was.
    if (const auto f = EscolheFornecedor(db_, this))
        escolheFornecedor(f->codigo, f->razaoSocial, f->fantasia);
}

void TrptrelPedidoCompras::btnLimpaFornClick()
{
    escolheFornecedor(0, QString(), QString());
}

report::Document TrptrelPedidoCompras::actImprimirExecute(bool preview)
{
    stbPrincipal->showMessage(u"Aguarde pesquisando ..."_s);
    const QList<int> situacoes = marcados(cxckhbxSituacoes);
    const QString listaSituacoes = ListaSituacoesPedidoCompra(situacoes);
    const QStringList compradores = cxckhbxCompradores->checkedTexts();
    const QString listaCompradores = ListaCompradoresPedidoCompra(compradores);
    // Common exit for refused filters: it shows the reason, clears the wait text, moves the focus
    // and returns the empty document, so each check below stays a single return.
    const auto recusa = [this](const QString &mensagem, QWidget *foco) {
        MensagemSistema(mensagem, u"I"_s);
        stbPrincipal->clearMessage();
        if (foco)
            foco->setFocus();
        return report::Document();
    };
    // The list helper gives "()" when nothing is checked. Stopping here keeps an empty list out of
    // the query.
    if (listaSituacoes == u"()"_s)
        return recusa(u"Selecione pelo menos uma Situação!"_s, cxckhbxSituacoes);
    if (listaCompradores == u"()"_s)
        return recusa(u"Selecione pelo menos um Comprador!"_s, cxckhbxCompradores);
    // Equal dates are accepted and select a single day; the focus goes to the end date when the
    // order is wrong.
    if (wwdtpIni->date() > wwdtpFim->date())
        return recusa(u"Data final menor que inicial"_s, wwdtpFim);

    FiltroPedidoCompras filtro;
    filtro.empresa = db::currentCompany();
    filtro.inicio = wwdtpIni->date();
    filtro.fim = wwdtpFim->date();
    // Zero means all suppliers. The visible field decides: when it is blank the filter is 0,
    // whatever code fornecedor_ holds.
    filtro.fornecedor = dbeForn->text().trimmed().isEmpty() ? 0 : fornecedor_;
    // 1 selects by expected delivery and 0 by order date, matching the two radio buttons.
    filtro.tipoData = rdbPrevEntrega->isChecked() ? 1 : 0;
    filtro.compradores = listaCompradores;
    filtro.situacoes = listaSituacoes;
    db::RowSet rows;
    try {
        // Rows are not tested for emptiness after this, so ImprimePedidoCompras also has to cope
        // with an empty set.
        rows = ConsultaPedidoCompras(db_, filtro);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao processar dados da pesquisa! - Msg. Org: "_s + errorMessage(e),
                        u"E"_s);
        stbPrincipal->clearMessage();
        return {};
    }
    CabecalhoPedidoCompras c;
    c.inicio = filtro.inicio;
    c.fim = filtro.fim;
    c.tipoData = rdbPrevEntrega->isChecked() ? rdbPrevEntrega->text() : rdbDataPedido->text();
    // The heading prints the legal name, while the field on screen shows the trade name. It
    // depends on the filter's code, so a search without a supplier prints none.
    c.fornecedor = filtro.fornecedor > 0 ? razaoSocial_ : QString();
    c.situacoes = cxckhbxSituacoes->text();
    QStringList nomes;
    for (const QString &item : compradores)
        nomes << item.section(u'-', 1).trimmed();
    c.compradores = nomes.join(u", "_s);
    // Item 0 is the "all" entry, so these flags tell the layout that the selection was not
    // narrowed, next to the names themselves.
    c.todosCompradores = cxckhbxCompradores->isChecked(0);
    c.todasSituacoes = cxckhbxSituacoes->isChecked(0);
    c.emissao = db_.serverDateTime();
    report::Document doc = ImprimePedidoCompras(rows, c);
    stbPrincipal->clearMessage();
    // The preview carries its own title, which differs from Caption(), so changing the window
    // caption does not rename the preview.
    if (preview)
        report::ShowPreview(doc, u":: Relatório Pedido de Compras ::"_s, this);
    return doc;
}

} // namespace tarvo::purchasing
