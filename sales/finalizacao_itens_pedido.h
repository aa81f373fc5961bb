#pragma once

// The item loop of an order finalised outside the entry window: every item's discount,
// commission and cost recomputed, its taxes rewritten, the customer's last price and price
// negotiation updated, the stock and the batches with validity lowered and the item row
// updated; the loop judges whether every item was served in full and sums the order's totals.
//
// Everything joins the caller's transaction; a failing step stops the loop with false and its
// text, and the caller rolls back.
//
// Server routines (registerFinalizacaoItensRoutines):
// - PRC_ERP_ATUALIZA_ULT_PRECO_CLIENTE_PRODUTO (@PCOD_CLI, @PCOD_PROD, @PVR_VENDA, @PQTD): the
//   customer's last price of the product (PV_ULTPRECO), the former price kept in VR_ANTER, the
//   server's date and time in DATA.
// - PRC_ERP_ATUALIZA_NEGOCIACAO_PRECO (@PCOD_EMP, @PCOD_CLI, @PCOD_PROD): the customer's price
//   negotiations of the product still open ('A') and in force on the server's day become used
//   ('U'), with the date of the change.
// - PRC_ERP_ATUALIZA_PV_PED_ITEM (@PCOD_EMP, @PCOD_PED, @PITEM, @PCOD_PROD, @PVR_CUSTO,
//   @PDESCONTO, @PCOMISSAODIFVDRDESC, @PCOD_FIL_EST_FISICO, @PCOMISSAO, @PQTDCONF_FAT): the
//   item's recomputed values; an item missing from the order, or holding another product, is
//   refused.

#include <QString>
#include <QVariant>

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

// The server routines the loop calls; a caller may hand its own.
struct ProcedimentosItens {
    QString atualizaItem = QStringLiteral("PRC_ERP_ATUALIZA_PV_PED_ITEM");
    QString ultimoPreco = QStringLiteral("PRC_ERP_ATUALIZA_ULT_PRECO_CLIENTE_PRODUTO");
    QString negociacao = QStringLiteral("PRC_ERP_ATUALIZA_NEGOCIACAO_PRECO");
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

void registerFinalizacaoItensRoutines();

} // namespace tarvo::sales
