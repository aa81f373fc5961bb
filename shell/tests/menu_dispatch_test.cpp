#include "shell/menu_dispatch.h"

#include "framework/app/app_schema.h"
#include "framework/app/usage_log.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"

#include <QSet>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::shell;
using namespace Qt::StringLiterals;

namespace {

// A small catalogue: menus 1, 5 and 6 (merged into 5), a hidden routine, another product's
// routine; user 1 of company 1 holds most of it, user 2 nothing, company 2's rows belong to
// another company.
struct MenuDb {
    tarvo::testing::TestDatabase t{app::registerAppSchema};
    db::Database &db = t.db();

    MenuDb()
    {
        app::registerUsageLogRoutines();
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        const QString menu = u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, FORMUL, BPL,"
                             " WEB, USO_WEB, ROTINA_VISIVEL, USO_ERP, PRODUTO)"
                             " VALUES ('Principal', ?, ?, ?, ?, ?, ?, ?, ?, 'S', ?)"_s;
        const QVariant no;
        const QString s = u"S"_s;
        db.exec(menu, {1, 0, u"Cadastros"_s, no, no, no, no, s, 1});
        db.exec(menu, {1, 3, u" Clientes "_s, no, no, no, no, s, 1});
        db.exec(menu, {1, 4, u"Grupos"_s, u"TfrmGrupos"_s, u"cadastros"_s, no, no, s, 1});
        db.exec(menu, {1, 10, u"Estados"_s, u"TfrmUF"_s, u"cadastros"_s, no, no, s, 1});
        db.exec(menu, {1, 7, u"Oculta"_s, no, no, no, no, u"N"_s, 1});
        db.exec(menu, {1, 8, u"Integração"_s, no, no, no, no, s, 1});
        db.exec(menu, {1, 9, u"Outro produto"_s, no, no, no, no, s, 2});
        db.exec(menu, {5, 0, u"Logística"_s, no, no, no, no, s, 1});
        db.exec(menu, {5, 5, u"Rotas"_s, u"TfrmRotas"_s, u"log"_s, s, s, s, 1});
        db.exec(menu, {6, 0, u"Fiscal"_s, no, no, no, no, s, 1});
        db.exec(menu, {6, 1, u"DANFE"_s, no, no, no, no, s, 1});
        db.exec(menu, {6, 3, u"Base de Conhecimento"_s, no, no, no, no, s, 1});
        for (const auto &[m, i] : {std::pair{1, 0},
                                   {1, 3},
                                   {1, 4},
                                   {1, 7},
                                   {1, 8},
                                   {1, 9},
                                   {1, 10},
                                   {5, 0},
                                   {5, 5},
                                   {6, 0},
                                   {6, 1}})
            grant(1, 1, m, i);
        grant(2, 2, 1, 0);
        grant(2, 2, 1, 3);
    }
    ~MenuDb() { db::TRyApplicationContext::ResetForTesting(); }

    void grant(int company, int user, int menu, int item)
    {
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, "
                "INCLUIR, ALTERAR, EXCLUIR) VALUES (?, ?, 'Principal', ?, ?, 'S', 'S', 'S')"_s,
                {company, user, menu, item});
    }
    int usageRows() { return db.scalar(u"SELECT COUNT(*) FROM TAUDITORIA_USUARIOS"_s).toInt(); }
};

QStringList captions(const QList<NoMenu> &nodes)
{
    QStringList out;
    for (const NoMenu &n : nodes) {
        QStringList kids;
        for (const NoMenu &k : n.filhos)
            kids << u"%1[%2]"_s.arg(k.linha.descricao).arg(k.imagem);
        out << u"%1[%2]: %3"_s.arg(n.linha.descricao).arg(n.imagem).arg(kids.join(u", "_s));
    }
    return out;
}

ContextoAbertura ana()
{
    return {1, 1, u"ANA"_s, {}};
}

} // namespace

TEST(MenuTree, BuiltFromTheUsersRightsOfTheCompany)
{
    MenuDb f;
    // Hidden, other-product and "Integração" rows are left out; menu 6 joins menu 5; images
    // come from the table (menu 5 item 5 and menu 6 item 3 have none: items take 2).
    EXPECT_EQ(captions(MontaMenuUsuario(ConsultaMenuUsuario(f.db, 1, 1))),
              (QStringList{u"Cadastros[26]: Clientes[38], Grupos[35], Estados[2]"_s,
                           u"Logística[58]: Rotas[2], DANFE[22]"_s}));
    // No rows: nothing at all; another company's rows never count.
    EXPECT_TRUE(ConsultaMenuUsuario(f.db, 1, 2).isEmpty());
    EXPECT_TRUE(ConsultaMenuUsuario(f.db, 2, 1).isEmpty());
    EXPECT_EQ(ConsultaMenuUsuario(f.db, 2, 2).size(), 2);
}

TEST(MenuTree, ImageTableDefaultsAndEdges)
{
    EXPECT_EQ(ImagemMenu(1, 0), 26);
    EXPECT_EQ(ImagemMenu(1, 2), 0);
    EXPECT_EQ(ImagemMenu(5, 7), -1);
    EXPECT_EQ(ImagemMenu(17, 3), 92);
    EXPECT_EQ(ImagemMenu(26, 0), 0);
    EXPECT_EQ(ImagemMenu(-1, 0), 0);
    // A group without an image takes its position; routines before any header stay at root.
    const QList<NoMenu> menu = MontaMenuUsuario({
        {{u"Principal"_s, 6, 1}, u"Solta"_s, {}, false, {}, {}},
        {{u"Principal"_s, 1, 0}, u"Um"_s, {}, false, {}, {}},
        {{u"Principal"_s, 20, 0}, u"Vinte"_s, {}, false, {}, {}},
    });
    ASSERT_EQ(menu.size(), 3);
    EXPECT_EQ(menu[0].linha.descricao, u"Solta"_s);
    EXPECT_EQ(menu[2].imagem, 0); // not listed: 0, not "no image"
}

TEST(MenuTree, FixedTableHoldsEveryCaptionOnce)
{
    const QList<RotinaFixa> &t = TabelaRotinasFixas();
    EXPECT_EQ(t.size(), 67);
    QSet<QString> seen;
    for (const RotinaFixa &r : t) {
        EXPECT_FALSE(seen.contains(r.descricao)) << r.descricao.toStdString();
        seen.insert(r.descricao);
    }
}

TEST(Dispatch, RegisteredClassFromTheCatalogueWritesNoUsageRow)
{
    MenuDb f;
    const PlanoAbertura p = PlanejaAbertura(f.db, ana(), {u"Principal"_s, 1, 4});
    ASSERT_TRUE(p.permitida);
    ASSERT_EQ(p.passos.size(), 1);
    EXPECT_EQ(p.passos[0].tipo, PassoAbertura::Tipo::Classe);
    EXPECT_EQ(p.passos[0].classe, u"TfrmGrupos"_s);
    GravaUsoRotina(f.db, ana(), p.passos[0]);
    EXPECT_EQ(f.usageRows(), 0);
}

TEST(Dispatch, FixedTableCaptionWritesTheUsageRow)
{
    MenuDb f;
    const PlanoAbertura p = PlanejaAbertura(f.db, ana(), {u"Principal"_s, 1, 3});
    ASSERT_TRUE(p.permitida);
    ASSERT_EQ(p.passos.size(), 1);
    EXPECT_EQ(p.passos[0].fixa.alvo, u"TfrmCliente"_s);
    GravaUsoRotina(f.db, ana(), p.passos[0]);
    QSqlQuery q = f.db.exec(u"SELECT COD_EMP, USUARIO, ROTINA FROM TAUDITORIA_USUARIOS"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toString(), u"ANA"_s);
    EXPECT_EQ(q.value(2).toString(), u"Clientes"_s);
    EXPECT_FALSE(q.next());
}

TEST(Dispatch, PlansByCatalogueRow)
{
    MenuDb f;
    using T = PassoAbertura::Tipo;
    struct Case {
        const char *name;
        ContextoAbertura ctx;
        ChaveRotina key;
        bool found, allowed;
        QList<T> steps;
    };
    const QString p = u"Principal"_s;
    const Case cases[] = {
        // Header rows open their module menu window when the fixed table names them.
        {"header in the table", ana(), {p, 5, 0}, true, true, {T::Fixa}},
        // A class row whose caption is also in the table opens both.
        {"class and table", ana(), {p, 1, 10}, true, true, {T::Classe, T::Fixa}},
        // Published on the portal: only the portal when there is an address.
        {"portal",
         {1, 1, u"ANA"_s, u"https://portal.example"_s},
         {p, 5, 5},
         true,
         true,
         {T::Portal}},
        {"portal without address", ana(), {p, 5, 5}, true, true, {T::Classe}},
        {"user lacks it", {1, 2, u"BRUNO"_s, {}}, {p, 1, 3}, true, false, {}},
        {"another company", {2, 1, u"ANA"_s, {}}, {p, 1, 4}, true, false, {}},
        {"catalogue row of the user but not granted", ana(), {p, 6, 3}, true, false, {}},
        {"hidden routine", ana(), {p, 1, 7}, false, false, {}},
        {"no such row", ana(), {p, 42, 1}, false, false, {}},
    };
    for (const Case &c : cases) {
        const PlanoAbertura plan = PlanejaAbertura(f.db, c.ctx, c.key);
        EXPECT_EQ(plan.encontrada, c.found) << c.name;
        EXPECT_EQ(plan.permitida, c.allowed) << c.name;
        QList<T> steps;
        for (const PassoAbertura &s : plan.passos)
            steps << s.tipo;
        EXPECT_EQ(steps, c.steps) << c.name;
    }
}

TEST(Dispatch, OnlyHttpAndHttpsAddressesOpen)
{
    struct Case {
        const char *url;
        bool allowed;
    };
    for (const Case &c :
         {Case{"https://base.example/artigo?id=1", true}, Case{"HTTP://base.example", true},
          Case{"javascript:alert(1)", false}, Case{"file:///etc/passwd", false},
          Case{"ftp://base.example", false}, Case{"http://", false}, Case{"", false}})
        EXPECT_EQ(EnderecoPermitido(QUrl(QString::fromUtf8(c.url))), c.allowed) << c.url;
}
