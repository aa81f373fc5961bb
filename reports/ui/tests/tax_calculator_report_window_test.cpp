// The tax calculator report window: its menu row, the first real branch chosen, "TODAS" and
// "000-TODAS" passed as all, a new CFOP emptying the treatment, the checks in order, and a
// printed list.
#include "catalogue/catalogue_schema.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/ry_check_combo.h"
#include "invoicing/invoicing_schema.h"
#include "pricing/pricing_schema.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/frm_rel_calculadora_impostos.h"
#include "reports/ui/tests/foto_pagina.h"
#include "reports/ui/tests/janela_pela_linha.h"

#include <QComboBox>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// Sets up one product, taxed under two CFOPs in the same state, with one fiscal treatment for each
// CFOP and one price list. That is the least data on which changing the CFOP must also change the
// treatment offered.
struct TelaRelCalculadora : ::testing::Test, reports::testing::VendasFixture {
    tarvo::testing::ScriptedMessages boxes;
    QList<report::Document> docs;

    TelaRelCalculadora()
        : VendasFixture({app::registerAppSchema, commercial::registerCommercialSchema,
                         stock::registerStockSchema, catalogue::registerCatalogueSchema,
                         sales::registerSalesSchema, purchasing::registerPurchasingSchema,
                         pricing::registerPricingSchema, invoicing::registerInvoicingSchema,
                         reports::registerReportsSchema})
    {
        report::setPreviewHook([this](const report::Document &d, const QString &) { docs << d; });
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA) VALUES"
                " (1, 1, 'ARROZ', 'FD', 50)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS) VALUES"
                " (1, 1, '5102', 'SP', 18), (1, 1, '5405', 'SP', 18)"_s);
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO) VALUES"
                " (1, 1, '5102', 'VENDA'), (1, 2, '5405', 'VENDA ST')"_s);
        // The treatments are tied to the CFOP by COD_FISCAL: 5102 has treatment 1 and 5405 has
        // treatment 2. The differing codes let the test tell which CFOP filled the combo.
        db.exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO, ATIVO)"
                " VALUES (1, 1, '5102', 'NORMAL', 'S'), (1, 2, '5405', 'ST', 'S')"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO) VALUES"
                " (1, '1', 'ATACADO', 'S')"_s);
        // The price of 100 in this list is what the printed page shows as "100,00".
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA, ATIVO)"
                " VALUES (1, '1', 1, 100, 'S')"_s);
    }
    // Removes the hook that captures this before the document list it writes to is destroyed.
    ~TelaRelCalculadora() override { report::setPreviewHook({}); }
};

} // namespace

TEST_F(TelaRelCalculadora, TheBranchListsAndTreatmentAreChosenAndAListPrints)
{
    {
        // The inner scope destroys the window opened from the menu row before the one under test
        // is built.
        const auto criada = reports::testing::CriadaPelaLinha(db, u"Relatório Calculadora"_s);
        EXPECT_NE(qobject_cast<TfrmRelCalculadoraImpostos *>(criada.get()), nullptr);
    }
    TfrmRelCalculadoraImpostos w(db);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Relatório Calculadora de Impostos ::"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmRelCalculadoraImpostos"_s);
    EXPECT_EQ(w.Parametros().PCOD_DIV, u"1"_s) << "the first real branch";
    // The price lists travel as a quoted set in parentheses, so one checked list with code 1
    // becomes ('1').
    EXPECT_EQ(w.Parametros().PCOD_LSTPRC, u"('1')"_s);
    w.LimpaListas();
    // An empty set means no restriction, not an empty selection; a window with nothing checked is
    // refused further down.
    EXPECT_EQ(w.Parametros().PCOD_LSTPRC, u"()"_s) << "TODAS: every list";
    // Item 0 is the entry for all branches and is passed as "0", while the window itself opened on
    // branch 1.
    w.cbbFilial->setCurrentIndex(0);
    EXPECT_EQ(w.Parametros().PCOD_DIV, u"0"_s);

    ASSERT_EQ(w.cbbCfop->count(), 2);
    EXPECT_EQ(w.cbbTratamento->count(), 1);
    // The combo holds the single treatment of the first CFOP but selects none, so the user has to
    // choose it even when there is no alternative.
    EXPECT_EQ(w.cbbTratamento->currentIndex(), -1) << "empty at start";
    EXPECT_FALSE(w.actImprimirExecute());
    // A treatment is selected first so that the -1 after the CFOP change shows a real reset and
    // not the starting state.
    w.cbbTratamento->setCurrentIndex(0);
    w.cbbCfop->setCurrentIndex(1);
    EXPECT_EQ(w.cbbTratamento->currentIndex(), -1) << "a new CFOP empties the treatment";
    EXPECT_EQ(w.Parametros().PCFOP, u"5405"_s);
    EXPECT_EQ(w.Parametros().PUF, u"SP"_s);
    w.cxckhbxListaPreco->unselectAll();
    // Both the treatment and the price list are missing at this point, yet the message is about
    // the list: the price list is checked before the treatment. The earlier attempt had its lists
    // in order and so reached the treatment message.
    EXPECT_FALSE(w.actImprimirExecute());
    EXPECT_EQ(boxes.texts(), (QStringList{u"Necessário selecionar um Tratamento Fiscal."_s,
                                          u"Necessário selecionar uma Lista de Preço."_s}));
    // Puts the lists back to all, which satisfies the check that has just refused.
    w.LimpaListas();
    w.cbbTratamento->setCurrentIndex(0);
    // Position 0 was treatment 1 under CFOP 5102 and is now treatment 2, so the combo was refilled
    // for 5405 and not merely cleared.
    EXPECT_EQ(w.Parametros().PCOD_TRAT_FISC, u"2"_s);
    ASSERT_TRUE(w.actImprimirExecute());
    // Exactly one document: the two refused attempts sent nothing to the preview.
    ASSERT_EQ(docs.size(), 1);
    const QString dump = report::dumpPages(docs.last());
    // Each text has to fill a whole entry of the dump, up to the line end. The failing text is
    // written out with the dump, since one expectation serves the entire list.
    for (const QString &t : {u":: Calculadora de Impostos ::"_s, u"Lista de Preços 1-ATACADO"_s,
                             u"100,00"_s, u"Contribuinte ICMS: Sim"_s, u"Cliente: Pessoa Jurídica"_s})
        EXPECT_TRUE(dump.contains(u"text "_s + t + u"\n"_s)) << t.toStdString() << dump.toStdString();
    reports::testing::fotoPagina(docs.last(), u"TfrmRelCalculadoraImpostos-pagina"_s);
}
