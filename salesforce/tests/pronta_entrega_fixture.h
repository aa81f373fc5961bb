/*
 * Seeds a test database for company 1 and posts van orders into it, so that tests can start from a
 * finished sale. One PedidoVan value describes the order, and postaPedidoVan writes it within a
 * single transaction: header, invoice, items with their stock exits, book and finally the title.
 * The remaining methods add stock lots and read balances or whole rows back for comparison. The
 * application context is shared outside the object, so it is reset both when the fixture is built
 * and when it goes away.
 */
#pragma once

// A company with what a ready-delivery handheld's order touches: products 10 and 11 with 20 in
// stock at branch 2 (and in the company total), the payment term 5 whose first instalment falls
// 28 days after delivery, the seller's customer 7 and the handheld "007" of model "ANDROID".

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "invoicing/livro_saida.h"
#include "receivables/receivables_schema.h"
#include "salesforce/capture/pronta_entrega.h"
#include "salesforce/salesforce_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_rules.h"
#include "stock/stock_schema.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <gtest/gtest.h>

namespace tarvo::salesforce::testing {

using namespace Qt::StringLiterals;

inline const QDate kVenda(2026, 12, 18);
// Two days after the sale, so a due date counted from the wrong day shows up: 28 days from
// delivery is 17 January 2027, from the sale it would be 15 January.
inline const QDate kEntrega(2026, 12, 20);

struct ItemVan {
    int produto;
    double qtd;
    double unitario;
};

// One part of a van order as the posting leaves it: its header and items, and, with an
// invoice number, the invoice (series "1") with its items and book; the stock exits and the
// title ("NF" of the invoice, else "PD" of the order) with its one instalment.
struct PedidoVan {
    int pedido = 900;
    // Zero means the order has no invoice number; whether it still has an invoice then depends on
    // notaSemNumero.
    int nf = 1234;
    int codPedidoPda = 55;
    QString idPda = QStringLiteral("007");
    QString situacao = QStringLiteral("F");
    // The default order totals 4 x 15 + 2 x 20 = 100, within the 20 units seeded for each product.
    QList<ItemVan> itens{{10, 4, 15}, {11, 2, 20}};
    // The handheld issued the invoice without its number: the title goes under the order's.
    bool notaSemNumero = false;

    // Tells whether an invoice entry is written, not whether it has a number. With nf above zero
    // the flag changes nothing; with nf 0 the flag alone decides.
    bool comNota() const { return nf > 0 || notaSemNumero; }
};

struct ProntaEntregaDb {
    // As a member it is ready before the constructor body runs its inserts, and it outlives the
    // destructor body.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, stock::registerStockSchema,
         inventory::registerInventorySchema, sales::registerSalesSchema,
         receivables::registerReceivablesSchema, payables::registerPayablesSchema,
         invoicing::registerInvoicingSchema, registerSalesforceSchema}};

    ProntaEntregaDb()
    {
        // Clears whatever an earlier test left in the context before company 1 is set, the company
        // used by the seeded rows and the posting.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        // The clock stands on the day of kVenda, so code that asks the database for the time sees
        // the sale date whenever the test runs.
        db().setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        // The company total and the branch 2 balance are separate rows and must start equal, here
        // at 20 each.
        for (int produto : {10, 11}) {
            db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE,"
                      " EST_FISCAL) VALUES (1, ?, 'PRODUTO', 'UN', 20, 20)"_s,
                      {produto});
            db().exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE,"
                      " EST_FISCAL) VALUES (1, 2, ?, 20, 20)"_s,
                      {produto});
        }
        // Two halves, at 28 and 56 days.
        db().exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
                  " VALUES (1, 5, 1, 50, 28), (1, 5, 2, 50, 56)"_s);
        db().exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO, ATIVO) VALUES"
                  " (1, '007', 'ANDROID', 'S')"_s);
    }
    // Keeps company 1 from leaking into later tests of the same process.
    ~ProntaEntregaDb() { db::TRyApplicationContext::ResetForTesting(); }

    db::Database &db() { return t.db(); }

    // Returns the invoice entry (0 without an invoice).
    int postaPedidoVan(db::Database &db, const PedidoVan &p)
    {
        // The work runs on the connection passed in, whose name hides the member db() here, so a
        // caller may post through another one. Nothing is committed before the commit at the end.
        db::Transaction tx(db);
        QList<int> produtos;
        double total = 0;
        for (const ItemVan &i : p.itens) {
            produtos << i.produto;
            total += i.qtd * i.unitario;
        }
        // Locks the stock rows of all the order's products in one call before the first write,
        // instead of one by one in the item loop.
        stock::lockStockRows(db, 1, produtos);
        // NF, SERIE and COD_FIL_NF stay null unless there is a number, so an order whose invoice
        // has none shows no sign of it in this header.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO, DATA,"
                " VR_PEDIDO, ID_PDA, COD_PEDIDO_PDA, NF, SERIE, COD_FIL_NF) VALUES"
                " (1, ?, 2, 7, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {p.pedido, p.situacao, QDateTime(kVenda, QTime(0, 0)), total, p.idPda,
                 p.codPedidoPda, p.nf > 0 ? QVariant(p.nf) : QVariant(),
                 p.nf > 0 ? QVariant(u"1"_s) : QVariant(), p.nf > 0 ? QVariant(2) : QVariant()});
        // The entry has to exist before the loop because each invoice item refers to it; 0
        // switches off the invoice items and the book.
        const int lanc = p.comNota() ? notaVan(db, p, total) : 0;
        // Order items and invoice items share this counter, so item 2 of one is item 2 of the
        // other.
        int item = 1;
        for (const ItemVan &i : p.itens) {
            db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD,"
                    " VR_UNIT, VR_TOTAL, COD_FIL_EST_FISICO) VALUES (1, ?, ?, ?, 'UN', ?, ?, ?, 2)"_s,
                    {p.pedido, item, QString::number(i.produto), i.qtd, i.unitario,
                     i.qtd * i.unitario});
            if (lanc > 0)
                SP_ERP_INC_NF_LANC_ITEM(db, {.PCOD_EMP = 1,
                                             .PCOD_DIV = 2,
                                             .PCOD_LANC = lanc,
                                             .PITEM = item,
                                             .PPRODUTO = QString::number(i.produto),
                                             .PSIT_TRIB = u"000"_s,
                                             .PQTD = i.qtd,
                                             .PVR_UNIT = i.unitario,
                                             .PVR_TOTAL = i.qtd * i.unitario,
                                             .PICMS = 18,
                                             .PPEDIDO = p.pedido});
            ++item;
            // PTIPO_BAIXA follows comNota(), so an invoice without a number is treated like a
            // numbered one, even though the history text receives nf as 0.
            const auto r = AtualizaEstoqueProduto(
                db, {.PCOD_EMP = 1,
                     .PCOD_FIL = 2,
                     .PCOD_PROD = i.produto,
                     .PUNID = u"UN"_s,
                     .PTIPO_MOVTO = u"S"_s,
                     .PQTD_MOVTO = i.qtd,
                     .PHISTORICO = HistoricoSaidaProntaEntrega(p.nf, p.pedido, 2),
                     .PUSUARIO = u"ANA"_s,
                     .PTIPO_BAIXA = p.comNota() ? u"2"_s : u"0"_s});
            // A refused exit marks the test as failed but does not stop the posting, which goes on
            // to commit.
            EXPECT_TRUE(r.falhaValidade.isEmpty()) << r.falhaValidade.toStdString();
        }
        // The call passes just the company and the entry, so the invoice items must already be
        // written when the book is updated.
        if (lanc > 0)
            invoicing::AtualizaLivroSaidaPorLanc(db, 1, lanc);
        // With nf 1234 the title is NF 1234, series 1. With nf 0 and notaSemNumero it is NF 900,
        // series 1, and with no invoice at all PD 900, series 0.
        GravaTituloProntaEntrega(db, {.empresa = 1,
                                      .filial = 2,
                                      .titulo = p.nf > 0 ? p.nf : p.pedido,
                                      .tipo = p.comNota() ? u"NF"_s : u"PD"_s,
                                      .serie = p.comNota() ? u"1"_s : u"0"_s,
                                      .cliente = 7,
                                      .data = kVenda,
                                      .valor = total,
                                      .condicao = 5,
                                      .entrega = kEntrega,
                                      .usuario = u"ANA"_s});
        tx.commit();
        return lanc;
    }

    // The handheld's invoice with its own ICMS figures.
    static int notaVan(db::Database &db, const PedidoVan &p, double total)
    {
        // The ICMS value is fixed at 17.99 whatever the total. For the default order, 18% of 100
        // would be 18.00, so the cent of difference tells the handheld's figure from a
        // recalculated one. PNF is 0 when the invoice has no number.
        return SP_ERP_INC_NF_LANC(db, {.PCOD_EMP = 1,
                                       .PCOD_DIV = 2,
                                       .PDATA = kVenda,
                                       .PNF = p.nf,
                                       .PCOD_CLI = 7,
                                       .PDT_EMISSAO = kVenda,
                                       .PDT_SAIDA = kVenda,
                                       .PCFOP = u"5102"_s,
                                       .PCPG = 5,
                                       .PBASE_ICMS = total,
                                       .PVR_ICMS = 17.99,
                                       .PVR_PRODUTOS = total,
                                       .PVR_NF = total,
                                       .PCOD_TRAT_FISC = 3,
                                       .PSERIE = u"1"_s,
                                       .PCOD_PED = p.pedido})
            .RETORNO_COD_LANC;
    }

    // A stock-entry item of `produto` holding `saldo` until `validade` (none: undated).
    void lote(int lanc, int produto, double saldo, const QDate &validade)
    {
        // The item number is fixed at 1, so give each lot its own lanc; saldosLotes also sorts by
        // it. QTD equals SALDO, which makes the lot an unused one. The balances in
        // CE_ESTOQUEFILIAL and CE_PRODUTOS are not changed here.
        db().exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, SALDO, DT_VAL,"
                  " COD_FIL_EST_FISICO) VALUES (1, ?, 1, ?, ?, ?, ?, 2)"_s,
                  {lanc, QString::number(produto), saldo, saldo,
                   validade.isValid() ? QVariant(QDateTime(validade, QTime(0, 0))) : QVariant()});
    }

    // Balances come in order of entry number, not of expiry date, and the list is empty when the
    // product has no lots. PRODUTO is text, hence the TRIM and the number passed as a string.
    QList<double> saldosLotes(int produto)
    {
        QList<double> saldos;
        QSqlQuery q = db().exec(u"SELECT SALDO FROM CE_MOVIM_ITEM WHERE COD_EMP = 1"
                                " AND TRIM(PRODUTO) = ? ORDER BY LANC"_s,
                                {QString::number(produto)});
        while (q.next())
            saldos << q.value(0).toDouble();
        return saldos;
    }

    // Reads the branch 2 balance, not the company total in CE_PRODUTOS.
    double estoque(int produto)
    {
        return db()
            .scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = 2"
                    " AND COD_PROD = ?"_s,
                    {produto})
            .toDouble();
    }

    // The rows of a query, one "a|b|c" text per row.
    QStringList linhas(const QString &sql, const QVariantList &params = {})
    {
        QStringList rows;
        QSqlQuery q = db().exec(sql, params);
        while (q.next()) {
            // Values are trimmed and a null becomes empty text, so a row of 7, null and "NF "
            // reads "7||NF". A null and an empty string therefore look the same to the test.
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString().trimmed();
            rows << values.join(u'|');
        }
        return rows;
    }
};

} // namespace tarvo::salesforce::testing
