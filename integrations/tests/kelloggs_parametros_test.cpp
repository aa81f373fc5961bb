/*
 * Exercises the parameters of the Accera, Kelloggs and JDE integrations, from the pure checks of
 * typed values to what ends up in the tables. The movement lists and the free field are first
 * checked without a database. The other tests seed the parameters of a company, write over them or
 * try to, and read them back, to show what a second seeding or a refused write leaves behind.
 */
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "integrations/accera_parametros.h"
#include "integrations/integrations_schema.h"
#include "integrations/kelloggs_parametros.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

// Each test builds its own, so no rows pass from one to another. The order of the members matters:
// db refers to the database inside t, which must be built first.
struct Base {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerIntegrationsSchema}};
    db::Database &db = t.db();
};

} // namespace

TEST(ListasTiposMovtoParametros, TheSaleListIsRequiredAndEveryListIsCheckedByForm)
{
    // The four lists stand in the order sale, bonus, exchange, transfer. An empty one is accepted
    // except for the sale, and a stray comma at the start, middle or end, or another separator, is
    // refused with the message of its own list.
    const struct {
        ListasTiposMovtoDigitadas listas;
        const char16_t *mensagem; // empty: accepted
    } casos[] = {
        {{u"1,4,5"_s, {}, {}, {}}, u""},
        {{u"2,5,9"_s, u"3"_s, u"7,8"_s, u"9"_s}, u""},
        {{{}, u"3"_s, {}, {}}, u"Informe ao menos um Tipo de Movimento para Venda!"},
        {{u"1,,5"_s, {}, {}, {}}, u"Tipo(s) de Movimento para venda inválido(s)!"},
        {{u",1"_s, {}, {}, {}}, u"Tipo(s) de Movimento para venda inválido(s)!"},
        {{u"1,"_s, {}, {}, {}}, u"Tipo(s) de Movimento para venda inválido(s)!"},
        {{u"2,,5"_s, {}, {}, {}}, u"Tipo(s) de Movimento para venda inválido(s)!"},
        {{u"1"_s, u"2,5,"_s, {}, {}}, u"Tipo(s) de Movimento para bonificação inválido(s)!"},
        {{u"1"_s, {}, u"3;4"_s, {}}, u"Tipo(s) de Movimento para troca inválido(s)!"},
        {{u"1"_s, {}, {}, u",9"_s}, u"Tipo(s) de Movimento para transferência inválido(s)!"},
    };
    for (const auto &c : casos) {
        const auto f = ConfereListasTiposMovto(c.listas);
        SCOPED_TRACE(c.listas.venda.toStdString());
        // An accepted case returns no value and is compared as an empty string, which equals the
        // empty text in the table.
        EXPECT_EQ(f ? f->mensagem : QString(), QString::fromUtf16(c.mensagem));
    }
}

TEST(ParametrosAccera, FreeFieldChecksGatherEveryProblemOnlyWhenTheFreeFieldIsUsed)
{
    // One value is empty and the other a single space, and both must count as blank.
    const QList<CampoLivreAccera> vazios{{1, {}}, {4, u" "_s}};
    EXPECT_EQ(ConfereCampoLivreAccera(u"N"_s, {}, {}, vazios), QString());
    // Problems are joined into one text, each followed by a blank line, so the user sees all three
    // at once.
    EXPECT_EQ(ConfereCampoLivreAccera(u"S"_s, {}, {}, vazios),
              u"- Campo livre não pode estar em branco\n\n"
              "- Identificador do campo livre não pode estar em branco\n\n"
              "- Identificador dos demais tipos não pode estar em branco\n"_s);
    EXPECT_EQ(ConfereCampoLivreAccera(u"S"_s, u"TP"_s, u"OUTROS"_s, {{1, u"VENDA"_s}}),
              QString());
}

TEST(ParametrosAccera, FreeFieldRowsAreReplacedAndABadRowLeavesThemAsTheyWere)
{
    Base b;
    GaranteParametrosAccera(b.db, 1, u"1,4"_s, {}, {}, u"9"_s);
    // The row for company 1 exists by now, so this call must leave it alone and the sale list
    // stays "1,4".
    GaranteParametrosAccera(b.db, 1, u"2"_s, {}, {}, {});
    EXPECT_EQ(b.db.scalar(u"SELECT TIPO_MOVTO_VENDA FROM VD_PARAM_ACCERA WHERE COD_EMP = 1"_s)
                  .toString(),
              u"1,4"_s);
    {
        db::Transaction tx(b.db);
        // Given with type 4 first, yet read back with type 1 first: the reading orders by type,
        // not by insertion.
        RegravaCamposLivresAccera(b.db, 1, {{4, u"BONIF"_s}, {1, u"VENDA"_s}});
        tx.commit();
    }
    const auto lidos = LeCamposLivresAccera(b.db, 1);
    ASSERT_EQ(lidos.size(), 2);
    EXPECT_EQ(lidos[0].tipo, 1);
    EXPECT_EQ(lidos[1].campoLivre, u"BONIF"_s);
    {
        db::Transaction tx(b.db);
        // Type 4 comes twice. The block ends without a commit, and the two rows stored before must
        // still be there.
        EXPECT_THROW(RegravaCamposLivresAccera(b.db, 1, {{4, u"A"_s}, {4, u"B"_s}}), Error);
    }
    EXPECT_EQ(LeCamposLivresAccera(b.db, 1).size(), 2);
    {
        db::Transaction tx(b.db);
        // The text has 31 characters, too many for the field, and must be refused with the stored
        // rows kept.
        EXPECT_THROW(RegravaCamposLivresAccera(b.db, 1, {{5, QString(31, u'X')}}), Error);
    }
    EXPECT_EQ(LeCamposLivresAccera(b.db, 1).size(), 2);
}

TEST(ParametrosKelloggsJde, SeededOncePerCompanyAndTheFtpPasswordOnlyStoredSealed)
{
    Base b;
    GaranteParametrosKelloggsJde(b.db, 1, {u"1,4"_s, u"5"_s, {}, {}});
    GaranteParametrosKelloggsJde(b.db, 1, {u"7"_s, {}, {}, {}});
    GaranteParametrosKelloggsJde(b.db, 2, {u"7"_s, {}, {}, {}});
    // Three calls but two companies: the second call for company 1 adds nothing and changes
    // nothing.
    EXPECT_EQ(b.db.scalar(u"SELECT COUNT(*) FROM VD_PARAM_KELLOGGS"_s).toInt(), 2);
    EXPECT_EQ(b.db.scalar(u"SELECT TIPO_MOVTO_VENDA FROM VD_PARAM_JDE WHERE COD_EMP = 1"_s)
                  .toString(),
              u"1,4"_s);
    // Seeding applies a check of form too, so a malformed list cannot enter the table this way.
    EXPECT_THROW(GaranteParametrosKelloggsJde(b.db, 3, {u"1,,4"_s, {}, {}, {}}), Error);

    GravaSenhaFtpJde(b.db, 1, u"s3nha-ftp"_s);
    const QString guardada =
        b.db.scalar(u"SELECT FTP_SENHA FROM VD_PARAM_JDE WHERE COD_EMP = 1"_s).toString();
    // Looks for a part of the password, which would also reveal one stored with just a prefix or
    // suffix added.
    EXPECT_FALSE(guardada.contains(u"s3nha"_s));
    EXPECT_EQ(db::revealCredential(b.db, guardada, [](const QString &) {}), u"s3nha-ftp"_s);
    // An empty password clears the column to NULL instead of sealing an empty text.
    GravaSenhaFtpJde(b.db, 1, QString());
    EXPECT_TRUE(b.db.scalar(u"SELECT FTP_SENHA FROM VD_PARAM_JDE WHERE COD_EMP = 1"_s).isNull());
}
