#pragma once

// ":: Conferência ZodeZev - Lote x Pedidos ::": the desktop's order-by-order conference by
// bar-code label, on the handheld application's own rules: a batch, an order held for this
// desk, then each box's label (or the three parts of its GS1-128 logistic label) read; the
// order is released on leaving its items and can be cleared or closed.

#include "barcode/expedicao/leitura_carga.h"
#include "framework/db/row_set.h"
#include "framework/ui/wizard.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

class TfrmWzdCodeBarConfLotePedCE : public ui::Wizard {
    Q_OBJECT
public:
    explicit TfrmWzdCodeBarConfLotePedCE(QWidget *parent = nullptr);
    ~TfrmWzdCodeBarConfLotePedCE() override;
    static QString Caption(); // ":: Conferência ZodeZev - Lote x Pedidos ::"

    enum Pagina { Lotes = 0, Pedidos = 1, Itens = 2, Fim = 3 };

    // Double click on an order: held, then its items.
    void EntraPedido();
    // Enter in the reading box.
    void Le();
    void LimpaItem();   // double click on an item
    void LimpaPedido(); // "Limpar Pedido"
    void FechaPedido(); // "Fechar Pedido"

    // A reading without "|" also looked up through its GS1 record ("|0|0" added); off unless
    // the installation asks for it.
    bool buscaGs1SemSeparador = false;

    QTableWidget *grdLotes = nullptr;
    QLabel *lblItinerario = nullptr;
    QTableWidget *grdPedidos = nullptr;
    QLabel *lblPedido = nullptr;
    QTableWidget *grdItens = nullptr;
    QLineEdit *edtLeitura = nullptr;
    QLineEdit *edtGs1[3] = {nullptr, nullptr, nullptr};
    QPushButton *btnLimparGs1 = nullptr;
    QPushButton *btnLimparPedido = nullptr;
    QPushButton *btnFecharPedido = nullptr;
    QLabel *lblStatus = nullptr;
    QPushButton *btnVoltarInicio = nullptr;
    QPushButton *btnEncerrar = nullptr;

    int pedidoAtual() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *paginaLotes();
    QWidget *paginaPedidos();
    QWidget *paginaItens();
    QWidget *paginaFim();
    void carregaLotes();
    void carregaPedidos();
    void carregaItens();
    void limpaGs1();
    void liberaPedido();

    db::Database &db_;
    db::RowSet lotes_;
    db::RowSet pedidos_;
    db::RowSet itens_;
    PartesGs1Carga partes_;
    int pedidoTravado_ = 0;
};

} // namespace tarvo::barcode
