#pragma once

// The branch part of the product window's "...Estoque..." tab: the grid of the product's branch
// rows, a panel beside it with the current row's fields (situation, stock limits, cost, margin
// and price, the merchandise hierarchy chosen through cascading lookups, ABC class, lead time and
// stock days), the buttons that add and remove a row and the small panel that clears one
// branch's hierarchy. The rows stay in the product's cached dataset (catalogue/product_branches.h)
// until the product's save or cancel.

#include "catalogue/product_branches.h"
#include "framework/db/dataset.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::receipt {
class Tdm_compras2;
}

namespace tarvo::catalogue {

class ProductBranchesTab : public QWidget, private db::DatasetObserver {
    Q_OBJECT
public:
    // `filiais` holds the rows and the branch list; `dm` gives the hierarchy lookup lists. Both
    // must outlive the widget's use (the widget stops when the rows' dataset goes away).
    ProductBranchesTab(FiliaisProduto &filiais, receipt::Tdm_compras2 &dm,
                       QWidget *parent = nullptr);
    ~ProductBranchesTab() override;

    // The product is being inserted or altered: rows may change.
    void setProdutoEditando(bool editando);
    // HAB_CUSTOPORFILIAL not 'N': cost, margin and price per branch are shown.
    void setCustoPorFilial(bool custoPorFilial);
    // TIPO_CALC_VR_VENDA: the margin's caption.
    void setTipoCalculo(int tipoCalculo);

    // Lets the user choose a row of a hierarchy lookup list (its current row); true when one
    // was chosen. The default shows a modal dialog; tests replace it.
    std::function<bool(db::Dataset &lista, NivelHierarquia nivel)> escolheNaLista;
    // Called after "Remover" deleted a row (the e-commerce tab rebuilds its tree).
    std::function<void()> aposRemocao;

    void btnAdicionarClassMercClick();
    void btnRemoverClassMercClick();
    void btnLimparClassifMercClick();
    void btnOKLimparClick();
    void btnCancelarLimparClick();
    // A hierarchy item's lookup: prepares the list, lets the user choose, writes the id.
    void abreLookupHierarquia(NivelHierarquia nivel);
    // Shows the current row in the panel.
    void atualizaInspetor();

    QTableView *dbgInfFiliais = nullptr;
    QWidget *wwDataInspector1 = nullptr;
    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbSituacao = nullptr;
    QLineEdit *edtEstMin = nullptr;
    QLineEdit *edtEstMax = nullptr;
    QLabel *lblVrCompra = nullptr;
    QLineEdit *edtVrCompra = nullptr;
    QLabel *lblLucro = nullptr;
    QLineEdit *edtLucro = nullptr;
    QLabel *lblVrVenda = nullptr;
    QLineEdit *edtVrVenda = nullptr;
    QLineEdit *edtDepartamento = nullptr;
    QLineEdit *edtSecao = nullptr;
    QLineEdit *edtLocal = nullptr;
    QLineEdit *edtSubCategoria = nullptr;
    QToolButton *btnDepartamento = nullptr;
    QToolButton *btnSecao = nullptr;
    QToolButton *btnLocal = nullptr;
    QToolButton *btnSubCategoria = nullptr;
    QComboBox *cbbGrupoAbc = nullptr;
    QLineEdit *edtDiasEntrega = nullptr;
    QLineEdit *edtDiasEstoque = nullptr;
    QPushButton *btnAdicionarClassMerc = nullptr;
    QPushButton *btnRemoverClassMerc = nullptr;
    QPushButton *btnLimparClassifMerc = nullptr;
    QWidget *pnlLimparClassifMerc = nullptr;
    QLineEdit *edtCodDiv = nullptr;
    QPushButton *btnOKLimpar = nullptr;
    QPushButton *btnCancelarLimpar = nullptr;

private:
    void datasetNotice(db::Dataset &dataset, db::DatasetNotice notice, int row) override;
    void datasetDestroyed(db::Dataset &dataset) override;
    bool ativo() const;
    // Writes a typed value on the current row (put into edit); `gravar` posts it at once.
    void gravaCampo(const QString &campo, const QString &texto, bool gravar = false);
    void preencheFiliais();
    void habilitaEdicao();
    bool dialogoPadrao(db::Dataset &lista, NivelHierarquia nivel);

    FiliaisProduto &filiais_;
    receipt::Tdm_compras2 &dm_;
    db::Dataset *rows_;
    db::DatasetModel *model_ = nullptr;
    bool editando_ = false;
    bool custoPorFilial_ = true;
    bool atualizando_ = false;
};

} // namespace tarvo::catalogue
