/*
 * Exercises message boxes, questions, input boxes and deferred boxes without a screen.
 * ScriptedMessages hands out the queued answers and records what was shown, so a test queues its
 * answers first, makes the call, then inspects the record. Message boxes and input boxes are
 * recorded apart, under shown and asked. The last tests open MensagensAdiadas scopes, which hold
 * back plain boxes until the outermost scope closes.
 */
#include "framework/core/messages.h"
#include "framework/testing/scripted_messages.h"

#include <thread>

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::testing::ScriptedMessages;

TEST(MensagemSistema, ShowsInformationAndErrorWithTheSystemCaption)
{
    ScriptedMessages boxes;
    MensagemSistema(QStringLiteral("Registro gravado."), QStringLiteral("I"));
    MensagemSistema(QStringLiteral("Falhou."), QStringLiteral("E"));
    // Fatal, because the indexing below needs both entries.
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Aviso do Sistema"));
    EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Information);
    EXPECT_EQ(boxes.shown()[1].icon, MessageIcon::Error);
    EXPECT_EQ(boxes.shown()[1].buttons, QList<MessageButton>{MessageButton::Ok});
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("Registro gravado."), QStringLiteral("Falhou.")}));
}

TEST(MensagemSistema, AnyOtherKindShowsNothing)
{
    ScriptedMessages boxes;
    // The kind is matched exactly: lower case, or a repeated letter, is already another kind.
    for (const char *kind : {"i", "e", "", "W", "II"})
        MensagemSistema(QStringLiteral("x"), QString::fromLatin1(kind));
    EXPECT_TRUE(boxes.empty());
}

TEST(ConfirmacaoSistema, DefaultButtonFollowsExactN)
{
    struct Case { const char *defaultAnswer; MessageButton expected; };
    for (const Case &c : {Case{"N", MessageButton::No}, Case{"n", MessageButton::Yes},
                          Case{"", MessageButton::Yes}, Case{"S", MessageButton::Yes}}) {
        ScriptedMessages boxes;
        // The answer is No in each case, so the result is shown to come from the pressed button
        // and not from the default one.
        boxes.answerNo();
        EXPECT_FALSE(ConfirmacaoSistema(QStringLiteral("Continuar?"), QString::fromLatin1(c.defaultAnswer)));
        EXPECT_EQ(boxes.last().caption, QStringLiteral("Confirmação do Sistema"));
        EXPECT_EQ(boxes.last().icon, MessageIcon::Question);
        EXPECT_EQ(boxes.last().defaultButton, c.expected) << c.defaultAnswer;
    }
    ScriptedMessages boxes;
    boxes.answerYes();
    EXPECT_TRUE(ConfirmacaoSistema(QStringLiteral("Continuar?")));
}

TEST(TRyMessage, CodesChooseIconButtonsAndDefault)
{
    using B = MessageButton;
    struct Case { int kind, buttons, def; MessageIcon icon; QList<B> expButtons; B expDefault; };
    // Kinds 0 to 3 give warning, error, information and question, and the other kinds tried give
    // information. Button codes 0 to 3 give Ok, Ok/Cancel, Yes/No and Yes/No/Cancel, with 9
    // treated as 0. A default that is not among the buttons falls back to the first: {3, 2, 2}
    // asks for Cancel but has only Yes and No, so Yes is the default.
    const Case cases[] = {
        {0, 0, 0, MessageIcon::Warning, {B::Ok}, B::Ok},
        {1, 1, 1, MessageIcon::Error, {B::Ok, B::Cancel}, B::Ok},
        {2, 1, 2, MessageIcon::Information, {B::Ok, B::Cancel}, B::Cancel},
        {3, 3, 2, MessageIcon::Question, {B::Yes, B::No, B::Cancel}, B::Cancel},
        {3, 2, 2, MessageIcon::Question, {B::Yes, B::No}, B::Yes},
        {3, 2, 4, MessageIcon::Question, {B::Yes, B::No}, B::No},
        {3, 3, 4, MessageIcon::Question, {B::Yes, B::No, B::Cancel}, B::No},
        {4, 1, 4, MessageIcon::Information, {B::Ok, B::Cancel}, B::Ok},
        {9, 9, 9, MessageIcon::Information, {B::Ok}, B::Ok},
    };
    for (const Case &c : cases) {
        MessageRequest r = TRyMessage::BuildRequest(QStringLiteral("m"), c.kind, c.buttons, c.def,
                                                    QStringLiteral("  Título  "));
        EXPECT_EQ(r.icon, c.icon) << c.kind;
        EXPECT_EQ(r.buttons, c.expButtons) << c.buttons;
        EXPECT_EQ(r.defaultButton, c.expDefault) << c.def;
        EXPECT_EQ(r.caption, QStringLiteral("Título"));
        EXPECT_FALSE(r.ownedByApplication);
    }
    // A caption of spaces only is trimmed to nothing and then replaced by the system caption.
    EXPECT_EQ(TRyMessage::BuildRequest(QStringLiteral("m"), 0, 0, 0, QStringLiteral("   ")).caption,
              QStringLiteral("Aviso do Sistema"));
}

TEST(TRyMessage, ShortcutsReturnThePressedButton)
{
    ScriptedMessages boxes;
    TRyMessage::ShowError(QStringLiteral("erro"));
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    TRyMessage::ShowInformation(QStringLiteral("info"), QStringLiteral("Aviso"));
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Aviso"));
    // Answers are used in the order queued: Yes for the first Confirm, No for the second.
    boxes.answerYes().answerNo();
    EXPECT_TRUE(TRyMessage::Confirm(QStringLiteral("ok?")));
    EXPECT_EQ(boxes.last().defaultButton, MessageButton::Yes);
    EXPECT_FALSE(TRyMessage::Confirm(QStringLiteral("ok?"), false));
    EXPECT_EQ(boxes.last().defaultButton, MessageButton::No);
    boxes.answer(MessageButton::Cancel);
    // ShowMessageBox returns the pressed button as a number, and Cancel is 2, the same code that
    // selects it as default in the table above.
    EXPECT_EQ(TRyMessage::ShowMessageBox(QStringLiteral("?"), 3, 3, 0), 2);
}

TEST(PerguntaTexto, AnswersWhatWasTypedOrNothingOnCancel)
{
    ScriptedMessages boxes;
    // The first box gets the typed text and the second is cancelled. The text must come back with
    // its spaces, untrimmed.
    boxes.type(QStringLiteral("  NF 123 ")).cancelInput();
    EXPECT_EQ(PerguntaTexto(QStringLiteral("Documento"), QStringLiteral("Informe"),
                            QStringLiteral("NF 1")),
              std::optional<QString>(QStringLiteral("  NF 123 ")));
    EXPECT_EQ(PerguntaTexto(QStringLiteral("Documento"), QStringLiteral("Informe")), std::nullopt);
    ASSERT_EQ(boxes.asked().size(), 2);
    EXPECT_EQ(boxes.asked()[0].caption, QStringLiteral("Documento"));
    EXPECT_EQ(boxes.asked()[0].prompt, QStringLiteral("Informe"));
    EXPECT_EQ(boxes.asked()[0].initialText, QStringLiteral("NF 1"));
    EXPECT_FALSE(boxes.asked()[0].integer);
    // Input boxes do not count as message boxes, so this record stays empty.
    EXPECT_TRUE(boxes.empty());
}

TEST(PerguntaInteiro, ReadsTheNumberTyped)
{
    struct Case { const char *typed; std::optional<int> expected; };
    // Surrounding spaces are accepted, but 1,5 is refused rather than cut to 1. Unreadable text
    // gives nullopt, the same result as cancelling, so a caller cannot tell the two apart.
    const Case cases[] = {{"12", 12}, {" -3 ", -3}, {"1,5", std::nullopt}, {"", std::nullopt}};
    for (const Case &c : cases) {
        ScriptedMessages boxes;
        boxes.type(QString::fromUtf8(c.typed));
        EXPECT_EQ(PerguntaInteiro(QStringLiteral("Item"), QStringLiteral("Informe"), 4), c.expected)
            << c.typed;
        EXPECT_TRUE(boxes.asked().first().integer);
        EXPECT_EQ(boxes.asked().first().initialText, QStringLiteral("4"));
    }
    ScriptedMessages boxes;
    boxes.cancelInput();
    EXPECT_EQ(PerguntaInteiro(QStringLiteral("Item"), QStringLiteral("Informe"), 0), std::nullopt);
}

// Without a presenter that draws input boxes (no display), the box is cancelled.
TEST(PerguntaTexto, TheFallbackCancels)
{
    // Passing null selects the fallback. The initial text x must not come back as if it had been
    // typed.
    installMessagePresenter(nullptr);
    EXPECT_EQ(PerguntaTexto(QStringLiteral("Documento"), QStringLiteral("Informe"),
                            QStringLiteral("x")),
              std::nullopt);
}

TEST(MensagensAdiadas, BoxesWaitForTheScopeAndNestedScopesHandThemOut)
{
    ScriptedMessages boxes;
    {
        MensagensAdiadas fora;
        MensagemSistema(QStringLiteral("um"), QStringLiteral("I"));
        {
            // Closing this inner scope shows nothing: its box passes to the outer scope, behind
            // the one already waiting there.
            MensagensAdiadas dentro;
            MensagemSistema(QStringLiteral("dois"), QStringLiteral("E"));
        }
        MensagemSistema(QStringLiteral("nada"), QStringLiteral("X")); // a kind that shows nothing
        // another thread's boxes are its own
        std::thread([] { MensagemSistema(QStringLiteral("outra"), QStringLiteral("I")); }).join();
        // The other thread has no open scope, so its box appeared at once, and join made sure of
        // that before this check. The boxes um and dois are still held.
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("outra")});
    }
    // The held boxes appear when fora is destroyed, in the order they were raised, and each keeps
    // its own icon.
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("outra"), QStringLiteral("um"),
                                          QStringLiteral("dois")}));
    EXPECT_EQ(boxes.shown().at(2).icon, MessageIcon::Error);
    // With no scope left open, boxes are shown immediately again.
    MensagemSistema(QStringLiteral("três"), QStringLiteral("I"));
    EXPECT_EQ(boxes.count(), 4);
}

TEST(MensagensAdiadas, QuestionsAreNotKept)
{
    ScriptedMessages boxes;
    boxes.answerYes();
    // The scope stays open through the checks below. A question has to return its answer, so it
    // cannot wait for the scope to close.
    MensagensAdiadas adiadas;
    EXPECT_TRUE(ConfirmacaoSistema(QStringLiteral("Continua?")));
    EXPECT_EQ(boxes.count(), 1);
}
