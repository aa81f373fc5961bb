#include "receivables/liquidacao_retorno.h"

#include <gtest/gtest.h>

using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

TEST(PagamentoInferiorRetorno, ShortOnlyWithoutContractNorSettlementCodeAndBelowTheCent)
{
    struct Caso {
        double pago, total;
        bool contrato, codigoLiquidacao, curto;
    };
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
    const QStringList carteira{u"06"_s, u" 17 "_s, QString()};
    EXPECT_TRUE(CodigoLiquidacaoRetorno(u"06"_s, carteira));
    EXPECT_TRUE(CodigoLiquidacaoRetorno(u"17 "_s, carteira));
    EXPECT_FALSE(CodigoLiquidacaoRetorno(u"09"_s, carteira));
    EXPECT_FALSE(CodigoLiquidacaoRetorno(QString(), carteira));
    EXPECT_FALSE(CodigoLiquidacaoRetorno(u"  "_s, carteira));
}
