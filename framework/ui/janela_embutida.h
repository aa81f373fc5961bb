#pragma once

// A window shown inside a page of another (a wizard's step showing a monitor): it loses its
// frame, fills the page and keeps working as it does on its own. The parts the page does not
// want (a status bar, a close button) are hidden by their object names.

#include <QStringList>

class QWidget;

namespace tarvo::ui {

// Hosts `janela` borderless in `pagina`, filling the page's layout (one is made without
// margins when the page has none), and hides the window's children named in `ocultos`. A name
// that names no child is refused (tarvo::Error), so a renamed control is not left showing.
void EmbutaJanelaNaPagina(QWidget &janela, QWidget &pagina, const QStringList &ocultos = {});

} // namespace tarvo::ui
