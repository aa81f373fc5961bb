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

#include "framework/core/messages.h"

#include <QStringList>

#include <deque>
#include <ostream>

namespace tarvo {

void PrintTo(const MessageButton &button, std::ostream *os);
void PrintTo(const MessageIcon &icon, std::ostream *os);
void PrintTo(const MessageRequest &request, std::ostream *os);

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

    const QList<MessageRequest> &shown() const { return shown_; }
    qsizetype count() const { return shown_.size(); }
    bool empty() const { return shown_.isEmpty(); }
    const MessageRequest &last() const;
    QStringList texts() const;
    QStringList captions() const;
    void clear() { shown_.clear(); }

    MessageButton present(const MessageRequest &request) override;

private:
    MessagePresenter *previous_;
    QList<MessageRequest> shown_;
    std::deque<MessageButton> answers_;
};

} // namespace testing
} // namespace tarvo
