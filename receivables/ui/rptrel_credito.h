#pragma once

// ":: Assiduidade(Rating) ::" and ":: Limite de Crédito dos Clientes ::", two members of the
// receivables report family.

#include "receivables/ui/rptrel_debitos.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tarvo::receivables {

class TrptrelAssiduidade : public RelatorioReceber {
    Q_OBJECT
public:
    explicit TrptrelAssiduidade(QWidget *parent = nullptr);
    explicit TrptrelAssiduidade(db::Database &db, QWidget *parent = nullptr);
    static QString Caption();
    void FormShow() override;
    bool actImprimirExecute() override;

    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbVendedor = nullptr;
    QComboBox *cbbCondPagto = nullptr;
    QGroupBox *wwrdgOrdem = nullptr;
    QGroupBox *wwrdgTipoOrdem = nullptr;
    QGroupBox *wwrdgAgrupamento = nullptr;
    QGroupBox *wwrdgClientes = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QDateEdit *wwdtpDataBase = nullptr;
    QSpinBox *spDiasInadq = nullptr;
};

class TrptrelLimiteCredito : public RelatorioReceber {
    Q_OBJECT
public:
    explicit TrptrelLimiteCredito(QWidget *parent = nullptr);
    explicit TrptrelLimiteCredito(db::Database &db, QWidget *parent = nullptr);
    static QString Caption();
    void FormShow() override;
    void EcliExit();
    void EcliChange();
    void btnPesquisarClick();
    void wwrdgRegCreditoClick();
    bool actImprimirExecute() override;

    QLineEdit *Ecli = nullptr;
    QLineEdit *Enome = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QComboBox *cbbVendedor = nullptr;
    QLineEdit *edtSetor = nullptr;
    QComboBox *cbbCondPagto = nullptr;
    QComboBox *cbbCidade = nullptr;
    QGroupBox *wwrdgCliente = nullptr;
    QGroupBox *wwrdgOrdem = nullptr;
    QGroupBox *wwrdgRegCredito = nullptr;
    QDateEdit *wwdtpRegCred = nullptr;
    QCheckBox *chkValLimCred = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
};

} // namespace tarvo::receivables
