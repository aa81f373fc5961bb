/*
 * Drives the real cost simulator window on a seeded test database and compares the texts its
 * fields, tabs and grids show, while message boxes are recorded instead of shown. Ambiente seeds
 * the rows and points the global application context at that database; Janela, built after it,
 * opens the window and so goes away first. Data then follows the user's path: load a product, type
 * the purchase ICMS, refresh to get the cost, edit fields to recompute it, and open the margin and
 * price tabs that build on it. The pricing entry is reached through a static hook that takes the
 * place of the modal display.
 */
#include "pricing/ui/frm_simulador_custos.h"

#include "framework/app/app_schema.h"
#include "framework/app/usage_log.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "invoicing/invoicing_schema.h"
#include "pricing/pricing_schema.h"
#include "pricing/ui/pricing_windows.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;

namespace {

// Company 1 in MG, user MARIA. ARROZ (10): purchase 100.00, PIS 1.65, COFINS 7.60, fiscal lines
// 5102/SP and 6102/RJ (both counted). FEIJAO (11): TIPO_INF_FISC "0", own ICMS 7. CT_PARAM:
// profit 20, expenses 5.
struct Ambiente {
    // Declared first because db below is a reference into it: members are built in declaration
    // order and destroyed in reverse, so the database also outlives the message recorder.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                                    invoicing::registerInvoicingSchema,
                                    pricing::registerPricingSchema}};
    tarvo::testing::ScriptedMessages boxes;
    db::Database &db = t.db();

    Ambiente()
    {
        // The context is static and shared by all tests of the process, so leftovers are dropped
        // before the connection, company and user are set. Company 1 matches the rows seeded
        // below, and the user name is what the usage log test reads back.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(user);
        app::registerUsageLogRoutines();
        db.setFixedClock(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
        db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, UF) VALUES (1, 'UM', 'MG')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA,"
                " ALIQ_PIS, ALIQ_COFINS, TIPO_INF_FISC, ICMS) VALUES"
                " (1, 10, 'ARROZ TIPO 1 PACOTE 5 KG', 'UN', 100, 1.65, 7.6, '1', 12),"
                " (1, 11, 'FEIJAO', 'KG', 50, 1, 3, '0', 7)"_s);
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, CONTAS) VALUES"
                " (1, 1, '5102', 'VENDA', 'S', 'S'), (1, 2, '6102', 'VENDA FORA', 'S', 'S')"_s);
        // ARROZ gets two fiscal lines and FEIJAO none, which is the case that ends in the single
        // 5000 row. The SP line adds up to 18 + 1.65 + 7.6 = 27.25 of taxes.
        db.exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS, ALIQ_PIS,"
                " ALIQ_COFINS) VALUES (1, 10, '5102', 'SP', 18, 1.65, 7.6),"
                " (1, 10, '6102', 'RJ', 12, 1.65, 7.6)"_s);
        // These are the profit and expenses the margins start from: with 27.25 of taxes, 27.25 + 5
        // + 20 gives the margin of 52.25 checked later.
        db.exec(u"INSERT INTO CT_PARAM (LUCROS, DESPESAS) VALUES (20, 5)"_s);
    }
    ~Ambiente()
    {
        // The hook is static and would otherwise carry over into the next test, holding references
        // to locals that no longer exist.
        TfrmSimuladorCustos::setExibeModal({});
        // Deferred deletes wait for an event loop, and none runs here, so they are sent by hand.
        // This comes before the connection is removed, so that a closing window is still destroyed
        // with its database in place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::SetConnections(nullptr);
    }
};

// The window frees itself on close; the guard frees it otherwise.
struct Janela {
    // Turns null by itself once the window is destroyed, so the delete in the destructor does
    // nothing for a window that was already closed and freed.
    QPointer<TfrmSimuladorCustos> form;
    explicit Janela(Ambiente &a) : form(new TfrmSimuladorCustos(a.db, 1))
    {
        form->resize(1280, 720);
        // isVisible() is true just for widgets whose window is shown, so the checks on the ST
        // field would fail on a window that was built but never shown.
        form->show();
    }
    ~Janela() { delete form.data(); }
    TfrmSimuladorCustos *operator->() const { return form.data(); }
};

QStringList titulos(const QTableView *grid)
{
    QStringList out;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        out << grid->model()->headerData(c, Qt::Horizontal).toString();
    return out;
}

QString celula(const QTableView *grid, int row, int column)
{
    // Reads the display text, not the stored number, so expectations carry the decimal comma and
    // the rounding of the column, as in "27,25".
    return grid->model()->index(row, column).data().toString();
}

// Loads ARROZ, types the purchase ICMS and refreshes.
void atualiza(Janela &w, int produto, const QString &icms)
{
    // Product and purchase ICMS must both be in place before the action runs; with either one
    // missing the refresh ends in a message.
    w->CarregaProduto(produto);
    w->edtIcmsCompra->setText(icms);
    w->actAtualizar->trigger();
}

TEST(TfrmSimuladorCustos, OpensOnTheCostTabWithItsActions)
{
    Ambiente a;
    Janela w(a);
    EXPECT_EQ(w->windowTitle(), u":: Simulador de Custos ::"_s);
    EXPECT_EQ(ui::instanciaUnica<TfrmSimuladorCustos>(u"TfrmSimuladorCustos"_s), w.form.data());
    QStringList tabs;
    for (int i = 0; i < w->pgcPrincipal->count(); ++i)
        tabs << w->pgcPrincipal->tabText(i);
    EXPECT_EQ(tabs, (QStringList{u"1-Custo da Mercadoria Vendida"_s, u"2-Margem Bruta"_s,
                                 u"3-&Preço de Venda ao Consumidor"_s}));
    EXPECT_EQ(w->pgcPrincipal->currentIndex(), 0);
    // Looks the button up by object name, which ties that name to the member: renaming one without
    // the other fails here.
    EXPECT_EQ(w->findChild<QToolButton *>(u"spbAtualizar"_s), w->spbAtualizar);
    EXPECT_EQ(w->spbAtualizar->text(), u"&Atualizar"_s);
    EXPECT_EQ(w->actAtualizar->shortcut(), QKeySequence(u"Ctrl+A"_s));
    EXPECT_EQ(w->actPesquisar->shortcut(), QKeySequence(u"Ctrl+P"_s));
    // The mask takes two digits, a comma and two digits, so a rate of 7 has to appear as "07,00";
    // the pricing entry test relies on that form.
    EXPECT_EQ(w->edtIcmsCompra->inputMask(), u"00,00"_s);
    QStringList tipos;
    for (int i = 0; i < w->cbbTipoSt->count(); ++i)
        tipos << w->cbbTipoSt->itemText(i);
    EXPECT_EQ(tipos, (QStringList{u"Por Dentro"_s, u"Por Fora"_s}));
    EXPECT_EQ(w->cbbTipoSt->currentIndex(), 0);

    // "Vr.Sub.Tributária" only "Por Fora".
    EXPECT_FALSE(w->edtVrSt->isVisible());
    EXPECT_FALSE(w->lblVrSt->isVisible());
    w->cbbTipoSt->setCurrentIndex(1);
    EXPECT_TRUE(w->edtVrSt->isVisible());
    EXPECT_TRUE(w->lblVrSt->isVisible());
    EXPECT_EQ(w->lblVrSt->text(), u"Vr.Sub.Tributária"_s);
    w->cbbTipoSt->setCurrentIndex(0);
    EXPECT_FALSE(w->edtVrSt->isVisible());

    EXPECT_EQ(titulos(w->grdMargemBruta),
              (QStringList{u"UF"_s, u"CFOP"_s, u"ICMS"_s, u"PIS"_s, u"COFINS"_s, u"IR"_s, u"CSSL"_s,
                           u"Outros"_s, u"Tot.Impostos"_s, u"Outros Custos"_s, u"Despesas"_s,
                           u"Lucro"_s, u"MB"_s}));
    EXPECT_EQ(titulos(w->grdPvc), (QStringList{u"UF"_s, u"CFOP"_s, u"CMV"_s, u"MB"_s, u"PVC"_s,
                                               u"Mémoria do Cálculo"_s}));
    // The class is opened by name.
    registerPricingWindows();
    // byName is destroyed before w. Should the name lead to the window that is already open, the
    // QPointer in Janela is null by then and the window is not deleted twice.
    std::unique_ptr<QWidget> byName(CriaFormPorNome(u"TfrmSimuladorCustos"_s));
    EXPECT_NE(qobject_cast<TfrmSimuladorCustos *>(byName.get()), nullptr);
    EXPECT_TRUE(a.boxes.empty());
}

TEST(TfrmSimuladorCustos, RefreshFillsTheCostAndEditsRecomputeIt)
{
    Ambiente a;
    Janela w(a);
    // Freight starts out disabled on a fresh window; the test edits it after a refresh has
    // produced a cost row.
    EXPECT_FALSE(w->edtFrete->isEnabled());
    atualiza(w, 10, u"18,00"_s);
    EXPECT_TRUE(a.boxes.empty()) << a.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(w->edtCodProd->text(), u"10"_s);
    EXPECT_EQ(w->edtDescricao->text(), u"ARROZ TIPO 1 PACOTE 5 KG"_s);
    EXPECT_EQ(w->edtVrCompraNf->text(), u"100,00"_s);
    EXPECT_EQ(w->edtIcms->text(), u"18,00"_s);
    EXPECT_EQ(w->edtPis->text(), u"1,65"_s);
    EXPECT_EQ(w->edtCofins->text(), u"7,60"_s);
    EXPECT_EQ(w->edtFrete->text(), u"0,00"_s);
    // 100.00 less the three rates: 100 x (100 - 18 - 1.65 - 7.60) / 100 = 72.75. The 18 is the
    // typed purchase ICMS, not the 12 stored with the product.
    EXPECT_EQ(w->edtCmv->text(), u"72,75"_s);
    EXPECT_TRUE(w->edtCmv->isReadOnly());

    // Leaving an edited field posts the row.
    w->edtFrete->setText(u"1.000,5"_s);
    // setText() does not emit editingFinished, so the signal that posts the value is emitted by
    // hand, here and after the other edits.
    Q_EMIT w->edtFrete->editingFinished();
    EXPECT_EQ(w->edtFrete->text(), u"1.000,50"_s);
    // Freight is added in full, with no rate taken off: 72.75 + 1000.50 = 1073.25.
    EXPECT_EQ(w->edtCmv->text(), u"1.073,25"_s);

    // "Por Fora" adds the ST value.
    w->cbbTipoSt->setCurrentIndex(1);
    w->edtVrSt->setText(u"10"_s);
    Q_EMIT w->edtVrSt->editingFinished();
    // The ST value is shown with three decimals, unlike the other amounts, and goes into the cost
    // as it stands: 1073.25 + 10 = 1083.25.
    EXPECT_EQ(w->edtVrSt->text(), u"10,000"_s);
    EXPECT_EQ(w->edtCmv->text(), u"1.083,25"_s);

    // A text that is not a number is refused and the posted value comes back.
    w->edtIpi->setText(u"abc"_s);
    Q_EMIT w->edtIpi->editingFinished();
    ASSERT_EQ(a.boxes.count(), 1);
    EXPECT_EQ(w->edtIpi->text(), u"0,00"_s);
    EXPECT_EQ(w->edtCmv->text(), u"1.083,25"_s);
}

TEST(TfrmSimuladorCustos, RefreshRefusedWithAClearMessage)
{
    Ambiente a;
    Janela w(a);
    // The ICMS is filled in, so the missing product is the one possible reason for the refusal.
    w->edtIcmsCompra->setText(u"18,00"_s);
    w->actAtualizar->trigger();
    EXPECT_EQ(a.boxes.texts(), QStringList{mensagemSemProduto()});
    // Emptied so that the next comparison sees the second message alone.
    a.boxes.clear();

    w->CarregaProduto(10);
    w->edtIcmsCompra->clear();
    w->spbAtualizar->click();
    EXPECT_EQ(a.boxes.texts(), QStringList{mensagemIcmsCompraInvalido()});
    // A refused refresh leaves no cost behind, neither in the field nor in the simulator object.
    EXPECT_TRUE(w->edtCmv->text().isEmpty());
    EXPECT_FALSE(w->simulador().temCmv());
}

// Ctrl+A refreshes even from a line edit, which would take it as "select all"; Ctrl+P searches.
TEST(TfrmSimuladorCustos, CtrlARefreshesFromAnEdit)
{
    Ambiente a;
    Janela w(a);
    w->CarregaProduto(10);
    w->edtIcmsCompra->setText(u"18,00"_s);
    w->activateWindow();
    // Shortcuts are matched in the active window and show() does not wait for activation. Without
    // this the key press could miss the action and the test would fail for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.form.data()));
    w->edtIcmsCompra->setFocus();
    QTest::keyClick(w->edtIcmsCompra, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(w->simulador().temCmv());
    EXPECT_EQ(w->edtCmv->text(), u"72,75"_s);

    // Ctrl+P searches, and the focus goes to "ICMS Compra".
    w->pesquisaProduto = [] { return 11; };
    w->edtFrete->setFocus();
    QTest::keyClick(w->edtFrete, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(w->edtDescricao->text(), u"FEIJAO"_s);
    EXPECT_EQ(QApplication::focusWidget(), w->edtIcmsCompra);
}

TEST(TfrmSimuladorCustos, MarginAndPriceTabs)
{
    Ambiente a;
    Janela w(a);
    atualiza(w, 10, u"18,00"_s);
    w->pgcPrincipal->setCurrentIndex(1);
    QAbstractItemModel *margem = w->grdMargemBruta->model();
    // Stops the test when the rows are missing, since the cells read below would then be empty
    // texts that hide the real cause.
    ASSERT_EQ(margem->rowCount(), 2);
    EXPECT_EQ(celula(w->grdMargemBruta, 0, 0), u"SP"_s);
    EXPECT_EQ(celula(w->grdMargemBruta, 0, 1), u"5102"_s);
    EXPECT_EQ(celula(w->grdMargemBruta, 0, 8), u"27,25"_s);
    EXPECT_EQ(celula(w->grdMargemBruta, 0, 12), u"52,25"_s);
    // The tax total and the margin are computed columns and stay locked, while the profit in
    // column 11 can be typed.
    EXPECT_FALSE(margem->flags(margem->index(0, 8)) & Qt::ItemIsEditable);
    EXPECT_FALSE(margem->flags(margem->index(0, 12)) & Qt::ItemIsEditable);
    ASSERT_TRUE(margem->flags(margem->index(0, 11)) & Qt::ItemIsEditable);

    // Editing the profit recomputes the margin.
    EXPECT_TRUE(margem->setData(margem->index(0, 11), u"10,5"_s, Qt::EditRole));
    EXPECT_EQ(celula(w->grdMargemBruta, 0, 11), u"10,50"_s);
    // The margin drops by as much as the profit: 52.25 - 20 + 10.50 = 42.75.
    EXPECT_EQ(celula(w->grdMargemBruta, 0, 12), u"42,75"_s);
    // A text that is no number is refused with one message, and setData() reports it by returning
    // false.
    EXPECT_FALSE(margem->setData(margem->index(0, 5), u"x"_s, Qt::EditRole));
    EXPECT_EQ(a.boxes.count(), 1);

    // The price tab follows the edited margin and is read-only.
    w->pgcPrincipal->setCurrentIndex(2);
    QAbstractItemModel *pvc = w->grdPvc->model();
    ASSERT_EQ(pvc->rowCount(), 2);
    EXPECT_EQ(celula(w->grdPvc, 0, 2), u"72,75"_s);
    EXPECT_EQ(celula(w->grdPvc, 0, 3), u"42,75"_s);
    EXPECT_EQ(celula(w->grdPvc, 0, 4), u"103,85"_s); // 72.75 x 1.4275
    EXPECT_EQ(celula(w->grdPvc, 0, 5),
              u"(CMV 72,75 + CF 0,00 + LUCRO 10,50 ) = 103,85 / MB 42,75"_s);
    EXPECT_FALSE(pvc->flags(pvc->index(0, 4)) & Qt::ItemIsEditable);
    EXPECT_EQ(w->grdPvc->editTriggers(), QAbstractItemView::NoEditTriggers);

    // Shown again, the prices are generated again from the current cost.
    w->pgcPrincipal->setCurrentIndex(0);
    w->edtVrCompraNf->setText(u"200"_s);
    Q_EMIT w->edtVrCompraNf->editingFinished();
    w->pgcPrincipal->setCurrentIndex(2);
    // No refresh is needed: leaving the field posts the new purchase value, and showing the tab
    // builds the prices from it, 200 x 0.7275 = 145.50.
    EXPECT_EQ(celula(w->grdPvc, 0, 2), u"145,50"_s);

    // A refresh starts the margins again from the product.
    w->actAtualizar->trigger();
    w->pgcPrincipal->setCurrentIndex(1);
    // The typed 10.50 is gone and the profit is back at the 20 seeded in CT_PARAM, so margin edits
    // do not survive a refresh.
    EXPECT_EQ(celula(w->grdMargemBruta, 0, 11), u"20,00"_s);
}

TEST(TfrmSimuladorCustos, ProductWithoutFiscalLinesShowsCfop5000)
{
    Ambiente a;
    Janela w(a);
    atualiza(w, 11, u"12,00"_s);
    w->pgcPrincipal->setCurrentIndex(2);
    ASSERT_EQ(w->grdPvc->model()->rowCount(), 1);
    EXPECT_EQ(celula(w->grdPvc, 0, 0), QString());
    EXPECT_EQ(celula(w->grdPvc, 0, 1), u"5000"_s);
}

TEST(TfrmSimuladorCustos, ProductSearchLoadsTheChosenProduct)
{
    Ambiente a;
    Janela w(a);
    int asked = 0;
    // The search is a replaceable callable that returns the chosen product code, with 0 for no
    // choice, so the test picks a product without user input.
    w->pesquisaProduto = [&] {
        ++asked;
        return 11;
    };
    w->actPesquisar->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(w->edtDescricao->text(), u"FEIJAO"_s);
    // The product is optional, and reading codProd from an empty one is undefined behaviour, so
    // the test stops here if nothing was loaded.
    ASSERT_TRUE(w->simulador().produto().has_value());
    EXPECT_EQ(w->simulador().produto()->codProd, 11);

    // Nothing chosen: the product stays.
    w->pesquisaProduto = [] { return 0; };
    w->spbPesquisar->click();
    EXPECT_EQ(w->simulador().produto()->codProd, 11);
}

TEST(TfrmSimuladorCustos, PricingEntryRefreshesWithTheItemsValues)
{
    Ambiente a;
    QList<QStringList> vistos;
    int aberturas = 0;
    // The hook gets the window at the moment it would be displayed, after the values were filled
    // in and the refresh was made. The texts are copied there and compared after the call returns.
    TfrmSimuladorCustos::setExibeModal([&](TfrmSimuladorCustos &w) {
        ++aberturas;
        vistos << QStringList{w.edtCodProd->text(),       w.edtIcmsCompra->text(),
                              w.cbbTipoSt->currentText(), w.edtVrCompraNf->text(),
                              w.edtVrSt->text(),          w.edtCmv->text()};
        EXPECT_EQ(&w, ui::instanciaUnica<TfrmSimuladorCustos>(u"TfrmSimuladorCustos"_s));
    });

    ChamadaSimulador fora;
    fora.produto = 10;
    fora.aliqIcms = 7;
    fora.stPorFora = true;
    fora.custoSemSt = 80;
    fora.valorSt = 4.5;
    TfrmSimuladorCustos::AbreParaPrecificacao(fora);
    ASSERT_EQ(vistos.size(), 1);
    // 80 x (100 - 7 - 1.65 - 7.6) / 100 + 4.50
    EXPECT_EQ(vistos[0], (QStringList{u"10"_s, u"07,00"_s, u"Por Fora"_s, u"80,00"_s, u"4,500"_s,
                                      u"71,50"_s}));
    // Kept as a QPointer to show two things: the second call reuses this same window, and closing
    // it really destroys it.
    QPointer<TfrmSimuladorCustos> primeira =
        ui::instanciaUnica<TfrmSimuladorCustos>(u"TfrmSimuladorCustos"_s);

    ChamadaSimulador dentro;
    dentro.produto = 11;
    dentro.aliqIcms = 18;
    // stPorFora is not set here, so this amount must have no effect. Had it been used, the
    // purchase field would show 999,00 instead of the product's own 50,00.
    dentro.custoSemSt = 999;
    TfrmSimuladorCustos::AbreParaPrecificacao(dentro);
    ASSERT_EQ(vistos.size(), 2);
    EXPECT_EQ(vistos[1][1], u"18,00"_s);
    EXPECT_EQ(vistos[1][2], u"Por Dentro"_s);
    EXPECT_EQ(vistos[1][3], u"50,00"_s); // the product's VR_COMPRA
    EXPECT_EQ(ui::instanciaUnica<TfrmSimuladorCustos>(u"TfrmSimuladorCustos"_s),
              primeira.data()); // one window at a time
    EXPECT_EQ(aberturas, 2);
    EXPECT_TRUE(a.boxes.empty()) << a.boxes.texts().join(u'|').toStdString();

    // Each opening through the pricing entry adds one row to the usage log, even though the second
    // one reuses the window. Company and user come from the application context.
    QSqlQuery q = a.db.exec(u"SELECT COD_EMP, USUARIO, ROTINA FROM TAUDITORIA_USUARIOS"_s);
    int linhas = 0;
    while (q.next()) {
        ++linhas;
        EXPECT_EQ(q.value(0).toInt(), 1);
        EXPECT_EQ(q.value(1).toString().trimmed(), u"MARIA"_s);
        EXPECT_EQ(q.value(2).toString().trimmed(), u"Simulador de Custos"_s);
    }
    EXPECT_EQ(linhas, 2);

    primeira->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(primeira.isNull());
    EXPECT_EQ(ui::instanciaUnica<TfrmSimuladorCustos>(u"TfrmSimuladorCustos"_s), nullptr);
}

// The window as the buyer sees it after a refresh fits a clerk's screens: the cost tab with ST
// "Por Fora", and the price tabs.
TEST(TfrmSimuladorCustos, Picture)
{
    Ambiente a;
    Janela w(a);
    atualiza(w, 10, u"18,00"_s);
    w->cbbTipoSt->setCurrentIndex(1);
    w->edtVrSt->setText(u"12,345"_s);
    Q_EMIT w->edtVrSt->editingFinished();
    // Lets pending layout and paint events run, so that the window is measured in its final
    // arrangement.
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(w.form, u"frm_simulador_custos"_s);

    w->pgcPrincipal->setCurrentIndex(1);
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(w.form, u"frm_simulador_custos_mb"_s);
    w->pgcPrincipal->setCurrentIndex(2);
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(w.form, u"frm_simulador_custos_pvc"_s);
}

} // namespace
