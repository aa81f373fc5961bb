#pragma once

// ":: Relatório Mensal - Vendedor ::": the sellers' monthly goals beside what they sold
// (SP_ERP_CONS_META_VENDEDOR), shown in the seller goal grid or printed in the preview.

#include "commissions/metas_apuracao.h"
#include "framework/ui/frm_temp_rel.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::commissions {

class TrptrelMetaMensalVend : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TrptrelMetaMensalVend(db::Database &db, QWidget *parent = nullptr);

    bool actImprimirExecute() override;
    // The routine's parameters from the filters.
    SP_ERP_CONS_META_VENDEDOR_Params parametros() const;
    // The last search's rows (the grid and the report read them).
    const db::RowSet &resultado() const { return resultado_; }

    QComboBox *cbbFilial = nullptr;
    TRyCheckCombo *ckbVendedores = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QRadioButton *rdbMetaRs = nullptr;
    QRadioButton *rdbMetaQtd = nullptr;
    QRadioButton *rdbMetaPedidos = nullptr;
    QRadioButton *rdbMetaClientes = nullptr;
    QRadioButton *rdbDataPedido = nullptr;
    QRadioButton *rdbDataEntrega = nullptr;
    QRadioButton *rdbGrid = nullptr;
    QRadioButton *rdbTela = nullptr;
    QLineEdit *edtDiasCorridos = nullptr;

private:
    void monta();
    int meta() const;

    db::Database &db_;
    db::RowSet resultado_;
};

} // namespace tarvo::commissions
