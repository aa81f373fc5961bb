#include "stock/ui/frm_edi_fornec.h"

#include "framework/app/app_schema.h"
#include "framework/core/cp1252.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/form_registry.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "receipt/receipt_schema.h"
#include "stock/stock_schema.h"
#include "stock/ui/stock_windows.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 with two CFOPs and one product the supplier calls "A1"; the window is shown.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema,
                    inventory::registerInventorySchema, registerStockSchema,
                    receipt::registerReceiptSchema}};
    QTemporaryDir dir;
    ScriptedMessages boxes;
    QPointer<TfrmEDIFornec> w;

    Fixture()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::Database &db = t.db();
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO) VALUES"
                " (1, 1, '1102', 'COMPRA PARA COMERCIALIZAÇÃO'), (1, 2, '1403', 'COMPRA ST'),"
                " (2, 3, '9999', 'OUTRA EMPRESA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, COD_AUX) VALUES"
                " (1, 101, 'ARROZ', 'A1')"_s);
        w = new TfrmEDIFornec(db);
        w->show();
    }
    ~Fixture() { delete w.data(); }

    QString file(const QString &text)
    {
        const QString path = dir.filePath(u"NOTAS.TXT"_s);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(toCp1252(text));
        return path;
    }
    void process() { w->findChild<QToolButton *>(u"btnProcessar"_s)->click(); }
    QStringList memo() const { return w->mmResultado->toPlainText().split(u'\n'); }
    int headers() { return t.db().scalar(u"SELECT COUNT(*) FROM CE_MOVIM_NPROC"_s).toInt(); }
};

const QString oneGroup = u"1,10,2,X,5001,150324,140324,5102\r\n2,A1,4,10\r\n"
                         "3,D1,150424,10,,,,\"Crédito à vista\"\r\n"_s;

TEST(FrmEdiFornec, OpensWithTheListsDisabledAndTheBoxesDrivingThem)
{
    Fixture f;
    EXPECT_EQ(f.w->windowTitle(), u":: EDI Fornecedor ::"_s);
    EXPECT_EQ(f.w->pos(), QPoint(20, 20));
    EXPECT_FALSE(f.w->cbbTipoDocto->isEnabled());
    EXPECT_FALSE(f.w->dblckCfop->isEnabled());
    EXPECT_EQ(f.w->LayoutIndex(), 0);
    ASSERT_EQ(f.w->dblckCfop->count(), 2); // the company's own
    EXPECT_EQ(f.w->dblckCfop->itemText(0), u"1102"_s);
    EXPECT_EQ(f.w->cbbTipoDocto->count(), 2);

    f.w->findChild<QCheckBox *>(u"ckbTipoLancto"_s)->click();
    EXPECT_TRUE(f.w->cbbTipoDocto->isEnabled());
    f.w->ckbTipoLancto->click();
    EXPECT_FALSE(f.w->cbbTipoDocto->isEnabled());

    f.w->findChild<QCheckBox *>(u"ckbCFOP"_s)->click();
    EXPECT_TRUE(f.w->dblckCfop->isEnabled());
    EXPECT_TRUE(f.w->dbedtCFOP->isVisible());
    f.w->dblckCfop->setCurrentIndex(0);
    EXPECT_EQ(f.w->dbedtCFOP->text(), u"COMPRA PARA COMERCIALIZAÇÃO"_s);
    f.w->ckbCFOP->click();
    EXPECT_FALSE(f.w->dblckCfop->isEnabled());
    EXPECT_FALSE(f.w->dbedtCFOP->isVisible());
    EXPECT_EQ(f.w->dblckCfop->currentIndex(), -1);
}

TEST(FrmEdiFornec, ProcessarChecksItsInputsFirst)
{
    Fixture f;
    const QString path = f.file(oneGroup);
    const struct {
        QString path;
        bool typeBox;
        int type;
        const char16_t *message;
        MessageIcon icon;
    } cases[] = {
        {u"  "_s, true, 1, u"Caminho do arquivo deve ser informado !", MessageIcon::Error},
        {f.dir.filePath(u"FALTA.TXT"_s), true, 1, u"Arquivo não encontrado!",
         MessageIcon::Information},
        {path, false, -1, u"Tipo de lançamento deve ser especificado para este tipo de layout",
         MessageIcon::Information},
        {path, true, -1, u"Tipo de lançamento deve ser especificado para este tipo de layout",
         MessageIcon::Information},
    };
    int index = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(index++);
        f.boxes.clear();
        f.w->edtPathArqInt->setText(c.path);
        f.w->ckbTipoLancto->setChecked(c.typeBox);
        f.w->cbbTipoDocto->setCurrentIndex(c.type);
        f.process();
        EXPECT_EQ(f.boxes.texts(), QStringList{QString::fromUtf16(c.message)});
        EXPECT_EQ(f.boxes.last().icon, c.icon);
    }
    EXPECT_TRUE(f.w->mmResultado->toPlainText().isEmpty());
    EXPECT_EQ(f.headers(), 0);

    // Layout 2 has no import: one empty line, nothing else.
    f.boxes.clear();
    f.w->findChild<QRadioButton *>(u"rdbLayout2"_s)->setChecked(true);
    f.w->edtPathArqInt->clear();
    f.w->mmResultado->setPlainText(u"anterior"_s);
    f.process();
    EXPECT_TRUE(f.boxes.empty());
    EXPECT_EQ(f.memo(), (QStringList{u"anterior"_s, QString()}));
}

TEST(FrmEdiFornec, ProcessarImportsWithTheChosenTypeAndCfop)
{
    Fixture f;
    const QString path = f.file(oneGroup);
    f.w->edtPathArqInt->setText(path);
    f.w->ckbTipoLancto->click();
    f.w->cbbTipoDocto->setCurrentText(u"PD"_s);
    f.w->ckbCFOP->click();
    f.w->dblckCfop->setCurrentIndex(1);
    f.process();
    EXPECT_TRUE(f.boxes.empty());
    EXPECT_EQ(f.memo(),
              (QStringList{u"Iniciando captura do arquivo "_s + path,
                           u"Total de registros Capturados 1"_s,
                           u"Arquivo "_s + path + u" capturado com sucesso"_s, QString()}));
    EXPECT_TRUE(f.w->stbPainel0->text().isEmpty());
    QSqlQuery h = f.t.db().exec(u"SELECT TIPO, FISCAL, CFOP, OBS_TITULO_FINANC FROM"
                                " CE_MOVIM_NPROC WHERE COD_EMP = 1"_s);
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toString(), u"2"_s);
    EXPECT_EQ(h.value(1).toString(), u"N"_s);
    EXPECT_EQ(h.value(2).toString(), u"1403"_s);
    EXPECT_EQ(h.value(3).toString(), u"Crédito à vista"_s);
}

// A header the procedure gives no number for cancels the file; its box comes once the file is
// rolled back, after the memo's lines.
TEST(FrmEdiFornec, ANullEntryIsShownAfterTheRollback)
{
    Fixture f;
    // The only entry there is numbered -1: the counter starts above it and gives number 0.
    f.t.db().exec(u"INSERT INTO CE_MOVIM_NPROC (COD_EMP, LANC) VALUES (7, -1)"_s);
    const QString path = f.file(oneGroup);
    f.w->edtPathArqInt->setText(path);
    f.w->ckbTipoLancto->click();
    f.w->cbbTipoDocto->setCurrentText(u"NF"_s);
    f.process();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Erro, Lançamento nulo!"_s});
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Information);
    EXPECT_EQ(f.memo(), (QStringList{u"Iniciando captura do arquivo "_s + path,
                                     u"Erro na captura do arquivo "_s + path,
                                     u"Captura cancelada"_s, QString()}));
    // The file's header was rolled back: only the entry numbered -1 is there.
    EXPECT_EQ(f.headers(), 1);
    EXPECT_EQ(f.t.db().scalar(u"SELECT COUNT(*) FROM CE_MOVIM_NPROC WHERE COD_EMP = 1"_s).toInt(),
              0);
}

TEST(FrmEdiFornec, TheFileIsChosenThroughThePicker)
{
    Fixture f;
    ui::ScriptedFilePicker picker;
    picker.choose(f.dir.filePath(u"notas.txt"_s)).choose(QString());
    f.w->edtPathArqInt->setText(u"/importar"_s);
    f.w->EscolheArquivo();
    ASSERT_EQ(picker.pedidos().size(), 1);
    const ui::PedidoArquivo &pedido = picker.pedidos().first();
    EXPECT_EQ(pedido.tipo, ui::PedidoArquivo::Tipo::Abrir);
    EXPECT_EQ(pedido.inicio, u"/importar"_s);
    EXPECT_EQ(pedido.filtro, u"Arquivo Texto (*.txt *.TXT)"_s);
    EXPECT_EQ(pedido.sufixoPadrao, u"TXT"_s);
    EXPECT_EQ(f.w->edtPathArqInt->text(), f.dir.filePath(u"notas.txt"_s));
    // Cancelled: the path stays.
    f.w->EscolheArquivo();
    EXPECT_EQ(f.w->edtPathArqInt->text(), f.dir.filePath(u"notas.txt"_s));
}

TEST(FrmEdiFornec, TheMenuOpensOneWindow)
{
    Fixture f;
    db::TRyApplicationContext::SetConnections(&f.t.db());
    registerStockWindows();
    EXPECT_EQ(CriaFormPorNome(u"TfrmEDIFornec"_s), f.w.data());
    delete f.w.data();
    QPointer<QWidget> other = CriaFormPorNome(u"TfrmEDIFornec"_s);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(TfrmEDIFornec::instance(), other.data());
    delete other.data();
    EXPECT_EQ(TfrmEDIFornec::instance(), nullptr);
}

} // namespace
