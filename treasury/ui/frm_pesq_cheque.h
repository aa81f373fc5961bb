#pragma once

// ":: Pesquisa Cheque ::": picks one of the company's cheques by good-for date, number or the
// customer of the titles it paid. ChequeIdSelecionado is the chosen CHEQUE_ID, 0 for none.

#include "treasury/cheques.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

class TfrmPesq_Cheque : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPesq_Cheque(QWidget *parent = nullptr);
    TfrmPesq_Cheque(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Pesquisa Cheque ::"

    enum class Tipo { DataPagto, NumCheque, Cliente };
    void rdgTipoPesqClick(Tipo tipo);
    void btnPesqClick();
    void ConsultaCheque();
    // Double click or Enter in the grid: an empty list chooses nothing.
    void dbgPesqChequeDblClick();

    int ChequeIdSelecionado = 0;

    QRadioButton *rdbDataPagto;
    QRadioButton *rdbNumCheque;
    QRadioButton *rdbCliente;
    QLineEdit *mskDatIni;
    QLineEdit *mskDatFim;
    QLineEdit *edtNumCheque;
    QLineEdit *edtCli;
    QPushButton *btnPesq;
    QTableWidget *dbgPesqCheque;
    QPushButton *btnFechar;
    QStatusBar *stbPrincipal;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Tipo tipo() const;
    void mostra(const QList<ChequeLido> &cheques);

    db::Database &db_;
    QList<ChequeLido> lista_;
};

} // namespace tarvo::treasury
