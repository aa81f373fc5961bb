// The totals panel of the stock movement window over the header's record.

#include "stock/ui/painel_totais_movimento.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/test_database.h"
#include "framework/ui/dataset_editor_binder.h"
#include "inventory/inventory_schema.h"
#include "stock/stock_schema.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

// Freight, insurance and expenses are typed while the header is edited, and leaving one asks
// for the totals again; the rest shows the header's figures; a "Movimento Interno" shows its
// products total, discount and FCP only; a complementary note types its five totals.
TEST(PainelTotaisMovimento, ShowsTheHeaderAndTypesOnlyTheHeaderAmounts)
{
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, stock::registerStockSchema, inventory::registerInventorySchema}};
    t.db().exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, VR_FRETE, BC_ICMS, VR_PRODUTOS,"
                " VLR_TOT_PRODUTOS) VALUES (1, 1, 10, 1234.5, 1244.5, 1234.5)"_s);
    db::Dataset cabecalho(t.db());
    cabecalho.setSql(u"SELECT * FROM CE_MOVIM WHERE COD_EMP = 1 AND LANC = 1"_s);
    cabecalho.Open();
    ui::DatasetEditorBinder binder(cabecalho);
    stock::TPainelTotaisMovimento painel;
    painel.liga(binder);
    binder.load();
    painel.resize(520, 300);
    painel.abre(true);
    EXPECT_EQ(painel.lblTitulo->text(), u"Cálculo do Imposto"_s);
    EXPECT_EQ(painel.campo(u"VR_FRETE"_s)->text(), u"10,00"_s);
    EXPECT_EQ(painel.campo(u"BC_ICMS"_s)->text(), u"1234,50"_s);
    EXPECT_EQ(painel.rotulo(u"VR_PRODUTOS"_s)->text(), u"Vlr.Tot.NF."_s);
    EXPECT_TRUE(painel.campo(u"VR_FRETE"_s)->isReadOnly()); // browsing
    tarvo::testing::expectFitsClerkScreens(&painel, u"TPainelTotaisMovimento"_s);

    QSignalSpy despesa(&painel, &stock::TPainelTotaisMovimento::despesaAlterada);
    cabecalho.Edit();
    binder.updateEditable();
    EXPECT_FALSE(painel.campo(u"VR_SEGURO"_s)->isReadOnly());
    EXPECT_TRUE(painel.campo(u"BC_ICMS"_s)->isReadOnly());
    EXPECT_TRUE(painel.campo(u"VLR_TOT_IPI"_s)->isReadOnly());
    painel.campo(u"VR_SEGURO"_s)->setFocus();
    QTest::keyClick(painel.campo(u"VR_SEGURO"_s), Qt::Key_Return);
    ASSERT_GE(despesa.count(), 1);
    EXPECT_EQ(despesa.last().at(0).toString(), u"VR_SEGURO"_s);

    painel.liberaComplementar(true);
    EXPECT_FALSE(painel.campo(u"BC_ICMS"_s)->isReadOnly());
    EXPECT_FALSE(painel.campo(u"VR_PRODUTOS"_s)->isReadOnly());
    painel.liberaComplementar(false);
    EXPECT_TRUE(painel.campo(u"VR_PRODUTOS"_s)->isReadOnly());

    painel.abre(false);
    EXPECT_EQ(painel.lblTitulo->text(), u"Cálculo dos Totais"_s);
    for (const char *c : {"VLR_TOT_PRODUTOS", "VR_DESCONTO", "VLR_TOT_FCP_ST", "VLR_TOT_FCP"})
        EXPECT_TRUE(painel.campo(QString::fromLatin1(c))->isVisible()) << c;
    for (const char *c : {"BC_ICMS", "VR_ICMS", "VLR_TOT_IPI", "VR_PRODUTOS", "VR_FRETE"})
        EXPECT_FALSE(painel.campo(QString::fromLatin1(c))->isVisible()) << c;
    tarvo::testing::expectFitsClerkScreens(&painel, u"TPainelTotaisMovimento"_s);
    painel.btnFecharClick();
    EXPECT_FALSE(painel.isVisible());
}
