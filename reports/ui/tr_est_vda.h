#pragma once

// ":: Estatistica de Venda p/ Vendedor ::": each seller's sales of a period by class and by
// customer activity or product ("Estatistica de vendas" of the sales menu).

#include "reports/ui/frm_relatorio_vendas.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace tarvo::reports {

class TR_est_vda : public TfrmRelatorioVendas {
    Q_OBJECT
public:
    explicit TR_est_vda(QWidget *parent = nullptr);
    explicit TR_est_vda(db::Database &db, QWidget *parent = nullptr);
    static QString Caption();
    void FormShow() override;
    bool actImprimirExecute() override;

    QCheckBox *cbvend = nullptr;
    QComboBox *lcbvend = nullptr;
    QCheckBox *cbclasse = nullptr;
    QComboBox *lcbclasse = nullptr;
    QComboBox *cbbTipoMovto = nullptr;
    QRadioButton *rbAtividade = nullptr;
    QRadioButton *rbProduto = nullptr;

private:
    bool imprime();
};

} // namespace tarvo::reports
