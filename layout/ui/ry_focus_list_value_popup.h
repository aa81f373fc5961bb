#pragma once

// The set editor of the object inspector: one check box per element of the set's type, the
// present elements ticked, "Ok" and "Cancel" below.

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;

namespace tarvo::layout::ui {

class TRyFocusListValuePopup : public QDialog {
public:
    // At `at` on the screen; (0, 0) opens it at the mouse, kept inside the work area.
    TRyFocusListValuePopup(const QStringList &names, const QStringList &present, QPoint at,
                           QWidget *parent = nullptr);
    // The ticked names in box order on "Ok"; the present elements otherwise.
    static QStringList Execute(const QStringList &names, const QStringList &present, QPoint at,
                               QWidget *parent = nullptr);

    const QList<QCheckBox *> &boxes() const { return boxes_; }
    QStringList ticked() const;

private:
    QList<QCheckBox *> boxes_;
};

} // namespace tarvo::layout::ui
