#pragma once

// " :: Relatório Prod. Vinc. Cliente ::": the baskets linked to one customer with their
// components; one basket or every one.

#include "reports/ui/frm_relatorio_vendas.h"

#include <QPointer>

class QCheckBox;
class QComboBox;

namespace tarvo::reports {

class TrptProdVincCli : public TfrmRelatorioVendas {
    Q_OBJECT
public:
    explicit TrptProdVincCli(QWidget *parent = nullptr);
    explicit TrptProdVincCli(db::Database &db, QWidget *parent = nullptr);
    ~TrptProdVincCli() override;
    static QString Caption();
    void FormShow() override;
    // False with no customer chosen (nothing happens) or after a refusal.
    bool actImprimirExecute() override;
    // The customer box left: the chosen customer's baskets, none chosen; none for no customer.
    void dblckClienteExit();

    QComboBox *dblckCliente = nullptr; // COD_CLI as item data
    QComboBox *dblckCesta = nullptr;   // COD_PROD as item data
    QCheckBox *chkExibeValores = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool imprime();
};

extern QPointer<TrptProdVincCli> rptProdVincCli;

} // namespace tarvo::reports
