#pragma once

// The start-up picture, shown from the program's start until the main window runs: an optional
// animation (fourteen start frames, then eight frames in a loop, one every 200 ms), the
// program's version drawn on it, and dragging with the mouse. The frames are drawn by code.
// The program keeps one instance, created on first use.

#include <QHash>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

class QLabel;
class QTimer;

namespace tarvo {

class TRySplashScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int FrameWidth = 700;
    static constexpr int FrameHeight = 393;
    static constexpr int StartFrames = 14;
    static constexpr int LoopFrames = 8;

    // Reads AnimateSplash from the connection settings.
    explicit TRySplashScreen(QWidget *parent = nullptr);
    ~TRySplashScreen() override;

    // The program's instance: created on first use, shown and brought to the front.
    static void ShowSplash();
    static void HideSplash();
    static bool IsShowing();
    static TRySplashScreen *Instance(); // nullptr before the first ShowSplash
    // Frees the program's instance (at the end of the program, and between tests).
    static void DestroySplash();

    // One step of the animation (what the timer does every 200 ms).
    void Animate();

    // Name of the frame the picture shows ("ImgStart001" … "ImgLoop008").
    QString ShownFrame() const { return shownFrame_; }
    // The frame of that name, without regard to letter case; a null pixmap when unknown.
    QPixmap Frame(const QString &name) const;
    // "Tarvo versão 0.1.0.0"
    static QString VersionText();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void buildFrames();
    void showFrame(const QString &name);

    QLabel *imgShow_;
    QLabel *lblVersao_;
    QTimer *tmrAnimate_;
    QHash<QString, QPixmap> frames_; // by lower-case name
    QString shownFrame_;
    int startFrame_ = 1;
    int loopFrame_ = 1;
    bool dragging_ = false;
    QPoint lastCursor_;
};

} // namespace tarvo
