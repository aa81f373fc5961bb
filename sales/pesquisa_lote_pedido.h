#pragma once

// The order-batch search (":: Pesquisa Lote Cadastrado do Pedido ::") as rules: the itinerary
// list, which situations a search finds, the search itself and the chosen batch.

#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// The caller name that offers closed batches (the loaded-goods report).
inline constexpr auto kChamadorLotesFechados = "frmPesqCadLotPed";

struct ItinerarioLista {
    int codigo = 0;
    QString descricao;
    // "003-ROTA NORTE"; "000-TODOS" for the first entry.
    QString texto() const;
};

// "000-TODOS" and the company's itineraries by description.
QList<ItinerarioLista> ItinerariosPesquisaLote(db::Database &db, int company);
// The code of a list text: the characters before the first "-" (0 when none).
int CodigoItinerarioLista(const QString &texto);

enum class SituacoesLote { Abertos, Fechados, AbertosEFechados };

// "Lotes Fechados" is offered only to the caller "frmPesqCadLotPed".
bool OfereceLotesFechados(const QString &formChamador);
// With that caller and EXIBE_LOTE_FEC_MERC_CARREG "S", the box is checked and locked.
bool LotesFechadosTravados(const QString &formChamador, const QString &exibeLoteFecMercCarreg);
// Which batches a search finds.
SituacoesLote SituacoesPesquisaLote(const QString &formChamador,
                                    const QString &exibeLoteFecMercCarreg, bool lotesFechados);

// EXIBE_LOTE_FEC_MERC_CARREG of the company's general parameters (trimmed).
QString ParametroExibeLotesFechados(db::Database &db, int company);

struct FiltroPesquisaLote {
    int itinerario = 0;   // 0: every itinerary
    QDate somenteDia;     // valid: only the batches of that day (the server's date)
    SituacoesLote situacoes = SituacoesLote::Abertos;
};

// The company's batches of VD_LOTE_CADPED with an itinerary of the company and their vehicle:
// COD_LOTE, ITNCOD, ITNDES, MODELO, CAPAC_KG, CAPAC_CUBADO, DATA, COD_EMP and SIT ("ABERTO"
// for "0", "FECHADO" for "1", else empty).
db::RowSet PesquisaLotesCadastrados(db::Database &db, int company, const FiltroPesquisaLote &f);

// The situation text of a batch.
QString SituacaoLoteTexto(const QString &situacao);

// Every column of the batch (VD_LOTE_CADPED) with SIT; empty when the company has no such batch.
db::RowSet CarregaLoteCadastrado(db::Database &db, int company, int batch);

} // namespace tarvo::sales
