#pragma once

// The finalisation of an open order without the entry window, as the billing centre runs it for
// each selected order: the order's date and due date, the order-wide discount, the item loop
// (sales/finalizacao_itens_pedido.h), the order's totals and lock status, the receivable
// forecast, the commercial allowance, the bar-code labels, the sales-force status, the payable
// of the discount and the 'FINALIZADO' audit row.
//
// FinalizaPedidoVenda joins the caller's transaction and never ends it: the caller commits on
// true and rolls back on false, showing the text. Nothing is shown on screen here.
//
// Server routine (registerFinalizacaoPedidoRoutines):
// - PRC_ERP_ATUALIZA_PV_PEDIDO (@PCOD_EMP, @PCOD_PED, @PVR_PEDIDO, @PVR_CUSTO, @PVR_COMISSAO,
//   @PVR_DESC, @PUSUARIO, @PUSUARIO_ALTERACAO, @PSTATUS_PED, @PAUTORIZACAO, @PDATA,
//   @PDT_VENCTO): the order's totals, users, date and due date; STATUS_PED and AUTORIZACAO only
//   when given. An order cancelled meanwhile ('C' in the row) keeps its status. A missing order
//   is refused.

#include "sales/finalizacao_itens_pedido.h"

#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::receivables {
class Tdm_crp;
}

namespace tarvo::sales {

class Tdm_venda;

// What the billing centre hands over. `pedido` is its row of the order (PV_PEDIDO columns;
// DATA, DT_VECTO, USUARIO and the four totals are written there, in memory); `itens` the
// order's items (PV_PED_ITEM columns, editable); `lotes` the chosen batches with validity (see
// FinalizaItensPedidoVenda; nullable). `clientes`, `condicao` and `condicaoItens` are reopened
// here on the order's customer (TCLIENTES), payment condition (TCPG) and its instalment rows
// (TCPG_ITENS, in PARCELA order).
struct DadosFinalizacaoPedido {
    db::Dataset &pedido;
    db::Dataset &itens;
    db::Dataset *lotes;
    db::Dataset &clientes;
    db::Dataset &condicao;
    db::Dataset &condicaoItens;
};

struct ProcedimentosFinalizacao {
    QString atualizaPedido = QStringLiteral("PRC_ERP_ATUALIZA_PV_PEDIDO");
    ProcedimentosItens itens;
};

// Mode 1 runs the whole finalisation; any other mode stops after the preparation (the order,
// customer, condition, date, due date and user) and answers true.
bool FinalizaPedidoVenda(Tdm_venda &dm, receivables::Tdm_crp &crp, DadosFinalizacaoPedido &dados,
                         const ProcedimentosFinalizacao &procs, int modo, QString &texto);

// The order-wide discount of `pedido`: factor `fator` (a fraction of the unit price) and its
// rounding decimals `casas`. PERC_DESC_TOTAL of type 0 first, else the customer's commercial
// contract (legal persons, sales only), else the condition's INDICE_CORRECAO_IMP_PED_VENDA.
bool RetornaDescontoTotalPedido(db::Database &db, db::Dataset &pedido, db::Dataset &cliente,
                                const TipoMovimentoPedido &movto, db::Dataset &condicao,
                                double &fator, int &casas, QString &texto);

// The movement type of the company (VD_TIPOMOVTO).
bool CarregaTipoMovimentoPedido(db::Database &db, int company, int movementType,
                                TipoMovimentoPedido &movto, QString &texto);

// The sales-order number the next draw is expected to give (a prediction, not a draw).
bool ProximoCodigoPedidoVenda(db::Database &db, int company, int &codigo, QString &texto);

void registerFinalizacaoPedidoRoutines();

} // namespace tarvo::sales
