#include "stock/receipt_by_product_report.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/report/page_dump.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "purchasing/purchasing_schema.h"
#include "stock/stock_schema.h"
#include "stock/tests/parceiros_da_empresa.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

QDateTime at(int day, int month, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute));
}

// Company 1. Entry 1 (2 March, branch 1, supplier 10, with an NF-e key) receives ARROZ and
// FEIJÃO (shown as "F-2") and an item without a product; entry 2 (5 March, branch 1, supplier
// 11, key of blanks) receives QUEIJO; entry 3 (31 March 23:59, branch 2, supplier 10) ARROZ.
// A customer's entry, a return to the supplier, April and company 2 stay out.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                    inventory::registerInventorySchema, purchasing::registerPurchasingSchema}};

    Fixture()
    {
        db::Database &db = t.db();
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO, SETOR_ABREV) VALUES"
                " (1, 5, 'MERCEARIA', 'MER'), (1, 6, 'FRIOS', 'FRI')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, COD_PROD_STRING, DESCRICAO, UNID,"
                " COD_SET, VR_VENDA) VALUES (1, 1, NULL, 'ARROZ', 'KG', 5, 6.5),"
                " (1, 2, 'F-2', 'FEIJÃO', 'UN', 5, 9.9), (1, 3, NULL, 'QUEIJO', 'KG', 6, 30),"
                " (2, 1, NULL, 'OUTRA EMPRESA', 'UN', 5, 1)"_s);
        db.exec(
            u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES"
            " (1, 10, 'ALFA DISTRIBUIDORA LTDA', 'ALFA'), (1, 11, 'BETA COMERCIO LTDA', 'BETA')"_s);
        entry(1, 1, 1, 10, u"F"_s, u"1102"_s, at(2, 3, 10),
              u"35260312345678000199550010000005011000000010"_s);
        item(1, 1, 1, u"1"_s, 10, 5.5);
        item(1, 1, 2, u"2"_s, 3, 2.25);
        item(1, 1, 3, u"0"_s, 1, 1);
        entry(1, 2, 1, 11, u"F"_s, u"2102"_s, at(5, 3), u"    "_s);
        item(1, 2, 1, u"3"_s, 1.5, 28);
        entry(1, 3, 2, 10, u"F"_s, u"1102"_s, at(31, 3, 23, 59), QString());
        item(1, 3, 1, u"1"_s, 2, 5.75);
        for (const auto &[lanc, flag, cfop, when] : {std::tuple{4, u"C"_s, u"1202"_s, at(3, 3)},
                                                     std::tuple{5, u"F"_s, u"5202"_s, at(3, 3)},
                                                     std::tuple{6, u"F"_s, u"1102"_s, at(1, 4)}}) {
            entry(1, lanc, 1, 10, flag, cfop, when, QString());
            item(1, lanc, 1, u"1"_s, 99, 1);
        }
        entry(2, 7, 1, 10, u"F"_s, u"1102"_s, at(3, 3), QString());
        item(2, 7, 1, u"1"_s, 99, 1);
    }

    void entry(int company, int lanc, int branch, int supplier, const QString &flag,
               const QString &cfop, const QDateTime &date, const QString &key)
    {
        t.db().exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, FLAG, CFOP, DATA,"
                    " DOC, MODELO, SERIE, ESPECIE, CHAVE_FISCAL_ELETRONICA, USUARIO_INC, DATA_INC,"
                    " USUARIO_ALT, DATA_ALT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '55', '1', 'NFE', ?,"
                    " 'ANA', ?, 'RUI', ?)"_s,
                    {company, lanc, branch, supplier, flag, cfop, date, 500 + lanc,
                     key.isNull() ? QVariant() : QVariant(key), date.addSecs(3600),
                     date.addDays(1)});
    }
    void item(int company, int lanc, int item, const QString &product, double quantity,
              double unitValue)
    {
        t.db().exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, VRUNIT,"
                    " VR_TOTAL, COD_FIL_EST_FISICO) VALUES (?, ?, ?, ?, ?, ?, ?, 1)"_s,
                    {company, lanc, item, product, quantity, unitValue, quantity * unitValue});
    }

    db::RowSet run(int branch, int supplier, const QDate &first = QDate(2026, 3, 1),
                   const QDate &last = QDate(2026, 3, 31))
    {
        return PRC_ERP_CONS_CEMOVIM_RECEB_POR_PROD(t.db(), {.PCOD_EMP = 1,
                                                            .PDT_INI = first,
                                                            .PDT_FIM = last,
                                                            .PCOD_DIV = branch,
                                                            .PCOD_FORN = supplier})
            .rows;
    }
};

// "LANC/COD_PROD" of each row.
QStringList keys(const db::RowSet &rows)
{
    QStringList out;
    for (qsizetype r = 0; r < rows.size(); ++r)
        out << rows.value(r, u"LANC"_s).toString() + u'/' + rows.value(r, u"COD_PROD"_s).toString();
    return out;
}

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

RecebimentoPorProdLabels labels(bool values = false, int display = 0)
{
    RecebimentoPorProdLabels l;
    l.filial = u"000-TODAS"_s;
    l.inicial = QDate(2026, 3, 1);
    l.final_ = QDate(2026, 3, 31);
    l.valoresComerciais = values;
    l.tipoExibicao = display;
    l.emissao = at(10, 4, 9, 30);
    return l;
}

} // namespace

TEST(RecebimentoPorProd, OneRowPerReceivedItemWithItsEntryProductSectorAndSupplier)
{
    Fixture f;
    const db::RowSet rows = f.run(0, 0);
    EXPECT_EQ(rows.columns, (QStringList{u"COD_EMP"_s,     u"LANC"_s,
                                         u"DATA"_s,        u"COD_DIV"_s,
                                         u"COD_FORN"_s,    u"DOC"_s,
                                         u"MODELO"_s,      u"SERIE"_s,
                                         u"ESPECIE"_s,     u"CHAVE_FISCAL_ELETRONICA"_s,
                                         u"USUARIO_INC"_s, u"DATA_INC"_s,
                                         u"USUARIO_ALT"_s, u"DATA_ALT"_s,
                                         u"COD_PROD"_s,    u"COD_PROD_EXIBE"_s,
                                         u"DESC_PROD"_s,   u"UNID"_s,
                                         u"QTD"_s,         u"COD_SET"_s,
                                         u"DESC_SETOR"_s,  u"SETOR_ABREV"_s,
                                         u"FORN_RAZAO"_s,  u"FORN_FANTASIA"_s,
                                         u"VR_COMPRA"_s,   u"VR_VENDA"_s}));
    EXPECT_EQ(keys(rows), (QStringList{u"1/1"_s, u"1/2"_s, u"2/3"_s, u"3/1"_s}));
    EXPECT_EQ(rows.value(1, u"COD_PROD_EXIBE"_s).toString(), u"F-2"_s);
    EXPECT_EQ(rows.value(1, u"DESC_PROD"_s).toString(), u"FEIJÃO"_s);
    EXPECT_EQ(rows.value(1, u"UNID"_s).toString(), u"UN"_s);
    EXPECT_DOUBLE_EQ(rows.value(1, u"QTD"_s).toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(rows.value(1, u"VR_COMPRA"_s).toDouble(), 2.25);
    EXPECT_DOUBLE_EQ(rows.value(1, u"VR_VENDA"_s).toDouble(), 9.9);
    EXPECT_EQ(rows.value(2, u"COD_SET"_s).toInt(), 6);
    EXPECT_EQ(rows.value(2, u"DESC_SETOR"_s).toString(), u"FRIOS"_s);
    EXPECT_EQ(rows.value(2, u"SETOR_ABREV"_s).toString(), u"FRI"_s);
    EXPECT_EQ(rows.value(0, u"DATA"_s).toDateTime(), at(2, 3, 10));
    EXPECT_EQ(rows.value(0, u"DOC"_s).toInt(), 501);
    EXPECT_EQ(rows.value(0, u"MODELO"_s).toString(), u"55"_s);
    EXPECT_EQ(rows.value(0, u"ESPECIE"_s).toString(), u"NFE"_s);
    EXPECT_EQ(rows.value(0, u"USUARIO_INC"_s).toString(), u"ANA"_s);
    EXPECT_EQ(rows.value(0, u"DATA_INC"_s).toDateTime(), at(2, 3, 11));
    EXPECT_EQ(rows.value(0, u"USUARIO_ALT"_s).toString(), u"RUI"_s);
    EXPECT_EQ(rows.value(0, u"FORN_RAZAO"_s).toString(), u"ALFA DISTRIBUIDORA LTDA"_s);
    EXPECT_EQ(rows.value(2, u"FORN_FANTASIA"_s).toString(), u"BETA"_s);
    EXPECT_EQ(rows.value(0, u"CHAVE_FISCAL_ELETRONICA"_s).toString().size(), 44);
}

// With the company's 3,000 suppliers of five cities (parceirosDaEmpresa): each received item's
// supplier is read by its code, never analysed, in the first run's plan and the reused one, and
// analysed; by the company alone the cities' index was read whole for each item.
TEST(RecebimentoPorProd, EachItemsSupplierIsReadByItsCode)
{
    Fixture f;
    db::Database &db = f.t.db();
    stock::testing::parceirosDaEmpresa(db);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const db::RowSet rows = f.run(0, 0);
    db.setStatementRecorder(nullptr);
    ASSERT_EQ(keys(rows), (QStringList{u"1/1"_s, u"1/2"_s, u"2/3"_s, u"3/1"_s}));
    EXPECT_EQ(rows.value(0, u"FORN_RAZAO"_s).toString(), u"ALFA DISTRIBUIDORA LTDA"_s);
    std::vector<db::RecordedStatement> doFornecedor;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"TFORNECEDOR"_s))
            doFornecedor.push_back(st);
    ASSERT_EQ(doFornecedor.size(), 1u);
    const QStringList fornecedores{u"TFORNECEDOR"_s};
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshFromAnyKey(db, doFornecedor, fornecedores), "supplier");
    db::updateStatistics(db);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, doFornecedor, fornecedores),
                                "supplier, analysed");
}

TEST(RecebimentoPorProd, BranchSupplierAndPeriodFilters)
{
    Fixture f;
    const struct {
        int branch, supplier;
        QDate first, last;
        QStringList expected;
    } cases[] = {
        {1, 0, QDate(2026, 3, 1), QDate(2026, 3, 31), {u"1/1"_s, u"1/2"_s, u"2/3"_s}},
        {0, 10, QDate(2026, 3, 1), QDate(2026, 3, 31), {u"1/1"_s, u"1/2"_s, u"3/1"_s}},
        {2, 10, QDate(2026, 3, 1), QDate(2026, 3, 31), {u"3/1"_s}},
        {1, 11, QDate(2026, 3, 1), QDate(2026, 3, 31), {u"2/3"_s}},
        // One day, its last minute included.
        {0, 0, QDate(2026, 3, 31), QDate(2026, 3, 31), {u"3/1"_s}},
        {0, 0, QDate(2026, 3, 5), QDate(2026, 3, 5), {u"2/3"_s}},
        {0, 0, QDate(2026, 5, 1), QDate(2026, 5, 31), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.branch) + " " + std::to_string(c.supplier));
        EXPECT_EQ(keys(f.run(c.branch, c.supplier, c.first, c.last)), c.expected);
    }
    EXPECT_THROW(f.run(0, 0, QDate()), Error);
}

TEST(RecebimentoPorProd, PrintsAGroupPerEntryAndCountsEntriesNotLines)
{
    Fixture f;
    const QStringList t = texts(ImprimeRecebimentoPorProd(f.run(0, 0), labels()));
    for (const QString &expected : {u":: ERP - Tarvo ::"_s,
                                    u"[ Recebimento por Produto ]"_s,
                                    u"Filial : 000-TODAS"_s,
                                    u"Período :01/03/2026 à 31/03/2026"_s,
                                    u"Lançamento:"_s,
                                    u"Doc:"_s,
                                    u"501"_s,
                                    u"Tipo:"_s,
                                    u"NFE"_s,
                                    u"Data Inclusão:"_s,
                                    u"02/03/2026 11:00"_s,
                                    u"Fornecedor:"_s,
                                    u"ALFA"_s,
                                    u"Usuário Inclusão:"_s,
                                    u"ANA"_s,
                                    u"Chave Fiscal: 35260312345678000199550010000005011000000010"_s,
                                    u"Produto"_s,
                                    u"Unid."_s,
                                    u"Qtd."_s,
                                    u"Setor Estoque"_s,
                                    u"1-ARROZ"_s,
                                    u"F-2-FEIJÃO"_s,
                                    u"10,000"_s,
                                    u"MER-MERCEARIA"_s,
                                    u"FRI-FRIOS"_s,
                                    u"Total de Registros:"_s,
                                    u"Total de Lançamentos:"_s})
        EXPECT_TRUE(t.contains(expected)) << expected.toStdString();
    // Only entry 1 has a key that is not blank.
    EXPECT_EQ(t.filter(u"Chave Fiscal:"_s).size(), 1);
    EXPECT_FALSE(t.contains(u"Vr.Compra"_s));
    // Groups of 2, 1 and 1 lines; three entries over four lines.
    const qsizetype summary = t.indexOf(u"Total de Lançamentos:"_s);
    EXPECT_EQ(t.at(summary + 1), u"3"_s);
    QStringList counts;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t.at(i) == u"Total de Registros:"_s)
            counts << t.at(i + 1);
    EXPECT_EQ(counts, (QStringList{u"2"_s, u"1"_s, u"1"_s}));
}

TEST(RecebimentoPorProd, CommercialValuesReplaceTheSectorAndTheNameFollowsTheSetting)
{
    Fixture f;
    const QStringList t = texts(ImprimeRecebimentoPorProd(f.run(0, 0), labels(true, 1)));
    for (const QString &expected : {u"Vr.Compra"_s, u"Vr.Venda Atual"_s, u"5,50"_s, u"6,50"_s,
                                    u"2,25"_s, u"9,90"_s, u"ALFA DISTRIBUIDORA LTDA"_s})
        EXPECT_TRUE(t.contains(expected)) << expected.toStdString();
    EXPECT_FALSE(t.contains(u"Setor Estoque"_s));
    EXPECT_FALSE(t.contains(u"MER-MERCEARIA"_s));
    EXPECT_FALSE(t.contains(u"ALFA"_s));
}

TEST(RecebimentoPorProd, SupplierNameByDisplaySetting)
{
    EXPECT_EQ(nomeFornecedorExibicao(0, u"ALFA"_s, u"ALFA LTDA"_s, u"X"_s), u"ALFA"_s);
    EXPECT_EQ(nomeFornecedorExibicao(1, u"ALFA"_s, u"ALFA LTDA"_s, u"X"_s), u"ALFA LTDA"_s);
    EXPECT_EQ(nomeFornecedorExibicao(2, u"ALFA"_s, u"ALFA LTDA"_s, u"X"_s), u"X"_s);
}
