#include "catalogue/product_barcodes.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: product 10 "ARROZ 5KG" (EAN 7891000000017, box 17891000000014) being edited, with
// the auxiliary row 789100000999 ×12 CX; product 20 "FEIJAO 1KG" (EAN 7892000000016) with the
// auxiliary row 7899999000011 ×6 FD and the row "10" (its text equal to product 10's code).
struct Fixture {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema},
                   u"CREATE TABLE VD_PARAMETRO (TIPO_PESQ_PROD INTEGER);"
                   " CREATE TABLE NF_PARAMETROS (COD_EMP INTEGER NOT NULL,"
                   " CONSIDERA_CODPROD_ALFANUMERICO CHAR(1), PRIMARY KEY (COD_EMP))"_s};
    db::Database &db = t.db();
    db::Dataset rows{db};
    CodigosBarrasProduto codes{db, rows};
    int refusals = 0;

    Fixture()
    {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PROCODBAR, PROCODBARPE,"
                " CODBARRAS, COD_PROD_STRING) VALUES"
                " (1, 10, 'ARROZ 5KG', '7891000000017', '17891000000014', '10', 'ARZ-5'),"
                " (1, 20, 'FEIJAO 1KG', '7892000000016', NULL, '20', 'FEI-1')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS_COD_BARRAS (COD_EMP, COD_PROD, COD_BARRAS, FATOR, UNID,"
                " TRIB_NFE, TIPO_CALC, UTILIZA_NEOGRID) VALUES"
                " (1, 10, '789100000999', 12, 'CX', 'S', 'M', 'N'),"
                " (1, 20, '7899999000011', 6, 'FD', 'N', 'D', 'N'),"
                " (1, 20, '10', 1, 'UN', 'N', 'D', 'N')"_s);
        parameters(0, u"S"_s);
        codes.aoRecusar = [this] { ++refusals; };
        EXPECT_TRUE(codes.CarregaCodigosBarras(1, 10));
    }

    void parameters(int searchMode, const QString &duplicateEan)
    {
        db.exec(u"DELETE FROM VD_PARAMETRO"_s);
        db.exec(u"DELETE FROM CE_PARAMETRO"_s);
        db.exec(u"INSERT INTO VD_PARAMETRO (TIPO_PESQ_PROD) VALUES (?)"_s, {searchMode});
        db.exec(u"INSERT INTO CE_PARAMETRO (HAB_CAD_DUP_EAN) VALUES (?)"_s, {duplicateEan});
    }

    void type(const QString &code, double factor, const QString &unit)
    {
        rows.Append();
        rows.FieldByName(u"COD_BARRAS"_s).SetValue(code);
        rows.FieldByName(u"FATOR"_s).SetValue(factor);
        rows.FieldByName(u"UNID"_s).SetValue(unit);
    }

    // Posts the typed row: true when accepted.
    bool post() { return codes.PostaPendente(); }

    int count(const QString &sql, const QVariantList &values = {})
    {
        return db.scalar(sql, values).toInt();
    }
};

const QString kOtherProduct = u"Código de Barras já cadastrado no produto: 20-FEIJAO 1KG."_s;
const QString kOwnProduct = u"Código de Barras já cadastrado no produto: 10-ARROZ 5KG."_s;

TEST(ProductBarcodes, PostChecksFollowTheSearchModeAndTheDuplicateEanFlag)
{
    const struct {
        int mode;
        const char *duplicateEan;
        const char *code;
        double factor;
        const char *unit;
        QString message; // empty: accepted
    } cases[] = {
        // within the product's own list: same code, factor and unit only
        {0, "S", "789100000999", 12, "CX", u"Código de barras, fator e unidade já cadastrados!"_s},
        {0, "S", "789100000999", 24, "CX", {}},
        // required values
        {0, "S", "   ", 1, "UN", u"Informe o Código de Barras."_s},
        {0, "S", "111", 0, "UN", u"Informe o Fator."_s},
        {0, "S", "111", -2, "UN", u"Informe o Fator."_s},
        {0, "S", "111", 1, " ", u"Informe a Unidade."_s},
        // another product's (or its own) main or boxing bar code
        {1, "S", "7892000000016", 1, "UN", kOtherProduct},
        {1, "S", "7891000000017", 1, "UN", kOwnProduct},
        {0, "N", " 17891000000014 ", 1, "UN", kOwnProduct},
        {0, "S", "7891000000017", 1, "UN", {}},
        {0, "", "7891000000017", 1, "UN", {}},
        {2, "N", "7892000000016", 1, "UN", {}},
        // another product's auxiliary code, whatever the mode
        {0, "S", "7899999000011", 1, "UN", kOtherProduct},
        {2, "S", "7899999000011 ", 3, "PC", kOtherProduct},
        // the product's own code as text, though product 20 holds the same text
        {1, "N", "10", 1, "KG", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        Fixture f;
        f.parameters(c.mode, QString::fromUtf8(c.duplicateEan));
        ScriptedMessages boxes;
        f.type(QString::fromUtf8(c.code), c.factor, QString::fromUtf8(c.unit));
        const bool accepted = f.post();
        EXPECT_EQ(accepted, c.message.isEmpty());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(f.rows.State(), db::DatasetState::Browse);
            EXPECT_EQ(f.rows.RecordCount(), 2);
        } else {
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text, c.message);
            EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
            EXPECT_EQ(f.refusals, 1);
            // the refused row stays as typed, to be corrected or cancelled
            EXPECT_EQ(f.rows.State(), db::DatasetState::Insert);
            EXPECT_EQ(f.rows.FieldByName(u"COD_BARRAS"_s).AsString(), QString::fromUtf8(c.code));
            EXPECT_EQ(f.rows.RecordCount(), 1);
        }
    }
}

TEST(ProductBarcodes, EmptyCalculationTypeAndNfeFlagTakeTheirDefaults)
{
    Fixture f;
    f.type(u"222"_s, 6, u"FD"_s);
    ASSERT_TRUE(f.post());
    EXPECT_EQ(f.rows.FieldByName(u"TIPO_CALC"_s).AsString(), u"D"_s);
    EXPECT_EQ(f.rows.FieldByName(u"TRIB_NFE"_s).AsString(), u"N"_s);

    f.type(u"333"_s, 2, u"PC"_s);
    f.rows.FieldByName(u"TIPO_CALC"_s).SetValue(u"M"_s);
    f.rows.FieldByName(u"TRIB_NFE"_s).SetValue(u"S"_s);
    ASSERT_TRUE(f.post());
    EXPECT_EQ(f.rows.FieldByName(u"TIPO_CALC"_s).AsString(), u"M"_s);
    EXPECT_EQ(f.rows.FieldByName(u"TRIB_NFE"_s).AsString(), u"S"_s);
}

TEST(ProductBarcodes, AnEditedRowIsCheckedButNotAgainstItself)
{
    Fixture f;
    ScriptedMessages boxes;
    f.rows.First();
    f.rows.Edit();
    f.rows.FieldByName(u"TIPO_CALC"_s).SetValue(u"D"_s);
    EXPECT_TRUE(f.post());
    f.rows.Edit();
    f.rows.FieldByName(u"COD_BARRAS"_s).SetValue(u"7899999000011"_s);
    EXPECT_FALSE(f.post());
    EXPECT_EQ(boxes.texts(), QStringList{kOtherProduct});
    EXPECT_EQ(f.rows.State(), db::DatasetState::Edit);
}

TEST(ProductBarcodes, SaveStampsTheFinalKeyAndWritesEveryChangeInOneBatch)
{
    Fixture f;
    // A new product: its rows are typed under code 0 and stamped with the final code.
    ASSERT_TRUE(f.codes.CarregaCodigosBarras(1, 0));
    EXPECT_EQ(f.rows.RecordCount(), 0);
    f.type(u"444"_s, 12, u"CX"_s);
    ASSERT_TRUE(f.post());
    f.type(u"555"_s, 1, u"UN"_s);
    ASSERT_TRUE(f.post());
    f.codes.GravaCodigosBarras(1, 30);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS_COD_BARRAS WHERE COD_EMP = 1 AND"
                      " COD_PROD = 30 AND TIPO_CALC = 'D' AND TRIB_NFE = 'N'"_s),
              2);
    EXPECT_FALSE(f.rows.UpdatesPending());

    // An existing product: an edit and a deletion.
    ASSERT_TRUE(f.codes.CarregaCodigosBarras(1, 20));
    ASSERT_TRUE(f.rows.Locate(u"COD_BARRAS"_s, u"10"_s));
    f.rows.Delete();
    f.rows.First();
    f.rows.Edit();
    f.rows.FieldByName(u"FATOR"_s).SetValue(8.0);
    ASSERT_TRUE(f.post());
    f.codes.GravaCodigosBarras(1, 20);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS_COD_BARRAS WHERE COD_PROD = 20"_s), 1);
    EXPECT_EQ(f.count(u"SELECT FATOR FROM CE_PRODUTOS_COD_BARRAS WHERE COD_PROD = 20"_s), 8);
}

TEST(ProductBarcodes, ARowPendingAtTheSaveIsPostedWithItsChecksOrStopsTheSave)
{
    Fixture f;
    {
        // Typed and not left: kept, not dropped.
        f.type(u"666"_s, 3, u"PC"_s);
        f.codes.GravaCodigosBarras(1, 10);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS_COD_BARRAS WHERE COD_PROD = 10"
                          " AND COD_BARRAS = '666' AND FATOR = 3 AND UNID = 'PC'"_s),
                  1);
    }
    {
        // Refused: the save stops and the row stays as typed.
        ScriptedMessages boxes;
        f.type(u"7899999000011"_s, 1, u"UN"_s);
        EXPECT_THROW(f.codes.GravaCodigosBarras(1, 10), db::AbortError);
        EXPECT_EQ(boxes.texts(), QStringList{kOtherProduct});
        EXPECT_EQ(f.rows.State(), db::DatasetState::Insert);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS_COD_BARRAS WHERE COD_PROD = 10"_s), 2);
    }
}

TEST(ProductBarcodes, CancelDiscardsTheCachedChanges)
{
    Fixture f;
    f.type(u"777"_s, 2, u"PC"_s);
    ASSERT_TRUE(f.post());
    f.type(u"888"_s, 2, u"PC"_s);
    f.codes.Descarta();
    EXPECT_FALSE(f.rows.UpdatesPending());
    EXPECT_EQ(f.rows.RecordCount(), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS_COD_BARRAS WHERE COD_PROD = 10"_s), 1);
}

TEST(ProductBarcodes, LoadingKeepsTheCurrentProductsRowsAndReportsFailures)
{
    Fixture f;
    f.rows.First();
    f.rows.Edit();
    f.rows.FieldByName(u"UNID"_s).SetValue(u"FD"_s);
    ASSERT_TRUE(f.post());
    // The same product again: the cached edit stays.
    ASSERT_TRUE(f.codes.CarregaCodigosBarras(1, 10));
    EXPECT_EQ(f.rows.FieldByName(u"UNID"_s).AsString(), u"FD"_s);
    EXPECT_EQ(f.rows.FieldByName(u"COD_BARRAS"_s).DisplayLabel(), u"Código do Produto"_s);
    EXPECT_FALSE(f.rows.FieldByName(u"COD_EMP"_s).Visible());

    ASSERT_TRUE(f.codes.CarregaCodigosBarras(1, 20));
    EXPECT_EQ(f.rows.RecordCount(), 2);

    ScriptedMessages boxes;
    f.db.exec(u"DROP TABLE CE_PRODUTOS_COD_BARRAS"_s);
    EXPECT_FALSE(f.codes.CarregaCodigosBarras(1, 10));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(
        u"Erro ao pesquisar Códigos de Barras Auxiliares. Msg Orig.: "_s));
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
}

TEST(ProductBarcodes, AtMostOneRowForNeogrid)
{
    Fixture f;
    EXPECT_TRUE(f.codes.ValidaUnidadesNeogrid());
    f.rows.First();
    f.rows.Edit();
    f.rows.FieldByName(u"UTILIZA_NEOGRID"_s).SetValue(u"S"_s);
    ASSERT_TRUE(f.post());
    EXPECT_TRUE(f.codes.ValidaUnidadesNeogrid());

    f.type(u"999"_s, 1, u"UN"_s);
    f.rows.FieldByName(u"UTILIZA_NEOGRID"_s).SetValue(u"S"_s);
    ASSERT_TRUE(f.post());
    ScriptedMessages boxes;
    EXPECT_FALSE(f.codes.ValidaUnidadesNeogrid());
    EXPECT_EQ(boxes.texts(), QStringList{u"Não é permitido gravar mais de um cadastro de Múltiplas"
                                         " Unidades para utilização Neogrid!"_s});
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    EXPECT_EQ(f.refusals, 1);
}

TEST(ProductBarcodes, AlphanumericCode)
{
    const struct {
        const char *flag; // CONSIDERA_CODPROD_ALFANUMERICO; nullptr: no row
        int altered;
        const char *typed;
        bool accepted;
        const char *stored;
        QString message;
    } cases[] = {
        {nullptr, 0, " 0 ", true, "55", {}},
        {"N", 0, "", true, "55", {}},
        {"N", 0, " ABC-1 ", true, "ABC-1", {}},
        {"N", 0, "FEI-1", true, "FEI-1", {}}, // not unique unless required
        {"S", 0, "  ", false, "", u"Informe o códido de produto alfanumérico !"_s},
        {"S", 0, "FEI-1", false, "FEI-1",
         u"Código do produto alfanumérico já informado no cadastro de produto:20"_s},
        {"S", 10, "FEI-1", false, "FEI-1",
         u"Código do produto alfanumérico já informado no cadastro de produto:20"_s},
        {"S", 10, "ARZ-5", true, "ARZ-5", {}}, // its own code while altered
        {"S", 0, "ARZ-5", false, "ARZ-5",
         u"Código do produto alfanumérico já informado no cadastro de produto:10"_s},
        {"S", 0, "0", true, "0", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Fixture f;
        if (c.flag)
            f.db.exec(u"INSERT INTO NF_PARAMETROS (COD_EMP, CONSIDERA_CODPROD_ALFANUMERICO)"
                      " VALUES (1, ?)"_s,
                      {QString::fromUtf8(c.flag)});
        ScriptedMessages boxes;
        QString stored, refusal = u"antes"_s;
        EXPECT_EQ(ValidaCodigoAlfanumerico(f.db, 1, c.altered, QString::fromUtf8(c.typed), u"55"_s,
                                           stored, refusal),
                  c.accepted);
        EXPECT_EQ(stored, QString::fromUtf8(c.stored));
        EXPECT_EQ(refusal, c.message);
        // The save shows the refusal once its transaction has rolled back.
        EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    }
}

TEST(ProductBarcodes, CodeColumnOfTheList)
{
    Fixture f;
    EXPECT_TRUE(ExibeCodigoAlfanumerico(f.db)); // empty: anything but 'N'
    f.db.exec(u"UPDATE CE_PARAMETRO SET EXIBE_COD_PROD_ALFANUMERICO = 'N'"_s);
    EXPECT_FALSE(ExibeCodigoAlfanumerico(f.db));
    f.db.exec(u"UPDATE CE_PARAMETRO SET EXIBE_COD_PROD_ALFANUMERICO = 'S'"_s);
    EXPECT_TRUE(ExibeCodigoAlfanumerico(f.db));
}

TEST(ProductBarcodes, Gs1HelpText)
{
    EXPECT_TRUE(msgAjudaGS1().startsWith(
        u"Licença GS1 Brasil da empresa que gerou o código de barras do produto. \nEste código"_s));
    EXPECT_TRUE(msgAjudaGS1().endsWith(
        u"GS1 Brasil.\n\nUtilização no sistema: impressão de etiqueta GS1-128, compondo o código"
        " SSCC (Código de série da unidade logística)"_s));
}

} // namespace
