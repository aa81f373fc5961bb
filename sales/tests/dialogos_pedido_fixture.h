#pragma once

// The order fixture with the sales data module over order 100 of company 1 (branch 1, payment
// condition 10, delivery 20/12/2026), its header open, for the side dialogs' rules.

#include "sales/tdm_venda.h"
#include "sales/tests/pedido_fixture.h"

#include <memory>

namespace tarvo::sales::testing {

class DialogosPedidoTest : public PedidoTest {
protected:
    std::unique_ptr<Tdm_venda> dm;

    DialogosPedidoTest()
    {
        pedido(1, 100, u"A"_s);
        dm = std::make_unique<Tdm_venda>(db);
        dm->tbPedido.ParamByName(u"COD_EMP"_s).SetValue(1);
        dm->tbPedido.ParamByName(u"COD_PED"_s).SetValue(100);
        dm->tbPedido.Open();
    }
    ~DialogosPedidoTest() override { dm.reset(); }

    void abreItens()
    {
        dm->tbPed_item.Open();
        dm->tbItemLoteValidade.CreateDataSet();
    }
    // A batch of product `product` in branch `branch` with its supplier code and balance.
    void lote(int id, int product, const QString &code, double balance, int branch = 1)
    {
        db.exec(u"INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD, "
                "LOTE_FORNECEDOR, SLD_FINAL) VALUES (?, 1, ?, ?, ?, ?)"_s,
                {id, branch, product, code, balance});
    }
};

} // namespace tarvo::sales::testing
