#pragma once

// ":: Consulta Trasportadora ::": the company's carriers (NF_TRANSP) by name, plate or CNPJ.
// A double click or Enter on a row, or "Selecionar", picks the carrier and closes.

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

class TfrmConsTransp : public QWidget {
    Q_OBJECT
public:
    TfrmConsTransp(db::Database &db, int company, QWidget *parent = nullptr);

    void Pesquisa();
    void Seleciona();

    QLineEdit *edtPesquisa = nullptr;
    QTableWidget *grdTransp = nullptr;
    QPushButton *btnSelecionar = nullptr;
    QPushButton *btnFechar = nullptr;

Q_SIGNALS:
    void transportadoraEscolhida(int codigo);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    db::Database &db_;
    int company_;
};

} // namespace tarvo::invoicing
