/*
 * Shows and hides a contents widget beside a vertical strip as the mouse enters and leaves the
 * whole panel. Entering opens at once and cancels a pending close; leaving only starts a one-shot
 * timer, which closes if the pointer is still outside when it ends. Opening and closing go through
 * abre and fecha, which keep the strip's pressed look in step with the contents.
 */
#include "framework/ui/painel_auto_oculto.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTimer>

namespace tarvo::ui {

namespace {

// The strip: a flat button whose title reads upwards.
class FaixaVertical : public QAbstractButton {
public:
    FaixaVertical(const QString &titulo, QWidget *parent) : QAbstractButton(parent)
    {
        setText(titulo);
        setCheckable(true);
        setProperty("textoVertical", true); // the layout check measures it along its height
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }

    QSize sizeHint() const override
    {
        // Width comes from the font's height and height from the text's length, since the title is
        // turned on its side.
        const QFontMetrics fm(font());
        return {fm.height() + 10, fm.horizontalAdvance(text()) + 24};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.state |= isChecked() ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);
        // The origin moves to the bottom left and the x axis then points up. On a strip 20 wide
        // and 120 high, the text rectangle is therefore 120 by 20.
        p.translate(0, height());
        p.rotate(-90);
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, text());
    }
};

} // namespace

PainelAutoOculto::PainelAutoOculto(const QString &titulo, QWidget *parent)
    : QWidget(parent), faixa_(new FaixaVertical(titulo, this)), conteudo_(new QWidget(this)),
      fechamento_(new QTimer(this))
{
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(conteudo_);
    l->addWidget(faixa_, 0, Qt::AlignTop);
    conteudo_->hide();
    fechamento_->setSingleShot(true);
    fechamento_->setInterval(400); // a pass across the gap does not close it
    connect(fechamento_, &QTimer::timeout, this, [this] {
        if (!underMouse())
            fecha();
    });
    // The mouse has normally opened the panel on its way to the strip, so a click then closes it.
    connect(faixa_, &QAbstractButton::clicked, this, [this] { aberto() ? fecha() : abre(); });
}

bool PainelAutoOculto::aberto() const
{
    // Asks for the explicit hidden flag, because isVisible would also be false while the parent
    // window is not shown.
    return !conteudo_->isHidden();
}

void PainelAutoOculto::abre()
{
    fechamento_->stop();
    conteudo_->show();
    faixa_->setChecked(true);
}

void PainelAutoOculto::fecha()
{
    conteudo_->hide();
    faixa_->setChecked(false);
}

void PainelAutoOculto::enterEvent(QEnterEvent *event)
{
    abre();
    QWidget::enterEvent(event);
}

void PainelAutoOculto::leaveEvent(QEvent *event)
{
    fechamento_->start();
    QWidget::leaveEvent(event);
}

} // namespace tarvo::ui
