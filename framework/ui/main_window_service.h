#pragma once

// What routine windows may change on the main window, which they cannot reach (the shell owns
// it): the header's colours, the company logo and the enhanced menu's style. The program
// installs the service when its main window is built; without one every call does nothing.

#include <QString>

class QWidget;

namespace tarvo::ui {

class MainWindowService {
public:
    virtual ~MainWindowService() = default;
    // The header bar's colour and the colour of its company and version labels, as stored in
    // the user record (app::colourFromText); an empty text keeps the default.
    virtual void aplicaCoresCabecalho(const QString &corBarra, const QString &corFonte) = 0;
    // The company logo in the header; a missing file hides it.
    virtual void aplicaLogo(const QString &caminho) = 0;
    // Both navigation bars of the enhanced menu to the style (TESTILO_MENU.COD_ESTILO).
    virtual void aplicaEstiloMenu(int estilo) = 0;
    // The layout customiser (which the framework cannot reach): a customisable window that
    // opens gets its saved layout and, for the administrator, the "Focus" menu; one that
    // closes is forgotten. Without the program's service nothing happens.
    virtual void registraJanelaPersonalizavel(QWidget & /*janela*/, bool /*administrador*/) {}
    virtual void removeJanelaPersonalizavel(QWidget & /*janela*/) {}
};

// The installed service (not owned); nullptr removes it.
void installMainWindowService(MainWindowService *service);
// The installed service, or one that does nothing.
MainWindowService &mainWindowService();

} // namespace tarvo::ui
