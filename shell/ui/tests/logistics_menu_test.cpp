// The logistics menu: its catalogue rows and places, the ways its routines open, the usage rows
// and the MDF-e register's hand-over to the DAMDFE print.

#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/app/usage_log.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "nfe/status_sefaz.h"
#include "nfe/tests/mdfe_fixture.h"
#include "nfe/ui/frm_mdfe_janelas.h"
#include "nfe/ui/frm_registro_mdfe.h"
#include "nfe/ui/nfe_windows.h"
#include "shell/logistics_menu.h"
#include "shell/ui/frm_mnu_itinerario.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

class Stand : public QWidget {
public:
    explicit Stand(const QString &name) { setObjectName(name); }
};

QStringList classesDoMenu()
{
    QStringList classes;
    for (const purchasing::LinhaMenuModulo &l : shell::TabelaMenuLogistica())
        classes << l.classe;
    return classes;
}

void loga(db::Database &db, int user)
{
    db::TRyApplicationContext::SetConnections(&db);
    db::TRyApplicationContextCompanyData company;
    company.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(company);
    db::TRyApplicationContextUserData u;
    u.companyCode = 1;
    u.userCode = user;
    u.name = u"ADMINISTRADOR"_s;
    db::TRyApplicationContext::SetUserData(u);
}

void concedeTudo(db::Database &db, int user)
{
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
            " INCLUIR, ALTERAR, EXCLUIR) SELECT 1, ?, SISTEMA, MENU, ITEM, 'S', 'S', 'S'"
            " FROM TMENU WHERE SISTEMA = ?"_s,
            {user, shell::SistemaLogistica()});
}

int usageRows(db::Database &db, const QString &caption)
{
    return db.scalar(u"SELECT COUNT(*) FROM TAUDITORIA_USUARIOS WHERE ROTINA = ?"_s, {caption})
        .toInt();
}

int abertas(const QString &objectName)
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName && w->isVisible())
            ++n;
    return n;
}

bool escolhe(shell::TfrmMnuItinerario &menu, const QString &caption)
{
    const auto found = menu.menu()->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.size() != 1)
        return false;
    menu.menu()->setCurrentItem(found.first());
    menu.menuClick();
    return true;
}

// The logistics catalogue granted to user 1 of company 1, every class a stand-in.
struct Fixture {
    tarvo::testing::TestDatabase t{app::registerAppSchema};
    tarvo::testing::ScriptedMessages boxes;
    ui::WindowOpener opener;

    Fixture()
    {
        app::registerUsageLogRoutines();
        loga(t.db(), 1);
        shell::seedLogisticsMenu(t.db());
        concedeTudo(t.db(), 1);
        for (const QString &name : classesDoMenu())
            registerFormClass(name, [name] { return new Stand(name); });
        ui::installWindowOpener(&opener);
    }
    ~Fixture()
    {
        for (const QString &name : classesDoMenu())
            opener.closeAll(name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        forgetFormClasses();
        ui::installWindowOpener(nullptr);
        db::TRyApplicationContext::SetConnections(nullptr);
    }
};

} // namespace

// Every routine of the table has its row under a heading; the places the windows' rights name
// are fixed, and no heading repeats a routine's caption.
TEST(LogisticsMenu, TheCatalogueHoldsEveryRoutineAtItsPlace)
{
    const QList<app::LinhaCatalogoMenu> &linhas = shell::LinhasCatalogoLogistica();
    EXPECT_EQ(shell::TabelaMenuLogistica().size(), 45);
    QStringList cabecalhos;
    for (const app::LinhaCatalogoMenu &l : linhas)
        if (l.item == 0)
            cabecalhos << l.descricao;
    for (const purchasing::LinhaMenuModulo &r : shell::TabelaMenuLogistica()) {
        EXPECT_FALSE(cabecalhos.contains(r.caption)) << r.caption.toStdString();
    }
    const struct {
        int menu, item;
        const char16_t *caption;
    } fixas[] = {
        {1, 1, u"Itinerário"},
        {1, 3, u"Motorista"},
        {1, 4, u"Veículo"},
        {1, 5, u"Funcionários de Separação"},
        {1, 6, u"Frete Fixo"},
        {4, 1, u"Evento do Veículo"},
        {4, 2, u"Lançamento de Evento"},
        {7, 3, u"Tabela de Frete"},
        {8, 9, u"Parâmetros - WMS ViaExpress"},
        {8, 10, u"Parâmetros - Parceiros Logísticos"},
        {11, 1, u"Layout Registro de Entregas"},
        {11, 2, u"Retorno Registro de Entregas"},
    };
    for (const auto &f : fixas) {
        const auto it = std::find_if(linhas.begin(), linhas.end(), [&f](const auto &l) {
            return l.menu == f.menu && l.item == f.item;
        });
        ASSERT_NE(it, linhas.end()) << f.menu << "/" << f.item;
        EXPECT_EQ(it->descricao, QString::fromUtf16(f.caption));
    }
    // The analyses' management right is a row of the catalogue kept out of the tree.
    const auto gerencia = std::find_if(linhas.begin(), linhas.end(), [](const auto &l) {
        return l.menu == 10 && l.item == 2;
    });
    ASSERT_NE(gerencia, linhas.end());
    EXPECT_FALSE(gerencia->visivel);
}

// An older database numbered the rows by position: each moves to its new place with the rights
// users held on it.
TEST(LogisticsMenu, RowsNumberedByPositionMoveWithTheirRights)
{
    tarvo::testing::TestDatabase t{app::registerAppSchema};
    db::Database &db = t.db();
    app::gravaLinhasCatalogo(db,
                             {{u"Logística"_s, 1, 1, u"Ocorrência de Romaneio"_s},
                              {u"Logística"_s, 1, 3, u"Registro MDFe"_s}},
                             app::ColunasClasse::Deixa);
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) VALUES (1, 5, 'Logística', 1, 1, 'S', 'N', 'N')"_s);
    shell::MoveLinhasMenuLogistica(db);
    shell::seedLogisticsMenu(db);
    EXPECT_EQ(db.scalar(u"SELECT DESCRICAO FROM TMENU WHERE SISTEMA = 'Logística' AND MENU = 1"
                        " AND ITEM = 1"_s)
                  .toString(),
              u"Itinerário"_s);
    EXPECT_EQ(db.scalar(u"SELECT MENU * 100 + ITEM FROM TUSUARIOS_MENU WHERE COD_USER = 5"_s)
                  .toInt(),
              102);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TUSUARIOS_MENU"_s).toInt(), 1);
    EXPECT_EQ(db.scalar(u"SELECT DESCRICAO FROM TMENU WHERE SISTEMA = 'Logística' AND MENU = 9"
                        " AND ITEM = 2"_s)
                  .toString(),
              u"Registro MDFe"_s);
}

// Right arrow then a click: the click opens nothing and writes no usage row; the next one opens.
TEST(LogisticsMenu, ARightArrowSwallowsTheNextClick)
{
    Fixture f;
    shell::TfrmMnuItinerario menu;
    EXPECT_EQ(menu.windowTitle(), u":: Logística ::"_s);
    const auto found =
        menu.menu()->findItems(u"Itinerário"_s, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    menu.menu()->setCurrentItem(found.first());
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(menu.menu(), &right);
    menu.menuClick();
    EXPECT_EQ(abertas(u"Tfrm_Itinerario"_s), 0);
    EXPECT_EQ(usageRows(f.t.db(), u"Itinerário"_s), 0);
    menu.menuClick();
    EXPECT_EQ(abertas(u"Tfrm_Itinerario"_s), 1);
    EXPECT_EQ(usageRows(f.t.db(), u"Itinerário"_s), 1);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
}

// Chosen twice: a new-window row opens two, a kept row shows its one window again; every choice
// writes its usage row.
TEST(LogisticsMenu, NewRowsOpenAnotherWindowAndKeptRowsTheSameOne)
{
    Fixture f;
    shell::TfrmMnuItinerario menu;
    const struct {
        const char16_t *caption;
        const char16_t *classe;
        int windows;
    } cases[] = {
        {u"Etiquetas de Volumes", u"TrptrelImpEtiqVol", 2},
        {u"Histórico Romaneios", u"TfrmRomaHistorico", 1},
        {u"Acompanhamento de Veículo", u"TfrmRelAcompVeiculo", 2},
        {u"Recebimento Romaneio", u"TfrmRecRomaneio", 1},
        {u"Registro MDFe", u"TfrmRegistroMDFe", 1},
    };
    for (const auto &c : cases) {
        const QString caption = QString::fromUtf16(c.caption);
        ASSERT_TRUE(escolhe(menu, caption)) << caption.toStdString();
        ASSERT_TRUE(escolhe(menu, caption)) << caption.toStdString();
        EXPECT_EQ(abertas(QString::fromUtf16(c.classe)), c.windows) << caption.toStdString();
        EXPECT_EQ(usageRows(f.t.db(), caption), 2) << caption.toStdString();
    }
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
}

// A kept window opened without show is only moved back to its place when chosen again.
TEST(LogisticsMenu, AKeptWindowWithoutShowIsOnlyMovedBack)
{
    Fixture f;
    shell::TfrmMnuItinerario menu;
    ASSERT_TRUE(escolhe(menu, u"Recebimento Romaneio"_s));
    QWidget *w = f.opener.instance(u"TfrmRecRomaneio"_s);
    ASSERT_NE(w, nullptr);
    w->move(300, 200);
    w->hide();
    ASSERT_TRUE(escolhe(menu, u"Recebimento Romaneio"_s));
    EXPECT_EQ(f.opener.instance(u"TfrmRecRomaneio"_s), w);
    EXPECT_EQ(w->pos(), QPoint(0, 0));
    EXPECT_FALSE(w->isVisible());
}

// The MDF-e register closed through its print button opens the DAMDFE print at once, with no
// usage row of its own; closed otherwise, nothing more opens.
TEST(LogisticsMenu, TheMdfeRegisterHandsOverToTheDamdfePrint)
{
    nfe::testing::MdfeFixture x;
    loga(x.db(), 7);
    app::registerUsageLogRoutines();
    x.db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO)"
                " VALUES (1, 7, 'ANA', 'ANA')"_s);
    x.dm.DataModuleCreate();
    x.dm.PosicionaEmpresaUsuario(1, 7);
    nfe::StatusSefaz status{x.dm, nullptr};
    shell::seedLogisticsMenu(x.db());
    concedeTudo(x.db(), 7);
    ui::WindowOpener opener;
    ui::installWindowOpener(&opener);
    nfe::registerMdfeWindows([&] { return nfe::AmbienteNFe{&x.dm, &status}; });
    {
        shell::TfrmMnuItinerario menu;
        for (const bool imprime : {false, true}) {
            ASSERT_TRUE(escolhe(menu, u"Registro MDFe"_s));
            QPointer<QWidget> registro = opener.instance(u"TfrmRegistroMDFe"_s);
            auto *janela = qobject_cast<nfe::TfrmRegistroMDFe *>(registro.data());
            ASSERT_NE(janela, nullptr);
            if (imprime)
                janela->btnImpressaoMDFesClick();
            else
                janela->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(registro.isNull());
            EXPECT_EQ(opener.isOpen(u"TfrmImpressaoDAMDFe"_s), imprime) << imprime;
        }
        EXPECT_EQ(usageRows(x.db(), u"Registro MDFe"_s), 2);
        EXPECT_EQ(usageRows(x.db(), u"Impressão DAMDFe"_s), 0);
        EXPECT_EQ(x.caixas.texts().filter(u"Rotina ainda não disponível"_s).size(), 0);
    }
    opener.closeAll(u"TfrmImpressaoDAMDFe"_s);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    forgetFormClasses();
    ui::installWindowOpener(nullptr);
    db::TRyApplicationContext::ResetForTesting();
}

// Kept as the catalogue has it: a heading whose text is a routine's caption opens that routine.
TEST(LogisticsMenu, AHeadingNamedAsARoutineOpensIt)
{
    Fixture f;
    app::gravaLinhasCatalogo(f.t.db(), {{u"Logística"_s, 12, 0, u"Frete Fixo"_s}},
                             app::ColunasClasse::Deixa);
    f.t.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Logística', 12, 0, 'S', 'S', 'S')"_s);
    shell::TfrmMnuItinerario menu;
    const auto found = menu.menu()->findItems(u"Frete Fixo"_s, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 2);
    QTreeWidgetItem *heading = found.first()->parent() ? found.last() : found.first();
    ASSERT_EQ(heading->parent(), nullptr);
    menu.menu()->setCurrentItem(heading);
    menu.menuClick();
    EXPECT_EQ(abertas(u"TfrmFreteFixo"_s), 1);
    EXPECT_EQ(usageRows(f.t.db(), u"Frete Fixo"_s), 1);
}

TEST(LogisticsMenu, AUserWithoutRoutinesIsTold)
{
    Fixture f;
    f.t.db().exec(u"DELETE FROM TUSUARIOS_MENU"_s);
    shell::TfrmMnuItinerario menu;
    EXPECT_EQ(menu.menu()->topLevelItemCount(), 0);
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Não há itens disponíveis para este menu e usuário!"_s});
}
