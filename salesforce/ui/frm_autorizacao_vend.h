#pragma once

// ":: Autorização de Vendedor ::": sends each chosen seller handheld its configuration
// document and lists the outcome of each in the memo.

#include <QDialog>

class QAction;
class QComboBox;
class QPlainTextEdit;

namespace tarvo::salesforce {

class TfrmAutorizacaoVend : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAutorizacaoVend(QWidget *parent = nullptr);

    static QString Caption(); // ":: Autorização de Vendedor ::"

    // The company's active Windows handhelds, by the number of their id.
    void AbreListaPdas();
    // The chosen id, trimmed; empty for all.
    QString idPdaEscolhido() const;
    void escolhePda(const QString &idPda);
    // The run; the memo gets each handheld's lines.
    void actAutorizarExecute();

    QAction *actAutorizar = nullptr;
    QAction *actAjuda = nullptr;
    QAction *actFechar = nullptr;
    QComboBox *lckIdPda = nullptr;
    QComboBox *lckModelo = nullptr;
    QPlainTextEdit *mmoResultado = nullptr;
};

} // namespace tarvo::salesforce
