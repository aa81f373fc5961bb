/*
 * Exercises the window that changes commercial data of products, both in bulk and cell by cell. A
 * bulk update is set up by ticking a field and typing its value, passes the scripted questions and
 * runs as a job through the installed presenter, which lets a test cancel it. Results are compared
 * in CE_PRODUTOS_FILIAL as well as in the grid.
 */
#include "framework/app/app_schema.h"
#include "framework/app/job_runner.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "purchasing/purchasing_schema.h"
#include "purchasing/ui/frm_atualiza_dados_comerciais_produtos.h"
#include "stock/stock_schema.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

// Builds a database with just the three schemas listed and signs in user 1 of company 1. The
// application context is global, so it is reset on the way in and on the way out.
struct CommercialWindow {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                                    purchasing::registerPurchasingSchema}};
    // Refers into t and therefore has to be declared after it.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    CommercialWindow()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'A')"_s);
        // The first two names differ by an apostrophe and an accent, which lets the filter test
        // tell them apart.
        const QStringList nomes{u"AGUA D'ÁGUA"_s, u"AGUA DAGUA"_s, u"SUCO"_s};
        for (int p = 1; p <= 3; ++p) {
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, INC_ICM) "
                    "VALUES (1, ?, ?, 'S')"_s,
                    {p, nomes.at(p - 1)});
            // Every product starts with 5 days, so any row found at 0 was put there by the update.
            db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, DIAS_ENTREGA) "
                    "VALUES (1, 1, ?, 5)"_s,
                    {p});
        }
    }
    ~CommercialWindow() { db::TRyApplicationContext::ResetForTesting(); }
};

TEST(CommercialDataWindow, StandardUpdateAsksForZeroAndSetsTheListedRows)
{
    CommercialWindow f;
    TfrmAtualizaDadosComerciaisProdutos w(f.db);
    w.resize(1280, 720);
    w.show();
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmAtualizaDadosComerciaisProdutos"_s);
    EXPECT_EQ(w.windowTitle(), u":: Atualizar Dados Comerciais do Produto ::"_s);
    ASSERT_EQ(w.wwdbgrdProdutos->rowCount(), 3);
    // Small letters and an apostrophe: the filter must ignore case and must not let the quote
    // break the search. Only product 1 matches.
    w.edtFiltroProduto->setText(u"d'água"_s);
    w.FiltraProdutos();
    ASSERT_EQ(w.wwdbgrdProdutos->rowCount(), 1);
    // The filter is lifted before the update so that all three products are listed again and
    // receive the value.
    w.edtFiltroProduto->clear();
    w.FiltraProdutos();
    w.btnAtualizacaoPadrao->click();
    w.caixas.at(2)->setChecked(true); // "Lead Time"
    // caixas and valores run in parallel: the value at position 2 belongs to the box ticked at
    // position 2.
    w.valores.at(2)->setText(u"0"_s);
    // One Yes for the update itself and one for the extra question that a zero raises; the third
    // text is only a notice.
    f.boxes.answerYes().answerYes();
    w.btnAtualizar->click();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"ANA, confirma atualização dos dados nos produtos?"_s,
                           u"Quantidade de dias para atualização do Lead Time está IGUAL A ZERO."
                           "\rDeseja continuar?"_s,
                           u"Produtos atualizados com sucesso!"_s}));
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS_FILIAL WHERE DIAS_ENTREGA = 0"_s)
                  .toInt(),
              3);
}

// A pass cancelled from its progress says so and leaves the table and the grid as they were.
TEST(CommercialDataWindow, ACancelledUpdateSaysSoAndChangesNothing)
{
    CommercialWindow f;
    TfrmAtualizaDadosComerciaisProdutos w(f.db);
    // Asks for the cancellation before the job starts and then runs it in place, so the job meets
    // the request at its first check and the result does not depend on timing.
    struct Cancela : jobs::JobPresenter {
        jobs::JobOutcome present(const jobs::Job &job) override
        {
            jobs::JobControl c;
            c.requestCancel();
            return jobs::runJobHere(job, c);
        }
    } cancela;
    jobs::installJobPresenter(&cancela);
    // Kept to show that the grid is not changed ahead of a job that ends up cancelled.
    const QString antes = w.wwdbgrdProdutos->item(0, 5)->text();
    w.btnAtualizacaoPadrao->click();
    w.caixas.at(2)->setChecked(true); // "Lead Time"
    w.valores.at(2)->setText(u"0"_s);
    f.boxes.answerYes().answerYes();
    w.btnAtualizar->click();
    // The presenter is a local object held by pointer, so it is taken out before the test ends.
    jobs::installJobPresenter(nullptr);
    EXPECT_EQ(f.boxes.last().text, u"Atualização cancelada: nenhum produto foi alterado."_s);
    EXPECT_EQ(
        f.db.scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS_FILIAL WHERE DIAS_ENTREGA = 0"_s).toInt(),
        0);
    EXPECT_EQ(w.wwdbgrdProdutos->item(0, 5)->text(), antes);
}

TEST(CommercialDataWindow, AnEditedCellIsWrittenAtOnce)
{
    CommercialWindow f;
    TfrmAtualizaDadosComerciaisProdutos w(f.db);
    // Setting the item's text raises the table's change signal just as typing does. No button is
    // pressed, and the decimal comma must be read as 1.5.
    w.wwdbgrdProdutos->item(0, 3)->setText(u"1,5"_s);
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT EST_MIN FROM CE_PRODUTOS_FILIAL WHERE COD_PROD = 1"_s)
                         .toDouble(),
                     1.5);
}

} // namespace
