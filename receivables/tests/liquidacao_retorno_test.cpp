/*
 * Checks three rules for settling titles from a bank's return: when a payment counts as short,
 * when a code counts as a settlement code of the portfolio, and how a run over several titles
 * isolates a failing one. The first two are plain functions tested by tables of values. The third
 * runs against a database, with and without a transaction already open.
 */
#include "receivables/liquidacao_retorno.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "receivables/tests/settlement_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

TEST(PagamentoInferiorRetorno, ShortOnlyWithoutContractNorSettlementCodeAndBelowTheCent)
{
    struct Caso {
        double pago, total;
        bool contrato, codigoLiquidacao, curto;
    };
    // Amounts are compared by the cent: 99.99 against 100 is short, while 99.996 rounds to 100.00
    // and is not. Paying more than the total is never short, and either flag alone is enough to
    // accept 60 of 100.
    const Caso casos[] = {
        {60, 100, false, false, true},
        {60, 100, true, false, false},      // the customer's contract allows it
        {60, 100, false, true, false},      // so does a settlement code of the portfolio
        {100, 100, false, false, false},
        {150, 100, false, false, false},
        {99.99, 100, false, false, true},
        {99.996, 100, false, false, false}, // the same cent
        {0, 100, false, false, true},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(PagamentoInferiorRetorno(c.pago, c.total, c.contrato, c.codigoLiquidacao), c.curto)
            << c.pago << " " << c.total << " " << c.contrato << c.codigoLiquidacao;
}

TEST(CodigoLiquidacaoRetorno, MatchesAPortfolioCodeTrimmedNeverAnEmptyOne)
{
    // Both sides are trimmed, so "17 " finds " 17 ". The empty entry is there on purpose: a blank
    // code would equal it after trimming, and must still not match.
    const QStringList carteira{u"06"_s, u" 17 "_s, QString()};
    EXPECT_TRUE(CodigoLiquidacaoRetorno(u"06"_s, carteira));
    EXPECT_TRUE(CodigoLiquidacaoRetorno(u"17 "_s, carteira));
    EXPECT_FALSE(CodigoLiquidacaoRetorno(u"09"_s, carteira));
    EXPECT_FALSE(CodigoLiquidacaoRetorno(QString(), carteira));
    EXPECT_FALSE(CodigoLiquidacaoRetorno(u"  "_s, carteira));
}

// A title that fails or takes itself back is taken back alone, whether the capture began the transaction or joined
// the caller's; the titles before and after it keep what they wrote.
TEST(CapturaPorTitulo, AFailingTitleIsTakenBackAloneAndTheNextOneFollows)
{
    for (const bool aberta : {false, true}) {
        SCOPED_TRACE(aberta);
        receivables::testing::SettlementFixture f;
        // The run covers four titles, 10 to 13, and this adds the last of them.
        f.titulo(13);
        std::optional<db::Transaction> externa;
        if (aberta)
            externa.emplace(f.db);
        QStringList falhas;
        CapturaPorTitulo(
            f.db, 4,
            [&f](qsizetype i) {
                // The write comes before the throw and before the false result, so titles 11 and
                // 13 each have something to take back.
                f.db.write(u"UPDATE CR_PARCELAS SET OCO_RET = 'X' WHERE TITULO = ?"_s,
                           {int(10 + i)});
                if (i == 1)
                    throw Error(u"falhou"_s);
                // Returning false undoes the title without calling the error callback, which is
                // why falhas holds one message and not two.
                return i != 3; // the fourth took itself back
            },
            [&falhas](const QString &erro) { falhas << erro; });
        // The caller's transaction must still be usable after the failure inside it, and its
        // commit must keep only titles 10 and 12.
        if (externa)
            externa->commit();
        EXPECT_EQ(falhas, QStringList{u"falhou"_s});
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE OCO_RET = 'X' AND TITULO IN"
                          " (10, 12)"_s),
                  2);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE OCO_RET = 'X' AND"
                          " TITULO IN (11, 13)"_s),
                  0);
    }
}
