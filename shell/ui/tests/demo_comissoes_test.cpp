// The demo company's commissions on settled receivables: today's report of the demo seller
// lists her two settled instalments with the net commissions of the settlements, and the
// payment assistant finds her parameters and the deduction.

#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "receivables/comissao_liquidacao.h"
#include "receivables/pagamento_comissao.h"
#include "shell/demo_comissoes_data.h"
#include "shell/first_start.h"
#include "shell/shell_schemas.h"

#include <QDate>

#include <gtest/gtest.h>

namespace tarvo::shell::testing {
namespace {

using namespace Qt::StringLiterals;

// Fills the demo company, runs the settled commission report for one seller over a single day, and
// compares it row by row with the DemoSettledCommissions table. The same seller then goes through
// the payment side: her parameters, the supplier they point to and her one deduction.
TEST(DemoComissoes, TodaysReportListsTheSellersSettledCommissionsAndSheCanBePaid)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerAreaSchemas}};
    db::Database &db = t.db();
    app::registerAuditRoutines();
    fillDemoDatabase(db, u"Senha de teste 1"_s);
    // Serves as both ends of the report period, so only settlements the fill dated today can
    // appear.
    const QDate hoje = QDate::currentDate();
    const db::RowSet r = receivables::SP_ERP_CONSCOMISSAOCR_LIQUIDACAO(
        db, {.PCOD_EMP = DemoCompany, .PDT_INI = hoje, .PDT_FIM = hoje,
             .PCOD_VEND = DemoCommissionSeller});
    // Stops the test on a mismatch, since the loop uses one index for both the report and the
    // table; their order must agree too.
    ASSERT_EQ(r.size(), qsizetype(std::size(DemoSettledCommissions)));
    for (qsizetype i = 0; i < r.size(); ++i) {
        const ComissaoDemo &c = DemoSettledCommissions[i];
        EXPECT_EQ(r.value(i, u"PARCELA"_s).toInt(), 1);
        EXPECT_DOUBLE_EQ(r.value(i, u"VR_PAR"_s).toDouble(), c.parcela);
        EXPECT_DOUBLE_EQ(r.value(i, u"VR_COMISSAO_BRUTO"_s).toDouble(), c.comissao);
        // The net instalment is the gross less both discount and interest.
        EXPECT_DOUBLE_EQ(r.value(i, u"VR_PAR_LIQ"_s).toDouble(),
                         c.parcela - c.desconto - c.juros);
    }
    // These two net commissions are literals, not computed from the table, so a change to the demo
    // amounts must be carried over here.
    EXPECT_DOUBLE_EQ(r.value(0, u"VR_COMISSAO_LIQ"_s).toDouble(), 49.0);
    EXPECT_DOUBLE_EQ(r.value(1, u"VR_COMISSAO_LIQ"_s).toDouble(), 14.7);
    EXPECT_DOUBLE_EQ(receivables::ResumoDasComissoes(r).totalComissaoLiquida, DemoCommissionNet);

    const auto p = receivables::CarregaParametrosPagamento(db, DemoCompany, false,
                                                           DemoCommissionSeller);
    // Fatal because p is dereferenced from here on.
    ASSERT_TRUE(p.has_value());
    EXPECT_TRUE(p->completos());
    EXPECT_EQ(p->DESCRICAO.trimmed(), u"DINHEIRO"_s);
    EXPECT_EQ(db.scalar(u"SELECT FANTASIA FROM TFORNECEDOR WHERE COD_EMP = ? AND COD_FORN = ?"_s,
                        {DemoCompany, p->COD_FORN_PGTO_COM})
                  .toString()
                  .trimmed(),
              QString::fromUtf16(DemoCommissionSupplier));
    const db::RowSet d = receivables::SP_ERP_CONS_DEDUCOES_PAGTO_COMISSOES(
        db, DemoCompany, DemoCommissionSeller, std::nullopt);
    // Row 0 is read next, so an empty result must end the test here.
    ASSERT_EQ(d.size(), 1);
    EXPECT_DOUBLE_EQ(d.value(0, u"VR_PAR_LIQ"_s).toDouble(), DemoCommissionDeduction);
    // Keeps the demo payable: something must remain of the net commission after the deduction.
    EXPECT_LT(DemoCommissionDeduction, DemoCommissionNet);
}

} // namespace
} // namespace tarvo::shell::testing
