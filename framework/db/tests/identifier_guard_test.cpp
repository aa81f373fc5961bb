/*
 * Checks the two ways a table name reaches SQL text: checkedIdentifier for a table that must exist
 * already, quotedNewIdentifier for one about to be created. Both take the pattern branchTable
 * gives, and both throw when the name does not fit it. A name that fits comes back in double
 * quotes, ready to be put into a statement.
 */
#include "framework/core/errors.h"
#include "framework/db/identifier_guard.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::TestDatabase;
using namespace Qt::StringLiterals;

namespace {

const QRegularExpression &branchTable()
{
    // The pattern has no anchors, so by itself it would also be found inside a longer name;
    // identifierFits has to demand that the whole name match.
    static const QRegularExpression re(u"MXF_TMP_PIS_COFINS_E[0-9]+_F[0-9]+"_s);
    return re;
}

struct NameCase {
    const char *name;
    bool fits;
};

void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << c.name;
}

class IdentifierFits : public ::testing::TestWithParam<NameCase> {};

TEST_P(IdentifierFits, OnlyTheWholePatternOfPlainCharacters)
{
    EXPECT_EQ(identifierFits(QString::fromUtf8(GetParam().name), branchTable()), GetParam().fits);
}

// The refused names cover lower case, a character too many at either end, and a fitting name
// followed by more SQL or a quote.
INSTANTIATE_TEST_SUITE_P(
    Names, IdentifierFits,
    ::testing::Values(NameCase{"MXF_TMP_PIS_COFINS_E1_F3", true},
                      NameCase{"MXF_TMP_PIS_COFINS_E12_F305", true},
                      NameCase{"mxf_tmp_pis_cofins_e1_f3", false},
                      NameCase{"MXF_TMP_PIS_COFINS_E1_F3X", false},
                      NameCase{"XMXF_TMP_PIS_COFINS_E1_F3", false},
                      NameCase{"MXF_TMP_PIS_COFINS_E1_F3; DROP TABLE TMENU", false},
                      NameCase{"MXF_TMP_PIS_COFINS_E1_F3\"", false},
                      NameCase{"TMENU", false}, NameCase{"", false}));

TEST(IdentifierGuard, RefusesANameOutsideThePatternBeforeAnyStatement)
{
    TestDatabase t;
    Database &db = t.db();
    StatementRecorder recorder;
    db.setStatementRecorder(&recorder);
    // The second name starts with one that fits, so a match on the beginning alone would let it
    // through.
    for (const QString &name : {u"TMENU"_s, u"MXF_TMP_PIS_COFINS_E1_F1 --"_s}) {
        EXPECT_THROW(checkedIdentifier(db, name, branchTable()), Error);
        EXPECT_THROW(quotedNewIdentifier(db, name, branchTable()), Error);
    }
    db.setStatementRecorder(nullptr);
    EXPECT_TRUE(recorder.statements().empty());
}

TEST(IdentifierGuard, QuotesAnExistingTableAndRefusesAMissingOne)
{
    TestDatabase t;
    Database &db = t.db();
    const QString name = u"MXF_TMP_PIS_COFINS_E1_F3"_s;
    try {
        checkedIdentifier(db, name, branchTable());
        FAIL() << "a missing table was taken";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Objeto MXF_TMP_PIS_COFINS_E1_F3 não encontrado no banco de dados."_s);
    }
    // The table is still missing here and this call does not mind, unlike checkedIdentifier just
    // above.
    const QString created = quotedNewIdentifier(db, name, branchTable());
    db.exec(u"CREATE TABLE %1 (CODIGO_PRODUTO INTEGER)"_s.arg(created));
    EXPECT_TRUE(catalogueHasObject(db, name));
    const QString quoted = checkedIdentifier(db, name, branchTable());
    EXPECT_EQ(quoted, created);
    EXPECT_TRUE(quoted.startsWith(u'"') && quoted.endsWith(u'"'));
    // The quoted name and the unquoted one are the same table on both engines.
    db.exec(u"INSERT INTO %1 (CODIGO_PRODUTO) VALUES (7)"_s.arg(quoted));
    EXPECT_EQ(db.scalar(u"SELECT CODIGO_PRODUTO FROM MXF_TMP_PIS_COFINS_E1_F3"_s).toInt(), 7);
}

} // namespace
