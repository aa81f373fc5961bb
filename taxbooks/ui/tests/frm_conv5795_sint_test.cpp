// The SINTEGRA window driven offscreen: a refused setting focuses its control, a run logs its
// steps (two runs keep both), the log saves as rich text and the window fits a clerk's screen.

#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/grid_exporter.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "nfe/nfe_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "taxbooks/taxbooks_schema.h"
#include "taxbooks/ui/frm_conv5795_sint.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>

using namespace tarvo;
using namespace tarvo::taxbooks;
using namespace Qt::StringLiterals;

namespace {

struct SintegraWindow : ::testing::Test {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, stock::registerStockSchema, commercial::registerCommercialSchema,
         purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
         inventory::registerInventorySchema, sales::registerSalesSchema, nfe::registerNfeSchema,
         registerTaxbooksSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    QTemporaryDir pasta;

    SintegraWindow()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, COD_CFO, CNPJ, IE, UF)"
                " VALUES (1, 1, 'MATRIZ', 5102, '12345678000190', '1112223334', 'SP'),"
                " (1, 3, 'FILIAL', 5102, '12345678000270', '1112223335', 'SP')"_s);
    }
};

TEST_F(SintegraWindow, ARefusedSettingShowsItsMessageAndFocusesItsControl)
{
    TfrmConv5795Sint w(db, 1);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Convenio 57/95 - Sintegra ::"_s);
    EXPECT_EQ(w.dblckFilial->currentData().toInt(), 1);
    EXPECT_EQ(w.cbbNatOp->currentIndex(), 2);
    w.actGerSin->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u"Contato de geração do arquivo deve ser informado!"_s});
    EXPECT_EQ(w.pgcPrincipal->currentIndex(), 1);

    boxes.clear();
    w.edtContato->setText(u"FULANO"_s);
    w.ckbRegistro74->setChecked(true);
    EXPECT_FALSE(w.mskedtInv->isHidden());
    w.mskedtInv->setText(u"13/2024"_s);
    w.edtArqSaida->setText(pasta.filePath(u"S.TXT"_s));
    w.actGerSin->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u"Informação de data incorreta para Inventário!"_s});
    boxes.clear();
    w.mskedtInv->clear();
    w.actGerSin->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u"Informe mês e ano base para o Inventário!"_s});
    tarvo::testing::expectFitsClerkScreens(&w, w.objectName());
}

TEST_F(SintegraWindow, TwoRunsKeepBothLogsAndTheLogSavesAsRichText)
{
    TfrmConv5795Sint w(db, 1);
    w.edtContato->setText(u"FULANO"_s);
    w.edtArqSaida->setText(pasta.filePath(u"S.TXT"_s));
    w.actGerSin->trigger();
    w.actGerSin->trigger();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    const QString log = w.retDesc->toPlainText();
    EXPECT_FALSE(log.contains(u"não gerado"_s)) << log.toStdString();
    EXPECT_EQ(log.count(u"Geração de arquivo magnético do SIntegra iniciada em "_s), 2);
    EXPECT_EQ(log.count(u"1 Registro tipo 10 gerado com sucesso."_s), 2);
    EXPECT_EQ(log.count(u"Arquivo de saída existente excluído: "_s), 1);
    EXPECT_TRUE(QFile::exists(pasta.filePath(u"S.TXT"_s)));

    ui::ScriptedFilePicker picker;
    picker.choose(pasta.filePath(u"log.rtf"_s));
    w.actSalvar->trigger();
    QFile rtf(pasta.filePath(u"log.rtf"_s));
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    const QByteArray texto = rtf.readAll();
    EXPECT_TRUE(texto.startsWith("{\\rtf1"));
    EXPECT_TRUE(texto.contains("\\red0\\green0\\blue255")) << texto.left(300).toStdString();

    QString aberto;
    ui::setExportedFileOpener([&aberto](const QString &p) { aberto = p; });
    w.actAbrirArq->trigger();
    ui::setExportedFileOpener({});
    EXPECT_EQ(aberto, pasta.filePath(u"S.TXT"_s));
}

} // namespace
