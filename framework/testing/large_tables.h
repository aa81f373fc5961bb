#pragma once

// The tables a distributor's database holds by the hundred thousand: the ones the benchmarks'
// large-database generator fills, and so the ones a statement must never read whole (the plan
// guard's big tables). One list for both, so that a table the generator starts filling is
// guarded from then on.

#include <QStringList>

namespace tarvo::testing {

const QStringList &LargeTables();
bool IsLargeTable(const QString &table);

} // namespace tarvo::testing
