/*
 * Builds the retail menu window over a fresh test database and checks what a user sees according
 * to the rights stored for them. The fixture publishes the connection, company and user in the
 * application context, seeds the menu catalogue and copies it into the rights table. The window
 * takes no arguments, so all of this has to be in place before it is constructed. One case walks
 * the resulting tree; the other reads the message shown to a user without rights.
 */
#include "retail/ui/frm_mnu_varejo_pdv.h"

#include "framework/app/app_schema.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "retail/varejo_menu.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;

namespace {

// The retail catalogue, granted whole to user 1 of company 1; user 2 holds nothing of it.
struct MenuVarejo {
    // Outlives the context's use of it: the destructor body resets the context before any member
    // is destroyed, so the pointer set from this database does not dangle.
    tarvo::testing::TestDatabase t{app::registerAppSchema};
    tarvo::testing::ScriptedMessages boxes;

    explicit MenuVarejo(int usuario)
    {
        db::TRyApplicationContext::SetConnections(&t.db());
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData dados;
        dados.companyCode = 1;
        dados.userCode = usuario;
        dados.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(dados);
        seedVarejoMenu(t.db());
        // Copies the rows of TMENU, so the seeding must come first. Company and user are the
        // literals 1 and 1 whatever usuario is, which is why a fixture built for user 2 finds no
        // rights.
        t.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) SELECT 1, 1, SISTEMA, MENU, ITEM, 'S', 'S', 'S'"
                    " FROM TMENU"_s);
    }
    ~MenuVarejo() { db::TRyApplicationContext::ResetForTesting(); }
};

TEST(TfrmMnuVarejoPDV, ItsTreeHoldsTheTwelveRoutinesUnderTheirGroups)
{
    MenuVarejo f(1);
    TfrmMnuVarejoPDV menu;
    EXPECT_EQ(menu.windowTitle(), u":: Varejo - Zorbel ::"_s);
    QStringList grupos;
    QStringList rotinas;
    for (int g = 0; g < menu.menu()->topLevelItemCount(); ++g) {
        const QTreeWidgetItem *grupo = menu.menu()->topLevelItem(g);
        grupos << grupo->text(0);
        for (int r = 0; r < grupo->childCount(); ++r)
            rotinas << grupo->child(r)->text(0);
    }
    EXPECT_EQ(grupos, QStringList({u"Cadastros"_s, u"Arquivos para PDV"_s, u"Movimento"_s,
                                   u"Acompanhamento"_s}));
    // The routines are collected in tree order across the groups, so this pins their sequence, not
    // which group holds which one.
    EXPECT_EQ(rotinas, QStringList({u"Caixa"_s, u"Kit Promocional"_s, u"Credenciadoras"_s,
                                    u"Usuários"_s, u"Controles para Sangria"_s, u"PDV"_s,
                                    u"Busca Preço"_s, u"Capturar Movimento"_s,
                                    u"Cancelar Movimento"_s, u"Pré-Venda Avance"_s,
                                    u"Acompanhamento dos Caixas"_s,
                                    u"Impressão de Etiquetas de Gôndola"_s}));
    for (const QString &rotina : rotinas)
        EXPECT_NE(app::LinhaPorCaption(TabelaMenuVarejo(), rotina), nullptr)
            << rotina.toStdString();
    // The register window's rights are this system's menu 1, item 1.
    EXPECT_EQ(f.t.db().scalar(u"SELECT DESCRICAO FROM TMENU WHERE SISTEMA = ? AND MENU = 1 AND "
                              "ITEM = 1"_s,
                              {SistemaVarejo()})
                  .toString(),
              u"Caixa"_s);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
    tarvo::testing::expectFitsClerkScreens(&menu, u"frm_mnu_varejo_pdv"_s);
}

TEST(TfrmMnuVarejoPDV, AUserWithoutItemsIsToldSo)
{
    MenuVarejo f(2);
    TfrmMnuVarejoPDV menu;
    EXPECT_EQ(menu.menu()->topLevelItemCount(), 0);
    // Stops the case here if no box was recorded, since last() below needs one.
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.boxes.last().text, u"Não há itens disponíveis para este menu e usuário!"_s);
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
}

} // namespace
