#pragma once

// Pricing of received goods, without its window. Every item of a stock entry whose fiscal
// operation enables pricing waits with FLAG 'A'; the buyer sets the product's cost, margin and
// standard price and its staged list prices (EstagioListasPreco) and saves (FLAG 'I'); the
// finalisation carries every saved pricing of the company into the products, branch rows,
// children and live lists in one transaction, records the price history and hands back the
// shelf labels and the change report to print.
//
// CE_MOVIM_ITEM.PRODUTO is text and CE_PRODUTOS.COD_PROD an integer: products are read by
// their key, one statement per distinct product, never through a cast in SQL.

#include "pricing/pricing_prints.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::pricing {

// The stock parameters the pricing reads (CE_PARAMETRO).
struct ParametrosPrecificacao {
    int tipoCalcVrVenda = 0;        // TIPO_CALC_VR_VENDA
    bool custoPorFilial = false;    // HAB_CUSTOPORFILIAL "S" (any other value: per product)
    bool consVrCompraIgual = false; // CONS_VRCOMPRA_IGUAL "S"
    bool custoMedio = false;        // HAB_PRECIFICACAO_CUSTO_MEDIO 1
    int casasCusto = 2;             // QTD_CASAS_DECIM_CUST_REPOS (2 when unset)
    QString habDigDescrProduto;     // HAB_DIG_DESCR_PRODUTO
};
ParametrosPrecificacao LeParametrosPrecificacao(db::Database &db);

// The margin caption: "Lucro %", "MarkUp" or "Vr.R$ Fixo".
QString LegendaMargem(int tipoCalcVrVenda);

// The waiting items of the company, newest entry first, with the columns the grid shows
// (COD_EMP, COD_DIV, LANC, ITEM, PRODUTO, QTD, DT_SAIDA, TIPO, VR, VR_CMV, VR_ST, VR_ST_TXT,
// VRUNIT, VRUNITSIPI, VLR_IPICALC, VR_FRETE, VR_SEGURO, VR_OUTRAS, VR_DESCONTO, VR_ST_UNIT,
// VR_ICMS_UNIT, VR_FRETE_CTE, ST_PERC_MVA, ICMS, RED_BASE_ICMS, ATUAL, DESCRICAO, DT_COMPRA,
// CFOP, FANTASIA, DOC and the item's stored pricing columns). The per-unit values are texts
// 12 wide with `casas` decimals ('.' as point), as the grid shows them. `itens` is a client
// dataset filled here.
//
// The price change III window reads the same rows under its own selection: items priced
// before and put back to wait (FLAG 'A' with a pricing date) are listed too, since it asks
// about them again, and a pricing-similarity group narrows the list to its products.
struct SelecaoItensPrecificacao {
    bool incluiPrecificados = false;
    std::optional<int> similaridade; // COD_SIMIL of a group of TIPO '0'
};
void AbreItensPrecificacao(db::Database &db, db::Dataset &itens, int empresa,
                           const ParametrosPrecificacao &param, int casas = 2,
                           const SelecaoItensPrecificacao &selecao = {});
// A per-unit text of the item list back as a number ('.' as decimal point; blank is 0).
double ValorTexto(const QVariant &texto);

// The product being priced: every column of CE_PRODUTOS of the company's product, with
// VR_COMPRA, LUCRO and VR_VENDA of the branch row and ESTOQUE of the branch's stock when costs
// are per branch. `produto` is a client dataset filled here; empty when there is no product.
void AbreProdutoPrecificacao(db::Database &db, db::Dataset &produto, int empresa, int codProd,
                             int filial, const ParametrosPrecificacao &param);

// The new cost of the current item: VR_ST when it carries a CT-e freight, else VR_ST_TXT when
// above 0, else VRUNIT.
double NovoCustoItem(const db::Dataset &itens);

// Average cost (old cost × stock before + new cost × quantity) / current stock. Absent (keep
// the acquisition cost, with the message below) when the stock before the entry or the
// current stock is negative, and when the current stock is 0 (no division by it).
std::optional<double> CalculaCustoMedio(double custoAnterior, double estoqueAnterior,
                                        double novoCusto, double quantidade, double estoqueAtual);
QString MensagemCustoMedioNegativo();

// A product of the priced product's pricing-similarity group (TIPO '0'): it can take the same
// cost, margin and staged list prices when the pricing is saved.
struct ProdutoSimilar {
    int empresa = 0;
    int grupo = 0; // COD_SIMIL
    int produto = 0;
    QString descricao;
    QString codBarras;
    int lancPendente = 0; // LANC of its entry item waiting for pricing, 0 when none
};
// The other products of the first pricing-similarity group that holds `produto`, by code.
QList<ProdutoSimilar> SimilaresPrecificacao(db::Database &db, const ParametrosPrecificacao &param,
                                            int empresa, int produto);
// "C/Entrada - Movim: <LANC>" or "S/Entrada".
QString SituacaoSimilar(const ProdutoSimilar &similar);

// A similar product chosen at save. `copiaListas` false: it has a saved pricing of its own that
// the user chose to keep, so its staged rows are neither deleted nor replaced.
struct SimilarGravacao {
    int produto = 0;
    bool copiaListas = true;
};

// What a save writes.
struct GravacaoPrecificacao {
    int empresa = 0;
    int lanc = 0;
    int item = 0;
    int produto = 0;
    int filial = 0;      // the entry's branch
    QDate dataMovimento; // the entry's date (DT_COMPRA)
    double custo = 0;    // rounded here to QTD_CASAS_DECIM_CUST_REPOS decimals
    double lucro = 0;    // rounded to 2
    double venda = 0;    // rounded to 2
    bool stPorFora = false;
    double valorSt = 0; // "Valor ST", written to VR_ST_CUSTO with "Por Fora"
    QString usuario;    // stamped on the similar products' entry items
    QList<SimilarGravacao> similares;
};
// True when the sale price is not above the cost: the window asks "Valor de venda PADRÃO
// inferior…" before saving.
bool VendaNaoSuperaCusto(double venda, double custo);
// One transaction: the product's staged rows flagged 'S', the cost and margin (product or
// branch row) and the item's FLAG 'I' and VR_VENDA; then, for each similar product, its staged
// rows replaced by a copy of the product's (PRC_INSERE_LSTPRCIT_ALTPRC_SIMILARIDADE) unless its
// own saved pricing is kept, the same cost and margin, the link to the entry item
// (CE_MOVIM_ITEM_SIMILARIDADE) and its waiting entry items leaving pricing. Throws Error "Não
// atualizou dados da compra!", "Item não mudou situação!" or, when a similar product is being
// priced in another session, "O produto … está sendo precificado em outra estação…", with
// everything rolled back.
void GravaPrecificacao(db::Database &db, const ParametrosPrecificacao &param,
                       const GravacaoPrecificacao &g);

// "Alterar custo do produto?" answered No: the product's DT_COMPRA and LUCRO (from its stored
// price and cost, 0 on a zero cost) and the item leaving pricing ("ALTERAR CUSTO - NAO"), in
// one transaction, stamped by the server clock.
void RetiraItemPrecificacao(db::Database &db, const ParametrosPrecificacao &param, int empresa,
                            int lanc, int item, int produto, const QDate &dataMovimento);
// The same with the product's staged rows deleted first, all in one transaction.
void RetiraItemPrecificacaoComEstagio(db::Database &db, const ParametrosPrecificacao &param,
                                      int empresa, int lanc, int item, int produto,
                                      const QDate &dataMovimento);

// The margin of a stored price over a stored cost by TIPO_CALC_VR_VENDA; 0 on a zero cost.
double LucroArmazenado(int tipoCalcVrVenda, double venda, double compra);

// The finalisation of the company's saved pricings. Everything that changes data runs in one
// transaction: history, products or branch rows (with the similar products linked to the
// items), children by the mode's price rule, the live list items and ranges replaced by the
// saved staged rows of the company (only those; the similar products' ranges matched by their
// quantities), the
// staged rows applied deleted, the other waiting items of the priced products and the saved
// items leaving pricing. The labels and the change report are laid out inside it, after the
// lists are in place and before the items lose their flag, and handed back to print after the
// commit. A failure rolls everything back and returns its message.
struct ResultadoFinalizacao {
    bool concluida = false;
    QString mensagem; // the failure's message (kind "E") when not concluded
    ImpressaoPrecificacao etiquetas;
    ImpressaoPrecificacao relatorio;
};
ResultadoFinalizacao FinalizaPrecificacao(db::Database &db, const ParametrosPrecificacao &param,
                                          int empresa, const QString &usuario,
                                          const EscolhasImpressaoPrecificacao &escolhas);

// The two history routines of the finalisation. PRC_ERP_VDLSTPRCIT_HIST_ALTPRCII records, for
// every saved staged list row of the company PCOD_EMP, the live price and readjustment before
// the change and the staged ones in VD_LISTAPRECO_ITEM_HIST_ALTPRC, under the user
// PUSER_PRECIFIC (30 characters); PRC_ERP_EXEC_VLRATU_HISTPRC_ALTII sets the current value of
// the rows recorded and not yet brought up to date from the live list.
void PRC_ERP_VDLSTPRCIT_HIST_ALTPRCII(db::Database &db, int PCOD_EMP,
                                      const QString &PUSER_PRECIFIC);
void PRC_ERP_EXEC_VLRATU_HISTPRC_ALTII(db::Database &db);

// Copies the company's staged list rows of the master product PCOD_PROD_MESTRE to the similar
// product PCOD_PROD_SIMIL, flag included, and its staged ranges as new ranges with FLAG_SIMILAR
// 'S' (no live range of their own).
void PRC_INSERE_LSTPRCIT_ALTPRC_SIMILARIDADE(db::Database &db, int PCOD_EMP, int PCOD_PROD_SIMIL,
                                             int PCOD_PROD_MESTRE);

} // namespace tarvo::pricing
