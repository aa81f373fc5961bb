#pragma once

// The items of an invoice made from a sales order: the order's items (kits replaced by their
// components where kits are enabled), the discounts the invoice carries (discount orders, the
// order's total discount, the commercial contract, the payment term's index, the movement
// type), freight, PIS, COFINS and IPI, the tax situation, the transparency value and the
// accounting account. The taxes proper are computed afterwards on the draft.

#include "invoicing/invoice_discounts.h"
#include "invoicing/invoice_draft.h"
#include "invoicing/invoice_from_order.h"

#include <QSqlRecord>
#include <QString>

#include <optional>
#include <vector>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// The invoicing parameters the items read.
struct ParametrosItensNF {
    QString habProdutoKit;    // NF_PARAMETROS.HAB_PRODUTO_KIT; "N" keeps kits whole
    QString segregaPedFilial; // SEGREGA_PED_FILIAL
    int tipoOrdItensNfe = 0;  // TIPO_ORD_ITENS_NFE
    int apliDescNf = 0;       // APLI_DESC_NF
    QString tipoFormPed;      // VD_PARAMETRO.TIPOFORMPED
};

// What the header step knows when the items are built.
struct ContextoItensNF {
    const PedidoVendaNF *pedido = nullptr;
    QSqlRecord tratamento; // the NF_TRAT_FISC row
    ParametrosItensNF parametros;
    // The customer
    QString uf, eppMe, pessoaFJ, cnpj;
    QString cfopNF;      // the invoice CFOP
    double freteKg = 0;  // freight per kilogram when the order computes it so
    double vrPedido = 0; // the order's VR_PEDIDO
    // The order's row in the list of orders to invoice
    int tipoMovto = 0;
    double percDescTotal = 0;
    int tipoPercDescTotal = 0;
    // The payment term's INDICE_CORRECAO_IMP_PED_VENDA (null as 0) when the caller read it;
    // none: read here.
    std::optional<double> indiceCorrecao;
    // The movement type as the invoice reads it once; null: read here.
    TipoMovimentoDaNota *tipoMovimento = nullptr;
};

struct ItensPedidoNF {
    double comissao = 0; // summed when orders are segregated by branch
    double baseComissao = 0;
    double descontoPedidos = 0; // discount of the discount orders the invoice absorbs
    std::vector<PedidoMovimentoDesconto> pedidosDesconto; // those orders
};

// Fills `nf.itens` (and the "DESC.ESP." text and VR_DESCONTO of the header). Throws
// tarvo::Error with "Erro na pesquisa de itens para o lançamento! \r Não será gerada N.F. para
// este pedido " when the item query fails; other database errors reach the caller.
ItensPedidoNF MontaItensNFPedido(db::Database &db, const ContextoItensNF &contexto, RascunhoNf &nf);

} // namespace tarvo::invoicing
