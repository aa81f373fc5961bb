#pragma once

// The windows of the stock side registers (stock/side_registers.h): types, packagings, scale
// sectors and stock sectors. One layout and one toolbar logic; each class adds its editors.
// They list and edit the current company's rows of the stock data module's register dataset,
// which writes every post and delete to the database. A window that opened the dataset closes
// it again when it closes; the window frees itself.

#include "framework/db/dataset.h"
#include "stock/side_registers.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;
class QToolBar;
class QVBoxLayout;

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::stock {

class Tdm_est;

// What must follow a stock-sector change (the main data module's stock-sector look-up).
void setStockSectorsChangedHook(std::function<void()> stockSectorsChanged);

// Registers TF_tipos, TF_Embalagem, TF_local and TF_SetorEstoque by class name.
void registerSideRegisterWindows();

class TF_SideRegister : public QWidget, private db::DatasetObserver {
    Q_OBJECT
public:
    ~TF_SideRegister() override;

    SideRegister kind() const { return kind_; }
    const SideRegisterInfo &info() const { return sideRegisterInfo(kind_); }
    db::Dataset &rows() const { return rows_; }
    bool openedDataset() const { return openedDataset_; }
    // The insert and alter marks, 0 or 1.
    int insertMode() const { return insertMode_; }
    int alterMode() const { return alterMode_; }

    void FormShow();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();

    QToolBar *ToolBar1 = nullptr;
    QAction *actNovo = nullptr;
    QAction *actAlterar = nullptr;
    QAction *actSalvar = nullptr;
    QAction *actCancelar = nullptr;
    QAction *actExcluir = nullptr;
    QAction *actPesquisa = nullptr;
    QAction *actImprimir = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QTableView *grdRegistros = nullptr;
    QPushButton *btnFechar = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *lblUnidade = nullptr; // the status bar's second panel

protected:
    // own: a module of its own, when the program has none to share.
    TF_SideRegister(SideRegister kind, Tdm_est &est, QWidget *parent,
                    std::unique_ptr<Tdm_est> own = {});

    // Where the editors below the description go.
    void addEditorRow(QWidget *editor);
    int currentCompany() const;

    // What each register does with its editors (defaults: the unbound description edit).
    virtual void editorsAfterNew();
    virtual void editorsAfterAlter();
    virtual void editorsToRow();
    virtual void editorsAfterSave();
    virtual void editorsAfterCancel();
    virtual void editorsAfterDelete();
    virtual void afterSave() {}
    // The current row changed or was read again: bound editors show it.
    virtual void showRow() {}

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void datasetNotice(db::Dataset &dataset, db::DatasetNotice notice, int row) override;
    void datasetDestroyed(db::Dataset &dataset) override;
    void setBrowsing(bool browsing);
    void refreshCode();

    SideRegister kind_;
    std::unique_ptr<Tdm_est> ownModule_;
    db::Dataset &rows_;
    db::DatasetModel *model_ = nullptr;
    QVBoxLayout *editors_ = nullptr;
    bool openedDataset_ = false;
    bool attached_ = false;
    int insertMode_ = 0;
    int alterMode_ = 0;
};

class TF_tipos : public TF_SideRegister {
    Q_OBJECT
public:
    explicit TF_tipos(Tdm_est &est, QWidget *parent = nullptr, std::unique_ptr<Tdm_est> own = {});
};

class TF_Embalagem : public TF_SideRegister {
    Q_OBJECT
public:
    explicit TF_Embalagem(Tdm_est &est, QWidget *parent = nullptr,
                          std::unique_ptr<Tdm_est> own = {});
};

// Scale sectors: the stock locations of CE_LOCAL.
class TF_local : public TF_SideRegister {
    Q_OBJECT
public:
    explicit TF_local(Tdm_est &est, QWidget *parent = nullptr, std::unique_ptr<Tdm_est> own = {});

    QCheckBox *chkHabCaptPeso = nullptr; // HAB_CAPTPESO_SEPAUT

protected:
    void editorsAfterAlter() override;
    void editorsToRow() override;
    void editorsAfterSave() override;
    void editorsAfterCancel() override;
};

class TF_SetorEstoque : public TF_SideRegister {
    Q_OBJECT
public:
    explicit TF_SetorEstoque(Tdm_est &est, QWidget *parent = nullptr,
                             std::unique_ptr<Tdm_est> own = {});

    QLineEdit *edtAbrev = nullptr;         // SETOR_ABREV
    QCheckBox *chkConsSeparacao = nullptr; // CONS_SEPARACAOCXAPAL
    QComboBox *cmbFilial = nullptr;        // COD_FIL, the company's branches

protected:
    void editorsAfterNew() override;
    void editorsAfterAlter() override;
    void editorsToRow() override;
    void editorsAfterSave() override;
    void editorsAfterCancel() override;
    void editorsAfterDelete() override;
    void afterSave() override;
    void showRow() override;

private:
    void setEditable(bool editable);
};

} // namespace tarvo::stock
