/*
 * Drives the Kelloggs, JDE and Accera export windows from their sales menu rows to the files they
 * write. A shared fixture seeds one company and the application context, and its template method
 * opens any of the three window types by caption. Kelloggs and JDE write into a folder stored in
 * their parameter tables, while Accera asks for a file name through the file dialog. The tests
 * therefore change parameter rows with SQL and open a new window afterwards, then compare the
 * recorded messages and the folder's content. Expected dates are computed from the current day, as
 * the windows do.
 */
#include "commercial/commercial_schema.h"
#include "commercial/sales_menu_table.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/ry_check_combo.h"
#include "integrations/accera_parametros.h"
#include "integrations/integrations_schema.h"
#include "integrations/ui/frm_integracao_accera.h"
#include "integrations/kelloggs_parametros.h"
#include "integrations/ui/frm_integracao_sellout.h"
#include "integrations/ui/integrations_windows.h"
#include "invoicing/invoicing_schema.h"
#include "pricing/pricing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

// Company 1 with branches 1 and 2, maker 7 and its product 10 with a stock movement.
struct JanelaSellout {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    invoicing::registerInvoicingSchema,
                                    pricing::registerPricingSchema, registerIntegrationsSchema}};
    // Refers into t, which must be constructed before it and so stays declared above it.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    // Stands in for the export folder and is removed with the fixture, so each test starts with an
    // empty one.
    QTemporaryDir pasta;

    JanelaSellout()
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 7, 'CARLA')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ) VALUES"
                " (1, 1, 'DISTRIBUIDORA', '11222333000181'), (1, 2, 'FILIAL', '11222333000262')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO, CNPJ) VALUES"
                " (1, 7, 'KELLOGGS', '50955707000120')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, FABRICANTE,"
                " PROCODBAR) VALUES (1, 10, 'SUCRILHOS', 'CX', 7, '7891234567895')"_s);
        // Creates the parameter rows that the Kelloggs and JDE tests later change with UPDATE;
        // without them those statements would match nothing. Only the first value is filled, and
        // the export folder stays blank, which the Kelloggs test relies on for its first message.
        GaranteParametrosKelloggsJde(db, 1, {u"1"_s, {}, {}, {}});
        db::TRyApplicationContext::ResetForTesting();
        // The context keeps a pointer to the fixture's database, which is why the destructor
        // resets it before the members go away.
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
    ~JanelaSellout() { db::TRyApplicationContext::ResetForTesting(); }

    // The caption leads to a class name, the registry creates that form, and the cast checks that
    // it is the expected W. The result is null for an unknown caption or another class, so callers
    // test it before use. Calling it again in one test gives a new window that reads the
    // parameters afresh.
    template <class W> std::unique_ptr<W> abre(const QString &caption)
    {
        const commercial::LinhaMenuVendas *linha = commercial::LinhaMenuVendasPorCaption(caption);
        EXPECT_NE(linha, nullptr);
        if (!linha)
            return nullptr;
        forgetFormClasses();
        registerIntegrationsWindows();
        std::unique_ptr<W> w(qobject_cast<W *>(CriaFormPorNome(linha->classe)));
        forgetFormClasses();
        if (w) {
            // Ownership stays with the unique_ptr; a window that deleted itself on closing would
            // leave it dangling.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            w->show();
        }
        return w;
    }
};

} // namespace

TEST(TfrmIntegracaoKelloggs, OpensFromItsRowAndWritesTheStockFileIntoTheStoredFolder)
{
    JanelaSellout j;
    auto w = j.abre<TfrmIntegracaoKelloggs>(u"Kelloggs - Geração"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u":: Kelloggs - Geração ::"_s);
    EXPECT_EQ(w->cbbTipoExp->currentText(), u"Vendas"_s);
    ASSERT_EQ(w->cxckhbxFilial->itemCount(), 2);
    // Two branches are listed but one is ticked at the start, so an export works without touching
    // the list.
    EXPECT_EQ(w->cxckhbxFilial->checkedTexts().size(), 1);
    EXPECT_EQ(w->cbFabric->currentText(), u"7-KELLOGGS"_s);
    EXPECT_EQ(w->dtpIni->date(), QDate::currentDate().addDays(-30));
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmIntegracaoKelloggs"_s);

    // The first shipment widens the period to run from 1 January of last year to the last day of
    // this month. On 15 March 2026 that is 01/01/2025 to 31/03/2026. Both date boxes are locked
    // while the option is on.
    w->cbPrimeiroEnvio->setChecked(true);
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(w->dtpIni->date(), QDate(hoje.year() - 1, 1, 1));
    EXPECT_EQ(w->dtpFim->date(), QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    EXPECT_FALSE(w->dtpIni->isEnabled());
    EXPECT_FALSE(w->dtpFim->isEnabled());
    // Clearing the option unlocks the dates and brings the end back from the end of the month to
    // today.
    w->cbPrimeiroEnvio->setChecked(false);
    EXPECT_TRUE(w->dtpFim->isEnabled());
    EXPECT_EQ(w->dtpFim->date(), hoje);

    // The folder parameter is read when the window opens.
    w->actExportarExecute();
    // The fixture left the folder blank, so the export stops with this message.
    EXPECT_EQ(j.caixas.texts(),
              QStringList{u"Necessário selecionar um diretório para a geração do arquivo, nos"
                          " parâmetros da Integração Kelloggs."_s});
    j.caixas.clear();
    j.db.exec(u"UPDATE VD_PARAM_KELLOGGS SET DIR_ARQ_SERV = ? WHERE COD_EMP = 1"_s,
              {j.pasta.path()});
    // A new window is needed to pick up the folder just stored. The assignment builds it first and
    // destroys the old one afterwards, so both exist for a moment.
    w = j.abre<TfrmIntegracaoKelloggs>(u"Kelloggs - Geração"_s);
    // With the folder now present, an empty branch selection is the next thing to stop the export.
    w->cxckhbxFilial->unselectAll();
    w->actExportarExecute();
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Selecione pelo menos uma Filial!"_s});
    j.caixas.clear();
    w->cxckhbxFilial->setChecked(0, true);
    w->actExportarExecute(); // sales: no invoice in the period
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Não há dados para geração!"_s});
    j.caixas.clear();
    // Index 1 is the stock export. It succeeds with the same data that gave the sales export
    // nothing to write.
    w->cbbTipoExp->setCurrentIndex(1);
    w->dtpIni->setDate(hoje.addDays(-2));
    w->actExportarExecute();
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Arquivo Gerado com sucesso!"_s});
    // Matches by pattern because the test fixes just the prefix and the extension. A single match
    // also shows that the refused and empty runs left no stock file behind.
    const QStringList arquivos = QDir(j.pasta.path()).entryList({u"ESTOQUE_V1_*.txt"_s});
    EXPECT_EQ(arquivos.size(), 1);
}

// The period depends on two choices: the type of export and, for sales, whether it is a preview or
// a closing. The first half walks through the combinations, the second half exports.
TEST(TfrmIntegracaoJde, ThePeriodFollowsPreviewClosingAndStock)
{
    JanelaSellout j;
    auto w = j.abre<TfrmIntegracaoJde>(u"JDE - Geração"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u":: JDE - Geração ::"_s);
    const QDate hoje = QDate::currentDate();
    const QDate primeiro(hoje.year(), hoje.month(), 1);
    // The preview covers the month so far, from its first day to today.
    EXPECT_TRUE(w->rbPrevia->isChecked());
    EXPECT_EQ(w->dtpIni->date(), primeiro);
    EXPECT_EQ(w->dtpFim->date(), hoje);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmIntegracaoJde"_s);
    w->rbFechamento->setChecked(true);
    // The last day of the month is found by going one month on from the first day and one day
    // back: 01/02/2026 gives 01/03/2026, then 28/02/2026.
    EXPECT_EQ(w->dtpFim->date(), primeiro.addMonths(1).addDays(-1));
    // Stock is a picture of one day, so both dates move to today.
    w->cbbTipoExp->setCurrentIndex(1);
    EXPECT_EQ(w->dtpIni->date(), hoje);
    EXPECT_EQ(w->dtpFim->date(), hoje);
    // Going back to sales returns to the preview, not to the closing that was chosen before the
    // switch, and the dates follow.
    w->cbbTipoExp->setCurrentIndex(0);
    EXPECT_TRUE(w->rbPrevia->isChecked());
    EXPECT_EQ(w->dtpIni->date(), primeiro);
    EXPECT_EQ(w->dtpFim->date(), hoje);

    // Sets the folder but clears the sale movement types, so that the missing list is what stops
    // the sales export.
    j.db.exec(u"UPDATE VD_PARAM_JDE SET DIR_ARQ_SERV = ?, TIPO_MOVTO_VENDA = NULL"
              " WHERE COD_EMP = 1"_s,
              {j.pasta.path()});
    w = j.abre<TfrmIntegracaoJde>(u"JDE - Geração"_s);
    w->actExportarExecute();
    EXPECT_EQ(j.caixas.texts(),
              QStringList{u"Vincule ao menos um Tipo de Movimento aos parâmetros JDE para gerar o"
                          " arquivo! Caminho: Comercial - Vendas - Integração FV - JDE -"
                          " Parâmetros"_s});
    j.caixas.clear();
    // The list is still NULL, yet stock goes through: the movement types are demanded for sales
    // but not for stock.
    w->cbbTipoExp->setCurrentIndex(1);
    w->actExportarExecute();
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Arquivo Gerado com sucesso!"_s});
    // The name joins the CNPJ of branch 1 and the day: on 15 March 2026 it is
    // ESTOQUE_11222333000181_20260315.txt.
    EXPECT_TRUE(QDir(j.pasta.path())
                    .exists(u"ESTOQUE_11222333000181_%1.txt"_s.arg(hoje.toString(u"yyyyMMdd"_s))));
}

TEST(TfrmIntegracaoAccera, OpensFromItsRowAndWritesTheProductsFileWhereChosen)
{
    JanelaSellout j;
    // Belongs to this test alone, as this window asks for the file name while the other two use a
    // stored folder. It is declared before the window and so outlives it.
    ui::ScriptedFilePicker arquivos;
    // The window accepts only a manufacturer enabled for Accera. The end of this test switches the
    // flag off to show the refusal.
    j.db.exec(u"UPDATE CE_FABRICANTE SET HAB_PARA_INTG_ACCERA = 'S' WHERE COD_EMP = 1"_s);
    j.db.exec(u"UPDATE CE_PRODUTOS SET DT_CADASTRO = ? WHERE COD_EMP = 1"_s,
              {QDateTime(QDate(2024, 1, 15), QTime(10, 0))});
    // Marks branch 1 as head office; its CNPJ is the one expected in the file header.
    j.db.exec(u"UPDATE TDIVISAO SET MATRIZ = 'S' WHERE COD_EMP = 1 AND COD_DIV = 1"_s);
    // Creates the parameter row with its values left blank, so there is no movement type for the
    // export at index 3.
    GaranteParametrosAccera(j.db, 1, {}, {}, {}, {});
    auto w = j.abre<TfrmIntegracaoAccera>(u"Accera - Unilever"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u":: Integração Accera ::"_s);
    EXPECT_EQ(w->cbbTipoExp->currentText(), u"Produtos"_s);
    EXPECT_EQ(w->cbFabric->currentText(), u"7-KELLOGGS"_s);
    EXPECT_EQ(w->dtpIni->date(), QDate::currentDate());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmIntegracaoAccera"_s);

    w->cbbTipoExp->setCurrentIndex(3);
    w->actExportarExecute();
    EXPECT_EQ(j.caixas.texts(),
              QStringList{u"Vincule ao menos um Tipo de Movimento aos parâmetros Accera para gerar"
                          " o arquivo! Caminho: Comercial - Vendas - Integração FV - Accera -"
                          " Parâmetros"_s});
    j.caixas.clear();
    // The products export runs with the same blank parameters that stopped the previous one, so it
    // does not need movement types.
    w->cbbTipoExp->setCurrentIndex(0);
    const QString caminho = QDir(j.pasta.path()).filePath(u"PRODUTOS.TXT"_s);
    // The first answer, an empty name, cancels the dialog; the second gives the path.
    arquivos.choose(QString()).choose(caminho);
    w->actExportarExecute(); // the dialog cancelled: nothing written, no message
    EXPECT_TRUE(j.caixas.texts().isEmpty());
    EXPECT_FALSE(QFile::exists(caminho));
    w->actExportarExecute();
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Arquivo Gerado com sucesso!"_s});
    // Both dialogs were recorded, the cancelled one included. The size is asserted because the
    // next check reads the first entry.
    ASSERT_EQ(arquivos.pedidos().size(), 2);
    // The suggested name has no extension, and the file is written under exactly the name chosen
    // in the dialog.
    EXPECT_EQ(arquivos.pedidos()[0].inicio,
              u"ACC_CADPROD_"_s + QDate::currentDate().toString(u"yyyyMMdd"_s));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file opens with a header record, H followed by the company's CNPJ.
    EXPECT_TRUE(f.readAll().startsWith("H;11222333000181;"));
    j.caixas.clear();
    j.db.exec(u"UPDATE CE_FABRICANTE SET HAB_PARA_INTG_ACCERA = 'N' WHERE COD_EMP = 1"_s);
    // Reopened with the flag off, the window has no manufacturer positioned, and the export ends
    // with a message that tells the user where to enable it.
    w = j.abre<TfrmIntegracaoAccera>(u"Accera - Unilever"_s);
    w->actExportarExecute();
    EXPECT_EQ(j.caixas.texts(),
              QStringList{u"Fabricante não posicionado (em seu cadastro deve estar habilitado para"
                          " integração ACCERA)."_s});
}
