#pragma once

// A small company for the settlement tests: three open receivable titles of 100.00 (10, 11, 12,
// branch 1, type "NF", series "1", instalment 1 with commission 5.00), payment forms 1 money and
// 2 cheque, holders 5 (branch 1) and 6 (branch 2, bank 341), the credit account "101", the
// expense supplier 900 and the interest and discount result accounts; the sales orders' table
// with the columns the settlement reads, without rows.

#include "collection/collection_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "receivables/baixa_receber.h"
#include "receivables/receivables_schema.h"
#include "treasury/treasury_schema.h"

namespace tarvo::receivables::testing {

struct SettlementFixture {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema,
         receivables::registerReceivablesSchema, logistics::registerLogisticsSchema,
         collection::registerCollectionSchema, treasury::registerTreasurySchema,
         payables::registerPayablesSchema}};
    db::Database &db = t.db();
    UsuarioBaixa usuario{1, QStringLiteral("ANA"), QStringLiteral("Ana Souza")};

    SettlementFixture();

    // An open instalment of 100.00 of title `titulo` (also its customer's row).
    void titulo(int titulo, const QString &tipo = QStringLiteral("NF"), int branch = 1);
    ParcelaBaixa parcela(int titulo, int lote = 0, double pago = 100, double juros = 0,
                         double desconto = 0) const;
    PagamentoBaixa pagamento(int fpg, double valor, const QDate &data = QDate(2026, 12, 1)) const;

    int count(const QString &sql, const QVariantList &params = {});
    QVariant scalar(const QString &sql, const QVariantList &params = {});
};

// Load 44 (situation '2') brought back titles 10 and 11 in receipt batch 7 (150.00 in money and
// a 50.00 cheque on 01/12) and title 12 of type "PD" in batch 9 (100.00 in money on 02/12).
// Route 60 (situation '2') brought back title 20 with its boleto 8001 in batch 3.
struct TripSettlementFixture : SettlementFixture {
    TripSettlementFixture();
};

} // namespace tarvo::receivables::testing
