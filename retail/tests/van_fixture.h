#pragma once

// A distributor with van sales, on the invoicing tests' fiscal company (branch 1 in SP, products
// 100 and 200, customers, treatments and movement type 10): branch 1 is the distribution centre
// and branch 5 "PE ROTA NORTE" a van (vehicle 3 "FIORINO" of carrier 4, default driver 9
// "JOSE DA SILVA"); the embarkation customer 2 (seller 1, term 1 of three 33.33 % instalments
// at 30, 60 and 90 days, itinerary 7 "ROTA NORTE") and supplier 300 (term 1); movement type 10
// bills (HAB_FINANCEIRO 'S'); entry CFOP 1152, boarding treatment 1 (5102).
//
// Load 50 of branch 5, in "A", checked with 10 of product 100 (price 10.00, cost 6.00) and 6 of
// product 200 (price 5.00, cost 3.00), which an earlier effectuation already covered.
// Both products have 100 in stock at branches 1 and 5.

#include "framework/db/database.h"
#include "framework/testing/test_database.h"

#include <initializer_list>

namespace tarvo::retail::testing {

struct VanFixture {
    static constexpr int kEmpresa = 1;
    static constexpr int kCD = 1;
    static constexpr int kPE = 5;
    static constexpr int kCarga = 50;
    static constexpr int kCliente = 2;
    static constexpr int kFornecedor = 300;

    static std::initializer_list<void (*)()> schemas();
    tarvo::testing::TestDatabase t{schemas()};

    VanFixture();
    db::Database &db() { return t.db(); }
    QVariant valor(const QString &sql, const QVariantList &params = {})
    {
        return db().scalar(sql, params);
    }
    int conta(const QString &table, const QString &where = QStringLiteral("1 = 1"))
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") +
                     where)
            .toInt();
    }
};

} // namespace tarvo::retail::testing
