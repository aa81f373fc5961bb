#pragma once

// The item loop of an order finalised outside the entry window: every item's discount,
// commission and cost recomputed, its taxes rewritten, the customer's last price and price
// negotiation updated, the stock and the batches with validity lowered and the item row
// updated; the loop judges whether every item was served in full and sums the order's totals.
//
// Everything joins the caller's transaction; a failing step stops the loop with false and its
// text, and the caller rolls back.

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {

class Tdm_venda;

// The parameters the loop reads, once per order.
struct ParametrosFinalizacaoItens {
    bool tributos = false;            // EXIBE_TRIBUTOS_IMP_PED_VDA 'S' and ORIGEM_CFOP_NF 'M'
    bool comissaoMargem = false;      // HAB_NEGOCCMS_VDRMRGLUCRO
    bool comissaoProduto = false;     // HAB_NEGOCCMS_VDRPRO
    bool comissaoDesconto = false;    // HAB_NEGOCCMS_VDRDESC
    int tipoDescontoComissao = 0;     // TIPO_DESC_NEGOCCMS_VDRDESC
    int tipoBonificacao = 0;          // HAB_TIPO_BONIFICACAO
    int flagCusto = 0;                // FLAG_CUSTO
    bool filialMestreEstoque = false; // FIL_MESTRE_BX_ITENSPED

    static ParametrosFinalizacaoItens le(db::Database &db, int company);
};

// The order's movement type as the finalisation reads it (VD_TIPOMOVTO).
struct TipoMovimentoPedido {
    QString HAB_VENDA, HAB_ESTOQUE, HAB_FINANCEIRO, TIPO, EXIGE_LIB_FAT, DEVOLUCAO, DESCONTO;
    QVariant COD_TRAT_FISC_EST, COD_TRAT_FISC_FORA;
};

// Running totals of the loop, each kept at four decimals.
struct TotaisPedido {
    double valor = 0;
    double comissao = 0;
    double desconto = 0;
    double custo = 0;
};

// PRC_ERP_ATUALIZA_ULT_PRECO_CLIENTE_PRODUTO: the customer PCOD_CLI's last price PVR_VENDA and
// quantity PQTD of product PCOD_PROD (PV_ULTPRECO), the former price kept in VR_ANTER, the
// server's date and time in DATA. No customer or product is refused.
void PRC_ERP_ATUALIZA_ULT_PRECO_CLIENTE_PRODUTO(db::Database &db, std::optional<int> PCOD_CLI,
                                                std::optional<int> PCOD_PROD, double PVR_VENDA,
                                                double PQTD);

// PRC_ERP_ATUALIZA_NEGOCIACAO_PRECO: the customer's price negotiations of the product still
// open ('A') and in force on the server's day become used ('U'), with the date of the change.
void PRC_ERP_ATUALIZA_NEGOCIACAO_PRECO(db::Database &db, int PCOD_EMP, int PCOD_CLI,
                                       int PCOD_PROD);

// PRC_ERP_ATUALIZA_PV_PED_ITEM: the item's recomputed values (a commission or checked quantity
// not given is stored null); an item missing from the order, or holding another product, is
// refused.
struct PRC_ERP_ATUALIZA_PV_PED_ITEM_Args {
    int PCOD_EMP = 0;
    int PCOD_PED = 0;
    int PITEM = 0;
    QString PCOD_PROD;
    double PVR_CUSTO = 0;
    double PDESCONTO = 0;
    double PCOMISSAODIFVDRDESC = 0;
    int PCOD_FIL_EST_FISICO = 0;
    std::optional<double> PCOMISSAO;
    std::optional<double> PQTDCONF_FAT;
};
void PRC_ERP_ATUALIZA_PV_PED_ITEM(db::Database &db, const PRC_ERP_ATUALIZA_PV_PED_ITEM_Args &args);

// The server routines the loop calls; a caller may hand its own.
struct ProcedimentosItens {
    std::function<void(db::Database &, const PRC_ERP_ATUALIZA_PV_PED_ITEM_Args &)> atualizaItem =
        &PRC_ERP_ATUALIZA_PV_PED_ITEM;
    std::function<void(db::Database &, std::optional<int>, std::optional<int>, double, double)>
        ultimoPreco = &PRC_ERP_ATUALIZA_ULT_PRECO_CLIENTE_PRODUTO;
    std::function<void(db::Database &, int, int, int)> negociacao =
        &PRC_ERP_ATUALIZA_NEGOCIACAO_PRECO;
};

// The loop over `itens` (the order's items, editable: the recomputed values are posted there).
// `lotes` (nullable) holds the batches with validity chosen (NUM_LOTE: the batch's
// ID_LOTEVALIDADE, QTD; with an ITEM column, the rows of each item); without rows the item's
// quantity is spread over the product's batches. `statusItens` ends 'A', or 'B' when an item was
// cancelled or served short of its tolerance. True leaves `itens` on its first row.
bool FinalizaItensPedidoVenda(Tdm_venda &dm, db::Dataset &pedido, db::Dataset &itens,
                              db::Dataset &cliente, db::Dataset *lotes, double fator, int casas,
                              const TipoMovimentoPedido &movto, QString &statusItens,
                              const ProcedimentosItens &procs, TotaisPedido &totais,
                              QString &texto);

// The values of the current row of `item` (in edit mode): the band commission, the order-wide
// discount `fator` rounded to `casas` decimals, the commission and the totals.
bool CalculaValoresItemPedido(Tdm_venda &dm, db::Dataset &pedido, db::Dataset &item,
                              db::Dataset &cliente, const ParametrosFinalizacaoItens &param,
                              double fator, int casas, TotaisPedido &totais, QString &texto);

} // namespace tarvo::sales
