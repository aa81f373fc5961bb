#pragma once

// ":: Colaboradores ::" and ":: Tipo de Despesa ::" of the department personnel: plain windows
// with their own toolbar over the current company's rows; the routine's rights ("Depto
// Pessoal") applied on open and checked again by the rules on every write. Codes are given at
// the save.

#include "hr/tdm_rh.h"

#include <QWidget>

class QAction;
class QLineEdit;
class QTableView;
class QToolBar;

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::hr {

// The shared toolbar, grid and insert/alter flags.
class JanelaDp : public QWidget {
    Q_OBJECT
public:
    QAction *Novo = nullptr;
    QAction *Alterar = nullptr;
    QAction *Salvar = nullptr;
    QAction *Cancelar = nullptr;
    QAction *Excluir = nullptr;
    QAction *Fechar = nullptr;
    QTableView *grade = nullptr;
    bool inserindo() const { return inserindo_; }
    bool alterando() const { return alterando_; }

protected:
    JanelaDp(const QString &nome, const QString &caption, int item, QWidget *parent);
    // The toolbar and grid above, the record's editors in `form` below.
    void monta(db::Dataset &lista, QWidget *form);
    void editando(bool sim);
    void keyPressEvent(QKeyEvent *event) override;

    TdmDeptoPessoal dm_;
    db::DatasetModel *modelo_ = nullptr;
    bool inserindo_ = false;
    bool alterando_ = false;

private:
    int item_;
};

class TfrmDpColaborador : public JanelaDp {
    Q_OBJECT
public:
    explicit TfrmDpColaborador(QWidget *parent = nullptr);
    ~TfrmDpColaborador() override;
    static QString Caption(); // ":: Colaboradores ::"

    void FormShow();
    void NovoExecute();
    void AlterarExecute();
    void SalvarExecute();
    void CancelarExecute();
    void ExcluirExecute();
    void dbeNomeExit();

    QLineEdit *dbeCodigo = nullptr;
    QLineEdit *dbeNome = nullptr;
    QLineEdit *dbeTelefone = nullptr;
    QLineEdit *dbeSalario = nullptr;
    QLineEdit *dbeAdmissao = nullptr;
    QLineEdit *dbeDemissao = nullptr;
    QLineEdit *dbeCodCli = nullptr;

private:
    void mostraAtual();
};

class TfrmDpTipoDespesa : public JanelaDp {
    Q_OBJECT
public:
    explicit TfrmDpTipoDespesa(QWidget *parent = nullptr);
    static QString Caption(); // ":: Tipo de Despesa ::"

    void FormShow();
    void NovoExecute();
    void AlterarExecute();
    void SalvarExecute();
    void CancelarExecute();
    void ExcluirExecute();

    QLineEdit *dbeCodigo = nullptr;
    QLineEdit *dbeNome = nullptr;

private:
    void mostraAtual();
};

} // namespace tarvo::hr
