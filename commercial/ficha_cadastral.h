#pragma once

// The customer registration sheet: one A4 form the customer checks and signs, filled with a
// registered customer's data or blank for a new customer to fill in by hand.

#include "framework/report/page_model.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

// Every column of the company's customer with the company's own address (EMP_ENDERECO,
// EMP_NUM, EMP_BAIRRO, EMP_CIDADE, EMP_UF, EMP_CEP), LOGO (the print logo of the sales
// parameters), DESC_CIDADE, DESC_ATIVIDADE, DESC_ITINERARIO and DESC_CPG (empty when missing).
// Nothing when the code is not a customer of the company.
std::optional<QVariantMap> DadosFichaCadastral(db::Database &db, int company, int customer);

// The blank sheet's data: the company's address, LOGO and PESSOA_FJ "NULL" (no box marked).
QVariantMap DadosFichaCadastralEmBranco(db::Database &db, int company);

// The sheet; the blank one adds the tax regime boxes and the accountant's telephone.
report::Document MontaFichaCadastral(const QVariantMap &dados, bool emBranco);

} // namespace tarvo::commercial
