/*
 * Drives the closing wizard of a van load through its widgets and page moves, then checks the
 * grids, the message boxes and the rows left in the database. The fixture gives each test a fresh
 * database and a process-wide application context, so a test changes only the quantities, rights
 * or parameters that its case needs. Rows with TIPO_ER 'E' hold what was loaded and the count is
 * kept as 'R' rows, while the order items reached through the delivery load tell what was sold.
 * Loaded less sold is what should come back, and a count that differs needs a reason before
 * goNext() reaches the summary. Replies to message boxes are queued before the action that opens
 * them.
 */
#include "retail/ui/frm_pe_encerramento.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "logistics/ui/frm_rec_romaneio.h"
#include "purchasing/purchasing_schema.h"
#include "retail/encerramento_carregamento.h"
#include "retail/retail_schema.h"
#include "retail/ui/entrada_produto_pe.h"
#include "retail/ui/pagina_passos.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;

namespace {

// Load 50 of van branch 5 in transit: 10 of product 100 loaded, 4 of them sold on its delivery
// load 900; 6 of product 200 loaded, all sold. User 7 ANA, without the receipt right.
struct Fixture {
    // Has to stay above db: members are initialised in declaration order, and the reference below
    // is taken from this object.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    purchasing::registerPurchasingSchema,
                                    invoicing::registerInvoicingSchema, stock::registerStockSchema,
                                    sales::registerSalesSchema,
                                    logistics::registerLogisticsSchema, registerRetailSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    // Sets the context first and the rows after it. What is left to count comes out as 10 - 4 = 6
    // of product 100 and 6 - 6 = 0 of product 200, the figures that the tests start from.
    Fixture()
    {
        // The context is static and outlives a fixture, so it is emptied before this test's
        // connection, company and user go in.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        usuario.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        // A fixed time keeps the run independent of the real date; both loads below are dated
        // before it.
        db.setFixedClock(QDateTime(QDate(2026, 12, 1), QTime(9, 15)));
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'CD CENTRAL'), (1, 5, 'PE ROTA NORTE')"_s);
        db.exec(u"INSERT INTO PE_PARAMETROS (COD_EMP, COD_DIV_CD) VALUES (1, 1)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
                " (1, 100, 'ARROZ 5KG', 'UN'), (1, 200, 'FEIJAO 1KG', 'UN')"_s);
        // Load 51 is already at 'F' and is there to be left out: the start page must offer load 50
        // alone, the one at 'T'.
        db.exec(u"INSERT INTO PE_CARREGAMENTO (ID_CARREGTO, COD_EMP, COD_DIV_PE, DATA, STATUS)"
                " VALUES (50, 1, 5, ?, 'T'), (51, 1, 5, ?, 'F')"_s,
                {QDateTime(QDate(2026, 11, 30), QTime(0, 0)),
                 QDateTime(QDate(2026, 11, 20), QTime(0, 0))});
        // These 'E' quantities are the ceiling of the count: a product cannot be counted beyond
        // what was loaded, even when part of it was sold.
        db.exec(u"INSERT INTO PE_CARREGTO_CONF_PRODUTOS (ID_CARREGTO, COD_PROD, TIPO_ER, UNID,"
                " QTD) VALUES (50, 100, 'E', 'UN', 10), (50, 200, 'E', 'UN', 6)"_s);
        // First link of the chain that leads to the sales: load 50 to delivery load 900, from
        // there to order 8001 and to its items. Without one of these rows the sold quantities
        // would not be found.
        db.exec(u"INSERT INTO PE_CARREGTO_ROMANEIO (COD_EMP, ID_CARREGTO, COD_ROM) VALUES"
                " (1, 50, 900)"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL) VALUES (1, 900, 8001, 'PD', '', 5)"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, SITUACAO) VALUES"
                " (1, 8001, 5, 'F')"_s);
        // The product code is text in this table but a number in CE_PRODUTOS, which is why the
        // tests that change a sold quantity compare it with a quoted '100' or '200'.
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO)"
                " VALUES (1, 8001, 1, '100', 4, 'N'), (1, 8001, 2, '200', 6, 'N')"_s);
    }
    // The context holds a pointer to db. The destructor body runs before the members are
    // destroyed, so the pointer is dropped while the database still exists.
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }

    // Counts a product the way the clerk does, by code, quantity and the add button. It reports
    // nothing itself: a refused quantity shows only in boxes and in an unchanged grid, so the
    // caller has to look there.
    void adiciona(TfrmPEEncerramento &w, const QString &produto, const QString &qtd)
    {
        w.edtCodProd->setText(produto);
        w.edtQtd->setText(qtd);
        w.btnAdicionar->click();
    }
};

} // namespace

// Walks from the start page to the summary with product 100 counted above what should be left. It
// covers the ceiling on the count, the question about the divergence, the repeated request for a
// reason and the reason's place in the database.
TEST(TfrmPEEncerramento, TheCountIsCheckedAndADivergenceAsksItsReason)
{
    Fixture f;
    auto *w = new TfrmPEEncerramento(f.db, nullptr);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Encerramento - Pronta Entrega ::"_s);
    // User 7 has no receipt right in the fixture, so the receipt page is left out of the path.
    EXPECT_TRUE(w->isSkipped(w->pgRomaneio));
    ASSERT_EQ(w->tblCarregamentos->rowCount(), 1);
    EXPECT_EQ(w->tblCarregamentos->item(0, 2)->text(), u"005-PE ROTA NORTE"_s);
    tarvo::testing::expectFitsClerkScreens(w, u"pe_encerramento_inicio"_s);
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(w->carregamento(), 50);

    // The count adds up over entries and is held against the 10 loaded: 3 is taken, 8 more would
    // make 11 and is refused, 7 more makes exactly 10 and is taken. The three entries end up as
    // one grid row.
    f.adiciona(*w, u"100"_s, u"3"_s);
    f.adiciona(*w, u"100"_s, u"8"_s);
    EXPECT_EQ(f.boxes.texts().value(0),
              u"Quantidade conferida ultrapassa a quantidade carregada!"_s);
    f.adiciona(*w, u"100"_s, u"7"_s);
    ASSERT_EQ(w->tblConferencia->rowCount(), 1);
    // Column 4 is the counted quantity and column 3 the sold one; columns 5 and 6, used further
    // down, split the count between stock and vehicle.
    EXPECT_EQ(w->tblConferencia->item(0, 4)->text(), u"10,000"_s);
    EXPECT_EQ(w->tblConferencia->item(0, 3)->text(), u"4,000"_s);
    tarvo::testing::expectFitsClerkScreens(w, u"pe_encerramento_conferencia"_s);

    // 10 counted of 10 loaded less 4 sold: No stays, Yes asks the reason until one is given.
    f.boxes.clear();
    f.boxes.answerNo();
    EXPECT_FALSE(w->goNext());
    // The blank reason is not accepted and the wizard asks again, so two typed replies are needed
    // for a single divergence. Product 200 was not counted either, but with 6 loaded and 6 sold
    // nothing of it is due and it raises no question.
    f.boxes.answerYes().type(u"  "_s).type(u"avaria"_s);
    // Every counted unit is in the vehicle by default, so the sums agree.
    ASSERT_TRUE(w->goNext()) << f.boxes.texts().join(u" | "_s).toStdString();
    // The reason is stored on the 'R' row of the count; the 'E' row of the same product is not the
    // one read here.
    EXPECT_EQ(f.db.scalar(u"SELECT MOTIVO_DIVERGENCIA FROM PE_CARREGTO_CONF_PRODUTOS WHERE"
                          " ID_CARREGTO = 50 AND TIPO_ER = 'R'"_s)
                  .toString(),
              u"avaria"_s);
    EXPECT_EQ(w->currentId(), w->pgResumo);
    EXPECT_TRUE(w->memResumo->toPlainText().contains(u"4º - Será criado um novo carregamento"_s));
    tarvo::testing::expectFitsClerkScreens(w, u"pe_encerramento_resumo"_s);
    // No at the summary keeps the wizard from going on to the closing run.
    f.boxes.answerNo();
    EXPECT_FALSE(w->goNext());
    w->close();
    // Closing the window (the program ending) asks nothing; only "Fechar" asks.
    EXPECT_FALSE(f.boxes.texts().join(u'|').contains(u"finalizar"_s));
}

// Two conditions hold the wizard on the counting page: a split that does not add up to the count,
// and a product with units due that was not counted. Both are present at first, and the split is
// reported first.
TEST(TfrmPEEncerramento, AnUncountedProductOrAnUnevenSplitKeepsTheCountingPage)
{
    Fixture f;
    // With 5 of 6 sold, one unit of product 200 is due, so leaving it uncounted now matters.
    f.db.exec(u"UPDATE PV_PED_ITEM SET QTD = 5 WHERE COD_PROD = '200'"_s);
    auto *w = new TfrmPEEncerramento(f.db, nullptr);
    ASSERT_TRUE(w->goNext());
    f.adiciona(*w, u"100"_s, u"6"_s);
    // Stock 2 and vehicle 3 make 5 against the 6 counted, so the page refuses to go on. Raising
    // the vehicle to 4 settles the split and lets the check reach the uncounted product.
    w->tblConferencia->item(0, 5)->setText(u"2"_s);
    w->tblConferencia->item(0, 6)->setText(u"3"_s);
    EXPECT_FALSE(w->goNext());
    EXPECT_EQ(f.boxes.texts().value(0),
              u"Somatória das quantidades \"Estoque\" e \"Veículo\" deve ser igual a "
              "\"Conferida\"! Verifique antes de continuar!"_s);
    w->tblConferencia->item(0, 6)->setText(u"4"_s);
    f.boxes.clear();
    EXPECT_FALSE(w->goNext());
    EXPECT_TRUE(f.boxes.texts().value(0).contains(u"Produtos não conferidos:\r200 - FEIJAO 1KG"_s))
        << f.boxes.texts().join(u" | "_s).toStdString();
    delete w;
}

// A load sold out closes with nothing counted: the run on the step page ends it at "F", and the
// user holding the receipt right goes on to the delivery-load receipt hosted in the page.
TEST(TfrmPEEncerramento, ASoldOutLoadClosesAndTheReceiptPageHostsTheDeliveryLoad)
{
    Fixture f;
    // Product 100 is now sold out like product 200, so nothing is due and the count may stay
    // empty.
    f.db.exec(u"UPDATE PV_PED_ITEM SET QTD = 10 WHERE COD_PROD = '100'"_s);
    f.db.exec(u"UPDATE PE_PARAMETROS SET TIPO_MOVTO_RET = 6, CLIENTE_RET = 101, "
              "FORNECEDOR_RET = 201, TRAT_FISCAL_NFE_RET = 4, CFOP_ENTRADA_RET = '1409'"_s);
    // The menu item may already exist in the test database; the NOT EXISTS guard inserts it only
    // when it does not, so the row is never doubled.
    f.db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) SELECT 'LOGÍSTICA', 2, 2, "
              "'Recebimento de Romaneio' WHERE NOT EXISTS (SELECT 1 FROM TMENU WHERE "
              "SISTEMA = 'LOGÍSTICA' AND MENU = 2 AND ITEM = 2)"_s);
    // This row gives user 7 the receipt right. It goes in before the wizard is built, and the
    // receipt page is then no longer skipped.
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) VALUES "
              "(1, 7, 'LOGÍSTICA', 2, 2)"_s);
    // The fixture has only the items of delivery load 900. The hosted receipt is put into editing
    // further down, and this row gives it the delivery load itself.
    f.db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, SITUACAO, MDFE_NUM, MDFE_SITUACAO, DATA) "
              "VALUES (1, 900, '1', 0, 0, ?)"_s,
              {QDateTime(QDate(2026, 11, 30), QTime(0, 0))});
    auto *w = new TfrmPEEncerramento(f.db, nullptr);
    w->show();
    EXPECT_FALSE(w->isSkipped(w->pgRomaneio));
    ASSERT_TRUE(w->goNext());
    f.boxes.answerYes();
    ASSERT_TRUE(w->goNext()) << f.boxes.texts().join(u" | "_s).toStdString();
    // With nothing counted, the summary leaves out the step numbered 1º.
    EXPECT_FALSE(w->memResumo->toPlainText().contains(u"1º"_s));
    // Yes at the summary starts the closing. When goNext() returns, the wizard is on the step page
    // and the status has already been written, so the database can be checked at once.
    f.boxes.answerYes();
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(w->currentId(), w->pgEfetivar);
    EXPECT_EQ(f.db.scalar(u"SELECT STATUS FROM PE_CARREGAMENTO WHERE ID_CARREGTO = 50"_s)
                  .toString()
                  .trimmed(),
              u"F"_s)
        << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(w->nextButton()->isEnabled());
    tarvo::testing::expectFitsClerkScreens(w, u"pe_encerramento_efetivar"_s);
    EXPECT_TRUE(w->pagEfetivar->lblCarregamento->text().contains(u"Código: 50"_s))
        << w->pagEfetivar->lblCarregamento->text().toStdString();
    EXPECT_TRUE(w->pagEfetivar->textoLog().contains(u"OK! Carregamento encerrado!"_s));
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(w->currentId(), w->pgRomaneio);
    tarvo::testing::expectFitsClerkScreens(w, u"pe_encerramento_romaneio"_s);
    // While the hosted receipt is being edited neither way out is taken; cancelled, both are.
    auto *recebimento = w->findChild<logistics::TfrmRecRomaneio *>();
    ASSERT_NE(recebimento, nullptr);
    recebimento->AlterarExecute();
    ASSERT_TRUE(recebimento->alterando()) << f.boxes.texts().join(u" | "_s).toStdString();
    f.boxes.clear();
    EXPECT_FALSE(w->goNext());
    EXPECT_FALSE(w->goBack());
    EXPECT_EQ(w->currentId(), w->pgRomaneio);
    // One message for each refused move, the first from goNext() and the second from goBack().
    EXPECT_EQ(f.boxes.texts(), QStringList(2, u"Salve ou cancele o registro antes de prosseguir!"_s));
    recebimento->CancelarExecute();
    EXPECT_FALSE(recebimento->alterando());
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(w->currentId(), w->pgFim);
    tarvo::testing::expectFitsClerkScreens(w, u"pe_encerramento_fim"_s);
    // Back at the start, the closed load is no longer offered.
    w->btnVoltar->click();
    EXPECT_EQ(w->currentId(), w->pgInicio);
    // Load 50 is now at 'F' like load 51, so the list rebuilt for the start page has nothing to
    // offer.
    EXPECT_EQ(w->tblCarregamentos->rowCount(), 0);
    f.boxes.clear();
    f.boxes.answerNo();
    // cancel() returns whether the wizard may end: false after No, true after Yes.
    EXPECT_FALSE(w->cancel());
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"ANA, deseja finalizar o Encerramento da Pronta Entrega?"_s});
    f.boxes.answerYes();
    EXPECT_TRUE(w->cancel());
}

// "Salvar sem efetivar" of either page ends the wizard with the count kept and the load still
// in transit.
TEST(TfrmPEEncerramento, SavingWithoutEffectingKeepsTheCountAndTheLoadInTransit)
{
    for (const bool doResumo : {false, true}) {
        SCOPED_TRACE(doResumo ? "summary page" : "conference page");
        Fixture f;
        // Nothing of product 100 is due after this, so the 2 units counted below are a surplus.
        // That is why the way to the summary asks for a reason, while saving straight from the
        // counting page needs none.
        f.db.exec(u"UPDATE PV_PED_ITEM SET QTD = 10 WHERE COD_PROD = '100'"_s);
        auto *w = new TfrmPEEncerramento(f.db, nullptr);
        w->show();
        ASSERT_TRUE(w->goNext());
        f.adiciona(*w, u"100"_s, u"2"_s);
        if (doResumo) {
            f.boxes.answerYes().type(u"sobra"_s);
            ASSERT_TRUE(w->goNext()) << f.boxes.texts().join(u" | "_s).toStdString();
        }
        QPushButton *b = doResumo ? w->btnSalvarSemEfetivarResumo : w->btnSalvarSemEfetivar;
        ASSERT_TRUE(b->isVisible());
        b->click();
        EXPECT_EQ(w->currentId(), w->pgFim);
        EXPECT_EQ(f.db.scalar(u"SELECT STATUS FROM PE_CARREGAMENTO WHERE ID_CARREGTO = 50"_s)
                      .toString()
                      .trimmed(),
                  u"T"_s);
        EXPECT_EQ(f.db.scalar(u"SELECT QTD FROM PE_CARREGTO_CONF_PRODUTOS WHERE ID_CARREGTO = 50"
                              " AND TIPO_ER = 'R' AND COD_PROD = 100"_s)
                      .toDouble(),
                  2);
        // Order 8001 comes from the fixture; no other order may appear, since saving alone must
        // not run the closing steps.
        EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE COD_PED <> 8001"_s).toInt(),
                  0);
        delete w;
    }
}

// A bar code read counts the product at once with the proposed quantity: the boxing code's
// box, the unit code's conversion factor (1 without one). With CONF_COD_BARRAS 'S' the clerk
// types the quantity, so nothing is counted yet.
TEST(TfrmPEEncerramento, ABarCodeReadCountsTheProposedQuantity)
{
    // The first three codes are the box of product 100 with PE_QTD 6, its unit code with FATOR 2,
    // and the unit code of product 200 without a factor, giving 6, 2 and 1. The fourth repeats the
    // box under 'S': 6 is only proposed and nothing is stored. After a counted read the quantity
    // field is empty again.
    const struct {
        const char *codigo;
        const char *confCodBarras;
        double contado; // the row's QTD afterwards, 0 for none
        const char16_t *qtdProposta;
        const char16_t *mensagem;
    } casos[] = {
        {"7890000000017", "N", 6, u"", nullptr},
        {"7890000000024", "N", 2, u"", nullptr},
        {"7890000000031", "N", 1, u"", nullptr},
        {"7890000000017", "S", 0, u"6,000", nullptr},
        {"999", "N", 0, u"", u"Código de barras não cadastrado!"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.confCodBarras);
        Fixture f;
        f.db.exec(u"UPDATE CE_PRODUTOS SET PROCODBARPE = '7890000000017', PE_QTD = 6, "
                  "PROCODBAR = '7890000000024', FATOR = 2 WHERE COD_PROD = 100"_s);
        f.db.exec(u"UPDATE CE_PRODUTOS SET PROCODBAR = '7890000000031' WHERE COD_PROD = 200"_s);
        f.db.exec(u"UPDATE PE_PARAMETROS SET CONF_COD_BARRAS = ?"_s,
                  {QString::fromLatin1(c.confCodBarras)});
        auto *w = new TfrmPEEncerramento(f.db, nullptr);
        w->show();
        ASSERT_TRUE(w->goNext());
        w->edtCodBarras->setText(QString::fromLatin1(c.codigo));
        // Setting the text does not leave the field, so the exit handler that looks the code up is
        // called directly.
        w->edtCodBarrasExit();
        EXPECT_EQ(f.boxes.texts(),
                  c.mensagem ? QStringList{QString::fromUtf16(c.mensagem)} : QStringList{});
        // SUM over no rows is NULL; COALESCE turns it into the 0 that the uncounted cases expect.
        // The sum takes in both products, so a count on the wrong product would not hide.
        EXPECT_EQ(f.db.scalar(u"SELECT COALESCE(SUM(QTD), 0) FROM PE_CARREGTO_CONF_PRODUTOS "
                              "WHERE ID_CARREGTO = 50 AND TIPO_ER = 'R'"_s)
                      .toDouble(),
                  c.contado);
        EXPECT_EQ(w->tblConferencia->rowCount(), c.contado > 0 ? 1 : 0);
        EXPECT_EQ(w->edtQtd->text(), QString::fromUtf16(c.qtdProposta));
        delete w;
    }
}

// "Imprimir Conferência" prints every counted row with its difference; "Imprimir Divergentes"
// only those with a reason, and with none says so.
TEST(TfrmPEEncerramento, TheCountAndItsDivergencesPrintAsBandReports)
{
    Fixture f;
    // One unit of product 200 is due and 2 are counted below. The printed difference is due less
    // counted, 1 - 2 = -1, so a surplus shows as negative. Product 100 has 6 due and 6 counted and
    // does not diverge.
    f.db.exec(u"UPDATE PV_PED_ITEM SET QTD = 5 WHERE COD_PROD = '200'"_s);
    auto *w = new TfrmPEEncerramento(f.db, nullptr);
    w->show();
    ASSERT_TRUE(w->goNext());
    f.adiciona(*w, u"100"_s, u"6"_s);
    f.adiciona(*w, u"200"_s, u"2"_s);
    // The divergence report picks rows by their saved reason and not by their difference: product
    // 200 already diverges here, yet the result is empty and a message says so.
    EXPECT_FALSE(w->RelatorioConferencia(true).has_value());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Nenhum motivo de divergência salvo para impressão "_s});

    const auto conferencia = w->RelatorioConferencia(false);
    ASSERT_TRUE(conferencia.has_value());
    const QString todas = report::dumpPages(*conferencia);
    for (const QString &t : {u"Pronta Entrega - Motivo da Divergência "_s, u"Qtd Dif."_s,
                             u"ARROZ 5KG"_s, u"FEIJAO 1KG"_s, u"-1,000"_s})
        EXPECT_TRUE(todas.contains(t)) << t.toStdString() << "\n" << todas.toStdString();
    // An empty string means the reason was stored. It is written straight to the database, past
    // the wizard, and the next report still has to find it.
    ASSERT_EQ(GravaMotivoDivergencia(f.db, 50, 200, u"avaria"_s), QString());
    const auto divergentes = w->RelatorioConferencia(true);
    ASSERT_TRUE(divergentes.has_value());
    const QString so = report::dumpPages(*divergentes);
    EXPECT_TRUE(so.contains(u"avaria"_s));
    EXPECT_FALSE(so.contains(u"ARROZ 5KG"_s));
    for (const auto &[nome, d] : {std::pair{u"pe_encerramento_conferencia_impressa"_s, &*conferencia},
                                  std::pair{u"pe_encerramento_divergentes_impressa"_s, &*divergentes}}) {
        // Five pixels per millimetre; the scale given to paintPage must be the same, or the page
        // would not fill the picture.
        QImage img(int(d->setup.widthMm * 5), int(d->setup.heightMm * 5), QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            // The inner block ends the painter before the image is handed on for saving.
            QPainter p(&img);
            report::paintPage(p, d->pages[0], 5.0);
        }
        tarvo::testing::salvaFoto(img, nome);
    }
    delete w;
}

// The code's product, or the search's choice with no code, proposes one unit; an unknown code
// or no choice leaves nothing to add.
TEST(TfrmPEEncerramento, TheProductSearchFillsTheEntry)
{
    // An escolha of -1 marks a case in which the search must not open, because a code was typed; 0
    // stands for a search closed without a choice. The unknown code 300 stays in its field, but no
    // quantity is proposed for it.
    const struct {
        const char *codigo;
        int escolha; // the search's answer
        const char *codProd, *codBarras, *qtd;
        const char16_t *mensagem;
    } casos[] = {
        {"100", -1, "100", "7890000000024", "1,000", nullptr},
        {"", 200, "200", "", "1,000", nullptr},
        {"", 0, "", "", "", nullptr},
        {"300", -1, "300", "", "", u"Produto não encontrado!"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + std::to_string(c.escolha));
        Fixture f;
        f.db.exec(u"UPDATE CE_PRODUTOS SET PROCODBAR = '7890000000024' WHERE COD_PROD = 100"_s);
        auto *w = new TfrmPEEncerramento(f.db, nullptr);
        int pesquisas = 0;
        // Takes the place of the search and counts its calls. The lambda refers to locals of this
        // loop pass, so the wizard is deleted before the pass ends.
        w->pesquisaProduto = [&] {
            ++pesquisas;
            return c.escolha;
        };
        w->show();
        ASSERT_TRUE(w->goNext());
        // Leftover text in the bar code field must not survive the search: it is replaced by the
        // product's own code, or cleared when there is none.
        w->edtCodBarras->setText(u"lixo"_s);
        w->edtCodProd->setText(QString::fromLatin1(c.codigo));
        w->btnPesqProd->click();
        EXPECT_EQ(pesquisas, c.escolha >= 0 ? 1 : 0);
        EXPECT_EQ(f.boxes.texts(),
                  c.mensagem ? QStringList{QString::fromUtf16(c.mensagem)} : QStringList{});
        EXPECT_EQ(w->edtCodProd->text(), QString::fromLatin1(c.codProd));
        EXPECT_EQ(w->edtCodBarras->text(), QString::fromLatin1(c.codBarras));
        EXPECT_EQ(w->edtQtd->text(), QString::fromLatin1(c.qtd));
        delete w;
    }
}

// A bar-code read shows the product's description, unit, factor and box; in the grid F4 asks
// before taking the current product out of the count (No keeps it) and Ctrl+D keeps its whole
// count in the vehicle.
TEST(TfrmPEEncerramento, TheGridKeysRemoveTheProductOrKeepItAllInTheVehicle)
{
    Fixture f;
    f.db.exec(u"UPDATE CE_PRODUTOS SET PROCODBAR = '7890000000024', FATOR = 2, PE_QTD = 6 WHERE "
              "COD_PROD = 100"_s);
    // With 'S' the read only proposes the quantity, so the product's details can be checked before
    // the add button counts it.
    f.db.exec(u"UPDATE PE_PARAMETROS SET CONF_COD_BARRAS = 'S'"_s);
    auto *w = new TfrmPEEncerramento(f.db, nullptr);
    w->show();
    ASSERT_TRUE(w->goNext());
    w->edtCodBarras->setText(u"7890000000024"_s);
    w->edtCodBarrasExit();
    EXPECT_EQ(w->entrada->edtDescricao->text(), u"ARROZ 5KG"_s);
    EXPECT_EQ(w->entrada->edtUnidade->text(), u"UN"_s);
    EXPECT_EQ(w->entrada->edtFator->text(), u"2,00"_s);
    EXPECT_EQ(w->entrada->edtPadraoEnc->text(), u"6,00"_s);
    EXPECT_EQ(w->edtQtd->text(), u"2,000"_s);
    tarvo::testing::expectFitsClerkScreens(w, u"pe_encerramento_produto"_s);
    w->btnAdicionar->click();
    f.adiciona(*w, u"200"_s, u"6"_s);
    ASSERT_EQ(w->tblConferencia->rowCount(), 2) << f.boxes.texts().join(u" | "_s).toStdString();
    // Units go to the vehicle by default, so the 2 counted are first moved to stock; otherwise
    // Ctrl+D would have nothing to change. The typed 0 reading back as 0,000 shows that the grid
    // handled the edit.
    w->tblConferencia->item(0, 5)->setText(u"2"_s);
    w->tblConferencia->item(0, 6)->setText(u"0"_s);
    ASSERT_EQ(w->tblConferencia->item(0, 6)->text(), u"0,000"_s);

    // The keys act on the current row, so product 100 has to be made current before they are sent.
    w->tblConferencia->setCurrentCell(0, 0);
    QTest::keyClick(w->tblConferencia, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(w->tblConferencia->item(0, 5)->text(), u"0,000"_s);
    EXPECT_EQ(w->tblConferencia->item(0, 6)->text(), u"2,000"_s);

    f.boxes.answerNo();
    QTest::keyClick(w->tblConferencia, Qt::Key_F4);
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Deseja remover o produto 100 - ARROZ 5KG da conferência?"_s});
    EXPECT_EQ(w->tblConferencia->rowCount(), 2);
    f.boxes.answerYes();
    QTest::keyClick(w->tblConferencia, Qt::Key_F4);
    ASSERT_EQ(w->tblConferencia->rowCount(), 1);
    EXPECT_EQ(w->tblConferencia->item(0, 0)->text(), u"200"_s);
    // The removal must reach the stored count too: of the two 'R' rows only the one of product 200
    // is left.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM PE_CARREGTO_CONF_PRODUTOS WHERE ID_CARREGTO = 50"
                          " AND TIPO_ER = 'R'"_s)
                  .toInt(),
              1);
    delete w;
}

// The summary page repeats the count in a read-only grid that takes the same keys: Ctrl+D keeps
// a row all in the vehicle (and the summary then tells of the next load), F4 removes it.
TEST(TfrmPEEncerramento, TheSummaryGridTakesTheGridKeysToo)
{
    Fixture f;
    auto *w = new TfrmPEEncerramento(f.db, nullptr);
    w->show();
    ASSERT_TRUE(w->goNext());
    f.adiciona(*w, u"100"_s, u"2"_s);
    f.adiciona(*w, u"200"_s, u"6"_s);
    ASSERT_EQ(w->tblConferencia->rowCount(), 2) << f.boxes.texts().join(u" | "_s).toStdString();
    // Moves both counts wholly to stock, so that no unit stays in the vehicle and the summary
    // starts without the next-load step.
    for (int l = 0; l < 2; ++l) {
        w->tblConferencia->item(l, 5)->setText(w->tblConferencia->item(l, 4)->text());
        w->tblConferencia->item(l, 6)->setText(u"0"_s);
    }
    // Goes to the summary directly. Through goNext() both products would need a reason, since 6 of
    // product 100 are due against 2 counted, and none of product 200 against 6.
    ASSERT_TRUE(w->goTo(w->pgResumo, false));
    ASSERT_EQ(w->tblResumo->rowCount(), 2);
    EXPECT_EQ(w->tblResumo->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(w->memResumo->toPlainText().contains(u"4º"_s));
    tarvo::testing::expectFitsClerkScreens(w, u"pe_encerramento_resumo_grade"_s);
    w->tblResumo->setCurrentCell(0, 0);
    QTest::keyClick(w->tblResumo, Qt::Key_D, Qt::ControlModifier);
    // A key pressed in the summary grid changes the count itself: the counting page shows the same
    // vehicle quantity, and the summary text gains step 4º because 2 units now stay in the
    // vehicle.
    EXPECT_EQ(w->tblResumo->item(0, 6)->text(), u"2,000"_s);
    EXPECT_EQ(w->tblConferencia->item(0, 6)->text(), u"2,000"_s);
    EXPECT_TRUE(w->memResumo->toPlainText().contains(u"4º - Será criado um novo carregamento"_s));
    f.boxes.clear();
    f.boxes.answerYes();
    QTest::keyClick(w->tblResumo, Qt::Key_F4);
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Deseja remover o produto 100 - ARROZ 5KG da conferência?"_s});
    ASSERT_EQ(w->tblResumo->rowCount(), 1);
    EXPECT_EQ(w->tblResumo->item(0, 0)->text(), u"200"_s);
    EXPECT_EQ(w->tblConferencia->rowCount(), 1);
    // Product 200, the one left, is all in stock, so with product 100 gone the next-load step
    // disappears from the summary again.
    EXPECT_FALSE(w->memResumo->toPlainText().contains(u"4º"_s));
    delete w;
}
