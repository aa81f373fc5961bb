// The adjustment of a received item: the opening checks, the linked product's prices, the
// tax exits, the CST checks and translations and the Simples Nacional credit per item.

#include "receipt/entrada/ajuste_item_entrada.h"
#include "receipt/tests/nfe_entrada_fixture.h"

using namespace tarvo;
using namespace tarvo::receipt;
using namespace tarvo::receipt::testing;
using namespace Qt::StringLiterals;

namespace {

struct Ajuste : ::testing::Test {
    MundoNFeEntrada m;
    std::unique_ptr<NFeEntrada> r;

    void SetUp() override
    {
        m.poeNaPasta(u"nota.xml"_s, m.documento(u"compra.xml"_s));
        r = m.abre();
        r->SelecionaArquivoDaLista(u"nota.xml"_s);
        r->EscolheCFOP(u"1102"_s);
        ASSERT_GE(r->cdsdtsXMLEntradaItens.size(), 2);
        m.caixas.clear();
    }
};

TEST_F(Ajuste, AnItemCfopWithoutRegisterOpensNoWindow)
{
    ASSERT_TRUE(AjusteItemEntrada::PodeAjustar(*r, 0)) << m.caixas.texts().join(u'|').toStdString();
    r->RecalculoIPIFeito = true;
    r->cdsdtsXMLEntradaItens[0].CFOP = u"5999"_s;
    EXPECT_FALSE(AjusteItemEntrada::PodeAjustar(*r, 0));
    EXPECT_EQ(m.caixas.texts(),
              QStringList{u"CFOP do item não possui cadastro!\nNecessário cadastro antes de "
                          u"realizar a integração."_s});
    EXPECT_TRUE(r->RecalculoIPIFeito); // nothing else happened
    r->cdsdtsXMLEntradaItens[0].CFOP = u"5102"_s;
    EXPECT_TRUE(AjusteItemEntrada::PodeAjustar(*r, 0));
    EXPECT_FALSE(r->RecalculoIPIFeito); // opening clears the marks
}

TEST_F(Ajuste, QuantityPriceAndTotalOfTheLinkedProduct)
{
    r->cdsdtsXMLEntradaItens[0].vDesc = 1.0;
    AjusteItemEntrada a(*r, 0);
    a.edtQtdProdCad = u"10"_s;
    a.edtVlrProdCad = u"2,5"_s;
    a.edtVlrDescCad = u"1,00"_s;
    a.SaiVlrProdCad();
    EXPECT_EQ(a.edtVlrProdCad, u"2,5000000000"_s);
    EXPECT_EQ(a.edtVlrTotalProdCad, u"24,00"_s);
    a.edtVlrTotalProdCad = u"30"_s;
    a.SaiVlrTotalProdCad();
    EXPECT_EQ(a.edtVlrTotalProdCad, u"30,00"_s);
    EXPECT_EQ(a.edtVlrProdCad, u"3,1000000000"_s);
    // No quantity: the unit price stays as it was.
    a.edtQtdProdCad = u"0"_s;
    a.edtVlrTotalProdCad = u"40"_s;
    a.SaiVlrTotalProdCad();
    EXPECT_EQ(a.edtVlrProdCad, u"3,1000000000"_s);
    a.edtQtdProdCad.clear();
    a.SaiQtdProdCad();
    EXPECT_EQ(a.edtQtdProdCad, u"0,0000"_s);
}

TEST_F(Ajuste, PerUnitIpiOnLeavingTheValueAndTheQuantity)
{
    r->cdsdtsXMLEntradaItens[0].vUnid = 0.5;
    r->cdsdtsXMLEntradaItens[0].qUnid = 10.0;
    AjusteItemEntrada a(*r, 0);
    ASSERT_TRUE(a.ipiPorUnidade);
    a.SaiAliqIPI();
    EXPECT_EQ(a.edtVlrIPI, u"5,00"_s);
    a.edtVlrIPI.clear();
    a.SaiBCIPI();
    EXPECT_EQ(a.edtVlrIPI, u"5,00"_s);
    // Rate mode: the rate over the base shown.
    AjusteItemEntrada b(*r, 1);
    b.ipiPorUnidade = false;
    b.edtBCIPI = u"500,00"_s;
    b.edtAliqIPI = u"10"_s;
    b.SaiAliqIPI();
    EXPECT_EQ(b.edtVlrIPI, u"50,00"_s);
}

TEST_F(Ajuste, PisRateOverTheItemsValuesWithTheIpiWhenTheTreatmentSaysSo)
{
    r->IPIBasePISCOFINS = u"S"_s;
    AjusteItemEntrada a(*r, 0);
    a.edtVlrTotal = u"100,00"_s;
    a.edtVrFrete = u"10,00"_s;
    a.edtVrSeguro = u"5,00"_s;
    a.edtVrOutrasDesp = u"5,00"_s;
    a.edtVlrIPI = u"12,00"_s;
    a.edtAliqPIS = u"1,65"_s;
    a.SaiAliqPIS();
    EXPECT_EQ(a.edtBCPIS, u"132,00"_s);
    EXPECT_EQ(a.edtVlrPIS, u"2,18"_s);
    a.edtAliqCOFINS = u"0"_s;
    a.SaiAliqCOFINS();
    EXPECT_EQ(a.edtBCCOFINS, u"0,00"_s);
    EXPECT_EQ(a.edtVlrCOFINS, u"0,00"_s);
}

TEST_F(Ajuste, AnExitIpiCstIsStoredTranslatedAndPisMustEqualCofins)
{
    m.exec("INSERT INTO CE_DE_PARA_CST (IMPOSTO, CST_DE, CST_PARA, TRIBUTADA) VALUES"
           " ('IPI', '50', '00', NULL)");
    AjusteItemEntrada a(*r, 0);
    a.cbbCSTIPI = u"50-Saída Tributada"_s;
    EXPECT_TRUE(a.ValidaCSTIPI());
    EXPECT_EQ(r->cdsdtsXMLEntradaItens[0].CST_IPI, u"00"_s);
    EXPECT_EQ(a.cbbCSTIPI, u"00-Entrada com Recup. de Créd."_s);

    a.cbbCSTPIS = u"01-Tributado pela alíquota"_s;
    a.cbbCSTCOFINS = u"50-Operação com Direito a Crédito"_s;
    m.caixas.clear();
    EXPECT_FALSE(a.ValidaCSTsItem());
    EXPECT_EQ(m.caixas.texts(), QStringList{u"CST do PIS e COFINS devem ser iguais!"_s});
    EXPECT_EQ(a.focoSugerido, u"cbbCSTPIS"_s);
    EXPECT_EQ(r->cdsdtsXMLEntradaItens[0].CST_PIS, u"01"_s); // no translation row

    a.cbbCSTIPI = u"XX-Não Definido"_s;
    m.caixas.clear();
    EXPECT_FALSE(a.ValidaCSTIPI());
    EXPECT_EQ(m.caixas.texts(), QStringList{u"Informe uma CST de IPI válida!"_s});
}

TEST_F(Ajuste, TheTaxedFlagOfThePisCstAgainstItsRate)
{
    m.exec("INSERT INTO CE_DE_PARA_CST (IMPOSTO, CST_DE, CST_PARA, TRIBUTADA) VALUES"
           " ('PIS/COFINS', '70', '70', 'N')");
    AjusteItemEntrada a(*r, 0);
    a.cbbCSTPIS = u"70-Oper.Aquisição s/ Direito Crédito"_s;
    a.edtAliqPIS = u"1,65"_s;
    EXPECT_FALSE(a.ValidaCSTPIS());
    a.edtAliqPIS = u"0,00"_s;
    EXPECT_TRUE(a.ValidaCSTPIS());
}

TEST_F(Ajuste, ListsSelectTheirDefaultsForUnknownCodes)
{
    r->cdsdtsXMLEntradaItens[0].CST_PIS = u"ZZ"_s;
    r->cdsdtsXMLEntradaItens[0].CST_IPI = u"ZZ"_s;
    AjusteItemEntrada a(*r, 0);
    EXPECT_EQ(a.cbbCSTPIS, u"99-Outras Operações"_s);
    EXPECT_EQ(a.cbbCSTIPI, u"XX-Não Definido"_s);
    EXPECT_EQ(ListaCSTPisCofins().size(), 34);
    EXPECT_EQ(ListaCSTIPI().size(), 15);
    EXPECT_EQ(ListaCSTIPIDeclarante().size(), 8);
    EXPECT_EQ(ListaOrigemMercadoria().size(), 9);
}

TEST_F(Ajuste, TheSimplesCreditRememberedIsTheOpenedItemsOwn)
{
    m.exec("UPDATE NF_PARAMETROS SET HAB_CREDITO_ICMS_SN = 'S'");
    m.exec("INSERT INTO NF_PARAMETROS (COD_EMP, HAB_CREDITO_ICMS_SN) SELECT 1, 'S' WHERE NOT "
           "EXISTS (SELECT 1 FROM NF_PARAMETROS WHERE COD_EMP = 1)");
    for (FilialEntrada &f : r->filiais)
        f.UF = u"MG"_s;
    ItemXMLEntrada &com = r->cdsdtsXMLEntradaItens[0];
    com.CST = u"101"_s;
    com.pICMS = 1.25;
    com.vBCICMS = 200.0;
    com.vICMS = 2.5;
    com.VL_ICMS_SN.reset();
    ItemXMLEntrada &sem = r->cdsdtsXMLEntradaItens[1];
    sem.CST = u"101"_s;
    sem.pICMS = sem.vICMS = sem.vBCICMS = 0.0;
    sem.VL_ICMS_SN.reset();
    {
        AjusteItemEntrada a(*r, 0);
        EXPECT_EQ(a.edtVL_ICMS, u"2,50"_s);
        EXPECT_FALSE(a.ajusteFiscalVisivel);
        a.edtAliqICMS = u"0"_s;
        a.SaiAliqICMS();
        EXPECT_TRUE(a.ajusteFiscalVisivel);
        EXPECT_EQ(a.edtVL_BC_ICMS, u"200,00"_s);
        EXPECT_EQ(a.edtVL_ICMS, u"2,50"_s);
    }
    AjusteItemEntrada b(*r, 1);
    b.SaiAliqICMS();
    EXPECT_TRUE(b.ajusteFiscalVisivel);
    EXPECT_EQ(b.edtVL_ICMS, u"0,00"_s); // not the first item's 2,50
}

TEST_F(Ajuste, SavingWritesTheEditsBackAndMarksTheCounterpartCfop)
{
    AjusteItemEntrada a(*r, 0);
    a.edtCodProd = u"200"_s;
    a.edtDescricao = u" FEIJAO CARIOCA 1KG "_s;
    a.dblckUnd = u"UN"_s;
    a.edtQtdProdCad = u"10"_s;
    a.edtVlrProdCad = u"2,5"_s;
    a.edtVlrTotalProdCad = u"25,00"_s;
    a.edtAliqICMS = u"0,00"_s;
    a.cbbCSTIPI = u"49-Outras Entradas"_s;
    a.cbbCSTPIS = a.cbbCSTCOFINS = u"50-Operação com Direito a Crédito"_s;
    a.edtQtdProdCad.clear();
    m.caixas.clear();
    EXPECT_FALSE(a.Salva());
    EXPECT_EQ(m.caixas.texts(), QStringList{u"Qtd vinculada não preenchida!"_s});
    a.edtQtdProdCad = u"10"_s;
    m.caixas.clear();
    ASSERT_TRUE(a.Salva()) << m.caixas.texts().join(u'|').toStdString();
    const ItemXMLEntrada &i = r->cdsdtsXMLEntradaItens[0];
    EXPECT_EQ(i.ProdutoVinc, 200);
    EXPECT_EQ(i.DESC_PROD_VINC, u"FEIJAO CARIOCA 1KG"_s);
    EXPECT_DOUBLE_EQ(*i.QtdVinc, 10);
    EXPECT_DOUBLE_EQ(*i.VrUnitVinc, 2.5);
    EXPECT_DOUBLE_EQ(*i.VrlTotalProdCad, 25);
    EXPECT_EQ(i.CST_IPI, u"49"_s);
    EXPECT_EQ(i.CST_PIS, u"50"_s);
    EXPECT_EQ(i.PESQ_CFOP_ContraPartida, u"S"_s);
    EXPECT_EQ(i.CFOP, u"1102"_s);
}

} // namespace

namespace {

TEST_F(Ajuste, LinkingAProductOfTheCompanyAppliesItsTaxRules)
{
    m.exec("UPDATE CE_PARAMETRO SET ORIGEM_TRIB_EDI = 1");
    r->parametros.ORIGEM_TRIB_EDI = 1;
    m.exec("INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS, CST_PIS,"
           " ALIQ_PIS, CST_COFINS, ALIQ_COFINS) VALUES (1, 200, '1102', 'SP', 7, '50', 1.65, '50',"
           " 7.6)");
    AjusteItemEntrada a(*r, 0);
    // An item without fiscal type takes the product's (opening loaded the linked one's).
    r->cdsdtsXMLEntradaItens[0].TIPO_INF_FISCAL.reset();
    // Product 5 is another company's.
    a.edtCodProd = u"5"_s;
    m.caixas.clear();
    a.SaiCodProd();
    EXPECT_EQ(m.caixas.texts(), QStringList{u"Produto não cadastrado!"_s});
    a.edtCodProd = u"200"_s;
    r->ProdutoAtual = u"100"_s;
    a.SaiCodProd();
    EXPECT_EQ(a.edtDescricao, u"FEIJAO CARIOCA 1KG"_s);
    EXPECT_EQ(a.dblckUnd, u"UN"_s);
    const ItemXMLEntrada &i = r->cdsdtsXMLEntradaItens[0];
    EXPECT_EQ(i.TIPO_INF_FISCAL, 1);
    EXPECT_EQ(i.PESQ_TRIB, u"S"_s);
    EXPECT_EQ(a.edtAliqICMS, u"7,00"_s);
    EXPECT_EQ(a.edtAliqPIS, u"1,65"_s);
    EXPECT_EQ(a.cbbCSTPIS, u"50-Operação com Direito a Crédito"_s);
}

} // namespace
