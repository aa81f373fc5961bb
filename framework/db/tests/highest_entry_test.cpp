// The highest entry of an index as highestEntry reads it, on both engines: the value, and one
// entry read never analysed and analysed, in the first run's plan and the reused one, for a
// number over every company, a company's key beside a big company numbered above it, and a
// partial index of the rows that count.

#include "framework/db/highest_entry.h"

#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Loads numbered over every company, as the load number is, as wide as a load's row, and the
// open ones apart, by company and over every company.
const char *const schema = R"(
CREATE TABLE CARGA (
  COD_EMP INTEGER NOT NULL,
  NUMERO INTEGER NOT NULL,
  DATA TIMESTAMP,
  COD_VEI INTEGER,
  COD_MOT INTEGER,
  SITUACAO CHAR(1),
  OBS VARCHAR(200),
  PRIMARY KEY (COD_EMP, NUMERO)
);
CREATE UNIQUE INDEX CARGA_NUMERO ON CARGA (NUMERO);
CREATE INDEX CARGA_DATA ON CARGA (COD_EMP, DATA);
CREATE INDEX CARGA_ABERTA ON CARGA (COD_EMP, NUMERO) WHERE SITUACAO <> 'F';
CREATE INDEX CARGA_ABERTA_NUMERO ON CARGA (NUMERO) WHERE SITUACAO <> 'F';
)";

} // namespace

// Each read is one entry; written as an equality on the company, PostgreSQL's reused plan,
// analysed, walked the number's own index (or the open ones') past the big company's loads.
TEST(HighestEntry, OneEntryOfTheIndexWhateverTheOtherCompaniesHold)
{
    TestDatabase t(QString::fromUtf8(schema));
    db::Database &db = t.db();
    // Loads 1001 to 4000: company 2 holds every third of the first 270, company 1 the rest;
    // company 2's loads up to 1150 are finished.
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000)"
            " INSERT INTO CARGA (COD_EMP, NUMERO, DATA, COD_VEI, COD_MOT, SITUACAO, OBS) SELECT"
            " CASE WHEN I <= 270 AND I % 3 = 0 THEN 2 ELSE 1 END, 1000 + I, ?, 1 + I % 40,"
            " 1 + I % 60, CASE WHEN I <= 150 OR I > 2990 THEN 'F' ELSE 'A' END, ? FROM N"_s,
            {QDateTime(QDate(2026, 11, 3), QTime(9, 0)), QString(120, u'X')});
    const QString aberta = u"SITUACAO <> 'F'"_s;
    const struct {
        const char *caso;
        QString terms;
        std::optional<int> company;
        int maior; // 0: none
    } casos[] = {
        {"over every company", {}, std::nullopt, 4000},
        {"the small company", {}, 2, 1270},
        {"the big company", {}, 1, 4000},
        {"a company with none", {}, 3, 0},
        {"the open ones over every company", aberta, std::nullopt, 3990},
        {"the small company's open ones", aberta, 2, 1270},
        {"the big company's open ones", aberta, 1, 3990},
        {"a company with none open", aberta, 3, 0},
    };
    std::vector<db::RecordedStatement> lidos;
    for (const auto &c : casos) {
        const db::HighestEntryRead r = db::highestEntry(
            db,
            {.column = u"NUMERO"_s, .table = u"CARGA"_s, .terms = c.terms, .company = c.company});
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        const QVariant v = db.scalar(r.sql, r.values);
        db.setStatementRecorder(nullptr);
        EXPECT_EQ(v.isNull() ? 0 : v.toInt(), c.maior) << c.caso;
        lidos.insert(lidos.end(), gravador.statements().begin(), gravador.statements().end());
    }
    tarvo::testing::ReportScans(tarvo::testing::ReadsOfMoreEntries(db, lidos, u"carga"_s, 1),
                                "highest entry, never analysed");
    tarvo::testing::ReportScansFreshRestoredThenAnalysed(db, lidos, {u"CARGA"_s}, "highest entry");
    tarvo::testing::ReportScans(tarvo::testing::ReadsOfMoreEntries(db, lidos, u"carga"_s, 1),
                                "highest entry, analysed");
}
