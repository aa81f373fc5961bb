#pragma once

// ":: Estoque Valorizado ::": the company's stock valued at cost, grouped by class, sector or
// maker, for every branch or one.

#include "stock/grouped_stock_reports.h"
#include "stock/ui/frm_rel_estoque_agrupado.h"

#include <functional>

namespace tarvo::stock {

class TfrmrptRelEstValorizado : public TfrmRelEstoqueAgrupado {
    Q_OBJECT
public:
    explicit TfrmrptRelEstValorizado(db::Database &db, QWidget *parent = nullptr);
    ~TfrmrptRelEstValorizado() override;

    static QString Caption(); // ":: Estoque Valorizado ::"
    // The open window (one at a time); nullptr when none is open.
    static TfrmrptRelEstValorizado *instance();

    void FormShow();
    bool actImprimirExecute() override;

    QGroupBox *wwrdgSit = nullptr;  // "Ativos", "Inativos", "Ambos"
    QGroupBox *wwrdgPeso = nullptr; // "Líquido", "Bruto"

    // The report's query; a test watches what the window asks through it.
    std::function<db::RowSet(db::Database &, const FiltroEstoqueValorizado &)> consulta =
        &ConsultaEstoqueValorizado;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QButtonGroup *sit_ = nullptr;
    QButtonGroup *peso_ = nullptr;
    bool shown_ = false;
};

} // namespace tarvo::stock
