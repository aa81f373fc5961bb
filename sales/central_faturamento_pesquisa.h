#pragma once

// The billing centre's order search and item loading.
//
#include "framework/db/row_set.h"
#include "sales/central_faturamento_listas.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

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

// PRC_ERP_CONS_PEDIDOS_CENTRAL_FATURAMENTO: holds for the holder PCOD_USER / PUSUARIO /
// PESTACAO ('H', with holder and server time) every order of company PCOD_EMP matching the
// search that is free, already the holder's, or held by a centre for more than PMIN_EXPIRA
// minutes (0: a hold never expires), in one conditional update, then lists in rows the orders it
// holds with the order list's columns (COD_EMPRESA, COD_PEDIDO for the keys). Two centres never
// hold the same order. The search: branch PCOD_DIV, the period PDT_INI to PDT_FIM
// ("yyyy-mm-dd", refused when not dates) of the issue (PTIPO_DATA 0) or delivery date, seller
// PCOD_VEND, movement type PTIPO_MOVTO and itinerary PITINERARIO (0: any), batch PCOD_LOTE (none:
// any), the flags PCXA_PAL, POBS_PED, PITENS_CANC, PBLOQ_TIPO_MOVTO, PBLOQ_REGRA_CREDITO
// ('S'/'N') and the situations asked for in PABERTO, PSEPARACAO and PPROCESSO.
struct PRC_ERP_CONS_PEDIDOS_CENTRAL_FATURAMENTO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QString PDT_INI;
    QString PDT_FIM;
    int PTIPO_DATA = 0;
    int PCOD_VEND = 0;
    int PTIPO_MOVTO = 0;
    int PITINERARIO = 0;
    std::optional<int> PCOD_LOTE;
    QString PCXA_PAL;
    QString POBS_PED;
    QString PITENS_CANC;
    QString PBLOQ_TIPO_MOVTO;
    QString PBLOQ_REGRA_CREDITO;
    QString PABERTO;
    QString PSEPARACAO;
    QString PPROCESSO;
    int PCOD_USER = 0;
    QString PUSUARIO;
    QString PESTACAO;
    int PMIN_EXPIRA = 0;
};
db::RowSet PRC_ERP_CONS_PEDIDOS_CENTRAL_FATURAMENTO(
    db::Database &db, const PRC_ERP_CONS_PEDIDOS_CENTRAL_FATURAMENTO_Args &args);

// PRC_ERP_CONS_ITENS_CENTRAL_FATURAMENTO: the items of order PCOD_PED of company PCOD_EMP, or
// with PCOD_PED 0 of the orders PPEDIDOS ("10,11,12", a text that is not a list of numbers is
// refused) in one read, with their products' packing data and display code.
db::RowSet PRC_ERP_CONS_ITENS_CENTRAL_FATURAMENTO(db::Database &db, int PCOD_EMP, int PCOD_PED,
                                                  const QString &PPEDIDOS);

} // namespace tarvo::sales
