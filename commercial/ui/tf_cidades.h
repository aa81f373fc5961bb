#pragma once

// ":: Cidades ::": the company's cities (TCIDADES) with their state and the price list of
// their customers, kept on a toolbar of its own. The rights are those of the main tree's
// routine "Cidades"; a new city takes the largest code of the whole table plus one.

#include "framework/db/dataset.h"

#include <QWidget>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolBar;

namespace tarvo::db {
class Database;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::commercial {

class TF_cidades : public QWidget {
    Q_OBJECT
public:
    // On the application's main connection.
    explicit TF_cidades(QWidget *parent = nullptr);
    TF_cidades(db::Database &db, QWidget *parent);
    ~TF_cidades() override;

    db::Dataset &cidades() { return cidades_; }

    void FormShow();
    // Refreshes the price-list choice.
    void FormActivate();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();

    QToolBar *tlbPrincipal = nullptr;
    QAction *actNovo = nullptr;
    QAction *actAlterar = nullptr;
    QAction *actSalvar = nullptr;
    QAction *actCancelar = nullptr;
    QAction *actExcluir = nullptr;
    QTableView *dbgCidades = nullptr;
    QLineEdit *dbeCodigo = nullptr;
    QLineEdit *dbeDescricao = nullptr;
    QComboBox *dblckUF = nullptr;
    QComboBox *dblckListaPreco = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void montaTela();
    void modoNavegacao(bool navegando);
    bool editando() const;
    int empresa() const;
    int usuario() const;

    db::Database &db_;
    db::Dataset cidades_;
    db::DatasetModel *model_ = nullptr;
    ui::DatasetEditorBinder *binder_ = nullptr;
    bool mostrada_ = false;
};

} // namespace tarvo::commercial
