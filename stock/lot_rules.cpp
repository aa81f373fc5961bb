#include "stock/lot_rules.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/routines.h"
#include "framework/db/row_set.h"
#include "stock/lot_routines.h"

#include <QDate>
#include <QSqlQuery>

namespace tarvo::stock {

namespace {

QString reason(const std::exception &e)
{
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&e))
        return dbError->originalMessage();
    return QString::fromUtf8(e.what());
}

} // namespace

int numeroLoteNegativo(const QDate &date)
{
    return date.toString(QStringLiteral("ddMMyyyy")).toInt();
}

int ConsultaLotesValidade(db::Database &db, int company, int branch, int product, db::RowSet *lots)
{
    db::StoredProc proc(db, QStringLiteral("SP_ERP_CONS_LOTE_VALIDADE"));
    proc.setParam(QStringLiteral("@PCOD_EMP"), company);
    proc.setParam(QStringLiteral("@PCOD_FIL"), branch);
    proc.setParam(QStringLiteral("@PCOD_PROD"), product);
    db::RowSet rows = proc.Open();
    const int count = int(rows.size());
    if (lots)
        *lots = std::move(rows);
    return count;
}

void InsereItemPedidoLoteValidade(db::Database &db, int company, int product, int order, int item,
                                  int lotId, double quantity, const QString &kind)
{
    db::StoredProc proc(db, QStringLiteral("SP_ERP_INSERE_ITEM_LOTEVAL"));
    proc.setParam(QStringLiteral("@PCOD_EMP"), company);
    proc.setParam(QStringLiteral("@PCOD_PED"), order);
    proc.setParam(QStringLiteral("@PCOD_PROD"), product);
    proc.setParam(QStringLiteral("@PITEM"), item);
    proc.setParam(QStringLiteral("@PID_LOTEVAL"), lotId);
    proc.setParam(QStringLiteral("@PQTD"), quantity);
    proc.setParam(QStringLiteral("@PTIPO_INCLUSAO"), kind);
    proc.ExecProc();
}

void AtualizaSaldoLoteValidade(db::Database &db, int company, int branch, int product, int lotId,
                               double quantity)
{
    db::StoredProc proc(db, QStringLiteral("SP_ERP_ATUALIZA_LOTE_VALIDADE"));
    proc.setParam(QStringLiteral("@PCOD_EMP"), company);
    proc.setParam(QStringLiteral("@PCOD_FIL"), branch);
    proc.setParam(QStringLiteral("@PCOD_PROD"), product);
    proc.setParam(QStringLiteral("@PID_LOTEVAL"), lotId);
    proc.setParam(QStringLiteral("@PQTD"), quantity);
    proc.ExecProc();
}

void DistribuiItemPedidoLotesValidade(db::Database &db, int company, int branch, int product,
                                      int order, int /*orderItem*/, double quantity)
{
    int item = ProximoItemLoteValidadePedido(db, company, order);
    db::RowSet lots;
    ConsultaLotesValidade(db, company, branch, product, &lots);
    // Kept in thousandths, the quantities' scale: 1.1 over lots of 1.0 and 0.1 leaves nothing.
    double remainder = ArredondaValor(quantity, 3);
    for (qsizetype row = 0; row < lots.size() && remainder > 0; ++row) {
        const int lotId = lots.value(row, QStringLiteral("ID_LOTEVALIDADE")).toInt();
        const double listed = lots.value(row, QStringLiteral("SLD_FINAL")).toDouble();
        // Taken under the lot row's lock before the link is made: a workstation that took from
        // the lot since the list was read leaves this one only what is left.
        const double taken =
            takeAvailableFromLot(db, company, branch, product, lotId, listed, remainder);
        if (taken <= 0)
            continue;
        if (ContaVinculosItemLoteValidade(db, company, order, product, item) > 0)
            ExcluiVinculosItemLoteValidade(db, company, order, product, item);
        InsereItemPedidoLoteValidade(db, company, product, order, item, lotId, taken,
                                     QStringLiteral("A"));
        remainder = ArredondaValor(remainder - taken, 3);
        if (remainder <= 0)
            return;
        ++item;
    }
    if (remainder > 0)
        LancaLoteValidadeNegativo(db, company, branch, product, order, item, remainder);
}

int ContaLotesValidadePedido(db::Database &db, int company, int order, db::RowSet *links)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM PV_PED_ITEM_LOTVAL WHERE COD_EMP = ? AND "
                                         "COD_PED = ? ORDER BY ITEM, NUM_LOTE"),
                          {company, order});
    db::RowSet rows = db::RowSet::fromQuery(q);
    const int count = int(rows.size());
    if (links)
        *links = std::move(rows);
    return count;
}

void EstornaLotesValidadePedido(db::Database &db, int company, int order)
{
    db::RowSet links;
    if (ContaLotesValidadePedido(db, company, order, &links) == 0)
        return;
    for (qsizetype row = 0; row < links.size(); ++row) {
        const double quantity = links.value(row, QStringLiteral("QTD_UTILIZ_LOTE")).toDouble();
        db::StoredProc proc(db, QStringLiteral("SP_ERP_ESTORNA_LOTE_VALIDADE"));
        proc.setParam(QStringLiteral("@PCOD_EMP"),
                      links.value(row, QStringLiteral("COD_EMP")).toInt());
        proc.setParam(QStringLiteral("@PID_LOTE"),
                      links.value(row, QStringLiteral("NUM_LOTE")).toInt());
        proc.setParam(QStringLiteral("@PCOD_PROD"),
                      links.value(row, QStringLiteral("COD_PROD")).toInt());
        proc.setParam(QStringLiteral("@PQTD"), quantity);
        proc.setParam(QStringLiteral("@PNEGATIVO"),
                      quantity < 0 ? QStringLiteral("S") : QStringLiteral("N"));
        proc.ExecProc();
    }
}

void ExcluiLotesValidadeAutomaticosPedido(db::Database &db, int company, int order)
{
    if (ContaLotesValidadePedido(db, company, order) == 0)
        return;
    db.exec(QStringLiteral("DELETE FROM PV_PED_ITEM_LOTVAL WHERE COD_EMP = ? AND COD_PED = ? AND "
                           "TIPO_INCLUSAO = ?"),
            {company, order, QStringLiteral("A")});
}

void LancaLoteValidadeNegativo(db::Database &db, int company, int branch, int product, int order,
                               int item, double quantity)
{
    const double negated = -quantity;
    // Looked up by company, branch and the same product code the lot is created under, so a
    // shortfall never lands on another branch's lot nor makes a second negative lot.
    int lotId = ExisteLoteValidadeNegativo(db, company, branch, product);
    try {
        if (lotId > 0) {
            AtualizaLoteValidadeNegativo(db, company, branch, product, lotId, negated);
        } else {
            lotId = app::ProximoCodigo(db, QStringLiteral("ID_LOTEVALIDADE"),
                                       QStringLiteral("CE_LOTEVALIDADE"));
            // The workstation's date, as the lot number always was.
            InsereLoteValidadeNegativo(db, company, branch, lotId,
                                       numeroLoteNegativo(QDate::currentDate()), product, negated);
        }
    } catch (const std::exception &e) {
        // Raised, not shown: the order save must roll back rather than go on without the lot.
        throw Error(QStringLiteral("Falha na inserção de lote de validade negativo - Msg Orig: ") +
                    reason(e));
    }
    try {
        VinculaItemPedidoLoteNegativo(db, company, product, order, item, lotId, negated,
                                      QStringLiteral("A"));
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("Falha no relacionamento de itens do pedido com lote de "
                                   "validade - Msg Orig: ") +
                    reason(e));
    }
}

int ExisteLoteValidadeNegativo(db::Database &db, int company, int branch, int product)
{
    return db
        .scalar(QStringLiteral("SELECT ID_LOTEVALIDADE FROM CE_LOTEVALIDADE WHERE "
                               "SLD_INICIAL <= 0 AND COD_EMP = ? AND COD_FIL = ? AND "
                               "COD_PROD = ? ORDER BY ID_LOTEVALIDADE LIMIT 1"),
                {company, branch, product})
        .toInt();
}

void VinculaItemPedidoLoteNegativo(db::Database &db, int company, int product, int order, int item,
                                   int lotId, double quantity, const QString &kind)
{
    InsereItemPedidoLoteValidade(db, company, product, order, item, lotId, quantity, kind);
}

void AtualizaLoteValidadeNegativo(db::Database &db, int company, int branch, int product, int lotId,
                                  double quantity)
{
    db::StoredProc proc(db, QStringLiteral("SP_ERP_ATUALIZA_LOTE_VALIDADE_NEGATIVO"));
    proc.setParam(QStringLiteral("@PCOD_EMP"), company);
    proc.setParam(QStringLiteral("@PCOD_FIL"), branch);
    proc.setParam(QStringLiteral("@PCOD_PROD"), product);
    proc.setParam(QStringLiteral("@PID_LOTE"), lotId);
    proc.setParam(QStringLiteral("@PQTD"), quantity);
    proc.ExecProc();
}

void InsereLoteValidadeNegativo(db::Database &db, int company, int branch, int lotId, int lotNumber,
                                int product, double quantity)
{
    db::StoredProc proc(db, QStringLiteral("SP_ERP_LANCA_LOTEVAL_NEGATIVO"));
    proc.setParam(QStringLiteral("@PID_LOTEVAL"), lotId);
    proc.setParam(QStringLiteral("@PCOD_EMP"), company);
    proc.setParam(QStringLiteral("@PCOD_FIL"), branch);
    proc.setParam(QStringLiteral("@PNUM_LOTE"), lotNumber);
    proc.setParam(QStringLiteral("@PCOD_PROD"), product);
    proc.setParam(QStringLiteral("@PQTD"), quantity);
    proc.ExecProc();
}

int ContaVinculosItemLoteValidade(db::Database &db, int company, int order, int product, int item)
{
    db::StoredProc proc(db, QStringLiteral("SP_ERP_CONSULTA_RELACIONAMENTO_PEDIDO_LOTE_VALIDADE"));
    proc.setParam(QStringLiteral("@PCOD_EMP"), company);
    proc.setParam(QStringLiteral("@PCOD_PED"), order);
    proc.setParam(QStringLiteral("@PCOD_PROD"), product);
    proc.setParam(QStringLiteral("@PITEM"), item);
    return int(proc.Open().size());
}

void ExcluiVinculosItemLoteValidade(db::Database &db, int company, int order, int product, int item)
{
    db::StoredProc proc(db, QStringLiteral("SP_ERP_DELETA_RELACIONAMENTO_PEDIDO_LOTE_VALIDADE"));
    proc.setParam(QStringLiteral("@PCOD_EMP"), company);
    proc.setParam(QStringLiteral("@PCOD_PED"), order);
    proc.setParam(QStringLiteral("@PCOD_PROD"), product);
    proc.setParam(QStringLiteral("@PITEM"), item);
    proc.ExecProc();
}

int ProximoItemLoteValidadePedido(db::Database &db, int company, int order)
{
    db::StoredProc proc(db, QStringLiteral("SP_ERP_CONS_MAX_ITEM_PV_PED_ITEM_LOTVAL"));
    proc.setParam(QStringLiteral("@PCOD_EMP"), company);
    proc.setParam(QStringLiteral("@PCOD_PED"), order);
    const db::RowSet rows = proc.Open();
    if (rows.isEmpty())
        return 1;
    return rows.value(0, QStringLiteral("ITEM")).toInt() + 1;
}

} // namespace tarvo::stock
