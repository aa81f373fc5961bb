/*
 * Exercises the opening and confirming of invoice lines in memory, with no database. AbreLinhaNota
 * adds a numbered line, the test keys its fields through campos(), and ConfirmaLinhaNota checks
 * them and fills in the derived values. Both return an optional RecusaNf: empty means accepted,
 * otherwise it carries the message for the user.
 */
#include "invoicing/nota_digitada_linha.h"

#include <gtest/gtest.h>

using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;

namespace {

// A new invoice of `livres` free lines with one line of `qtd` units at `unit` less `desconto`.
NotaDigitada comLinha(double qtd, double unit, double desconto = 0, int livres = 10)
{
    // With livres at 0 and ImpVariosFormularios at N the opening would be refused, so callers keep
    // at least one line free.
    NotaDigitada n;
    n.LinhasLivres = livres;
    EXPECT_FALSE(AbreLinhaNota(n));
    n.itens.back().campos.set(u"QTD"_s, qtd).set(u"VR_UNIT"_s, unit).set(u"VR_DESCONTO"_s,
                                                                          desconto);
    return n;
}

RegistroNf &campos(NotaDigitada &n)
{
    return n.itens.back().campos;
}

// Files a declaration and its addition under key 1, the number of the line being confirmed, joined
// by the same NUM_DI.
void comDeclaracao(NotaDigitada &n)
{
    RegistroNf di(u"NF_LANC_ITEM_DI"_s);
    di.set(u"NUM_DI"_s, u"DI1"_s);
    n.declaracoesImportacao[1].push_back(di);
    RegistroNf adi(u"NF_LANC_ITEM_DI_ADI"_s);
    adi.set(u"NUM_DI"_s, u"DI1"_s);
    n.adicoes[1].push_back(adi);
}

TEST(LinhaNota, TheFirstLineIsItemOneAndAFullFormRefusesUnlessSeveralForms)
{
    NotaDigitada n;
    n.LinhasLivres = 3;
    EXPECT_FALSE(AbreLinhaNota(n));
    EXPECT_EQ(n.itens.front().item, 1);
    EXPECT_FALSE(AbreLinhaNota(n));
    EXPECT_EQ(n.itens.back().item, 2);

    // No free line is left, so only ImpVariosFormularios decides: N refuses and S lets the line
    // open.
    NotaDigitada cheia;
    cheia.LinhasLivres = 0;
    cheia.ImpVariosFormularios = u"N"_s;
    const std::optional<RecusaNf> r = AbreLinhaNota(cheia);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, u"Nota Fiscal completa"_s);
    cheia.ImpVariosFormularios = u"S"_s;
    EXPECT_FALSE(AbreLinhaNota(cheia));
}

TEST(LinhaNota, TheLineValueIsRoundedOnceHalfAwayFromZero)
{
    // 3 x 10.005 - 0.01 = 30.005, which must give 30.01. Rounding the unit price first would give
    // 30.02, and cutting off the third decimal 30.00.
    NotaDigitada n = comLinha(3, 10.005, 0.01);
    EXPECT_FALSE(ConfirmaLinhaNota(n, 1, {}));
    EXPECT_DOUBLE_EQ(campos(n).value(u"VR_TOTAL"_s).toDouble(), 30.01);
}

TEST(LinhaNota, QuantityChecksByShape)
{
    struct Caso {
        double qtd;
        bool credito;
        const char16_t *texto;
    };
    // With creditoAtivo even a quantity of 1 is refused; without it, zero and negative quantities
    // share one message.
    for (const Caso &c : {Caso{1, true, u"Quantidade não pode ser maior a zero!"},
                          Caso{0, false, u"Quantidade não pode ser menor ou igual a zero!"},
                          Caso{-1, false, u"Quantidade não pode ser menor ou igual a zero!"}}) {
        NotaDigitada n = comLinha(c.qtd, 5);
        FormaLinhaNota forma;
        forma.creditoAtivo = c.credito;
        const std::optional<RecusaNf> r = ConfirmaLinhaNota(n, 1, forma);
        ASSERT_TRUE(r) << c.qtd;
        EXPECT_EQ(r->mensagem, QString::fromUtf16(c.texto));
    }
}

TEST(LinhaNota, ImportShapeTaxableQuantityAndFci)
{
    FormaLinhaNota importacao;
    importacao.importacao = true;

    // The factor turns 2 units into 2 x 12 = 24 taxable ones, so the unit price becomes 48.00 / 24
    // = 2.00.
    NotaDigitada n = comLinha(2, 24.00);
    comDeclaracao(n);
    campos(n).set(u"FATOR_QTD_TRIB"_s, 12);
    EXPECT_FALSE(ConfirmaLinhaNota(n, 1, importacao));
    EXPECT_DOUBLE_EQ(campos(n).value(u"QTD_TRIB"_s).toDouble(), 24);
    EXPECT_DOUBLE_EQ(campos(n).value(u"VLR_UNIT_TRIB"_s).toDouble(), 2.00);
    EXPECT_DOUBLE_EQ(campos(n).value(u"VR_TOTAL"_s).toDouble(), 48.00);

    // A factor of 0 leaves quantity and unit price as they are. The keyed 50.00 differs from 2 x
    // 24.00 = 48.00 on purpose, to show that it is not recalculated.
    NotaDigitada semFator = comLinha(2, 24.00);
    comDeclaracao(semFator);
    campos(semFator).set(u"FATOR_QTD_TRIB"_s, 0).set(u"VR_TOTAL"_s, 50.00);
    EXPECT_FALSE(ConfirmaLinhaNota(semFator, 1, importacao));
    EXPECT_DOUBLE_EQ(campos(semFator).value(u"QTD_TRIB"_s).toDouble(), 2);
    EXPECT_DOUBLE_EQ(campos(semFator).value(u"VLR_UNIT_TRIB"_s).toDouble(), 24.00);
    EXPECT_DOUBLE_EQ(campos(semFator).value(u"VR_TOTAL"_s).toDouble(), 50.00); // as keyed

    NotaDigitada fci = comLinha(1, 1);
    comDeclaracao(fci);
    campos(fci).set(u"NUMERO_FCI"_s, QString(35, QLatin1Char('A')));
    std::optional<RecusaNf> r = ConfirmaLinhaNota(fci, 1, importacao);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, u"O número da FCI deve conter 36 caracteres!"_s);
    campos(fci).set(u"NUMERO_FCI"_s, QString(36, QLatin1Char('A')));
    EXPECT_FALSE(ConfirmaLinhaNota(fci, 1, importacao));

    NotaDigitada semDi = comLinha(1, 1);
    r = ConfirmaLinhaNota(semDi, 1, importacao);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, u"Informe ao menos uma declaração de importação!"_s);
}

} // namespace
