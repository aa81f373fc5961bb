#pragma once

// ":: Positivação de Vendas por Produto ::": the quantity, value and distinct customers of the
// chosen manufacturers' products sold by the chosen sellers and branches, printed or opened in
// the analysis grid (TfrmPositProdGrid).

#include "reports/product_positivation.h"
#include "reports/ui/frm_posit_prod_grid.h"
#include "reports/ui/frm_relatorio_vendas.h"

#include <QPointer>

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::reports {

class TOpcoesRelatorio;

class TrptrelPositivacaoProduto : public TfrmRelatorioVendas {
    Q_OBJECT
public:
    explicit TrptrelPositivacaoProduto(QWidget *parent = nullptr);
    explicit TrptrelPositivacaoProduto(db::Database &db, QWidget *parent = nullptr);
    static QString Caption();
    void FormShow() override;
    bool actImprimirExecute() override;
    // The routines' arguments from the filters, as Imprimir sends them.
    PRC_ERP_POSITIVACAOPRODUTO_Args Parametros() const;

    TRyCheckCombo *cxckhbxFilial = nullptr;
    TRyCheckCombo *cxckhbxFabricante = nullptr;
    TRyCheckCombo *cxckhbxVendedor = nullptr;
    TOpcoesRelatorio *wwrdgData = nullptr;
    TOpcoesRelatorio *wwrdgProdSemVenda = nullptr;
    TOpcoesRelatorio *wwrdgVisualizacao = nullptr;
    // The grid opened by the last "Grid - Análises" run.
    QPointer<TfrmPositProdGrid> ultimoGrid;

private:
    bool imprime();
};

} // namespace tarvo::reports
