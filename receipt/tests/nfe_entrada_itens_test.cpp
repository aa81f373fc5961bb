// The items of a received NF-e: products found, quantities converted, order references, and the
// document's taxes per ICMS group.

#include "receipt/entrada/nfe_entrada_impostos.h"

#include "framework/xml/xml_loader.h"
#include "receipt/tests/nfe_entrada_fixture.h"

using namespace tarvo;
using namespace tarvo::receipt;
using namespace tarvo::receipt::testing;
using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<NFeEntrada> compraComFornecedor(MundoNFeEntrada &m)
{
    m.poeNaPasta(u"nota.xml"_s, m.documento(u"compra.xml"_s));
    std::unique_ptr<NFeEntrada> r = m.abre();
    r->SelecionaArquivoDaLista(u"nota.xml"_s);
    r->EscolheCFOP(u"1102"_s);
    return r;
}

} // namespace

TEST(ItensNFeEntrada, MatchesProductsConvertsBoxesAndKeepsOnlyNumericOrders)
{
    MundoNFeEntrada m;
    std::unique_ptr<NFeEntrada> r = compraComFornecedor(m);
    ASSERT_EQ(r->cdsdtsXMLEntradaItens.size(), 3);
    const ItemXMLEntrada &caixa = r->cdsdtsXMLEntradaItens[0];
    EXPECT_EQ(caixa.ITEM, 1);
    EXPECT_EQ(caixa.CodProd, u"FORN-1"_s);
    EXPECT_EQ(caixa.EAN, u"SEM GTIN"_s);
    EXPECT_EQ(caixa.Qtd, u"10,0000"_s);
    EXPECT_EQ(caixa.VrUnit, u"60,0000000000"_s);
    EXPECT_EQ(caixa.UnidNFe, u"CX"_s);
    EXPECT_EQ(caixa.CFOP, u"5102"_s);
    EXPECT_EQ(caixa.CFOP_ContraPartida, u"1102"_s);
    // The relation "CX" with the product's package of 12: 10 boxes are 120 units.
    EXPECT_EQ(caixa.ProdutoVinc, 100);
    EXPECT_EQ(caixa.DESC_PROD_VINC, u"ARROZ TIPO 1 5KG"_s);
    EXPECT_DOUBLE_EQ(caixa.QtdVinc.value(), 120);
    EXPECT_EQ(caixa.UnidProdCad, u"UN"_s);
    EXPECT_DOUBLE_EQ(caixa.VrUnitVinc.value(), 5.0);
    EXPECT_DOUBLE_EQ(caixa.VrlTotalProdCad.value(), 594.00);
    EXPECT_DOUBLE_EQ(caixa.vDesc.value(), 6.00);
    EXPECT_DOUBLE_EQ(caixa.vFrete.value(), 0);
    EXPECT_EQ(caixa.xPed, QString()); // "12A"
    EXPECT_EQ(caixa.nItemPed, 1);
    EXPECT_EQ(caixa.PESQ_TRIB, u"N"_s);
    EXPECT_EQ(caixa.PESQ_CFOP_ContraPartida, u"N"_s);
    EXPECT_EQ(caixa.TIPO_INF_FISCAL, 0);
    EXPECT_EQ(caixa.CST_IPI, u"50"_s);
    EXPECT_DOUBLE_EQ(caixa.vIPI.value(), 59.40);
    EXPECT_EQ(caixa.CST_PIS, u"01"_s);
    EXPECT_DOUBLE_EQ(caixa.vCOFINS.value(), 45.14);

    // By bar code, the company's product and not the other company's of lower code.
    const ItemXMLEntrada &barras = r->cdsdtsXMLEntradaItens[1];
    EXPECT_EQ(barras.ProdutoVinc, 200);
    EXPECT_EQ(barras.xPed, u"77"_s);
    EXPECT_DOUBLE_EQ(barras.QtdVinc.value(), 20); // no relation: the document's quantity
    EXPECT_EQ(barras.UnidProdCad, u"UN"_s);
    EXPECT_EQ(barras.TIPO_INF_FISCAL, 1);
    EXPECT_EQ(barras.CST_IPI, QString()); // no IPI group
    EXPECT_DOUBLE_EQ(barras.vIPI.value(), 0);

    // By the description without its double quotes.
    const ItemXMLEntrada &aspas = r->cdsdtsXMLEntradaItens[2];
    EXPECT_EQ(aspas.Produto, u"OLEO DE SOJA \"PREMIUM\" 900ML"_s);
    EXPECT_EQ(aspas.ProdutoVinc, 300);
    EXPECT_EQ(aspas.CST_PIS, QString()); // PISNT
    EXPECT_FALSE(aspas.vPIS);
}

TEST(ItensNFeEntrada, TheLinkTypeParameterSelectsTheSearches)
{
    struct Caso {
        int tipo;
        int esperados[3];
    };
    const Caso casos[] = {
        {1, {100, 0, 0}}, {2, {0, 200, 0}}, {3, {0, 0, 0}}, {4, {0, 200, 300}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        MundoNFeEntrada m;
        m.exec("UPDATE CE_PARAMETRO SET TIPO_VINC_PROD_EDI = ?", {c.tipo});
        std::unique_ptr<NFeEntrada> r = compraComFornecedor(m);
        ASSERT_EQ(r->cdsdtsXMLEntradaItens.size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(r->cdsdtsXMLEntradaItens[i].ProdutoVinc, c.esperados[i]) << i;
    }
}

TEST(ItensNFeEntrada, ALowerCaseUnitIsNotConvertedAndAnotherCompanysAuxCodeIsIgnored)
{
    MundoNFeEntrada m;
    m.exec("UPDATE CC_REL_PROD_FORN SET UNID_FORN = 'cx'");
    std::unique_ptr<NFeEntrada> r = compraComFornecedor(m);
    const ItemXMLEntrada &caixa = r->cdsdtsXMLEntradaItens[0];
    EXPECT_EQ(caixa.ProdutoVinc, 100);
    EXPECT_DOUBLE_EQ(caixa.QtdVinc.value(), 10);
    EXPECT_EQ(caixa.UnidProdCad, u"CX"_s);
    EXPECT_DOUBLE_EQ(caixa.VrUnitVinc.value(), 60);

    // Without the relation, the other company's product with that auxiliary code is not taken.
    m.exec("DELETE FROM CC_REL_PROD_FORN");
    r->EscolheCFOP(u"1102"_s);
    EXPECT_EQ(r->cdsdtsXMLEntradaItens[0].ProdutoVinc, 0);
    EXPECT_DOUBLE_EQ(r->cdsdtsXMLEntradaItens[0].QtdVinc.value(), 10);
}

TEST(ItensNFeEntrada, TheCfopChoiceImportsAgainAndDropsHandChanges)
{
    MundoNFeEntrada m;
    std::unique_ptr<NFeEntrada> r = compraComFornecedor(m);
    r->cdsdtsXMLEntradaItens[1].ProdutoVinc = 300;
    r->EscolheCFOP(u"1102"_s);
    EXPECT_EQ(r->cdsdtsXMLEntradaItens[1].ProdutoVinc, 200);
}

TEST(ItensNFeEntrada, OrderNumbersCallTheOrderLinkAndTaxRulesFollowTheParameter)
{
    MundoNFeEntrada m;
    m.exec("UPDATE CE_PARAMETRO SET ORIGEM_TRIB_EDI = 1");
    m.poeNaPasta(u"nota.xml"_s, m.documento(u"compra.xml"_s));
    std::unique_ptr<NFeEntrada> r = m.abre();
    int vinculos = 0;
    QList<int> tributados;
    r->vinculaPedidosDoDocumento = [&vinculos](NFeEntrada &) { ++vinculos; };
    r->aplicaTributacaoProduto = [&tributados](NFeEntrada &, ItemXMLEntrada &item) {
        tributados << item.ProdutoVinc;
    };
    r->SelecionaArquivoDaLista(u"nota.xml"_s);
    const int aposCarga = vinculos;
    tributados.clear();
    r->EscolheCFOP(u"1102"_s);
    EXPECT_GE(aposCarga, 1); // the candidate supplier's code is known at load
    EXPECT_EQ(vinculos, aposCarga + 1);
    // The import applies every found product's rules; the CFOP's recalculation the fiscal
    // type 1 ones.
    EXPECT_EQ(tributados, (QList<int>{100, 200, 300, 200}));
}

TEST(ItensNFeEntrada, ADocumentWithoutItemsHasNone)
{
    MundoNFeEntrada m;
    QByteArray xml = leDadoTeste(u"compra.xml"_s);
    const qsizetype de = xml.indexOf("    <det nItem=\"1\">");
    const qsizetype ate = xml.indexOf("    <total>");
    xml.remove(de, ate - de);
    std::unique_ptr<NFeEntrada> r(new NFeEntrada(m.db()));
    // Without det the schema refuses the file: the import itself yields no row.
    xml.replace("@DHEMI@", "2026-12-01T10:00:00-03:00");
    xml.replace("@DEST@", kCnpjFilial1.toUtf8());
    r->XMLDocument = xml::loadXml(nfe::MontaNFeProc(xml.mid(xml.indexOf("<NFe")),
                                                    protocoloDe(chaveDe(xml))));
    r->documentoCarregado = true;
    r->CarregaItensXML();
    EXPECT_TRUE(r->cdsdtsXMLEntradaItens.isEmpty());
}

// ---- The document's taxes, by ICMS group ----

namespace {

// One item of a document whose ICMS is `icms`, whose IPI/PIS/COFINS are `outros`.
ItemXMLEntrada impostosDe(const QString &icms, const QString &outros = QString(),
                          bool destaca = false, const QString &vProd = u"100.00"_s)
{
    const QString texto = u"<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe>"
                          "<det nItem=\"1\"><prod><vProd>"_s +
                          vProd + u"</vProd><uTrib>KG</uTrib><vUnTrib>2.50</vUnTrib></prod>"
                                  "<imposto><ICMS>"_s +
                          icms + u"</ICMS>"_s + outros +
                          u"</imposto></det></infNFe></NFe></nfeProc>"_s;
    xml::XmlDocument doc = xml::loadXml(texto.toUtf8());
    const nfe::proc::TXMLDetType det =
        nfe::proc::GetNfeProcBinding(doc).NFe().infNFe().det().item(0);
    ItemXMLEntrada item;
    CopiaIcmsDoDocumento(det.imposto(), det.prod().vProd(), destaca, item);
    CopiaIpiDoDocumento(det.imposto(), det.prod(), item);
    CopiaPisCofinsDoDocumento(det.imposto(), item);
    return item;
}

std::string mostra(const Valor &v)
{
    return v ? std::to_string(*v) : std::string("vazio");
}

} // namespace

TEST(ImpostosNFeEntrada, IcmsFieldsByGroup)
{
    // Every group of the layout with every element set to a distinct value: which field gets
    // which element, which are zero and which stay empty; every one keeps its origin and CST
    // (ICMS40 carries 40, 41 and 50; ICMSSN102 102, 103, 300 and 400; ICMSSN202 202 and 203).
    const QString todos = u"<orig>1</orig><CST>X</CST><CSOSN>Y</CSOSN><pICMS>11</pICMS>"
                          "<pRedBC>12</pRedBC><vBC>13</vBC><vICMS>14</vICMS><pMVAST>15</pMVAST>"
                          "<pRedBCST>16</pRedBCST><vBCST>17</vBCST><pICMSST>18</pICMSST>"
                          "<vICMSST>19</vICMSST><pCredSN>20</pCredSN>"
                          "<vCredICMSSN>21</vCredICMSSN><vICMSMono>22</vICMSMono>"_s;
    const double N = -1; // empty
    struct Caso {
        const char *grupo;
        double pICMS, RedBCICMS, vBCICMS, vICMS, pIVA, RedBCST, BCICMSST, AliqInt, VrICMSST,
            VrICMSOriginal, VrBaseICMSOriginal;
    };
    const Caso casos[] = {
        {"ICMS00", 11, 0, 13, 14, 0, 0, 0, 0, 0, 14, 13},
        {"ICMS02", 0, 0, N, N, 0, 0, 0, 0, 0, 22, 0},
        {"ICMS15", 0, 0, N, N, 0, 0, 0, 0, 0, 22, 0},
        {"ICMS53", 0, 0, N, N, 0, 0, 0, 0, 0, 22, 0},
        {"ICMS61", 0, 0, N, N, 0, 0, 0, 0, 0, 0, 0},
        {"ICMSPart", 11, 12, 13, 14, 15, 16, 17, 18, 19, 14, 13},
        {"ICMSST", 0, 0, N, N, 0, 0, 0, 0, 0, 0, 0},
        {"ICMS10", 0, 0, 0, 0, 15, 38.89, 17, 18, 19, 14, 13},
        {"ICMS20", 11, 12, 13, 14, 0, 0, 0, 0, 0, 14, 13},
        {"ICMS30", 0, 0, N, N, 15, 16, 17, 18, 19, 0, 0},
        {"ICMS40", 0, 0, N, N, 0, 0, 0, 0, 0, 0, 0},
        {"ICMS51", 11, 12, 0, 0, 0, 0, 0, 0, 0, 14, 13},
        {"ICMS60", 0, 0, N, N, 0, 0, 0, 0, 0, 0, 0},
        {"ICMS70", 0, 0, 0, 0, 15, 16, 17, 18, 19, 14, 13},
        {"ICMS90", 11, 12, 13, 14, 15, 16, 17, 18, 19, 14, 13},
        {"ICMSSN101", 20, 0, 0, 21, 0, 0, 0, 0, 0, 21, 0},
        {"ICMSSN102", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"ICMSSN201", 20, 0, 0, 21, 15, 16, 17, 18, 19, 21, 0},
        // st = 3.06, own = 3.06 - 19 = -15.94, full = 18.00: reduction 188.56.
        {"ICMSSN202", 0, 0, 0, 0, 15, 188.56, 17, 18, 19, 0, 0},
        {"ICMSSN500", 0, 0, 0, 0, 0, 0, 17, 18, 0, 0, 0},
        {"ICMSSN900", 20, 12, 13, 21, 15, 16, 17, 18, 19, 21, 13},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.grupo);
        const QString g = QString::fromLatin1(c.grupo);
        const ItemXMLEntrada i = impostosDe(u"<"_s + g + u">"_s + todos + u"</"_s + g + u">"_s);
        const std::pair<const Valor *, double> campos[] = {
            {&i.pICMS, c.pICMS},       {&i.RedBCICMS, c.RedBCICMS},
            {&i.vBCICMS, c.vBCICMS},   {&i.vICMS, c.vICMS},
            {&i.pIVA, c.pIVA},         {&i.RedBCST, c.RedBCST},
            {&i.BCICMSST, c.BCICMSST}, {&i.AliqInt, c.AliqInt},
            {&i.VrICMSST, c.VrICMSST}, {&i.VrICMSOriginal, c.VrICMSOriginal},
            {&i.VrBaseICMSOriginal, c.VrBaseICMSOriginal}};
        int n = 0;
        for (const auto &campo : campos) {
            if (campo.second == N)
                EXPECT_FALSE(*campo.first) << n << ": " << mostra(*campo.first);
            else
                EXPECT_EQ(*campo.first, Valor(campo.second)) << n << ": " << mostra(*campo.first);
            ++n;
        }
        EXPECT_EQ(i.OrigMerc, u"1"_s);
        EXPECT_EQ(i.CST, g.startsWith(u"ICMSSN"_s) ? u"Y"_s : u"X"_s);
    }
}

TEST(ImpostosNFeEntrada, TheCasesOfTheDocumentsStatedTaxes)
{
    const ItemXMLEntrada icms00 = impostosDe(
        u"<ICMS00><orig>0</orig><CST>00</CST><vBC>100.00</vBC><pICMS>18.00</pICMS>"
        "<vICMS>18.00</vICMS></ICMS00>"_s);
    EXPECT_EQ(icms00.vICMS, 18.0);
    EXPECT_EQ(icms00.vBCICMS, 100.0);
    EXPECT_EQ(icms00.VrICMSOriginal, 18.0);
    EXPECT_EQ(icms00.VrBaseICMSOriginal, 100.0);
    EXPECT_EQ(icms00.VrICMSST, 0.0);

    const ItemXMLEntrada icms51 =
        impostosDe(u"<ICMS51><orig>0</orig><CST>51</CST><pICMS>12.00</pICMS>"
                   "<vBC>100.00</vBC><vICMS>12.00</vICMS></ICMS51>"_s);
    EXPECT_EQ(icms51.vICMS, 0.0);
    EXPECT_EQ(icms51.VrICMSOriginal, 12.0);

    auto icms10 = [](const char *p, const char *pst) {
        return impostosDe(u"<ICMS10><pICMS>"_s + QString::fromLatin1(p) + u"</pICMS><pICMSST>"_s +
                          QString::fromLatin1(pst) + u"</pICMSST><pRedBCST>7.00</pRedBCST>"
                                                     "<vFCP>1.10</vFCP></ICMS10>"_s);
    };
    EXPECT_EQ(icms10("12", "18").RedBCST, 33.33);
    EXPECT_EQ(icms10("18", "18").RedBCST, 7.0);
    EXPECT_EQ(icms10("12", "18").Vlr_FCP, 1.10);
    EXPECT_FALSE(icms10("12", "18").Perc_FCP); // absent: empty

    const QString sn101 = u"<ICMSSN101><orig>0</orig><CSOSN>101</CSOSN><pCredSN>2.50</pCredSN>"
                          "<vCredICMSSN>2.50</vCredICMSSN></ICMSSN101>"_s;
    const ItemXMLEntrada semDestaque = impostosDe(sn101);
    EXPECT_EQ(semDestaque.pICMS, 2.5);
    EXPECT_EQ(semDestaque.vICMS, 2.5);
    EXPECT_EQ(semDestaque.VrICMSOriginal, 2.5);
    EXPECT_FALSE(semDestaque.ALIQ_ICMS_SN);
    const ItemXMLEntrada comDestaque = impostosDe(sn101, QString(), true);
    EXPECT_EQ(comDestaque.ALIQ_ICMS_SN, 2.5);
    EXPECT_EQ(comDestaque.VL_ICMS_SN, 2.5);

    const ItemXMLEntrada sn202 = impostosDe(u"<ICMSSN202><pICMSST>0</pICMSST>"
                                            "<pRedBCST>9.50</pRedBCST></ICMSSN202>"_s);
    EXPECT_EQ(sn202.RedBCST, 9.5);

    // ST passed on to another state keeps its CST and origin, with no own ICMS.
    const ItemXMLEntrada repasse = impostosDe(u"<ICMSST><orig>0</orig><CST>41</CST></ICMSST>"_s);
    EXPECT_EQ(repasse.pICMS, 0.0);
    EXPECT_FALSE(repasse.vICMS);
    EXPECT_EQ(repasse.CST, u"41"_s);
    EXPECT_EQ(repasse.OrigMerc, u"0"_s);

    // A group the layout does not have sets nothing.
    const ItemXMLEntrada fora = impostosDe(u"<ICMS99><orig>0</orig><CST>99</CST></ICMS99>"_s);
    EXPECT_FALSE(fora.pICMS);
    EXPECT_FALSE(fora.vICMS);
    EXPECT_EQ(fora.CST, QString());
    EXPECT_EQ(fora.OrigMerc, QString());
}

TEST(ImpostosNFeEntrada, IpiPisAndCofinsGroups)
{
    const ItemXMLEntrada tributado = impostosDe(
        u"<ICMS40><orig>0</orig><CST>40</CST></ICMS40>"_s,
        u"<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><qUnid>10</qUnid><vUnid>0.50</vUnid>"
        "<vIPI>5.00</vIPI></IPITrib></IPI>"
        "<PIS><PISOutr><CST>99</CST><vBC>100</vBC><pPIS>1.65</pPIS><vPIS>1.65</vPIS></PISOutr>"
        "</PIS><COFINS><COFINSAliq><CST>01</CST><vBC>100</vBC><pCOFINS>7.6</pCOFINS>"
        "<vCOFINS>7.60</vCOFINS></COFINSAliq></COFINS>"_s);
    EXPECT_EQ(tributado.COD_ENQ_IPI, u"999"_s);
    EXPECT_EQ(tributado.CST_IPI, u"50"_s);
    EXPECT_EQ(tributado.qUnid, 10.0);
    EXPECT_EQ(tributado.vUnid, 0.5);
    EXPECT_EQ(tributado.vIPI, 5.0);
    EXPECT_FALSE(tributado.BC_IPI);
    EXPECT_EQ(tributado.uTrib, u"KG"_s);
    EXPECT_EQ(tributado.vUnTrib, 2.5);
    EXPECT_EQ(tributado.CST_PIS, u"99"_s);
    EXPECT_EQ(tributado.pPIS, 1.65);
    EXPECT_EQ(tributado.CST_COFINS, u"01"_s);
    EXPECT_EQ(tributado.vCOFINS, 7.6);

    const ItemXMLEntrada isento = impostosDe(
        u"<ICMS40><orig>0</orig><CST>40</CST></ICMS40>"_s,
        u"<IPI><cEnq>301</cEnq><IPINT><CST>53</CST></IPINT></IPI>"
        "<PIS><PISNT><CST>04</CST></PISNT></PIS><COFINS><COFINSNT><CST>04</CST></COFINSNT>"
        "</COFINS>"_s);
    EXPECT_EQ(isento.CST_IPI, u"53"_s);
    EXPECT_EQ(isento.vIPI, 0.0);
    EXPECT_EQ(isento.vUnTrib, 0.0);
    EXPECT_EQ(isento.uTrib, QString());
    EXPECT_EQ(isento.CST_PIS, QString());
    EXPECT_FALSE(isento.vPIS);
    EXPECT_EQ(isento.CST_COFINS, QString());

    const ItemXMLEntrada semIpi = impostosDe(u"<ICMS40><orig>0</orig><CST>40</CST></ICMS40>"_s);
    EXPECT_EQ(semIpi.CST_IPI, QString());
    EXPECT_EQ(semIpi.pIPI, 0.0);
    EXPECT_EQ(semIpi.BC_IPI, 0.0);
}
