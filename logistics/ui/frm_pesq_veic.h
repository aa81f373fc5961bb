#pragma once

// ":: Pesquisar Veiculo ::": picks one of the company's vehicles by its model; the list follows
// the text as it is after each key.

#include "logistics/regras/lancamento_evento.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TfrmPesqVeic : public QDialog {
    Q_OBJECT
public:
    TfrmPesqVeic(db::Database &db, QWidget *parent = nullptr);

    void Pesquisa();
    // The current row becomes the choice and the dialog closes (none for an empty list).
    void Escolhe();
    const std::optional<VeiculoEscolhido> &escolhido() const { return escolhido_; }

    QLineEdit *edtVeiculo = nullptr;
    QTableWidget *grdVeiculos = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Database &db_;
    QList<VeiculoEscolhido> lista_;
    std::optional<VeiculoEscolhido> escolhido_;
};

} // namespace tarvo::logistics
