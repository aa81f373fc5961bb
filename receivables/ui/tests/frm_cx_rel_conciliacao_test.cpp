/*
 * Opens the reconciliation report window on seeded cash movements, prints with different filters
 * and reads the printed pages as text. A preview hook collects one dump per printed document, so
 * the number of dumps shows whether a print went through. A bearer with a password makes printing
 * a two-step path: the print action shows the password panel, and confirming the right password
 * prints. The fixture changes process-wide settings, namely the preview hook, the application
 * context and the hash limits, and undoes them in its destructor.
 */
#include "framework/app/release_password_check.h"
#include "framework/app/usage_log.h"
#include "framework/core/password_hash.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "receivables/tests/relatorios_receber_fixture.h"
#include "receivables/ui/frm_cx_rel_conciliacao.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

struct FrmConciliacao : ::testing::Test, receivables::testing::ReportsFixture {
    ScriptedMessages boxes;
    QList<QString> dumps;
    // Read by the member initializer, before the constructor body lowers the limits, so the
    // destructor can restore the earlier values.
    PasswordHashLimits limits = passwordHashLimits();

    FrmConciliacao()
    {
        // The minimum limits keep hashing cheap and must be set before the hashPassword call
        // below.
        setPasswordHashLimits(minimumPasswordHashLimits());
        app::registerUsageLogRoutines();
        // The password check is shared by all windows of this class, so refusals left by an
        // earlier test are dropped.
        TfrmCXRelConciliacao::verificacaoSenha().forgetRefusals();
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL')"_s);
        // Bearer 5 is in branch 1 and has no password, bearer 6 is in branch 2 and has one, and
        // bearer 7 belongs to another company and must not be offered.
        db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO, SENHA) VALUES"
                " (1, 1, 5, 'CAIXA', NULL), (1, 2, 6, 'BANCO', ?), (2, 1, 7, 'OUTRA', NULL)"_s,
                {hashPassword(u"s3nha"_s)});
        db.exec(u"INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, DESCRICAO) VALUES"
                " (1, 1, '101', 'VENDAS')"_s);
        db.exec(u"INSERT INTO CX_CONCILIACAO (ID_CONC, USUARIO_CONC) VALUES (1, 'ANA'),"
                " (2, 'BIA')"_s);
        // Inserts one movement of 5 December 2026 for company 1. A null conc and lote make it
        // pending; "S" with an ID_CONC ties it to the user of that reconciliation.
        const auto mov = [&](int seq, int port, int fil, double v, const char *dc,
                             const QVariant &conc, const QVariant &lote) {
            db.exec(u"INSERT INTO CX_MOVIMENTO (SEQ, COD_EMP, COD_FIL, COD_PORT, COD_CTA, DATA,"
                    " VR_MOVIM, DEB_CRED, HISTORICO, FLAG_CONCILIACAO, ID_CONC) VALUES"
                    " (?, 1, ?, ?, '101', ?, ?, ?, 'RECEBIMENTO', ?, ?)"_s,
                    {seq, fil, port, QDateTime(QDate(2026, 12, 5), QTime()), v,
                     QString::fromLatin1(dc), conc, lote});
        };
        // Bearer 5 has 100 pending, a debit of 30 reconciled by ANA and a credit of 50 reconciled
        // by BIA. Bearer 6 has 70 pending.
        mov(1, 5, 1, 100.0, "C", QVariant(), QVariant());
        mov(2, 5, 1, 30.0, "D", u"S"_s, 1);
        mov(3, 5, 1, 50.0, "C", u"S"_s, 2);
        mov(4, 6, 2, 70.0, "C", QVariant(), QVariant());
        db::TRyApplicationContextUserData user;
        user.userCode = 1;
        user.companyCode = 1;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        // The hook captures this fixture, so the destructor must remove it before dumps is
        // destroyed.
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { dumps << report::dumpPages(d); });
    }
    ~FrmConciliacao() override
    {
        report::setPreviewHook({});
        db::TRyApplicationContext::ResetForTesting();
        setPasswordHashLimits(limits);
    }
    std::unique_ptr<TfrmCXRelConciliacao> abre()
    {
        auto w = std::make_unique<TfrmCXRelConciliacao>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        // December 2026 contains the seeded movements; tests that need another period change the
        // dates afterwards.
        w->dtpIni->setDate(QDate(2026, 12, 1));
        w->dtpFim->setDate(QDate(2026, 12, 31));
        return w;
    }
};

} // namespace

TEST_F(FrmConciliacao, AnEmptyBranchListsEveryBearerOfTheCompany)
{
    auto w = abre();
    EXPECT_EQ(w->windowTitle(), u":: Conciliações ::"_s);
    EXPECT_EQ(w->cbbPortador->count(), 2); // CAIXA and BANCO, not the other company's
    // Bearer 6 belongs to branch 2, so choosing branch 1 cuts the list from two bearers to one.
    w->cbbFilial->setCurrentIndex(w->cbbFilial->findData(1));
    EXPECT_EQ(w->cbbPortador->count(), 1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCXRelConciliacao"_s);
}

TEST_F(FrmConciliacao, StartAfterEndIsRefusedFirst)
{
    auto w = abre();
    // The end date remains 31/12/2026, one day earlier. No bearer has been chosen either, yet the
    // date message is the only one shown, so the dates are checked first.
    w->dtpIni->setDate(QDate(2027, 1, 1));
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"A data inicial não pode ser maior que a final!"_s});
    EXPECT_TRUE(dumps.isEmpty());
}

TEST_F(FrmConciliacao, PendingAndReconciledByUser)
{
    auto w = abre();
    w->cbbPortador->setCurrentIndex(w->cbbPortador->findData(5));
    ASSERT_TRUE(w->actImprimirExecute()); // no password: at once
    w->rdbConciliados->setChecked(true);
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(dumps.size(), 2);
    EXPECT_TRUE(dumps.at(0).contains(u"text :: Lançamentos não Conciliados ::"_s));
    EXPECT_TRUE(dumps.at(0).contains(u"text 100,00"_s));
    EXPECT_FALSE(dumps.at(0).contains(u"text BIA"_s));
    EXPECT_TRUE(dumps.at(1).contains(u"text :: Lançamentos Conciliados por Usuário ::"_s));
    // One subtotal per user: -30,00 for ANA, as debits count negative, and 50,00 for BIA. The
    // grand total is -30 + 50 = 20,00, without the pending 100.
    EXPECT_EQ(dumps.at(1).count(u"text Sub Total : "_s), 2);
    EXPECT_TRUE(dumps.at(1).contains(u"text -30,00"_s));
    EXPECT_TRUE(dumps.at(1).contains(u"text 20,00"_s)); // the grand total
    EXPECT_TRUE(dumps.at(1).contains(u"text Portador: 5 - CAIXA"_s));
}

TEST_F(FrmConciliacao, AProtectedBearerPrintsOnlyAfterTheRightPassword)
{
    auto w = abre();
    w->cbbPortador->setCurrentIndex(w->cbbPortador->findData(6));
    // False means that nothing was printed yet; the print action has only shown the password
    // panel.
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_FALSE(w->pnlSenha->isHidden());
    EXPECT_TRUE(dumps.isEmpty());
    w->edtSenha->setText(u"errada"_s);
    EXPECT_FALSE(w->btnOkSenhaClick());
    // A wrong password closes the panel, so the user has to start again from the print action.
    EXPECT_TRUE(w->pnlSenha->isHidden());
    EXPECT_TRUE(dumps.isEmpty());
    // A refused try counts against the next one, so it is forgotten before the right password is
    // entered.
    TfrmCXRelConciliacao::verificacaoSenha().forgetRefusals();
    EXPECT_FALSE(w->actImprimirExecute()); // asks again
    w->edtSenha->setText(u"s3nha"_s);
    // Confirming prints directly, without a second call of the print action.
    EXPECT_TRUE(w->btnOkSenhaClick());
    ASSERT_EQ(dumps.size(), 1);
    EXPECT_TRUE(dumps.at(0).contains(u"text 70,00"_s));
}

TEST_F(FrmConciliacao, APeriodWithoutEntriesPrintsZeroTotals)
{
    auto w = abre();
    w->cbbPortador->setCurrentIndex(w->cbbPortador->findData(5));
    w->dtpIni->setDate(QDate(2025, 1, 1));
    w->dtpFim->setDate(QDate(2025, 1, 31));
    // A period without movements is not an error: the document is still produced, with its totals
    // line at 0,00.
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(dumps.size(), 1);
    EXPECT_TRUE(dumps.at(0).contains(u"text Total de Lançamentos : "_s));
    EXPECT_TRUE(dumps.at(0).contains(u"text 0,00"_s));
}
