// The whole road of a sale on the real routines, one fiscal case per row: the order finalised
// by the sales rules (its item taxes and receivable forecast), its invoice with instalments,
// the release (number, titles) and the NF-e, signed and checked against the schema set. Each
// case checks what must hold whatever its figures: the invoice header is the sum of its items,
// the NF-e totals the sum of its items, the instalments the invoice total and the forecast the
// order total. Each case also states its figures, which both engines must reach alike.

#include "nfe/tests/order_to_nfe_road_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

const std::vector<CasoFiscal> &casos()
{
    // clang-format off
    static const std::vector<CasoFiscal> c{
        {.nome = "InsideCst00", .uf = "SP", .contribuinte = true, .indFinal = 0, .cst = "00",
         .aliqIcms = 18, .itens = {{10, 10}, {3, 7.77}},
         .figuras = Figuras{123.31, 22.2, 0, 0, 123.31, 123.31, 123.31, 0}},
        {.nome = "InsideCst10MvaIpiBetweenContributors", .uf = "SP", .contribuinte = true,
         .indFinal = 0, .cst = "10", .aliqIcms = 18, .mva = 40, .aliqSt = 18, .aliqIpi = 10,
         .figuras = Figuras{100, 18, 154, 9.72, 119.72, 100, 100, 0}},
        {.nome = "InsideCst20ReducedBaseThreeInstalments", .uf = "SP", .contribuinte = true,
         .indFinal = 0, .cst = "20", .aliqIcms = 18, .redBcIcms = 33.33, .prazo = 3,
         .itens = {{7, 13.31}, {2, 5.5}},
         .figuras = Figuras{69.45, 12.5, 0, 0, 104.17, 104.17, 104.17, 0}},
        // A base reduced to exactly half a cent: 4106,25 keeps 2,16 %, 88,695, so 88,70 on the
        // order, the invoice, its book (nothing left under "other") and its NF-e alike.
        {.nome = "InsideCst20ReducedBaseOnHalfACent", .uf = "SP", .contribuinte = true,
         .indFinal = 0, .cst = "20", .aliqIcms = 12, .redBcIcms = 97.84,
         .itens = {{1, 4106.25}},
         .figuras = Figuras{88.70, 10.64, 0, 0, 4106.25, 4106.25, 4106.25, 0}},
        // 4737,50 keeps 0,52 %, 24,635: 24,64, and 4,44 of ICMS at 18 % (not 24,63 and 4,43).
        {.nome = "InsideCst20ReducedBaseOnHalfACentAt18", .uf = "SP", .contribuinte = true,
         .indFinal = 0, .cst = "20", .aliqIcms = 18, .redBcIcms = 99.48,
         .itens = {{1, 4737.50}},
         .figuras = Figuras{24.64, 4.44, 0, 0, 4737.50, 4737.50, 4737.50, 0}},
        {.nome = "InsideCst60", .uf = "SP", .contribuinte = true, .indFinal = 0, .cst = "60",
         .figuras = Figuras{0, 0, 0, 0, 100, 100, 100, 0}},
        {.nome = "InsideCst70StOnAReducedBase", .uf = "SP", .contribuinte = true, .indFinal = 0,
         .cst = "70", .aliqIcms = 18, .redBcIcms = 20, .mva = 35, .aliqSt = 18, .redBcSt = 20,
         .figuras = Figuras{80, 14.4, 108, 5.04, 105.04, 100, 100, 0}},
        {.nome = "InsideFcpOnTheOwnIcms", .uf = "SP", .contribuinte = true, .indFinal = 0,
         .cst = "00", .aliqIcms = 18, .aliqFcp = 2,
         .figuras = Figuras{100, 18, 0, 0, 100, 100, 100, 0}},
        {.nome = "InsideStWithFcpSt", .uf = "SP", .contribuinte = true, .indFinal = 0,
         .cst = "10", .aliqIcms = 18, .mva = 40, .aliqSt = 18, .aliqFcp = 2,
         .figuras = Figuras{100, 18, 140, 7.2, 110, 100, 100, 0}},
        {.nome = "InsideFinalConsumerIpiInTheBase", .uf = "SP", .contribuinte = false,
         .indFinal = 1, .cst = "00", .aliqIcms = 18, .aliqIpi = 10,
         .figuras = Figuras{110, 19.8, 0, 0, 110, 100, 100, 0}},
        {.nome = "InsideTreatmentWithoutPisCofins", .uf = "SP", .contribuinte = true,
         .indFinal = 0, .cst = "00", .aliqIcms = 18, .pisCofins = false,
         .figuras = Figuras{100, 18, 0, 0, 100, 100, 100, 0}},
        {.nome = "InsideDiscount", .uf = "SP", .contribuinte = true, .indFinal = 0, .cst = "00",
         .aliqIcms = 18, .percDesconto = 5, .itens = {{10, 10}, {3, 3.33}},
         .figuras = Figuras{104.49, 18.81, 0, 0, 104.49, 104.49, 109.99, 0}},
        {.nome = "InsideFreightWithoutVolumes", .uf = "SP", .contribuinte = true, .indFinal = 0,
         .cst = "00", .aliqIcms = 18, .volumes = 0, .itens = {{10, 10, 7.50}, {1, 20, 2.49}},
         .figuras = Figuras{129.99, 23.4, 0, 0, 129.99, 120, 120, 9.99}},
        {.nome = "OutsideCst00BetweenContributorsThreeInstalments", .uf = "MG",
         .contribuinte = true, .indFinal = 0, .cst = "00", .aliqIcms = 12, .prazo = 3,
         .figuras = Figuras{100, 12, 0, 0, 100, 100, 100, 0}},
        {.nome = "OutsideCst10Mva", .uf = "MG", .contribuinte = true, .indFinal = 0,
         .cst = "10", .aliqIcms = 12, .mva = 40, .aliqSt = 18,
         .figuras = Figuras{100, 12, 140, 13.2, 113.2, 100, 100, 0}, .modBcSt = "4"},
        // Type D: the ST base is the operation's value with the taxes inside (100,00 less 12 %
        // over 82 %), not the MVA's 140,00; the document says so and states no MVA.
        {.nome = "InsideCst10TypeDBaseOfTheOperation", .uf = "SP", .contribuinte = true,
         .indFinal = 0, .cst = "10", .aliqIcms = 12, .mva = 40, .aliqSt = 18,
         .figuras = Figuras{100.00, 12.00, 107.32, 7.32, 107.32, 100, 100, 0},
         .tipoCalculoSt = "D", .modBcSt = "6"},
        {.nome = "OutsideNonContributorFinalConsumerDifal", .uf = "MG", .contribuinte = false,
         .indFinal = 1, .cst = "00", .aliqIcms = 12, .aliqFcp = 2, .aliqDestino = 18,
         .itens = {{4, 25}, {3, 3.33}},
         .figuras = Figuras{109.99, 13.2, 0, 0, 109.99, 109.99, 109.99, 0}},
        // Odd cents on every line: each figure rounds per item, the totals are their sums.
        {.nome = "InsideStIpiDiscountFreightThreeItemsThreeInstalments", .uf = "SP",
         .contribuinte = true, .indFinal = 0, .cst = "10", .aliqIcms = 18, .mva = 40,
         .aliqSt = 18, .aliqIpi = 10, .percDesconto = 5, .prazo = 3,
         .itens = {{7, 13.31, 1.11}, {3, 3.33, 0.50}, {11, 0.99}},
         .figuras = Figuras{109.96, 19.79, 177.1, 12.09, 132.89, 108.35, 114.05, 1.61}},
        // The item keeps its unit price at the column's two decimals on either engine; its
        // total, the invoice's and the NF-e's follow from 17,83.
        {.nome = "InsideUnitPriceOfFiveDecimals", .uf = "SP", .contribuinte = true,
         .indFinal = 0, .cst = "00", .aliqIcms = 18, .itens = {{33, 17.83159}},
         .figuras = Figuras{588.39, 105.91, 0, 0, 588.39, 588.39, 588.39, 0}},
        // 100,01 over nine items of 10,00: the shares add up to it on the order and the invoice.
        {.nome = "InsideOrderFreightOverNineItems", .uf = "SP", .contribuinte = true,
         .indFinal = 0, .cst = "00", .aliqIcms = 18, .freteTotal = 100.01,
         .itens = std::vector<ItemCaso>(9, ItemCaso{1, 10}),
         .figuras = Figuras{190.01, 34.2, 0, 0, 190.01, 90, 90, 100.01}},
        // The clerk's invoice: insurance and other expenses of 10,00 over three items, the last
        // taking the remainder, the header keeping 10,00; both are part of the ICMS base, as
        // they are of the PIS and COFINS bases.
        {.nome = "KeyedInvoiceInsuranceAndExpensesOverThreeItems", .uf = "SP",
         .contribuinte = true, .indFinal = 0, .cst = "00", .aliqIcms = 18, .prazo = 3,
         .itens = {{1, 100}, {1, 100}, {1, 100}},
         .figuras = Figuras{320, 57.6, 0, 0, 320, 300, 300, 0}, .digitada = true, .seguro = 10,
         .despesas = 10},
        // The import keeps the totals keyed. Keyed as an exit under CFOP 3102 to the customer
        // in SP, its NF-e would say tpNF 1 and idDest 1 beside an import CFOP: the generation
        // refuses it before writing it.
        {.nome = "KeyedImportAsAnExitInsideTheStateIsRefused", .uf = "SP",
         .contribuinte = true, .indFinal = 0, .cst = "00", .aliqIcms = 18,
         .figuras = Figuras{100, 18, 0, 0, 100, 100, 100, 0}, .digitada = true,
         .importacao = true,
         .recusaNFe = "NF 1 não pode ser gerada: o CFOP da nota fiscal 3102 não corresponde ao"
                      " tipo da operação (tpNF 1, saída); o CFOP de uma entrada começa por 1, 2"
                      " ou 3 e o de uma saída por 5, 6 ou 7."},
        // The same import keyed as the entry it is, addressed to the supplier abroad: tpNF 0,
        // idDest 3 and the supplier's foreign identification and country.
        {.nome = "KeyedImportFromASupplierAbroad", .uf = "SP", .contribuinte = true,
         .indFinal = 0, .cst = "00", .aliqIcms = 18,
         .figuras = Figuras{100, 18, 0, 0, 100, 100, 100, 0}, .digitada = true,
         .importacao = true, .fornecedorExterior = true},
        // A direct export keyed to a buyer abroad: the NF-e states where the goods leave the
        // country, as the invoice's export header keeps it.
        {.nome = "KeyedDirectExportToABuyerAbroad", .uf = "SP", .contribuinte = true,
         .indFinal = 0, .cst = "00", .aliqIcms = 18, .itens = {{10, 10}, {3, 7.77}},
         .figuras = Figuras{0, 0, 0, 0, 123.31, 123.31, 123.31, 0}, .digitada = true,
         .exportacao = true},
        // The refund of the ST retained on 10 and 3 units: no item counts towards the
        // document's products (indTot 0), which come to 0,00 and its total with them.
        {.nome = "InsideIcmsStRefundItemsOutOfTheTotal", .uf = "SP", .contribuinte = true,
         .indFinal = 0, .cst = "60", .itens = {{10, 10}, {3, 1.05}},
         .figuras = Figuras{0, 0, 0, 0, 103.15, 103.15, 103.15, 0}, .ressarcimentoSt = true},
        {.nome = "InsidePrintedOnModelIIFormsThreeInstalments", .uf = "SP",
         .contribuinte = true, .indFinal = 0, .cst = "00", .aliqIcms = 18, .prazo = 3,
         .itens = {{10, 10}, {3, 7.77}},
         .figuras = Figuras{123.31, 22.2, 0, 0, 123.31, 123.31, 123.31, 0}, .modeloII = true},
        // The distribution centre's order of a van loading and its boarding invoice.
        {.nome = "InsideVanLoadingOrderOfTheDistributionCentreThreeInstalments", .uf = "SP",
         .contribuinte = true, .indFinal = 0, .cst = "00", .aliqIcms = 18, .prazo = 3,
         .itens = {{10, 10}, {3, 7.77}},
         .figuras = Figuras{123.31, 22.2, 0, 0, 123.31, 123.31, 123.31, 0}, .van = true},
        // A van closing's return order of what came back and its return invoice.
        {.nome = "InsideVanClosingReturnOrderAndItsReturnInvoice", .uf = "SP",
         .contribuinte = true, .indFinal = 0, .cst = "00", .aliqIcms = 18,
         .itens = {{10, 10}, {3, 7.77}},
         .figuras = Figuras{123.31, 22.2, 0, 0, 123.31, 123.31, 123.31, 0}, .retorno = true},
        // A third of the ICMS deferred (CST 51): 22,20 over 123,31, of which 7,40 deferred.
        // The invoice charges 14,80, and so do its book and its NF-e, over the whole base.
        {.nome = "InsideCst51AThirdDeferred", .uf = "SP", .contribuinte = true, .indFinal = 0,
         .cst = "51", .aliqIcms = 18, .itens = {{10, 10}, {3, 7.77}},
         .figuras = Figuras{123.31, 14.8, 0, 0, 123.31, 123.31, 123.31, 0},
         .percDiferimento = 33.33},
    };
    // clang-format on
    return c;
}

// The road's world for a case of the table.
class EstradaPedidoNFe : public ::testing::TestWithParam<CasoFiscal>, protected EstradaFiscal {
protected:
    EstradaPedidoNFe() : EstradaFiscal(GetParam()) {}
    void SetUp() override { prepara(); }
};

TEST_P(EstradaPedidoNFe, TotalsAgreeAlongTheWholeRoad)
{
    // 1. The order, finalised with its item taxes and its receivable forecast.
    QString texto;
    ASSERT_TRUE(finaliza(texto)) << texto.toStdString();
    // A van order is born finalised by its own rules, without the order save's item taxes; a
    // return order forecasts no receivable.
    EXPECT_EQ(
        valor("SELECT COUNT(*) FROM PV_PED_ITEM_IMPOSTO WHERE COD_PED = ?", {kPedido}).toInt() > 0,
        !c.van && !c.retorno);
    const double vrPedido = soma("SELECT VR_PEDIDO FROM PV_PEDIDO WHERE COD_PED = ?", {kPedido});
    EXPECT_GT(vrPedido, 0);
    const int previstas = c.retorno ? 0 : c.prazo;
    EXPECT_EQ(valor("SELECT COUNT(*) FROM CR_PARCELAS WHERE TIPO = 'PD' AND TITULO = ?", {kPedido})
                  .toInt(),
              previstas);
    // EXIBE_TRIBUTOS_IMP_PED_VDA 'S': the forecast carries the items' ST and IPI, and the
    // order's freight.
    const double tributos = soma("SELECT COALESCE(SUM(COALESCE(VR_ICMS_ST, 0) +"
                                 " COALESCE(VR_IPI, 0)), 0) FROM PV_PED_ITEM_IMPOSTO"
                                 " WHERE COD_PED = ?",
                                 {kPedido});
    EXPECT_DOUBLE_EQ(soma("SELECT SUM(VR_PAR) FROM CR_PARCELAS WHERE TIPO = 'PD' AND"
                          " TITULO = ?",
                          {kPedido}),
                     previstas > 0 ? r2(vrPedido + tributos + c.freteTotal) : 0)
        << "the order's forecast";

    // 2. Its invoice, with the instalments.
    QString erro;
    int lanc = geraNota(erro);
    ASSERT_GT(lanc, 0) << erro.toStdString();
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    if (c.digitada)
        lanc = digitaComoNota(lanc);
    const double vrNf = soma("SELECT VR_NF FROM NF_LANC WHERE COD_LANC = ?", {lanc});
    cabecalhoSomaItens(lanc);
    // An invoice addressed to a supplier bills nothing: its payable comes with the stock entry.
    const int parcelas = c.fornecedorExterior ? 0 : c.prazo;
    const double faturado = parcelas > 0 ? vrNf : 0;
    EXPECT_EQ(valor("SELECT COUNT(*) FROM NF_FATURA WHERE COD_LANC = ?", {lanc}).toInt(),
              parcelas);
    EXPECT_DOUBLE_EQ(soma("SELECT SUM(VALOR) FROM NF_FATURA WHERE COD_LANC = ?", {lanc}),
                     faturado)
        << "NF_FATURA";
    EXPECT_EQ(
        valor("SELECT COUNT(*) FROM NF_FATURA WHERE COD_LANC = ? AND VALOR < 0", {lanc}).toInt(),
        0);
    ASSERT_TRUE(c.figuras.has_value()) << "every case states its figures";
    {
        const Figuras &e = *c.figuras;
        EXPECT_DOUBLE_EQ(vrPedido, e.vrPedido);
        EXPECT_DOUBLE_EQ(soma("SELECT VR_PRODUTOS FROM NF_LANC WHERE COD_LANC = ?", {lanc}),
                         e.vrProdutos);
        EXPECT_DOUBLE_EQ(
            soma("SELECT COALESCE(VR_FRETE, 0) FROM NF_LANC WHERE COD_LANC = ?", {lanc}),
            e.vrFrete);
        EXPECT_DOUBLE_EQ(soma("SELECT BASE_ICMS FROM NF_LANC WHERE COD_LANC = ?", {lanc}),
                         e.bcIcms);
        EXPECT_DOUBLE_EQ(soma("SELECT VR_ICMS FROM NF_LANC WHERE COD_LANC = ?", {lanc}), e.vrIcms);
        EXPECT_DOUBLE_EQ(soma("SELECT B_ICMS_SUB FROM NF_LANC WHERE COD_LANC = ?", {lanc}), e.bcSt);
        EXPECT_DOUBLE_EQ(soma("SELECT VR_ICMS_SUB FROM NF_LANC WHERE COD_LANC = ?", {lanc}),
                         e.vrSt);
        EXPECT_DOUBLE_EQ(vrNf, e.vrNf);
    }

    // 3. The release (or the model II print): its number and the receivables of its
    // instalments.
    if (c.modeloII) {
        ResultadoImpressaoNF impressa;
        const QByteArray bytes = imprimeModeloII(impressa);
        ASSERT_TRUE(impressa.concluida) << caixas.texts().join(u'|').toStdString();
        ASSERT_EQ(impressa.impressas, 1) << caixas.texts().join(u'|').toStdString();
        // Two forms: the first stars out its nine totals, the second prints the invoice's
        // (base, products and invoice of 123,31, ICMS 22,20); each footer line names the value.
        EXPECT_EQ(bytes.count("*******"), 9);
        EXPECT_EQ(bytes.count("Valor:123,31"), 2);
        EXPECT_EQ(bytes.count("123,31"), 5);
        EXPECT_EQ(bytes.count("22,20"), 1);
    } else {
        FormularioNFGravado formulario;
        const ResultadoLiberacaoNF liberada = EmiteNotasServidorNFe(db, liberacao(), formulario);
        ASSERT_TRUE(liberada.concluida) << caixas.texts().join(u'|').toStdString();
        ASSERT_EQ(liberada.liberadas, 1) << caixas.texts().join(u'|').toStdString();
    }
    const int nf = valor("SELECT NF FROM NF_LANC WHERE COD_LANC = ?", {lanc}).toInt();
    // The release keeps the sums, the exit book's among them.
    cabecalhoSomaItens(lanc);
    // A reduced base's item books the invoice's base and puts what the reduction takes off
    // under exempt, to the cent: nothing is left under "other".
    if (QLatin1String(c.cst) == "20"_L1) {
        EXPECT_DOUBLE_EQ(soma("SELECT SUM(ABS(BC_ICMS - VR_LV_BASE_CALC_ICMS) +"
                              " ABS(VR_LV_OUTRAS)) FROM NF_LANC_ITEM WHERE COD_LANC = ?",
                              {lanc}),
                         0)
            << "the exit book of a reduced base";
    }
    EXPECT_DOUBLE_EQ(soma("SELECT VR_LV_CONTABIL FROM NF_LANC WHERE COD_LANC = ?", {lanc}), vrNf);
    EXPECT_EQ(
        valor("SELECT COUNT(*) FROM CR_PARCELAS WHERE TIPO = 'NF' AND TITULO = ?", {nf}).toInt(),
        parcelas);
    EXPECT_DOUBLE_EQ(
        soma("SELECT SUM(VR_PAR) FROM CR_PARCELAS WHERE TIPO = 'NF' AND TITULO = ?", {nf}),
        faturado)
        << "the receivables of the release";
    if (parcelas > 0) {
        EXPECT_DOUBLE_EQ(
            soma("SELECT VALOR FROM CR_TITULO WHERE TIPO = 'NF' AND TITULO = ?", {nf}), vrNf);
    }
    // The invoice's titles take the forecast's place; a keyed invoice links no order.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM CR_PARCELAS WHERE TIPO = 'PD' AND TITULO = ?", {kPedido})
                  .toInt(),
              c.digitada ? c.prazo : 0);
    if (c.modeloII)
        return;

    // 4. The NF-e: generated, signed, valid, its totals the sums of its items.
    TdmNFe dm{db};
    ValoresNFe valores;
    LogGravado log;
    GeracaoNFe geracao(dm, valores, log);
    const ResultadoGeracaoNFe gerada = geracao.GeraArquivosNFe(1, 1);
    if (c.recusaNFe) {
        EXPECT_EQ(gerada.geradas, 0);
        EXPECT_EQ(gerada.falhas, QStringList{u"NF "_s + QString::number(nf) + u": "_s +
                                             QString::fromUtf8(c.recusaNFe)});
        EXPECT_EQ(valor("SELECT NFE_SITUACAO FROM NF_LANC WHERE COD_LANC = ?", {lanc})
                      .toString()
                      .trimmed(),
                  u"0"_s);
        return;
    }
    ASSERT_EQ(gerada.geradas, 1) << gerada.falhas.join(u'|').toStdString() << " | "
                                 << caixas.texts().join(u'|').toStdString();
    const QString chave = valor("SELECT NFE_CHAVEACESSO FROM NF_LANC WHERE COD_LANC = ?", {lanc})
                              .toString()
                              .trimmed();
    QFile arquivo(pasta.filePath(u"NFEPENDE_"_s + chave + u".xml"_s));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << arquivo.fileName().toStdString();
    const QByteArray pendente = arquivo.readAll();

    AssinadorTeste a;
    NFe_Util_2G util(a.configuracao());
    int status = 0;
    QString mensagem, numero, detalhe;
    const QByteArray assinado =
        util.AssinarDocumento(pendente, u"infNFe"_s, a.pfx, status, mensagem);
    ASSERT_EQ(status, 5300) << mensagem.toStdString();
    EXPECT_EQ(util.ValidarEsquema(assinado, 68, mensagem, numero, detalhe), 5501)
        << mensagem.toStdString() << " | " << detalhe.toStdString();

    QDomDocument nfe;
    ASSERT_TRUE(nfe.setContent(pendente));
    totaisSomaItens(nfe, vrNf);
    totaisDoCabecalho(nfe, lanc);
    // The ST base's modality says how it was found, and only a base the MVA made states one.
    const QDomNodeList dets = nfe.elementsByTagName(u"det"_s);
    for (int i = 0; i < dets.size(); ++i) {
        const QDomElement g = grupoIcms(dets.item(i).toElement());
        const QString mod = g.firstChildElement(u"modBCST"_s).text();
        if (mod.isEmpty())
            continue;
        if (!g.firstChildElement(u"pMVAST"_s).isNull()) {
            EXPECT_EQ(mod, u"4"_s)
                << "det " << i + 1 << ": pMVAST beside modBCST " << mod.toStdString();
        }
        if (c.modBcSt) {
            EXPECT_EQ(mod, QLatin1String(c.modBcSt)) << "det " << i + 1;
        }
    }
    // A deferral states the operation's ICMS over the whole base, its deferred part and what
    // is left to charge.
    int diferidos = 0;
    for (int i = 0; i < dets.size(); ++i) {
        const QDomElement g = grupoIcms(dets.item(i).toElement());
        if (g.tagName() != u"ICMS51"_s)
            continue;
        ++diferidos;
        EXPECT_GT(filho(g, "vBC"), 0) << "det " << i + 1;
        EXPECT_DOUBLE_EQ(filho(g, "vICMSOp"), r2(filho(g, "vBC") * filho(g, "pICMS") / 100))
            << "det " << i + 1;
        EXPECT_DOUBLE_EQ(filho(g, "vICMS"), r2(filho(g, "vICMSOp") - filho(g, "vICMSDif")))
            << "det " << i + 1;
    }
    EXPECT_EQ(diferidos, QLatin1String(c.cst) == "51"_L1 ? dets.size() : 0);
    // A keyed invoice's insurance and other expenses are in each item's ICMS base as they are
    // in its PIS base.
    if (c.seguro > 0 || c.despesas > 0) {
        for (int i = 0; i < dets.size(); ++i)
            EXPECT_DOUBLE_EQ(
                filho(grupoIcms(dets.item(i).toElement()), "vBC"),
                filho(abaixo(dets.item(i).toElement(), "PIS").firstChildElement(), "vBC"))
                << "det " << i + 1;
    }
    // An export states the state and places of shipment the invoice keeps, and its recipient
    // abroad.
    if (c.exportacao) {
        const QDomElement exporta = abaixo(nfe.documentElement(), "exporta");
        EXPECT_EQ(exporta.firstChildElement(u"UFSaidaPais"_s).text(), u"SP"_s);
        EXPECT_EQ(exporta.firstChildElement(u"xLocExporta"_s).text(), u"PORTO DE SANTOS"_s);
        EXPECT_EQ(exporta.firstChildElement(u"xLocDespacho"_s).text(), u"SAO PAULO"_s);
        const QDomElement ide = abaixo(nfe.documentElement(), "ide");
        EXPECT_EQ(ide.firstChildElement(u"idDest"_s).text(), u"3"_s);
        EXPECT_EQ(abaixo(abaixo(nfe.documentElement(), "dest"), "UF").text(), u"EX"_s);
    }
    // An import from a supplier abroad enters from abroad, addressed to the supplier.
    if (c.fornecedorExterior) {
        const QDomElement ide = abaixo(nfe.documentElement(), "ide");
        EXPECT_EQ(ide.firstChildElement(u"tpNF"_s).text(), u"0"_s);
        EXPECT_EQ(ide.firstChildElement(u"idDest"_s).text(), u"3"_s);
        const QDomElement dest = abaixo(nfe.documentElement(), "dest");
        EXPECT_TRUE(dest.firstChildElement(u"CNPJ"_s).isNull());
        EXPECT_EQ(dest.firstChildElement(u"idEstrangeiro"_s).text(), u"AR30712345"_s);
        EXPECT_EQ(dest.firstChildElement(u"indIEDest"_s).text(), u"9"_s);
        const QDomElement ender = dest.firstChildElement(u"enderDest"_s);
        EXPECT_EQ(ender.firstChildElement(u"xLgr"_s).text(), u"AVENIDA CORRIENTES"_s);
        EXPECT_EQ(ender.firstChildElement(u"cMun"_s).text(), u"9999999"_s);
        EXPECT_EQ(ender.firstChildElement(u"xMun"_s).text(), u"EXTERIOR"_s);
        EXPECT_EQ(ender.firstChildElement(u"UF"_s).text(), u"EX"_s);
        EXPECT_EQ(ender.firstChildElement(u"cPais"_s).text(), u"639"_s);
    }
    // An import's line states its declaration and each addition.
    if (c.importacao) {
        ASSERT_EQ(nfe.elementsByTagName(u"DI"_s).size(), 1);
        const QDomElement di = nfe.elementsByTagName(u"DI"_s).item(0).toElement();
        EXPECT_EQ(di.firstChildElement(u"nDI"_s).text(), u"2610000001"_s);
        EXPECT_EQ(di.elementsByTagName(u"adi"_s).size(), 2);
        EXPECT_EQ(di.elementsByTagName(u"cFabricante"_s).item(1).toElement().text(), u"FAB02"_s);
    }
    // The item CFOP follows the destination of the document; an import's, its own 3 CFOP.
    for (int i = 0; i < dets.size(); ++i) {
        const QString cfop =
            abaixo(dets.item(i).toElement(), "prod").firstChildElement(u"CFOP"_s).text();
        EXPECT_TRUE(cfop.startsWith(c.importacao   ? u"3"_s
                                    : c.exportacao ? u"7"_s
                                    : dentro       ? u"5"_s
                                                   : u"6"_s))
            << "det " << i + 1 << " CFOP " << cfop.toStdString();
    }
    const QDomNodeList dups = nfe.elementsByTagName(u"dup"_s);
    // The bill is the document's total: an ST refund's carries none.
    const double vNF = r2(vrNf - produtosForaDoTotal(nfe));
    EXPECT_EQ(dups.size(), vNF > 0 ? parcelas : 0);
    double duplicatas = 0;
    for (int i = 0; i < dups.size(); ++i)
        duplicatas += filho(dups.item(i).toElement(), "vDup");
    EXPECT_DOUBLE_EQ(r2(duplicatas), parcelas > 0 ? vNF : 0) << "cobr/dup";
}

INSTANTIATE_TEST_SUITE_P(Casos, EstradaPedidoNFe, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<CasoFiscal> &i) {
                             return std::string(i.param.nome);
                         });

// The stock of one sale along its road and back: the order's finalisation takes the goods out of
// the physical stock, the release (not the invoice draft) out of the fiscal stock, each once;
// the NF-e's cancellation gives back the fiscal exit and unlinks the order, whose own
// cancellation then gives back the physical one. Product 1 starts at 100 everywhere.
class EstoqueDaVenda : public EstradaPedidoNFe {
protected:
    struct Saldos {
        double fisicoProduto, fiscalProduto, fisicoFilial, fiscalFilial;
        bool operator==(const Saldos &) const = default;
    };
    friend void PrintTo(const Saldos &s, std::ostream *os)
    {
        *os << "physical " << s.fisicoProduto << "/" << s.fisicoFilial << ", fiscal "
            << s.fiscalProduto << "/" << s.fiscalFilial << " (product/branch)";
    }

    void SetUp() override
    {
        EstradaPedidoNFe::SetUp();
        exec("UPDATE PV_PED_ITEM SET COD_FIL_EST_FISICO = 1");
    }

    Saldos saldos()
    {
        QSqlQuery q = db.exec(u"SELECT P.ESTOQUE, P.EST_FISCAL, E.ESTOQUE, E.EST_FISCAL FROM"
                              " CE_PRODUTOS P JOIN CE_ESTOQUEFILIAL E ON E.COD_EMP = P.COD_EMP"
                              " AND E.COD_PROD = P.COD_PROD WHERE P.COD_EMP = 1 AND"
                              " P.COD_PROD = 1 AND E.COD_FIL = 1"_s);
        EXPECT_TRUE(q.next());
        return {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(),
                q.value(3).toDouble()};
    }
    // The product's movements: kind ('0' physical, '1' fiscal), direction, quantity, history.
    QStringList movimentos()
    {
        QSqlQuery q = db.exec(u"SELECT TIPO_BAIXA, TIPO_MOVTO, QTD_MOVTO, HISTORICO FROM"
                              " CE_MOVIMENTO_ESTOQUE WHERE COD_EMP = 1 AND COD_PROD = 1"
                              " ORDER BY SEQ_MOVIMENTO"_s);
        QStringList out;
        while (q.next())
            out << u"%1 %2 %3 %4"_s
                       .arg(q.value(0).toString().trimmed(), q.value(1).toString().trimmed())
                       .arg(q.value(2).toDouble())
                       .arg(q.value(3).toString().trimmed());
        return out;
    }

    // The reversal of the NF-e that the authority cancelled (answer 135), with the situation
    // query giving back its processed cancellation event.
    void cancelaNFe(int lanc)
    {
        const QString chave =
            valor("SELECT NFE_CHAVEACESSO FROM NF_LANC WHERE COD_LANC = ?", {lanc})
                .toString()
                .trimmed();
        exec("UPDATE NF_LANC SET NFE_STATUS = '0', NFE_SITUACAO = '5',"
             " NFE_PROTOCOLO_NFE = '135260000000001', NFE_STATUS_RET_CANC = '135'"
             " WHERE COD_LANC = ?",
             {lanc});
        componente.roteiro().situacaoCodigo = 101;
        componente.roteiro().situacaoResposta =
            u"<retConsSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
            "<cStat>101</cStat><procEventoNFe versao=\"1.00\"><evento versao=\"1.00\">"
            "<infEvento><chNFe>"_s +
            chave +
            u"</chNFe><tpEvento>110111</tpEvento></infEvento></evento></procEventoNFe>"
            "</retConsSitNFe>"_s;
        TdmNFe nfe{db};
        CarregaParametrosNFe(nfe, 1);
        sales::Tdm_venda venda{db};
        receivables::Tdm_crp crp{db};
        crp.DataModuleCreate();
        TUdm_CancelamentoNFe dmc(nfe, venda, crp);
        dmc.DataModuleCreate();
        NotaCancelamentoNF nota;
        nota.filial = u"1"_s;
        nota.nf = valor("SELECT NF FROM NF_LANC WHERE COD_LANC = ?", {lanc}).toString();
        nota.serie = valor("SELECT SERIE FROM NF_LANC WHERE COD_LANC = ?", {lanc}).toString();
        nota.cfop = valor("SELECT CFOP FROM NF_LANC WHERE COD_LANC = ?", {lanc}).toString();
        nota.codCli = QString::number(cliente);
        nota.codLanc = QString::number(lanc);
        nota.nfeStatus = u"0"_s;
        nota.chave = chave;
        nota.justificativa = u"CLIENTE DESISTIU DA COMPRA"_s;
        try {
            ProcessaCancelamentoNF(nfe, dmc, nota, {});
        } catch (const db::AbortError &) {
            ADD_FAILURE() << caixas.texts().join(u'|').toStdString();
        }
    }
};

TEST_P(EstoqueDaVenda, LeavesOnceAndComesBackOnce)
{
    const Saldos inicio{100, 100, 100, 100};
    ASSERT_EQ(saldos(), inicio);
    QString texto;
    ASSERT_TRUE(finaliza(texto)) << texto.toStdString();
    EXPECT_EQ(saldos(), (Saldos{94, 100, 94, 100})) << "the finalised order";

    QString erro;
    const int lanc = invoicing::GeraNFPedidoVenda(db, argumentos(), erro);
    ASSERT_GT(lanc, 0) << erro.toStdString();
    EXPECT_EQ(saldos(), (Saldos{94, 100, 94, 100})) << "the invoice draft";

    FormularioNFGravado formulario;
    ASSERT_EQ(EmiteNotasServidorNFe(db, liberacao(), formulario).liberadas, 1)
        << caixas.texts().join(u'|').toStdString();
    const QString nf = valor("SELECT NF FROM NF_LANC WHERE COD_LANC = ?", {lanc}).toString();
    EXPECT_EQ(saldos(), (Saldos{94, 94, 94, 94})) << "the released invoice";
    TdmNFe dm{db};
    ValoresNFe valores;
    LogGravado log;
    GeracaoNFe geracao(dm, valores, log);
    ASSERT_EQ(geracao.GeraArquivosNFe(1, 1).geradas, 1) << caixas.texts().join(u'|').toStdString();

    caixas.clear();
    cancelaNFe(lanc);
    EXPECT_EQ(caixas.texts(), QStringList{u"NF "_s + nf + u" cancelada com sucesso!"_s});
    EXPECT_EQ(saldos(), (Saldos{94, 100, 94, 100})) << "the cancelled NF-e; the order stands";
    EXPECT_EQ(valor("SELECT NF FROM PV_PEDIDO WHERE COD_PED = ?", {kPedido}).toInt(), 0);

    exec("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) VALUES"
         " (1, 7, 'Vendas', 2, 10)");
    sales::EstornoCancelamentoPadrao estorno;
    const sales::ResultadoCancelamento r = sales::CancelaPedido(
        db, 1, 7, kPedido, u"CLIENTE DESISTIU"_s, u"ANA"_s, u"ANA MARIA"_s, estorno);
    ASSERT_FALSE(r.recusa) << r.recusa->mensagem.toStdString();
    EXPECT_EQ(saldos(), inicio) << "the cancelled order";

    const QString pedido = QString::number(kPedido);
    EXPECT_EQ(movimentos(),
              (QStringList{u"0 S 6 Faturamento pelo pedido de venda "_s + pedido + u" filial 1"_s,
                           u"1 S 6 Saída de produto pela NF "_s + nf + u" filial 1"_s,
                           u"1 E 6 Cancelamento da NF "_s + nf + u" filial 1"_s,
                           u"0 E 6 Cancelamento de faturamento pelo pedido de venda "_s + pedido +
                               u" filial 1"_s}));
}

// An invoice the release never numbered took nothing from the fiscal stock: its reversal gives
// nothing back.
TEST_P(EstoqueDaVenda, ADraftNeverReleasedGivesNothingBack)
{
    QString texto;
    ASSERT_TRUE(finaliza(texto)) << texto.toStdString();
    QString erro;
    const int lanc = invoicing::GeraNFPedidoVenda(db, argumentos(), erro);
    ASSERT_GT(lanc, 0) << erro.toStdString();
    // Its series chosen and its key made, but never numbered. No release replaced the order's
    // receivable forecast, so the reversal has none to re-create.
    exec("UPDATE NF_LANC SET SERIE = '1',"
         " NFE_CHAVEACESSO = '35260312345678000195550010000000011000000019' WHERE COD_LANC = ?",
         {lanc});
    exec("UPDATE VD_TIPOMOVTO SET HAB_FINANCEIRO = 'N'");
    cancelaNFe(lanc);
    EXPECT_EQ(saldos(), (Saldos{94, 100, 94, 100}));
    EXPECT_EQ(movimentos().size(), 1) << movimentos().join(u" | "_s).toStdString();
}

const CasoFiscal kSeisUnidades{.nome = "SixUnitsInsideTheState",
                               .uf = "SP",
                               .contribuinte = true,
                               .indFinal = 0,
                               .cst = "00",
                               .aliqIcms = 18,
                               .itens = {{6, 10}}};

INSTANTIATE_TEST_SUITE_P(Venda, EstoqueDaVenda, ::testing::Values(kSeisUnidades),
                         [](const ::testing::TestParamInfo<CasoFiscal> &i) {
                             return std::string(i.param.nome);
                         });

// The complement of the ICMS of a sale whose NF-e was issued: the clerk keys the complementary
// invoice against the sale's key, with the ICMS base and value it adds and nothing else; its
// NF-e carries the one complementary item with the PIS and COFINS situations the treatment
// gives complements, signed and valid.
class ComplementoDaVenda : public EstradaPedidoNFe {};

TEST_P(ComplementoDaVenda, TheComplementaryNFeCarriesTheTreatmentsPisAndCofinsSituations)
{
    exec("UPDATE NF_TRAT_FISC SET CST_PIS_COMPL = '49', CST_COFINS_COMPL = '49'"
         " WHERE COD_TRAT_FISC = 1");
    QString texto;
    ASSERT_TRUE(finaliza(texto)) << texto.toStdString();
    QString erro;
    const int venda = invoicing::GeraNFPedidoVenda(db, argumentos(), erro);
    ASSERT_GT(venda, 0) << erro.toStdString();
    FormularioNFGravado formulario;
    ASSERT_EQ(EmiteNotasServidorNFe(db, liberacao(), formulario).liberadas, 1)
        << caixas.texts().join(u'|').toStdString();
    const auto gera = [this] {
        TdmNFe dm{db};
        ValoresNFe valores;
        LogGravado log;
        GeracaoNFe geracao(dm, valores, log);
        return geracao.GeraArquivosNFe(1, 1);
    };
    ASSERT_EQ(gera().geradas, 1);
    const QString chaveVenda =
        valor("SELECT NFE_CHAVEACESSO FROM NF_LANC WHERE COD_LANC = ?", {venda})
            .toString()
            .trimmed();
    ASSERT_EQ(chaveVenda.size(), 44);

    // The complement of 2,00 of ICMS on the sale's base of 100,00.
    std::optional<invoicing::NotaDigitada> aberta = invoicing::AbreLancamento(db, 1, 1, venda);
    ASSERT_TRUE(aberta.has_value());
    invoicing::NotaDigitada n = *aberta;
    n.codLanc = 0;
    n.EmInclusao = true;
    n.pedidos.clear();
    n.parcelas.clear();
    n.segregacoes.clear();
    n.TipoParticipante = u"C"_s;
    n.itens.resize(1);
    // A new invoice: no number, series or NF-e of its own yet.
    for (const QString &coluna : n.cabecalho.valores().keys())
        if (coluna.startsWith(u"NFE_"_s) || coluna.startsWith(u"DT_HR_"_s))
            n.cabecalho.set(coluna, QVariant());
    n.cabecalho.set(u"COD_LANC"_s, 0)
        .set(u"NF"_s, 0)
        .set(u"SERIE"_s, QVariant())
        .set(u"FLAG"_s, u"A"_s)
        .set(u"NFE_CHAVEACESSO_NFCOMP"_s, chaveVenda)
        .set(u"BASE_ICMS"_s, 100.0)
        .set(u"VR_ICMS"_s, 2.0)
        .set(u"VR_PRODUTOS"_s, 0.0)
        .set(u"VR_NF"_s, 0.0)
        .set(u"VR_PIS"_s, 0.0)
        .set(u"VR_COFINS"_s, 0.0)
        .set(u"VR_LV_BASE_CALC_ICMS"_s, 100.0)
        .set(u"VR_LV_ICMS"_s, 2.0)
        .set(u"RECEBER"_s, u"N"_s);
    // Its line carries the complement's figures, which the output book is made of.
    n.itens[0]
        .campos.set(u"BC_ICMS"_s, 100.0)
        .set(u"VR_ICMS"_s, 2.0)
        .set(u"VR_LV_BASE_CALC_ICMS"_s, 100.0)
        .set(u"VR_LV_ICMS"_s, 2.0);
    exec("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
         " ALTERAR, EXCLUIR) VALUES (1, 1, 'Nota Fiscal', 1, 2, 'S', 'S', 'S')");
    invoicing::InstalaGravacaoNotaDigitada();
    const int lanc = invoicing::GravaNotaDigitada(db, n, 1);
    ASSERT_GT(lanc, 0);
    ASSERT_EQ(EmiteNotasServidorNFe(db, liberacao(), formulario).liberadas, 1)
        << caixas.texts().join(u'|').toStdString();
    const ResultadoGeracaoNFe gerada = gera();
    ASSERT_EQ(gerada.geradas, 1) << gerada.falhas.join(u'|').toStdString();

    const QString chave = valor("SELECT NFE_CHAVEACESSO FROM NF_LANC WHERE COD_LANC = ?", {lanc})
                              .toString()
                              .trimmed();
    QFile arquivo(pasta.filePath(u"NFEPENDE_"_s + chave + u".xml"_s));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << arquivo.fileName().toStdString();
    const QByteArray pendente = arquivo.readAll();
    AssinadorTeste a;
    NFe_Util_2G util(a.configuracao());
    int status = 0;
    QString mensagem, numero, detalhe;
    const QByteArray assinado =
        util.AssinarDocumento(pendente, u"infNFe"_s, a.pfx, status, mensagem);
    ASSERT_EQ(status, 5300) << mensagem.toStdString();
    EXPECT_EQ(util.ValidarEsquema(assinado, 68, mensagem, numero, detalhe), 5501)
        << mensagem.toStdString() << " | " << detalhe.toStdString();

    QDomDocument nfe;
    ASSERT_TRUE(nfe.setContent(pendente));
    const QDomElement ide = abaixo(nfe.documentElement(), "ide");
    EXPECT_EQ(ide.firstChildElement(u"finNFe"_s).text(), u"2"_s);
    EXPECT_EQ(abaixo(ide, "refNFe").text(), chaveVenda);
    const QDomNodeList dets = nfe.elementsByTagName(u"det"_s);
    ASSERT_EQ(dets.size(), 1);
    const QDomElement det = dets.item(0).toElement();
    EXPECT_EQ(abaixo(det, "xProd").text(), u"Complemento de ICMS"_s);
    EXPECT_EQ(abaixo(abaixo(det, "PIS"), "CST").text(), u"49"_s);
    EXPECT_EQ(abaixo(abaixo(det, "COFINS"), "CST").text(), u"49"_s);
    EXPECT_DOUBLE_EQ(filho(grupoIcms(det), "vBC"), 100);
    EXPECT_DOUBLE_EQ(filho(grupoIcms(det), "vICMS"), 2);
    totaisSomaItens(nfe, 0);
}

const CasoFiscal kVendaDeCem{.nome = "InsideCst00",
                             .uf = "SP",
                             .contribuinte = true,
                             .indFinal = 0,
                             .cst = "00",
                             .aliqIcms = 18};

INSTANTIATE_TEST_SUITE_P(Venda, ComplementoDaVenda, ::testing::Values(kVendaDeCem),
                         [](const ::testing::TestParamInfo<CasoFiscal> &i) {
                             return std::string(i.param.nome);
                         });

} // namespace
