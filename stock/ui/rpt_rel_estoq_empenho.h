#pragma once

// ":: Estoque Empenhado :: ": the company's stock with what orders hold of it, grouped by class,
// sector or maker, for every branch or one that has a commitment register.

#include "stock/grouped_stock_reports.h"
#include "stock/ui/frm_rel_estoque_agrupado.h"

#include <functional>

namespace tarvo::stock {

class TrptRelEstoqEmpenho : public TfrmRelEstoqueAgrupado {
    Q_OBJECT
public:
    explicit TrptRelEstoqEmpenho(db::Database &db, QWidget *parent = nullptr);
    ~TrptRelEstoqEmpenho() override;

    static QString Caption(); // ":: Estoque Empenhado :: "
    static TrptRelEstoqEmpenho *instance();

    void FormShow();
    bool actImprimirExecute() override;

    QGroupBox *wwrdgSit = nullptr;  // "Ativos", "Inativos", "Ambos"
    QGroupBox *wwrdgTipo = nullptr; // "Todos os Produtos", ... "Empenhados Positivos"

    // The report's query; a test watches what the window asks through it.
    std::function<db::RowSet(db::Database &, const FiltroEstoqueEmpenhado &)> consulta =
        &ConsultaEstoqueEmpenhado;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QButtonGroup *sit_ = nullptr;
    QButtonGroup *tipo_ = nullptr;
    bool shown_ = false;
};

} // namespace tarvo::stock
