#pragma once

// A small lookup of the company's customers or suppliers by trade name, for the registers'
// code fields (the areas' own lookup windows live in libraries these registers do not link).

#include "admin/cadastro_filiais.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::admin::ui {

// The company's customers (type 1) or suppliers (type 2) by trade name; Enter or a
// double-click in the grid takes the row.
class TfrmPesqClienteOuFornecedor : public QDialog {
    Q_OBJECT
public:
    TfrmPesqClienteOuFornecedor(db::Database &db, int empresa, int tipo,
                                QWidget *parent = nullptr);
    void Pesquisa();
    void Escolhe();
    std::optional<ClienteOuFornecedor> Escolhido() const { return escolhido_; }

    QLineEdit *edtPesq = nullptr;
    QTableWidget *grdPesq = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Database &db_;
    int empresa_;
    int tipo_;
    QList<ClienteOuFornecedor> linhas_;
    std::optional<ClienteOuFornecedor> escolhido_;
};

} // namespace tarvo::admin::ui
