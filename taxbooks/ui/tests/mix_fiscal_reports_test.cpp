#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "taxbooks/mix_fiscal_reports.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::taxbooks;
using namespace Qt::StringLiterals;

namespace {

const QDateTime emissao(QDate(2026, 3, 10), QTime(14, 5, 9));

QList<CorrecaoPISCOFINS> listaPis()
{
    CorrecaoPISCOFINS a;
    a.codProd = 1;
    a.descricao = u"ÁGUA MINERAL 500ML"_s;
    a.ean = 7890000000001LL;
    a.ncm = u"22011000"_s;
    a.natRec = u"101"_s;
    a.pisCstE = u"50"_s;
    a.pisAlqE = 1.65;
    a.cofinsCstE = u"50"_s;
    a.cofinsAlqE = 7.6;
    a.pisCstS = u"04"_s;
    a.pisAlqS = 0.0;
    a.fundamentoLegal = u"Lei 10.833/2003, art. 58-A"_s;
    a.atualizaPisCofins = true;
    CorrecaoPISCOFINS b;
    b.codProd = 2;
    b.descricao = u"REFRIGERANTE 2L"_s;
    b.ncm = u"22021000"_s;
    return {a, b};
}

TEST(MixFiscalReports, TheUpdatedPisCofinsProductsWithTheUser)
{
    const report::Document d = RelatorioPISCOFINS(listaPis(), emissao, u"MARIA"_s);
    const QStringList textos = tarvo::testing::dumpTexts(report::dumpPages(d));
    EXPECT_TRUE(textos.contains(u"Produtos Atualizados por:"_s));
    EXPECT_FALSE(textos.contains(u"REFRIGERANTE 2L"_s)); // not marked
    tarvo::testing::expectMatchesGolden(report::dumpPages(d),
                                        QStringLiteral(TARVO_TEST_DATA "/mix_fiscal_piscofins.txt"));
}

TEST(MixFiscalReports, TheIcmsListWithTheLegendOfTheRelatedCfops)
{
    CorrecaoICMS l;
    l.codProd = 7;
    l.descricao = u"CERVEJA LATA 350ML"_s;
    l.cest = u"03.021.00"_s;
    l.fundamentoLegal = u"RICMS/SP, art. 313-W"_s;
    l.regular[0] = {u"00"_s, 100, 18.0, 0.0, QVariant(), QVariant(), u"00"_s};
    l.regular[3] = {u"60"_s, 160, QVariant(), QVariant(), 18.0, 0.0, u"60"_s};
    RelacaoMXF r;
    r.cfop[0] = u"5102"_s;
    r.cfop[3] = u"5405"_s;
    const report::Document d = RelatorioICMS({l}, &r, emissao, QString());
    const QStringList textos = tarvo::testing::dumpTexts(report::dumpPages(d));
    EXPECT_TRUE(textos.contains(u"SAC - Saída do Atacado para Contribuinte (CFOP vinculado: 5102)"_s));
    EXPECT_TRUE(textos.contains(
        u"SAS - Saída do Atacado para Contribuinte no Simples Nacional (não há CFOP vinculado ao"
        " cadastro)"_s));
    tarvo::testing::expectMatchesGolden(report::dumpPages(d),
                                        QStringLiteral(TARVO_TEST_DATA "/mix_fiscal_icms.txt"));
}

} // namespace
