#pragma once

// TfrmPositProdGrid, ":: Positivação de Vendas por Produto ::": the product positivation result
// in the pivot grid, with the report's total of positivated customers; it keeps its own copy of
// both, so it outlives the report window that opened it.

#include "framework/db/row_set.h"
#include "framework/ui/frm_temp_new_form.h"

#include <functional>

class QLabel;
class QPushButton;

namespace tarvo::report {
class PivotGrid;
}

namespace tarvo::reports {

class TfrmPositProdGrid : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmPositProdGrid(QWidget *parent = nullptr);
    static QString Caption();

    // Shows a copy of the rows and the total, every row and filter field expanded.
    void Exibe(db::RowSet rows, int totalClientes);
    void btnExpandirClick();
    void btnExportarClick();

    report::PivotGrid *grid = nullptr;
    QLabel *lblTotClientes = nullptr;
    QPushButton *btnExpandir = nullptr;
    QPushButton *btnExportar = nullptr;
    // Test seam: the file dialog asks by default.
    std::function<QString()> escolheArquivoExportacao;
};

} // namespace tarvo::reports
