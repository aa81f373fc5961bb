#pragma once

// The layout the two whole-list dialogs share (the list copy and the customers' list change):
// an origin and a destination price list chosen by description from the sales data module's
// list lookup, one action button, help, close and a status bar whose first panel reports the
// progress. Fixed size; the window frees itself when closed.

#include <QWidget>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QStatusBar;
class QToolBar;

namespace tarvo::sales {
class Tdm_venda;
}

namespace tarvo::pricing {

class TfrmDuasListas : public QWidget {
    Q_OBJECT
public:
    // On the program's sales module; with none the window keeps one of its own on the
    // application's main connection.
    explicit TfrmDuasListas(sales::Tdm_venda *venda, QWidget *parent = nullptr);
    ~TfrmDuasListas() override;

    sales::Tdm_venda &modulo() const { return *venda_; }

    // Reopens the lookup on the current company's lists and fills both choices (none chosen).
    void FormShow();
    // The chosen list codes (COD_LSTPRC; empty when none is chosen).
    QString origem() const;
    QString destino() const;
    // Chooses a list by code in one of the two (tests and callers).
    void escolhe(QComboBox *box, const QString &codigo);
    QString statusText() const;

    QLabel *lblOrigem;
    QComboBox *dblcbOrigem;
    QLabel *lblDestino;
    QComboBox *dblcbDestino;
    QToolBar *tlbPrincipal;
    QAction *actAjuda;
    QAction *actFechar;
    QStatusBar *stbPrincipal;
    QLabel *stbPainel0;

protected:
    // Puts the descendant's action first on the toolbar.
    void adicionaAcao(QAction *action);
    void setStatus(const QString &text);
    int empresa() const;
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<sales::Tdm_venda> proprio_;
    sales::Tdm_venda *venda_;
    bool mostrado_ = false;
};

// Keeps the hourglass while a call runs.
class CursorEspera {
public:
    CursorEspera();
    ~CursorEspera();
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;
};

} // namespace tarvo::pricing
