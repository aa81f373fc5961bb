#pragma once

// The expense-account search of the cost windows (":: Pesquisa Despesas ::"): the company's
// expense accounts by code or description; the caller reads the chosen row after it closes.

#include "framework/db/row_set.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

class TfrmCustoPesqDesp : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCustoPesqDesp(db::Database &db, QWidget *parent = nullptr);

    void Pesquisa();
    // The chosen account's COD_CONTA; none when the list is empty.
    std::optional<int> escolhida() const;

    // Shows the dialog modally and returns the chosen account. Tests replace the way it is
    // shown (the dialog is given to `escolha`, which fills and closes it).
    static std::optional<int> Escolhe(db::Database &db, QWidget *parent);
    static void setEscolha(std::function<void(TfrmCustoPesqDesp &)> escolha);

    QRadioButton *rdbCodigo = nullptr;
    QRadioButton *rdbDescricao = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QCheckBox *ckbPorSemelhanca = nullptr;
    QCheckBox *ckbTodosRegistros = nullptr;
    QTableWidget *grdPesquisa = nullptr;

private:
    db::Database &db_;
};

} // namespace tarvo::reports
