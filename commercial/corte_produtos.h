#pragma once

// Product cut of an order batch: when a product's stock does not cover the batch's orders, the
// orders that arrived last lose the item, in part or whole. Every cut and reversal is recorded
// in the order audit trail.
//
// Server routines (bodies ours):
// - SP_ERP_CONS_ITENS_CORTE (PCOD_EMP, PLOTE, PEMPENHO, PTIPO, PTIPO_MOVTO): one row per
//   branch and product of the batch's orders (neither cancelled "C" nor concluded "F"; movement
//   type PTIPO_MOVTO, 0 all). PTIPO 0: the live items (CANCELADO "N", CORTE not "S") of the
//   products whose quantity asked (QTD_LOTE) exceeds the stock available to the batch
//   (ESTOQUE); 1: the cut items (CORTE "S"), QTD_LOTE the quantity cut. Stock: the branch's
//   CE_ESTOQUEFILIAL row; ESTOQUE_REAL is its physical balance less, with the commitment switch
//   PEMPENHO "S", the quantity committed (QTD_EMPENHO); ESTOQUE, what the cut hands out, is the
//   same figure. PESO_BRUTO is the product's gross weight times QTD_LOTE.
// - SP_ERP_CONS_PEDIDOS_CORTE (PCOD_EMP, PCOD_DIV, PLOTE, PITEM = product, PTIPO_MOVTO,
//   PTIPO, PNOME_CLI): the orders of the branch in the batch holding the product, in order of
//   arrival (order code), live items in mode 0, cut items in mode 1 (QTD the quantity cut,
//   TOTAL_ITEM its value). RAZAO_SOCIAL is the trade name for PNOME_CLI 0, else the legal one.
// - SP_ERP_CORTE_ITEM: PTIPO 1 marks the item cut (CORTE "S"); 2 leaves it live with
//   PQTD_ATUAL and puts the quantity cut, with its value, in a new cut item of the order. The
//   order's value, cost, discount and commission lose the amounts passed. An item no longer
//   live is refused, so an item is never cut twice.
// - SP_ERP_ESTORNO_CORTE: PTIPO 1 makes the cut item live again; 2 gives PQTD_CORTE and
//   PVR_TOTAL back to the order's live item of PCOD_PROD and deletes the cut item. The order
//   gets the amounts back.
// - SP_ERP_CONS_REL_PEDCORTE (PCOD_EMP, PCOD_LOTE): the cut items of the batch with the batch,
//   product and customer data of the report; QTD and QTD_SOLIC are the quantity cut.
// - SP_ERP_CONS_LOTES_HOJE (PCOD_EMP, PDATA): the company's batches of that date with their
//   state ("ABERTO"/"FECHADO"), vehicle and number of orders.

#include "framework/db/row_set.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

struct SP_ERP_CONS_ITENS_CORTE_Args {
    int PCOD_EMP = 0;
    int PLOTE = 0;
    QString PEMPENHO;
    int PTIPO = 0;
    int PTIPO_MOVTO = 0;
};
db::RowSet SP_ERP_CONS_ITENS_CORTE(db::Database &db, const SP_ERP_CONS_ITENS_CORTE_Args &args);

struct SP_ERP_CONS_PEDIDOS_CORTE_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PLOTE = 0;
    int PITEM = 0; // the product
    int PTIPO_MOVTO = 0;
    int PTIPO = 0;
    int PNOME_CLI = 0;
};
db::RowSet SP_ERP_CONS_PEDIDOS_CORTE(db::Database &db, const SP_ERP_CONS_PEDIDOS_CORTE_Args &args);

// The item PITEM of order PCOD_PED and the amounts the order loses; PQTD_ATUAL and PQTD_CORTE
// for a partial cut (PTIPO 2) only.
struct SP_ERP_CORTE_ITEM_Args {
    int PCOD_EMP = 0;
    int PCOD_PED = 0;
    int PITEM = 0;
    double PVR_TOTAL = 0;
    double PVR_CUSTO = 0;
    double PVR_DESC = 0;
    double PVR_COMISSAO = 0;
    double PQTD_ATUAL = 0;
    double PQTD_CORTE = 0;
    int PTIPO = 0;
    QString PUSUARIO_CORTE;
    QDateTime PDATA_HORA_CORTE;
};
void SP_ERP_CORTE_ITEM(db::Database &db, const SP_ERP_CORTE_ITEM_Args &args);

// The cut item PITEM of order PCOD_PED and the amounts the order gets back; PQTD_CORTE and
// PCOD_PROD for a return to the live item (PTIPO 2).
struct SP_ERP_ESTORNO_CORTE_Args {
    int PCOD_EMP = 0;
    int PCOD_PED = 0;
    int PITEM = 0;
    double PVR_TOTAL = 0;
    double PVR_CUSTO = 0;
    double PVR_DESC = 0;
    double PVR_COMISSAO = 0;
    double PQTD_CORTE = 0;
    int PCOD_PROD = 0;
    int PTIPO = 0;
};
void SP_ERP_ESTORNO_CORTE(db::Database &db, const SP_ERP_ESTORNO_CORTE_Args &args);

db::RowSet SP_ERP_CONS_REL_PEDCORTE(db::Database &db, int PCOD_EMP, int PCOD_LOTE);
db::RowSet SP_ERP_CONS_LOTES_HOJE(db::Database &db, int PCOD_EMP, const QDate &PDATA);

enum class ModoCorte { ItensParaCorte = 0, JaProcessados = 1 };

struct FiltroCorte {
    int empresa = 0;
    int lote = 0;
    QString empenho;   // HAB_EMPENHO of the stock parameters
    int tipoMovto = 0; // 0 all
    int nomeCli = 0;   // the user's TIPO_EXIBICAO
    ModoCorte modo = ModoCorte::ItensParaCorte;
};

db::RowSet ConsultaItensCorte(db::Database &db, const FiltroCorte &filtro);
db::RowSet ConsultaPedidosCorte(db::Database &db, const FiltroCorte &filtro, int filial,
                                int produto);
db::RowSet ConsultaRelPedCorte(db::Database &db, int empresa, int lote);
db::RowSet ConsultaLotesHoje(db::Database &db, int empresa, const QDate &data);

// The stock of a product a batch may hand out in a branch: the branch balance, less what is
// committed when `empenho` is "S"; 0 without a balance row. Rounded to 3 places.
double EstoqueDisponivelLote(db::Database &db, int empresa, int filial, int produto,
                             const QString &empenho);

enum class TipoCorte { Atendido = 0, Total = 1, Parcial = 2 };

struct DecisaoCorte {
    TipoCorte tipo = TipoCorte::Atendido;
    double qtdAtual = 0; // what the order keeps (partial cut)
    double qtdCorte = 0; // what it loses (partial cut)
};

// Hands the available stock out to the orders' quantities in order: served in full while it
// lasts, the first order it no longer covers keeps what is left, every later one loses all.
QList<DecisaoCorte> DistribuiEstoque(double estoque, const QList<double> &quantidades);

// The order row's values the amounts are computed from.
struct ItemPedidoCorte {
    double QTD = 0;
    double VR_UNIT = 0;
    double VR_DESC = 0;  // per unit
    double VR_CUSTO = 0; // per unit
    double COMISSAO = 0; // percentage
    double TOTAL_ITEM = 0;
};

struct ValoresCorte {
    double VR_TOTAL = 0;
    double VR_DESC = 0;
    double VR_CUSTO = 0;
    double VR_COMISSAO = 0;
};

// Amounts a cut takes off the order (2 places, half away from zero).
ValoresCorte ValoresDoCorte(const ItemPedidoCorte &item, const DecisaoCorte &decisao);
// Amounts a reversal gives back: the cut row's value and its quantity's cost and discount.
ValoresCorte ValoresDoEstorno(const ItemPedidoCorte &item);

// "Sem itens para Corte." / "Sem itens para estorno de Corte." on an empty list, else empty.
QString ValidaItensCorte(const db::RowSet &itens, ModoCorte modo);

// The named lock that keeps one cut or reversal per batch at a time.
QString NomeTravaCorte(int empresa, int lote);

struct ResultadoCorte {
    int itensGravados = 0;         // order items cut or restored
    QList<int> pedidosEmDigitacao; // orders held open (STATUS_PED "B"), left untouched
};

// The automatic cut of the batch (mode of the filter ignored). Each order item is one
// transaction: audit "ANTES DO CORTE", SP_ERP_CORTE_ITEM, audit "CORTE". Throws Error when
// another session is running on the batch, and "Erro no corte do item …" at the first failing
// item, whose writes are undone (earlier items stay cut).
ResultadoCorte ExecutaCorteAutomatico(db::Database &db, const FiltroCorte &filtro,
                                      const QString &usuario);
// The reversal of the batch's cuts, one transaction per order item (SP_ERP_ESTORNO_CORTE,
// audit "ESTORNO DO CORTE").
ResultadoCorte EstornaCorte(db::Database &db, const FiltroCorte &filtro, const QString &usuario);

// Text naming the held orders the run left alone; empty when none.
QString MensagemPedidosEmDigitacao(const QList<int> &pedidos);

} // namespace tarvo::commercial
