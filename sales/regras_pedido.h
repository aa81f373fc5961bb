#pragma once

// Small rules of the sales order that many windows share: the next order number, single-row
// lookups (customers, payment conditions, price lists, products, titles), the order's status
// towards the sales force, its billing status after a save, the batch-closing check and the B2B
// link. Every routine runs on the connection it is given, inside the caller's transaction when
// one is open, with every value bound. Routines that show their own error message run in a
// savepoint, so their failure leaves the caller's transaction usable.

#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {

// PRC_ERP_ATUALIZA_PV_PEDIDO_FATURAMENTO: brings the row of order PCOD_PED of company PCOD_EMP
// in the status feed PV_PEDIDO_STATUS_PED in line with the order after a save, creating it when
// missing: SITUACAO the order's; STATUS_ITENS 'C' for a cancelled order, for a concluded one 'A'
// when every item was served in full and 'B' when an item was cut, cancelled or sold short of
// the requested quantity, 'X' otherwise; ENVIADO 'N', so the handhelds receive it again. An
// order missing from the company is refused. returnValue 0.
struct PRC_ERP_ATUALIZA_PV_PEDIDO_FATURAMENTO_Result {
    int returnValue = 0;
};
PRC_ERP_ATUALIZA_PV_PEDIDO_FATURAMENTO_Result
PRC_ERP_ATUALIZA_PV_PEDIDO_FATURAMENTO(db::Database &db, int PCOD_EMP, int PCOD_PED);

// The company's next sales-order number through SP_ERP_GETPROXNUMPEDVENDA; 0 after showing
// "Erro ao Gerar Número do Pedido de Venda [MsgOriginal : …]". Callers treat < 1 as a failure.
int GeraNumeroPedidoVenda(db::Database &db, int company);

// The same, the failure's text handed back in `falha` instead of shown (empty on success), for
// a caller inside its transaction to tell once it has closed.
int GeraNumeroPedidoVenda(db::Database &db, int company, QString &falha);

// Opens `query` on the paid or boleto instalments of the title; true when there is one.
bool TituloPedidoLiquidadoOuBoleto(db::Dataset &query, int company, int title,
                                   const QString &titleType);

// Opens `query` on the company's price list; true when found.
bool ConsultaListaPreco(db::Dataset &query, int company, const QString &priceList);
// Opens `query` on the list's items (only the product's when product is not 0); true when any.
bool ConsultaItemListaPreco(db::Dataset &query, int company, const QString &priceList, int product);

// ATIVO and FLAG of the current company's customer; empty when there is no such customer.
QString RetornaClienteAtivo(db::Database &db, int customer);
QString RetornaFlagCliente(db::Database &db, int customer);

// True when the payment condition lowers stock (BXEST 'S'); false when there is none.
bool CondicaoPagtoBaixaEstoque(db::Database &db, int company, int condition);

// Marks the order's status-feed row to be sent again (ENVIADO 'N') with the situation and item
// status given. An order number below 1 is refused: the feed is never rewritten for a whole
// company.
void AtualizaStatusPedidoEnvio(db::Database &db, int company, int order, const QString &situation,
                               const QString &itemStatus);

// Runs PRC_ERP_ATUALIZA_PV_PEDIDO_FATURAMENTO for the order; false with
// "ERRO ao atualizar status do faturamento do pedido! Msg.Original: …" in `error`.
bool AtualizaStatusFaturamentoPedido(db::Database &db, int company, int order, QString &error);

// True, with the reason in `text`, when the batch may not be closed: VALIDA_PED_ABERTO_FEC_LOTE
// is 'S' and the batch holds open, picking or in-process orders. A failed check shows its error
// and also refuses the close.
bool ValidaPedidosAbertosLote(db::Database &db, int company, int batch, QString &text);

// True when the current company's product must be invoiced in multiples of its auxiliary unit;
// false after showing the error of a failed read.
bool ProdutoFaturaMultiploUnidAux(db::Database &db, int product);

// True when the current company's order came from the B2B channel; false after showing the
// error of a failed read.
bool PedidoVinculadoB2B(db::Database &db, int order);

} // namespace tarvo::sales
