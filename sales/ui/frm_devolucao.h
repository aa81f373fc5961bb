#pragma once

// ":: Devolução ::": what the customer returned of each item of a delivered order ('PD') on a
// returning load. "&Alterar" opens the returned quantities and notes; "&Salvar" asks, rewrites
// the order (sales/devolucao_pedido.h) and shows its totals before and after.

#include "sales/devolucao_pedido.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

class TfrmDevolucao : public QDialog {
    Q_OBJECT
public:
    // `filialEvento`: the branch chosen in the event window; `cliente`: its customer text.
    TfrmDevolucao(db::Database &db, int romId, int order, int filialEvento,
                  const QString &cliente, QWidget *parent = nullptr);
    ~TfrmDevolucao() override;

    QString TipoDocumento = QStringLiteral("PD");

    void FormShow();
    void actAlterarExecute();
    void actSalvarExecute();
    // The rows of the grid as the save reads them.
    QList<ItemDevolucao> ItensGrade() const;

    // The order totals dialog shown after the save; tests replace it.
    std::function<void(const TotaisDevolucao &)> MostraTotais;

    QLineEdit *dbeNumPed;
    QLineEdit *edtCli;
    QTableWidget *stgDev;
    QPushButton *btnAlterar;
    QPushButton *btnSalvar;
    QPushButton *btnFechar;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
    int romId_;
    int order_;
    int filialEvento_;
    QList<ItemDevolucao> itens_;
    bool editando_ = false;
};

} // namespace tarvo::sales
