#pragma once

// ":: Ficha Financeira ::": the branch's employee, a period and a status select the sheet's
// entries ("Vales") and the orders of the employee's customer account in that period
// ("Ped.Venda"); ":: Detalhe da Ficha Financeira ::" keys new entries, each numbered at its
// post; "Pesquisar Colaborador" picks an employee of the branch. Rights: "Depto Pessoal" 1/2.

#include "hr/tdm_rh.h"

#include <QDialog>
#include <QWidget>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::hr {

class TfrmDetFichaFinanc : public QDialog {
    Q_OBJECT
public:
    TfrmDetFichaFinanc(int filial, int colaborador, QWidget *parent = nullptr);
    void btnAdicionarClick();
    // "Alterar": the dialog edits that stored entry instead of adding new ones.
    void editaLancamento(int seq, int tipo, const QDate &data, double valor, int status);
    QList<int> gravados; // the SEQ of each entry this dialog stored

    QComboBox *cbbTipo = nullptr;
    QLineEdit *edtData = nullptr;
    QLineEdit *edtValor = nullptr;
    QComboBox *cbbStatus = nullptr;
    QPushButton *btnAdicionar = nullptr;

private:
    int filial_;
    int colaborador_;
    int seq_ = 0;
};

class TfrmDpPesqColaborador : public QDialog {
    Q_OBJECT
public:
    TfrmDpPesqColaborador(int filial, QWidget *parent = nullptr);
    void pesquisa();
    int codigo = 0;
    QString nome;

    QLineEdit *edtCol = nullptr;
    QComboBox *cbbSemelhanca = nullptr;
    QTableWidget *dbgPesCol = nullptr;

private:
    int filial_;
};

class TfrmDpFichaFinanc : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDpFichaFinanc(QWidget *parent = nullptr);
    ~TfrmDpFichaFinanc() override;
    static QString Caption(); // ":: Ficha Financeira ::"

    void edtCodColExit();
    void btnPesqColClick();
    void btnPesqDesItnClick();
    void actIncluirExecute();
    void NovoExecute();
    void AlterarExecute();
    void ExcluirExecute();
    int filial() const;

    QComboBox *cbbFilial = nullptr;
    QLineEdit *edtCodCol = nullptr;
    QLineEdit *edtNomeCol = nullptr;
    QLineEdit *edtDataIni = nullptr;
    QLineEdit *edtDataFim = nullptr;
    QComboBox *cbbStatus = nullptr;
    QPushButton *btnPesqCol = nullptr;
    QPushButton *btnPesqDesItn = nullptr;
    QPushButton *btnIncluir = nullptr;
    QAction *actIncluir = nullptr;
    QAction *Novo = nullptr;
    QAction *Alterar = nullptr;
    QAction *Excluir = nullptr;
    QAction *Fechar = nullptr;
    QTabWidget *pgcFicha = nullptr;
    QTableView *dbgVales = nullptr;
    QTableView *dbgPedidos = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TdmDeptoPessoal dm_;
    db::DatasetModel *vales_ = nullptr;
    db::DatasetModel *pedidos_ = nullptr;
    std::optional<int> codCli_;
};

} // namespace tarvo::hr
