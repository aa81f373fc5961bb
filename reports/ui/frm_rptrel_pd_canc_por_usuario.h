#pragma once

// " :: Pedidos Cancelados P/ Usuário": the orders cancelled in a period by the user who
// cancelled them, by user or by cancellation date.

#include "reports/ui/frm_relatorio_vendas.h"

class QComboBox;
class QPushButton;
class QRadioButton;

namespace tarvo::reports {

class TfrmrptrelPDCancPorUsuario : public TfrmRelatorioVendas {
    Q_OBJECT
public:
    explicit TfrmrptrelPDCancPorUsuario(QWidget *parent = nullptr);
    explicit TfrmrptrelPDCancPorUsuario(db::Database &db, QWidget *parent = nullptr);
    static QString Caption();
    void FormShow() override;
    bool actImprimirExecute() override;
    // "Pesquisar Usuários": the period's cancelling users, "TODOS" first; nothing with the
    // dates out of order.
    void bbProcUsuarioClick();

    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbUsuarioCanc = nullptr;
    QPushButton *bbProcUsuario = nullptr;
    QRadioButton *rdbUsuarioCanc = nullptr;
    QRadioButton *rdbDtCanc = nullptr;

protected:
    void changeEvent(QEvent *event) override;

private:
    bool imprime();
    // A changed branch or date: the loaded users no longer hold.
    void reiniciaUsuarios();
};

} // namespace tarvo::reports
