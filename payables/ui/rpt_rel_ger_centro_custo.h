#pragma once

// ":: Gerencial por Centro de Custo ::": what the chosen cost centres cost per month, beside a
// comparison period, with an optional chart page.

#include "framework/ui/frm_temp_rel.h"
#include "payables/gerencial_centro_custo.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::payables {

class Tdm_pagar;

class TrptrelGerCentroCusto : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TrptrelGerCentroCusto(QWidget *parent = nullptr);
    explicit TrptrelGerCentroCusto(Tdm_pagar &dm, QWidget *parent = nullptr);
    static QString Caption(); // ":: Gerencial por Centro de Custo ::"

    void FormShow();
    bool actImprimirExecute() override;
    void chkCompararClick();
    void chkSelecionaPeriodoClick();
    // A fixed choice, or a change of the period while comparing, sets the comparison dates.
    void cxcbbPeriodoPropertiesChange();
    void wwrdgRegimeClick();

    // "(" + the checked items' codes joined by "," + ")": "()" when none is checked.
    QString ListaCentrosCusto() const;
    // What the print sends to the routines.
    PRC_ERP_GERENCIAL_CENTRODECUSTO_Args Parametros() const;

    QComboBox *cbbFilial = nullptr;
    TRyCheckCombo *cxckhbxCentroCusto = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QButtonGroup *wwrdgRegime = nullptr;
    QRadioButton *rdbDtVecto = nullptr;
    QRadioButton *rdbDtEmissao = nullptr;
    QButtonGroup *wwrdgTitulos = nullptr;
    QButtonGroup *wwrdgAgrupamento = nullptr;
    QButtonGroup *wwrdgGrafico = nullptr;
    QCheckBox *chkComparar = nullptr;
    QComboBox *cxcbbPeriodo = nullptr;
    QCheckBox *chkSelecionaPeriodo = nullptr;
    QDateEdit *wwdtpIniComparativa = nullptr;
    QLabel *lblA = nullptr;
    QDateEdit *wwdtpFimComparativa = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void monta();
    bool imprime(const PRC_ERP_GERENCIAL_CENTRODECUSTO_Args &a);
    QString textoRegime() const;

    Tdm_pagar &dm_;
    int tipoDataCompet_ = 0;
    bool mostrada_ = false;
};

} // namespace tarvo::payables
