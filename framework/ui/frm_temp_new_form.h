#pragma once

// The general template of routine windows: an MDI child with help (F1) and close, the record
// actions for descendants to give handlers, and a two-panel status bar.

#include <QWidget>

class QAction;
class QLabel;
class QStatusBar;
class QToolBar;

namespace tarvo {

class TfrmTempNewForm : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTempNewForm(QWidget *parent = nullptr);
    ~TfrmTempNewForm() override;

    QAction *actNovo = nullptr;
    QAction *actAlterar = nullptr;
    QAction *actSalvar = nullptr;
    QAction *actCancelar = nullptr;
    QAction *actExcluir = nullptr;
    QAction *actPesquisar = nullptr;
    QAction *actGrid = nullptr;
    QAction *actFechar = nullptr;
    QAction *actLocalizar = nullptr;
    QAction *actAjuda = nullptr;
    QToolBar *tlbButton = nullptr;
    QStatusBar *stbPrincipal = nullptr;
    QLabel *stbPainel0 = nullptr;
    QLabel *stbPainel1 = nullptr;

    virtual void actFecharExecute();
    virtual void actAjudaExecute();

protected:
    // The body of the window for descendants.
    QWidget *body() const { return body_; }
    void showEvent(QShowEvent *event) override;

private:
    QWidget *body_ = nullptr;
};

} // namespace tarvo
