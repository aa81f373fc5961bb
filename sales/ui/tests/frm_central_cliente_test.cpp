/*
 * Runs the customer centre window against a seeded test database and checks what it shows, prints
 * and opens. Fixture sets up the database, the logged-in company and user, a fixed clock, and
 * recorders for message boxes and print previews; Janela then builds and shows the window on that
 * database. Most tests fill in the inputs through processa, then compare panel texts with amounts
 * worked out from the seeded orders. Login context and preview hook are process-wide, so Fixture
 * sets them on entry and clears them on exit, and a window has to be created after its Fixture and
 * destroyed before it.
 */
#include "sales/ui/frm_central_cliente.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "sales/ui/f_cancela.h"
#include "sales/ui/sales_windows.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Customer 7 "MERCADO BOM" (company name "MERCADO BOM LTDA") of seller 3, base date
// 10/03/2026, three visits each way. Before it: orders 1 (14,00) and 2 (20,00); after it:
// orders 5 (30,00, product 30 bought only after) and 6 (6,00). User 1 "ANA".
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    invoicing::registerInvoicingSchema, receivables::registerReceivablesSchema,
                    logistics::registerLogisticsSchema}};
    // Bound to t, so it must stay declared after it: members are initialised in declaration order.
    db::Database &db = t.db();
    ScriptedMessages boxes;
    // Filled by the preview hook in print order, so tests that print twice tell the documents
    // apart by index.
    std::vector<std::pair<report::Document, QString>> impressos;

    Fixture()
    {
        // The context is static and outlives a test; resetting it first keeps values left by
        // another test out of this one.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.setFixedClock(QDateTime(QDate(2026, 3, 20), QTime(15, 0)));
        // The hook captures this and stores a copy of the document, which lets tests read the
        // pages after the print call has returned.
        report::setPreviewHook([this](const report::Document &d, const QString &title) {
            impressos.emplace_back(d, title);
        });
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, TIPO_EXIBICAO) VALUES"
                " (1, 1, 'ANA', 0)"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL NORTE')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 10, '30 DIAS')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'CARLOS')"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, HAB_VENDA)"
                " VALUES (1, 1, 'VENDA', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, RAZAO_SOCIAL,"
                " TELEFONES, SITE, CPG, VENDEDOR) VALUES (1, 7, 'MERCADO BOM',"
                " 'MERCADO BOM LTDA', '(11) 4444-5555', 'JOANA', 10, 3)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PESO_BRUTO) VALUES"
                " (1, 10, 'ARROZ 5KG', 5), (1, 20, 'FEIJAO 1KG', 1), (1, 30, 'OLEO 900ML', 0.9)"_s);
        // With the default base date of 10/03, order 5 falls on the base date itself and counts as
        // a visit after it, not before.
        pedido(1, QDate(2026, 3, 1));
        pedido(2, QDate(2026, 3, 5));
        pedido(5, QDate(2026, 3, 10));
        pedido(6, QDate(2026, 3, 12));
        item(1, 1, 10, 2, 5.00);
        item(1, 2, 20, 1, 4.00);
        item(2, 1, 10, 4, 5.00);
        item(5, 1, 10, 3, 5.00);
        item(5, 2, 30, 2, 7.50);
        item(6, 1, 20, 1, 6.00);
    }
    ~Fixture()
    {
        // The hook holds a pointer to this fixture; left installed, a later preview would write
        // into a destroyed vector.
        report::setPreviewHook({});
        db::TRyApplicationContext::ResetForTesting();
    }

    // The fixed values tie the order to the rows seeded in the constructor: division 1, customer
    // 7, payment term 10 and movement type 1. DATA carries a time, 09:00, so an order on the base
    // date lies after that day's midnight.
    void pedido(int order, const QDate &data)
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_PAGTO, DATA,"
                " SITUACAO, TIPO_MOVTO) VALUES (1, ?, 1, 7, 10, ?, 'F', 1)"_s,
                {order, QDateTime(data, QTime(9, 0))});
    }
    // VR_TOTAL is stored, not computed by the database, so a test may overwrite it without
    // touching quantity or price. Example: item(5, 2, 30, 2, 7.50) stores a total of 15.00.
    void item(int order, int item, int produto, double qtd, double unit)
    {
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
                " VR_TOTAL) VALUES (1, ?, ?, ?, ?, ?, ?)"_s,
                {order, item, QString::number(produto), qtd, unit, qtd * unit});
    }
};

// Owns the window and drives it as a user would. Declare it after the Fixture, so that it is
// destroyed first, while the database it refers to still exists.
struct Janela {
    TfrmCentralCliente *w;
    explicit Janela(Fixture &f) : w(new TfrmCentralCliente(f.db, nullptr))
    {
        // The destructor deletes the window; if closing it deleted it too, it would be freed
        // twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->resize(1280, 720);
        // The window must really be shown, because isVisible() on a button is false while its
        // window is hidden.
        w->show();
        QCoreApplication::processEvents();
    }
    ~Janela() { delete w; }
    TfrmCentralCliente *operator->() const { return w; }

    // Loads the customer when the code is positive, then sets date and visit count before the
    // click handler runs, since the handler works from these inputs. An empty text converts to 0,
    // so both "" and "0" skip the load and still reach the handler.
    void processa(const QString &codigo, const QDate &base = QDate(2026, 3, 10), int n = 3)
    {
        w->edtCodCliente->setText(codigo);
        if (codigo.toInt() > 0)
            w->CarregaCliente(1, codigo.toInt());
        w->dtpDataBase->setDate(base);
        w->speQtdFreq->setValue(n);
        w->btnProcessarClick();
    }
};

// Finds the cell by field name instead of position, which relies on the model's columns standing
// in the same order as the columns of rows. The row must exist, because item() returns null
// outside the model.
QString celula(const PainelCentral &p, int linha, const QString &coluna)
{
    return p.modelo->item(linha, static_cast<int>(p.rows.columnIndex(coluna)))->text();
}

} // namespace

TEST(TfrmCentralCliente, LoadsTheCustomerWithTheNameOfTheUsersDisplaySetting)
{
    // An empty message list also means the load is expected to succeed. Code 9 is not seeded, so
    // it takes the failure path: false, an empty name and one information box.
    struct Caso {
        int exibicao;
        int codigo;
        QString nome;
        QStringList mensagens;
    } casos[] = {
        {0, 7, u"MERCADO BOM"_s, {}},
        {1, 7, u"MERCADO BOM LTDA"_s, {}},
        {0, 9, QString(), {u"Cliente não encontrado!"_s}},
    };
    for (const Caso &c : casos) {
        Fixture f;
        f.db.exec(u"UPDATE TUSUARIOS SET TIPO_EXIBICAO = ?"_s, {c.exibicao});
        Janela w(f);
        EXPECT_EQ(w->CarregaCliente(1, c.codigo), c.mensagens.isEmpty());
        EXPECT_EQ(w->edtNomeCliente->text(), c.nome);
        EXPECT_EQ(f.boxes.texts(), c.mensagens);
        if (c.mensagens.isEmpty()) {
            EXPECT_EQ(w->edtVendedor->text(), u"3 - CARLOS"_s);
            EXPECT_EQ(w->lblTelefone->text(), u"(11) 4444-5555"_s);
            // The contact label shows what the customer row holds in SITE, which is where the
            // fixture puts JOANA.
            EXPECT_EQ(w->lblContato->text(), u"JOANA"_s);
            EXPECT_EQ(w->lblCondPagto->text(), u"30 DIAS"_s);
        } else {
            EXPECT_EQ(f.boxes.last().icon, MessageIcon::Information);
        }
    }
}

TEST(TfrmCentralCliente, ProcessingShowsTheVisitsTheirAveragesAndTheChange)
{
    // Order 6 has one item, so valorPedido6 is its whole total. With 6.00 the average after is (30
    // + 6) / 2 = 18.00 against 17.00 before, a change of 1 / 17 = 5.88%; with 0.00 it is 15.00, or
    // -11.76%. An average of zero on either side gives a change of 0,00, so an empty side before
    // does not lead to a division by zero. The leading space in " Acréscimo" is part of the
    // compared text.
    struct Caso {
        const char *caso;
        double valorPedido6;
        // The outer dates also test the limit of three visits. From 01/01 orders 1, 2 and 5 count
        // and order 6 is left out: (14 + 20 + 30) / 3 = 21.33. Up to 01/04 orders 2, 5 and 6 count
        // and order 1 is left out: (20 + 30 + 6) / 3 = 18.67.
        QDate base;
        QString mediaAntes, mediaDepois, variacao, palavra;
    } casos[] = {
        {"equal averages", 4.0, QDate(2026, 3, 10), u"17,00"_s, u"17,00"_s, u"0,00"_s,
         u" Acréscimo"_s},
        {"higher after", 6.0, QDate(2026, 3, 10), u"17,00"_s, u"18,00"_s, u"5,88"_s,
         u" Acréscimo"_s},
        {"lower after", 0.0, QDate(2026, 3, 10), u"17,00"_s, u"15,00"_s, u"-11,76"_s,
         u"Decréscimo"_s},
        {"nothing before", 6.0, QDate(2026, 1, 1), u"0,00"_s, u"21,33"_s, u"0,00"_s,
         u" Acréscimo"_s},
        {"nothing after", 6.0, QDate(2026, 4, 1), u"18,67"_s, u"0,00"_s, u"0,00"_s, QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        Fixture f;
        f.db.exec(u"UPDATE PV_PED_ITEM SET VR_TOTAL = ? WHERE COD_PED = 6"_s, {c.valorPedido6});
        Janela w(f);
        w.processa(u"7"_s, c.base);
        EXPECT_EQ(w->compraAntes().lblMedia->text(), c.mediaAntes);
        EXPECT_EQ(w->compraDepois().lblMedia->text(), c.mediaDepois);
        EXPECT_EQ(w->compraDepois().lblVariacao->text(), c.variacao);
        EXPECT_EQ(w->compraDepois().lblPalavra->text(), c.palavra);
        EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
    }
}

TEST(TfrmCentralCliente, AProductBoughtOnlyAfterTheBaseDateShowsAHundred)
{
    Fixture f;
    Janela w(f);
    w.processa(u"7"_s);
    const PainelCentral &p = w->curvaDepois();
    ASSERT_EQ(p.rows.size(), 3);
    EXPECT_EQ(p.modelo->horizontalHeaderItem(6)->text(), u"% Var.Tot. R$ "_s);
    EXPECT_EQ(p.modelo->horizontalHeaderItem(7)->text(), u"% Var.Tot. QTD "_s);
    // Two units at 7.50 give 15.00, and 2 x 0.9 of gross weight gives 1.800. With no earlier
    // purchase to compare with, both change columns show 100,00.
    const QStringList linha1{u"30"_s,    u"OLEO 900ML"_s, u"7,50"_s,   u"2,000"_s,
                             u"1,800"_s, u"15,00"_s,      u"100,00"_s, u"100,00"_s};
    QStringList vista;
    for (int c = 0; c < p.modelo->columnCount(); ++c)
        vista << p.modelo->item(1, c)->text();
    EXPECT_EQ(vista, linha1);
    // Rows run from the highest total down. Product 10 fell from 30.00 to 15.00, hence -50%;
    // product 20, last with 6.00, rose from 4.00, hence +50%.
    EXPECT_EQ(celula(p, 0, u"VAR_TOTAL_MONETARIO"_s), u"-50,00"_s);
    EXPECT_EQ(celula(p, 2, u"VAR_TOTAL_MONETARIO"_s), u"50,00"_s);
    EXPECT_EQ(w->curvaAntes().grupo->title(),
              u"Curva ABC dos Produtos Vendidos - Últimas 3 Visitas"_s);
    EXPECT_EQ(w->compraDepois().grupo->title(), u"Compra Total - Próximas 3 Visitas"_s);
}

TEST(TfrmCentralCliente, AnEmptyOrZeroCodeProcessesNothingButTheCaptionsChange)
{
    for (const QString &codigo : {QString(), u"0"_s}) {
        Fixture f;
        Janela w(f);
        w.processa(codigo, QDate(2026, 3, 10), 5);
        // Five visits instead of the default three prove that the caption was rebuilt from the
        // spin box even though no panel was opened.
        EXPECT_EQ(w->compraAntes().grupo->title(), u"Compra Total - Últimas 5 Visitas"_s);
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(w->painel(i).aberto);
        // Printing waits for the product curve.
        bool abriu = false;
        w->executaImpressao = [&abriu](TfrmCentralClienteImpExp &) { abriu = true; };
        w->btnImprimirClick();
        EXPECT_FALSE(abriu);
    }
}

TEST(TfrmCentralCliente, ClickingATitleSortsAscending)
{
    Fixture f;
    Janela w(f);
    w.processa(u"7"_s);
    PainelCentral &p = w->curvaDepois();
    const int coluna = static_cast<int>(p.rows.columnIndex(u"TOTAL_MONETARIO"_s));
    // Emitting the header's signal stands in for the mouse click. The smallest total, 6.00 for
    // product 20, must move from the last row to the first.
    Q_EMIT p.grade->horizontalHeader()->sectionClicked(coluna);
    EXPECT_EQ(celula(p, 0, u"COD_PROD"_s), u"20"_s);
    EXPECT_EQ(p.grade->horizontalHeader()->sortIndicatorSection(), coluna);
    EXPECT_EQ(p.grade->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
}

TEST(TfrmCentralCliente, ButtonsFollowTheUsersRights)
{
    struct Caso {
        QString sistema;
        int menu, item;
        bool cliente, titulos;
    } casos[] = {
        {u"NENHUM"_s, 1, 1, false, false},
        {u"PRINCIPAL"_s, 1, 6, true, false},
        {u"Contas a Receber"_s, 2, 1, false, true},
    };
    for (const Caso &c : casos) {
        Fixture f;
        // The right is stored before the window is built, so it is already there when the buttons
        // are set up. The first case grants an unrelated entry and must show neither button.
        f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM)"
                  " VALUES (1, 1, ?, ?, ?)"_s,
                  {c.sistema, c.menu, c.item});
        Janela w(f);
        EXPECT_EQ(w->btnCliente->isVisible(), c.cliente) << c.sistema.toStdString();
        EXPECT_EQ(w->btnTitulos->isVisible(), c.titulos) << c.sistema.toStdString();
    }
}

TEST(TfrmCentralCliente, PrintsTheListsWithTheirHeaderAndTotals)
{
    Fixture f;
    Janela w(f);
    w.processa(u"7"_s);
    bool abriu = false;
    // Takes the place of the user in the print dialog: picks option 1, the purchases after the
    // base date, and triggers printing. The flag proves that the dialog was reached.
    w->executaImpressao = [&abriu](TfrmCentralClienteImpExp &d) {
        abriu = true;
        d.rdbOpcoes[1]->setChecked(true);
        d.actImprimir->trigger();
    };
    w->btnImprimirClick();
    ASSERT_TRUE(abriu);
    // Prints directly, without the dialog: false asks for the list rather than the chart, and 3 is
    // the panel of the product curve after the base date.
    w->Imprime(false, 3);
    ASSERT_EQ(f.impressos.size(), 2u);
    const QString compras = report::dumpPages(f.impressos[0].first);
    for (const QString &texto :
         {u":: ERP - Tarvo ::"_s, u":: Central do Cliente ::"_s,
          u":: Compra Total - Próximas 3 Visitas ::"_s, u"7 - MERCADO BOM"_s, u"3 - CARLOS"_s,
          u"10/03/2026"_s, u"Condição de Pagamento"_s, u"Pedidos : 2"_s, u"36,00"_s,
          u"Média de Compras por Pedido: R$ 18,00  Acréscimo de 5,88%"_s})
        EXPECT_TRUE(compras.contains(texto)) << texto.toStdString();
    const QString curva = report::dumpPages(f.impressos[1].first);
    for (const QString &texto :
         {u"%Var. R$"_s, u"%Var. QTD"_s, u"Produtos : 3"_s, u"100,00"_s, u"36,00"_s})
        EXPECT_TRUE(curva.contains(texto)) << texto.toStdString();
}

TEST(TfrmCentralCliente, AChartPrintsOnePagePerChartPage)
{
    Fixture f;
    // Twenty products in order 5: two chart pages.
    for (int i = 0; i < 20; ++i) {
        f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES (1, ?, ?)"_s,
                  {100 + i, u"PRODUTO %1"_s.arg(i)});
        // Item numbers start at 10 to stay clear of items 1 and 2 that order 5 already has. With
        // products 10, 20 and 30 the curve holds 23 products.
        f.item(5, 10 + i, 100 + i, 1, 1.0 + i);
    }
    Janela w(f);
    w.processa(u"7"_s);
    w->curvaDepois().cbbTipoGrafico->setCurrentIndex(2);
    w->Imprime(true, 3);
    ASSERT_EQ(f.impressos.size(), 1u);
    const report::Document &d = f.impressos[0].first;
    ASSERT_EQ(d.pages.size(), 2u);
    const QString dump = report::dumpPages(d);
    EXPECT_TRUE(dump.contains(u"text Página 1"_s));
    EXPECT_TRUE(dump.contains(u"text Página 2"_s));
    EXPECT_TRUE(dump.contains(u"% Variação Total R$ x Código do Produto"_s));

    // The first printed page, to look at.
    const double pxPorMm = 4.0;
    // Page sizes are in millimetres, so the image is scaled by the same factor that is passed to
    // paintPage; a width of 210 mm would become 840 pixels.
    QImage pagina(QSize(qRound(d.setup.widthMm * pxPorMm), qRound(d.setup.heightMm * pxPorMm)),
                  QImage::Format_ARGB32);
    pagina.fill(Qt::white);
    QPainter painter(&pagina);
    report::paintPage(painter, d.pages[0], pxPorMm);
    // The painter must let go of the image before it is saved.
    painter.end();
    tarvo::testing::salvaFoto(pagina, u"frm_central_cliente_grafico"_s);
}

TEST(TfrmCentralCliente, Picture)
{
    Fixture f;
    Janela w(f);
    w->CarregaCliente(1, 7);
    w.processa(u"7"_s);
    w->curvaDepois().rdbGrafico->setChecked(true);
    w->compraDepois().rdbGrafico->setChecked(true);
    // Lets the switch to the charts and the new layout take effect before the window is measured.
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(w.w, u"frm_central_cliente"_s);
    // Fitted as the opener fits it, within the room a 1280×720 screen leaves.
    const QSize sala = tarvo::testing::areaJanelas(tarvo::testing::kTela1280);
    tarvo::ui::fitsTheArea(w.w, QRect(QPoint(0, 0), sala));
    QCoreApplication::processEvents();
    const QImage shot = w->grab().toImage();
    ASSERT_EQ(shot.size(), sala);
    tarvo::testing::salvaFoto(shot, u"frm_central_cliente"_s);
}

TEST(TfrmCentralCliente, DoubleClickingAPurchaseOpensTheOrderReadOnly)
{
    Fixture f;
    // The order window is opened by the application, not by the test, so the connection and the
    // window classes have to be registered before the double click.
    db::TRyApplicationContext::SetConnections(&f.db);
    registerSalesWindows();
    Janela w(f);
    w.processa(u"7"_s);
    PainelCentral &p = w->compraDepois();
    // Row 1 is the second purchase after the base date, order 6; row 0 would be order 5.
    Q_EMIT p.grade->doubleClicked(p.modelo->index(1, 0));
    TF_cancela *consulta = nullptr;
    // The test gets no pointer to the opened window, so it searches the application's top-level
    // widgets for one of that class.
    for (QWidget *janela : QApplication::topLevelWidgets()) {
        if (auto *c = qobject_cast<TF_cancela *>(janela))
            consulta = c;
    }
    ASSERT_NE(consulta, nullptr);
    EXPECT_EQ(consulta->Eped->text(), u"6"_s);
    EXPECT_TRUE(consulta->Eped->isReadOnly());
    EXPECT_TRUE(consulta->bbE_prod->isHidden());
    EXPECT_FALSE(consulta->grdItens->rowCount() == 0);
    // Deleted here so that it does not outlive the fixture's database or turn up in another test's
    // search.
    delete consulta;
}

TEST(TfrmCentralCliente, IsRegisteredByClassName)
{
    registerSalesWindows();
    EXPECT_TRUE(isFormClassRegistered(u"TfrmCentralCliente"_s));
}
