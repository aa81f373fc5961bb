#pragma once

// ":: Histórico de Consultas a Orgãos de Crédito ::": the customer's credit-bureau history.
// With a customer window open, the history of the customer it edits (editable by the right
// "Principal" 5/5 ALTERAR, saved with the customer); otherwise, read-only, the history of the
// customer of the order at hand.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

class TfrmHistoricoCredito : public QDialog {
    Q_OBJECT
public:
    // `clientePedido`: COD_CLI of the order being entered, used when no customer is edited.
    TfrmHistoricoCredito(db::Database &db, int clientePedido, QWidget *parent = nullptr);

    static QString Caption();
    void FormShow();

    QPlainTextEdit *dbmmHistorico = nullptr; // the edited customer's CLIHSTCRED
    QPlainTextEdit *mmHistorico = nullptr;   // read-only, from the table
    QPushButton *btnFechar = nullptr;

private:
    db::Database &db_;
    int clientePedido_;
};

} // namespace tarvo::commercial
