#pragma once

// ":: Data Vencimento Título CP ::": the due date of a payable title about to be written (the
// commission title of the commission payment assistant), picked on a month calendar.

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QPushButton;

namespace tarvo::payables {

class TfrmSelcDtVencTitCP : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelcDtVencTitCP(QWidget *parent = nullptr);
    static QString Caption(); // ":: Data Vencimento Título CP ::"

    // The chosen date, read by the caller once the dialog is closed.
    QDate DataVencimento;

    void FormShow();
    void cxbtnOKDtaVencClick();

    QCalendarWidget *calendario = nullptr;
    QPushButton *cxbtnOKDtaVenc = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

// Shows the dialog centred and modal; the date chosen (today when it is closed otherwise).
QDate EscolheVencimentoTituloCP(QWidget *parent = nullptr);

} // namespace tarvo::payables
