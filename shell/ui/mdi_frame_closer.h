#pragma once

// Routine windows close themselves ("Fechar", Esc, the end of their work) with close() on the
// window, which leaves the MDI sub-window around it standing empty. Installed on the main
// window's MDI area, this closes each sub-window whose window closed, whoever added it.

#include <QObject>
#include <QPointer>

class QMdiArea;
class QWidget;

namespace tarvo::shell {

class MdiFrameCloser : public QObject {
public:
    // Owned by the area.
    explicit MdiFrameCloser(QMdiArea *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindowOf(QObject *frame);

    QMdiArea *area_;
    // The window whose close is under way: its hide then is the close, not a minimise.
    QPointer<QWidget> closing_;
};

} // namespace tarvo::shell
