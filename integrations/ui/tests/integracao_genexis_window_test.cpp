/*
 * Tests the Genexis export window: which fields each kind of export shows, in what order its
 * checks refuse, and what the written files contain. The fixture seeds two companies, so that
 * lists and files can be seen to keep to company 1, and leaves the Genexis parameters out. A test
 * that needs them calls parametros before abre, because the window shows the layout version from
 * the moment it opens. File dialogs are answered from a queue filled before the export, and
 * message texts pile up until cleared.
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
#include "integrations/integrations_schema.h"
#include "integrations/ui/frm_integracao_genexis.h"
#include "integrations/ui/integrations_windows.h"
#include "invoicing/invoicing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

// Company 1 with branches 1 and 2 and manufacturer 7 DANONE enabled; one invoice of 10/03/2026
// of 12 of its product 10 to customer 100, order type 1. Company 2 has a manufacturer too.
struct Janela {
    // The first member, so that db can refer into it and so that it is destroyed last.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    invoicing::registerInvoicingSchema,
                                    registerIntegrationsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    ui::ScriptedFilePicker arquivos;
    QTemporaryDir pasta;

    Janela()
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 7, 'CARLA')"_s);
        // Branch 1 exists in both companies, and each of them has an enabled manufacturer. Rows of
        // company 2 showing up in a list would raise the counts the tests expect.
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ) VALUES"
                " (1, 1, 'DISTRIBUIDORA', '11222333000181'), (1, 2, 'FILIAL 2',"
                " '11222333000262'), (2, 1, 'DE OUTRA', '99888777000166')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO, CNPJ,"
                " HAB_PARA_INTG_GENEXIS) VALUES (1, 7, 'DANONE', '60000000000100', 'S'),"
                " (1, 8, 'OUTRO', '70000000000100', 'N'), (2, 9, 'DE OUTRA', '1', 'S')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, FABRICANTE)"
                " VALUES (1, 10, 'IOGURTE', 'UN', 7)"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CNPJ, CEP, VENDEDOR,"
                " ATIVO) VALUES (1, 100, 'MERCADO A', '01234567000190', '01310100', 2, 'S')"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND,"
                " TIPO_MOVTO) VALUES (1, 500, 1, 100, 2, 1)"_s);
        // Issued on 10/03/2026, inside the period 01/03 to 31/03 that the sales export test uses;
        // moving it out would leave that file without its invoice line.
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, COD_CLI, DT_EMISSAO,"
                " FLAG) VALUES (1, 1, 1000, 321, 100, ?, 'I')"_s,
                {QDateTime(QDate(2026, 3, 10), QTime(9, 30))});
        // The total is the quantity times the unit price, 12 x 2 = 24, and PEDIDO ties the line to
        // order 500 with its seller and movement type.
        db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD,"
                " VR_UNIT, VR_TOTAL, PEDIDO) VALUES (1, 1, 1000, 1, '10', 12, 2, 24, 500)"_s);
        // The context is static, so leftovers of an earlier test are cleared before the new values
        // go in.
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
    ~Janela() { db::TRyApplicationContext::ResetForTesting(); }

    // Adds the company's parameter row, with gerPeriodo as GER_PERIODO. Stock gets layout version
    // 11 and the other kinds 10, so the version shown tells whether the window followed the chosen
    // kind. Call it once per fixture and before abre.
    void parametros(const QString &gerPeriodo)
    {
        db.exec(u"INSERT INTO VD_PARAM_GENEXIS (COD_EMP, COD_TIPO_MOVTO_VENDA, INF_PED_CANC,"
                " GER_PERIODO, DESC_ARQ_DANONE, OCULTA_DADOS_CLIENTE, ENV_CLI_ATI_INAT,"
                " PARAM_INT_CLI, VERSAO_LAYOUT_VENDAS, VERSAO_LAYOUT_ESTOQUES,"
                " VERSAO_LAYOUT_CLIENTES, VERSAO_LAYOUT_FORCA_VENDAS) VALUES (1, '1', '1', ?,"
                " 'N', 'N', '0', '0', '10', '11', '10', '10')"_s,
                {gerPeriodo});
    }

    // The window the sales menu's row creates by its class name.
    std::unique_ptr<TfrmIntegracaoGenexis> abre()
    {
        const commercial::LinhaMenuVendas *linha =
            commercial::LinhaMenuVendasPorCaption(u"Integração Genexis"_s);
        // Reported with EXPECT and a return, since an ASSERT cannot leave a function that returns
        // a value. The caller's own assertion then stops the test.
        EXPECT_NE(linha, nullptr);
        if (!linha)
            return nullptr;
        // Cleared on both sides of the registration, so this window's classes are the only ones
        // known here and none remain afterwards.
        forgetFormClasses();
        registerIntegrationsWindows();
        std::unique_ptr<TfrmIntegracaoGenexis> w(
            qobject_cast<TfrmIntegracaoGenexis *>(CriaFormPorNome(linha->classe)));
        forgetFormClasses();
        if (w) {
            // Ownership lies with the returned unique_ptr, so closing must not delete the window
            // too.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            w->show();
        }
        return w;
    }
};

void escolhe(QComboBox *c, const QString &texto)
{
    // Unlike a fixed index, the text keeps the tests independent of the list's order. A text that
    // is not found gives -1, which clears the selection.
    c->setCurrentIndex(c->findText(texto));
}

} // namespace

TEST(TfrmIntegracaoGenexis, OpensFromTheSalesMenuRowAndStopsWithoutTheCompanysParameters)
{
    // No call to parametros here: the missing row is what this test is about.
    Janela j;
    auto w = j.abre();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u":: Integração Genexis :: "_s);
    EXPECT_EQ(w->stbPainel1->text(), u"UF_frmIntegracaoGenexis"_s);
    // The current company's enabled manufacturers; branch 1 preset.
    EXPECT_EQ(w->cbbFabricante->count(), 1);
    EXPECT_EQ(w->cbbFabricante->currentText(), u"7-DANONE"_s);
    EXPECT_EQ(w->cbbFilial->currentData().toInt(), 1);
    EXPECT_EQ(w->cbbFilial->count(), 2);
    EXPECT_EQ(w->lblVersao->text(), u"Versão do Layout não especificado"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmIntegracaoGenexis"_s);

    // Three attempts, one message each. With no date the date check answers first; with a valid
    // period the missing layout version stops the export; for products the version stops it again.
    w->actExportarExecute();
    w->mskDtIni->setText(u"01/03/26"_s);
    w->mskDtFim->setText(u"31/03/26"_s);
    w->actExportarExecute();
    escolhe(w->cbbTipoExp, u"Produtos"_s);
    w->actExportarExecute();
    EXPECT_EQ(j.caixas.texts(),
              (QStringList{u"Informe a data inicial"_s,
                           u"Versão do layout não especificado, faça a indicação na rotina"
                           " Genexis-Parâmetros"_s,
                           u"Versão do layout não especificado, faça a indicação na rotina"
                           " Genexis-Parâmetros"_s}));
    // None of the three attempts got as far as asking for a file name.
    EXPECT_TRUE(j.arquivos.pedidos().isEmpty());
}

TEST(TfrmIntegracaoGenexis, TheKindDecidesTheBranchAndPeriodBoxes)
{
    Janela j;
    j.parametros(u"N"_s);
    auto w = j.abre();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->lblVersao->text(), u"Versão Layout: 10"_s);
    escolhe(w->cbbTipoExp, u"Estoque"_s);
    EXPECT_EQ(w->lblVersao->text(), u"Versão Layout: 11"_s);
    // Stock can cover several branches, so the tick list takes the place of the single branch box.
    EXPECT_FALSE(w->chkFiliais->isHidden());
    EXPECT_TRUE(w->cbbFilial->isHidden());
    EXPECT_EQ(w->grbPeriodo->title(), u"Data Base"_s);
    EXPECT_TRUE(w->mskDtFim->isHidden());
    // The hidden end date follows the start date, so the base date serves as a period of one day,
    // here 15/03/26 to 15/03/26.
    w->mskDtIni->setText(u"15/03/26"_s);
    EXPECT_EQ(w->mskDtFim->text(), u"15/03/26"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmIntegracaoGenexis-estoque"_s);
    // Position 0 is branch 1. Unticking it leaves none selected, so it was the only branch ticked
    // when the window opened.
    w->chkFiliais->setChecked(0, false);
    w->actExportarExecute();
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Selecione pelo menos uma Filial!"_s});
    // Branch 1 ticked again: its stock of the manufacturer at the base date, version "11".
    j.db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
              " (1, 1, 10, 12), (1, 2, 10, 99)"_s);
    w->chkFiliais->setChecked(0, true);
    const QString estoque = j.pasta.filePath(u"ESTOQUE.TXT"_s);
    j.arquivos.choose(estoque);
    j.caixas.clear();
    w->actExportarExecute();
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Arquivo Gerado com sucesso!"_s});
    ASSERT_EQ(j.arquivos.pedidos().size(), 1);
    // The proposed name writes the base date as day, month, year, while the header in the file
    // writes it as year, month, day.
    EXPECT_TRUE(j.arquivos.pedidos()[0].inicio.startsWith(u"ESTOQUEDA15032026"_s));
    QFile f(estoque);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Splitting at the newline leaves the carriage return at the end of each line and an empty
    // piece after the last one: header, one product and the empty rest make three.
    const QList<QByteArray> linhas = f.readAll().split('\n');
    ASSERT_EQ(linhas.size(), 3);
    // HESTOQ, version 11, the manufacturer's CNPJ 60000000000100 and the base date 20260315.
    EXPECT_EQ(linhas[0], QByteArray("HESTOQ116000000000010020260315\r"));
    // The 49 characters are E, the 14 digits of the branch's CNPJ, the product 10 filled with
    // blanks to 14 places, and the quantity 12 in 20 places with four decimals.
    EXPECT_EQ(linhas[1].left(49),
              QByteArray("E1122233300018110            000000000000012.0000"));
    j.caixas.clear();

    // Without GER_PERIODO "S" the register files take no period; customers of all periods none.
    for (const QString &tipo : {u"Força de Vendas"_s, u"Produtos"_s, u"Clientes"_s}) {
        escolhe(w->cbbTipoExp, tipo);
        EXPECT_TRUE(w->grbPeriodo->isHidden()) << tipo.toStdString();
        EXPECT_FALSE(w->cbbFilial->isHidden());
    }
    // Orders take a period whatever GER_PERIODO says, and show no layout version.
    escolhe(w->cbbTipoExp, u"Pedidos"_s);
    EXPECT_FALSE(w->grbPeriodo->isHidden());
    EXPECT_TRUE(w->lblVersao->isHidden());
}

// A period shown only through GER_PERIODO is checked too: an invalid date is never passed on.
TEST(TfrmIntegracaoGenexis, EveryShownPeriodIsChecked)
{
    Janela j;
    // "S" is what makes the period box appear for products; the assertion below makes sure of it,
    // since otherwise there would be no dates to check.
    j.parametros(u"S"_s);
    auto w = j.abre();
    ASSERT_NE(w, nullptr);
    escolhe(w->cbbTipoExp, u"Produtos"_s);
    ASSERT_FALSE(w->grbPeriodo->isHidden());
    // A complete date that does not exist, as February has no 31st. The second attempt uses a real
    // date, 01/04/26, which is later than the end date 31/03/26 still in place.
    w->mskDtIni->setText(u"31/02/26"_s);
    w->mskDtFim->setText(u"31/03/26"_s);
    w->actExportarExecute();
    w->mskDtIni->setText(u"01/04/26"_s);
    w->actExportarExecute();
    EXPECT_EQ(j.caixas.texts(), (QStringList{u"A data 31/02/26 é inválida."_s,
                                             u"A data inicial é maior que a data final"_s}));
    EXPECT_TRUE(j.arquivos.pedidos().isEmpty());
}

// The save dialog proposes the name; cancelled it writes nothing, chosen it writes the file.
TEST(TfrmIntegracaoGenexis, GerarWritesTheChosenFile)
{
    Janela j;
    j.parametros(u"N"_s);
    auto w = j.abre();
    ASSERT_NE(w, nullptr);
    // No kind is chosen: the window opens on sales, as the proposed name and the file's header
    // show.
    w->mskDtIni->setText(u"01/03/26"_s);
    w->mskDtFim->setText(u"31/03/26"_s);
    const QString caminho = j.pasta.filePath(u"VENDAS.TXT"_s);
    j.arquivos.choose(QString()).choose(caminho);
    w->actExportarExecute();
    // After the cancelled dialog the directory is still empty and no message has appeared.
    EXPECT_TRUE(QDir(j.pasta.path()).isEmpty());
    EXPECT_TRUE(j.caixas.empty());
    w->actExportarExecute();
    ASSERT_EQ(j.arquivos.pedidos().size(), 2);
    // The name carries the end of the period, 31/03/2026, not its start.
    EXPECT_TRUE(j.arquivos.pedidos()[0].inicio.startsWith(u"VENDASDA31032026"_s));
    EXPECT_EQ(j.arquivos.pedidos()[0].sufixoPadrao, u"TXT"_s);
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Arquivo Gerado com sucesso!"_s});
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    // Header, the line of the single invoice item, and the empty piece after the last newline.
    ASSERT_EQ(linhas.size(), 3);
    // HVENDA, version 10 and the manufacturer's CNPJ; unlike the stock header, it has no date.
    EXPECT_EQ(linhas[0], QByteArray("HVENDA1060000000000100\r"));
    EXPECT_EQ(linhas[1].size(), 153);
    // No progress text may remain in the status bar once the export has ended.
    EXPECT_TRUE(w->stbPainel0->text().isEmpty());
}
