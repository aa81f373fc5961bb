#pragma once

// ":: Consulta de Clientes ::": the modal customer lookup. It lists the current company's
// customers by trade name or code; Enter in the search box or the grid confirms the current
// customer and closes the window accepted. The choice stays in CodCli and NomeFantasia (the
// main data module's customer record is not reachable from this area).

#include "framework/db/dataset.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;
class QTableView;

namespace tarvo::db {
class Database;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::sales {

class TF_conCliente : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int CodCli READ CodCli)
    Q_PROPERTY(QString NomeFantasia READ NomeFantasia)
public:
    // On the application's main connection.
    explicit TF_conCliente(QWidget *parent = nullptr);
    TF_conCliente(db::Database &db, QWidget *parent);
    ~TF_conCliente() override;

    int CodCli() const { return codCli_; }
    const QString &NomeFantasia() const { return nomeFantasia_; }

    void Pesquisa();
    // Confirms the current customer (nothing with an empty list).
    void Escolhe();

    db::Dataset cdsClientes;
    QRadioButton *rdbNome = nullptr;
    QRadioButton *rdbCodigo = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QTableView *grdClientes = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::DatasetModel *model_ = nullptr;
    int codCli_ = 0;
    QString nomeFantasia_;
};

} // namespace tarvo::sales
