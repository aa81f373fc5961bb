// The GS1-128 reading parameters: the current company's row only, Novo and Excluir while it has
// none, and the save's checks tab by tab.

#include "barcode/ui/frm_param_leitura_gs1_128.h"

#include "barcode/barcode_schema.h"
#include "barcode/gs1_leitura.h"
#include "framework/app/app_schema.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"

#include <QAction>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// User 7 of company 2 holds the parameters' right (menu 1, item 5); company 1 has its row.
struct Gs1JanelaFixture {
    // Both registrars run before the constructor body, so the tables it fills already exist.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerBarcodeSchema}};
    tarvo::testing::ScriptedMessages caixas;

    // The context is filled through static calls and has to be ready before janela(), whose window
    // is built with no arguments and so gets neither database nor company from the caller.
    Gs1JanelaFixture()
    {
        db::TRyApplicationContext::SetConnections(&t.db());
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 2;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 2;
        db::TRyApplicationContext::SetCompanyData(company);
        t.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (2, 7, 'ZodeZev', 1, 5, 'S', 'S', 'S')"_s);
        // The only row belongs to company 1 while the current company is 2, so the window has to
        // start empty even though the table is not.
        t.db().exec(u"INSERT INTO LG_PARAMS_LEITURA_GS1_128 (COD_EMP,"
                    " RECEB_PREFIX_IDENTIF_GS1_128, SAIDA_PREFIX_IDENTIF_GS1_128) VALUES"
                    " (1, ']C1', ']C1')"_s);
    }
    // The destructor body runs before the members are destroyed, so the context lets go of the
    // database while it still exists.
    ~Gs1JanelaFixture() { db::TRyApplicationContext::ResetForTesting(); }

    std::unique_ptr<TfrmParamLeituraGS1_128> janela()
    {
        auto w = std::make_unique<TfrmParamLeituraGS1_128>();
        // The unique_ptr owns the window; with delete-on-close left on, closing it would free it a
        // second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
};

TEST(TfrmParamLeituraGS1_128, ACompanyWithoutItsRowMayCreateItAndThenOnlyAlterIt)
{
    Gs1JanelaFixture f;
    auto w = f.janela();
    EXPECT_EQ(w->windowTitle(), u":: Parâmetors Leitura GS1 128 ::"_s);
    EXPECT_EQ(w->dataset()->RecordCount(), 0); // company 1's row is not listed
    EXPECT_TRUE(w->actNovo->isVisible());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_param_leitura_gs1_128"_s);

    // Nothing is typed between Novo and Salvar. The whole message list is compared, so the save
    // must stop at the first failed check and show one box.
    w->actNovo->trigger();
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Informe o prefixo ID do Padrão GS1 128 de Recebimento!"_s});
    f.caixas.clear();

    // The prefix is now valid, so the save gets as far as the substitute, where two characters are
    // one too many.
    QTest::keyClicks(w->dbeRecebPrefixo, u"]Q3"_s);
    QTest::keyClicks(w->dbeRecebSubstituto, u"##"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Utilize somente um caracter ou deixe o parâmetro 'Caracter "
                          "Substituto ASCII 29 <GS>' de Recebimento em branco!"_s});
    f.caixas.clear();
    // keyClicks adds to what is there: without the clear, the field would hold three characters
    // instead of one.
    w->dbeRecebSubstituto->clear();
    QTest::keyClicks(w->dbeRecebSubstituto, u"#"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe o prefixo ID do Padrão GS1 128 de Saída!"_s});
    // The refused save also brings forward the tab with the missing field, page 1.
    EXPECT_EQ(w->pgcParametros->currentIndex(), 1);
    f.caixas.clear();
    QTest::keyClicks(w->dbeSaidaPrefixo, u"]C1"_s);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();

    // Written for the current company; company 1's row is untouched.
    EXPECT_EQ(LeParametroLeituraGS1_128(f.t.db(), 2, ParametroLeituraGs1::RecebPrefixo),
              u"]Q3"_s);
    EXPECT_EQ(SubstitutoGsRecebimento(f.t.db(), 2), QChar(u'#'));
    // The stored prefixes differ, ]Q3 for company 2 and ]C1 for company 1, so a write to the wrong
    // row would show here.
    EXPECT_EQ(LeParametroLeituraGS1_128(f.t.db(), 1, ParametroLeituraGs1::RecebPrefixo),
              u"]C1"_s);
    EXPECT_FALSE(w->actNovo->isVisible());
    EXPECT_FALSE(w->actExcluir->isVisible());
}

TEST(TfrmParamLeituraGS1_128, WithoutTheRightTheSaveIsRefused)
{
    Gs1JanelaFixture f;
    f.t.db().exec(u"UPDATE TUSUARIOS_MENU SET INCLUIR = 'N'"_s);
    auto w = f.janela();
    w->actNovo->trigger();
    // Both prefixes are filled in, so the blank-field checks cannot be what stops this save.
    QTest::keyClicks(w->dbeRecebPrefixo, u"]Q3"_s);
    QTest::keyClicks(w->dbeSaidaPrefixo, u"]Q3"_s);
    w->actSalvar->trigger();
    // The one row left is company 1's; a save that went through would make it two.
    EXPECT_EQ(f.t.db().scalar(u"SELECT COUNT(*) FROM LG_PARAMS_LEITURA_GS1_128"_s).toInt(), 1);
}

} // namespace
