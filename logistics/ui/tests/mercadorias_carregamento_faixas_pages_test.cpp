// Goods for loading, the band layouts: their page dumps against their files from one batch, the
// invoice label by order, and the kits' pages and weights.

#include "logistics/regras/mercadorias_carregamento_relatorios.h"

#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/painted_texts.h"
#include "logistics/tests/merc_carreg_faixas_fixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

using Fixture = tarvo::logistics::fixtures::FixtureFaixasMercCarreg;

TEST(MercadoriasCarregamentoFaixas, EveryLayoutMatchesItsPageDump)
{
    Fixture f;
    DadosFaixasMercCarreg d = Fixture::dados();
    const db::RowSet conversao = ConsultaConfConversao(f.db, 1, 5, u"0"_s, 2);
    const db::RowSet sintetico = f.produtos(2, u"F"_s);
    const db::RowSet sinteticoII = [&f] {
        FiltroMercCarreg filtro;
        filtro.lote = 5;
        filtro.tipo = 2;
        return ConsultaMercadoriasCarregamento(f.db, 1, filtro);
    }();
    const db::RowSet sinteticoIIPorSetor = [&f] {
        FiltroMercCarreg filtro;
        filtro.lote = 5;
        filtro.tipo = 2;
        filtro.ordenacao = 2;
        return ConsultaMercadoriasCarregamento(f.db, 1, filtro);
    }();
    d.situacao = u"5-ITENS AVULSOS"_s;
    DadosFaixasMercCarreg porSetor = d;
    porSetor.ordemSetor = true;
    DadosFaixasMercCarreg completa = d;
    completa.situacao = u"6-CONVERSÃO COMPLETA"_s;
    const struct {
        const char *nome;
        report::Document documento;
    } casos[] = {
        {"analitico2", RelatorioAnaliticoII(ConsultaAnaliticoII(f.db, 1, 5, u"0"_s, 2), d)},
        {"analitico3", RelatorioAnaliticoIII(ConsultaAnaliticoIII(f.db, 1, 5, u"0"_s, 2), d)},
        {"avulsos", RelatorioAvulsos(ConsultaAvulsos(f.db, 1, 5, u"0"_s), d)},
        {"kits", RelatorioMontagemKits(ConsultaMontagemKits(f.db, 1, 5, 2), d)},
        {"sintetico3_avulsos",
         RelatorioSinteticoIIIConversao(FiltraConversao(conversao, u"I"_s), u"I"_s, d)},
        {"sintetico3_conversao",
         RelatorioSinteticoIIIConversao(FiltraConversao(conversao, u"C"_s), u"C"_s, completa)},
        {"sintetico_tela", RelatorioSinteticoTela(sintetico, porSetor)},
        {"sintetico2_tela", RelatorioSinteticoIITela(f.db, 1, sinteticoII, d)},
        {"sintetico2_setor_tela", RelatorioSinteticoIITela(f.db, 1, sinteticoIIPorSetor, porSetor)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each page, for a person to look at (TARVO_PICTURES).
        for (std::size_t p = 0; p < c.documento.pages.size(); ++p) {
            QImage imagem(840, 1188, QImage::Format_RGB32);
            imagem.fill(Qt::white);
            {
                QPainter pintor(&imagem);
                report::paintPage(pintor, c.documento.pages[p], 4.0);
            }
            tarvo::testing::salvaFoto(imagem, u"merc_carreg_%1-p%2"_s.arg(QLatin1String(c.nome))
                                                  .arg(p + 1));
            // The captions' trailing blanks are room, not ink.
            EXPECT_TRUE(
                tarvo::testing::textsStandClear(c.documento.pages[p], {.blanksAreRoom = true}));
        }
        tarvo::testing::expectMatchesGolden(report::dumpPages(c.documento),
                                            TARVO_TEST_DATA "/merc_carreg_"_L1 +
                                                QLatin1String(c.nome) + u"_pages.txt"_s);
    }
}

TEST(MercadoriasCarregamentoFaixas, ByOrderTheInvoiceLabelShowsOnlyWithAnInvoice)
{
    Fixture f;
    const QString dump = report::dumpPages(
        RelatorioAnaliticoII(ConsultaAnaliticoII(f.db, 1, 5, u"0"_s, 2), Fixture::dados()));
    const QStringList textos = tarvo::testing::dumpTexts(dump);
    // Three orders, one invoice: the label once, the other header fields for every order.
    EXPECT_EQ(textos.count(u"NF :"_s), 1);
    EXPECT_EQ(textos.count(u"Pedido  :"_s), 3);
    EXPECT_EQ(textos.count(u"Mv. Vda:"_s), 3);
    EXPECT_EQ(textos.value(textos.indexOf(u"NF :"_s) + 1), u"9001"_s);
    EXPECT_TRUE(textos.contains(u"7 - BOM - MERCADO BOM LTDA"_s));
    EXPECT_TRUE(textos.contains(u"Itinerário: NORTE"_s));
    EXPECT_TRUE(textos.contains(u"JOSE"_s));
    EXPECT_TRUE(textos.contains(u"Cód. Lote : 5"_s));
}

TEST(MercadoriasCarregamentoFaixas, EachKitOrderStartsAPageAndGramsPrintWithoutDecimals)
{
    Fixture f;
    const report::Document doc =
        RelatorioMontagemKits(ConsultaMontagemKits(f.db, 1, 5, 2), Fixture::dados());
    ASSERT_EQ(doc.pages.size(), 2u);
    const QString dump = report::dumpPages(doc);
    const QStringList textos = tarvo::testing::dumpTexts(dump);
    EXPECT_TRUE(textos.contains(u"150 GR"_s));
    EXPECT_TRUE(textos.contains(u"100 GR"_s));
    EXPECT_TRUE(textos.contains(u"1,200 KG"_s));
    // The kit weighs 150 g and 1,2 kg, each product once whatever its lots.
    EXPECT_TRUE(textos.contains(u"1,350"_s));
    EXPECT_TRUE(textos.contains(u"Lote : 5 - NORTE"_s));
    for (const QString &linha : dump.split(u'\n'))
        if (linha.contains(u"KIT LANCHE"_s)) {
            EXPECT_TRUE(linha.startsWith(u"2 "_s)) << linha.toStdString();
        }
}

TEST(MercadoriasCarregamentoFaixas, SinteticoIIListsInvoicesWhenTheCompanyAsks)
{
    Fixture f;
    FiltroMercCarreg filtro;
    filtro.lote = 5;
    filtro.tipo = 2;
    const db::RowSet linhas = ConsultaMercadoriasCarregamento(f.db, 1, filtro);
    const auto lista = [&] {
        return tarvo::testing::dumpTexts(
            report::dumpPages(RelatorioSinteticoIITela(f.db, 1, linhas, Fixture::dados())));
    };
    // The finalised orders 50 and 54; with invoices only, 50's invoice 9001 (54's is 0).
    QStringList textos = lista();
    EXPECT_TRUE(textos.contains(u":: Relação dos Clientes e Pedidos ::"_s));
    EXPECT_EQ(textos.filter(u" - BOM"_s).value(0).split(u' ', Qt::SkipEmptyParts).last(), u"50"_s);
    EXPECT_EQ(textos.filter(u" - SAO JOAO"_s).size(), 1);
    f.db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, SOMENTE_NF_SINTII) VALUES (1, 'S')"_s);
    textos = lista();
    EXPECT_TRUE(textos.contains(u":: Relação dos Clientes e Notais Fiscais ::"_s));
    EXPECT_TRUE(textos.contains(u"NF"_s));
    EXPECT_EQ(textos.filter(u" - BOM"_s).value(0).split(u' ', Qt::SkipEmptyParts).last(),
              u"9001"_s);
    EXPECT_TRUE(textos.filter(u" - SAO JOAO"_s).isEmpty());
}

} // namespace
