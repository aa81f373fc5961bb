#include "invoicing/inventario_fiscal_report.h"

#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "invoicing/fechamento_custo_medio.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;

namespace {

const QDateTime kEmissao(QDate(2024, 2, 1), QTime(8, 30));

TEST(InventarioFiscalReport, TotalInventoryPagesMatchTheExpectedDump)
{
    db::RowSet rows;
    rows.columns = {u"COD_PROD"_s, u"DESCRICAO"_s, u"UNID"_s, u"SALDO_QTD"_s, u"CUSTO_MEDIO"_s,
                    u"SALDO_VALOR"_s};
    rows.rows = {{300, u"AÇÚCAR CRISTAL 5KG"_s, u"FD"_s, 1234.5, 7.5, 9258.75},
                 {301, u"CAFÉ TORRADO 500G"_s, u"UN"_s, -2.0, 11.0, -22.0}};
    report::StandardHeader h;
    h.empresa = u"Distribuidora Demonstração Ltda"_s;
    h.emissao = kEmissao;
    const report::Document doc = ImprimeInventarioFiscal(rows, u"31/01/2024"_s, h);
    ASSERT_EQ(doc.pages.size(), 1u);
    const QString dump = report::dumpPages(doc);
    for (const QString &t : {u"Relatórios - Invetário"_s, u"Posição em: 31/01/2024"_s,
                             u"1.234,500"_s, u"9.258,75"_s, u"Tot Saldo Qtd:"_s, u"1.232,50"_s,
                             u"Tot Saldo Vlr:"_s, u"9.236,75"_s})
        EXPECT_TRUE(tarvo::testing::dumpTexts(dump).contains(t)) << t.toStdString();
    tarvo::testing::expectMatchesGolden(dump,
                                        QStringLiteral(TARVO_TEST_DATA "/inventario_fiscal_pages.txt"));
}

TEST(InventarioFiscalReport, ProductsWithoutAccountAreGroupedBySituation)
{
    db::RowSet rows;
    rows.columns = {u"COD_PROD"_s, u"DESCRICAO"_s, u"UNID"_s, u"TIPO_ITEM"_s, u"SITUACAO"_s};
    rows.rows = {{305, u"SACOLA"_s, u"UN"_s, RotuloTipoItem(u"07"_s), u"ATIVOS"_s},
                 {306, u"ARROZ"_s, u"FD"_s, RotuloTipoItem(u"00"_s), u"INATIVOS"_s}};
    const report::Document doc = ImprimeProdutosSemContaInventario(rows, u"ANA"_s, kEmissao);
    EXPECT_GT(doc.setup.widthMm, doc.setup.heightMm);
    const QString dump = report::dumpPages(doc);
    const QStringList texts = tarvo::testing::dumpTexts(dump);
    EXPECT_LT(texts.indexOf(u"ATIVOS"_s), texts.indexOf(u"SACOLA"_s));
    EXPECT_LT(texts.indexOf(u"SACOLA"_s), texts.indexOf(u"INATIVOS"_s));
    EXPECT_TRUE(texts.contains(u"07-Material de Uso e Consumo"_s));
    tarvo::testing::expectMatchesGolden(
        dump, QStringLiteral(TARVO_TEST_DATA "/produtos_sem_conta_inventario_pages.txt"));
}

} // namespace
