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

    // Mouse mode: the control under the mouse is highlighted and a left click selects it
    // (the copy's own controls never see the click).
    void ToggleMouseMode();
    bool mouseMode() const { return mouseMode_; }
    QWidget *hovered() const { return hovered_; }
    QFrame *hoverOverlay() const { return hoverOverlay_; }
    // The named control of the tree at a point of the copy; nullptr over nothing named.
    QWidget *ControlAt(QPoint pointInCopy) const;
    // What the timer does every 100 ms.
    void Tick();
    // The copy as a picture with the highlight drawn in (the canvas mode).
    QPixmap Canvas() const;

Q_SIGNALS:
    void selectionChanged(QWidget *control);
    void mouseModeChanged(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    void placeOver(QFrame &frame, QWidget *control) const;

    QPointer<QWidget> copy_;
    QPointer<QWidget> selected_;
    QPointer<QFrame> overlay_;
    QPointer<QFrame> hoverOverlay_;
    // Over the whole copy in mouse mode: takes the clicks.
    QPointer<QWidget> catcher_;
    QPointer<QWidget> hovered_;
    QPoint lastMouse_{-10000, -10000};
    bool mouseMode_ = false;
    QTimer timer_;
};

} // namespace tarvo::layout::ui
