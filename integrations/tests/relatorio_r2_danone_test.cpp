/*
 * Checks the R2 sales report for March 2026 from the selection to the saved workbook. The
 * fixture's goals and orders go through the selection, and its rows then feed the totals and the
 * sheets. The workbook tests save to a temporary directory and read names, cells, merges and
 * styles back from the file. The last test needs no database and covers the filter checks.
 */
#include "integrations/relatorio_r2_danone.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "framework/testing/xlsx_reader.h"
#include "integrations/integrations_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

// A sheet name holds at most 31 characters. The prefix "Relatório R2 - " takes 15, leaving 16 of
// this name: VENDEDORA DE NOM.
const QString kNomeLongo = u"VENDEDORA DE NOME MUITO LONGO PARA A ABA"_s; // 40 characters

// Company 1, branch 1; classes 4 IOGURTES (product 10) and 5 QUEIJOS (product 11). Goals: ANA
// (2) 60.000,00 of IOGURTES, seller 3 of the long name 40.000,00 of QUEIJOS. March 2026
// finalised orders of branch 1: ANA 45.000,00 of IOGURTES, seller 3 5.000,00 of QUEIJOS;
// CARLOS (4) has an open order only; branch 2 has a finalised order that does not count.
struct R2 {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerIntegrationsSchema}};
    db::Database &db = t.db();

    R2()
    {
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                " (1, 4, 'IOGURTES'), (1, 5, 'QUEIJOS')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, CLASSE) VALUES"
                " (1, 10, 'IOGURTE', 4), (1, 11, 'QUEIJO', 5)"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 2, 'ANA', 'S'), (1, 3, ?, 'S'), (1, 4, 'CARLOS', 'S')"_s,
                {kNomeLongo});
        db.exec(u"INSERT INTO VD_METAS_DANONE (COD_EMP, COD_VEND, COD_CLASSE, META_QTD, META_VLR)"
                " VALUES (1, 2, 4, 1, 60000), (1, 3, 5, 1, 40000)"_s);
        // The four orders share one moment inside the period, so only status and branch can keep
        // an order out.
        const QDateTime dia(QDate(2026, 3, 10), QTime(10, 0));
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                " SITUACAO) VALUES (1, 1, 1, 1, 2, ?, 'F'), (1, 2, 1, 1, 3, ?, 'F'),"
                " (1, 3, 1, 1, 4, ?, 'A'), (1, 4, 2, 1, 2, ?, 'F')"_s,
                {dia, dia, dia, dia});
        // 100 and 999 belong to the orders that do not count. Either one leaking in would show:
        // ANA's 45.000 would become 45.999, or CARLOS would get a row.
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL)"
                " VALUES (1, 1, 1, '10', 1, 45000), (1, 2, 1, '11', 1, 5000),"
                " (1, 3, 1, '10', 1, 100), (1, 4, 1, '10', 1, 999)"_s);
    }
    // With 0 both sellers come back. The period ends on Monday 16 March, the 11th weekday of the
    // month, which agrees with PDCORRIDOS.
    PRC_ERP_R2_DANONE_Args args(int vendedor = 0) const
    {
        return {.PCOD_EMP = 1,
                .PCOD_DIV = 1,
                .PVENDEDOR = vendedor,
                .PDT_INI = QDate(2026, 3, 1),
                .PDT_FIM = QDate(2026, 3, 16),
                .PDCORRIDOS = 11};
    }
};

} // namespace

// Goals of 100.000,00 with 50.000,00 realised: 50,00 % in the total, not the 87,5 % the rows'
// percentages add up to; March 2026 has 22 working days.
TEST(RelatorioR2Danone, TheTotalsPercentagesComeFromTheSums)
{
    R2 r;
    const QList<LinhaR2Danone> linhas = PRC_ERP_R2_DANONE(r.db, r.args());
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].classe, u"IOGURTES"_s);
    EXPECT_DOUBLE_EQ(linhas[0].metaRs, 60000);
    EXPECT_DOUBLE_EQ(linhas[0].realizado, 45000);
    // Achieved is realised over goal: 45.000 / 60.000 is 75 %, and 5.000 / 40.000 is 12,5 %.
    EXPECT_DOUBLE_EQ(linhas[0].percAtingido, 75);
    EXPECT_DOUBLE_EQ(linhas[1].percAtingido, 12.5);
    EXPECT_EQ(linhas[0].diasUteis, 22);
    EXPECT_EQ(linhas[0].diasRestantes, 11);
    // The pace is days elapsed over working days, 11 / 22 or 50 %. The trend projects the sales at
    // that pace: 45.000 / 11 x 22 is 90.000.
    EXPECT_DOUBLE_EQ(linhas[0].velocidade, 50);
    EXPECT_DOUBLE_EQ(linhas[0].rsTendencia, 90000);
    // What is left of the goal is spread over the days left: 40.000 less 5.000, over 11 days.
    EXPECT_DOUBLE_EQ(linhas[1].rafDiario, 35000.0 / 11);
    const TotalR2Danone t = TotalR2(linhas);
    EXPECT_DOUBLE_EQ(t.metaRs, 100000);
    EXPECT_DOUBLE_EQ(t.realizado, 50000);
    EXPECT_DOUBLE_EQ(t.percAtingido, 50);
    EXPECT_DOUBLE_EQ(t.percTendencia, 100);
    // No rows means a goal of zero; the percentage is then 0 and not the result of a division by
    // zero.
    EXPECT_DOUBLE_EQ(TotalR2({}).percAtingido, 0);
}

// One sheet for every seller and one per seller with a result; the long name's sheet is cut to
// 31 characters; CARLOS, whose only order is open and who has no goal, gets none.
TEST(RelatorioR2Danone, TheWorkbookHasTheTotalSheetAndOnePerSellerWithAResult)
{
    R2 r;
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(u"r2.xlsx"_s);
    // Seller 2 is passed, yet the workbook is expected to hold the other seller's sheet as well.
    XlsxWriter::saveWorkbook(
        PlanilhasR2Danone(r.db, r.args(2), {u"DISTRIBUIDORA"_s, QDate(2026, 3, 16)}), arquivo);
    const QStringList nomes = tarvo::testing::NomesPlanilhas(arquivo);
    ASSERT_EQ(nomes.size(), 3);
    EXPECT_EQ(nomes[0], u"Relatório R2 - Total Geral"_s);
    EXPECT_EQ(nomes[1], u"Relatório R2 - ANA"_s);
    EXPECT_EQ(nomes[2], (u"Relatório R2 - "_s + kNomeLongo).left(31));
    EXPECT_EQ(nomes[2].size(), 31);
    // Cells read back as reference, tab and text, with a further tab and b when bold. Sheets count
    // from 1. The classes start at row 10, so two of them put the total at row 12.
    const QStringList geral = tarvo::testing::LePlanilha(arquivo, 1).celulas;
    EXPECT_TRUE(geral.contains(u"A12\tTOTAL GERAL : \tb"_s));
    EXPECT_TRUE(geral.contains(u"F12\t100.000,00"_s));
    EXPECT_TRUE(geral.contains(u"G12\t50.000,00"_s));
    EXPECT_TRUE(geral.contains(u"H12\t50,00%"_s));
    EXPECT_TRUE(geral.contains(u"H10\t75,00"_s));
    EXPECT_TRUE(geral.contains(u"A10\t4 IOGURTES"_s));
    EXPECT_TRUE(geral.contains(u"E4\tVelocidade: 50,000 %\tb"_s));
    EXPECT_TRUE(geral.contains(u"I3\tPeriodo: 01/03 à 16/03\tb"_s));
    const QStringList ana = tarvo::testing::LePlanilha(arquivo, 2).celulas;
    EXPECT_TRUE(ana.contains(u"H11\t75,00%"_s));
}

// Each sheet's look: A1:V100 white, rows 1, 7 and 9 grey to K, the header's merges, the detail
// rows merged A:E and framed to K, the total row framed on silver.
TEST(RelatorioR2Danone, TheSheetsHaveTheirMergesFillsAndBorders)
{
    R2 r;
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(u"r2.xlsx"_s);
    XlsxWriter::saveWorkbook(
        PlanilhasR2Danone(r.db, r.args(), {u"DISTRIBUIDORA"_s, QDate(2026, 3, 16)}), arquivo);
    for (int folha : {1, 2}) {
        const tarvo::testing::PlanilhaLida p = tarvo::testing::LePlanilha(arquivo, folha);
        // The total sheet has two classes, ANA's one.
        const int total = folha == 1 ? 12 : 11;
        // These 15 merges are the header's. The loop adds one A:E merge for each detail row and
        // for the total row, giving 18 on sheet 1 and 17 on sheet 2.
        QStringList mesclas{u"D1:K1"_s, u"A3:D3"_s, u"A4:D4"_s, u"A5:D5"_s, u"A6:D6"_s,
                            u"A7:D7"_s, u"A9:D9"_s, u"E3:H3"_s, u"I3:K3"_s, u"E4:H4"_s,
                            u"I4:K4"_s, u"E5:H5"_s, u"I5:K5"_s, u"E6:H6"_s, u"I6:K6"_s};
        for (int row = 10; row <= total; ++row)
            mesclas << u"A%1:E%1"_s.arg(row);
        // Both lists are sorted because the order of the merges in the file does not matter;
        // comparing them whole also catches a merge too many.
        QStringList lidas = p.mesclas;
        lidas.sort();
        mesclas.sort();
        EXPECT_EQ(lidas, mesclas) << folha;
        // Gives what follows the reference in a cell's style entry, such as b, fill and borders,
        // or an empty string when the cell has no entry.
        const auto estilo = [&](const QString &ref) {
            for (const QString &c : p.estilos)
                if (c.section(u'\t', 0, 0) == ref)
                    return c.section(u'\t', 1);
            return QString();
        };
        const QString t = QString::number(total);
        // The cells sit on both sides of the edges: K10 is framed and L10 is not, the total row is
        // silver and the one below it white, V100 is filled while W1 and A101 have no style.
        const struct {
            QString ref, aparencia;
        } casos[] = {{u"A1"_s, u"fill=808080"_s},
                     {u"D1"_s, u"b\tfill=808080"_s},
                     {u"K1"_s, u"fill=808080"_s},
                     {u"L1"_s, u"fill=FFFFFF"_s},
                     {u"A3"_s, u"b\tfill=FFFFFF"_s},
                     {u"E4"_s, u"b\tfill=FFFFFF"_s},
                     {u"A7"_s, u"b\tfill=808080"_s},
                     {u"K7"_s, u"fill=808080"_s},
                     {u"A8"_s, u"fill=FFFFFF"_s},
                     {u"F9"_s, u"b\tfill=808080"_s},
                     {u"A10"_s, u"fill=FFFFFF\tbordas"_s},
                     {u"K10"_s, u"fill=FFFFFF\tbordas"_s},
                     {u"L10"_s, u"fill=FFFFFF"_s},
                     {u"A"_s + t, u"b\tfill=C0C0C0\tbordas"_s},
                     {u"H"_s + t, u"fill=C0C0C0\tbordas"_s},
                     {u"K"_s + t, u"fill=C0C0C0\tbordas"_s},
                     {u"L"_s + t, u"fill=FFFFFF"_s},
                     {u"A"_s + QString::number(total + 1), u"fill=FFFFFF"_s},
                     {u"V100"_s, u"fill=FFFFFF"_s},
                     {u"W1"_s, QString()},
                     {u"A101"_s, QString()}};
        for (const auto &c : casos)
            EXPECT_EQ(estilo(c.ref), c.aparencia) << folha << " " << c.ref.toStdString();
    }
}

TEST(RelatorioR2Danone, TheFiltersAreChecked)
{
    const QDate d(2026, 3, 1);
    // A period of one day is accepted. Blank days get the same message as 0. An empty mensagem
    // stands for filters that pass.
    const struct {
        QDate inicio, fim;
        std::optional<int> filial;
        QString dias;
        std::optional<QString> mensagem;
    } casos[] = {{d.addDays(1), d, 1, u"5"_s, u"Data final menor que inicial"_s},
                 {d, d, 1, u"5"_s, std::nullopt},
                 {d, d, std::nullopt, u"5"_s, u"Selecione pelo menos uma Filial!"_s},
                 {d, d, 1, u"0"_s, u"Informe os dias corridos."_s},
                 {d, d, 1, u"  "_s, u"Informe os dias corridos."_s}};
    for (const auto &c : casos)
        EXPECT_EQ(ConfereR2Danone(c.inicio, c.fim, c.filial, c.dias), c.mensagem)
            << c.dias.toStdString();
}
