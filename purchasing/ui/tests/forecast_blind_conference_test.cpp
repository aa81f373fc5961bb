/*
 * Checks two purchasing reports, the forecast of instalments falling due and the blind conference
 * checklist of an order, first as the rows their routines return and then as the printed pages.
 * The tests share the Orders fixture, whose rows differ in status, company and due date so that
 * each filter has something to leave out. Windows are built after the fixture and so destroyed
 * before it clears the published connection. Imprime(false) yields the pages, or an empty optional
 * after a refusal, and the pages are turned into text for comparison.
 */
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "purchasing/previsao_conferencia_compras.h"
#include "purchasing/tests/purchasing_fixture.h"
#include "purchasing/ui/frm_conferencia_cega.h"
#include "purchasing/ui/frm_cons_ped_compras.h"
#include "purchasing/ui/frm_prev_financeira.h"
#include "purchasing/ui/purchasing_windows.h"

#include <QAbstractItemModel>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

// Orders of company 1 by supplier 10 (payment term 3): 30 open, 31 approved, 32 cancelled,
// 33 finalised; instalments due on 20/12/2026 for each, a second one of 30 on 19/01/2027;
// company 2's order 40 and an instalment of no order, both due on 20/12/2026.
struct Orders : tarvo::purchasing::testing::PurchasingFixture {
    tarvo::testing::ScriptedMessages boxes;

    Orders()
    {
        // The order number sets the date, 1 + number % 10: order 30 falls on 01/12/2026 and order
        // 33 on 04/12/2026. Company 2's order 40 also falls on the 1st.
        const QList<std::tuple<int, int, QString>> pedidos{
            {1, 30, u"A"_s}, {1, 31, u"P"_s}, {1, 32, u"C"_s}, {1, 33, u"F"_s}, {2, 40, u"A"_s}};
        for (const auto &[empresa, numero, situacao] : pedidos)
            db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, PREV_ENTREGA, VALOR, "
                    "COD_FORN, COD_COMPRADOR, COD_CPG, SITUACAO, OBS) "
                    "VALUES (?, ?, ?, ?, 500, 10, 1, 3, ?, 'ENTREGAR CEDO')"_s,
                    {empresa, numero, QDateTime(QDate(2026, 12, 1 + numero % 10), QTime(9, 0)),
                     QDateTime(QDate(2026, 12, 22), QTime(0, 0)), situacao});
        // Title 99 has no row in CC_PEDIDO, and title 40 belongs to company 2. Their amounts, 888
        // and 999, would stand out in a total if either slipped through.
        const QList<std::tuple<int, int, int, double, QDate>> parcelas{
            {1, 30, 1, 100.00, QDate(2026, 12, 20)}, {1, 30, 2, 150.50, QDate(2027, 1, 19)},
            {1, 31, 1, 200.00, QDate(2026, 12, 20)}, {1, 32, 1, 50.00, QDate(2026, 12, 20)},
            {1, 33, 1, 70.00, QDate(2026, 12, 20)},  {2, 40, 1, 999.00, QDate(2026, 12, 20)},
            {1, 99, 1, 888.00, QDate(2026, 12, 20)}};
        for (const auto &[empresa, titulo, parcela, valor, vencto] : parcelas)
            db.exec(u"INSERT INTO CC_PARCELAS (COD_EMP, COD_FORN, COD_TITULO, PARCELA, "
                    "VR_PARCELA, DT_VENCTO, DT_VENCTO_ORIG) VALUES (?, 10, ?, ?, ?, ?, ?)"_s,
                    {empresa, titulo, parcela, valor, vencto, vencto});
        db::TRyApplicationContext::SetConnections(&db);
    }
    // Runs before the base fixture is destroyed, so the context does not keep a pointer to a
    // database that is gone.
    ~Orders() { db::TRyApplicationContext::SetConnections(nullptr); }
};

// Writes each row as order/instalment, such as "30/2", in the order returned, so comparing the
// lists checks the sorting as well as the selection.
QStringList titulosParcelas(const db::RowSet &rows)
{
    QStringList t;
    for (qsizetype i = 0; i < rows.size(); ++i)
        t << u"%1/%2"_s.arg(rows.value(i, u"COD_TITULO"_s).toInt())
                 .arg(rows.value(i, u"PARCELA"_s).toInt());
    return t;
}

TEST(FinancialForecast, InstalmentsOfTheFilteredOrdersDueInThePeriod)
{
    Orders f;
    struct Caso {
        FiltroPrevisao filtro;
        QDate fim;
        QStringList esperado;
    };
    const QDate dia(2026, 12, 20);
    // Both ends of the period count: instalment 30/2, due on 19/01/2027, appears when the period
    // ends that day and is gone when it ends on the 18th. Orders 32 and 33 stay out even under
    // Ambos, being cancelled and finalised.
    for (const Caso &c :
         {Caso{FiltroPrevisao::Ambos, dia, {u"30/1"_s, u"31/1"_s}},
          Caso{FiltroPrevisao::Abertos, dia, {u"30/1"_s}},
          Caso{FiltroPrevisao::Aprovados, dia, {u"31/1"_s}},
          Caso{FiltroPrevisao::Ambos, QDate(2027, 1, 19), {u"30/1"_s, u"31/1"_s, u"30/2"_s}},
          Caso{FiltroPrevisao::Ambos, QDate(2027, 1, 18), {u"30/1"_s, u"31/1"_s}}}) {
        const db::RowSet rows =
            SP_ERP_PREVISAO_FINANCEIRA_COMPRAS(f.db, 1, dia, c.fim, static_cast<int>(c.filtro));
        EXPECT_EQ(titulosParcelas(rows), c.esperado)
            << static_cast<int>(c.filtro) << " " << c.fim.toString().toStdString();
    }
    // Here 0 stands for Ambos, the same value FiltroEscolhido returns for that button in the
    // window test.
    const db::RowSet rows = SP_ERP_PREVISAO_FINANCEIRA_COMPRAS(f.db, 1, dia, dia, 0);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.value(0, u"DESCR_SIT"_s).toString(), u"Aberto"_s);
    EXPECT_EQ(rows.value(1, u"DESCR_SIT"_s).toString(), u"Aprovado"_s);
    EXPECT_EQ(rows.value(1, u"DESCRICAO"_s).toString(), u"FORNECEDOR LTDA"_s);
    EXPECT_EQ(rows.value(1, u"VR_PARCELA"_s).toDouble(), 200.00);
}

TEST(FinancialForecast, WindowChecksThePeriodAndPrintsByDueDate)
{
    Orders f;
    TfrmPrevFinanceira w(f.db);
    w.resize(1280, 720);
    w.show();
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmPrevFinanceira"_s);
    EXPECT_EQ(w.windowTitle(), u":: Previsão Financeira ::"_s);
    EXPECT_EQ(w.dtpDataInicial->date(), QDate(2026, 12, 18));
    EXPECT_EQ(w.dtpDataFinal->date(), QDate(2026, 12, 18));
    EXPECT_TRUE(w.rdbAmbos->isChecked());
    EXPECT_EQ(w.FiltroEscolhido(), 0);

    // Equal dates run (nothing is due that day); the final date a day earlier is refused.
    const auto hoje = w.Imprime(false);
    // Must stop the test on an empty optional, since the next line dereferences it.
    ASSERT_TRUE(hoje.has_value());
    EXPECT_TRUE(report::dumpPages(*hoje).contains(u"Total de Registros: 0"_s));
    w.dtpDataFinal->setDate(QDate(2026, 12, 17));
    EXPECT_FALSE(w.Imprime(false).has_value());
    EXPECT_EQ(f.boxes.texts().last(), u"Data inicial maior que a final!"_s);
    EXPECT_TRUE(w.stbPainel0->text().isEmpty());

    w.dtpDataInicial->setDate(QDate(2026, 12, 20));
    w.dtpDataFinal->setDate(QDate(2027, 1, 19));
    // The three instalments add up to 100,00 + 150,50 + 200,00 = 450,50. The whole text is held
    // against the golden file, and the loop below names the pieces that matter, so a failure shows
    // which one is missing.
    const QString ambos = report::dumpPages(*w.Imprime(false));
    tarvo::testing::expectMatchesGolden(ambos, TARVO_TEST_DATA "/previsao_financeira.txt"_L1);
    for (const QString &t :
         {u"Previsão Financeira"_s, u"Período  : 20/12/2026 à 19/01/2027"_s, u"Filtro   : Ambos"_s,
          u"20/12/26"_s, u"19/01/27"_s, u"Total de Registros: 3"_s, u"Valor Total:"_s, u"450,50"_s})
        EXPECT_TRUE(ambos.contains(t)) << t.toStdString();

    w.rdbAprovados->setChecked(true);
    EXPECT_EQ(w.FiltroEscolhido(), 2);
    // dumpTexts gives a list, so contains now compares whole texts rather than searching inside
    // the page as above. Of the approved orders, 31 alone has an instalment in the period, worth
    // 200,00.
    const QStringList aprovados = tarvo::testing::dumpTexts(report::dumpPages(*w.Imprime(false)));
    EXPECT_TRUE(aprovados.contains(u"Filtro   : Aprovados"_s));
    EXPECT_TRUE(aprovados.contains(u"200,00"_s));
    EXPECT_FALSE(aprovados.contains(u"100,00"_s));
    EXPECT_TRUE(aprovados.contains(u"Total de Registros: 1"_s));
}

TEST(BlindConference, LinesOfTheOrderWithoutQuantities)
{
    Orders f;
    f.db.exec(
        u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO) VALUES (1, 2, 'SECOS')"_s);
    // Product 5 has a text code and product 7 has NULL there, so the checklist must show "ARZ-5"
    // for the first and fall back to "7" for the second.
    f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, COD_PROD_STRING, UNID, "
              "PROCODBAR, FATOR, FATORUN, PE_QTD, PE_UNID, COD_SET) VALUES "
              "(1, 5, 'ARROZ 5KG', 'ARZ-5', 'FD', '7890000000017', 6, 'UN', 12, 'CX', 2), "
              "(1, 7, 'FEIJAO 1KG', NULL, 'UN', NULL, 1, 'UN', 10, 'FD', NULL)"_s);
    // The quantities are unusual numbers so that their digits can be searched for in the print:
    // 4321 at 2 gives 8642, and 987.5 at 3 gives 2962.5.
    f.db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, DESCRICAO, UNID, QTD, "
              "VR_UNIT, VR_TOTAL, OBS) VALUES (1, 30, 1, '5', 'ARROZ 5KG', 'FD', 4321, 2, 8642, "
              "'CONFERIR LOTE'), (1, 30, 2, '7', 'FEIJAO 1KG', 'UN', 987.5, 3, 2962.5, NULL)"_s);
    const db::RowSet rows = SP_ERP_CONFERENCIA_CEGA_PED_COMPRA(f.db, 1, 30);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.value(0, u"COD_PROD"_s).toString(), u"ARZ-5"_s);
    EXPECT_EQ(rows.value(1, u"COD_PROD"_s).toString(), u"7"_s);
    EXPECT_EQ(rows.value(0, u"SETOR"_s).toString(), u"SECOS"_s);
    EXPECT_EQ(rows.value(0, u"COMPRADOR"_s).toString(), u"ANA SOUZA"_s);
    // DESCRICAO in this result is the order's payment term, number 3, and not the product's
    // description.
    EXPECT_EQ(rows.value(0, u"DESCRICAO"_s).toString(), u"COND 3"_s);
    EXPECT_FALSE(rows.columns.contains(u"QTD"_s));
    // Order 30 exists for company 1, so asking for it under company 2 must find no lines.
    EXPECT_EQ(SP_ERP_CONFERENCIA_CEGA_PED_COMPRA(f.db, 2, 30).size(), 0);

    TfrmConferenciaCega w(f.db);
    w.resize(1280, 720);
    w.show();
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmConferenciaCega"_s);
    EXPECT_EQ(w.windowTitle(), u":: Conferência Cega ::"_s);
    w.edtCodPed->setText(u"30"_s);
    const QString dump = report::dumpPages(*w.Imprime(false));
    tarvo::testing::expectMatchesGolden(dump, TARVO_TEST_DATA "/conferencia_cega.txt"_L1);
    for (const QString &t :
         {u"Conferência Cega"_s, u"FORNECEDOR LTDA"_s, u"Prev. Entrega:"_s, u"22/12/26"_s,
          u"Cond. Pagto :"_s, u"CONFERIR LOTE"_s, u"Fabric.: ___ /___ /_____"_s,
          u"Val.: ___ /___ /_____"_s, u"Total de Registros: 2"_s,
          u"Responsável NF : _______________________"_s})
        EXPECT_TRUE(dump.contains(t)) << t.toStdString();
    // Searches with and without the thousands separator, and for 987 without decimals, so a leaked
    // quantity is caught however it is formatted. The total 8642 is looked for too, as it would
    // give the quantity away.
    for (const QString &quantidade : {u"4321"_s, u"4.321"_s, u"987"_s, u"8642"_s})
        EXPECT_FALSE(dump.contains(quantidade)) << quantidade.toStdString();
}

TEST(BlindConference, RefusesACancelledOrderOnLeavingAndOnPrinting)
{
    Orders f;
    TfrmConferenciaCega w(f.db);
    w.show();
    const QString recusa = u"Não é possível selecionar/imprimir um pedido de compra cancelado!"_s;
    w.edtCodPed->setText(u"32"_s);
    // setText does not signal that the field was left, so the exit handler is called directly.
    w.edtCodPedExit();
    EXPECT_EQ(f.boxes.texts().last(), recusa);
    // Cleared so that the exact comparison below proves printing refuses by itself, with one
    // message, and does not lean on the exit check.
    f.boxes.clear();
    EXPECT_FALSE(w.Imprime(false).has_value());
    EXPECT_EQ(f.boxes.texts(), QStringList{recusa});

    w.edtCodPed->clear();
    // Printing with an empty number asks for an order, while leaving the field empty opens the
    // picker, so the exit handler is not called here.
    EXPECT_FALSE(w.Imprime(false).has_value());
    EXPECT_EQ(f.boxes.texts().last(), u"Seleciona um pedido de compras para fazer a impressão!"_s);

    // No such order: not refused, a checklist without lines.
    f.boxes.clear();
    w.edtCodPed->setText(u"999"_s);
    w.edtCodPedExit();
    const auto vazio = w.Imprime(false);
    ASSERT_TRUE(vazio.has_value());
    EXPECT_TRUE(f.boxes.empty());
    EXPECT_TRUE(report::dumpPages(*vazio).contains(u"Total de Registros: 0"_s));
    EXPECT_TRUE(w.stbPainel0->text().isEmpty());
}

TEST(BlindConference, PickerOffersNoCancelledOrFinalisedOrders)
{
    Orders f;
    TfrmConferenciaCega w(f.db);
    QStringList listados;
    // Takes the place of showing the dialog, so nothing waits for a user. The cast relies on the
    // window passing its order picker. The search is run by hand to fill the grid, column 0 is
    // read as the order number, and accept closes the dialog as a choice.
    w.mostraConsulta = [&listados](QDialog &d) {
        auto &c = static_cast<TfrmConsPedCompras &>(d);
        EXPECT_EQ(c.MostraCancelados, u"N"_s);
        EXPECT_EQ(c.MostraFinalizados, u"N"_s);
        c.PesquisaPedidos();
        const QAbstractItemModel *m = c.dbGridMain->model();
        for (int r = 0; r < m->rowCount(); ++r)
            listados << m->index(r, 0).data().toString();
        c.accept();
    };
    w.edtCodPedExit(); // an empty number opens the picker
    // Orders 32 and 33 are left out by status and 40 by company. The test selects no row before
    // accepting, and the number taken over is 30, the first one listed.
    EXPECT_EQ(listados, (QStringList{u"30"_s, u"31"_s}));
    EXPECT_EQ(w.edtCodPed->text(), u"30"_s);
}

TEST(FinancialForecastAndBlindConference, OpenFromTheirMenuRows)
{
    Orders f;
    registerPurchasingWindows();
    for (const auto &[classe, titulo] :
         {std::pair{u"TfrmPrevFinanceira"_s, u":: Previsão Financeira ::"_s},
          std::pair{u"TfrmConferenciaCega"_s, u":: Conferência Cega ::"_s}}) {
        // Each window is freed at the end of its turn, while the fixture and its connection still
        // stand.
        std::unique_ptr<QWidget> form(CriaFormPorNome(classe));
        ASSERT_NE(form, nullptr) << classe.toStdString();
        EXPECT_EQ(form->windowTitle(), titulo);
    }
}

} // namespace
