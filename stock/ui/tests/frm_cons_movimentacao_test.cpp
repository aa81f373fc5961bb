/*
 * Drives the stock movement query window over a seeded test database and checks its branch list,
 * grid, totals, messages, printout and the document windows it opens. Each test starts from a
 * Fixture, which fills the tables, posts three movements and records message boxes and report
 * previews. A click on BitBtn1 loads the list, and double clicks and btnImprimir then work from
 * that list. The application context, the form class registry and the preview hook outlive a
 * single window, so the order of setup and cleanup matters between tests.
 */
#include "stock/ui/frm_cons_movimentacao.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/painted_texts.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "inventory/inventory_schema.h"
#include "payables/payables_schema.h"
#include "inventory/ui/frm_transacao_avulsa_contagem.h"
#include "inventory/ui/inventory_windows.h"
#include "invoicing/invoicing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_rules.h"
#include "stock/stock_schema.h"
#include "stock/ui/f_movim_est.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

// A stand-in for the order window, with the parts the query drives.
class OrderWindowDouble : public QWidget {
    Q_OBJECT
public:
    // The class is declared only here, so the query window can reach its parts solely through
    // object names and the meta-object. Renaming F_cancela, Eped or bbE_prod breaks that link
    // without a compile error.
    OrderWindowDouble()
    {
        setObjectName(u"F_cancela"_s);
        setAttribute(Qt::WA_DeleteOnClose);
        order = new QLineEdit(this);
        order->setObjectName(u"Eped"_s);
        cancel = new QPushButton(this);
        cancel->setObjectName(u"bbE_prod"_s);
    }
    // Q_INVOKABLE makes it callable by name. It copies the text at the moment of the call, so
    // loaded proves that the order number was filled in before the exit handler ran.
    Q_INVOKABLE void EpedExit() { loaded = order->text(); }
    QLineEdit *order;
    QPushButton *cancel;
    QString loaded;
};

namespace {

// The movements, the database clock and the queried period all use this day, so the results don't
// depend on when the tests run.
const QDate kDay(2026, 3, 2);

// Company 1 with three branches; user 7 sees branches 1 and 3 when his visibility is on.
// Product 10 (barcode 789) moved in branch 1 on kDay: entry 10 by stock entry 301, entry 5 by
// manual entry 20, exit 3 by order 4512.
struct Fixture {
    // Declared first so that it is destroyed last: the dataset below keeps a pointer to its
    // database.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, inventory::registerInventorySchema,
                    payables::registerPayablesSchema, registerStockSchema}};
    // The window gets this dataset by pointer, so a test can close it underneath the window to
    // play the case of no product.
    db::Dataset products{&t.db(), db::Dataset::Kind::Client};
    ScriptedMessages boxes;
    std::vector<std::pair<QString, QString>> previews; // dump, title
    std::vector<report::Document> documentos;          // the previewed documents themselves

    Fixture()
    {
        db::Database &db = t.db();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);

        // The branch of company 2 checks the company filter: four rows are stored, but the window
        // must list three.
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'LOJA DOIS'), (1, 3, 'LOJA TRES'), (2, 1, 'OUTRA')"_s);
        // With 'N' the visibility rows inserted next have no effect on the list; one test switches
        // the flag to 'S' to bring them into play.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, HABVISFIL)"
                " VALUES (1, 7, 'ANA', 'ANA', 'N')"_s);
        db.exec(u"INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES (1, 7, 1),"
                " (1, 7, 3)"_s);
        // The trailing blank in the description is deliberate: the window is expected to show it
        // trimmed.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CODBARRAS) VALUES"
                " (1, 10, 'ARROZ TIPO 1 ', 'UN', '789')"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
        db.exec(
            u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA) VALUES (1, 5, 'CEREAIS')"_s);
        db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, FLAG) VALUES"
                " (1, 301, 1, 5, 'F')"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, DATA) VALUES (1, 4512, 1, ?)"_s,
                {QDateTime(kDay, QTime(0, 0))});
        // Transaction 20 is matched by a movement posted below. Transaction 21 has none until
        // countMovement() posts it.
        db.exec(u"INSERT INTO CE_TRANSACAO_AVULSA (COD_EMP, COD_DIV, COD_LANC, TIPO, DATA,"
                " CE_STATUS) VALUES (1, 1, 20, 'E', ?, '1'), (1, 1, 21, 'C', ?, '1')"_s,
                {QDateTime(kDay, QTime(0, 0)), QDateTime(kDay, QTime(0, 0))});
        db.exec(u"INSERT INTO CE_TRANSACAO_AVULSA_ITEM (COD_EMP, COD_LANC, ITEM, COD_PROD, QTD)"
                " VALUES (1, 20, 1, 10, 5), (1, 21, 1, 10, 12)"_s);
        // Must come before the movements are posted, so that they are dated kDay and fall inside
        // the queried period.
        db.setFixedClock(QDateTime(kDay, QTime(9, 0)));
        // Posts through the real stock routine, always for company 1, branch 1 and product 10. The
        // quantity is passed unsigned and the type gives the direction: S with 3 shows as -3,0000
        // in the grid.
        const auto move = [&](const char *type, double quantity, const QString &history) {
            MovimentaEstoque(db, 1, 1, 10, u"UN"_s, QString::fromLatin1(type), quantity, history,
                             u"ANA"_s, u"0"_s);
        };
        // The history text is the only argument that carries the document number. Its wording and
        // number must fit the seeded rows: 301 leads to the stock entry of supplier 5, which the
        // grid shows as CEREAIS.
        move("E", 10, u"Entrada de produto pelo lançamento 301 filial 1"_s);
        move("E", 5, u"Transação Entrada : 20"_s);
        move("S", 3, u"Faturamento pelo pedido de venda 4512 filial 1"_s);

        products.setSql(u"SELECT * FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 10"_s);
        products.Open();
        // The hook captures this fixture, so the destructor has to remove it before the vectors go
        // away.
        report::setPreviewHook([this](const report::Document &doc, const QString &title) {
            previews.emplace_back(report::dumpPages(doc), title);
            documentos.push_back(doc);
        });
    }
    ~Fixture()
    {
        report::setPreviewHook({});
        // Windows of their own only: a combo's drop-down is a top-level child the combo still
        // points at, and goes with it.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!w->parent())
                w->deleteLater();
        // deleteLater() only queues the deletion. Delivering the events here destroys the windows
        // while the database member is still alive, and keeps openWindow() in a later test from
        // finding them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Returns a window that is shown, activated and set to the single day kDay, but not yet
    // queried. The caller owns it and must declare it after the fixture, so that it is destroyed
    // first.
    std::unique_ptr<TF_consMovim> window()
    {
        auto w = std::make_unique<TF_consMovim>(t.db(), &products);
        // The unique_ptr owns the window; deletion on close would free it a second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        w->FormActivate();
        w->dtpInicial->setDate(kDay);
        w->dtpFinal->setDate(kDay);
        return w;
    }
    // Adds a fourth movement, linked to transaction 21 by its history. Call it before the query,
    // so that it appears as row 3 of the list.
    void countMovement()
    {
        MovimentaEstoque(t.db(), 1, 1, 10, u"UN"_s, u"F"_s, 20, u"Transação Contagem: 21 "_s,
                         u"ANA"_s, u"0"_s);
    }
};

// Returns the first top-level window that matches both type and object name, or nullptr. The
// caller doesn't own the result; the fixture's destructor deletes it.
template <typename T> T *openWindow(const QString &objectName)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<T *>(w); found && w->objectName() == objectName)
            return found;
    return nullptr;
}

TEST(TF_consMovim, OpensOnTodayWithTheFirstBranchAndNoTotals)
{
    Fixture f;
    // Built by hand because window() would overwrite the two dates checked below. Those defaults
    // follow the system date, not the clock fixed in the database.
    TF_consMovim w(f.t.db(), &f.products);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(w.windowTitle(), u":: Consulta Movimentação Estoque ::"_s);
    EXPECT_EQ(w.dtpInicial->date(), QDate::currentDate());
    EXPECT_EQ(w.dtpFinal->date(), QDate::currentDate());
    // A planted text, so that the empty label afterwards proves that showing the window clears it.
    w.lblTotal->setText(u"x"_s);
    w.show();
    EXPECT_TRUE(w.lblTotal->text().isEmpty());
    EXPECT_EQ(w.edtCodProd->text(), u"10"_s);
    EXPECT_EQ(w.edtDescricao->text(), u"ARROZ TIPO 1"_s);

    EXPECT_EQ(w.dbLckFilial->count(), 3);
    EXPECT_EQ(w.dbLckFilial->currentText(), u"001-MATRIZ"_s);
    // Back from another window: the first branch again.
    w.dbLckFilial->setCurrentIndex(2);
    QEvent activate(QEvent::WindowActivate);
    // Sent directly, the event is handled before the next line and needs no window manager to give
    // focus.
    QApplication::sendEvent(&w, &activate);
    EXPECT_EQ(w.dbLckFilial->currentIndex(), 0);
}

TEST(TF_consMovim, ARestrictedUserSeesOnlyHisBranches)
{
    Fixture f;
    // Has to run before window(), during which the branch list is loaded. Branch 2 then drops out
    // and 003 moves up to index 1.
    f.t.db().exec(u"UPDATE TUSUARIOS SET HABVISFIL = 'S' WHERE COD_USER = 7"_s);
    auto w = f.window();
    ASSERT_EQ(w->dbLckFilial->count(), 2);
    EXPECT_EQ(w->dbLckFilial->itemText(0), u"001-MATRIZ"_s);
    EXPECT_EQ(w->dbLckFilial->itemText(1), u"003-LOJA TRES"_s);
}

// The totals follow from the fixture: entries 10 + 5 = 15, exits -3, balance 12. Leaving out
// manual entry 20 gives entries of 10 and a balance of 10 - 3 = 7.
TEST(TF_consMovim, QueryShowsTheMovementsAndTheirTotals)
{
    Fixture f;
    auto w = f.window();
    w->BitBtn1->click();
    EXPECT_TRUE(f.boxes.empty());
    ASSERT_TRUE(w->listaAberta());
    ASSERT_EQ(w->DBGrid1->model()->rowCount(), 3);
    EXPECT_EQ(w->lblTotal->text(), u"12,0000"_s);
    EXPECT_EQ(w->lblEntradas->text(), u"15,0000"_s);
    EXPECT_EQ(w->lblSaidas->text(), u"-3,0000"_s);
    EXPECT_TRUE(w->stbPainel0->text().isEmpty());
    const QAbstractItemModel *model = w->DBGrid1->model();
    EXPECT_EQ(model->index(0, 0).data().toString(), u"02/03/2026"_s);
    EXPECT_EQ(model->index(0, 1).data().toString(), u"301"_s);
    EXPECT_EQ(model->index(0, 2).data().toString(), u"CEREAIS"_s);
    EXPECT_EQ(model->index(1, 2).data().toString(), u"Transação de Entrada"_s);
    EXPECT_EQ(model->index(2, 4).data().toString(), u"-3,0000"_s);

    // Without the manual transactions.
    w->chkConsideraTransacoes->setChecked(false);
    w->BitBtn1->click();
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(w->lblTotal->text(), u"7,0000"_s);
    EXPECT_EQ(w->lblEntradas->text(), u"10,0000"_s);
}

TEST(TF_consMovim, QueryWithoutAProductSaysSoAndKeepsTheList)
{
    Fixture f;
    auto w = f.window();
    w->BitBtn1->click();
    ASSERT_EQ(w->lista().size(), 3);
    f.products.Close();
    w->BitBtn1->click();
    // Comparing the whole list of texts also proves that exactly one message appeared.
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Produto deve ser selecionado !"_s});
    EXPECT_EQ(w->lista().size(), 3);
    EXPECT_EQ(w->lblTotal->text(), u"12,0000"_s);
}

TEST(TF_consMovim, DoubleClickOnACountOpensTheCountWindowReadOnly)
{
    Fixture f;
    // The query window creates document windows by registered class name. This factory takes its
    // connection from the application context, which the fixture has pointed at its own database.
    registerFormClass(u"TfrmTransacaoAvulsaContagem"_s, []() -> QWidget * {
        return new inventory::TfrmTransacaoAvulsaContagem(
            db::TRyApplicationContext::ADOConnection());
    });
    f.countMovement();
    auto w = f.window();
    w->BitBtn1->click();
    ASSERT_EQ(w->lista().size(), 4);
    // The handler works from the current row, so the row is selected first. Row 3 is the count,
    // posted after the three fixture movements.
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(3, 0));
    w->DBGrid1DblClick();

    auto *count =
        openWindow<inventory::TfrmTransacaoAvulsaContagem>(u"frmTransacaoAvulsaContagem"_s);
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->isVisible());
    EXPECT_EQ(count->pos(), QPoint(0, 0));
    EXPECT_TRUE(count->rdbOpc1->isChecked());
    EXPECT_EQ(count->edtTxtPesquisa->text(), u"21"_s);
    EXPECT_EQ(count->pgcPrincipal->currentIndex(), 1);
    EXPECT_EQ(count->edtCodLanc->text(), u"21"_s);
    EXPECT_EQ(count->edtSituacao->text(), u"Processado"_s);
    EXPECT_EQ(count->transacao().items.size(), 1);
    EXPECT_FALSE(count->tlbPrincipal->isEnabled());
    EXPECT_EQ(count->transacoes().RecordCount(), 1);
    // The product is the one queried again.
    EXPECT_EQ(f.products.FieldByName(u"COD_PROD"_s).AsInteger(), 10);
    EXPECT_TRUE(f.boxes.empty());
}

TEST(TF_consMovim, DoubleClickOnAnOrderOpensTheOrderWindowOnIt)
{
    Fixture f;
    registerFormClass(u"TF_cancela"_s, []() -> QWidget * { return new OrderWindowDouble; });
    auto w = f.window();
    w->BitBtn1->click();
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(2, 0));
    w->DBGrid1DblClick();
    auto *order = openWindow<OrderWindowDouble>(u"F_cancela"_s);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->loaded, u"4512"_s);
    EXPECT_TRUE(order->order->isReadOnly());
    // isHidden() reports an explicit hide, whereas isVisible() would also be false merely because
    // a parent isn't shown.
    EXPECT_TRUE(order->cancel->isHidden());
    EXPECT_EQ(order->pos(), QPoint(10, 10));
}

TEST(TF_consMovim, DoubleClickOnAStockEntryOpensTheMovementWindowOnIt)
{
    Fixture f;
    inventory::registerInventoryWindows();
    auto w = f.window();
    w->BitBtn1->click();
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(0, 0));
    w->DBGrid1DblClick();
    auto *movimento = openWindow<TF_movim_est>(u"F_movim_est"_s);
    // Comes before the assertion because a failed ASSERT leaves the test at once. The classes
    // would then stay registered and upset the test below, which needs TF_movim_est to be unknown.
    forgetFormClasses();
    ASSERT_NE(movimento, nullptr);
    EXPECT_TRUE(movimento->isVisible());
    EXPECT_EQ(movimento->pos(), QPoint(10, 10));
    EXPECT_EQ(movimento->modo(), TF_movim_est::Modo::Navegando);
    EXPECT_EQ(movimento->dbeLanc->text(), u"301"_s);
    EXPECT_TRUE(f.boxes.empty());
}

TEST(TF_consMovim, ADocumentWindowNotBuiltYetSaysSo)
{
    Fixture f;
    ASSERT_FALSE(isFormClassRegistered(u"TF_movim_est"_s));
    auto w = f.window();
    w->BitBtn1->click();
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(0, 0));
    w->DBGrid1DblClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Rotina ainda não disponível"_s});
}

TEST(TF_consMovim, NothingOpensOrPrintsWithoutAList)
{
    Fixture f;
    auto w = f.window();
    // Counted after the query window exists, so a higher number later can only come from another
    // top-level widget.
    const int before = int(QApplication::topLevelWidgets().size());
    w->DBGrid1DblClick();
    w->btnImprimir->click();
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), before);
    EXPECT_TRUE(f.previews.empty());
}

TEST(TF_consMovim, PrintsTheListWithProductPeriodAndTotals)
{
    Fixture f;
    auto w = f.window();
    w->BitBtn1->click();
    w->btnImprimir->click();
    ASSERT_EQ(f.previews.size(), 1u);
    EXPECT_EQ(f.previews[0].second, u"MovimEstoque"_s);
    const QString &dump = f.previews[0].first;
    // Checks only that the texts are present, not where they stand; a failure prints the missing
    // text and the whole dump.
    for (const QString &text : {u":: ERP - Tarvo ::"_s,
                                u"Relatório de Movimentação do Estoque"_s,
                                u"Emissão:"_s,
                                u"Página:"_s,
                                u"Produto:"_s,
                                u"10 - ARROZ TIPO 1"_s,
                                u"Período:"_s,
                                u"02/03/2026 à 02/03/2026"_s,
                                u"Data"_s,
                                u"Documento"_s,
                                u"Fornecedor/Cliente"_s,
                                u"Vlr. Unit."_s,
                                u"Quantidade"_s,
                                u"CEREAIS"_s,
                                u"Transação de Entrada"_s,
                                u"4512"_s,
                                u"Entradas:"_s,
                                u"15,0000"_s,
                                u"Saídas:"_s,
                                u"-3,0000"_s,
                                u"Total:"_s,
                                u"12,0000"_s})
        EXPECT_TRUE(dump.contains(text)) << text.toStdString() << "\n" << dump.toStdString();
}

} // namespace

// The centred title is painted clear of the issue date and page block on its right.
TEST(TF_consMovim, TheTitleIsPaintedClearOfThePageNumber)
{
    Fixture f;
    auto w = f.window();
    w->BitBtn1->click();
    w->btnImprimir->click();
    ASSERT_EQ(f.documentos.size(), 1u);
    // Kept as a reference because the element pointers below point into this page; a copy local to
    // the loop would leave them dangling.
    const report::Page &pagina = f.documentos[0].pages.at(0);
    const report::Element *titulo = nullptr;
    const report::Element *rotulo = nullptr;
    for (const report::Element &e : pagina.elements) {
        if (e.text == u"Relatório de Movimentação do Estoque"_s)
            titulo = &e;
        if (e.text == u"Página:"_s)
            rotulo = &e;
    }
    ASSERT_TRUE(titulo && rotulo);
    EXPECT_DOUBLE_EQ(titulo->yMm, rotulo->yMm); // one line
    // Measures where the painted text ends rather than where its box ends, and asks for a gap of
    // more than 2 mm: a title ending at 120 mm needs the label to start beyond 122 mm.
    EXPECT_LT(tarvo::testing::paintedText(*titulo).endMm + 2, rotulo->xMm);
}

#include "frm_cons_movimentacao_test.moc"
