#pragma once

// The highlight of the selected control on the editor's copy: child overlays of the copy kept
// over the control by a 100 ms timer, a mouse mode and the highlight's popup menu.

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class QFrame;
class QMenu;
class QWidget;

namespace tarvo::layout::ui {

class TRyFocusComponentSelection : public QObject {
    Q_OBJECT

public:
    explicit TRyFocusComponentSelection(QWidget &copy);
    ~TRyFocusComponentSelection() override;

    void Select(QWidget *control);
    QWidget *selected() const { return selected_; }
    // Over the whole copy: the window shaded (SHADOW), the selected control framed in red (RECT)
    // or both (SHADOW_RECT). In CANVAS mode the selected control shows clear through the
    // shade; in SHAPE mode a white rectangle on the translucent shade lightens it.
    QFrame *overlay() const { return overlay_; }
    enum class Mode { Canvas = 0, Shape = 1 };
    enum class Style { Shadow = 0, Rect = 1, ShadowRect = 2 };
    Mode mode() const { return mode_; }
    void SetMode(Mode mode);
    Style style() const { return style_; }
    void ApplyStyle(Style style);
    // "Destaque", "Seleção", the mouse mode, "Corrigir o foco", "Fechar o editor"; the copy
    // pops it up on its context-menu key or right click.
    QMenu *menu() const { return menu_.get(); }
    void BringAllToFront();
    void CloseEditor();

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
    void buildMenu();
    // In mouse mode, the mouse over the copy and moved since the timer last looked.
    bool mouseMovedOverCopy() const;

    QPointer<QWidget> copy_;
    QPointer<QWidget> selected_;
    QPointer<QFrame> overlay_;
    QPointer<QFrame> hoverOverlay_;
    // Over the whole copy in mouse mode: takes the clicks.
    QPointer<QWidget> catcher_;
    QPointer<QWidget> hovered_;
    QPoint lastMouse_{-10000, -10000};
    bool mouseMode_ = false;
    Mode mode_ = Mode::Shape;
    Style style_ = Style::Shadow;
    std::unique_ptr<QMenu> menu_;
    QTimer timer_;
};

} // namespace tarvo::layout::ui
