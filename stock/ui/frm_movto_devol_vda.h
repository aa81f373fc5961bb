#pragma once

// ":: Devolução de Venda ::" by orders of a period: the movement customer's finalised orders
// at a branch, whose whole orders or single items move down into the return list, where the
// returned quantity is typed. "Salvar" hands back the rows whose quantity was typed
// (devolucaoConfirmada) and closes. It stays open beside the movement window, not modal.

#include "framework/ui/frm_temp_grid_to_grid.h"
#include "stock/devolucao_venda.h"

class QComboBox;
class QTableView;
class QToolButton;

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::stock {

class Tdm_est;

class TfrmMovtoDevolVda : public TfrmTempGridToGrid {
    Q_OBJECT
public:
    // `cliente`: the partner of the movement being entered.
    TfrmMovtoDevolVda(Tdm_est &est, int cliente, QWidget *parent = nullptr);
    ~TfrmMovtoDevolVda() override;

    static QString Caption(); // ":: Devolução de Venda ::"

    bool actLocalizarExecute() override;
    void actSalvarExecute();
    int filial() const;

    QComboBox *dblckFilial = nullptr;
    QToolButton *btnExpandeItens = nullptr; // opens the item sub-grid of the current order
    QTableView *dbgItens = nullptr;
    QAction *actSalvar = nullptr;

Q_SIGNALS:
    void devolucaoConfirmada(const tarvo::stock::ResultadoDevolucao &resultado);

protected:
    void MoveRegistros(Movimento movimento) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    Tdm_est &est_;
    int cliente_ = 0;
    bool mostrado_ = false;
    db::DatasetModel *modelItens_ = nullptr;
};

} // namespace tarvo::stock
