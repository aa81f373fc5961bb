// The goal analysis grids over goals saved through the goals' rules: the seller grid averages
// "Perc.Faturado" (its total left empty), folds the days left under their month and moves its
// grouped fields together; the maker grids fold the descriptions and order the second grid's
// months by their largest sale; the fixed widths.
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "commissions/metas_apuracao.h"
#include "commissions/metas_relatorios.h"
#include "commissions/metas_vendas.h"
#include "commissions/ui/frm_grid_meta_com.h"
#include "commissions/ui/frm_meta_vend_grid.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/report/ui/pivot_grid.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::commissions;
using namespace Qt::StringLiterals;

namespace {

// Sellers 5 ANA and 6 BIA; ANA's March goals in branches 1 (R$ 120,00) and 2 (R$ 100,00) of 22
// working days, BIA's in branch 1 (R$ 200,00, 20 days); maker 9 NESTLE's goals of February and
// March with its groups 4 SECOS and 5 BEBIDAS. Orders: ANA 90,00 in branch 1 and 50,00 in
// branch 2, BIA 100,00; NESTLE items of 500,00 in February, 55,00 and 20,00 in March.
struct Grades : ::testing::Test {
    // Declared before db, which is a reference into it, so the database exists when db is bound
    // and outlives every use the members make of it.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerCommissionsSchema}};
    db::Database &db = t.db();
    // Company 1 and user 5, the pair that gets the menu rights in the constructor. Seller 5 ANA
    // shares the number but lives in another table, so changing one does not change the other.
    ContextoMeta ctx{1, 5, u"GERENTE"_s};

    Grades()
    {
        // Menu items and full rights go in first, because the goals below are saved with ctx
        // through GravaMetaVenda, which can refuse, and not by plain inserts.
        for (const int item : {4, 6, 9, 11}) {
            db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL,"
                    " USO_ERP, PRODUTO) VALUES ('Vendas', 5, ?, 'Metas', 'S', 'S', 1)"_s,
                    {item});
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Vendas', 5, ?, 'S', 'S', 'S')"_s,
                    {item});
        }
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL 2')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 5, 'ANA', 'S'), (1, 6, 'BIA', 'S')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES"
                " (1, 9, 'NESTLE')"_s);
        db.exec(u"INSERT INTO CE_GRUPOS (COD_EMP, COD_GRUPO, DESCRICAO) VALUES (1, 4, 'SECOS'),"
                " (1, 5, 'BEBIDAS')"_s);
        // Each product ties its order items to maker 9 and to one group: 70 to SECOS, 71 to
        // BEBIDAS. Without these rows the items of order 1 could not be told apart by group.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, FABRICANTE, CLASSE,"
                " GRUPO, PESO_LIQ) VALUES (1, 70, 'BISCOITO', 9, 3, 4, 0.5),"
                " (1, 71, 'ACHOCOLATADO', 9, 3, 5, 1)"_s);
        vendedor(5, 1, 120, 22);
        vendedor(5, 2, 100, 22);
        vendedor(6, 1, 200, 20);
        // The goal without a group comes first in each month, since the group goals share it out:
        // 400 + 300 = 700 stays within 1000. Raising a group goal past the remaining 300 would
        // call for a larger general goal.
        for (const QString &mes : {u"02/2024"_s, u"03/2024"_s}) {
            fabricante(mes, {}, 1000);
            fabricante(mes, 4, 400);
            fabricante(mes, 5, 300);
        }
        // Order 1 is worth 90 while its items add up to 75. The gap is deliberate in effect: the
        // seller grid's expected 140 needs the order values (90 + 50), the maker grid's 75 needs
        // the items (55 + 20), so mixing the two sources shows.
        pedido(1, 1, 5, u"2024-03-04 10:00:00"_s, 90, {{70, 55}, {71, 20}});
        pedido(2, 2, 5, u"2024-03-05 10:00:00"_s, 50, {});
        pedido(3, 1, 6, u"2024-03-06 10:00:00"_s, 100, {});
        pedido(4, 1, 5, u"2024-02-10 10:00:00"_s, 500, {{70, 500}});
    }

    void vendedor(int vend, int filial, double rs, int dias)
    {
        MetaVenda m;
        m.filial = filial;
        m.vendedor = vend;
        m.mesAno = u"03/2024"_s;
        m.metaRs = rs;
        m.metaQtd = 0;
        m.metaPedidos = 0;
        m.metaPosit = 0;
        m.diasUteis = dias;
        m.tiposMovimento = {1};
        // A refusal ends only this helper, and the constructor goes on with its next row. The
        // fatal failure is still recorded, and googletest then does not run the test body, so no
        // grid is checked over half the data.
        const GravacaoMeta g = GravaMetaVenda(db, ctx, TipoMetaVenda::Vendedor, m);
        ASSERT_FALSE(g.recusa) << g.recusa->mensagem.toStdString();
    }
    void fabricante(const QString &mes, std::optional<int> merc, double rs)
    {
        MetaVenda m;
        m.filial = 1;
        m.vendedor = 5;
        m.dimensao = 9;
        // Empty stands for the general goal of the maker, a number for the goal of that
        // merchandise group.
        m.mercadoria = merc;
        m.mesAno = mes;
        m.metaRs = rs;
        // A tenth of the value keeps the quantities in the same proportion: 40 + 30 for the groups
        // stays within the general 100.
        m.metaQtd = rs / 10;
        m.diasUteis = 22;
        m.tiposMovimento = {1};
        const GravacaoMeta g = GravaMetaVenda(db, ctx, TipoMetaVenda::Fabricante, m);
        ASSERT_FALSE(g.recusa) << g.recusa->mensagem.toStdString();
    }
    void pedido(int cod, int filial, int vend, const QString &data, double valor,
                const QList<std::pair<int, double>> &itens)
    {
        // Movement type 1 is the same one that both goal helpers put in tiposMovimento; the two
        // have to be changed together.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_VEND, COD_CLI, DATA,"
                " VR_PEDIDO, TIPO_MOVTO, SITUACAO) VALUES (1, ?, ?, ?, 11, ?, ?, 1, 'F')"_s,
                {cod, filial, vend, QDateTime::fromString(data, u"yyyy-MM-dd HH:mm:ss"_s),
                 valor});
        // Raised before each use, so the items of an order are numbered from 1; an empty list
        // writes the order alone.
        int item = 0;
        for (const auto &[produto, total] : itens)
            db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL)"
                    " VALUES (1, ?, ?, ?, 1, ?)"_s,
                    {cod, ++item, QString::number(produto), total});
    }
};

QVariant celula(const report::PivotTable &t, const QString &linha, const QString &coluna)
{
    // Headers are matched whole, and the first row whose first cell equals the label wins. An
    // unknown header gives -1, which the loop turns into a miss instead of an index.
    const qsizetype c = t.headers.indexOf(coluna);
    for (const QVariantList &l : t.rows)
        if (l.value(0).toString() == linha && c >= 0)
            return l.value(c);
    ADD_FAILURE() << "sem " << linha.toStdString() << " / " << coluna.toStdString() << " em "
                  << t.headers.join(u'|').toStdString();
    // The empty value would satisfy a caller's isNull() check, so the failure added above is what
    // tells an absent row or column from a cell that is there but blank.
    return {};
}

} // namespace

TEST_F(Grades, TheSellerGridAveragesItsShareAndFoldsTheDaysLeft)
{
    SP_ERP_CONS_META_VENDEDOR_Params p;
    p.PCOD_EMP = 1;
    p.PDT_INICIAL = QDate(2024, 3, 1);
    p.PDT_FINAL = QDate(2024, 3, 31);
    // The list holds only 0, and both ANA and BIA are still expected in the result.
    p.PCOD_VEND = {0};
    p.PMETA = 0;
    // Ten days gone leave ANA 22 - 10 = 12 and BIA 20 - 10 = 10, the two groups the month unfolds
    // into further down.
    p.PDIAS_CORRIDOS = 10;
    TfrmMetaVendGrid w(SP_ERP_CONS_META_VENDEDOR(db, p), 0);
    // The window lives on the stack, so Qt must not delete it when it closes.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    // Hides the fixture's database of the same name for the rest of the test.
    const report::PivotTable &t = w.grid->table();
    EXPECT_EQ(t.headers,
              (QStringList{u"Vendedor"_s, u"03 - Meta R$"_s, u"03 - Vr.Total Faturado"_s,
                           u"03 - Perc.Faturado"_s, u"03 - Objetivo Diário"_s,
                           u"03 - Tendência"_s, u"Total - Meta R$"_s,
                           u"Total - Vr.Total Faturado"_s, u"Total - Perc.Faturado"_s,
                           u"Total - Objetivo Diário"_s, u"Total - Tendência"_s}));
    // ANA's two branches: the goals and sales add up, the shares (75 and 50) average.
    EXPECT_DOUBLE_EQ(celula(t, u"ANA"_s, u"03 - Meta R$"_s).toDouble(), 220.0);
    EXPECT_DOUBLE_EQ(celula(t, u"ANA"_s, u"03 - Vr.Total Faturado"_s).toDouble(), 140.0);
    // The mean of the two branch shares, (75 + 50) / 2 = 62.5. Dividing the summed values instead,
    // 140 / 220, would give about 63.6, so this value pins the averaging.
    EXPECT_DOUBLE_EQ(celula(t, u"ANA"_s, u"03 - Perc.Faturado"_s).toDouble(), 62.5);
    EXPECT_DOUBLE_EQ(celula(t, u"BIA"_s, u"03 - Perc.Faturado"_s).toDouble(), 50.0);
    // Shares stay blank both in the Total column and in the Total row, while the goal is summed in
    // both directions: 120 + 100 + 200 = 420.
    EXPECT_TRUE(celula(t, u"ANA"_s, u"Total - Perc.Faturado"_s).isNull());
    EXPECT_TRUE(celula(t, u"Total"_s, u"03 - Perc.Faturado"_s).isNull());
    EXPECT_DOUBLE_EQ(celula(t, u"Total"_s, u"Total - Meta R$"_s).toDouble(), 420.0);
    EXPECT_EQ(w.grid->item(0, 3)->text(), u"62,50"_s);
    // Column 1 is the month's goal and column 6 the same field under Total; the total columns are
    // the narrower ones.
    EXPECT_EQ(w.grid->columnWidth(1), 350);
    EXPECT_EQ(w.grid->columnWidth(6), 188);
    tarvo::testing::expectFitsClerkScreens(&w, u"frmMetaVendGrid"_s);

    // The month unfolds into its days left (ANA 12, BIA 10).
    w.grid->toggleColumnGroup(1);
    EXPECT_EQ(w.grid->table().headers.value(1), u"03 / 10 - Meta R$"_s);
    // Five value fields per group follow the seller column, so the second group starts at 1 + 5 =
    // 6.
    EXPECT_EQ(w.grid->table().headers.value(6), u"03 / 12 - Meta R$"_s);
    EXPECT_DOUBLE_EQ(celula(w.grid->table(), u"ANA"_s, u"03 / 12 - Perc.Faturado"_s).toDouble(),
                     62.5);
    // ANA has no goal with 10 days left, that column comes from BIA alone; the cell exists and is
    // blank.
    EXPECT_TRUE(celula(w.grid->table(), u"ANA"_s, u"03 / 10 - Perc.Faturado"_s).isNull());
    // The goal takes the sold value and the share along out of the grid.
    w.grid->moveField(u"cxdbpvgrdMeta"_s, report::PivotArea::Filter, 5, false);
    w.grid->refresh();
    EXPECT_FALSE(w.grid->model().field(u"cxdbpvgrdFaturado"_s)->visible);
    EXPECT_FALSE(w.grid->model().field(u"cxdbpvgrdPercFat"_s)->visible);
    // The trend is not part of the group that travels with the goal, so it must stay in view.
    EXPECT_TRUE(w.grid->model().field(u"cxdbpvgrdTend"_s)->visible);
}

TEST_F(Grades, TheMakerGridsFoldTheDescriptionsAndOrderTheMonthsByTheirLargestSale)
{
    RelatorioMetaMensalParams p;
    p.PCOD_EMP = 1;
    p.PDT_INI = QDate(2024, 2, 1);
    p.PDT_FIM = QDate(2024, 3, 31);
    p.PANALISE = 0;
    TfrmGridMetaComMercadorias w(PRC_ERP_REL_METAMENSAL_FABRIC_MERC(db, p), u"Fabricante"_s, 0);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    const report::PivotTable &um = w.grid1->table();
    ASSERT_GE(um.headers.size(), 3);
    // The first two columns describe the row, and the values start at index 2 with February, in
    // calendar order, unlike the second grid.
    EXPECT_EQ(um.headers.mid(0, 3), (QStringList{u"Fabricante"_s, u"Mercadoria"_s,
                                                 u"02 / MATRIZ - Vr.Total Faturado"_s}));
    EXPECT_EQ(um.rows.size(), 3) << "two groups and the total";
    EXPECT_EQ(w.grid1->columnWidth(um.headers.indexOf(u"Total - Vr.Total Faturado"_s)), 188);
    // Second grid: one line for the maker; March (largest sale 55,00) before February (500,00).
    const report::PivotTable &dois = w.grid2->table();
    ASSERT_EQ(dois.rows.size(), 2);
    EXPECT_EQ(dois.collapsedLevel.first(), 1);
    // Calendar order would put February here. Ordering by largest sale, smallest first, compares
    // 55 with 500 and brings March forward.
    EXPECT_EQ(dois.headers.value(2), u"03 / ANA - Vr.Total Faturado"_s);
    // Both March items fall on the maker's single line, 55 + 20, with the groups folded away.
    EXPECT_DOUBLE_EQ(celula(dois, u"NESTLE"_s, u"03 / ANA - Vr.Total Faturado"_s).toDouble(),
                     75.0);
    EXPECT_EQ(w.grid2->columnWidth(2), 350);
    tarvo::testing::expectFitsClerkScreens(&w, u"frmGridMetaComMercadorias"_s);
    // The description brings its merchandise group along.
    w.grid1->moveField(u"cxdbpvgrdDescricao"_s, report::PivotArea::Column, 2, true);
    EXPECT_EQ(w.grid1->model().field(u"cxdbpvgrdMerc"_s)->area, report::PivotArea::Column);
    // Only the description was moved, to index 2 of the columns; its group has to follow into the
    // same area, at index 3.
    EXPECT_EQ(w.grid1->model().field(u"cxdbpvgrdMerc"_s)->areaIndex, 3);
}
