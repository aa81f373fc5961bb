#include "framework/ui/qt_translations.h"

#include "framework/core/locale_brasil.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tarvo::ui {

bool installQtTranslations()
{
    // Owned by the application: it must live as long as the texts are shown.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(localeBrasil(), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace tarvo::ui
