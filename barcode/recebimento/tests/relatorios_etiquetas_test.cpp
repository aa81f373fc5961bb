/*
 * Runs the three label reports, by validity, issued against conferred and by customer, on a small
 * set of labels whose dates and weights were chosen to tell the filters apart. Each report is a
 * query that returns rows and a layout that turns those rows into a document. The tests check the
 * rows first, then dump the document's pages to plain texts and look for the printed words. A last
 * test records the statements of the validity query and inspects their plans for whole-table
 * reads.
 */
#include "barcode/recebimento/relatorios_etiquetas.h"
#include "barcode/recebimento/relatorios_etiquetas_layout.h"

#include "barcode/barcode_schema.h"
#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// Two lots with separate branches and suppliers, so either filter alone tells them apart:
// 140611001 is branch 1 and supplier 9, 140612001 is branch 2 and supplier 10.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, purchasing::registerPurchasingSchema,
                                    barcode::registerBarcodeSchema, stock::registerStockSchema,
                                    catalogue::registerCatalogueSchema, sales::registerSalesSchema,
                                    commercial::registerCommercialSchema, logistics::registerLogisticsSchema}};
    // Bound to the database that t owns, so t has to be declared first.
    db::Database &db = t.db();

    Fixture()
    {
        // The life left on a label is counted from this day: 20 June to 10 July gives A1 its 20
        // days.
        db.setFixedClock(QDateTime(QDate(2014, 6, 20), QTime(9, 30)));
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES"
                " (1, 9, 'LATICINIOS SERRA LTDA', 'SERRA'), (1, 10, 'FRIGORIFICO SUL LTDA', 'SUL')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
                " (1, 1306, 'QUEIJO MUSSARELA', 'KG'), (1, 1400, 'REQUEIJAO CX', 'CX')"_s);
        db.exec(u"INSERT INTO LG_CODEBAR_LOTE (COD_EMP, COD_DIV, COD_LOTE, DATA, SEQ, SITUACAO, COD_FORN_LOTE) VALUES"
                " (1, 1, '140611001', '2014-06-11', 1, 'F', 9), (1, 2, '140612001', '2014-06-12', 1, 'A', 10)"_s);
        // The first lot's labels add up to its counted quantity, 50 + 48.5 = 98.5, but not to its
        // conferred weight of 100. The second lot agrees in both, 2 and 5. The report on
        // differences depends on these numbers.
        db.exec(u"INSERT INTO LG_CODEBAR_RECEB_ITEM (COD_EMP, COD_DIV, COD_LOTE, ITEM, COD_PROD, UNID, QTD_ACUM,"
                " PESO_ACUM, QTD_PED_COMP) VALUES (1, 1, '140611001', 1, 1306, 'KG', 98.5, 100, 90),"
                " (1, 2, '140612001', 1, 1400, 'CX', 2, 5, 2)"_s);
        etiqueta(u"A1"_s, 1, u"140611001"_s, 1306, 50, 50, QDateTime(QDate(2014, 6, 11), QTime(10, 0)),
                 QDate(2014, 6, 10), QDate(2014, 7, 10));
        // Issued one minute before midnight: a period ending on the 12th finds this label only if
        // the last day is taken whole.
        etiqueta(u"A2"_s, 1, u"140611001"_s, 1306, 48.5, 48.5, QDateTime(QDate(2014, 6, 12), QTime(23, 59)),
                 QDate(2014, 6, 10), QDate(2014, 7, 20));
        etiqueta(u"B1"_s, 2, u"140612001"_s, 1400, 2, 5, QDateTime(QDate(2014, 6, 13), QTime(8, 0)),
                 QDate(2014, 6, 12), QDate(2014, 6, 30));
        // Cancelled, but otherwise like A1. If a report let it in, the row counts would grow by
        // one and the first lot's label weight would be 105.5 instead of 98.5.
        etiqueta(u"X1"_s, 1, u"140611001"_s, 1306, 7, 7, QDateTime(QDate(2014, 6, 11), QTime(10, 0)),
                 QDate(2014, 6, 10), QDate(2014, 7, 10), u"C"_s);
    }
    void etiqueta(const QString &codigo, int filial, const QString &lote, int produto, double qtd, double peso,
                  const QDateTime &emissao, const QDate &fabric, const QDate &validade, const QString &situacao = u"A"_s)
    {
        // SEQ comes from the number of labels already stored, so it runs on across the lots in the
        // order of insertion. The item is 1 throughout, matching the single item of each lot.
        db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, COD_PROD, UNID, COD_ETIQUETA,"
                " QTD, PESO, DT_FABRIC, DT_VALIDADE, TIPO_ETIQUETA, SITUACAO, IMPRESSA, USUARIO_CAD, DT_HR_CAD)"
                " VALUES (1, ?, ?, 1, (SELECT COUNT(*) + 1 FROM LG_CODEBAR_ETIQUETA), ?, 'KG', ?, ?, ?, ?, ?, 'UF', ?, 'S',"
                " 'ANA', ?)"_s,
                {filial, lote, produto, codigo, qtd, peso, QDateTime(fabric, QTime(0, 0)),
                 QDateTime(validade, QTime(0, 0)), situacao, emissao});
    }
    static QStringList colunaTexto(const db::RowSet &r, const QString &coluna)
    {
        // Keeps the order of the rows, so a comparison with a list also checks the sorting.
        QStringList l;
        for (int i = 0; i < r.size(); ++i)
            l << r.value(i, coluna).toString();
        return l;
    }
};

} // namespace

TEST(RelatoriosEtiquetas, TheValidityListTakesWholeDaysLeavesCancelledOutAndCountsTheLifeLeft)
{
    Fixture f;
    // A zero branch or supplier means no filter. Branch 1 leaves A1 and A2, supplier 10 leaves B1,
    // the 12th alone leaves A2, and a period after the last issue leaves nothing.
    const struct {
        int filial;
        int fornecedor;
        QDate de, ate;
        QStringList lotes;
    } casos[] = {
        {0, 0, QDate(2014, 6, 11), QDate(2014, 6, 13), {u"140611001"_s, u"140611001"_s, u"140612001"_s}},
        {1, 0, QDate(2014, 6, 11), QDate(2014, 6, 13), {u"140611001"_s, u"140611001"_s}},
        {0, 10, QDate(2014, 6, 11), QDate(2014, 6, 13), {u"140612001"_s}},
        {0, 0, QDate(2014, 6, 12), QDate(2014, 6, 12), {u"140611001"_s}},
        {0, 0, QDate(2014, 6, 14), QDate(2014, 6, 30), {}},
    };
    for (const auto &c : casos) {
        PRC_ERP_CODEBAR_REL_ETIQUETA_DT_VAL_Args a;
        a.PCOD_EMP = 1;
        a.PCOD_DIV = c.filial;
        a.PCOD_FORN = c.fornecedor;
        a.PDT_INI = c.de;
        a.PDT_FIM = c.ate;
        a.PORDEM = 2;
        EXPECT_EQ(Fixture::colunaTexto(PRC_ERP_CODEBAR_REL_ETIQUETA_DT_VAL(f.db, a), u"COD_LOTE"_s).size(),
                  c.lotes.size())
            << c.filial << " " << c.fornecedor << " " << c.de.toString().toStdString();
    }
    // The braces fill the arguments by position, so a change in the order of the struct's fields
    // shifts these values.
    PRC_ERP_CODEBAR_REL_ETIQUETA_DT_VAL_Args a{1, 0, 0, {}, 0, QDate(2014, 6, 11), QDate(2014, 6, 13), 2, 0};
    const db::RowSet r = PRC_ERP_CODEBAR_REL_ETIQUETA_DT_VAL(f.db, a);
    ASSERT_EQ(r.size(), 3);
    // By validity: B1 (30/06), A1 (10/07), A2 (20/07); 20 days of 30 left for A1.
    EXPECT_EQ(r.value(0, u"DT_VALIDADE"_s).toDate(), QDate(2014, 6, 30));
    EXPECT_EQ(r.value(1, u"TEMPO_VIDA"_s).toInt(), 20);
    // A1 was made on 10 June and expires on 10 July: 20 of 30 days is 66.666..., rounded to two
    // decimals.
    EXPECT_DOUBLE_EQ(r.value(1, u"PERCENTUAL_VIDA"_s).toDouble(), 66.67);
    EXPECT_EQ(r.value(1, u"FORNECEDOR"_s).toString(), u"LATICINIOS SERRA LTDA"_s);

    // The layout receives the same order code as the query, 2, and prints a total under each
    // validity date. Rows sorted in another way would not match that grouping.
    const report::Document d = MontaRelEtiquetasValidade(
        r, {u"Etiquetas por Validade"_s, a.PDT_INI, a.PDT_FIM, QDateTime(QDate(2014, 6, 20), QTime(9, 30))}, 2, false);
    const QStringList textos = tarvo::testing::dumpTexts(report::dumpPages(d));
    EXPECT_TRUE(textos.contains(u"Total - 30/06/2014"_s)) << textos.join(u" | "_s).toStdString();
    EXPECT_TRUE(textos.contains(u"Período : 11/06/2014 à 13/06/2014"_s));
}

TEST(RelatoriosEtiquetas, IssuedAgainstConferredPrintsTheWeightDifferenceTheAnalysisAsks)
{
    Fixture f;
    PRC_ERP_CODEBAR_REL_ETIQ_EMIT_PESO_CONF_Args a;
    a.PCOD_EMP = 1;
    a.PDT_INI = QDate(2014, 6, 1);
    a.PDT_FIM = QDate(2014, 6, 30);
    // A1, A2 and B1; the cancelled label stays out of this report as well.
    EXPECT_EQ(PRC_ERP_CODEBAR_REL_ETIQ_EMIT_PESO_CONF(f.db, a).size(), 3);
    // Situation 2 keeps only the lot stored with status A. Zero, set again below, brings both lots
    // back.
    a.PSIT_LOTE = 2;
    EXPECT_EQ(Fixture::colunaTexto(PRC_ERP_CODEBAR_REL_ETIQ_EMIT_PESO_CONF(f.db, a), u"COD_LOTE"_s),
              QStringList{u"140612001"_s});
    a.PSIT_LOTE = 0;
    // Weight: 98.5 on labels against 100 conferred differs; the second lot's 5 against 5 does not.
    a.PANALISE = 2;
    const db::RowSet r = PRC_ERP_CODEBAR_REL_ETIQ_EMIT_PESO_CONF(f.db, a);
    // The report has one row per label, so the lot that differs appears twice, once for A1 and
    // once for A2.
    EXPECT_EQ(Fixture::colunaTexto(r, u"COD_LOTE"_s), (QStringList{u"140611001"_s, u"140611001"_s}));
    // Analysis 1 finds nothing, since the label quantities equal the counted ones. The ordered
    // quantity of 90 plays no part, or the first lot would show up.
    a.PANALISE = 1;
    EXPECT_EQ(PRC_ERP_CODEBAR_REL_ETIQ_EMIT_PESO_CONF(f.db, a).size(), 0);

    const report::Document d = MontaRelEtiquetasPesoConf(
        r, {u":: Etiquetas Emitidas X Valores Conferidos ::"_s, a.PDT_INI, a.PDT_FIM, QDateTime()}, 2);
    const QStringList textos = tarvo::testing::dumpTexts(report::dumpPages(d));
    // The value is looked up by its place, as the text dumped right after its caption: 98.5 - 100
    // = -1.5, printed with a comma and three decimals. The assertion stops the test when the
    // caption is absent, because index -1 + 1 would read the first text of the page.
    const qsizetype titulo = textos.indexOf(u"PESO Etiqueta - PESO Conferida..."_s);
    ASSERT_GE(titulo, 0) << textos.join(u" | "_s).toStdString();
    EXPECT_EQ(textos.value(titulo + 1), u"-1,500"_s) << textos.join(u" | "_s).toStdString();
    EXPECT_TRUE(textos.contains(u"98,500"_s));
}

TEST(RelatoriosEtiquetas, LabelsByCustomerFollowTheOrdersBoxes)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA) VALUES (1, 70, 'MERCADO BOM LTDA', 'BOM')"_s);
    // Order date and delivery date are two days apart, so a one-day period on the 15th shows which
    // of them the query filters by.
    f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, DT_ENTREGA, COD_LOTE, NF) VALUES"
              " (1, 900, 1, 70, '2014-06-15 10:00:00', '2014-06-17 00:00:00', 33, 4455)"_s);
    f.db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, QTD_SOLIC) VALUES"
              " (1, 900, 1, '1306', 'KG', 50, 60)"_s);
    // The box links the order to label A1. Its weight of 50.2 differs from the label's 50, which
    // proves that the billed weight comes from the box.
    f.db.exec(u"INSERT INTO PV_PED_ITEM_VOLUMES (COD_EMP, COD_PED, ITEM, NUM_CAIXA, COD_PROD, PESO_CX, COD_ETIQUETA)"
              " VALUES (1, 900, 1, 1, 1306, 50.2, 'A1')"_s);
    f.db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE) VALUES (1, 12, 900, 'PD', '1')"_s);
    PRC_ERP_CODEBAR_REL_ETIQ_CLI_Args a;
    a.PCOD_EMP = 1;
    a.PDT_INI = QDate(2014, 6, 15);
    a.PDT_FIM = QDate(2014, 6, 15);
    db::RowSet r = PRC_ERP_CODEBAR_REL_ETIQ_CLI(f.db, a);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.value(0, u"ROMANEIO"_s).toInt(), 12);
    EXPECT_DOUBLE_EQ(r.value(0, u"PESO_FAT"_s).toDouble(), 50.2);
    // Trimmed, so padding around the name does not matter to the check.
    EXPECT_EQ(r.value(0, u"RAZAO_SOCIAL"_s).toString().trimmed(), u"MERCADO BOM LTDA"_s);
    a.PTIPO_DATA = 1; // by delivery: the 17th
    EXPECT_TRUE(PRC_ERP_CODEBAR_REL_ETIQ_CLI(f.db, a).isEmpty());
    a.PTIPO_DATA = 0;
    // The order travels on 12, so asking for 13 must give no rows. Zero turns this filter off
    // again.
    a.PROMANEIO = 13;
    EXPECT_TRUE(PRC_ERP_CODEBAR_REL_ETIQ_CLI(f.db, a).isEmpty());
    a.PROMANEIO = 0;
    // A1 was issued on 11 June, outside the period asked. It is still found because the period
    // applies to the order, not to the label.
    a.PCOD_ETIQUETA = u"A1"_s;
    r = PRC_ERP_CODEBAR_REL_ETIQ_CLI(f.db, a);
    EXPECT_EQ(r.size(), 1);
    const QStringList textos = tarvo::testing::dumpTexts(report::dumpPages(MontaRelEtiquetasCliente(
        r, {u"Etiquetas por Clientes"_s, a.PDT_INI, a.PDT_FIM, QDateTime()}, true)));
    EXPECT_TRUE(textos.contains(u"MERCADO BOM LTDA"_s)) << textos.join(u" | "_s).toStdString();
    EXPECT_TRUE(textos.contains(u"4455"_s));
}

TEST(RelatoriosEtiquetas, TheValidityListOfAPeriodReadsNeitherProductsNorLabelsWhole)
{
    Fixture f;
    // Adds 20,000 products, codes 2000 to 21999, that no label uses. The query must reach the two
    // real ones by their keys rather than walk through the table.
    f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) WITH RECURSIVE N(I) AS"
              " (SELECT 2000 UNION ALL SELECT I + 1 FROM N WHERE I < 21999) SELECT 1, I, 'PRODUTO', 'UN' FROM N"_s);
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    PRC_ERP_CODEBAR_REL_ETIQUETA_DT_VAL_Args a{1, 0, 0, {}, 0, QDate(2014, 6, 11), QDate(2014, 6, 13), 0, 1};
    EXPECT_EQ(PRC_ERP_CODEBAR_REL_ETIQUETA_DT_VAL(f.db, a).size(), 3);
    // Detached before the plans are examined, so that work is not recorded as well, and before the
    // recorder, a local declared after the fixture, is destroyed ahead of the database that points
    // to it.
    f.db.setStatementRecorder(nullptr);
    // The usual list of large tables is extended by the labels and suppliers, which this query
    // also joins. Each table read whole is a failure of its own, with its plan line, so one run
    // shows them together.
    for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansOfBigTables(
             f.db, gravador.statements(),
             tarvo::testing::LargeTables() +
                 QStringList{u"LG_CODEBAR_ETIQUETA"_s, u"TFORNECEDOR"_s}))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole (" << s.planLine.toStdString() << ")";
}
