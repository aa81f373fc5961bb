// The test boletos' title counter's floor, a company's highest test title, over the plans of both
// engines: one entry of the test titles' own index read from the company's top, whatever
// ordinary titles it and the other companies number above them, never analysed and analysed,
// in the first run's plan and in the one PostgreSQL reuses.

#include "collection/boleto_numeros.h"

#include "collection/collection_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "receivables/receivables_schema.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// `quantos` titles of the company numbered from `primeiro`, of the type as stored.
void titulos(db::Database &db, int empresa, int primeiro, int quantos, const QString &tipo)
{
    db.exec(u"WITH RECURSIVE N (X) AS (SELECT 0 UNION ALL SELECT X + 1 FROM N WHERE X < ?)"
            " INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, SITUACAO)"
            " SELECT ?, 1, ? + X, ?, '1', 7, 'A' FROM N"_s,
            {quantos - 1, empresa, primeiro, tipo});
}

// The reads of the titles among the statements the counter ran (its own table's are left
// out: a plan run under EXPLAIN ANALYZE would move it).
std::vector<db::RecordedStatement> leiturasDosTitulos(const db::StatementRecorder &gravador)
{
    std::vector<db::RecordedStatement> lidos;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"FROM CR_TITULO"_s))
            lidos.push_back(st);
    return lidos;
}

// SQLite's plan: one search of the test titles' index by the company, with no sort over it.
void confereSqlite(db::Database &db, const db::RecordedStatement &st, const std::string &quando)
{
    QSqlQuery plan = db.exec(u"EXPLAIN QUERY PLAN "_s + st.sql, st.firstValues);
    QStringList linhas;
    while (plan.next())
        linhas << plan.value(3).toString();
    ASSERT_EQ(linhas.size(), 1) << quando << ": " << linhas.join(u'\n').toStdString();
    EXPECT_TRUE(linhas.first().contains(u"INDEX CR_TITULO_BOLETO_TESTE (COD_EMP=?"_s))
        << quando << ": " << linhas.first().toStdString();
}

} // namespace

// A database from before the test titles had an index of their own, brought up to date: a small
// company's few test titles under thousands of its ordinary ones, a big company's under more,
// one stored padded to the column's width as a copied database may hold it. Each company's
// next test title follows its own highest one, read as that one entry.
TEST(ObtemProximoTituloBoletoTestePlanos, TheFloorIsTheCompanysTopTestTitleAboveOrdinaryOnes)
{
    TestDatabase t{{app::registerAppSchema, receivables::registerReceivablesSchema,
                    collection::registerCollectionSchema}};
    db::Database &db = t.db();
    db.exec(u"DROP INDEX CR_TITULO_BOLETO_TESTE"_s);
    titulos(db, 1, 1, 30, u"BT"_s);
    titulos(db, 1, 31, 3000, u"NF"_s);
    titulos(db, 2, 1, 499, u"BT"_s);
    titulos(db, 2, 500, 1, u"BT  "_s);
    titulos(db, 2, 501, 6000, u"NF"_s);
    titulos(db, 3, 1, 200, u"NF"_s);
    db::applySchema(db);
    const struct {
        const char *caso;
        int empresa;
        int proximo;
    } casos[] = {
        {"the small company", 1, 31},
        {"the big company, its highest stored padded", 2, 501},
        {"a company with ordinary titles only", 3, 1},
        {"a company with no titles", 4, 1},
    };
    std::vector<std::vector<db::RecordedStatement>> lidos;
    for (const auto &c : casos) {
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        EXPECT_EQ(receivables::ObtemProximoTituloBoletoTeste(db, c.empresa), c.proximo)
            << c.caso;
        db.setStatementRecorder(nullptr);
        lidos.push_back(leiturasDosTitulos(gravador));
        ASSERT_EQ(lidos.back().size(), 1u) << c.caso;
    }
    for (const std::string quando : {"never analysed", "analysed"}) {
        if (quando == "analysed")
            db::updateStatistics(db);
        for (size_t i = 0; i < lidos.size(); ++i) {
            const std::string contexto = std::string(casos[i].caso) + ", " + quando;
            tarvo::testing::ReportScans(
                quando == "analysed"
                    ? tarvo::testing::ScansOfBigTables(db, lidos[i], {u"CR_TITULO"_s})
                    : tarvo::testing::ScansWhenFreshAtAnySize(db, lidos[i], {u"CR_TITULO"_s}),
                contexto);
            tarvo::testing::ReportScans(
                tarvo::testing::ReadsOfMoreEntries(db, lidos[i], u"cr_titulo"_s, 1), contexto);
            if (db.engine() != db::Engine::Postgres)
                confereSqlite(db, lidos[i].front(), contexto);
        }
    }
}
