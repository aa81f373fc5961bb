#pragma once

// The product window's "...E-commerce..." tab: the product's branch rows (the same cached rows as
// the stock tab, catalogue/product_branches.h), each edited with its own Edit / Save / Cancel:
// the branch, the shop name and unit, the B2C flag and the B2B stores of the branch, with the
// row's merchandise classification shown as a tree.

#include "catalogue/product_branches.h"
#include "catalogue/product_ecommerce.h"
#include "framework/db/dataset.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTreeWidget;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::catalogue {

class ProductEcommerceTab : public QWidget, private db::DatasetObserver {
    Q_OBJECT
public:
    // `ecommerce` holds the stores and hierarchy descriptions loaded when the window is shown
    // (CarregaLojasB2B, CarregaClassificacaoMercadologica). Both must outlive the widget's use.
    ProductEcommerceTab(FiliaisProduto &filiais, ECommerceProduto &ecommerce,
                        QWidget *parent = nullptr);
    ~ProductEcommerceTab() override;

    // Enables or disables the group and the add and delete buttons (false when the window is
    // shown, saved or cancelled; true when a product is begun or altered).
    void HabilitaEdicaoFiliais(bool habilitado);
    // The controls by the rows' state.
    void AjustaBotoesFiliais();
    // The check list with the stores of a company's branch.
    void PreencheLojasB2BFilial(int empresa, int filial);
    // The current row's classification tree and the warning panel.
    void MontaArvoreClassificacao();

    void btnAddFilialClick();
    void btnEditFilialClick();
    void btnSaveFilialClick();
    void btnCancelFilialClick();
    void btnDeleteFilialClick();

    QTableView *grdFiliais = nullptr;
    QPushButton *btnAddFilial = nullptr;
    QPushButton *btnDeleteFilial = nullptr;
    QGroupBox *grpParametrosGerais = nullptr;
    QComboBox *cbbFilial = nullptr;
    QLineEdit *edtDescricaoEcomm = nullptr;
    QComboBox *cbbUnidEcomm = nullptr;
    QTreeWidget *trvClassification = nullptr;
    QLabel *pnlAvisoClassificacao = nullptr;
    QGroupBox *grpB2C = nullptr;
    QCheckBox *chkHabEcomm = nullptr;
    QGroupBox *grpB2B = nullptr;
    TRyCheckCombo *cbbLojasB2B = nullptr;
    QPushButton *btnEditFilial = nullptr;
    QPushButton *btnSaveFilial = nullptr;
    QPushButton *btnCancelFilial = nullptr;

private:
    void datasetNotice(db::Dataset &dataset, db::DatasetNotice notice, int row) override;
    void datasetDestroyed(db::Dataset &dataset) override;
    bool ativo() const;
    bool editandoLinha() const;
    // Shows the current row in the controls.
    void mostraLinha();
    // Writes a control's value on the row being edited.
    void gravaCampo(const QString &campo, const QVariant &valor);
    void escondeColunas();

    FiliaisProduto &filiais_;
    ECommerceProduto &ecommerce_;
    db::Dataset *rows_;
    db::DatasetModel *model_ = nullptr;
    bool habilitado_ = false;
    bool atualizando_ = false;
    bool montandoArvore_ = false;
    int filialLojas_ = -1;
};

} // namespace tarvo::catalogue
