/*
 * Tests the window in which an authoriser moves requisitions from one situation to another and
 * confirms the change with a password. The fixture saves three requisitions and opens the form;
 * localiza() picks the branch and the two situations and runs the search. Moving a row between the
 * lists already writes an interim status to the database, and saving then turns it into the final
 * one. Password, Yes answers and typed reasons must be in place before actSalvar is triggered.
 */
#include "framework/testing/layout_check.h"
#include "purchasing/credencial_senha.h"
#include "purchasing/requisicao_compra.h"
#include "purchasing/tests/requisition_fixture.h"
#include "purchasing/ui/frm_autoriza_requisicao.h"
#include "stock/product_helpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Branch 2 with requisitions 1 to 3 awaiting approval, user 1 an authoriser with password ABC.
struct AuthorisationWindow : tarvo::purchasing::testing::RequisitionFixture {
    ScriptedMessages boxes;
    QPointer<TfrmAutorizaRequisicao> form;

    // Passing false leaves user 1 without an authoriser record. It must be settled here, since the
    // form is built at the end of this constructor.
    AuthorisationWindow(bool autorizador = true)
    {
        stock::registerProductFunctions();
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 2, 'LOJA')"_s);
        if (autorizador)
            db.exec(u"INSERT INTO CC_AUTORIZADOR (COD_EMP, COD_AUTORIZ, NOME, COD_USER, ATIVO, "
                    "SENHA) VALUES (1, 3, 'CHEFE', 1, 'S', ?)"_s,
                    {GeraCredencialSenha(u"ABC"_s)});
        for (int n = 1; n <= 3; ++n) {
            Requisicao r;
            r.empresa = 1;
            r.filial = 2;
            r.codUser = 1;
            r.usuario = u"ANA SOUZA"_s;
            ItemRequisicao i;
            i.item = 1;
            i.codProd = 100;
            i.unid = u"UN"_s;
            i.qtd = 1.0;
            i.diasEntrega = 1;
            i.centroCusto = 1;
            QList<ItemRequisicao> itens{i};
            EXPECT_FALSE(GravaRequisicao(db, r, itens));
        }
        form = new TfrmAutorizaRequisicao(db);
        form->resize(1280, 720);
        form->show();
        QCoreApplication::processEvents();
    }
    ~AuthorisationWindow() { delete form.data(); }

    // The arguments are positions in two combos whose entries do not line up: position 0 of atual
    // is awaiting approval, while position 0 of para is approved and position 1 is refused.
    void localiza(int atual, int para)
    {
        form->dblckFilial->setCurrentIndex(form->dblckFilial->findData(2));
        form->cbbSituacaoAtual->setCurrentIndex(atual);
        form->cbbParaSituacao->setCurrentIndex(para);
        form->actLocalizar->trigger();
    }
    int status(int codReq)
    {
        // Reads the database and not the form's lists, so it shows what has really been written.
        return count(u"SELECT STATUS FROM CC_REQUISICAO WHERE COD_REQ = ?"_s, {codReq});
    }
};

TEST(RequisitionAuthorisationWindow, FitsAndRefusesEqualSituations)
{
    AuthorisationWindow f;
    tarvo::testing::expectFitsClerkScreens(f.form, u"TfrmAutorizaRequisicao"_s);
    EXPECT_EQ(f.form->edtAutorizador->text(), u"CHEFE"_s);
    // Position 1 of the first combo and position 0 of the second stand for the same situation, so
    // the search is refused and the dataset stays closed.
    f.localiza(1, 0);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Tipos de situação para alteração da Requisição "
                                           "devem\nser diferentes. Operação cancelada!"_s});
    EXPECT_FALSE(f.form->situacaoAtual().Active());
}

TEST(RequisitionAuthorisationWindow, MovesThenRefusalConfirmedWithPasswordAndReason)
{
    AuthorisationWindow f;
    f.localiza(0, 1);
    ASSERT_EQ(f.form->situacaoAtual().RecordCount(), 3);
    tarvo::testing::expectFitsClerkScreens(f.form, u"TfrmAutorizaRequisicao"_s);
    EXPECT_EQ(f.form->itens().FieldByName(u"CENTRO_CUSTO"_s).AsString(), u"001.002.000.000.000"_s);
    f.form->spbTdsBaixo->click();
    EXPECT_EQ(f.form->paraSituacao().RecordCount(), 3);
    // The move alone has already set the interim status 2, with nothing saved yet.
    EXPECT_EQ(f.status(2), 2);
    f.form->paraSituacao().First();
    f.form->spbCima->click();
    // Moving a row back restores status 0, so requisition 1 takes no part in the refusal below.
    EXPECT_EQ(f.status(1), 0);
    EXPECT_EQ(f.form->paraSituacao().RecordCount(), 2);

    QTest::keyClicks(f.form->edtSenha, u"abd"_s);
    f.form->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts().last(), u"Senha incorreta!"_s);
    // A wrong password is cleared from the field, so the next one is typed into an empty box.
    EXPECT_TRUE(f.form->edtSenha->text().isEmpty());

    QTest::keyClicks(f.form->edtSenha, u"abc"_s);
    f.boxes.answerYes();
    // This reason has 14 characters, one short of the 15 required. The save stops and the status
    // stays at 2.
    f.boxes.type(u"curto demais!!"_s);
    f.form->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts().last(), u"Motivo deve ter 15 ou mais caracteres!"_s);
    EXPECT_EQ(f.status(2), 2);
    // The first Yes and reason have been used up, so both are queued again. The password is not
    // retyped: the one typed before the short reason still serves.
    f.boxes.answerYes();
    f.boxes.type(u"fora do orçamento"_s);
    f.form->actSalvar->trigger();
    EXPECT_EQ(f.status(2), 3);
    EXPECT_EQ(f.status(3), 3);
    // The reason was typed in lower case and is stored in capitals.
    EXPECT_EQ(
        f.db.scalar(u"SELECT MOTIVO_N_APROVACAO FROM CC_REQUISICAO WHERE COD_REQ = 2"_s).toString(),
        u"FORA DO ORÇAMENTO"_s);
    EXPECT_EQ(f.form->paraSituacao().RecordCount(), 0);
}

TEST(RequisitionAuthorisationWindow, ApprovalStampsTheAuthoriser)
{
    AuthorisationWindow f;
    // From awaiting to approved; the single move below takes the first row, requisition 1.
    f.localiza(0, 0);
    f.form->spbBaixo->click();
    QTest::keyClicks(f.form->edtSenha, u"ABC"_s);
    f.boxes.answerYes();
    f.form->actSalvar->trigger();
    // The three columns are joined to be checked at once: status 4, authoriser code 3 and the name
    // CHEFE.
    EXPECT_EQ(f.db.scalar(u"SELECT STATUS || '/' || COD_AUTORIZ || '/' || NOME_AUTORIZ FROM "
                          "CC_REQUISICAO WHERE COD_REQ = 1"_s)
                  .toString(),
              u"4/3/CHEFE"_s);
}

TEST(RequisitionAuthorisationWindow, UserWithoutAuthoriserIsToldAndCannotSearch)
{
    AuthorisationWindow f(false);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Seu usuário não possui privilégios de autorizador!"
                                           "\nOperações do formulário serão desabilitadas."_s});
    // Both searching and saving are disabled, so a user without the record can neither list nor
    // change requisitions through these actions.
    EXPECT_FALSE(f.form->actLocalizar->isEnabled());
    EXPECT_FALSE(f.form->actSalvar->isEnabled());
}

} // namespace
