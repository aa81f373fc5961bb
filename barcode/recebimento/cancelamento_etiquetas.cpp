/*
 * Cancels a label, an item or a lot by handing a body of steps to executa, which checks the right,
 * opens the transaction, commits and turns exceptions into a result. Each body first locks the
 * labels and refuses those already gone, then cancels the rest and books their stock exits; the
 * item, the lot and the production record follow where the case calls for it. passo gives each
 * step its error text, and two exception types keep refusals apart from failures. The two queries
 * at the end only read.
 */
#include "barcode/recebimento/cancelamento_etiquetas.h"

#include "barcode/codebar_menu.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>

#include <optional>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

// A refusal by a rule, as opposed to a failure. It has its own type so that passo lets it through
// without a step text and executa puts it in recusa instead of falha.
class Recusa : public Error {
public:
    using Error::Error;
};

// A failure of one step, with the text that names it.
class FalhaPasso : public Error {
public:
    using Error::Error;
};

// Runs one step and puts the step's text in front of whatever error it raises. Steps may be
// nested: an error already named by an inner step passes unchanged, so the message carries one
// text, the innermost.
template <typename F>
void passo(const QString &texto, F &&f)
{
    try {
        f();
    } catch (const Recusa &) {
        throw;
    } catch (const FalhaPasso &) {
        throw;
    } catch (const std::exception &e) {
        throw FalhaPasso(texto + errorMessage(e));
    }
}

// A label as it stood when its row was locked. The later steps work from this copy, so it must be
// read in the same transaction that cancels the label.
struct Etiqueta {
    QString codigo;
    int filial = 0;
    QString lote;
    int item = 0;
    int produto = 0;
    QString unid;
    double qtd = 0;
    double peso = 0;
    QString situacao;
    bool estoque = false; // printed, and its quantity entered the stock
    // MOV_EST_FISCFISIC as text, a null read as "0"; the stock exit is booked with this same
    // value.
    QString movEst;
};

// `onde` is pasted into the statement, so it must be fixed text with placeholders and the values
// must come through `v`, in the same order. The ordering by code makes two transactions with
// labels in common take the locks in the same sequence, so that one waits for the other instead of
// both blocking each other. Null states read as 'A' and null flags as 'N'.
QList<Etiqueta> travaEtiquetas(db::Database &db, const QString &onde, const QVariantList &v)
{
    QSqlQuery q = db::lockRows(db,
                               u"SELECT COD_ETIQUETA, COD_DIV, COD_LOTE, ITEM, COD_PROD, UNID, QTD, PESO,"
                               " COALESCE(SITUACAO, 'A'), COALESCE(IMPRESSA, 'N'), COALESCE(CONSIDERA_EST, 'N'),"
                               " COALESCE(MOV_EST_FISCFISIC, 0) FROM LG_CODEBAR_ETIQUETA WHERE "_s +
                                   onde + u" ORDER BY COD_ETIQUETA"_s,
                               v);
    QList<Etiqueta> l;
    while (q.next())
        l << Etiqueta{q.value(0).toString(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toInt(),
                      q.value(4).toInt(), q.value(5).toString().trimmed(), q.value(6).toDouble(),
                      q.value(7).toDouble(), q.value(8).toString().trimmed(),
                      q.value(9).toString().trimmed() == u"S"_s && q.value(10).toString().trimmed() == u"S"_s,
                      QString::number(q.value(11).toInt())};
    return l;
}

// Collects the codes before throwing, so the user sees all the blocking labels at once. It has to
// run after the lock and before the first update: one such label refuses the whole item or lot.
void recusaSaidas(const QList<Etiqueta> &l)
{
    QStringList saidas;
    for (const Etiqueta &e : l)
        if (e.situacao == u"F"_s || e.situacao == u"T"_s)
            saidas << e.codigo;
    if (!saidas.isEmpty())
        throw Recusa(u"Etiqueta(s) já faturada(s) ou consumida(s) pela produção não pode(m) ser cancelada(s): "_s +
                     saidas.join(u", "_s) + u"."_s);
}

// The branch moves stock by production quantities, the lot comes from production and no
// record of it moved the stock itself.
bool corrigeProducao(db::Database &db, int empresa, int filial, const QString &lote)
{
    // A branch without a parameter row gives an empty text here and so counts as not correcting
    // production.
    if (db.scalar(u"SELECT COALESCE(MOVEST_QTD_PCP, 'N') FROM LG_CODEBAR_PARAM WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                  {empresa, filial})
            .toString()
            .trimmed() != u"S"_s)
        return false;
    if (db.scalar(u"SELECT COALESCE(ORIG_LOTE, 0) FROM LG_CODEBAR_LOTE WHERE COD_EMP = ? AND COD_DIV = ?"
                  " AND COD_LOTE = ?"_s,
                  {empresa, filial, lote})
            .toInt() != 1)
        return false;
    // In a production lot the item's NF holds the production record's number, hence the join of
    // RI.NF with COD_APONT. One record with CONSIDERA_EST 'S' is enough to answer no; no match at
    // all answers yes.
    return db.scalar(u"SELECT COUNT(*) FROM PCP_APONTAMENTO_PRODUCAO A INNER JOIN PCP_APONTAMENTO_PRODUCAO_ITENS AI"
                     " ON (AI.COD_EMP = A.COD_EMP AND AI.COD_APONT = A.COD_APONT)"
                     " INNER JOIN LG_CODEBAR_RECEB_ITEM RI ON (RI.COD_EMP = AI.COD_EMP AND RI.COD_DIV = AI.COD_DIV"
                     " AND RI.NF = AI.COD_APONT AND RI.COD_PROD = AI.COD_PROD)"
                     " WHERE A.COD_EMP = ? AND A.COD_DIV = ? AND RI.COD_LOTE = ? AND A.CONSIDERA_EST = 'S'"_s,
                     {empresa, filial, lote})
               .toInt() == 0;
}

// Cancels the labels still not cancelled and books the exit of each that changed.
int cancelaEReverte(db::Database &db, const CancelamentoCodeBar &c, const QList<Etiqueta> &l,
                    const std::function<void(const Etiqueta &)> &aposCada = {})
{
    // The products of all the labels that will leave the stock are gathered first, so their stock
    // rows are locked in one call before any label changes, not one by one inside the loop.
    QList<int> produtos;
    for (const Etiqueta &e : l)
        if (e.situacao != u"C"_s && e.estoque)
            produtos << e.produto;
    stock::lockStockRows(db, c.empresa, produtos);
    const QDateTime agora = db::DataHoraServidor(db);
    int saidas = 0;
    for (const Etiqueta &e : l) {
        // The state is tested again in the WHERE, and the affected row count decides what follows.
        // A label that was already cancelled changes no row, so it is skipped: no second exit, and
        // its quantity is not given back twice.
        const int mudou = db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET SITUACAO = 'C', USUARIO_CANC = ?, DT_HR_CANC = ?"
                                  " WHERE COD_EMP = ? AND COD_ETIQUETA = ? AND COALESCE(SITUACAO, 'A') NOT IN ('C', 'F', 'T')"_s,
                                  {c.apelido, agora, c.empresa, e.codigo})
                              .numRowsAffected();
        if (mudou != 1)
            continue;
        // A label that was not printed or did not enter the stock is cancelled without an exit.
        if (e.estoque) {
            stock::MovimentaEstoque(db, c.empresa, e.filial, e.produto, e.unid, u"S"_s, e.qtd,
                                    u"Estorno pelo cancelamento da etiqueta "_s + e.codigo + u". Cód. Lote: "_s +
                                        e.lote,
                                    c.apelido, e.movEst, u"N"_s, u"S"_s);
            ++saidas;
        }
        if (aposCada)
            aposCada(e);
    }
    // Counts exits, not labels: of five labels, with two already cancelled and one never printed,
    // the result is 2.
    return saidas;
}

// Without an `item` the update covers all the lot's items. FINALIZA goes back to 'N' together with
// the cancellation, so a cancelled item is no longer marked as finished.
void cancelaItens(db::Database &db, const CancelamentoCodeBar &c, int filial, const QString &lote,
                  std::optional<int> item)
{
    QString sql = u"UPDATE LG_CODEBAR_RECEB_ITEM SET FINALIZA = 'N', MOTIVO_CANC = 'REALIZADO PELA ROTINA DE"
                  " CANCELAMENTO', CANCELADO = 'S', USUARIO_CANC = ? WHERE COD_EMP = ? AND COD_DIV = ?"
                  " AND COD_LOTE = ?"_s;
    QVariantList v{c.apelido, c.empresa, filial, lote};
    if (item) {
        sql += u" AND ITEM = ?"_s;
        v << *item;
    }
    db.exec(sql, v);
}

// Reaches the production lines through the lot's items, matching NF with the record number and
// also the product, so other products of the same record keep their quantity. The item filter
// narrows this to one item.
void zeraProducao(db::Database &db, int empresa, int filial, const QString &lote, std::optional<int> item)
{
    QString sql = u"UPDATE PCP_APONTAMENTO_PRODUCAO_ITENS SET QTD_PROD_LIQ = 0 WHERE COD_EMP = ? AND COD_DIV = ?"
                  " AND EXISTS (SELECT 1 FROM LG_CODEBAR_RECEB_ITEM RI WHERE RI.COD_EMP = PCP_APONTAMENTO_PRODUCAO_ITENS.COD_EMP"
                  " AND RI.COD_DIV = PCP_APONTAMENTO_PRODUCAO_ITENS.COD_DIV AND RI.COD_LOTE = ?"
                  " AND RI.NF = PCP_APONTAMENTO_PRODUCAO_ITENS.COD_APONT"
                  " AND RI.COD_PROD = PCP_APONTAMENTO_PRODUCAO_ITENS.COD_PROD"_s;
    QVariantList v{empresa, filial, lote};
    if (item) {
        sql += u" AND RI.ITEM = ?"_s;
        v << *item;
    }
    // The parenthesis of the EXISTS is closed only here, so that the optional item condition falls
    // inside it, where RI is known.
    db.exec(sql + u")"_s, v);
}

// The label's item gives its quantity back, and its production record follows the item.
void corrigeItemDaEtiqueta(db::Database &db, int empresa, const Etiqueta &e)
{
    // The item row is locked before its totals change. Without such a row there is nothing to give
    // back and the label's cancellation stands alone.
    QSqlQuery q = db::lockRows(db,
                               u"SELECT COD_PROD, NF FROM LG_CODEBAR_RECEB_ITEM WHERE COD_EMP = ? AND COD_DIV = ?"
                               " AND COD_LOTE = ? AND ITEM = ?"_s,
                               {empresa, e.filial, e.lote, e.item});
    if (!q.next())
        return;
    const int produto = q.value(0).toInt();
    const int apontamento = q.value(1).toInt();
    db.exec(u"UPDATE LG_CODEBAR_RECEB_ITEM SET QTD_ACUM = COALESCE(QTD_ACUM, 0) - ?,"
            " PESO_ACUM = COALESCE(PESO_ACUM, 0) - ? WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LOTE = ? AND ITEM = ?"_s,
            {e.qtd, e.peso, empresa, e.filial, e.lote, e.item});
    // Must run after the subtraction, because it copies the item's new total: with QTD_ACUM 100
    // and a label of 12.5, both the item and the production line end at 87.5. The first four
    // values belong to the inner SELECT, the last four to the outer WHERE.
    db.exec(u"UPDATE PCP_APONTAMENTO_PRODUCAO_ITENS SET QTD_PROD_LIQ = (SELECT RI.QTD_ACUM FROM LG_CODEBAR_RECEB_ITEM RI"
            " WHERE RI.COD_EMP = ? AND RI.COD_DIV = ? AND RI.COD_LOTE = ? AND RI.ITEM = ?)"
            " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_APONT = ? AND COD_PROD = ?"_s,
            {empresa, e.filial, e.lote, e.item, empresa, e.filial, apontamento, produto});
}

// The common frame of the three cancellations. `corpo` runs inside the transaction, may run more
// than once, and returns the exits it booked; it must therefore keep no count between runs. Any
// std::exception ends in the result, with saidas back at 0 because the rollback undid the exits.
ResultadoCancelamento executa(db::Database &db, const CancelamentoCodeBar &c, const QString &lote,
                              const std::function<int()> &corpo)
{
    ResultadoCancelamento r;
    r.lote = lote;
    try {
        // Checked before the transaction opens and inside the try, so a std::exception raised here
        // also comes back in falha.
        app::exigeDireito(db, c.empresa, c.usuario, SistemaCodeBar(), 2, 2, app::Direito::Excluir);
        db::runWithRetries(db, [&] {
            db::Transaction tx(db);
            // Assigned, not added, so a repeated run replaces the count of the one rolled back.
            r.saidas = corpo();
            passo(u"Erro ao armazenar informações COMMIT no banco de dados. Mensagem Original : "_s,
                  [&] { tx.commit(); });
        });
    } catch (const Recusa &x) {
        r.recusa = x.message();
        r.saidas = 0;
    } catch (const FalhaPasso &x) {
        r.falha = x.message();
        r.saidas = 0;
    } catch (const std::exception &x) {
        r.falha = errorMessage(x);
        r.saidas = 0;
    }
    return r;
}

} // namespace

ResultadoCancelamento CancelaEtiqueta(db::Database &db, const CancelamentoCodeBar &c, const QString &codigo)
{
    // Read ahead of the transaction so that the result names the lot even when the cancellation
    // fails. An unknown code gives an empty lot here and is refused once the lock finds no row.
    const QString lote = db.scalar(u"SELECT COD_LOTE FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = ? AND COD_ETIQUETA = ?"_s,
                                   {c.empresa, codigo})
                             .toString();
    return executa(db, c, lote, [&] {
        int saidas = 0;
        passo(u"Erro ao cancelar etiqueta: "_s + codigo + u". Msg.Original: "_s, [&] {
            const QList<Etiqueta> l = travaEtiquetas(db, u"COD_EMP = ? AND COD_ETIQUETA = ?"_s, {c.empresa, codigo});
            if (l.isEmpty())
                throw Recusa(u"Etiqueta não encontrada."_s);
            recusaSaidas(l);
            // Decided once from the label's own branch and lot, since the caller gives only the
            // code. The correction then runs per label, and only when that label really changed.
            const bool producao = corrigeProducao(db, c.empresa, l.first().filial, l.first().lote);
            saidas = cancelaEReverte(db, c, l, [&](const Etiqueta &e) {
                if (producao)
                    passo(u"Erro ao cancelar Apontamento. Msg.Original: "_s,
                          [&] { corrigeItemDaEtiqueta(db, c.empresa, e); });
            });
        });
        return saidas;
    });
}

// An item without labels passes the first step with an empty list and is still cancelled. Unlike
// the single label, the production quantity is set to zero instead of reduced, because all the
// item's labels go.
ResultadoCancelamento CancelaItem(db::Database &db, const CancelamentoCodeBar &c, int filial,
                                  const QString &lote, int item)
{
    return executa(db, c, lote, [&] {
        int saidas = 0;
        passo(u"Erro ao cancelar etiquetas do item "_s + QString::number(item) + u". Msg.Original: "_s, [&] {
            const QList<Etiqueta> l = travaEtiquetas(
                db, u"COD_EMP = ? AND COD_DIV = ? AND COD_LOTE = ? AND ITEM = ?"_s, {c.empresa, filial, lote, item});
            recusaSaidas(l);
            saidas = cancelaEReverte(db, c, l);
        });
        passo(u"Erro ao cancelar item "_s + QString::number(item) + u".Msg.Original: "_s,
              [&] { cancelaItens(db, c, filial, lote, item); });
        passo(u"Erro ao cancelar Apontamento. Msg.Original: "_s, [&] {
            if (corrigeProducao(db, c.empresa, filial, lote))
                zeraProducao(db, c.empresa, filial, lote, item);
        });
        return saidas;
    });
}

// Takes the same path as an item, widened to the whole lot, and closes the lot row too. As
// everything shares one transaction, an invoiced label in any item leaves all items, the lot and
// the production records as they were.
ResultadoCancelamento CancelaLote(db::Database &db, const CancelamentoCodeBar &c, int filial,
                                  const QString &lote)
{
    return executa(db, c, lote, [&] {
        int saidas = 0;
        passo(u"Erro ao cancelar etiquetas. Msg.Original: "_s, [&] {
            const QList<Etiqueta> l =
                travaEtiquetas(db, u"COD_EMP = ? AND COD_DIV = ? AND COD_LOTE = ?"_s, {c.empresa, filial, lote});
            recusaSaidas(l);
            saidas = cancelaEReverte(db, c, l);
        });
        passo(u"Erro ao cancelar itens. Msg.Original: "_s,
              [&] { cancelaItens(db, c, filial, lote, std::nullopt); });
        passo(u"Erro ao cancelar lote. Msg.Original: "_s, [&] {
            db.exec(u"UPDATE LG_CODEBAR_LOTE SET SITUACAO = 'C', USUARIO_CANC = ?, DT_HR_CANC = ? WHERE COD_EMP = ?"
                    " AND COD_DIV = ? AND COD_LOTE = ?"_s,
                    {c.apelido, db::DataHoraServidor(db), c.empresa, filial, lote});
        });
        passo(u"Erro ao cancelar Apontamento. Msg.Original: "_s, [&] {
            if (corrigeProducao(db, c.empresa, filial, lote))
                zeraProducao(db, c.empresa, filial, lote, std::nullopt);
        });
        return saidas;
    });
}

// A `produto` of 0 or less lists all the items. The left join keeps an item whose product is not
// registered, with an empty description.
db::RowSet ItensCancelamento(db::Database &db, int empresa, int filial, const QString &lote, int produto)
{
    QString sql =
        u"SELECT I.ITEM, I.COD_PROD, P.DESCRICAO, I.UNID, I.QTD_ACUM, I.PESO_ACUM,"
        " (SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA E WHERE E.COD_EMP = I.COD_EMP AND E.COD_DIV = I.COD_DIV"
        " AND E.COD_LOTE = I.COD_LOTE AND E.ITEM = I.ITEM AND E.IMPRESSA = 'S') AS IMPRESSAS,"
        " (SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA E WHERE E.COD_EMP = I.COD_EMP AND E.COD_DIV = I.COD_DIV"
        " AND E.COD_LOTE = I.COD_LOTE AND E.ITEM = I.ITEM) AS TODAS, COALESCE(I.CANCELADO, 'N')"
        " FROM LG_CODEBAR_RECEB_ITEM I LEFT JOIN CE_PRODUTOS P ON (P.COD_EMP = I.COD_EMP AND P.COD_PROD = I.COD_PROD)"
        " WHERE I.COD_EMP = ? AND I.COD_DIV = ? AND I.COD_LOTE = ?"_s;
    QVariantList v{empresa, filial, lote};
    if (produto > 0) {
        sql += u" AND I.COD_PROD = ?"_s;
        v << produto;
    }
    QSqlQuery q = db.exec(sql + u" ORDER BY I.ITEM"_s, v);
    db::RowSet rows;
    rows.columns = {u"ITEM"_s, u"COD_PROD"_s, u"DESCRICAO"_s, u"UNID"_s, u"QTD_ACUM"_s, u"PESO_ACUM"_s,
                    u"ETIQ_IMP"_s, u"CANCELADO"_s};
    while (q.next())
        rows.rows << QVariantList{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString().trimmed(),
                                  q.value(3).toString().trimmed(), q.value(4).toDouble(), q.value(5).toDouble(),
                                  QString::number(q.value(6).toInt()) + u'/' + QString::number(q.value(7).toInt()),
                                  q.value(8).toString().trimmed()};
    return rows;
}

// Cancelled labels stay in the list with their user and time; a label with a null IMPRESSA counts
// as not printed and is left out.
db::RowSet EtiquetasCancelamento(db::Database &db, int empresa, int filial, const QString &lote, int item)
{
    QSqlQuery q = db.exec(u"SELECT QTD, PESO, DT_FABRIC, DT_VALIDADE, COD_ETIQUETA, IMPRESSA, USUARIO_CANC, DT_HR_CANC,"
                          " CONSIDERA_EST, MOV_EST_FISCFISIC, COALESCE(SITUACAO, 'A') AS SITUACAO"
                          " FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LOTE = ? AND ITEM = ?"
                          " AND COALESCE(IMPRESSA, 'N') = 'S' ORDER BY SEQ"_s,
                          {empresa, filial, lote, item});
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::barcode
