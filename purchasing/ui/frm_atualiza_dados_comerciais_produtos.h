#pragma once

// The products' commercial stock data per branch TfrmAtualizaDadosComerciaisProdutos, opened
// from the purchase suggestion: a grid whose edited rows are written at once, a description
// filter, and "Atualização Padrão" that sets chosen values on every listed row.

#include "framework/ui/frm_temp_new_form.h"
#include "purchasing/dados_comerciais_produtos.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace tarvo {
class TRyCheckCombo;
}
namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

class TfrmAtualizaDadosComerciaisProdutos : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmAtualizaDadosComerciaisProdutos(db::Database &db, QWidget *parent = nullptr);
    ~TfrmAtualizaDadosComerciaisProdutos() override;

    static QString Caption(); // ":: Atualizar Dados Comerciais do Produto ::"

    void CarregaProdutos();
    void ExibeAtualizacaoPadrao(bool exibe);
    void btnAtualizarClick();
    void FiltraProdutos();
    const QList<DadosComerciaisProduto> &produtos() const { return rows_; }

    QComboBox *cbbFilial = nullptr;
    TRyCheckCombo *cxckhbxMercadoria = nullptr;
    TRyCheckCombo *cxckhbxFabricante = nullptr;
    TRyCheckCombo *cxckhbxClasse = nullptr;
    QLineEdit *edtFiltroProduto = nullptr;
    QPushButton *btnAtualizacaoPadrao = nullptr;
    QGroupBox *pnlAtualizacao = nullptr;
    QList<QCheckBox *> caixas; // minimum, maximum, lead time, days of stock
    QList<QLineEdit *> valores;
    QPushButton *btnAtualizar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QTableWidget *wwdbgrdProdutos = nullptr;
    QProgressBar *pgbProgresso = nullptr;

private:
    void mostraLinhas();
    void linhaEditada(int row, int column);
    int filial() const;

    db::Database &db_;
    QList<DadosComerciaisProduto> rows_;
    QList<int> visiveis_; // indexes of rows_ the filter shows
    bool carregado_ = false;
    bool mostrando_ = false;
};

} // namespace tarvo::purchasing
