#pragma once

// Qt's own texts (standard buttons, dialog captions) in Brazilian Portuguese, from the
// translations that Debian's qt6-translations-l10n installs beside Qt.

namespace tarvo::ui {

// Loads Qt's pt_BR translations into the application; false when they are not installed
// (Qt's texts then stay in English).
bool installQtTranslations();

} // namespace tarvo::ui
