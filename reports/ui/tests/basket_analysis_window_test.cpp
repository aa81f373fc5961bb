// The basket analysis window: its menu row, a date anywhere in a year analysing the whole
// year, a new manufacturer resetting the basket, the checks in order, and the report.
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/ry_check_combo.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/rptrel_analise_cesta_itens.h"
#include "reports/ui/tests/foto_pagina.h"
#include "reports/ui/tests/janela_pela_linha.h"

#include <QComboBox>
#include <QDateEdit>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// Two manufacturers, with two products for NESTLE and one for SADIA, and a single January order of
// 20,00 for product 1. The preview hook stores each document in docs and is removed in the
// destructor because it captures this.
struct TelaCestaItens : ::testing::Test, reports::testing::VendasFixture {
    tarvo::testing::ScriptedMessages boxes;
    QList<report::Document> docs;

    TelaCestaItens()
    {
        report::setPreviewHook([this](const report::Document &d, const QString &) { docs << d; });
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES"
                " (1, 1, 'NESTLE'), (1, 2, 'SADIA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, FABRICANTE) VALUES"
                " (1, 1, 'ARROZ', 1), (1, 2, 'FEIJAO', 1), (1, 3, 'PRESUNTO', 2)"_s);
        pedido({.codigo = 1, .data = dia(10, 1), .itens = 0});
        item(1, 1, 1, 2, 20);
    }
    ~TelaCestaItens() override { report::setPreviewHook({}); }
};

} // namespace

TEST_F(TelaCestaItens, AYearIsAnalysedWholeAndANewMakerResetsTheBasket)
{
    {
        // The inner block destroys the window made from the menu row before the one under test is
        // built.
        const auto criada = reports::testing::CriadaPelaLinha(db, u"Análise Cesta de Itens"_s);
        EXPECT_NE(qobject_cast<TrptrelAnaliseCestaItens *>(criada.get()), nullptr);
    }
    TrptrelAnaliseCestaItens w(db);
    // The window is a local variable, so closing it must not delete it.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Análise Cesta de Itens ::"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"TrptrelAnaliseCestaItens"_s);
    EXPECT_EQ(w.cbbFabricante->currentText().section(u'-', 1), u"NESTLE"_s);
    EXPECT_EQ(w.cxckhbxProdutos->text(), u"000-TODOS"_s);
    // A day in mid-July, so the bounds below can't be the date itself: they must be the first and
    // last days of its year.
    w.dtpAno->setDate(QDate(2024, 7, 15));
    const PRC_ERP_ANALISECESTAITENS_Args a = w.Parametros();
    EXPECT_EQ(a.PDT_INI, QDate(2024, 1, 1));
    EXPECT_EQ(a.PDT_FIM, QDate(2024, 12, 31));
    EXPECT_EQ(a.PPRODUTOS, u"(000)"_s);
    EXPECT_EQ(a.PFABRICANTE, 1);

    w.cxckhbxProdutos->unselectAll();
    w.cxckhbxProdutos->setChecked(1, true);
    EXPECT_NE(w.cxckhbxProdutos->text(), u"000-TODOS"_s);
    w.cbbFabricante->setCurrentIndex(1);
    EXPECT_EQ(w.cxckhbxProdutos->text(), u"000-TODOS"_s) << "reset with the maker";
    EXPECT_EQ(w.cxckhbxProdutos->count(), 2) << "000-TODOS and PRESUNTO";
    // Back to NESTLE, whose product 1 holds the only order, so the report has a value to print.
    w.cbbFabricante->setCurrentIndex(0);

    // All three lists start empty and one is filled after each refusal, so the collected messages
    // prove the order of the checks: seller, movement type, product.
    w.cxckhbxVendedor->unselectAll();
    w.cxckhbxTipoMovto->unselectAll();
    w.cxckhbxProdutos->unselectAll();
    EXPECT_FALSE(w.actImprimirExecute());
    w.cxckhbxVendedor->setChecked(0, true);
    EXPECT_FALSE(w.actImprimirExecute());
    w.cxckhbxTipoMovto->setChecked(0, true);
    EXPECT_FALSE(w.actImprimirExecute());
    EXPECT_EQ(boxes.texts(), (QStringList{u"Escolha pelo menos um vendedor!"_s,
                                          u"Escolha pelo menos um tipo de movimento!"_s,
                                          u"Escolha pelo menos um produto!"_s}));
    w.cxckhbxProdutos->setChecked(0, true);
    ASSERT_TRUE(w.actImprimirExecute());
    ASSERT_EQ(docs.size(), 1);
    const QString dump = report::dumpPages(docs.last());
    // The line break after the text demands a match up to its end, so "20,00" is not satisfied by
    // a longer text that only begins with it.
    for (const QString &t : {u":: Análise Cesta de Itens ::"_s, u"JAN/2024"_s, u"20,00"_s,
                             u"Representatividade%"_s})
        EXPECT_TRUE(dump.contains(u"text "_s + t + u"\n"_s)) << t.toStdString() << dump.toStdString();
    EXPECT_TRUE(w.stbPainel0->text().isEmpty());
    reports::testing::fotoPagina(docs.last(), u"TrptrelAnaliseCestaItens-pagina"_s);
}
