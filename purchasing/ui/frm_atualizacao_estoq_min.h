#pragma once

// The minimum and maximum stock update TfrmAtualizacaoEstoqMin: branch, the products (one, a
// class, a maker, a stock sector or all), the days of stock and the period; "Processar" runs
// the update product by product with a progress bar.

#include "framework/ui/frm_temp_rel.h"
#include "purchasing/atualizacao_estoque_min_max.h"
#include "purchasing/ui/consultas_compras.h"

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tarvo::db {
class Database;
}
namespace tarvo::stock {
class Tdm_est;
}

namespace tarvo::purchasing {

class TfrmAtualizacaoEstoqMin : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TfrmAtualizacaoEstoqMin(db::Database &db, QWidget *parent = nullptr);
    ~TfrmAtualizacaoEstoqMin() override;

    static QString Caption(); // ":: Atualização de Estoques Mínimo/Máximo ::"

    bool actImprimirExecute() override; // "Processar"
    void HabilitaFiltroPorTipo(int tipo);
    bool ValidaProdutoDigitado();
    // The product query button: the chosen product's display code and description fill the
    // two edits.
    void btnPesqProdClick();
    // The product lookup; tests replace it.
    std::function<std::optional<ProdutoEscolhido>()> escolheProduto;
    ParametrosEstoqueMinMax parametros() const;

    QComboBox *cbbFilial = nullptr;
    QButtonGroup *rdgSelecao = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtProd = nullptr;
    QPushButton *btnPesqProd = nullptr;
    QComboBox *cbbClasse = nullptr;
    QComboBox *cbbFabricante = nullptr;
    QComboBox *cbbSetor = nullptr;
    QButtonGroup *rdgZeraEstoque = nullptr;
    QButtonGroup *rdgValorInteiro = nullptr;
    QCheckBox *chkEstMin = nullptr;
    QCheckBox *chkEstMax = nullptr;
    QLineEdit *edtDiasEstMin = nullptr;
    QLineEdit *edtDiasEstMax = nullptr;
    QDateEdit *dtpIni = nullptr;
    QDateEdit *dtpFim = nullptr;
    QProgressBar *pgbProgresso = nullptr;

private:
    db::Database &db_;
    std::unique_ptr<stock::Tdm_est> est_; // the lookup's module when the program has none
};

} // namespace tarvo::purchasing
