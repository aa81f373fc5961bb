// A box shown while a connection of the showing thread holds an open transaction fails the test
// that showed it: the test build's presenters check the thread's count of open transactions.

#include "framework/core/messages.h"
#include "framework/core/open_transactions.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/message_guard.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <future>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

const QString guardFailure = u"box shown while a transaction is open"_s;

} // namespace

TEST(MessageGuard, TheThreadCountsEachConnectionWithATransactionOpenOnce)
{
    TestDatabase t, other;
    EXPECT_EQ(transacoesAbertasNaThread(), 0);
    {
        db::Transaction tx(t.db());
        db::Transaction joined(t.db());
        EXPECT_EQ(transacoesAbertasNaThread(), 1);
        joined.commit();
        EXPECT_EQ(transacoesAbertasNaThread(), 1);
        db::Transaction second(other.db());
        EXPECT_EQ(transacoesAbertasNaThread(), 2);
        second.rollback();
        EXPECT_EQ(transacoesAbertasNaThread(), 1);
        tx.commit();
        EXPECT_EQ(transacoesAbertasNaThread(), 0);
        db::Transaction left(t.db());
    }
    EXPECT_EQ(transacoesAbertasNaThread(), 0);
}

TEST(MessageGuard, ABoxOrAQuestionWithATransactionOpenFailsTheTestWithItsText)
{
    TestDatabase t;
    db::Database &db = t.db();
    struct Case {
        const char *what;
        std::function<void(ScriptedMessages &)> show;
        const char *text;
    };
    const Case cases[] = {
        {"message", [](ScriptedMessages &) { MensagemSistema(u"Pedido gravado."_s, u"I"_s); },
         "Pedido gravado."},
        {"question",
         [](ScriptedMessages &boxes) {
             boxes.answerYes();
             ConfirmacaoSistema(u"Confirma a baixa?"_s);
         },
         "Confirma a baixa?"},
        {"input box",
         [](ScriptedMessages &boxes) {
             boxes.type(u"12"_s);
             PerguntaTexto(u"Lote"_s, u"Informe o lote"_s);
         },
         "Informe o lote"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMessages boxes;
        db::Transaction tx(db);
        EXPECT_NONFATAL_FAILURE(c.show(boxes), c.text);
        tx.rollback();
    }
    // no double installed: the test run's own presenter guards as well
    db::Transaction tx(db);
    EXPECT_NONFATAL_FAILURE(MensagemSistema(u"Sem dublê."_s, u"E"_s), guardFailure.toStdString());
}

TEST(MessageGuard, BoxesBeforeAndAfterTheTransactionOrKeptUntilItEndsPass)
{
    TestDatabase t;
    db::Database &db = t.db();
    ScriptedMessages boxes;
    boxes.answerNo();
    if (!ConfirmacaoSistema(u"Grava?"_s)) {
        MensagensAdiadas adiadas;
        db::Transaction tx(db);
        MensagemSistema(u"Guardada até o fim da transação."_s, u"I"_s);
        tx.commit();
    }
    {
        db::Transaction tx(db);
    }
    MensagemSistema(u"Depois do rollback."_s, u"I"_s);
    EXPECT_EQ(boxes.texts(), (QStringList{u"Grava?"_s, u"Guardada até o fim da transação."_s,
                                          u"Depois do rollback."_s}));
}

TEST(MessageGuard, AnotherWorkstationsTransactionDoesNotFailABox)
{
    TestDatabase t;
    ScriptedMessages boxes;
    std::promise<void> aberta, mostrada;
    std::shared_future<void> aberta_f = aberta.get_future().share();
    std::shared_future<void> mostrada_f = mostrada.get_future().share();
    tarvo::testing::onTwoWorkstations(t, u"guarda"_s, [&](int estacao, db::Database &db) {
        if (estacao == 0) {
            db::Transaction tx(db);
            aberta.set_value();
            mostrada_f.wait();
            tx.commit();
            return;
        }
        aberta_f.wait();
        MensagemSistema(u"Registro em uso por outra estação."_s, u"I"_s);
        mostrada.set_value();
    });
    EXPECT_EQ(boxes.texts(), QStringList{u"Registro em uso por outra estação."_s});
}
