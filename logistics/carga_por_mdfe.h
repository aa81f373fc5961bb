#pragma once

// How a statement finds the loads (LG_ROMANEIO) of a manifest: by the MDF-e's number or key.

#include <QString>

namespace tarvo::logistics {

// The WHERE condition on LG_ROMANEIO (named `alias`, or unqualified) that finds the loads of a
// branch's manifest by its number; it binds the company, the branch and the number, in that
// order. The number leads LG_ROMANEIO_MDFE_NUM and the company is an expression (see
// EmpresaCargaPorMDFe).
QString CondicaoCargaPorMDFe(const QString &alias = {});

// The company's column of LG_ROMANEIO (`alias`.COD_EMP, or COD_EMP) as a read by the manifest's
// number or key writes it: an expression on both engines, so that the read goes by that column's
// index. Never analysed, PostgreSQL priced the company's load indexes alike for one manifest and
// took the shallowest, and SQLite the one of the company and the manifest's branch: both read
// every load of the branch.
QString EmpresaCargaPorMDFe(const QString &alias = {});

} // namespace tarvo::logistics
