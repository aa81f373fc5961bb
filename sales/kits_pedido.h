#pragma once

// Kit compositions of a sales order: loading the stored compositions of an order into the
// sales data module's cdsComposicoesPed (one row per kit) and cdsItensComposicoesPed (its
// products, a detail on NUM_COMP), and writing them back in the caller's transaction. Work on
// the current company. The item guard is ValidaItemComposicao (order_entry_services.h).

#include "framework/db/row_set.h"

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// PRC_ERP_INSERE_PV_PED_KIT: stores one composition header (PV_PED_KIT); the description is
// trimmed, null when none is given.
struct PRC_ERP_INSERE_PV_PED_KIT_Args {
    int PCOD_EMP = 0;
    int PCOD_PED = 0;
    int PNUM_COMP = 0;
    int PQTD_COMP = 0;
    std::optional<QString> PDESCRICAO_COMP;
};
void PRC_ERP_INSERE_PV_PED_KIT(db::Database &db, const PRC_ERP_INSERE_PV_PED_KIT_Args &args);

// PRC_ERP_INSERE_PV_PED_KIT_ITEM: stores one composition item (PV_PED_KIT_ITEM): the quantity
// to 3 decimals, the prices to 2, EMB trimmed; a value not given is stored null.
struct PRC_ERP_INSERE_PV_PED_KIT_ITEM_Args {
    int PCOD_EMP = 0;
    int PCOD_PED = 0;
    int PNUM_COMP = 0;
    int PITEM = 0;
    int PCOD_PROD = 0;
    std::optional<double> PQTD_PROD;
    std::optional<double> PVR_VENDA;
    std::optional<double> PVR_VENDA_ORIG;
    std::optional<QString> PEMB;
};
void PRC_ERP_INSERE_PV_PED_KIT_ITEM(db::Database &db,
                                    const PRC_ERP_INSERE_PV_PED_KIT_ITEM_Args &args);

// PRC_ERP_PESQUISA_PED_KIT: the composition items of order PCOD_PED of company PCOD_EMP (the
// current company when none is given) by NUM_COMP and ITEM with their product's data; per row
// the values of one kit: QTD_TOTAL = QTD_PROD × QTD_COMP, VR_TOTAL = QTD_PROD × VR_VENDA,
// VR_TOTAL_ORIG = QTD_PROD × VR_VENDA_ORIG, PESO_TOTAL = QTD_PROD × PESO_BRUTO; SALDO_ESTOQUE
// is the stock of the product at branch PCOD_DIV (0 without a stock row); EX is empty.
db::RowSet PRC_ERP_PESQUISA_PED_KIT(db::Database &db, std::optional<int> PCOD_EMP, int PCOD_DIV,
                                    int PCOD_PED);

class Tdm_venda;

// Loads the order's compositions. True also when it has none (both tables are then left
// closed); false, after "ERRO ao Pesquisar Composição de Kits!", when the search failed.
bool CarregaComposicoesKitPedido(Tdm_venda &dm, int order, int branch);

// Replaces the stored compositions of the order (headers and items) by the two tables, in the
// caller's transaction (one of its own when none is open). False with `error` set at the first
// failure; the caller rolls back.
bool GravaComposicoesKitPedido(Tdm_venda &dm, int order, QString &error);

// Steps of the two above.
db::RowSet PesquisaComposicoesKitPedido(Tdm_venda &dm, int order, int branch);
void MontaComposicoesKitPedido(Tdm_venda &dm, const db::RowSet &rows);
// Deletes the order's stored composition items and headers, so a save never duplicates them.
bool RemoveComposicoesKitPedido(Tdm_venda &dm, int order, QString &error);
bool InsereComposicaoKitPedido(Tdm_venda &dm, int order, QString &error);
bool InsereItemComposicaoKitPedido(Tdm_venda &dm, int order, QString &error);

// Opens the two tables empty, with their fields, when they are closed (the kit wizard's
// summary page); open ones are left as they are.
void CriaComposicoesKitPedido(Tdm_venda &dm);

} // namespace tarvo::sales
