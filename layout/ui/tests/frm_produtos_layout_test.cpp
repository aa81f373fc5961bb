/*
 * Drives the layout customiser on a real products window over a test database: a property is
 * changed through its model, the widget is looked at, and in two tests the window is opened again
 * to take the saved layout. The Fixture sets up what the process shares (connection, company,
 * user, main window service) and starts without a layout file. Once a window is shown,
 * TRyFocus::Find gives its form, whose manager works on the live window and whose editor works on
 * a copy. Windows are deleted before the fixture takes the connection and the service away.
 */
#include "layout/ui/ry_focus.h"
#include "layout/ui/ry_focus_layout_editor.h"
#include "layout/ui/bound_custom_values.h"
#include "layout/ui/ry_focus_component_selection.h"
#include "layout/ui/ry_focus_list_value_popup.h"
#include "layout/ui/ry_focus_object_inspector.h"

#include "catalogue/catalogue_menu.h"
#include "catalogue/catalogue_schema.h"
#include "catalogue/tax_reference_tables.h"
#include "catalogue/ui/catalogue_windows.h"
#include "catalogue/ui/frm_produtos.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/frm_temp_manut.h"
#include "framework/ui/main_window_service.h"
#include "invoicing/invoicing_schema.h"
#include "layout/ry_focus_layout_file.h"
#include "layout/ui/widget_property_access.h"
#include "layout/ui/widget_property_table.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "treasury/treasury_schema.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QPointer>
#include <QToolButton>

using namespace tarvo;
using namespace tarvo::layout;
using namespace tarvo::layout::ui;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// The program's service as the shell installs it: windows reach the customiser through it.
class CustomiserService final : public tarvo::ui::MainWindowService {
public:
    // These three do nothing: the tests depend only on the two registration calls below.
    void aplicaCoresCabecalho(const QString &, const QString &) override {}
    void aplicaLogo(const QString &) override {}
    void aplicaEstiloMenu(int) override {}
    void registraJanelaPersonalizavel(QWidget &janela, bool administrador) override
    {
        TRyFocus::RegisterForm(janela, administrador);
    }
    void removeJanelaPersonalizavel(QWidget &janela) override { TRyFocus::UnregisterForm(janela); }
};

// Company 1, user 5 with every right on the product routine, as the administrator.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                    catalogue::registerCatalogueSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, treasury::registerTreasurySchema,
                    purchasing::registerPurchasingSchema, pricing::registerPricingSchema,
                    payables::registerPayablesSchema, commercial::registerCommercialSchema}};
    // Refers into t, so it has to be declared after it; members are built in the order they stand
    // in.
    db::Database &db = t.db();
    ScriptedMessages boxes;
    CustomiserService service;

    // The value goes into the INCLUIR column of the user's menu right. The default S grants
    // inserting; a test passes N to open the window without that right.
    explicit Fixture(const QString &incluir = u"S"_s)
    {
        catalogue::seedCatalogueMenu(db);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 5, 'Estoques', 1, 15, ?, 'S', 'S')"_s,
                {incluir});
        db.exec(
            u"INSERT INTO CE_PARAMETRO (HAB_DIG_DESCR_PRODUTO, HAB_DIG_COD_PROD, HAB_EMPENHO,"
            " HAB_CUSTOPORFILIAL, EXIBE_COD_PROD_ALFANUMERICO) VALUES ('N', 'S', 'S', 'N', 'N')"_s);
        db.exec(u"INSERT INTO VD_PARAMETRO (TIPO_PESQ_PROD) VALUES (1)"_s);
        catalogue::seedTabelasTributarias(db);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, CRT, UF) VALUES (1, 1, 3, 'SP')"_s);
        db.exec(u"INSERT INTO NF_PARAMETROS (COD_EMP, VALIDA_CONS_FISCAL,"
                " CONSIDERA_CODPROD_ALFANUMERICO) VALUES (1, 'S', 'N')"_s);
        // The setters are static and the context is shared by the process, so the destructor has
        // to put back each of the three values set here.
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        // Company 1 and user 5 are the key of the TUSUARIOS_MENU row inserted above; with other
        // numbers the right would belong to somebody else.
        user.companyCode = 1;
        user.userCode = 5;
        user.supportUser = true;
        db::TRyApplicationContext::SetUserData(user);
        catalogue::registerCatalogueWindows();
        tarvo::ui::installMainWindowService(&service);
        // A file left behind by an interrupted run would be applied to the first window opened, so
        // it is removed at the start as well as at the end.
        QFile::remove(TRyFocusLayoutFile::DefaultFileName());
    }
    ~Fixture()
    {
        // The service is a member of this fixture: the installed pointer has to be cleared while
        // the object still exists.
        tarvo::ui::installMainWindowService(nullptr);
        TRyFocus::Clear();
        QFile::remove(TRyFocusLayoutFile::DefaultFileName());
        db::TRyApplicationContext::SetUserData({});
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }
};

// A named check box with a caption: something an administrator renames.
QCheckBox *captionedCheckBox(QWidget &window)
{
    // Names starting with qt_ are those Qt gives to its own inner widgets. With these and the
    // nameless boxes left out, the name of the box found can be used to look it up again in the
    // copy and in a reopened window. Null if no box qualifies.
    for (QCheckBox *box : window.findChildren<QCheckBox *>())
        if (!box->objectName().isEmpty() && !box->objectName().startsWith(u"qt_"_s) &&
            !box->text().isEmpty())
            return box;
    return nullptr;
}

} // namespace

// Follows one caption the whole way: from the copy's model through CloseQuery and Finish to the
// live box and the file, and from the file into a second window.
TEST(TfrmProdutosLayout, ACaptionChangedInTheEditorShowsOnTheLiveWindowAndStaysInTheFile)
{
    Fixture f;
    // A QPointer becomes null when its window is destroyed, which is how the closing is checked
    // further down.
    QPointer<catalogue::TfrmProdutos> live = new catalogue::TfrmProdutos(f.db);
    live->show();
    TRyFocusForm *form = TRyFocus::Find(*live);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->focusItem()->isVisible());
    QCheckBox *box = captionedCheckBox(*live);
    ASSERT_TRUE(box);
    // Read before anything changes. The name finds the same box in other instances of the window,
    // and the design text proves at the end that the new caption is not simply the built-in one.
    const QString design = box->text();
    const QString name = box->objectName();

    TRyFocusLayoutEditor &editor = form->editor();
    editor.Begin(1);
    ASSERT_TRUE(editor.copy());
    EXPECT_EQ(editor.copy()->objectName(), u"frmProdutos_1"_s);
    editor.dialog()->show();
    // The copy opens none of its datasets: its grids show the live window's columns, so the
    // copy has no fault the live window has not (here a stock grid of no product).
    const QStringList own = tarvo::testing::problemasNaTela(live, QSize(1280, 720));
    QStringList problems = tarvo::testing::problemasNaTela(editor.dialog(), QSize(1280, 720));
    // A problem is dropped when the live window reports the very same text, so what remains was
    // brought in by the copy.
    problems.removeIf([&](const QString &p) { return own.contains(p); });
    EXPECT_EQ(problems, QStringList());
    tarvo::testing::salvaFoto(editor.dialog()->grab().toImage(), u"editor_produtos"_s);
    // On a 1280×720 screen the inspector takes the left 270 pixels from top to bottom and the
    // dialog the rest: both whole on the screen, neither over the other.
    const QRect screen(0, 0, 1280, 720);
    editor.PlaceWindows(screen);
    // Moving and showing windows leaves events behind; they are worked off before the frames are
    // measured.
    QCoreApplication::processEvents();
    const QRect inspectorAt = editor.inspector()->frameGeometry();
    const QRect dialogAt = editor.dialog()->frameGeometry();
    EXPECT_TRUE(editor.inspector()->isVisible());
    EXPECT_EQ(inspectorAt, QRect(0, 0, 270, 720));
    EXPECT_TRUE(screen.contains(dialogAt));
    // The inspector's rectangle covers x from 0 to 269, so a dialog starting at 270 touches it
    // without intersecting.
    EXPECT_FALSE(inspectorAt.intersects(dialogAt));
    EXPECT_EQ(tarvo::testing::problemasLayout(editor.inspector()), QStringList());
    QStringList placed = tarvo::testing::problemasLayout(editor.dialog());
    placed.removeIf([&](const QString &p) { return own.contains(p); });
    EXPECT_EQ(placed, QStringList());
    tarvo::testing::salvaFoto(editor.inspector()->grab().toImage(), u"inspetor_produtos"_s);
    tarvo::testing::salvaFoto(editor.dialog()->grab().toImage(), u"editor_produtos_1280"_s);
    // The copy's "Novo" runs nothing: the copy stays browsing.
    auto *novo = editor.copy()->findChild<QToolButton *>(u"tlbInsert"_s);
    ASSERT_TRUE(novo);
    novo->click();
    EXPECT_TRUE(static_cast<tarvo::ui::TfrmTempManut *>(editor.copy())->browseMode());
    auto *copyBox = editor.copy()->findChild<QCheckBox *>(name);
    ASSERT_TRUE(copyBox);
    // The model comes from the copy's manager, not the live window's, so the new caption can reach
    // the live box only through Finish.
    const TRyFocusRTTIComponent *model = editor.copyManager()->current().FindByComponent(*copyBox);
    ASSERT_TRUE(model);
    // The lookup gives a const model while SetValueText changes it; the cast serves this one
    // write.
    const_cast<TRyFocusRTTIComponent *>(model)->properties().SetValueText(u"Caption"_s,
                                                                          u"Marcado pela loja"_s);
    // The answer has to be in place before CloseQuery asks its question. The result is an
    // optional, and the comparison wants it filled and true, not merely filled.
    f.boxes.answerYes();
    ASSERT_EQ(editor.CloseQuery(), std::optional<bool>(true));
    editor.Finish(true);
    // This box belongs to the live window, which has not been written to directly: the caption has
    // crossed over from the copy.
    EXPECT_EQ(box->text(), u"Marcado pela loja"_s);
    EXPECT_TRUE(QFile(TRyFocusLayoutFile::DefaultFileName()).exists());

    // Closed, the window goes back to its design; opened again, it takes the layout.
    live->close();
    // The closed window is destroyed by a deferred delete, which waits for an event loop that a
    // test does not run. Sending those events by hand, with null for whatever receiver, makes the
    // destruction happen here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(live);
    QPointer<catalogue::TfrmProdutos> again = new catalogue::TfrmProdutos(f.db);
    again->show();
    ASSERT_TRUE(again->findChild<QCheckBox *>(name));
    EXPECT_EQ(again->findChild<QCheckBox *>(name)->text(), u"Marcado pela loja"_s);
    EXPECT_NE(design, u"Marcado pela loja"_s);
    delete again.data();
}

// The right wins over the layout: the file says True for the button's Enabled, the user's INCLUIR
// is N, and the button must end up disabled.
TEST(TfrmProdutosLayout, ALayoutEnablingNovoGivesWayToTheRights)
{
    Fixture f(u"N"_s);
    // Written after the fixture's constructor, which removes the file, and before the window
    // opens, which is when it takes its layout.
    QFile out(TRyFocusLayoutFile::DefaultFileName());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The index counts from zero into the list of values: with False at 0 and True at 1, the text
    // True goes with index 1.
    const QByteArray enabled =
        R"j({"name":"Enabled","type_kind":3,"value_type":4,"type_name":"Boolean",)j"
        R"j("value":{"value":"True","index":1,"values":["False","True"]},)j"
        R"j("design_value":{"value":"True","index":1,"values":["False","True"]}})j";
    // A version entry comes first, then the window. Components nest as the widgets do, here
    // window, tool bar and button; the two outer ones carry no properties of their own and serve
    // as the path to the button.
    out.write(R"j([{"version_file":1},{"component_name":"frmProdutos","component_class_name":"TfrmProdutos",)j"
              R"j("properties":[],"components":[{"component_name":"tlbPrincipal","component_class_name":"QToolBar",)j"
              R"j("properties":[],"components":[{"component_name":"tlbInsert","component_class_name":"QToolButton",)j"
              R"j("properties":[)j" + enabled + R"j(],"components":[]}]}]}])j");
    // Closing writes out the buffered bytes, so the window finds the complete file.
    out.close();
    QPointer<catalogue::TfrmProdutos> live = new catalogue::TfrmProdutos(f.db);
    live->show();
    ASSERT_TRUE(TRyFocus::Find(*live));
    EXPECT_TRUE(f.boxes.empty());
    auto *novo = live->findChild<QToolButton *>(u"tlbInsert"_s);
    ASSERT_TRUE(novo);
    EXPECT_FALSE(novo->isEnabled());
    delete live.data();
}


namespace {

// Searches depth first, a model before its children, and gives the first exact match, letter case
// included, or null. The result points into the tree and is good only as long as the tree stands.
const TRyFocusRTTIComponent *named(const TRyFocusRTTIComponent &model, const QString &name)
{
    if (model.name() == name)
        return &model;
    for (const auto &child : model.children())
        if (const TRyFocusRTTIComponent *found = named(*child, name))
            return found;
    return nullptr;
}

// Whether the control shows its tool tip when the mouse rests on it (a tip hides itself a
// moment after it is told to).
bool tipShown(QWidget &widget)
{
    QToolTip::hideText();
    // A tip still up from before would be read as this control's.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
        << "the earlier tip did not hide";
    // A help event carries its position twice, in the widget and on the screen; both are the same
    // point, two pixels in from the top left corner.
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), widget.mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(&widget, &help);
    // The text is compared too, so a tip belonging to some other control does not count.
    return QToolTip::isVisible() && QToolTip::text() == widget.toolTip();
}

// Tells whether an edit selects its text when Tab brings the focus. The edit needs some text and
// no selection beforehand, or the answer would not come from the focus event. The widget must be a
// QLineEdit, and it is left with the test text in it.
bool selectsOnTab(QWidget &widget)
{
    auto &edit = static_cast<QLineEdit &>(widget);
    edit.setText(u"ARROZ"_s);
    edit.deselect();
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&edit, &focus);
    return edit.hasSelectedText();
}

// The alignment of the layout cell holding the widget, or no flags if it has no layout. This
// relies on owningLayout() giving the layout that holds the widget directly, since
// QLayout::indexOf does not look into nested layouts.
Qt::Alignment cellAlignment(QWidget &widget)
{
    QLayout *layout = owningLayout(widget);
    return layout ? layout->itemAt(layout->indexOf(&widget))->alignment() : Qt::Alignment();
}

// Only for a widget that is a page of a tab widget: the result is a reference, so there is no way
// to answer "none".
QTabWidget &tabsOf(QWidget &page)
{
    return *tabWidgetOfPage(page);
}

// A property kind on a control of the products window: the value the administrator gives
// and what the control then shows.
struct KindCase {
    const char *property;
    const char *control;
    // In the text form that SetValueText takes and displayText gives back.
    const char *value;
    // Must be false at the design and true once the value is applied. It may cast the widget to
    // the class it needs, so the control named above has to be of that class.
    std::function<bool(QWidget &)> shows;
};

// The cases are applied one after another without a reset, so none may disturb what another reads.
// Two controls appear twice: dbeDescricao, and tbsContabil, which is hidden first and renamed
// after, which works because a hidden tab keeps its index and its text.
const std::vector<KindCase> &kindCases()
{
    // The values go against the design of the control in question: an edit has a frame, so bsNone
    // takes it away, while tbsDetalhe_rolagem has none and bsSingle adds it. Anchors at left and
    // right together make a control stretch, which shows as an Expanding policy.
    static const std::vector<KindCase> cases = {
        {"ShowHint", "edtDescricaoEcomm", "False", [](QWidget &w) { return !tipShown(w); }},
        {"AutoSelect", "dbeDescricao", "False", [](QWidget &w) { return !selectsOnTab(w); }},
        {"BorderStyle", "dbeDescricao", "bsNone",
         [](QWidget &w) { return !static_cast<QLineEdit &>(w).hasFrame(); }},
        {"BorderStyle", "tbsDetalhe_rolagem", "bsSingle",
         [](QWidget &w) { return static_cast<QFrame &>(w).frameShape() != QFrame::NoFrame; }},
        {"Ctl3D", "grdFiliais", "False",
         [](QWidget &w) { return static_cast<QFrame &>(w).frameShadow() == QFrame::Plain; }},
        {"Align", "btnAutPre", "alRight",
         [](QWidget &w) { return cellAlignment(w) == Qt::AlignRight; }},
        {"Anchors", "btnAddFilial", "akLeft,akTop,akRight",
         [](QWidget &w) { return w.sizePolicy().horizontalPolicy() == QSizePolicy::Expanding; }},
        {"AutoSize", "chkHabEcomm", "True",
         [](QWidget &w) { return w.sizePolicy().horizontalPolicy() == QSizePolicy::Fixed; }},
        {"Position", "pbrConferencia", "40",
         [](QWidget &w) { return static_cast<QProgressBar &>(w).value() == 40; }},
        {"Visible", "tbsContabil", "False",
         [](QWidget &w) { return !tabsOf(w).isTabVisible(tabsOf(w).indexOf(&w)); }},
        {"Caption", "tbsContabil", "Contabilidade",
         [](QWidget &w) { return tabsOf(w).tabText(tabsOf(w).indexOf(&w)) == u"Contabilidade"_s; }},
    };
    return cases;
}

// The products window with a progress bar on a page, the one kind of control it lacks.
QPointer<catalogue::TfrmProdutos> openProdutos(db::Database &db)
{
    // The bar has to be there under its name for the tests to find its model, and a reopened
    // window needs it again for the saved Position to land on. The caller deletes the window.
    QPointer<catalogue::TfrmProdutos> window = new catalogue::TfrmProdutos(db);
    auto *page = window->findChild<QWidget *>(u"tbsFaturamento"_s);
    auto *bar = new QProgressBar(page);
    bar->setObjectName(u"pbrConferencia"_s);
    // An explicit zero gives Position a design value that differs from the 40 of its case.
    bar->setValue(0);
    // On a page without a layout the bar stays a plain child, which is enough for finding it by
    // name.
    if (page->layout())
        page->layout()->addWidget(bar);
    window->show();
    return window;
}

} // namespace

// Goes over the cases four times: applied to the live window, looked up in the difference, undone
// by RestoreDesign, and read back from the file by a new window. The live window's own manager is
// used, with no editor between.
TEST(TfrmProdutosLayout, EachPropertyKindAppliesDiffersAndComesBackFromTheFile)
{
    Fixture f;
    QPointer<catalogue::TfrmProdutos> live = openProdutos(f.db);
    TRyFocusForm *form = TRyFocus::Find(*live);
    ASSERT_TRUE(form);
    TRyFocusConfigManager &manager = form->manager();
    for (const KindCase &c : kindCases()) {
        // Adds the case to a failure message, for example "Align of btnAutPre"; the line number
        // alone would not tell which turn of the loop failed.
        SCOPED_TRACE(std::string(c.property) + " of " + c.control);
        auto *widget = live->findChild<QWidget *>(QLatin1String(c.control));
        const TRyFocusRTTIComponent *model = named(manager.current(), QLatin1String(c.control));
        ASSERT_TRUE(widget && model);
        ASSERT_TRUE(model->properties().find(QLatin1String(c.property)));
        // False here and true after the write: together they prove that the effect comes from the
        // property and not from the window's design.
        EXPECT_FALSE(c.shows(*widget));
        const_cast<TRyFocusRTTIComponent *>(model)->properties().SetValueText(
            QLatin1String(c.property), QLatin1String(c.value));
        // The widget must follow the model at once, with neither a save nor a reopening.
        EXPECT_TRUE(c.shows(*widget));
    }
    // The difference holds each changed property and nothing else.
    const auto difference = TRyFocusConfigManager::BuildDifference(manager.design(),
                                                                   manager.current(), false);
    ASSERT_TRUE(difference);
    for (const KindCase &c : kindCases()) {
        SCOPED_TRACE(std::string(c.property) + " of " + c.control);
        const TRyFocusRTTIComponent *changed = named(*difference, QLatin1String(c.control));
        ASSERT_TRUE(changed);
        const TRyFocusRTTIProperty *property = changed->properties().find(QLatin1String(c.property));
        ASSERT_TRUE(property);
        // Compared as text, so the order within a set counts as well: akLeft,akTop,akRight has to
        // come back in that order.
        EXPECT_EQ(property->displayText(), QLatin1String(c.value));
    }
    // Saving comes first, because RestoreDesign takes the changed values back and a later save
    // would no longer hold them.
    manager.Save();
    // Back to the design, then opened again from the file.
    manager.RestoreDesign();
    for (const KindCase &c : kindCases()) {
        SCOPED_TRACE(std::string(c.property) + " of " + c.control);
        // Restoring has to reach the widgets, not just the models, so the same predicates must be
        // false again.
        EXPECT_FALSE(c.shows(*live->findChild<QWidget *>(QLatin1String(c.control))));
    }
    delete live.data();
    QPointer<catalogue::TfrmProdutos> again = openProdutos(f.db);
    ASSERT_TRUE(TRyFocus::Find(*again));
    // The reopened window has the same controls, the added progress bar included, so the saved
    // layout must fit without a conflict.
    EXPECT_TRUE(TRyFocus::Find(*again)->manager().conflicts().isEmpty());
    for (const KindCase &c : kindCases()) {
        SCOPED_TRACE(std::string(c.property) + " of " + c.control);
        EXPECT_TRUE(c.shows(*again->findChild<QWidget *>(QLatin1String(c.control))));
    }
    delete again.data();
}

// Asks the property access directly, without editor or file. The names it gives depend on what
// places a widget, not on its class alone.
TEST(TfrmProdutosLayout, PlacementNamesFollowTheLayoutsAndInfoPowerIsKeptOnly)
{
    Fixture f;
    QPointer<catalogue::TfrmProdutos> live = openProdutos(f.db);
    const WidgetPropertyAccess &access = widgetPropertyAccess();
    // An edit in a nested layout is placed by the layout: Align and Anchors, no Left or Top.
    const QStringList edit = access.propertyNames(*live->findChild<QWidget *>(u"dbeCodProd"_s));
    EXPECT_TRUE(edit.contains(u"Align"_s) && edit.contains(u"Anchors"_s));
    EXPECT_FALSE(edit.contains(u"Left"_s) || edit.contains(u"Top"_s));
    // A tool bar places its buttons its own way: neither.
    const QStringList tool = access.propertyNames(*live->findChild<QWidget *>(u"tlbInsert"_s));
    EXPECT_FALSE(tool.contains(u"Align"_s) || tool.contains(u"Left"_s));
    // No widget carries "InfoPower": a saved one finds no counterpart and is left in the file.
    for (QWidget *widget : live->findChildren<QWidget *>())
        EXPECT_FALSE(access.propertyNames(*widget).contains(u"InfoPower"_s));
    // An anchor set without the left edge means nothing to a layout: the control keeps its own.
    auto *add = live->findChild<QWidget *>(u"btnAddFilial"_s);
    // write() reports a refusal by returning false. The Anchors case in kindCases() is the
    // counterpart: with akLeft in the set, the same button takes the value.
    EXPECT_FALSE(access.write(*add, u"Anchors"_s, u"akTop,akRight"_s));
    EXPECT_FALSE(access.write(*add, u"Align"_s, u"alCustom"_s));
    delete live.data();
}

namespace {

// Column 0 holds the property's name and column 1 its value. A cell without an item is passed
// over, and -1 means no such row, so callers check the result before using it.
int listRow(const QTableWidget &list, const QString &name)
{
    for (int row = 0; row < list.rowCount(); ++row)
        if (list.item(row, 0) && list.item(row, 0)->text() == name)
            return row;
    return -1;
}

// A key event names no row, so the row is made current first and the list takes the key for that
// one.
void pressSpace(QTableWidget &list, int row)
{
    list.setCurrentCell(row, 0);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, u" "_s);
    QCoreApplication::sendEvent(&list, &space);
}

} // namespace

// Works the inspector through its own widgets, with keys and signals in place of a user. The two
// choosers are replaced by functions that answer at once, as a real popup or dialog would wait for
// somebody.
TEST(TfrmProdutosLayout, TheInspectorFindsAControlAndEditsItsSetAndColourBehindTheEllipsis)
{
    Fixture f;
    QPointer<catalogue::TfrmProdutos> live = openProdutos(f.db);
    TRyFocusLayoutEditor &editor = TRyFocus::Find(*live)->editor();
    editor.Begin(0);
    TRyFocusObjectInspector &inspector = *editor.inspector();
    // The find edit selects by name, whatever the letter case, a control on a page not shown.
    inspector.findEdit()->setText(u" btnaddfilial "_s);
    // The blanks around the typed name must not count either. sendEvent delivers the key directly,
    // so the selection can be checked on the lines that follow.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(inspector.findEdit(), &enter);
    auto *add = editor.copy()->findChild<QPushButton *>(u"btnAddFilial"_s);
    ASSERT_TRUE(add);
    ASSERT_TRUE(inspector.shown());
    // Inspector and selection must agree on the control, and it has to be the copy's button, not
    // the live window's.
    EXPECT_EQ(inspector.shown()->control(), add);
    EXPECT_EQ(editor.selection()->selected(), add);

    // The anchors are ticked in the set popup, never typed.
    QTableWidget &list = *inspector.editable();
    const int anchors = listRow(list, u"Anchors"_s);
    ASSERT_GE(anchors, 0);
    EXPECT_FALSE(list.item(anchors, 1)->flags() & Qt::ItemIsEditable);
    QStringList offered;
    // Runs inside pressSpace(). What it returns becomes the new value; the names it was offered
    // are kept by reference, so the check after the key press also proves that the chooser was
    // called.
    inspector.chooseElements = [&](const QStringList &names, const QStringList &present, QPoint) {
        offered = names;
        EXPECT_EQ(present, (QStringList{u"akLeft"_s, u"akTop"_s}));
        return QStringList{u"akLeft"_s, u"akTop"_s, u"akRight"_s};
    };
    pressSpace(list, anchors);
    EXPECT_EQ(offered, (QStringList{u"akLeft"_s, u"akTop"_s, u"akRight"_s, u"akBottom"_s}));
    // The elements returned are joined with commas, the same form in which kindCases() writes a
    // set.
    EXPECT_EQ(list.item(anchors, 1)->text(), u"akLeft,akTop,akRight"_s);
    EXPECT_EQ(add->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);

    // The colour comes from the colour dialog; cancelled, the colour stays.
    const int colour = listRow(list, u"Color"_s);
    ASSERT_GE(colour, 0);
    EXPECT_FALSE(list.item(colour, 1)->flags() & Qt::ItemIsEditable);
    inspector.chooseColour = [](const QColor &) { return QColor(0xFF, 0xEE, 0x00); };
    Q_EMIT list.cellDoubleClicked(colour, 1);
    // The list shows a colour as a decimal number with red in the highest byte: 255, 238 and 0
    // give 16772608.
    EXPECT_EQ(list.item(colour, 1)->text(), QString::number(0xFFEE00));
    EXPECT_EQ(add->palette().color(add->backgroundRole()), QColor(0xFF, 0xEE, 0x00));
    // A default QColor is invalid, which is what Qt's colour dialog returns on cancel.
    inspector.chooseColour = [](const QColor &) { return QColor(); };
    Q_EMIT list.cellDoubleClicked(colour, 1);
    EXPECT_EQ(list.item(colour, 1)->text(), QString::number(0xFFEE00));
    // The live button has kept its policy while the copy's button became Expanding: edits stay in
    // the copy as long as they are not accepted.
    EXPECT_NE(live->findChild<QPushButton *>(u"btnAddFilial"_s)->sizePolicy().horizontalPolicy(),
              QSizePolicy::Expanding);
    // Editing ends before the live window is deleted, since the editor was reached through that
    // window's form.
    editor.Finish(false);
    delete live.data();
}

// Needs neither database nor window: the popup gets its names, the present elements and a
// position, and is asked for the result without being closed.
TEST(TRyFocusListValuePopup, TicksThePresentElementsAndGivesTheTickedOnesOnOk)
{
    const QStringList anchors = {u"akLeft"_s, u"akTop"_s, u"akRight"_s, u"akBottom"_s};
    TRyFocusListValuePopup popup(anchors, {u"akTop"_s}, QPoint(100, 100));
    // One box for a name, in the order given, so index 0 is akLeft and index 3 is akBottom.
    ASSERT_EQ(popup.boxes().size(), 4);
    EXPECT_FALSE(popup.boxes()[0]->isChecked());
    EXPECT_TRUE(popup.boxes()[1]->isChecked());
    EXPECT_GE(popup.width(), 90);
    popup.boxes()[3]->setChecked(true);
    popup.boxes()[0]->setChecked(true);
    // akBottom was ticked before akLeft, yet the result follows the order of the names and not
    // that of the clicks.
    EXPECT_EQ(popup.ticked(), (QStringList{u"akLeft"_s, u"akTop"_s, u"akBottom"_s}));
    popup.show();
    tarvo::testing::expectFitsClerkScreens(&popup, u"conjunto"_s);
    tarvo::testing::salvaFoto(popup.grab().toImage(), u"conjunto"_s);
}

// Compares the copy with the live window before anything is edited, then tries its pages and the
// selection; editing ends with Finish(false).
TEST(TfrmProdutosLayout, TheCopyShowsTheLiveColumnsItsPagesAndItsButtonPictures)
{
    Fixture f;
    QPointer<catalogue::TfrmProdutos> live = openProdutos(f.db);
    TRyFocusLayoutEditor &editor = TRyFocus::Find(*live)->editor();
    editor.Begin(0);
    editor.dialog()->show();
    QWidget &copy = *editor.copy();

    // The grid: the live columns by title, field and width, no rows, no field name for a title.
    const auto *liveGrid = live->findChild<QTableView *>(u"dbGridMain"_s);
    const auto *copyGrid = copy.findChild<QTableView *>(u"dbGridMain"_s);
    ASSERT_TRUE(liveGrid && copyGrid);
    // Asserted rather than expected, because the loop below asks both models for the same column
    // numbers.
    ASSERT_EQ(copyGrid->model()->columnCount(), liveGrid->model()->columnCount());
    EXPECT_EQ(copyGrid->model()->rowCount(), 0);
    for (int column = 0; column < liveGrid->model()->columnCount(); ++column) {
        EXPECT_EQ(copyGrid->model()->headerData(column, Qt::Horizontal),
                  liveGrid->model()->headerData(column, Qt::Horizontal));
        EXPECT_EQ(copyGrid->isColumnHidden(column), liveGrid->isColumnHidden(column));
    }
    EXPECT_EQ(gridFieldName(*copyGrid->model(), 0), gridFieldName(*liveGrid->model(), 0));
    // Same columns, so the copy's grid differs in nothing from the live one.
    const TRyFocusRTTIComponent *gridModel = named(editor.copyManager()->current(), u"dbGridMain"_s);
    ASSERT_TRUE(gridModel);
    // Nothing has been edited so far, so the grid must not count as changed; a column list read
    // differently in the copy would show up here.
    EXPECT_FALSE(gridModel->properties().find(kGridColumns)->changed());

    // Every page was laid out once; the first is shown, and a tab of the copy still turns it.
    auto *pages = copy.findChild<QTabWidget *>(u"pgcPrincipal"_s);
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->currentIndex(), 0);
    // 100 by 30 is the size Qt gives a child widget that no layout has placed yet.
    EXPECT_NE(copy.findChild<QWidget *>(u"dbeCodProd"_s)->size(), QSize(100, 30));
    // Goes through the tab bar, as a click would, and then checks that the page has followed.
    pages->tabBar()->setCurrentIndex(1);
    EXPECT_EQ(pages->currentWidget(), pages->widget(1));

    // A control on pages not shown: selecting it shows them and the highlight.
    pages->setCurrentIndex(0);
    auto *account = copy.findChild<QWidget *>(u"lcbCtContEnt"_s);
    ASSERT_TRUE(account);
    // The first page was put back beforehand, so it is Select() that brings the control's pages to
    // the front.
    editor.selection()->Select(account);
    // isVisibleTo looks at the parents up to the copy and no further; a page not shown on that
    // path would make it false.
    EXPECT_TRUE(account->isVisibleTo(&copy));
    EXPECT_TRUE(editor.selection()->overlay()->isVisibleTo(&copy));

    // The buttons keep the pictures and captions of the actions they no longer carry.
    auto *novo = copy.findChild<QToolButton *>(u"tlbInsert"_s);
    ASSERT_TRUE(novo);
    // Without an action a click has nothing to trigger. An action would normally supply picture
    // and text as well, so the button must hold these itself.
    EXPECT_EQ(novo->defaultAction(), nullptr);
    EXPECT_FALSE(novo->icon().isNull());
    EXPECT_EQ(novo->text(), live->findChild<QToolButton *>(u"tlbInsert"_s)->text());
    tarvo::testing::salvaFoto(editor.dialog()->grab().toImage(), u"editor_produtos_paginas"_s);
    editor.Finish(false);
    delete live.data();
}
