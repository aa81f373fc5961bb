#pragma once

// Scripted double of the message service. While alive it replaces the installed presenter,
// records every box and answers questions from a queue:
//
//     ScriptedMessages boxes;
//     boxes.answer(MessageButton::Yes);          // the next question gets Yes
//     routineUnderTest();
//     EXPECT_EQ(boxes.texts(), QStringList{u"Registro gravado."_s});
//     EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
//
// A question (a box with more than one button) with no answer queued fails the test and is
// answered with its default button; answers left unused fail the test at destruction.
// Input boxes take their answers from a queue of their own, with the same rules:
//
//     boxes.type(u"NF 123"_s).cancelInput();   // the first box gets "NF 123", the second Cancel
//     EXPECT_EQ(boxes.asked().first().caption, u"Documento"_s);

#include "framework/core/messages.h"

#include <QStringList>

#include <deque>
#include <ostream>

namespace tarvo {

void PrintTo(const MessageButton &button, std::ostream *os);
void PrintTo(const MessageIcon &icon, std::ostream *os);
void PrintTo(const MessageRequest &request, std::ostream *os);
void PrintTo(const InputRequest &request, std::ostream *os);

namespace testing {

class ScriptedMessages final : public MessagePresenter {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;
    ScriptedMessages(const ScriptedMessages &) = delete;
    ScriptedMessages &operator=(const ScriptedMessages &) = delete;

    // Queues the answer to the next question.
    ScriptedMessages &answer(MessageButton button);
    ScriptedMessages &answerYes() { return answer(MessageButton::Yes); }
    ScriptedMessages &answerNo() { return answer(MessageButton::No); }

    // Queues what the next input box gets: a typed text, or Cancel.
    ScriptedMessages &type(const QString &text);
    ScriptedMessages &cancelInput();

    const QList<MessageRequest> &shown() const { return shown_; }
    const QList<InputRequest> &asked() const { return asked_; }
    qsizetype count() const { return shown_.size(); }
    bool empty() const { return shown_.isEmpty(); }
    const MessageRequest &last() const;
    QStringList texts() const;
    QStringList captions() const;
    void clear()
    {
        shown_.clear();
        asked_.clear();
    }

    MessageButton present(const MessageRequest &request) override;
    std::optional<QString> ask(const InputRequest &request) override;

private:
    MessagePresenter *previous_;
    QList<MessageRequest> shown_;
    std::deque<MessageButton> answers_;
    QList<InputRequest> asked_;
    std::deque<std::optional<QString>> inputs_;
};

} // namespace testing
} // namespace tarvo
