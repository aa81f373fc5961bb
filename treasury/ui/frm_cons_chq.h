#pragma once

// ":: Consultar Cheque ::": the company's available cheques (STATUS "0") by good-for date, bank,
// agency, account or number; each one chosen is handed back as a payment line of the payment
// form CodFormaPagamentoCheque to IncluiLinha (the payables settlement appends it, refusing a
// cheque already among its lines). The dialog stays open for the next cheque.

#include "treasury/cheques.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

class TfrmConsChq : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConsChq(QWidget *parent = nullptr);
    TfrmConsChq(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Consultar Cheque ::"

    enum class Criterio { DataPagto, Banco, Agencia, ContaCorrente, NumCheque };
    void rdgTipoConsClick(Criterio criterio);
    void btnPesqClick();
    // Double click or Enter: the row's cheque handed to IncluiLinha; its refusal is shown.
    void dbgConsDblClick();

    int CodFormaPagamentoCheque = 0;
    std::function<void(const LinhaPagamentoCheque &)> IncluiLinha;

    QList<QRadioButton *> rdgTipoCons;
    QLineEdit *mskDatIni;
    QLineEdit *mskDatFim;
    QLineEdit *edtCodBanco;
    QLineEdit *edtAgencia;
    QLineEdit *edtContaCorrente;
    QLineEdit *edtNumCheque;
    QPushButton *btnPesq;
    QTableWidget *dbgCons;
    QPushButton *btnFechar;
    QStatusBar *stbPrincipal;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Criterio criterio() const;
    QLineEdit *editDoCriterio(Criterio c) const;

    db::Database &db_;
    QList<ChequeLido> lista_;
};

} // namespace tarvo::treasury
