#pragma once

// The finalisation of an open order without the entry window, as the billing centre runs it for
// each selected order: the order's date and due date, the order-wide discount, the item loop
// (sales/finalizacao_itens_pedido.h), the order's totals and lock status, the receivable
// forecast, the commercial allowance, the bar-code labels, the sales-force status, the payable
// of the discount and the 'FINALIZADO' audit row.
//
// FinalizaPedidoVenda joins the caller's transaction and never ends it: the caller commits on
// true and rolls back on false, showing the text. Nothing is shown on screen here.

#include "sales/finalizacao_itens_pedido.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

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

// PRC_ERP_ATUALIZA_PV_PEDIDO: the order's totals, users, date and due date; STATUS_PED and
// AUTORIZACAO only when given. An order cancelled meanwhile ('C' in the row) keeps its status. A
// missing order is refused.
struct PRC_ERP_ATUALIZA_PV_PEDIDO_Args {
    int PCOD_EMP = 0;
    int PCOD_PED = 0;
    double PVR_PEDIDO = 0;
    double PVR_CUSTO = 0;
    double PVR_COMISSAO = 0;
    double PVR_DESC = 0;
    QString PUSUARIO;
    QString PUSUARIO_ALTERACAO;
    std::optional<QString> PSTATUS_PED;
    std::optional<QString> PAUTORIZACAO;
    // The order row's DATA and DT_VECTO as the row holds them (a moment, or null), stored as
    // they stand.
    QVariant PDATA;
    QVariant PDT_VENCTO;
};
void PRC_ERP_ATUALIZA_PV_PEDIDO(db::Database &db, const PRC_ERP_ATUALIZA_PV_PEDIDO_Args &args);

// The routines the finalisation calls; a caller may hand its own.
struct ProcedimentosFinalizacao {
    std::function<void(db::Database &, const PRC_ERP_ATUALIZA_PV_PEDIDO_Args &)> atualizaPedido =
        &PRC_ERP_ATUALIZA_PV_PEDIDO;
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

} // namespace tarvo::sales
