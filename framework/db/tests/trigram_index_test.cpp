#include "framework/db/trigram_index.h"

#include <gtest/gtest.h>

using namespace tarvo;

// The index is asked only for what every matching text holds: the words of three characters
// or more between the pattern's wildcards, quoted as FTS5 phrases.
TEST(TrigramIndex, AsksForTheWordsOfThreeCharactersBetweenTheWildcards)
{
    struct Case {
        const char16_t *pattern;
        const char16_t *query;
    };
    const Case cases[] = {
        {u"%ACUCAR%", u"\"ACUCAR\""},
        {u"ACUCAR%", u"\"ACUCAR\""},
        {u"%GELEIA DE JABUTICABA%", u"\"GELEIA\" \"JABUTICABA\""},
        {u"%SUCO_DE%UVA%", u"\"SUCO\" \"UVA\""},
        {u"%CAFE \"EXTRA\"%", u"\"CAFE\" \"\"\"EXTRA\"\"\""},
        {u"%100%", u"\"100\""},
        {u"%AB%", u""},
        {u"%C%R%", u""},
        {u"%A_C%", u""},
        {u"%\U0001D49C\U0001D49C%", u""},
        {u"%\U0001D49C\U0001D49C\U0001D49C%", u"\"\U0001D49C\U0001D49C\U0001D49C\""},
        {u"%UVA UVA%", u"\"UVA\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(db::trigramMatchQuery(QString::fromUtf16(c.pattern)), QString::fromUtf16(c.query))
            << QString::fromUtf16(c.pattern).toStdString();
}
