/*
 * Checks the payment form window, which serves both receivables and payables depending on a global
 * mode set before it is created. The tests trigger the window's actions and then look at the
 * message boxes, the dataset state and the PV_FPG rows. The fixture seeds one form that is in use,
 * one exchange form and one bearer with a password, which are the three reasons for a refusal
 * tested here. A new record goes through novaForma and then the save action.
 */
#include "framework/app/release_password_check.h"
#include "framework/app/usage_log.h"
#include "framework/core/password_hash.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "receivables/formas_pgto.h"
#include "receivables/receivables_menu.h"
#include "receivables/tests/relatorios_receber_fixture.h"
#include "receivables/ui/frm_fpgto.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

struct FrmFpgto : ::testing::Test, receivables::testing::ReportsFixture {
    ScriptedMessages boxes;
    // Taken before the constructor body lowers the limits, and put back by the destructor.
    PasswordHashLimits limits = passwordHashLimits();

    FrmFpgto()
    {
        setPasswordHashLimits(minimumPasswordHashLimits());
        app::registerUsageLogRoutines();
        // The password check is static, so refusals from another test would otherwise carry over
        // into this one.
        Tfrm_Fpgto::verificacaoSenha().forgetRefusals();
        // The two sides have separate menu items, 9 for receivables and 11 for payables. The user
        // gets full rights on both, so the actions are enabled whichever mode a test opens.
        for (const auto &[sistema, item] : QList<std::pair<QString, int>>{
                 {u"Contas a Receber"_s, 9}, {u"Contas a Pagar"_s, 11}})
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, ?, 1, ?, 'S', 'S', 'S')"_s,
                    {sistema, item});
        // Form 2 has modality 7, the exchange, of which a second form is refused.
        db.exec(u"INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO, CHEQUE, CONSFLXCXA,"
                " MOD_PAGTO_PDV) VALUES (1, 1, 'DINHEIRO', 'N', 'S', 0), (1, 2, 'TROCA', 'N',"
                " 'N', 7)"_s);
        // This row refers to form 1 and so makes it a form in use, which can be neither changed
        // nor deleted.
        db.exec(u"INSERT INTO CX_PARAMLANCTO (COD_EMP, COD_PARAM, DESCRICAO, COD_FPG) VALUES"
                " (1, 1, 'VENDAS A VISTA', 1)"_s);
        db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO, SENHA) VALUES"
                " (1, 1, 5, 'COFRE', ?)"_s,
                {hashPassword(u"s3nha"_s)});
        db::TRyApplicationContextUserData user;
        user.userCode = 1;
        user.companyCode = 1;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
    }
    ~FrmFpgto() override
    {
        db::TRyApplicationContext::ResetForTesting();
        setPasswordHashLimits(limits);
    }
    std::unique_ptr<Tfrm_Fpgto> abre(bool receber = true)
    {
        // The window takes its caption, system and rights item from this mode, so it is set before
        // construction. The mode outlives the window, which is why each opening sets it again.
        setModoContasReceber(receber);
        auto w = std::make_unique<Tfrm_Fpgto>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    // Starts a new record and fills what saving needs. Description and modality are written to the
    // dataset fields as well as to the controls, because setting a control from code need not
    // reach the field.
    static void novaForma(Tfrm_Fpgto &w, const QString &descricao, int modalidade)
    {
        w.actNovo->trigger();
        w.edtDescricao->setText(descricao);
        w.adodtsFpgto.FieldByName(u"DESCRICAO"_s).SetValue(descricao);
        // click() emits the clicked signal as a user would; setChecked() would not.
        w.rdbChequeNao->click();
        w.rdbFluxoSim->click();
        w.cbbModalidade->setCurrentIndex(w.cbbModalidade->findData(modalidade));
        w.adodtsFpgto.FieldByName(u"MOD_PAGTO_PDV"_s).SetValue(modalidade);
    }
};

} // namespace

TEST_F(FrmFpgto, EachSideHasItsCaptionAndRightsItem)
{
    const app::LinhaMenuModulo *linha =
        app::LinhaPorCaption(TabelaMenuReceber(), u"Formas de Recebimento"_s);
    ASSERT_NE(linha, nullptr);
    EXPECT_EQ(linha->classe, u"Tfrm_Fpgto"_s);
    // The block closes the receivables window before the mode is switched for the payables one.
    EXPECT_EQ(linha->instancia, app::LinhaMenuModulo::Instancia::Unica);
    {
        auto w = abre(true);
        EXPECT_EQ(w->windowTitle(), u":: Formas de Recebimento ::"_s);
        EXPECT_EQ(w->sistema(), u"Contas a Receber"_s);
        EXPECT_EQ(w->item(), 9);
        EXPECT_TRUE(w->actNovo->isEnabled());
        tarvo::testing::expectFitsClerkScreens(w.get(), u"Tfrm_Fpgto"_s);
        // The record page, where the transfer's branch fields are.
        w->actAlterar->trigger();
        // Lets pending layout events run before the record page is measured.
        QCoreApplication::processEvents();
        w->pgcPrincipal->setCurrentWidget(w->tbsDetalhe);
        tarvo::testing::expectFitsClerkScreens(w.get(), u"Tfrm_Fpgto_registro"_s);
        w->actCancelar->trigger();
    }
    auto w = abre(false);
    EXPECT_EQ(w->windowTitle(), u":: Formas de Pagamento ::"_s);
    EXPECT_EQ(w->sistema(), u"Contas a Pagar"_s);
    EXPECT_EQ(w->item(), 11);
    EXPECT_EQ(w->model()->rowCount(), 2);
}

TEST_F(FrmFpgto, AFormInUseIsNeitherChangedNorDeleted)
{
    auto w = abre();
    ASSERT_TRUE(w->adodtsFpgto.Locate(u"COD_FPG"_s, 1));
    w->actAlterar->trigger();
    // The refusal comes before editing starts, so the dataset stays in Browse and there is nothing
    // to cancel.
    EXPECT_EQ(w->adodtsFpgto.State(), db::DatasetState::Browse);
    w->actExcluir->trigger();
    EXPECT_EQ(boxes.texts(),
              (QStringList{u"Alteração não permitida! Forma de Pagamento já utilizada."_s,
                           u"Exclusão não permitida! Forma de Pagamento já utilizada."_s}));
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_FPG WHERE COD_FPG = 1"_s).toInt(), 1);
}

TEST_F(FrmFpgto, ASecondExchangeFormIsRefusedAndTheSameOneResaved)
{
    auto w = abre();
    novaForma(*w, u"VALE TROCA"_s, 7);
    w->actSalvar->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u"Já existe uma forma de pagamento vinculada a troca!"_s});
    // After the refusal the window shows the page concerned, and the table still has its two
    // seeded forms.
    EXPECT_EQ(w->pgcDetalhe->currentWidget(), w->tbsZorbel);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_FPG"_s).toInt(), 2);
    w->actCancelar->trigger();
    boxes.clear();
    // Form 2 is itself the exchange form. Saving it again must pass, so the duplicate check has to
    // leave out the record being saved.
    ASSERT_TRUE(w->adodtsFpgto.Locate(u"COD_FPG"_s, 2));
    w->actAlterar->trigger();
    ASSERT_EQ(w->adodtsFpgto.State(), db::DatasetState::Edit);
    w->actSalvar->trigger();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(w->adodtsFpgto.State(), db::DatasetState::Browse);
}

TEST_F(FrmFpgto, AProtectedBearerSavesOnlyAfterTheRightPassword)
{
    auto w = abre();
    novaForma(*w, u"DEPOSITO"_s, 0);
    w->adodtsFpgto.FieldByName(u"COD_PORT_PREF"_s).SetValue(5);
    // The chosen bearer has a password, so the first save stops at the panel and the count stays
    // at 2.
    w->actSalvar->trigger();
    EXPECT_FALSE(w->pnlSenha->isHidden());
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_FPG"_s).toInt(), 2);
    w->edtSenha->setText(u"errada"_s);
    EXPECT_FALSE(w->btnOkSenhaClick());
    Tfrm_Fpgto::verificacaoSenha().forgetRefusals(); // the refused try's wait is over
    w->edtSenha->setText(u"s3nha"_s);
    EXPECT_TRUE(w->btnOkSenhaClick());
    EXPECT_TRUE(w->pnlSenha->isHidden());
    // The right password only closes the panel and clears the way; the record is written by this
    // second save.
    w->actSalvar->trigger();
    // The new form gets code 3, the next after the seeded 1 and 2.
    EXPECT_EQ(db.scalar(u"SELECT COD_PORT_PREF FROM PV_FPG WHERE COD_FPG = 3"_s).toInt(), 5);
}
