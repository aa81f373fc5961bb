/*
 * The tests close, reopen and initialise the monthly period of cash holders, driving the windows
 * against a seeded database with a fixed server clock. In the closing and reopening windows a
 * holder is chosen, its change handler loads the period, and the save handler asks before it
 * alters CX_FECHAMENTO. A holder with a password puts a panel in between, and the OK handler
 * carries on from there. The number of CX_FECHAMENTO rows for a holder is the main evidence of
 * whether something was written or removed.
 */
#include "treasury/ui/frm_cx_fechamento.h"
#include "treasury/ui/frm_cx_reabertura.h"

#include "framework/app/app_schema.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "treasury/treasury_schema.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;

namespace {

// Company 1, branch 1: the cash box 3 initialised on 31/12/2023 with 100,00 and closed on
// 31/01/2024 with 150,00, with two reconciled February entries (a credit of 50 on 10/02, a debit
// of 20 on 20/02); the bank 4 with password "segredo" and the same closing; the box 5 never
// initialised. The server clock stands on 29/02/2024 08:00.
struct Fechamentos {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerTreasurySchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;

    Fechamentos()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        usuario.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        db.setFixedClock(QDateTime(QDate(2024, 2, 29), QTime(8, 0)));
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, 1,"
                " 'MATRIZ')"_s);
        // Only the hash of holder 4's password is stored, and NULL marks a holder that is not
        // asked for one. Holder 5 gets no CX_FECHAMENTO row below, and that is what makes it
        // uninitialised.
        db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO, SENHA) VALUES"
                " (1, 1, 3, 'CAIXA', NULL), (1, 1, 4, 'BANCO', ?), (1, 1, 5, 'NOVO', NULL)"_s,
                {hashPassword(u"segredo"_s)});
        db.exec(u"INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, DESCRICAO, DEB_CRED) VALUES"
                " (1, 1, '1.01', 'VENDAS', 'C'), (1, 1, '2.01', 'DESPESAS', 'D')"_s);
        // Two rows for each holder, the initial balance and one closing. Reopening can therefore
        // remove exactly one before it reaches the row that must stay.
        for (int port : {3, 4})
            db.exec(u"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA, SALDO) VALUES"
                    " (1, 1, ?, ?, 100), (1, 1, ?, ?, 150)"_s,
                    {port, QDate(2023, 12, 31), port, QDate(2024, 1, 31)});
        // Both entries fall after the closing of 31/01 and are flagged 'S', so February can be
        // closed: 150 + 50 - 20 = 180.
        db.exec(u"INSERT INTO CX_MOVIMENTO (SEQ, COD_EMP, COD_FIL, COD_PORT, COD_CTA, DATA,"
                " VR_MOVIM, DEB_CRED, TIPO_MOVTO, HISTORICO, FLAG_CONCILIACAO) VALUES"
                " (1, 1, 1, 3, '1.01', ?, 50, 'C', 'N', 'VENDA', 'S'),"
                " (2, 1, 1, 3, '2.01', ?, 20, 'D', 'N', 'LUZ', 'S')"_s,
                {QDate(2024, 2, 10).startOfDay(), QDate(2024, 2, 20).startOfDay()});
    }
    // The context holds a pointer to this fixture's database. The destructor body runs before the
    // members are destroyed, so the pointer is dropped while the database still exists.
    ~Fechamentos() { db::TRyApplicationContext::ResetForTesting(); }

    // Builds and shows a window of any type that can be constructed from the database. The caller
    // must let it go before the fixture, which declaring it after the fixture ensures.
    template <typename W> std::unique_ptr<W> janela()
    {
        auto w = std::make_unique<W>(db);
        // The unique_ptr owns the window. If Qt also deleted it on close, it would be destroyed
        // twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }

    // Only moves the combo; the tests call dblckPortadorChange afterwards to load the holder. A
    // code that is not listed leaves the combo with no selection.
    static void escolhe(QComboBox *combo, int codigo)
    {
        combo->setCurrentIndex(combo->findData(codigo));
    }

    // Starts at 2 for holders 3 and 4 and at 0 for holder 5, so tests compare against those
    // counts.
    int fechamentos(int port)
    {
        return db.scalar(u"SELECT COUNT(*) FROM CX_FECHAMENTO WHERE COD_PORT = ?"_s, {port})
            .toInt();
    }
};

} // namespace

// Choosing the box proposes 29/02/2024 with the balance at its end, lists the days and the
// first day's entries; the save asks and then writes the typed row.
TEST(FrmCXFechamento, ProposesShowsAndCloses)
{
    Fechamentos f;
    auto w = f.janela<TfrmCXFechamento>();
    EXPECT_EQ(w->windowTitle(), u" :: Fechamento do Exercício ::"_s);
    Fechamentos::escolhe(w->dblckPortador, 3);
    w->dblckPortadorChange();
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->edtDtUltFechto->text(), u"31/01/2024"_s);
    EXPECT_EQ(w->edtVrSldUltFechto->text(), u"150,00"_s);
    // The last closing was on 31/01/2024, so the next one proposed is the end of February, day 29
    // in a leap year.
    EXPECT_EQ(w->edtDtFechto->text(), u"29/02/24"_s);
    // The balance of the last closing plus the credit and minus the debit of February: 150,00 +
    // 50,00 - 20,00.
    EXPECT_EQ(w->edtSldFechto->text(), u"180,00"_s);
    ASSERT_GE(w->wwdbgrdSldDia->rowCount(), 1);
    // Two entries exist in the month, but only that of the first listed day, the credit of 10/02,
    // is shown.
    EXPECT_EQ(w->wwdbgrdSldLanc->rowCount(), 1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCXFechamento"_s);

    // Answering No writes nothing and keeps the period prepared, so the second save below works
    // without choosing the holder again.
    f.caixas.answerNo();
    w->actSalvarExecute();
    EXPECT_EQ(f.fechamentos(3), 2);
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Tem certeza que deseja realizar este fechamento ?"_s});
    f.caixas.clear();
    // Differs from the computed 180,00 on purpose: the row must store what was typed, which the
    // 181.5 read back confirms.
    w->edtSldFechto->setText(u"181,50"_s);
    f.caixas.answerYes();
    w->actSalvarExecute();
    EXPECT_EQ(f.caixas.texts(),
              (QStringList{u"Tem certeza que deseja realizar este fechamento ?"_s,
                           u"Fechamento do mês 02 realizado com sucesso!"_s}));
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT SALDO FROM CX_FECHAMENTO WHERE COD_PORT = 3 AND"
                                 " DATA = ?"_s,
                                 {QDate(2024, 2, 29)})
                         .toDouble(),
                     181.5);
    EXPECT_FALSE(w->preparado());
}

// The refusals before the question: a holder never initialised, the server clock before the
// closing day (the row stays prepared), an entry not reconciled (the row goes).
TEST(FrmCXFechamento, Refusals)
{
    Fechamentos f;
    auto w = f.janela<TfrmCXFechamento>();
    // No holder has been chosen yet, so the change handler stops at the required fields.
    w->dblckPortadorChange();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Os campos Filial e Portador são obrigatórios!"_s});
    f.caixas.clear();
    Fechamentos::escolhe(w->dblckPortador, 5);
    w->dblckPortadorChange();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Nenhum lançamento encontrado!"_s});
    EXPECT_FALSE(w->preparado());
    f.caixas.clear();

    // One hour before the closing day begins. The message says "após", yet the closing day itself
    // is enough: the test above closes on 29/02 at 08:00.
    f.db.setFixedClock(QDateTime(QDate(2024, 2, 28), QTime(23, 0)));
    Fechamentos::escolhe(w->dblckPortador, 3);
    w->dblckPortadorChange();
    w->actSalvarExecute();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Este fechamento só poderá ocorrer após 29/02/2024"_s});
    EXPECT_TRUE(w->preparado());
    f.caixas.clear();

    // With the clock back on the closing day, the entry flagged 'N' next is the only thing left to
    // stop the save. The holder is not chosen again, because the date refusal kept the period
    // prepared.
    f.db.setFixedClock(QDateTime(QDate(2024, 2, 29), QTime(8, 0)));
    f.db.exec(u"UPDATE CX_MOVIMENTO SET FLAG_CONCILIACAO = 'N' WHERE SEQ = 2"_s);
    w->actSalvarExecute();
    // Only the start of the text is compared, so what follows it may change without breaking the
    // test.
    ASSERT_EQ(f.caixas.texts().size(), 1);
    EXPECT_TRUE(f.caixas.texts().first().startsWith(
        u"Há lançamentos no Caixa e Bancos para este portador ainda não Conciliados!"_s));
    EXPECT_FALSE(w->preparado());
    // Neither refusal added a row: still the initial one and January's.
    EXPECT_EQ(f.fechamentos(3), 2);
}

// A holder with a password shows the panel and nothing else; a wrong password closes the panel
// silently; the right one shows the holder's period. The next choice asks again.
TEST(FrmCXFechamento, HolderPassword)
{
    Fechamentos f;
    auto w = f.janela<TfrmCXFechamento>();
    Fechamentos::escolhe(w->dblckPortador, 4);
    w->dblckPortadorChange();
    EXPECT_TRUE(w->senha.pnlSenha->isVisible());
    EXPECT_FALSE(w->preparado());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCXFechamento-senha"_s);
    // Esc leaves without any balance shown.
    QTest::keyClicks(w->senha.edtSenha, u"seg"_s);
    QTest::keyClick(w->senha.edtSenha, Qt::Key_Escape);
    EXPECT_FALSE(w->senha.pnlSenha->isVisible());
    EXPECT_TRUE(w->senha.edtSenha->text().isEmpty());
    EXPECT_FALSE(w->preparado());
    // Leaving with Esc closed the panel, so the choice has to be handled again to bring it back
    // for the wrong password.
    w->dblckPortadorChange();
    w->senha.edtSenha->setText(u"errada"_s);
    w->sbtOkClick();
    EXPECT_FALSE(w->senha.pnlSenha->isVisible());
    EXPECT_FALSE(w->preparado());
    EXPECT_TRUE(w->senha.edtSenha->text().isEmpty());
    // The refused try's wait is over a minute later.
    f.db.setFixedClock(QDateTime(QDate(2024, 2, 29), QTime(8, 5)));
    w->dblckPortadorChange();
    w->senha.edtSenha->setText(u"segredo"_s);
    w->sbtOkClick();
    EXPECT_TRUE(w->preparado());
    EXPECT_EQ(w->edtDtFechto->text(), u"29/02/24"_s);
    // The accepted password counts for that choice only: handling the same holder again brings the
    // panel back.
    w->dblckPortadorChange();
    EXPECT_TRUE(w->senha.pnlSenha->isVisible());
    // Checked once for the whole test: neither the wrong password nor the Esc raised a message.
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u" | "_s).toStdString();
}

// Reopening: the newest row goes after the question; the first row never; a holder with a
// password asks it first.
TEST(FrmCXReabertura, ReopensTheNewestRowOnly)
{
    Fechamentos f;
    auto w = f.janela<TfrmCXReabertura>();
    EXPECT_EQ(w->windowTitle(), u":: Reabertura Mensal ::"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCXReabertura"_s);
    Fechamentos::escolhe(w->dblckPortador, 3);
    w->dblckPortadorChange();
    // The row offered is the newest one, January's, and not the initial balance of 31/12/2023.
    EXPECT_EQ(w->edtData->text(), u"31/01/2024"_s);
    EXPECT_EQ(w->edtSaldo->text(), u"150,00"_s);
    f.caixas.answerYes();
    w->actSalvarExecute();
    EXPECT_EQ(f.caixas.texts(),
              (QStringList{u"Tem certeza que deseja reabrir o fechamento de 31/01/2024 ?"_s,
                           u"Reabertura efetuada com sucesso!"_s}));
    EXPECT_EQ(f.fechamentos(3), 1);
    f.caixas.clear();
    // After the first reopening the newest row is the one of 31/12/2023, which is also the first.
    // It is refused without a question, so the refusal is the only text.
    Fechamentos::escolhe(w->dblckPortador, 3);
    w->dblckPortadorChange();
    w->actSalvarExecute();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"O primeiro fechamento não pode ser aberto!"_s});
    EXPECT_EQ(f.fechamentos(3), 1);
    f.caixas.clear();

    Fechamentos::escolhe(w->dblckPortador, 4);
    w->dblckPortadorChange();
    // For a holder with a password the save opens the panel instead of asking the question, and
    // nothing is removed yet.
    w->actSalvarExecute();
    EXPECT_TRUE(w->senha.pnlSenha->isVisible());
    EXPECT_EQ(f.fechamentos(4), 2);
    w->senha.edtSenha->setText(u"segredo"_s);
    // Set before the OK click, because the right password continues straight into the confirmation
    // and the removal.
    f.caixas.answerYes();
    w->sbtOkClick();
    EXPECT_EQ(f.fechamentos(4), 1);
}

// Initialisation: a holder with rows is refused at the choice; a date after today is refused,
// today accepted; the window then starts over.
TEST(FrmCXInicializacao, FirstRowOnly)
{
    Fechamentos f;
    auto w = f.janela<TfrmCXInicializacao>();
    EXPECT_EQ(w->windowTitle(), u":: Inicialização do Portador ::"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCXInicializacao"_s);
    Fechamentos::escolhe(w->dblckPortador, 3);
    w->dblckPortadorChange();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"O portador selecionado já possui saldo inicial!"_s});
    EXPECT_FALSE(w->btnSalvar->isEnabled());
    f.caixas.clear();
    Fechamentos::escolhe(w->dblckPortador, 5);
    w->dblckPortadorChange();
    ASSERT_TRUE(w->btnSalvar->isEnabled());
    // Date and balance are both blank, and the button being enabled does not mean that the fields
    // are filled.
    w->actSalvarExecute();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Todos os campos são de preenchimento obrigatório!"_s});
    f.caixas.clear();
    // Uses the machine's date, not the fixture's clock. Today is accepted below although the
    // fixture stands on 29/02/2024, so the window's limit does not come from that clock. The
    // digits are typed without separators, as a clerk would key them.
    QTest::keyClicks(w->edtData, QDate::currentDate().addDays(1).toString(u"ddMMyy"_s));
    w->edtSaldo->setText(u"250,00"_s);
    w->actSalvarExecute();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"A data não pode ser maior do que a data de hoje"_s});
    f.caixas.clear();
    // Emptied first so that the new digits do not mix with the refused date. The balance of 250,00
    // is kept from the refused attempt and is not typed again.
    w->edtData->clear();
    QTest::keyClicks(w->edtData, QDate::currentDate().toString(u"ddMMyy"_s));
    w->actSalvarExecute();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Saldo inicial cadastrado com sucesso!"_s});
    EXPECT_DOUBLE_EQ(
        f.db.scalar(u"SELECT SALDO FROM CX_FECHAMENTO WHERE COD_PORT = 5"_s).toDouble(), 250);
    // Back to the first item of the combo with saving disabled, so the next holder must be chosen
    // before anything can be written.
    EXPECT_EQ(w->dblckPortador->currentIndex(), 0);
    EXPECT_FALSE(w->btnSalvar->isEnabled());
}
