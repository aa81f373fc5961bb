#pragma once

// ":: Autorização GPS ::": sends each chosen GPS handheld its GPS configuration document and
// lists the outcome of each in the memo.

#include <QDialog>

class QAction;
class QComboBox;
class QPlainTextEdit;

namespace tarvo::salesforce {

class TfrmAutorizacaoGPS : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAutorizacaoGPS(QWidget *parent = nullptr);
    static QString Caption(); // ":: Autorização GPS ::"

    // "Todos" and one "ID - MODELO" item per GPS handheld; "Todos" chosen.
    void CarregaPdasGps();
    // The text before the first "-", trimmed; empty for "Todos".
    QString idPdaEscolhido() const;
    void actAutorizarExecute();

    QAction *actAutorizar = nullptr;
    QAction *actAjuda = nullptr;
    QAction *actFechar = nullptr;
    QComboBox *cbbPda = nullptr;
    QPlainTextEdit *mmoResultado = nullptr;
};

} // namespace tarvo::salesforce
