#pragma once

// ":: Acompanhamento de Validade ::": the batches whose validity ends within the next days,
// grouped by class, sector or maker.

#include "stock/grouped_stock_reports.h"
#include "stock/ui/frm_rel_estoque_agrupado.h"

#include <functional>

class QLineEdit;

namespace tarvo::stock {

class TfrmAcompanhamentoValidade : public TfrmRelEstoqueAgrupado {
    Q_OBJECT
public:
    explicit TfrmAcompanhamentoValidade(db::Database &db, QWidget *parent = nullptr);
    ~TfrmAcompanhamentoValidade() override;

    static QString Caption(); // ":: Acompanhamento de Validade ::"
    static TfrmAcompanhamentoValidade *instance();

    void FormShow();
    bool actImprimirExecute() override;

    QLineEdit *edtDias = nullptr;     // "A vencer nos próximos" N "dias"; whole numbers only
    QGroupBox *rdgSituacao = nullptr; // "Todos", "Apenas Ativos"
    QGroupBox *rdgEstoque = nullptr;  // "Todos", "Apenas Com Estoque"

    // The report's query; a test watches what the window asks through it.
    std::function<db::RowSet(db::Database &, const FiltroAcompanhamentoValidade &)> consulta =
        &ConsultaAcompanhamentoValidade;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QButtonGroup *sit_ = nullptr;
    QButtonGroup *estoque_ = nullptr;
    bool shown_ = false;
};

} // namespace tarvo::stock
