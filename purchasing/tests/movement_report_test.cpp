// The product-movement print (class totals worked out from the sums, the financial cross table,
// the profit line) and its parameter rows, one per branch of a company.

#include "framework/db/database.h"
#include "framework/report/cross_table.h"
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "framework/db/row_set.h"
#include "purchasing/movimentacao_produtos.h"
#include "purchasing/movimentacao_produtos_report.h"
#include "sales/sales_schema.h"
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

TEST(MovementRoutine, PurchasesSalesCustomColumnsBreakAndProfit)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, inventory::registerInventorySchema,
                                    pricing::registerPricingSchema, sales::registerSalesSchema,
                                    purchasing::registerPurchasingSchema}};
    db::Database &db = t.db();
    db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES (1, 1, 'BEBIDAS'),"
            " (1, 2, 'LIMPEZA')"_s);
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, CLASSE, VR_COMPRA, INC_ICM)"
            " VALUES (1, 10, 'REFRIGERANTE', 1, 5, 'S'), (1, 20, 'DETERGENTE', 2, 2, 'S'),"
            " (1, 30, 'PARADO', 2, 1, 'S'), (2, 10, 'OUTRA EMPRESA', 1, 1, 'S')"_s);
    db.exec(u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO,"
            " DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO, QTD_FISICO,"
            " QTD_FISCAL) VALUES (1, 10, 1, 1, ?, ?, 'E', '2', 10, 10, 10)"_s,
            {QDateTime(QDate(2026, 11, 5), QTime(8, 0)), QDateTime(QDate(2026, 11, 5), QTime(8, 0))});
    const QDateTime dia(QDate(2026, 12, 3), QTime(9, 0));
    db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, DATA, COD_DIV, CFOP) VALUES"
            " (1, 1, ?, 1, '1.102'), (1, 2, ?, 1, '1910'), (1, 3, ?, 2, '1102')"_s,
            {dia, dia, dia});
    db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, VR_TOTAL,"
            " COD_FIL_EST_FISICO) VALUES (1, 1, 1, '10', 4, 24, 1), (1, 2, 1, '10', 1, 3, 1),"
            " (1, 3, 1, '10', 50, 50, 2)"_s);
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, DATA, DT_ENTREGA, SITUACAO,"
            " TIPO_MOVTO) VALUES (1, 1, 1, ?, ?, 'F', 1), (1, 2, 1, ?, ?, 'F', 7),"
            " (1, 3, 1, ?, ?, 'A', 1)"_s,
            {dia, dia, dia, dia, dia, dia});
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL, CANCELADO)"
            " VALUES (1, 1, 1, '10', 6, 60, 'N'), (1, 1, 2, '20', 3, 9, 'N'),"
            " (1, 1, 3, '20', 9, 99, 'S'), (1, 2, 1, '10', 2, 20, 'N'), (1, 3, 1, '10', 40, 400, 'N')"_s);
    ParametroRelMovProdutos p;
    p.empresa = 1;
    p.filial = 1;
    p.cfop = u"1910"_s;
    p.descCfop = u"BONIF"_s;
    p.tipoMovto[0] = 7;
    p.descTipoMovto[0] = u"TROCA"_s;
    ASSERT_EQ(GravaParametroRelMovProdutos(db, p, true, u"ANA"_s), QString());

    PRC_ERP_CONS_MOV_PRODUTOS_Args args{.PCOD_EMP = 1,
                                        .PCOD_DIV = 1,
                                        .PDATA_INI = QDate(2026, 12, 1),
                                        .PDATA_FIM = QDate(2026, 12, 31),
                                        .PTIPO_DATA_VENDAS = 0,
                                        .PCLASSE = u"(000)"_s,
                                        .PATIVOS = 0,
                                        .PORDENACAO = 0,
                                        .PTIPO_ORDENACAO = 0};
    const db::RowSet rows = PRC_ERP_CONS_MOV_PRODUTOS(db, args);
    ASSERT_EQ(rows.size(), 2); // the product without movement is left out
    EXPECT_EQ(rows.value(0, u"COD_PROD"_s).toInt(), 10);
    EXPECT_DOUBLE_EQ(rows.value(0, u"SALDO_ANT"_s).toDouble(), 10);
    EXPECT_DOUBLE_EQ(rows.value(0, u"QTD_COMPRA"_s).toDouble(), 4);
    EXPECT_DOUBLE_EQ(rows.value(0, u"VR_UNIT_COMPRA"_s).toDouble(), 6);
    EXPECT_DOUBLE_EQ(rows.value(0, u"QTD_ENTRADA_PERSO"_s).toDouble(), 1);
    EXPECT_DOUBLE_EQ(rows.value(0, u"QTD_VENDA"_s).toDouble(), 6);
    EXPECT_DOUBLE_EQ(rows.value(0, u"QTD_SAIDA_PERSO_1"_s).toDouble(), 2);
    EXPECT_DOUBLE_EQ(rows.value(0, u"SALDO_CONTABIL"_s).toDouble(), 7);
    EXPECT_DOUBLE_EQ(rows.value(0, u"SALDO_FISICO"_s).toDouble(), 10);
    EXPECT_DOUBLE_EQ(rows.value(0, u"QTD_QUEBRA"_s).toDouble(), 3);
    EXPECT_DOUBLE_EQ(rows.value(0, u"PERC_QUEBRA"_s).toDouble(), 42.86);
    EXPECT_DOUBLE_EQ(rows.value(0, u"LUCROS"_s).toDouble(), 30);
    EXPECT_EQ(rows.value(0, u"TITULO_ENTRADA_PERSO"_s).toString(), u"BONIF"_s);
    EXPECT_EQ(rows.value(0, u"TITULO_SAIDA_PERSO_1"_s).toString(), u"TROCA"_s);
    // A class without purchases: no unit purchase value.
    EXPECT_DOUBLE_EQ(rows.value(1, u"VR_UNIT_COMPRA"_s).toDouble(), 0);
    // (30 + 9 - 3 × 2) / (60 + 9) on every row.
    EXPECT_DOUBLE_EQ(rows.value(0, u"PERCENTUAL_LUCRO"_s).toDouble(), 47.83);
    EXPECT_DOUBLE_EQ(rows.value(1, u"PERCENTUAL_LUCRO"_s).toDouble(), 47.83);
    args.PCLASSE = u"(2)"_s;
    EXPECT_EQ(PRC_ERP_CONS_MOV_PRODUTOS(db, args).size(), 1);
}

} // namespace
