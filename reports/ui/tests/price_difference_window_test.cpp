// The sales versus price list window: its menu row and defaults (the user's first branch), the
// refusals in order and the printed captions.
#include "commercial/sales_menu_table.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "pricing/pricing_schema.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/frm_dif_venda_lista.h"
#include "reports/ui/reports_windows.h"
#include "reports/ui/tests/foto_pagina.h"
#include "reports/ui/tests/janela_pela_linha.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Sets one sale against one price list, with numbers small enough to check the printed difference
// by hand.
struct TelaDiferencaVendaLista : ::testing::Test, reports::testing::VendasFixture {
    ScriptedMessages boxes;
    QList<report::Document> docs;

    TelaDiferencaVendaLista()
        : VendasFixture({app::registerAppSchema, commercial::registerCommercialSchema,
                         stock::registerStockSchema, pricing::registerPricingSchema,
                         sales::registerSalesSchema, purchasing::registerPurchasingSchema,
                         reports::registerReportsSchema})
    {
        report::setPreviewHook([this](const report::Document &d, const QString &) { docs << d; });
        produto(1, u"AGUA"_s, 1);
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO) VALUES"
                " (1, '01', 'LISTA VAREJO', 'S')"_s);
        // The list price is 2 per unit; the sale below is made at 3.
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA) VALUES"
                " (1, '01', 1, 2)"_s);
        // The order carries two dates, the 20th and a delivery on the 25th; both are inside the
        // March period used for printing.
        pedido({.codigo = 1, .data = dia(20), .itens = 0, .entrega = dia(25)});
        // Three units for 9 in total, against 3 x 2 = 6 on the list: a difference of 3,00.
        item(1, 1, 1, 3, 9);
        // The item helper is given no unit price, so it is set afterwards. The statement has no
        // WHERE, which is enough while this is the one line inserted here.
        db.exec(u"UPDATE PV_PED_ITEM SET VR_UNIT = 3"_s);
    }
    // The preview hook is released along with the fixture whose docs it fills.
    ~TelaDiferencaVendaLista() override { report::setPreviewHook({}); }
};

} // namespace

TEST_F(TelaDiferencaVendaLista, TheMenuRowOpensItRefusesInOrderAndPrints)
{
    {
        // The menu's window is destroyed at the end of this block, which the null reference below
        // relies on.
        const auto criada = reports::testing::CriadaPelaLinha(db, u"Diferença Venda x Lista"_s);
        EXPECT_NE(qobject_cast<TfrmDifVendaLista *>(criada.get()), nullptr);
    }
    EXPECT_TRUE(frmDifVendaLista.isNull());
    TfrmDifVendaLista w(db);
    // The window is a local variable and must not delete itself on closing.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Diferença Vendas x Lista ::"_s);
    EXPECT_EQ(w.dblckFilial->currentText().left(3), u"001"_s) << "the first visible branch";
    // Seller and list start with nothing chosen, so the refusals below need no preparation for
    // those two.
    EXPECT_EQ(w.dblckVendedor->currentIndex(), -1);
    EXPECT_EQ(w.dblckLista->currentIndex(), -1);
    EXPECT_FALSE(w.ckbCodLstPrcItem->isChecked());
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmDifVendaLista"_s);

    // Branch is the one combo already filled, and the dates are still the first thing reported, so
    // they are checked before the combos.
    w.wwdtpIni->setDate(QDate(2024, 3, 31));
    w.wwdtpFim->setDate(QDate(2024, 3, 1));
    EXPECT_FALSE(w.actImprimirExecute());
    w.wwdtpIni->setDate(QDate(2024, 3, 1));
    w.wwdtpFim->setDate(QDate(2024, 3, 31));
    // Index -1 takes away the default branch, as a user would who left the combo blank.
    w.dblckFilial->setCurrentIndex(-1);
    EXPECT_FALSE(w.actImprimirExecute());
    // With the branch back, the refusal moves on to the seller and then to the list, one message
    // per call.
    w.dblckFilial->setCurrentIndex(0);
    EXPECT_FALSE(w.actImprimirExecute());
    // The seller is found by text so the test does not depend on the position; findText gives -1
    // when nothing matches, and the seller message would then come twice.
    w.dblckVendedor->setCurrentIndex(w.dblckVendedor->findText(u"005-ANA"_s));
    EXPECT_FALSE(w.actImprimirExecute());
    QStringList textos;
    for (const auto &m : boxes.shown())
        textos << m.text;
    EXPECT_EQ(textos, (QStringList{u"A data inicial é maior que a final!"_s,
                                   u"Informe a filial!"_s, u"Informe o vendedor!"_s,
                                   u"Informe a lista!"_s}));
    // The count is asserted first because choosing index 0 in an empty combo would leave nothing
    // selected.
    ASSERT_EQ(w.dblckLista->count(), 1);
    EXPECT_EQ(w.dblckLista->itemText(0), u"LISTA VAREJO"_s);
    w.dblckLista->setCurrentIndex(0);
    ASSERT_TRUE(w.actImprimirExecute());
    ASSERT_EQ(docs.size(), 1);
    const QString dump = report::dumpPages(docs[0]);
    // The page prints the seller's name without the code that the combo shows in "005-ANA".
    EXPECT_TRUE(dump.contains(u"text Vendedor: ANA\n"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text Lista: LISTA VAREJO\n"_s));
    EXPECT_TRUE(dump.contains(u"text Período: 01/03/2024 a 31/03/2024\n"_s));
    // Sold 9 less 6 at list price, with the decimal comma.
    EXPECT_TRUE(dump.contains(u"text 3,00\n"_s)) << "9 sold against 6 on the list";
    reports::testing::fotoPagina(docs[0], u"TfrmDifVendaLista-pagina"_s);
}
