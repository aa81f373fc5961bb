#pragma once

// ":: Relatório Calculadora de Impostos ::": for the products of chosen price lists, the taxes
// one unit bears sold from a branch under one CFOP, state and fiscal treatment, as the tax
// calculator works them out.

#include "framework/ui/frm_temp_new_form.h"
#include "reports/tax_calculator_report.h"

class QAction;
class QComboBox;

namespace tarvo {
class TRyCheckCombo;
}
namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

class TOpcoesRelatorio;

class TfrmRelCalculadoraImpostos : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmRelCalculadoraImpostos(QWidget *parent = nullptr);
    explicit TfrmRelCalculadoraImpostos(db::Database &db, QWidget *parent = nullptr);
    static QString Caption();
    void FormShow();
    // The treatments of the chosen CFOP, none chosen.
    void cbbCfopChange();
    void LimpaListas();
    bool actImprimirExecute();
    PRC_ERP_RELATORIO_CALCULADORA_IMPOSTOS_Args Parametros() const;

    QComboBox *cbbFilial = nullptr;
    TRyCheckCombo *cxckhbxListaPreco = nullptr;
    QComboBox *cbbCfop = nullptr;       // each item: "CFOP - Descrição - UF"
    QComboBox *cbbTratamento = nullptr; // each item: "code - description", empty at start
    TOpcoesRelatorio *wwrdgContribuinte = nullptr;
    TOpcoesRelatorio *wwrdgCliente = nullptr;
    QAction *actImprimir = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool imprime();
    db::Database &db_;
    QList<CfopCalculadora> cfops_;
    bool shown_ = false;
};

} // namespace tarvo::reports
