#pragma once

// ":: Consulta de Clientes ::": the customer lookup most windows open. It searches the current
// company's customers as the user types (trade name, company name, tax number or code, "begins
// with" or "Por Semelhança"), keeps the loaded customer in tbCliente and hands back its key.
// Enter in the search box loads the current row and closes the window accepted; a double click
// or Enter in the grid also confirms the row (Confirmado()). The caller says who opened the
// lookup (the seller limit follows it) and may limit it to one seller's customers; a
// non-seller reopening the lookup finds the previous results.

#include "framework/db/dataset.h"
#include "sales/consulta_cliente.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStatusBar;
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
    TF_conCliente(db::Database &db, ModoConsultaCliente modo, QWidget *parent);
    ~TF_conCliente() override;

    // The loaded customer (0: none); in the returns mode only a confirmed row counts.
    int CodCli() const;
    QString NomeFantasia() const;
    // A row was confirmed by a double click or Enter in the grid (the result list's flag 99).
    bool Confirmado() const { return confirmado_; }
    ModoConsultaCliente Modo() const { return modo_; }

    // Only the customers of this seller as first, second or third seller (0: none).
    void DefineVendedorCarteira(int vendedor) { vendedorCarteira_ = vendedor; }
    // Called with each customer the lookup loads (the boleto windows' code field).
    void DefineAoCarregarCliente(std::function<void(int)> callback)
    {
        aoCarregarCliente_ = std::move(callback);
    }

    // A new search with the current text (BuscaClientes with a key that searches).
    void Pesquisa();
    // Confirms the current customer (nothing with an empty list).
    void Escolhe();
    // Loads the customer of the list's current row into tbCliente.
    void CarregaCliente();

    // Tests only: the next opening finds no previous results.
    static void EsqueceUltimaPesquisa();

    db::Dataset adodtsConsultaCliente;
    db::Dataset tbCliente;
    // The older names of the result list and the controls, kept for the callers that use them.
    db::Dataset &cdsClientes = adodtsConsultaCliente;

    QRadioButton *rbfantasia = nullptr;
    QRadioButton *rbrazao = nullptr;
    QRadioButton *rbcnpj = nullptr;
    QRadioButton *rbcodigo = nullptr;
    QCheckBox *cbsemel = nullptr;
    QLineEdit *Epesq = nullptr;
    QTableView *DBGrid1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QRadioButton *&rdbNome = rbfantasia;
    QRadioButton *&rdbCodigo = rbcodigo;
    QLineEdit *&edtPesquisa = Epesq;
    QTableView *&grdClientes = DBGrid1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void BuscaClientes(int key);
    CampoConsultaCliente campo() const;
    void aplicaColunas(bool razaoPrimeiro);

    db::Database &db_;
    ModoConsultaCliente modo_ = ModoConsultaCliente::Geral;
    db::DatasetModel *model_ = nullptr;
    UsuarioConsultaCliente usuario_;
    bool tresDigitos_ = false;
    bool confirmado_ = false;
    int vendedorCarteira_ = 0;
    std::function<void(int)> aoCarregarCliente_;
};

} // namespace tarvo::sales
