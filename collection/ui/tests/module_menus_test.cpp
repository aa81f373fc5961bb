#include "collection/ui/frm_mnu_roma_cob.h"
#include "framework/app/app_schema.h"
#include "framework/app/usage_log.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "receivables/formas_pgto.h"
#include "receivables/menus_financeiros.h"
#include "receivables/receivables_menu.h"
#include "receivables/ui/frm_mnu_caixae_bancos.h"
#include "receivables/ui/tf_pagar.h"
#include "receivables/ui/tf_receber.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

// A window standing for any class the menus open, named after it; the payment-forms register
// notes the side it was made for and keeps one instance, as the real one does.
class Stand : public QWidget {
public:
    explicit Stand(const QString &name) : name_(name)
    {
        setObjectName(name);
        if (name == u"Tfrm_Fpgto"_s) {
            receber = receivables::ModoContasReceber();
            ui::registraInstanciaUnica(name, this);
        }
    }
    ~Stand() override
    {
        if (name_ == u"Tfrm_Fpgto"_s)
            ui::retiraInstanciaUnica(name_, this);
    }
    bool receber = false;

private:
    QString name_;
};

struct Menu {
    const char *sistema;
    std::function<ui::ModuleMenuWindow *()> make;
    const QList<app::LinhaMenuModulo> *table;
};

const QList<Menu> &menus()
{
    static const QList<Menu> list{
        {"Contas a Receber", [] { return new receivables::TF_receber; },
         &receivables::TabelaMenuReceber()},
        {"Contas a Pagar", [] { return new receivables::Tf_pagar; },
         &receivables::TabelaMenuPagar()},
        {"Caixa e Bancos", [] { return new receivables::TfrmMnuCaixaeBancos; },
         &receivables::TabelaMenuCaixaeBancos()},
        {"Cobrança", [] { return new collection::TfrmMnuRomaCob; },
         &receivables::TabelaMenuCobranca()}};
    return list;
}

QStringList classes()
{
    QStringList names;
    for (const Menu &m : menus())
        for (const app::LinhaMenuModulo &row : *m.table)
            names << row.classe;
    names.removeDuplicates();
    return names;
}

// The four menus' catalogue granted to user 1 of company 1, every class a stand-in.
struct MenuFixture {
    tarvo::testing::TestDatabase t{app::registerAppSchema};
    tarvo::testing::ScriptedMessages boxes;
    ui::WindowOpener opener;

    explicit MenuFixture(int user = 1)
    {
        app::registerUsageLogRoutines();
        db::TRyApplicationContext::SetConnections(&t.db());
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData data;
        data.companyCode = 1;
        data.userCode = user;
        data.name = u"CAIXA"_s;
        db::TRyApplicationContext::SetUserData(data);
        receivables::seedReceivablesMenu(t.db());
        receivables::seedMenusFinanceiros(t.db());
        t.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) SELECT 1, 1, SISTEMA, MENU, ITEM, 'S', 'S', 'S'"
                    " FROM TMENU"_s);
        for (const QString &name : classes())
            registerFormClass(name, [name] { return new Stand(name); });
        ui::installWindowOpener(&opener);
    }
    ~MenuFixture()
    {
        for (const QString &name : classes())
            opener.closeAll(name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::installWindowOpener(nullptr);
        db::TRyApplicationContext::ResetForTesting();
    }
    int usageRows(const QString &caption)
    {
        return t.db()
            .scalar(u"SELECT COUNT(*) FROM TAUDITORIA_USUARIOS WHERE ROTINA = ?"_s, {caption})
            .toInt();
    }
    int open(const QString &classe)
    {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == classe && w->isVisible())
                ++n;
        return n;
    }
};

std::unique_ptr<ui::ModuleMenuWindow> make(const char *sistema)
{
    for (const Menu &m : menus())
        if (qstrcmp(m.sistema, sistema) == 0)
            return std::unique_ptr<ui::ModuleMenuWindow>(m.make());
    return nullptr;
}

// Selects the node of that caption (under that group when given) and clicks it.
bool choose(ui::ModuleMenuWindow &menu, const QString &caption, const QString &group = {})
{
    for (QTreeWidgetItemIterator it(menu.menu()); *it; ++it)
        if ((*it)->text(0) == caption &&
            (group.isEmpty() || ((*it)->parent() && (*it)->parent()->text(0) == group))) {
            menu.menu()->setCurrentItem(*it);
            menu.menuClick();
            return true;
        }
    return false;
}

} // namespace

// Each menu lists every row of its table once, under a group, no group header opens a window,
// and the menu window fits a clerk's screen.
TEST(FinanceMenus, TablesAndCatalogueAgree)
{
    MenuFixture f;
    const QList<std::pair<QString, qsizetype>> expected{{u":: Contas a Receber ::"_s, 30},
                                                        {u":: Contas a Pagar ::"_s, 16},
                                                        {u":: Caixa e Bancos ::"_s, 13},
                                                        {u":: Cobrança ::"_s, 4}};
    for (qsizetype i = 0; i < menus().size(); ++i) {
        const Menu &m = menus().at(i);
        SCOPED_TRACE(m.sistema);
        std::unique_ptr<ui::ModuleMenuWindow> menu(m.make());
        EXPECT_EQ(menu->windowTitle(), expected.at(i).first);
        EXPECT_EQ(m.table->size(), expected.at(i).second);
        for (const app::LinhaMenuModulo &row : *m.table) {
            const auto found =
                menu->menu()->findItems(row.caption, Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_EQ(found.size(), 1) << row.caption.toStdString();
            ASSERT_NE(found.first()->parent(), nullptr) << row.caption.toStdString();
            if (!row.pai.isEmpty()) {
                EXPECT_EQ(found.first()->parent()->text(0), row.pai);
            }
        }
        for (int g = 0; g < menu->menu()->topLevelItemCount(); ++g)
            EXPECT_EQ(app::LinhaPorCaption(*m.table, menu->menu()->topLevelItem(g)->text(0)),
                      nullptr);
        tarvo::testing::expectFitsClerkScreens(menu.get(), menu->objectName());
    }
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
}

// Choosing a row twice: a new window each time or the open one again, the usage row on every
// choice or only while no window of the class is open, modal where the row says.
TEST(FinanceMenus, RowsOpenAndLogTheWayTheirTableSays)
{
    const struct {
        const char *sistema;
        const char *caption;
        const char *classe;
        int windowsAfterTwoChoices;
        int usageRows;
        bool modal;
    } cases[] = {
        {"Contas a Receber", "Titulos a Receber", "TfrmTitulo", 2, 2, false},
        {"Contas a Receber", "Baixa Automática", "TfrmBaixaAuto", 1, 2, false},
        {"Contas a Receber", "Por pagamento", "TrptrelTitPorPagto", 1, 1, false},
        {"Contas a Receber", "Composição Carteira", "TfrmCompCobranca", 2, 1, false},
        {"Contas a Receber", "Titulos em atraso - C.R", "TR_tit_atraso", 2, 2, false},
        {"Contas a Pagar", "Contas de despesas", "TfrmContasDespesas", 1, 2, false},
        {"Contas a Pagar", "Por pagto", "TR_titpg_pagto", 2, 2, false},
        {"Contas a Pagar", "Baixa - C.P", "TfrmBxTituloPg", 1, 2, true},
        {"Contas a Pagar", "Assistente de Pagamentos - CP", "TfrmAssistPagtosCP", 1, 2, true},
        {"Caixa e Bancos", "Eventos", "TfrmCXPlanodeContas", 1, 2, false},
        {"Caixa e Bancos", "Lançamentos", "TfrmCXLancamentos", 1, 2, true},
        {"Caixa e Bancos", "Portador (Caixas e Bancos)", "TfrmCXPortador", 1, 2, false},
        {"Cobrança", "Recebimento", "TfrmRomaCobRec", 1, 2, false},
        {"Cobrança", "Ocorrência", "TfrmOcoRomaCob", 1, 2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        MenuFixture f;
        auto menu = make(c.sistema);
        const QString caption = QString::fromUtf8(c.caption);
        ASSERT_TRUE(choose(*menu, caption));
        ASSERT_TRUE(choose(*menu, caption));
        EXPECT_EQ(f.open(QString::fromUtf8(c.classe)), c.windowsAfterTwoChoices);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(c.classe) && w->isVisible()) {
                EXPECT_EQ(w->isModal(), c.modal);
            }
        EXPECT_EQ(f.usageRows(caption), c.usageRows);
        EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
    }
}

// "Captura Liquidações" opens the return capture only under "Cobrança Escritural"; the capture
// without registration has its own caption under its own group; the same caption in the other
// group opens nothing.
TEST(FinanceMenus, TheCapturesAreToldApartByTheirGroup)
{
    MenuFixture f;
    f.t.db().exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                  " PRODUTO) VALUES ('Contas a Receber', ?, 9, 'Captura Liquidações', 'S', 'S',"
                  " 1)"_s,
                  {receivables::kMenuCobrancaSemRegistro});
    f.t.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Contas a Receber', ?, 9, 'S',"
                  " 'S', 'S')"_s,
                  {receivables::kMenuCobrancaSemRegistro});
    receivables::TF_receber menu;
    ASSERT_TRUE(choose(menu, u"Captura Liquidações"_s, u"Cobrança Escritural Sem Reg."_s));
    EXPECT_EQ(f.open(u"TfrmCapArqRemessa"_s), 0);
    EXPECT_EQ(f.open(u"TfrmCapLiqBol"_s), 0);
    EXPECT_EQ(f.usageRows(u"Captura Liquidações"_s), 0);
    ASSERT_TRUE(choose(menu, u"Captura Liquidações"_s, u"Cobrança Escritural"_s));
    EXPECT_EQ(f.open(u"TfrmCapArqRemessa"_s), 1);
    EXPECT_EQ(f.open(u"TfrmCapLiqBol"_s), 0);
    ASSERT_TRUE(
        choose(menu, u"Captura Liquidações s/ Registro"_s, u"Cobrança Escritural Sem Reg."_s));
    EXPECT_EQ(f.open(u"TfrmCapLiqBol"_s), 1);
    EXPECT_EQ(f.open(u"TfrmCapArqRemessa"_s), 1);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
}

// The payment-forms register learns its side before it is made and takes that side's caption.
TEST(FinanceMenus, ThePaymentFormsRegisterOpensOnTheMenusSide)
{
    const struct {
        const char *sistema;
        const char *caption;
        bool receber;
        const char *title;
    } cases[] = {
        {"Contas a Receber", "Formas de Recebimento", true, ":: Formas de Recebimento ::"},
        {"Contas a Pagar", "Formas de Pagamento", false, ":: Formas de Pagamento ::"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        MenuFixture f;
        receivables::setModoContasReceber(!c.receber);
        auto menu = make(c.sistema);
        ASSERT_TRUE(choose(*menu, QString::fromUtf8(c.caption)));
        auto *form = static_cast<Stand *>(ui::instanciaUnica(u"Tfrm_Fpgto"_s));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->receber, c.receber);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(f.usageRows(QString::fromUtf8(c.caption)), 1);
    }
}

// A user holding nothing of a module is told so once and gets an empty tree.
TEST(FinanceMenus, AUserWithoutItemsIsToldSo)
{
    for (const Menu &m : menus()) {
        SCOPED_TRACE(m.sistema);
        MenuFixture f(2);
        std::unique_ptr<ui::ModuleMenuWindow> menu(m.make());
        EXPECT_EQ(menu->menu()->topLevelItemCount(), 0);
        ASSERT_EQ(f.boxes.count(), 1);
        EXPECT_EQ(f.boxes.last().text, u"Não há itens disponíveis para este menu e usuário!"_s);
        EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    }
}

// The right to key supplier titles is a catalogue row the titles window reads, out of the menu.
TEST(FinanceMenus, TheSupplierTitlesRightIsSeededOutOfTheMenu)
{
    MenuFixture f;
    EXPECT_EQ(f.t.db()
                  .scalar(u"SELECT ROTINA_VISIVEL FROM TMENU WHERE SISTEMA = 'Contas a Pagar' AND"
                          " MENU = 1 AND ITEM = 8"_s)
                  .toString(),
              u"N"_s);
    std::unique_ptr<ui::ModuleMenuWindow> menu = make("Contas a Pagar");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->menu()
                    ->findItems(u"Títulos de Fornecedores"_s, Qt::MatchExactly | Qt::MatchRecursive)
                    .isEmpty());
}
