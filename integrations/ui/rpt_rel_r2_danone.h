#pragma once

// ":: Relatório R2 - Danone ::": the R2 figures of a branch's seller (or every seller) for a
// period, printed, or written as a workbook of a total sheet and one per seller and opened.
// The figures are integrations/relatorio_r2_danone.h; the window gathers and checks filters.

#include "reports/ui/frm_relatorio_vendas.h"
#include "integrations/relatorio_r2_danone.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarvo::integrations {

class TrptrelR2Danone : public reports::TfrmRelatorioVendas {
    Q_OBJECT
public:
    explicit TrptrelR2Danone(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Relatório R2 - Danone ::"

    void FormShow() override;
    bool actImprimirExecute() override;
    void MicrosoftExcel1Click();

    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbVendedor = nullptr;
    QLineEdit *edtDiasCorridos = nullptr;
    QPushButton *btnExportar = nullptr;

private:
    // The filters, or nullopt after the refusing check's message.
    std::optional<PRC_ERP_R2_DANONE_Args> filtros();
};

} // namespace tarvo::integrations
