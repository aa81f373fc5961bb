#pragma once

// ":: Autorização de Vendedor ::" and ":: Autorização de Supervisor ::": send each chosen
// seller's or supervisor's handheld its configuration document and list the outcome of each
// in the memo.

#include <QDialog>

class QAction;
class QComboBox;
class QPlainTextEdit;

namespace tarvo::salesforce {

class TfrmAutorizacaoPda : public QDialog {
    Q_OBJECT
public:
    // The company's active Windows handhelds (the supervisors' only for the supervisor
    // window), by the number of their id.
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

protected:
    TfrmAutorizacaoPda(bool supervisor, QWidget *parent);

private:
    bool supervisor_ = false;
};

class TfrmAutorizacaoVend : public TfrmAutorizacaoPda {
    Q_OBJECT
public:
    explicit TfrmAutorizacaoVend(QWidget *parent = nullptr) : TfrmAutorizacaoPda(false, parent) {}
    static QString Caption(); // ":: Autorização de Vendedor ::"
};

class TfrmAutorizacaoSuper : public TfrmAutorizacaoPda {
    Q_OBJECT
public:
    explicit TfrmAutorizacaoSuper(QWidget *parent = nullptr) : TfrmAutorizacaoPda(true, parent) {}
    static QString Caption(); // ":: Autorização de Supervisor ::"
};

} // namespace tarvo::salesforce
