#pragma once

// ":: Pronta Entrega - Data ::": the date of the load a closing creates for what stays in the
// van. It closes only through "OK" with a date of today or later, so a date is always given.

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLabel;
class QPushButton;

namespace tarvo::retail {

class TfrmPEDataCarregto : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPEDataCarregto(QWidget *parent = nullptr);
    ~TfrmPEDataCarregto() override;

    static QString Caption(); // ":: Pronta Entrega - Data ::"
    // Shows the prompt modally and answers the date chosen.
    static QDate Pergunta(QWidget *parent);

    QLabel *lblTexto = nullptr;
    QCalendarWidget *cxcalData = nullptr;
    QPushButton *cxbtnOKData = nullptr;

    QDate data() const;
    void cxbtnOKDataClick();

    // No way out but "OK": Esc and the window's close do nothing.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace tarvo::retail
