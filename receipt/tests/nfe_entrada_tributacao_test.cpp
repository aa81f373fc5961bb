// The product register's tax rules on a received item: the entry tax line's ICMS, CST and
// auxiliary CFOP, the line's IPI and PIS/COFINS and the poverty fund.

#include "framework/core/rounding.h"
#include "receipt/tests/nfe_entrada_fixture.h"

using namespace tarvo;
using namespace tarvo::receipt;
using namespace tarvo::receipt::testing;
using namespace Qt::StringLiterals;

namespace {

// Product 200 (fiscal type 1) has a purchase line in SP: ICMS 12 % reduced by 10 %, the
// fiscal text's CST 20 and CFOP 1403, IPI 5 %, PIS/COFINS 50, FCP 2 %.
struct Tributacao : ::testing::Test {
    MundoNFeEntrada m;
    // Held by pointer so that a test can change the register and then open a new receipt in its
    // place.
    std::unique_ptr<NFeEntrada> r;

    void SetUp() override
    {
        // The parameters and tax rows are written before the file is loaded and the CFOP chosen,
        // so the rules are already there when the items are imported.
        m.exec("UPDATE CE_PARAMETRO SET ORIGEM_TRIB_EDI = 1");
        m.exec("UPDATE TCFO SET FORA_ESTADO = 'N' WHERE COD_EMP = 1 AND COD_FISCAL = '1102'");
        m.exec("INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO, CFOP_AUX, TRIB_ICMS)"
               " VALUES (1, 7, 'REDUCAO', '1403', '20')");
        m.exec("INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS, RED_BC_ICMS,"
               " COD_FISCAL, CST_IPI, ALIQ_IPI, CST_PIS, ALIQ_PIS, CST_COFINS, ALIQ_COFINS,"
               " PERC_FCP) VALUES (1, 200, '1102', 'SP', 12, 10, 7, '00', 5, '50', 1.65, '50',"
               " 7.6, 2)");
        m.poeNaPasta(u"nota.xml"_s, m.documento(u"compra.xml"_s));
        r = m.abre();
        r->SelecionaArquivoDaLista(u"nota.xml"_s);
        r->EscolheCFOP(u"1102"_s);
    }

    // Gives the first item linked to the product, or null if there is none. The pointer leads into
    // r's own list and is lost when r is replaced, so the last test asks for it after reopening.
    const ItemXMLEntrada *produto(int codigo) const
    {
        for (const ItemXMLEntrada &i : r->cdsdtsXMLEntradaItens)
            if (i.ProdutoVinc == codigo)
                return &i;
        return nullptr;
    }
};

TEST_F(Tributacao, TheProductsLineGivesRateReductionCstAndAuxiliaryCfop)
{
    const ItemXMLEntrada *i = produto(200);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->PESQ_TRIB, u"S"_s);
    EXPECT_DOUBLE_EQ(*i->pICMS, 12);
    EXPECT_DOUBLE_EQ(*i->RedBCICMS, 10);
    EXPECT_EQ(i->CST_ICMS_ENFDECLARANTE, u"020"_s); // origin 0 + TRIB_ICMS
    // The fiscal text's CFOP takes the place of the 1102 chosen for the whole document.
    EXPECT_EQ(i->CFOP, u"1403"_s);
    // The expected base comes from the item's own amounts, with missing ones taken as 0. The
    // reduction of 10 % leaves 90 % of it, and the ICMS is 12 % of the base already rounded to
    // cents.
    const double base = i->VlrTotalNFe.value_or(0) - i->vDesc.value_or(0) +
                        i->vFrete.value_or(0) + i->vSeguro.value_or(0);
    EXPECT_NEAR(*i->vBCICMS, ArredondaValor(base * 0.9, 2), 1e-9);
    EXPECT_NEAR(*i->vICMS, ArredondaValor(*i->vBCICMS * 0.12, 2), 1e-9);
    EXPECT_EQ(i->CST_IPI_ENFDECLARANTE, u"00"_s);
    EXPECT_DOUBLE_EQ(*i->pIPI, 5);
    EXPECT_NEAR(*i->vIPI, ArredondaValor(*i->BC_IPI * 0.05, 2), 1e-9);
    EXPECT_EQ(std::make_pair(i->CST_PIS, i->CST_COFINS), std::make_pair(u"50"_s, u"50"_s));
    EXPECT_DOUBLE_EQ(*i->pPIS, 1.65);
    EXPECT_DOUBLE_EQ(*i->pCOFINS, 7.6);
    // Inside the state: the line's FCP over the own base.
    EXPECT_DOUBLE_EQ(*i->Perc_FCP, 2);
    // The fund uses the ICMS base after its reduction, not the full amount.
    EXPECT_NEAR(*i->Vlr_BC_FCP, *i->vBCICMS, 1e-9);
    EXPECT_NEAR(*i->Vlr_FCP, ArredondaValor(*i->vBCICMS * 0.02, 2), 1e-9);
}

TEST_F(Tributacao, AProductOfAnotherFiscalTypeIsLeftAsTheDocumentStatesIt)
{
    const ItemXMLEntrada *i = produto(100);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->PESQ_TRIB, u"N"_s);
}

TEST_F(Tributacao, OutsideTheStateTheBranchsFundRateForTheSuppliersState)
{
    m.exec("UPDATE TCFO SET FORA_ESTADO = 'S' WHERE COD_EMP = 1 AND COD_FISCAL = '1102'");
    // The branch comes from the receipt opened in SetUp(), so this must run before r is replaced.
    m.exec("INSERT INTO NF_ALIQ_INTERESTADUAL (COD_EMP, COD_DIV, ESTADO, ALIQ_FCP)"
           " VALUES (1, ?, 'SP', 1)",
           {r->filial});
    // The first receipt chose its CFOP under the old rows, so the document is loaded again to
    // apply the new ones.
    r = m.abre();
    r->SelecionaArquivoDaLista(u"nota.xml"_s);
    r->EscolheCFOP(u"1102"_s);
    const ItemXMLEntrada *i = produto(200);
    ASSERT_NE(i, nullptr);
    // The branch's 1 % for SP replaces the 2 % of the product's line, and the ST rate gets the
    // same value.
    EXPECT_DOUBLE_EQ(*i->Perc_FCP, 1);
    EXPECT_DOUBLE_EQ(*i->Perc_FCP_ST, 1);
    EXPECT_NEAR(*i->Vlr_FCP, ArredondaValor(*i->vBCICMS * 0.01, 2), 1e-9);
}

} // namespace
