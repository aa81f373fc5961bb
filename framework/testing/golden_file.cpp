/*
 * Compares what a test produced with a stored file, as text or as bytes, and reports the first
 * difference. With TARVO_WRITE_DUMPS set, both comparisons first write the file and then read it
 * back through the same check. A helper picks the texts out of a page dump, and a GoogleTest
 * listener publishes the running test's name as a property of the application.
 */
#include "framework/testing/golden_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

namespace tarvo::testing {

void expectMatchesGolden(const QString &actual, const QString &path)
{
    if (qEnvironmentVariableIsSet("TARVO_WRITE_DUMPS")) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Scoped to this block, so the file is flushed and closed before it is opened again for
        // reading. A failed ASSERT leaves only this function; the calling test goes on.
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
        out.write(actual.toUtf8());
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "expected file missing: " << path.toStdString();
    const QString expected = QString::fromUtf8(file.readAll());
    if (actual == expected)
        return;
    const QStringList a = actual.split(QLatin1Char('\n'));
    const QStringList e = expected.split(QLatin1Char('\n'));
    qsizetype line = 0;
    while (line < a.size() && line < e.size() && a[line] == e[line])
        ++line;
    ADD_FAILURE() << path.toStdString() << ": differs at line " << line + 1
                  << "\n  expected: " << e.value(line).toStdString()
                  << "\n  actual:   " << a.value(line).toStdString();
    EXPECT_EQ(actual.toStdString(), expected.toStdString());
}

QStringList dumpTexts(const QString &dump, const QString &x)
{
    QStringList out;
    for (const QString &line : dump.split(QLatin1Char('\n'))) {
        const QStringList parts = line.split(QLatin1Char(' '));
        // Fields are separated by single spaces: x is at index 1, the kind at 3, and the text
        // starts at 4. The text may hold spaces itself, so its parts are joined again. The x is
        // compared as a string: "12" does not match "12.0".
        if (parts.size() < 5 || parts[3] != QLatin1String("text"))
            continue;
        if (!x.isEmpty() && parts[1] != x)
            continue;
        out << parts.mid(4).join(QLatin1Char(' '));
    }
    return out;
}

void expectBytesMatchGolden(const QByteArray &actual, const QString &path)
{
    if (qEnvironmentVariableIsSet("TARVO_WRITE_DUMPS")) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
        out.write(actual);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "expected file missing: " << path.toStdString();
    const QByteArray expected = file.readAll();
    if (actual == expected)
        return;
    // A zero-based offset. Up to 40 bytes from there are shown in hex; a side that ended earlier
    // shows nothing.
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    ADD_FAILURE() << path.toStdString() << ": differs at byte " << at
                  << "\n  expected: " << expected.mid(at, 40).toHex(' ').toStdString()
                  << "\n  actual:   " << actual.mid(at, 40).toHex(' ').toStdString();
}

namespace {

class PageImageNames : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &info) override
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->setProperty("tarvoTestName", QString::fromUtf8(info.test_suite_name()) +
                                                  u'.' + QString::fromUtf8(info.name()));
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        // An invalid QVariant removes the dynamic property, so no name lingers between tests.
        if (QCoreApplication *app = QCoreApplication::instance())
            app->setProperty("tarvoTestName", QVariant());
    }
};

} // namespace

// GoogleTest's listener list takes ownership of the listener and deletes it. A second call would
// add a second one.
void namePageImagesAfterTests()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new PageImageNames);
}

} // namespace tarvo::testing
