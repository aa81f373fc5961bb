#include "framework/testing/scripted_messages.h"

#include <gtest/gtest.h>

#include <mutex>
#include <sstream>

namespace tarvo {

void PrintTo(const MessageButton &button, std::ostream *os)
{
    switch (button) {
    case MessageButton::None: *os << "None"; break;
    case MessageButton::Ok: *os << "Ok"; break;
    case MessageButton::Cancel: *os << "Cancel"; break;
    case MessageButton::Yes: *os << "Yes"; break;
    case MessageButton::No: *os << "No"; break;
    }
}

void PrintTo(const MessageIcon &icon, std::ostream *os)
{
    static const char *const names[] = {"None", "Information", "Warning", "Error", "Question"};
    *os << names[static_cast<int>(icon)];
}

void PrintTo(const MessageRequest &request, std::ostream *os)
{
    *os << '[' << request.caption.toStdString() << "] ";
    PrintTo(request.icon, os);
    *os << " \"" << request.text.toStdString() << "\" buttons:";
    for (MessageButton b : request.buttons) {
        *os << ' ';
        PrintTo(b, os);
    }
    *os << " default:";
    PrintTo(request.defaultButton, os);
}

void PrintTo(const InputRequest &request, std::ostream *os)
{
    *os << '[' << request.caption.toStdString() << "] \"" << request.prompt.toStdString()
        << "\" from \"" << request.initialText.toStdString() << '"'
        << (request.integer ? " (integer)" : "");
}

namespace testing {

namespace {

// Workstations on threads of one test show their boxes through the one double at once; what it
// recorded is read once they have finished.
std::mutex &doubleMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

ScriptedMessages::ScriptedMessages() : previous_(&messagePresenter())
{
    installMessagePresenter(this);
}

ScriptedMessages::~ScriptedMessages()
{
    installMessagePresenter(previous_);
    const std::lock_guard<std::mutex> lock(doubleMutex());
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " scripted answer(s) never asked for";
    EXPECT_TRUE(inputs_.empty()) << inputs_.size() << " scripted input(s) never asked for";
}

ScriptedMessages &ScriptedMessages::type(const QString &text)
{
    const std::lock_guard<std::mutex> lock(doubleMutex());
    inputs_.emplace_back(text);
    return *this;
}

ScriptedMessages &ScriptedMessages::cancelInput()
{
    const std::lock_guard<std::mutex> lock(doubleMutex());
    inputs_.emplace_back(std::nullopt);
    return *this;
}

ScriptedMessages &ScriptedMessages::answer(MessageButton button)
{
    const std::lock_guard<std::mutex> lock(doubleMutex());
    answers_.push_back(button);
    return *this;
}

const MessageRequest &ScriptedMessages::last() const
{
    const std::lock_guard<std::mutex> lock(doubleMutex());
    static const MessageRequest none;
    if (shown_.isEmpty()) {
        ADD_FAILURE() << "no message box was shown";
        return none;
    }
    return shown_.last();
}

QStringList ScriptedMessages::texts() const
{
    const std::lock_guard<std::mutex> lock(doubleMutex());
    QStringList out;
    for (const MessageRequest &r : shown_)
        out << r.text;
    return out;
}

QStringList ScriptedMessages::captions() const
{
    const std::lock_guard<std::mutex> lock(doubleMutex());
    QStringList out;
    for (const MessageRequest &r : shown_)
        out << r.caption;
    return out;
}

MessageButton ScriptedMessages::present(const MessageRequest &request)
{
    const std::lock_guard<std::mutex> lock(doubleMutex());
    shown_.append(request);
    if (request.buttons.size() <= 1)
        return request.buttons.isEmpty() ? MessageButton::Ok : request.buttons.first();
    if (answers_.empty()) {
        std::ostringstream os;
        PrintTo(request, &os);
        ADD_FAILURE() << "unexpected question: " << os.str();
        return request.defaultButton;
    }
    MessageButton answer = answers_.front();
    answers_.pop_front();
    EXPECT_TRUE(request.buttons.contains(answer)) << "scripted answer is not a button of the box";
    return answer;
}

std::optional<QString> ScriptedMessages::ask(const InputRequest &request)
{
    const std::lock_guard<std::mutex> lock(doubleMutex());
    asked_.append(request);
    if (inputs_.empty()) {
        std::ostringstream os;
        PrintTo(request, &os);
        ADD_FAILURE() << "unexpected input box: " << os.str();
        return std::nullopt;
    }
    // Taken apart: GCC 12 warns of a copied optional<QString> being maybe uninitialised.
    const bool cancelled = !inputs_.front().has_value();
    const QString text = cancelled ? QString() : *inputs_.front();
    inputs_.pop_front();
    if (cancelled)
        return std::nullopt;
    return text;
}

} // namespace testing
} // namespace tarvo
