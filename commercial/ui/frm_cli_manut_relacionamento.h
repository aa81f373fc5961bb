#pragma once

// ":: Manutenção - Relacionamento ::": the customer's relationship messages, read-only, with
// the deletion of one message from the customer window's pending batch (it reaches the table
// when the customer is saved and comes back when the customer's edit is cancelled).

#include <QDialog>

class QAction;
class QPushButton;
class QTableView;

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::commercial {

class TfrmCliManutRelacionamento : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCliManutRelacionamento(db::Dataset &relacionamento, QWidget *parent = nullptr);
    ~TfrmCliManutRelacionamento() override;

    static QString Caption();
    // The open window, if any.
    static TfrmCliManutRelacionamento *instance();

    // What the customer window's "Manutenção" does: without messages "Não há registros para
    // manutenção!"; otherwise the first message current, the usage row written and the window
    // shown modally. False when there was nothing to maintain.
    static bool Executa(db::Database &db, db::Dataset &relacionamento, QWidget *parent);

    void cxbtnDeletarClick();

    QTableView *dbgRelacionamento = nullptr;
    QPushButton *cxbtnDeletar = nullptr;
    QAction *actFechar = nullptr;
    QAction *actAjuda = nullptr;

private:
    db::Dataset &rel_;
};

} // namespace tarvo::commercial
