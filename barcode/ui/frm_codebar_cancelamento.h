#pragma once

// ":: ZodeZev - Cancelamento ::": a receiving lot's label, item or whole lot cancelled through
// the cancellation rules (stock reversal, production correction), the lot found by its search or
// by a label's code.

#include "framework/db/row_set.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

class TfrmCodeBarCancelamento : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCodeBarCancelamento(QWidget *parent = nullptr);
    TfrmCodeBarCancelamento(db::Database &db, QWidget *parent);
    static QString Caption();

    void PesquisaLote();
    // The lot of the branch, in lot mode.
    void CarregaLote(const QString &lote, int filial);
    // The label typed: its lot and its product's items, in label mode.
    void ProcuraEtiqueta();
    void Executa();

    QLineEdit *edtLote = nullptr;
    QLineEdit *edtFilial = nullptr;
    QPushButton *btnPesqLote = nullptr;
    QRadioButton *rbEtiqueta = nullptr;
    QRadioButton *rbItem = nullptr;
    QRadioButton *rbLote = nullptr;
    QLineEdit *edtEtiqueta = nullptr;
    QPushButton *btnPesqEtiqueta = nullptr;
    QTableWidget *grdItens = nullptr;
    QTableWidget *grdEtiquetas = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    void carrega(int produto);
    void itemMudou();
    void escolhaMudou();

    db::Database &db_;
    QString lote_;
    int filial_ = 0;
    QString etiquetaAchada_;
    db::RowSet itens_;
    db::RowSet etiquetas_;
};

} // namespace tarvo::barcode
