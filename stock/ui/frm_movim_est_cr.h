#pragma once

// ":: Contas a Receber ::": the receivable title a customer return's save has just committed,
// with its instalments. The clerk regenerates them by count and interval ("&Recalcular") or
// corrects one; closing asks nothing.

#include "receipt/entrada/titulos_movimento.h"
#include "stock/ui/frm_movim_est_cp.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace tarvo::db {
class Database;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::receivables {
class Tdm_crp;
}

namespace tarvo::stock {

class TfrmMovimEstCR : public QDialog {
    Q_OBJECT

public:
    TfrmMovimEstCR(db::Database &db, receivables::Tdm_crp &crp,
                   const receipt::ChaveTituloReceber &titulo, int cliente,
                   const MovimentoJanelaTitulo &movimento, QWidget *parent = nullptr);
    ~TfrmMovimEstCR() override;

    QLabel *lblLancamento = nullptr;
    QLineEdit *edtTitulo = nullptr, *edtData = nullptr;
    QTableView *grdParcelas = nullptr;
    QPushButton *btnRecalcular = nullptr, *btnOk = nullptr, *btnSalvar = nullptr,
                *btnFechar = nullptr;
    QWidget *pnlRecalcular = nullptr;
    QLineEdit *edtNumParc = nullptr, *edtIntDias = nullptr, *edtValor = nullptr;
    QDateEdit *edtVencto = nullptr;

    void Recalcular();
    bool ConfirmaRecalculo();
    void EditaParcela();
    bool SalvaParcela();
    void CancelaEdicao();
    bool editando() const { return editando_; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void reabreParcelas();

    db::Database &db_;
    receivables::Tdm_crp &crp_;
    receipt::ChaveTituloReceber titulo_;
    int cliente_;
    db::DatasetModel *modelo_ = nullptr;
    bool editando_ = false;
};

} // namespace tarvo::stock
