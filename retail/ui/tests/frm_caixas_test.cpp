/*
 * Drives the cash register window through its actions and widgets and checks what it leaves in the
 * grid, the message boxes and the PV_CAIXAS rows. A test starts from a new Fixture, which fills
 * the database and the static application context, and then creates the window directly, through a
 * window opener or through the retail menu. Edits follow one path: actNovo or actAlterar starts an
 * edition, the fields are filled, and actSalvar either writes the row or shows a refusal and stays
 * in edition. The form registry, the chooser functions and the exported file opener are shared by
 * the whole process, so tests that change them put them back before they end.
 */
#include "retail/ui/frm_caixas.h"
#include "retail/ui/frm_mnu_varejo_pdv.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/core/app_home.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/grid_exporter.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/window_opener.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "pricing/pricing_schema.h"
#include "retail/caixas.h"
#include "retail/retail_schema.h"
#include "retail/varejo_menu.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "stock/stock_schema.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QValidator>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;

namespace {

// Company 1 with branch 1, the active sales movement type 5 and register 3 "CAIXA CENTRO";
// company 2 with register 1 "LOJA OUTRA"; user ANA.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    pricing::registerPricingSchema,
                                    invoicing::registerInvoicingSchema,
                                    sales::registerSalesSchema, stock::registerStockSchema,
                                    registerRetailSchema}};
    // Refers into t, so t has to stay declared before it: members are initialised in the order of
    // their declaration.
    db::Database &db = t.db();
    // Records the messages shown. Tests clear it between steps so that texts() holds only those of
    // the step being checked.
    tarvo::testing::ScriptedMessages boxes;
    // Gives registers a folder that exists for PATH_CAIXA; it is removed together with the
    // fixture.
    QTemporaryDir pasta;

    Fixture()
    {
        // Saving a release password hashes it, and the minimum limits keep that cheap in tests.
        // They are set before any window can save.
        setPasswordHashLimits(minimumPasswordHashLimits());
        // The context is static, so whatever an earlier test left is dropped before this user and
        // company are set.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        usuario.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO) "
                "VALUES (1, 5, 'VENDA LOJA', 'S', 'S')"_s);
        // One row belongs to another company. Tests that count the whole table therefore expect 2
        // when nothing was written.
        db.exec(u"INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, DESCRICAO, COD_DIV, TIPO_EMISSAO, "
                "ATIVO) VALUES (1, 3, 'CAIXA CENTRO', 1, 0, 'S'), (2, 1, 'LOJA OUTRA', 1, 0, "
                "'S')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'LOJA CENTRO')"_s);
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO) VALUES"
                " (1, 1, '5102', 'VENDA DE MERCADORIA')"_s);
        // Full rights on the row that a window created without a menu row falls back to, so most
        // tests can insert, alter and delete.
        direitos(u"Vendas"_s, 1, 3, "SSS");
    }
    // Selects by the item's data, not by its visible text. A value that is not listed gives -1 and
    // a fatal failure, which leaves this helper only: the calling test runs on.
    static void escolhe(QComboBox *combo, const QString &valor)
    {
        const int i = combo->findData(valor);
        ASSERT_GE(i, 0) << valor.toStdString();
        combo->setCurrentIndex(i);
    }
    // ANA's rights (insert, alter, delete) on a catalogue row.
    void direitos(const QString &sistema, int menu, int item, const char sim[4])
    {
        // The letters are read by position: "SNN" grants insert and denies alter and delete. Any
        // letter other than S counts as N, and three letters are needed.
        const auto sn = [&](int i) { return sim[i] == 'S' ? u"S"_s : u"N"_s; };
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, "
                "INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, ?, ?, ?, ?, ?, ?)"_s,
                {sistema, menu, item, sn(0), sn(1), sn(2)});
    }
    // The context holds a pointer to db. This body runs before the members are destroyed, so the
    // pointer is dropped while the database still exists.
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }

    // Starts a new register and fills it so that a save is accepted, but does not save. A test can
    // then spoil a single field and know which refusal to expect.
    void preencheNovo(Tfrm_Caixas &w, const QString &descricao)
    {
        w.actNovo->trigger();
        w.campos.value(u"DESCRICAO"_s)->setText(descricao);
        escolhe(w.escolhas.value(u"COD_DIV"_s), u"1"_s);
        escolhe(w.escolhas.value(u"CFOP"_s), u"5102"_s);
        w.campos.value(u"MODELO"_s)->setText(u"MP-4200"_s);
        w.campos.value(u"NR_SERIE_EQP"_s)->setText(u"BE0912"_s);
        escolhe(w.escolhas.value(u"TIPO_MOVTO"_s), u"5"_s);
        w.campos.value(u"PATH_CAIXA"_s)->setText(pasta.path());
        w.campos.value(u"NOME_ARQ_PRODUTOS"_s)->setText(u"produtos"_s);
        // Item 1 carries the data "1", which the first test reads back from MODIMPECF.
        w.cbModImpEcf->setCurrentIndex(1);
    }
};

// Reads column 0 from top to bottom, so comparing the result checks the order of the rows as well
// as their codes.
QStringList codigosDaGrade(const Tfrm_Caixas &w)
{
    QStringList codigos;
    for (int r = 0; r < w.grdCaixas->rowCount(); ++r)
        codigos << w.grdCaixas->item(r, 0)->text();
    return codigos;
}

// Takes one window through a refused save, an accepted save and an edition. Each stage builds on
// the state the one before it left, so the order of the steps matters.
TEST(Tfrm_Caixas, ListsTheCompanysRegistersAndSavesANewOneAfterARefusal)
{
    Fixture f;
    Tfrm_Caixas w(f.db, nullptr, nullptr);
    EXPECT_EQ(w.windowTitle(), u":: Caixas ::"_s);
    EXPECT_EQ(codigosDaGrade(w), QStringList{u"3"_s}) << "company 2's register is not listed";
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_caixas"_s);

    // A single space rather than an empty text: the refusal shows that blanks do not count as a
    // description.
    f.preencheNovo(w, u" "_s);
    // Checked a second time because the window is now in edition and shows the detail instead of
    // the list.
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_caixas_detalhe"_s);
    w.actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe a Descrição"_s});
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM PV_CAIXAS"_s).toInt(), 2) << "nothing written";
    EXPECT_TRUE(w.actSalvar->isEnabled()) << "the refused register stays in edition";

    f.boxes.clear();
    // Typed in lower case and expected below as CAIXA BAIRRO: the description is stored in
    // capitals.
    w.campos.value(u"DESCRICAO"_s)->setText(u"caixa bairro"_s);
    w.actSalvar->trigger();
    EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u'|').toStdString();
    // The save assigns the code, so it is found as the company's only register other than 3. A
    // missing value converts to 0, which the assertion below stops.
    const int codigo =
        f.db.scalar(u"SELECT COD_CAIXA FROM PV_CAIXAS WHERE COD_EMP = 1 AND COD_CAIXA <> 3"_s)
            .toInt();
    ASSERT_GT(codigo, 0);
    // Queries again at each call, so the same helper serves after the first save and after the
    // edition. A column name cannot be a bound parameter and is joined into the text; the code is
    // bound.
    const auto coluna = [&](const QString &nome) {
        return f.db
            .scalar(u"SELECT "_s + nome + u" FROM PV_CAIXAS WHERE COD_EMP = 1 AND COD_CAIXA = ?"_s,
                    {codigo})
            .toString()
            .trimmed();
    };
    EXPECT_EQ(coluna(u"DESCRICAO"_s), u"CAIXA BAIRRO"_s);
    EXPECT_EQ(coluna(u"MODIMPECF"_s), u"1"_s);
    EXPECT_EQ(coluna(u"TIPO_MOVTO"_s), u"5"_s);
    EXPECT_EQ(coluna(u"ATIVO"_s), u"S"_s);
    EXPECT_EQ(codigosDaGrade(w).size(), 2);
    EXPECT_FALSE(w.actSalvar->isEnabled());

    // An edition keeps the code and changes only what was typed.
    w.edtPesquisa->setText(u"BAIRRO"_s);
    // Narrows the grid to the new register so that actAlterar acts on it and not on register 3;
    // the assertion below guards that.
    w.btnPesquisar->click();
    ASSERT_EQ(w.grdCaixas->rowCount(), 1);
    w.actAlterar->trigger();
    EXPECT_EQ(w.campos.value(u"DESCRICAO"_s)->text(), u"CAIXA BAIRRO"_s);
    EXPECT_EQ(w.cbModImpEcf->currentData().toString(), u"1"_s);
    w.chkAtivo->setChecked(false);
    w.actSalvar->trigger();
    EXPECT_EQ(coluna(u"ATIVO"_s), u"N"_s);
    // Unticking ATIVO was the only change, so the description has to come back as it was stored.
    EXPECT_EQ(coluna(u"DESCRICAO"_s), u"CAIXA BAIRRO"_s);
}

// The window sets a callback on the sales data module it is given and clears it when it is
// destroyed.
TEST(Tfrm_Caixas, TellsThePriceRulesItIsOpenUntilItCloses)
{
    Fixture f;
    // Declared outside the inner block because it has to outlive the window, which still reaches
    // it while closing.
    sales::Tdm_venda venda(f.db);
    {
        Tfrm_Caixas w(f.db, &venda, nullptr);
        ASSERT_TRUE(bool(venda.CaixasAbertoListas));
        EXPECT_TRUE(venda.CaixasAbertoListas());
    }
    // The callback has to be empty now, or the price rules could call into a window that no longer
    // exists.
    EXPECT_FALSE(bool(venda.CaixasAbertoListas));
}

// The opener hands the window its menu row before showing it; the rights of the record
// actions follow that row: the retail menu's 1/1, any other the sales menu's 1/3.
TEST(Tfrm_Caixas, TakesItsRightsFromTheMenuRowItWasOpenedFrom)
{
    Fixture f;
    // The fixture already granted everything on Vendas 1/3, which would clash with the row
    // inserted below.
    f.db.exec(u"DELETE FROM TUSUARIOS_MENU"_s);
    // The two rows grant opposite rights, so the state of each action tells which row the window
    // used.
    f.direitos(SistemaVarejo(), 1, 1, "SNN");
    f.direitos(u"Vendas"_s, 1, 3, "NSS");
    // The registry outlives a test, so it is emptied before the class is registered and again at
    // the end.
    forgetFormClasses();
    registerFormClass<Tfrm_Caixas>(u"Tfrm_Caixas"_s);
    // chave is the menu row handed to the opener, empty when the window is opened without one;
    // direitos is the row whose rights are expected. The flags are the rights that row grants.
    struct Caso {
        const char *nome;
        std::optional<ui::ChaveMenu> chave;
        ui::ChaveMenu direitos;
        bool novo, alterar, excluir;
    };
    const QList<Caso> casos = {
        {"retail menu", ui::ChaveMenu{SistemaVarejo(), 1, 1}, {SistemaVarejo(), 1, 1},
         true, false, false},
        {"sales menu", ui::ChaveMenu{u"Vendas"_s, 1, 3}, {u"Vendas"_s, 1, 3}, false, true, true},
        {"no row", std::nullopt, {u"Vendas"_s, 1, 3}, false, true, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new opener for each case, so that no case is given the window of the one before.
        ui::WindowOpener opener;
        ui::ModoAbertura modo;
        modo.chave = c.chave;
        // The cast gives null both when nothing was opened and when the window is of another
        // class, so one assertion covers both.
        auto *w = qobject_cast<Tfrm_Caixas *>(opener.open(u"Tfrm_Caixas"_s, modo));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ChaveDireitos(), c.direitos);
        // acaoRetirada tells that an action was withdrawn, hence the negation against the granted
        // right.
        EXPECT_EQ(!ui::acaoRetirada(w->actNovo), c.novo);
        EXPECT_EQ(!ui::acaoRetirada(w->actAlterar), c.alterar);
        EXPECT_EQ(!ui::acaoRetirada(w->actExcluir), c.excluir);
        // A withdrawn action does nothing even when run directly.
        w->actNovoExecute();
        // Save is enabled once an edition has begun, so it shows whether the direct call got past
        // the rights: true for the retail row, false for the other two.
        EXPECT_EQ(w->actSalvar->isEnabled(), c.novo);
        w->close();
    }
    forgetFormClasses();
}

// Goes through the menu itself instead of handing a row to the opener, which proves that the menu
// passes its own row on.
TEST(Tfrm_Caixas, TheRetailMenusCaixaRowOpensItWithThatMenusRights)
{
    Fixture f;
    seedVarejoMenu(f.db);
    // Grants insert alone on each row of the catalogue. The rows are copied from TMENU, so the
    // menu has to be seeded first or nothing is granted.
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR, "
              "ALTERAR, EXCLUIR) SELECT 1, 7, SISTEMA, MENU, ITEM, 'S', 'N', 'N' FROM TMENU"_s);
    forgetFormClasses();
    registerFormClass<Tfrm_Caixas>(u"Tfrm_Caixas"_s);
    TfrmMnuVarejoPDV menu;
    const QList<QTreeWidgetItem *> achados =
        menu.menu()->findItems(u"Caixa"_s, Qt::MatchExactly | Qt::MatchRecursive);
    // The search is recursive because the row sits under a group. A second match would make it
    // unclear which row is being clicked.
    ASSERT_EQ(achados.size(), 1);
    menu.menu()->setCurrentItem(achados.first());
    // The signal is emitted by hand, so no mouse event or visible menu is needed. Emitting it does
    // not move the selection, so the current item is set first.
    Q_EMIT menu.menu()->itemClicked(achados.first(), 0);
    auto *w = qobject_cast<Tfrm_Caixas *>(ui::windowOpener().instance(u"Tfrm_Caixas"_s));
    ASSERT_NE(w, nullptr) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->ChaveDireitos(), (ui::ChaveMenu{SistemaVarejo(), 1, 1}));
    EXPECT_FALSE(ui::acaoRetirada(w->actNovo));
    // The fixture's Vendas 1/3 row does grant alter, so a withdrawn action proves that the rights
    // came from the retail row.
    EXPECT_TRUE(ui::acaoRetirada(w->actAlterar)) << "not the sales menu's 1/3, which allows it";
    // The window belongs to the shared opener and works on f.db, so it is closed while the fixture
    // still exists.
    ui::windowOpener().closeAll(u"Tfrm_Caixas"_s);
    forgetFormClasses();
}

// Expanding a group swallows the next click; Right then Enter opens; a second choice shows
// the same window again.
TEST(Tfrm_Caixas, TheRetailMenuSwallowsTheClickAfterAnExpansionAndKeepsOneWindow)
{
    Fixture f;
    seedVarejoMenu(f.db);
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR, "
              "ALTERAR, EXCLUIR) SELECT 1, 7, SISTEMA, MENU, ITEM, 'S', 'S', 'S' FROM TMENU"_s);
    forgetFormClasses();
    registerFormClass<Tfrm_Caixas>(u"Tfrm_Caixas"_s);
    TfrmMnuVarejoPDV menu;
    // value(0) gives null on an empty list instead of failing, and the assertion below reports it.
    QTreeWidgetItem *caixa =
        menu.menu()->findItems(u"Caixa"_s, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(caixa, nullptr);
    // Asks the opener each time instead of keeping a pointer, since the window is closed and
    // opened again during the test.
    const auto aberta = [] { return ui::windowOpener().instance(u"Tfrm_Caixas"_s); };

    // The expansion makes the menu skip one click: the first click below uses that up and opens
    // nothing, and the second opens the window.
    Q_EMIT menu.menu()->itemExpanded(caixa->parent());
    menu.menu()->setCurrentItem(caixa);
    Q_EMIT menu.menu()->itemClicked(caixa, 0);
    EXPECT_EQ(aberta(), nullptr) << "the click that expanded the group opens nothing";
    Q_EMIT menu.menu()->itemClicked(caixa, 0);
    QWidget *primeira = aberta();
    ASSERT_NE(primeira, nullptr);
    ui::windowOpener().closeAll(u"Tfrm_Caixas"_s);
    // No event loop is running here, so deletions that were put off on closing are delivered by
    // hand. The window opened next is then a new one and not the one just closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QKeyEvent direita(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and its effect can be checked on the next line.
    QCoreApplication::sendEvent(menu.menu(), &direita);
    EXPECT_TRUE(menu.skip());
    menu.menu()->setCurrentItem(caixa);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Right has just set the skip, yet Enter must open: the skip holds back clicks and not the
    // keyboard.
    QCoreApplication::sendEvent(menu.menu(), &enter);
    QWidget *segunda = aberta();
    ASSERT_NE(segunda, nullptr) << "Enter opens even after Right";
    Q_EMIT menu.menu()->itemClicked(caixa, 0);
    EXPECT_EQ(aberta(), segunda) << "chosen again, the same window is shown";
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
    ui::windowOpener().closeAll(u"Tfrm_Caixas"_s);
    forgetFormClasses();
}

// The name of the detail page shown.
QString paginaAtual(const Tfrm_Caixas &w)
{
    return w.pgcDetalhe->tabText(w.pgcDetalhe->currentIndex());
}

// A hidden page stays in the tab widget and keeps its index, so each one is asked whether it is
// visible. The titles come in tab order.
QStringList paginasVisiveis(const Tfrm_Caixas &w)
{
    QStringList r;
    for (int i = 0; i < w.pgcDetalhe->count(); ++i)
        if (w.pgcDetalhe->isTabVisible(i))
            r << w.pgcDetalhe->tabText(i);
    return r;
}

// A refusal is shown with the detail on the page that holds the refused field.
TEST(Tfrm_Caixas, ARefusalShowsThePageOfTheRefusedField)
{
    Fixture f;
    // altera spoils one thing in a register that would otherwise be saved; mensagem and pagina are
    // the refusal it must cause and the page that must then be in front.
    struct Caso {
        const char *nome;
        std::function<void(Tfrm_Caixas &)> altera;
        QString mensagem, pagina;
    };
    const QList<Caso> casos = {
        {"printer without serial", [](Tfrm_Caixas &w) { w.campos.value(u"NR_SERIE_EQP"_s)->clear(); },
         u"Informe o número de série da impressora!"_s, u"ECF"_s},
        {"SAT without activation code",
         [](Tfrm_Caixas &w) {
             // Emission type 1 brings in the SAT page. The serial number is filled in so that the
             // activation code is what is found missing.
             w.cbEmissao->setCurrentIndex(w.cbEmissao->findData(u"1"_s));
             w.edtSerieSat->setText(u"900012345"_s);
         },
         u"Informe o Código de Ativação."_s, u"SAT"_s},
        {"TEF row without instalments",
         [](Tfrm_Caixas &w) {
             // The row gets an amount in column 0 and nothing in column 1, the number of
             // instalments.
             w.btnAdicionarParcela->click();
             w.grdParcelas->item(0, 0)->setText(u"100,00"_s);
         },
         u"Informe a quantidade de parcelas TEF!"_s, u"TEF"_s},
        {"no description", [](Tfrm_Caixas &w) { w.campos.value(u"DESCRICAO"_s)->clear(); },
         u"Informe a Descrição"_s, u"Geral"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Tfrm_Caixas w(f.db, nullptr, nullptr);
        f.preencheNovo(w, u"CAIXA NOVO"_s);
        c.altera(w);
        // None of the cases expects Comercial, so the page found after the save was brought
        // forward by the refusal and was not there by chance.
        w.pgcDetalhe->setCurrentIndex(w.paginaDetalhe(u"Comercial"_s));
        f.boxes.clear();
        w.actSalvar->trigger();
        EXPECT_EQ(f.boxes.texts(), QStringList{c.mensagem});
        EXPECT_EQ(paginaAtual(w), c.pagina);
        EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM PV_CAIXAS"_s).toInt(), 2);
    }
}

// The fields of the other pages are saved and read back: a commercial flag, the branch list
// of the order search, a personal text, a TEF instalment row and a release password, which is
// kept as a hash, never shown, and left as it is by a save that types none.
TEST(Tfrm_Caixas, TheOtherPagesFieldsAreSavedAndReadBack)
{
    Fixture f;
    // Adds a second branch for company 1 and one for company 2. The list must show 1 and 12 and
    // leave out 5.
    f.db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
              " (1, 12, 'LOJA 12'), (2, 5, 'OUTRA')"_s);
    Tfrm_Caixas w(f.db, nullptr, nullptr);
    f.preencheNovo(w, u"CAIXA BAIRRO"_s);
    EXPECT_EQ(w.lstFiliais->count(), 2) << "the company's branches only";
    w.marcas.value(u"INFORMA_VENDEDOR"_s)->setChecked(true);
    // Item 1 is branch 12; the save stores the codes of the ticked branches, here "12".
    w.lstFiliais->item(1)->setCheckState(Qt::Checked);
    w.campos.value(u"TEXTO_FOTO_OPERADOR"_s)->setText(u"Maria - Caixa"_s);
    w.btnAdicionarParcela->click();
    {
        // the grid's editor takes digits and the comma only
        std::unique_ptr<QWidget> editor(w.grdParcelas->itemDelegate()->createEditor(
            w.grdParcelas->viewport(), QStyleOptionViewItem(),
            w.grdParcelas->model()->index(0, 0)));
        // The editor is made through the delegate because no cell is being edited. The unique_ptr
        // destroys it at the end of this block.
        auto *edit = qobject_cast<QLineEdit *>(editor.get());
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(edit->validator(), nullptr);
        // validate() takes its arguments by reference and may change them, so they have to be
        // variables. Invalid means the text is rejected while it is typed, whereas Intermediate
        // would let typing go on.
        QString texto = u"12a"_s;
        int pos = 0;
        EXPECT_EQ(edit->validator()->validate(texto, pos), QValidator::Invalid);
        texto = u"100,50"_s;
        EXPECT_EQ(edit->validator()->validate(texto, pos), QValidator::Acceptable);
    }
    // Setting the cell's text bypasses the validator, so the amount is given as the grid writes
    // it, with a comma: "100,00" is stored as 100.
    w.grdParcelas->item(0, 0)->setText(u"100,00"_s);
    w.grdParcelas->item(0, 1)->setText(u"3"_s);
    w.senhas.value(u"SENHA_CANC_ITEM"_s)->setText(u"1234"_s);
    // Each visible page is brought to the front and measured under its own name, as only the
    // current page is laid out for the user. Hidden pages are passed over.
    for (int i = 0; i < w.pgcDetalhe->count(); ++i) {
        if (!w.pgcDetalhe->isTabVisible(i))
            continue;
        w.pgcDetalhe->setCurrentIndex(i);
        tarvo::testing::expectFitsClerkScreens(
            &w, u"frm_caixas_"_s + w.pgcDetalhe->tabText(i).toLower());
    }
    w.actSalvar->trigger();
    ASSERT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u'|').toStdString();
    const int codigo =
        f.db.scalar(u"SELECT COD_CAIXA FROM PV_CAIXAS WHERE COD_EMP = 1 AND COD_CAIXA <> 3"_s)
            .toInt();
    const auto coluna = [&](const char *nome) {
        return f.db
            .scalar(u"SELECT %1 FROM PV_CAIXAS WHERE COD_EMP = 1 AND COD_CAIXA = ?"_s.arg(
                        QString::fromLatin1(nome)),
                    {codigo})
            .toString()
            .trimmed();
    };
    EXPECT_EQ(coluna("INFORMA_VENDEDOR"), u"S"_s);
    EXPECT_EQ(coluna("PED_RETAGUARDA_FILIAIS_SELECIONADAS"), u"12"_s);
    EXPECT_EQ(coluna("TEXTO_FOTO_OPERADOR"), u"Maria - Caixa"_s);
    EXPECT_EQ(coluna("HAB_TEF"), u"1"_s) << "a new register's TEF is off";
    // Neither this flag nor HAB_TEF was touched above, so both show what a new register is saved
    // with.
    EXPECT_EQ(coluna("RATEIA_DESC_UNIT"), u"S"_s);
    // Kept for the comparison after the second save. The password itself is checked with
    // verifyPassword, because the stored text is not the one typed.
    const QString hash = coluna("SENHA_CANC_ITEM");
    EXPECT_TRUE(verifyPassword(hash, u"1234"_s));
    const QList<ParcelaTef> parcelas = ParcelasTefCaixa(f.db, 1, codigo);
    ASSERT_EQ(parcelas.size(), 1);
    EXPECT_DOUBLE_EQ(parcelas[0].valor, 100);
    EXPECT_EQ(parcelas[0].parcelas, 3);

    w.edtPesquisa->setText(u"BAIRRO"_s);
    w.btnPesquisar->click();
    w.actAlterar->trigger();
    EXPECT_EQ(w.lstFiliais->item(1)->checkState(), Qt::Checked);
    // Branch 1 was never ticked and has to stay so: reading the list back must not tick more than
    // was stored.
    EXPECT_EQ(w.lstFiliais->item(0)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(w.senhas.value(u"SENHA_CANC_ITEM"_s)->text().isEmpty()) << "never shown";
    // The placeholder is the sign that a password is stored, since the field itself stays empty.
    // SENHA_CANC_CUPOM was never given one and shows none.
    EXPECT_FALSE(w.senhas.value(u"SENHA_CANC_ITEM"_s)->placeholderText().isEmpty());
    EXPECT_TRUE(w.senhas.value(u"SENHA_CANC_CUPOM"_s)->placeholderText().isEmpty());
    ASSERT_EQ(w.grdParcelas->rowCount(), 1);
    EXPECT_EQ(w.grdParcelas->item(0, 0)->text(), u"100,00"_s);
    EXPECT_FALSE(w.cbEmissao->isEnabled()) << "the emission type is fixed once saved";
    w.campos.value(u"TEXTO_FOTO_OPERADOR"_s)->setText(u"Joana - Caixa"_s);
    w.actSalvar->trigger();
    EXPECT_EQ(coluna("TEXTO_FOTO_OPERADOR"), u"Joana - Caixa"_s);
    // The very same hash shows that the blank field did not cause a new one to be written.
    EXPECT_EQ(coluna("SENHA_CANC_ITEM"), hash) << "a blank password keeps the stored one";
}

// The pages offered follow the emission and layout types; choosing them sets what the type
// imposes.
TEST(Tfrm_Caixas, ThePagesFollowTheEmissionAndLayoutTypes)
{
    Fixture f;
    Tfrm_Caixas w(f.db, nullptr, nullptr);
    w.actNovo->trigger();
    EXPECT_EQ(paginasVisiveis(w), (QStringList{u"Geral"_s, u"ECF"_s, u"Comercial"_s, u"TEF"_s,
                                               u"Personalização"_s, u"Segurança"_s,
                                               u"Operação"_s}));
    // Items are looked up by their data, so the test does not depend on their order in the combo.
    w.cbEmissao->setCurrentIndex(w.cbEmissao->findData(u"1"_s));
    // The first three pages are enough to see SAT take the place of ECF. Descontos, checked next,
    // was missing from a new register's pages too.
    EXPECT_EQ(paginasVisiveis(w).mid(0, 3), (QStringList{u"Geral"_s, u"SAT"_s, u"Comercial"_s}));
    EXPECT_TRUE(paginasVisiveis(w).contains(u"Descontos"_s));
    EXPECT_EQ(w.escolhas.value(u"FORMA_DE_CALCULO"_s)->currentData().toString(), u"0"_s);
    w.pgcDetalhe->setCurrentIndex(w.paginaDetalhe(u"SAT"_s));
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_caixas_sat"_s);

    w.cbEmissao->setCurrentIndex(w.cbEmissao->findData(u"2"_s));
    EXPECT_TRUE(paginasVisiveis(w).contains(u"NFC-e"_s));
    // This type imposes the flag: it is ticked and also locked, so that the user cannot take it
    // off.
    EXPECT_TRUE(w.marcas.value(u"ENVIA_PROD_CFOP_UF"_s)->isChecked());
    EXPECT_FALSE(w.marcas.value(u"ENVIA_PROD_CFOP_UF"_s)->isEnabled());
    w.pgcDetalhe->setCurrentIndex(w.paginaDetalhe(u"NFC-e"_s));
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_caixas_nfce"_s);

    // isHidden() is asked because the window is never shown here: isVisible() would be false for
    // the field whatever the window decided.
    EXPECT_TRUE(w.campos.value(u"VERSAO_LAYOUT"_s)->isHidden()) << "Avance's only";
    EXPECT_TRUE(w.campos.value(u"VERSAO_PDV"_s)->isHidden()) << "no Zorbel version told";
    // The emission type is still 2 at this point, so finding 0 afterwards proves that the layout
    // changed it.
    w.cbLayout->setCurrentIndex(w.cbLayout->findData(u"A"_s));
    EXPECT_EQ(w.cbEmissao->currentData().toString(), u"0"_s) << "Avance prints on an ECF";
    EXPECT_EQ(paginasVisiveis(w), (QStringList{u"Geral"_s, u"ECF"_s, u"Comercial"_s}));
    EXPECT_FALSE(w.campos.value(u"VERSAO_LAYOUT"_s)->isHidden());
    EXPECT_FALSE(w.btnAjudaVersaoLayout->isHidden());
    EXPECT_FALSE(w.chkEditaQtd->isEnabled());
}

// Leaving the default customer's code names the customer; an unknown code is refused and
// keeps the focus, and a code 0 is cleared. The help buttons explain their fields.
TEST(Tfrm_Caixas, TheDefaultCustomerIsNamedOrRefusedWhenItsCodeIsLeft)
{
    Fixture f;
    // Customer 61 exists, but in company 2, so entering it here must be treated as unknown.
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
              " (1, 60, 'CONSUMIDOR FINAL LTDA', 'CONSUMIDOR'), (2, 61, 'OUTRA', 'OUTRA')"_s);
    Tfrm_Caixas w(f.db, nullptr, nullptr);
    w.actNovo->trigger();
    QLineEdit *cliente = w.campos.value(u"CLI_PDR"_s);
    // codigo is what is typed, nome the name shown beside the field and texto what the field holds
    // afterwards. An unknown 61 stays in the field, while 0 is wiped; both bring the message.
    const struct {
        const char *codigo;
        QString nome, texto;
        QStringList mensagens;
    } casos[] = {
        {"60", u"CONSUMIDOR"_s, u"60"_s, {}},
        {"61", QString(), u"61"_s, {u"Cliente não cadastrado !"_s}},
        {"0", QString(), QString(), {u"Cliente não cadastrado !"_s}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        f.boxes.clear();
        cliente->setText(QString::fromLatin1(c.codigo));
        // The field never had the focus, so leaving it is imitated by emitting the signal.
        Q_EMIT cliente->editingFinished();
        EXPECT_EQ(w.lblCliente->text(), c.nome);
        EXPECT_EQ(cliente->text(), c.texto);
        EXPECT_EQ(f.boxes.texts(), c.mensagens);
    }
    // the search button takes the chosen customer, and a closed search nothing
    const auto consulta = Tfrm_Caixas::consultaCliente();
    // The answers of the two searches in turn: 0 is a search closed without a choice, 60 the
    // customer chosen.
    QList<int> escolhidos{0, 60};
    // The function is shared by all windows and now refers to a local list, so the former one is
    // put back before the test ends.
    Tfrm_Caixas::consultaCliente() = [&](QWidget *) { return escolhidos.takeFirst(); };
    cliente->clear();
    f.boxes.clear();
    w.btnPesquisaCliente->click();
    EXPECT_TRUE(cliente->text().isEmpty());
    // The name appears although editingFinished is not emitted here: the button's own path looks
    // the customer up as well.
    w.btnPesquisaCliente->click();
    EXPECT_EQ(cliente->text(), u"60"_s);
    EXPECT_EQ(w.lblCliente->text(), u"CONSUMIDOR"_s);
    EXPECT_TRUE(f.boxes.texts().isEmpty());
    Tfrm_Caixas::consultaCliente() = consulta;
    f.boxes.clear();
    w.btnAjudaVersaoLayout->click();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Informar a versão do layout de integração Avance.\rExemplo: \"1.7\" "
                          "ou \"2.2\""_s});
    f.boxes.clear();
    w.btnAjudaKitRodape->click();
    ASSERT_EQ(f.boxes.texts().size(), 1);
    EXPECT_TRUE(f.boxes.texts()[0].startsWith(u"Insira um texto para ser impresso no RODAPÉ do"_s));
}

// The folder and picture buttons store the chosen path while a register is edited, keep the
// field when nothing was chosen, and do nothing outside an edition.
TEST(Tfrm_Caixas, FolderAndPictureButtonsFillTheirFieldsWhileEditing)
{
    Fixture f;
    Tfrm_Caixas w(f.db, nullptr, nullptr);
    // The replies that both choosers take from the front. What is left in the list tells how often
    // a chooser was opened.
    QStringList respostas;
    const auto pasta = Tfrm_Caixas::escolhePasta();
    const auto imagem = Tfrm_Caixas::escolheImagem();
    Tfrm_Caixas::escolhePasta() = [&](QWidget *) { return respostas.takeFirst(); };
    Tfrm_Caixas::escolheImagem() = [&](QWidget *) { return respostas.takeFirst(); };
    respostas = {u"/pdv/xml/"_s};
    w.botoesEscolha.value(u"NFCE_PATHXML_NFCE"_s)->click();
    EXPECT_TRUE(w.campos.value(u"NFCE_PATHXML_NFCE"_s)->text().isEmpty()) << "not editing";
    EXPECT_EQ(respostas.size(), 1) << "the chooser was not opened";

    w.actNovo->trigger();
    // One reply for each click below: a folder, an empty answer that must leave that folder in its
    // field, and a picture for the other button.
    respostas = {u"/pdv/xml/"_s, QString(), u"/imagens/promo1.png"_s};
    w.botoesEscolha.value(u"NFCE_PATHXML_NFCE"_s)->click();
    w.botoesEscolha.value(u"NFCE_PATHXML_NFCE"_s)->click();
    w.botoesEscolha.value(u"PATH_IMG_PROM_01"_s)->click();
    EXPECT_EQ(w.campos.value(u"NFCE_PATHXML_NFCE"_s)->text(), u"/pdv/xml/"_s);
    EXPECT_EQ(w.campos.value(u"PATH_IMG_PROM_01"_s)->text(), u"/imagens/promo1.png"_s);
    EXPECT_EQ(w.botoesEscolha.size(), 11);
    // The replacements refer to respostas, which ends with this test, so both functions are
    // restored.
    Tfrm_Caixas::escolhePasta() = pasta;
    Tfrm_Caixas::escolheImagem() = imagem;
}

// The lookups list the company's branches, CFOPs and active sales movement types; a value the
// lookup no longer lists stays the register's on a save.
TEST(Tfrm_Caixas, TheLookupsListTheCompanysRowsAndKeepAStoredValueTheyLack)
{
    Fixture f;
    // Each row fails one condition of the lookup: 6 is inactive, 7 is of type E and 8 belongs to
    // company 2.
    f.db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO) VALUES"
              " (1, 6, 'INATIVO', 'S', 'N'), (1, 7, 'COMPRA', 'E', 'S'), (2, 8, 'OUTRA', 'S',"
              " 'S')"_s);
    f.db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (2, 9, 'OUTRA')"_s);
    // Gives register 3 the fields a save insists on, so that the save below is not refused for
    // another reason. CFOP 5405 has no row in TCFO, which makes it the value the lookup lacks.
    f.db.exec(u"UPDATE PV_CAIXAS SET CFOP = '5405', TIPO_MOVTO = 5, MODELO = 'MP',"
              " NR_SERIE_EQP = 'BE1', MODIMPECF = '1', PATH_CAIXA = ?,"
              " NOME_ARQ_PRODUTOS = 'P.TXT', TIPO_LAYOUT = 'U' WHERE COD_EMP = 1 AND"
              " COD_CAIXA = 3"_s,
              {f.pasta.path()});
    Tfrm_Caixas w(f.db, nullptr, nullptr);
    w.actAlterar->trigger();
    // Starts at 1 because item 0 is not one of the listed rows.
    const auto itens = [&](const char *coluna) {
        QStringList r;
        QComboBox *c = w.escolhas.value(QString::fromLatin1(coluna));
        for (int i = 1; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    };
    EXPECT_EQ(itens("COD_DIV"), QStringList{u"001-LOJA CENTRO"_s});
    EXPECT_EQ(itens("TIPO_MOVTO"), QStringList{u"VENDA LOJA"_s});
    // The stored code is added after the listed ones and stands alone, as there is no description
    // to show with it.
    EXPECT_EQ(itens("CFOP"), (QStringList{u"5102 - VENDA DE MERCADORIA"_s, u"5405"_s}));
    EXPECT_EQ(w.escolhas.value(u"CFOP"_s)->currentData().toString(), u"5405"_s);
    // The combo is not touched before saving, so 5405 must survive simply by being the current
    // item.
    w.actSalvar->trigger();
    EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.db.scalar(u"SELECT CFOP FROM PV_CAIXAS WHERE COD_EMP = 1 AND COD_CAIXA = 3"_s)
                  .toString()
                  .trimmed(),
              u"5405"_s);
}

TEST(Tfrm_Caixas, TheListShowsTheRegistersColumnsAndExportsThem)
{
    Fixture f;
    // SAT_COD_ATIVACAO gets a text that is easy to search for, so the exports can be checked for
    // its absence. In the path each doubled backslash is a single one in the database.
    f.db.exec(u"UPDATE PV_CAIXAS SET PATH_CAIXA = 'C:\\PDV\\03', NOME_ARQ_PRODUTOS = 'P.TXT',"
              " COD_LSTPRC = 'L1', HAB_SAT = 'S', SAT_MODELO = '2', SAT_PAG_COD = 850,"
              " SAT_COD_ATIVACAO = 'SEGREDO1' WHERE COD_EMP = 1 AND COD_CAIXA = 3"_s);
    Tfrm_Caixas w(f.db, nullptr, nullptr);
    QStringList titulos;
    for (int c = 0; c < w.grdCaixas->columnCount(); ++c)
        titulos << w.grdCaixas->horizontalHeaderItem(c)->text();
    for (const QString &t : {u"Path do Caixa"_s, u"Arquivo de Produtos"_s,
                             u"Lista de Preço Padrão"_s, u"SAT Modelo"_s, u"SAT Pág Código"_s})
        EXPECT_TRUE(titulos.contains(t)) << t.toStdString();
    // Finds the column by its title, so the order of columns does not matter. The title has to
    // exist: indexOf would give -1 and item() no cell. Row 0 is the company's only register.
    const auto celula = [&](const QString &titulo) {
        return w.grdCaixas->item(0, int(titulos.indexOf(titulo)))->text();
    };
    EXPECT_EQ(celula(u"Emissão"_s), u"ECF"_s);
    EXPECT_EQ(celula(u"Path do Caixa"_s), u"C:\\PDV\\03"_s);
    EXPECT_EQ(celula(u"SAT Pág Código"_s), u"850"_s);

    QStringList abertos;
    // Records the path instead of opening the file. It refers to a local list, so it is taken out
    // again at the end.
    ui::setExportedFileOpener([&abertos](const QString &caminho) { abertos << caminho; });
    const struct {
        int tipo;
        const char *arquivo;
        const char *traz; // a text the file holds
    } casos[] = {{0, "exportgrid.slk", "CAIXA CENTRO"},
                 {1, "exportgrid.html", "<table"},
                 {2, "export.txt", "\"Path do Caixa\"\t\"Arquivo de Produtos\""},
                 {3, "export.csv", "\"Path do Caixa\",\"Arquivo de Produtos\""}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.arquivo);
        w.ExportaGrade(c.tipo);
        ASSERT_FALSE(abertos.isEmpty());
        // takeLast empties the list again, so each case sees its own file and the last check can
        // expect no entry at all.
        EXPECT_EQ(abertos.takeLast(), homePath(QString::fromLatin1(c.arquivo)));
        QFile arquivo(homePath(QString::fromLatin1(c.arquivo)));
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        const QByteArray bytes = arquivo.readAll();
        // The file of type 0 is read as Latin-1 and the others as UTF-8, matching how each one is
        // written.
        const QString texto = c.tipo == 0 ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.traz), Qt::CaseInsensitive));
        EXPECT_FALSE(texto.contains(u"SEGREDO1"_s)) << "the SAT code is never listed";
    }
    w.actAlterar->trigger();
    // The same export worked a moment ago, so the edition is what holds it back.
    w.ExportaGrade(3);
    EXPECT_TRUE(abertos.isEmpty()) << "nothing is exported while a register is edited";
    ui::setExportedFileOpener({});
}

TEST(Tfrm_Caixas, TheSearchRunsAsItIsTypedAndTheCodeTakesDigitsOnly)
{
    Fixture f;
    f.db.exec(u"INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, DESCRICAO, COD_DIV, TIPO_EMISSAO, "
              "ATIVO) VALUES (1, 14, 'CAIXA BAIRRO', 1, 0, 'S')"_s);
    Tfrm_Caixas w(f.db, nullptr, nullptr);
    // 14 comes before 3, so the list is not in numeric order of code. The deletion test relies on
    // the same order for its row numbers.
    EXPECT_EQ(codigosDaGrade(w), (QStringList{u"14"_s, u"3"_s}));
    // Real key events are sent because the search follows typing; the tests that use setText press
    // the search button instead.
    QTest::keyClicks(w.edtPesquisa, u"bai"_s);
    EXPECT_EQ(codigosDaGrade(w), QStringList{u"14"_s}) << "no button pressed";
    QTest::keyClick(w.edtPesquisa, Qt::Key_Down);
    EXPECT_EQ(codigosDaGrade(w), QStringList{u"14"_s}) << "an arrow does not search";

    // Changing to the code field empties the text, so what was typed for a description is not
    // searched as a code. The letters of "x1a4" are then dropped and 14 remains.
    w.cbCampo->setCurrentIndex(1);
    EXPECT_TRUE(w.edtPesquisa->text().isEmpty());
    QTest::keyClicks(w.edtPesquisa, u"x1a4"_s);
    EXPECT_EQ(w.edtPesquisa->text(), u"14"_s);
    EXPECT_EQ(codigosDaGrade(w), QStringList{u"14"_s});
    w.chkSemelhanca->setChecked(false);
    // Leaves "1" in the field. With similarity off neither 14 nor company 2's register 1 may be
    // listed, and the empty result brings no message.
    QTest::keyClick(w.edtPesquisa, Qt::Key_Backspace);
    EXPECT_EQ(codigosDaGrade(w), QStringList()) << "code 1 exactly: none";
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
}

TEST(Tfrm_Caixas, ARegisterWithEcfTotalsIsRefusedBeforeTheDeletionIsAsked)
{
    Fixture f;
    f.db.exec(u"INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, DESCRICAO, COD_DIV, TIPO_EMISSAO, "
              "ATIVO) VALUES (1, 14, 'CAIXA BAIRRO', 1, 0, 'S')"_s);
    // Register 14 gets ECF totals and register 3, below, only an order: the first use forbids
    // deletion and the second does not.
    f.db.exec(u"INSERT INTO NF_TOTECF (COD_EMP, COD_FIL, COD_CXA, DATA) VALUES (1, 1, 14, "
              "'2026-12-01')"_s);
    f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CAIXA) VALUES (1, 77, 3)"_s);
    Tfrm_Caixas w(f.db, nullptr, nullptr);
    ASSERT_EQ(codigosDaGrade(w), (QStringList{u"14"_s, u"3"_s}));
    // Row 0 is register 14, which the assertion on the order has just made certain.
    w.grdCaixas->selectRow(0);
    w.actExcluirExecute();
    ASSERT_EQ(f.boxes.count(), 1) << "no question before the refusal";
    EXPECT_EQ(f.boxes.last().text, u"Exclusão não permitida! Caixa já utilizado ."_s);
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    f.boxes.clear();

    // used by orders only: asked, then deleted
    w.grdCaixas->selectRow(1);
    // The answer is queued beforehand because the question is asked and answered inside the call
    // that follows.
    f.boxes.answerYes();
    w.actExcluirExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Deseja realmente excluir este registro?"_s});
    EXPECT_EQ(codigosDaGrade(w), QStringList{u"14"_s});
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM PV_CAIXAS WHERE COD_EMP = 1"_s).toInt(), 1);
}

TEST(Tfrm_Caixas, AFailingInstalmentWriteKeepsNothingAndTheRegisterInEdition)
{
    Fixture f;
    Tfrm_Caixas w(f.db, nullptr, nullptr);
    f.preencheNovo(w, u"CAIXA NOVO"_s);
    w.btnAdicionarParcela->click();
    w.grdParcelas->item(0, 0)->setText(u"100,00"_s);
    w.grdParcelas->item(0, 1)->setText(u"3"_s);
    {
        // Writes to the instalment table fail while this object exists. It ends with the block, so
        // the second save can succeed.
        tarvo::testing::FalhaAoGravar falha(f.db, u"PV_CAIXAS_VLRPARC_TEF"_s,
                                            u"parcelas recusadas"_s);
        w.actSalvar->trigger();
    }
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(f.boxes.last().text.startsWith(u"Erro ao gravar as informações. Msg Original.: "_s))
        << f.boxes.last().text.toStdString();
    EXPECT_TRUE(f.boxes.last().text.contains(u"parcelas recusadas"_s));
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    // The register and its instalments are saved as a whole: when the instalments fail, the
    // register's own row must not remain either.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM PV_CAIXAS WHERE DESCRICAO = 'CAIXA NOVO'"_s)
                  .toInt(),
              0);
    EXPECT_TRUE(w.actSalvar->isEnabled());
    f.boxes.clear();
    // Saved again without typing anything: the edition kept its fields and its instalment row
    // through the failure.
    w.actSalvar->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM PV_CAIXAS_VLRPARC_TEF"_s).toInt(), 1);
}

TEST(Tfrm_Caixas, ANewRegisterTakesTheSalesParametersOrderCopyFlag)
{
    // parametro is the value stored in the sales parameters and marcado the state expected for a
    // new register. No row counts the same as N.
    const struct {
        const char *parametro; // nullptr: no parameter row
        bool marcado;
    } casos[] = {{nullptr, false}, {"N", false}, {"S", true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.parametro ? c.parametro : "no row");
        // Each case has its own database, so a parameter row never carries over to the next one.
        Fixture f;
        if (c.parametro)
            f.db.exec(u"INSERT INTO VD_PARAMETRO (COPIA_PEDIDO_PDV_FISCAL) VALUES (?)"_s,
                      {QString::fromLatin1(c.parametro)});
        Tfrm_Caixas w(f.db, nullptr, nullptr);
        f.preencheNovo(w, u"CAIXA NOVO"_s);
        QCheckBox *copia = w.marcas.value(u"COPIA_PEDIDO_PDV_FISCAL"_s);
        // Read before saving: the flag is already set when the new register is opened, and the
        // user sees it before it is stored.
        EXPECT_EQ(copia->isChecked(), c.marcado);
        w.actSalvar->trigger();
        EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(f.db.scalar(u"SELECT COPIA_PEDIDO_PDV_FISCAL FROM PV_CAIXAS WHERE COD_EMP = 1"
                              " AND DESCRICAO = 'CAIXA NOVO'"_s)
                      .toString()
                      .trimmed(),
                  c.marcado ? u"S"_s : u"N"_s);
        // an existing register keeps its own value
        f.db.exec(u"UPDATE PV_CAIXAS SET COPIA_PEDIDO_PDV_FISCAL = 'N' WHERE COD_CAIXA = 3"_s);
        // Turns to register 3, whose flag is N. In the S case the same checkbox was ticked for the
        // new register, so finding it unticked shows that the stored value wins over the
        // parameter.
        w.edtPesquisa->setText(u"CENTRO"_s);
        w.btnPesquisar->click();
        w.actAlterar->trigger();
        EXPECT_FALSE(copia->isChecked());
        // Ends the edition without writing, so the window is not destroyed in the middle of one.
        w.actCancelarExecute();
    }
}

} // namespace
