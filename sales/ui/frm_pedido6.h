#pragma once

// The quotation window: product trees keyed as one line each, which stays in the order as a
// cancelled item carrying the order value, and exploded into their components, each an item of
// its own at its value in the tree. Only trees may be keyed unless "Todos Produtos" is ticked.

#include "sales/ui/variantes_pedido.h"

class QCheckBox;

namespace tarvo::sales {

class Tfrm_pedido6 : public Tfrm_pedido2 {
    Q_OBJECT
public:
    Tfrm_pedido6(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent = nullptr);

    static QString Caption(); // " :: Orçamento :: "

    void chkTodosProdClick();

    void DBEdit3Exit(QWidget *destino = nullptr) override;
    bool DBEdit6Exit(QWidget *destino = nullptr) override;
    void BitBtn1Click() override;
    void bbSalvarClick() override;
    void bbFinalizaClick() override;

    QCheckBox *chkTodosProd = nullptr; // "Todos Produtos"
    QLabel *pnlCarregando = nullptr;

protected:
    void FormShow() override;

private:
    bool produtoArvore(int produto);
    // The product code the typed text names: a scale label's product digits, else the text.
    int produtoDigitado();
    bool explodindo_ = false;
};

} // namespace tarvo::sales
