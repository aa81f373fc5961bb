#pragma once

// How a statement names a customer (TCLIENTES) by its whole key (COD_EMP, COD_CLI).

#include "framework/db/company_keys.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace tarvo::db {

class Database;

// The company's column of TCLIENTES (`alias`.COD_EMP, or COD_EMP with no alias) as a statement
// that names the customer by its whole key writes it: an expression on PostgreSQL
// (columnLeadingNoIndex), so that the read goes by the code's index, TCLIENTES_CLI_EMP
// (COD_CLI, COD_EMP). Never analysed, a customer's row is planned thousands of bytes wide and
// a company's customers look like one: every index led by the company ties with the key, and
// the shallowest (the sellers', stored once per seller) was taken, reading all of the
// company's customers for each one. SQLite plans by the columns its indexes match: the key.
// Joins name it so too ("C.COD_EMP + 0 = P.COD_EMP").
QString customerCompany(const Database &db, const QString &alias = {});

// The customer's code of TCLIENTES `alias` joined to `code`, a column of another table, for a
// join that must probe the code's index once per row: on PostgreSQL a list of one
// ("C.COD_CLI = ANY (ARRAY[M.COD_FORN])"), which it cannot merge by. Analysed, a merge join over
// the whole of the code's index, in its order, looked cheaper where the joined rows' codes were
// few and low. SQLite plans the plain equality by the key.
QString customerCodeProbed(const Database &db, const QString &alias, const QString &code);

// The condition on TCLIENTES (named `alias`, or unqualified) that finds a customer by its whole
// key; it binds the company and the customer's code, in that order.
QString customerByKey(const Database &db, const QString &alias = {});

// The condition on TCLIENTES `alias` (or unqualified) for one company's customers named by
// their codes (at most kValuesPerStatement of them): the company as customerCompany writes it
// and the codes an IN list, which the code's index looks up one by one on both engines. A list
// of whole keys (companyKeys) is looked up by the key only where the company's indexes do not
// tie with it. It binds the company, then the codes.
CompanyKeys customersByCodes(const Database &db, const QVariant &company,
                             const QVariantList &codes, const QString &alias = {});

// Calls `run(keys)` with customersByCodes of each slice of the codes, in their order.
template <class T, class Run>
void forEachCustomerSlice(const Database &db, const QVariant &company, const QList<T> &codes,
                          const Run &run, const QString &alias = {})
{
    forEachSlice(codes, [&](const QString &, const QVariantList &slice) {
        run(customersByCodes(db, company, slice, alias));
    });
}

} // namespace tarvo::db
