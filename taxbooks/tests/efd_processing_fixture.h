/*
 * Gives each test its own database handle, filled with a small company, and then drives the EFD
 * processing over it. The constructor writes the master rows, and the helpers insert documents
 * straight into the tables with fixed amounts and dates offset from the day they are given. A test
 * writes its documents first, builds a request with `pedido`, passes it to `processa`, and then
 * checks the returned result or counts rows with `conta`. The document helpers and `pedido` are
 * tied to company 1, so only `filial` can write for another company.
 */
#pragma once

// A company with a head office (1), branches 3, 12 and 123, a virtual branch 7, and helpers
// that write the period's documents the EFD processing reads: invoices with items, voided
// numbers, supplier entries, energy bills and transport documents.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/job_runner.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "nfe/nfe_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "production/production_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "retail/retail_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "taxbooks/efd_processing.h"
#include "taxbooks/taxbooks_schema.h"
#include "treasury/treasury_schema.h"

#include <QDate>

#include <gtest/gtest.h>

namespace tarvo::taxbooks::testing {

// A day of 2026, in March unless `mes` says otherwise, the month that `pedido` covers. A day the
// month lacks, such as dia(31, 4), gives an invalid QDate rather than rolling over to May.
inline QDate dia(int d, int mes = 3)
{
    return QDate(2026, mes, d);
}

struct EfdFixture : ::testing::Test {
    // Declared before `db`, which refers into it: members are initialised in declaration order. A
    // table that a helper writes to has to come from one of these registrations.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, stock::registerStockSchema, commercial::registerCommercialSchema,
         purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
         inventory::registerInventorySchema, treasury::registerTreasurySchema,
         sales::registerSalesSchema, receivables::registerReceivablesSchema,
         nfe::registerNfeSchema, registerTaxbooksSchema,
         // the point-of-sale capture writes the coupons the processing reads
         pricing::registerPricingSchema, payables::registerPayablesSchema,
         retail::registerRetailSchema,
         // the production formulas are the items' compositions (0210)
         production::registerProductionSchema}};
    db::Database &db = t.db();

    EfdFixture()
    {
        filial(1, 1, "N", "S");
        for (int div : {3, 12, 123})
            filial(1, div, "N", "N");
        filial(1, 7, "S", "N");
        for (int p = 1; p <= 3; ++p)
            db.exec(QStringLiteral("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID,"
                                   " TIPO_ITEM, COD_CTCONT_INVENTARIO) VALUES (1, ?, ?, 'UN', '00',"
                                   " '1.1.3')"),
                    {p, QStringLiteral("Produto %1").arg(p)});
        // `nota` writes customer 50 on its invoices, so this code must stay the same in both
        // places.
        db.exec(
            QStringLiteral("INSERT INTO TCLIENTES (COD_EMP, COD_CLI, UF) VALUES (1, 50, 'SP')"));
    }

    // The flags are the letters 'S' and 'N', stored as text. `tipoData` goes to TIPO_DATAFISCAL,
    // so a test can add a branch with another setting than the default 0.
    void filial(int emp, int div, const char *virtualFilial, const char *matriz, int tipoData = 0)
    {
        db.exec(QStringLiteral("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CRT, VIRTUAL,"
                               " MATRIZ, TIPO_DATAFISCAL) VALUES (?, ?, ?, 3, ?, ?, ?)"),
                {emp, div, QStringLiteral("Filial %1").arg(div), QString::fromLatin1(virtualFilial),
                 QString::fromLatin1(matriz), tipoData});
    }

    // A released invoice of the branch, issued on `emissao` and leaving a day later.
    void nota(int div, int lanc, int nf, QDate emissao, const char *entSai = "1")
    {
        // Leaving a day after issue lets a test tell the two dates apart: a note issued on dia(31)
        // leaves on 1 April, outside the period of `pedido`.
        db.exec(
            QStringLiteral("INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI,"
                           " CPG, DT_EMISSAO, DT_SAIDA, FLAG, NFE_TIPO_ENTSAI, VR_NF,"
                           " VR_PRODUTOS) VALUES (1, ?, ?, ?, '1', 50, 1, ?, ?, 'I', ?, 100, 100)"),
            {div, lanc, nf, QDateTime(emissao, QTime(10, 0)),
             QDateTime(emissao.addDays(1), QTime(8, 0)), QString::fromLatin1(entSai)});
    }
    // Joins the invoice through the same `div` and `lanc` given to `nota`. The total is 10
    // whatever `qtd` is, and the invoice's own 100 is not recalculated.
    void itemNota(int div, int lanc, int item, int produto, double qtd)
    {
        db.exec(
            QStringLiteral("INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO,"
                           " QTD, VR_TOTAL, CFOP_NFS) VALUES (1, ?, ?, ?, ?, ?, 10, '5102')"),
            {div, lanc, item, QString::number(produto), qtd});
    }
    void inutilizada(int div, int lanc, int nf, QDate emissao)
    {
        db.exec(QStringLiteral("INSERT INTO NF_LANC_INU (COD_EMP, COD_DIV, COD_LANC, NF, SERIE,"
                               " DT_EMISSAO) VALUES (1, ?, ?, ?, '1', ?)"),
                {div, lanc, nf, QDateTime(emissao, QTime(9, 0))});
    }
    // A stock-movement fiscal note from supplier 9 of the model, entered on `entrada`.
    void movimento(int div, int lanc, int doc, QDate entrada, const char *modelo = "55",
                   const char *flag = "F")
    {
        // The values are bound by position, with `lanc` before `div` and `flag` before `modelo`,
        // unlike the parameter list. Issue falls two days before entry, so an entry on dia(1) was
        // issued on 27 February.
        db.exec(
            QStringLiteral("INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, DOC, SERIE,"
                           " DT_EMISSAO, DATA, TIPO, FLAG, MODELO, VR_PRODUTOS) VALUES (1, ?, ?,"
                           " 9, ?, '1', ?, ?, '1', ?, ?, 80)"),
            {lanc, div, doc, QDateTime(entrada.addDays(-2), QTime(0, 0)),
             QDateTime(entrada, QTime(0, 0)), QString::fromLatin1(flag),
             QString::fromLatin1(modelo)});
    }

    PedidoProcessamentoEFD pedido(QList<int> filiais, int tipo = 0) const
    {
        return {1, filiais, dia(1), dia(31), tipo};
    }
    // Preparation and processing must receive the same request, since the prepared result feeds
    // the run. Failures can come back in the result's `erros`, so a test should check that before
    // counting rows.
    ResultadoProcessamentoEFD processa(const PedidoProcessamentoEFD &p)
    {
        jobs::JobControl controle;
        return ProcessaRegistrosEFD(db, p, PreparaProcessamentoEFD(db, p), controle);
    }
    // Reads the first value as an integer; a NULL also comes out as 0, as an empty count does.
    int conta(const QString &sql, const QVariantList &v = {}) { return db.scalar(sql, v).toInt(); }
};

} // namespace tarvo::taxbooks::testing
