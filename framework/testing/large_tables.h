#pragma once

// The tables a distributor's database holds by the hundred thousand: the ones the benchmarks'
// large-database generator fills, and so the ones a statement must never read whole (the plan
// guard's big tables). One list for both, so that a table the generator starts filling is
// guarded from then on.

#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::testing {

const QStringList &LargeTables();
bool IsLargeTable(const QString &table);
// The table's company column: COD_EMP, or COD_EMPR where the table names it so (CP_PARCELAS).
QString CompanyColumn(const QString &table);

// The company whose rows FillAnotherCompany writes, and the first of their keys: far above a
// test's own numbers, so that no check by number alone meets them.
constexpr int kAnotherCompany = 9;
constexpr int kAnotherCompanysFirstKey = 900001;

// Rows of another company in every large table the test's database has (2,000 in each, in one
// transaction), which the test's own company never reads: the tables have a size to plan by,
// since PostgreSQL plans an empty table as any small one. A table of a schema the test did not
// register is left out.
void FillAnotherCompany(db::Database &db);
// The same in the given large tables only: the ones a test's road reads that its own fixture
// leaves empty.
void FillAnotherCompany(db::Database &db, const QStringList &tables);

} // namespace tarvo::testing
