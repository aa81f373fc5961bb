// The loading aid: no sector ticked refused, a closed batch not found, and the page by sector
// with packages, factors and no remainder for an exact number of packages.

#include "barcode/ui/rpt_codebar_aux_carregamento.h"

#include "barcode/expedicao/tests/expedicao_fixture.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// Adds two stock sectors to the inherited shipping data and puts products 1306 and 1400 in one
// each, so the window has two sectors to offer and the page has one product under each. The test
// drives the window directly, with messages and previews caught by the fixture's recorder and a
// preview hook.
struct AuxFixture : tarvo::testing::ExpedicaoFixture {
    tarvo::testing::ScriptedMessages mensagens;
    AuxFixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO) VALUES (1, 2, 'FRIOS'), (1, 3, 'SECOS')"_s);
        db.exec(u"UPDATE CE_PRODUTOS SET COD_SET = 2, PE_UNID = 'CX' WHERE COD_PROD = 1306"_s);
        // A factor of 2 with a quantity of 3 forces a remainder: one PC and 1,00 UN left over.
        db.exec(u"UPDATE CE_PRODUTOS SET COD_SET = 3, FATOR = 2, FATORUN = 'PC' WHERE COD_PROD = 1400"_s);
    }
    ~AuxFixture()
    {
        // The hook is shared state and its lambda refers to a vector local to the test, so it must
        // not outlive the test.
        report::setPreviewHook({});
        db::TRyApplicationContext::ResetForTesting();
    }
};

} // namespace

TEST(TrptrelCodeBarAuxCarregamento, SectorsBatchAndThePrintedBreakdown)
{
    AuxFixture f;
    std::vector<report::Document> impressos;
    report::setPreviewHook([&](const report::Document &d, const QString &) { impressos.push_back(d); });
    auto w = std::make_unique<TrptrelCodeBarAuxCarregamento>();
    // The unique_ptr owns the window; deletion on close would free it a second time.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Auxiliar para Carregamento ::"_s);
    w->edtLote->setText(u"78"_s);
    w->PesquisaLote();
    EXPECT_EQ(f.mensagens.texts(), QStringList{u"Lote não encontrado!"_s});
    w->edtLote->setText(u"77"_s);
    w->PesquisaLote();
    EXPECT_EQ(w->edtItinerario->text(), u"ROTA NORTE"_s);
    w->rbSeleciona->setChecked(true);
    ASSERT_EQ(w->lstSetores->count(), 2);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"rpt_codebar_aux_carregamento"_s);
    f.mensagens.clear();
    // The refusal comes before any document reaches the hook, so the vector stays empty.
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(f.mensagens.texts(), QStringList{u"Selecione pelo menos um setor de estoque para continuar!"_s});
    EXPECT_TRUE(impressos.empty());

    w->chkTodos->setChecked(true);
    w->rbSetor->setChecked(true);
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(impressos.size(), 1u);
    const QString paginas = report::dumpPages(impressos[0]);
    EXPECT_TRUE(paginas.contains(u":: Coletor de Dados ::"_s));
    EXPECT_TRUE(paginas.contains(u"FRIOS, SECOS"_s));
    EXPECT_TRUE(paginas.contains(u"2 CX"_s));   // 12 in packages of 6, no remainder
    EXPECT_TRUE(paginas.contains(u"1 PC"_s));   // 3 in pieces of 2
    EXPECT_TRUE(paginas.contains(u"1,00 UN"_s)); // and 1 left
    // 12 divides exactly by 6, so the remainder must be left out, not printed as zero.
    EXPECT_FALSE(paginas.contains(u"0,00 KG"_s));
    const report::Document &d = impressos[0];
    QImage img(int(d.setup.widthMm * 4), int(d.setup.heightMm * 4), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&img);
        report::paintPage(p, d.pages[0], 4.0);
    }
    tarvo::testing::salvaFoto(img, u"rpt_codebar_aux_carregamento_pagina"_s);
}
