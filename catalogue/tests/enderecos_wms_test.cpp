#include "catalogue/enderecos_wms.h"

#include "catalogue/catalogue_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;

namespace {

// User 5 holds the addresses' rights in companies 1 and 2.
struct EnderecosFixture {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, stock::registerStockSchema, registerCatalogueSchema}};
    db::Database &db = t.db();
    EnderecosFixture()
    {
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 5, 'ZodeZev', 6, 1, 'S', 'S', 'S'),"
                " (2, 5, 'ZodeZev', 6, 1, 'S', 'S', 'S')"_s);
    }
    ResultadoEnderecoWms grava(int empresa, const QString &endereco,
                               std::optional<int> codInt = std::nullopt)
    {
        return GravaEnderecoWms(db, {.empresa = empresa, .codInt = codInt, .endereco = endereco,
                                     .obs = QString(), .usuario = 5, .apelidoUsuario = u"ANA"_s});
    }
};

TEST(EnderecosWms, OneAddressOncePerCompany)
{
    EnderecosFixture f;
    const ResultadoEnderecoWms a = f.grava(1, u"A-01"_s);
    ASSERT_TRUE(a.mensagem.isEmpty());
    EXPECT_EQ(f.db.scalar(u"SELECT OCUPADO FROM WMS_WAREHOUSE WHERE COD_INT = ?"_s, {a.codInt})
                  .toString(),
              u"N"_s);
    EXPECT_EQ(f.grava(1, u" A-01 "_s).mensagem, u"Endereço já cadastrado!"_s);
    const ResultadoEnderecoWms outra = f.grava(2, u"A-01"_s);
    EXPECT_TRUE(outra.mensagem.isEmpty());
    EXPECT_NE(outra.codInt, a.codInt);
    const ResultadoEnderecoWms b = f.grava(1, u"A-02"_s);
    EXPECT_EQ(f.grava(1, u"A-01"_s, b.codInt).mensagem, u"Endereço já cadastrado!"_s);
    EXPECT_TRUE(f.grava(1, u"A-01"_s, a.codInt).mensagem.isEmpty()); // its own text again
    EXPECT_TRUE(EnderecoWmsExiste(f.db, 1, u"A-02"_s));
    EXPECT_FALSE(EnderecoWmsExiste(f.db, 1, u"a-02"_s));
    EXPECT_FALSE(EnderecoWmsExiste(f.db, 3, u"A-01"_s));
    // The database's key keeps a second row out even past the check.
    EXPECT_ANY_THROW(f.db.exec(u"INSERT INTO WMS_WAREHOUSE (COD_EMP, COD_INT, ENDERECO) VALUES"
                               " (1, 99, 'A-02')"_s));
}

TEST(EnderecosWms, BlankTooLongOrWithoutTheRightIsRefused)
{
    EnderecosFixture f;
    EXPECT_EQ(f.grava(1, u"   "_s).mensagem, u"Informe o Endereço."_s);
    EXPECT_THROW(f.grava(1, QString(101, u'X')), Error);
    EXPECT_THROW(f.grava(3, u"A-01"_s), Error);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM WMS_WAREHOUSE"_s).toInt(), 0);
}

} // namespace
