#include "framework/core/app_home.h"

#include <QDir>

namespace tarvo {

namespace {
QString chosenHome;
}

QString homeFolder()
{
    if (chosenHome.isEmpty()) {
        const QString env = qEnvironmentVariable("TARVO_HOME");
        chosenHome = !env.isEmpty() ? env
                                    : QDir::homePath() + QStringLiteral("/.local/share/tarvo");
    }
    QDir().mkpath(chosenHome);
    return chosenHome;
}

void setHomeFolder(const QString &path) { chosenHome = QDir(path).absolutePath(); }

QString homePath(const QString &relative) { return QDir(homeFolder()).filePath(relative); }

} // namespace tarvo
