#include "commercial/commercial_schema.h"
#include "commercial/sales_menu_table.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/testing/xlsx_reader.h"
#include "framework/ui/grid_exporter.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/form_registry.h"
#include "integrations/integrations_schema.h"
#include "integrations/ui/frm_integracao_danone.h"
#include "integrations/ui/frm_integracao_mate_leao.h"
#include "integrations/ui/integrations_windows.h"
#include "invoicing/invoicing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QComboBox>
#include <QDate>
#include <QSpinBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

// Company 1, branches 1 and 2; manufacturer 7 LEAO with product 10 and 12 units of it in
// branch 1; company 2's manufacturer is not offered.
struct JanelaLeao {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    invoicing::registerInvoicingSchema,
                                    registerIntegrationsSchema}};
    // Bound to the database inside t, so t has to stay declared first: members are initialised in
    // declaration order.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    ui::ScriptedFilePicker arquivos;
    QTemporaryDir pasta;

    JanelaLeao()
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 7, 'CARLA')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ) VALUES"
                " (1, 1, 'DISTRIBUIDORA', '11222333000181'), (1, 2, 'FILIAL 2', '1')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES"
                " (1, 7, 'LEAO'), (2, 9, 'DE OUTRA')"_s);
        // Both companies own a product with code 10, so a query that forgot the company would mix
        // them. The PROCODBARPE value 17891 is what the stock file line starts with.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, FABRICANTE,"
                " PROCODBARPE) VALUES (1, 10, 'MATE', 'CX', 7, '17891'),"
                " (2, 10, 'DE OUTRA', 'UN', 9, '1')"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
                " (1, 1, 10, 12)"_s);
        // The context is process-wide and holds a pointer to this fixture's database. It is
        // cleared before being filled, so nothing from an earlier test remains.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        usuario.name = u"CARLA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
    }
    // The destructor body runs before the members are destroyed, so the context drops its pointer
    // while the database still exists.
    ~JanelaLeao() { db::TRyApplicationContext::ResetForTesting(); }

    // Builds the window through the menu row rather than by its constructor, so a wrong class name
    // in the menu table or a missing registration makes the test fail. Returns null when the row
    // is missing or the created form is of another class.
    std::unique_ptr<TfrmIntegracaoMateLeao> abre()
    {
        const commercial::LinhaMenuVendas *linha =
            commercial::LinhaMenuVendasPorCaption(u"Leão Jr.(Mate Leão)"_s);
        // EXPECT_NE records the failure but does not leave the function, and the ASSERT macros
        // cannot be used in a function that returns a value, hence the separate null test below.
        EXPECT_NE(linha, nullptr);
        if (!linha)
            return nullptr;
        forgetFormClasses();
        registerIntegrationsWindows();
        std::unique_ptr<TfrmIntegracaoMateLeao> w(
            qobject_cast<TfrmIntegracaoMateLeao *>(CriaFormPorNome(linha->classe)));
        forgetFormClasses();
        if (w) {
            // The unique_ptr owns the window. With delete-on-close left on, closing it would free
            // the object a second time.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            w->show();
        }
        return w;
    }
};

} // namespace

TEST(TfrmIntegracaoMateLeao, OpensFromTheSalesMenuRowChecksTheChoicesAndWritesTheStockFile)
{
    JanelaLeao j;
    auto w = j.abre();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u":: Integração Leão Jr. ::"_s);
    EXPECT_EQ(w->stbPainel1->text(), u"UF_frmIntegracaoMateLeao"_s);
    // Manufacturer 9 belongs to company 2 and must not be in the list.
    EXPECT_EQ(w->cbbFabricante->count(), 1);
    EXPECT_EQ(w->cbbFilial->currentData().toInt(), 1);
    EXPECT_EQ(w->edtDistribuidor->maxLength(), 6);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmIntegracaoMateLeao"_s);

    // Three exports in a row, each stopped by one check: the start date is still empty, then
    // 31/02/26 is no real day, then the dates are good but the distributor code is empty. Each run
    // adds one message, so the list below also fixes the order of the checks.
    w->actExportarExecute();
    w->mskDtIni->setText(u"01/03/26"_s);
    w->mskDtFim->setText(u"31/02/26"_s);
    // Gerar checks the end date too while the start box holds the focus.
    w->activateWindow();
    w->mskDtIni->setFocus();
    w->actExportarExecute();
    w->mskDtFim->setText(u"31/03/26"_s);
    w->actExportarExecute();
    // The parentheses around the QStringList are needed because the macro would otherwise split
    // its arguments at the commas inside the braces.
    EXPECT_EQ(j.caixas.texts(), (QStringList{u"Informe a data inicial"_s,
                                             u"A data 31/02/26 é inválida."_s,
                                             u"Preencha o código do Distribuidor"_s}));
    // The checks come before the file dialog, so none of the three refused runs asked for a file
    // name.
    EXPECT_TRUE(j.arquivos.pedidos().isEmpty());

    j.caixas.clear();
    // QLineEdit cuts text set from code to maxLength too: eight digits go in, the first six stay.
    w->edtDistribuidor->setText(u"12345678"_s);
    EXPECT_EQ(w->edtDistribuidor->text(), u"123456"_s);
    w->cbbTipoExp->setCurrentIndex(w->cbbTipoExp->findText(u"Saldos"_s));
    const QString caminho = j.pasta.filePath(u"SALDOS.TXT"_s);
    // Queues two answers, used in order: an empty name acts as a cancelled dialog, the second is
    // the real path.
    j.arquivos.choose(QString()).choose(caminho);
    w->actExportarExecute();
    EXPECT_TRUE(QDir(j.pasta.path()).isEmpty());
    w->actExportarExecute();
    // Stops here if the count is wrong, since the next line indexes the list. The cancelled dialog
    // counts as a request too.
    ASSERT_EQ(j.arquivos.pedidos().size(), 2);
    EXPECT_EQ(j.arquivos.pedidos()[0].inicio, u"SALDOS.TXT"_s);
    // One message for two runs: the cancelled one ends silently.
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Arquivo Gerado com sucesso!"_s});
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray linha = f.readAll();
    // The code is padded with blanks to 15 characters: the 5 of 17891 and 10 spaces, then the
    // separator and the unit.
    EXPECT_TRUE(linha.startsWith("17891          ;CX;"));
    // The 12 units in stock are written as 1200, that is with two decimals and no decimal sign,
    // and 15 blanks follow before the closing separator. As the whole file was read, this also
    // checks that it ends with CR LF.
    EXPECT_TRUE(linha.endsWith(QByteArray("1200") + QByteArray(15, ' ') + ";\r\n"));
}

// The Danone sales base window: the current company's manufacturers with products, the month
// and year; Gerar saves the workbook under the chosen name and opens it.
TEST(TfrmIntegracaoDANONE, OpensFromTheSalesMenuRowAndSavesAndOpensTheWorkbook)
{
    JanelaLeao j;
    const commercial::LinhaMenuVendas *linha =
        commercial::LinhaMenuVendasPorCaption(u"Integração Danone"_s);
    ASSERT_NE(linha, nullptr);
    // The same steps as abre(), written out because that method is tied to the Mate Leão class.
    forgetFormClasses();
    registerIntegrationsWindows();
    std::unique_ptr<TfrmIntegracaoDANONE> w(
        qobject_cast<TfrmIntegracaoDANONE *>(CriaFormPorNome(linha->classe)));
    forgetFormClasses();
    ASSERT_NE(w, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Integração DANONE ::"_s);
    EXPECT_EQ(w->cbbFabricante->count(), 1);
    // The month starts at January whatever today's date is, while the year follows the calendar.
    EXPECT_EQ(w->cbbMes->currentText(), u"Janeiro"_s);
    EXPECT_EQ(w->edtAno->value(), QDate::currentDate().year());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmIntegracaoDANONE"_s);

    QStringList abertos;
    // Replaces the opening of the saved file with a recorder, so no outside program starts. The
    // lambda holds abertos by reference and has to be removed before that list goes out of scope.
    ui::setExportedFileOpener([&](const QString &p) { abertos << p; });
    const QString caminho = j.pasta.filePath(u"BASE.xlsx"_s);
    j.arquivos.choose(QString()).choose(caminho);
    w->edtAno->setValue(2026);
    w->actGridExecute();
    EXPECT_TRUE(QDir(j.pasta.path()).isEmpty());
    w->actGridExecute();
    ui::setExportedFileOpener({});
    // A single entry shows that the cancelled run opened nothing.
    EXPECT_EQ(abertos, QStringList{caminho});
    // The sheet name carries the chosen month. The fixture inserts no sales, and the workbook is
    // still written.
    EXPECT_EQ(tarvo::testing::LePlanilha(caminho).nome, u"Base Vendas Mensal - Janeiro"_s);
    // Success is silent here, unlike the Mate Leão export, which reports the generated file.
    EXPECT_TRUE(j.caixas.empty());
}
