#pragma once

// The catalogue row (system, menu, item) a window was opened from. The menus and the main
// tree hand it to the window they create, before it is shown, so that a window opened from
// several rows takes its rights from the row chosen instead of from a shared flag.

#include <QString>

class QWidget;

namespace tarvo::ui {

struct ChaveMenu {
    QString sistema;
    int menu = 0;
    int item = 0;
    bool operator==(const ChaveMenu &) const = default;
};

// A window that wants the row it was opened from.
class RecebeChaveMenu {
public:
    virtual ~RecebeChaveMenu() = default;
    // Called once, after the window is created and before it is shown.
    virtual void defineChaveMenu(const ChaveMenu &chave) = 0;
};

// Hands the row to the window when it wants one; other windows are left alone.
void entregaChaveMenu(QWidget *janela, const ChaveMenu &chave);

} // namespace tarvo::ui
