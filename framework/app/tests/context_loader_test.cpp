/*
 * Checks the loading of the company and user records that the program shares as its application
 * context. The fixture fills a test database and installs a loader that opens a counted connection
 * to it; LoadContext then reads both records, and company() and currentUser() copy them out. Two
 * rules run through the tests: the same company and user are not read again unless forced, and a
 * load that fails leaves the earlier pair untouched. The last test covers the colour texts that
 * the user record is built from.
 */
#include "framework/app/app_schema.h"
#include "framework/app/colour_text.h"
#include "framework/app/context_loader.h"
#include "framework/app/menu_catalogue.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::app;
using tarvo::db::TRyApplicationContext;
using tarvo::testing::TestDatabase;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Companies 1 and 2; user 5 of each; user 5 of company 1 holds the main-menu right, user 6 of
// company 1 the administrator right. The loader opens its connections here and counts them.
class LoadContext : public ::testing::Test {
protected:
    TestDatabase t{registerAppSchema};
    db::Database &db = t.db();
    // Counts the loader's connections, not the fixture's own db. It therefore shows whether a load
    // went to the database or was answered from memory.
    int connectionsOpened = 0;
    QTemporaryDir logos;

    // The context is shared by the whole process, so it is reset both here and in TearDown;
    // otherwise a pair left by another test could make a load look unnecessary.
    void SetUp() override
    {
        TRyApplicationContext::ResetForTesting();
        // The loader refers to this fixture, and each load gets a new connection to the same data,
        // so changes made through db are visible to the next load.
        installContextLoader([this] {
            ++connectionsOpened;
            return t.openAnother(s("context"));
        });
        // The rights granted below count only while their entry is in the catalogue, so it has to
        // be seeded.
        seedMenuCatalogue(db);
        const QString company = s("INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, FANTASIA,"
                                  " CAMINHO_IMAGEM_LOGO) VALUES (?, ?, ?, ?)");
        // The path lies in the temporary folder, but no file is created here; the test that needs
        // the logo creates it.
        db.exec(company, {1, s("Distribuidora Exemplo Ltda"), s("Exemplo"), logoPath()});
        db.exec(company, {2, s("Comércio Dois S.A."), s("Dois"), s("/nao/existe/logo.png")});
        user(1, 5, s("MARIA"), s("S"), s("clNavy"), s("$00FFFFFF"), 0, 3);
        // Has the same user code as MARIA in company 1, so a query that forgot the company would
        // return the wrong person. Its nulls exercise the default values.
        user(2, 5, s("JOSÉ"), s("N"), QVariant(), QVariant(), QVariant(), QVariant());
        user(1, 6, s("SUPORTE"), s("S"), s("clBtnFace"), s("clBlack"), 1, 15);
        grant(1, 5, 13, 1);
        grant(1, 6, 99, 1);
    }

    void TearDown() override { TRyApplicationContext::ResetForTesting(); }

    QString logoPath() const { return logos.filePath(s("logo.png")); }

    // The nickname is the name in lower case, which lets a test tell the two fields apart: MARIA
    // and maria.
    void user(int company, int code, const QString &name, const QString &active,
              const QVariant &bar, const QVariant &font, const QVariant &type,
              const QVariant &style)
    {
        db.exec(s("INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, SENHA, ATIVO,"
                  " COR_BARRA_SUPERIOR, COR_FONTE_BARRA_SUPERIOR, TIPO_MENU, ESTILO_MENU)"
                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {company, code, name, name.toLower(), s("$argon2id$v=19$não-lido"), active, bar,
                 font, type, style});
    }

    void grant(int company, int code, int menu, int item)
    {
        db.exec(s("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) VALUES (?, ?, 'Principal', ?, ?, 'S', 'S', 'S')"),
                {company, code, menu, item});
    }

    // Returns a copy taken at the time of the call, so it must be called again after another load.
    static db::TRyApplicationContextCompanyData company()
    {
        db::TRyApplicationContextCompanyData data;
        TRyApplicationContext::GetCompanyData(data);
        return data;
    }
    static db::TRyApplicationContextUserData currentUser()
    {
        db::TRyApplicationContextUserData data;
        TRyApplicationContext::GetUserData(data);
        return data;
    }
};

} // namespace

TEST_F(LoadContext, FillsBothRecords)
{
    // An empty file is enough: the record notes that the logo exists, not whether it is a readable
    // image.
    QFile logo(logoPath());
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
    logo.close();

    TRyApplicationContext::LoadContext(1, 5, false);

    const auto c = company();
    EXPECT_EQ(c.companyCode, 1);
    EXPECT_EQ(c.corporateName, s("Distribuidora Exemplo Ltda"));
    EXPECT_EQ(c.tradeName, s("Exemplo"));
    EXPECT_EQ(c.companyLogo.path, logoPath());
    EXPECT_TRUE(c.companyLogo.exists);
    // The path of the default logo is filled in even though no such file is there; only the flag
    // says so.
    EXPECT_EQ(c.defaultLogo.path, homePath(s("logo-corv.png")));
    EXPECT_FALSE(c.defaultLogo.exists);

    const auto u = currentUser();
    EXPECT_EQ(u.companyCode, 1);
    EXPECT_EQ(u.userCode, 5);
    EXPECT_EQ(u.name, s("MARIA"));
    EXPECT_EQ(u.nickname, s("maria"));
    EXPECT_TRUE(u.active);
    EXPECT_FALSE(u.supportUser);
    EXPECT_EQ(u.menu.system, s("Principal"));
    EXPECT_EQ(u.menu.product, 1);
    EXPECT_EQ(u.menu.menuType, 0);
    // The stored style 3 comes out as 2, one less.
    EXPECT_EQ(u.menu.menuStyle, 2);
    EXPECT_EQ(u.menu.headerBarColour, 0xFF000080u);     // navy
    EXPECT_EQ(u.menu.headerBarFontColour, 0xFFFFFFFFu); // white
    EXPECT_TRUE(u.menu.mainMenuRight);
    // Both records are read over one connection.
    EXPECT_EQ(connectionsOpened, 1);
}

TEST_F(LoadContext, NullsMissingLogoAndNoRights)
{
    TRyApplicationContext::LoadContext(2, 5, false);
    const auto c = company();
    EXPECT_EQ(c.companyLogo.path, s("/nao/existe/logo.png")); // the path is kept
    EXPECT_FALSE(c.companyLogo.exists);
    const auto u = currentUser();
    EXPECT_EQ(u.name, s("JOSÉ"));
    EXPECT_FALSE(u.active);
    // The columns are null for this user, and type 1 and style 14 are the values used instead.
    EXPECT_EQ(u.menu.menuType, 1);
    EXPECT_EQ(u.menu.menuStyle, 14);
    // Zero has no opacity, so it cannot be mistaken for black, which is 0xFF000000.
    EXPECT_EQ(u.menu.headerBarColour, 0u); // no colour chosen
    EXPECT_FALSE(u.menu.mainMenuRight);    // company 1's rows do not count in company 2
    EXPECT_FALSE(u.supportUser);
}

TEST_F(LoadContext, SupportFlagFollowsTheAdministratorRight)
{
    TRyApplicationContext::LoadContext(1, 6, false);
    EXPECT_TRUE(currentUser().supportUser);
    EXPECT_FALSE(currentUser().menu.mainMenuRight);
    EXPECT_EQ(currentUser().menu.headerBarColour, 0xFFF0F0F0u); // clBtnFace

    // Taking the right away takes the flag away at the next load.
    db.exec(s("DELETE FROM TUSUARIOS_MENU WHERE COD_USER = 6"));
    // The load has to be forced: company 1 and user 6 are already loaded, so an ordinary call
    // would keep the old flag.
    TRyApplicationContext::LoadContext(1, 6, true);
    EXPECT_FALSE(currentUser().supportUser);

    // The right counts only while the catalogue holds it.
    grant(1, 6, 99, 1);
    db.exec(s("DELETE FROM TMENU WHERE MENU = 99"));
    TRyApplicationContext::LoadContext(1, 6, true);
    EXPECT_FALSE(currentUser().supportUser);
}

TEST_F(LoadContext, SamePairReadsNothingUnlessForced)
{
    TRyApplicationContext::LoadContext(1, 5, false);
    ASSERT_EQ(connectionsOpened, 1);
    // Changed behind the loaded records, so the next calls show whether they read again.
    db.exec(s("UPDATE TUSUARIOS SET NOME = 'MARIA CLARA' WHERE COD_EMPRESA = 1 AND COD_USER = 5"));
    db.exec(s("UPDATE TEMPRESA SET FANTASIA = 'Exemplo Novo' WHERE COD_EMP = 1"));

    TRyApplicationContext::LoadContext(1, 5, false);
    EXPECT_EQ(connectionsOpened, 1);
    // The old name is the expected one: an unforced load of the same pair does not notice changes
    // in the database.
    EXPECT_EQ(currentUser().name, s("MARIA"));

    TRyApplicationContext::LoadContext(1, 5, true);
    EXPECT_EQ(connectionsOpened, 2);
    EXPECT_EQ(currentUser().name, s("MARIA CLARA"));
    EXPECT_EQ(company().tradeName, s("Exemplo Novo"));

    // Another user of the same company loads both records again.
    TRyApplicationContext::LoadContext(1, 6, false);
    EXPECT_EQ(connectionsOpened, 3);
    EXPECT_EQ(currentUser().name, s("SUPORTE"));
}

// The row of company 2 can still be read and only the user table is gone. If the company record
// were replaced before the user had been read, company 2 would end up beside a user of company 1.
TEST_F(LoadContext, AFailedUserReadLeavesTheOldPair)
{
    TRyApplicationContext::LoadContext(1, 5, false);
    db.exec(s("DROP TABLE TUSUARIOS"));
    EXPECT_THROW(TRyApplicationContext::LoadContext(2, 5, false), Error);
    EXPECT_EQ(company().companyCode, 1);
    EXPECT_EQ(company().corporateName, s("Distribuidora Exemplo Ltda"));
    EXPECT_EQ(currentUser().companyCode, 1);
    EXPECT_EQ(currentUser().name, s("MARIA"));
}

TEST_F(LoadContext, ABadColourLeavesTheOldPair)
{
    TRyApplicationContext::LoadContext(1, 5, false);
    // Only the user of company 2 gets the bad text, so the pair already loaded is not affected.
    db.exec(s("UPDATE TUSUARIOS SET COR_FONTE_BARRA_SUPERIOR = 'azulado' WHERE COD_EMPRESA = 2"));
    try {
        TRyApplicationContext::LoadContext(2, 5, false);
        ADD_FAILURE();
    } catch (const ConversionError &e) {
        EXPECT_EQ(e.message(), s("'azulado' não é uma cor válida."));
    }
    EXPECT_EQ(company().companyCode, 1);
    EXPECT_EQ(currentUser().name, s("MARIA"));
}

TEST_F(LoadContext, NoConnectionLeavesTheOldPair)
{
    TRyApplicationContext::LoadContext(1, 5, false);
    // Replaces the loader with one that returns no connection; the load must throw an Error and
    // not use the null pointer.
    installContextLoader([] { return std::unique_ptr<db::Database>(); });
    EXPECT_THROW(TRyApplicationContext::LoadContext(2, 5, false), Error);
    EXPECT_EQ(currentUser().name, s("MARIA"));
}

TEST(LoadContextColours, IdentifiersAndNumbers)
{
    // Numbers hold blue, green and red from high to low byte, the reverse of the result: 255 has
    // only the lowest byte set and gives red, $FF0000 gives blue. -16777201 and $FF00000F are the
    // same 32 bits and name the system colour that clBtnFace stands for, hence the same grey. Case
    // and surrounding blanks do not matter.
    const struct {
        const char *text;
        quint32 argb;
    } cases[] = {
        {"clRed", 0xFFFF0000},
        {"CLRED", 0xFFFF0000},
        {" clBlue ", 0xFF0000FF},
        {"clBlack", 0xFF000000},
        {"clWhite", 0xFFFFFFFF},
        {"clMoneyGreen", 0xFFC0DCC0},
        {"clBtnFace", 0xFFF0F0F0},
        {"clWindowText", 0xFF000000},
        {"clHighlight", 0xFF0078D7},
        {"255", 0xFFFF0000},
        {"$FF0000", 0xFF0000FF},
        {"0x00FF00", 0xFF00FF00},
        {"-16777201", 0xFFF0F0F0},
        {"$FF00000F", 0xFFF0F0F0},
        {"", 0},
        {"clNone", 0},
        {"clDefault", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(colourFromText(s(c.text)), c.argb) << c.text;
    // 4294967296 is 2 to the power of 32, one more than 32 bits can hold. A lone "$" or a digit
    // followed by a letter is refused as well, not read in part.
    for (const char *bad : {"azul", "12a", "$", "--1", "4294967296", "1,5"})
        EXPECT_THROW(colourFromText(s(bad)), ConversionError) << bad;
}
