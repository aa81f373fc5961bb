/*
 * Shows a start-up window whose pictures are all painted once, in the constructor, and then only
 * swapped by name. A timer drives the start frames and the loop; without animation one still frame
 * is shown. The static functions manage a single program-wide instance together with a flag that
 * says whether it is up. While it is shown, the instance filters the application's events so that
 * it can hide itself when another window opens.
 */
#include "framework/ui/ry_splash_screen.h"

#include "framework/db/ry_connection_config.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVersionNumber>

#include <cmath>

namespace tarvo {

namespace {

// The pointer turns null by itself if the widget is deleted elsewhere, so it is tested before each
// use.
QPointer<TRySplashScreen> programSplash;
bool splashShowing = false;

void freeProgramSplash()
{
    delete programSplash.data();
    splashShowing = false;
}

// Pads to three digits: "ImgLoop" and 3 give "ImgLoop003".
QString frameName(const char *prefix, int number)
{
    return QLatin1String(prefix) + QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

// One picture of the animation. reveal (0..1) fades and slides the mark in; activeDot (1..8)
// is the lit dot of the turning ring, 0 for none.
QPixmap drawFrame(double reveal, int activeDot)
{
    const int w = TRySplashScreen::FrameWidth;
    const int h = TRySplashScreen::FrameHeight;
    QPixmap pixmap(w, h);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient background(0, 0, w, h);
    background.setColorAt(0.0, QColor(11, 61, 92));
    background.setColorAt(1.0, QColor(27, 127, 121));
    // A new pixmap has undefined content, so the background must cover all of it before anything
    // else is drawn.
    p.fillRect(0, 0, w, h, background);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 18));
    p.drawEllipse(QPointF(w - 90, 60), 170, 170);
    p.drawEllipse(QPointF(60, h - 20), 120, 120);

    const int alpha = int(std::lround(255 * reveal));
    // At reveal 0.5 the slide is 20: the mark stands at 100 and the word at 260, and they reach
    // 120 and 240 from opposite sides at reveal 1.
    const double slide = 40 * (1.0 - reveal);

    // The mark: a rounded square with a "T" cut in the background's colour.
    const QRectF mark(120 - slide, 115, 96, 96);
    p.setBrush(QColor(255, 255, 255, alpha));
    p.drawRoundedRect(mark, 18, 18);
    p.setBrush(QColor(11, 61, 92, alpha));
    p.drawRect(QRectF(mark.left() + 20, mark.top() + 22, 56, 14));
    p.drawRect(QRectF(mark.left() + 41, mark.top() + 22, 14, 54));

    QFont wordFont = p.font();
    wordFont.setPixelSize(74);
    wordFont.setBold(true);
    p.setFont(wordFont);
    p.setPen(QColor(255, 255, 255, alpha));
    p.drawText(QPointF(240 + slide, 192), QStringLiteral("Tarvo"));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, alpha / 2));
    p.drawRect(QRectF(244 + slide, 208, 300 * reveal, 3));

    const QPointF centre(w / 2.0, 300);
    for (int dot = 1; dot <= TRySplashScreen::LoopFrames; ++dot) {
        // Subtracting a quarter turn puts dot 1 at the top. As y grows downwards, the numbers run
        // clockwise: dot 3 has angle 0 and sits on the right.
        const double angle = (dot - 1) * 2 * M_PI / TRySplashScreen::LoopFrames - M_PI / 2;
        const QPointF at(centre.x() + 20 * std::cos(angle), centre.y() + 20 * std::sin(angle));
        const bool lit = dot == activeDot;
        p.setBrush(QColor(255, 255, 255, lit ? 255 : int(90 * reveal)));
        p.drawEllipse(at, lit ? 5.0 : 4.0, lit ? 5.0 : 4.0);
    }
    return pixmap;
}

} // namespace

TRySplashScreen::TRySplashScreen(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      imgShow_(new QLabel(this)), lblVersao_(new QLabel(this)), tmrAnimate_(new QTimer(this))
{
    setObjectName(QStringLiteral("RySplashScreen"));
    setFixedSize(FrameWidth, FrameHeight);

    imgShow_->setObjectName(QStringLiteral("imgShow"));
    imgShow_->setGeometry(0, 0, FrameWidth, FrameHeight);
    imgShow_->setAttribute(Qt::WA_TransparentForMouseEvents); // dragging is the window's

    lblVersao_->setObjectName(QStringLiteral("lblVersao"));
    QFont bold = lblVersao_->font();
    bold.setBold(true);
    lblVersao_->setFont(bold);
    QPalette grey = lblVersao_->palette();
    grey.setColor(QPalette::WindowText, QColor(Qt::lightGray));
    lblVersao_->setPalette(grey);
    // Text, font, colour and position must be final before buildFrames, which copies them from
    // this label onto the pictures.
    lblVersao_->setText(VersionText());
    lblVersao_->adjustSize();
    lblVersao_->move(FrameWidth - lblVersao_->width() - 4, FrameHeight - lblVersao_->height() - 8);
    lblVersao_->hide(); // its text is drawn on every frame

    tmrAnimate_->setObjectName(QStringLiteral("tmrAnimate"));
    tmrAnimate_->setInterval(200);
    connect(tmrAnimate_, &QTimer::timeout, this, &TRySplashScreen::Animate);

    buildFrames();

    bool animate = true;
    try {
        animate = db::TRyConnectionConfig::GetIniParameters().AnimateSplash;
    } catch (const std::exception &) {
        // an unreadable settings file is reported by the connection check; the picture
        // keeps its default
    }
    if (animate) {
        startFrame_ = 1;
        loopFrame_ = 1;
        tmrAnimate_->start();
    } else {
        // The still picture is the first loop frame, in which the mark is fully revealed.
        showFrame(frameName("ImgLoop", 1));
    }

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TRySplashScreen::~TRySplashScreen()
{
    // Only the program's own instance may clear the flag; a splash built separately must leave it
    // alone.
    if (programSplash == this)
        splashShowing = false;
}

void TRySplashScreen::buildFrames()
{
    QList<std::pair<QString, QPixmap>> all;
    // Frame 7 of 14 has reveal 0.5 and frame 14 has 1.0, the value of all loop frames, so the loop
    // joins on without a jump.
    for (int i = 1; i <= StartFrames; ++i)
        all.append({frameName("ImgStart", i), drawFrame(double(i) / StartFrames, 0)});
    for (int i = 1; i <= LoopFrames; ++i)
        all.append({frameName("ImgLoop", i), drawFrame(1.0, i)});

    for (auto &[name, pixmap] : all) {
        QPainter p(&pixmap);
        p.setFont(lblVersao_->font());
        p.setPen(lblVersao_->palette().color(QPalette::WindowText));
        p.setBrush(Qt::NoBrush);
        p.drawText(lblVersao_->geometry(), int(Qt::AlignLeft | Qt::AlignVCenter),
                   lblVersao_->text());
        // Painting has to end before the pixmap is copied into the hash.
        p.end();
        frames_.insert(name.toLower(), pixmap);
    }
}

QString TRySplashScreen::VersionText()
{
    QList<int> parts = QVersionNumber::fromString(QLatin1String(TARVO_VERSION)).segments();
    // The text below needs four numbers, so a version of "0.1" is filled up to 0.1.0.0.
    while (parts.size() < 4)
        parts.append(0);
    return QStringLiteral("Tarvo versão %1.%2.%3.%4")
        .arg(parts[0])
        .arg(parts[1])
        .arg(parts[2])
        .arg(parts[3]);
}

QPixmap TRySplashScreen::Frame(const QString &name) const
{
    return frames_.value(name.toLower());
}

void TRySplashScreen::showFrame(const QString &name)
{
    const QPixmap frame = Frame(name);
    // An unknown name keeps both the current picture and its recorded name.
    if (frame.isNull())
        return;
    imgShow_->setPixmap(frame);
    shownFrame_ = name;
}

void TRySplashScreen::Animate()
{
    // The counter stops at 15, one past the last start frame, and from then on just the loop runs.
    if (startFrame_ <= StartFrames) {
        showFrame(frameName("ImgStart", startFrame_));
        ++startFrame_;
    } else {
        showFrame(frameName("ImgLoop", loopFrame_));
        // Wraps within 1 to 8: 3 goes to 4, and 8 % 8 + 1 goes back to 1.
        loopFrame_ = loopFrame_ % LoopFrames + 1;
    }
}

void TRySplashScreen::mousePressEvent(QMouseEvent *event)
{
    // Global coordinates are needed because local ones shift along with the window while it is
    // dragged.
    lastCursor_ = event->globalPosition().toPoint();
    dragging_ = true;
    event->accept();
}

void TRySplashScreen::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragging_)
        return;
    const QPoint cursor = event->globalPosition().toPoint();
    // Moves by the step since the last event: a cursor going from (500, 300) to (510, 295) shifts
    // the window by (10, -5).
    move(pos() + (cursor - lastCursor_));
    lastCursor_ = cursor;
    event->accept();
}

void TRySplashScreen::mouseReleaseEvent(QMouseEvent *event)
{
    dragging_ = false;
    event->accept();
}

void TRySplashScreen::ShowSplash()
{
    if (!programSplash) {
        programSplash = new TRySplashScreen(nullptr);
        // The widget must be gone before the application object is, so it is freed by a routine
        // that runs when the application is destroyed.
        qAddPostRoutine(freeProgramSplash);
    }
    programSplash->show();
    programSplash->raise();
    splashShowing = true;
    // Whatever window opens next (a question, the settings, the login) must not sit under it.
    qApp->installEventFilter(programSplash);
    // Start-up code may not return to the event loop for a while, so pending events are handled
    // here to get the picture painted.
    QCoreApplication::processEvents();
}

bool TRySplashScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the events of all the application's objects, so the cheap tests come first
    // and the splash's own Show is left out.
    if (event->type() == QEvent::Show && splashShowing && watched != this) {
        auto *window = qobject_cast<QWidget *>(watched);
        const Qt::WindowType type = window ? window->windowType() : Qt::WindowType(Qt::Widget);
        // Tool tips, popups and child widgets do not hide the splash. The type is used only when
        // the object is a widget.
        if (window && window->isWindow() &&
            (type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet))
            HideSplash();
    }
    // The Show event is passed on, so the new window opens as usual.
    return QWidget::eventFilter(watched, event);
}

void TRySplashScreen::HideSplash()
{
    if (!programSplash)
        return;
    // The filter is needed only while the splash is up. The instance and its frames are kept for
    // the next ShowSplash.
    qApp->removeEventFilter(programSplash);
    programSplash->hide();
    splashShowing = false;
}

bool TRySplashScreen::IsShowing()
{
    return programSplash && splashShowing;
}

TRySplashScreen *TRySplashScreen::Instance()
{
    return programSplash.data();
}

void TRySplashScreen::DestroySplash()
{
    if (!programSplash)
        return;
    // Unregistered before freeing, because the next ShowSplash creates a new instance and
    // registers the routine again.
    qRemovePostRoutine(freeProgramSplash);
    freeProgramSplash();
}

} // namespace tarvo
