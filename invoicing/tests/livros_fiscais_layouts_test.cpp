#include "invoicing/livros_fiscais_layouts.h"
#include "invoicing/tests/support/consultas_livros.h"
#include "invoicing/tests/support/fiscal_fixture.h"
#include "invoicing/tests/support/livros_fiscais_fixture.h"
#include "invoicing/tests/support/texto_ao_lado.h"

#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/painted_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::FiltroImpressao;
using tarvo::invoicing::LayoutFiscal;
using tarvo::invoicing::testing::aoLado;
using tarvo::invoicing::testing::FiscalDatabase;
using tarvo::invoicing::testing::LivrosFixture;

namespace {

const invoicing::EmissaoFiscal kEmissao{u"DISTRIBUIDORA SP"_s,
                                        QDateTime(QDate(2024, 4, 2), QTime(9, 30))};

namespace livros = tarvo::invoicing::testing::livros;

struct Caso {
    const char *arquivo;
    livros::Consulta rotina;
    bool entradas;
    LayoutFiscal (*layout)(const FiltroImpressao &);
    db::RowSet (*prepara)(const db::RowSet &);
    livros::Filtro filtro;
};

LayoutFiscal resumoCfopSaidas(const FiltroImpressao &f)
{
    return invoicing::LayoutResumoCfop(f, false);
}
LayoutFiscal sinteticoEntradas(const FiltroImpressao &f)
{
    return invoicing::LayoutRegistroSintetico(f, true);
}
LayoutFiscal faturamentoAgrupado(const FiltroImpressao &f)
{
    return invoicing::LayoutFaturamento(f, true);
}
LayoutFiscal produtosTodas(const FiltroImpressao &f)
{
    return invoicing::LayoutProdutosEmitidos(f, true);
}

// The filters each window gives: the report family of every branch by issue date, the product
// balance of branch 1 alone, the books of branch 1 with every CFOP.
const livros::Filtro kFamilia{.filial = 0, .tipoData = 0};
const livros::Filtro kLivro{.cfop = u"0000"_s};
const livros::Filtro kProdutos{.tipoData = 0, .todasFiliais = u"N"_s};

} // namespace

// Each layout over the month's rows, compared with its page dump.
TEST(LivrosFiscaisLayouts, EachLayoutPrintsItsMonthAsItsExpectedDump)
{
    FiscalDatabase f;
    LivrosFixture l(f.db());
    l.mesDeSaidas();
    l.mesDeEntradas();
    const Caso casos[] = {
        {"livro_entradas.txt", livros::livroEntradas, true, invoicing::LayoutLivroEntradas, nullptr,
         kLivro},
        {"livro_saidas.txt", livros::livroSaidas, false, invoicing::LayoutLivroSaidas, nullptr,
         kLivro},
        {"registro_entradas.txt", livros::registroEntradas, true, invoicing::LayoutRegistroEntradas,
         nullptr, kLivro},
        {"registro_saidas.txt", livros::registroSaidas, false, invoicing::LayoutRegistroSaidas,
         nullptr, kLivro},
        {"registro_entradas_sintetico.txt", livros::sinteticoEntradas, true, sinteticoEntradas,
         nullptr, kLivro},
        {"resumo_cfop_saidas.txt", livros::resumoCfopSaidas, false, resumoCfopSaidas, nullptr,
         kLivro},
        {"entradas_sintetico_nf.txt", livros::sinteticoPorNfEntradas, true,
         invoicing::LayoutEntradasSinteticoPorNf, nullptr, kLivro},
        {"relacao_fiscal_produtos.txt", livros::relacaoProdutos, false,
         invoicing::LayoutRelacaoFiscalProdutos, nullptr, kProdutos},
        {"faturamento_por_operacao.txt", livros::faturamento, false, faturamentoAgrupado,
         invoicing::PreparaFaturamento, kFamilia},
        {"canceladas.txt", livros::canceladas, false, invoicing::LayoutCanceladas,
         invoicing::PreparaCanceladas, kFamilia},
        {"produtos_emitidos_todas.txt", livros::produtosEmitidos, false, produtosTodas, nullptr,
         kFamilia},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.arquivo);
        db::RowSet rows = c.rotina(f.db(), c.filtro);
        ASSERT_FALSE(rows.isEmpty());
        if (c.prepara)
            rows = c.prepara(rows);
        const FiltroImpressao filtro{u"001-DISTRIBUIDORA SP"_s, LivrosFixture::kInicio,
                                     LivrosFixture::kFim, 0};
        const report::Document d = invoicing::MontaLayoutFiscal(c.layout(filtro), rows, kEmissao);
        tarvo::testing::expectMatchesGolden(report::dumpPages(d),
                                            QStringLiteral(TARVO_TEST_DATA "/") +
                                                QString::fromLatin1(c.arquivo));
    }
}

// The product column of "Produtos Emitidos" is there only for every branch.
TEST(LivrosFiscaisLayouts, ProductsIssuedShowTheBranchColumnOnlyForEveryBranch)
{
    const FiltroImpressao f{u"000-TODAS"_s, LivrosFixture::kInicio, LivrosFixture::kFim, 0};
    auto temFilial = [](const LayoutFiscal &l) {
        for (const invoicing::ColunaFiscal &c : l.colunas)
            if (c.campo == u"RAZAO_SOCIAL"_s)
                return true;
        return false;
    };
    EXPECT_TRUE(temFilial(invoicing::LayoutProdutosEmitidos(f, true)));
    EXPECT_FALSE(temFilial(invoicing::LayoutProdutosEmitidos(f, false)));
    // The cancelled list keeps the issue-date heading when it passes 2.
    FiltroImpressao cancelamento = f;
    cancelamento.tipoData = 2;
    EXPECT_EQ(invoicing::LayoutCanceladas(cancelamento).colunas.at(2).titulo, u"Dt.Emissão"_s);
    cancelamento.tipoData = 1;
    EXPECT_EQ(invoicing::LayoutCanceladas(cancelamento).colunas.at(2).titulo, u"Dt.Saída"_s);
}

// PIS/COFINS "Todos": the summary prints the period's net in place of the sums, nothing for a
// zero net; the other kinds print the sums.
TEST(LivrosFiscaisLayouts, PisCofinsForAllKindsPrintsTheNetAndNothingForZero)
{
    const FiltroImpressao f{u"001-DISTRIBUIDORA SP"_s, LivrosFixture::kInicio, LivrosFixture::kFim,
                            0};
    db::RowSet rows;
    rows.columns = {
        u"TIPO"_s,           u"CFOP"_s,           u"CST_PIS"_s,           u"CST_COFINS"_s,
        u"ALIQ_PIS"_s,       u"ALIQ_COFINS"_s,    u"BASE_CALCULO"_s,      u"BC_COFINS"_s,
        u"VR_PIS"_s,         u"VR_COFINS"_s,      u"DESCRICAO_CST_PIS"_s, u"DESCRICAO_CST_COFINS"_s,
        u"VR_LV_CONTABIL"_s, u"VR_DEBCRED_PIS"_s, u"VR_DEBCRED_COFINS"_s};
    rows.rows = {{u"SAÍDAS"_s, u"5102"_s, u"01"_s, u"01"_s, 1.65, 7.6, 100.0, 100.0, 1.65, 7.6,
                  QString(), QString(), 100.0, 0.0, -7.6}};
    const QStringList todos = tarvo::testing::dumpTexts(report::dumpPages(
        invoicing::MontaLayoutFiscal(invoicing::LayoutPisCofins(f, rows, true), rows, kEmissao)));
    EXPECT_TRUE(todos.contains(u"Débito de 7,60"_s)) << todos.join(u'|').toStdString();
    EXPECT_FALSE(todos.contains(u"Crédito de 0,00"_s));
    // The rate and the value on the line, the value in its two group footers; not the summary.
    EXPECT_EQ(todos.count(u"1,65"_s), 4);
    const QStringList saidas = tarvo::testing::dumpTexts(report::dumpPages(
        invoicing::MontaLayoutFiscal(invoicing::LayoutPisCofins(f, rows, false), rows, kEmissao)));
    EXPECT_EQ(saidas.count(u"1,65"_s), 5);
    EXPECT_FALSE(saidas.contains(u"Débito de 7,60"_s));
}

namespace {

// The texts of the fixed face, measured by its pitch (these tests have no fonts).
const tarvo::testing::PaintedTextOptions kFaceFixa{
    .measure = tarvo::testing::TextMeasure::FixedPitch,
    .only = [](const report::Element &e) { return e.font.family == u"Courier New"_s; }};

// The painted run of every text of the fixed face on page one, line by line, sorted from the
// left.
std::map<long, std::vector<std::tuple<double, double, QString>>>
linhasPintadas(const report::Document &d)
{
    std::map<long, std::vector<std::tuple<double, double, QString>>> linhas;
    for (const tarvo::testing::PaintedText &t :
         tarvo::testing::paintedTexts(d.pages.at(0), kFaceFixa))
        linhas[std::lround(t.topMm * 10)].emplace_back(t.startMm, t.endMm, t.text.trimmed());
    for (auto &[y, textos] : linhas)
        std::sort(textos.begin(), textos.end());
    return linhas;
}

LayoutFiscal aliquotasAnalitico(const FiltroImpressao &f)
{
    return invoicing::LayoutAliquotasIcms(f, false, false);
}
LayoutFiscal resumoCfopEntradas(const FiltroImpressao &f)
{
    return invoicing::LayoutResumoCfop(f, true);
}

} // namespace

// No text of these books runs into the next one on its line: the totals caption of the ICMS
// by rate, the CFOP head of the register of entries, the labels of the CFOP summaries' texts.
TEST(LivrosFiscaisLayouts, EveryTextIsPaintedClearOfTheNextOnItsLine)
{
    FiscalDatabase f;
    LivrosFixture l(f.db());
    l.mesDeSaidas();
    l.mesDeEntradas();
    const struct {
        const char *nome;
        livros::Consulta rotina;
        LayoutFiscal (*layout)(const FiltroImpressao &);
        livros::Filtro filtro;
    } casos[] = {
        {"aliquotas analitico", livros::notasAliquotaIcms, aliquotasAnalitico, kFamilia},
        {"registro de entradas", livros::registroEntradas, invoicing::LayoutRegistroEntradas,
         kLivro},
        {"resumo cfop saidas", livros::resumoCfopSaidas, resumoCfopSaidas, kLivro},
        {"resumo cfop entradas", livros::resumoCfopEntradas, resumoCfopEntradas, kLivro},
    };
    const FiltroImpressao filtro{u"001-DISTRIBUIDORA SP"_s, LivrosFixture::kInicio,
                                 LivrosFixture::kFim, 0};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const db::RowSet rows = c.rotina(f.db(), c.filtro);
        ASSERT_FALSE(rows.isEmpty());
        const report::Document d = invoicing::MontaLayoutFiscal(c.layout(filtro), rows, kEmissao);
        EXPECT_TRUE(tarvo::testing::textsStandClear(d.pages.at(0), kFaceFixa));
    }
}

// The date group's footer of the analytic ICMS by rate: its caption starts where the first
// summed column does, so it takes a line of its own and the four sums, which add up to the
// date's lines, go under it.
TEST(LivrosFiscaisLayouts, TheDateTotalsCaptionTakesALineAboveItsSums)
{
    FiscalDatabase f;
    LivrosFixture l(f.db());
    l.mesDeSaidas();
    const db::RowSet rows = livros::notasAliquotaIcms(f.db(), kFamilia);
    const FiltroImpressao filtro{u"001-DISTRIBUIDORA SP"_s, LivrosFixture::kInicio,
                                 LivrosFixture::kFim, 0};
    const report::Document d =
        invoicing::MontaLayoutFiscal(aliquotasAnalitico(filtro), rows, kEmissao);
    ASSERT_EQ(d.pages.size(), 1u);
    const auto linhas = linhasPintadas(d);
    std::vector<QStringList> rodapes;
    for (auto it = linhas.begin(); it != linhas.end(); ++it) {
        if (it->second.size() != 1 || std::get<2>(it->second[0]) != u"Total do Período"_s ||
            std::next(it) == linhas.end())
            continue;
        QStringList somas;
        for (const auto &t : std::next(it)->second)
            somas << std::get<2>(t);
        rodapes.push_back(somas);
    }
    // The three dates of the month: 50,00 + 300,00 on the 5th; the last date's exempt sale.
    const std::vector<QStringList> esperados{{u"350,00"_s, u"340,00"_s, u"58,20"_s, u"0,00"_s},
                                             {u"10,00"_s, u"10,00"_s, u"1,80"_s, u"0,00"_s},
                                             {u"40,00"_s, u"0,00"_s, u"0,00"_s, u"40,00"_s}};
    EXPECT_EQ(rodapes, esperados);
}

// The register of entries prints a rate line at rate zero only for a complement invoice.
TEST(LivrosFiscaisLayouts, AComplementInvoicePrintsItsRateLineAtRateZero)
{
    const invoicing::LayoutFiscal l = invoicing::LayoutRegistroEntradas(
        {u"001-DISTRIBUIDORA SP"_s, LivrosFixture::kInicio, LivrosFixture::kFim, 0});
    ASSERT_TRUE(l.detalheVisivel);
    const struct {
        double aliquota;
        const char *obs;
        bool imprime;
    } casos[] = {{12, "", true},
                 {0, "", false},
                 {0, "REF. NF COMPLEMENTO DE ICMS", true},
                 {0, "COMPLEMENTO", false}};
    for (const auto &c : casos) {
        const report::Row row{{u"ICMS"_s, c.aliquota}, {u"OBS"_s, QString::fromLatin1(c.obs)}};
        EXPECT_EQ(l.detalheVisivel(row), c.imprime) << c.aliquota << " " << c.obs;
    }
}

// ICMS by rate per document: the analytic layout heads each invoice with its number and
// "Série:" and its series; the synthetic one lists by date alone.
TEST(LivrosFiscaisLayouts, TheAnalyticIcmsByRateHeadsEachInvoiceWithItsSeries)
{
    FiscalDatabase f;
    LivrosFixture l(f.db());
    l.mesDeSaidas();
    const db::RowSet rows = livros::notasAliquotaIcms(f.db(), kFamilia);
    ASSERT_FALSE(rows.isEmpty());
    const FiltroImpressao filtro{u"001-DISTRIBUIDORA SP"_s, LivrosFixture::kInicio,
                                 LivrosFixture::kFim, 0};
    for (const bool sintetico : {false, true}) {
        const QStringList texts =
            tarvo::testing::dumpTexts(report::dumpPages(invoicing::MontaLayoutFiscal(
                invoicing::LayoutAliquotasIcms(filtro, false, sintetico), rows, kEmissao)));
        EXPECT_EQ(texts.count(u"Série:"_s), sintetico ? 0 : texts.count(u"NF:"_s)) << sintetico;
        EXPECT_EQ(texts.contains(u"NF:"_s), !sintetico);
    }
}

// The branch block follows the pages: the register's branch on every page and the page's own
// number; the summaries by CFOP and by UF take the branch from their rows.
// A register of a period without documents is still printed, and names the branch from the
// filter; the page and the period as ever.
TEST(LivrosFiscaisLayouts, ARegisterWithoutDocumentsNamesItsBranch)
{
    const FiltroImpressao filtro{u"001-DISTRIBUIDORA SP"_s, LivrosFixture::kInicio,
                                 LivrosFixture::kFim, 0};
    for (const LayoutFiscal &layout : {invoicing::LayoutRegistroEntradas(filtro),
                                       invoicing::LayoutRegistroSaidas(filtro)}) {
        SCOPED_TRACE(layout.titulo.toStdString());
        db::RowSet vazio;
        vazio.columns = QStringList{u"RAZAO_FILIAL"_s, u"IE_FILIAL"_s, u"CNPJ_FILIAL"_s};
        const report::Document d = invoicing::MontaLayoutFiscal(layout, vazio, kEmissao);
        ASSERT_EQ(d.pages.size(), 1u);
        EXPECT_EQ(aoLado(d.pages[0], u"Firma     :"_s), u"001-DISTRIBUIDORA SP"_s);
        EXPECT_EQ(aoLado(d.pages[0], u"Folha     :"_s), u"1"_s);
        EXPECT_EQ(aoLado(d.pages[0], u"Período  :"_s), u"01/03/2024 à 31/03/2024"_s);
    }
}

TEST(LivrosFiscaisLayouts, TheBranchBlockCarriesTheBranchAndEachPagesNumber)
{
    FiscalDatabase f;
    LivrosFixture l(f.db());
    l.mesDeSaidas();
    l.mesDeEntradas();
    f.db().exec(u"UPDATE TDIVISAO SET IE = '110042490114', CNPJ = '12345678000195'"
                " WHERE COD_EMP = 1 AND COD_DIV = 1"_s);
    const FiltroImpressao filtro{u"001-DISTRIBUIDORA SP"_s, LivrosFixture::kInicio,
                                 LivrosFixture::kFim, 0};
    // The month's documents forty times over, each copy a document of its own.
    const db::RowSet mes = livros::registroEntradas(f.db(), kLivro);
    ASSERT_FALSE(mes.isEmpty());
    db::RowSet rows = mes;
    rows.rows.clear();
    const qsizetype quebra = mes.columns.indexOf(u"QUEBRA"_s);
    ASSERT_GE(quebra, 0);
    for (int copia = 0; copia < 40; ++copia)
        for (QVariantList row : mes.rows) {
            row[quebra] = QString::number(copia).rightJustified(3, u'0') + row[quebra].toString();
            rows.rows.append(row);
        }
    const report::Document d =
        invoicing::MontaLayoutFiscal(invoicing::LayoutRegistroEntradas(filtro), rows, kEmissao);
    ASSERT_GE(d.pages.size(), 2u);
    for (std::size_t p = 0; p < 2; ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_EQ(aoLado(d.pages[p], u"Folha     :"_s), QString::number(p + 1));
        EXPECT_EQ(aoLado(d.pages[p], u"Firma     :"_s), u"DISTRIBUIDORA SP"_s);
        EXPECT_EQ(aoLado(d.pages[p], u"Insc. Est.:"_s), u"110042490114"_s);
        EXPECT_EQ(aoLado(d.pages[p], u"CNPJ(MC) :"_s), u"12345678000195"_s);
    }

    const struct {
        const char *nome;
        livros::Consulta rotina;
        LayoutFiscal layout;
    } resumos[] = {
        {"cfop", livros::resumoCfopEntradas, invoicing::LayoutResumoCfop(filtro, true)},
        {"uf", livros::resumoUfSaidas, invoicing::LayoutResumoUf(filtro, false)},
    };
    for (const auto &r : resumos) {
        SCOPED_TRACE(r.nome);
        const report::Document resumo =
            invoicing::MontaLayoutFiscal(r.layout, r.rotina(f.db(), kLivro), kEmissao);
        ASSERT_FALSE(resumo.pages.empty());
        EXPECT_EQ(aoLado(resumo.pages[0], u"Firma     :"_s), u"DISTRIBUIDORA SP"_s);
        EXPECT_EQ(aoLado(resumo.pages[0], u"Insc. Est.:"_s), u"110042490114"_s);
        EXPECT_EQ(aoLado(resumo.pages[0], u"CNPJ(MC) :"_s), u"12345678000195"_s);
        EXPECT_EQ(aoLado(resumo.pages[0], u"Folha     :"_s), u"1"_s);
        EXPECT_EQ(aoLado(resumo.pages[0], u"Período  :"_s), u"01/03/2024 à 31/03/2024"_s);
    }
}
