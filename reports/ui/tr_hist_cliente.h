#pragma once

// ":: Histórico do Cliente ::": a customer's orders in a period, by branch, movement types and
// order or delivery date, with monthly subtotals.

#include "sales/ui/f_con_cliente.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

class TOpcoesRelatorio;

class TR_Hist_cliente : public QWidget {
    Q_OBJECT
public:
    explicit TR_Hist_cliente(QWidget *parent = nullptr);
    explicit TR_Hist_cliente(db::Database &db, QWidget *parent = nullptr);
    ~TR_Hist_cliente() override;
    static QString Caption();

    // A code typed: the company's customer's trade name, false after "Cliente não cadastrado";
    // none typed: the customer lookup opened beside the window.
    bool Edit1Exit();
    // "&Imprime": true once previewed.
    bool btnImprimeClick();
    sales::TF_conCliente *consulta() const { return consulta_; }

    QLineEdit *Edit1 = nullptr;
    QLineEdit *DBEdit1 = nullptr;
    QComboBox *cbdiv = nullptr;
    TRyCheckCombo *cxckhbxTipoMovto = nullptr;
    TOpcoesRelatorio *wwrdgTipoData = nullptr;
    QCheckBox *chkCancelados = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QPushButton *btnImprime = nullptr;
    QPushButton *btnAjuda = nullptr;
    QPushButton *btnFechar = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *stbPainel0 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool imprime();
    void tomaClienteDaConsulta();
    db::Database &db_;
    QPointer<sales::TF_conCliente> consulta_;
};

} // namespace tarvo::reports
