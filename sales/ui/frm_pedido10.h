#pragma once

// Variant 4 for medicine distributors: an item whose product has a maximum consumer price
// percentage (PERC_PMC) names the manufacturing batches it is taken from (tbLoteMed), each
// with its quantity, dates and consumer price; the item and the order are refused without them.

#include "sales/ui/variantes_pedido.h"

class QDateEdit;
class QTableView;

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::sales {

class Tfrm_pedido10 : public Tfrm_pedido4 {
    Q_OBJECT
public:
    Tfrm_pedido10(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent = nullptr);
    ~Tfrm_pedido10() override;

    // The batch buttons act only while the item is edited or inserted.
    void btnNovoLoteClick();
    void btnAlterarLoteClick();
    void btnSalvarLoteClick();
    void btnExcluirLoteClick();
    // Every item's batches in memory, the order's stored ones loaded the first time.
    void AbreLotesPedido();

    void DBEdit3Exit(QWidget *destino = nullptr) override;
    void BitBtn1Click() override;
    void bbSalvarClick() override;
    void bbFinalizaClick() override;

    QPushButton *btnNovoLote = nullptr;    // "Novo"
    QPushButton *btnAlterarLote = nullptr; // "Alterar"
    QPushButton *btnSalvarLote = nullptr;  // "Salvar"
    QPushButton *btnExcluirLote = nullptr; // "Excluir"
    QLineEdit *edtLote = nullptr;
    QLineEdit *edtQtdLote = nullptr;
    QDateEdit *dtpFabricacao = nullptr;
    QDateEdit *dtpValidade = nullptr;
    QTableView *grdLotes = nullptr;

protected:
    void FormShow() override;
    // The save rewrites the items' medicine batches from this window's list.
    void preparaGravacao(ContextoGravacaoPedido &gravacao) override;

private:
    bool lotesPedidoValidos();
    void mostraLote();
    void preparaGradeLotes();

    db::DatasetModel *lotesModel_ = nullptr;
};

} // namespace tarvo::sales
