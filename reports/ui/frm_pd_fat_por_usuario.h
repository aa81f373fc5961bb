#pragma once

// " :: Pedidos Faturados P/ Usuários ::": the orders of a period by their user, with the
// payment state and the order's situation.

#include "reports/ui/frm_relatorio_vendas.h"

class QComboBox;
class QPushButton;
class QRadioButton;

namespace tarvo::reports {

class TfrmPDFatPorUsuario : public TfrmRelatorioVendas {
    Q_OBJECT
public:
    explicit TfrmPDFatPorUsuario(QWidget *parent = nullptr);
    explicit TfrmPDFatPorUsuario(db::Database &db, QWidget *parent = nullptr);
    static QString Caption();
    void FormShow() override;
    bool actImprimirExecute() override;
    // "Pesquisar Usuários": the period's users, "TODOS" first; nothing with the dates out of
    // order.
    void bbProcUsuarioClick();

    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbUsuarioFat = nullptr;
    QPushButton *bbProcUsuario = nullptr;
    QRadioButton *rdbAbertos = nullptr;
    QRadioButton *rdbPagos = nullptr;
    QRadioButton *rdbAmbos = nullptr;
    // "Situação": Finalizado, Aberto, Cancelado, Todos, in index order.
    QList<QRadioButton *> rdgSituacao;

protected:
    void changeEvent(QEvent *event) override;

private:
    bool imprime();
    void reiniciaUsuarios();
    void preparaFiltros();
};

} // namespace tarvo::reports
