#pragma once

// ":: Clientes sem Movimentações nos Ult.XX Meses ::": the active customers of chosen sellers
// that bought nothing in the last months, by seller.

#include "reports/ui/frm_relatorio_vendas.h"

#include <QPointer>

class QComboBox;
class QLineEdit;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::reports {

class TfrmCliSemMovim : public TfrmRelatorioVendas {
    Q_OBJECT
public:
    explicit TfrmCliSemMovim(QWidget *parent = nullptr);
    explicit TfrmCliSemMovim(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCliSemMovim() override;
    static QString Caption();
    void FormShow() override;
    bool actImprimirExecute() override;

    TRyCheckCombo *cxckhbxFiltroVendedor = nullptr;
    QComboBox *cbbTipoMovto = nullptr;
    QLineEdit *edtQtdMeses = nullptr;

private:
    bool imprime();
};

extern QPointer<TfrmCliSemMovim> frmCliSemMovim;

} // namespace tarvo::reports
