#include "stock/sif_reports.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/report/page_dump.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "purchasing/purchasing_schema.h"
#include "stock/stock_schema.h"
#include "stock/tests/parceiros_da_empresa.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

QDateTime at(int day, int month = 3, int hour = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, 0));
}

// Two states, two suppliers and two customers, two inspection categories; products 1 and 4
// are meat (category 1, group 7, class 3), product 2 dairy (category 2, group 8, class 4),
// product 3 has no category. Net weights 1.5, 0.5, 1 and 2.
struct SifData {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                    inventory::registerInventorySchema, commercial::registerCommercialSchema,
                    purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
                    logistics::registerLogisticsSchema}};

    SifData()
    {
        db::Database &db = t.db();
        db.exec(u"INSERT INTO T_ESTADOS (SIGLA, DESCRICAO) VALUES ('SP', 'SÃO PAULO'),"
                " ('MG', 'MINAS GERAIS')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 10, 'CAMPINAS', 'SP'), (1, 20, 'UBERLÂNDIA', 'MG')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA, CIDADE)"
                " VALUES (1, 100, 'FRIGORÍFICO ALFA LTDA', 'ALFA', 10),"
                " (1, 200, 'LATICÍNIOS BETA SA', 'BETA', 20)"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CIDADE)"
                " VALUES (1, 500, 'MERCADO GAMA LTDA', 'GAMA', 10),"
                " (1, 600, 'PADARIA DELTA ME', 'DELTA', 20)"_s);
        db.exec(u"INSERT INTO CE_CLASSE_SIF (COD_EMP, COD_CLASSE_SIF, DESCRICAO, ATIVO) VALUES"
                " (1, 1, 'CARNES', 'S'), (1, 2, 'LATICÍNIOS', 'S')"_s);
        db.exec(u"INSERT INTO CE_GRUPOS (COD_EMP, COD_GRUPO, DESCRICAO) VALUES"
                " (1, 7, 'FRIOS'), (1, 8, 'RESFRIADOS')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                " (1, 3, 'BOVINOS'), (1, 4, 'QUEIJOS')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PESO_LIQ, COD_CLASSE_SIF,"
                " GRUPO, CLASSE) VALUES (1, 1, 'PICANHA', 1.5, 1, 7, 3),"
                " (1, 2, 'QUEIJO MINAS', 0.5, 2, 8, 4), (1, 3, 'ARROZ', 1, NULL, 7, 3),"
                " (1, 4, 'ALCATRA', 2, 1, 7, 3)"_s);

        // Entries.
        entry(1, 1, 100, u"F"_s, u"1102"_s, at(2, 3, 9), at(3));
        entryItem(1, 1, 1, 10);
        entryItem(1, 2, 2, 4);
        entry(2, 2, 200, u"F"_s, u"2102"_s, at(5, 3, 18), QDateTime());
        entryItem(2, 1, 2, 6);
        entryItem(2, 2, 4, 1);
        entryItem(2, 3, 3, 99);                                   // no category
        entry(3, 1, 500, u"C"_s, u"1202"_s, at(10), QDateTime()); // a customer's return
        entryItem(3, 1, 1, 2);
        entry(4, 1, 100, u"F"_s, u"1152"_s, at(11), QDateTime()); // a transfer
        entryItem(4, 1, 4, 3);
        entry(5, 1, 100, u"F"_s, u"5102"_s, at(12), QDateTime()); // an exit
        entryItem(5, 1, 1, 50);
        entry(6, 1, 100, u"F"_s, u"1102"_s, at(1, 4), QDateTime()); // after the period
        entryItem(6, 1, 1, 50);

        // Exits.
        invoice(1, 1, 1001, 500, u"5102"_s, at(3), QDateTime());
        invoiceItem(1, 1, 1, 1, 4);
        invoiceItem(1, 1, 2, 2, 2);
        invoice(1, 2, 1002, 600, u"6102"_s, at(4), QDateTime());
        invoiceItem(1, 2, 1, 4, 5);
        invoice(1, 3, 1003, 500, u"5102"_s, at(4), at(5)); // cancelled
        invoiceItem(1, 3, 1, 1, 100);
        invoice(2, 1, 2001, 600, u"6152"_s, at(6), QDateTime()); // a transfer
        invoiceItem(2, 1, 1, 2, 8);
        invoice(1, 4, 1004, 500, u"1102"_s, at(6), QDateTime()); // an entry invoice
        invoiceItem(1, 4, 1, 1, 100);
    }

    void entry(int lanc, int branch, int partner, const QString &flag, const QString &cfop,
               const QDateTime &issued, const QDateTime &left)
    {
        t.db().exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, FLAG, CFOP,"
                    " DT_EMISSAO, DT_SAIDA, DATA) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    {lanc, branch, partner, flag, cfop, issued, left, issued});
    }
    void entryItem(int lanc, int item, int product, double quantity)
    {
        t.db().exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD,"
                    " COD_FIL_EST_FISICO) VALUES (1, ?, ?, ?, ?, 1)"_s,
                    {lanc, item, QString::number(product), quantity});
    }
    void invoice(int branch, int lanc, int number, int customer, const QString &cfop,
                 const QDateTime &issued, const QDateTime &cancelled)
    {
        t.db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI, CFOP,"
                    " DT_EMISSAO, DT_SAIDA, DT_CANC) VALUES (1, ?, ?, ?, '1', ?, ?, ?, ?, ?)"_s,
                    {branch, lanc, number, customer, cfop, issued, issued, cancelled});
    }
    void invoiceItem(int branch, int lanc, int item, int product, double quantity)
    {
        t.db().exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD)"
                    " VALUES (1, ?, ?, ?, ?, ?)"_s,
                    {branch, lanc, item, QString::number(product), quantity});
    }

    // Every filter open unless changed.
    db::RowSet run(stock::RotinaSIF rotina,
                   const std::function<void(stock::ParametrosControleSIF &)> &change = {})
    {
        stock::ParametrosControleSIF p{.PCOD_EMP = 1,
                                       .PCOD_DIV = u"(0)"_s,
                                       .PDATA_INI = u"2026-03-01"_s,
                                       .PDATA_FIM = u"2026-03-31"_s,
                                       .PCOD_FORN = 0,
                                       .PCLASSE_SIF = 0,
                                       .PUF = u"XX"_s,
                                       .PTIPO_DATA = 0,
                                       .PTIPODEV = u"S"_s,
                                       .PTIPOTRANS = u"S"_s,
                                       .PCALQTD = u"0"_s};
        if (change)
            change(p);
        return stock::ConsultaControleSIF(t.db(), rotina, p);
    }
};

// Each row's values joined by "|", numbers as read.
QStringList lines(const db::RowSet &rows)
{
    QStringList out;
    for (const QVariantList &row : rows.rows) {
        QStringList values;
        for (const QVariant &v : row)
            values << (v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                                                      : v.toString());
        out << values.join(u'|');
    }
    return out;
}

} // namespace

TEST(SifReports, BranchListsAreReadAsCodesAndTheAllItemTakesEveryBranch)
{
    EXPECT_EQ(stock::sifBranchList(u"(1,2)"_s), (QList<int>{1, 2}));
    EXPECT_EQ(stock::sifBranchList(u" ( 3 , 12 ) "_s), (QList<int>{3, 12}));
    EXPECT_TRUE(stock::sifBranchList(u"(000)"_s).isEmpty());
    EXPECT_TRUE(stock::sifBranchList(u"(1,0)"_s).isEmpty());
    for (const QString &bad : {u""_s, u"()"_s, u"1,2"_s, u"(1;2)"_s, u"(1,a)"_s, u"(1) OR 1=1"_s,
                               u"(1,,2)"_s, u"(-1)"_s})
        EXPECT_THROW(stock::sifBranchList(bad), Error) << bad.toStdString();
}

TEST(SifReports, TheEmissionFilterAndGroupingChooseLayoutRoutineAndParameters)
{
    using stock::SifLayout;
    struct Case {
        bool entradas;
        int filtro, agrup;
        SifLayout layout;
        stock::RotinaSIF rotina;
        int ordem, exib;
    };
    const QList<Case> cases{
        {true, 0, 0, SifLayout::PorFornecedor, stock::RotinaSIF::ProdutoEntradas, 0, 0},
        {true, 0, 1, SifLayout::Sintetico, stock::RotinaSIF::EntradasSintetico, 0, 0},
        {true, 1, 0, SifLayout::PorCategoria, stock::RotinaSIF::Entradas, 0, 0},
        {true, 2, 1, SifLayout::ItemUF, stock::RotinaSIF::EntradasAgrup, 1, 2},
        {true, 3, 2, SifLayout::UFItem, stock::RotinaSIF::EntradasAgrup, 2, 3},
        {true, 3, 3, SifLayout::Sintetico, stock::RotinaSIF::EntradasSintetico, 0, 3},
        {false, 0, 0, SifLayout::PorCategoria, stock::RotinaSIF::ProdutoSaidas, 0, 0},
        {false, 0, 1, SifLayout::ItemUF, stock::RotinaSIF::SaidasAgrupProd, 1, 0},
        {false, 2, 2, SifLayout::UFItem, stock::RotinaSIF::SaidasAgrupProd, 2, 2},
        {false, 1, 3, SifLayout::Sintetico, stock::RotinaSIF::SaidasSintetico, 0, 1},
    };
    for (const Case &c : cases) {
        const stock::SifChoice choice = stock::EscolheLayoutSIF(c.entradas, c.filtro, c.agrup);
        SCOPED_TRACE(static_cast<int>(c.rotina));
        EXPECT_EQ(choice.layout, c.layout);
        EXPECT_EQ(choice.rotina, c.rotina);
        EXPECT_EQ(choice.tipoOrdem, c.ordem);
        EXPECT_EQ(choice.tipoExib, c.exib);
    }
    EXPECT_THROW(stock::EscolheLayoutSIF(true, 0, 2), Error);
    EXPECT_THROW(stock::EscolheLayoutSIF(false, 3, 0), Error);

    EXPECT_EQ(stock::AgrupamentosSIF(true, 0), (QStringList{u"Fornecedor"_s, u"Sintético"_s}));
    EXPECT_EQ(
        stock::AgrupamentosSIF(true, 3),
        (QStringList{u"Classificação SIF"_s, u"Classe - UF"_s, u"UF - Classe"_s, u"Sintético"_s}));
    EXPECT_EQ(stock::AgrupamentosSIF(false, 1),
              (QStringList{u"Classificação SIF"_s, u"Mercadoria - UF"_s, u"UF - Mercadoria"_s,
                           u"Sintético"_s}));
}

TEST(SifReports, EntriesByCategoryWithinStateCountNetWeightAndHonourTheSendingFlags)
{
    SifData f;
    const db::RowSet all = f.run(stock::RotinaSIF::Entradas);
    EXPECT_EQ(all.columns,
              (QStringList{u"UF"_s, u"ESTADO"_s, u"COD_CLASSE_SIF"_s, u"DESCRICAO"_s, u"QTD"_s}));
    // Net weight: the return (3) and the transfer (6) count; the exit, the later entry and the
    // product without a category do not.
    EXPECT_EQ(lines(all),
              (QStringList{u"MG|MINAS GERAIS|1|CARNES|2"_s, u"MG|MINAS GERAIS|2|LATICÍNIOS|3"_s,
                           u"SP|SÃO PAULO|1|CARNES|24"_s, u"SP|SÃO PAULO|2|LATICÍNIOS|2"_s}));
    struct Case {
        QString dev, trans;
        double spMeat;
    };
    for (const Case &c :
         {Case{u"N"_s, u"S"_s, 21}, Case{u"S"_s, u"N"_s, 18}, Case{u"N"_s, u"N"_s, 15}}) {
        const db::RowSet rows =
            f.run(stock::RotinaSIF::Entradas, [&](stock::ParametrosControleSIF &p) {
                p.PTIPODEV = c.dev;
                p.PTIPOTRANS = c.trans;
            });
        EXPECT_DOUBLE_EQ(rows.value(2, u"QTD"_s).toDouble(), c.spMeat) << c.dev.toStdString();
    }
    // The entered quantity in place of the weight.
    const db::RowSet quantity = f.run(stock::RotinaSIF::Entradas,
                                      [&](stock::ParametrosControleSIF &p) { p.PCALQTD = u"1"_s; });
    EXPECT_EQ(lines(quantity),
              (QStringList{u"MG|MINAS GERAIS|1|CARNES|1"_s, u"MG|MINAS GERAIS|2|LATICÍNIOS|6"_s,
                           u"SP|SÃO PAULO|1|CARNES|15"_s, u"SP|SÃO PAULO|2|LATICÍNIOS|4"_s}));
}

// With the company's 3,000 suppliers and 3,000 customers (parceirosDaEmpresa): the entry and
// exit routines read each item's supplier or customer by its code, never analysed, in the first
// run's plan and the reused one, and analysed; by the company alone the cities' or sellers'
// index was read whole for each item.
TEST(SifReports, EachEntrysAndExitsPartnerIsReadByItsCode)
{
    SifData f;
    db::Database &db = f.t.db();
    stock::testing::parceirosDaEmpresa(db, true);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const db::RowSet all = f.run(stock::RotinaSIF::Entradas);
    const db::RowSet exits = f.run(stock::RotinaSIF::ProdutoSaidas);
    db.setStatementRecorder(nullptr);
    EXPECT_EQ(all.size(), 4);
    EXPECT_GT(exits.size(), 0);
    std::vector<db::RecordedStatement> doParceiro;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"TFORNECEDOR"_s) || st.sql.contains(u"TCLIENTES"_s))
            doParceiro.push_back(st);
    ASSERT_EQ(doParceiro.size(), 2u);
    const QStringList cadastros{u"TFORNECEDOR"_s, u"TCLIENTES"_s};
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshFromAnyKey(db, doParceiro, cadastros), "partner");
    db::updateStatistics(db);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, doParceiro, cadastros),
                                "partner, analysed");
}

TEST(SifReports, EntryFiltersNarrowByBranchStateCategorySupplierAndDateKind)
{
    SifData f;
    const stock::RotinaSIF proc = stock::RotinaSIF::Entradas;
    EXPECT_EQ(lines(f.run(proc, [&](stock::ParametrosControleSIF &p) { p.PCOD_DIV = u"(2)"_s; })),
              (QStringList{u"MG|MINAS GERAIS|1|CARNES|2"_s, u"MG|MINAS GERAIS|2|LATICÍNIOS|3"_s}));
    EXPECT_EQ(lines(f.run(proc,
                          [&](stock::ParametrosControleSIF &p) {
                              p.PUF = u"SP"_s;
                              p.PCLASSE_SIF = 2;
                          })),
              (QStringList{u"SP|SÃO PAULO|2|LATICÍNIOS|2"_s}));
    // Supplier 100 only: the customer's return is left out.
    EXPECT_EQ(lines(f.run(proc, [&](stock::ParametrosControleSIF &p) { p.PCOD_FORN = 100; })),
              (QStringList{u"SP|SÃO PAULO|1|CARNES|21"_s, u"SP|SÃO PAULO|2|LATICÍNIOS|2"_s}));
    // The final day is whole: the entry of 5 March at 18:00 counts.
    EXPECT_EQ(f.run(proc,
                    [&](stock::ParametrosControleSIF &p) {
                        p.PDATA_INI = u"2026-03-05"_s;
                        p.PDATA_FIM = u"2026-03-05"_s;
                    })
                  .size(),
              2);
    // By exit date only the first entry has one.
    EXPECT_EQ(lines(f.run(proc, [&](stock::ParametrosControleSIF &p) { p.PTIPO_DATA = 1; })),
              (QStringList{u"SP|SÃO PAULO|1|CARNES|15"_s, u"SP|SÃO PAULO|2|LATICÍNIOS|2"_s}));
    EXPECT_TRUE(f.run(proc, [&](stock::ParametrosControleSIF &p) { p.PCOD_EMP = 2; }).isEmpty());
}

TEST(SifReports, MalformedParametersAreRefused)
{
    SifData f;
    const stock::RotinaSIF proc = stock::RotinaSIF::EntradasAgrup;
    const auto ok = [](stock::ParametrosControleSIF &p) {
        p.PTIPO_ORDEM = 1;
        p.PTIPO_EXIB = 1;
    };
    EXPECT_NO_THROW(f.run(proc, ok));
    using Change = std::function<void(stock::ParametrosControleSIF &)>;
    struct Case {
        const char *name;
        Change change;
        QString message; // empty: refused, text not pinned here
    };
    const QList<Case> bad{
        {"PCOD_DIV", [](auto &p) { p.PCOD_DIV = u"(1) OR 1=1"_s; }, {}},
        {"PUF", [](auto &p) { p.PUF = u"S'"_s; }, u"Valor inválido em @PUF: \"S'\"."_s},
        {"PTIPODEV", [](auto &p) { p.PTIPODEV = u"X"_s; },
         u"Valor inválido em @PTIPODEV: \"X\"."_s},
        {"PCALQTD", [](auto &p) { p.PCALQTD = u"2"_s; }, u"Valor inválido em @PCALQTD: \"2\"."_s},
        {"PTIPO_ORDEM", [](auto &p) { p.PTIPO_ORDEM = 3; },
         u"Valor inválido em @PTIPO_ORDEM: \"3\"."_s},
        {"PTIPO_EXIB", [](auto &p) { p.PTIPO_EXIB = 4; },
         u"Valor inválido em @PTIPO_EXIB: \"4\"."_s},
        {"PDATA_INI", [](auto &p) { p.PDATA_INI = u"01/03/2026"_s; },
         u"Data inválida em @PDATA_INI: \"01/03/2026\"."_s},
        {"PTIPO_DATA", [](auto &p) { p.PTIPO_DATA = 2; },
         u"Valor inválido em @PTIPO_DATA: \"2\"."_s}};
    for (const Case &one : bad) {
        const auto both = [&](stock::ParametrosControleSIF &p) {
            ok(p);
            one.change(p);
        };
        try {
            f.run(proc, both);
            ADD_FAILURE() << one.name << " passed";
        } catch (const Error &e) {
            if (!one.message.isEmpty()) {
                EXPECT_EQ(e.message(), one.message) << one.name;
            }
        }
    }
}

TEST(SifReports, EntriesBySupplierListEachPartnersDaysAndCategories)
{
    SifData f;
    const db::RowSet rows = f.run(stock::RotinaSIF::ProdutoEntradas);
    EXPECT_EQ(rows.columns, (QStringList{u"COD_FORN"_s, u"RAZAO_SOCIAL"_s, u"FANTASIA"_s, u"DATA"_s,
                                         u"DESCRICAO"_s, u"QTD"_s, u"COD_CLASSE_SIF"_s}));
    EXPECT_EQ(lines(rows),
              (QStringList{u"100|FRIGORÍFICO ALFA LTDA|ALFA|2026-03-02|CARNES|15|1"_s,
                           u"100|FRIGORÍFICO ALFA LTDA|ALFA|2026-03-02|LATICÍNIOS|2|2"_s,
                           u"100|FRIGORÍFICO ALFA LTDA|ALFA|2026-03-11|CARNES|6|1"_s,
                           u"200|LATICÍNIOS BETA SA|BETA|2026-03-05|CARNES|2|1"_s,
                           u"200|LATICÍNIOS BETA SA|BETA|2026-03-05|LATICÍNIOS|3|2"_s,
                           u"500|MERCADO GAMA LTDA|GAMA|2026-03-10|CARNES|3|1"_s}));
}

// A customer's return and a supplier's entry under the same partner code stay two partners.
TEST(SifReports, ACustomerAndASupplierWithOneCodeAreTwoPartners)
{
    SifData f;
    f.t.db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CIDADE)"
                  " VALUES (1, 100, 'EMPORIO CEM', 'CEM', 10)"_s);
    f.entry(7, 1, 100, u"F"_s, u"1102"_s, at(10), QDateTime());
    f.entryItem(7, 1, 1, 1);
    f.entry(8, 1, 100, u"C"_s, u"1202"_s, at(10), QDateTime());
    f.entryItem(8, 1, 1, 2);

    const QStringList bySupplier = lines(f.run(stock::RotinaSIF::ProdutoEntradas));
    EXPECT_TRUE(bySupplier.contains(u"100|EMPORIO CEM|CEM|2026-03-10|CARNES|3|1"_s))
        << bySupplier.join(u'\n').toStdString();
    EXPECT_TRUE(bySupplier.contains(u"100|FRIGORÍFICO ALFA LTDA|ALFA|2026-03-10|CARNES|1.5|1"_s))
        << bySupplier.join(u'\n').toStdString();
}

TEST(SifReports, GroupedEntriesComeInTheOrderOfTheLayoutsGroups)
{
    SifData f;
    const stock::RotinaSIF proc = stock::RotinaSIF::EntradasAgrup;
    const db::RowSet itemFirst = f.run(proc, [&](stock::ParametrosControleSIF &p) {
        p.PTIPO_ORDEM = 1;
        p.PTIPO_EXIB = 1;
    });
    EXPECT_EQ(itemFirst.columns,
              (QStringList{u"UF"_s, u"ESTADO"_s, u"COD_CLASSE_SIF"_s, u"DESCRICAO_SIF"_s, u"QTD"_s,
                           u"CODIGO"_s, u"DESCRICAO"_s}));
    EXPECT_EQ(lines(itemFirst), (QStringList{u"SP|SÃO PAULO|1|CARNES|18|1|PICANHA"_s,
                                             u"MG|MINAS GERAIS|1|CARNES|2|4|ALCATRA"_s,
                                             u"SP|SÃO PAULO|1|CARNES|6|4|ALCATRA"_s,
                                             u"MG|MINAS GERAIS|2|LATICÍNIOS|3|2|QUEIJO MINAS"_s,
                                             u"SP|SÃO PAULO|2|LATICÍNIOS|2|2|QUEIJO MINAS"_s}));
    // "UF - Classe": state then the product's class.
    const db::RowSet stateFirst = f.run(proc, [&](stock::ParametrosControleSIF &p) {
        p.PTIPO_ORDEM = 2;
        p.PTIPO_EXIB = 3;
    });
    EXPECT_EQ(lines(stateFirst), (QStringList{u"MG|MINAS GERAIS|1|CARNES|2|3|BOVINOS"_s,
                                              u"SP|SÃO PAULO|1|CARNES|24|3|BOVINOS"_s,
                                              u"MG|MINAS GERAIS|2|LATICÍNIOS|3|4|QUEIJOS"_s,
                                              u"SP|SÃO PAULO|2|LATICÍNIOS|2|4|QUEIJOS"_s}));
}

TEST(SifReports, SyntheticEntriesSumPerSupplierOrMerchandise)
{
    SifData f;
    const stock::RotinaSIF proc = stock::RotinaSIF::EntradasSintetico;
    const db::RowSet suppliers = f.run(proc, [&](stock::ParametrosControleSIF &p) { p.PTIPO = 0; });
    EXPECT_EQ(suppliers.columns, (QStringList{u"CODIGO"_s, u"DESCRICAO"_s, u"QTD"_s}));
    EXPECT_EQ(lines(suppliers),
              (QStringList{u"100|FRIGORÍFICO ALFA LTDA|23"_s, u"200|LATICÍNIOS BETA SA|5"_s,
                           u"500|MERCADO GAMA LTDA|3"_s}));
    EXPECT_EQ(lines(f.run(proc, [&](stock::ParametrosControleSIF &p) { p.PTIPO = 2; })),
              (QStringList{u"7|FRIOS|26"_s, u"8|RESFRIADOS|5"_s}));
}

TEST(SifReports, ExitsCountInvoicesThatWereNotCancelled)
{
    SifData f;
    const db::RowSet byCategory = f.run(stock::RotinaSIF::ProdutoSaidas);
    EXPECT_EQ(byCategory.columns,
              (QStringList{u"DESCRICAO"_s, u"QTD"_s, u"UF"_s, u"ESTADO"_s, u"COD_CLASSE_SIF"_s}));
    EXPECT_EQ(lines(byCategory),
              (QStringList{u"CARNES|10|MG|MINAS GERAIS|1"_s, u"LATICÍNIOS|4|MG|MINAS GERAIS|2"_s,
                           u"CARNES|6|SP|SÃO PAULO|1"_s, u"LATICÍNIOS|1|SP|SÃO PAULO|2"_s}));
    EXPECT_EQ(lines(f.run(stock::RotinaSIF::ProdutoSaidas,
                          [&](stock::ParametrosControleSIF &p) {
                              p.PTIPOTRANS = u"N"_s;
                              p.PCALQTD = u"1"_s;
                          })),
              (QStringList{u"CARNES|5|MG|MINAS GERAIS|1"_s, u"CARNES|4|SP|SÃO PAULO|1"_s,
                           u"LATICÍNIOS|2|SP|SÃO PAULO|2"_s}));

    // Exits number their items from 0: product, merchandise, class.
    const db::RowSet grouped =
        f.run(stock::RotinaSIF::SaidasAgrupProd, [&](stock::ParametrosControleSIF &p) {
            p.PTIPO_ORDEM = 2;
            p.PTIPO_EXIB = 2;
        });
    EXPECT_EQ(lines(grouped), (QStringList{u"MG|MINAS GERAIS|1|CARNES|10|3|BOVINOS"_s,
                                           u"SP|SÃO PAULO|1|CARNES|6|3|BOVINOS"_s,
                                           u"MG|MINAS GERAIS|2|LATICÍNIOS|4|4|QUEIJOS"_s,
                                           u"SP|SÃO PAULO|2|LATICÍNIOS|1|4|QUEIJOS"_s}));
    EXPECT_EQ(lines(f.run(stock::RotinaSIF::SaidasSintetico,
                          [&](stock::ParametrosControleSIF &p) { p.PTIPO = 0; })),
              (QStringList{u"1|PICANHA|6"_s, u"2|QUEIJO MINAS|5"_s, u"4|ALCATRA|10"_s}));
}

TEST(SifReports, LayoutsPrintTheirHeadersGroupsAndTotals)
{
    SifData f;
    stock::SifReportLabels labels;
    labels.titulo = u"Controle SIF - Entradas"_s;
    labels.filial = u"000-TODAS"_s;
    labels.categoria = u"000-TODAS"_s;
    labels.uf = u"XX-TODAS"_s;
    labels.de = QDate(2026, 3, 1);
    labels.ate = QDate(2026, 3, 31);
    labels.comFornecedor = true;
    labels.fornecedor = u"0 - TODOS"_s;
    labels.palavra = u"Produto"_s;
    labels.emissao = QDateTime(QDate(2026, 4, 2), QTime(10, 30));

    // By category within state: one page per state, the grand total at the end.
    const report::Document byState = stock::ImprimeControleSIF(
        stock::SifLayout::PorCategoria, f.run(stock::RotinaSIF::Entradas), labels);
    ASSERT_EQ(byState.pages.size(), 2u);
    const QString dump = report::dumpPages(byState);
    for (const QString &text :
         {u"text :: ERP - Tarvo ::"_s, u"text Emissão : 02/04/2026 10:30"_s, u"text Página : 1"_s,
          u"text Controle SIF - Entradas"_s, u"text Filial        :"_s, u"text Período :"_s,
          u"text 01/03/2026 à 31/03/2026"_s, u"text Fornecedor:"_s, u"text 0 - TODOS"_s,
          u"text MG-MINAS GERAIS"_s, u"text Categoria SIF"_s, u"text 1-CARNES"_s,
          u"text Total UF:"_s, u"2 "_s, u"text SP-SÃO PAULO"_s, u"text 24,000"_s, u"text 26,000"_s,
          u"text Total Geral:"_s, u"text 31,000"_s})
        EXPECT_TRUE(dump.contains(text)) << text.toStdString();

    // Supplier detail: the supplier's total and the running total in the page footer.
    const report::Document bySupplier = stock::ImprimeControleSIF(
        stock::SifLayout::PorFornecedor, f.run(stock::RotinaSIF::ProdutoEntradas), labels);
    const QString supplierDump = report::dumpPages(bySupplier);
    for (const QString &text :
         {u"text Data Entrada"_s, u"text Classe SIF"_s, u"text Quantidade"_s,
          u"text Classificação :"_s, u"text 100-FRIGORÍFICO ALFA LTDA"_s, u"text 02/03/2026"_s,
          u"text 2-LATICÍNIOS"_s, u"text Total Fornecedor:"_s, u"text 23,000"_s,
          u"text Total Geral:"_s, u"text 31,000"_s})
        EXPECT_TRUE(supplierDump.contains(text)) << text.toStdString();

    // Item then state: the filter's word heads each item.
    const report::Document itemState =
        stock::ImprimeControleSIF(stock::SifLayout::ItemUF,
                                  f.run(stock::RotinaSIF::EntradasAgrup,
                                        [&](stock::ParametrosControleSIF &p) {
                                            p.PTIPO_ORDEM = 1;
                                            p.PTIPO_EXIB = 1;
                                        }),
                                  labels);
    const QString itemDump = report::dumpPages(itemState);
    for (const QString &text :
         {u"text Categoria SIF:"_s, u"text 1-CARNES"_s, u"text Produto"_s, u"text 4-ALCATRA"_s,
          u"text Estado"_s, u"text SP-SÃO PAULO"_s, u"text 8,000"_s})
        EXPECT_TRUE(itemDump.contains(text)) << text.toStdString();

    // Synthetic exits: the filter's word as the column title and the summary total.
    stock::SifReportLabels exits = labels;
    exits.titulo = u"Controle SISP - Saídas Sintético"_s;
    exits.comFornecedor = false;
    exits.saidas = true;
    exits.totalNoRodape = false;
    exits.palavra = u"Classe"_s;
    const report::Document synthetic =
        stock::ImprimeControleSIF(stock::SifLayout::Sintetico,
                                  f.run(stock::RotinaSIF::SaidasSintetico,
                                        [&](stock::ParametrosControleSIF &p) { p.PTIPO = 2; }),
                                  exits);
    const QString syntheticDump = report::dumpPages(synthetic);
    for (const QString &text :
         {u"text Controle SISP - Saídas Sintético"_s, u"text Categoria :"_s, u"text Código"_s,
          u"text Classe"_s, u"text BOVINOS"_s, u"text 16,000"_s, u"text 21,000"_s})
        EXPECT_TRUE(syntheticDump.contains(text)) << text.toStdString();
    EXPECT_FALSE(syntheticDump.contains(u"Fornecedor"_s));
}
