#pragma once

// ":: Títulos em Aberto ::": the filters of the open-titles report, its routine and its two
// layouts (with "Imp.Romaneios" "Sim", the load and collection-route numbers).

#include "framework/ui/frm_temp_rel.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo {
class TRyCheckCombo;
}
namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

class TUR_rptrelTitAberto : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TUR_rptrelTitAberto(QWidget *parent = nullptr);
    explicit TUR_rptrelTitAberto(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Títulos em Aberto ::"

    void FormShow();
    bool actImprimirExecute() override;
    bool ValidaFiltros();
    void EcliExit();
    void EcliChange();
    // The customer search window; its customer locks the seller list.
    void actPesquisarExecute();
    void wwrdgRegCreditoClick();

    QComboBox *cbbFilial = nullptr;
    QLineEdit *Ecli = nullptr;
    QLineEdit *Enome = nullptr;
    QPushButton *btnPesquisar = nullptr;
    TRyCheckCombo *cxckhbxVendedor = nullptr;
    QLineEdit *edtSetor = nullptr;
    QComboBox *cbbCondPagto = nullptr;
    TRyCheckCombo *cxckhbxCidade = nullptr;
    QComboBox *cbbTipoDoc = nullptr;
    QGroupBox *wwrdgCliente = nullptr;
    QGroupBox *wwrdgOrdem = nullptr;
    QGroupBox *wwrdgRegCredito = nullptr;
    QGroupBox *wwrdgImpRomaneios = nullptr;
    QGroupBox *wwrdgBoletos = nullptr;
    QRadioButton *rbtTitAbe = nullptr;
    QRadioButton *rbtTitAbeCliInativo = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QLabel *lblRegCred = nullptr;
    QDateEdit *wwdtpRegCred = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
};

} // namespace tarvo::receivables
