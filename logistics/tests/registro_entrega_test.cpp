/*
 * Checks that printing a load's delivery registration sheets also writes one record per invoice,
 * and what happens when the data behind a sheet is missing or unreadable. The fixture is built
 * anew for each test and filled with raw SQL in its constructor. The tests then call
 * ImpRegistroEntrega or the layout seeding functions and compare the result with rows read
 * straight from the tables. Some tests print again after changing those rows, because the first
 * print is what creates the records they change.
 */
#include "logistics/registro_entrega.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// Passed to each print as a fixed moment, so the result does not depend on the clock of the
// machine that runs the tests.
const QDateTime kImpressao(QDate(2026, 3, 4), QTime(8, 0));

// Load 12 of company 1: invoices 900 (branch 1) and 901 (branch 2) and an order; the company's
// layouts 5 (branch 2) and 3 and 4 (company-wide); layout 3 has two procedures.
class RegistroEntregaTest : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    // Refers into t, so it has to stay declared after it: members are initialised in declaration
    // order.
    db::Database &db = t.db();

    RegistroEntregaTest()
    {
        // The order of these rows matters to the tests. Invoice 901 has SEQ 1 and 900 has SEQ 3,
        // so load order differs from number order, and order 50 sits between them as a document
        // that must give no sheet. Layout 4 is inserted before layout 3, so picking the lowest
        // code cannot pass merely by taking the first row inserted.
        const char *const rows[] = {
            "INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL) VALUES (1, 'DISTRIBUIDORA SUL'),"
            " (2, 'OUTRA EMPRESA')",
            "INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ CURITIBA'),"
            " (1, 2, 'FILIAL LONDRINA')",
            "INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
            " (1, 7, 'MERCADO BOM LTDA', 'BOM'), (1, 8, 'EMPORIO SAO JOAO', 'SJ')",
            "INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI) VALUES"
            " (1, 1, 77, 900, '1', 7), (1, 2, 78, 901, '1', 8)",
            "INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SERIE) VALUES"
            " (1, 50, 1, 7, '0')",
            "INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE, COD_FIL,"
            " TIPO, SEQ) VALUES (1, 12, 901, 'NF', '1', 2, '0', 1), (1, 12, 50, 'PD', '0', 1, '0', 2),"
            " (1, 12, 900, 'NF', '1', 1, '0', 3)",
            "INSERT INTO LG_LAYOUT_REG_ENTREGAS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT,"
            " DESCRICAO1, DESCRICAO2) VALUES (1, 2, 5, 'LONDRINA', 'SIM', 'NÃO'),"
            " (1, 0, 4, 'GERAL B', NULL, NULL), (1, 0, 3, 'GERAL A', 'SIM', 'NÃO')",
            "INSERT INTO LG_LAYOUT_REG_ENTREGAS_ITENS (COD_EMP, COD_DIV, COD_LAYOUT, CODIGO,"
            " DESCRICAO) VALUES (1, 0, 3, 1, 'Produtos conferidos na descarga?'),"
            " (1, 0, 3, 2, 'Motorista uniformizado?')",
        };
        // The literals hold accented text such as 'NÃO', hence the explicit decoding from UTF-8.
        for (const char *sql : rows)
            db.exec(QString::fromUtf8(sql));
        // Kept apart from the list above because its dates are bound as parameters. The null QTime
        // gives DATA midnight, while the departure carries a real time.
        db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, DATHORSAI, SITUACAO) VALUES"
                " (1, 12, ?, ?, '1')"_s,
                {QDateTime(QDate(2026, 3, 4), QTime()), QDateTime(QDate(2026, 3, 5), QTime(7, 30))});
    }

    // The condition is pasted into the SQL as it stands; the default one is true for every row and
    // so counts the whole table.
    int registros(const QString &where = u"1 = 1"_s)
    {
        return db.scalar(u"SELECT COUNT(*) FROM LG_REG_ENTREGAS WHERE "_s + where).toInt();
    }
};

// Covers both ways of choosing a layout. Branch 2 has its own layout 5, so invoice 901 uses it;
// branch 1 has none, so invoice 900 falls back to the company-wide ones, 3 and 4, and takes 3.
TEST_F(RegistroEntregaTest, EachInvoiceTakesItsBranchsLayoutElseTheCompanysLowestCode)
{
    const QList<RegistroEntregaImpresso> folhas =
        ImpRegistroEntrega(db, 1, 12, u"ANA"_s, kImpressao);
    ASSERT_EQ(folhas.size(), 2);
    // in the load's sequence: the branch 2 invoice first
    EXPECT_EQ(folhas[0].nf, 901);
    EXPECT_EQ(folhas[0].codLayout, 5);
    EXPECT_EQ(folhas[0].nomeLayout, u"LONDRINA"_s);
    EXPECT_EQ(folhas[1].nf, 900);
    EXPECT_EQ(folhas[1].codLayout, 3);
    EXPECT_EQ(folhas[1].codLanc, 77);
    // Sorted by entry, so 77 (invoice 900) comes before 78 (invoice 901), the reverse of the
    // sheets' order.
    QSqlQuery q = db.exec(u"SELECT COD_DIV, COD_LANC, COD_CLI, TIPO_DOC, COD_LAYOUT, USUARIO_CAD,"
                          " DATA_CAD FROM LG_REG_ENTREGAS ORDER BY COD_LANC"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toInt(), 77);
    EXPECT_EQ(q.value(2).toInt(), 7);
    EXPECT_EQ(q.value(3).toString().trimmed(), u"NF"_s);
    EXPECT_EQ(q.value(4).toInt(), 3);
    EXPECT_EQ(q.value(5).toString(), u"ANA"_s);
    EXPECT_TRUE(q.value(6).toDateTime().isValid());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    // Two records for three load documents: the order left none.
    EXPECT_FALSE(q.next());
    // the layout's procedures come with the registration, for the store's answers
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM LG_REG_ENTREGAS_ITENS_CONFOR WHERE COD_LANC = 77"_s)
                  .toInt(),
              2);
}

TEST_F(RegistroEntregaTest, AnInvoicePrintedTwiceIsRecordedOnce)
{
    ImpRegistroEntrega(db, 1, 12, u"ANA"_s, kImpressao);
    // Stands for data entered between two prints. If the second print replaced the record instead
    // of keeping it, this name would be lost and the last check would fail.
    db.exec(u"UPDATE LG_REG_ENTREGAS SET CONFERENTE_NOME = 'JOAO' WHERE COD_LANC = 77"_s);
    ImpRegistroEntrega(db, 1, 12, u"BETO"_s, kImpressao);
    EXPECT_EQ(registros(), 2);
    // Both records still carry the first user, so the print by BETO neither added rows nor
    // overwrote the existing ones.
    EXPECT_EQ(registros(u"USUARIO_CAD = 'ANA'"_s), 2);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM LG_REG_ENTREGAS_ITENS_CONFOR"_s).toInt(), 2);
    EXPECT_EQ(registros(u"CONFERENTE_NOME = 'JOAO'"_s), 1);
}

// On a database never analysed the sheets record and read each invoice by its key through the
// invoice's own index, not through one of the branch's (framework/testing/statement_plans.h).
TEST_F(RegistroEntregaTest, EachInvoiceIsReadByItsKeyNeverAnalysed)
{
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const QList<RegistroEntregaImpresso> folhas =
        ImpRegistroEntrega(db, 1, 12, u"ANA"_s, kImpressao);
    // Detached before the ASSERT, which can leave the test early, since gravador is a local that
    // dies with the test while db still belongs to the fixture.
    db.setStatementRecorder(nullptr);
    ASSERT_EQ(folhas.size(), 2);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(db, gravador.statements(), {u"NF_LANC"_s}));
}

TEST_F(RegistroEntregaTest, TheBuiltInSheetMatchesItsPageDump)
{
    // This first print only creates the records; the updates below need them to exist, and the
    // second print then has to show the stored answers.
    QList<RegistroEntregaImpresso> folhas = ImpRegistroEntrega(db, 1, 12, u"ANA"_s, kImpressao);
    db.exec(u"UPDATE LG_REG_ENTREGAS SET CONFERENTE_NOME = 'JOAO', HR_CHEGADA = '07:45'"
            " WHERE COD_LANC = 77"_s);
    // No entry is named in the condition, yet one row changes: only layout 3 has procedures, so
    // only entry 77 has rows here.
    db.exec(u"UPDATE LG_REG_ENTREGAS_ITENS_CONFOR SET COLUNA1 = 'X' WHERE ITEM = 1"_s);
    folhas = ImpRegistroEntrega(db, 1, 12, u"ANA"_s, kImpressao);
    ASSERT_EQ(folhas.size(), 2);
    tarvo::testing::expectMatchesGolden(report::dumpPages(folhas[1].documento),
                                        TARVO_TEST_DATA "/registro_entregas.dump"_L1);
}

TEST_F(RegistroEntregaTest, AStoredTemplateLaysTheSheetOutAndABrokenOneRecordsNothing)
{
    // A template with a single field in its detail band, so the dumped page must hold exactly one
    // text, the customer of invoice 901.
    report::ReportTemplate proprio;
    proprio.detail.heightMm = 5;
    report::BandItem campo;
    campo.source = report::TextSource::Field;
    campo.field = u"CLIENTE"_s;
    campo.element.widthMm = 80;
    proprio.detail.items.push_back(campo);
    db.exec(u"UPDATE LG_LAYOUT_REG_ENTREGAS SET TEMPLATE = ? WHERE COD_LAYOUT = 5"_s,
            {report::templateToText(proprio).toUtf8()});
    const QList<RegistroEntregaImpresso> folhas =
        ImpRegistroEntrega(db, 1, 12, u"ANA"_s, kImpressao);
    ASSERT_EQ(folhas.size(), 2);
    const QStringList textos = tarvo::testing::dumpTexts(report::dumpPages(folhas[0].documento));
    EXPECT_EQ(textos, QStringList{u"EMPORIO SAO JOAO"_s});

    // Clears what the successful print recorded; otherwise the final count of zero could not show
    // that the failing print left nothing.
    db.exec(u"DELETE FROM LG_REG_ENTREGAS"_s);
    db.exec(u"DELETE FROM LG_REG_ENTREGAS_ITENS_CONFOR"_s);
    // Layout 3 serves invoice 900, the second sheet. The first one, 901, still has a good
    // template, so the zero count below also proves that no record of an earlier sheet survives
    // the failure.
    db.exec(u"UPDATE LG_LAYOUT_REG_ENTREGAS SET TEMPLATE = ? WHERE COD_LAYOUT = 3"_s,
            {QByteArray("{ not a template")});
    try {
        ImpRegistroEntrega(db, 1, 12, u"ANA"_s, kImpressao);
        // Reached only when nothing was thrown. FAIL() returns from the test rather than throwing,
        // so the handler below does not see it.
        FAIL() << "a broken template printed";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(u"Layout de Registro de Entregas \"GERAL A\": "_s))
            << e.message().toStdString();
    }
    EXPECT_EQ(registros(), 0);
}

TEST_F(RegistroEntregaTest, TheBuiltInLayoutIsSeededOnlyForCompaniesWithout)
{
    EXPECT_TRUE(ExisteLayoutRegistroEntrega(db, 1));
    EXPECT_FALSE(ExisteLayoutRegistroEntrega(db, 2));
    SemeiaLayoutRegistroEntrega(db);
    // The second call must find company 2 already served and add nothing, which the single row
    // read below confirms.
    SemeiaLayoutRegistroEntrega(db);
    EXPECT_TRUE(ExisteLayoutRegistroEntrega(db, 2));
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM LG_LAYOUT_REG_ENTREGAS WHERE COD_EMP = 1"_s).toInt(),
              3);
    QSqlQuery q = db.exec(u"SELECT COD_DIV, COD_LAYOUT, NOME_LAYOUT, TEMPLATE FROM"
                          " LG_LAYOUT_REG_ENTREGAS WHERE COD_EMP = 2"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
    EXPECT_EQ(q.value(1).toInt(), 6); // above the table's greatest code
    EXPECT_EQ(q.value(2).toString(), nomeLayoutRegistroPadrao());
    // The seeded template is stored as text and has to parse back, or the built-in layout could
    // not be printed.
    EXPECT_NO_THROW(report::templateFromText(QString::fromUtf8(q.value(3).toByteArray())));
    EXPECT_FALSE(q.next());
}

TEST_F(RegistroEntregaTest, AnInvoiceWithoutItsEntryIsNamedAndNothingIsRecorded)
{
    // Removes the entry of the second sheet only. Invoice 901 keeps its own, so the zero count at
    // the end shows that the load is recorded as a whole or not at all.
    db.exec(u"DELETE FROM NF_LANC WHERE NF = 900"_s);
    try {
        ImpRegistroEntrega(db, 1, 12, u"ANA"_s, kImpressao);
        FAIL() << "printed without the invoice";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(),
                  u"Nota fiscal 900 da filial 1 não encontrada para o Registro de Entregas."_s);
    }
    EXPECT_EQ(registros(), 0);
}

} // namespace
