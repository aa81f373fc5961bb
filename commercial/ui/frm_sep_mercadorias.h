#pragma once

// ":: Sep. Mercadorias ::": prints on the user's text printer the goods one stock sector must
// separate for the orders and invoices delivered in a period, and marks the printed items;
// "Reimpressão" prints the marked ones again.

#include "commercial/separacao_mercadorias.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

class TfrmSepMercadorias : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSepMercadorias(QWidget *parent = nullptr);
    TfrmSepMercadorias(db::Database &db, QWidget *parent);
    ~TfrmSepMercadorias() override;

    static QString Caption();

    void btnImprimirClick();
    void btnReimpressaoClick();
    // Leaving the end date with the start after it.
    void dtpFinalExit();

    QComboBox *cbbSetorEstoque = nullptr;
    QDateEdit *dtpInicio = nullptr;
    QDateEdit *dtpFinal = nullptr;
    QRadioButton *rdbAnalitico = nullptr;
    QRadioButton *rdbSintetico = nullptr;
    QRadioButton *rdbAmbos = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnReimpressao = nullptr;
    QPushButton *btnAjuda = nullptr;
    QPushButton *btnFechar = nullptr;
    QLabel *stbStatus = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void carregaSetores();
    bool periodoValido();
    void imprime(ModoSeparacao modo);

    db::Database &db_;
};

} // namespace tarvo::commercial
