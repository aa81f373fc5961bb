#include "shell/ui/mdi_window_opener.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace tarvo::shell {

MdiWindowOpener::MdiWindowOpener(QMdiArea *area) : area_(area) {}

void MdiWindowOpener::show(QWidget *form, const ui::ModoAbertura &modo)
{
    if (modo.modal || !area_) {
        WindowOpener::show(form, modo);
        return;
    }
    auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget());
    if (!sub) {
        sub = area_->addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (modo.largura > 0) {
        // The sub-window's frame and title around the size asked for the window.
        const QSize frame = sub->size() - sub->widget()->size();
        sub->resize(form->size() + (frame.isValid() ? frame : QSize()));
    }
    if (modo.temPosicao())
        sub->move(modo.left, modo.top);
    sub->show();
    ui::showsItsControls(form);
    area_->setActiveSubWindow(sub);
}

} // namespace tarvo::shell
