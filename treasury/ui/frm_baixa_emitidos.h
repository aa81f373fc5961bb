#pragma once

// ":: Baixa Emitidos ::": the write-off dates of the cheques the company issued from one of its
// current accounts, typed against each cheque the bank debited, with an optional cash entry per
// cheque.

#include "treasury/baixa_emitidos.h"

#include <QWidget>

class QComboBox;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

class PainelLancamentoCheques;

class TfrmBaixaEmitidos : public QWidget {
    Q_OBJECT
public:
    explicit TfrmBaixaEmitidos(QWidget *parent = nullptr);
    explicit TfrmBaixaEmitidos(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Baixa Emitidos ::"

    void FormShow();
    void cbbFilialChange();
    void cbbContCorrenteChange();
    void btnBaixarClick();
    void btnIntegracaoBEClick();
    // The write-off date edit of a row of the list.
    class QLineEdit *dataBaixa(int row) const;

    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbContCorrente = nullptr;
    QTableWidget *dbgCheqesAbe = nullptr;
    QPushButton *btnIntegracaoBE = nullptr;
    PainelLancamentoCheques *painelCaixa = nullptr;
    QPushButton *btnBaixar = nullptr;
    QPushButton *btnAjuda = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    int filial() const;
    void mostra();
    bool leBaixas(QList<BaixaChequeEmitido> &baixas);

    db::Database &db_;
    QList<ChequeEmitido> cheques_;
    bool mostrado_ = false;
};

} // namespace tarvo::treasury
