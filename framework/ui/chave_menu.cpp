#include "framework/ui/chave_menu.h"

#include <QWidget>

namespace tarvo::ui {

void entregaChaveMenu(QWidget *janela, const ChaveMenu &chave)
{
    if (auto *recebe = dynamic_cast<RecebeChaveMenu *>(janela))
        recebe->defineChaveMenu(chave);
}

} // namespace tarvo::ui
