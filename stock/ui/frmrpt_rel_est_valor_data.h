#pragma once

// ":: Estoque Valorizado ::" at a date: one branch's stock as the movement history gives it at
// the end of the chosen day, valued at the register's or the average cost.

#include "stock/ui/frm_rel_estoque_agrupado.h"
#include "stock/valued_stock_at_date.h"

#include <functional>

class QDateEdit;

namespace tarvo::stock {

class TfrmrptrelEstValorData : public TfrmRelEstoqueAgrupado {
    Q_OBJECT
public:
    explicit TfrmrptrelEstValorData(db::Database &db, QWidget *parent = nullptr);
    ~TfrmrptrelEstValorData() override;

    static QString Caption(); // ":: Estoque Valorizado ::"
    static TfrmrptrelEstValorData *instance();

    void FormShow();
    bool actImprimirExecute() override;

    QDateEdit *wwdtpData = nullptr;  // "Posição em: "
    QGroupBox *wwrdgSit = nullptr;   // "Ativos" (0), "Inativos" (1), "Ambos" (2)
    QGroupBox *wwrdgCusto = nullptr; // "Cadastro Produto" (0), "Custo Médio" (1)

    // The report's query; a test watches what the window asks through it.
    std::function<db::RowSet(db::Database &, const SP_ERP_CONSINVENT_Args &)> consulta =
        &SP_ERP_CONSINVENT;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QButtonGroup *sit_ = nullptr;
    QButtonGroup *custo_ = nullptr;
    bool shown_ = false;
};

} // namespace tarvo::stock
