#pragma once

// ":: Análise Cesta de Itens ::": a basket of one manufacturer's products over a calendar year,
// month by month with each figure's share, optionally per branch and per seller.

#include "reports/basket_analysis.h"
#include "reports/ui/frm_relatorio_vendas.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::reports {

class TOpcoesRelatorio;

class TrptrelAnaliseCestaItens : public TfrmRelatorioVendas {
    Q_OBJECT
public:
    explicit TrptrelAnaliseCestaItens(QWidget *parent = nullptr);
    explicit TrptrelAnaliseCestaItens(db::Database &db, QWidget *parent = nullptr);
    static QString Caption();
    void FormShow() override;
    bool actImprimirExecute() override;
    // The basket of the chosen manufacturer, "000-TODOS" checked.
    void cbbFabricanteChange();
    PRC_ERP_ANALISECESTAITENS_Args Parametros() const;

    QComboBox *cbbFilial = nullptr;
    TRyCheckCombo *cxckhbxVendedor = nullptr;
    TRyCheckCombo *cxckhbxTipoMovto = nullptr;
    QComboBox *cbbFabricante = nullptr;
    TRyCheckCombo *cxckhbxProdutos = nullptr;
    QDateEdit *dtpAno = nullptr;
    QCheckBox *chkQuebraFilial = nullptr;
    QCheckBox *chkQuebraVendedor = nullptr;
    TOpcoesRelatorio *wwrdgTipoData = nullptr;
    TOpcoesRelatorio *wwrdgFormatacao = nullptr;
    // Test seam: the routine's rows before they are printed.
    std::function<void(const db::RowSet &)> aoConsultar;

private:
    bool imprime();
};

} // namespace tarvo::reports
