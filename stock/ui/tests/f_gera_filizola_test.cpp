/*
 * Exercises the window that exports products and sectors to text files for shop scales. Each test
 * seeds a database, opens the window on a temporary folder, sets the options and runs the export,
 * then compares the written bytes, the messages and whether the window is still there. A
 * successful export schedules the window's own deletion, so tests hold it through a QPointer,
 * which becomes null when that happens.
 */
#include "stock/ui/f_gera_filizola.h"

#include "framework/app/app_schema.h"
#include "framework/core/cp1252.h"
#include "framework/core/errors.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/file_picker.h"
#include "pricing/pricing_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// The products of the export's own tests: three exported for company 1 (one sold by KG, one
// with an accented label, one with a label as long as the register keeps), two left out, and
// one of company 2.
void seed(db::Database &db)
{
    db.exec(
        u"INSERT INTO CE_LOCAL (COD_EMP, COD_LOCAL, DESCRICAO, HAB_CAPTPESO_SEPAUT)"
        " VALUES (1, 1, 'FRIOS', 'N'), (1, 2, 'PADARIA', 'S'), (1, 3, 'FRIOS E EMBUTIDOS', 'N'),"
        " (2, 1, 'OUTRA', 'N')"_s);
    // Products 4 (empty label) and 5 (INC_ICM 'N') are the two left out. Product 15's label is 22
    // characters long.
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, UNID, ABREV, VR_VENDA, TMP_VIDA,"
            " LOCALIZA, INC_ICM) VALUES"
            " (1, 1, 'KG', 'QUEIJO MUSSARELA', 12.34, 30, 1, 'S'),"
            " (1, 2, 'UN', 'PÃO FRANCÊS', 1.5, NULL, 2, 'S'),"
            " (1, 15, 'PC', 'LINGUIÇA TOSCANA DEFUM', 7.995, 120, 3, 'S'),"
            " (1, 4, 'UN', '', 3, 0, 1, 'S'),"
            " (1, 5, 'UN', 'SEM ICMS', 3, 0, 1, 'N'),"
            " (2, 3, 'UN', 'OUTRA EMPRESA', 9.99, 0, 1, 'S')"_s);
    // Of these lists the combo shows 001 alone, after its "none" entry: 002 is inactive and 003
    // belongs to company 2.
    db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO) VALUES"
            " (1, '001', 'VAREJO', 'S'), (1, '002', 'ANTIGA', 'N'), (2, '003', 'OUTRA', 'S')"_s);
    // Just the first row applies when list 001 is chosen for company 1. The others are an inactive
    // item, an inactive list and another company, with prices such as 99 and 77 that would stand
    // out in the output.
    db.exec(
        u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA, ATIVO) VALUES"
        " (1, '001', 2, 5.4349, 'S'), (1, '001', 1, 99, 'N'), (1, '002', 15, 50, 'S'),"
        " (2, '001', 2, 77, 'S')"_s);
}

// The marker tells a file that was not written from one written empty.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The byte fixtures of the export, beside the area's own tests.
QByteArray expected(const char *name)
{
    return readFile(QStringLiteral(TARVO_TEST_DATA "/../../../tests/data/") +
                    QString::fromLatin1(name));
}

struct Fixture {
    TestDatabase t{{app::registerAppSchema, registerStockSchema, pricing::registerPricingSchema}};
    QTemporaryDir dir;
    ScriptedMessages boxes;
    Fixture()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        seed(t.db());
    }
    // The window has no parent: it goes either by its own deferred deletion after an export or by
    // the test's delete, which does nothing on a null pointer.
    QPointer<TF_gera_filizola> window()
    {
        QPointer<TF_gera_filizola> w = new TF_gera_filizola(t.db());
        w->show();
        w->edtPasta->setText(QDir::toNativeSeparators(dir.path()));
        return w;
    }
    QByteArray file(const QString &name) const { return readFile(QDir(dir.path()).filePath(name)); }
};

} // namespace

TEST(TF_gera_filizola, OpensWithTheDefaultsAndThePriceLists)
{
    Fixture f;
    QPointer<TF_gera_filizola> w = f.window();
    EXPECT_EQ(w->windowTitle(), u"Gera Produtos (Balanças)"_s);
    EXPECT_EQ(w->Edit1->text(), u"CADTXT.TXT"_s);
    EXPECT_EQ(w->Edit2->text(), u"SETORTXT.TXT"_s);
    ASSERT_EQ(w->cmbLstPreco->count(), 2);
    EXPECT_EQ(w->cmbLstPreco->currentText(), u"000-Nenhuma lista de preço"_s);
    EXPECT_EQ(w->cmbLstPreco->itemText(1), u"001-VAREJO"_s);
    EXPECT_TRUE(w->rbPreco->isChecked());
    EXPECT_TRUE(w->rbFilizola->isChecked());
    delete w;
}

TEST(TF_gera_filizola, ExecutarWritesBothFilesOfTheChosenScaleAndCloses)
{
    const struct {
        bool toledo;
        const char *products;
        const char *sectors;
    } cases[] = {
        {false, "scale_filizola_products.txt", "scale_filizola_sectors.txt"},
        {true, "scale_toledo_products.txt", "scale_toledo_sectors.txt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.products);
        // A fresh folder and database for each scale, so the second pass cannot read files left by
        // the first.
        Fixture f;
        QPointer<TF_gera_filizola> w = f.window();
        w->cmbLstPreco->setCurrentIndex(1); // 001-VAREJO
        (c.toledo ? w->rbToledo : w->rbFilizola)->setChecked(true);
        w->BitBtn1Click();
        EXPECT_EQ(f.file(u"CADTXT.TXT"_s), expected(c.products));
        EXPECT_EQ(f.file(u"SETORTXT.TXT"_s), expected(c.sectors));
        EXPECT_EQ(f.boxes.texts(), QStringList{u"Geração completa"_s});
        // No event loop runs here, so the deletion the window asked for has to be delivered by
        // hand before the pointer can become null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
    }
}

TEST(TF_gera_filizola, WeightLabelsAndOwnFileNames)
{
    Fixture f;
    QPointer<TF_gera_filizola> w = f.window();
    w->Edit1->setText(u"PROD.TXT"_s);
    w->Edit2->setText(u"SETOR.TXT"_s);
    w->rbPeso->setChecked(true);
    w->BitBtn1Click();
    // The bakery's automatic weighing leaves the bread out; the price is the fixed one.
    const QList<QByteArray> lines = f.file(u"PROD.TXT"_s).split('\n');
    // Two products, cheese and sausage; the third piece is the empty text after the final line
    // break.
    ASSERT_EQ(lines.size(), 3);
    // Seven digits from offset 29 hold the price. The cheese's own 12.34 would read 0001234.
    EXPECT_EQ(lines[0].mid(29, 7), "0000100");
    // The sector name is padded to 12 characters but not cut, so the 17 letters of the second run
    // on. The digits after it open with the product code, 000001 and 000015.
    EXPECT_EQ(f.file(u"SETOR.TXT"_s),
              "FRIOS       0000010001000\r\nFRIOS E EMBUTIDOS0000150002000\r\n");
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Geração completa"_s});
    delete w;
}

TEST(TF_gera_filizola, AFolderThatCannotBeWrittenKeepsTheWindowOpen)
{
    Fixture f;
    QPointer<TF_gera_filizola> w = f.window();
    w->edtPasta->setText(QDir(f.dir.path()).filePath(u"nao-existe"_s));
    // Called directly rather than by a click, because an exception must not pass through Qt's
    // signal delivery.
    EXPECT_THROW(w->BitBtn1Click(), Error);
    EXPECT_TRUE(f.boxes.empty());
    EXPECT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    delete w;
}

TEST(TF_gera_filizola, TheFolderButtonAsksThePickerForAFolder)
{
    Fixture f;
    QPointer<TF_gera_filizola> w = f.window();
    ui::ScriptedFilePicker picker;
    // Answers are used in order: the first click gets the folder, the second an empty path, which
    // stands for cancelling.
    picker.choose(f.dir.path()).choose(QString());
    w->edtPasta->setText(u"/antes"_s);
    w->btnPasta->click();
    ASSERT_EQ(picker.pedidos().size(), 1);
    EXPECT_EQ(picker.pedidos().first().tipo, ui::PedidoArquivo::Tipo::Pasta);
    EXPECT_EQ(picker.pedidos().first().titulo, u"Pasta de destino"_s);
    EXPECT_EQ(picker.pedidos().first().inicio, u"/antes"_s);
    EXPECT_EQ(w->edtPasta->text(), QDir::toNativeSeparators(f.dir.path()));
    // Cancelled: the folder stays.
    w->btnPasta->click();
    EXPECT_EQ(w->edtPasta->text(), QDir::toNativeSeparators(f.dir.path()));
    // Nothing left in the queue shows that the second click did ask, and did not merely leave the
    // text alone.
    EXPECT_EQ(picker.pendentes(), 0);
    delete w.data();
}
