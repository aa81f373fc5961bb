#pragma once

// ":: Balizamento de Compras ::": the products of one branch whose stock stands above or below
// their minimum and maximum, grouped by class, stock sector or maker.

#include "stock/ui/frm_rel_estoque_agrupado.h"

namespace tarvo::purchasing {

class TfrmBalizamentoCompra : public stock::TfrmRelEstoqueAgrupado {
    Q_OBJECT
public:
    explicit TfrmBalizamentoCompra(db::Database &db, QWidget *parent = nullptr);
    ~TfrmBalizamentoCompra() override;

    static QString Caption(); // ":: Balizamento de Compras ::"
    static TfrmBalizamentoCompra *instance();

    void FormShow();
    bool actImprimirExecute() override;

    QGroupBox *wwrdgEstoque = nullptr; // "Acima", "Abaixo", "Ambos"
    QGroupBox *wwrdgSit = nullptr;     // "Ativo", "Inativo", "Ambos"

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool ImprimeBalizamento();

    QButtonGroup *estoque_ = nullptr;
    QButtonGroup *sit_ = nullptr;
    bool shown_ = false;
};

} // namespace tarvo::purchasing
