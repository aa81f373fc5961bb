/*
 * Records scanned van-load quantities in SQL, either against the order items of a pre-sale batch
 * or as ready-delivery stock on the load, and also links batches, clears counts and answers the
 * lookups around them. The operations that return a ResultadoConferencia claim the load first, do
 * their work inside db::runWithRetries and commit last, so a refusal text set on the way leaves
 * with nothing committed. A batch has to be linked to the load before its orders are recorded
 * there and before the load-based clearings can find it. A batch read flows from
 * ConferirProdutoLote into the item spreader, and its surplus goes on to the ready-delivery row.
 * Quantities are rounded to three decimals before they are compared or stored.
 */
#include "retail/conferencia_carregamento.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/dialect.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "retail/reserva_carregamento.h"

#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <cmath>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

// Quantities are kept at the columns' three decimals.
double qtd3(double v)
{
    // Rounding after each step keeps binary residue out of the comparisons. 0.3 - 0.1 gives
    // 0.19999999999999998, which would leave an item lacking 0.2 a hair short; rounded, it is 0.2
    // and the item closes.
    return std::round(v * 1000.0) / 1000.0;
}

// PV_PED_ITEM keeps the product code as text.
QString codigoItem(int codProd)
{
    // Bound as text so that COD_PROD = ? compares like with like. The joins to CE_PRODUTOS go the
    // other way and pass the item's code through the dialect's integerCode.
    return QString::number(codProd);
}

// Returns the refusal text from the reservation, and callers read an empty string as a claimed
// load. A recharge accepts the load only in state "T", other work only in "A" or "E", so the flag
// must match the kind of operation. It is called inside the transaction that will do the writing.
QString reclamaCarga(db::Database &db, int empresa, int idCarregto, bool recarga)
{
    const CarregamentoReservado r = ReservaCarregamento(
        db, empresa, idCarregto, recarga ? QStringList{u"T"_s} : QStringList{u"A"_s, u"E"_s});
    return r.recusa;
}

// The orders of the batch a load delivers: not cancelled, in delivery order.
const char *const kPedidosLote = "SELECT COD_PED, COD_DIV, SEQ_ENTREGA FROM PV_PEDIDO WHERE "
                                 "COD_EMP = ? AND COD_LOTE = ? AND COALESCE(SITUACAO, '') <> 'C' "
                                 "ORDER BY SEQ_ENTREGA, COD_PED";

} // namespace

// The insert selects from PV_PEDIDO, so an order that does not exist there adds no row, and NOT
// EXISTS makes a second call for the same load and order do nothing. COD_LOTE comes from the
// argument while branch and sequence are copied from the order. PID_CARREGTO is bound twice, for
// the new row and for the duplicate test.
void PRC_ERP_INSERE_PE_CARREGTO_PEDIDOS_PRE_VENDA(db::Database &db, int PID_CARREGTO, int PCOD_EMP,
                                                  int PCOD_LOTE, int PCOD_PED)
{
    db.exec(u"INSERT INTO PE_CARREGTO_PEDIDOS_PRE_VENDA (COD_EMP, ID_CARREGTO, COD_PED, "
            "COD_LOTE, COD_DIV, SEQ_ENTREGA) SELECT P.COD_EMP, ?, P.COD_PED, ?, P.COD_DIV, "
            "P.SEQ_ENTREGA FROM PV_PEDIDO P WHERE P.COD_EMP = ? AND P.COD_PED = ? AND NOT EXISTS "
            "(SELECT 1 FROM PE_CARREGTO_PEDIDOS_PRE_VENDA X WHERE X.COD_EMP = P.COD_EMP AND "
            "X.ID_CARREGTO = ? AND X.COD_PED = P.COD_PED)"_s,
            {PID_CARREGTO, PCOD_LOTE, PCOD_EMP, PCOD_PED, PID_CARREGTO});
}

db::RowSet PRC_ERP_CONS_PRE_VENDA_LOTE(db::Database &db, int PCOD_EMP, int PCOD_LOTE)
{
    // Rows are grouped by product code alone, so MAX picks one description and one unit when items
    // differ. The left join keeps a product that is absent from CE_PRODUTOS, with a null
    // description. OK compares totals over the batch: items of 5 and 3 with 5 and 2 checked give 7
    // against 8, hence 'N'.
    QSqlQuery q = db.exec(
        u"SELECT I.COD_PROD, MAX(PR.DESCRICAO) AS DESCRICAO, MAX(I.UNID) AS UNID, "
        "SUM(COALESCE(I.QTD, 0)) AS QTD, SUM(COALESCE(I.QTDCONF_FAT, 0)) AS QTDCONF_FAT, "
        "CASE WHEN SUM(COALESCE(I.QTDCONF_FAT, 0)) >= SUM(COALESCE(I.QTD, 0)) THEN 'S' ELSE 'N' "
        "END AS OK FROM PV_PEDIDO P JOIN PV_PED_ITEM I ON I.COD_EMP = P.COD_EMP AND I.COD_PED = "
        "P.COD_PED LEFT JOIN CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP AND PR.COD_PROD = "_s +
            db.dialect().integerCode(u"I.COD_PROD"_s) +
            u" WHERE P.COD_EMP = ? AND P.COD_LOTE = ? AND COALESCE(P.SITUACAO, '') <> 'C' "
            "AND COALESCE(I.CANCELADO, 'N') <> 'S' GROUP BY I.COD_PROD ORDER BY I.COD_PROD"_s,
        {PCOD_EMP, PCOD_LOTE});
    return db::RowSet::fromQuery(q);
}

// Reads the open items first and then fills them one by one. With items lacking 4, 3 and 5, a read
// of 10 puts 4, 3 and 3 on them and returns 0, while a read of 15 fills all three and returns 3.
// No error is raised when nothing is open: the whole quantity comes back, so a caller that must
// tell a foreign product from a completed one has to check that beforehand.
PRC_ERP_CONF_PRE_VENDA_LOTE_Result PRC_ERP_CONF_PRE_VENDA_LOTE(db::Database &db, int PCOD_EMP,
                                                               int PCOD_LOTE, int PCOD_PROD,
                                                               double PQTD)
{
    db::Transaction tx(db);
    // The open items locked, so a second workstation's read waits and then fills what is left.
    QSqlQuery q = db::lockRows(
        db,
        u"SELECT I.COD_PED, I.ITEM, COALESCE(I.QTD, 0) - COALESCE(I.QTDCONF_FAT, 0) FROM "
        "PV_PED_ITEM I JOIN PV_PEDIDO P ON P.COD_EMP = I.COD_EMP AND P.COD_PED = I.COD_PED "
        "WHERE I.COD_EMP = ? AND P.COD_LOTE = ? AND I.COD_PROD = ? AND COALESCE(P.SITUACAO, '') "
        "<> 'C' AND COALESCE(I.CANCELADO, 'N') <> 'S' AND COALESCE(I.QTD, 0) > "
        "COALESCE(I.QTDCONF_FAT, 0) ORDER BY P.SEQ_ENTREGA, P.COD_PED, I.ITEM"_s,
        {PCOD_EMP, PCOD_LOTE, codigoItem(PCOD_PROD)});
    // What one locked item still lacks, copied out of the cursor.
    struct Aberto {
        int pedido;
        int item;
        double falta;
    };
    // The list is filled and the query finished before the first update, so no result set stays
    // open on the connection while rows are written. List order is the ORDER BY order, which
    // decides who is served first.
    QList<Aberto> abertos;
    while (q.next())
        abertos << Aberto{q.value(0).toInt(), q.value(1).toInt(), qtd3(q.value(2).toDouble())};
    q.finish();
    // Quantity still to be placed. It shrinks only when an update really changed its row.
    double resto = qtd3(PQTD);
    for (const Aberto &a : abertos) {
        if (resto <= 0)
            break;
        const double parte = std::min(resto, a.falta);
        // The WHERE clause repeats the room test at write time, so an item that can no longer take
        // the share is left untouched. Its share then stays in `resto` and is offered to the items
        // after it.
        const int n = db.write(
            u"UPDATE PV_PED_ITEM SET QTDCONF_FAT = COALESCE(QTDCONF_FAT, 0) + ? WHERE COD_EMP = ? "
            "AND COD_PED = ? AND ITEM = ? AND COALESCE(QTD, 0) >= COALESCE(QTDCONF_FAT, 0) + ?"_s,
            {parte, PCOD_EMP, a.pedido, a.item, parte});
        if (n == 1)
            resto = qtd3(resto - parte);
    }
    tx.commit();
    // The clamp keeps a zero or negative read from returning less than 0; such a read stops the
    // loop at once and changes no item.
    return {.PQTD_RESTANTE = std::max(0.0, resto)};
}

db::RowSet PRC_ERP_CONS_PRE_VENDA_ITENS(db::Database &db, int PCOD_EMP, int PCOD_LOTE)
{
    // One row per item, not grouped, so a product that appears in two orders appears twice. Left
    // joins keep items whose customer or product record is missing, with nulls in those columns.
    // QTD is returned as stored, possibly null, while QTDCONF_FAT is turned into 0.
    QSqlQuery q = db.exec(
        u"SELECT P.COD_PED, P.COD_CLI, C.RAZAO_SOCIAL, I.COD_PROD, PR.DESCRICAO, I.UNID, I.QTD, "
        "COALESCE(I.QTDCONF_FAT, 0) AS QTDCONF_FAT FROM PV_PEDIDO P JOIN PV_PED_ITEM I ON "
        "I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED LEFT JOIN TCLIENTES C ON C.COD_EMP = "
        "P.COD_EMP AND C.COD_CLI = P.COD_CLI LEFT JOIN CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP "
        "AND PR.COD_PROD = "_s +
            db.dialect().integerCode(u"I.COD_PROD"_s) +
            u" WHERE P.COD_EMP = ? AND P.COD_LOTE = ? AND "
            "COALESCE(P.SITUACAO, '') <> 'C' AND COALESCE(I.CANCELADO, 'N') <> 'S' ORDER BY "
            "P.SEQ_ENTREGA, P.COD_PED, I.ITEM"_s,
        {PCOD_EMP, PCOD_LOTE});
    return db::RowSet::fromQuery(q);
}

ResultadoConferencia IncluirProdutoProntaEntrega(db::Database &db, int empresa, int idCarregto,
                                                 int codProd, const QString &unid, double qtd,
                                                 bool recarga)
{
    ResultadoConferencia r;
    db::runWithRetries(db, [&] {
        // The body may run again after a failed attempt, so the result is reset first; otherwise a
        // message or flag from the earlier attempt could survive into the final answer. The other
        // retried bodies here do the same.
        r = {};
        db::Transaction tx(db);
        r.mensagem = reclamaCarga(db, empresa, idCarregto, recarga);
        if (!r.mensagem.isEmpty())
            return;
        const double q = qtd3(qtd);
        // Update first, insert only if no row was hit. The CASE freezes QTD_CARREG_ORIG in a
        // recharge of a product with a non-zero QTD_CARREG_ANT: from QTD 10, ORIG 10, ANT 10, a
        // read of 2 gives QTD 12 and ORIG 10. Outside a recharge the same read gives ORIG 12.
        const int n = db.write(
            u"UPDATE PE_CARREGTO_CONF_PRODUTOS SET QTD = COALESCE(QTD, 0) + ?, QTD_CARREG_ORIG = "
            "CASE WHEN ? = 1 AND COALESCE(QTD_CARREG_ANT, 0) <> 0 THEN QTD_CARREG_ORIG ELSE "
            "COALESCE(QTD_CARREG_ORIG, 0) + ? END WHERE ID_CARREGTO = ? AND COD_PROD = ? AND "
            "TIPO_ER = 'E'"_s,
            {q, recarga ? 1 : 0, q, idCarregto, codProd});
        // First read of this product on the load. Both quantities start at the read value, and
        // this is the only place where `unid` is used; later reads leave the stored unit alone.
        if (n == 0)
            db.exec(u"INSERT INTO PE_CARREGTO_CONF_PRODUTOS (ID_CARREGTO, COD_PROD, TIPO_ER, "
                    "UNID, QTD, QTD_CARREG_ORIG) VALUES (?, ?, 'E', ?, ?, ?)"_s,
                    {idCarregto, codProd, unid, q, q});
        tx.commit();
        r.aceito = true;
    });
    return r;
}

// Puts the whole read on a single item of the order, the lowest ITEM of the product with room for
// all of it. The quantity is not split: with two items lacking 3 each, a read of 5 is refused.
// Nothing spills over to the ready-delivery row either, unlike a batch read.
ResultadoConferencia ConferirProdutoPedido(db::Database &db, int empresa, int idCarregto,
                                           int codPed, int codProd, double qtd)
{
    ResultadoConferencia r;
    db::runWithRetries(db, [&] {
        r = {};
        db::Transaction tx(db);
        r.mensagem = reclamaCarga(db, empresa, idCarregto, false);
        if (!r.mensagem.isEmpty())
            return;
        const double q = qtd3(qtd);
        // One statement reads and adds: a read that would overfill the item changes nothing.
        const int n = db.write(
            u"UPDATE PV_PED_ITEM SET QTDCONF_FAT = COALESCE(QTDCONF_FAT, 0) + ? WHERE ITEM = "
            "(SELECT MIN(X.ITEM) FROM PV_PED_ITEM X WHERE X.COD_EMP = ? AND X.COD_PED = ? AND "
            "X.COD_PROD = ? AND COALESCE(X.CANCELADO, 'N') <> 'S' AND COALESCE(X.QTD, 0) >= "
            "COALESCE(X.QTDCONF_FAT, 0) + ?) AND COD_EMP = ? AND COD_PED = ? AND "
            "COALESCE(QTD, 0) >= COALESCE(QTDCONF_FAT, 0) + ?"_s,
            {q, empresa, codPed, codigoItem(codProd), q, empresa, codPed, q});
        // No row changed means either that the product has no active item in the order or that
        // none has enough room. The count separates the two, so that the clerk gets the right
        // message.
        if (n == 0) {
            const bool existe = db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM WHERE COD_EMP = ? "
                                          "AND COD_PED = ? AND COD_PROD = ? AND "
                                          "COALESCE(CANCELADO, 'N') <> 'S'"_s,
                                          {empresa, codPed, codigoItem(codProd)})
                                    .toInt() > 0;
            r.mensagem =
                existe ? u"Quantidade lida ultrapassa a quantidade solicitada no pedido %1."_s.arg(
                             codPed)
                       : u"Produto não relacionado ao pedido %1."_s.arg(codPed);
            return;
        }
        // Looks at every active item of the product, not just the one filled. With items of 5 and
        // 3, filling the first leaves the second short, so `completo` stays false.
        r.completo = db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM WHERE COD_EMP = ? AND "
                               "COD_PED = ? AND COD_PROD = ? AND COALESCE(CANCELADO, 'N') <> 'S' "
                               "AND COALESCE(QTDCONF_FAT, 0) < COALESCE(QTD, 0)"_s,
                               {empresa, codPed, codigoItem(codProd)})
                         .toInt() == 0;
        tx.commit();
        r.aceito = true;
    });
    return r;
}

// Spreads a read over the batch and loads the surplus for sale. If the batch lacks 7 and 10 are
// read, 7 go to order items, 3 to the ready-delivery row, and `restante` is 3. The called
// functions join this transaction, so item counts and surplus are committed together by the commit
// at the end.
ResultadoConferencia ConferirProdutoLote(db::Database &db, int empresa, int idCarregto, int codLote,
                                         int codProd, const QString &unid, double qtd)
{
    ResultadoConferencia r;
    db::runWithRetries(db, [&] {
        r = {};
        db::Transaction tx(db);
        r.mensagem = reclamaCarga(db, empresa, idCarregto, false);
        if (!r.mensagem.isEmpty())
            return;
        // Membership has to be tested before spreading. The spreader returns the full quantity
        // both for a foreign product and for one already fully checked, and only the second may go
        // on the vehicle as surplus.
        const bool doLote =
            db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM I JOIN PV_PEDIDO P ON P.COD_EMP = "
                      "I.COD_EMP AND P.COD_PED = I.COD_PED WHERE I.COD_EMP = ? AND P.COD_LOTE = ? "
                      "AND I.COD_PROD = ? AND COALESCE(P.SITUACAO, '') <> 'C' AND "
                      "COALESCE(I.CANCELADO, 'N') <> 'S'"_s,
                      {empresa, codLote, codigoItem(codProd)})
                .toInt() > 0;
        if (!doLote) {
            r.mensagem = u"Produto não relacionado ao lote %1"_s.arg(codLote);
            return;
        }
        r.restante = PRC_ERP_CONF_PRE_VENDA_LOTE(db, empresa, codLote, codProd, qtd).PQTD_RESTANTE;
        // What the batch does not need goes on the vehicle for sale.
        if (r.restante > 0)
            IncluirProdutoProntaEntrega(db, empresa, idCarregto, codProd, unid, r.restante, false);
        // Counted after the spreading and in the same transaction, so this read's own updates are
        // included. True once no active item of the product in the batch is below its ordered
        // quantity.
        r.completo = db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM I JOIN PV_PEDIDO P ON "
                               "P.COD_EMP = I.COD_EMP AND P.COD_PED = I.COD_PED WHERE I.COD_EMP = "
                               "? AND P.COD_LOTE = ? AND I.COD_PROD = ? AND COALESCE(P.SITUACAO, "
                               "'') <> 'C' AND COALESCE(I.CANCELADO, 'N') <> 'S' AND "
                               "COALESCE(I.QTDCONF_FAT, 0) < COALESCE(I.QTD, 0)"_s,
                               {empresa, codLote, codigoItem(codProd)})
                         .toInt() == 0;
        tx.commit();
        r.aceito = true;
    });
    return r;
}

// Builds the update in pieces, with optional filters on order situation and product. It makes no
// claim on the load itself; LimparConferenciaLoteCarregamento calls it with the load already
// claimed.
void LimparConferenciaLote(db::Database &db, int empresa, int idCarregto, int codLote, int codProd,
                           const QString &excluida)
{
    db::Transaction tx(db);
    QString sql = u"UPDATE PV_PED_ITEM SET QTDCONF_FAT = 0 WHERE COD_EMP = ? AND COD_PED IN "
                  "(SELECT COD_PED FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_LOTE = ?"_s;
    // Parameters are positional, so each must be appended in the same order as its piece of SQL.
    // COD_EMP is bound twice, once for the items and once for the subquery on orders.
    QVariantList params{empresa, empresa, codLote};
    // This filter belongs inside the subquery and must be added before the closing parenthesis. An
    // order with a null SITUACAO counts as an empty one and so differs from a given `excluida`.
    if (!excluida.isEmpty()) {
        sql += u" AND COALESCE(SITUACAO, '') <> ?"_s;
        params << excluida;
    }
    sql += u")"_s;
    if (codProd > 0) {
        sql += u" AND COD_PROD = ?"_s;
        params << codigoItem(codProd);
    }
    db.exec(sql, params);
    // The link is dropped only when the whole batch was cleared. After a clearing limited to one
    // product or to some orders, other counts may remain, and the load still needs its link to
    // reach them.
    if (codProd <= 0 && excluida.isEmpty()) {
        db.exec(u"DELETE FROM PE_CARREGTO_PEDIDOS_PRE_VENDA WHERE COD_EMP = ? AND ID_CARREGTO = "
                "?"_s,
                {empresa, idCarregto});
        db.exec(u"DELETE FROM PE_CARREGTO_LOTE_PRE_VENDA WHERE COD_EMP = ? AND ID_CARREGTO = ?"_s,
                {empresa, idCarregto});
    }
    tx.commit();
}

namespace {

// MIN without GROUP BY yields exactly one row, so the result is null when no other active load
// holds the batch. The load itself is left out, which lets it link the same batch again.
QVariant outroCarregamentoDoLote(db::Database &db, int empresa, int idCarregto, int codLote)
{
    return db.scalar(
        u"SELECT MIN(L.ID_CARREGTO) FROM PE_CARREGTO_LOTE_PRE_VENDA L JOIN PE_CARREGAMENTO C "
        "ON C.ID_CARREGTO = L.ID_CARREGTO WHERE L.COD_EMP = ? AND L.COD_LOTE = ? AND "
        "L.ID_CARREGTO <> ? AND COALESCE(C.STATUS, '') <> 'C'"_s,
        {empresa, codLote, idCarregto});
}

QString loteEmOutro(const QVariant &outro)
{
    return u"Lote já relacionado no carregamento %1, escolha outro lote!"_s.arg(outro.toInt());
}

} // namespace

// Links the batch and records its orders as one unit. The check for another holder comes before
// the deletes, so a refused batch leaves the load's current link as it was. If the insert then
// collides with a link made in between, `perdeu` carries that outcome out of the retried body.
ResultadoConferencia VincularLoteCarregamento(db::Database &db, int empresa, int idCarregto,
                                              int codLote)
{
    ResultadoConferencia r;
    bool perdeu = false;
    db::runWithRetries(db, [&] {
        r = {};
        perdeu = false;
        db::Transaction tx(db);
        r.mensagem = reclamaCarga(db, empresa, idCarregto, false);
        if (!r.mensagem.isEmpty())
            return;
        const QVariant outro = outroCarregamentoDoLote(db, empresa, idCarregto, codLote);
        if (!outro.isNull()) {
            r.mensagem = loteEmOutro(outro);
            return;
        }
        // Recorded orders go together with the old link. The later inserts only add missing
        // orders, so without this the previous batch's orders would stay among the new ones.
        db.exec(u"DELETE FROM PE_CARREGTO_PEDIDOS_PRE_VENDA WHERE COD_EMP = ? AND ID_CARREGTO = "
                "?"_s,
                {empresa, idCarregto});
        db.exec(u"DELETE FROM PE_CARREGTO_LOTE_PRE_VENDA WHERE COD_EMP = ? AND ID_CARREGTO = ?"_s,
                {empresa, idCarregto});
        try {
            db.exec(u"INSERT INTO PE_CARREGTO_LOTE_PRE_VENDA (COD_EMP, ID_CARREGTO, COD_LOTE) "
                    "VALUES (?, ?, ?)"_s,
                    {empresa, idCarregto, codLote});
        } catch (const std::exception &e) {
            // Another workstation linked the batch meanwhile (the partial unique index).
            if (!db::isUniqueViolation(e))
                throw;
            // A unique violation is an answer and not a failure to retry, so it is turned into a
            // flag; other exceptions still leave the body. Returning here skips the commit, and
            // the deletes above do not take effect.
            perdeu = true;
            return;
        }
        // The order codes are gathered and the cursor closed before the inserts run on the same
        // connection.
        QSqlQuery q = db.exec(QString::fromLatin1(kPedidosLote), {empresa, codLote});
        QList<int> pedidos;
        while (q.next())
            pedidos << q.value(0).toInt();
        q.finish();
        for (int pedido : pedidos)
            PRC_ERP_INSERE_PE_CARREGTO_PEDIDOS_PRE_VENDA(db, idCarregto, empresa, codLote, pedido);
        tx.commit();
        r.aceito = true;
    });
    // The holder's number is looked up only after the transaction has ended. A database such as
    // PostgreSQL refuses further queries in a transaction in which a statement has failed.
    if (perdeu)
        r.mensagem = loteEmOutro(outroCarregamentoDoLote(db, empresa, idCarregto, codLote));
    return r;
}

// Returns early with `passa` true unless the parameter is 'S'. Stock is read for the branch that
// PE_PARAMETROS names in COD_DIV_CD. With stock 5, a read of 5 passes and a read of 6 fails with a
// message.
EstoqueConferencia ValidarQtdProdZerNeg(db::Database &db, int empresa, int codProd, double qtd)
{
    EstoqueConferencia r;
    if (db.scalar(u"SELECT MAX(BLOQ_PED_ESTQ_ZER) FROM VD_PARAMETRO"_s).toString().trimmed() !=
        u"S"_s)
        return r;
    const double estoque =
        db.scalar(u"SELECT E.ESTOQUE FROM CE_ESTOQUEFILIAL E JOIN PE_PARAMETROS P ON P.COD_EMP = "
                  "E.COD_EMP AND P.COD_DIV_CD = E.COD_FIL WHERE E.COD_EMP = ? AND E.COD_PROD = ?"_s,
                  {empresa, codProd})
            .toDouble();
    // Stock must be positive as well as sufficient, so a zero or negative balance does not pass
    // even for a quantity of 0.
    if (estoque > 0 && qtd <= estoque)
        return r;
    r.passa = false;
    // The text is set only for a real shortage. With stock 0 and quantity 0, `passa` is false and
    // `mensagem` stays empty, so callers must not take an empty message for a pass.
    if (qtd > 0 && qtd > estoque) {
        const QString descricao =
            app::DescricaoProduto(db, empresa, codProd).value_or(QString()).trimmed();
        // The last three values go in through one multi-argument arg call, which replaces them in
        // a single pass. A description containing something like %3 is therefore not expanded by a
        // later substitution.
        r.mensagem =
            u"Produto: %1-%2.\rQuantidade no estoque insuficiente.\rQtd Solic.: %3\rQtd "
            "Estoq.: %4"_s.arg(codProd)
                .arg(descricao, formatFloat(u"0.000"_s, qtd), formatFloat(u"0.000"_s, estoque));
    }
    return r;
}

// Reads the rows stored at linking time, not PV_PEDIDO, so later changes to an order's branch or
// sequence do not show here. The select order must match the field order of PedidoPreVenda, which
// is filled by position.
QList<PedidoPreVenda> PedidosPreVendaCarregamento(db::Database &db, int empresa, int idCarregto)
{
    QSqlQuery q =
        db.exec(u"SELECT COD_DIV, COD_PED, SEQ_ENTREGA FROM PE_CARREGTO_PEDIDOS_PRE_VENDA "
                "WHERE COD_EMP = ? AND ID_CARREGTO = ? ORDER BY SEQ_ENTREGA, COD_PED"_s,
                {empresa, idCarregto});
    QList<PedidoPreVenda> pedidos;
    while (q.next())
        pedidos << PedidoPreVenda{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()};
    return pedidos;
}

// Depends on `por`, the way the product was found. A box code returns PE_QTD as registered, even
// 0, whereas a unit code falls back to 1 when FATOR is not positive: 12 proposes 12 and 0 proposes
// 1.
double ProdutoLocalizado::quantidadeProposta() const
{
    switch (por) {
    case BuscaProduto::CodBarrasPE: return PE_QTD;
    case BuscaProduto::CodBarras: return FATOR > 0 ? FATOR : 1.0;
    case BuscaProduto::Codigo: break;
    }
    return 1.0;
}

// Chooses the column and the value by `por`, then runs one shared query. Blank text returns
// nothing without touching the database.
std::optional<ProdutoLocalizado> LocalizarProduto(db::Database &db, int empresa,
                                                  const QString &texto, BuscaProduto por)
{
    const QString chave = texto.trimmed();
    if (chave.isEmpty())
        return std::nullopt;
    QString coluna = u"PROCODBARPE"_s;
    QVariant valor = chave;
    if (por == BuscaProduto::CodBarras) {
        coluna = u"PROCODBAR"_s;
    } else if (por == BuscaProduto::Codigo) {
        // The whole text must be a positive integer. "12a", "0" and "-3" return nothing before any
        // query, and a valid code is bound as a number and not as text.
        bool ok = false;
        const qlonglong codigo = chave.toLongLong(&ok);
        if (!ok || codigo <= 0)
            return std::nullopt;
        coluna = u"COD_PROD"_s;
        valor = codigo;
    }
    // By the bar code's own index: a code shared by two products is a register fault that the
    // product register refuses, so no order is asked.
    QSqlQuery q = db.exec(u"SELECT COD_PROD, DESCRICAO, UNID, FATOR, PE_QTD, PROCODBAR FROM "
                          "CE_PRODUTOS WHERE COD_EMP = ? AND "_s +
                              coluna + u" = ?"_s,
                          {empresa, valor});
    if (!q.next())
        return std::nullopt;
    ProdutoLocalizado p;
    p.COD_PROD = q.value(0).toInt();
    p.DESCRICAO = q.value(1).toString().trimmed();
    p.UNID = q.value(2).toString().trimmed();
    p.FATOR = q.value(3).toDouble();
    p.PE_QTD = q.value(4).toDouble();
    p.PROCODBAR = q.value(5).toString().trimmed();
    // Kept with the product because quantidadeProposta needs to know which code matched.
    p.por = por;
    return p;
}

// The order matters when one text matches both kinds of code: the box wins, and the proposed
// quantity is then PE_QTD instead of the unit's factor.
std::optional<ProdutoLocalizado> LocalizarProdutoCodBarras(db::Database &db, int empresa,
                                                           const QString &texto)
{
    if (auto p = LocalizarProduto(db, empresa, texto, BuscaProduto::CodBarrasPE))
        return p;
    return LocalizarProduto(db, empresa, texto, BuscaProduto::CodBarras);
}

db::RowSet PedidosPreVendaLote(db::Database &db, int empresa, int codLote)
{
    // The inner join to the items leaves out orders without an active item. Quantities are summed
    // per order, and a missing customer still gives a row, with nothing after the dash.
    QSqlQuery q = db.exec(
        u"SELECT P.COD_PED, P.COD_CLI, C.NOME_FANTASIA, P.COD_DIV, P.SEQ_ENTREGA, "
        "SUM(COALESCE(I.QTD, 0)) AS QTD, SUM(COALESCE(I.QTDCONF_FAT, 0)) AS QTDCONF_FAT FROM "
        "PV_PEDIDO P JOIN PV_PED_ITEM I ON I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED LEFT "
        "JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI WHERE P.COD_EMP = ? "
        "AND P.COD_LOTE = ? AND COALESCE(P.SITUACAO, '') <> 'C' AND COALESCE(I.CANCELADO, 'N') "
        "<> 'S' GROUP BY P.COD_PED, P.COD_CLI, C.NOME_FANTASIA, P.COD_DIV, P.SEQ_ENTREGA ORDER "
        "BY P.SEQ_ENTREGA, P.COD_PED"_s,
        {empresa, codLote});
    db::RowSet rs;
    // Column names are set by hand because CLIENTE and OK are computed below. Each appended row
    // must follow this order. OK allows half of the third decimal: a difference of 0.0004 counts
    // as checked, one of 0.001 does not.
    rs.columns = QStringList{u"COD_PED"_s, u"CLIENTE"_s, u"OK"_s, u"COD_DIV"_s, u"SEQ_ENTREGA"_s};
    while (q.next())
        rs.rows.append({q.value(0),
                   q.value(1).toString() + u" - "_s + q.value(2).toString().trimmed(),
                   std::abs(q.value(5).toDouble() - q.value(6).toDouble()) < 0.0005 ? u"S"_s
                                                                                    : u"N"_s,
                   q.value(3), q.value(4)});
    return rs;
}

db::RowSet ItensPedidoPreVenda(db::Database &db, int empresa, int codPed)
{
    QSqlQuery q = db.exec(
        u"SELECT I.COD_PROD, PR.DESCRICAO, I.UNID, COALESCE(I.QTD, 0), COALESCE(I.QTDCONF_FAT, "
        "0) FROM PV_PED_ITEM I LEFT JOIN CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP AND "
        "PR.COD_PROD = "_s +
            db.dialect().integerCode(u"I.COD_PROD"_s) +
            u" WHERE I.COD_EMP = ? AND I.COD_PED = ? AND COALESCE(I.CANCELADO, 'N') <> 'S' "
            "ORDER BY I.ITEM"_s,
        {empresa, codPed});
    db::RowSet rs;
    // Names and values are matched by position, as the query gives no alias to the quantities. OK
    // uses the same half-thousandth margin but only for a shortfall: 9.999 of 10 is 'N', and a
    // count above the ordered quantity is 'S'.
    rs.columns =
        QStringList{u"COD_PROD"_s, u"DESCRICAO"_s, u"UNID"_s, u"QTD"_s, u"QTDCONF_FAT"_s, u"OK"_s};
    while (q.next())
        rs.rows.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                   q.value(2).toString().trimmed(), q.value(3).toDouble(), q.value(4).toDouble(),
                   q.value(4).toDouble() + 0.0005 >= q.value(3).toDouble() ? u"S"_s : u"N"_s});
    return rs;
}

namespace {

// MIN gives null when the load has no batch, which becomes 0; the caller takes 0 as nothing to
// clear.
int loteDoCarregamento(db::Database &db, int empresa, int idCarregto)
{
    return db.scalar(u"SELECT MIN(COD_LOTE) FROM PE_CARREGTO_LOTE_PRE_VENDA WHERE COD_EMP = ? "
                     "AND ID_CARREGTO = ?"_s,
                     {empresa, idCarregto})
        .toInt();
}

// Runs `limpa` in a transaction of its own with the load claimed for its conference.
ResultadoConferencia limpaComCarga(db::Database &db, int empresa, int idCarregto, bool recarga,
                                   const std::function<QString()> &limpa)
{
    // `limpa` runs only once the load is claimed, and the text it returns decides the outcome:
    // empty commits, anything else refuses and leaves its writes uncommitted. It may be called
    // again on a retry, so it should keep no state outside the database.
    ResultadoConferencia r;
    db::runWithRetries(db, [&] {
        r = {};
        db::Transaction tx(db);
        r.mensagem = reclamaCarga(db, empresa, idCarregto, recarga);
        if (r.mensagem.isEmpty())
            r.mensagem = limpa();
        if (!r.mensagem.isEmpty())
            return;
        tx.commit();
        r.aceito = true;
    });
    return r;
}

} // namespace

// The batch is looked up from the load after the claim, not passed in by the caller. A load
// without a batch is accepted with nothing changed. With `codProd` 0 the call also reaches the
// branch that removes the link and the recorded orders.
ResultadoConferencia LimparConferenciaLoteCarregamento(db::Database &db, int empresa,
                                                       int idCarregto, int codProd)
{
    return limpaComCarga(db, empresa, idCarregto, false, [&] {
        const int lote = loteDoCarregamento(db, empresa, idCarregto);
        if (lote > 0)
            LimparConferenciaLote(db, empresa, idCarregto, lote, codProd);
        return QString();
    });
}

ResultadoConferencia LimparConferenciaPedido(db::Database &db, int empresa, int idCarregto,
                                             int codPed, int codProd)
{
    // An order outside the load's batch matches no row, and the call is still accepted. The link
    // and the recorded orders stay even when all products of the order are cleared.
    return limpaComCarga(db, empresa, idCarregto, false, [&] {
        // Only an order of the load's own batch.
        QString sql = u"UPDATE PV_PED_ITEM SET QTDCONF_FAT = 0 WHERE COD_EMP = ? AND COD_PED = ? "
                      "AND COD_PED IN (SELECT P.COD_PED FROM PV_PEDIDO P JOIN "
                      "PE_CARREGTO_LOTE_PRE_VENDA L ON L.COD_EMP = P.COD_EMP AND L.COD_LOTE = "
                      "P.COD_LOTE WHERE P.COD_EMP = ? AND L.ID_CARREGTO = ?)"_s;
        QVariantList params{empresa, codPed, empresa, idCarregto};
        if (codProd > 0) {
            sql += u" AND COD_PROD = ?"_s;
            params << codigoItem(codProd);
        }
        db.exec(sql, params);
        return QString();
    });
}

namespace {

// Turns one row of kLinhaProntaEntrega into a plan, and nothing when there is no row. Outside a
// recharge, an origin of 5 with 8 loaded restores 5, and an origin of 0 removes the row. In a
// recharge with 10 loaded before, a quantity of 12 restores 10, a quantity of 10 means nothing was
// recharged, and 0 loaded before removes the row.
std::optional<PlanoLimpezaProntaEntrega> planoDaLinha(QSqlQuery &q, bool recarga)
{
    if (!q.next())
        return std::nullopt;
    const double qtd = q.value(0).toDouble();
    const double origem = q.value(1).toDouble();
    const double anterior = q.value(2).toDouble();
    // The default action is Remove, so whatever the two conditions below do not catch ends in a
    // deletion.
    PlanoLimpezaProntaEntrega p;
    if (!recarga && origem > 0)
        p = {LimpezaProntaEntrega::Restaura, origem};
    else if (recarga && anterior != 0)
        p = std::abs(qtd - anterior) < 0.0005
                ? PlanoLimpezaProntaEntrega{LimpezaProntaEntrega::SemRecarga, anterior}
                : PlanoLimpezaProntaEntrega{LimpezaProntaEntrega::Restaura, anterior};
    return p;
}

// Shared by the preview and the clearing so both decide from the same data. planoDaLinha reads the
// three columns by position, so their order is part of its contract.
const char *const kLinhaProntaEntrega =
    "SELECT COALESCE(QTD, 0), COALESCE(QTD_ORIGEM, 0), COALESCE(QTD_CARREG_ANT, 0) FROM "
    "PE_CARREGTO_CONF_PRODUTOS WHERE ID_CARREGTO = ? AND COD_PROD = ? AND TIPO_ER = 'E'";

} // namespace

// A preview: it reads without a lock or a claim and changes nothing.
std::optional<PlanoLimpezaProntaEntrega>
PlanoLimparProdutoProntaEntrega(db::Database &db, int idCarregto, int codProd, bool recarga)
{
    QSqlQuery q = db.exec(QString::fromLatin1(kLinhaProntaEntrega), {idCarregto, codProd});
    return planoDaLinha(q, recarga);
}

ResultadoConferencia LimparProdutoProntaEntrega(db::Database &db, int empresa, int idCarregto,
                                                int codProd, bool recarga)
{
    // The plan is worked out again from the locked row and not taken from an earlier preview,
    // since the quantity may have changed in between. The result can therefore differ from what
    // the preview said.
    return limpaComCarga(db, empresa, idCarregto, recarga, [&]() -> QString {
        QSqlQuery q =
            db::lockRows(db, QString::fromLatin1(kLinhaProntaEntrega), {idCarregto, codProd});
        const auto p = planoDaLinha(q, recarga);
        q.finish();
        // No row means there is nothing to clear; the empty text lets the call end as accepted.
        if (!p)
            return {};
        if (p->acao == LimpezaProntaEntrega::SemRecarga)
            return u"Produto não sofreu nenhuma recarga, impossível realizar a limpeza!"_s;
        // Restoring rewrites QTD alone and leaves the columns the plan was derived from untouched.
        if (p->acao == LimpezaProntaEntrega::Restaura)
            db.exec(u"UPDATE PE_CARREGTO_CONF_PRODUTOS SET QTD = ? WHERE ID_CARREGTO = ? AND "
                    "COD_PROD = ? AND TIPO_ER = 'E'"_s,
                    {p->quantidade, idCarregto, codProd});
        else
            db.exec(u"DELETE FROM PE_CARREGTO_CONF_PRODUTOS WHERE ID_CARREGTO = ? AND COD_PROD = "
                    "? AND TIPO_ER = 'E'"_s,
                    {idCarregto, codProd});
        return {};
    });
}

} // namespace tarvo::retail
