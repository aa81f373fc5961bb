/*
 * Reads the rows of a scattered list of numbers through a few ranges of the key instead of one
 * read per number. keyRanges sorts the numbers, drops repeats and joins neighbours that lie close
 * enough; forEachRowByKeyRanges reads with such ranges and hands over the rows whose number was
 * asked for.
 */
#include "framework/db/database.h"
#include "framework/db/key_ranges.h"
#include "framework/testing/test_database.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tarvo;
using namespace tarvo::db;
using namespace Qt::StringLiterals;

TEST(KeyRanges, NumbersCloserThanTheGapShareARange)
{
    using Ranges = QList<std::pair<int, int>>;
    // The limit itself still joins: 1 and 1 + kGapInsideAKeyRange share a range, and one more
    // splits them. In the unsorted case the gaps are 7 and 18, so 5, 12 and 30 give the single
    // range 5 to 30.
    const struct {
        const char *caso;
        QList<int> numbers;
        Ranges ranges;
    } cases[] = {
        {"none", {}, {}},
        {"one", {7}, {{7, 7}}},
        {"unsorted, repeated", {30, 5, 30, 12}, {{5, 30}}},
        {"a gap of the limit", {1, 1 + kGapInsideAKeyRange}, {{1, 1 + kGapInsideAKeyRange}}},
        {"a gap past the limit", {1, 2 + kGapInsideAKeyRange},
         {{1, 1}, {2 + kGapInsideAKeyRange, 2 + kGapInsideAKeyRange}}},
        {"negative", {-5, -3, 400}, {{-5, -3}, {400, 400}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(keyRanges(c.numbers), c.ranges);
    }
}

// Only the rows of the numbers asked for, of the company, under the extra condition: the other
// numbers inside a range and the other company's rows are left out.
TEST(KeyRanges, RowsOfTheNumbersAskedForOnly)
{
    tarvo::testing::TestDatabase t(
        u"CREATE TABLE LINHAS (EMP INTEGER NOT NULL, NUM INTEGER NOT NULL, ITEM INTEGER NOT NULL,"
        " TIPO CHAR(1), PRIMARY KEY (EMP, NUM, ITEM));"_s);
    Database &db = t.db();
    for (const int num : {1, 2, 3, 50, 300, 301})
        for (const int item : {1, 2})
            for (const int emp : {1, 2})
                db.exec(u"INSERT INTO LINHAS (EMP, NUM, ITEM, TIPO) VALUES (?, ?, ?, ?)"_s,
                        {emp, num, item, item == 1 ? u"A"_s : u"B"_s});
    const auto read = [&](const QList<int> &numbers, const QString &condition,
                          const QVariantList &values) {
        QList<std::pair<int, int>> rows;
        forEachRowByKeyRanges(
            db, u"SELECT L.NUM, L.ITEM FROM LINHAS L"_s, u"L.EMP"_s, 1, u"L.NUM"_s, numbers,
            [&](const QSqlQuery &q) { rows.append({q.value(0).toInt(), q.value(1).toInt()}); },
            condition, values);
        // Sorted here so the checks do not depend on the order in which the rows are handed over.
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    using Rows = QList<std::pair<int, int>>;
    EXPECT_EQ(read({50, 1, 301}, {}, {}), (Rows{{1, 1}, {1, 2}, {50, 1}, {50, 2}, {301, 1},
                                                {301, 2}}));
    // The condition is added to the WHERE, so it brings its own leading AND, and its value goes in
    // the separate list. Item 2 is the one of type B.
    EXPECT_EQ(read({3, 300}, u" AND L.TIPO = ?"_s, {u"B"_s}), (Rows{{3, 2}, {300, 2}}));
    // No numbers means no rows, not the whole company.
    EXPECT_EQ(read({}, {}, {}), Rows{});
}
