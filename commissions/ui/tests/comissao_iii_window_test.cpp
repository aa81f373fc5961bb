/*
 * Exercises the commission reports III, IV and I, above all their option to settle the orders they
 * list. One paid order is seeded, and a preview hook collects each printed document in impressos
 * instead of showing it. A test sets the filters, runs the print action, then checks three things:
 * the captured messages, the text dumped from the last document, and the order's settlement date
 * DT_BX. The clock is fixed, so default dates and settlement dates are known in advance.
 */
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "commissions/ui/frm_comissao_i.h"
#include "commissions/ui/frm_rpt_rel_comissao_iii.h"
#include "commissions/ui/frm_rpt_rel_comissao_iv.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "receivables/receivables_schema.h"
#include "reports/reports_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::commissions::ui;
using namespace Qt::StringLiterals;

namespace {

struct Fixture : ::testing::Test {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema,
         receivables::registerReceivablesSchema, sales::registerSalesSchema,
         stock::registerStockSchema, commissions::registerCommissionsSchema,
         reports::registerReportsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    // Holds copies of the printed documents in print order, so back() is the latest print and the
    // size tells whether a call printed at all.
    std::vector<report::Document> impressos;

    Fixture()
    {
        // Has to come before the windows are opened, since their starting date is taken from this
        // clock.
        db.setFixedClock(QDateTime(QDate(2027, 1, 15), QTime(10, 0)));
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, CIDADE) VALUES"
                " (1, 'Distribuidora Demonstração Ltda', 'São Paulo')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, ATIVO, HABVISFIL,"
                " HABVISSUPER) VALUES (1, 1, 'Administrador', 'ADMIN', 'S', 'N', 'N')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
                " (1, 1, 'Matriz', 'Matriz')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 1, 'ANA VENDAS', 'S')"_s);
        // The order is dated 10 January and paid on 15 January, with DT_BX left null, so it counts
        // as open. Its one item is worth 100 at a commission of 2, which gives 2,00, the "dois
        // reais" looked for in the receipt.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                " SITUACAO, DT_PG, VR_PEDIDO, VR_COMISSAO) VALUES (1, 1, 1, 10, 1, ?, 'F', ?,"
                " 100, 2)"_s,
                {QDateTime(QDate(2027, 1, 10), QTime()), QDateTime(QDate(2027, 1, 15), QTime())});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL,"
                " COMISSAO) VALUES (1, 1, 1, '100', 1, 100, 2)"_s);
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { impressos.push_back(d); });
    }
    // The hook captures this fixture and is global. Left in place, a later preview would write
    // into a destroyed vector.
    ~Fixture() override { report::setPreviewHook({}); }

    std::unique_ptr<TfrmrptRelComissaoIII> abre()
    {
        auto w = std::make_unique<TfrmrptRelComissaoIII>(db, nullptr);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    // Null while the order is open, the settlement date afterwards.
    QVariant baixa()
    {
        return db.scalar(u"SELECT DT_BX FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 1"_s);
    }
};

} // namespace

TEST_F(Fixture, OpensOnTodayAndFitsTheClerksScreens)
{
    auto w = abre();
    EXPECT_EQ(w->windowTitle(), u":: Comissões III (Liquidação) ::"_s);
    EXPECT_EQ(w->dtpInicial->date(), QDate(2027, 1, 15));
    EXPECT_EQ(w->cbbVendedor->itemText(0), u"000-TODOS"_s);
    EXPECT_EQ(w->cbbTipoDocto->count(), 3);
    // QButtonGroup::button looks up by id, not by position. With this choice the settlement box is
    // disabled, so that kind of query cannot settle.
    w->rgTipoConsulta->button(1)->click();
    EXPECT_FALSE(w->ckbQuitar->isEnabled());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"comissao-iii"_s);
}

// Runs the same print three times over one order: refused settlement, accepted settlement, then
// nothing left to list. Each step depends on the state the one before left in the database.
TEST_F(Fixture, NoToTheSettlementPrintsWithoutReceiptsAndYesSettlesTheListedOrders)
{
    auto w = abre();
    w->dtpInicial->setDate(QDate(2027, 1, 1));
    w->ckbQuitar->setChecked(true);
    w->actImprimirExecute();
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Necessário escolher o vendedor para QUITAR o relatório!"_s});
    w->cbbVendedor->setCurrentIndex(w->cbbVendedor->findText(u"001-ANA VENDAS"_s));
    boxes.clear();
    // The answer has to be queued before the action, because the question is asked while the print
    // call is running.
    boxes.answerNo();
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(impressos.size(), 1u);
    EXPECT_FALSE(report::dumpPages(impressos.back()).contains(u"Recibo"_s));
    // Answering no still prints the report but leaves the order open, which the next step needs.
    EXPECT_TRUE(baixa().isNull());
    boxes.clear();
    boxes.answerYes();
    ASSERT_TRUE(w->actImprimirExecute());
    EXPECT_EQ(boxes.texts().last(), u"Quitação do relatório efetuado com sucesso!"_s);
    EXPECT_EQ(db::toDate(baixa()), QDate(2027, 1, 15));
    ASSERT_EQ(impressos.size(), 2u);
    // With the settlement accepted the document grows to two pages and carries the receipt with
    // the amount in words.
    EXPECT_EQ(impressos.back().pages.size(), 2u);
    EXPECT_TRUE(report::dumpPages(impressos.back()).contains(u"text dois reais"_s));
    // Listed again as open: none, so nothing to print.
    boxes.clear();
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"Não existem dados a serem impressos!"_s});
}


// Unlike report III, this one refuses to print without a seller even when no settlement is asked
// for.
TEST_F(Fixture, ReportIVAsksForTheSellerAndSettlesTheListedOrders)
{
    auto w = std::make_unique<TfrmrptRelComissaoIV>(db, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Comissões IV (Faturamento) ::"_s);
    w->dtpInicial->setDate(QDate(2027, 1, 1));
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"Informe o Vendedor."_s});
    boxes.clear();
    w->cbbVendedor->setCurrentIndex(w->cbbVendedor->findData(1));
    w->ckbQuitar->setChecked(true);
    boxes.answerYes();
    ASSERT_TRUE(w->actImprimirExecute());
    EXPECT_EQ(boxes.texts().last(), u"Quitar Relatório Efetuado!"_s);
    EXPECT_EQ(db::toDate(baixa()), QDate(2027, 1, 15));
    ASSERT_EQ(impressos.size(), 1u);
    const QString dump = report::dumpPages(impressos.back());
    EXPECT_TRUE(dump.contains(u"Relatório baixado em :"_s));
    EXPECT_TRUE(dump.contains(u"Vlr. Total Com.:"_s));
    // The whole dump is compared with a stored text, settlement date included, so it matches only
    // under the fixed clock.
    tarvo::testing::expectMatchesGolden(dump,
                                        QStringLiteral(TARVO_TEST_DATA) + u"/comissao_iv.txt"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"comissao-iv"_s);
}

// First opens the three variants just to check their layout, then uses the Liquidacao one for the
// settlement. The windows of the loop are destroyed at the end of each pass, before any order is
// settled.
TEST_F(Fixture, CommissionIWithBaixaSettlesTheListedOrdersAndListsNoneAfter)
{
    for (commissions::VarianteComissaoI v :
         {commissions::VarianteComissaoI::Faturamento, commissions::VarianteComissaoI::ComissaoII,
          commissions::VarianteComissaoI::Liquidacao}) {
        auto w = std::make_unique<TR_comissao>(db, v, nullptr);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        tarvo::testing::expectFitsClerkScreens(w.get(), TR_comissao::Classe(v));
    }
    auto w = std::make_unique<TR_comissao>(db, commissions::VarianteComissaoI::Liquidacao,
                                           nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Comissão I (Liquidação) ::"_s);
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"Informe o Vendedor"_s});
    boxes.clear();
    w->cbbVendedor->setCurrentIndex(w->cbbVendedor->findData(1));
    w->dtpDe->setDate(QDate(2027, 1, 1));
    w->ckbBaixa->setChecked(true);
    // No answer is queued: with the box ticked, printing itself stamps the order with today's
    // date.
    ASSERT_TRUE(w->actImprimirExecute());
    EXPECT_EQ(db::toDate(baixa()), QDate(2027, 1, 15));
    ASSERT_EQ(impressos.size(), 1u);
    EXPECT_TRUE(report::dumpPages(impressos.back()).contains(u"Total de Registros 1 "_s));
    // Only open orders are listed, so the second print finds none. It still succeeds and prints a
    // total of 0, where report III returns false with a message.
    ASSERT_TRUE(w->actImprimirExecute());
    EXPECT_TRUE(report::dumpPages(impressos.back()).contains(u"Total de Registros 0 "_s));
}
