#pragma once

// The older register windows of classes (TF_classes), brands (TF_marcas), units (TF_unidades)
// and makers (TF_fabricante): small fixed windows over the stock data module's client datasets,
// whose posts and deletes reach the tables at once. One toolbar logic with two marks
// (inserting, altering); each class adds what it edits. The rules are in
// catalogue/side_registers.h; rows in use by products are not deleted.

#include "catalogue/side_registers.h"

#include <QWidget>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolBar;
class QVBoxLayout;

namespace tarvo::db {
class Dataset;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::stock {
class Tdm_est;
}

namespace tarvo::catalogue {

class TF_CadastroAntigo : public QWidget {
    Q_OBJECT
public:
    ~TF_CadastroAntigo() override;

    Cadastro cadastro() const { return cadastro_; }
    db::Dataset &rows() const { return rows_; }
    bool openedDataset() const { return openedDataset_; }
    int insertMode() const { return insertMode_; }
    int alterMode() const { return alterMode_; }

    void FormShow();
    void novoExecute();
    void alterarExecute();
    void salvarExecute();
    void CancelarExecute();
    void excluirExecute();
    void btnFecharClick();

    QToolBar *ToolBar1 = nullptr;
    QAction *novo = nullptr;
    QAction *alterar = nullptr;
    QAction *salvar = nullptr;
    QAction *Cancelar = nullptr;
    QAction *excluir = nullptr;
    QAction *Pesquisa = nullptr;
    QAction *Imprimir = nullptr;
    QTableView *DBGrid1 = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDes = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    // est: the module worked on; none: the program's, or one of its own when the program has
    // none to share.
    TF_CadastroAntigo(Cadastro cadastro, stock::Tdm_est *est, QWidget *parent);

    void addEditor(QWidget *editor);
    int currentCompany() const;
    stock::Tdm_est &est() const { return est_; }

    // The window's own fields of a new row and what it reads back (defaults: nothing).
    virtual void newRow() {}
    virtual void showRow() {}
    // false: a further required field is missing (message shown).
    virtual bool checkFields() { return true; }
    // Writes the window's further editors into the row, just before the save.
    virtual void writeRow() {}
    virtual void afterSave() {}

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setBrowsing(bool browsing);
    bool ask(const QString &question);
    void refusal(const QString &message);

    Cadastro cadastro_;
    std::unique_ptr<stock::Tdm_est> ownModule_;
    stock::Tdm_est &est_;
    db::Dataset &rows_;
    db::DatasetModel *model_ = nullptr;
    QVBoxLayout *editors_ = nullptr;
    QString previousSql_;
    bool openedDataset_ = false;
    int insertMode_ = 0;
    int alterMode_ = 0;
};

class TF_classes : public TF_CadastroAntigo {
    Q_OBJECT
public:
    explicit TF_classes(QWidget *parent = nullptr);
    TF_classes(stock::Tdm_est &est, QWidget *parent = nullptr);

    QCheckBox *chkImpEtiq = nullptr;  // IMP_ETIQ
    QCheckBox *chkImpLista = nullptr; // IMP_LISTA

protected:
    void newRow() override;
    void showRow() override;
    void afterSave() override;

private:
    void build();
};

class TF_marcas : public TF_CadastroAntigo {
    Q_OBJECT
public:
    explicit TF_marcas(QWidget *parent = nullptr);
    TF_marcas(stock::Tdm_est &est, QWidget *parent = nullptr);
};

class TF_unidades : public TF_CadastroAntigo {
    Q_OBJECT
public:
    explicit TF_unidades(QWidget *parent = nullptr);
    TF_unidades(stock::Tdm_est &est, QWidget *parent = nullptr);

protected:
    void newRow() override;
};

class TF_fabricante : public TF_CadastroAntigo {
    Q_OBJECT
public:
    explicit TF_fabricante(QWidget *parent = nullptr);
    TF_fabricante(stock::Tdm_est &est, QWidget *parent = nullptr);

    QComboBox *cmbHabCompras = nullptr; // HAB_PARA_COMPRAS

protected:
    void newRow() override;
    void showRow() override;
    bool checkFields() override;
    void afterSave() override;

private:
    void build();
};

// Registers TF_classes, TF_marcas, TF_unidades, TF_fabricante and TF_grupos (tf_grupos.h) by
// class name, so that the older product window's shortcuts open them.
void registerOlderRegisterWindows();

} // namespace tarvo::catalogue
