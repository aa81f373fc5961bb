#pragma once

// ":: Consulta Movimento Entrada ::": a modal search over the company's incoming movements
// (CE_MOVIM). The caller reads the chosen row after it closes; nothing chosen when the list is
// empty or the window was closed without a choice.

#include "invoicing/nota_digitada_referencias.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

class TfrmPesqMovEntrada : public QDialog {
    Q_OBJECT
public:
    TfrmPesqMovEntrada(db::Database &db, int empresa, QWidget *parent = nullptr);
    static QString Caption();

    // Lists the movements the search text narrows to (all of them for an empty text).
    void Pesquisa();
    // Chooses the current row and closes; with an empty list nothing is chosen.
    void Escolhe();
    const std::optional<MovimentoEntrada> &escolhido() const { return escolhido_; }

    QLineEdit *edtPesquisa = nullptr;
    QTableWidget *grdMovimentos = nullptr;

private:
    db::Database &db_;
    int empresa_;
    std::vector<MovimentoEntrada> linhas_;
    std::optional<MovimentoEntrada> escolhido_;
};

} // namespace tarvo::invoicing
