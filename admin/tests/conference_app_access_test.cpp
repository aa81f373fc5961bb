/*
 * Checks how a user's access to the conference app is encoded, validated and stored in
 * TUSUARIOS_SIS_WEB. The plain TEST cases cover the pure functions: profile flags to a number and
 * back, password to digest, and form to error text. The AppAccess cases then load a record with
 * CarregaAcessoAppConferencia, change it, save it with GravaAcessoAppConferencia and read the
 * columns directly through row(). The stored password never returns to the form; a flag and a
 * marker text stand for it.
 */
#include "admin/acesso_app_conferencia.h"
#include "admin/admin_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"

#include <QCryptographicHash>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::admin;
using namespace Qt::StringLiterals;

namespace {

using P = PerfisAppConferencia;

// The arguments run from the lowest decimal digit to the highest: receiving checker 1, receiving
// supervisor 10, inventory checker 100, inventory supervisor 1000, labels 10000. Swapping two of
// these bool parameters would still compile and silently shift the expected levels.
P perfis(bool recConf, bool recSup, bool invConf, bool invSup, bool etiq)
{
    P p;
    p.recebimentoConferente = recConf;
    p.recebimentoSupervisor = recSup;
    p.inventarioConferente = invConf;
    p.inventarioSupervisor = invSup;
    p.etiquetasConferente = etiq;
    return p;
}

// User 5 of company 1 without an app row, user 6 with one (digest of "ABC", receiving checker).
struct AppAccess : ::testing::Test {
    // Declared before db, which refers to the database this member owns.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerAdminSchema}};
    db::Database &db = t.db();

    AppAccess()
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 5, 'ANA', 'Ana'), (1, 6, 'BIA', 'Bia')"_s);
        // Level 1 sets just the lowest digit, the receiving checker. The digest is the one the
        // password test expects for "ABC".
        db.exec(u"INSERT INTO TUSUARIOS_SIS_WEB (COD_EMPRESA, COD_USER, COD_SIS_WEB, SENHA,"
                " NIVEL_ACESSO, ATIVO) VALUES (1, 6, 1, '902FBDD2B1DF0C4F70B4A5D23525E932', 1,"
                " 'S')"_s);
    }
    // Reads the raw columns, so a mistake shared by the save and load functions cannot hide
    // itself.
    QVariantList row(int user)
    {
        QSqlQuery q = db.exec(u"SELECT SENHA, NIVEL_ACESSO, ATIVO FROM TUSUARIOS_SIS_WEB WHERE"
                              " COD_EMPRESA = 1 AND COD_USER = ? AND COD_SIS_WEB = 1"_s,
                              {user});
        // An empty list means that the user has no row for the app, which differs from a row
        // holding empty values.
        if (!q.next())
            return {};
        return {q.value(0).toString(), q.value(1).toInt(), q.value(2).toString()};
    }
};

} // namespace

TEST(AppAccessLevel, TheFiveFlagsAreAFiveDigitDecimal)
{
    // Each row is checked in both directions. For example, inventory supervisor and labels give
    // 1000 + 10000 = 11000, and 11000 must decode to those same two flags.
    const struct {
        P p;
        int nivel;
    } casos[] = {
        {perfis(false, false, false, true, true), 11000},
        {perfis(true, false, false, false, false), 1},
        {perfis(false, true, false, false, false), 10},
        {perfis(true, true, true, true, true), 11111},
        {perfis(false, false, true, false, false), 100},
        {perfis(false, false, false, false, false), 0},
    };
    for (const auto &k : casos) {
        EXPECT_EQ(CodificaNivelAcesso(k.p), k.nivel);
        EXPECT_TRUE(DecodificaNivelAcesso(k.nivel) == k.p) << k.nivel;
    }
    // Any digit but 1 grants nothing.
    EXPECT_TRUE(DecodificaNivelAcesso(20001) == perfis(true, false, false, false, false));
}

TEST(AppAccessPassword, TheDigestIsTheUpperHexMd5OfTheWindows1252Bytes)
{
    // A fixed expected text pins the upper-case hexadecimal form; digests already stored would
    // stop matching if the case or the byte encoding changed.
    EXPECT_EQ(DigestSenhaAppConferencia(u"ABC"_s), u"902FBDD2B1DF0C4F70B4A5D23525E932"_s);
    // "ç" is one byte (0xE7) in Windows-1252, not the two of UTF-8.
    EXPECT_NE(
        DigestSenhaAppConferencia(u"ç"_s),
        QString::fromLatin1(
            QCryptographicHash::hash(u"ç"_s.toUtf8(), QCryptographicHash::Md5).toHex().toUpper()));
    // The expected value hashes the single byte 0xE7 built by hand, so it does not depend on any
    // text conversion.
    EXPECT_EQ(DigestSenhaAppConferencia(u"ç"_s),
              QString::fromLatin1(
                  QCryptographicHash::hash(QByteArray(1, char(0xE7)), QCryptographicHash::Md5)
                      .toHex()
                      .toUpper()));
}

TEST(AppAccessValidation, ItsLinesComeInOrderAndAnInactiveUserNeedsNothing)
{
    // The header ends with a line break and each fault line begins with one, which leaves a blank
    // line between the header and the first fault.
    const QString cabecalho = u"Há erros na parametrização do Aplicativo de Conferência:\r\n"_s;
    const QString preenchidos = u"\r\n - Os dois campos de senha devem ser preenchidos"_s;
    const QString iguais = u"\r\n - Os dois campos de senha devem ser iguais."_s;
    const QString perfil = u"\r\n - O usuário não tem nenhum perfil de acesso atribuido."
                           "(Recebimento, Inventário ou Impressão de Etiquetas)"_s;
    const P um = perfis(true, false, false, false, false);
    // temSenha tells whether a password is already stored, and it decides how the two edits are
    // read. With one stored, empty edits or the marker in both mean "keep it"; with none stored,
    // the same marker counts as not filled in. Blanks count as empty too. An empty edit yields the
    // "preenchidos" line without the "iguais" line, and a missing profile adds its own line after
    // the password fault.
    const struct {
        const char *caso;
        bool ativo, temSenha;
        QString s1, s2;
        P p;
        QString erro;
    } casos[] = {
        {"inactive", false, false, QString(), QString(), P(), QString()},
        {"blanks only", true, false, u"   "_s, u"   "_s, um, cabecalho + preenchidos},
        {"one edit empty", true, false, u"ABC"_s, QString(), um, cabecalho + preenchidos},
        {"different", true, false, u"ABC"_s, u"ABD"_s, um, cabecalho + iguais},
        {"no profile", true, false, u"ABC"_s, u"ABC"_s, P(), cabecalho + perfil},
        {"both faults", true, false, QString(), QString(), P(), cabecalho + preenchidos + perfil},
        {"stored, marker shown", true, true, MarcadorSenhaGuardada(), MarcadorSenhaGuardada(), um,
         QString()},
        {"stored, untouched", true, true, QString(), QString(), um, QString()},
        {"marker with nothing stored", true, false, MarcadorSenhaGuardada(),
         MarcadorSenhaGuardada(), um, cabecalho + preenchidos},
        {"equal", true, false, u"ABC"_s, u"ABC"_s, um, QString()},
    };
    for (const auto &k : casos) {
        AcessoAppConferencia a;
        a.ativo = k.ativo;
        a.temSenha = k.temSenha;
        a.senha1 = k.s1;
        a.senha2 = k.s2;
        a.perfis = k.p;
        EXPECT_EQ(ValidaAcessoAppConferencia(a), k.erro) << k.caso;
    }
}

TEST_F(AppAccess, ANewActiveUserGetsTheDigestAndTheLevel)
{
    AcessoAppConferencia a = CarregaAcessoAppConferencia(db, 1, 5);
    // User 5 has no row, so loading returns a record flagged as not existing instead of failing.
    EXPECT_FALSE(a.existe);
    a.ativo = true;
    a.senha1 = a.senha2 = u"ABC"_s;
    a.perfis = perfis(false, false, false, true, true);
    GravaAcessoAppConferencia(db, 1, 5, a);
    // 11000 is labels (10000) plus inventory supervisor (1000).
    EXPECT_EQ(row(5), (QVariantList{u"902FBDD2B1DF0C4F70B4A5D23525E932"_s, 11000, u"S"_s}));
    const AcessoAppConferencia lido = CarregaAcessoAppConferencia(db, 1, 5);
    EXPECT_TRUE(lido.existe);
    EXPECT_TRUE(lido.temSenha);
    // The digest is not handed back to the edits; temSenha alone reports that a password exists.
    EXPECT_TRUE(lido.senha1.isEmpty());
    EXPECT_TRUE(lido.perfis == a.perfis);
}

TEST_F(AppAccess, AStoredRowKeepsItsPasswordUnlessANewOneIsTyped)
{
    AcessoAppConferencia a = CarregaAcessoAppConferencia(db, 1, 6);
    ASSERT_TRUE(a.existe);
    EXPECT_TRUE(a.perfis == perfis(true, false, false, false, false));
    // The marker in both edits leaves the stored digest alone. Hashing it as typed text would
    // replace the user's password.
    a.senha1 = a.senha2 = MarcadorSenhaGuardada();
    // Adds 10 to the stored level 1, hence the 11 expected below.
    a.perfis.recebimentoSupervisor = true;
    GravaAcessoAppConferencia(db, 1, 6, a);
    EXPECT_EQ(row(6), (QVariantList{u"902FBDD2B1DF0C4F70B4A5D23525E932"_s, 11, u"S"_s}));

    // Inactive: ATIVO "N", password and profiles kept.
    a.ativo = false;
    GravaAcessoAppConferencia(db, 1, 6, a);
    EXPECT_EQ(row(6), (QVariantList{u"902FBDD2B1DF0C4F70B4A5D23525E932"_s, 11, u"N"_s}));

    a.ativo = true;
    // Text other than the marker replaces the digest, here together with switching the user back
    // on.
    a.senha1 = a.senha2 = u"Nova Senha"_s;
    GravaAcessoAppConferencia(db, 1, 6, a);
    EXPECT_EQ(row(6).value(0).toString(), DigestSenhaAppConferencia(u"Nova Senha"_s));
}

TEST_F(AppAccess, AnInactiveUserWithoutARowSavesNothingAndCodesAreRequired)
{
    AcessoAppConferencia a;
    // The record is untouched since construction, so the save has nothing to switch off and must
    // not create a row for user 5.
    GravaAcessoAppConferencia(db, 1, 5, a);
    EXPECT_TRUE(row(5).isEmpty());
    // From here the form itself is valid, which leaves the two zero codes as the sole reason for
    // the refusal.
    a.ativo = true;
    a.senha1 = a.senha2 = u"ABC"_s;
    a.perfis.recebimentoConferente = true;
    // A try block is used because the whole message is compared: both missing codes are reported
    // together, not just the first.
    try {
        GravaAcessoAppConferencia(db, 0, 0, a);
        FAIL() << "saved without codes";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Não é possível inserir os parâmetros para o Aplicativo de"
                               " Conferência para o usuário:\r\n\r\nO Código da Empresa não foi"
                               " informado\r\nO Código do Usuário não foi informado"_s);
    }
    // The one row left is user 6's from the fixture.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TUSUARIOS_SIS_WEB"_s).toInt(), 1);
}
