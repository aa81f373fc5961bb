/*
 * Drives the two sales integration windows as a clerk would, opening each from its row in the
 * sales menu. The row gives a class name, the window opener builds the window, and the test then
 * works its controls and reads back messages, logs and tables. The fixture supplies a database,
 * scripted answers, a scripted file picker and a temporary folder. Since the windows take their
 * connection from the application context, the fixture has to exist before one is opened and
 * outlive its use.
 */
#include "sales/ui/frm_integracao_fv.h"
#include "sales/ui/frm_integracao_fv_edi.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "commercial/sales_menu_table.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/window_opener.h"
#include "invoicing/invoicing_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "sales/ui/sales_windows.h"
#include "sales/ui/tests/sessao_teste.h"
#include "stock/stock_schema.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QTextEdit>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Branches 1 and 2 of company 1, customer 7, seller 5 and product 100; user 7 logged in.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, pricing::registerPricingSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema,
                                    catalogue::registerCatalogueSchema,
                                    sales::registerSalesSchema}};
    // A reference into t, so t must be declared first and is destroyed last of the two.
    db::Database &db = t.db();
    ScriptedMessages boxes;
    ui::ScriptedFilePicker picker;
    QTemporaryDir pasta;
    Fixture()
    {
        sales::testing::entraComo(db, 1, 7, u"ANA SOUZA"_s, u"ANA"_s);
        db::TRyApplicationContext::SetConnections(&db);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'DISTRIBUIDORA SUL LTDA'), (1, 2, 'DISTRIBUIDORA NORTE LTDA')"_s);
        db.exec(u"INSERT INTO VD_PARAMETRO (QTD_ITEM_PED) VALUES (10)"_s);
        db.exec(
            u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL) VALUES (1, 7, 'CLIENTE')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 5, 'CARLA')"_s);
        // The import file written by the first test names this product, the seller and the
        // customer by these codes.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
                " (1, 100, 'A', 'CX')"_s);
    }
    ~Fixture()
    {
        // The context is global and still points at this fixture's database. The destructor body
        // runs before the members are destroyed, so the pointer is dropped while the database
        // still exists.
        db::TRyApplicationContext::SetConnections(nullptr);
        db::TRyApplicationContext::ResetForTesting();
    }
    // Writes the bytes unchanged under one fixed name, so a second call replaces the earlier file.
    // The QFile is closed on return, which flushes the content before the caller can use the path.
    QString arquivo(const QByteArray &conteudo)
    {
        const QString caminho = pasta.filePath(u"fv.txt"_s);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
        return caminho;
    }
    // Counts orders of all branches, so an import into the wrong one would also show up.
    int pedidos() { return db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(); }
};

} // namespace

// The capture is run four times, each getting one step further: no file, no branch, question
// answered with no, question answered with yes. Only the last may write orders.
TEST(FrmIntegracaoFV, OpensFromTheSalesMenuRowAndImportsTheChosenFile)
{
    Fixture f;
    registerSalesWindows();
    const commercial::LinhaMenuVendas *linha =
        commercial::LinhaMenuVendasPorCaption(u"Força de Vendas"_s);
    ASSERT_NE(linha, nullptr);
    auto *janela = qobject_cast<TfrmIntegracaoFV *>(
        ui::windowOpener().open(linha->classe, ui::ModoAbertura()));
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), u":: Integração FV ::"_s);
    EXPECT_EQ(janela->cbbFilial->count(), 2);

    // Nothing chosen, then no branch: each check stops the capture before the question.
    janela->actCapturaArquivoExecute();
    // The file holds two orders, each a line starting with 1 followed by an item line starting
    // with 2. The first order ends in a quoted text with a space, and its item uses decimal
    // points. The picker must be given the path before the open action asks for it.
    f.picker.choose(f.arquivo("1,5,7,18/12/2026,3,20/12/2026,x,y,\"duas palavras\"\r\n"
                              "2,100,2.50,12.5\r\n1,5,7,18/12/2026,3,20/12/2026,x,y,z\r\n"
                              "2,100,1,1\r\n"));
    janela->actAbrirArquivoExecute();
    EXPECT_EQ(janela->edtArquivo->text(), f.pasta.filePath(u"fv.txt"_s));
    janela->actCapturaArquivoExecute();
    // The messages pile up because the list is not cleared between the two attempts, so their
    // order is checked as well.
    EXPECT_EQ(f.boxes.texts(), (QStringList{u"Informe o arquivo a ser capturado"_s,
                                            u"Informe a Filial"_s}));
    // Index 1 is the second entry, branch 2, which the query on COD_DIV relies on further down.
    janela->cbbFilial->setCurrentIndex(1);
    // The answer is queued in advance because the question is asked and answered inside the
    // capture call.
    f.boxes.answerNo();
    janela->actCapturaArquivoExecute();
    EXPECT_EQ(f.pedidos(), 0);
    f.boxes.answerYes();
    janela->actCapturaArquivoExecute();
    EXPECT_EQ(f.pedidos(), 2);
    const QStringList log = janela->mmoLog->toPlainText().split(u'\n');
    // One opening line, one line for each of the two orders, the total and the closing line make
    // 5. Attempts that were stopped or declined therefore leave nothing in the log.
    ASSERT_EQ(log.size(), 5);
    EXPECT_EQ(log.at(0), u"Iniciando captura do arquivo fv.txt"_s);
    EXPECT_TRUE(log.at(1).startsWith(u"Captura do pedido "_s));
    EXPECT_EQ(log.at(3), u"Total de registros Capturados 2"_s);
    EXPECT_EQ(log.at(4), u"Arquivo fv.txt capturado com sucesso"_s);
    // The two orders carry "duas palavras" and "z", and MIN picks the first in alphabetical order.
    // The result also shows that the quotes were removed and that the orders went to branch 2.
    EXPECT_EQ(f.db.scalar(u"SELECT MIN(OBS) FROM PV_PEDIDO WHERE COD_DIV = 2"_s).toString(),
              u"duas palavras"_s);
    tarvo::testing::expectFitsClerkScreens(janela, u"TfrmIntegracaoFV"_s);
    janela->close();
}

// Each chain's folder from the parameters; the capture reports what it cannot do, never a file
// as integrated.
TEST(FrmIntegracaoFVEdi, ListsTheChainsHtmlFilesAndNeverReportsThemIntegrated)
{
    Fixture f;
    const QString pao = f.pasta.filePath(u"pao"_s), carrefour = f.pasta.filePath(u"carrefour"_s);
    QDir().mkpath(pao);
    QDir().mkpath(carrefour);
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. The names are what the list depends on here.
    QFile(pao + u"/pedido.html"_s).open(QIODevice::WriteOnly);
    QFile(pao + u"/leia.txt"_s).open(QIODevice::WriteOnly);
    // The upper-case extension is deliberate: all three files are expected in the list, so the
    // filter must ignore case.
    for (const char *nome : {"/a.HTML", "/b.html", "/c.html"})
        QFile(carrefour + QLatin1String(nome)).open(QIODevice::WriteOnly);
    // The second folder, "nenhuma", is never created and leads to the message about a missing
    // directory.
    f.db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, DIRARQ_PAO_DE_ACUCAR, DIRARQ_WALL_MART,"
              " DIRARQ_CARREFOUR) VALUES (1, ?, ?, ?)"_s,
              {pao, f.pasta.filePath(u"nenhuma"_s), carrefour});
    registerSalesWindows();
    const commercial::LinhaMenuVendas *linha = commercial::LinhaMenuVendasPorCaption(u"EDI"_s);
    ASSERT_NE(linha, nullptr);
    auto *janela = qobject_cast<TfrmIntegracaoFV_EDI *>(
        ui::windowOpener().open(linha->classe, ui::ModoAbertura()));
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), u":: Integração FV - EDI ::"_s);

    janela->EscolheParceiro(u"01-Pão de Açúcar"_s);
    // The folder holds two files, but leia.txt is not HTML and stays out. The entry shows a
    // numbered label, "Arq0", instead of the file name.
    ASSERT_EQ(janela->clbArquivos->count(), 1);
    EXPECT_EQ(janela->clbArquivos->item(0)->text(), u"Arq0"_s);
    // This tick must not survive the change of partner below, where the list is emptied and the
    // capture finds nothing selected.
    janela->clbArquivos->item(0)->setCheckState(Qt::Checked);
    janela->EscolheParceiro(u"02-Wall-Mart"_s);
    EXPECT_EQ(janela->clbArquivos->count(), 0);
    janela->btnCapturarClick();
    // A typed partner takes the third folder.
    janela->EscolheParceiro(u"Atacadão"_s);
    ASSERT_EQ(janela->clbArquivos->count(), 3);
    janela->clbArquivos->item(0)->setCheckState(Qt::Checked);
    janela->clbArquivos->item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(janela->Marcados(), 2);
    janela->btnCapturarClick();
    // The three messages come from the missing folder, the capture with nothing ticked and the
    // capture with two files ticked, in that order.
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"Diretório de captura de arquivos cadastrado para o fornecedor "
                           "02-Wall-Mart não existe!"_s,
                           u"Nenhum arquivo foi selecionado para captura!"_s,
                           u"Rotina ainda não disponível"_s}));
    // Even with files ticked nothing is logged, so the clerk is never told that a file was
    // integrated.
    EXPECT_TRUE(janela->rchLog->toPlainText().isEmpty());
    tarvo::testing::expectFitsClerkScreens(janela, u"TfrmIntegracaoFV_EDI"_s);
    janela->close();
}
