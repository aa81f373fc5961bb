#include "shell/ui/program_setup.h"

#include "framework/ui/qt_translations.h"

#include <QGuiApplication>

namespace tarvo::shell {

void configuraAplicacao()
{
    QGuiApplication::setApplicationName(QStringLiteral("Tarvo"));
    QGuiApplication::setApplicationDisplayName(QString());
    ui::installQtTranslations();
}

} // namespace tarvo::shell
