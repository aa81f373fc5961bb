#pragma once

// The business-consortium supply order (TfrmConsEmpPedSup): the products of the destination
// branch's invoices that the origin branch's parameters count (their fiscal treatments), in a
// period, not yet replenished; and the run that turns them into one finalised sales order of
// the origin to the consortium's default customer, takes the stock out of the origin and links
// the invoices to the order, all in one transaction.
//
#include "framework/db/row_set.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct FiltroSuprimento {
    int empresa = 0;
    int origem = 0;
    int destino = 0;
    QDate inicial;
    QDate final;
};

struct ItemSuprimento {
    int COD_PROD = 0;
    QString UNID;
    double QTD = 0;
    double VR_COMPRA = 0;
    double VR_UNIT = 0;
    double VR_TOTAL = 0;
    int QTD_NFS = 0;
    double VR_DESCONTO = 0;
};

struct LancamentoSuprimento {
    int COD_LANC = 0;
    int NF = 0;
    int COD_CLI = 0;
    double VR_NF = 0;
    double VR_ITEM = 0;
    QString TAB_ORIGEM;
    int COD_DIV = 0;
};

// The search's refusals (origin equal to destination; origin without parameters), else empty
// with the origin's price list in `lista`.
QString ValidaPesquisaSuprimento(db::Database &db, const FiltroSuprimento &f, QString &lista);

QList<ItemSuprimento> ItensSuprimento(db::Database &db, const FiltroSuprimento &f,
                                      const QString &lista);
QList<LancamentoSuprimento> LancamentosSuprimento(db::Database &db, const FiltroSuprimento &f,
                                                  int produto);

struct ResultadoSuprimento {
    int pedido = 0;
    QString erro; // shown after the rollback
    QString tipo = QStringLiteral("E");
};

// The run over the listed products, in one transaction begun here (or joining the caller's);
// nothing is shown. Two workstations running one pair and period queue on the origin's
// parameter row, and the second finds the invoices taken.
ResultadoSuprimento ProcessaPedidoSuprimento(db::Database &db, const FiltroSuprimento &f,
                                             const QList<ItemSuprimento> &itens);

// Whether the user may run the automatic invoice emission ('Nota Fiscal' 1 6) in the company.
bool DireitoGeracaoAutomatica(db::Database &db, int company, int user);

// PRC_ERP_CONS_EMP_NFS_PROCESSO: one row per product (EX, COD_PROD, UNID, QTD, VR_COMPRA,
// VR_UNIT, VR_TOTAL, QTD_NFS, VR_DESCONTO) of the destination's invoices the origin counts in
// the period: the quantity the invoices sold, the product's purchase value for it, the price
// list PCOD_LSTPRC's price and total, the number of invoices.
struct PRC_ERP_CONS_EMP_NFS_PROCESSO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV_ORIG = 0;
    int PCOD_DIV_DEST = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PCOD_LSTPRC;
};
db::RowSet PRC_ERP_CONS_EMP_NFS_PROCESSO(db::Database &db,
                                         const PRC_ERP_CONS_EMP_NFS_PROCESSO_Args &args);

// PRC_ERP_CONS_EMP_LANCAMENTOS_PROCESSO: PTIPO 0 lists product PCOD_PROD's invoices of the
// period in rows (COD_LANC, NF, COD_CLI, VR_NF, VR_ITEM, TAB_ORIGEM, COD_DIV); PTIPO 1 writes the
// order item (PCOD_PED, PITEM, PUNID, PQTD, PVR_CUSTO, PVR_UNIT, PVR_TOTAL, PCOD_LSTPRC,
// PDESCONTO) and links the product's invoices not yet linked to the order (PV_PEDIDO_SUPR,
// stamped PUSUARIO_PROC / PDT_HR_PROC). Type 1 refuses a product whose invoices no longer make up
// PQTD: another workstation took some of them meanwhile; the table's key refuses an invoice
// linked twice.
struct PRC_ERP_CONS_EMP_LANCAMENTOS_PROCESSO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV_ORIG = 0;
    int PCOD_DIV_DEST = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PCOD_PROD = 0;
    int PTIPO = 0;
    QString PUSUARIO_PROC;
    QDateTime PDT_HR_PROC;
    int PCOD_PED = 0;
    int PITEM = 0;
    QString PUNID;
    double PQTD = 0;
    double PVR_CUSTO = 0;
    double PVR_UNIT = 0;
    double PVR_TOTAL = 0;
    QString PCOD_LSTPRC;
    double PDESCONTO = 0;
};
db::RowSet PRC_ERP_CONS_EMP_LANCAMENTOS_PROCESSO(
    db::Database &db, const PRC_ERP_CONS_EMP_LANCAMENTOS_PROCESSO_Args &args);

} // namespace tarvo::sales
