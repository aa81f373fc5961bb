/*
 * Runs the calls that grant, remove and list a user's menu routines and reports against a freshly
 * filled database, and compares the stored rows as short strings. The Direitos fixture creates the
 * tables, the users and a small menu catalogue, then makes user 1 of company 1 an administrator,
 * because the granting and removing calls refuse an acting user without that right. Tests describe
 * who acts on whom in an AcessoUsuario, pass it to the call and read the rows back through the
 * fixture. Others cover a company's last administrator, two concurrent sessions and rights stored
 * without a product.
 */
#include "admin/admin_schema.h"
#include "admin/direitos_usuario.h"
#include "framework/app/app_schema.h"
#include "framework/app/help_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

using namespace tarvo;
using namespace tarvo::admin;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Compared with the message of the thrown Error letter by letter, so a change of wording in the
// checked calls has to be made here too.
const QString naoAdministrador =
    u"Esta operação é permitida somente ao administrador do sistema."_s;

// Company 1: users 1 (administrator), 2 and 3; company 2: user 1. Product 1's catalogue: module
// "Estoques" with group 1 (routines 1 and 2 visible, 3 not) and group 2, and "Principal" with
// group 13 and the administration group 99 (the administrator right and help editing).
struct Direitos {
    // Has to be declared before db: members are initialised in declaration order, and db is a
    // reference obtained from t.
    TestDatabase t{{app::registerAppSchema, app::registerHelpSchema, registerAdminSchema}};
    db::Database &db = t.db();

    Direitos()
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO) VALUES"
                " (1, 1, 'ANA', 'S'), (1, 2, 'BRUNO', 'S'), (1, 3, 'CARLA', 'S'),"
                " (2, 1, 'DANI', 'S')"_s);
        db.exec(u"INSERT INTO TSISTEMAS (COD_EMP, COD_SISTEMA, DESCRICAO) VALUES"
                " (1, 1, 'ERP'), (1, 2, 'OUTRO')"_s);
        // One parameterised statement serves every catalogue row; only USO_ERP is fixed, at 'S'.
        const QString menu = u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL,"
                             " USO_ERP, PRODUTO) VALUES (?, ?, ?, ?, ?, 'S', ?)"_s;
        struct Linha {
            const char16_t *sistema;
            int menu, item;
            const char16_t *descricao, *visivel;
            int produto;
        };
        // Item 0 is the header of its group and the higher items are its routines. "Outro" belongs
        // to product 2, so it must stay out of whatever is granted or listed for product 1.
        const Linha linhas[] = {
            {u"Estoques", 1, 0, u"Cadastros", u"S", 1},
            {u"Estoques", 1, 1, u"Produtos", u"S", 1},
            {u"Estoques", 1, 2, u"Unidades", u"S", 1},
            {u"Estoques", 1, 3, u"Oculta", u"N", 1},
            {u"Estoques", 2, 0, u"Movimentos", u"S", 1},
            {u"Estoques", 2, 1, u"Entradas", u"S", 1},
            {u"Outro", 1, 0, u"Outro produto", u"S", 2},
            {u"Principal", 13, 0, u"Sistema", u"S", 1},
            {u"Principal", 13, 1, u"Status da SEFAZ", u"S", 1},
            {u"Principal", 99, 0, u"Administração", u"N", 1},
            {u"Principal", 99, 1, u"Administrador do sistema", u"N", 1},
            {u"Principal", 99, 2, u"Editar textos de ajuda", u"N", 1},
        };
        for (const Linha &l : linhas)
            db.exec(menu,
                    {QString::fromUtf16(l.sistema), l.menu, l.item, QString::fromUtf16(l.descricao),
                     QString::fromUtf16(l.visivel), l.produto});
        // The first administrator has to be written straight into the table, since granting the
        // right through IncluiRotina already needs an acting administrator.
        tornaAdministrador(1, 1);
    }
    // Stores right 99.1 without going through the calls under test, so no header 99.0 is added and
    // PRODUTO stays unset. It also works for a company that has no administrator yet.
    void tornaAdministrador(int empresa, int usuario)
    {
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (?, ?, 'Principal', 99, 1, 'S', 'S', 'S')"_s,
                {empresa, usuario});
    }
    // Company and product are fixed at 1. By default user 1, the administrator, acts on user 2;
    // passing another acao is how a test makes somebody else the acting user.
    static AcessoUsuario acesso(const QString &modulo, int usuario = 2, int acao = 1)
    {
        return {
            .empresa = 1, .usuarioAcao = acao, .usuario = usuario, .produto = 1, .modulo = modulo};
    }
    // "SISTEMA menu.item IAE product" ("-" for none) of the user's rows in the company, in key
    // order.
    QStringList linhas(int empresa, int usuario)
    {
        // Unset action columns read as empty text, so a row without them shows two spaces in a
        // row, as in "Estoques 1.1  1". Spacing in the expected strings therefore matters.
        QStringList out;
        QSqlQuery q = db.exec(u"SELECT SISTEMA, MENU, ITEM, INCLUIR, ALTERAR, EXCLUIR, PRODUTO"
                              " FROM TUSUARIOS_MENU WHERE COD_EMPRESA = ? AND COD_USER = ?"
                              " ORDER BY SISTEMA, MENU, ITEM"_s,
                              {empresa, usuario});
        while (q.next())
            out << u"%1 %2.%3 %4%5%6 %7"_s.arg(q.value(0).toString())
                       .arg(q.value(1).toInt())
                       .arg(q.value(2).toInt())
                       .arg(q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                            q.value(6).isNull() ? u"-"_s : q.value(6).toString());
        return out;
    }
    // Gives "folder.item name" for each report row of the user, in key order. Item 0 is the
    // folder's own row, for example "1.0 -->Vendas".
    QStringList relatorios(int empresa, int usuario)
    {
        QStringList out;
        QSqlQuery q = db.exec(u"SELECT FOLDER_ID, ITEM_ID, ITEM_NAME FROM TMORVICREL_USUARIOS"
                              " WHERE COD_EMP = ? AND COD_USER = ? ORDER BY FOLDER_ID, ITEM_ID"_s,
                              {empresa, usuario});
        while (q.next())
            out << u"%1.%2 %3"_s.arg(q.value(0).toInt())
                       .arg(q.value(1).toInt())
                       .arg(q.value(2).toString());
        return out;
    }
    // Kept out of the constructor, so a test that needs reports has to call it before granting
    // any: folder 1 holds reports 10 and 11, folder 2 holds report 20.
    void pastasERelatorios()
    {
        db.exec(u"INSERT INTO TMORVICREL_FOLDER (FOLDER_ID, FOLDER_NAME) VALUES"
                " (1, 'Vendas'), (2, 'Estoque')"_s);
        db.exec(u"INSERT INTO TMORVICREL_ITEM (ITEM_ID, FOLDER_ID, ITEM_NAME) VALUES"
                " (10, 1, 'Vendas do mês'), (11, 1, 'Vendas por cliente'), (20, 2, 'Saldos')"_s);
    }
};

// Reduces rows to their displayed text, where a header is told from a routine by its "-->" prefix.
QStringList textos(const QList<RotinaAcesso> &rows)
{
    QStringList out;
    for (const RotinaAcesso &r : rows)
        out << r.textoExibido();
    return out;
}

} // namespace

// Follows group 1 from the first grant to its removal. Granting 1.2 alone must store 1.0 as well,
// because the selected list shows a routine under its group's title.
TEST(DireitosUsuario, ARoutineOfAGroupTheUserLacksBringsItsHeaderAndTheHeaderTakesTheGroupAway)
{
    Direitos d;
    const AcessoUsuario a = Direitos::acesso(u"Estoques"_s);
    IncluiRotina(d.db, a, 1, 2);
    EXPECT_EQ(d.linhas(1, 2), (QStringList{u"Estoques 1.0 SSS 1"_s, u"Estoques 1.2 SSS 1"_s}));
    // Headers stay on the available list, so each group keeps its title there.
    EXPECT_EQ(textos(RotinasDisponiveis(d.db, a)),
              (QStringList{u"-->Cadastros"_s, u"Produtos"_s, u"Oculta"_s, u"-->Movimentos"_s,
                           u"Entradas"_s}));
    EXPECT_EQ(textos(RotinasSelecionadas(d.db, a)),
              (QStringList{u"-->Cadastros"_s, u"Unidades"_s}));

    // Both groups are now held, with two routines in group 1. Taking 1.1 away must leave its
    // sibling 1.2, the header 1.0 and the whole of group 2.
    IncluiRotina(d.db, a, 1, 1);
    IncluiRotina(d.db, a, 2, 1);
    RemoveRotina(d.db, a, 1, 1);
    EXPECT_EQ(d.linhas(1, 2), (QStringList{u"Estoques 1.0 SSS 1"_s, u"Estoques 1.2 SSS 1"_s,
                                           u"Estoques 2.0 SSS 1"_s, u"Estoques 2.1 SSS 1"_s}));
    // Removing item 0 stands for the whole group: 1.0 and the remaining 1.2 go, while group 2
    // keeps both of its rows.
    RemoveRotina(d.db, a, 1, 0);
    EXPECT_EQ(d.linhas(1, 2), (QStringList{u"Estoques 2.0 SSS 1"_s, u"Estoques 2.1 SSS 1"_s}));
    // User numbers repeat between companies, so the same number in company 2 must have gained
    // nothing.
    EXPECT_TRUE(d.linhas(2, 2).isEmpty());
}

// A header granted to a user with nothing in the group brings 1.0, 1.1 and 1.2 but not 1.3, whose
// ROTINA_VISIVEL is 'N'.
TEST(DireitosUsuario, AHeaderGrantsTheGroupsVisibleRoutinesOnlyToAUserHoldingNoneOfIt)
{
    Direitos d;
    const AcessoUsuario a = Direitos::acesso(u"Estoques"_s);
    IncluiRotina(d.db, a, 1, 0);
    EXPECT_EQ(d.linhas(1, 2), (QStringList{u"Estoques 1.0 SSS 1"_s, u"Estoques 1.1 SSS 1"_s,
                                           u"Estoques 1.2 SSS 1"_s}));

    // Holding one routine of the group, the header inserts nothing.
    const AcessoUsuario outro = Direitos::acesso(u"Estoques"_s, 3);
    IncluiRotina(d.db, outro, 1, 1);
    db::Database &db = d.db;
    // Granting 1.1 also stored 1.0. Deleting that header leaves a lone routine, which shows that
    // any held row of the group blocks the header grant, not just the header's own row. Even the
    // missing 1.0 is not put back.
    db.exec(u"DELETE FROM TUSUARIOS_MENU WHERE COD_USER = 3 AND ITEM = 0"_s);
    IncluiRotina(d.db, outro, 1, 0);
    EXPECT_EQ(d.linhas(1, 3), QStringList{u"Estoques 1.1 SSS 1"_s});
}

TEST(DireitosUsuario, AllRoutinesIncludeTheInvisibleOnesButNeverTheRightsGrantedAlone)
{
    Direitos d;
    // Unlike a grant by header, this one takes the invisible 1.3 too, and it covers both groups of
    // the module.
    IncluiTodasRotinas(d.db, Direitos::acesso(u"Estoques"_s));
    EXPECT_EQ(d.linhas(1, 2), (QStringList{u"Estoques 1.0 SSS 1"_s, u"Estoques 1.1 SSS 1"_s,
                                           u"Estoques 1.2 SSS 1"_s, u"Estoques 1.3 SSS 1"_s,
                                           u"Estoques 2.0 SSS 1"_s, u"Estoques 2.1 SSS 1"_s}));

    const AcessoUsuario principal = Direitos::acesso(u"Principal"_s);
    IncluiTodasRotinas(d.db, principal);
    // Three bulk routes are tried in turn: the whole module, the header of group 99 and full
    // access. The header 99.0 may come through them, but 99.1 and 99.2 may not, or a bulk grant
    // would quietly create an administrator.
    IncluiRotina(d.db, principal, 99, 0);
    app::SP_ERP_ACESSO_TOTAL_USUARIO(d.db, 1, 2, 1);
    const QStringList rows = d.linhas(1, 2);
    EXPECT_TRUE(rows.contains(u"Principal 13.1 SSS 1"_s));
    EXPECT_TRUE(rows.contains(u"Principal 99.0 SSS 1"_s));
    EXPECT_FALSE(rows.contains(u"Principal 99.1 SSS 1"_s));
    EXPECT_FALSE(rows.contains(u"Principal 99.2 SSS 1"_s));
    // The checks above look for an exact string and would miss a 99.1 row stored with other
    // actions or no product, so the right itself is asked for as well.
    EXPECT_FALSE(app::UsuarioEhAdministrador(d.db, 1, 2));

    // Granted on its own, by an administrator, it is.
    IncluiRotina(d.db, principal, 99, 1);
    EXPECT_TRUE(app::UsuarioEhAdministrador(d.db, 1, 2));
}

// Tries every changing call with an acting user who is no administrator of the company. Each must
// throw the same message and leave the stored rows as they were.
TEST(DireitosUsuario, AUserWithoutTheAdministratorRightChangesNothing)
{
    Direitos d;
    d.pastasERelatorios();
    const AcessoUsuario dono = Direitos::acesso(u"Estoques"_s, 3);
    // User 3 first receives a routine and a report from the administrator, so that the removals
    // tried below would have something to delete if they were let through.
    IncluiRotina(d.db, dono, 1, 1);
    IncluiRelatorio(d.db, dono, 10);
    const QStringList antes = d.linhas(1, 3);
    const QStringList relatoriosAntes = d.relatorios(1, 3);
    // User 2 acts on user 3's rights: an administrator of another company is none here.
    d.tornaAdministrador(2, 2);
    // The acting user is now 2, who holds the administrator right in company 2 while the access is
    // for company 1.
    const AcessoUsuario a = Direitos::acesso(u"Estoques"_s, 3, 2);
    // The arguments are picked so that a call let through would show: routine 1.2 and report 11
    // are not held yet, while routine 1.1 and report 10 are.
    const std::function<void(const AcessoUsuario &)> acoes[] = {
        [&](const AcessoUsuario &x) { IncluiRotina(d.db, x, 1, 2); },
        [&](const AcessoUsuario &x) { IncluiTodasRotinas(d.db, x); },
        [&](const AcessoUsuario &x) { RemoveRotina(d.db, x, 1, 1); },
        [&](const AcessoUsuario &x) { RemoveTodasRotinas(d.db, x); },
        [&](const AcessoUsuario &x) { GravaAcoesRotina(d.db, x, 1, 1, {}); },
        [&](const AcessoUsuario &x) { IncluiRelatorio(d.db, x, 11); },
        [&](const AcessoUsuario &x) { IncluiTodosRelatorios(d.db, x); },
        [&](const AcessoUsuario &x) {
            RemoveRelatorio(d.db, x, {10, 1, u"Vendas do mês"_s});
        },
        [&](const AcessoUsuario &x) { RemoveTodosRelatorios(d.db, x); },
        [&](const AcessoUsuario &x) {
            app::SP_ERP_ACESSO_TOTAL_USUARIO(d.db, x.empresa, x.usuario, x.usuarioAcao);
        },
        [&](const AcessoUsuario &x) {
            app::SP_ERP_COPIAACESSOUSUARIO(d.db, x.empresa, x.usuario, 1, x.usuarioAcao);
        },
    };
    int caso = 0;
    for (const auto &acao : acoes) {
        // Adds the position in the list, counted from 0, to any failure message; the lambdas have
        // no name to print.
        SCOPED_TRACE(caso++);
        try {
            acao(a);
            // Reached only when the call returns normally, which would otherwise pass unnoticed
            // because the message check sits in the catch.
            ADD_FAILURE() << "not refused";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), naoAdministrador);
        }
        // Compared after each call and not once at the end, so that a call which writes before it
        // refuses is caught under its own number.
        EXPECT_EQ(d.linhas(1, 3), antes);
        EXPECT_EQ(d.relatorios(1, 3), relatoriosAntes);
    }
}

// The count of administrators has to be taken per company: company 2 gets one of its own, which
// must not make user 1 of company 1 replaceable.
TEST(DireitosUsuario, TheCompanysLastAdministratorRightIsNeverTakenAway)
{
    Direitos d;
    d.tornaAdministrador(1, 3);
    d.tornaAdministrador(2, 1);
    const app::MenuRoutine admin = app::administratorRight();
    // Four ways lead to the same row: removing 99.1 itself, its header 99.0, the whole "Principal"
    // module, or withdrawing the right through the procedure with PATRIBUI "N". User 1 acts in all
    // of them, in the end on itself.
    const std::function<void(int user)> remocoes[] = {
        [&](int user) { RemoveRotina(d.db, Direitos::acesso(u"Principal"_s, user, 1), 99, 1); },
        [&](int user) { RemoveRotina(d.db, Direitos::acesso(u"Principal"_s, user, 1), 99, 0); },
        [&](int user) { RemoveTodasRotinas(d.db, Direitos::acesso(u"Principal"_s, user, 1)); },
        [&](int user) {
            app::PRC_ERP_ADMINISTRA_ACESSO_USUARIO(d.db, {.PCOD_EMPRESA = 1,
                                                          .PCOD_USER = user,
                                                          .PSISTEMA = admin.system,
                                                          .PMENU = admin.menu,
                                                          .PITEM = admin.item,
                                                          .PATRIBUI = u"N"_s,
                                                          .PCOD_USER_ACAO = 1});
        },
    };
    int caso = 0;
    for (const auto &remove : remocoes) {
        SCOPED_TRACE(caso++);
        // One of two goes; the last one stays.
        remove(3);
        EXPECT_FALSE(app::UsuarioEhAdministrador(d.db, 1, 3));
        try {
            remove(1);
            ADD_FAILURE() << "not refused";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), app::mensagemUltimoAdministrador());
        }
        // A bulk removal could delete the row before it notices the problem, so the right is read
        // again after the refusal.
        EXPECT_TRUE(app::UsuarioEhAdministrador(d.db, 1, 1));
        // Brings the company back to two administrators; without it the next route's first removal
        // would start with user 1 alone.
        d.tornaAdministrador(1, 3);
    }
}

// With administrators 1 and 3 removing each other at the same time, each session could still count
// two and delete one, leaving none. One of them has to be refused.
TEST(DireitosUsuario, TwoWorkstationsTakingEachOneOfTheLastTwoAdministratorsLeaveOne)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Direitos d;
    // Workstation 0 (user 1) takes user 3's right away, workstation 1 (user 3) user 1's, both
    // having checked their own right before either writes.
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        // Clears what the previous round left, since either user may have survived it, before both
        // rights are written anew.
        d.db.exec(u"DELETE FROM TUSUARIOS_MENU WHERE COD_EMPRESA = 1 AND MENU = 99"_s);
        d.tornaAdministrador(1, 1);
        d.tornaAdministrador(1, 3);
        // Incremented from inside the lambda that both workstations run, hence atomic.
        std::atomic<int> recusas = 0;
        tarvo::testing::onTwoWorkstations(d.t, u"direitos"_s, [&](int desk, db::Database &db) {
            // Acting user and target are crossed: desk 0 is user 1 removing user 3, desk 1 is user
            // 3 removing user 1.
            const int acao = desk == 0 ? 1 : 3;
            const int alvo = desk == 0 ? 3 : 1;
            try {
                RemoveRotina(db, Direitos::acesso(u"Principal"_s, alvo, acao), 99, 1);
            } catch (const Error &) {
                // Any Error counts as a refusal here and its message is not looked at.
                ++recusas;
            }
        });
        // A count of 0 would mean that both removals went through, a count of 2 that neither did.
        EXPECT_EQ(recusas.load(), 1);
        // Comparing the two answers for inequality means exactly one user is still an
        // administrator, whichever desk won.
        EXPECT_NE(app::UsuarioEhAdministrador(d.db, 1, 1), app::UsuarioEhAdministrador(d.db, 1, 3));
    }
}

TEST(DireitosUsuario, TheActionsOfAGrantedRowAreStored)
{
    Direitos d;
    const AcessoUsuario a = Direitos::acesso(u"Estoques"_s);
    IncluiRotina(d.db, a, 1, 1);
    // The three flags become the letters S, N, S of the row, in the order include, change, delete.
    // The header 1.0 keeps its own SSS.
    GravaAcoesRotina(d.db, a, 1, 1, {.incluir = true, .alterar = false, .excluir = true});
    EXPECT_EQ(d.linhas(1, 2), (QStringList{u"Estoques 1.0 SSS 1"_s, u"Estoques 1.1 SNS 1"_s}));
    const QList<RotinaAcesso> rows = RotinasSelecionadas(d.db, a);
    // Stops the test before rows[1] is read from a shorter list; rows[0] is the header.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[1].direitos.incluir);
    EXPECT_FALSE(rows[1].direitos.alterar);
}

// Reports are stored per folder, with the folder as item 0. Granting report 11 writes 1.0 too, and
// that folder row outlives its reports until everything is removed.
TEST(DireitosUsuario, ReportGrantsTakeTheirFolderFirstAndFoldersGoOnlyWithAll)
{
    Direitos d;
    d.pastasERelatorios();
    const AcessoUsuario a = Direitos::acesso(moduloGeradorRelatorios());
    IncluiRelatorio(d.db, a, 11);
    IncluiRelatorio(d.db, a, 0); // a folder alone grants nothing
    EXPECT_EQ(d.relatorios(1, 2), (QStringList{u"1.0 -->Vendas"_s, u"1.11 Vendas por cliente"_s}));
    QStringList disponiveis;
    for (const RelatorioAcesso &r : RelatoriosDisponiveis(d.db, a))
        disponiveis << r.nome;
    EXPECT_EQ(disponiveis,
              (QStringList{u"-->Vendas"_s, u"Vendas do mês"_s, u"-->Estoque"_s, u"Saldos"_s}));

    // Neither call may delete anything: the first names a folder, item 0, and the second has the
    // right number 11 but a name that differs from the stored one.
    RemoveRelatorio(d.db, a, {0, 1, u"-->Vendas"_s});
    RemoveRelatorio(d.db, a, {11, 1, u"Outro nome"_s});
    EXPECT_EQ(d.relatorios(1, 2).size(), 2);
    // With number and name both matching, the report goes, and the folder row stays although it is
    // now empty.
    RemoveRelatorio(d.db, a, {11, 1, u"Vendas por cliente"_s});
    EXPECT_EQ(d.relatorios(1, 2), QStringList{u"1.0 -->Vendas"_s});

    // Folder row 1.0 is still there from before, so the full grant has to add the missing rows
    // without storing that one twice.
    IncluiTodosRelatorios(d.db, a);
    EXPECT_EQ(d.relatorios(1, 2),
              (QStringList{u"1.0 -->Vendas"_s, u"1.10 Vendas do mês"_s,
                           u"1.11 Vendas por cliente"_s, u"2.0 -->Estoque"_s, u"2.20 Saldos"_s}));
    // Grants are the company's: another company's user holds none of them.
    EXPECT_EQ(RelatoriosConcedidos(d.db, {.empresa = 2, .usuario = 2}).size(), 0);
    RemoveTodosRelatorios(d.db, a);
    EXPECT_TRUE(d.relatorios(1, 2).isEmpty());
}

TEST(DireitosUsuario, ProductsAndModulesOfThePage)
{
    Direitos d;
    const QList<ProdutoAcesso> produtos = ProdutosAcesso(d.db, 1);
    ASSERT_EQ(produtos.size(), 2);
    EXPECT_EQ(produtos[0].descricao, u"ERP"_s);
    // "Outro" is absent because its catalogue row has product 2, and the report generator's module
    // comes after the ones from the catalogue.
    EXPECT_EQ(ModulosProduto(d.db, 1),
              (QStringList{u"Estoques"_s, u"Principal"_s, moduloGeradorRelatorios()}));
    EXPECT_TRUE(ProdutosAcesso(d.db, 2).isEmpty());
    // Full access is offered to the administrators of the current company only.
    EXPECT_TRUE(UsuarioLiberaAcessoTotal(d.db, 1, 1));
    EXPECT_FALSE(UsuarioLiberaAcessoTotal(d.db, 1, 2));
    // User 1 is an administrator in company 1 only; the same number in company 2 gets no such
    // offer.
    EXPECT_FALSE(UsuarioLiberaAcessoTotal(d.db, 2, 1));
}

TEST(DireitosUsuario, RightsWithoutTheirProductTakeTheCatalogues)
{
    Direitos d;
    db::Database &db = d.db;
    // The rows are written with neither product nor actions. The first two take products 1 and 2
    // from the catalogue, while "Sumiu" has no entry there and keeps its null, shown as "-".
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) VALUES"
            " (1, 2, 'Estoques', 1, 1), (1, 2, 'Outro', 1, 0), (1, 2, 'Sumiu', 1, 1)"_s);
    CompletaProdutoDireitos(db);
    EXPECT_EQ(d.linhas(1, 2),
              (QStringList{u"Estoques 1.1  1"_s, u"Outro 1.0  2"_s, u"Sumiu 1.1  -"_s}));
}
