#pragma once

// ":: Consulta Trasportadora ::": the company's carriers (NF_TRANSP) by name, city or plate,
// from the start of the column or, "Por Semelhança", anywhere in it. Every search and every
// move in the list tells the invoice windows the current carrier (transportadoraAtual); a
// double click or Enter on a row, or "Selecionar", picks it and closes.

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QRadioButton;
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
    QRadioButton *rdbRazaoSocial = nullptr;
    QRadioButton *rdbCidade = nullptr;
    QRadioButton *rdbPlaca = nullptr;
    QCheckBox *chkSemelhanca = nullptr;
    QTableWidget *grdTransp = nullptr;
    QPushButton *btnSelecionar = nullptr;
    QPushButton *btnFechar = nullptr;

Q_SIGNALS:
    void transportadoraEscolhida(int codigo);
    void transportadoraAtual(int codigo);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void avisaAtual();

    db::Database &db_;
    int company_;
};

} // namespace tarvo::invoicing
