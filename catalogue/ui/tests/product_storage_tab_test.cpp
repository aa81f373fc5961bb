#include "catalogue/ui/product_picture_widget.h"
#include "catalogue/ui/product_storage_tab.h"

#include "catalogue/catalogue_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

struct Fixture {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema, registerCatalogueSchema}};
    db::Database &db = t.db();
    db::Dataset produto{db};

    Fixture()
    {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, FATOR_PCUBADO)"
                " VALUES (1, 10, 'ARROZ', 'UN', 300)"_s);
        produto.setSql(u"SELECT * FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 10"_s);
        produto.Open();
    }

    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
        Q_EMIT edit->editingFinished();
    }
};

} // namespace

TEST(ProductStorageTab, DimensionsGiveTheCubicWeightAndItGivesTheFactorBack)
{
    Fixture f;
    ProductStorageTab tab(f.produto);
    f.produto.Edit();
    Fixture::type(tab.dbComprimento, u"0,5"_s);
    Fixture::type(tab.dbLargura, u"0,4"_s);
    Fixture::type(tab.dbAltura, u"0,3"_s);
    EXPECT_DOUBLE_EQ(f.produto.FieldByName(u"PESO_CUBADO"_s).AsFloat(), 18);
    EXPECT_EQ(tab.dbPesoCubado->text(), u"18,000"_s);

    Fixture::type(tab.dbPesoCubado, u"12"_s);
    EXPECT_DOUBLE_EQ(f.produto.FieldByName(u"FATOR_PCUBADO"_s).AsFloat(), 200);

    Fixture::type(tab.dbAltura, u"0"_s);
    EXPECT_DOUBLE_EQ(f.produto.FieldByName(u"PESO_CUBADO"_s).AsFloat(), 0);
}

TEST(ProductStorageTab, VolumesAcceptDigitsAndCommaAndRefuseOtherText)
{
    Fixture f;
    ScriptedMessages boxes;
    ProductStorageTab tab(f.produto);
    f.produto.Edit();
    QTest::keyClicks(tab.dbedtVolumeLiquido, u"1a2.,5"_s);
    EXPECT_EQ(tab.dbedtVolumeLiquido->text(), u"12,5"_s);
    EXPECT_TRUE(tab.dbedtVolumeLiquidoExit());

    tab.dbedtVolumeBruto->setText(u"1,2,3"_s);
    EXPECT_FALSE(tab.dbedtVolumeBrutoExit());
    EXPECT_EQ(boxes.texts(), QStringList{u"Volume Bruto inválido!"_s});

    Fixture::type(tab.dbeVolumeUnid, u"lt"_s);
    EXPECT_EQ(tab.lblUnidVolumeLiquido->text(), u"LT"_s);
}

TEST(ProductPictureWidget, LoadedPictureIsScaledAndSwitchesTheLayout)
{
    Fixture f;
    ScriptedMessages boxes;
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(u"foto.png"_s);
    QImage grande(1000, 800, QImage::Format_RGB32);
    grande.fill(Qt::red);
    ASSERT_TRUE(grande.save(arquivo));

    db::Dataset fotos{f.db};
    preparaImagemProduto(fotos);
    ProductPictureWidget widget(fotos);
    widget.escolheArquivo = [&] { return arquivo; };
    int largura = 0;
    QObject::connect(&widget, &ProductPictureWidget::larguraLookupsAlterada,
                     [&](int w) { largura = w; });
    widget.CarregaImagemProduto(1, 10);
    EXPECT_EQ(widget.cxdbimgProduto->height(), 21);
    EXPECT_EQ(largura, 714);

    // Browsing: loading does nothing.
    widget.actCarregar->trigger();
    EXPECT_FALSE(ImagemTemConteudo(fotos));

    widget.setProdutoEditando(true);
    widget.actCarregar->trigger();
    ASSERT_TRUE(ImagemTemConteudo(fotos));
    EXPECT_EQ(QImage::fromData(fotos.FieldByName(u"IMAGEM"_s).Value().toByteArray()).size(),
              QSize(500, 400));
    EXPECT_EQ(widget.cxdbimgProduto->height(), 190);
    EXPECT_EQ(largura, 300);

    const QString copia = dir.filePath(u"copia.png"_s);
    widget.escolheArquivoGravacao = [&] { return copia; };
    widget.actSalvar->trigger();
    EXPECT_EQ(QImage(copia).size(), QSize(500, 400));

    widget.actRecortar->trigger();
    EXPECT_FALSE(ImagemTemConteudo(fotos));
    EXPECT_EQ(largura, 714);

    widget.escolheArquivo = [&] { return dir.filePath(u"nada.png"_s); };
    widget.actCarregar->trigger();
    EXPECT_EQ(boxes.texts().size(), 1);
}
