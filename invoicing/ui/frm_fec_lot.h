#pragma once

// ":: Fechamento do Lote ::": works off an open typing batch. Picks the batch, prints its orders
// in the company's order layout, sends its orders still without invoice to the automatic
// emission window in delivery sequence, opens the delivery-load composition and the invoice
// print and send windows, and closes the batch. The rules are sales/fechamento_lote.h.

#include "framework/db/row_set.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {
struct ContextoImpressaoPedido;
}

namespace tarvo::invoicing {

class TfrmGerAutNF;

class TfrmFecLot : public QWidget {
    Q_OBJECT
public:
    TfrmFecLot(db::Database &db, int company, QWidget *parent = nullptr);
    ~TfrmFecLot() override;

    // The batch search; tests set a chooser in place of the modal search window (0: none).
    std::function<int()> EscolheLote;
    // The print of one order; unset: the layout's routine of the print service.
    std::function<void(const sales::ContextoImpressaoPedido &)> ImprimePedido;

    int CodLote() const { return codLote_; }
    void SelecionaLote(int codLote);
    void ConsultaLote();
    void ConsultaPedidosLote();
    void ConsultaPedidosSemNFLote();

    void btnPesquisaLoteClick();
    void btnPedidosClick();
    TfrmGerAutNF *btnGerarNFsClick();
    void btnRomaneioClick();
    void AbreJanelaNF(const QString &classe);
    void btnFecharLoteClick();

    QLineEdit *edtLote = nullptr;
    QPushButton *btnPesquisaLote = nullptr;
    QLineEdit *edtItinerario = nullptr;
    QLineEdit *edtVeiculo = nullptr;
    QComboBox *cmbTipoMovto = nullptr;
    QTableWidget *grdNotas = nullptr;
    QTableWidget *grdPedidos = nullptr;
    QPushButton *btnPedidos = nullptr;
    QPushButton *btnGerarNFs = nullptr;
    QPushButton *btnRomaneio = nullptr;
    QToolButton *btnEnviarNFs = nullptr;
    QPushButton *btnFecharLote = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void mostraGrade(QTableWidget *g, const db::RowSet &rows, bool comTipo);

    db::Database &db_;
    int company_;
    int codLote_ = 0;
    db::RowSet lote_;
    db::RowSet pedidos_;
    db::RowSet semNF_;
};

} // namespace tarvo::invoicing
