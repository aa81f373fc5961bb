// The product-movement print (class totals worked out from the sums, the financial cross table,
// the profit line) and its parameter rows, one per branch of a company.

#include "framework/db/database.h"
#include "framework/report/cross_table.h"
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "purchasing/movimentacao_produtos_report.h"
#include "purchasing/tests/purchasing_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

db::RowSet movimento()
{
    db::RowSet rows;
    rows.columns = {u"COD_CLASSE"_s,        u"DESC_CLASSE"_s,       u"COD_PROD_EXIBE"_s,
                    u"DESC_PROD"_s,         u"SALDO_ANT"_s,         u"QTD_COMPRA"_s,
                    u"VR_UNIT_COMPRA"_s,    u"VR_TOTAL_COMPRA"_s,   u"QTD_VENDA"_s,
                    u"VR_UNIT_VENDA"_s,     u"VR_TOTAL_VENDA"_s,    u"SALDO_CONTABIL"_s,
                    u"SALDO_FISICO"_s,      u"QTD_QUEBRA"_s,        u"PERC_QUEBRA"_s,
                    u"VR_SALDO_ANT"_s,      u"VR_SALDO_FISICO"_s,   u"LUCROS"_s,
                    u"PERCENTUAL_LUCRO"_s,  u"TITULO_ENTRADA_PERSO"_s,
                    u"TITULO_SAIDA_PERSO_1"_s, u"TITULO_SAIDA_PERSO_2"_s,
                    u"TITULO_SAIDA_PERSO_3"_s};
    auto linha = [](int classe, const QString &desc, const QString &prod, double compra,
                    double vrCompra, double venda, double vrVenda) {
        return QVariantList{classe, desc,    prod,  u"PRODUTO "_s + prod, 10.0, compra,
                            compra ? vrCompra / compra : 0.0, vrCompra, venda,
                            venda ? vrVenda / venda : 0.0, vrVenda, 0.0, 0.0, 0.0, 0.0,
                            100.0,  50.0,    20.0,  12.5, u"BONIF"_s, u"TROCA"_s, u"USO"_s,
                            u"PERDA"_s};
    };
    rows.rows << linha(1, u"BEBIDAS"_s, u"10"_s, 0, 0, 4, 40)
              << linha(2, u"LIMPEZA"_s, u"20"_s, 5, 50, 2, 30)
              << linha(2, u"LIMPEZA"_s, u"21"_s, 3, 36, 0, 0);
    return rows;
}

TEST(MovementReport, TotalsCrossTableAndProfitLine)
{
    CabecalhoMovProdutos c;
    c.filial = u"001-MATRIZ"_s;
    c.classes = u"000-TODOS"_s;
    c.periodo = u"01/12/2026 à 31/12/2026"_s;
    c.ordenacao = u"Alfabética - Crescente"_s;
    c.emissao = QDateTime(QDate(2026, 12, 18), QTime(10, 30));
    const QString dump = report::dumpPages(ImprimeMovProdutos(movimento(), c));
    tarvo::testing::expectMatchesGolden(dump, TARVO_TEST_DATA "/movimentacao_produtos.txt"_L1);
    const QStringList textos = tarvo::testing::dumpTexts(dump);
    EXPECT_EQ(textos.count(u"LUCRO:"_s), 1);
    EXPECT_EQ(textos.count(u"Resumo Financeiro do Movimento"_s), 1);
    EXPECT_EQ(textos.count(u"Totais Gerais"_s), 1);
    EXPECT_TRUE(textos.contains(u"Total"_s));
    EXPECT_TRUE(textos.contains(u"BONIF (+) (R$)"_s));
    // LIMPEZA: (50 + 36) / 8 purchased = 10,75; the report: 86 / 8 as well.
    EXPECT_EQ(textos.count(u"10,75"_s), 2);
}

TEST(MovementReport, RatiosAreBlankWhenZeroOrWithoutDivisor)
{
    EXPECT_EQ(RazaoOuBranco(0, 0), QString());
    EXPECT_EQ(RazaoOuBranco(5, 0), QString());
    EXPECT_EQ(RazaoOuBranco(0, 4), QString());
    EXPECT_EQ(RazaoOuBranco(86, 8), u"10,75"_s);
    EXPECT_EQ(RazaoOuBranco(1, 4, 100), u"25,00"_s);
}

TEST(MovementReport, CrossTableHasAColumnPerClassAndTheTotal)
{
    std::vector<report::Row> linhas;
    const db::RowSet rows = movimento();
    for (const QVariantList &r : rows.rows) {
        report::Row row;
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            row.insert(rows.columns.at(c), r.at(c));
        linhas.push_back(row);
    }
    report::CrossTable t;
    t.columnField = u"DESC_CLASSE"_s;
    t.rows = {{u"Compras (+) (R$)"_s, u"VR_TOTAL_COMPRA"_s}};
    const report::CrossTableFigures f = report::crossTableFigures(t, linhas);
    EXPECT_EQ(f.columns, (QStringList{u"BEBIDAS"_s, u"LIMPEZA"_s}));
    ASSERT_EQ(f.sums.size(), 1u);
    EXPECT_EQ(f.sums[0], (std::vector<double>{0, 86, 86}));
}

TEST(MovementReportParameters, OneRowPerBranchOfTheCompany)
{
    tarvo::purchasing::testing::PurchasingFixture fx;
    ParametroRelMovProdutos p;
    p.empresa = 2;
    p.filial = 1;
    p.cfop = u"1910"_s;
    p.descCfop = u"BONIF"_s;
    EXPECT_EQ(GravaParametroRelMovProdutos(fx.db, p, true, u"ANA"_s), QString());
    EXPECT_EQ(GravaParametroRelMovProdutos(fx.db, p, true, u"ANA"_s),
              u"Já existem parâmetros cadastrados para esta filial!"_s);
    p.empresa = 1;
    EXPECT_EQ(GravaParametroRelMovProdutos(fx.db, p, true, u"ANA"_s), QString());
    p.filial = 0;
    EXPECT_EQ(GravaParametroRelMovProdutos(fx.db, p, true, u"ANA"_s), u"Informe a filial!"_s);
    EXPECT_EQ(fx.count(u"SELECT COUNT(*) FROM CE_PARAM_REL_MOV_PRODUTOS WHERE COD_EMP = 2"_s), 1);
    p.filial = 1;
    p.descCfop = u"DOACAO"_s;
    EXPECT_EQ(GravaParametroRelMovProdutos(fx.db, p, false, u"BIA"_s), QString());
    EXPECT_EQ(fx.db.scalar(u"SELECT USUARIO_ALT FROM CE_PARAM_REL_MOV_PRODUTOS WHERE COD_EMP = 1"
                           " AND COD_DIV = 1"_s)
                  .toString(),
              u"BIA"_s);
}

} // namespace
