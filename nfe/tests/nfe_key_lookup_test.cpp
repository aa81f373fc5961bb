/*
 * Generates the electronic invoices of two launches and checks that each access key leads back to
 * its own invoice's number, while an unknown key gives an empty string.
 */
#include "nfe/nfe_key_lookup.h"

#include "nfe/tests/nfe_generation_support.h"

#include <gtest/gtest.h>

using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

TEST(RetornaNFPelaChaveNFe, GivesTheNumberOfTheKeyAndNothingForAnUnknownKey)
{
    Geracao g;
    FixtureInvoice a = notaCom(1);
    a.nf = 123;
    FixtureInvoice b = notaCom(1);
    b.nf = 124;
    const int lancA = g.f.addInvoice(a);
    const int lancB = g.f.addInvoice(b);
    g.gera();
    // The lookups need a complete key, which has 44 digits.
    ASSERT_EQ(g.chave(lancA).size(), 44);
    EXPECT_EQ(RetornaNFPelaChaveNFe(g.dm, g.chave(lancA)), u"123"_s);
    EXPECT_EQ(RetornaNFPelaChaveNFe(g.dm, g.chave(lancB)), u"124"_s);
    // An unknown key after a known one: no number carried over.
    EXPECT_EQ(RetornaNFPelaChaveNFe(g.dm, u"35240512345678000195550010000009991000009991"_s),
              QString());
}
