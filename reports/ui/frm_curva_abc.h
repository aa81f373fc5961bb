#pragma once

// ":: Curva ABC ::": the period's sales ranked along one of ten dimensions, with each row's
// share of the period's total on a chosen basis ("Curva ABC" of the sales menu).

#include "reports/abc_curve.h"
#include "reports/ui/frm_relatorio_vendas.h"
#include "reports/ui/opcoes_relatorio.h"


class QComboBox;
class QSpinBox;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::reports {

class TfrmCurvaABC : public TfrmRelatorioVendas {
    Q_OBJECT
public:
    explicit TfrmCurvaABC(QWidget *parent = nullptr);
    explicit TfrmCurvaABC(db::Database &db, QWidget *parent = nullptr);
    static QString Caption();
    void FormShow() override;
    bool actImprimirExecute() override;

    // The dimension chosen in "Tipo" (code 0..9).
    DimensaoABC Dimensao() const { return dimensao_; }
    // The ranking's arguments as a print sends them, the total left at 0.
    CurvaABC_Args Argumentos() const;
    // The display format of the percentage column the reports print with.
    QString FormatoPercentual() const { return formatoPercentual_; }

    QComboBox *cmbFilial = nullptr;
    TRyCheckCombo *cxckhbxVendedor = nullptr;
    TRyCheckCombo *cxckhbxTipoMovto = nullptr;
    TRyCheckCombo *cxckhbxClassificacao = nullptr;
    TRyCheckCombo *cxckhbxFabricante = nullptr;
    TRyCheckCombo *cxckhbxClasse = nullptr;
    QComboBox *cbbDepartamento = nullptr;
    QComboBox *cbbSecao = nullptr;
    QComboBox *cbbCategoriaLocal = nullptr;
    QComboBox *cbbSubCategoria = nullptr;
    TOpcoesRelatorio *grpTipo = nullptr;
    TOpcoesRelatorio *wwrdgOrdem = nullptr;
    TOpcoesRelatorio *wwrdgValorExibicao = nullptr;
    TOpcoesRelatorio *wwrdgDestaqueQtd = nullptr;
    TOpcoesRelatorio *wwrdgPercentual = nullptr;
    TOpcoesRelatorio *wwrdgTipoPesquisaData = nullptr;
    QSpinBox *spnPerc = nullptr;

private:
    void montaFiltros();
    void liga();
    void filialMudou();
    void departamentoMudou();
    void secaoMudou();
    void localMudou();
    void regraOrdem();
    void valorExibicaoMudou();
    bool imprime();
    int codigo(const QComboBox *lista) const;

    DimensaoABC dimensao_ = DimensaoABC::Produto;
    QString formatoPercentual_;
    bool enchendo_ = false;
};

} // namespace tarvo::reports
