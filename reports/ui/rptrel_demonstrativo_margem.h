#pragma once

// ":: Demonstrativo de Margem ::": per product the period's sales, cost, gross profit and
// margin, closed by the expenses apportioned to the same filters and the net figures.

#include "reports/margin_statement.h"
#include "reports/ui/frm_relatorio_vendas.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QToolButton;

namespace tarvo {
class TRyCheckCombo;
}
namespace tarvo::sales {
class TF_conCliente;
}

namespace tarvo::reports {

class TOpcoesRelatorio;

class TrptrelDemonstrativoMargem : public TfrmRelatorioVendas {
    Q_OBJECT
public:
    explicit TrptrelDemonstrativoMargem(QWidget *parent = nullptr);
    explicit TrptrelDemonstrativoMargem(db::Database &db, QWidget *parent = nullptr);
    static QString Caption();
    void FormShow() override;
    bool actImprimirExecute() override;
    // The customer lookup, modal; its customer (or none) fills the two edits.
    void btnPesqClienteClick();
    void btnInfoClick();
    void LimpaClasses();
    PRC_ERP_DEMONSTRATIVO_MARGEM_VENDAS_Args Parametros() const;
    PRC_ERP_DEMONSTRATIVO_MARGEM_DESPESAS_Args ParametrosDespesas() const;

    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbVendedor = nullptr;
    TRyCheckCombo *cxckhbxTipoMovto = nullptr;
    QComboBox *cbbRede = nullptr;
    QLineEdit *edtCodCli = nullptr;
    QLineEdit *edtNomeCli = nullptr;
    QComboBox *cbbCentroCusto = nullptr; // the company's cost centres, the first item none
    TOpcoesRelatorio *wwrdgCalculo = nullptr;
    TOpcoesRelatorio *wwrdgTipoData = nullptr;
    TRyCheckCombo *cxckhbxClasse = nullptr;
    TOpcoesRelatorio *wwrdgTipoValor = nullptr;
    TOpcoesRelatorio *wwrdgOrdenacao = nullptr;
    TOpcoesRelatorio *wwrdgOrdem = nullptr;
    // Test seam: the customer lookup runs modally by default.
    std::function<void(sales::TF_conCliente &)> executaConsultaCliente;

private:
    bool imprime();
};

} // namespace tarvo::reports
