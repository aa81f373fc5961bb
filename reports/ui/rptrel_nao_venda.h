#pragma once

// ":: Relação de Não Venda ::": the visits without a sale of a period by seller and reason.

#include "reports/ui/frm_relatorio_vendas.h"

#include <QPointer>

class QComboBox;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::reports {

class TrptrelNaoVenda : public TfrmRelatorioVendas {
    Q_OBJECT
public:
    explicit TrptrelNaoVenda(QWidget *parent = nullptr);
    explicit TrptrelNaoVenda(db::Database &db, QWidget *parent = nullptr);
    ~TrptrelNaoVenda() override;
    static QString Caption();
    void FormShow() override;
    bool actImprimirExecute() override;

    QComboBox *cbbFilial = nullptr;
    TRyCheckCombo *cxckhbxNaoVenda = nullptr;
    TRyCheckCombo *cxckhbxVendedor = nullptr;

private:
    bool imprime();
};

extern QPointer<TrptrelNaoVenda> rptrelNaoVenda;

} // namespace tarvo::reports
