#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/app/rights.h"
#include "framework/app/ry_general_tools.h"
#include "framework/app/usage_log.h"
#include "framework/core/environment.h"
#include "framework/core/secret_store.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::app;
using tarvo::testing::TestDatabase;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The catalogue as seeded, plus a stock menu with two registers; user 7 of company 1 is the
// administrator, user 5 an ordinary user.
struct RightsDb {
    TestDatabase t{{registerAppSchema},
                   s("CREATE TABLE PDAS_CONFIG (COD_EMP INTEGER NOT NULL, "
                     "ID_AUTENTICACAO_CLI VARCHAR(250), PRIMARY KEY (COD_EMP))")};
    db::Database &db = t.db();

    RightsDb()
    {
        registerRightsRoutines();
        seedMenuCatalogue(db);
        const QString menu = s("INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL,"
                               " USO_ERP, PRODUTO) VALUES (?, ?, ?, ?, ?, ?, 1)");
        db.exec(menu, {s("Estoques"), 1, 0, s("Cadastros"), s("S"), s("S")});
        db.exec(menu, {s("Estoques"), 1, 1, s("Tipos"), s("S"), s("S")});
        db.exec(menu, {s("Estoques"), 1, 2, s("Setor Balança"), s("S"), s("S")});
        db.exec(menu, {s("Estoques"), 1, 3, s("Rotina oculta"), s("N"), s("S")});
        grant(1, 7, s("Principal"), 99, 1, s("S"), s("S"), s("S"));
    }

    void grant(int company, int user, const QString &system, int menu, int item,
               const QVariant &incluir, const QVariant &alterar, const QVariant &excluir)
    {
        db.exec(s("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {company, user, system, menu, item, incluir, alterar, excluir});
    }

    int rightsRows(int company, int user)
    {
        return db
            .scalar(s("SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE COD_EMPRESA = ? AND"
                      " COD_USER = ?"),
                    {company, user})
            .toInt();
    }
};

struct Triple {
    bool incluir, alterar, excluir;
};

bool operator==(const DireitosRotina &r, const Triple &t)
{
    return r.incluir == t.incluir && r.alterar == t.alterar && r.excluir == t.excluir;
}

std::string text(const DireitosRotina &r)
{
    return std::string(r.incluir ? "I" : "-") + (r.alterar ? "A" : "-") + (r.excluir ? "E" : "-");
}

} // namespace

TEST(RightsRules, OnlyAnExplicitSGrantsAnAction)
{
    struct Case {
        const char *name;
        QVariant incluir, alterar, excluir;
        Triple expected;
    };
    const Case cases[] = {
        {"all granted", s("S"), s("S"), s("S"), {true, true, true}},
        {"N, S and empty", s("N"), s("S"), s(""), {false, true, false}},
        {"nulls", QVariant(), QVariant(), QVariant(), {false, false, false}},
        {"lower case and other letters", s("s"), s("S"), s("X"), {false, true, false}},
    };
    RightsDb f;
    int user = 10; // one user per case
    for (const Case &c : cases) {
        ++user;
        f.grant(1, user, s("Estoques"), 1, 1, c.incluir, c.alterar, c.excluir);
        const DireitosRotina byCaption =
            DireitosPorRotina(f.db, user, 1, s("Estoques"), s("Tipos"));
        const DireitosRotina byItem = DireitosPorItemMenu(f.db, user, 1, s("Estoques"), 1, 1);
        EXPECT_TRUE(byCaption == c.expected) << c.name << ": " << text(byCaption);
        EXPECT_TRUE(byItem == c.expected) << c.name << ": " << text(byItem);
    }
}

TEST(RightsRules, NoRowOtherCompanyAndCompanyZeroDenyEverything)
{
    RightsDb f;
    f.grant(2, 5, s("Estoques"), 1, 1, s("S"), s("S"), s("S"));
    const Triple none{false, false, false};
    EXPECT_TRUE(DireitosPorRotina(f.db, 5, 1, s("Estoques"), s("Tipos")) == none);
    EXPECT_TRUE(DireitosPorItemMenu(f.db, 5, 1, s("Estoques"), 1, 1) == none);
    EXPECT_TRUE(DireitosPorRotina(f.db, 5, 0, s("Estoques"), s("Tipos")) == none);
    EXPECT_TRUE(DireitosPorItemMenu(f.db, 5, 0, s("Estoques"), 1, 1) == none);
    // Company 2 still sees its own row.
    EXPECT_TRUE(DireitosPorRotina(f.db, 5, 2, s("Estoques"), s("Tipos")) ==
                Triple({true, true, true}));
}

TEST(RightsRules, SystemsAndCaptionsCompareWithoutRegardToCase)
{
    RightsDb f;
    f.grant(1, 5, s("Estoques"), 1, 2, s("S"), s("N"), s("S"));
    const Triple expected{true, false, true};
    EXPECT_TRUE(DireitosPorRotina(f.db, 5, 1, s("ESTOQUES"), s("Setor Balança")) == expected);
    EXPECT_TRUE(DireitosPorRotina(f.db, 5, 1, s(" estoques "), s("SETOR BALANÇA")) == expected);
    EXPECT_TRUE(DireitosPorItemMenu(f.db, 5, 1, s("ESTOQUES"), 1, 2) == expected);
}

TEST(RightsRules, WritePathsRefuseWhatTheUserLacks)
{
    RightsDb f;
    f.grant(1, 5, s("Estoques"), 1, 1, s("S"), s("N"), s("N"));
    EXPECT_NO_THROW(exigeDireito(f.db, 1, 5, s("Estoques"), 1, 1, Direito::Incluir));
    EXPECT_NO_THROW(exigeDireitoRotina(f.db, 1, 5, s("Estoques"), s("Tipos"), Direito::Incluir));
    const struct {
        Direito direito;
        const char *message;
    } refused[] = {
        {Direito::Alterar, "O usuário não tem permissão para alterar registros em \"Tipos\"."},
        {Direito::Excluir, "O usuário não tem permissão para excluir registros em \"Tipos\"."},
    };
    for (const auto &r : refused) {
        try {
            exigeDireito(f.db, 1, 5, s("Estoques"), 1, 1, r.direito);
            ADD_FAILURE() << r.message;
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), s(r.message));
        }
        EXPECT_THROW(exigeDireitoRotina(f.db, 1, 5, s("Estoques"), s("Tipos"), r.direito), Error);
    }
    // Another company's user, and a routine missing from the catalogue.
    EXPECT_THROW(exigeDireito(f.db, 2, 5, s("Estoques"), 1, 1, Direito::Incluir), Error);
    try {
        exigeDireito(f.db, 1, 5, s("Vendas"), 4, 2, Direito::Incluir);
        ADD_FAILURE();
    } catch (const Error &e) {
        EXPECT_EQ(e.message(),
                  s("O usuário não tem permissão para incluir registros em \"Vendas, menu 4, "
                    "item 2\"."));
    }
}

TEST(RightsRules, AdministratorRightIsAnOrdinaryCatalogueRight)
{
    RightsDb f;
    EXPECT_TRUE(UsuarioEhAdministrador(f.db, 1, 7));
    EXPECT_FALSE(UsuarioEhAdministrador(f.db, 1, 5));
    EXPECT_FALSE(UsuarioEhAdministrador(f.db, 2, 7)); // granted in company 1 only
    EXPECT_NO_THROW(exigeAdministrador(f.db, 1, 7));
    try {
        exigeAdministrador(f.db, 1, 5);
        ADD_FAILURE();
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), s("Esta operação é permitida somente ao administrador do sistema."));
    }
    const QVariant caption = f.db.scalar(
        s("SELECT DESCRICAO FROM TMENU WHERE SISTEMA = 'Principal' AND MENU = 99 AND ITEM = 1"));
    EXPECT_EQ(caption.toString(), s("Administrador do sistema"));
}

TEST(RightsCatalogue, SeedingTwiceKeepsOneRowEachAndRestoresTheirValues)
{
    RightsDb f;
    f.db.exec(s("UPDATE TMENU SET DESCRICAO = 'mudado', ROTINA_VISIVEL = 'S' WHERE MENU = 99"));
    seedMenuCatalogue(f.db);
    EXPECT_EQ(f.db.scalar(s("SELECT COUNT(*) FROM TMENU WHERE SISTEMA = 'Principal'")).toInt(), 3);
    EXPECT_EQ(f.db.scalar(s("SELECT DESCRICAO FROM TMENU WHERE MENU = 99 AND ITEM = 1")).toString(),
              s("Administrador do sistema"));
    EXPECT_EQ(
        f.db.scalar(s("SELECT ROTINA_VISIVEL FROM TMENU WHERE MENU = 99 AND ITEM = 1")).toString(),
        s("N"));
    const QVariant mainMenu = f.db.scalar(
        s("SELECT PRODUTO FROM TMENU WHERE SISTEMA = 'Principal' AND MENU = 13 AND ITEM = 1 AND"
          " ROTINA_VISIVEL = 'S' AND USO_ERP = 'S'"));
    EXPECT_EQ(mainMenu.toInt(), 1);
}

TEST(RightsGeneralTools, MenuAccessNeedsTheCatalogueRowsVisibilityAndProduct)
{
    RightsDb f;
    f.grant(1, 5, s("Estoques"), 1, 1, s("S"), s("S"), s("S"));
    f.grant(1, 5, s("Estoques"), 1, 3, s("S"), s("S"), s("S"));
    f.grant(1, 5, s("Estoques"), 1, 9, s("S"), s("S"), s("S")); // no catalogue row
    EXPECT_TRUE(UsuarioTemAcessoItemMenu(f.db, 1, 5, 1, 1, 1, s("Estoques"), s("S")));
    EXPECT_FALSE(UsuarioTemAcessoItemMenu(f.db, 1, 5, 2, 1, 1, s("Estoques"), s("S")));
    EXPECT_FALSE(UsuarioTemAcessoItemMenu(f.db, 1, 5, 1, 1, 3, s("Estoques"), s("S")));
    EXPECT_TRUE(UsuarioTemAcessoItemMenu(f.db, 1, 5, 1, 1, 3, s("Estoques"), s("N")));
    EXPECT_FALSE(UsuarioTemAcessoItemMenu(f.db, 1, 5, 1, 1, 9, s("Estoques"), s("S")));
    EXPECT_FALSE(UsuarioTemAcessoItemMenu(f.db, 2, 5, 1, 1, 1, s("Estoques"), s("S")));
    // UserHasMenuItem does not look at the catalogue, and trims the system.
    EXPECT_TRUE(TRyGeneralTools::UserHasMenuItem(f.db, 1, 5, 1, 9, s("  Estoques  ")));
    EXPECT_FALSE(TRyGeneralTools::UserHasMenuItem(f.db, 1, 5, 1, 4, s("Estoques")));
    EXPECT_FALSE(TRyGeneralTools::UserHasMenuItem(f.db, 3, 5, 1, 1, s("Estoques")));
}

TEST(RightsGeneralTools, ClientAuthenticationIdOfTheCompany)
{
    RightsDb f;
    f.db.exec(s("INSERT INTO PDAS_CONFIG (COD_EMP, ID_AUTENTICACAO_CLI) VALUES (1, 'abc-123')"));
    f.db.exec(s("INSERT INTO PDAS_CONFIG (COD_EMP, ID_AUTENTICACAO_CLI) VALUES (2, NULL)"));
    QString id = s("antigo");
    TRyGeneralTools::GetClientAuthenticationId(f.db, 1, id);
    EXPECT_EQ(id, s("abc-123"));
    TRyGeneralTools::GetClientAuthenticationId(f.db, 2, id);
    EXPECT_TRUE(id.isEmpty());
    id = s("antigo");
    TRyGeneralTools::GetClientAuthenticationId(f.db, 3, id);
    EXPECT_TRUE(id.isEmpty());
}

// The identification is kept in the clear; a value an earlier version sealed reads back in the
// clear and is stored so in its place, once.
TEST(RightsGeneralTools, ClientAuthenticationIdSealedEarlierIsStoredInTheClear)
{
    RightsDb f;
    const auto guardado = [&] {
        return f.db.scalar(s("SELECT ID_AUTENTICACAO_CLI FROM PDAS_CONFIG WHERE COD_EMP = 1"))
            .toString();
    };
    f.db.exec(s("INSERT INTO PDAS_CONFIG (COD_EMP, ID_AUTENTICACAO_CLI) VALUES (1, 'abc-123')"));
    QString id;
    TRyGeneralTools::GetClientAuthenticationId(f.db, 1, id);
    EXPECT_EQ(id, s("abc-123"));
    EXPECT_EQ(guardado(), s("abc-123")); // read, left as it is

    f.db.exec(s("UPDATE PDAS_CONFIG SET ID_AUTENTICACAO_CLI = ? WHERE COD_EMP = 1"),
              {db::sealCredential(f.db, s("outro-id"))});
    id.clear();
    TRyGeneralTools::GetClientAuthenticationId(f.db, 1, id);
    EXPECT_EQ(id, s("outro-id"));
    EXPECT_EQ(guardado(), s("outro-id"));
    TRyGeneralTools::GetClientAuthenticationId(f.db, 1, id);
    EXPECT_EQ(id, s("outro-id"));
}

TEST(RightsMenuItems, VisibleRoutinesOfTheSystemInMenuOrder)
{
    RightsDb f;
    f.grant(1, 5, s("Estoques"), 1, 2, s("S"), s("S"), s("S"));
    f.grant(1, 5, s("Estoques"), 1, 0, s("S"), s("S"), s("S"));
    f.grant(1, 5, s("Estoques"), 1, 3, s("S"), s("S"), s("S")); // not visible
    f.grant(2, 5, s("Estoques"), 1, 1, s("S"), s("S"), s("S")); // other company
    const QList<ItemMenuUsuario> items = ItensMenuUsuario(f.db, 1, 5, s("Estoques"));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].item, 0);
    EXPECT_EQ(items[0].descricao, s("Cadastros"));
    EXPECT_EQ(items[1].item, 2);
    EXPECT_EQ(items[1].menu, 1);
    EXPECT_EQ(items[1].descricao, s("Setor Balança"));
}

namespace {

void administer(db::Database &db, const QVariant &acting, int user, const QString &system,
                int menu, int item, const QString &grant, int company = 1)
{
    PRC_ERP_ADMINISTRA_ACESSO_USUARIO(
        db, {.PCOD_EMPRESA = company,
             .PCOD_USER = user,
             .PSISTEMA = system,
             .PMENU = menu,
             .PITEM = item,
             .PINCLUIR = s("S"),
             .PALTERAR = s("N"),
             .PEXCLUIR = s("s"),
             .PPRODUTO = 1,
             .PATRIBUI = grant,
             .PCOD_USER_ACAO = acting.isNull() ? std::nullopt : std::optional(acting.toInt())});
}

} // namespace

TEST(RightsAdministration, TheAdministratorGrantsAndTakesAwayRoutines)
{
    RightsDb f;
    administer(f.db, 7, 5, s("ESTOQUES"), 1, 1, s("S"));
    EXPECT_TRUE(DireitosPorItemMenu(f.db, 5, 1, s("Estoques"), 1, 1) ==
                Triple({true, false, true}));
    EXPECT_EQ(f.db.scalar(s("SELECT SISTEMA FROM TUSUARIOS_MENU WHERE COD_USER = 5")).toString(),
              s("Estoques"));                            // the catalogue's spelling
    administer(f.db, 7, 5, s("Estoques"), 1, 1, s("S")); // granting again keeps one row
    EXPECT_EQ(f.rightsRows(1, 5), 1);
    administer(f.db, 7, 5, s("Estoques"), 1, 1, s("N"));
    EXPECT_EQ(f.rightsRows(1, 5), 0);
    // The administrator right itself is granted the same way.
    administer(f.db, 7, 5, s("Principal"), 99, 1, s("S"));
    EXPECT_TRUE(UsuarioEhAdministrador(f.db, 1, 5));
}

TEST(RightsAdministration, RefusesOrdinaryUsersUnknownRoutinesAndBadRequests)
{
    RightsDb f;
    struct Case {
        const char *name;
        QVariant acting;
        int company;
        QString system;
        int item;
        QString grant;
        const char *message;
    };
    const Case cases[] = {
        {"ordinary user", 5, 1, s("Estoques"), 1, s("S"),
         "Esta operação é permitida somente ao administrador do sistema."},
        {"administrator of another company", 7, 2, s("Estoques"), 1, s("S"),
         "Esta operação é permitida somente ao administrador do sistema."},
        {"no acting user", QVariant(), 1, s("Estoques"), 1, s("S"),
         "Informe o usuário que concede ou retira o acesso."},
        {"routine not in the catalogue", 7, 1, s("Estoques"), 42, s("S"),
         "A rotina Estoques, menu 1, item 42 não existe no catálogo de menus."},
        {"neither S nor N", 7, 1, s("Estoques"), 1, s("X"),
         "Informe \"S\" para conceder ou \"N\" para retirar o acesso."},
    };
    for (const Case &c : cases) {
        try {
            administer(f.db, c.acting, 5, c.system, 1, c.item, c.grant, c.company);
            ADD_FAILURE() << c.name;
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), s(c.message)) << c.name;
        }
        EXPECT_EQ(f.rightsRows(c.company, 5), 0) << c.name;
    }
}

TEST(UsageLog, OpeningARoutineWritesOneRow)
{
    RightsDb f;
    registerUsageLogRoutines();
    db::TRyApplicationContext::ResetForTesting();
    db::TRyApplicationContextCompanyData company;
    company.companyCode = 3;
    db::TRyApplicationContext::SetCompanyData(company);
    const QDateTime server(QDate(2024, 5, 17), QTime(10, 20, 30));
    f.db.setFixedClock(server);

    GravaAuditoriaRotina(f.db, s("JOÃO DA SILVA"), s("Mercadorias para Carregamento"));

    QSqlQuery q = f.db.exec(s("SELECT COD_EMP, USUARIO, DATA, HORA, ROTINA, ESTACAO"
                              " FROM TAUDITORIA_USUARIOS"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
    EXPECT_EQ(q.value(1).toString(), s("JOÃO DA SILVA"));
    EXPECT_EQ(db::toDateTime(q.value(2)), server);
    EXPECT_TRUE(
        QRegularExpression(s("^\\d\\d:\\d\\d:\\d\\d$")).match(q.value(3).toString()).hasMatch())
        << q.value(3).toString().toStdString();
    EXPECT_EQ(q.value(4).toString(), s("Mercadorias para Carregamento"));
    EXPECT_EQ(q.value(5).toString(), NomeComputador());
    EXPECT_FALSE(q.next());
    db::TRyApplicationContext::ResetForTesting();
}

TEST(UsageLog, TextsAreCutToTheProcedureWidths)
{
    RightsDb f;
    registerUsageLogRoutines();
    const QString station15 = s("ESTACAO-DE-15CH");
    SP_ERP_AUDITORIA_USUARIOS(f.db, {.PCOD_EMP = 1,
                                     .PUSUARIO = QString(40, QLatin1Char('U')),
                                     .PHORA = s("08:05:09"),
                                     .PROTINA = QString(250, QLatin1Char('R')),
                                     .PESTACAO = station15});
    QSqlQuery q = f.db.exec(s("SELECT USUARIO, HORA, ROTINA, ESTACAO FROM TAUDITORIA_USUARIOS"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QString(30, QLatin1Char('U')));
    EXPECT_EQ(q.value(1).toString(), s("08:05:09"));
    EXPECT_EQ(q.value(2).toString(), QString(200, QLatin1Char('R')));
    EXPECT_EQ(q.value(3).toString(), station15); // a 15-character name is kept whole
}

TEST(UsageLog, ADatabaseErrorReachesTheCaller)
{
    RightsDb f;
    registerUsageLogRoutines();
    f.db.exec(s("DROP TABLE TAUDITORIA_USUARIOS"));
    EXPECT_THROW(GravaAuditoriaRotina(f.db, s("ANA"), s("Tipos")), Error);
}
