#pragma once

// The minimum and maximum stock update TfrmAtualizacaoEstoqMin: branch, the products (one, a
// class, a maker, a stock sector or all), the days of stock and the period; "Processar" runs
// the update product by product with a progress bar.

#include "framework/ui/frm_temp_rel.h"
#include "purchasing/atualizacao_estoque_min_max.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QProgressBar;

namespace tarvo::db {
class Database;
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
    ParametrosEstoqueMinMax parametros() const;

    QComboBox *cbbFilial = nullptr;
    QButtonGroup *rdgSelecao = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtProd = nullptr;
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
};

} // namespace tarvo::purchasing
