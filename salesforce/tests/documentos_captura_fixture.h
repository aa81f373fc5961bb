/*
 * Gives each test a fresh database and a temporary folder that plays the capture folder. A test
 * writes the handheld's files with grava(), runs a posting on db() and dir(), then checks the rows
 * through textos() and conta() and the files through existe(). The application context points at
 * this database for the fixture's whole life.
 */
#pragma once

// A company with handheld P1 of seller 9 and a capture folder, for the postings of the
// handheld's cash, no-sale, pre-registration documents and the exclusive-manufacturer split.

#include "collection/collection_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "salesforce/salesforce_schema.h"
#include "stock/stock_schema.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvo::salesforce::testing {

struct DocumentosCaptura : ::testing::Test {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, stock::registerStockSchema,
         invoicing::registerInvoicingSchema, pricing::registerPricingSchema,
         sales::registerSalesSchema, inventory::registerInventorySchema,
         receivables::registerReceivablesSchema, payables::registerPayablesSchema,
         collection::registerCollectionSchema, registerSalesforceSchema}};
    // Qt deletes the folder and its files when this member is destroyed.
    QTemporaryDir pasta;

    db::Database &db() { return t.db(); }
    // The folder as the capture run hands it over: ending with its separator.
    QString dir() const { return pasta.path() + u'/'; }

    // The context is connected before the rows go in. Seller 9 is tied to P1 by the ID_PDA of the
    // seller's row.
    DocumentosCaptura()
    {
        db::TRyApplicationContext::SetConnections(&db());
        db().exec(QStringLiteral(
            "INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, FANTASIA) VALUES (1, 'SUL LTDA', 'SUL')"));
        db().exec(QStringLiteral("INSERT INTO TPARAMETROS (COD_EMP, LOTE_COB) VALUES (1, 0)"));
        db().exec(QStringLiteral(
            "INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO, TIPO_SO) VALUES (1, 'P1', 'WIN', 'W')"));
        db().exec(QStringLiteral("INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ID_PDA)"
                                 " VALUES (1, 9, 'JOÃO VENDEDOR', 'P1')"));
    }
    // Runs before t is destroyed, so the static context is not left pointing at a database that is
    // gone.
    ~DocumentosCaptura() override { db::TRyApplicationContext::SetConnections(nullptr); }

    // Replaces a file of the same name. A failed ASSERT_TRUE leaves only this function, not the
    // calling test. The file is closed when f goes out of scope, so its content is complete on
    // return.
    void grava(const QString &nome, const QByteArray &conteudo)
    {
        QFile f(QDir(pasta.path()).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    bool existe(const QString &nome) const { return QFile::exists(dir() + nome); }

    // The rows as "a|b|c" texts, blanks trimmed (CHAR columns pad on PostgreSQL).
    QStringList textos(const QString &sql, const QVariantList &params = {})
    {
        QStringList out;
        QSqlQuery q = db().exec(sql, params);
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < q.record().count(); ++i)
                v << (q.value(i).isNull() ? QStringLiteral("<null>")
                                          : q.value(i).toString().trimmed());
            out << v.join(u'|');
        }
        return out;
    }
    // A value that does not convert to a number, NULL included, reads as 0.
    int conta(const QString &sql) { return db().scalar(sql).toInt(); }
};

} // namespace tarvo::salesforce::testing
