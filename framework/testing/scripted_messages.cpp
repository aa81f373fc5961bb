#include "framework/testing/scripted_messages.h"

#include "framework/core/open_transactions.h"
#include "framework/testing/message_guard.h"

#include <QDebug>

#include <gtest/gtest.h>

#include <mutex>
#include <sstream>
#include <string>
#include <string_view>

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
        << (request.integer ? " (integer)" : "") << (request.password ? " (password)" : "");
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

// The tests whose rule still shows a box while a transaction is open (its own, or the caller's
// it joins), each with the place: until that rule returns its refusal instead, the guard lets
// the test's boxes through. A name ending in "*" covers every test it begins. Remove a line once
// its place is mended.
struct BoxAllowed {
    const char *test;
    const char *place;
};
const BoxAllowed boxesAllowed[] = {
    {"AuditTrail.AFailedProcedureIsReportedAndWritesNoSummary",
     "framework/app/audit_log.cpp:175, the log row's failure: shown inside the transaction of "
     "each of the table log's callers, in every area, until they take it back"},
    {"SefazStatusStartTest.StartMakesTheModulesAndThePanel",
     "framework/app/audit_log.cpp:175, the log row's failure (as above)"},
    {"BuscaEnderecoPorCEP.FailedCityReadIsToldAndKeepsTheCallersTransaction",
     "framework/app/address_lookups.cpp:150: the test looks up inside a transaction to show it "
     "stays usable; the windows and the carrier lookup call it outside any"},
    // The transfer invoice's lookup and undo tell their outcome after their own transaction;
    // the tests call them inside one of their own, and the caller that would take the texts
    // back is the NF-e cancellation (nfe/execucao_cancelamento_nfe.cpp).
    {"NfTransferencia.GenerationRefusesBeforeAnyWrite",
     "sales/nf_transferencia_filiais.cpp:337, the generation: the tax line lookup of "
     "invoicing/item_tax_lookups.cpp:196 shows it"},
    {"NfTransferencia.AFailingLookUpOfTheTransferReportsFailureAndLeavesTheCallersTransaction",
     "sales/nf_transferencia_filiais.cpp:421, the lookup"},
    {"NfTransferencia.AFailedUndoReportsFailureUndoesItselfAndLeavesTheCallersTransaction",
     "sales/nf_transferencia_filiais.cpp:580, the undo"},
    {"NfTransferencia.AFailedDocumentRoutineStopsTheUndoWithItsReason",
     "sales/nf_transferencia_filiais.cpp:579-580, the undo"},
    {"TdmProntaEntrega.AFailingLookupShowsItsMessageOnceAndEndsTheRow",
     "retail/tdm_pronta_entrega.cpp:317"},
    {"TdmProntaEntrega.AFailingLookupLeavesTheCallersTransactionUsable",
     "retail/tdm_pronta_entrega.cpp:317"},
};

bool boxAllowed()
{
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info)
        return false;
    const std::string name = std::string(info->test_suite_name()) + '.' + info->name();
    for (const BoxAllowed &allowed : boxesAllowed) {
        const std::string_view test(allowed.test);
        if (test.ends_with('*') ? name.starts_with(test.substr(0, test.size() - 1))
                                : name == test)
            return true;
    }
    return false;
}

} // namespace

void failWhenTransactionOpen(const QString &text)
{
    if (transacoesAbertasNaThread() == 0 || boxAllowed())
        return;
    ADD_FAILURE() << "box shown while a transaction is open (rows stay locked while the clerk "
                     "reads it; return a refusal instead): \""
                  << text.toStdString() << '"';
}

namespace {

// The test build's presenter while no double is installed: the program's fallback (the box to
// the log, the default button, Cancel to an input box) behind the transaction guard.
class GuardedLogPresenter final : public MessagePresenter {
public:
    MessageButton present(const MessageRequest &request) override
    {
        failWhenTransactionOpen(request.text);
        qWarning().noquote() << request.caption << ":" << request.text;
        return request.defaultButton;
    }
    std::optional<QString> ask(const InputRequest &request) override
    {
        failWhenTransactionOpen(request.prompt);
        return MessagePresenter::ask(request);
    }
};

} // namespace

void installTransactionGuard()
{
    static GuardedLogPresenter presenter;
    installMessagePresenter(&presenter);
}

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
    failWhenTransactionOpen(request.text);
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
    failWhenTransactionOpen(request.prompt);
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
