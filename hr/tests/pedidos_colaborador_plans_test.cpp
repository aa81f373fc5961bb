// The financial sheet under the statement-plan guard. Its orders page: 20,000 orders of many
// customers; the employee's customer account's orders of a period are read by the keys.

#include "hr/depto_pessoal.h"
#include "hr/tests/rh_fixture.h"

#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::hr;
using namespace tarvo::hr::testing;
using namespace Qt::StringLiterals;

// X % 500 spreads the 20,000 orders over customers 0 to 499, so customer 40 has 20000 / 500 = 40
// of them. All carry the same date inside the period, so the dates narrow nothing and the customer
// has to be reached through a key.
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
    // Recording starts after the load, so only the statements of the search are judged. The
    // recorder is a local destroyed before the fixture, so it has to be detached from the
    // database, which also keeps the plan check's own statements out of it.
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const db::RowSet r = PedidosDoColaborador(f.db, 1, 1, 40, QDate(2024, 1, 1),
                                              QDate(2024, 1, 31), u"PAGO"_s);
    f.db.setStatementRecorder(nullptr);
    EXPECT_EQ(r.size(), 40);
    const std::vector<tarvo::testing::PlanScan> scans =
        tarvo::testing::ScansOfBigTables(f.db, gravador.statements());
    // Each scan found is a failure of its own, with its table, plan line and SQL; an empty list
    // passes.
    for (const auto &s : scans)
        ADD_FAILURE() << s.table.toStdString() << ": " << s.planLine.toStdString() << "\n"
                      << s.sql.toStdString();
}

// Three years of a payroll's sheet entries (300 employees of two branches, ten a month each):
// an employee's entries of a period are searched, and one is posted, edited and deleted, each
// by its keys.
TEST(GuardaPlanosFichaFinanceira, AnEmployeesSheetEntriesAreReadAndWrittenByTheKeys)
{
    RhFixture f;
    {
        db::Transaction tx(f.db);
        // Shared head of the load statements, yielding X from 1 to the bound. Its placeholder
        // comes first in the text, so the row count is always the first parameter.
        const QString n = u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N"
                          " WHERE X < ?) "_s;
        // Even codes go to branch 1 and odd ones to branch 2, so employee 40 is in branch 1.
        f.db.exec(n + u"INSERT INTO DP_COLABORADOR (COD_EMP, COD_COL, COD_FIL, NOME) SELECT 1,"
                      " X, 1 + X % 2, 'COLABORADOR' FROM N"_s,
                  {300});
        f.db.exec(n + u"INSERT INTO DP_TIPO_DESPESA (COD_EMP, COD_TIPO, NOME) SELECT 1, X,"
                      " 'DESPESA' FROM N"_s,
                  {10});
        // Each month adds 3000 entries numbered from mes * 3000 + 1, so SEQ never repeats and ends
        // at 108,000. The dates run from 10/01/2023 to 10/12/2025.
        for (int mes = 0; mes < 36; ++mes)
            f.db.exec(n + u"INSERT INTO DP_FICHAFINANC (COD_EMP, SEQ, COD_FIL, COD_COL, COD_TIPO,"
                          " DATA, VALOR, STATUS) SELECT 1, ? + X, 1 + (X % 300) % 2, X % 300,"
                          " 1 + X % 10, ?, 50, CAST(X % 3 AS VARCHAR(1)) FROM N"_s,
                      {3000, mes * 3000, QDateTime(QDate(2023, 1, 10).addMonths(mes), QTime())});
        tx.commit();
    }
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    // Employee 40 gets X = 40, 340, up to 2740 in each month: ten entries, all with status 1
    // because 300 is a multiple of 3 and 40 % 3 is 1. Twelve months of 2024 make 120.
    EXPECT_EQ(PesquisaFicha(f.db, 1, 1, 40, 1, QDate(2024, 1, 1), QDate(2024, 12, 31)).size(),
              120);
    // Number 0 marks a new entry. The first save fills in l.seq, so the second save edits that
    // same row and the deletion finds it.
    LancamentoFicha l{0, 1, 40, 2, u"10/03/26"_s, 75.0, 0};
    ASSERT_TRUE(GravaLancamento(f.db, l, f.ana).aceita());
    l.valor = 80.0;
    ASSERT_TRUE(GravaLancamento(f.db, l, f.ana).aceita());
    ASSERT_TRUE(ExcluiLancamento(f.db, l.seq, f.ana).aceita());
    f.db.setStatementRecorder(nullptr);
    // DP_FICHAFINANC is added to the tables watched here, so a scan of the sheet entries fails the
    // test too.
    for (const auto &s : tarvo::testing::ScansOfBigTables(f.db, gravador.statements(),
                                                          tarvo::testing::LargeTables() +
                                                              QStringList{u"DP_FICHAFINANC"_s}))
        ADD_FAILURE() << s.table.toStdString() << ": " << s.planLine.toStdString() << "\n"
                      << s.sql.toStdString();
    // The recorded statements are put through a second plan check, and a scan found by either one
    // fails the test.
    for (const auto &s : tarvo::testing::ScansWhenFresh(f.db, gravador.statements(),
                                                        tarvo::testing::LargeTables() +
                                                            QStringList{u"DP_FICHAFINANC"_s}))
        ADD_FAILURE() << s.table.toStdString() << ": " << s.planLine.toStdString() << "\n"
                      << s.sql.toStdString();
}
