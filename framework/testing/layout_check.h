#pragma once

// Whether a window reads and works on a clerk's screen: at 1280×720 and 1366×768, with the
// main tree shown, every control inside the window and clear of its neighbours, every label
// and button showing its whole text, and grids titled with captions, each once, with money
// and quantities aligned and with their decimals. Window tests call expectFitsClerkScreens on
// the window they drive; the walk-through runs it on every menu row's window.

#include <QSize>
#include <QString>
#include <QStringList>

class QImage;
class QWidget;

namespace tarvo::testing {

// The screens a clerk's workstation has.
inline constexpr QSize kTela1280{1280, 720};
inline constexpr QSize kTela1366{1366, 768};

// The room the MDI area leaves a window on that screen: the main tree takes 264 px, the
// menu, tool and status bars about 60.
QSize areaJanelas(QSize tela);

// What is wrong with the window as it is now laid out, one line per fault ("lblX: texto
// 'Vendedor:' não cabe em 40 px"). Faults listed in the known exceptions are left out.
QStringList problemasLayout(QWidget *window);

// Fits the window to the MDI area of the screen as the window opener does, lays it out,
// returns its faults and gives the window back its former size. With TARVO_PICTURES set to a
// folder, the window's picture at that size is saved there as "<name>-<largura>.png".
QStringList problemasNaTela(QWidget *window, QSize tela, const QString &name = QString());

// Sizes a window of its own (a modal one) as the opener shows it new on a screen of that size:
// at its layout's size, then fitted to the whole screen.
void dimensionaComoNova(QWidget *window, QSize tela);

// A fault when a window of its own, sized as the opener shows it new on that screen, covers the
// main tree or reaches past the screen: wider than the area beside the tree (its frame
// included), or taller than the screen. The window gets its former size back.
QStringList problemasJanelaPropria(QWidget *window, QSize tela);

// Fails the running test with each fault of the window on both screens.
void expectFitsClerkScreens(QWidget *window, const QString &name = QString());

// Saves a picture (a window, a printed page) as "<name>.png" in the folder TARVO_PICTURES
// names, for a person to look at; nothing when it names none. Tests never write pictures into
// the build folder.
void salvaFoto(const QImage &picture, const QString &name);

} // namespace tarvo::testing
