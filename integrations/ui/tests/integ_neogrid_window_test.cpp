/*
 * Tests the NeoGrid export window and the NeoGrid parameter window over a shared fixture with a
 * database, captured messages, a scripted file picker and a temporary directory. The export tests
 * go through the kinds of export, whose choice shows, hides or renames the date box, and then
 * through refusal, cancelling and writing. The parameter test fills in the form with one value
 * left out, expects saving to be refused, completes it and reads the stored record back. In each
 * test the fixture is declared before the window, so the window is destroyed while the database
 * and context still exist.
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
#include "integrations/integrations_schema.h"
#include "integrations/parametros_neogrid.h"
#include "integrations/ui/frm_integ_neogrid.h"
#include "integrations/ui/frm_integracao_neogrid.h"
#include "integrations/ui/integrations_windows.h"
#include "invoicing/invoicing_schema.h"
#include "pricing/pricing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

// Company 1, branch 1; manufacturer 7 HEINZ enabled for NeoGrid, 8 not; seller 2 ANA.
struct JanelaNeoGrid {
    // Must stay the first member: db below is a reference into it.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    invoicing::registerInvoicingSchema,
                                    pricing::registerPricingSchema, registerIntegrationsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    // Stands in for the file dialog. It hands out the paths queued with choose in order and
    // records each request, including the proposed file name.
    ui::ScriptedFilePicker arquivos;
    QTemporaryDir pasta;

    // With false, manufacturer 7 gets 'N' as well, so no manufacturer of the company is enabled.
    explicit JanelaNeoGrid(bool habilitado = true)
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 7, 'CARLA')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ) VALUES"
                " (1, 1, 'DISTRIBUIDORA', '11222333000181')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO, CNPJ,"
                " HAB_PARA_INTG_NEOGRID) VALUES (1, 7, 'HEINZ', '50955707000120', ?),"
                " (1, 8, 'OUTRO', '1', 'N')"_s,
                {habilitado ? u"S"_s : u"N"_s});
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 2, 'ANA')"_s);
        // Clears what an earlier test may have left in the static context before this one's values
        // are set.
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
    ~JanelaNeoGrid() { db::TRyApplicationContext::ResetForTesting(); }

    // Opens the window as the sales menu does, from caption to class name to registry. It returns
    // null when the menu row is missing or names a class of another type, so callers assert the
    // result before using it.
    std::unique_ptr<TfrmIntegNeoGrid> abre()
    {
        const commercial::LinhaMenuVendas *linha =
            commercial::LinhaMenuVendasPorCaption(u"Heinz - Geração NeoGrid"_s);
        // An ASSERT macro returns without a value and cannot be used in a function that returns
        // one; hence the EXPECT followed by a plain return.
        EXPECT_NE(linha, nullptr);
        if (!linha)
            return nullptr;
        // Emptied before and after, so that the form comes from this registration alone and
        // nothing stays registered for other tests.
        forgetFormClasses();
        registerIntegrationsWindows();
        std::unique_ptr<TfrmIntegNeoGrid> w(
            qobject_cast<TfrmIntegNeoGrid *>(CriaFormPorNome(linha->classe)));
        forgetFormClasses();
        if (w) {
            // The caller's unique_ptr owns the window; deletion on close would destroy it a second
            // time.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            w->show();
        }
        return w;
    }
};

} // namespace

TEST(TfrmIntegNeoGrid, OpensFromTheSalesMenuRowAndWritesTheSellersFile)
{
    JanelaNeoGrid j;
    auto w = j.abre();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"Heinz - Geração NeoGrid"_s);
    // Manufacturer 8 has 'N' and is left out of the list.
    ASSERT_EQ(w->cbbFabricante->count(), 1);
    EXPECT_EQ(w->cbbFabricante->currentText(), u"7-HEINZ"_s);
    EXPECT_EQ(w->cbbTipoExp->currentText(), u"Vendas"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmIntegNeoGrid"_s);

    // This kind works with a single base date, so the box is renamed and its end date hidden.
    w->cbbTipoExp->setCurrentIndex(1);
    EXPECT_EQ(w->GroupBox4->title(), u"Data Base"_s);
    EXPECT_TRUE(w->wwdbdtpDataFim->isHidden());
    w->cbbTipoExp->setCurrentIndex(3); // "Clientes" without selection by period
    EXPECT_TRUE(w->GroupBox4->isHidden());
    // Makes sure that the company has a parameter row; on a missing row the UPDATE would change
    // nothing and raise no error.
    GaranteParametrosNeoGrid(j.db, 1);
    j.db.exec(u"UPDATE TCONFIG_NEOGRID SET PARAM_INT_CLI = '1' WHERE COD_EMP = 1"_s);
    // The box is only refreshed when the kind changes, and setting the index it already has emits
    // no change signal. Going to 2 and back to 3 makes the window apply the new parameter.
    w->cbbTipoExp->setCurrentIndex(2);
    EXPECT_TRUE(w->GroupBox4->isHidden());
    w->cbbTipoExp->setCurrentIndex(3);
    EXPECT_FALSE(w->GroupBox4->isHidden());
    EXPECT_EQ(w->GroupBox4->title(), u"Período"_s);

    // Back to sales, a kind with a start and an end date, to give it a start later than its end.
    w->cbbTipoExp->setCurrentIndex(0);
    w->wwdbdtpDataIni->setDate(QDate(2026, 3, 31));
    w->wwdbdtpDataFim->setDate(QDate(2026, 3, 1));
    w->ToolButton3Click();
    EXPECT_EQ(j.caixas.texts(), QStringList{u"A data inicial é maior que a data final!"_s});
    j.caixas.clear();

    w->cbbTipoExp->setCurrentIndex(4);
    const QString caminho = j.pasta.filePath(u"RELVEN.TXT"_s);
    // The empty path is the answer to the first click, the real one to the second.
    j.arquivos.choose(QString()).choose(caminho);
    w->ToolButton3Click(); // cancelled: nothing written, no message
    EXPECT_FALSE(QFile::exists(caminho));
    EXPECT_TRUE(j.caixas.texts().isEmpty());
    w->ToolButton3Click();
    // One request for each click, so the cancelled attempt did reach the dialog. The proposed name
    // carries the CNPJ of branch 1.
    ASSERT_EQ(j.arquivos.pedidos().size(), 2);
    EXPECT_TRUE(j.arquivos.pedidos()[0].inicio.startsWith(u"RELVEN_11222333000181_"_s));
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Arquivo Gerado com sucesso!"_s});
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("01|RELVEN|050|05|"));
}

TEST(TfrmIntegNeoGrid, NoManufacturerEnabledIsRefused)
{
    JanelaNeoGrid j(false);
    auto w = j.abre();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cbbFabricante->count(), 0);
    // Refused before a file name is asked for: the picker has recorded no request.
    w->ToolButton3Click();
    EXPECT_EQ(j.caixas.texts(),
              QStringList{u"Fabricante não posicionado (em seu cadastro deve estar habilitado "
                          "para integração NeoGrid)."_s});
    EXPECT_TRUE(j.arquivos.pedidos().isEmpty());
}

TEST(TfrmIntegracaoNeoGrid, OpensOnTheCompanysRowAndSavesOnlyAfterTheChecks)
{
    JanelaNeoGrid j;
    // The movement type and the unit give the window's lists an entry to choose; without them the
    // selections below would have nothing to pick.
    j.db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, DESCRICAO, TIPO) VALUES"
              " (1, 1, 'VENDA', 'S')"_s);
    j.db.exec(u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO) VALUES (1, 'UN', 'UNIDADE')"_s);
    // The user may change but not insert or delete, which is why actNovo is expected to be hidden
    // while actAlterar can be used.
    j.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
              " ALTERAR, EXCLUIR) VALUES (1, 7, 'Vendas', 13, 15, 'N', 'S', 'N')"_s);
    const commercial::LinhaMenuVendas *linha =
        commercial::LinhaMenuVendasPorCaption(u"NeoGrid - Parâmetros"_s);
    ASSERT_NE(linha, nullptr);
    forgetFormClasses();
    registerIntegrationsWindows();
    std::unique_ptr<TfrmIntegracaoNeoGrid> w(
        qobject_cast<TfrmIntegracaoNeoGrid *>(CriaFormPorNome(linha->classe)));
    forgetFormClasses();
    ASSERT_NE(w, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Integração NeoGrid - Parâmetros ::"_s);
    EXPECT_FALSE(w->actNovo->isVisible());
    // The fixture inserts no row in this table, so the one found here was created by opening the
    // window.
    EXPECT_EQ(j.db.scalar(u"SELECT COUNT(*) FROM TCONFIG_NEOGRID WHERE COD_EMP = 1"_s).toInt(), 1);
    w->pgcPrincipal->setCurrentIndex(1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmIntegracaoNeoGrid"_s);
    // Saves an image of tabs 1 to 3, each selected first because grab renders the window as it
    // currently stands.
    for (int aba = 1; aba < 4; ++aba) {
        w->pgcNeoGrid->setCurrentIndex(aba);
        tarvo::testing::salvaFoto(w->grab().toImage(), u"frmIntegracaoNeoGrid-aba%1"_s.arg(aba));
    }
    w->actAlterar->trigger();
    // as typed and chosen
    const auto digita = [](QLineEdit *e, const QString &t) {
        // setText does not emit textEdited, so the signal is sent by hand as typing would do.
        e->setText(t);
        Q_EMIT e->textEdited(t);
    };
    const auto escolhe = [](QComboBox *c) {
        // Takes the second entry of the list; the values read back below show it to be type 1 and
        // unit UN. activated has to be emitted because Qt sends it only for a choice by the user.
        c->setCurrentIndex(1);
        Q_EMIT c->activated(1);
    };
    digita(w->dbePathLeitura, j.pasta.path());
    digita(w->dbePadraoBusca, u"PD*"_s);
    digita(w->dbeExtensao, u"TXT"_s);
    // Leaves position 3 without a choice, so that exactly one required value is missing. The
    // message names it as order type 003.
    for (int i = 0; i < 7; ++i)
        if (i != 3)
            escolhe(w->cbbTipoMovto[i]);
    for (QComboBox *u : w->cbbUnidade)
        escolhe(u);
    w->actSalvarExecute();
    EXPECT_EQ(j.caixas.texts(),
              QStringList{u"Informe o tipo de movimento para o Tipo de Pedido 003"_s});
    // The refusal also brings forward the tab with the missing field; the loop above had moved on
    // to tab 3.
    EXPECT_EQ(w->pgcNeoGrid->currentIndex(), 1);
    escolhe(w->cbbTipoMovto[3]);
    w->actSalvarExecute();
    // The texts were not cleared, so a count still at 1 means that the second save raised no
    // message.
    EXPECT_EQ(j.caixas.texts().size(), 1);
    const auto lido = LeParametrosNeoGrid(j.db, 1);
    // Asserted first because the result may be empty, and the lines below dereference it.
    ASSERT_TRUE(lido);
    EXPECT_EQ(lido->PDR_BUSCA_ARQ, u"PD*"_s);
    // Position 3 is the value added after the refusal, so this shows that the corrected record was
    // the one stored.
    EXPECT_EQ(lido->TIPO_MOVTO_PD[3], 1);
    EXPECT_EQ(lido->UNID[10], u"UN"_s);
}
