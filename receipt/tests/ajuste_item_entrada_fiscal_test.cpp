// The adjustment's product link and its further tax edits: the product search of a received
// item, the product search windows' choice, the counterpart CFOP, the tax edits reloaded after a
// product change, the ST edits, the typed PIS/COFINS bases, the C195 observations and the E111
// adjustment.

#include "receipt/entrada/ajuste_item_entrada.h"
#include "receipt/tests/nfe_entrada_fixture.h"

using namespace tarvo;
using namespace tarvo::receipt;
using namespace tarvo::receipt::testing;
using namespace Qt::StringLiterals;

namespace {

struct AjusteFiscal : ::testing::Test {
    MundoNFeEntrada m;
    std::unique_ptr<NFeEntrada> r;

    void SetUp() override
    {
        m.poeNaPasta(u"nota.xml"_s, m.documento(u"compra.xml"_s));
        r = m.abre();
        r->SelecionaArquivoDaLista(u"nota.xml"_s);
        r->EscolheCFOP(u"1102"_s);
        ASSERT_EQ(r->cdsdtsXMLEntradaItens.size(), 3);
        m.caixas.clear();
    }
    ItemXMLEntrada &item(int i) { return r->cdsdtsXMLEntradaItens[i]; }
};

TEST_F(AjusteFiscal, TheProductSearchReadsTheCurrentCompanysProductsOnly)
{
    // Company 2 holds product 5 with product 200's bar code and product 6 with the auxiliary
    // code FORN-1 and the description below.
    struct Caso {
        int tipo;
        const char *codigo, *barras, *parceiro, *descricao;
        int esperado;
    } casos[] = {
        {0, "FORN-1", "7891000100103", "10", "", 100}, // the relation before the bar code
        {1, "FORN-1", "7891000100103", "10", "", 100},
        {2, "FORN-1", "", "10", "", 0},                // no bar code: the relation is not asked
        {2, "X", "7891000100103", "", "", 200},
        {3, "FORN-1", "", "", "", 0},
        {4, "X", "", "", "OLEO DE SOJA \"PREMIUM\" 900ML", 300},
        {0, "FORN-1", "", "", "ARROZ TIPO 1 5KG CAIXA 12", 0},
        {1, "FORN-1", "", "", "", 0}, // no party: no relation
    };
    for (const Caso &c : casos)
        EXPECT_EQ(LocalizaProdutoRecebido(m.db(), 1, c.tipo, 1, QString::fromUtf8(c.codigo),
                                          QString::fromUtf8(c.barras),
                                          QString::fromUtf8(c.parceiro),
                                          QString::fromUtf8(c.descricao)),
                  c.esperado)
            << c.tipo << " " << c.codigo << " " << c.barras << " " << c.descricao;
}

TEST_F(AjusteFiscal, AnUnlinkedItemFindsAndLoadsItsProductAtOpening)
{
    item(1).ProdutoVinc = 0;
    item(1).DESC_PROD_VINC.clear();
    AjusteItemEntrada a(*r, 1);
    EXPECT_EQ(a.edtCodProd, u"200"_s);
    EXPECT_EQ(a.edtDescricao, u"FEIJAO CARIOCA 1KG"_s);
    EXPECT_EQ(a.edtQtdProdCad, item(1).Qtd); // the document's quantity and price
    EXPECT_EQ(a.edtVlrProdCad, item(1).VrUnit);
    EXPECT_EQ(a.edtVlrTotalProdCad, u"0,00"_s);
    EXPECT_EQ(r->ProdutoAtual, u"200"_s);
    EXPECT_EQ(item(1).ProdutoVinc, 0); // linked only by the save
}

TEST_F(AjusteFiscal, AnEmptyCodeOpensTheSearchWindowOfTheParameter)
{
    AjusteItemEntrada a(*r, 0);
    QList<bool> pedidos;
    int escolha = 0;
    a.pesquisaProduto = [&](bool tabela) {
        pedidos << tabela;
        return escolha;
    };
    const QString antes = a.edtCodProd;
    EXPECT_FALSE(a.CarregaProdutoItem(u"0"_s)); // nothing chosen: nothing changes
    EXPECT_EQ(a.edtCodProd, antes);
    m.exec("INSERT INTO TPARAMETROS (COD_EMP, BUSCA_PRODUTO) VALUES (1, 'C')");
    AjusteItemEntrada b(*r, 0);
    b.pesquisaProduto = a.pesquisaProduto;
    escolha = 300;
    r->ProdutoAtual = u"100"_s;
    item(0).PESQ_TRIB = u"S"_s;
    b.PesquisaProduto();
    EXPECT_EQ(pedidos, (QList<bool>{false, true}));
    EXPECT_EQ(b.edtCodProd, u"300"_s);
    EXPECT_EQ(b.edtDescricao, u"OLEO DE SOJA PREMIUM 900ML"_s);
    EXPECT_EQ(b.dblckUnd, u"UN"_s);
    EXPECT_EQ(b.focoSugerido, u"edtQtdProdCad"_s);
    EXPECT_EQ(item(0).PESQ_TRIB, u"N"_s); // another product than the last loaded
    EXPECT_TRUE(m.caixas.texts().isEmpty()) << m.caixas.texts().join(u'|').toStdString();
}

TEST_F(AjusteFiscal, TheCounterpartCfopIsTheCurrentCompanysOrElseTheEntryCfop)
{
    struct Caso {
        const char *cfopItem, *pesqTrib, *pesqContraPartida, *esperado, *sugerido;
    } casos[] = {
        {"5102", "N", "N", "1102", "1102"},
        {"5405", "N", "N", "1202", ""}, // only company 2 has 5405 (to 1403)
        {"5102", "S", "N", "keep", "keep"},
        {"5102", "N", "S", "keep", "keep"},
    };
    for (const Caso &c : casos) {
        AjusteItemEntrada a(*r, 0);
        a.cfopItem = u"keep"_s;
        r->CFOPContraPartidaSugerido = u"keep"_s;
        r->cfop = u"1202"_s;
        item(0).PESQ_TRIB = QString::fromLatin1(c.pesqTrib);
        item(0).PESQ_CFOP_ContraPartida = QString::fromLatin1(c.pesqContraPartida);
        a.AplicaCFOPContraPartida(QString::fromLatin1(c.cfopItem));
        EXPECT_EQ(a.cfopItem, QString::fromLatin1(c.esperado)) << c.cfopItem << c.pesqTrib;
        EXPECT_EQ(r->CFOPContraPartidaSugerido, QString::fromLatin1(c.sugerido)) << c.cfopItem;
    }
}

TEST_F(AjusteFiscal, ChangingTheProductReloadsTheTaxEditsButOpeningKeepsThem)
{
    ItemXMLEntrada &i = item(0);
    i.pICMS = 12.0;
    i.RedBCICMS = 5.0;
    i.pIVA = 40.0;
    i.AliqInt = 18.0;
    i.RedBCST = 10.0;
    i.CST = u"0"_s;
    i.PESQ_TRIB = i.PESQ_CFOP_ContraPartida = u"N"_s;
    ASSERT_TRUE(AjusteItemEntrada::PodeAjustar(*r, 0)); // import mode off
    AjusteItemEntrada a(*r, 0);
    EXPECT_EQ(a.edtAliqICMS, u"12,00"_s);
    EXPECT_EQ(a.edtRedBCICMS, u"5,00"_s);
    EXPECT_EQ(a.dblckCST, u"00"_s);
    a.edtIVA = a.edtAliqInt = a.edtRedBCST = u"1,00"_s;
    a.cfopItem = u"1202"_s;
    a.edtCodProd = u"300"_s;
    a.SaiCodProd();
    EXPECT_EQ(a.edtAliqICMS, u"0,00"_s);
    EXPECT_EQ(a.edtRedBCICMS, u"0,00"_s);
    EXPECT_EQ(a.edtIVA, u"40,00"_s);
    EXPECT_EQ(a.edtAliqInt, u"18,00"_s);
    EXPECT_EQ(a.edtRedBCST, u"10,00"_s);
    EXPECT_EQ(a.cfopItem, u"1102"_s); // the counterpart of 5102
}

TEST_F(AjusteFiscal, TheStEditsAreEditableOnlyByTheParameterAndMustBeFilled)
{
    EXPECT_FALSE(AjusteItemEntrada(*r, 0).camposSTEditaveis);
    m.exec("INSERT INTO NF_PARAMETROS (COD_EMP, HAB_DIG_ICMS_ST_ENTRADA) VALUES (1, 'S')");
    r->parametros.HAB_CAMPOS_ORIG_NF = u"S"_s;
    AjusteItemEntrada a(*r, 0);
    EXPECT_TRUE(a.camposSTEditaveis);
    EXPECT_TRUE(a.undOrigVisivel);
    EXPECT_EQ(a.dblckUndOrig, item(0).UnidNFe);
    a.edtAliqICMS = u"0,00"_s;
    a.cbbCSTIPI = u"49-Outras Entradas"_s;
    a.cbbCSTPIS = a.cbbCSTCOFINS = u"50-Operação com Direito a Crédito"_s;
    struct Caso {
        QString AjusteItemEntrada::*campo;
        const char *mensagem;
    } casos[] = {
        {&AjusteItemEntrada::edtBCIcmsST,
         "BC ICMS ST do produto para entrada não foi selecionado!"},
        {&AjusteItemEntrada::edtVrIcmsST,
         "Valor ICMS ST do produto para entrada não foi selecionado!"},
        {&AjusteItemEntrada::edtIVA,
         "IVA do produto para entrada não foi selecionada!"},
        {&AjusteItemEntrada::edtAliqInt,
         "Alíquota interna do produto para entrada não foi selecionada!"},
        {&AjusteItemEntrada::edtRedBCST,
         "Redução BC ST do produto para entrada não foi selecionada!"},
        {&AjusteItemEntrada::dblckUndOrig,
         "Unidade Original vinculada não preenchida!"},
    };
    for (const Caso &c : casos) {
        const QString antes = a.*c.campo;
        a.*c.campo = u" "_s;
        m.caixas.clear();
        EXPECT_FALSE(a.ValidaCamposItem());
        EXPECT_EQ(m.caixas.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        a.*c.campo = antes;
    }
    m.caixas.clear();
    EXPECT_TRUE(a.ValidaCamposItem()) << m.caixas.texts().join(u'|').toStdString();
}

TEST_F(AjusteFiscal, SavingWritesTheStFcpAndOriginalIcmsBack)
{
    r->parametros.HAB_CAMPOS_ORIG_NF = u"S"_s;
    AjusteItemEntrada a(*r, 0);
    a.edtAliqICMS = u"0,00"_s;
    a.cbbCSTIPI = u"49-Outras Entradas"_s;
    a.cbbCSTPIS = a.cbbCSTCOFINS = u"50-Operação com Direito a Crédito"_s;
    a.edtVrIcmsOriginal = u"7,20"_s;
    a.edtBaseIcmsOriginal = u"60,00"_s;
    a.edtAliqInt = u"18,00"_s;
    a.edtIVA = u"35,00"_s;
    a.edtRedBCST = u"0,00"_s;
    a.edtBCIcmsST = u"135,00"_s;
    a.edtVrIcmsST = u"12,30"_s;
    a.edtVlrBCFCPST = u"135,00"_s;
    a.edtPercFCPST = u"2,00"_s;
    a.edtVlrFCPST = u"2,70"_s;
    a.edtVlrBCFCP = u"100,00"_s;
    a.edtPercFCP = u"1,00"_s;
    a.edtVlrFCP = u"1,00"_s;
    a.dblckUndOrig = u"CX"_s;
    ASSERT_TRUE(a.Salva()) << m.caixas.texts().join(u'|').toStdString();
    const ItemXMLEntrada &i = item(0);
    const std::pair<Valor, double> esperados[] = {
        {i.VrICMSOriginal, 7.2}, {i.VrBaseICMSOriginal, 60}, {i.AliqInt, 18},
        {i.pIVA, 35},            {i.RedBCST, 0},             {i.BCICMSST, 135},
        {i.VrICMSST, 12.3},      {i.Vlr_BC_FCP_ST, 135},     {i.Perc_FCP_ST, 2},
        {i.Vlr_FCP_ST, 2.7},     {i.Vlr_BC_FCP, 100},        {i.Perc_FCP, 1},
        {i.Vlr_FCP, 1}};
    for (const auto &e : esperados)
        EXPECT_DOUBLE_EQ(e.first.value_or(-1), e.second);
    EXPECT_EQ(i.UnidNFe, u"CX"_s);
}

TEST_F(AjusteFiscal, LeftEditsAreNormalisedAndTypedPisCofinsBasesGiveTheirValues)
{
    const std::pair<const char *, const char *> normalizados[] = {
        {"12.5", "12,50"}, {"", "0,00"}, {" 3 ", "3,00"}, {"0,1", "0,10"}};
    for (const auto &n : normalizados)
        EXPECT_EQ(NormalizaValor(QString::fromUtf8(n.first)), QString::fromUtf8(n.second));

    AjusteItemEntrada a(*r, 0);
    a.edtAliqPIS = u"1,65"_s;
    a.edtBCPIS = u"200"_s;
    a.SaiBCPIS();
    EXPECT_EQ(a.edtBCPIS, u"200,00"_s);
    EXPECT_EQ(a.edtVlrPIS, u"3,30"_s);
    a.edtAliqCOFINS = u"7,6"_s;
    a.edtBCCOFINS = u"133,33"_s;
    a.SaiBCCOFINS();
    EXPECT_EQ(a.edtVlrCOFINS, u"10,13"_s);
    a.edtBCCOFINS.clear();
    a.SaiBCCOFINS();
    EXPECT_EQ(a.edtBCCOFINS, u"0,00"_s);
    EXPECT_EQ(a.edtVlrCOFINS, u"10,13"_s); // an empty base stops there
    a.dblckCST = u"20"_s;
    a.SaiCST();
    EXPECT_EQ(a.dblckCSTEnfDecla, u"20"_s);
}

TEST_F(AjusteFiscal, FiscalObservationsShowWhileTheDeclarantsCstsDiffer)
{
    AjusteItemEntrada a(*r, 0);
    a.dblckCST = u"00"_s;
    a.dblckCSTEnfDecla = u"60"_s;
    a.edtVrIcmsST = u"15,00"_s;
    a.edtBCIcmsST = u"120,00"_s;
    a.SaiCSTEnfDecla();
    EXPECT_TRUE(a.obsFiscaisVisivel);
    EXPECT_EQ(a.edtVL_ST, u"15,00"_s);
    EXPECT_EQ(a.edtBC_ST, u"120,00"_s);

    a.edtVlrIPI = u"8,00"_s;
    a.cbbCSTIPI = u"00-Entrada com Recup. de Créd."_s;
    a.cbbCSTIPIEnfDecla = u"49-Outras Entradas"_s;
    EXPECT_TRUE(a.SaiCSTIPIEnfDecla());
    EXPECT_EQ(a.edtVL_IPI, u"8,00"_s);
    // Equal declarant's CSTs clear the ST values; the IPI value keeps the group shown.
    a.dblckCSTEnfDecla = u"00"_s;
    a.SaiCSTEnfDecla();
    EXPECT_TRUE(a.edtVL_ST.isEmpty());
    EXPECT_TRUE(a.obsFiscaisVisivel);
    a.cbbCSTIPIEnfDecla = u"00-Entrada com Recup. de Créd."_s;
    EXPECT_TRUE(a.SaiCSTIPIEnfDecla());
    EXPECT_FALSE(a.obsFiscaisVisivel);

    a.cbbCSTIPI = u"XX-Não Definido"_s;
    m.caixas.clear();
    EXPECT_FALSE(a.SaiCSTIPIEnfDecla());
    EXPECT_EQ(m.caixas.texts(), QStringList{u"Informe uma CST de IPI válida!"_s});
    EXPECT_EQ(a.focoSugerido, u"cbbCSTIPI"_s);
}

TEST_F(AjusteFiscal, TheSuppliersSimplesCreditShowsAsAnE111Adjustment)
{
    r->DestacaCreditoICMSSN = u"S"_s;
    item(0).VL_ICMS_SN = 3.0;
    item(0).ALIQ_ICMS_SN = 1.5;
    item(0).VL_BC_ICMS_SN = 200.0;
    item(1).VL_ICMS_SN = 0.0;
    AjusteItemEntrada a(*r, 0);
    EXPECT_TRUE(a.ajusteFiscalVisivel);
    EXPECT_EQ(a.tituloAjusteFiscal, u"Ajustes Fiscais (E111)"_s);
    EXPECT_EQ(a.edtVL_BC_ICMS, u"0,00"_s);
    EXPECT_EQ(a.edtALIQ_ICMS, u"1,50"_s);
    EXPECT_EQ(a.edtVL_ICMS, u"3,00"_s);
    EXPECT_FALSE(AjusteItemEntrada(*r, 1).ajusteFiscalVisivel);
}

} // namespace
