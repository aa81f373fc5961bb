#pragma once

// ":: Razonete Clientes ::": a running-balance ledger per customer over a period.

#include "framework/ui/frm_temp_rel.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

class TrptrelRazoneteCliente : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TrptrelRazoneteCliente(QWidget *parent = nullptr);
    explicit TrptrelRazoneteCliente(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Razonete Clientes ::"

    void FormShow();
    void EcliExit();
    void btnPesquisarClick();
    bool actImprimirExecute() override;

    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbVendedor = nullptr;
    QLineEdit *Ecli = nullptr;
    QLineEdit *Enome = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QCheckBox *chkDtBase = nullptr;
    QDateEdit *wwdtpckDtBase = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
};

} // namespace tarvo::receivables
