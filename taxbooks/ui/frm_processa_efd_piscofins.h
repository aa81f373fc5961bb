#pragma once

// ":: Processa Dados - SPED ::": the period, branches and type of an EFD PIS/COFINS processing.
// The window asks and shows; the checks and the run are taxbooks/efd_processing.h, the run shown
// as a job with its progress and cancel.

#include <QWidget>

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QStatusBar;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

class TfrmProcessaEFDPISCOFINS : public QWidget {
    Q_OBJECT
public:
    // On the application's main connection and current company.
    explicit TfrmProcessaEFDPISCOFINS(QWidget *parent = nullptr);
    TfrmProcessaEFDPISCOFINS(db::Database &db, int empresa, QWidget *parent = nullptr);

    static QString Caption(); // ":: Processa Dados - SPED ::"

    // The company's branches of CRT 3; the checks are lost, as on every activation.
    void CarregaFiliais();
    void actProcessarExecute();
    void btnProcessa1601Click();
    void VerificaContaInventario();
    // The checked branches' codes, in list order.
    QList<int> filiaisMarcadas() const;
    int tipo() const;

    QListWidget *chklstFilial;
    QGroupBox *rdgTipo;
    QButtonGroup *tipos;
    QLineEdit *mskDtIni;
    QLineEdit *mskDtFim;
    QProgressBar *cxpgbProcessar;
    QStatusBar *StatusBar1;
    QLabel *painelEtapa;
    QAction *actProcessar;
    QAction *actAjuda;
    QAction *actFechar;
    QToolButton *btnProcessa1601;

protected:
    bool event(QEvent *event) override;

private:
    db::Database &db_;
    int empresa_;
};

} // namespace tarvo::taxbooks
