#include "catalogue/product_picture.h"

#include "catalogue/catalogue_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: unit UN demands a container, GFA is a container unit, CX is not, KG demands none;
// product 10 (UN) is being edited; 20 is a bottle (GFA), 30 a box (CX), 40 has no unit row.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema, registerCatalogueSchema}};
    db::Database &db = t.db();
    db::Dataset produto{db};

    Fixture()
    {
        db.exec(u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO, EXIGE_VASILHAME,"
                " VASILHAME) VALUES (1, 'UN', 'UNIDADE', 'S', 'N'),"
                " (1, 'GFA', 'GARRAFA', 'N', 'S'), (1, 'CX', 'CAIXA', 'N', 'N'),"
                " (1, 'KG', 'QUILO', 'N', 'N')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID,"
                " COD_PROD_VASILHAME) VALUES (1, 10, 'CERVEJA', 'UN', 20),"
                " (1, 20, 'GARRAFA 600ML', 'GFA', NULL), (1, 30, 'CAIXA', 'CX', NULL),"
                " (1, 40, 'SEM UNIDADE', 'ZZ', NULL), (2, 50, 'OUTRA EMPRESA', 'GFA', NULL)"_s);
        db.exec(u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, VASILHAME) VALUES (2, 'GFA', 'S')"_s);
        produto.setSql(u"SELECT * FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 10"_s);
        produto.Open();
    }
};

QImage imagem(int largura, int altura)
{
    QImage image(largura, altura, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image;
}

} // namespace

struct CubageCase {
    double comprimento, largura, altura, fator;
    double pesoCubado;
};

class ProductCubage : public ::testing::TestWithParam<CubageCase> {};

TEST_P(ProductCubage, CubicWeightIsTheVolumeTimesTheFactor)
{
    const CubageCase c = GetParam();
    EXPECT_DOUBLE_EQ(PesoCubado(c.largura, c.comprimento, c.altura, c.fator), c.pesoCubado);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProductCubage,
                         ::testing::Values(CubageCase{0.5, 0.4, 0.3, 300, 18.0},
                                           CubageCase{0, 0.4, 0.3, 300, 0}, // a dimension 0
                                           CubageCase{1.2345, 0.5, 0.5, 300, 92.588},
                                           CubageCase{0.5, 0.4, 0.3, 0, 0}));

TEST(ProductPicture, FactorComesBackFromTheCubicWeightOnlyWhenAllAreAboveZero)
{
    EXPECT_EQ(FatorCubagem(18, 0.4, 0.5, 0.3), std::optional<double>(300.0));
    EXPECT_EQ(FatorCubagem(10, 0.4, 0.5, 0.3), std::optional<double>(166.667));
    EXPECT_FALSE(FatorCubagem(0, 0.4, 0.5, 0.3));
    EXPECT_FALSE(FatorCubagem(18, 0.4, 0, 0.3));
}

TEST(ProductPicture, CubageOnTheRecordOnlyWhileEditing)
{
    Fixture f;
    EXPECT_FALSE(CalculaPesoCubado(f.produto));
    f.produto.Edit();
    f.produto.FieldByName(u"COMPRIMENTO_PCUBADO"_s).SetAsFloat(0.5);
    f.produto.FieldByName(u"LARGURA_PCUBADO"_s).SetAsFloat(0.4);
    f.produto.FieldByName(u"ALTURA_PCUBADO"_s).SetAsFloat(0.3);
    f.produto.FieldByName(u"FATOR_PCUBADO"_s).SetAsFloat(300);
    EXPECT_TRUE(CalculaPesoCubado(f.produto));
    EXPECT_DOUBLE_EQ(f.produto.FieldByName(u"PESO_CUBADO"_s).AsFloat(), 18);

    f.produto.FieldByName(u"FATOR_PCUBADO"_s).SetAsFloat(1);
    EXPECT_TRUE(CalculaFatorCubagem(f.produto));
    EXPECT_DOUBLE_EQ(f.produto.FieldByName(u"FATOR_PCUBADO"_s).AsFloat(), 300);

    // Changing a dimension to 0 sets the cubic weight to 0, and the factor is left alone.
    f.produto.FieldByName(u"ALTURA_PCUBADO"_s).Clear();
    EXPECT_TRUE(CalculaPesoCubado(f.produto));
    EXPECT_DOUBLE_EQ(f.produto.FieldByName(u"PESO_CUBADO"_s).AsFloat(), 0);
    EXPECT_FALSE(CalculaFatorCubagem(f.produto));
    EXPECT_DOUBLE_EQ(f.produto.FieldByName(u"FATOR_PCUBADO"_s).AsFloat(), 300);
}

TEST(ProductPicture, VolumesTakeDigitsAndTheCommaOnly)
{
    for (QChar c : u"0123456789,\b"_s)
        EXPECT_TRUE(TeclaVolumeAceita(c)) << int(c.unicode());
    for (QChar c : u".-a "_s)
        EXPECT_FALSE(TeclaVolumeAceita(c)) << int(c.unicode());
    EXPECT_TRUE(VolumeValido(QString()));
    EXPECT_TRUE(VolumeValido(u"12,5"_s));
    EXPECT_FALSE(VolumeValido(u"1,2,5"_s));
    EXPECT_FALSE(VolumeValido(u","_s));
}

TEST(ProductPicture, LargerPicturesAreScaledDownToFitWithTheirProportions)
{
    struct Case {
        int w, h, ew, eh;
    };
    for (const Case c : {Case{1000, 500, 500, 250}, Case{600, 1200, 250, 500},
                         Case{500, 500, 500, 500}, Case{120, 80, 120, 80}}) {
        const QImage stored = QImage::fromData(ImagemParaGravacao(imagem(c.w, c.h)), "PNG");
        EXPECT_EQ(stored.size(), QSize(c.ew, c.eh)) << c.w << "x" << c.h;
    }
    EXPECT_TRUE(ImagemParaGravacao(QImage()).isEmpty());
}

TEST(ProductPicture, LayoutFollowsWhetherThereIsAPicture)
{
    EXPECT_EQ(AjustaLayoutImagem(false).alturaImagem, 21);
    EXPECT_EQ(AjustaLayoutImagem(false).larguraLookups, 714);
    EXPECT_EQ(AjustaLayoutImagem(true).alturaImagem, 190);
    EXPECT_EQ(AjustaLayoutImagem(true).larguraLookups, 300);
}

TEST(ProductPicture, PictureIsStoredAsPictureOneAndRemovedWhenCleared)
{
    Fixture f;
    db::Dataset fotos{f.db};
    preparaImagemProduto(fotos);
    ASSERT_TRUE(CarregaImagemProduto(fotos, 1, 10));
    EXPECT_FALSE(ImagemTemConteudo(fotos));

    const QByteArray png = ImagemParaGravacao(imagem(800, 400));
    EXPECT_FALSE(DefineImagemProduto(fotos, png, false)); // product not being edited
    ASSERT_TRUE(DefineImagemProduto(fotos, png, true));
    EXPECT_TRUE(ImagemTemConteudo(fotos));
    GravaImagemProduto(fotos, 1, 10);
    EXPECT_EQ(f.db.scalar(u"SELECT COD_IMAGEM FROM CE_PRODUTOS_IMAGENS WHERE COD_EMP = 1 AND"
                          " COD_PROD = 10"_s)
                  .toInt(),
              1);
    ASSERT_TRUE(CarregaImagemProduto(fotos, 1, 10));
    EXPECT_EQ(QImage::fromData(fotos.FieldByName(u"IMAGEM"_s).Value().toByteArray(), "PNG").size(),
              QSize(500, 250));

    ASSERT_TRUE(DefineImagemProduto(fotos, QByteArray(), true));
    GravaImagemProduto(fotos, 1, 10);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS_IMAGENS"_s).toInt(), 0);
}

TEST(ProductPicture, PictureReadFailureIsShown)
{
    Fixture f;
    ScriptedMessages boxes;
    f.db.exec(u"DROP TABLE CE_PRODUTOS_IMAGENS"_s);
    db::Dataset fotos{f.db};
    preparaImagemProduto(fotos);
    EXPECT_FALSE(CarregaImagemProduto(fotos, 1, 10));
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(
        boxes.last().text.startsWith(u"Erro ao carregar a imagem do produto! Msg.Original: "_s));
}

TEST(ProductPicture, ContainerBoxShowsOnlyForUnitsThatDemandOne)
{
    Fixture f;
    ScriptedMessages boxes;
    EstadoVasilhame e = AtualizaVasilhame(f.db, f.produto, 1, u"20"_s);
    EXPECT_TRUE(e.caixaVisivel);
    EXPECT_EQ(e.descricao, u"GARRAFA 600ML"_s);

    // A unit that does not demand a container hides the box, whatever the stored code.
    f.db.exec(u"UPDATE CE_PRODUTOS SET UNID = 'KG' WHERE COD_EMP = 1 AND COD_PROD = 10"_s);
    f.produto.Close();
    f.produto.Open();
    e = AtualizaVasilhame(f.db, f.produto, 1, u"20"_s);
    EXPECT_FALSE(e.caixaVisivel);
    // Browsing an unknown code only empties the description.
    e = AtualizaVasilhame(f.db, f.produto, 1, u"999"_s);
    EXPECT_TRUE(e.descricao.isEmpty());
    EXPECT_TRUE(boxes.texts().isEmpty());
}

struct ContainerCase {
    const char *typed;
    const char *message; // nullptr: none
    bool kept;           // COD_PROD_VASILHAME keeps its value
    const char *descricao;
};

class ProductContainer : public ::testing::TestWithParam<ContainerCase> {};

TEST_P(ProductContainer, WhileEditingTheContainerMustBeOfAContainerUnit)
{
    const ContainerCase c = GetParam();
    Fixture f;
    ScriptedMessages boxes;
    f.produto.Edit();
    if (*c.typed)
        f.produto.FieldByName(u"COD_PROD_VASILHAME"_s).SetAsString(QString::fromUtf8(c.typed));
    else
        f.produto.FieldByName(u"COD_PROD_VASILHAME"_s).Clear();
    const EstadoVasilhame e = AtualizaVasilhame(f.db, f.produto, 1, QString::fromUtf8(c.typed));
    EXPECT_EQ(e.descricao, QString::fromUtf8(c.descricao));
    EXPECT_EQ(boxes.texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
    EXPECT_EQ(e.focaCodigo, c.message != nullptr);
    EXPECT_EQ(f.produto.FieldByName(u"COD_PROD_VASILHAME"_s).IsNull(), !c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProductContainer,
    ::testing::Values(
        ContainerCase{"20", nullptr, true, "GARRAFA 600ML"},
        ContainerCase{"30", "A unidade do produto não possuí controle de vasilhame", false, ""},
        ContainerCase{"999", "Produto não encontrado", false, ""},
        ContainerCase{"40", "Produto não encontrado", false, ""}, // its unit is not registered
        ContainerCase{"50", "Produto não encontrado", false, ""}, // another company's
        ContainerCase{"", nullptr, false, ""}));
