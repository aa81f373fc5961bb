#pragma once

// The older data-window template: a record toolbar whose buttons follow browse and edit mode,
// and the pending-insert and pending-change marks kept in the tags of the Novo and Alterar
// buttons (1 pending, 0 none).

#include <QWidget>

class QAction;
class QLabel;
class QPushButton;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace tarvo {

class TfrmModeloDados : public QWidget {
    Q_OBJECT
public:
    explicit TfrmModeloDados(QWidget *parent = nullptr);
    ~TfrmModeloDados() override;

    QAction *Novo = nullptr;
    QAction *Alterar = nullptr;
    QAction *Salvar = nullptr;
    QAction *Cancelar = nullptr;
    QAction *Excluir = nullptr;
    QAction *Pesquisar = nullptr;
    QAction *Imprimir = nullptr;
    QToolBar *tlbDados = nullptr;
    QToolButton *tbNovo = nullptr;
    QToolButton *tbAlterar = nullptr;
    QToolButton *tbSalvar = nullptr;
    QToolButton *tbCancelar = nullptr;
    QToolButton *tbExcluir = nullptr;
    QToolButton *tbPesquisar = nullptr;
    QToolButton *tbImprimir = nullptr;
    QPushButton *btnFechar = nullptr;
    QStatusBar *stbPrincipal = nullptr;

    void SetBrowseMode(bool browse);
    virtual bool ValidateSave();

    virtual void NovoExecute();
    virtual void AlterarExecute();
    virtual void SalvarExecute();
    virtual void CancelarExecute();
    virtual void ExcluirExecute();
    virtual void PesquisarExecute() {}
    virtual void ImprimirExecute() {}

    // The tags: 1 pending, 0 none.
    int tagNovo() const;
    int tagAlterar() const;

protected:
    QWidget *body() const { return body_; }
    void showEvent(QShowEvent *event) override;

private:
    void setTags(int novo, int alterar);
    QWidget *body_ = nullptr;
};

} // namespace tarvo
