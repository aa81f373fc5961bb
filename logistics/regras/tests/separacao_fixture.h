/*
 * Builds a small picking scenario in a test database and supplies ready filters that select parts
 * of it. Constructing the struct registers the module schemas and then runs the inserts, so a test
 * can query through db at once. The two static helpers touch no database: they only fill a
 * FiltroSeparacao whose values match the seeded rows, so changing a load, itinerary, vehicle or
 * delivery date in the constructor means changing them too. Many rows are near misses, present so
 * that a missing condition in a query changes the totals.
 */
#pragma once

// Load 40 of company 1 (itinerary NORTE, vehicle 1 "CARGO 816"): order 50 (customer BOM, boxes
// "2 CX / 1 PAL", delivered 04/03/2026) with water, beans and cheese; order 51 (SAO JOAO, "3 CX",
// 05/03/2026) with water, cheese and a cancelled item of beans; the cancelled order 52; invoice
// 900 of order 53 (BOM, 05/03/2026) with beans; a title that carries no goods. Company 2 keeps
// order 60 on its load 70. Load 41 has no itinerary; load 42 of
// vehicle 1 carries order 54, delivered 06/03/2026. Water comes in boxes of 12 ("CX") and
// pallets of 720 ("PAL"), beans in bales of 10 ("FD"). Sectors 1 "SECOS" and 2 "FRIOS".
// Load 43 of vehicle 2 carries invoice 901, a return to supplier 8 (payment term 99) billing
// order 55; code 8 is also the customer SAO JOAO's. Invoice 900 is stored with term 1.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "logistics/regras/separacao_romaneio.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

namespace tarvo::logistics::testing {

struct SeparacaoFixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema,
                                    purchasing::registerPurchasingSchema,
                                    registerLogisticsSchema}};
    // Bound to the database inside t, so t must stay declared above it: members initialise in
    // declaration order.
    db::Database &db = t.db();

    SeparacaoFixture()
    {
        using namespace Qt::StringLiterals;
        // Both companies use itinerary code 3, so a join on the code without COD_EMP matches two
        // rows.
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 3, 'NORTE'),"
                " (2, 3, 'ALHEIO')"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO) VALUES (1, 1, 'CARGO 816'),"
                " (1, 2, 'ACCELO'), (2, 5, 'OUTRA FROTA')"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, ITNCOD, COD_VEI) VALUES (1, 40, 3, 1),"
                " (1, 41, NULL, 1), (1, 42, 3, 1), (2, 70, 3, 5)"_s);
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO) VALUES"
                " (1, 1, 'SECOS'), (1, 2, 'FRIOS'), (2, 1, 'OUTROS')"_s);
        // Product 101 exists in both companies with different descriptions and packs. Cheese has
        // no pack at all, so its quantities can't be divided by a factor.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, COD_SET, FATORUN,"
                " FATOR, PE_UNID, PE_QTD) VALUES"
                " (1, 101, 'AGUA MINERAL 500ML', 'UN', 1, 'CX', 12, 'PAL', 720),"
                " (1, 102, 'FEIJAO CARIOCA 1KG', 'UN', 1, 'FD', 10, NULL, NULL),"
                " (1, 201, 'QUEIJO MUSSARELA FATIADO PECA GRANDE DE LEITE INTEGRAL', 'KG', 2,"
                " NULL, NULL, NULL, NULL),"
                " (2, 101, 'OUTRA EMPRESA', 'UN', 1, NULL, NULL, NULL, NULL)"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, RAZAO_SOCIAL) VALUES"
                " (1, 7, 'BOM', 'MERCADO BOM LTDA'), (1, 8, 'SAO JOAO', 'EMPORIO SAO JOAO'),"
                " (2, 9, 'ALHEIO', 'ALHEIO SA')"_s);
        const QDateTime dia4(QDate(2026, 3, 4), QTime(0, 0));
        // The afternoon time matters: an upper bound of 05/03 at midnight would lose the orders
        // delivered that day, while 04/03 sits exactly on the lower bound.
        const QDateTime dia5(QDate(2026, 3, 5), QTime(15, 30));
        const QDateTime dia6(QDate(2026, 3, 6), QTime(0, 0));
        // The dates bind by position, to orders 50, 51, 52, 53, 54 and 60 in turn. Order 53 also
        // holds number, series and branch of invoice 900, the link from a load's invoice row back
        // to order items.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, SITUACAO, CXAPAL, DT_ENTREGA,"
                " NF, SERIE, COD_FIL_NF) VALUES"
                " (1, 50, 7, 'F', '2 CX / 1 PAL', ?, NULL, NULL, NULL),"
                " (1, 51, 8, 'F', '3 CX', ?, NULL, NULL, NULL),"
                " (1, 52, 7, 'C', NULL, ?, NULL, NULL, NULL),"
                " (1, 53, 7, 'F', NULL, ?, 900, '1', 1),"
                " (1, 54, 8, 'F', NULL, ?, NULL, NULL, NULL),"
                " (2, 60, 9, 'F', NULL, ?, NULL, NULL, NULL)"_s,
                {dia4, dia5, dia4, dia5, dia6, dia4});
        // Live items of load 40 add up to 1440 water (720 + 720, or 2 pallets), 30 beans (25 + 5,
        // or 3 bales) and 12.5 cheese (4 + 8.5). The NULL in CANCELADO counts as live here; in SQL
        // a bare CANCELADO <> 'S' would drop that row and leave 5 beans.
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, CANCELADO)"
                " VALUES (1, 50, 1, '101', 'UN', 720, 'N'), (1, 50, 2, '102', 'UN', 25, NULL),"
                " (1, 50, 3, '201', 'KG', 4, 'N'), (1, 51, 1, '101', 'UN', 720, 'N'),"
                " (1, 51, 2, '201', 'KG', 8.5, 'N'), (1, 51, 3, '102', 'UN', 100, 'S'),"
                " (1, 52, 1, '101', 'UN', 1000, 'N'), (1, 53, 1, '102', 'UN', 5, 'N'),"
                " (1, 54, 1, '101', 'UN', 12, 'N'), (2, 60, 1, '101', 'UN', 700, 'N')"_s);
        // COD_PED holds the document number, which is an order only for 'PD'; for 'NF' it is the
        // invoice, 900. The last row puts order 60 under number 40 in company 2, so filtering by
        // load number alone would add 700 water.
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL, SEQ) VALUES (1, 40, 50, 'PD', '', 1, 1), (1, 40, 51, 'PD', '', 1, 2),"
                " (1, 40, 52, 'PD', '', 1, 3), (1, 40, 900, 'NF', '1', 1, 4),"
                " (1, 40, 77, 'BO', '', 1, 5), (1, 42, 54, 'PD', '', 1, 1),"
                " (2, 70, 60, 'PD', '', 1, 1), (2, 40, 60, 'PD', '', 1, 1)"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, RAZAO_SOCIAL) VALUES"
                " (1, 8, 'LATICINIOS SUL', 'LATICINIOS DO SUL LTDA')"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, ITNCOD, COD_VEI) VALUES (1, 43, 3, 2)"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, SITUACAO, DT_ENTREGA, NF,"
                " SERIE, COD_FIL_NF) VALUES (1, 55, 8, 'F', ?, 901, '1', 1)"_s,
                {dia5});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, CANCELADO)"
                " VALUES (1, 55, 1, '201', 'KG', 3, 'N')"_s);
        // Both invoices fill COD_CLI, but 901 carries term 99, and its code 8 exists in both
        // TCLIENTES and TFORNECEDOR. The name found therefore depends on which table is read.
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI, CPG)"
                " VALUES (1, 1, 1, 900, '1', 7, 1), (1, 1, 2, 901, '1', 8, 99)"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL, SEQ) VALUES (1, 43, 901, 'NF', '1', 1, 1)"_s);
    }

    // The itinerary text has to agree with load 40's, NORTE. busca is left at its default.
    static FiltroSeparacao porRomaneio(OrdemSeparacao ordem = OrdemSeparacao::SetorEstoque,
                                       const QString &setor = QStringLiteral("000-TODOS"))
    {
        FiltroSeparacao f;
        f.romaneio = QStringLiteral("40");
        f.itinerario = QStringLiteral("NORTE");
        f.setorItem = setor;
        f.ordem = ordem;
        return f;
    }

    // Vehicle 1 has loads 40, 41 and 42, but the window of 04/03 to 05/03 leaves out order 54 of
    // the 6th, the only document on load 42. Order 55 falls inside the window yet travels on
    // vehicle 2.
    static FiltroSeparacao porVeiculo(OrdemSeparacao ordem = OrdemSeparacao::SetorEstoque)
    {
        FiltroSeparacao f;
        f.busca = BuscaSeparacao::Veiculo;
        f.veiculo = 1;
        f.veiculoItem = QStringLiteral("001-CARGO 816");
        f.inicio = QDate(2026, 3, 4);
        f.fim = QDate(2026, 3, 5);
        f.ordem = ordem;
        return f;
    }
};

} // namespace tarvo::logistics::testing
