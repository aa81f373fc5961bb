// The financial sheet's orders page under the statement-plan guard: 20,000 orders of many
// customers; the employee's customer account's orders of a period are read by the keys.

#include "hr/depto_pessoal.h"
#include "hr/tests/rh_fixture.h"

#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/statement_plans.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::hr;
using namespace tarvo::hr::testing;
using namespace Qt::StringLiterals;

TEST(GuardaPlanosFichaFinanceira, CustomerOrdersOfAPeriodAreReadByTheKeys)
{
    RhFixture f;
    {
        db::Transaction tx(f.db);
        f.db.exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE"
                  " X < 20000) INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA,"
                  " VR_PEDIDO, SITUACAO) SELECT 1, X, 1, X % 500, ?, 10, 'A' FROM N"_s,
                  {QDateTime(QDate(2024, 1, 10), QTime(8, 0))});
        tx.commit();
    }
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const db::RowSet r = PedidosDoColaborador(f.db, 1, 1, 40, QDate(2024, 1, 1),
                                              QDate(2024, 1, 31), u"PAGO"_s);
    f.db.setStatementRecorder(nullptr);
    EXPECT_EQ(r.size(), 40);
    const std::vector<tarvo::testing::PlanScan> scans =
        tarvo::testing::ScansOfBigTables(f.db, gravador.statements(), {u"PV_PEDIDO"_s});
    for (const auto &s : scans)
        ADD_FAILURE() << s.table.toStdString() << ": " << s.planLine.toStdString() << "\n"
                      << s.sql.toStdString();
}
