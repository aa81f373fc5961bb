#pragma once

// The server functions and procedures of inventory runs (their rules are explained in
// conferencia_inventario.h). Each reads a count with a fixed handful of statements, whatever
// its size.

#include "framework/db/row_set.h"

#include <QHash>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

// One summary row of the company's count PCOD_LANC.
db::RowSet FN_ERP_INVENTARIO_GET_RESUMO_INVENTARIO(db::Database &db, int PCOD_EMP, int PCOD_LANC);
// The count's items and, for a total inventory, the branch's products with stock of the chosen
// goods types that are not items yet (ITEM null).
db::RowSet FN_ERP_GET_ITENS_INVENTARIO(db::Database &db, int PCOD_EMP, int PCOD_LANC);
// STATUS, STATUS_CICLO and STATUS_AVANCO per ITEM of the count.
db::RowSet FN_ERP_STATUS_ITENS_INVENTARIO(db::Database &db, int PCOD_EMP, int PCOD_LANC);
// For the item status window: the items with any cycle count or reading, and the inventory's
// products with neither (products of a total inventory that are not items yet included).
db::RowSet PRC_ERP_INVENTARIO_ITENS_COM_CONTAGEM(db::Database &db, int PCOD_EMP, int PCOD_LANC);
db::RowSet PRC_ERP_INVENTARIO_ITENS_SEM_CONTAGEM(db::Database &db, int PCOD_EMP, int PCOD_LANC);
// One row, NUMERO: the count's next item number in CE_TRANSACAO_AVULSA_ITEM.
db::RowSet PRC_ERP_INVENTARIO_GET_NEW_ITEM_NUM(db::Database &db, int PCOD_EMP, int PCOD_LANC);
// Adds the company's product as item PNUM_ITEM of the count; a product not registered is
// refused.
void PRC_ERP_INVENTARIO_ADD_NEW_ITEM(db::Database &db, int PCOD_EMP, int PCOD_LANC, int PNUM_ITEM,
                                     int PCOD_PRODUTO);

struct PRC_ERP_INVENTARIOS_INCLUIR_CONFERENCIA_Args {
    int PCOD_EMP = 0;
    int PCOD_LANC = 0;
    double PQTD = 0;
    int PMAX_CONTAGENS = 0;
    int PCICLO_CONTAGEM = 0;
    int PCOD_USER = 0;
    int PITEM = 0;
    QString PCOD_UNID;
};

// Records the user's count of the item in the cycle, at the server's moment; a cycle outside
// 1 to PMAX_CONTAGENS is refused.
void PRC_ERP_INVENTARIOS_INCLUIR_CONFERENCIA(
    db::Database &db, const PRC_ERP_INVENTARIOS_INCLUIR_CONFERENCIA_Args &args);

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
