#pragma once

// Variant 4 for goods sold by weight: the item's quantity in kilograms is the sum of its boxes
// (tbVolumes2), weighed one by one ("Kilos") or generated as standard boxes ("Caixa Padrão"),
// and finalisation wants boxes on every item. The box factor and pack controls are hidden.

#include "sales/ui/variantes_pedido.h"

class QTableView;

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::sales {

class Tfrm_pedido9 : public Tfrm_pedido4 {
    Q_OBJECT
public:
    Tfrm_pedido9(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent = nullptr);
    ~Tfrm_pedido9() override;

    // "Kilos": a box of the weight typed.
    void btnConfCaixaClick();
    void cedtPesoCXExit();
    // "Caixa Padrão": the standard boxes dialog.
    void btnCxPadraoClick();
    // The ellipsis of the "Excluir" column.
    void DBGrid2EditButtonClick();

    void ExcluiCaixaAtual();
    void ExcluiCaixasItem();
    bool VerificaFatMultiplosProduto(int produto);
    bool ValidaCaixasPedido();
    // The order's stored boxes, loaded into tbVolumes2 the first time they are needed.
    void AbreVolumesPedido();
    // Replaces the current item's boxes by `quantidade` boxes of `peso` kilograms (the item is
    // being edited or inserted).
    void GeraCaixasPadrao(int quantidade, double peso);

    void DBEdit4Enter() override;
    bool DBEdit5Exit(QWidget *destino = nullptr) override;
    void BitBtn1Click() override;
    void bbFinalizaClick() override;
    void bbSalvarClick() override;

    QPushButton *btnConfCaixa = nullptr; // "Kilos"
    QLineEdit *cedtPesoCX = nullptr;     // the weight of the next box
    QLineEdit *DBEdit17 = nullptr;       // QTD_VOLUMES_IT, "Peças"
    QPushButton *btnCxPadrao = nullptr;  // "Caixa Padrão"
    QTableView *DBGrid2 = nullptr;       // the item's boxes
    // The base quantity exit refused a quantity: the focus goes back to the weight.
    bool PesoMarcado = false;

protected:
    void FormShow() override;
    // The save rewrites the items' boxes from this window's list.
    void preparaGravacao(ContextoGravacaoPedido &gravacao) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool itemCancelado() const;
    void atualizaQtdVolumes();
    void preparaGradeCaixas();
    void descartaCaixasGravadas();

    db::DatasetModel *caixasModel_ = nullptr;
    bool saindoQuantidade_ = false;
};

} // namespace tarvo::sales
