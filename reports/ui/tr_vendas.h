#pragma once

// ":: Vendas ::": the finalised orders of a period per order, customer, seller, date or
// movement type ("Relatório de Vendas" of the sales menu).

#include "reports/ui/frm_relatorio_vendas.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::reports {

struct ParametrosRelVendas;

class TR_vendas : public TfrmRelatorioVendas {
    Q_OBJECT
public:
    explicit TR_vendas(QWidget *parent = nullptr);
    explicit TR_vendas(db::Database &db, QWidget *parent = nullptr);
    static QString Caption();
    void FormShow() override;
    bool actImprimirExecute() override;
    // The filters as the report's rules take them.
    ParametrosRelVendas Parametros() const;

    QComboBox *cbdiv = nullptr;
    TRyCheckCombo *cxckhbxVendedor = nullptr;
    TRyCheckCombo *cxckhbxTipoMovto = nullptr;
    TRyCheckCombo *cxckhbxTipoPessoa = nullptr;
    QRadioButton *rbDoPedido = nullptr;
    QRadioButton *rbDaEntrega = nullptr;
    QRadioButton *rbpedido = nullptr;
    QRadioButton *rbvendedor = nullptr;
    QRadioButton *rbdata = nullptr;
    QRadioButton *rbTipoMovto = nullptr;
    QRadioButton *rbcliente = nullptr;
    QCheckBox *ckbAtendInterno = nullptr;
    QCheckBox *ckbPDA = nullptr;

private:
    void montaFiltros();
    void exibicaoMudou();
    bool imprime();
};

} // namespace tarvo::reports
