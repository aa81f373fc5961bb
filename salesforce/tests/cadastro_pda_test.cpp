/*
 * Saves one handheld through GravaPda, ties a seller to it through VinculaVendedorPda, and reads
 * the tables back with plain SQL. The tests start from the record registro builds, alter a field
 * or two and pass refusals through erro, which turns a thrown Error into its message. Each test,
 * and each refusal case, opens its own HandheldDb, so row counts start at zero.
 */
#include "salesforce/cadastro_pda.h"
#include "salesforce/tests/handheld_fixture.h"

#include "framework/core/errors.h"
#include "framework/core/secret_store.h"

#include <gtest/gtest.h>

namespace tarvo::salesforce::testing {
namespace {

// Model, user and password are in lower case, which lets the first test see that the save stores
// them in upper case.
RegistroPda registro(const QString &id)
{
    RegistroPda r;
    r.COD_EMP = 1;
    r.ID_PDA = id;
    r.MODELO = u"Palm demo"_s;
    r.TIPO_SO = u"W"_s;
    r.FTP_SINCRON = u"VEND"_s + id;
    r.USUARIO_PDA = u"vend"_s;
    r.SENHA_PDA = u"segredo"_s;
    r.DIRTEMPDOWNLOADPDB = u"AFV\\"_s + id + u"\\"_s;
    return r;
}

// An empty result means f threw no Error, so comparing with QString() asserts success. Other
// exception types pass through and fail the test.
QString erro(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return QString();
}

TEST(CadastroPda, WritesTheHandheldWithItsPasswordSealedAndUpdatesItByKey)
{
    HandheldDb f;
    GravaPda(f.db(), registro(u"01"_s));
    QSqlQuery q = f.db().exec(u"SELECT MODELO, USUARIO_PDA, SENHA_PDA, ATIVO, FTP_SINCRON"
                              " FROM PDAS_PDA WHERE COD_EMP = 1 AND ID_PDA = '01'"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"PALM DEMO"_s);
    EXPECT_EQ(q.value(1).toString(), u"VEND"_s);
    const QString selada = q.value(2).toString();
    EXPECT_TRUE(SecretStore::isSealed(selada));
    EXPECT_EQ(SecretStore::load()->open(selada), u"SEGREDO"_s);
    EXPECT_EQ(q.value(3).toString(), u"S"_s);
    q.finish();

    // An update with no password keeps the stored one.
    RegistroPda outro = registro(u"01"_s);
    outro.MODELO = u"Novo modelo"_s;
    outro.ATIVO = u"N"_s;
    outro.SENHA_PDA.clear();
    GravaPda(f.db(), outro);
    // COUNT(*) OVER () puts the table's row count beside the values, so a second save that
    // inserted instead of updating would show 2.
    q = f.db().exec(u"SELECT MODELO, ATIVO, SENHA_PDA, COUNT(*) OVER () FROM PDAS_PDA"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"NOVO MODELO"_s);
    EXPECT_EQ(q.value(1).toString(), u"N"_s);
    EXPECT_EQ(q.value(2).toString(), selada);
    EXPECT_EQ(q.value(3).toInt(), 1);
}

TEST(CadastroPda, ValuesThatDoNotFitAreRefusedNamingTheColumn)
{
    struct Case {
        const char *name;
        std::function<void(RegistroPda &)> change;
        QString refusal;
    };
    // The first four cases exceed their limit by one character, such as 41 against 40. The last
    // uses two spaces, so a blank code counts as missing.
    const Case cases[] = {
        {"code", [](RegistroPda &r) { r.ID_PDA = u"123456"_s; },
         u"O valor de ID_PDA passa de 5 caracteres."_s},
        {"model", [](RegistroPda &r) { r.MODELO = QString(41, u'M'); },
         u"O valor de MODELO passa de 40 caracteres."_s},
        {"folder", [](RegistroPda &r) { r.FTP_SINCRON = QString(41, u'F'); },
         u"O valor de FTP_SINCRON passa de 40 caracteres."_s},
        {"password", [](RegistroPda &r) { r.SENHA_PDA = QString(16, u'S'); },
         u"O valor de SENHA_PDA passa de 15 caracteres."_s},
        {"no code", [](RegistroPda &r) { r.ID_PDA = u"  "_s; }, u"Informe o código do PDA."_s},
    };
    for (const Case &c : cases) {
        HandheldDb f;
        RegistroPda r = registro(u"01"_s);
        c.change(r);
        EXPECT_EQ(erro([&] { GravaPda(f.db(), r); }), c.refusal) << c.name;
        EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM PDAS_PDA"_s).toInt(), 0) << c.name;
    }
    // Fitting exactly is fine.
    HandheldDb f;
    RegistroPda r = registro(u"12345"_s);
    r.MODELO = QString(40, u'M');
    r.SENHA_PDA = QString(15, u'S');
    EXPECT_EQ(erro([&] { GravaPda(f.db(), r); }), QString());
}

TEST(CadastroPda, BindsOnlyTheCompanysSellerToTheCompanysHandheld)
{
    HandheldDb f;
    GravaPda(f.db(), registro(u"01"_s));
    f.vendedor(1, 2, QString());
    f.vendedor(2, 3, QString());
    VinculaVendedorPda(f.db(), 1, 2, u"01"_s);
    EXPECT_EQ(f.db().scalar(u"SELECT ID_PDA || HAB_PDA FROM VD_VENDEDOR WHERE COD_EMP = 1"_s)
                  .toString(),
              u"01S"_s);
    // Seller 3 exists, but in company 2, so the refusal depends on looking up company and code
    // together. The next call finds him and fails on the handheld, which belongs to company 1.
    EXPECT_EQ(erro([&] { VinculaVendedorPda(f.db(), 1, 3, u"01"_s); }),
              u"Vendedor 3 não cadastrado."_s);
    EXPECT_EQ(erro([&] { VinculaVendedorPda(f.db(), 2, 3, u"01"_s); }),
              u"PDA 01 não cadastrado."_s);
    EXPECT_TRUE(f.db().scalar(u"SELECT ID_PDA FROM VD_VENDEDOR WHERE COD_EMP = 2"_s).isNull() ||
                f.db().scalar(u"SELECT ID_PDA FROM VD_VENDEDOR WHERE COD_EMP = 2"_s)
                    .toString()
                    .isEmpty());
}

} // namespace
} // namespace tarvo::salesforce::testing
