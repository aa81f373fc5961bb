#pragma once

// ":: Distribuir ::": sends every active Windows handheld with GPS settings its GPS
// configuration, logging the run in "Status Distribuição GPS".

#include <QDialog>

class QAction;
class QPlainTextEdit;
class QProgressBar;

namespace tarvo::salesforce {

class TfrmDistribuirGPS : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDistribuirGPS(QWidget *parent = nullptr);
    static QString Caption(); // ":: Distribuir ::"

    void actDistribuirExecute();

    QAction *actDistribuir = nullptr;
    QAction *actAjuda = nullptr;
    QAction *actFechar = nullptr;
    QPlainTextEdit *mmoStatus = nullptr;
    QProgressBar *pgbDistribuicao = nullptr;
    int maximoProgresso = 0; // of the last run
};

} // namespace tarvo::salesforce
