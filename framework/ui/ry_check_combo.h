#pragma once

// A drop-down list with a check box per item, for filters that take several choices. Clicking
// an item in the list ticks or unticks it and leaves the list open; the closed box shows the
// ticked items joined by the delimiter, which is also its text() for the filter builders
// (framework/app/sql_filters.h).

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QVariant>

class QStandardItemModel;

namespace tarvo {

class TRyCheckCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TRyCheckCombo(QWidget *parent = nullptr);

    // Adds an unticked item; `data` is kept beside it (the row's code).
    void addCheckItem(const QString &text, const QVariant &data = QVariant());
    void clearItems();
    int itemCount() const { return count(); }

    bool isChecked(int index) const;
    void setChecked(int index, bool checked);
    QStringList checkedTexts() const;
    QVariantList checkedData() const;
    // The ticked items' texts joined by the delimiter; empty when none is ticked.
    QString text() const;

    const QString &delimiter() const { return delimiter_; }
    void setDelimiter(const QString &delimiter);

    void selectAll();
    void unselectAll();

Q_SIGNALS:
    void checkedChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setAll(bool checked);
    void toggle(int index);

    QStandardItemModel *model_;
    QString delimiter_;
    bool bulkChange_ = false;
};

} // namespace tarvo
