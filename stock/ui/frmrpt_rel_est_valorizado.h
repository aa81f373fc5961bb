#pragma once

// ":: Estoque Valorizado ::": the company's stock valued at cost, grouped by class, sector or
// maker, for every branch or one.

#include "stock/ui/frm_rel_estoque_agrupado.h"

namespace tarvo::stock {

class TfrmrptRelEstValorizado : public TfrmRelEstoqueAgrupado {
    Q_OBJECT
public:
    explicit TfrmrptRelEstValorizado(db::Database &db, QWidget *parent = nullptr);
    ~TfrmrptRelEstValorizado() override;

    static QString Caption(); // ":: Estoque Valorizado ::"
    // The open window (one at a time); nullptr when none is open.
    static TfrmrptRelEstValorizado *instance();

    void FormShow();
    bool actImprimirExecute() override;

    QGroupBox *wwrdgSit = nullptr;  // "Ativos", "Inativos", "Ambos"
    QGroupBox *wwrdgPeso = nullptr; // "Líquido", "Bruto"

protected:
    void showEvent(QShowEvent *event) override;

private:
    QButtonGroup *sit_ = nullptr;
    QButtonGroup *peso_ = nullptr;
    bool shown_ = false;
};

} // namespace tarvo::stock
