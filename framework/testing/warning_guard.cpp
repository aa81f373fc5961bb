#include "framework/testing/warning_guard.h"

#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace tarvo::testing {

namespace {

QtMessageHandler previousHandler = nullptr;
bool installed = false;

bool isUnknownFieldRead(QtMsgType type, const QString &text)
{
    return type == QtWarningMsg && (text.startsWith(QLatin1String("QSqlQuery::value: unknown field")) ||
                                    text.startsWith(QLatin1String("QSqlQuery::isNull: unknown field")));
}

// framework/db logs each statement still stepping when a SQLite transaction begins.
bool isHeldRead(QtMsgType type, const QMessageLogContext &context)
{
    return type == QtWarningMsg && context.category &&
           qstrcmp(context.category, "tarvo.db.held_read") == 0;
}

// TARVO_HELD_READS=log only logs them: a survey of a whole suite, not a verdict.
bool heldReadsOnlyLogged()
{
    static const bool onlyLogged = qEnvironmentVariable("TARVO_HELD_READS") == u"log";
    return onlyLogged;
}

void failOnGuardedWarning(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const bool inTest = ::testing::UnitTest::GetInstance()->current_test_info() != nullptr;
    if (isUnknownFieldRead(type, text) && inTest)
        ADD_FAILURE() << "Leitura de coluna que o resultado não tem: " << text.toStdString();
    if (isHeldRead(type, context) && inTest && !heldReadsOnlyLogged())
        ADD_FAILURE() << text.toStdString()
                      << " (termine a leitura com finish() depois de ler seus valores)";
    if (previousHandler)
        previousHandler(type, context, text);
    else
        qt_message_output(type, context, text);
}

} // namespace

void installUnknownFieldGuard()
{
    // Called again by a test that had put its own handler in: the guard comes back over the
    // handler found first, not over the test's.
    const QtMessageHandler found = qInstallMessageHandler(failOnGuardedWarning);
    if (!installed)
        previousHandler = found;
    installed = true;
}

} // namespace tarvo::testing
