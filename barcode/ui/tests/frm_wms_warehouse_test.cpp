// The warehouse addresses window: the current company's addresses, saved through the address
// rules (blank, duplicate and the right refused), searched by address or remark.

#include "barcode/ui/frm_wms_warehouse.h"

#include "catalogue/catalogue_schema.h"
#include "catalogue/enderecos_wms.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// User 7 ("ANINHA") of company 2 holds the addresses' right (menu 6, item 1); company 1 has
// "A-01" of its own, company 2 has "B-01" and "B-02".
struct WmsJanelaFixture {
    // The addresses need the catalogue tables as well as the application's own, which hold the
    // menu rights.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                                    catalogue::registerCatalogueSchema}};
    tarvo::testing::ScriptedMessages caixas;

    // The order matters: the context first, then the rights, then the addresses, which are written
    // as user 7.
    WmsJanelaFixture()
    {
        db::TRyApplicationContext::SetConnections(&t.db());
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 2;
        user.name = u"ANA"_s;
        user.nickname = u"ANINHA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 2;
        db::TRyApplicationContext::SetCompanyData(company);
        // Both companies get the right, because the loop below writes addresses for each of them
        // through the same routine.
        t.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'ZodeZev', 6, 1, 'S', 'S', 'S'),"
                    " (2, 7, 'ZodeZev', 6, 1, 'S', 'S', 'S')"_s);
        // No internal code is passed, so each entry is a new address. Company 1's A-01 later shows
        // that addresses are separate by company.
        for (const auto &[emp, endereco, obs] :
             {std::tuple{1, u"A-01"_s, u"Rua A"_s}, std::tuple{2, u"B-01"_s, u"Rua B"_s},
              std::tuple{2, u"B-02"_s, u"Doca 1"_s}})
            catalogue::GravaEnderecoWms(t.db(), {.empresa = emp,
                                                 .codInt = std::nullopt,
                                                 .endereco = endereco,
                                                 .obs = obs,
                                                 .usuario = 7,
                                                 .apelidoUsuario = u"ANINHA"_s});
    }
    // Runs before the members are destroyed, so the context does not keep a pointer to a database
    // that is gone.
    ~WmsJanelaFixture() { db::TRyApplicationContext::ResetForTesting(); }

    std::unique_ptr<TfrmWmsWarehouse> janela()
    {
        auto w = std::make_unique<TfrmWmsWarehouse>();
        // Ownership stays with the returned pointer, so closing the window must not delete it.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    // The filter goes into the SQL as written and nothing is added for the company: a test that
    // cares about the company has to name COD_EMP itself.
    int linhas(const QString &filtro)
    {
        return t.db()
            .scalar(u"SELECT COUNT(*) FROM WMS_WAREHOUSE WHERE "_s + filtro)
            .toInt();
    }
};

TEST(TfrmWmsWarehouse, SavesANewAddressThroughTheRulesAndRefusesBlankAndDuplicate)
{
    WmsJanelaFixture f;
    auto w = f.janela();
    EXPECT_EQ(w->windowTitle(), u":: WMS - Endereços ::"_s);
    EXPECT_EQ(w->dataset()->RecordCount(), 2); // company 1's address is not listed
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_wms_warehouse"_s);

    w->actNovo->trigger();
    // A new address starts as not occupied; the saved row below holds this as 'N'.
    EXPECT_EQ(w->dbcOcupado->currentText(), u"Não"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_wms_warehouse_registro"_s);
    // Spaces alone count as blank. The refused save leaves the record in insertion, so the user
    // can correct it and try again.
    QTest::keyClicks(w->dbeEndereco, u"   "_s);
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe o Endereço."_s});
    EXPECT_EQ(w->dataset()->State(), db::DatasetState::Insert);
    f.caixas.clear();

    // The spaces have to go first, since keyClicks would type after them.
    w->dbeEndereco->clear();
    QTest::keyClicks(w->dbeEndereco, u"B-01"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Endereço já cadastrado!"_s});
    f.caixas.clear();

    w->dbeEndereco->clear();
    QTest::keyClicks(w->dbeEndereco, u"A-01"_s); // company 1's address is free here
    QTest::keyClicks(w->dbeObs, u"Corredor 3"_s);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    // One count checks the whole row. The stamp is the nickname ANINHA, not the name ANA.
    EXPECT_EQ(f.linhas(u"COD_EMP = 2 AND ENDERECO = 'A-01' AND OBS = 'Corredor 3' AND"
                       " OCUPADO = 'N' AND USUARIO_CAD = 'ANINHA'"_s),
              1);
    EXPECT_EQ(w->dataset()->State(), db::DatasetState::Browse);
    // The two addresses from the fixture plus the new one, which stays the current record after
    // the save.
    EXPECT_EQ(w->dataset()->RecordCount(), 3);
    EXPECT_EQ(w->dbeEndereco->text(), u"A-01"_s);

    // Altering stamps the change.
    w->actAlterar->trigger();
    w->dbeObs->clear();
    QTest::keyClicks(w->dbeObs, u"Corredor 4"_s);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    // The change stamp has its own columns, a user and a time, apart from the one made at
    // creation.
    EXPECT_EQ(f.linhas(u"COD_EMP = 2 AND ENDERECO = 'A-01' AND OBS = 'Corredor 4' AND"
                       " USUARIO_ALT = 'ANINHA' AND DATA_HR_ALT IS NOT NULL"_s),
              1);
}

TEST(TfrmWmsWarehouse, ARightWithdrawnWhileTheWindowIsOpenRefusesTheSave)
{
    WmsJanelaFixture f;
    auto w = f.janela();
    w->actNovo->trigger();
    QTest::keyClicks(w->dbeEndereco, u"C-01"_s);
    // The right is withdrawn only after Novo has opened the record, so the refusal has to come
    // from a check made at the save itself.
    f.t.db().exec(u"UPDATE TUSUARIOS_MENU SET INCLUIR = 'N'"_s);
    w->actSalvar->trigger();
    // One box is expected, whatever its text.
    EXPECT_EQ(f.caixas.count(), 1);
    EXPECT_EQ(f.linhas(u"ENDERECO = 'C-01'"_s), 0);
    // What was typed is not thrown away: the record is still being inserted.
    EXPECT_EQ(w->dataset()->State(), db::DatasetState::Insert);
}

TEST(TfrmWmsWarehouse, SearchesByAddressOrRemarkExactlyOrContaining)
{
    WmsJanelaFixture f;
    auto w = f.janela();
    // "B-0" shows the difference between the modes: no address equals it, but B-01 and B-02
    // contain it. "%" is matched as a plain character, and A-01 belongs to company 1, so neither
    // finds anything.
    const struct {
        bool observacao;
        bool semelhanca;
        QString texto;
        int linhas;
    } casos[] = {{false, false, u"B-0"_s, 0},   {false, true, u"B-0"_s, 2},
                 {false, false, u"B-02"_s, 1},  {true, false, u"Doca 1"_s, 1},
                 {true, true, u"Rua"_s, 1},     {false, true, u"%"_s, 0},
                 {false, true, u"A-01"_s, 0}};
    for (const auto &c : casos) {
        (c.observacao ? w->rdbOpc2 : w->rdbOpc1)->setChecked(true);
        w->ckbPorSemelhanca->setChecked(c.semelhanca);
        w->edtTxtPesquisa->setText(c.texto);
        // The search runs on a key release, which setText does not produce. A release alone adds
        // no letter, so the text stays as the case gives it.
        QTest::keyRelease(w->edtTxtPesquisa, Qt::Key_A);
        EXPECT_EQ(w->dataset()->RecordCount(), c.linhas) << c.texto.toStdString();
    }
    // The last case left no rows; ticking this drops the filter and brings back both of company
    // 2's addresses.
    w->ckbTodosRegistros->setChecked(true);
    EXPECT_EQ(w->dataset()->RecordCount(), 2);
}

TEST(TfrmWmsWarehouse, DeletesTheChosenAddressAfterTheQuestion)
{
    WmsJanelaFixture f;
    auto w = f.janela();
    // The deletion acts on the current record, so the test stops here if B-02 cannot be made
    // current.
    ASSERT_TRUE(w->dataset()->Locate(u"ENDERECO"_s, u"B-02"_s));
    // Without a scripted Yes ready beforehand, the question raised by Excluir would have no answer
    // to go on.
    f.caixas.answerYes();
    w->actExcluir->trigger();
    EXPECT_EQ(f.linhas(u"ENDERECO = 'B-02'"_s), 0);
    // This filter matches every row of either company: three addresses less one, so nothing but
    // B-02 was deleted.
    EXPECT_EQ(f.linhas(u"1 = 1"_s), 2);
}

} // namespace
