#pragma once

// Choosing the stock sector of a listed product: the company's sectors with their
// abbreviations; "&Confirmar" chooses the current one.

#include <QDialog>

#include <optional>

class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::inventory {

class TfrmSetorEstoque : public QDialog {
    Q_OBJECT
public:
    struct Setor {
        int codigo = 0;
        QString abreviacao;
    };
    TfrmSetorEstoque(db::Database &db, int company, QWidget *parent = nullptr);
    std::optional<Setor> escolhido() const { return escolhido_; }
    QTableWidget *grdSetores = nullptr;
    void btnConfirmarClick();

private:
    std::optional<Setor> escolhido_;
};

} // namespace tarvo::inventory
