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

void failOnUnknownField(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (isUnknownFieldRead(type, text) && ::testing::UnitTest::GetInstance()->current_test_info())
        ADD_FAILURE() << "Leitura de coluna que o resultado não tem: " << text.toStdString();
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
    const QtMessageHandler found = qInstallMessageHandler(failOnUnknownField);
    if (!installed)
        previousHandler = found;
    installed = true;
}

} // namespace tarvo::testing
