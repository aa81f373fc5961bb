/*
 * Opens the R2 report window from the sales menu's row and checks what it refuses, prints and
 * exports for two sellers with known goals and sales. The fixture scripts the message boxes and
 * the file choice, and a preview hook gathers the printed documents so that their text can be
 * read. The test goes through the refusals first, then corrects the filters, prints once and
 * exports once. The preview hook, the file opener and the application context outlive a single
 * test, so each is put back after use.
 */
#include "commercial/commercial_schema.h"
#include "commercial/sales_menu_table.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/testing/xlsx_reader.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/grid_exporter.h"
#include "integrations/integrations_schema.h"
#include "integrations/ui/integrations_windows.h"
#include "integrations/ui/rpt_rel_r2_danone.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

// Company 1, branch 1; goals of ANA (2) 60.000,00 of IOGURTES and BRUNO (3) 40.000,00 of
// QUEIJOS; March 2026's finalised orders of branch 1: 45.000,00 and 5.000,00.
struct JanelaR2 {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerIntegrationsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    ui::ScriptedFilePicker arquivos;
    QTemporaryDir pasta;
    QList<report::Document> impressos;

    JanelaR2()
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 7, 'CARLA')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'DISTRIBUIDORA')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                " (1, 4, 'IOGURTES'), (1, 5, 'QUEIJOS')"_s);
        // Product 10 is of class 4 and product 11 of class 5, which ties the order items below to
        // the classes of their sellers' goals.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, CLASSE) VALUES"
                " (1, 10, 'IOGURTE', 4), (1, 11, 'QUEIJO', 5)"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 2, 'ANA', 'S'), (1, 3, 'BRUNO', 'S')"_s);
        db.exec(u"INSERT INTO VD_METAS_DANONE (COD_EMP, COD_VEND, COD_CLASSE, META_QTD, META_VLR)"
                " VALUES (1, 2, 4, 1, 60000), (1, 3, 5, 1, 40000)"_s);
        // Falls inside the 1 to 16 March period the test filters by.
        const QDateTime dia(QDate(2026, 3, 10), QTime(10, 0));
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                " SITUACAO) VALUES (1, 1, 1, 1, 2, ?, 'F'), (1, 2, 1, 1, 3, ?, 'F')"_s,
                {dia, dia});
        // The product code goes in as text here, while CE_PRODUTOS takes it as a number.
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL)"
                " VALUES (1, 1, 1, '10', 1, 45000), (1, 2, 1, '11', 1, 5000)"_s);
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        empresa.corporateName = u"DISTRIBUIDORA DEMO"_s;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        usuario.name = u"CARLA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        // Keeps a copy of each document sent to the preview, in the order of printing.
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { impressos << d; });
    }
    ~JanelaR2()
    {
        // The hook captured this fixture, so it is removed before impressos is destroyed; a later
        // preview would otherwise write into a dead list.
        report::setPreviewHook({});
        db::TRyApplicationContext::ResetForTesting();
    }
};

} // namespace

TEST(TrptrelR2Danone, ChecksItsFiltersPrintsAndExportsTheSellersSheets)
{
    JanelaR2 j;
    const commercial::LinhaMenuVendas *linha =
        commercial::LinhaMenuVendasPorCaption(u"Relatório R2 Danone"_s);
    ASSERT_NE(linha, nullptr);
    forgetFormClasses();
    registerIntegrationsWindows();
    std::unique_ptr<TrptrelR2Danone> w(
        qobject_cast<TrptrelR2Danone *>(CriaFormPorNome(linha->classe)));
    // The registry is needed only while the form is created by name, and is emptied again for the
    // tests that follow.
    forgetFormClasses();
    ASSERT_NE(w, nullptr);
    // The unique_ptr frees the window, so closing must not.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Relatório R2 - Danone ::"_s);
    // Only the first nine characters count, whatever the entry has after them.
    EXPECT_EQ(w->cbbVendedor->currentText().left(9), u"000-TODOS"_s);
    EXPECT_EQ(w->edtDiasCorridos->maxLength(), 3);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"rptrelR2Danone"_s);

    w->wwdtpIni->setDate(QDate(2026, 3, 1));
    w->wwdtpFim->setDate(QDate(2026, 3, 16));
    // Refused because the elapsed days are still empty.
    w->actImprimirExecute();
    w->edtDiasCorridos->setText(u"11"_s);
    // The start on the 17th is now later than the end on the 16th, so the export is refused as
    // well, this time for its dates.
    w->wwdtpIni->setDate(QDate(2026, 3, 17));
    w->MicrosoftExcel1Click();
    // Back to a valid period, since the print and the export below use the same filters.
    w->wwdtpIni->setDate(QDate(2026, 3, 1));
    EXPECT_EQ(j.caixas.texts(), (QStringList{u"Informe os dias corridos."_s,
                                             u"Data final menor que inicial"_s}));
    // The refused print stopped before any document reached the preview.
    EXPECT_TRUE(j.impressos.isEmpty());

    // The printed total takes its percentage from the sums: 50,00, not 87,50.
    j.caixas.clear();
    // With 11 days and 1 to 16 March the same action now returns true and hands over one document.
    EXPECT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(j.impressos.size(), 1);
    const QString pagina = report::dumpPages(j.impressos.front());
    EXPECT_TRUE(pagina.contains(u"TOTAL GERAL:"_s));
    // ANA sold 45.000 of 60.000, which is 75%, and BRUNO 5.000 of 40.000, which is 12,5%. Together
    // that is 50.000 of 100.000, or 50%, while adding the two percentages would give 87,50.
    EXPECT_TRUE(pagina.contains(u"50,00"_s));
    EXPECT_FALSE(pagina.contains(u"87,50"_s));

    QStringList abertos;
    // The opener writes into a local list by reference, so it is taken off right after the export,
    // before that list goes out of scope.
    ui::setExportedFileOpener([&](const QString &p) { abertos << p; });
    const QString caminho = j.pasta.filePath(u"R2.xlsx"_s);
    // The path is scripted before the click because the export asks for it on the way.
    j.arquivos.choose(caminho);
    w->MicrosoftExcel1Click();
    ui::setExportedFileOpener({});
    EXPECT_EQ(abertos, QStringList{caminho});
    // The total comes first, then one sheet for each seller, named after the seller.
    EXPECT_EQ(tarvo::testing::NomesPlanilhas(caminho),
              (QStringList{u"Relatório R2 - Total Geral"_s, u"Relatório R2 - ANA"_s,
                           u"Relatório R2 - BRUNO"_s}));
    // If a box did come up, its text is printed with the failure.
    EXPECT_TRUE(j.caixas.empty()) << j.caixas.texts().join(u'|').toStdString();
}
