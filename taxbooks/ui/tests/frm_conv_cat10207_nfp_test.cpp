// The São Paulo invoice-programme window driven offscreen: its opening, the refusals before a
// run, a run's log and file, and "Abrir Arquivo" on a missing file.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/grid_exporter.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "taxbooks/taxbooks_schema.h"
#include "taxbooks/ui/frm_conv_cat10207_nfp.h"

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::taxbooks;
using namespace Qt::StringLiterals;

namespace {

struct NFPaulistaWindow : ::testing::Test {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, stock::registerStockSchema, commercial::registerCommercialSchema,
         purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
         inventory::registerInventorySchema, sales::registerSalesSchema, registerTaxbooksSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    QTemporaryDir pasta;

    NFPaulistaWindow()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ, UF) VALUES"
                " (1, 3, 'FILIAL', '12345678000270', 'SP'), (1, 1, 'MATRIZ', '12345678000190', 'SP'),"
                " (2, 1, 'OUTRA', '99999999000199', 'SP')"_s);
    }
};

TEST_F(NFPaulistaWindow, OpensOnTheFirstBranchOfTheCompanyFromTheMonthsFirstDay)
{
    TfrmConvCAT10207NFPaulista w(db, 1);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Convênio CAT 102/07 - Nota Fiscal Paulista ::"_s);
    EXPECT_EQ(w.cbbFilial->count(), 2);
    EXPECT_EQ(w.cbbFilial->currentText(), u"1-MATRIZ"_s);
    EXPECT_EQ(w.parametros().filial, 1);
    EXPECT_EQ(w.dtpDtIni->date().day(), 1);
    EXPECT_EQ(w.dtpDtFim->date(), QDate::currentDate());
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_conv_cat10207_nfp"_s);
}

TEST_F(NFPaulistaWindow, RefusalsComeBeforeTheRunAndARunLogsAndWritesItsFile)
{
    TfrmConvCAT10207NFPaulista w(db, 1);
    w.show();
    w.actGerarArq->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u"Informe o diretório de saída"_s});
    EXPECT_TRUE(w.retDesc->toPlainText().isEmpty());

    boxes.clear();
    w.edtArqSaida->setText(pasta.path() + u"/"_s);
    w.dtpDtIni->setDate(QDate(2024, 1, 1));
    w.dtpDtFim->setDate(QDate(2024, 1, 31));
    w.actGerarArq->trigger();
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Verifique os arquivo de saída em "_s + pasta.path() + u"/"_s});
    const QString log = w.retDesc->toPlainText();
    EXPECT_TRUE(log.contains(u"1 Registro tipo 10 gerado com sucesso."_s)) << log.toStdString();
    EXPECT_TRUE(log.contains(u"1 Registro tipo 90 gerado com sucesso."_s));
    EXPECT_TRUE(QFile::exists(pasta.filePath(u"NFPaulista.txt"_s)));
    EXPECT_FALSE(w.sucesso()); // no invoice: the error file is the one opened

    // The error file does not exist: asked, declined, told.
    boxes.clear();
    boxes.answerNo();
    QString aberto;
    ui::setExportedFileOpener([&aberto](const QString &p) { aberto = p; });
    w.actAbrirArq->trigger();
    ui::setExportedFileOpener({});
    EXPECT_TRUE(aberto.isEmpty());
    EXPECT_EQ(boxes.texts().value(1),
              u"Erro: Arquivo não encontrado em - "_s + pasta.path() + u"/erro_NFPaulista.txt"_s);
}

} // namespace
