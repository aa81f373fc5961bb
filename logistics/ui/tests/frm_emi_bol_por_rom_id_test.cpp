/*
 * Issues the boletos of load 20 through its window and checks the result in the tables and in the
 * fixture's record of calls. A parameter decides which of two modes the window opens in: one lists
 * the bank and portfolio pairs found on the load's titles, the other lets the clerk type a bank
 * and filter by branch. Parameters and load number have to be in place before the window is shown,
 * because it reads them then.
 */
#include "logistics/ui/frm_emi_bol_por_rom_id.h"

#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "logistics/tests/boletos_romaneio_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

struct Fixture : boletos_romaneio_fixture::BoletosRomaneioFixture {
    // The base fixture has already made the tables and the load; this adds the session of user 7.
    Fixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        // a clerk who sees every branch: the branch list offers "000-TODAS"
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, APELIDO, HABVISFIL) VALUES"
                " (1, 7, 'ANA', 'N')"_s);
    }
    // Clears the context while the base, which owns the database, is still alive.
    ~Fixture()
    {
        db::TRyApplicationContext::SetConnections(nullptr);
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetUserData({});
    }
    std::unique_ptr<TfrmEmiBolPorRomID> janela(int romId)
    {
        auto w = std::make_unique<TfrmEmiBolPorRomID>(db, nullptr, &dm);
        // Set before show, as the window gathers the load's titles when it appears.
        w->edtRomID->setText(QString::number(romId));
        w->show();
        return w;
    }
};

TEST(TfrmEmiBolPorRomID, PerTitleModeListsTheLoadsPairsAndIssuesThePickedOne)
{
    Fixture f;
    auto w = f.janela(20);
    EXPECT_EQ(w->windowTitle(), u":: Boletos por Romaneio ::"_s);
    EXPECT_TRUE(w->cbbBanCar->isVisible());
    EXPECT_FALSE(w->edtBanco->isVisible());
    EXPECT_FALSE(w->cbxFilial->isVisible());
    ASSERT_EQ(w->cbbBanCar->count(), 1);
    EXPECT_EQ(w->cbbBanCar->currentText(),
              u"Banco-Carteira : 001-17   - Quantidade de Boletos (003)"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_emi_bol_por_rom_id_titulo"_s);
    w->btnImprimirClick();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    // Three titles receive consecutive numbers from 300 on, matching the 003 in the list; the
    // fourth keeps 0 because it is not issued.
    EXPECT_EQ(f.bolIds(), (QList<qint64>{300, 301, 302, 0}));
    EXPECT_EQ(f.registro(u"ImprimeBoletos"_s).size(), 1);
    // shown again: the load has no boleto left to issue
    EXPECT_EQ(w->cbbBanCar->count(), 0);
    EXPECT_TRUE(w->StatusBar1->currentMessage().isEmpty());
}

TEST(TfrmEmiBolPorRomID, ChosenBankModeTakesTheTypedBankAndItsPortfolio)
{
    Fixture f;
    f.parametros(u"DEF_BAN_CAR_BOLETOS = 'S'"_s);
    auto w = f.janela(20);
    EXPECT_FALSE(w->cbbBanCar->isVisible());
    EXPECT_TRUE(w->edtBanco->isVisible());
    EXPECT_EQ(w->lblValor->text(), u"R$ 450,00"_s);
    EXPECT_EQ(w->cbxFilial->currentText(), u"000-TODAS"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_emi_bol_por_rom_id_banco"_s);

    w->edtBanco->setText(u"999"_s);
    w->edtBancoExit();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Código Bancário não cadastrado"_s});
    w->edtBanco->setText(u"001"_s);
    w->edtBancoExit();
    ASSERT_EQ(w->cbbCmpCarteira->count(), 1);
    EXPECT_TRUE(w->cbbCmpCarteira->currentText().startsWith(u"17 -"_s))
        << w->cbbCmpCarteira->currentText().toStdString();

    // a branch text without its code is refused, the branch kept
    f.boxes.clear();
    // Typing from code does not leave the field, so the exit handler is called by hand. It needs
    // the code in front of the name; "MATRIZ" has none, and the filter stays at 0, which covers
    // all branches.
    w->cbxFilial->setEditText(u"MATRIZ"_s);
    w->cbxFilialExit();
    EXPECT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(w->CodFilial(), 0);
    // another branch has nothing to issue
    w->cbxFilial->setEditText(u"002-FILIAL"_s);
    w->cbxFilialExit();
    EXPECT_EQ(w->CodFilial(), 2);
    EXPECT_EQ(w->lblValor->text(), u"R$ 0,00"_s);
    f.boxes.clear();
    w->btnImprimirClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não há boletos a serem impressos!"_s});
    EXPECT_EQ(f.boletos(), 0);

    w->cbxFilial->setEditText(u"000-TODAS"_s);
    w->cbxFilialExit();
    f.boxes.clear();
    // Back on all branches, the same three boletos are issued and the amount still to issue falls
    // from 450,00 to zero.
    w->btnImprimirClick();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.boletos(), 3);
    EXPECT_EQ(w->lblValor->text(), u"R$ 0,00"_s);
}

TEST(TfrmEmiBolPorRomID, AnEmptyBankIsAskedForWithNothingWritten)
{
    Fixture f;
    f.parametros(u"DEF_BAN_CAR_BOLETOS = 'S'"_s);
    auto w = f.janela(20);
    w->btnImprimirClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe o banco!"_s});
    EXPECT_EQ(f.boletos(), 0);
    // The next number is still 300, the first one used in the other mode, so a refused print uses
    // up none.
    EXPECT_EQ(f.nossoNumero(), 300);
}

} // namespace
