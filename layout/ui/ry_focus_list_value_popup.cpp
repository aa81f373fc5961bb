/*
 * Builds a fixed-size dialog with a column of check boxes above two buttons, and turns the ticks
 * back into a list of names. Each box carries its element's name as object name, which is what the
 * result is read from. Execute runs the dialog modally and picks between the ticks and the
 * caller's own list.
 */
#include "layout/ui/ry_focus_list_value_popup.h"

#include <QCheckBox>
#include <QCursor>
#include <QFontMetrics>
#include <QPushButton>
#include <QScreen>

namespace tarvo::layout::ui {

namespace {

constexpr int kGap = 2;

} // namespace

TRyFocusListValuePopup::TRyFocusListValuePopup(const QStringList &names,
                                               const QStringList &present, QPoint at,
                                               QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmRyFocusListValuePopup"));
    int widest = 0;
    int top = kGap;
    for (const QString &name : names) {
        auto *box = new QCheckBox(name, this);
        box->setObjectName(name);
        box->setChecked(present.contains(name));
        box->adjustSize();
        box->move(kGap, top);
        top += box->height() + kGap;
        widest = std::max(widest, QFontMetrics(box->font()).horizontalAdvance(name));
        boxes_.append(box);
    }
    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // The box's own tick comes before its caption; both buttons show their captions whole.
    const int buttons = 2 * std::max(ok->sizeHint().width(), cancel->sizeHint().width()) + 6;
    // The widest of three needs wins. With a longest name of 60 pixels and button hints of 75, the
    // names ask for 101 and the buttons for 2 * 75 + 6 = 156, so each button gets 75.
    const int width = std::max({90, widest + 21 + 20, buttons});
    const int buttonWidth = (width - 6) / 2;
    ok->setGeometry(kGap, top, buttonWidth, ok->sizeHint().height());
    cancel->setGeometry(width / 2 + kGap, top, buttonWidth, cancel->sizeHint().height());
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(width, top + ok->height() + kGap);
    // A null point is exactly (0, 0). The popup then ends at the mouse's x, but never starts left
    // of 0: mouse x 100 with width 156 gives 0.
    if (at.isNull()) {
        const QPoint mouse = QCursor::pos();
        at = QPoint(std::max(0, mouse.x() - this->width()), mouse.y());
        if (const QScreen *screen = QGuiApplication::screenAt(mouse))
            at.setY(std::min(at.y(), screen->availableGeometry().bottom() - height()));
    }
    move(at);
}

QStringList TRyFocusListValuePopup::ticked() const
{
    QStringList names;
    for (const QCheckBox *box : boxes_)
        if (box->isChecked())
            names.append(box->objectName());
    return names;
}

QStringList TRyFocusListValuePopup::Execute(const QStringList &names, const QStringList &present,
                                            QPoint at, QWidget *parent)
{
    TRyFocusListValuePopup popup(names, present, at, parent);
    // Anything but acceptance hands back the list as it came in, so callers can store the result
    // without asking how the dialog ended.
    return popup.exec() == QDialog::Accepted ? popup.ticked() : present;
}

} // namespace tarvo::layout::ui
