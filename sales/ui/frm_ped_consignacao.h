#pragma once

// ":: Consignação ::": the return date of a consignment order, asked when such an order is
// saved. The window reads Confirmado() and DataDevolucao() after the save.

#include <QDate>
#include <QDialog>

class QDateEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

class Tfrm_Ped_Consignacao : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Ped_Consignacao(db::Database &db, QWidget *parent = nullptr);

    static QString Caption();

    bool Confirmado() const { return confirmado_; }
    QDate DataDevolucao() const { return dataDevolucao_; }

    void btnConfirmarClick();
    void btnCancelarClick();

    QDateEdit *dtpDataDevolucao = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
    bool confirmado_ = false;
    QDate dataDevolucao_;
};

} // namespace tarvo::sales
