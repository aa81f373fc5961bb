#include "purchasing/ui/consultas_compras.h"

#include "purchasing/ui/frm_ped_compra.h"
#include "stock/tdm_est.h"
#include "stock/ui/f_cons_prod.h"
#include "stock/ui/stock_windows.h"

#include <QCheckBox>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

std::optional<ProdutoEscolhido>
EscolheProduto(db::Database &db, std::unique_ptr<stock::Tdm_est> &proprio, QWidget *parent)
{
    stock::Tdm_est *est = stock::programStockModule();
    if (!est) {
        if (!proprio)
            proprio = std::make_unique<stock::Tdm_est>(db);
        est = proprio.get();
    }
    if (!stock::TF_consProd::SelecionaProduto(*est, parent))
        return std::nullopt;
    return ProdutoEscolhido{est->tbProd.FieldByName(u"COD_PROD"_s).AsInteger(),
                            est->tbProd.FieldByName(u"DESCRICAO"_s).AsString()};
}

QWidget *AbrePedidoCompra(db::Database &db, int empresa, int pedido)
{
    auto *janela = new TfrmPed_Compra(db);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->move(20, 10);
    janela->show();
    janela->ckbTodosRegistros->setChecked(true);
    janela->PesquisaPedidos();
    janela->modulo().adodtsPed_Compra.Locate(u"COD_EMP;COD_PED"_s, QVariantList{empresa, pedido});
    return janela;
}

} // namespace tarvo::purchasing
