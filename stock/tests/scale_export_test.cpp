#include "stock/scale_export.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "pricing/pricing_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: three exported products (sold by KG, with an accented name and a list price that
// rounds, with a label as long as the register keeps), two left out (no label, no ICMS); company 2
// has a product of its own that must never appear.
void seed(db::Database &db)
{
    db.exec(
        u"INSERT INTO CE_LOCAL (COD_EMP, COD_LOCAL, DESCRICAO, HAB_CAPTPESO_SEPAUT)"
        " VALUES (1, 1, 'FRIOS', 'N'), (1, 2, 'PADARIA', 'S'), (1, 3, 'FRIOS E EMBUTIDOS', 'N'),"
        " (2, 1, 'OUTRA', 'N')"_s);
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, UNID, ABREV, VR_VENDA, TMP_VIDA,"
            " LOCALIZA, INC_ICM) VALUES"
            " (1, 1, 'KG', 'QUEIJO MUSSARELA', 12.34, 30, 1, 'S'),"
            " (1, 2, 'UN', 'PÃO FRANCÊS', 1.5, NULL, 2, 'S'),"
            " (1, 15, 'PC', 'LINGUIÇA TOSCANA DEFUM', 7.995, 120, 3, 'S'),"
            " (1, 4, 'UN', '', 3, 0, 1, 'S'),"
            " (1, 5, 'UN', 'SEM ICMS', 3, 0, 1, 'N'),"
            " (2, 3, 'UN', 'OUTRA EMPRESA', 9.99, 0, 1, 'S')"_s);
    db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO) VALUES"
            " (1, '001', 'VAREJO', 'S'), (1, '002', 'ANTIGA', 'N'), (2, '003', 'OUTRA', 'S')"_s);
    db.exec(
        u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA, ATIVO) VALUES"
        " (1, '001', 2, 5.4349, 'S'), (1, '001', 1, 99, 'N'), (1, '002', 15, 50, 'S'),"
        " (2, '001', 2, 77, 'S')"_s);
}

struct Fixture {
    TestDatabase t{{app::registerAppSchema, registerStockSchema, pricing::registerPricingSchema}};
    QTemporaryDir dir;
    ScriptedMessages boxes;
    Fixture() { seed(t.db()); }

    ScaleExportRequest request(ScaleBrand brand, const QString &list = u"001-VAREJO"_s,
                               ScaleLabelType type = ScaleLabelType::Price) const
    {
        ScaleExportRequest r;
        r.folder = dir.path();
        r.brand = brand;
        r.priceListEntry = list;
        r.labelType = type;
        return r;
    }
    QByteArray file(const QString &name) const
    {
        QFile f(QDir(dir.path()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QList<QByteArray> productLines() const { return file(u"CADTXT.TXT"_s).split('\n'); }
};

QByteArray expected(const QString &name)
{
    QFile f(QStringLiteral(TARVO_TEST_DATA "/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing fixture>");
}

} // namespace

TEST(ScaleExport, PriceListsStartWithNoneThenTheCompanysActiveLists)
{
    TestDatabase t({app::registerAppSchema, registerStockSchema, pricing::registerPricingSchema});
    seed(t.db());
    EXPECT_EQ(CarregaListasPreco(t.db(), 1),
              (QStringList{u"000-Nenhuma lista de preço"_s, u"001-VAREJO"_s}));
    EXPECT_EQ(priceListCodeOf(u"000-Nenhuma lista de preço"_s), u"000"_s);
    EXPECT_EQ(priceListCodeOf(u"001-VAREJO-ATACADO"_s), u"001"_s);
}

TEST(ScaleExport, FilesMatchTheExpectedBytes)
{
    const struct {
        ScaleBrand brand;
        const char *products;
        const char *sectors;
    } cases[] = {
        {ScaleBrand::Filizola, "scale_filizola_products.txt", "scale_filizola_sectors.txt"},
        {ScaleBrand::Toledo, "scale_toledo_products.txt", "scale_toledo_sectors.txt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.products);
        Fixture f;
        exportScaleFiles(f.t.db(), 1, f.request(c.brand));
        EXPECT_EQ(f.file(u"CADTXT.TXT"_s), expected(QString::fromLatin1(c.products)));
        EXPECT_EQ(f.file(u"SETORTXT.TXT"_s), expected(QString::fromLatin1(c.sectors)));
        EXPECT_EQ(f.boxes.texts(), QStringList{u"Geração completa"_s});
        EXPECT_FALSE(f.file(u"CADTXT.TXT"_s).contains("OUTRA EMPRESA"));
    }
}

TEST(ScaleExport, WithoutAListTheProductsOwnPriceIsWritten)
{
    Fixture f;
    ScaleExportRequest r = f.request(ScaleBrand::Filizola, u"000-Nenhuma lista de preço"_s);
    r.productsFile = u"P.TXT"_s;
    r.sectorsFile = u"S.TXT"_s;
    exportScaleFiles(f.t.db(), 1, r);
    const QList<QByteArray> lines = f.file(u"P.TXT"_s).split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1].mid(29, 7), "0000150");
    EXPECT_TRUE(QFile::exists(QDir(f.dir.path()).filePath(u"S.TXT"_s)));
}

TEST(ScaleExport, WeightLabelsSkipPlacesWithAutomaticWeighingAndWriteAFixedPrice)
{
    Fixture f;
    exportScaleFiles(f.t.db(), 1,
                     f.request(ScaleBrand::Filizola, u"001-VAREJO"_s, ScaleLabelType::Weight));
    const QList<QByteArray> lines = f.productLines();
    ASSERT_EQ(lines.size(), 3); // two products and the empty tail after the last CR LF
    EXPECT_TRUE(lines[0].startsWith("000001P"));
    EXPECT_EQ(lines[0].mid(29, 7), "0000100");
    EXPECT_TRUE(lines[1].startsWith("000015U"));
    EXPECT_EQ(lines[1].mid(29, 7), "0000100");
    EXPECT_EQ(f.file(u"SETORTXT.TXT"_s),
              "FRIOS       0000010001000\r\nFRIOS E EMBUTIDOS0000150002000\r\n");
}

TEST(ScaleExport, AProductWithoutPriceIsReportedAndSkippedKeepingItsNumber)
{
    Fixture f;
    f.t.db().exec(u"UPDATE CE_PRODUTOS SET VR_VENDA = NULL WHERE COD_EMP = 1 AND COD_PROD = 1"_s);
    exportScaleFiles(f.t.db(), 1, f.request(ScaleBrand::Filizola, u"000-Nenhuma lista de preço"_s));
    EXPECT_EQ(
        f.boxes.texts(),
        (QStringList{u"Erro em 1-QUEIJO MUSSARELA Msg.Original :Produto sem preço de venda."_s,
                     u"Geração completa"_s}));
    const QList<QByteArray> sectors = f.file(u"SETORTXT.TXT"_s).split('\n');
    ASSERT_EQ(sectors.size(), 3);
    EXPECT_EQ(sectors[0], "PADARIA     0000020002000\r");
    EXPECT_TRUE(f.file(u"CADTXT.TXT"_s).startsWith("000002U"));
}

TEST(ScaleExport, AFolderThatCannotBeWrittenStopsTheExport)
{
    Fixture f;
    ScaleExportRequest r = f.request(ScaleBrand::Toledo);
    r.folder = QDir(f.dir.path()).filePath(u"missing"_s);
    EXPECT_THROW(exportScaleFiles(f.t.db(), 1, r), Error);
    EXPECT_TRUE(f.boxes.texts().isEmpty());
}

TEST(ScaleExport, OnlyTheCurrentCompanysProductsAreExported)
{
    Fixture f;
    exportScaleFiles(f.t.db(), 2, f.request(ScaleBrand::Filizola));
    EXPECT_EQ(f.file(u"CADTXT.TXT"_s), "000003UOUTRA EMPRESA         0000999000\r\n");
    EXPECT_EQ(f.file(u"SETORTXT.TXT"_s), "OUTRA       0000030001000\r\n");
}
