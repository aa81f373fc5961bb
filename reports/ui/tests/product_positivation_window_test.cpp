// The product positivation window: its menu row, the checks in their order, "Sim" and "Não"
// sent as 0 and 1, the printed report, and the analysis grid that keeps its own rows after the
// report window closes, expands, collapses and exports.
#include "framework/report/page_dump.h"
#include "framework/report/ui/pivot_grid.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/xlsx_reader.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/ry_check_combo.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/frm_posit_prod_grid.h"
#include "reports/ui/opcoes_relatorio.h"
#include "reports/ui/rptrel_positivacao_produto.h"
#include "reports/ui/tests/foto_pagina.h"
#include "reports/ui/tests/janela_pela_linha.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// Two orders of 20 and 10, from two sellers to two customers, are seeded for one manufacturer
// whose second product stays unsold, and the tests drive the positivation window's widgets over
// them. What the window prints is caught by the preview hook and collected in docs, while its
// message boxes are answered and recorded by boxes. The first test walks through the refusals up
// to a printed report; the second chooses the grid output, destroys the report window and goes on
// using the grid.
struct TelaPositivacaoProduto : ::testing::Test, reports::testing::VendasFixture {
    tarvo::testing::ScriptedMessages boxes;
    QList<report::Document> docs;

    TelaPositivacaoProduto()
    {
        report::setPreviewHook([this](const report::Document &d, const QString &) { docs << d; });
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES"
                " (1, 1, 'NESTLE')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, FABRICANTE)"
                " VALUES (1, 1, 'ARROZ', 1), (1, 2, 'FEIJAO', 1)"_s);
        pedido({.codigo = 1, .data = dia(25), .cliente = 10, .itens = 0});
        // The item lines make the figures checked below: 2 units for 20 and 1 unit for 10 give the
        // grand total of 30,00.
        item(1, 1, 1, 2, 20);
        pedido({.codigo = 2, .data = dia(25), .vendedor = 7, .cliente = 11, .itens = 0});
        item(2, 1, 1, 1, 10);
    }
    // The hook still holds a pointer to this fixture, so it is emptied before docs goes away; a
    // later preview would otherwise write to a dead object.
    ~TelaPositivacaoProduto() override { report::setPreviewHook({}); }
};

} // namespace

TEST_F(TelaPositivacaoProduto, TheChecksComeInOrderAndTheReportPrints)
{
    {
        const auto criada =
            reports::testing::CriadaPelaLinha(db, u"Positivação de Vendas por Produto"_s);
        EXPECT_NE(qobject_cast<TrptrelPositivacaoProduto *>(criada.get()), nullptr);
    }
    TrptrelPositivacaoProduto w(db);
    // w lives on the stack, so Qt must not delete it when it closes.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Positivação de Vendas por Produto ::"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"TrptrelPositivacaoProduto"_s);
    EXPECT_EQ(w.Parametros().PTODOS, 0) << "Sim";
    w.wwrdgProdSemVenda->setItemIndex(1);
    EXPECT_EQ(w.Parametros().PTODOS, 1) << "Não";
    EXPECT_EQ(w.Parametros().PCOD_DIV, u"(000)"_s);

    // Each refusal is cured just before the next one is provoked, so the order of the messages is
    // the order of the checks: dates, branch, manufacturer, seller.
    w.wwdtpIni->setDate(w.wwdtpFim->date().addDays(1));
    EXPECT_FALSE(w.actImprimirExecute());
    w.wwdtpIni->setDate(w.wwdtpFim->date());
    w.cxckhbxFilial->unselectAll();
    // Branch and manufacturer are both empty here, yet one message comes out: the run stops at the
    // first check that fails.
    w.cxckhbxFabricante->unselectAll();
    EXPECT_FALSE(w.actImprimirExecute());
    w.cxckhbxFilial->setChecked(0, true);
    EXPECT_FALSE(w.actImprimirExecute());
    w.cxckhbxFabricante->setChecked(0, true);
    w.cxckhbxVendedor->unselectAll();
    EXPECT_FALSE(w.actImprimirExecute());
    EXPECT_EQ(boxes.texts(), (QStringList{u"Data final menor que inicial"_s,
                                          u"Por favor, selecione ao menos uma filial.!"_s,
                                          u"Por favor, selecione ao menos um fabricante."_s,
                                          u"Por favor, selecione ao menos um vendedor."_s}));
    EXPECT_TRUE(docs.isEmpty());

    w.cxckhbxVendedor->setChecked(0, true);
    ASSERT_TRUE(w.actImprimirExecute());
    ASSERT_EQ(docs.size(), 1);
    const QString dump = report::dumpPages(docs.last());
    // The dump writes a text element as "text ", its content and a line end, so the match takes
    // whole elements: 130,00 would not pass for 30,00.
    for (const QString &t : {u"Fabricante: 1-NESTLE"_s, u"Total Geral:"_s, u"30,00"_s})
        EXPECT_TRUE(dump.contains(u"text "_s + t + u"\n"_s)) << dump.toStdString();
    EXPECT_TRUE(w.stbPainel0->text().isEmpty());
    reports::testing::fotoPagina(docs.last(), u"TrptrelPositivacaoProduto-pagina"_s);
}

TEST_F(TelaPositivacaoProduto, TheGridKeepsItsRowsAfterTheReportClosesAndExports)
{
    forgetFormClasses();
    registerFormClass<TfrmPositProdGrid>(u"TfrmPositProdGrid"_s);
    // A QPointer turns null when its object is deleted, which is how the test can tell after the
    // block whether the grid survived.
    QPointer<TfrmPositProdGrid> grid;
    {
        auto *w = new TrptrelPositivacaoProduto(db);
        w->show();
        w->wwrdgVisualizacao->setItemIndex(1);
        ASSERT_TRUE(w->actImprimirExecute());
        grid = w->ultimoGrid;
        ASSERT_TRUE(grid);
        w->close();
        // An explicit delete takes the window and its children away at once, so a grid parented to
        // it would be gone by the check below.
        delete w;
    }
    forgetFormClasses();
    ASSERT_TRUE(grid) << "the grid outlives the report window";
    EXPECT_TRUE(docs.isEmpty());
    EXPECT_EQ(grid->windowTitle(), u":: Positivação de Vendas por Produto ::"_s);
    EXPECT_EQ(grid->lblTotClientes->text(), u"2"_s);
    tarvo::testing::expectFitsClerkScreens(grid, u"TfrmPositProdGrid"_s);
    const report::PivotTable &t = grid->grid->table();
    EXPECT_EQ(t.headers.first(), u"Vendedor"_s);
    EXPECT_EQ(t.headers.mid(t.rowFieldCount),
              (QStringList{u"Totais - Quantidade"_s, u"Totais - Valor R$"_s}));
    // ANA and BRUNO with ARROZ, FEIJAO unsold, and the grand total.
    ASSERT_EQ(t.rows.size(), 4);
    EXPECT_EQ(t.rows.last().first().toString(), u"Total Geral:"_s);
    EXPECT_DOUBLE_EQ(t.rows.last().last().toDouble(), 30);

    grid->btnExpandir->click();
    EXPECT_EQ(grid->btnExpandir->text(), u"Expandir linhas"_s);
    EXPECT_EQ(grid->grid->table().rows.size(), 4) << "one line per seller, empty one included";
    grid->btnExpandir->click();
    EXPECT_EQ(grid->btnExpandir->text(), u"Retrair linhas"_s);

    QTemporaryDir pasta;
    // The chooser answers with an .xls name, yet the workbook is read back as positivacao.xlsx, so
    // the export settles the extension itself.
    grid->escolheArquivoExportacao = [&] { return pasta.filePath(u"positivacao.xls"_s); };
    boxes.answerYes();
    grid->btnExportar->click();
    const tarvo::testing::PlanilhaLida lida =
        tarvo::testing::LePlanilha(pasta.filePath(u"positivacao.xlsx"_s));
    EXPECT_TRUE(lida.celulas.contains(u"A1\tVendedor\tb"_s)) << lida.celulas.join(u'\n').toStdString();
    EXPECT_TRUE(lida.celulas.join(u'\n').contains(u"Total Geral:"_s));
    EXPECT_EQ(boxes.texts(), QStringList{u"Deseja exportar Grid para Excel ?"_s});
    delete grid.data();
}
