// The requested versus fulfilled window: its menu row and defaults, the controls that follow
// the type, the refusals, and the summary's charts holding only the last run's rows.
#include "commercial/sales_menu_table.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/ry_check_combo.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/opcoes_relatorio.h"
#include "reports/ui/reports_windows.h"
#include "reports/ui/rptrel_solic_x_atend.h"
#include "reports/ui/tests/foto_pagina.h"
#include "reports/ui/tests/janela_pela_linha.h"

#include <QBarSeries>
#include <QBarSet>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Two orders of one product, 8 units in January and 3 in February, are each given a requested
// quantity two units higher, so that requested, fulfilled and missing differ in both months. The
// tests open the window, switch its type, provoke the refusals and run the summary with different
// periods. After a run they read the chart series held by the window as well as the document
// caught in docs.
struct TelaSolicitadoAtendido : ::testing::Test, reports::testing::VendasFixture {
    ScriptedMessages boxes;
    QList<report::Document> docs;

    TelaSolicitadoAtendido()
    {
        report::setPreviewHook([this](const report::Document &d, const QString &) { docs << d; });
        produto(1, u"AGUA"_s, 1);
        db.exec(u"UPDATE CE_PRODUTOS SET PESO_LIQ = 1"_s);
        pedido({.codigo = 1, .data = dia(5, 1), .itens = 0});
        item(1, 1, 1, 8, 80);
        pedido({.codigo = 2, .data = dia(5, 2), .itens = 0});
        item(2, 1, 1, 3, 30);
        // Runs after both items exist: 8 becomes 10 requested and 3 becomes 5, which leaves 2
        // missing in each month.
        db.exec(u"UPDATE PV_PED_ITEM SET QTD_SOLIC = QTD + 2"_s);
    }
    ~TelaSolicitadoAtendido() override { report::setPreviewHook({}); }
    std::unique_ptr<TrptrelSolicXAtend> abre()
    {
        auto w = std::make_unique<TrptrelSolicXAtend>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    // A set's values in category order, here one per month with January first.
    static QList<double> valores(const QBarSet *s)
    {
        QList<double> out;
        for (int i = 0; i < s->count(); ++i)
            out << s->at(i);
        return out;
    }
};

} // namespace

TEST_F(TelaSolicitadoAtendido, TheMenuRowOpensItWithItsDefaultsAndTheTypeShowsItsControls)
{
    {
        const auto criada = reports::testing::CriadaPelaLinha(db, u"Solicitado X Atendido"_s);
        EXPECT_NE(qobject_cast<TrptrelSolicXAtend *>(criada.get()), nullptr);
    }
    // No window stays behind in the global pointer when the one made from the menu row is
    // destroyed.
    EXPECT_TRUE(rptrelSolicXAtend.isNull());
    auto w = abre();
    EXPECT_EQ(w->windowTitle(), u":: Solicitado X Atendido ::"_s);
    EXPECT_EQ(w->cxckhbxVendedor->checkedTexts(), QStringList{u"000-TODOS"_s});
    const SP_ERP_CONS_SOLIC_ATEND_Args a = w->Parametros();
    EXPECT_EQ(a.PTIPO, 1);
    EXPECT_EQ(a.PANALISE, 1);
    EXPECT_EQ(a.PDATA, 1);
    EXPECT_EQ(a.PCANCELADO, 1) << "\"Não\" by default";
    EXPECT_EQ(a.PVENDEDOR, u"(000)"_s);
    // isVisible() is false for a child of a hidden window, so the visibility checks depend on
    // abre() having shown the window.
    EXPECT_FALSE(w->wwrdgOrdem->isVisible());
    EXPECT_TRUE(w->wwrdgGrafico->isVisible());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TrptrelSolicXAtend"_s);
    // Option 0 is the type that is not the default; choosing it swaps the chart choice for the two
    // ordering controls.
    w->wwrdgTipo->opcao(0)->click();
    EXPECT_TRUE(w->wwrdgOrdem->isVisible());
    EXPECT_TRUE(w->cbbTipoOrdem->isVisible());
    EXPECT_FALSE(w->wwrdgGrafico->isVisible());
    EXPECT_EQ(w->cbbTipoOrdem->currentText(), u"Decrescente"_s);
}

TEST_F(TelaSolicitadoAtendido, RefusalsAndASecondRunChartsOnlyItsOwnRows)
{
    auto w = abre();
    w->edtCodProd->setText(u"99"_s);
    w->edtCodProdExit();
    w->edtCodProd->setText(u"1"_s);
    w->edtCodProdExit();
    EXPECT_EQ(w->edtProd->text(), u"AGUA"_s);
    w->edtCodProd->clear();
    w->edtCodProdExit();
    EXPECT_TRUE(w->edtProd->text().isEmpty());
    w->cxckhbxVendedor->setChecked(0, false);
    EXPECT_FALSE(w->actImprimirExecute());
    w->cxckhbxVendedor->setChecked(0, true);
    w->wwdtpIni->setDate(QDate(2024, 2, 28));
    w->wwdtpFim->setDate(QDate(2024, 1, 1));
    EXPECT_FALSE(w->actImprimirExecute());
    QStringList textos;
    for (const auto &m : boxes.shown())
        textos << m.text;
    // Three texts in all: the known product and the emptied edit added none.
    EXPECT_EQ(textos, (QStringList{u"Produto não cadastrado"_s,
                                   u"Por favor, informe ao menos um vendedor!"_s,
                                   u"A data inicial é maior que a final!"_s}));

    w->wwdtpIni->setDate(QDate(2024, 1, 1));
    w->wwdtpFim->setDate(QDate(2024, 2, 28));
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(w->srsBarras->count(), 3);
    // The sets are requested, fulfilled and the difference: January gives 10, 8 and 2, February 5,
    // 3 and 2.
    EXPECT_EQ(valores(w->srsBarras->barSets()[0]), (QList<double>{10, 5}));
    EXPECT_EQ(valores(w->srsBarras->barSets()[1]), (QList<double>{8, 3}));
    EXPECT_EQ(valores(w->srsBarras->barSets()[2]), (QList<double>{2, 2}));
    ASSERT_EQ(w->srsPizza->count(), 2);
    EXPECT_EQ(w->srsPizza->slices()[0]->label(), u"Janeiro"_s);
    ASSERT_EQ(docs.size(), 1);
    EXPECT_TRUE(report::dumpPages(docs[0]).contains(u"image "_s)) << "the two charts";
    reports::testing::fotoPagina(docs[0], u"TrptrelSolicXAtend-pagina"_s);

    w->wwdtpIni->setDate(QDate(2024, 2, 1));
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(w->srsBarras->count(), 3);
    // With January out of the period one value is left per set. Rows kept from the first run would
    // show here as extra values or as extra slices of the pie.
    EXPECT_EQ(valores(w->srsBarras->barSets()[0]), QList<double>{5});
    EXPECT_EQ(w->srsPizza->count(), 1);

    w->wwrdgGrafico->setItemIndex(1);
    ASSERT_TRUE(w->actImprimirExecute());
    // Option 1 prints the summary without its charts.
    EXPECT_FALSE(report::dumpPages(docs.back()).contains(u"image "_s));
}
