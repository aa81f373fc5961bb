#include "sales/transferencia_filial_composicao.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

// The branch combos show "001-MATRIZ"; the code is what comes before the first dash.
TEST(ComposicaoTransferencia, BranchTextsAndTheirCodes)
{
    EXPECT_EQ((sales::FilialTransferencia{1, u"MATRIZ"_s}.texto()), u"001-MATRIZ"_s);
    EXPECT_EQ((sales::FilialTransferencia{12, u"SUL-2"_s}.texto()), u"012-SUL-2"_s);
    const struct {
        const char *texto;
        int codigo;
    } casos[] = {{"001-MATRIZ", 1}, {"012-SUL-2", 12}, {"MATRIZ", 0}, {"", 0}, {"-X", 0}};
    for (const auto &c : casos)
        EXPECT_EQ(sales::CodigoFilialTexto(QString::fromUtf8(c.texto)), c.codigo) << c.texto;
}

// A new quantity carries the conversion and packaging quantities along, only where the
// product has that unit and a factor.
TEST(ComposicaoTransferencia, ANewQuantityRecomputesFactorAndPackagings)
{
    const struct {
        const char *fatorUn;
        double fator;
        const char *peUnid;
        double peQtd;
        double fatorEsperado;
        double peEsperado;
    } casos[] = {{"CX", 12, "FD", 6, 2, 4},
                 {"", 12, "FD", 6, -1, 4},
                 {"CX", 0, "", 6, -1, -1}};
    for (const auto &c : casos) {
        sales::ItemComposicaoTransferencia item;
        item.produto.fatorUn = QString::fromLatin1(c.fatorUn);
        item.produto.fator = c.fator;
        item.produto.peUnid = QString::fromLatin1(c.peUnid);
        item.produto.peQtd = c.peQtd;
        item.fator = -1;
        item.peQtd = -1;
        sales::AlteraQuantidadeItem(item, 24);
        EXPECT_DOUBLE_EQ(item.qtd, 24);
        EXPECT_DOUBLE_EQ(item.fator, c.fatorEsperado) << c.fatorUn;
        EXPECT_DOUBLE_EQ(item.peQtd, c.peEsperado) << c.peUnid;
    }
}
