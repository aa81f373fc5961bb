#include "commercial/frm_cpg_rules.h"

#include <gtest/gtest.h>

#include <QList>

using namespace tarvo::commercial;

TEST(TfrmCPG, BrowsingEnablesAlterAndLocksTheGridEditingTheOpposite)
{
    const InstalmentControls browse = HabilitaEdicaoParcelas(true);
    EXPECT_TRUE(browse.alterEnabled);
    EXPECT_FALSE(browse.saveEnabled);
    EXPECT_FALSE(browse.cancelEnabled);
    EXPECT_TRUE(browse.gridReadOnly);

    const InstalmentControls edit = HabilitaEdicaoParcelas(false);
    EXPECT_FALSE(edit.alterEnabled);
    EXPECT_TRUE(edit.saveEnabled);
    EXPECT_TRUE(edit.cancelEnabled);
    EXPECT_FALSE(edit.gridReadOnly);
}

TEST(TfrmCPG, OnlyTheOpenWindowReceivesTheControls)
{
    // No window open: nothing to do, nothing fails.
    setOpenPaymentTermWindow({});
    EXPECT_FALSE(paymentTermWindowOpen());
    HabilitaEdicaoParcelasNaJanelaAberta(true);

    QList<bool> applied;
    setOpenPaymentTermWindow([&](const InstalmentControls &c) { applied << c.alterEnabled; });
    EXPECT_TRUE(paymentTermWindowOpen());
    HabilitaEdicaoParcelasNaJanelaAberta(true);
    HabilitaEdicaoParcelasNaJanelaAberta(false);
    EXPECT_EQ(applied, (QList<bool>{true, false}));

    // Closed again.
    setOpenPaymentTermWindow({});
    HabilitaEdicaoParcelasNaJanelaAberta(true);
    EXPECT_EQ(applied.size(), 2);
}
