/*
 * Checks two opposite questions about a title, whether it has a paid instalment and whether it has
 * none, against one table of cases. Both tests of a case use the same key, so the answers have to
 * stay exact opposites.
 */
#include "payables/parcela_paga_titulo.h"

#include "framework/app/app_schema.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

struct CasoParcelaPaga {
    const char *caso;
    int company, title, supplier;
    const char *type;
    bool paga;
};

} // namespace

// Title 301 of supplier 5, type NF, in company 1: instalment 1 open, instalment 2 paid. The same
// number of company 2 and of another supplier have a paid instalment too; title 302 only open.
TEST(ExisteParcelaPagaTitulo, OnlyAPaidInstalmentOfThatTitleCounts)
{
    TestDatabase t{{app::registerAppSchema, payables::registerPayablesSchema}};
    db::Database &db = t.db();
    const QDate pago(2026, 3, 10);
    // The paid rows that must not count miss the key asked for by one part: title 302 by company,
    // 303 by supplier and 304 by type. No titles are inserted, since the instalments alone decide.
    db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA, DT_PAGTO)"
            " VALUES (1, 5, 301, 'NF', 1, NULL), (1, 5, 301, 'NF', 2, ?), (2, 5, 302, 'NF', 1, ?),"
            " (1, 6, 303, 'NF', 1, ?), (1, 5, 302, 'NF', 1, NULL), (1, 5, 304, 'PD', 1, ?)"_s,
            {pago, pago, pago, pago});
    const CasoParcelaPaga casos[] = {
        {"paid instalment", 1, 301, 5, "NF", true},
        {"only open instalments", 1, 302, 5, "NF", false},
        {"paid in another company", 1, 302, 5, "NF", false},
        {"no title", 1, 999, 5, "NF", false},
        {"another supplier's title", 1, 303, 5, "NF", false},
        {"another document type", 1, 304, 5, "NF", false},
        {"the internal movement's type", 1, 304, 5, "PD", true},
    };
    for (const CasoParcelaPaga &c : casos)
        EXPECT_EQ(payables::ExisteParcelaPagaTitulo(db, c.company, c.title, c.supplier,
                                                    QString::fromLatin1(c.type)),
                  c.paga)
            << c.caso;
    // Title 999 has no instalments at all and still answers true here: none paid includes none
    // existing.
    for (const CasoParcelaPaga &c : casos)
        EXPECT_EQ(payables::TituloSemParcelaPaga(db, c.company, c.title, c.supplier,
                                                 QString::fromLatin1(c.type)),
                  !c.paga)
            << c.caso;
}
