#pragma once

// The server functions and procedures of inventory runs, as registered routines (their rules
// are explained in conferencia_inventario.h):
// - FN_ERP_INVENTARIO_GET_RESUMO_INVENTARIO (@PCOD_EMP, @PCOD_LANC): one summary row;
// - FN_ERP_GET_ITENS_INVENTARIO (@PCOD_EMP, @PCOD_LANC): the items and, for a total inventory,
//   the branch's products with stock of the chosen goods types that are not items yet (ITEM
//   null);
// - FN_ERP_STATUS_ITENS_INVENTARIO (@PCOD_EMP, @PCOD_LANC): STATUS, STATUS_CICLO and
//   STATUS_AVANCO per ITEM;
// - PRC_ERP_INVENTARIO_GET_NEW_ITEM_NUM, PRC_ERP_INVENTARIO_ADD_NEW_ITEM,
//   PRC_ERP_INVENTARIOS_INCLUIR_CONFERENCIA;
// - PRC_ERP_INVENTARIO_ITENS_COM_CONTAGEM / _SEM_CONTAGEM (@PCOD_EMP, @PCOD_LANC): the items
//   with any cycle count or reading, and the inventory's products with neither (products of a
//   total inventory that are not items yet included), for the item status window.
// Each reads a count with a fixed handful of statements, whatever its size.

#include "framework/db/row_set.h"

#include <QHash>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

void registerInventoryCountRoutines();

// The rows of FN_ERP_GET_ITENS_INVENTARIO and FN_ERP_STATUS_ITENS_INVENTARIO from one read of
// the count, for a caller that needs both.
struct ItensEStatusInventario {
    db::RowSet itens;
    db::RowSet status;
    QHash<int, double> estoque;        // by product: the branch's stock row, when it has one
    QHash<int, double> contagemCiclo;  // by item: the count of the current cycle
};
ItensEStatusInventario LeItensEStatusInventario(db::Database &db, int company, int number);

// Whether a cycle's count is taken as the item's quantity when the cycle advances
// (STATUS_AVANCO 2): it agrees with the stock, repeats the previous cycle's count, or the
// cycle is the last.
bool ContagemTomadaNoAvanco(double count, const std::optional<double> &stock,
                            const std::optional<double> &previous, int cycle);

// The statements of PRC_ERP_INVENTARIO_ADD_NEW_ITEM and PRC_ERP_INVENTARIOS_INCLUIR_CONFERENCIA,
// for a caller that prepares them once and runs them over many rows. Values: company, number,
// item, company, product; and company, number, item, cycle, quantity, unit, user, when.
const QString &SqlIncluiItemInventario();
const QString &SqlIncluiConferenciaInventario();

} // namespace tarvo::stock
