/*
 * Checks three stock reports (products per stock sector, goods received, and entries against
 * products that hardly sold), both in the rows their queries return and in the text printed from
 * those rows. Fixture loads registers shared by the tests; Receipts and SlowSelling derive from
 * it, add their own movements and wrap their query in a run() whose defaults let a test name just
 * the parameters it varies. Rows are compared through column(), printed pages through texts().
 * Some tests also attach a statement recorder around a run and then examine how the recorded
 * queries reach the tables.
 */
#include "stock/entry_reports.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/report/page_dump.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "stock/stock_schema.h"
#include "stock/tests/parceiros_da_empresa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// The day comes before the month and the year is fixed at 2026, so at(10, 4, 9, 30) is 10 April
// 2026, 09:30. With the time left out it is midnight, the first instant of the day, which matters
// for entries placed at the edge of a period.
QDateTime at(int day, int month, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute));
}

// Company 1 with branches 1 and 2; company 2 holds look-alike rows that must never show.
// Products: 1 ARROZ (sector 5, maker 7, class 3, 1,02 kg), 2 FEIJÃO shown as "F-2" (sector 5,
// maker 8, class 3), 3 QUEIJO (sector 6, maker 7, class 4).
struct Fixture {
    // Being a member with an initialiser, the database exists with its tables before the
    // constructor's body runs, and the constructors of derived fixtures can insert straight away.
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                    inventory::registerInventorySchema, invoicing::registerInvoicingSchema,
                    payables::registerPayablesSchema, purchasing::registerPurchasingSchema}};

    // Company 2 reuses branch 1, sector 5 and product 1, so a query that forgot the company would
    // bring in a wrong name or the balance 99. Product 1 has a null display code and product 3 an
    // empty one; both are expected to show their number, while product 2 shows F-2.
    Fixture()
    {
        db::Database &db = t.db();
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL NORTE'), (2, 1, 'OUTRA')"_s);
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO, SETOR_ABREV) VALUES"
                " (1, 5, 'MERCEARIA', 'MER'), (1, 6, 'FRIOS', 'FRI'), (2, 5, 'OUTRO', 'OUT')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, COD_PROD_STRING, DESCRICAO, UNID,"
                " COD_SET, FABRICANTE, CLASSE, PESO_BRUTO, VR_VENDA) VALUES"
                " (1, 1, NULL, 'ARROZ', 'KG', 5, 7, 3, 1.02, 6.5),"
                " (1, 2, 'F-2', 'FEIJÃO', 'UN', 5, 8, 3, 0.5, 9.9),"
                " (1, 3, '', 'QUEIJO', 'KG', 6, 7, 4, 1, 30),"
                " (2, 1, NULL, 'OUTRA EMPRESA', 'UN', 5, 7, 3, 1, 1)"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
                " (1, 1, 1, 10.5), (1, 1, 2, -3), (1, 2, 1, 4), (1, 1, 3, 7), (2, 1, 1, 99)"_s);
        // The two names of supplier 10 sort on opposite sides of supplier 11's: last by trade
        // name, first by company name. The order of the rows therefore tells which name a report
        // sorted by.
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES"
                " (1, 10, 'ALFA DISTRIBUIDORA LTDA', 'ZETA ALIMENTOS'),"
                " (1, 11, 'BETA COMERCIO LTDA', 'BETA')"_s);
    }

    // Without an issue date the entry takes its own date for it, so a test by issue date finds it
    // on the same day. The document number is 500 plus the entry number: entry 1 has document 501.
    void entry(int company, int lanc, int branch, int supplier, const QString &flag,
               const QString &cfop, const QDateTime &date, const QVariant &issued = QVariant(),
               double bookValue = 0, const QString &obs = QString())
    {
        t.db().exec(
            u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, FLAG, CFOP, DATA,"
            " DT_EMISSAO, DOC, VR_LV_CONTABIL, OBS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {company, lanc, branch, supplier, flag, cfop, date,
             issued.isValid() ? issued : QVariant(date), 500 + lanc, bookValue, obs});
    }
    // The quantity must not be zero, as the unit price is the total divided by it. The physical
    // stock branch is 1 even for an entry of branch 2; entry 15 of SlowSelling is such a case and
    // is still expected under branch 2, the branch in the entry's header.
    void item(int company, int lanc, int item, const QString &product, double quantity,
              double total)
    {
        t.db().exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, VRUNIT,"
                    " VR_TOTAL, COD_FIL_EST_FISICO) VALUES (?, ?, ?, ?, ?, ?, ?, 1)"_s,
                    {company, lanc, item, product, quantity, total / quantity, total});
    }
    // The title carries the entry's number and supplier, which is what ties its instalments to the
    // entry. Instalments are numbered from 1 in the order given, and their sum is not checked
    // against the entry's book value.
    void title(int lanc, int supplier, const QList<std::pair<double, QDate>> &instalments)
    {
        t.db().exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, FLAG)"
                    " VALUES (1, ?, ?, 'DUP', 'F')"_s,
                    {supplier, lanc});
        int n = 0;
        for (const auto &[value, due] : instalments)
            t.db().exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                        " VR_PARCELA, DT_VENCTO) VALUES (1, ?, ?, 'DUP', ?, ?, ?)"_s,
                        {supplier, lanc, ++n, value, due});
    }
    // Each item is a product code with its quantity and total, in that order. The invoice starts
    // as a plain sale under CFOP 5102 in company 1; a test that wants it cancelled or under
    // another CFOP updates the row afterwards by its number, so numbers must not repeat between
    // branches.
    void invoice(int branch, int lanc, const QDateTime &issued,
                 const QList<std::pair<QString, std::pair<double, double>>> &items)
    {
        t.db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, CFOP, DT_EMISSAO)"
                    " VALUES (1, ?, ?, ?, '5102', ?)"_s,
                    {branch, lanc, lanc, issued});
        int n = 0;
        for (const auto &[product, qv] : items)
            t.db().exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD,"
                        " VR_TOTAL) VALUES (1, ?, ?, ?, ?, ?, ?)"_s,
                        {branch, lanc, ++n, product, qv.first, qv.second});
    }
};

// Values are compared as text, so a whole amount such as 100 appears as "100" and a null cannot be
// told from an empty string; tests that care about null read the cell itself.
QStringList column(const db::RowSet &rows, const QString &name)
{
    QStringList out;
    for (qsizetype r = 0; r < rows.size(); ++r)
        out << rows.value(r, name).toString();
    return out;
}

// Keeps the dump lines whose fourth space-separated word is "text" and joins the rest back into
// the printed string. The split keeps empty parts, so runs of spaces inside a label survive;
// without that, "Filial  : 000-TODAS" with its two spaces would never match.
QStringList texts(const report::Document &doc)
{
    QStringList out;
    for (const QString &line : report::dumpPages(doc).split(u'\n')) {
        const QStringList parts = line.split(u' ');
        if (parts.size() >= 5 && parts[3] == u"text"_s)
            out << parts.mid(4).join(u' ');
    }
    return out;
}

// A fixed time of printing, so that the header line can be compared with an exact text.
const QDateTime kEmissao = at(10, 4, 9, 30);

// --- Products per stock sector.

db::RowSet sector(Fixture &f, int code, int branch)
{
    // Always asks for company 1; branch 0 stands for its branches together.
    return SP_ERP_CONSPRODSETOREST(f.t.db(), 1, code, branch).rows;
}

} // namespace

TEST(ProdSetEst, ListsTheSectorsProductsWithTheirBalancePerBranch)
{
    Fixture f;
    const db::RowSet rows = sector(f, 5, 0);
    EXPECT_EQ(rows.columns, (QStringList{u"COD_PROD"_s, u"DESCRICAO"_s, u"ESTOQUE"_s, u"UNID"_s,
                                         u"COD_DIV"_s, u"RAZAO_SOCIAL"_s}));
    // Product 1 comes twice because it has a balance in both branches, and the rows run by branch:
    // 1 and F-2 in branch 1, then 1 again in branch 2. The negative balance of F-2 is listed too.
    EXPECT_EQ(column(rows, u"COD_PROD"_s), (QStringList{u"1"_s, u"F-2"_s, u"1"_s}));
    EXPECT_EQ(column(rows, u"COD_DIV"_s), (QStringList{u"1"_s, u"1"_s, u"2"_s}));
    EXPECT_EQ(column(rows, u"RAZAO_SOCIAL"_s),
              (QStringList{u"MATRIZ"_s, u"MATRIZ"_s, u"FILIAL NORTE"_s}));
    EXPECT_DOUBLE_EQ(rows.value(0, u"ESTOQUE"_s).toDouble(), 10.5);
    EXPECT_DOUBLE_EQ(rows.value(1, u"ESTOQUE"_s).toDouble(), -3.0);
    EXPECT_EQ(rows.value(1, u"UNID"_s).toString(), u"UN"_s);

    // One branch.
    EXPECT_EQ(column(sector(f, 5, 2), u"DESCRICAO"_s), QStringList{u"ARROZ"_s});
    EXPECT_EQ(column(sector(f, 6, 0), u"DESCRICAO"_s), QStringList{u"QUEIJO"_s});
    EXPECT_TRUE(sector(f, 9, 0).isEmpty());
}

TEST(ProdSetEst, PrintsOneGroupPerBranchAndTheCount)
{
    Fixture f;
    // The sector's label is text given by the caller. The expected count of 3 is of rows, not of
    // products: two products are listed, one of them under both branches.
    const QStringList t = texts(ImprimeProdSetEst(sector(f, 5, 0), {u"005-MERCEARIA"_s, kEmissao}));
    for (const QString &expected :
         {u":: ERP - Tarvo ::"_s, u"Emissão : 10/04/2026 09:30"_s, u"Página : 1"_s,
          u"Produtos por Setor de Estoque"_s, u"Setor de Estoque: 005-MERCEARIA"_s, u"Filial:"_s,
          u"1-MATRIZ"_s, u"2-FILIAL NORTE"_s, u"Produto"_s, u"Saldo"_s, u"Unid."_s, u"10,500"_s,
          u"-3,000"_s, u"4,000"_s, u"Total Registros:"_s, u"3"_s})
        EXPECT_TRUE(t.contains(expected)) << expected.toStdString();
    EXPECT_EQ(t.count(u"Produto"_s), 2); // column titles under each branch
}

// --- Receipts. Supplier 10's entry 1 (2 March, issued 28 February) pays 100,00 in 10 days
// and 200,00 in 30; supplier 11's entry 2 (5 March) has no title; supplier 10's entry 3 in
// branch 2 (6 March) pays 100,00 in 21 days. Others are out of the period, exits, a customer's
// or company 2's.

namespace {

// The base constructor has already stored the suppliers and branches when this one runs. Entries 4
// to 7 have a book value of 80 each, so one that slipped into the report would show both as an
// extra row and in the expected total of 450.
struct Receipts : Fixture {
    Receipts()
    {
        entry(1, 1, 1, 10, u"F"_s, u"1102"_s, at(2, 3, 10), at(28, 2), 300, u"PRIMEIRA"_s);
        title(1, 10, {{100, QDate(2026, 3, 12)}, {200, QDate(2026, 4, 1)}});
        entry(1, 2, 1, 11, u"F"_s, u"2102"_s, at(5, 3), QVariant(), 50);
        // One minute before midnight: a period whose last day is 6 March has to reach the end of
        // that day, not its first instant, for this entry to be found.
        entry(1, 3, 2, 10, u"F"_s, u"1102"_s, at(6, 3, 23, 59), QVariant(), 100);
        title(3, 10, {{100, QDate(2026, 3, 27)}});
        entry(1, 4, 1, 10, u"C"_s, u"1202"_s, at(7, 3), QVariant(), 80); // a customer's return
        entry(1, 5, 1, 10, u"F"_s, u"5202"_s, at(7, 3), QVariant(), 80); // back to the supplier
        entry(1, 6, 1, 10, u"F"_s, u"1102"_s, at(1, 4), QVariant(), 80); // April
        entry(2, 7, 1, 10, u"F"_s, u"1102"_s, at(7, 3), QVariant(), 80); // company 2
    }

    // Order 0 sorts by date and 1 by supplier name; name 0 takes the trade name and 1 the company
    // name; date 0 works on the entry date and 1 on the issue date. Branch 0 covers both branches,
    // and the period defaults to the whole of March.
    db::RowSet run(int branch, int order = 0, int name = 0, int date = 0,
                   const QDate &first = QDate(2026, 3, 1), const QDate &last = QDate(2026, 3, 31))
    {
        return SP_ERP_CONSRECEBIMENTOS(t.db(), {.PCOD_EMP = 1,
                                                .PCOD_DIV = branch,
                                                .PDT_INICIAL = first,
                                                .PDT_FINAL = last,
                                                .PORDEM = order,
                                                .PTIPONOME = name,
                                                .PTIPODATA = date})
            .rows;
    }
};

} // namespace

TEST(Recebimentos, OneRowPerInstalmentWithTheTotalsOfThePeriodOnEveryRow)
{
    Receipts f;
    const db::RowSet rows = f.run(0);
    EXPECT_EQ(rows.columns, (QStringList{u"DATA"_s, u"DOC"_s, u"LANC"_s, u"FORNECEDOR"_s,
                                         u"VALOR"_s, u"VENCIMENTO"_s, u"INTDIAS"_s, u"TOTVALOR"_s,
                                         u"PRAZOMEDIO"_s, u"OBS"_s}));
    EXPECT_EQ(column(rows, u"LANC"_s), (QStringList{u"1"_s, u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(column(rows, u"VALOR"_s), (QStringList{u"100"_s, u"200"_s, u"50"_s, u"100"_s}));
    // Days run from the entry's date to the due date: 2 March to 12 March is 10, to 1 April is 30,
    // and 6 March to 27 March is 21. Entry 3 arrived at 23:59 and still counts 21, so the time of
    // day does not shorten the interval. Entry 2 has no due date and gives 0.
    EXPECT_EQ(column(rows, u"INTDIAS"_s), (QStringList{u"10"_s, u"30"_s, u"0"_s, u"21"_s}));
    EXPECT_EQ(column(rows, u"FORNECEDOR"_s), (QStringList{u"ZETA ALIMENTOS"_s, u"ZETA ALIMENTOS"_s,
                                                          u"BETA"_s, u"ZETA ALIMENTOS"_s}));
    EXPECT_EQ(rows.value(0, u"DATA"_s).toDate(), QDate(2026, 3, 2));
    EXPECT_EQ(rows.value(1, u"VENCIMENTO"_s).toDate(), QDate(2026, 4, 1));
    EXPECT_TRUE(rows.value(2, u"VENCIMENTO"_s).isNull()); // no title: its own value, no due date
    EXPECT_EQ(rows.value(0, u"DOC"_s).toInt(), 501);
    EXPECT_EQ(rows.value(0, u"OBS"_s).toString(), u"PRIMEIRA"_s);
    // 450,00 at (1000 + 6000 + 0 + 2100) / 450 days.
    for (qsizetype r = 0; r < rows.size(); ++r) {
        // The totals cover the four rows together and repeat on each. The average term is 9100 /
        // 450 = 20.2222..., and the query returns it rounded to four decimals.
        EXPECT_DOUBLE_EQ(rows.value(r, u"TOTVALOR"_s).toDouble(), 450.0);
        EXPECT_DOUBLE_EQ(rows.value(r, u"PRAZOMEDIO"_s).toDouble(), 20.2222);
    }
    EXPECT_EQ(column(f.run(1), u"LANC"_s), (QStringList{u"1"_s, u"1"_s, u"2"_s}));
    EXPECT_EQ(column(f.run(0), u"LANC"_s).size(), 4);
}

// With the company's 3,000 suppliers of five cities (parceirosDaEmpresa): each receipt's
// supplier is read by its code, never analysed, in the first run's plan and the reused one, and
// analysed; by the company alone the cities' index was read whole for each entry.
TEST(Recebimentos, EachReceiptsSupplierIsReadByItsCode)
{
    Receipts f;
    db::Database &db = f.t.db();
    stock::testing::parceirosDaEmpresa(db);
    db::StatementRecorder gravador;
    // The recorder is attached just around the report, so the inserts before it and the plan
    // checks after it are not recorded. The database holds a pointer to this local object, which
    // is destroyed before the fixture, hence the detaching right after the run.
    db.setStatementRecorder(&gravador);
    const db::RowSet rows = f.run(0);
    db.setStatementRecorder(nullptr);
    EXPECT_EQ(column(rows, u"FORNECEDOR"_s), (QStringList{u"ZETA ALIMENTOS"_s, u"ZETA ALIMENTOS"_s,
                                                          u"BETA"_s, u"ZETA ALIMENTOS"_s}));
    std::vector<db::RecordedStatement> doFornecedor;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"TFORNECEDOR"_s))
            doFornecedor.push_back(st);
    // An assertion that stops the test: the plan checks below would pass with nothing to examine
    // if no statement named the suppliers' table. Exactly one also means that the supplier is not
    // fetched by a separate statement of its own.
    ASSERT_EQ(doFornecedor.size(), 1u);
    const QStringList fornecedores{u"TFORNECEDOR"_s};
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshFromAnyKey(db, doFornecedor, fornecedores), "supplier");
    // The check on tables without statistics has to come before this line, since gathering them
    // changes what the planner knows. The same statement is then examined again with the
    // statistics in place.
    db::updateStatistics(db);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, doFornecedor, fornecedores),
                                "supplier, analysed");
}

TEST(Recebimentos, NameDateAndOrderChoices)
{
    Receipts f;
    // Alphabetical by trade name, then by company name.
    EXPECT_EQ(column(f.run(0, 1, 0), u"LANC"_s), (QStringList{u"2"_s, u"1"_s, u"1"_s, u"3"_s}));
    const db::RowSet byCompanyName = f.run(0, 1, 1);
    EXPECT_EQ(column(byCompanyName, u"LANC"_s), (QStringList{u"1"_s, u"1"_s, u"3"_s, u"2"_s}));
    EXPECT_EQ(byCompanyName.value(0, u"FORNECEDOR"_s).toString(), u"ALFA DISTRIBUIDORA LTDA"_s);
    // By issue date: entry 1 was issued in February, and counts its days from then.
    EXPECT_EQ(column(f.run(0, 0, 0, 1), u"LANC"_s), (QStringList{u"2"_s, u"3"_s}));
    // Choosing the issue date changes the filter, the DATA column and the base of the days
    // together. From 28 February to 12 March is 12 days and to 1 April 32, against 10 and 30
    // counted from the entry on 2 March.
    const db::RowSet february = f.run(0, 0, 0, 1, QDate(2026, 2, 28), QDate(2026, 2, 28));
    EXPECT_EQ(column(february, u"INTDIAS"_s), (QStringList{u"12"_s, u"32"_s}));
    EXPECT_EQ(february.value(0, u"DATA"_s).toDate(), QDate(2026, 2, 28));
    // A single day includes its last minute.
    EXPECT_EQ(column(f.run(0, 0, 0, 0, QDate(2026, 3, 6), QDate(2026, 3, 6)), u"LANC"_s),
              QStringList{u"3"_s});
    // Order 1 is the highest one accepted, and a null first date is refused with an error instead
    // of being taken as an open period.
    EXPECT_THROW(f.run(0, 2), Error);
    EXPECT_THROW(f.run(0, 0, 0, 0, QDate()), Error);
}

TEST(Recebimentos, TotalsComeFromTheFirstRowAndAreZeroWithoutRows)
{
    Receipts f;
    db::RowSet rows = f.run(0);
    const TotaisRecebimentos t = totaisRecebimentos(rows);
    // The average term is rounded to two decimals before it is multiplied: 450 x 20.22 = 9099.00,
    // whereas the unrounded 20.2222 would give 9099.99. The printed total thus agrees with the
    // printed term.
    EXPECT_DOUBLE_EQ(t.totalGeral, 450.0);
    EXPECT_DOUBLE_EQ(t.prazoMedio, 20.22);
    EXPECT_DOUBLE_EQ(t.totalAcumulado, 9099.0);
    // Only the first row is read.
    rows.rows[1][rows.columns.indexOf(u"TOTVALOR"_s)] = 1.0;
    // The double nearest to 2.005 lies slightly below it, so multiplying by 100 and rounding would
    // give 2.00; the expected 2.01 needs rounding that treats the value as the decimal it shows.
    // The product 450 x 2.01 = 904.5 also proves that the 1.0 put in the second row was ignored.
    rows.rows[0][rows.columns.indexOf(u"PRAZOMEDIO"_s)] = 2.005;
    const TotaisRecebimentos first = totaisRecebimentos(rows);
    EXPECT_DOUBLE_EQ(first.prazoMedio, 2.01);
    EXPECT_DOUBLE_EQ(first.totalAcumulado, 904.5);
    const TotaisRecebimentos none =
        totaisRecebimentos(f.run(0, 0, 0, 0, QDate(2026, 5, 1), QDate(2026, 5, 31)));
    EXPECT_DOUBLE_EQ(none.totalGeral, 0.0);
    EXPECT_DOUBLE_EQ(none.prazoMedio, 0.0);
    EXPECT_DOUBLE_EQ(none.totalAcumulado, 0.0);
}

TEST(Recebimentos, PrintsTheLinesAndTheThreeTotals)
{
    Receipts f;
    RecebimentosLabels labels;
    labels.filial = u"000-TODAS"_s;
    labels.inicial = QDate(2026, 3, 1);
    labels.final_ = QDate(2026, 3, 31);
    labels.emissao = kEmissao;
    const QStringList t = texts(ImprimeRecebimentos(f.run(0), labels));
    for (const QString &expected :
         {u"Relatório de Recebimento de Mercadorias"_s, u"Filial  : 000-TODAS"_s,
          u"Período : 01/03/2026 à 31/03/2026"_s, u"Lançamento"_s, u"Documento"_s, u"Dt. Entrada"_s,
          u"Fornecedor"_s, u"Valor"_s, u"Vencto"_s, u"Dias"_s, u"Observação"_s, u"02/03/26"_s,
          u"12/03/26"_s, u"01/04/26"_s, u"200,00"_s, u"PRIMEIRA"_s, u"Total Geral: 450,00"_s,
          u"Prazo Médio de Compras: 20,22"_s, u"Total Acumulado: 9.099,00"_s})
        EXPECT_TRUE(t.contains(expected)) << expected.toStdString();

    // This label only selects the heading of the date column. The caller has to set it in step
    // with the date choice passed to the query, as done in the run below. With no rows the amounts
    // print as 0,00 but the average term as a bare 0.
    labels.dataEmissao = true;
    const QStringList empty =
        texts(ImprimeRecebimentos(f.run(0, 0, 0, 1, QDate(2026, 5, 1), QDate(2026, 5, 1)), labels));
    EXPECT_TRUE(empty.contains(u"Dt. Emissão"_s));
    EXPECT_TRUE(empty.contains(u"Total Geral: 0,00"_s));
    EXPECT_TRUE(empty.contains(u"Prazo Médio de Compras: 0"_s));
    EXPECT_TRUE(empty.contains(u"Total Acumulado: 0,00"_s));
}

// --- Entries x products without movement. In March, branch 1 buys 200 ARROZ for 1.200,00,
// 40 FEIJÃO for 80,00 and 10 QUEIJO for 100,00 under CFOP 1102 (priced, no transfer), and
// sells 50 ARROZ for 500,00 and 30 FEIJÃO for 90,00; branch 2 buys and sells 10 FEIJÃO. A
// transfer CFOP and one not enabled for pricing bring in more that must not count.

namespace {

// The extra movements are sized so that counting one by mistake changes a result the tests look
// at, usually by moving a product across the percentage limit.
struct SlowSelling : Fixture {
    SlowSelling()
    {
        t.db().exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, EST, HAB_PRECIFICACAO,"
                    " TRANSFERENCIA) VALUES (1, 1, '1102', 'E', 'S', 'N'),"
                    " (1, 2, '1152', 'E', 'S', 'S'), (1, 3, '1202', 'E', 'N', 'N'),"
                    " (2, 1, '1102', 'E', 'S', 'N')"_s);
        entry(1, 11, 1, 10, u"F"_s, u"1102"_s, at(2, 3));
        item(1, 11, 1, u"1"_s, 100, 500);
        item(1, 11, 2, u"2"_s, 40, 80);
        item(1, 11, 3, u"3"_s, 10, 100);
        // Code 0 has no row in the products' register, and the expected lists have no line for it.
        item(1, 11, 4, u"0"_s, 5, 5);
        entry(1, 12, 1, 10, u"F"_s, u"1102"_s, at(31, 3, 23, 50));
        // Late on the last day of the period and still counted: with entry 11 it makes 200 units
        // for 1200, an average of 6.00.
        item(1, 12, 1, u"1"_s, 100, 700);
        // Were the transfer counted, product 2 would have 1040 units entered instead of 40, and
        // its 30 sold would fall from 75 % to about 3 %, letting it under the 50 % limit.
        entry(1, 13, 1, 10, u"F"_s, u"1152"_s, at(3, 3)); // transfer
        item(1, 13, 1, u"2"_s, 1000, 1000);
        entry(1, 14, 1, 10, u"C"_s, u"1202"_s, at(3, 3)); // not priced
        item(1, 14, 1, u"3"_s, 1000, 1000);
        entry(1, 15, 2, 10, u"F"_s, u"1102"_s, at(4, 3));
        item(1, 15, 1, u"2"_s, 10, 25);
        entry(1, 16, 1, 10, u"F"_s, u"1102"_s, at(1, 4)); // April
        item(1, 16, 1, u"3"_s, 1000, 1000);
        invoice(1, 1, at(10, 3), {{u"1"_s, {30, 300}}, {u"2"_s, {30, 90}}});
        invoice(1, 2, at(20, 3), {{u"1"_s, {20, 200}}});
        invoice(2, 3, at(20, 3), {{u"2"_s, {10, 40}}});
        invoice(1, 4, at(1, 4), {{u"3"_s, {10, 300}}});  // April
        // Invoices 5 and 6 each sell 10 units of product 3, exactly what entered. Counting either
        // would lift it from 0 % to 100 % and drop it from the 50 % list, where it is expected
        // first.
        invoice(1, 5, at(11, 3), {{u"3"_s, {10, 300}}}); // cancelled
        t.db().exec(u"UPDATE NF_LANC SET DT_CANC = ? WHERE COD_LANC = 5"_s, {at(12, 3)});
        invoice(1, 6, at(12, 3), {{u"3"_s, {10, 300}}}); // the company's own entry invoice
        t.db().exec(u"UPDATE NF_LANC SET CFOP = '1202' WHERE COD_LANC = 6"_s);
    }

    // Filters left at 0 do not restrict. Order 0 sorts by exit percentage, 1 by quantity entered,
    // 2 by quantity sold and 3 by description. The parameters here are in a different order from
    // the fields they fill, so a positional call has to follow this signature.
    db::RowSet run(int branch, double percent, int order = 0, int maker = 0,
                   int productClass = 0, int sector = 0, int product = 0)
    {
        return SP_ERP_CONSENTRADAS_PROD_SEM_MOVTO(t.db(), {.PCOD_EMP = 1,
                                                           .PCOD_DIV = branch,
                                                           .PDATA_INI = QDate(2026, 3, 1),
                                                           .PDATA_FIM = QDate(2026, 3, 31),
                                                           .PFABRIC = maker,
                                                           .PCLASSE = productClass,
                                                           .PSETOR = sector,
                                                           .PCOD_PROD = product,
                                                           .PERC_VDA = percent,
                                                           .PORDEM = order})
            .rows;
    }
};

} // namespace

TEST(EntProdSMovto, ProductsThatSoldAtMostThePercentageOfWhatEntered)
{
    SlowSelling f;
    const db::RowSet rows = f.run(1, 50.0);
    EXPECT_EQ(rows.columns,
              (QStringList{u"COD_PROD"_s, u"COD_PROD_EXIBE"_s, u"DESCRICAO"_s, u"UNID"_s,
                           u"QTD_TOT_ENTRADA"_s, u"PESO_ENT"_s, u"VR_UNIT_MEDIO_ENT"_s,
                           u"QTD_TOT_SAIDA"_s, u"VR_UNIT_MEDIO_SAIDA"_s, u"PERC_SAIDA"_s}));
    // By exit percentage: QUEIJO sold nothing, ARROZ 25 %; FEIJÃO's 75 % is above the limit.
    EXPECT_EQ(column(rows, u"DESCRICAO"_s), (QStringList{u"QUEIJO"_s, u"ARROZ"_s}));
    EXPECT_EQ(rows.value(1, u"COD_PROD"_s).toInt(), 1);
    // For product 1: 100 + 100 entered, weighing 200 x 1.02 = 204; 1200 / 200 = 6 paid per unit;
    // 30 + 20 sold for 500, so 10 per unit; and 50 / 200 = 25 %.
    EXPECT_DOUBLE_EQ(rows.value(1, u"QTD_TOT_ENTRADA"_s).toDouble(), 200.0);
    EXPECT_DOUBLE_EQ(rows.value(1, u"PESO_ENT"_s).toDouble(), 204.0);
    EXPECT_DOUBLE_EQ(rows.value(1, u"VR_UNIT_MEDIO_ENT"_s).toDouble(), 6.0);
    EXPECT_DOUBLE_EQ(rows.value(1, u"QTD_TOT_SAIDA"_s).toDouble(), 50.0);
    EXPECT_DOUBLE_EQ(rows.value(1, u"VR_UNIT_MEDIO_SAIDA"_s).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(rows.value(1, u"PERC_SAIDA"_s).toDouble(), 25.0);
    // Nothing sold means no quantity to divide by; the average exit price reads as 0.
    EXPECT_DOUBLE_EQ(rows.value(0, u"QTD_TOT_SAIDA"_s).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(rows.value(0, u"VR_UNIT_MEDIO_SAIDA"_s).toDouble(), 0.0);

    // The limit itself is kept; the display code is shown.
    const db::RowSet upTo75 = f.run(1, 75.0, 3);
    EXPECT_EQ(column(upTo75, u"COD_PROD_EXIBE"_s), (QStringList{u"1"_s, u"F-2"_s, u"3"_s}));
    EXPECT_DOUBLE_EQ(upTo75.value(1, u"QTD_TOT_ENTRADA"_s).toDouble(), 40.0);
    // Every branch: FEIJÃO 40 of 50, 80 %.
    const db::RowSet all = f.run(0, 100.0, 3);
    EXPECT_DOUBLE_EQ(all.value(1, u"QTD_TOT_ENTRADA"_s).toDouble(), 50.0);
    EXPECT_DOUBLE_EQ(all.value(1, u"PERC_SAIDA"_s).toDouble(), 80.0);
    // In branch 2 the 10 units entered were all sold, 100 %, which the limit of 100 still admits.
    EXPECT_EQ(column(f.run(2, 100.0), u"DESCRICAO"_s), QStringList{u"FEIJÃO"_s});
    EXPECT_TRUE(f.run(1, 0.0, 0).size() == 1); // only QUEIJO sold nothing
}

TEST(EntProdSMovto, OrdersAndFilters)
{
    SlowSelling f;
    // A limit of 100 keeps the three products, so each case shows the effect of its order or
    // filter alone. Entries rank 200, 40, 10 and exits 50, 30, 0, hence the same list for orders 1
    // and 2; percentages rank 0, 25, 75 for order 0.
    const struct {
        int order;
        int maker, productClass, sector, product;
        QStringList expected;
    } cases[] = {
        {1, 0, 0, 0, 0, {u"ARROZ"_s, u"FEIJÃO"_s, u"QUEIJO"_s}}, // largest entry first
        {2, 0, 0, 0, 0, {u"ARROZ"_s, u"FEIJÃO"_s, u"QUEIJO"_s}}, // largest exit first
        {0, 0, 0, 0, 0, {u"QUEIJO"_s, u"ARROZ"_s, u"FEIJÃO"_s}},
        {3, 7, 0, 0, 0, {u"ARROZ"_s, u"QUEIJO"_s}},
        {3, 8, 0, 0, 0, {u"FEIJÃO"_s}},
        {3, 0, 4, 0, 0, {u"QUEIJO"_s}},
        {3, 0, 0, 5, 0, {u"ARROZ"_s, u"FEIJÃO"_s}},
        {3, 0, 0, 0, 2, {u"FEIJÃO"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.order);
        EXPECT_EQ(column(f.run(1, 100, c.order, c.maker, c.productClass, c.sector, c.product),
                         u"DESCRICAO"_s),
                  c.expected);
    }
}

// A year's entries name thousands of products: their registers are read by slices of keys,
// not once per product, through the products' key.
TEST(EntProdSMovto, TheEnteredProductsAreReadBySlicesOfKeys)
{
    SlowSelling f;
    db::Database &db = f.t.db();
    tarvo::testing::FillAnotherCompany(db);
    {
        db::Transaction tx(db);
        f.entry(1, 20, 1, 10, u"F"_s, u"1102"_s, at(5, 3));
        // 600 further products of maker 7, each entered once. Their codes have three digits
        // throughout, so the alphabetical order of "ITEM 101" to "ITEM 700" is also the numeric
        // one and row positions can be predicted.
        for (int code = 101; code <= 700; ++code) {
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, COD_SET,"
                    " FABRICANTE, CLASSE, PESO_BRUTO) VALUES (1, ?, ?, 'UN', 5, 7, 3, 2)"_s,
                    {code, u"ITEM %1"_s.arg(code)});
            f.item(1, 20, code, QString::number(code), 1, 4);
        }
        tx.commit();
    }
    db::StatementRecorder recorder;
    db.setStatementRecorder(&recorder);
    const db::RowSet rows = f.run(1, 100.0, 3, 7);
    db.setStatementRecorder(nullptr);

    // Every product of maker 7 on both sides of a slice's edge, each with its own register.
    ASSERT_EQ(rows.size(), 602);
    // By description, product 1 is row 0, the 600 items fill rows 1 to 600 and product 3 closes at
    // row 601. Item 700 weighs 2 and entered once, which gives the weight 2 and shows that
    // registers from the second slice reach their own rows.
    EXPECT_EQ(rows.value(0, u"DESCRICAO"_s).toString(), u"ARROZ"_s);
    EXPECT_EQ(rows.value(600, u"DESCRICAO"_s).toString(), u"ITEM 700"_s);
    EXPECT_EQ(rows.value(600, u"COD_PROD_EXIBE"_s).toString(), u"700"_s);
    EXPECT_DOUBLE_EQ(rows.value(600, u"PESO_ENT"_s).toDouble(), 2.0);
    EXPECT_EQ(rows.value(601, u"DESCRICAO"_s).toString(), u"QUEIJO"_s);

    // Executions are summed, not distinct statements: a query prepared once and run for each
    // product would otherwise count as a single read.
    int productReads = 0;
    for (const db::RecordedStatement &st : recorder.statements())
        if (st.sql.contains(u"FROM CE_PRODUTOS"_s))
            productReads += st.runs;
    EXPECT_EQ(productReads, 2); // 603 products, 500 a slice
    EXPECT_TRUE(tarvo::testing::StatementsRunPerRow(recorder.statements(), 3).empty());
    for (const auto &scan : tarvo::testing::ScansOfBigTables(db, recorder.statements()))
        ADD_FAILURE() << scan.table.toStdString() << ": " << scan.planLine.toStdString() << "\n"
                      << tarvo::testing::OneLine(scan.sql).toStdString();
}

TEST(EntProdSMovto, MalformedParametersAreRefused)
{
    SlowSelling f;
    // A negative percentage is refused, as is order 4, the first beyond the four known. A
    // fractional limit is accepted: 12.5 leaves just product 3 at 0 %, since product 1 stands at
    // 25 %.
    EXPECT_THROW(f.run(1, -1), Error);
    EXPECT_THROW(f.run(1, 50, 4), Error);
    EXPECT_EQ(f.run(1, 12.5).size(), 1);
}

TEST(EntProdSMovto, PrintsTheFiltersColumnsAndSums)
{
    SlowSelling f;
    EntProdSMovtoLabels labels;
    labels.ordem = u"Alfabética"_s;
    labels.inicial = QDate(2026, 3, 1);
    labels.final_ = QDate(2026, 3, 31);
    labels.filial = u"001-MATRIZ"_s;
    labels.classe = u"000-TODAS"_s;
    labels.fabricante = u"000-TODOS"_s;
    labels.setor = u"000-TODOS"_s;
    // The labels are printed as given and not compared with the rows, which here come from a run
    // with a limit of 100. The sums follow from those three rows: 200 + 40 + 10 = 250 entered, 204
    // + 20 + 10 = 234 in weight and 50 + 30 = 80 sold.
    labels.percVenda = 12.5;
    labels.emissao = kEmissao;
    const QStringList t = texts(ImprimeEntProdSMovto(f.run(1, 100, 3), labels));
    for (const QString &expected : {u"[ Entradas X Produtos Sem Movimentação ]"_s,
                                    u"Ordem           :Alfabética"_s,
                                    u"Período         :01/03/2026 à 31/03/2026"_s,
                                    u"Filial     :001-MATRIZ"_s,
                                    u"Classe     :000-TODAS"_s,
                                    u"Fabricante :000-TODOS"_s,
                                    u"Setor      :000-TODOS"_s,
                                    u"Perc Venda até  :12,50 %"_s,
                                    u"Produto"_s,
                                    u"Unid."_s,
                                    u"Qtd. Entrada"_s,
                                    u"Peso Bruto"_s,
                                    u"Vr.Unit.Médio Ent(R$)"_s,
                                    u"Perc. Saída"_s,
                                    u"Qtd. Saída"_s,
                                    u"Vr.Unit.Médio Saída(R$)"_s,
                                    u"F-2"_s,
                                    u"FEIJÃO"_s,
                                    u"204,000"_s,
                                    u"75,00"_s,
                                    u"Qtd. Produtos :"_s,
                                    u"3"_s,
                                    u"Qtd. Total Entrada :"_s,
                                    u"250,000"_s,
                                    u"Total Peso Bruto :"_s,
                                    u"234,000"_s,
                                    u"Qtd. Total Saída :"_s,
                                    u"80,000"_s})
        EXPECT_TRUE(t.contains(expected)) << expected.toStdString();
}

TEST(EntProdSMovto, TheExplanationIsOneMessageOfNineteenLines)
{
    // The lines are separated by a lone carriage return, and the split keeps empty parts, so blank
    // lines are among the 19.
    const QStringList lines = FuncionalidadeEntProdSMovto().split(u'\r');
    ASSERT_EQ(lines.size(), 19);
    EXPECT_EQ(lines.first(), u"Relatório de Entradas X Prod. S/ Movto"_s);
    EXPECT_EQ(lines.last(), u"e desabilitada a função de transferência."_s);
}

namespace {

constexpr int kEntered = 60;

} // namespace

// A real company's catalogue that was never analysed (restored, imported): PostgreSQL takes it
// for a few hundred rows and reads it whole for the entered products' codes. Its statistics are
// gathered before the first report reads it, which then reads each product by its key, also in
// the plan kept after the fifth run; the next report gathers nothing. 60 products: for a few
// hundred, a catalogue of this size analysed is rightly read whole.
TEST(EntProdSMovto, ACatalogueNeverAnalysedIsReadByTheKeys)
{
    SlowSelling f;
    db::Database &db = f.t.db();
    {
        db::Transaction tx(db);
        // Adds codes 1001 to 31000, clear of the fixture's products 1 to 3.
        db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 30000)"
                " INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) SELECT 1, I + 1000,"
                " 'PRODUTO', 'UN' FROM N"_s);
        f.entry(1, 20, 1, 10, u"F"_s, u"1102"_s, at(5, 3));
        // Picks codes 97 apart, from 1097 to 6820, all within the catalogue just added, so the
        // products entered do not sit next to one another in the key.
        for (int k = 1; k <= kEntered; ++k)
            f.item(1, 20, k, QString::number(1000 + 97 * k), 1, 4);
        tx.commit();
    }
    // Each call uses a fresh recorder, so the statements of the two reports can be judged apart.
    // The products entered sold nothing and pass the limit at 0 %; counting by description leaves
    // out the fixture's own. The check is an EXPECT because a fatal assertion cannot be used in a
    // function that returns a value.
    const auto report = [&] {
        db::StatementRecorder recorder;
        db.setStatementRecorder(&recorder);
        const db::RowSet rows = f.run(1, 100.0);
        db.setStatementRecorder(nullptr);
        int entered = 0;
        for (qsizetype i = 0; i < rows.size(); ++i)
            entered += rows.value(i, u"DESCRICAO"_s).toString() == u"PRODUTO"_s;
        EXPECT_EQ(entered, kEntered);
        return recorder.statements();
    };
    // This has to be the first report on the grown catalogue, as the gathering of statistics is
    // expected here and not again in the second call. On an engine other than PostgreSQL neither
    // report is expected to gather them.
    const std::vector<db::RecordedStatement> first = report();
    tarvo::testing::ReportScans(tarvo::testing::ReadsOfRecordedNotThroughIndexes(
        db, first, u"ce_produtos"_s, {u"ce_produtos_pkey"_s, u"ce_produtos_cod_prod"_s}));
    EXPECT_EQ(tarvo::testing::AnalyseStatements(first), db.engine() == db::Engine::Postgres ? 1 : 0);
    EXPECT_EQ(tarvo::testing::AnalyseStatements(report()), 0);
}
