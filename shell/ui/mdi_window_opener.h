#pragma once

// The program's window opener: routine windows open as sub-windows of the main window's MDI
// area, placed inside it; modal windows stay top-level windows over it.

#include "framework/ui/window_opener.h"

#include <QPointer>

class QMdiArea;

namespace tarvo::shell {

class MdiWindowOpener : public ui::WindowOpener {
public:
    explicit MdiWindowOpener(QMdiArea *area);

protected:
    void show(QWidget *form, const ui::ModoAbertura &modo) override;

private:
    QPointer<QMdiArea> area_;
};

} // namespace tarvo::shell
