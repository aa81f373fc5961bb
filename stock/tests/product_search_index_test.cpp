/*
 * Checks that the indexed product search returns the same products as a plain accent-folding LIKE
 * over the table. Each test seeds a new database, and expectSameAsLike runs a list of texts
 * through the search, in both its modes, and through the reopening query, comparing each with
 * byLike. The tests repeat this after seeding, after changes to the products and after the index
 * is rebuilt by a schema upgrade. The last one reads the query plan, because equal results cannot
 * show whether the index was used.
 */
#include "stock/product_query.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/schema.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <algorithm>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Descriptions with accents, cases, quotes, and LIKE's own characters; company 2 holds a copy
// of one of them, which company 1 must never find.
void seed(db::Database &db)
{
    // Position gives the code, starting at 1, and the tests expect fixed codes: AÇÚCAR CRISTAL is
    // 1 and SUCO_DE_UVA is 7. Add new descriptions at the end.
    const char16_t *const descriptions[] = {u"AÇÚCAR CRISTAL",
                                            u"açúcar mascavo",
                                            u"PÃO DE AÇÚCAR",
                                            u"ARROZ AGULHINHA",
                                            u"CAFÉ \"EXTRA\" FORTE",
                                            u"TOALHA 100% ALGODÃO",
                                            u"SUCO_DE_UVA",
                                            u"ÓLEO DE SOJA",
                                            u"ÁGUA MINERAL",
                                            u"Linguiça Toscana",
                                            u"CAMARÃO 7/8",
                                            u"AÇAÍ",
                                            u"ÑANDU",
                                            u"ae"};
    int code = 0;
    for (const char16_t *d : descriptions)
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES (1, ?, ?)"_s,
                {++code, QString::fromUtf16(d)});
    // Product 99 has a NULL description, which no text may find but which must not upset the index
    // either. With these two rows the table holds 14 + 2 = 16.
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES (1, 99, NULL),"
            " (2, 1, 'AÇÚCAR CRISTAL')"_s);
}

QList<int> codes(QSqlQuery q, int column)
{
    // Sorted because the queries compared do not promise the same order. Duplicates are kept, so a
    // product returned twice makes the comparison fail.
    QList<int> out;
    while (q.next())
        out << q.value(column).toInt();
    std::sort(out.begin(), out.end());
    return out;
}

// What the search found before the index: every product of the company through the folded
// LIKE alone.
QList<int> byLike(db::Database &db, const QString &pattern)
{
    return codes(db.exec(u"SELECT P.COD_PROD FROM CE_PRODUTOS P WHERE P.COD_EMP = 1 AND "
                         "UPPER(P.DESCRICAO) LIKE ? AND tarvo_fold(P.DESCRICAO) LIKE "
                         "tarvo_fold(?)"_s,
                         {db::likeSkeleton(pattern), pattern}),
                 0);
}

QList<int> bySearch(db::Database &db, const QString &text, bool anywhere)
{
    // semelhanca chooses between the text anywhere in the description, compared below with %text%,
    // and at its start, compared with text%.
    FiltroConsultaProduto filtro;
    filtro.company = 1;
    filtro.texto = text;
    filtro.semelhanca = anywhere;
    const ComandoSql c = MontaConsultaProduto(db.dialect(), filtro);
    // Column 14 of the search's result holds the product code. A change to its select list has to
    // be followed here and in byReopening.
    return codes(db.exec(c.sql, c.params), 14);
}

QList<int> byReopening(db::Database &db, const QString &text)
{
    // There is no start-only form here: a reopened search is compared with the text anywhere.
    const ComandoSql c = MontaConsultaReabertura(db.dialect(), 1, text, ModoConsulta::Geral);
    return codes(db.exec(c.sql, c.params), 14);
}

// The list mixes texts shorter than three characters, which cannot use the index, with longer
// ones. Those with % and _ must act as wildcards, and quotes and backslashes must not break the
// query. The last text ends in a backslash, which puts it right before the % added to the pattern.
// "naoexiste" covers the empty result.
const char16_t *const kTexts[] = {u"acucar",
                                  u"AÇÚCAR",
                                  u"çúc",
                                  u"ucar cr",
                                  u"de",
                                  u"a",
                                  u"Ã",
                                  u"ão",
                                  u"100%",
                                  u"0% a",
                                  u"suco_de",
                                  u"o_de",
                                  u"c%r",
                                  u"%",
                                  u"_",
                                  u"\"extra",
                                  u"a\" f",
                                  u"agua",
                                  u"ÁGUA MIN",
                                  u"LINGUIÇA",
                                  u"toscana",
                                  u"7/8",
                                  u"nandu",
                                  u"ÑAN",
                                  u"açaí",
                                  u"ae",
                                  u"naoexiste",
                                  u"ar a",
                                  u"pão de açúcar",
                                  u"de acucar",
                                  u"cafe \"extra\" f",
                                  u"açúcar  cristal",
                                  u"o\\ de",
                                  u"cristal\\"};

// when names the stage of the test, so that a failure tells which state of the table and which
// text disagreed.
void expectSameAsLike(db::Database &db, const char *when)
{
    for (const char16_t *t : kTexts) {
        const QString text = QString::fromUtf16(t);
        EXPECT_EQ(bySearch(db, text, true), byLike(db, u'%' + text + u'%'))
            << when << ": anywhere " << text.toStdString();
        EXPECT_EQ(bySearch(db, text, false), byLike(db, text + u'%'))
            << when << ": start " << text.toStdString();
        EXPECT_EQ(byReopening(db, text), byLike(db, u'%' + text + u'%'))
            << when << ": reopening " << text.toStdString();
    }
}

struct Fixture {
    TestDatabase t{{app::registerAppSchema, registerStockSchema}};
    db::Database &db() { return t.db(); }
};

} // namespace

// The indexed search finds what the folded LIKE over every product found, for accents, case,
// one- and two-character texts and LIKE's own characters, which stay wildcards as they were.
TEST(ProductSearchIndex, FindsWhatTheFoldedLikeFound)
{
    Fixture f;
    seed(f.db());
    expectSameAsLike(f.db(), "seeded");
    // Fixed codes as well, since two queries that both found nothing would still agree. The list
    // would hold a second 1 if company 2's copy slipped in.
    EXPECT_EQ(bySearch(f.db(), u"acucar"_s, true), (QList<int>{1, 2, 3}));
    EXPECT_EQ(bySearch(f.db(), u"100%"_s, true), (QList<int>{6}));
    // The underscore stands for any one character, so "o_de" finds PÃO DE and ÓLEO DE as well as
    // SUCO_DE.
    EXPECT_EQ(bySearch(f.db(), u"o_de"_s, true), (QList<int>{3, 7, 8}));
}

// Inserts, changes of the description or of the key, and deletes keep the index in step.
TEST(ProductSearchIndex, FollowsEveryChangeOfTheProducts)
{
    Fixture f;
    db::Database &db = f.db();
    seed(db);
    // Each statement touches the index differently: a new description, a new key with the same
    // description, a change to neither, a delete and an insert. Product 1 must stop matching
    // "acucar", and product 2 must be found as 50.
    db.exec(u"UPDATE CE_PRODUTOS SET DESCRICAO = 'GELEIA DE AMORA' WHERE COD_EMP = 1 AND "
            "COD_PROD = 1"_s);
    db.exec(u"UPDATE CE_PRODUTOS SET COD_PROD = 50 WHERE COD_EMP = 1 AND COD_PROD = 2"_s);
    db.exec(u"UPDATE CE_PRODUTOS SET UNID = 'KG' WHERE COD_EMP = 1"_s);
    db.exec(u"DELETE FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 3"_s);
    db.exec(
        u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES (1, 60, 'Açucareiro')"_s);
    expectSameAsLike(db, "changed");
    EXPECT_EQ(bySearch(db, u"acucar"_s, true), (QList<int>{50, 60}));
    EXPECT_EQ(bySearch(db, u"amora"_s, true), (QList<int>{1}));
}

// A database whose products were there before the index gets it built over them when its
// schema is brought up to date.
TEST(ProductSearchIndex, IsBuiltOverTheProductsThereWhenTheSchemaIsUpgraded)
{
    Fixture f;
    db::Database &db = f.db();
    if (TestDatabase::onPostgres()) {
        db.exec(u"DROP INDEX PRODUTOS_DESCRICAO_TRGM"_s);
    } else {
        // The triggers go as well as the table, so that the inserts in seed do not try to write to
        // an index table that is gone.
        for (const char *trigger : {"_AI", "_AU", "_AD"})
            db.exec(u"DROP TRIGGER PRODUTOS_DESCRICAO_TRGM"_s + QLatin1String(trigger));
        db.exec(u"DROP TABLE PRODUTOS_DESCRICAO_TRGM"_s);
    }
    // Seeding comes after the drop and before applySchema; in any other order the products would
    // not be older than the index.
    seed(db);
    db::applySchema(db);
    expectSameAsLike(db, "upgraded");
    EXPECT_EQ(bySearch(db, u"acucar"_s, true), (QList<int>{1, 2, 3}));
    if (TestDatabase::onPostgres()) {
        // PostgreSQL gives the same rows with or without an index, so its presence has to be
        // checked by itself. The name is in lower case because unquoted identifiers are folded to
        // it.
        EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM pg_indexes WHERE indexname = "
                            "'produtos_descricao_trgm'"_s)
                      .toInt(),
                  1);
    } else {
        // Every product has its row, including the one with a NULL description and the one of
        // company 2: 14 + 2 = 16.
        EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PRODUTOS_DESCRICAO_TRGM"_s).toInt(), 16);
    }
}

// A text of three characters or more reads the index, not every product; a shorter one keeps
// the plain search.
TEST(ProductSearchIndex, ATextOfThreeCharactersReadsTheIndex)
{
    if (TestDatabase::onPostgres())
        GTEST_SKIP() << "the plan of a tiny table on PostgreSQL is a plain scan";
    Fixture f;
    db::Database &db = f.db();
    // Explains the very statement the search would run, with the same parameters. In SQLite's
    // EXPLAIN QUERY PLAN, column 3 carries the readable detail of each step.
    const auto plan = [&](const QString &text) {
        FiltroConsultaProduto filtro;
        filtro.company = 1;
        filtro.texto = text;
        const ComandoSql c = MontaConsultaProduto(db.dialect(), filtro);
        QSqlQuery q = db.exec(u"EXPLAIN QUERY PLAN "_s + c.sql, c.params);
        QString out;
        while (q.next())
            out += q.value(3).toString() + u'\n';
        return out;
    };
    // SQLite writes VIRTUAL TABLE in the plan when it reads the index table. Six characters reach
    // it; the two of "ac" do not.
    EXPECT_TRUE(plan(u"acucar"_s).contains(u"VIRTUAL TABLE"_s)) << plan(u"acucar"_s).toStdString();
    EXPECT_FALSE(plan(u"ac"_s).contains(u"VIRTUAL TABLE"_s)) << plan(u"ac"_s).toStdString();
}
