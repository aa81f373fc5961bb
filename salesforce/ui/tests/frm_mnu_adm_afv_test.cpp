// The sales-force administration menu: the user's rows as a tree, the message of an empty one,
// and the gated rows that open nothing when the handheld check fails.

#include "salesforce/ui/frm_mnu_adm_afv.h"

#include "framework/app/menu_catalogue.h"
#include "framework/testing/layout_check.h"
#include "salesforce/adm_afv_menu.h"
#include "salesforce/pdas_config.h"
#include "salesforce/ui/salesforce_windows.h"
#include "salesforce_ui_fixture.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;
using tarvo::salesforce::testing::SalesforceUiFixture;

namespace {

// Finds a tree row by its exact caption at any depth, or gives nullptr. Without MatchRecursive
// only the top-level headings would be searched, and the routines lie under them.
QTreeWidgetItem *no(QTreeWidget *tree, const QString &caption)
{
    const QList<QTreeWidgetItem *> achados = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return achados.isEmpty() ? nullptr : achados.first();
}

// Counts the visible top-level windows whose object name equals `classe`. Hidden windows do not
// count, so a window that was created but not shown still gives 0.
int janelasDe(const char *classe)
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += w->objectName() == QLatin1String(classe) && w->isVisible();
    return n;
}

} // namespace

TEST(TfrmMnuAdmAFV, AUserWithoutRowsSeesTheMessageAndAnEmptyTree)
{
    // No concedeTudo() here, so the user has no granted row. The message is raised while the menu
    // is being built, since the test never calls show().
    SalesforceUiFixture f;
    TfrmMnuAdmAFV menu;
    EXPECT_EQ(menu.windowTitle(), u":: Administração AFV::"_s);
    EXPECT_EQ(menu.menu()->topLevelItemCount(), 0);
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Não há itens disponíveis para este menu e usuário!"_s});
}

TEST(TfrmMnuAdmAFV, TheTreeHoldsTheGrantedRowsUnderTheirHeadingsButNotTheRights)
{
    SalesforceUiFixture f;
    f.concedeTudo();
    TfrmMnuAdmAFV menu;
    menu.show();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    QTreeWidgetItem *config = no(menu.menu(), u"Configuração PDAs"_s);
    // Both assertions stop the test before a null row or a null parent is used in the comparison
    // after them.
    ASSERT_NE(config, nullptr);
    ASSERT_NE(config->parent(), nullptr);
    EXPECT_EQ(config->parent()->text(0), u"PDAs"_s);
    // This right was granted along with the others, yet it must not appear: its row in TMENU has
    // ROTINA_VISIVEL 'N', as the catalogue test checks.
    EXPECT_EQ(no(menu.menu(), RotinaContingenciaPdas()), nullptr);
    // Every routine caption of the table is in the tree, once.
    for (const app::LinhaMenuModulo &linha : TabelaMenuAdmAfv())
        EXPECT_EQ(menu.menu()->findItems(linha.caption, Qt::MatchExactly | Qt::MatchRecursive).size(), 1)
            << linha.caption.toStdString();
    tarvo::testing::expectFitsClerkScreens(&menu, u"frm_mnu_adm_afv"_s);
}

// The configuration and the authorisation rows write their usage row and ask the handheld check;
// when it fails nothing opens, and a group's node opens nothing either.
TEST(TfrmMnuAdmAFV, AFailingHandheldCheckOpensNothing)
{
    SalesforceUiFixture f;
    f.concedeTudo();
    registerSalesforceWindows();
    int perguntas = 0;
    // Replaces the real check after the windows are registered, so that registration cannot put
    // another one in its place. It counts the questions and always answers no.
    TfrmMnuAdmAFV::VerificaHabilitacaoAfv = [&perguntas] {
        ++perguntas;
        return false;
    };
    TfrmMnuAdmAFV menu;
    // One heading and two gated routines. The heading asks nothing, so three clicks give two
    // questions.
    for (const QString &caption : {u"PDAs"_s, u"Configuração PDAs"_s, u"Autorização de Vendedor"_s}) {
        menu.menu()->setCurrentItem(no(menu.menu(), caption));
        menu.menuClick();
    }
    EXPECT_EQ(perguntas, 2);
    EXPECT_EQ(janelasDe("TfrmPdasConfig"), 0);
    // Each chosen routine wrote its usage row; the group wrote none.
    QStringList rotinas;
    // Sorted by name, so the comparison does not depend on the order of the clicks: "Autorização"
    // comes before "Configuração" although it was clicked last.
    QSqlQuery q = f.db().exec(u"SELECT ROTINA FROM TAUDITORIA_USUARIOS ORDER BY ROTINA"_s);
    while (q.next())
        rotinas << q.value(0).toString();
    EXPECT_EQ(rotinas, (QStringList{u"Autorização de Vendedor"_s, u"Configuração PDAs"_s}));
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    // The hook is static and its lambda refers to the local counter, so it must be cleared before
    // the test ends or later tests would call into a dead variable.
    TfrmMnuAdmAFV::VerificaHabilitacaoAfv = nullptr;
}

TEST(AdmAfvCatalogue, TheRightsKeysAndTheSchedulesRowAreSeeded)
{
    SalesforceUiFixture f;
    // Reads a caption by its full key of system, menu and item, since the same menu and item
    // numbers may be used under different systems.
    const auto descricao = [&f](const QString &sistema, int menu, int item) {
        return f.db()
            .scalar(u"SELECT DESCRICAO FROM TMENU WHERE SISTEMA = ? AND MENU = ? AND ITEM = ?"_s,
                    {sistema, menu, item})
            .toString();
    };
    const struct {
        int menu;
        int item;
        // The captions are UTF-16 literals so that their accents survive whatever the source's
        // narrow encoding is; fromUtf16 turns them into QString for the comparison.
        const char16_t *caption;
    } casos[] = {{2, 1, u"Segmentos"},          {2, 2, u"Estrutura"},
                 {2, 3, u"Segmentos de Distribuição"}, {3, 3, u"Cadastro GPS-PDAs"},
                 {3, 4, u"Parâmetros Gerais"},  {4, 1, u"Descontos Fixos"},
                 {4, 2, u"Regras de Bonificação"}, {4, 3, u"Prazos e Características"},
                 {4, 4, u"Perfil Pedido"},      {4, 5, u"Config. Verba x Lista de Preços"},
                 {4, 6, u"Parâm. Bloqueio de Clientes"}, {4, 8, u"Regras de Alertas AFV"},
                 {4, 10, u"Config. Comercial de Clientes"}, {4, 11, u"Config. Comercial de Canais"},
                 {4, 12, u"Config. Comercial de Filiais"}, {1, 5, u"Contingência PDAs"}};
    for (const auto &c : casos)
        EXPECT_EQ(descricao(SistemaAdmAfv(), c.menu, c.item), QString::fromUtf16(c.caption))
            << c.menu << "/" << c.item;
    // The schedules' row is kept under its own system key, not under the one of the cases above.
    EXPECT_EQ(descricao(SistemaAgendamentos(), 5, 5), u"Agendamentos"_s);
    // Item 1/5 is "Contingência PDAs", a right with no window of its own in the tree; the 'N' is
    // what keeps it out.
    EXPECT_EQ(f.db().scalar(u"SELECT ROTINA_VISIVEL FROM TMENU WHERE SISTEMA = ? AND MENU = 1"
                            " AND ITEM = 5"_s,
                            {SistemaAdmAfv()})
                  .toString(),
              u"N"_s);
}
