// A customer read by its whole key (db::customerByKey) on a register of a real company's size
// that was never analysed, on a database brought up to date from before the code's index.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

bool temIndice(db::Database &db, const QString &nome)
{
    return db.engine() == db::Engine::Postgres
               ? db.scalar(u"SELECT COUNT(*) FROM pg_indexes WHERE indexname = ?"_s,
                           {nome.toLower()})
                         .toInt() == 1
               : db.scalar(u"SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?"_s,
                           {nome})
                         .toInt() == 1;
}

// The register as a version before the code's index left it: the reserved customers' own
// partial index beside the new customer's counter.
void comoAntes(db::Database &db)
{
    db.exec(u"DROP INDEX TCLIENTES_CLI_EMP"_s);
    db.exec(u"CREATE UNIQUE INDEX TCLIENTES_RESERVADOS ON TCLIENTES (COD_CLI, COD_EMP)"
            " WHERE COD_CLI IN (999998, 999999)"_s);
}

} // namespace

// 12,000 customers of twenty sellers (the sellers' index one entry a seller, shallower than the
// key's), the reserved consumers of two companies and a code in both: brought up to date, the
// reserved customers' index is gone, and each customer is found by its whole key, the reserved
// ones and another company's of the same code too, through the code's index,
// in the first run's plan and the reused one, never analysed and analysed.
TEST(ClientePorChave, IsReadThroughTheCodesIndexOnADatabaseBroughtUpToDate)
{
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema}};
    db::Database &db = t.db();
    comoAntes(db);
    db.exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 12000)"
            " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, VENDEDOR) SELECT 1, X,"
            " 'CLIENTE ' || X, X % 20 FROM N"_s);
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES"
            " (1, 999999, 'CONSUMIDOR'), (1, 999998, 'CONSUMIDOR PDV'),"
            " (2, 999999, 'CONSUMIDOR DA OUTRA'), (2, 5, 'DA OUTRA EMPRESA')"_s);
    db::applySchema(db);
    EXPECT_FALSE(temIndice(db, u"TCLIENTES_RESERVADOS"_s));
    EXPECT_TRUE(temIndice(db, u"TCLIENTES_CLI_EMP"_s));
    struct Caso {
        int empresa;
        int cliente;
        const char *nome; // nullptr: none
    };
    const Caso casos[] = {
        {1, 5, "CLIENTE 5"},
        {2, 5, "DA OUTRA EMPRESA"},
        {1, 11999, "CLIENTE 11999"},
        {1, 999999, "CONSUMIDOR"},
        {2, 999999, "CONSUMIDOR DA OUTRA"},
        {1, 999998, "CONSUMIDOR PDV"},
        {2, 999998, nullptr},
        {3, 5, nullptr},
    };
    const QString sql = u"SELECT NOME_FANTASIA FROM TCLIENTES WHERE "_s + db::customerByKey(db);
    // Each case recorded apart, so that each is planned with its own values.
    std::vector<db::RecordedStatement> lidos;
    for (const Caso &c : casos) {
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        QSqlQuery q = db.exec(sql, {c.empresa, c.cliente});
        const QString nome = q.next() ? q.value(0).toString() : u"(nenhum)"_s;
        db.setStatementRecorder(nullptr);
        EXPECT_EQ(nome, c.nome ? QString::fromUtf8(c.nome) : u"(nenhum)"_s)
            << c.empresa << "/" << c.cliente;
        for (const db::RecordedStatement &st : gravador.statements())
            lidos.push_back(st);
    }
    ASSERT_EQ(lidos.size(), std::size(casos));
    tarvo::testing::ReportScans(tarvo::testing::ReadsOfRecordedNotThroughIndexes(
                                    db, lidos, u"tclientes"_s,
                                    {u"tclientes_cli_emp"_s, u"tclientes_codigo"_s}),
                                "through another index, never analysed");
    tarvo::testing::ReportScansFreshThenAnalysed(db, lidos, {u"TCLIENTES"_s}, "customer by key");
}
