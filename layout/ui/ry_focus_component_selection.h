#pragma once

// The highlight of the selected control on the editor's copy: a frame drawn as a child overlay
// of the copy, kept over the control by a 100 ms timer.

#include <QObject>
#include <QPointer>
#include <QTimer>

class QFrame;
class QWidget;

namespace tarvo::layout::ui {

class TRyFocusComponentSelection : public QObject {
    Q_OBJECT

public:
    explicit TRyFocusComponentSelection(QWidget &copy);
    ~TRyFocusComponentSelection() override;

    void Select(QWidget *control);
    QWidget *selected() const { return selected_; }
    QFrame *overlay() const { return overlay_; }
    // The copy as a picture with the highlight drawn in (the canvas mode).
    QPixmap Canvas() const;

Q_SIGNALS:
    void selectionChanged(QWidget *control);

private:
    void follow();

    QPointer<QWidget> copy_;
    QPointer<QWidget> selected_;
    QPointer<QFrame> overlay_;
    QTimer timer_;
};

} // namespace tarvo::layout::ui
