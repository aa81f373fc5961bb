// Manufacturers' own label definitions: only a manufacturer of the company that prints its own
// labels, weight formats of digits and commas, the right checked at the write.

#include "barcode/etiqueta_custom_fabricante.h"

#include "barcode/barcode_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// A company 1 with manufacturers on both sides of the rule, a company 2 with one that qualifies
// only there, and a user 7 who holds the rights the write checks.
struct EtiquetaCustomFixture {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, stock::registerStockSchema, registerBarcodeSchema}};
    db::Database &db = t.db();

    EtiquetaCustomFixture()
    {
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'ZodeZev', 1, 6, 'S', 'S', 'S')"_s);
        // 0 and 1 read the label the usual way; 2 and above print their own.
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO,"
                " TIPO_ETIQUETA_CODEBAR) VALUES (1, 1, 'NESTLE', 2), (1, 2, 'SADIA', 1),"
                " (1, 3, 'AURORA', 0), (1, 4, 'PERDIGAO', 3), (2, 5, 'OUTRA', 2)"_s);
    }
    // A write that succeeds for manufacturers 1 and 4, with default values and the user who has
    // the right; the tests change one thing at a time to see it refused.
    GravacaoEtiquetaCustomFabricante nova(int fabricante)
    {
        return {.empresa = 1,
                .idPerson = std::nullopt,
                .codFabric = fabricante,
                .valores = PadroesEtiquetaCustomFabricante(),
                .usuario = 7};
    }
    int linhas()
    {
        return db.scalar(u"SELECT COUNT(*) FROM CE_FABRICANTE_ETIQ_PERSONALIZADA"_s).toInt();
    }
};

TEST(EtiquetaCustomFabricante, OnlyTheCompanysManufacturersThatPrintTheirOwnLabels)
{
    EtiquetaCustomFixture f;
    // Of five manufacturers two remain: 2 and 3 have types 1 and 0, and 5 is company 2's.
    const auto lista = FabricantesEtiquetaCustom(f.db, 1);
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista.at(0), qMakePair(1, u"NESTLE"_s));
    EXPECT_EQ(lista.at(1), qMakePair(4, u"PERDIGAO"_s));
    // An unsuitable manufacturer is answered with a message, not an exception, and the write
    // checks it again instead of relying on the list. 5 is refused although its type is 2, because
    // the write is for company 1. An empty message means the row was written.
    const struct {
        int fabricante;
        QString mensagem;
    } casos[] = {{0, u"Informe o fabricante!"_s},
                 {2, u"Fabricante não utiliza etiqueta personalizada!"_s},
                 {3, u"Fabricante não utiliza etiqueta personalizada!"_s},
                 {5, u"Fabricante não utiliza etiqueta personalizada!"_s},
                 {4, QString()}};
    for (const auto &c : casos)
        EXPECT_EQ(GravaEtiquetaCustomFabricante(f.db, f.nova(c.fabricante)).mensagem, c.mensagem)
            << c.fabricante;
    // Only manufacturer 4 got through.
    EXPECT_EQ(f.linhas(), 1);
    // The three columns joined: 0,0 for each weight format and S for active. In SQL a NULL in any
    // of them would make the whole text NULL, so this also shows that all three are filled.
    EXPECT_EQ(f.db.scalar(u"SELECT PESO_LIQ_FORMATO || PESO_BRT_FORMATO || ATIVO FROM"
                          " CE_FABRICANTE_ETIQ_PERSONALIZADA WHERE DT_FABRIC_INI IS NULL"_s)
                  .toString(),
              u"0,00,0S"_s);
}

TEST(EtiquetaCustomFabricante, AValueOutOfItsRuleOrAMissingRightWritesNothing)
{
    EtiquetaCustomFixture f;
    // Bad values throw, and the message must name the column. A weight format takes a comma but no
    // point or letter, a start position can't be negative, and a COD_EMP of 2 is refused because
    // the write is for company 1.
    const struct {
        const char *coluna;
        QVariant valor;
        const char *erro;
    } casos[] = {{"PESO_LIQ_FORMATO", u"0.000"_s, "PESO_LIQ_FORMATO"},
                 {"PESO_BRT_FORMATO", u"0,0a"_s, "PESO_BRT_FORMATO"},
                 {"DT_VALID_FORMATO", u"MMDDAA"_s, "DT_VALID_FORMATO"},
                 {"LOTE_FORN_INI", -1, "LOTE_FORN_INI"},
                 {"COD_EMP", 2, "COD_EMP"}};
    for (const auto &c : casos) {
        GravacaoEtiquetaCustomFabricante g = f.nova(1);
        g.valores.insert(QString::fromLatin1(c.coluna), c.valor);
        try {
            GravaEtiquetaCustomFabricante(f.db, g);
            // Reached only when the write didn't throw; the loop goes on, so the other cases are
            // still tried.
            ADD_FAILURE() << c.coluna;
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.erro))) << e.what();
        }
    }
    // The manufacturer and values are good again, so the missing right alone must stop the write.
    // INCLUIR is the one that counts, as nova() adds a row.
    f.db.exec(u"UPDATE TUSUARIOS_MENU SET INCLUIR = 'N'"_s);
    EXPECT_THROW(GravaEtiquetaCustomFabricante(f.db, f.nova(1)), Error);
    // Covers the bad values as well as the missing right: none of the attempts left a row.
    EXPECT_EQ(f.linhas(), 0);
}

} // namespace
