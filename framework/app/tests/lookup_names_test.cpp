#include "framework/app/app_schema.h"
#include "framework/app/lookup_lists.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// The registers' name columns only; each area declares the whole tables.
const QString registersDdl = uR"(
CREATE TABLE TCLIENTES (COD_EMP INTEGER NOT NULL, COD_CLI INTEGER NOT NULL,
  RAZAO_SOCIAL VARCHAR(60), NOME_FANTASIA VARCHAR(40), PRIMARY KEY (COD_EMP, COD_CLI));
CREATE TABLE TFORNECEDOR (COD_EMP INTEGER NOT NULL, COD_FORN INTEGER NOT NULL,
  RAZAO_SOCIAL VARCHAR(60), FANTASIA VARCHAR(40), PRIMARY KEY (COD_EMP, COD_FORN));
CREATE TABLE CE_PRODUTOS (COD_EMP INTEGER NOT NULL, COD_PROD INTEGER NOT NULL,
  DESCRICAO VARCHAR(60), PRIMARY KEY (COD_EMP, COD_PROD));
CREATE TABLE VD_VENDEDOR (COD_EMP INTEGER NOT NULL, COD_VEND INTEGER NOT NULL,
  NOME VARCHAR(40), PRIMARY KEY (COD_EMP, COD_VEND));
)"_s;

// Row 7 of each register in company 1, the same code in company 2 under other names, and row
// 8 of company 1 with no names at all.
struct Registers {
    TestDatabase t{{app::registerAppSchema}, registersDdl};
    db::Database &db = t.db();

    Registers()
    {
        for (const char *table : {"TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA)",
                                  "TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA)"}) {
            const QString insert = u"INSERT INTO "_s + QLatin1String(table) +
                                   u" VALUES (?, ?, ?, ?)"_s;
            db.exec(insert, {1, 7, u"MERCADO BOA SAFRA LTDA"_s, u"BOA SAFRA "_s});
            db.exec(insert, {2, 7, u"OUTRA EMPRESA LTDA"_s, u"OUTRA"_s});
            db.exec(insert, {1, 8, QVariant(), QVariant()});
        }
        struct Nome {
            const char *table;
            QString nome;
        };
        for (const Nome &n : {Nome{"CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO)",
                                   u"ARROZ TIPO 1 5KG "_s},
                              Nome{"VD_VENDEDOR (COD_EMP, COD_VEND, NOME)", u"CARLOS SOUZA "_s}}) {
            const QString insert =
                u"INSERT INTO "_s + QLatin1String(n.table) + u" VALUES (?, ?, ?)"_s;
            db.exec(insert, {1, 7, n.nome});
            db.exec(insert, {2, 7, u"OUTRO"_s});
            db.exec(insert, {1, 8, QVariant()});
        }
    }
};

} // namespace

TEST(LookupNames, OneRowsNamesAsStoredInItsCompany)
{
    Registers r;
    using Le = std::optional<QString> (*)(db::Database &, int, qint64);
    struct Caso {
        const char *nome;
        Le le;
        QString daEmpresa1, daEmpresa2;
    };
    for (const Caso &c :
         {Caso{"cliente", &app::NomeFantasiaCliente, u"BOA SAFRA "_s, u"OUTRA"_s},
          Caso{"razão social do cliente", &app::RazaoSocialCliente, u"MERCADO BOA SAFRA LTDA"_s,
               u"OUTRA EMPRESA LTDA"_s},
          Caso{"fornecedor", &app::FantasiaFornecedor, u"BOA SAFRA "_s, u"OUTRA"_s},
          Caso{"razão social do fornecedor", &app::RazaoSocialFornecedor,
               u"MERCADO BOA SAFRA LTDA"_s, u"OUTRA EMPRESA LTDA"_s},
          Caso{"produto", &app::DescricaoProduto, u"ARROZ TIPO 1 5KG "_s, u"OUTRO"_s},
          Caso{"vendedor", &app::NomeVendedor, u"CARLOS SOUZA "_s, u"OUTRO"_s}}) {
        EXPECT_EQ(c.le(r.db, 1, 7), c.daEmpresa1) << c.nome;
        EXPECT_EQ(c.le(r.db, 2, 7), c.daEmpresa2) << c.nome;
        // A row without a name is found, with a null name; a missing row is not.
        const std::optional<QString> semNome = c.le(r.db, 1, 8);
        ASSERT_TRUE(semNome.has_value()) << c.nome;
        EXPECT_TRUE(semNome->isNull()) << c.nome;
        EXPECT_FALSE(c.le(r.db, 1, 9).has_value()) << c.nome;
        EXPECT_FALSE(c.le(r.db, 3, 7).has_value()) << c.nome;
        // A code wider than the column names no row (cut to 32 bits it would be row 7).
        EXPECT_FALSE(c.le(r.db, 1, (qint64(1) << 32) + 7).has_value()) << c.nome;
    }
}

TEST(LookupNames, LegalAndTradeNamesTogether)
{
    Registers r;
    using Le = std::optional<app::NomesCadastro> (*)(db::Database &, int, qint64);
    for (Le le : {&app::NomesCliente, &app::NomesFornecedor}) {
        const std::optional<app::NomesCadastro> nomes = le(r.db, 1, 7);
        ASSERT_TRUE(nomes.has_value());
        EXPECT_EQ(nomes->razaoSocial, u"MERCADO BOA SAFRA LTDA"_s);
        EXPECT_EQ(nomes->fantasia, u"BOA SAFRA "_s);
        EXPECT_EQ(le(r.db, 2, 7)->razaoSocial, u"OUTRA EMPRESA LTDA"_s);
        EXPECT_FALSE(le(r.db, 1, 9).has_value());
        EXPECT_FALSE(le(r.db, 1, (qint64(1) << 32) + 7).has_value());
    }
}
