#pragma once

// The billing centre's order search and item loading.
//
// Server routines (registerCentralFaturamentoRoutines):
// - PRC_ERP_CONS_PEDIDOS_CENTRAL_FATURAMENTO (@PCOD_EMP, @PCOD_DIV, @PDT_INI, @PDT_FIM
//   "yyyy-mm-dd", @PTIPO_DATA 0 issue / 1 delivery date, @PCOD_VEND, @PTIPO_MOVTO, @PITINERARIO,
//   @PCOD_LOTE (null: any), @PCXA_PAL, @POBS_PED, @PITENS_CANC, @PBLOQ_TIPO_MOVTO,
//   @PBLOQ_REGRA_CREDITO 'S'/'N', @PABERTO, @PSEPARACAO, @PPROCESSO the situations asked for;
//   the holder @PCOD_USER, @PUSUARIO, @PESTACAO and @PMIN_EXPIRA): holds for the holder ('H',
//   with holder and server time) every matching order of the company that is free, already
//   the holder's, or held by a centre for more than @PMIN_EXPIRA minutes (0: a hold never
//   expires), in one conditional update, then lists the orders it holds with the order list's
//   columns (COD_EMPRESA, COD_PEDIDO for the keys). Two centres never hold the same order.
// - PRC_ERP_CONS_ITENS_CENTRAL_FATURAMENTO (@PCOD_EMP, @PCOD_PED; or @PCOD_PED 0 and
//   @PPEDIDOS "10,11,12"): the items of one order, or of several in one read, with their
//   products' packing data and display code.

#include "sales/central_faturamento_listas.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct FiltroPesquisaCentral {
    int filial = 0; // 0: all
    QDate inicio;
    QDate fim;
    int tipoData = 1; // 0 issue date, 1 delivery date
    int vendedor = 0;
    int tipoMovto = 0;
    int itinerario = 0;
    QString lote; // blank: any
    bool cxaPal = false;
    bool observacao = false;
    bool itensCancelados = false;
    bool bloqTipoMovto = false;
    bool bloqRegraCredito = false;
    bool emProcesso = false; // only orders in process ('P' three times)
};

// A centre's hold older than this many minutes (VD_PARAMETRO.MIN_EXPIRA_CENTRAL_FAT) may be
// taken over by another centre; 0: never. With no value, kMinutosExpiraCentralPadrao: a centre
// that stopped must not keep its orders for ever.
inline constexpr int kMinutosExpiraCentralPadrao = 30;
int MinutosExpiraCentral(db::Database &db);

// Gives back the orders a centre of this holder left held (a window that ended without
// releasing them); the number given back.
int LiberaSobrasCentral(db::Database &db, int empresa, const DonoTrava &dono);

// Runs the search into central's lists (created or emptied first) and loads the items of the
// listed orders in one read. False with the message to show (and put on the wait line) when
// the search, the copy or the items fail. An empty result is true with an empty list.
bool PesquisaPedidosCentral(CentralFaturamento &central, const FiltroPesquisaCentral &filtro,
                            QString &erro);

// Appends the items of these orders to central.cdsItens (one read); false with
// "ERRO ao pesquisar itens do pedido N" + "Msg.Original: " ... when the read or the copy fails.
bool CarregaItensPedidosCentral(CentralFaturamento &central, int empresa, const QList<int> &pedidos,
                                QString &erro);

// Marks the holds of this holder as alive now (the server's time), so that another centre's
// expiry setting does not take orders from a centre still at work; the number renewed.
int RenovaReservasCentral(db::Database &db, int empresa, const DonoTrava &dono);

// True when the order is still held for this holder ('H' with its user and workstation).
bool PedidoReservadoCentral(db::Database &db, int empresa, int pedido, const DonoTrava &dono);

// "dd/mm/yyyy" of a batch date, empty without a batch (code below 1).
QString DataLoteExibicaoCentral(int codLote, const QDateTime &dataLote);

void registerCentralFaturamentoRoutines();

} // namespace tarvo::sales
