#include "layout/ui/ry_focus.h"
#include "layout/ui/ry_focus_layout_editor.h"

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
    db::Database &db = t.db();
    ScriptedMessages boxes;
    CustomiserService service;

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
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.supportUser = true;
        db::TRyApplicationContext::SetUserData(user);
        catalogue::registerCatalogueWindows();
        tarvo::ui::installMainWindowService(&service);
        QFile::remove(TRyFocusLayoutFile::DefaultFileName());
    }
    ~Fixture()
    {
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
    for (QCheckBox *box : window.findChildren<QCheckBox *>())
        if (!box->objectName().isEmpty() && !box->objectName().startsWith(u"qt_"_s) &&
            !box->text().isEmpty())
            return box;
    return nullptr;
}

} // namespace

TEST(TfrmProdutosLayout, ACaptionChangedInTheEditorShowsOnTheLiveWindowAndStaysInTheFile)
{
    Fixture f;
    QPointer<catalogue::TfrmProdutos> live = new catalogue::TfrmProdutos(f.db);
    live->show();
    TRyFocusForm *form = TRyFocus::Find(*live);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->focusItem()->isVisible());
    QCheckBox *box = captionedCheckBox(*live);
    ASSERT_TRUE(box);
    const QString design = box->text();
    const QString name = box->objectName();

    TRyFocusLayoutEditor &editor = form->editor();
    editor.Begin(1);
    ASSERT_TRUE(editor.copy());
    EXPECT_EQ(editor.copy()->objectName(), u"frmProdutos_1"_s);
    editor.dialog()->show();
    // The copy opens none of its datasets: its grids show their bare field list, nothing else
    // may be wrong.
    QStringList problems = tarvo::testing::problemasNaTela(editor.dialog(), QSize(1280, 720));
    problems.removeIf([](const QString &p) { return p.contains(u"coluna com o nome cru"_s); });
    EXPECT_EQ(problems, QStringList());
    tarvo::testing::salvaFoto(editor.dialog()->grab().toImage(), u"editor_produtos"_s);
    // The copy's "Novo" runs nothing: the copy stays browsing.
    auto *novo = editor.copy()->findChild<QToolButton *>(u"tlbInsert"_s);
    ASSERT_TRUE(novo);
    novo->click();
    EXPECT_TRUE(static_cast<tarvo::ui::TfrmTempManut *>(editor.copy())->browseMode());
    auto *copyBox = editor.copy()->findChild<QCheckBox *>(name);
    ASSERT_TRUE(copyBox);
    const TRyFocusRTTIComponent *model = editor.copyManager()->current().FindByComponent(*copyBox);
    ASSERT_TRUE(model);
    const_cast<TRyFocusRTTIComponent *>(model)->properties().SetValueText(u"Caption"_s,
                                                                          u"Marcado pela loja"_s);
    f.boxes.answerYes();
    ASSERT_EQ(editor.CloseQuery(), std::optional<bool>(true));
    editor.Finish(true);
    EXPECT_EQ(box->text(), u"Marcado pela loja"_s);
    EXPECT_TRUE(QFile(TRyFocusLayoutFile::DefaultFileName()).exists());

    // Closed, the window goes back to its design; opened again, it takes the layout.
    live->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(live);
    QPointer<catalogue::TfrmProdutos> again = new catalogue::TfrmProdutos(f.db);
    again->show();
    ASSERT_TRUE(again->findChild<QCheckBox *>(name));
    EXPECT_EQ(again->findChild<QCheckBox *>(name)->text(), u"Marcado pela loja"_s);
    EXPECT_NE(design, u"Marcado pela loja"_s);
    delete again.data();
}

TEST(TfrmProdutosLayout, ALayoutEnablingNovoGivesWayToTheRights)
{
    Fixture f(u"N"_s);
    QFile out(TRyFocusLayoutFile::DefaultFileName());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    const QByteArray enabled =
        R"j({"name":"Enabled","type_kind":3,"value_type":4,"type_name":"Boolean",)j"
        R"j("value":{"value":"True","index":1,"values":["False","True"]},)j"
        R"j("design_value":{"value":"True","index":1,"values":["False","True"]}})j";
    out.write(R"j([{"version_file":1},{"component_name":"frmProdutos","component_class_name":"TfrmProdutos",)j"
              R"j("properties":[],"components":[{"component_name":"tlbPrincipal","component_class_name":"QToolBar",)j"
              R"j("properties":[],"components":[{"component_name":"tlbInsert","component_class_name":"QToolButton",)j"
              R"j("properties":[)j" + enabled + R"j(],"components":[]}]}]}])j");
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
