#pragma once

// A typing mask on a line edit: "#" a letter or digit, "0" a digit, "X" a letter; any other
// mask character is a literal that the mask inserts itself. Keys are laid out over the mask as
// they are typed; on key release the whole text is laid out again, so deletions and pastes are
// re-masked. Deleting the object gives the edit back its plain behaviour.

#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;

namespace tarvo {

struct TRyMaskEditValueDetails {
    QString text;
    QString textWithoutLiterals;
    int caretPosition = 0; // 1-based
};

class TRyMaskEdit : public QObject {
    Q_OBJECT
public:
    // Parented to the edit unless a parent is given.
    TRyMaskEdit(QLineEdit *edit, const QString &mask, QObject *parent = nullptr);

    static QString RemoveMask(const QString &text, const QString &mask);

    // Lays raw characters out over the mask; `allFitted` is false when one was dropped.
    static QString LayOut(const QString &raw, const QString &mask, bool *allFitted = nullptr);

    TRyMaskEditValueDetails valueDetails() const;
    const QString &mask() const { return mask_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void typeKey(QChar key);
    void reMask();
    bool isLiteral(qsizetype maskIndex) const;

    // No destructor takes the filter off: Qt drops a deleted filter by itself, and one run
    // inside the edit's destructor would find the edit no longer a line edit.
    QPointer<QLineEdit> edit_;
    QString mask_;
};

} // namespace tarvo
