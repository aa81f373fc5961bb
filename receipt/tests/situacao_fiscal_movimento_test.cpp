// A keyed movement's new item takes its tax data from the product's entry tax line.

#include "receipt/entrada/situacao_fiscal_movimento.h"

#include "receipt/tests/nfe_entrada_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace tarvo::receipt::testing;
using namespace Qt::StringLiterals;

namespace {

// Product 200 has a purchase line in SP under 1102: ICMS 12 % reduced by 10 %, the fiscal
// text's CST 20 and CFOP 1403, FCP 2 %; no MVA.
struct SituacaoFiscal : ::testing::Test {
    MundoNFeEntrada m;
    QVariant fcp;

    void SetUp() override
    {
        m.exec("INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO, CFOP_AUX, TRIB_ICMS)"
               " VALUES (1, 7, 'REDUCAO', '1403', '20')");
        m.exec("INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS, RED_BC_ICMS,"
               " COD_FISCAL, PERC_FCP) VALUES (1, 200, '1102', 'SP', 12, 10, 7, 2)");
    }

    static ItemXMLEntrada item(int produto)
    {
        ItemXMLEntrada i;
        i.ProdutoVinc = produto;
        i.pICMS = 7;
        i.RedBCICMS = 5;
        i.pIVA = 30;
        i.CFOP = u"1102"_s;
        i.CST = u"60"_s;
        return i;
    }
};

} // namespace

TEST_F(SituacaoFiscal, ANewItemTakesTheProductsEntryLine)
{
    ItemXMLEntrada i = item(200);
    ASSERT_FALSE(BuscaSituacaoFiscalItem(m.db(), 1, u"1102 "_s, u"SP"_s, true, i, fcp));
    EXPECT_DOUBLE_EQ(i.pICMS.value_or(-1), 12);
    EXPECT_DOUBLE_EQ(i.RedBCICMS.value_or(-1), 10);
    EXPECT_DOUBLE_EQ(i.pIVA.value_or(-1), 0);
    EXPECT_DOUBLE_EQ(i.AliqInt.value_or(-1), 0);
    // The line's own reduction stands for the own operation's.
    EXPECT_DOUBLE_EQ(i.RedBCST.value_or(-1), 10);
    EXPECT_EQ(i.CFOP, u"1403"_s);
    EXPECT_EQ(i.CST, i.CST_ICMS_ENFDECLARANTE);
    EXPECT_TRUE(i.CST.endsWith(u"20"_s)) << i.CST.toStdString();
    EXPECT_DOUBLE_EQ(i.Perc_FCP.value_or(-1), 2);
    EXPECT_DOUBLE_EQ(i.Perc_FCP_ST.value_or(-1), 2);
    EXPECT_DOUBLE_EQ(fcp.toDouble(), 2);
}

// Without a line (another state) the rate and reduction stay, the ST data and FCP become 0 and
// the CST "00"; an item being edited keeps everything; the CFOP and product are asked first.
TEST_F(SituacaoFiscal, WithoutALineOrForAnEditedItem)
{
    ItemXMLEntrada semLinha = item(200);
    ASSERT_FALSE(BuscaSituacaoFiscalItem(m.db(), 1, u"1102"_s, u"MG"_s, true, semLinha, fcp));
    EXPECT_DOUBLE_EQ(semLinha.pICMS.value_or(-1), 7);
    EXPECT_DOUBLE_EQ(semLinha.RedBCICMS.value_or(-1), 5);
    EXPECT_DOUBLE_EQ(semLinha.pIVA.value_or(-1), 0);
    EXPECT_EQ(semLinha.CFOP, u"1102"_s);
    EXPECT_EQ(semLinha.CST, u"00"_s);
    EXPECT_EQ(semLinha.CST_ICMS_ENFDECLARANTE, u"00"_s);
    EXPECT_DOUBLE_EQ(semLinha.Perc_FCP.value_or(-1), 0);

    ItemXMLEntrada editado = item(200);
    ASSERT_FALSE(BuscaSituacaoFiscalItem(m.db(), 1, u"1102"_s, u"SP"_s, false, editado, fcp));
    EXPECT_DOUBLE_EQ(editado.pICMS.value_or(-1), 7);
    EXPECT_EQ(editado.CST, u"60"_s);

    const struct {
        QString cfop;
        int produto;
        const char *mensagem, *foco;
    } recusas[] = {{u" "_s, 200, "CFOP não informado!", "CFOP"},
                   {u"1102"_s, 0, "Produto não informado!", "PRODUTO"}};
    for (const auto &r : recusas) {
        ItemXMLEntrada i = item(r.produto);
        const std::optional<RecusaSituacaoFiscal> recusa =
            BuscaSituacaoFiscalItem(m.db(), 1, r.cfop, u"SP"_s, true, i, fcp);
        ASSERT_TRUE(recusa.has_value());
        EXPECT_EQ(recusa->mensagem, QString::fromUtf8(r.mensagem));
        EXPECT_EQ(recusa->foco, QString::fromLatin1(r.foco));
        EXPECT_DOUBLE_EQ(i.pICMS.value_or(-1), 7);
    }
}
