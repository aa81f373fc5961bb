#pragma once

// Delivery batches (VD_LOTE_CADPED) and the orders placed in them (PV_PEDIDO.COD_LOTE,
// SEQ_ENTREGA): which orders may be composed, their weights, the vehicle's capacity measure, and
// the one way an order enters, leaves or moves inside or between batches. Every move is one
// transaction that first locks the batch row, so two desks filling one batch get distinct
// positions; an order enters only while it is in no batch and leaves only the batch it is in.

#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// The cubed weight of an item line: per unit sold (type 0 or null), per box of `fator` units
// (type 1) or per standard package of `peQtd` units (any other type). A box or package of 0
// units weighs 0, so one badly registered product does not stop a whole search.
double PesoCubadoItem(double qtd, double pesoCubado, const QVariant &tipoUnidade, double fator,
                      double peQtd);

enum class DataFiltroLote { Nenhuma, Emissao, Entrega };

// The optional filters of the open-order search (null: not filtered).
struct FiltroPedidosLote {
    bool finalizados = false; // only finalised orders instead of open, in process, picking
    QVariant codVend;
    QVariant itnCod; // the customer's itinerary
    QVariant cidade; // the city of the order's delivery address
    DataFiltroLote data = DataFiltroLote::Nenhuma;
    QDate de;
    QDate ate;
};

// The current company's orders that may enter a batch: in no batch, with a live item, not
// hidden by a blocking movement type (TPARAMETROS.OCULTA_PED_BLOQ 'S') and of a movement type
// that allows compositions. Columns: COD_EMP, COD_DIV, COD_PED, DATA, DT_ENTREGA, COD_VEND,
// COD_CLI, NOME_FANTASIA, NOME_VENDEDOR, CEP, BAIRRO, CIDADE, ITNDES, PESO_BRUTO, PESO_CUBADO,
// APELIDO, PED_BLOQUEADO_TPMOVTO; by order number.
db::RowSet ConsultaPedidosParaLote(db::Database &db, const FiltroPedidosLote &filtro);

// The batch's orders (current company) in delivery order, cancelled ones included: COD_EMP,
// COD_DIV, COD_PED, SEQ_ENTREGA, SITUACAO, SIT_ATUAL ("CANCELADO", "FINALIZADO", "ABERTO"),
// DATA, DT_ENTREGA, COD_CLI, NOME_FANTASIA, NOME_VENDEDOR, APELIDO, CEP, BAIRRO, CIDADE,
// PESO_BRUTO, PESO_CUBADO. An order without its customer address or delivery address is not
// listed.
db::RowSet ConsultaPedidosDoLote(db::Database &db, int codLote);

struct TotaisLote {
    double pesoBruto = 0;
    double pesoCubado = 0;
    double valor = 0;
};

// The batch's totals through its two routines (current company).
TotaisLote ConsultaTotaisLote(db::Database &db, int codLote);

// Distinct customers among the batch's orders (current company), whatever their situation.
int QuantidadeEntregasLote(db::Database &db, int codLote);

// How a batch fills its vehicle: in cubed kilograms when the vehicle has a cubed capacity,
// else in gross kilograms. Exceeding only turns the total red; nothing is refused.
struct MedidaCapacidadeLote {
    double total = 0; // the total shown
    QString texto;    // total as "#,##0.000"
    int maximo = 0;   // the capacity cut to whole kilograms
    int posicao = 0;  // the bar's position, cut to whole kilograms
    bool excedida = false;
};
MedidaCapacidadeLote MedeCapacidadeLote(const QVariant &capacKg, const QVariant &capacCubado,
                                        const QVariant &totalBruto, const QVariant &totalCubado);

// Who moves orders, for the order audit: the composition's window name and the user.
struct AutorMovimentoLote {
    QString janela; // "COMPOSIÇÃO AUTOMÁTICA I", …
    QString usuario;
};

// What a move writes besides the order: composition II leaves ULT_SEQ alone and audits every
// order it renumbers as a new entry.
struct OpcoesMovimentoLote {
    bool gravaUltimaPosicao = true;
    bool reauditaRenumerados = false;
};

// Adds the order (current company) to the open batch at the batch's highest position + 1,
// writes ULT_SEQ and the entry audit; only COD_LOTE and SEQ_ENTREGA of the order change.
// Returns the position. Throws Error naming the order when it is already in a batch or
// missing, naming the batch when it is missing or closed; nothing is then written.
int AdicionaPedidoLote(db::Database &db, int codLote, int codPed, const AutorMovimentoLote &autor,
                       const OpcoesMovimentoLote &opcoes = {});

// Takes the order out of the batch, renumbers the rest 1..n, writes ULT_SEQ (the last
// position, 0 when empty) and the exit audit with it. A cancelled order stays: false, nothing
// written. Throws Error naming the order when it is not in the batch. With
// `reauditaRenumerados` the exit audit carries the order's own position and every renumbered
// order gets an entry audit.
bool RemovePedidoLote(db::Database &db, int codLote, int codPed, const AutorMovimentoLote &autor,
                      const OpcoesMovimentoLote &opcoes = {});

// Exchanges the order's position with the one before (`passo` -1) or after (+1) it; false at
// either end. ULT_SEQ and the audit are left alone.
bool MovePedidoNoLote(db::Database &db, int codLote, int codPed, int passo);

// The refusal of a target batch that is the source itself ("Não é possível selecionar o lote
// N novamente!"); empty when they differ.
QString RecusaLoteRepetido(int codLote, int codLoteOutro);

// Moves the orders from one open batch to another (each entering the target's next position
// with its entry audit), then renumbers both and writes both ULT_SEQ, in one transaction.
// Throws Error on the same batch, or naming an order no longer in the source.
void MovePedidosEntreLotes(db::Database &db, int codLoteOrigem, int codLoteDestino,
                           const QList<int> &pedidos, const AutorMovimentoLote &autor);

// Puts the vehicle on the current company's batch.
void AlteraVeiculoLote(db::Database &db, int codLote, int codVei);

// Renumbers the batch's orders 1..n in delivery order and writes ULT_SEQ; returns n.
int RenumeraLote(db::Database &db, int codLote);

// The delivery-batch search: the current company's batches with their itinerary and vehicle
// (a batch missing either is not listed), open or closed (`fechados`), of one itinerary (0:
// every one), of one day when `somenteDia` is valid. Columns: COD_LOTE, ITNCOD, ITNDES, MODELO,
// CAPAC_KG, CAPAC_CUBADO, DATA, COD_EMP, SIT ("ABERTO", "FECHADO"); by batch.
db::RowSet PesquisaLotesEntrega(db::Database &db, int itinerario, bool fechados,
                                const QDate &somenteDia);

// Composition II: every open order of the current company in no batch, not marked
// 'SEMGERVDA', whose customer (with the order's seller as its own) has the batch's itinerary as
// primary or secondary, enters after the batch's highest position in the customers' delivery
// order (primary sequence, then secondary, none last), each with its entry audit; ULT_SEQ is
// left alone. Returns the orders placed, in order (empty: none to compose).
QList<int> ComposicaoAutomaticaII(db::Database &db, int codLote, const AutorMovimentoLote &autor);

// Composition II's list of the batch (current company), whatever the orders' situation, by
// position: COD_EMP, COD_DIV, SEQ_ENTREGA, COD_PED, DATA, DT_ENTREGA, SITUACAO, COD_LOTE,
// COD_VEND, COD_CLI, NOME_FANTASIA, BAIRRO, VENDEDOR, CIDADE, MOVTO_VDA.
db::RowSet ConsultaPedidosComposicaoII(db::Database &db, int codLote);

// Undoes a composition: the orders it placed that are still in the batch leave it, each with
// its exit audit at its position; orders that were in the batch before stay.
void DesfazComposicao(db::Database &db, int codLote, const QList<int> &pedidos,
                      const AutorMovimentoLote &autor);

// The open orders (current company) in no batch that composition II may add by hand, whose
// customer has the order's seller as its own: of the day `data` when valid, of the seller
// `codVend` when not null. Columns: COD_EMP, COD_DIV, COD_PED, DATA, DT_ENTREGA, COD_VEND,
// SEQ_ENTREGA, COD_LOTE, NOME_FANTASIA, BAIRRO, COD_CLI, VENDEDOR, CIDADE; by order.
db::RowSet ConsultaPedidosAbertosSemLote(db::Database &db, const QDate &data,
                                         const QVariant &codVend);

struct SP_ERP_CONSPESOBRUTOPORCOMPOAUTO1_Result {
    double PPESOBRUTO = 0;
    double PPESOCUBADO = 0;
};

// The gross and cubed weights of the live items of company PCOD_EMP's batch PCOD_LOTEPED.
SP_ERP_CONSPESOBRUTOPORCOMPOAUTO1_Result SP_ERP_CONSPESOBRUTOPORCOMPOAUTO1(db::Database &db,
                                                                           int PCOD_LOTEPED,
                                                                           int PCOD_EMP);

struct SP_ERP_CONSVLRTOTAL_Result {
    double VLR_TOTAL = 0;
};

// The value of the live items of company PCOD_EMP's batch PCOD_LOTEPED.
SP_ERP_CONSVLRTOTAL_Result SP_ERP_CONSVLRTOTAL(db::Database &db, int PCOD_LOTEPED, int PCOD_EMP);

} // namespace tarvo::logistics
